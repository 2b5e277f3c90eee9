#pragma once

#include <QBarSeries>
#include <QChart>

class QPainter;
class QRectF;

namespace kairon {

class PeriodChartModel;

// The report's chart from its model: working and billable hours of each day
// (each week of a year) side by side, a bar of Saturday or Sunday in a paler
// shade over a grey band, a day without entries over a band of its own, the
// target as a red step line "Soll", the hours axis with the locale's decimal
// comma. The same chart is shown on the page and drawn into the PDF.
QChart* BuildReportChart(const PeriodChartModel& model, const QString& title);

// The bar series of a chart built by BuildReportChart (its clicks and hovers).
QBarSeries* ReportBars(QChart* chart);

// Draws the chart of the model into target (for the PDF and the printer).
void PaintReportChart(const PeriodChartModel& model, const QString& title, QPainter& painter,
                      const QRectF& target);

}  // namespace kairon
