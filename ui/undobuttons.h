#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QAbstractButton;
class QUndoStack;

namespace kairon {

// The buttons "Rückgängig" and "Wiederholen" (ribbon and quick-access bar)
// follow the entries' undo stack: enabled while there is a step to undo or
// redo and the window shows (mode 3), with a tooltip naming the step
// ("Rückgängig: Zeiteintrag löschen (Meier GmbH, 1,50 Std.)").
class TUndoButtons : public QObject {
  Q_OBJECT
 public:
  TUndoButtons(QUndoStack& stack, QList<QAbstractButton*> undo, QList<QAbstractButton*> redo,
               std::function<bool()> showing, QObject* parent);

  // Called after every change of the work mode.
  void refresh();

 private:
  QUndoStack& stack_;
  QList<QAbstractButton*> undo_;
  QList<QAbstractButton*> redo_;
  std::function<bool()> showing_;
};

}  // namespace kairon
