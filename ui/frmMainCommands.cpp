// The window's handlers: each runs its command of the logic through RunCommand.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>

#include "common/errors.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "sync/serversync.h"
#include "sync/uploadpending.h"
#include "ui/dlgAbout.h"
#include "ui/dlgRestore.h"
#include "ui/dlgSettings.h"
#include "ui/entrylistview.h"
#include "ui/entrypanel.h"
#include "ui/frmMain.h"
#include "ui/reportpage.h"
#include "ui/spellhighlighter.h"
#include "ui/timefieldguard.h"
#include "workspace/spellcheck.h"
#include "workspace/stopwatch.h"
#include "workspace/workspace.h"

namespace kairon {

bool TformTMSTB::run(const std::function<void()>& command) {
  const bool completed = RunCommand(*prompter_, command);
  // A close requested during a server request of the command is checked now that it has ended.
  if (busy_->takePendingClose()) close();
  return completed;
}

void TformTMSTB::runButton(const std::function<void()>& command) {
  guard_->runUnlessRefusing(command);
}

bool TformTMSTB::runTimeFieldExit(QLineEdit* edit) {
  bool accepted = false;
  run([&] { accepted = edit == edtReal ? ws_->edtRealExit() : ws_->edtInvoicedExit(); });
  return accepted;
}

bool TformTMSTB::FormCreate(const QString& databasePath) {
  bool opened = false;
  run([&] { opened = startup_->FormCreate(databasePath); });
  if (opened) {
    Timer1.start();
    // The daily copy runs beside the window; a problem is one status-bar line.
    dailyBackup_ = new DailyBackup(this);
    dailyBackup_->start(databasePath, QDate::currentDate(), [this](const QString& note) {
      if (!note.isEmpty()) showStatusNote(note);
    });
    spell_->start(spellDictionary_.value_or(SpellChecker::GermanDictionary()), databasePath);
  }
  return opened;
}

void TformTMSTB::Timer1Timer() {
  Timer1.stop();
  run([this] { startup_->Timer1Timer(); });
  // A stopwatch that was running when the program last ended goes on, once the
  // window is there (its messages stand over it).
  const Startup::State state = startup_->state();
  if (state == Startup::State::Ready || state == Startup::State::StoppedHalfWay) run([this] { stopwatch_->Resume(); });
}

void TformTMSTB::terminate() {
  terminating_ = true;
  Timer1.stop();
  // The running step returns first; then the window closes without the check.
  QMetaObject::invokeMethod(
      this,
      [this] {
        close();
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);
}

void TformTMSTB::closeMainWindow() {
  close();
}

void TformTMSTB::closeEvent(QCloseEvent* event) {
  // Not under a running request: it is cancelled first, and run() asks again.
  if (!terminating_ && busy_->cancelForClose()) {
    event->ignore();
    return;
  }
  bool allow = terminating_;
  if (!allow) run([&] { allow = startup_->FormCloseQuery(); });
  if (allow)
    event->accept();
  else
    event->ignore();
}

void TformTMSTB::actExitExecute() {
  run([this] { startup_->actExitExecute(); });
}

void TformTMSTB::actNewExecute() {
  showEntries();
  run([this] { ws_->actNewExecute(); });
}

void TformTMSTB::actSaveExecute() {
  showEntries();
  // The text of the field being typed in counts only once it has been checked.
  if (!guard_->checkFocusedField()) return;
  run([this] { ws_->actSaveExecute(); });
}

void TformTMSTB::actCancelExecute() {
  showEntries();
  run([this] { ws_->actCancelExecute(); });
}

void TformTMSTB::actEditExecute() {
  showEntries();
  run([this] { ws_->actEditExecute(); });
}

void TformTMSTB::actSetEditExecute() {
  showEntries();
  run([this] { ws_->actSetEditExecute(); });
}

void TformTMSTB::actTransmitExecute() {
  run([this] { sync_->actTransmitExecute(); });
}

void TformTMSTB::actAuthenticateExecute() {
  run([this] { sync_->actAuthenticateExecute(); });
}

void TformTMSTB::actGetAllDatesExecute() {
  run([this] { sync_->actGetAllDatesExecute(); });
  spell_->masterDataChanged();
}

void TformTMSTB::actGetProjectExecute() {
  run([this] { sync_->actGetProjectExecute(); });
  spell_->masterDataChanged();
}

void TformTMSTB::actGetFilesExecute() {
  run([this] { sync_->actGetFilesExecute(); });
  spell_->masterDataChanged();
}

void TformTMSTB::actGetPracticeGroupExecute() {
  run([this] { sync_->actGetPracticeGroupExecute(); });
  spell_->masterDataChanged();
}

void TformTMSTB::actGetActivityExecute() {
  run([this] { sync_->actGetActivityExecute(); });
  spell_->masterDataChanged();
}

void TformTMSTB::actInfoExecute() {
  run([this] {
    TDialogAbout dialog(this);
    dialog.exec();
  });
}

void TformTMSTB::actStopwatchExecute() {
  showEntries();
  run([this] { stopwatch_->actStopwatchExecute(); });
}

void TformTMSTB::btn2Click() {
  const QObject* sender = QObject::sender();
  const int tag = sender ? sender->property("Tag").toInt() : 0;
  runButton([this, tag] { run([this, tag] { ws_->btn2Click(tag); }); });
}

void TformTMSTB::btnBackClick() {
  run([this] { ws_->btnBackClick(); });
}

void TformTMSTB::btnForwardClick() {
  run([this] { ws_->btnForwardClick(); });
}

void TformTMSTB::btnDatepickerClick() {
  run([this] { ws_->btnDatepickerClick(); });
}

void TformTMSTB::calSelectDblClick() {
  run([this] { ws_->calSelectDblClick(); });
}

void TformTMSTB::checkShowAllClick() {
  run([this] { ws_->checkShowAllClick(); });
}

void TformTMSTB::cboxProjectChange() {
  run([this] { ws_->cboxProjectChange(); });
}

void TformTMSTB::lvTimeEntriesClick() {
  run([this] { ws_->lvTimeEntriesClick(); });
}

void TformTMSTB::lvTimeEntriesDblClick() {
  run([this] { ws_->lvTimeEntriesDblClick(); });
}

void TformTMSTB::EntryDeleteClick() {
  run([this] { ws_->EntryDeleteClick(); });
}

void TformTMSTB::EntryLockClick() {
  run([this] { ws_->EntryLockClick(); });
}

void TformTMSTB::EntryCopyClick() {
  showEntries();
  run([this] { ws_->EntryCopyClick(); });
}

void TformTMSTB::actExportExecute() {
  showEntries();
  run([this] { export_->actExportExecute(); });
}

void TformTMSTB::actRestoreExecute() {
  run([this] {
    if (ws_->intModus != wmShow)
      throw CommandError(
          QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nWiederherstellen nicht möglich!"));
    TDialogRestore dialog(dm_.path(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::optional<backup::DailyCopy> copy = dialog.chosen();
    if (copy && ws_->RestoreCopy(copy->path, copy->day)) ShowOpenUpload(*ws_);
  });
}

void TformTMSTB::actSettingsExecute() {
  run([this] {
    if (ws_->intModus != wmShow)
      throw CommandError(
          QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nEinstellungen nicht möglich!"));
    const TargetHours target = TargetHours::Read(dm_);
    TDialogSettings dialog(ws_->billingRule, target, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
      Transaction transaction(dm_);
      dialog.rule().Write(dm_);
      // The row "sollstunden" is written only once the value changes.
      if (dialog.target().minutesPerDay != target.minutesPerDay) dialog.target().Write(dm_);
      transaction.commit();
    } catch (const DatabaseError&) {
      throw CommandError(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden!"));
    }
    ws_->ReadBillingRule();
    if (!report_->isHidden()) report_->reload();
  });
}

void TformTMSTB::ribbonPageChanged(int index) {
  const bool showReport = index == report_->ribbonPageIndex();
  if (showReport == !report_->isHidden()) return;
  if (showReport) {
    panel_->hide();
    list_->hide();
    report_->show();
    report_->enter(ws_->dtDatum);
  } else {
    report_->hide();
    panel_->show();
    list_->show();
  }
}

// A command on the entries, by its key or the quick-access bar, works where
// its result can be seen: the report gives way to the entry panel and the list.
void TformTMSTB::showEntries() {
  if (!report_->isHidden()) showRibbonPage(1);
}

void TformTMSTB::reportDayChosen(const QDate& day) {
  showRibbonPage(1);
  run([&] { ws_->GoToDay(day); });
}

void TformTMSTB::actUndoExecute() {
  showEntries();
  run([this] { ws_->actUndoExecute(); });
}

void TformTMSTB::actRedoExecute() {
  showEntries();
  run([this] { ws_->actRedoExecute(); });
}

}  // namespace kairon
