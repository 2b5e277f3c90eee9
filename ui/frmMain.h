#pragma once

#include <optional>

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "sync/session.h"
#include "ui/requestwait.h"
#include "workspace/entryexport.h"
#include "workspace/mainview.h"

class QAbstractButton;
class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace kairon {

class IBusyIndicator;
class ILoginPrompt;
class IPrompter;
class TDataModuleMain;
class TEntryListView;
class TEntryPanel;
class TMainRibbon;
class TMainStatusBar;
class TMemo;
class TRibbonPager;
class Stopwatch;
class SystemClock;
class TServerSync;
class TTimeFieldGuard;
class TUndoButtons;
class DailyBackup;
class TSpellSupport;
class TimeWorkspace;
class TReportPage;

// The main window. Its regions build and own their widgets: the ribbon with the
// quick-access bar (TMainRibbon), the entry panel with the day strip
// (TEntryPanel), the entry list with its context menu (TEntryListView) and the
// status bar (TMainStatusBar); TTimeFieldGuard guards the time fields. The
// window creates them, shows the logic through IMainView by handing each call to
// its region, and binds every action, button and field event to its handler
// (frmMain.cpp: building and binding; frmMainCommands.cpp: the handlers). The
// logic lives in TimeWorkspace.
class TformTMSTB : public QMainWindow, public IMainView, public IAppControl {
  Q_OBJECT
 public:
  // Without a prompter the window shows real message boxes, without a login
  // prompt the login dialog; tests pass their own.
  explicit TformTMSTB(TDataModuleMain& dm, IPrompter* prompter = nullptr, ILoginPrompt* loginPrompt = nullptr,
                      QWidget* parent = nullptr);
  ~TformTMSTB() override;

  // Opens the database and sets up the window's state; starts Timer1. Answers
  // false (after the message) when the database cannot be opened.
  bool FormCreate(const QString& databasePath);

  TimeWorkspace& workspace() { return *ws_; }
  Startup& startup() { return *startup_; }
  TServerSync& serverSync() { return *sync_; }
  IPrompter& prompter() { return *prompter_; }
  IBusyIndicator& busyIndicator() { return *busy_; }
  AuthSession& authSession() { return auth_; }
  QTimer& timer1() { return Timer1; }

  // IMainView
  QString fieldText(FormField field) const override;
  void setFieldText(FormField field, const QString& text) override;
  int chooserIndex(FormField chooser) const override;
  void setChooserIndex(FormField chooser, int index) override;
  void focusField(FormField field) override;
  void setCommandEnabled(ModeCommand command, bool enabled) override;
  void setModeLabel(const QString& text) override;
  void setStatusOpenUpload(const QString& text) override;
  void setBillingRuleText(const QString& text) override;
  void showStatusNote(const QString& text) override;
  void withdrawStatusNote(const QString& text) override;
  void setFormReadOnly(bool readOnly) override;
  void showRibbonPage(int index) override;
  void setDateLabel(const QString& text) override;
  void setDayButton(int tag, const QString& caption, bool selected) override;
  void showCalendar(const QDate& date) override;
  void hideCalendar() override;
  QDate calendarDate() const override;
  bool showAllChecked() const override;
  void setShowAllChecked(bool checked) override;
  int selectedEntryRow() const override;
  void setStatusCount(const QString& text) override;
  void setStartPanelVisible(bool visible) override;
  void setStatusTotals(const QString& text) override;
  void setDayButtonToolTip(int tag, const QString& text) override;
  void setWeekTotal(const QString& text) override;
  void setStopwatchRunning(bool running) override;
  void setStopwatchText(const QString& text) override;
  // The save dialog of the export.
  QString askExportPath(const QString& proposedPath) override;

  // IAppControl
  void terminate() override;
  void closeMainWindow() override;

  // The handlers of ActionList1.
  void actExitExecute();
  void actNewExecute();
  void actSaveExecute();
  void actCancelExecute();
  void actEditExecute();
  void actSetEditExecute();
  void actTransmitExecute();
  void actAuthenticateExecute();
  void actGetAllDatesExecute();
  void actGetProjectExecute();
  void actGetFilesExecute();
  void actGetPracticeGroupExecute();
  void actGetActivityExecute();
  void actInfoExecute();
  // The stopwatch button and Ctrl+T: starts or stops the stopwatch.
  void actStopwatchExecute();
  Stopwatch& stopwatch() { return *stopwatch_; }
  // The daily copy of the database started by FormCreate (null before).
  DailyBackup* dailyBackup() { return dailyBackup_; }
  // The spell check of "Tätigkeit:" (its dictionary loads beside the window).
  TSpellSupport* spellSupport() { return spell_; }
  // The dictionary FormCreate loads (path without ".aff"/".dic"): Debian's
  // German one unless set before; an empty path means none.
  void setSpellDictionary(const QString& basePath) { spellDictionary_ = basePath; }
  // Ticks each second while the stopwatch runs.
  QTimer& stopwatchTimer() { return stopwatchTick_; }
  // Beyond ActionList1: the export of the list.
  void actExportExecute();
  // Undo and redo of changes to entries; restoring a copy of the database.
  void actUndoExecute();
  void actRedoExecute();
  void actRestoreExecute();
  // The settings dialog (billing increment, target hours per day).
  void actSettingsExecute();
  // The ribbon page "Auswertung": its area stands in for the entry panel and
  // the list while the page is active.
  TReportPage* reportPage() { return report_; }

  // Controls, named as the program's form names them; they belong to the
  // regions.
  // ActionList1, in the order of the images and handlers.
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
  QAction* actExport = nullptr;
  QAction* actUndo = nullptr;
  QAction* actRedo = nullptr;
  QAction* actRestore = nullptr;
  QAction* actSettings = nullptr;

  // Ribbon and quick-access bar.
  TRibbonPager* AdvToolBarPager1 = nullptr;
  QToolButton* mBtnAuthenticate = nullptr;
  QToolButton* MbtnNew = nullptr;
  QToolButton* mBtnEdit = nullptr;
  QToolButton* mBtnCancel = nullptr;
  QToolButton* mBtnSave = nullptr;
  QToolButton* mBtnSend = nullptr;
  QToolButton* mBtnExport = nullptr;
  QToolButton* AdvGlowButton1 = nullptr;
  QToolButton* AdvGlowButton2 = nullptr;
  QToolButton* mBtnStopwatch = nullptr;
  QToolButton* mBtnGetAllDates = nullptr;
  QToolButton* mBtnGetProject = nullptr;
  QToolButton* mBtnGetFiles = nullptr;
  QToolButton* mBtnGetPraticeGroup = nullptr;
  QToolButton* mBtnGetActivity = nullptr;
  QToolButton* sBtnNew = nullptr;
  QToolButton* sBtnEdit = nullptr;
  QToolButton* sBtnCancel = nullptr;
  QToolButton* SBtnSave = nullptr;
  QToolButton* sBtnExit = nullptr;
  QToolButton* AdvToolBarButton1 = nullptr;
  QToolButton* mBtnUndo = nullptr;
  QToolButton* mBtnRedo = nullptr;
  QToolButton* sBtnUndo = nullptr;
  QToolButton* sBtnRedo = nullptr;
  QToolButton* mBtnRestore = nullptr;
  QToolButton* mBtnSettings = nullptr;

  // Entry panel.
  QWidget* pnlTop = nullptr;
  QLabel* lblDatum = nullptr;
  QToolButton* btnBack = nullptr;
  std::array<QFrame*, 7> pnlDays{};       // pnl2 ... pnl8
  std::array<QPushButton*, 7> btnDays{};  // btn2 ... btn8
  QToolButton* btnForward = nullptr;
  QToolButton* btnDatepicker = nullptr;
  QCheckBox* checkShowAll = nullptr;
  QLabel* lblWoche = nullptr;
  QCalendarWidget* calSelect = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtReal = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblBillingRule = nullptr;
  QLineEdit* edtInvoiced = nullptr;
  QWidget* lblRealUnit = nullptr;
  QWidget* lblInvoicedUnit = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cboxProject = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cboxFile = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* cboxPracticeGroup = nullptr;
  QLabel* Label6 = nullptr;
  QComboBox* cboxActivity = nullptr;
  QLabel* Label7 = nullptr;
  TMemo* memoActivity = nullptr;
  QLabel* Label8 = nullptr;
  TMemo* memoNote = nullptr;
  QLabel* lblModus = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnSave = nullptr;
  QGroupBox* pnlStart = nullptr;

  // Entry list, its context menu and the status bar.
  QTableView* lvTimeEntries = nullptr;
  QMenu* menuEntryAdditional = nullptr;
  QAction* EntryDelete = nullptr;
  QAction* EntryLock = nullptr;
  QAction* EntryCopy = nullptr;
  std::array<QLabel*, 4> stBarStandard{};

  // The three buttons of a mode command: entry panel, quick-access bar, ribbon.
  std::array<QAbstractButton*, 3> buttonsOf(ModeCommand command) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void nameControls();
  void connectHandlers();
  void setTabOrderOfPanel();

  // Runs one handler of the logic; no exception leaves it.
  bool run(const std::function<void()>& command);
  // Runs a button's or shortcut's command unless a refused time field is about
  // to take the focus back (the click that left the field is void then).
  void runButton(const std::function<void()>& command);
  // Leaves a time field: runs edtRealExit or edtInvoicedExit.
  bool runTimeFieldExit(QLineEdit* edit);
  // The window's command keys (frmMainKeys.cpp).
  void createCommandKeys();
  // Escape: closes an open pop-up or the calendar first; else Cancel, asking
  // when something typed would be lost.
  void escapePressed();

  void Timer1Timer();
  void btn2Click();
  void btnBackClick();
  void btnForwardClick();
  void btnDatepickerClick();
  void calSelectDblClick();
  void checkShowAllClick();
  void cboxProjectChange();
  void lvTimeEntriesClick();
  void lvTimeEntriesDblClick();
  void EntryDeleteClick();
  void EntryLockClick();
  void EntryCopyClick();

  TDataModuleMain& dm_;
  std::unique_ptr<IPrompter> ownPrompter_;
  IPrompter* prompter_ = nullptr;
  std::unique_ptr<TRequestWait> busy_;
  std::unique_ptr<ILoginPrompt> ownLoginPrompt_;
  ILoginPrompt* loginPrompt_ = nullptr;
  AuthSession auth_;
  std::unique_ptr<TimeWorkspace> ws_;
  std::unique_ptr<TServerSync> sync_;
  std::unique_ptr<Startup> startup_;
  std::unique_ptr<EntryExport> export_;
  QTimer Timer1;
  // The stopwatch reads the system clock.
  std::unique_ptr<SystemClock> clock_;
  std::unique_ptr<Stopwatch> stopwatch_;
  QTimer stopwatchTick_;

  // The regions (children of the window).
  TMainRibbon* ribbon_ = nullptr;
  TEntryPanel* panel_ = nullptr;
  TEntryListView* list_ = nullptr;
  TMainStatusBar* statusBar_ = nullptr;
  TTimeFieldGuard* guard_ = nullptr;
  // Whether a pop-up was open when the Escape being handled was pressed (frmMainKeys.cpp).
  QObject* escapeWatch_ = nullptr;
  TUndoButtons* undoButtons_ = nullptr;
  DailyBackup* dailyBackup_ = nullptr;
  TSpellSupport* spell_ = nullptr;
  std::optional<QString> spellDictionary_;
  TReportPage* report_ = nullptr;
  // Shows the report area or the entry panel and list for the ribbon's page.
  void ribbonPageChanged(int index);
  // A day chosen in the report's chart: "Zeiteinträge" with that day's entries.
  void reportDayChosen(const QDate& day);
  void showEntries();

  bool terminating_ = false;
};

}  // namespace kairon
