// The window's command keys: each works with the focus in any field.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <utility>

#include "ui/commandkeys.h"
#include "ui/frmMain.h"
#include "ui/reportpage.h"
#include "ui/timefieldguard.h"
#include "workspace/stopwatch.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

// A chooser's drop-down closes itself on Escape and lets the key go on to the
// window's shortcut, so the shortcut alone cannot tell that the key was meant
// for the drop-down. This notes whether a pop-up was open when the key arrived;
// the key's release ends the note.
class EscapeWatch : public QObject {
 public:
  explicit EscapeWatch(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }
  // While the form is read-only, its fields have no typing to undo: the undo
  // and redo keys are the window's then.
  std::function<bool()> formReadOnly;
  // Whether the Escape being handled closed a pop-up; asked once per key.
  bool takePopupClosed() { return std::exchange(popupClosed_, false); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::ShortcutOverride && formReadOnly && formReadOnly()) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QKeySequence pressed(key->keyCombination());
      if (pressed == CommandKeyOf(QStringLiteral("scUndo")) || pressed == CommandKeyOf(QStringLiteral("scRedo"))) {
        // Not overridden by the field: the window's shortcut takes it.
        event->ignore();
        return true;
      }
    }
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      if (type == QEvent::KeyRelease)
        popupClosed_ = false;
      else if (QApplication::activePopupWidget())
        popupClosed_ = true;
    }
    return false;
  }

 private:
  bool popupClosed_ = false;
};

}  // namespace

void TformTMSTB::createCommandKeys() {
  auto* watch = new EscapeWatch(this);
  watch->formReadOnly = [this] { return ws_->intModus == wmShow; };
  escapeWatch_ = watch;
  auto key = [this](const QString& name, const std::function<void()>& handler) {
    auto* s = new QShortcut(CommandKeyOf(name), this);
    s->setObjectName(name);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, handler);
  };
  // The keys of the mode commands follow the enabled state of their buttons.
  auto buttonKey = [this, &key](const QString& name, QAbstractButton* button, QAction* action) {
    key(name, [this, button, action] {
      if (button->isEnabled()) runButton([action] { action->trigger(); });
    });
  };
  buttonKey(QStringLiteral("scNew"), btnNew, actNew);
  buttonKey(QStringLiteral("scSave"), btnSave, actSave);
  key(QStringLiteral("scCancel"), [this] { escapePressed(); });
  key(QStringLiteral("scStopwatch"), [this] { runButton([this] { actStopwatchExecute(); }); });
  buttonKey(QStringLiteral("scExport"), mBtnExport, actExport);
  // Copy the list's selected entry; the command itself refuses without one.
  key(QStringLiteral("scCopy"), [this] { runButton([this] { EntryCopyClick(); }); });
  buttonKey(QStringLiteral("scUndo"), mBtnUndo, actUndo);
  buttonKey(QStringLiteral("scRedo"), mBtnRedo, actRedo);
  key(QStringLiteral("scReport"), [this] {
    runButton([this] {
      if (!report_->isHidden()) {
        showRibbonPage(1);
        return;
      }
      showRibbonPage(report_->ribbonPageIndex());
      report_->cboxPeriod->setFocus();
    });
  });
}

void TformTMSTB::escapePressed() {
  // An open drop-down, search pop-up or the calendar closes first, and that is all.
  const bool popupClosed = static_cast<EscapeWatch*>(escapeWatch_)->takePopupClosed();
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return;
  }
  if (popupClosed) return;
  if (calSelect->isVisible()) {
    hideCalendar();
    return;
  }
  // On the report the form is out of sight: Escape throws nothing away there.
  if (!report_->isHidden()) return;
  if (!btnCancel->isEnabled()) return;
  runButton([this] { run([this] { ws_->EscapeCancel(); }); });
}

}  // namespace kairon
