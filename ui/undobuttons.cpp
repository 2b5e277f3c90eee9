/*
 * Keeps the undo and redo buttons in step with a QUndoStack. The constructor connects five of the
 * stack's change signals to refresh() and runs it once, so the buttons are right from the start;
 * refresh() is also called from outside when the showing predicate may have changed.
 */
#include "ui/undobuttons.h"

#include <QAbstractButton>
#include <QUndoStack>

namespace kairon {

TUndoButtons::TUndoButtons(QUndoStack& stack, QList<QAbstractButton*> undo, QList<QAbstractButton*> redo,
                           std::function<bool()> showing, QObject* parent)
    : QObject(parent), stack_(stack), undo_(std::move(undo)), redo_(std::move(redo)), showing_(std::move(showing)) {
  connect(&stack_, &QUndoStack::indexChanged, this, &TUndoButtons::refresh);
  connect(&stack_, &QUndoStack::canUndoChanged, this, &TUndoButtons::refresh);
  connect(&stack_, &QUndoStack::canRedoChanged, this, &TUndoButtons::refresh);
  connect(&stack_, &QUndoStack::undoTextChanged, this, &TUndoButtons::refresh);
  connect(&stack_, &QUndoStack::redoTextChanged, this, &TUndoButtons::refresh);
  refresh();
}

void TUndoButtons::refresh() {
  const bool showing = showing_();
  // A button is enabled only while its stack can step and showing_ answers true. The tooltip names
  // the step only when there is one, so with nothing to redo it reads "Wiederholen (Strg+Y)".
  auto apply = [showing](const QList<QAbstractButton*>& buttons, bool can, const QString& caption, const QString& step,
                         const QString& key) {
    const QString tip =
        (can ? caption + QStringLiteral(": ") + step : caption) + QStringLiteral(" (") + key + QLatin1Char(')');
    for (QAbstractButton* b : buttons) {
      b->setEnabled(can && showing);
      b->setToolTip(tip);
    }
  };
  apply(undo_, stack_.canUndo(), QStringLiteral("Rückgängig"), stack_.undoText(), QStringLiteral("Strg+Z"));
  apply(redo_, stack_.canRedo(), QStringLiteral("Wiederholen"), stack_.redoText(), QStringLiteral("Strg+Y"));
}

}  // namespace kairon
