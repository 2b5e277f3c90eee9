/*
 * Switches the entry form's fields between editable and display-only, and while display-only
 * swallows the events that would open a combo box's list or step through it. The constructor
 * installs this object as event filter on each combo box and on its line edit, if it has one.
 * setReadOnly flips the line edits, plain text edits and combo boxes' line edits, and sets or
 * clears the note line of each field's tooltip. eventFilter passes everything through while
 * readOnly_ is false.
 */
#include "ui/readonlyform.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/fieldtooltip.h"

namespace kairon {

const QString TReadOnlyForm::kToolTip =
    QStringLiteral("Nur Anzeige: Mit „Neu“ oder „Bearbeiten/Ändern“ können Sie Eingaben machen.");

TReadOnlyForm::TReadOnlyForm(const QList<QWidget*>& fields, QObject* parent) : QObject(parent), fields_(fields) {
  for (QWidget* w : fields_)
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      choosers_ << c;
      c->installEventFilter(this);
      if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
    }
}

void TReadOnlyForm::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  for (QWidget* w : fields_) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(readOnly);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->lineEdit()) c->lineEdit()->setReadOnly(readOnly);
      // A list left open at the switch would still accept a choice.
      if (readOnly) c->hidePopup();
    }
    SetToolTipLine(w, ToolTipLine::Note, readOnly ? kToolTip : QString());
  }
}

bool TReadOnlyForm::eventFilter(QObject* watched, QEvent* event) {
  if (!readOnly_) return false;
  switch (event->type()) {
    // What opens a chooser's list or steps through it; a click into its text
    // still places the cursor and selects.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      // Only the box itself loses these; in its line edit they pass.
      return qobject_cast<QComboBox*>(watched) != nullptr;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
        // These open or step the list both on the box and in its line edit, so both drop them.
        case Qt::Key_Space:
          return true;
        case Qt::Key_Home:
        case Qt::Key_End:
          // In the chooser's own field they move the cursor; on the box they choose.
          return !qobject_cast<QLineEdit*>(watched);
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

}  // namespace kairon
