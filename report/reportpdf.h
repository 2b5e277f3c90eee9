#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace kairon {

class PeriodReport;
struct ReportPeriod;

// Draws the chart into a rectangle of the page (in points). The chart comes
// from the window's chart library, so the layout here stays with QtGui.
using ChartPainter = std::function<void(QPainter& painter, const QRectF& target)>;

// The report on A4 pages: the heading "Auswertung", the period, the day of
// printing, the sums in a line, the chart, then the table with its header,
// the projects with their case files and the total line; the table goes on to
// further pages as needed, its header repeated. Works on any paged device
// (QPdfWriter, a printer); the device's page layout is left as it is. False
// when no painting could begin on the device.
bool PaintReport(QPagedPaintDevice& device, const PeriodReport& report, const QDate& printed,
                 const ChartPainter& chart);

// Writes the report as a PDF file (A4 portrait) whole or not at all: into a
// temporary file beside it, renamed once complete. On failure the reason,
// else an empty text.
QString WriteReportPdf(const QString& path, const PeriodReport& report, const QDate& printed,
                       const ChartPainter& chart);

// "Auswertung-Dezember-2026.pdf"
QString ReportFileName(const ReportPeriod& period);

}  // namespace kairon
