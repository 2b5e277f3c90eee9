#pragma once

class QAction;
class QObject;

namespace kairon {

// ActionList1: the window's commands, in the order of the images and handlers.
// The window connects each to its handler; the buttons of the ribbon, the
// quick-access bar and the entry panel show an action's caption and picture.
struct TMainActions {
  QAction* actExit = nullptr;
  QAction* actNew = nullptr;
  QAction* actSave = nullptr;
  QAction* actCancel = nullptr;
  QAction* actEdit = nullptr;
  QAction* actSetEdit = nullptr;
  QAction* actTransmit = nullptr;
  QAction* actAuthenticate = nullptr;
  QAction* actGetAllDates = nullptr;
  QAction* actGetProject = nullptr;
  QAction* actGetFiles = nullptr;
  QAction* actGetPracticeGroup = nullptr;
  QAction* actGetActivity = nullptr;
  QAction* actInfo = nullptr;
  // Beyond ActionList1: the export of the list ("Exportieren").
  QAction* actExport = nullptr;
  // Undo and redo of this run's changes to entries; restoring a copy of the database.
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
  QAction* actRestore = nullptr;
  // The settings (billing increment).
  QAction* actSettings = nullptr;

  // Creates the actions, with their captions and pictures, as children of owner.
  static TMainActions Create(QObject* owner);
};

}  // namespace kairon
