#include "ui/reportchart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSet>
#include <QValueAxis>
#include <cmath>

#include "report/periodchartmodel.h"

namespace kairon {

namespace {

const QColor kWork(35, 105, 190);
const QColor kBillable(46, 160, 67);
const QColor kWorkWeekend(140, 170, 210);
const QColor kBillableWeekend(150, 200, 160);
const QColor kWeekendBand(225, 225, 230);
const QColor kEmptyBand(252, 240, 205);
const QColor kTarget(200, 50, 40);

// A band over the places whose column is true: a step shape up to top.
QAreaSeries* Band(const PeriodChartModel& model, int column, double top, const QString& name, const QColor& color) {
  auto* upper = new QLineSeries;
  for (int row = 0; row < model.rowCount(); ++row) {
    const double v = model.data(model.index(row, column)).toBool() ? top : 0;
    upper->append(row - 0.5, v);
    upper->append(row + 0.5, v);
  }
  auto* band = new QAreaSeries(upper);
  // The area series does not own its line; it goes with the area.
  upper->setParent(band);
  band->setName(name);
  band->setColor(color);
  band->setBorderColor(color);
  band->setPen(QPen(Qt::NoPen));
  return band;
}

// The hours axis labels whole steps of 1, 2 or 5 (times ten) hours, as many
// as the plot's height holds apart, so that no label is elided.
void FitHourTicks(QValueAxis* axis, double plotHeight) {
  const double top = axis->max();
  const int room = std::max(1, int(plotHeight / 22));
  double step = 1;
  for (double scale = 1; top / step > room; scale *= 10) {
    for (const double s : {1.0, 2.0, 5.0}) {
      step = s * scale;
      if (top / step <= room) break;
    }
  }
  if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() == step) return;
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(step);
}

}  // namespace

QChart* BuildReportChart(const PeriodChartModel& model, const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setLocalizeNumbers(true);
  chart->setLocale(QLocale());
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));

  const int n = model.rowCount();
  const double most = model.maximumHours();
  // Whole hours above the highest bar or target, at least one hour.
  const double top = std::max(1.0, std::ceil(most * 1.1));

  auto* axisX = new QBarCategoryAxis;
  QStringList labels;
  QSet<QString> taken;
  for (int row = 0; row < n; ++row) {
    QString label = model.label(row);
    // The axis needs distinct categories (a year may begin and end in a week "KW 1").
    while (taken.contains(label)) label += QChar(0x00A0);
    taken.insert(label);
    labels << label;
  }
  axisX->append(labels);
  if (n > 16) axisX->setLabelsAngle(-90);
  // Beyond a year of weeks the labels would run into each other; the line
  // under the chart names the place pointed at.
  axisX->setLabelsVisible(n <= 60);
  QFont small = axisX->labelsFont();
  small.setPointSizeF(n > 16 ? 7 : 8);
  axisX->setLabelsFont(small);
  auto* axisY = new QValueAxis;
  axisY->setRange(0, top);
  axisY->setLabelFormat(QStringLiteral("%.1f"));
  axisY->setTitleText(QStringLiteral("Stunden"));
  axisY->setTickCount(int(std::min(top, 10.0)) + 1);
  if (top > 10) axisY->applyNiceNumbers();
  QObject::connect(chart, &QChart::plotAreaChanged, axisY,
                   [axisY](const QRectF& plot) { FitHourTicks(axisY, plot.height()); });
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);

  // Bands behind the bars: the weekend, and workdays without entries.
  const double bandTop = axisY->max();
  QAreaSeries* weekend = Band(model, PeriodChartModel::Weekend, bandTop, QStringLiteral("Wochenende"), kWeekendBand);
  // A Saturday or Sunday without entries keeps the weekend's band.
  auto* emptyUpper = new QLineSeries;
  for (int row = 0; row < n; ++row) {
    const bool empty = model.data(model.index(row, PeriodChartModel::Empty)).toBool() &&
                       !model.data(model.index(row, PeriodChartModel::Weekend)).toBool();
    emptyUpper->append(row - 0.5, empty ? bandTop : 0);
    emptyUpper->append(row + 0.5, empty ? bandTop : 0);
  }
  auto* empty = new QAreaSeries(emptyUpper);
  emptyUpper->setParent(empty);
  empty->setName(QStringLiteral("ohne Einträge"));
  empty->setColor(kEmptyBand);
  empty->setBorderColor(kEmptyBand);
  empty->setPen(QPen(Qt::NoPen));
  for (QAreaSeries* band : {weekend, empty}) {
    chart->addSeries(band);
    band->attachAxis(axisX);
    band->attachAxis(axisY);
  }

  auto* work = new QBarSet(QStringLiteral("Stunden"));
  auto* billable = new QBarSet(QStringLiteral("abrechenbare Stunden"));
  work->setColor(kWork);
  work->setBorderColor(kWork);
  billable->setColor(kBillable);
  billable->setBorderColor(kBillable);
  work->setSelectedColor(kWorkWeekend);
  billable->setSelectedColor(kBillableWeekend);
  QList<int> weekendRows;
  for (int row = 0; row < n; ++row) {
    work->append(model.data(model.index(row, PeriodChartModel::Hours)).toDouble());
    billable->append(model.data(model.index(row, PeriodChartModel::BillableHours)).toDouble());
    if (model.data(model.index(row, PeriodChartModel::Weekend)).toBool()) weekendRows << row;
  }
  // Saturday and Sunday in the paler shade.
  work->selectBars(weekendRows);
  billable->selectBars(weekendRows);
  auto* bars = new QBarSeries;
  bars->setObjectName(QStringLiteral("reportBars"));
  bars->append(work);
  bars->append(billable);
  bars->setBarWidth(0.8);
  chart->addSeries(bars);
  bars->attachAxis(axisX);
  bars->attachAxis(axisY);

  auto* target = new QLineSeries;
  target->setName(QStringLiteral("Soll"));
  QPen pen(kTarget);
  pen.setWidthF(2);
  pen.setStyle(Qt::DashLine);
  target->setPen(pen);
  for (int row = 0; row < n; ++row) {
    const double t = model.data(model.index(row, PeriodChartModel::TargetHours)).toDouble();
    target->append(row - 0.5, t);
    target->append(row + 0.5, t);
  }
  chart->addSeries(target);
  target->attachAxis(axisX);
  target->attachAxis(axisY);
  return chart;
}

QBarSeries* ReportBars(QChart* chart) {
  for (QAbstractSeries* s : chart->series())
    if (auto* bars = qobject_cast<QBarSeries*>(s)) return bars;
  return nullptr;
}

void PaintReportChart(const PeriodChartModel& model, const QString& title, QPainter& painter,
                      const QRectF& target) {
  QGraphicsScene scene;
  QChart* chart = BuildReportChart(model, title);
  chart->setBackgroundRoundness(0);
  // Laid out a little larger than the target, so that its texts keep a print size.
  const QSizeF size = target.size() * 1.5;
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.addItem(chart);
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  scene.render(&painter, target, scene.sceneRect());
}

}  // namespace kairon
