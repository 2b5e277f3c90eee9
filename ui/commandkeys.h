#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace kairon {

// The window's command keys. Each works wherever the focus is: none of them is
// a key a text field uses for editing (Ctrl+E, Ctrl+D and Ctrl+K are, in Qt's
// fields on Linux).
struct CommandKey {
  QString name;  // the QShortcut's object name
  QKeySequence keys;
};

inline QList<CommandKey> CommandKeys() {
  return {
      {QStringLiteral("scNew"), QKeySequence(Qt::CTRL | Qt::Key_N)},
      {QStringLiteral("scSave"), QKeySequence(Qt::CTRL | Qt::Key_S)},
      {QStringLiteral("scCancel"), QKeySequence(Qt::Key_Escape)},
      {QStringLiteral("scStopwatch"), QKeySequence(Qt::CTRL | Qt::Key_T)},
      {QStringLiteral("scExport"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
      {QStringLiteral("scCopy"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
      // In modes 1 and 2 the text fields keep these for their own undo and redo.
      {QStringLiteral("scUndo"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {QStringLiteral("scRedo"), QKeySequence(Qt::CTRL | Qt::Key_Y)},
      // To the page "Auswertung" and back to "Zeiteinträge".
      {QStringLiteral("scReport"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
  };
}

inline QKeySequence CommandKeyOf(const QString& name) {
  for (const CommandKey& k : CommandKeys())
    if (k.name == name) return k.keys;
  return {};
}

}  // namespace kairon
