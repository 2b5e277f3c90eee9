/*
 * Builds and drives the report page: a chart over the project sums tree in a vertical splitter,
 * plus the ribbon's period chooser and output buttons. Every period change goes through
 * showPeriod, which loads report_ inside run_, takes the period the report holds afterwards,
 * refreshes caption, von/bis fields and chooser, and rebuilds the chart. The chart view's keys
 * move place_ over the chart's rows; Enter, like a click on the bars, emits dayChosen with the
 * date of that row's bucket. PDF and printing ask through dialogs_, which tests may replace, and
 * report their outcome through prompter_.
 */
#include "ui/reportpage.h"

#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/prompter.h"
#include "report/reportpdf.h"
#include "ui/icons.h"
#include "ui/reportchart.h"
#include "ui/reportdialogs.h"
#include "ui/ribbon.h"
#include "workspace/entryexport.h"

namespace kairon {

namespace {

// The order of the period chooser's items; addRibbonPage preselects index 1, the month.
constexpr ReportPeriod::Kind kKinds[] = {ReportPeriod::Kind::Week, ReportPeriod::Kind::Month,
                                         ReportPeriod::Kind::Year, ReportPeriod::Kind::Range};

QString SavedText(const QString& path) {
  return QStringLiteral("Die Auswertung wurde gespeichert:\r\n") + QDir::toNativeSeparators(path);
}

// The path in the platform's separators, then the reason on a line of its own.
QString NotWrittenText(const QString& path, const QString& reason) {
  return QStringLiteral("Die Datei konnte nicht geschrieben werden:\r\n") + QDir::toNativeSeparators(path) +
         QStringLiteral("\r\n") + reason;
}

}  // namespace

TReportChartView::TReportChartView(QWidget* parent) : QChartView(parent) {
  // Strong focus lets Tab and a click give the view the keys that keyPressEvent turns into steps.
  setFocusPolicy(Qt::StrongFocus);
}

void TReportChartView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      emit stepped(-1);
      return;
    case Qt::Key_Right:
      emit stepped(1);
      return;
    case Qt::Key_Home:
      // Home and End send deltas far beyond any row count; the page's handler clamps the result to
      // the first or last row.
      emit stepped(-100000);
      return;
    case Qt::Key_End:
      emit stepped(100000);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit openPressed();
      return;
    default:
      // Any other key keeps the chart view's own handling.
      QChartView::keyPressEvent(event);
  }
}

TReportPage::TReportPage(TDataModuleMain& dm, IPrompter& prompter, EntryExport& exportFolder,
                         std::function<bool(const std::function<void()>&)> run, QWidget* parent)
    : QWidget(parent), dm_(dm), prompter_(prompter), export_(exportFolder), run_(std::move(run)), report_(dm) {
  setObjectName(QStringLiteral("pnlReport"));
  // The real dialogs are owned here, so setDialogs(nullptr) can always fall back to them.
  ownDialogs_ = std::make_unique<TReportDialogs>(this);
  dialogs_ = ownDialogs_.get();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 0);
  column->setSpacing(2);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("splitReport"));
  // Neither pane can be dragged down to nothing.
  split->setChildrenCollapsible(false);

  auto* chartArea = new QWidget(split);
  auto* chartColumn = new QVBoxLayout(chartArea);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->setSpacing(0);
  chartView = new TReportChartView(chartArea);
  chartView->setObjectName(QStringLiteral("chartReport"));
  chartView->setAccessibleName(QStringLiteral("Diagramm der Stunden"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumHeight(240);
  chartColumn->addWidget(chartView, 1);
  lblChartPlace = new QLabel(chartArea);
  lblChartPlace->setObjectName(QStringLiteral("lblChartPlace"));
  lblChartPlace->setContentsMargins(6, 0, 6, 2);
  lblChartPlace->setText(QStringLiteral("Ein Klick auf die Balken eines Tages zeigt seine Zeiteinträge."));
  chartColumn->addWidget(lblChartPlace);
  split->addWidget(chartArea);

  tvProjectSums = new QTreeView(split);
  tvProjectSums->setObjectName(QStringLiteral("tvProjectSums"));
  tvProjectSums->setAccessibleName(QStringLiteral("Summen je Mandat/Mandant und Akte"));
  tvProjectSums->setModel(&report_.table);
  tvProjectSums->setSortingEnabled(true);
  tvProjectSums->sortByColumn(ProjectSumsModel::Name, Qt::AscendingOrder);
  tvProjectSums->setUniformRowHeights(true);
  tvProjectSums->setAlternatingRowColors(true);
  tvProjectSums->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvProjectSums->header()->setStretchLastSection(false);
  tvProjectSums->header()->setSectionResizeMode(ProjectSumsModel::Name, QHeaderView::Stretch);
  // The columns from 1 on fit their contents, while the name column takes the rest.
  for (int c = 1; c < ProjectSumsModel::ColumnCount; ++c)
    tvProjectSums->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  split->addWidget(tvProjectSums);
  // Chart and table share the height 3 to 2.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  column->addWidget(split);

  connect(chartView, &TReportChartView::stepped, this, [this](int delta) {
    const int n = report_.chart.rowCount();
    if (n == 0) return;
    // With no place chosen, Right starts from -1 and lands on row 0, Left starts from n and lands
    // on the last row. Example: n = 7, place_ = 5: delta +1 gives 6, delta +100000 also gives 6
    // after qBound, delta -100000 gives 0.
    choosePlace(qBound(0, (place_ < 0 ? (delta > 0 ? -1 : n) : place_) + delta, n - 1));
  });
  // With no place chosen place_ is -1, which openPlace ignores.
  connect(chartView, &TReportChartView::openPressed, this, [this] { openPlace(place_); });
}

TReportPage::~TReportPage() {
  // report_, which holds the table model, is destroyed before QWidget's destructor deletes the
  // child tree view; detaching the model first keeps the view from reaching it.
  tvProjectSums->setModel(nullptr);
}

void TReportPage::addRibbonPage(TRibbonPager& ribbon) {
  QWidget* page = ribbon.addPage(QStringLiteral("Auswertung"), QStringLiteral("pageReport"));
  ribbonPage_ = ribbon.indexOf(page);
  ribbon.setTabToolTip(ribbonPage_, QStringLiteral("Auswertung (Strg+Umschalt+A)"));

  QWidget* group = ribbon.addGroup(page, QStringLiteral("Zeitraum"), QStringLiteral("grpPeriod"));
  auto* chooser = new QWidget;
  auto* grid = new QGridLayout(chooser);
  grid->setContentsMargins(0, 2, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  cboxPeriod = new QComboBox(chooser);
  cboxPeriod->setObjectName(QStringLiteral("cboxPeriod"));
  cboxPeriod->setAccessibleName(QStringLiteral("Zeitraum"));
  for (ReportPeriod::Kind kind : kKinds) cboxPeriod->addItem(PeriodKindName(kind), int(kind));
  cboxPeriod->setCurrentIndex(1);  // "Monat"
  // Each arrow uses its caption as text, accessible name and tooltip; strong focus lets Tab reach
  // it.
  auto arrow = [chooser](const QString& name, Img image, const QString& caption) {
    auto* b = new QToolButton(chooser);
    b->setObjectName(name);
    b->setIcon(KaironIcon(image));
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    return b;
  };
  btnPeriodBack = arrow(QStringLiteral("btnPeriodBack"), Img::Back, QStringLiteral("Vorheriger Zeitraum"));
  btnPeriodForward = arrow(QStringLiteral("btnPeriodForward"), Img::Forward, QStringLiteral("Nächster Zeitraum"));
  lblPeriod = new QLabel(chooser);
  lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
  QFont big = lblPeriod->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  big.setBold(true);
  lblPeriod->setFont(big);
  lblPeriod->setAlignment(Qt::AlignCenter);
  // Wide enough for the longest caption, so that the arrows stay in place.
  lblPeriod->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("KW 53/2026 (28.12.–03.01.2027)")) + 8);
  lblFrom = new QLabel(QStringLiteral("&von:"), chooser);
  lblFrom->setObjectName(QStringLiteral("lblFrom"));
  lblTo = new QLabel(QStringLiteral("&bis:"), chooser);
  lblTo->setObjectName(QStringLiteral("lblTo"));
  auto dateEdit = [chooser](const QString& name, const QString& caption) {
    auto* e = new QDateEdit(chooser);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    return e;
  };
  edtFrom = dateEdit(QStringLiteral("edtFrom"), QStringLiteral("Zeitraum von"));
  edtTo = dateEdit(QStringLiteral("edtTo"), QStringLiteral("Zeitraum bis"));
  lblFrom->setBuddy(edtFrom);
  lblTo->setBuddy(edtTo);
  grid->addWidget(cboxPeriod, 0, 0);
  grid->addWidget(btnPeriodBack, 0, 1);
  grid->addWidget(lblPeriod, 0, 2, 1, 3);
  grid->addWidget(btnPeriodForward, 0, 5);
  auto* range = new QHBoxLayout;
  range->setSpacing(4);
  range->addWidget(lblFrom);
  range->addWidget(edtFrom);
  range->addSpacing(8);
  range->addWidget(lblTo);
  range->addWidget(edtTo);
  range->addStretch(1);
  grid->addLayout(range, 1, 0, 1, 6);
  // The range fields start hidden; showPeriod shows them only for a free range.
  for (QWidget* w : {static_cast<QWidget*>(lblFrom), static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(lblTo),
                     static_cast<QWidget*>(edtTo)})
    w->setVisible(false);
  ribbon.addGroupWidget(group, chooser);

  QWidget* output = ribbon.addGroup(page, QStringLiteral("Ausgabe"), QStringLiteral("grpReportOutput"));
  mBtnReportPdf = ribbon.addLargeButton(output, QStringLiteral("Als PDF speichern ..."), KaironIcon(Img::ReportPdf),
                                        QStringLiteral("mBtnReportPdf"));
  mBtnReportPrint = ribbon.addLargeButton(output, QStringLiteral("Drucken ..."), KaironIcon(Img::ReportPrint),
                                          QStringLiteral("mBtnReportPrint"));
  // Reached by Tab as well, so that the page works without a mouse.
  mBtnReportPdf->setFocusPolicy(Qt::TabFocus);
  mBtnReportPrint->setFocusPolicy(Qt::TabFocus);

  // activated fires only on the user's choice, not on the setCurrentIndex calls in showPeriod, so
  // kindChosen does not run again when the page sets the chooser itself.
  connect(cboxPeriod, &QComboBox::activated, this, &TReportPage::kindChosen);
  connect(btnPeriodBack, &QToolButton::clicked, this, [this] { showPeriod(period_.moved(-1)); });
  connect(btnPeriodForward, &QToolButton::clicked, this, [this] { showPeriod(period_.moved(1)); });
  // Each date change loads at once; showPeriod blocks these signals while it sets the dates
  // itself.
  connect(edtFrom, &QDateEdit::dateChanged, this, &TReportPage::rangeEdited);
  connect(edtTo, &QDateEdit::dateChanged, this, &TReportPage::rangeEdited);
  connect(mBtnReportPdf, &QToolButton::clicked, this, &TReportPage::actReportPdfExecute);
  connect(mBtnReportPrint, &QToolButton::clicked, this, &TReportPage::actReportPrintExecute);
}

QList<QWidget*> TReportPage::focusChain() const {
  return {cboxPeriod, btnPeriodBack, btnPeriodForward, edtFrom, edtTo, mBtnReportPdf, mBtnReportPrint, chartView,
          tvProjectSums};
}

void TReportPage::setDialogs(IReportDialogs* dialogs) {
  // Null restores the owned real dialogs; a given object is not owned and must outlive its use
  // here.
  dialogs_ = dialogs ? dialogs : ownDialogs_.get();
}

QChart* TReportPage::chart() const {
  return chartView->chart();
}

void TReportPage::enter(const QDate& selectedDay) {
  selectedDay_ = selectedDay;
  const auto kind = ReportPeriod::Kind(cboxPeriod->currentData().toInt());
  // Whether the shown period still contains the day; before the first load loaded_ is false, so
  // this result is not used.
  const bool holds = period_.from <= selectedDay && selectedDay <= period_.to;
  // A free range stays as the user set it; any other period follows the selected day.
  if (!loaded_ || (kind != ReportPeriod::Kind::Range && !holds))
    showPeriod(ReportPeriod::Of(kind, selectedDay));
  else
    reload();
}

void TReportPage::reload() {
  showPeriod(period_);
}

void TReportPage::showPeriod(const ReportPeriod& period) {
  // When run_ returns false, period_, labels and chart keep the previous period.
  const bool read = run_([&] { report_.Load(period); });
  if (!read) return;
  // Taken from the report rather than the argument, so the page shows what was read.
  period_ = report_.period();
  loaded_ = true;
  lblPeriod->setText(period_.caption());
  lblPeriod->setAccessibleName(QStringLiteral("Zeitraum: ") + period_.caption());
  const bool range = period_.kind == ReportPeriod::Kind::Range;
  for (QWidget* w : {static_cast<QWidget*>(lblFrom), static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(lblTo),
                     static_cast<QWidget*>(edtTo)})
    w->setVisible(range);
  // While the user types a range, the fields keep what was typed; "bis"
  // before "von" counts the days between the two.
  if (!rangeTyped_) {
    // Blocked so that setting the dates does not fire rangeEdited and load a second time.
    const QSignalBlocker a(edtFrom), b(edtTo);
    edtFrom->setDate(period_.from);
    edtTo->setDate(period_.to);
  }
  // Matches the chooser to the loaded kind.
  cboxPeriod->setCurrentIndex(cboxPeriod->findData(int(period_.kind)));
  // rebuildChart resets place_, so a keyboard choice does not carry over into a new period.
  rebuildChart();
  tvProjectSums->expandAll();
}

void TReportPage::kindChosen(int index) {
  const auto kind = ReportPeriod::Kind(cboxPeriod->itemData(index).toInt());
  // Choosing the kind already shown loads nothing.
  if (kind == period_.kind) return;
  if (kind == ReportPeriod::Kind::Range) {
    // A free range starts as the days shown.
    showPeriod(ReportPeriod::Between(period_.from, period_.to));
    return;
  }
  // The selected day decides the new period while it lies in the shown one, else the shown
  // period's first day does; for example, switching from March to week while the selected day is
  // in May gives the week of 1 March.
  const bool holds = period_.from <= selectedDay_ && selectedDay_ <= period_.to;
  showPeriod(ReportPeriod::Of(kind, holds ? selectedDay_ : period_.from));
}

void TReportPage::rangeEdited() {
  // rangeTyped_ is true only during this load, so showPeriod leaves the typed dates in the fields;
  // the rollback resets it on every way out.
  const QScopedValueRollback typed(rangeTyped_, true);
  showPeriod(ReportPeriod::Between(edtFrom->date(), edtTo->date()));
}

void TReportPage::rebuildChart() {
  QChart* old = chartView->chart();
  QChart* chart = BuildReportChart(report_.chart, period_.caption());
  chartView->setChart(chart);
  // setChart releases the previous chart without deleting it, so it is deleted here, after the
  // view holds the new one.
  delete old;
  place_ = -1;
  lblChartPlace->setText(QStringLiteral("Ein Klick auf die Balken eines Tages zeigt seine Zeiteinträge."));
  // The new bar series needs its own connections; the old ones went with the deleted chart.
  if (QBarSeries* bars = ReportBars(chart)) {
    connect(bars, &QBarSeries::clicked, this, [this](int index, QBarSet*) { openPlace(index); });
    connect(bars, &QBarSeries::hovered, this, [this](bool on, int index, QBarSet*) {
      // Hovering changes only the text; place_ stays, so Enter still opens the place chosen by
      // keyboard.
      if (on) lblChartPlace->setText(report_.chart.description(index));
    });
  }
}

void TReportPage::choosePlace(int row) {
  place_ = row;
  lblChartPlace->setText(QStringLiteral("▸ ") + report_.chart.description(row) +
                         QStringLiteral(" – Eingabetaste zeigt die Zeiteinträge"));
}

void TReportPage::openPlace(int row) {
  // Ignores the -1 of no choice and any index beyond the chart's rows.
  if (row < 0 || row >= report_.chart.rowCount()) return;
  emit dayChosen(report_.chart.buckets()[size_t(row)].first);
}

QString TReportPage::proposedPdfPath() const {
  return QDir(export_.folder()).filePath(ReportFileName(period_));
}

void TReportPage::actReportPdfExecute() {
  run_([this] {
    // The dialog runs inside run_ too; an empty path means cancelled, and nothing is written or
    // remembered.
    const QString path = dialogs_->askPdfPath(proposedPdfPath());
    if (path.isEmpty()) return;
    // The folder is remembered before writing, so it is proposed next time even when writing
    // fails.
    export_.rememberFolder(path);
    // An empty reason means the file was written; the callback draws the chart into the area the
    // PDF gives it.
    const QString reason =
        WriteReportPdf(path, report_, QDate::currentDate(), [this](QPainter& painter, const QRectF& target) {
          PaintReportChart(report_.chart, period_.caption(), painter, target);
        });
    if (!reason.isEmpty()) {
      prompter_.showError(NotWrittenText(path, reason));
      return;
    }
    prompter_.showInfo(SavedText(path));
  });
}

void TReportPage::actReportPrintExecute() {
  run_([this] {
    // A4 portrait with 15 mm margins is only the proposal; the print dialog may change it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Auswertung ") + period_.caption());
    if (!dialogs_->askPrinter(printer)) return;
    const bool printed =
        PaintReport(printer, report_, QDate::currentDate(), [this](QPainter& painter, const QRectF& target) {
          PaintReportChart(report_.chart, period_.caption(), painter, target);
        });
    // PaintReport reports failure only as false, so the message gives no reason.
    if (!printed) prompter_.showError(QStringLiteral("Die Auswertung konnte nicht gedruckt werden!"));
  });
}

}  // namespace kairon
