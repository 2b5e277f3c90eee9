/*
 * Builds the main ribbon from the shared actions: three pages of grouped large buttons, then the
 * quick-access buttons in the tab row. Two lambdas each add a button with the action's caption and
 * a picture chosen here. They also record the button with its action in actionButtons_, which the
 * window walks to bind clicks. The New and stopwatch buttons are made outside that record, so
 * their clicks are the window's own. The stopwatch button's caption is switched later through
 * setStopwatchRunning.
 */
#include "ui/mainribbon.h"

#include <QAction>

#include "ui/icons.h"
#include "ui/mainactions.h"

namespace kairon {

namespace {

// The fixed height keeps the ribbon the same size whichever page is shown.
constexpr int kRibbonHeight = 149;
const QString kStopwatchStart = QStringLiteral("Stoppuhr starten");
const QString kStopwatchStop = QStringLiteral("Stoppuhr anhalten");

}  // namespace

TMainRibbon::TMainRibbon(const TMainActions& a, QWidget* parent) : TRibbonPager(parent) {
  setFixedHeight(kRibbonHeight);

  // The picture comes from image, not from the action's own icon. Actions created without a
  // picture, such as the authentication and the data fetches, still get one on their button.
  auto large = [this](QWidget* group, const QString& name, QAction* action, Img image) {
    QToolButton* b = addLargeButton(group, action->text(), KaironIcon(image), name);
    actionButtons_.append({b, action});
    return b;
  };

  QWidget* user = addPage(QStringLiteral("Nutzer"), QStringLiteral("pageUser"));
  QWidget* support = addGroup(user, QStringLiteral("Nutzerunterstützung"), QStringLiteral("grpSupport"));
  mBtnAuthenticate = large(support, QStringLiteral("mBtnAuthenticate"), a.actAuthenticate, Img::Authenticate);
  QWidget* settings = addGroup(user, QStringLiteral("Einstellungen"), QStringLiteral("grpSettings"));
  mBtnSettings = large(settings, QStringLiteral("mBtnSettings"), a.actSettings, Img::Settings);

  QWidget* entries = addPage(QStringLiteral("Zeiteinträge"), QStringLiteral("pageEntries"));
  QWidget* edit = addGroup(entries, QStringLiteral("Zeiteinträge bearbeiten"), QStringLiteral("grpEdit"));
  // MbtnNew is not bound to actNew: it runs the New command itself.
  MbtnNew = addLargeButton(edit, QStringLiteral("Neu"), KaironIcon(Img::New), QStringLiteral("MbtnNew"));
  // The edit buttons here and in the quick bar both run actSetEdit; this ribbon puts actEdit on no
  // button.
  mBtnEdit = large(edit, QStringLiteral("mBtnEdit"), a.actSetEdit, Img::Edit);
  mBtnCancel = large(edit, QStringLiteral("mBtnCancel"), a.actCancel, Img::Cancel);
  mBtnSave = large(edit, QStringLiteral("mBtnSave"), a.actSave, Img::Save);
  QWidget* send = addGroup(entries, QStringLiteral("Senden ..."), QStringLiteral("grpSend"));
  mBtnSend = large(send, QStringLiteral("mBtnSend"), a.actTransmit, Img::Transmit);
  mBtnExport = large(send, QStringLiteral("mBtnExport"), a.actExport, Img::Export);
  mBtnExport->setToolTip(QStringLiteral("Die Zeiteinträge der Liste als CSV-Datei speichern (Strg+Umschalt+E)"));
  QWidget* program = addGroup(entries, QStringLiteral("Programm"), QStringLiteral("grpProgram"));
  AdvGlowButton1 = large(program, QStringLiteral("AdvGlowButton1"), a.actInfo, Img::Information);
  AdvGlowButton2 = large(program, QStringLiteral("AdvGlowButton2"), a.actExit, Img::Exit);
  QWidget* stopwatch = addGroup(entries, QStringLiteral("Stoppuhr"), QStringLiteral("grpStopwatch"));
  // Not bound to an action: the window runs the stopwatch command on its click.
  mBtnStopwatch =
      addLargeButton(stopwatch, kStopwatchStop, KaironIcon(Img::Stopwatch), QStringLiteral("mBtnStopwatch"));
  // Wide enough for either caption, so that the ribbon does not move when it changes.
  mBtnStopwatch->setMinimumWidth(mBtnStopwatch->sizeHint().width());
  // This call must follow the width fix. The button was made with the stop caption only to be
  // measured, and this switches it to the start caption, with its accessible name and tooltip.
  setStopwatchRunning(false);
  QWidget* undo = addGroup(entries, QStringLiteral("Rückgängig"), QStringLiteral("grpUndo"));
  mBtnUndo = large(undo, QStringLiteral("mBtnUndo"), a.actUndo, Img::Undo);
  mBtnRedo = large(undo, QStringLiteral("mBtnRedo"), a.actRedo, Img::Redo);

  QWidget* server = addPage(QStringLiteral("Datenbank / Server"), QStringLiteral("pageServer"));
  QWidget* all = addGroup(server, QStringLiteral("Alle Daten"), QStringLiteral("grpAll"));
  mBtnGetAllDates = large(all, QStringLiteral("mBtnGetAllDates"), a.actGetAllDates, Img::AllData);
  QWidget* single = addGroup(server, QStringLiteral("Daten einzeln holen"), QStringLiteral("grpSingle"));
  mBtnGetProject = large(single, QStringLiteral("mBtnGetProject"), a.actGetProject, Img::Project);
  mBtnGetFiles = large(single, QStringLiteral("mBtnGetFiles"), a.actGetFiles, Img::Files);
  mBtnGetPraticeGroup = large(single, QStringLiteral("mBtnGetPraticeGroup"), a.actGetPracticeGroup, Img::PracticeGroup);
  mBtnGetActivity = large(single, QStringLiteral("mBtnGetActivity"), a.actGetActivity, Img::Activity);
  QWidget* backup = addGroup(server, QStringLiteral("Sicherung"), QStringLiteral("grpBackup"));
  mBtnRestore = large(backup, QStringLiteral("mBtnRestore"), a.actRestore, Img::Restore);

  // Quick buttons join the same list after all the large ones. A walk over actionButtons_ can
  // therefore meet an action more than once, for example actSave with mBtnSave and SBtnSave.
  auto quick = [this](const QString& name, QAction* action, Img image) {
    QToolButton* b = addQuickButton(action->text(), KaironIcon(image), name);
    actionButtons_.append({b, action});
    return b;
  };
  sBtnNew = quick(QStringLiteral("sBtnNew"), a.actNew, Img::New);
  sBtnEdit = quick(QStringLiteral("sBtnEdit"), a.actSetEdit, Img::Edit);
  sBtnCancel = quick(QStringLiteral("sBtnCancel"), a.actCancel, Img::Cancel);
  SBtnSave = quick(QStringLiteral("SBtnSave"), a.actSave, Img::Save);
  sBtnExit = quick(QStringLiteral("sBtnExit"), a.actExit, Img::Exit);
  AdvToolBarButton1 = quick(QStringLiteral("AdvToolBarButton1"), a.actInfo, Img::Information);
  sBtnUndo = quick(QStringLiteral("sBtnUndo"), a.actUndo, Img::Undo);
  sBtnRedo = quick(QStringLiteral("sBtnRedo"), a.actRedo, Img::Redo);
}

void TMainRibbon::setStopwatchRunning(bool running) {
  // Passing true shows the stop caption and false the start caption. The tooltip adds the key, for
  // example "Stoppuhr starten (Strg+T)".
  const QString caption = running ? kStopwatchStop : kStopwatchStart;
  mBtnStopwatch->setText(caption);
  mBtnStopwatch->setAccessibleName(caption);
  mBtnStopwatch->setToolTip(caption + QStringLiteral(" (Strg+T)"));
}

}  // namespace kairon
