/*
 * Lays out a period report on a paged device in points. One helper object holds a QPainter over
 * the device and moves a running y position down the page as it draws the heading lines, the
 * optional chart and the table rows. Whenever a row would cross the bottom limit, it closes the
 * page with a footer, starts a new page and repeats the table header. PaintReport runs that helper
 * on any paged device. WriteReportPdf runs the same painting into an A4 QPdfWriter over a
 * QSaveFile, so the target file is replaced only when painting began and no write error was seen.
 */
#include "report/reportpdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "report/periodreport.h"

namespace kairon {

namespace {

// The layout works in points (1/72 inch); the painter is scaled to the device.
constexpr double kMargin = 42;  // about 15 mm
// Height of the chart box; after it the cursor drops a further 14 points as a gap before the table
// heading.
constexpr double kChartHeight = 250;
// Height of each table row; the header box is two rows less 4, so 24 points.
constexpr double kRowHeight = 14;
// Extra left offset for a case file's name below its project, on top of the 4-point cell padding.
constexpr double kIndent = 12;

// Sizes are given in pixels, but the painter's scale to points means a size of 9 draws text 9
// units high in the layout's point space.
QFont Font(int pixels, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

class ReportPainter {
 public:
  ReportPainter(QPagedPaintDevice& device, const PeriodReport& report)
      : device_(device), report_(report), painter_(&device) {
    // The scale makes one painter unit one point: at 300 dpi each unit covers 300/72 ≈ 4.17 device
    // pixels; x and y are scaled separately in case the device's dpi differ.
    const double scale = device.logicalDpiX() / 72.0;
    painter_.scale(scale, device.logicalDpiY() / 72.0);
    // Taken from paintRectPoints, so width and height are the area inside the layout's own
    // margins, in points.
    const QRectF page = device.pageLayout().paintRectPoints();
    width_ = page.width();
    height_ = page.height();
    // A device with margins of its own (a printer) keeps them; a PDF without margins gets ours.
    margin_ = device.pageLayout().margins().left() > 1 ? 0 : kMargin;
    left_ = margin_;
    right_ = width_ - margin_;
    // Leaves 16 points above the margin for the footer: on A4 without device margins, height 842
    // and margin 42 give bottom 784, and the footer sits at 790 to 800.
    bottom_ = height_ - margin_ - 16;
    y_ = margin_;
    // Fractions of the text width per model column, summing to 1.00, so the last column ends
    // exactly at right_.
    columns_ = {0.40, 0.10, 0.11, 0.14, 0.11, 0.14};
  }

  // False when the painter could not begin on the device in the constructor; paint must not be
  // called then.
  bool active() const { return painter_.isActive(); }

  // Draws the whole report in one pass and ends the painter, so each ReportPainter paints once.
  void paint(const QDate& printed, const ChartPainter& chart) {
    const EntrySum& total = report_.table.total();
    painter_.setPen(Qt::black);
    text(Font(18, true), QStringLiteral("Auswertung"), 26);
    text(Font(11), QStringLiteral("Zeitraum: ") + report_.period().caption(), 16);
    text(Font(9), QStringLiteral("Gedruckt am ") + printed.toString(QStringLiteral("dd.MM.yyyy")), 16);
    // The first arg call fills %1 to %4 with four strings, the second fills %5 with the unsent
    // count; "Eintrag" is singular only for exactly one entry.
    text(Font(9), QStringLiteral("Summe: %1 Std., abrechenbar %2 Std., Quote %3; %4, davon %5 nicht übertragen")
                      .arg(HoursText(total.minutes), HoursText(total.billable),
                           QuoteText(total.billable, total.minutes),
                           total.entries == 1 ? QStringLiteral("1 Eintrag")
                                              : QString::number(total.entries) + QStringLiteral(" Einträge"))
                      .arg(total.unsent),
         20);
    // An empty std::function skips the chart box and its gap, so the table moves up.
    if (chart) {
      const QRectF target(left_, y_, right_ - left_, kChartHeight);
      // Saving, clipping and restoring keeps the chart's pen, font, transform and anything it
      // draws outside the box from reaching the rest of the page.
      painter_.save();
      painter_.setClipRect(target);
      chart(painter_, target);
      painter_.restore();
      y_ += kChartHeight + 14;
    }
    text(Font(11, true), QStringLiteral("Mandate und Akten"), 18);
    header();
    const ProjectSumsModel& m = report_.table;
    // Rows follow the model's current sort order; the total line is its last top-level row and is
    // drawn with weight 2.
    for (int row = 0; row < m.rowCount(); ++row) {
      const QModelIndex project = m.index(row, 0);
      const bool isTotal = m.data(project, ProjectSumsModel::TotalRole).toBool();
      line(m.lineTexts(project), isTotal ? 2 : 1, 0);
      for (int f = 0; f < m.rowCount(project); ++f) line(m.lineTexts(m.index(f, 0, project)), 0, kIndent);
    }
    // The last page gets its footer here; earlier pages get theirs in line() before a page break.
    footer();
    painter_.end();
  }

 private:
  // The advance is both the height of the text box and the step down afterwards, so it sets each
  // heading line's spacing.
  void text(const QFont& font, const QString& s, double advance) {
    painter_.setFont(font);
    painter_.drawText(QRectF(left_, y_, right_ - left_, advance), Qt::AlignLeft | Qt::AlignTop, s);
    y_ += advance;
  }

  // Adds up the widths of the columns before c: column 2 starts at left_ plus 0.50 of the text
  // width.
  double columnX(int c) const {
    double x = left_;
    for (int i = 0; i < c; ++i) x += columns_[size_t(i)] * (right_ - left_);
    return x;
  }

  // One line of cells; headers wrap onto a second line within their column.
  void cells(const QStringList& texts, double indent, double height = kRowHeight, bool wrap = false) {
    // Uses the painter's current font, so callers set the font before calling; elided widths
    // depend on it.
    const QFontMetricsF metrics(painter_.font());
    for (int c = 0; c < int(columns_.size()) && c < texts.size(); ++c) {
      const double x = columnX(c) + (c == 0 ? indent : 4);
      // The name column loses its indent plus 4 points, the others 4 points, so every cell keeps a
      // gap before its right edge and number columns end 4 short of it.
      const double w = columns_[size_t(c)] * (right_ - left_) - (c == 0 ? indent + 4 : 4);
      const Qt::Alignment align = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | (wrap ? Qt::AlignBottom : Qt::AlignVCenter);
      if (wrap) {
        painter_.drawText(QRectF(x, y_, w, height), align | Qt::TextWordWrap, texts[c]);
        continue;
      }
      // Text too wide for its cell is cut with an ellipsis instead of running into the next
      // column.
      painter_.drawText(QRectF(x, y_, w, height), align, metrics.elidedText(texts[c], Qt::ElideRight, w));
    }
  }

  // Captions come from the model's headerData, so the PDF and the on-screen table share column
  // titles; bottom alignment puts one-line captions directly above the rule.
  void header() {
    QStringList captions;
    for (int c = 0; c < ProjectSumsModel::ColumnCount; ++c)
      captions << report_.table.headerData(c, Qt::Horizontal).toString();
    painter_.setFont(Font(8, true));
    cells(captions, 0, 2 * kRowHeight - 4, true);
    y_ += 2 * kRowHeight - 4;
    painter_.setPen(QPen(Qt::black, 0.8));
    painter_.drawLine(QPointF(left_, y_), QPointF(right_, y_));
    y_ += 2;
  }

  // weight: 0 a case file, 1 a project, 2 the total line.
  void line(const QStringList& texts, int weight, double indent) {
    // Breaks before drawing: if this row would end below bottom_, the current page gets its
    // footer, the page counter rises, y restarts at the top margin and the header is drawn again.
    if (y_ + kRowHeight > bottom_) {
      footer();
      device_.newPage();
      ++page_;
      y_ = margin_;
      header();
    }
    // The total line gets a rule above it and 3 extra points of space, which this check does not
    // count.
    if (weight == 2) {
      painter_.setPen(QPen(Qt::black, 0.8));
      painter_.drawLine(QPointF(left_, y_ + 1), QPointF(right_, y_ + 1));
      y_ += 3;
    } else if (weight == 1) {
      // Project rows get a light shaded band; case files stay unshaded and are drawn smaller and
      // greyer.
      painter_.fillRect(QRectF(left_, y_, right_ - left_, kRowHeight), QColor(238, 242, 248));
    }
    painter_.setPen(weight == 0 ? QColor(60, 60, 60) : Qt::black);
    painter_.setFont(Font(weight == 0 ? 8 : 9, weight > 0));
    cells(texts, indent);
    y_ += kRowHeight;
  }

  void footer() {
    painter_.setFont(Font(7));
    painter_.setPen(QColor(90, 90, 90));
    // Placed at a fixed height above the bottom margin, independent of y_, so it can be drawn
    // whenever a page closes.
    painter_.drawText(QRectF(left_, height_ - margin_ - 10, right_ - left_, 10), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Kairon Windows Client – Auswertung ") + report_.period().caption() +
                          QStringLiteral(" – Seite ") + QString::number(page_));
    painter_.setPen(Qt::black);
  }

  QPagedPaintDevice& device_;
  const PeriodReport& report_;
  QPainter painter_;
  double width_ = 0, height_ = 0, margin_ = 0;
  double left_ = 0, right_ = 0, bottom_ = 0, y_ = 0;
  int page_ = 1;
  std::vector<double> columns_;
};

}  // namespace

bool PaintReport(QPagedPaintDevice& device, const PeriodReport& report, const QDate& printed,
                 const ChartPainter& chart) {
  ReportPainter p(device, report);
  if (!p.active()) return false;
  p.paint(printed, chart);
  return true;
}

QString WriteReportPdf(const QString& path, const PeriodReport& report, const QDate& printed,
                       const ChartPainter& chart) {
  // QSaveFile writes to a temporary file and replaces path only on commit.
  QSaveFile file(path);
  // Falls back to a fixed text when the file reports no error, as when painting could not begin.
  const auto reason = [&file] {
    const QString r = file.errorString();
    return r.isEmpty() ? QStringLiteral("Unbekannter Fehler") : r;
  };
  if (!file.open(QIODevice::WriteOnly)) return reason();
  bool painted = false;
  {
    // The writer lives only in this block, so it is destroyed before the file's error state is
    // read and the file is committed or cancelled.
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("Auswertung ") + report.period().caption());
    writer.setCreator(QStringLiteral("Kairon Windows Client"));
    // At 300 dpi ReportPainter scales by 300/72.
    writer.setResolution(300);
    // Zero margins make ReportPainter see a left margin of at most 1 and apply its own 42-point
    // margin.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    painted = PaintReport(writer, report, printed, chart);
  }
  // The reason is read before cancelWriting, which discards the temporary file and leaves any
  // existing file at path as it was.
  if (!painted || file.error() != QFileDevice::NoError) {
    const QString r = reason();
    file.cancelWriting();
    return r;
  }
  if (!file.commit()) return reason();
  return {};
}

QString ReportFileName(const ReportPeriod& period) {
  return QStringLiteral("Auswertung-") + period.fileNamePart() + QStringLiteral(".pdf");
}

}  // namespace kairon
