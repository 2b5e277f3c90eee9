#include "ui/timefieldguard.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <optional>

#include "workspace/timefields.h"

namespace kairon {

TTimeFieldGuard::TTimeFieldGuard(QLineEdit* real, QLineEdit* invoiced, ExitCheck exitCheck, QObject* parent)
    : QObject(parent), real_(real), invoiced_(invoiced), exitCheck_(std::move(exitCheck)) {
  real_->installEventFilter(this);
  invoiced_->installEventFilter(this);
}

void TTimeFieldGuard::runUnlessRefusing(const std::function<void()>& command) {
  // A time field that refused its text takes the focus back; the click that
  // tried to leave it does nothing.
  if (pendingRefocus_) return;
  command();
}

bool TTimeFieldGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == real_ || watched == invoiced_) {
    auto* field = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress) return keyPress(field, event);
    if (event->type() == QEvent::InputMethod) return inputMethod(field, event);
    if (event->type() == QEvent::Drop) return drop(field, event);
    if (event->type() == QEvent::FocusOut) focusOut(field, event);
  }
  return QObject::eventFilter(watched, event);
}

bool TTimeFieldGuard::keyPress(QLineEdit* field, QEvent* event) {
  auto* ke = static_cast<QKeyEvent*>(event);
  const QString typed = ke->text();
  // Keys that stand for no character (arrows, Delete, Home, End, Tab) are not
  // filtered; Enter and Escape are, like every other control character.
  if (typed.isEmpty()) return false;
  const int key = ke->key();
  if (key >= Qt::Key_Escape && key <= Qt::Key_Direction_R && key != Qt::Key_Escape && key != Qt::Key_Return &&
      key != Qt::Key_Enter && key != Qt::Key_Backspace)
    return false;
  QString passed;
  for (QChar c : typed)
    if (const std::optional<QChar> f = FilterTimeKey(c)) passed += *f;
  if (passed == typed) return false;
  // A full stop arrives as a comma; everything else that was filtered out is swallowed.
  if (!passed.isEmpty()) {
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Comma, ke->modifiers(), passed, ke->isAutoRepeat(),
                       ushort(passed.size()));
    QCoreApplication::sendEvent(field, &replaced);
  }
  return true;
}

namespace {
QString FilteredTimeText(const QString& text) {
  QString passed;
  for (QChar c : text)
    if (const std::optional<QChar> f = FilterTimeKey(c)) passed += *f;
  return passed;
}
}  // namespace

bool TTimeFieldGuard::inputMethod(QLineEdit* field, QEvent* event) {
  // Text committed by an input method or a dead key (´ then e commits é).
  auto* ie = static_cast<QInputMethodEvent*>(event);
  const QString committed = ie->commitString();
  const QString passed = FilteredTimeText(committed);
  if (passed == committed) return false;
  QInputMethodEvent replaced(ie->preeditString(), ie->attributes());
  replaced.setCommitString(passed, ie->replacementStart(), ie->replacementLength());
  QCoreApplication::sendEvent(field, &replaced);
  return true;
}

bool TTimeFieldGuard::drop(QLineEdit* field, QEvent* event) {
  auto* de = static_cast<QDropEvent*>(event);
  const QMimeData* mime = de->mimeData();
  if (!mime || !mime->hasText()) return false;
  const QString dropped = mime->text();
  const QString passed = FilteredTimeText(dropped);
  if (passed == dropped) return false;
  if (passed.isEmpty()) {
    de->ignore();
    return true;
  }
  QMimeData filtered;
  filtered.setText(passed);
  QDropEvent replaced(de->position(), de->possibleActions(), &filtered, de->buttons(), de->modifiers());
  QCoreApplication::sendEvent(field, &replaced);
  de->setDropAction(replaced.dropAction());
  de->setAccepted(replaced.isAccepted());
  return true;
}

void TTimeFieldGuard::focusOut(QLineEdit* field, QEvent* event) {
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  // Another window or a pop-up taking the focus does not leave the field;
  // nor does the program moving the focus.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (refocusing_ || inExit_) return;
  deferRefocus_ = true;
  runExit(field);
  deferRefocus_ = false;
}

bool TTimeFieldGuard::runExit(QLineEdit* field) {
  if (inExit_) return true;
  inExit_ = true;
  const bool accepted = exitCheck_(field);
  inExit_ = false;
  return accepted;
}

bool TTimeFieldGuard::checkFocusedField() {
  if (pendingRefocus_) return false;
  QWidget* focused = real_->window()->focusWidget();
  if (focused == real_ || focused == invoiced_) return runExit(static_cast<QLineEdit*>(focused));
  return true;
}

void TTimeFieldGuard::focus(QWidget* field) {
  pendingRefocus_ = field;
  if (deferRefocus_) {
    // Called while the focus is moving away: it comes back once that move is done.
    QTimer::singleShot(0, this, &TTimeFieldGuard::applyRefocus);
    return;
  }
  applyRefocus();
}

void TTimeFieldGuard::applyRefocus() {
  QPointer<QWidget> target = pendingRefocus_;
  pendingRefocus_ = nullptr;
  if (!target) return;
  // The click that left the field may have opened a chooser's pop-up; it
  // would take the keys meant to correct the refused text.
  bool closedPopup = false;
  for (int open = 0; open < 8; ++open) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    if (auto* chooser = qobject_cast<QComboBox*>(popup->parentWidget()))
      chooser->hidePopup();
    else
      popup->close();
    closedPopup = true;
  }
  // The keyboard goes back to the field's window, also where no window
  // manager hands it back once the pop-up is gone.
  if (closedPopup) target->window()->activateWindow();
  refocusing_ = true;
  target->setFocus(Qt::OtherFocusReason);
  refocusing_ = false;
  if (auto* e = qobject_cast<QLineEdit*>(target.data())) e->selectAll();
}

}  // namespace kairon
