#pragma once

#include <QList>
#include <utility>

#include "ui/ribbon.h"

class QAbstractButton;
class QAction;

namespace kairon {

struct TMainActions;

// The main window's ribbon (AdvToolBarPager1): the pages "Nutzer",
// "Zeiteinträge" and "Datenbank / Server" with their large buttons, and the
// quick-access bar in the tab row.
class TMainRibbon : public TRibbonPager {
  Q_OBJECT
 public:
  TMainRibbon(const TMainActions& actions, QWidget* parent);

  // Buttons that show an action and run it when clicked (every button but
  // MbtnNew, which runs the New command itself). The window binds the clicks,
  // since the work mode enables and disables the buttons, never the actions.
  const QList<std::pair<QAbstractButton*, QAction*>>& actionButtons() const { return actionButtons_; }

  // Page "Nutzer".
  QToolButton* mBtnAuthenticate = nullptr;
  // Page "Zeiteinträge".
  QToolButton* MbtnNew = nullptr;
  QToolButton* mBtnEdit = nullptr;
  QToolButton* mBtnCancel = nullptr;
  QToolButton* mBtnSave = nullptr;
  QToolButton* mBtnSend = nullptr;
  QToolButton* mBtnExport = nullptr;
  QToolButton* AdvGlowButton1 = nullptr;
  QToolButton* AdvGlowButton2 = nullptr;
  // Group "Stoppuhr": one button, "Stoppuhr starten" or "Stoppuhr anhalten".
  QToolButton* mBtnStopwatch = nullptr;
  void setStopwatchRunning(bool running);
  // Page "Nutzer", group "Einstellungen".
  QToolButton* mBtnSettings = nullptr;
  // Group "Rückgängig": undo and redo of changes to entries.
  QToolButton* mBtnUndo = nullptr;
  QToolButton* mBtnRedo = nullptr;
  // Page "Datenbank / Server".
  QToolButton* mBtnGetAllDates = nullptr;
  QToolButton* mBtnGetProject = nullptr;
  QToolButton* mBtnGetFiles = nullptr;
  QToolButton* mBtnGetPraticeGroup = nullptr;
  QToolButton* mBtnGetActivity = nullptr;
  // Group "Sicherung".
  QToolButton* mBtnRestore = nullptr;
  // Quick-access bar.
  QToolButton* sBtnNew = nullptr;
  QToolButton* sBtnEdit = nullptr;
  QToolButton* sBtnCancel = nullptr;
  QToolButton* SBtnSave = nullptr;
  QToolButton* sBtnExit = nullptr;
  QToolButton* AdvToolBarButton1 = nullptr;
  QToolButton* sBtnUndo = nullptr;
  QToolButton* sBtnRedo = nullptr;

 private:
  QList<std::pair<QAbstractButton*, QAction*>> actionButtons_;
};

}  // namespace kairon
