#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

namespace kairon {

// Guards the two time fields of the entry panel (edtReal, edtInvoiced). It
// filters their keys (a full stop becomes a comma; only digits, comma and
// Backspace pass), and by the same rule the text an input method commits and
// the text dropped onto them; it runs a field's exit check when the user
// leaves it.
//
// The refusal bookkeeping lives here: a field that refuses its text takes the
// focus back once the move away is done (closing a chooser's pop-up that the
// move opened), and until then a click that tried to
// leave it does nothing (refusing() answers true; runUnlessRefusing() skips).
class TTimeFieldGuard : public QObject {
  Q_OBJECT
 public:
  // Runs the exit check of a field (edtRealExit or edtInvoicedExit); answers
  // whether the text was accepted.
  using ExitCheck = std::function<bool(QLineEdit* field)>;

  TTimeFieldGuard(QLineEdit* real, QLineEdit* invoiced, ExitCheck exitCheck, QObject* parent);

  // A refused field is about to take the focus back: a click now is void.
  bool refusing() const { return !pendingRefocus_.isNull(); }
  // Runs a button's or shortcut's command unless a field is refusing.
  void runUnlessRefusing(const std::function<void()>& command);
  // Before saving: the time field that holds the focus is checked as if left.
  // Answers false when it refused (or one is refusing already).
  bool checkFocusedField();
  // Gives the focus to a field. Asked while the focus is leaving a time field,
  // the focus comes back once that move is done.
  void focus(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool keyPress(QLineEdit* field, QEvent* event);
  bool inputMethod(QLineEdit* field, QEvent* event);
  bool drop(QLineEdit* field, QEvent* event);
  void focusOut(QLineEdit* field, QEvent* event);
  bool runExit(QLineEdit* field);
  void applyRefocus();

  QLineEdit* real_;
  QLineEdit* invoiced_;
  ExitCheck exitCheck_;
  bool inExit_ = false;
  bool refocusing_ = false;
  bool deferRefocus_ = false;
  QPointer<QWidget> pendingRefocus_;
};

}  // namespace kairon
