/*
 * Builds the main window and joins its parts. The constructor first settles the prompter and login
 * prompt, whether passed in or owned, and then creates the busy indicator, workspace, server sync,
 * clock and stopwatch, each from the ones before it. It then stacks the ribbon, entry panel, list
 * and report page in one column and adds the status bar. nameControls copies the regions' widgets
 * into the form's named fields, which connectHandlers, setTabOrderOfPanel and the spell support
 * then read, so that order is required. Clicks go through runButton, so the time-field guard can
 * void a click that left a refused field, and the IMainView methods hand each call to the region
 * that shows it.
 */
#include "ui/frmMain.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/prompter.h"
#include "store/dmMain.h"
#include "sync/serversync.h"
#include "ui/dlgLogin.h"
#include "ui/entrylistview.h"
#include "ui/entrypanel.h"
#include "ui/exportdialog.h"
#include "ui/mainactions.h"
#include "ui/mainribbon.h"
#include "ui/mainstatusbar.h"
#include "ui/reportpage.h"
#include "ui/memo.h"
#include "ui/spellhighlighter.h"
#include "ui/timefieldguard.h"
#include "ui/undobuttons.h"
#include "ui/unithint.h"
#include "ui/widgetprompter.h"
#include "workspace/stopwatch.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

// The designed client height; the constructor raises it to the height of minimumSizeHint when that
// is taller.
constexpr int kClientHeight = 768;

}  // namespace

// The order of construction follows the dependencies: ws_ needs the prompter, sync_ needs ws_,
// auth_, busy_ and the login prompt, and stopwatch_ needs ws_ and clock_.
TformTMSTB::TformTMSTB(TDataModuleMain& dm, IPrompter* prompter, ILoginPrompt* loginPrompt, QWidget* parent)
    : QMainWindow(parent), dm_(dm) {
  setObjectName(QStringLiteral("formTMSTB"));
  setWindowTitle(kAppTitle);
  // A passed prompter is only borrowed; otherwise ownPrompter_ holds the window's own. Either way
  // prompter_ is not null after this, and the login prompt below follows the same rule.
  if (prompter) {
    prompter_ = prompter;
  } else {
    ownPrompter_ = std::make_unique<WidgetPrompter>(this);
    prompter_ = ownPrompter_.get();
  }
  if (loginPrompt) {
    loginPrompt_ = loginPrompt;
  } else {
    ownLoginPrompt_ = std::make_unique<TLoginPrompt>(this);
    loginPrompt_ = ownLoginPrompt_.get();
  }
  busy_ = std::make_unique<TRequestWait>(this);
  ws_ = std::make_unique<TimeWorkspace>(dm_, *prompter_, *this);
  sync_ = std::make_unique<TServerSync>(*ws_, auth_, *busy_, *loginPrompt_);
  clock_ = std::make_unique<SystemClock>();
  stopwatch_ = std::make_unique<Stopwatch>(*ws_, *clock_);

  // The actions are created once, and each pointer is copied into a named field so that
  // connectHandlers can bind every action to its handler by name.
  const TMainActions actions = TMainActions::Create(this);
  actExit = actions.actExit;
  actNew = actions.actNew;
  actSave = actions.actSave;
  actCancel = actions.actCancel;
  actEdit = actions.actEdit;
  actSetEdit = actions.actSetEdit;
  actTransmit = actions.actTransmit;
  actAuthenticate = actions.actAuthenticate;
  actGetAllDates = actions.actGetAllDates;
  actGetProject = actions.actGetProject;
  actGetFiles = actions.actGetFiles;
  actGetPracticeGroup = actions.actGetPracticeGroup;
  actGetActivity = actions.actGetActivity;
  actInfo = actions.actInfo;
  actExport = actions.actExport;
  actUndo = actions.actUndo;
  actRedo = actions.actRedo;
  actRestore = actions.actRestore;
  actSettings = actions.actSettings;

  // One column with no margins or spacing: ribbon, panel, then the list with stretch 1. The report
  // page is added later with the same stretch, and only one of the two is shown at a time.
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("clientArea"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  ribbon_ = new TMainRibbon(actions, this);
  panel_ = new TEntryPanel(actions, *ws_, this);
  list_ = new TEntryListView(ws_->lvTimeEntries, this);
  column->addWidget(ribbon_);
  column->addWidget(panel_);
  column->addWidget(list_, 1);
  setCentralWidget(central);
  statusBar_ = new TMainStatusBar(this);
  setStatusBar(statusBar_);
  // The guard watches the two time fields; when one loses the focus it calls runTimeFieldExit, and
  // the bool it returns says whether the field's text was accepted.
  guard_ = new TTimeFieldGuard(
      panel_->edtReal, panel_->edtInvoiced, [this](QLineEdit* field) { return runTimeFieldExit(field); }, this);
  export_ = std::make_unique<EntryExport>(*ws_);
  // The report page gets run as its command runner, so its commands share the error handling and
  // the check for a pending close.
  report_ = new TReportPage(dm_, *prompter_, *export_, [this](const std::function<void()>& c) { return run(c); },
                            this);
  report_->addRibbonPage(*ribbon_);
  // The report page starts hidden; ribbonPageChanged shows it in place of the panel and the list.
  report_->hide();
  column->addWidget(report_, 1);
  // The three calls must come in this order: connectHandlers and setTabOrderOfPanel read the
  // fields that nameControls fills, and so does TSpellSupport through memoActivity.
  nameControls();
  connectHandlers();
  setTabOrderOfPanel();
  spell_ = new TSpellSupport(
      memoActivity, *ws_, [this](const QString& note) { showStatusNote(note); }, this);

  startup_ = std::make_unique<Startup>(dm_, *ws_, auth_, *prompter_, *this);
  // The start-up's sign-in loop: an error of an attempt ends the start-up step,
  // so it is not caught here.
  startup_->authenticate = [this] {
    // close() returns true only when closeEvent accepted the close; a refused close leaves the
    // attempt count unchanged, so the loop goes on.
    sync_->actAuthenticateExecute();
    // A close requested during the sign-in is checked now; a closed window ends the sign-in loop.
    if (busy_->takePendingClose() && close()) auth_.intLoginAttempts = 4;
  };

  // As created: the first page, the New buttons and "Alle Daten" disabled.
  AdvToolBarPager1->setCurrentIndex(0);
  // buttonsOf yields New's three buttons (panel, quick-access bar, ribbon), and each is disabled.
  for (QAbstractButton* b : buttonsOf(ModeCommand::New)) b->setEnabled(false);
  mBtnGetAllDates->setEnabled(false);

  // Timer1 fires once, 100 ms after FormCreate starts it; Timer1Timer stops it and then runs the
  // start-up step.
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setSingleShot(true);
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &TformTMSTB::Timer1Timer);
  stopwatchTick_.setObjectName(QStringLiteral("stopwatchTick"));
  // stopwatchTick_ runs only while setStopwatchRunning(true) is in force, and each timeout
  // advances the stopwatch by one Tick.
  stopwatchTick_.setInterval(1000);
  connect(&stopwatchTick_, &QTimer::timeout, this, [this] { stopwatch_->Tick(); });

  // The designed size, or the smallest at which nothing is cut off when that is larger.
  const QSize initial = QSize(kClientWidth, kClientHeight).expandedTo(minimumSizeHint());
  // Centring example: for an available area at (0,0) of 1920 by 1040, Qt's centre is (959,519). A
  // 1000 by 768 window then goes to (459,135). A 1200-high window would give y = 519 - 600 = -81,
  // which is clamped to 0.
  resize(initial);
  if (QScreen* s = screen()) {
    // Centred; a window larger than the screen starts at its top left corner.
    const QRect area = s->availableGeometry();
    const QPoint centred = area.center() - QPoint(initial.width() / 2, initial.height() / 2);
    move(qMax(centred.x(), area.left()), qMax(centred.y(), area.top()));
  }
}

// The models live in the workspace, which goes before the widgets; the views
// let go of a model when it is destroyed. The guard goes first: a field losing
// the focus while the widgets go runs no exit check.
TformTMSTB::~TformTMSTB() {
  // guard_ is a child of the window; deleting it here takes it out before the base destructor
  // deletes the other children, and the pointer is then cleared.
  delete guard_;
  guard_ = nullptr;
  lvTimeEntries->setModel(nullptr);
}

// The form's names for the controls of its regions.
void TformTMSTB::nameControls() {
  // Every field is an alias of a widget that a region owns. AdvToolBarPager1 is the ribbon itself,
  // lvTimeEntries the list view, and pnlTop the panel.
  TMainRibbon& r = *ribbon_;
  AdvToolBarPager1 = ribbon_;
  mBtnAuthenticate = r.mBtnAuthenticate;
  MbtnNew = r.MbtnNew;
  mBtnEdit = r.mBtnEdit;
  mBtnCancel = r.mBtnCancel;
  mBtnSave = r.mBtnSave;
  mBtnSend = r.mBtnSend;
  mBtnExport = r.mBtnExport;
  AdvGlowButton1 = r.AdvGlowButton1;
  AdvGlowButton2 = r.AdvGlowButton2;
  mBtnStopwatch = r.mBtnStopwatch;
  mBtnGetAllDates = r.mBtnGetAllDates;
  mBtnGetProject = r.mBtnGetProject;
  mBtnGetFiles = r.mBtnGetFiles;
  mBtnGetPraticeGroup = r.mBtnGetPraticeGroup;
  mBtnGetActivity = r.mBtnGetActivity;
  sBtnNew = r.sBtnNew;
  sBtnEdit = r.sBtnEdit;
  sBtnCancel = r.sBtnCancel;
  SBtnSave = r.SBtnSave;
  sBtnExit = r.sBtnExit;
  AdvToolBarButton1 = r.AdvToolBarButton1;
  mBtnUndo = r.mBtnUndo;
  mBtnRedo = r.mBtnRedo;
  sBtnUndo = r.sBtnUndo;
  sBtnRedo = r.sBtnRedo;
  mBtnRestore = r.mBtnRestore;
  mBtnSettings = r.mBtnSettings;

  TEntryPanel& p = *panel_;
  pnlTop = panel_;
  lblDatum = p.lblDatum;
  btnBack = p.btnBack;
  pnlDays = p.pnlDays;
  btnDays = p.btnDays;
  btnForward = p.btnForward;
  btnDatepicker = p.btnDatepicker;
  checkShowAll = p.checkShowAll;
  lblWoche = p.lblWoche;
  calSelect = p.calSelect;
  Label1 = p.Label1;
  edtReal = p.edtReal;
  Label2 = p.Label2;
  lblBillingRule = p.lblBillingRule;
  edtInvoiced = p.edtInvoiced;
  lblRealUnit = p.lblRealUnit;
  lblInvoicedUnit = p.lblInvoicedUnit;
  Label3 = p.Label3;
  cboxProject = p.cboxProject;
  Label4 = p.Label4;
  cboxFile = p.cboxFile;
  Label5 = p.Label5;
  cboxPracticeGroup = p.cboxPracticeGroup;
  Label6 = p.Label6;
  cboxActivity = p.cboxActivity;
  Label7 = p.Label7;
  memoActivity = p.memoActivity;
  Label8 = p.Label8;
  memoNote = p.memoNote;
  lblModus = p.lblModus;
  btnNew = p.btnNew;
  btnEdit = p.btnEdit;
  btnCancel = p.btnCancel;
  btnSave = p.btnSave;
  pnlStart = p.pnlStart;

  lvTimeEntries = list_;
  menuEntryAdditional = list_->menuEntryAdditional;
  EntryDelete = list_->EntryDelete;
  EntryLock = list_->EntryLock;
  EntryCopy = list_->EntryCopy;
  // The status bar's array of four labels is copied by value; the labels themselves stay with the
  // status bar.
  stBarStandard = statusBar_->panels;
}

// Each action's triggered signal goes straight to its handler; the keyboard shortcuts are made
// last by createCommandKeys.
void TformTMSTB::connectHandlers() {
  connect(actExit, &QAction::triggered, this, &TformTMSTB::actExitExecute);
  connect(actNew, &QAction::triggered, this, &TformTMSTB::actNewExecute);
  connect(actSave, &QAction::triggered, this, &TformTMSTB::actSaveExecute);
  connect(actCancel, &QAction::triggered, this, &TformTMSTB::actCancelExecute);
  connect(actEdit, &QAction::triggered, this, &TformTMSTB::actEditExecute);
  connect(actSetEdit, &QAction::triggered, this, &TformTMSTB::actSetEditExecute);
  connect(actTransmit, &QAction::triggered, this, &TformTMSTB::actTransmitExecute);
  connect(actAuthenticate, &QAction::triggered, this, &TformTMSTB::actAuthenticateExecute);
  connect(actGetAllDates, &QAction::triggered, this, &TformTMSTB::actGetAllDatesExecute);
  connect(actGetProject, &QAction::triggered, this, &TformTMSTB::actGetProjectExecute);
  connect(actGetFiles, &QAction::triggered, this, &TformTMSTB::actGetFilesExecute);
  connect(actGetPracticeGroup, &QAction::triggered, this, &TformTMSTB::actGetPracticeGroupExecute);
  connect(actGetActivity, &QAction::triggered, this, &TformTMSTB::actGetActivityExecute);
  connect(actInfo, &QAction::triggered, this, &TformTMSTB::actInfoExecute);
  connect(actExport, &QAction::triggered, this, &TformTMSTB::actExportExecute);
  connect(actUndo, &QAction::triggered, this, &TformTMSTB::actUndoExecute);
  connect(actRedo, &QAction::triggered, this, &TformTMSTB::actRedoExecute);
  connect(actRestore, &QAction::triggered, this, &TformTMSTB::actRestoreExecute);
  connect(actSettings, &QAction::triggered, this, &TformTMSTB::actSettingsExecute);
  // The undo and redo buttons of the ribbon and the quick-access bar follow ws_->undoStack, and
  // the predicate allows them only in mode wmShow.
  undoButtons_ = new TUndoButtons(
      ws_->undoStack, {mBtnUndo, sBtnUndo}, {mBtnRedo, sBtnRedo}, [this] { return ws_->intModus == wmShow; }, this);

  // A button shows its action's caption and picture; the work mode enables and
  // disables the button, never the action, so the click is bound here.
  auto bind = [this](const QList<std::pair<QAbstractButton*, QAction*>>& buttons) {
    // A structured binding cannot be captured directly by a C++17 lambda, so action is copied into
    // an init-capture.
    for (const auto& [button, action] : buttons)
      connect(button, &QAbstractButton::clicked, this,
              [this, action = action] { runButton([action] { action->trigger(); }); });
  };
  bind(ribbon_->actionButtons());
  bind(panel_->actionButtons());
  // These two buttons call their handlers directly instead of triggering an action, but still pass
  // through runButton.
  connect(MbtnNew, &QToolButton::clicked, this, [this] { runButton([this] { actNewExecute(); }); });
  connect(mBtnStopwatch, &QToolButton::clicked, this, [this] { runButton([this] { actStopwatchExecute(); }); });

  // The seven day buttons share btn2Click, which reads the sender's "Tag" property and then goes
  // through runButton itself.
  for (QPushButton* b : btnDays) connect(b, &QPushButton::clicked, this, &TformTMSTB::btn2Click);
  connect(btnBack, &QToolButton::clicked, this, [this] { runButton([this] { btnBackClick(); }); });
  connect(btnForward, &QToolButton::clicked, this, [this] { runButton([this] { btnForwardClick(); }); });
  connect(btnDatepicker, &QToolButton::clicked, this, [this] { runButton([this] { btnDatepickerClick(); }); });
  connect(calSelect, &QCalendarWidget::activated, this, [this] { runButton([this] { calSelectDblClick(); }); });
  // clicked arrives after the box has already toggled, so a refused click is undone by setting the
  // opposite of the new state.
  connect(checkShowAll, &QCheckBox::clicked, this, [this](bool checked) {
    // A click that is void leaves the box as it was.
    if (guard_->refusing())
      checkShowAll->setChecked(!checked);
    else
      checkShowAllClick();
  });
  // Only a choice of the user runs the change handler; a position set by the
  // program does not.
  connect(cboxProject, &QComboBox::activated, this, [this] { cboxProjectChange(); });

  // The queued call runs only after the list has processed the release, so lvTimeEntriesClick sees
  // the row that the click selected.
  connect(list_, &TEntryListView::clickReleased, this, [this] {
    // The click is handled once the list has taken the mouse release.
    if (!guard_->refusing()) QMetaObject::invokeMethod(this, &TformTMSTB::lvTimeEntriesClick, Qt::QueuedConnection);
  });
  // A double click or Enter on a row starts editing it (in mode "ZEIGEN").
  connect(list_, &TEntryListView::rowDoubleClicked, this, [this] {
    // After the click of its first press, which is queued the same way.
    if (!guard_->refusing()) QMetaObject::invokeMethod(this, &TformTMSTB::lvTimeEntriesDblClick, Qt::QueuedConnection);
  });
  // Enter and Delete call their handlers at once, without the guard check or queuing.
  connect(list_, &TEntryListView::enterPressed, this, &TformTMSTB::lvTimeEntriesDblClick);
  connect(list_, &TEntryListView::deletePressed, this, &TformTMSTB::EntryDeleteClick);
  connect(EntryDelete, &QAction::triggered, this, &TformTMSTB::EntryDeleteClick);
  connect(EntryLock, &QAction::triggered, this, &TformTMSTB::EntryLockClick);
  connect(EntryCopy, &QAction::triggered, this, &TformTMSTB::EntryCopyClick);

  // The user's typing in the project chooser changes the project as a choice does.
  connect(cboxProject->lineEdit(), &QLineEdit::textEdited, this,
          [this] { run([this] { ws_->cboxProjectTextEdited(); }); });

  // The page index decides whether the report area or the entry panel and list are shown.
  connect(ribbon_, &QTabWidget::currentChanged, this, &TformTMSTB::ribbonPageChanged);
  connect(report_, &TReportPage::dayChosen, this, &TformTMSTB::reportDayChosen);

  createCommandKeys();
}

// Tab order: the seven day buttons, the fields, the mode buttons, the list, the calendar and then
// the report's focus chain. setTabOrder links each pair of neighbours, so n widgets give n - 1
// links.
void TformTMSTB::setTabOrderOfPanel() {
  QList<QWidget*> chain;
  for (QPushButton* b : btnDays) chain << b;
  chain << edtReal << edtInvoiced << cboxProject << cboxFile << cboxPracticeGroup << cboxActivity << memoActivity
        << memoNote << checkShowAll << btnNew << btnCancel << btnSave << btnEdit << lvTimeEntries << calSelect;
  // The report page's controls come after those of the entry panel and the list.
  chain << report_->focusChain();
  for (int i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

// Each array is ordered entry panel, quick-access bar, ribbon. A value outside the four cases
// falls through to New's buttons.
std::array<QAbstractButton*, 3> TformTMSTB::buttonsOf(ModeCommand command) const {
  switch (command) {
    case ModeCommand::New:
      return {btnNew, sBtnNew, MbtnNew};
    case ModeCommand::Edit:
      return {btnEdit, sBtnEdit, mBtnEdit};
    case ModeCommand::Cancel:
      return {btnCancel, sBtnCancel, mBtnCancel};
    case ModeCommand::Save:
      return {btnSave, SBtnSave, mBtnSave};
  }
  return {btnNew, sBtnNew, MbtnNew};
}

// ---------------------------------------------------------------------------
// IMainView: each call goes to the region that shows it.

QString TformTMSTB::fieldText(FormField field) const {
  return panel_->fieldText(field);
}

void TformTMSTB::setFieldText(FormField field, const QString& text) {
  panel_->setFieldText(field, text);
}

int TformTMSTB::chooserIndex(FormField chooser) const {
  return panel_->chooserIndex(chooser);
}

void TformTMSTB::setChooserIndex(FormField chooser, int index) {
  panel_->setChooserIndex(chooser, index);
}

void TformTMSTB::focusField(FormField field) {
  // The focus is set through the guard, not with setFocus, so the guard's own handling of the time
  // fields takes part.
  guard_->focus(panel_->widgetOf(field));
}

// undoButtons_ is null until connectHandlers has run, so a call made before then changes only the
// three buttons.
void TformTMSTB::setCommandEnabled(ModeCommand command, bool enabled) {
  for (QAbstractButton* b : buttonsOf(command)) b->setEnabled(enabled);
  // Undo and redo follow the work mode too.
  if (undoButtons_) undoButtons_->refresh();
}

void TformTMSTB::setModeLabel(const QString& text) {
  lblModus->setText(text);
}

void TformTMSTB::setStatusOpenUpload(const QString& text) {
  statusBar_->setOpenUpload(text);
}

void TformTMSTB::setBillingRuleText(const QString& text) {
  lblBillingRule->setText(text);
  // An empty rule also clears the tooltip; any other text X shows as "Abrechnungstakt: X".
  lblBillingRule->setToolTip(text.isEmpty() ? QString() : QStringLiteral("Abrechnungstakt: ") + text);
}

void TformTMSTB::showStatusNote(const QString& text) {
  statusBar_->setNote(text);
}

void TformTMSTB::withdrawStatusNote(const QString& text) {
  statusBar_->removeNote(text);
}

void TformTMSTB::setFormReadOnly(bool readOnly) {
  panel_->setFormReadOnly(readOnly);
}

void TformTMSTB::showRibbonPage(int index) {
  ribbon_->setCurrentIndex(index);
}

void TformTMSTB::setDateLabel(const QString& text) {
  panel_->setDateLabel(text);
}

void TformTMSTB::setDayButton(int tag, const QString& caption, bool selected) {
  panel_->setDayButton(tag, caption, selected);
}

void TformTMSTB::showCalendar(const QDate& date) {
  panel_->showCalendar(date);
}

void TformTMSTB::hideCalendar() {
  panel_->hideCalendar();
}

QDate TformTMSTB::calendarDate() const {
  return panel_->calendarDate();
}

bool TformTMSTB::showAllChecked() const {
  return checkShowAll->isChecked();
}

void TformTMSTB::setShowAllChecked(bool checked) {
  checkShowAll->setChecked(checked);
}

int TformTMSTB::selectedEntryRow() const {
  return list_->selectedRow();
}

void TformTMSTB::setStatusCount(const QString& text) {
  statusBar_->setCount(text);
}

void TformTMSTB::setStatusTotals(const QString& text) {
  statusBar_->setTotals(text);
}

void TformTMSTB::setDayButtonToolTip(int tag, const QString& text) {
  panel_->setDayToolTip(tag, text);
}

void TformTMSTB::setWeekTotal(const QString& text) {
  panel_->setWeekTotal(text);
}

// QTimer::start restarts a timer that is already active, so a repeated true is skipped to keep the
// tick a whole second from the last one.
void TformTMSTB::setStopwatchRunning(bool running) {
  ribbon_->setStopwatchRunning(running);
  if (!running)
    stopwatchTick_.stop();
  else if (!stopwatchTick_.isActive())
    stopwatchTick_.start();
}

void TformTMSTB::setStopwatchText(const QString& text) {
  statusBar_->setStopwatch(text);
}

// repaint paints synchronously, whereas update would wait for the event loop, which the loading of
// the lists holds up; a window not yet visible is not painted.
void TformTMSTB::setStartPanelVisible(bool visible) {
  panel_->setStartPanelVisible(visible);
  // Painted at once: the lists are loaded right after.
  if (visible && isVisible()) repaint();
}

// The save dialog is parented to this window, and its answer is returned unchanged.
QString TformTMSTB::askExportPath(const QString& proposedPath) {
  return AskExportPath(this, proposedPath);
}

}  // namespace kairon
