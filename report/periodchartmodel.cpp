/*
 * Turns a period's ChartBuckets into a flat table for a chart: setBuckets replaces the rows in one
 * reset and works out whether they cover one whole calendar month. data serves hours per column in
 * the display role, the first day in DayRole and description as tool tip; label and description
 * depend on the places kind that setBuckets stored.
 */
#include "report/periodchartmodel.h"

#include <QStringList>

namespace kairon {

// dayOfWeek counts Monday as 1 and Sunday as 7 and gives 0 for an invalid date, which yields an
// empty name.
QString GermanDayName(const QDate& day) {
  static const QStringList names{QStringLiteral("Montag"),   QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
                                 QStringLiteral("Donnerstag"), QStringLiteral("Freitag"), QStringLiteral("Samstag"),
                                 QStringLiteral("Sonntag")};
  const int d = day.dayOfWeek();
  return d >= 1 && d <= 7 ? names[d - 1] : QString();
}

QString GermanShortDayName(const QDate& day) {
  // The first two letters, "Mo" to "So"; empty for an invalid date.
  return GermanDayName(day).left(2);
}

PeriodChartModel::PeriodChartModel(QObject* parent) : QAbstractTableModel(parent) {}

void PeriodChartModel::setBuckets(std::vector<ChartBucket> buckets, ReportPeriod::Places places,
                                  int targetMinutesPerDay) {
  beginResetModel();
  buckets_ = std::move(buckets);
  places_ = places;
  // weeks is true for week and month places alike, so monthDays_ can only hold for day places
  // running from a month's day 1 to its last day, whose next day is day 1 again.
  const bool weeks = places != ReportPeriod::Places::Days;
  targetMinutesPerDay_ = targetMinutesPerDay;
  // The days of one calendar month are labelled by their number alone.
  monthDays_ = !weeks && !buckets_.empty() && buckets_.front().first.day() == 1 &&
               buckets_.back().first.addDays(1).day() == 1 &&
               buckets_.front().first.month() == buckets_.back().first.month() &&
               buckets_.front().first.year() == buckets_.back().first.year();
  endResetModel();
}

double PeriodChartModel::maximumHours() const {
  // Starting at 0, an empty model gives 0.
  double most = 0;
  for (int row = 0; row < int(buckets_.size()); ++row)
    for (int c : {Hours, BillableHours, TargetHours}) most = qMax(most, data(index(row, c)).toDouble());
  return most;
}

QString PeriodChartModel::label(int row) const {
  if (row < 0 || row >= int(buckets_.size())) return {};
  const QDate& d = buckets_[size_t(row)].first;
  // The month's name cut to three letters, then the year's last two digits.
  if (places_ == ReportPeriod::Places::Months)
    return GermanMonthName(d.month()).left(3) + QLatin1Char(' ') + d.toString(QStringLiteral("yy"));
  if (places_ == ReportPeriod::Places::Weeks) {
    int year = 0;
    // weekNumber gives the ISO week and writes the year that week belongs to into year, which
    // around New Year can differ from d.year().
    const int week = d.weekNumber(&year);
    // More than a year of weeks: the week's year tells the two "KW 1" apart.
    if (buckets_.size() > 54) return QStringLiteral("KW %1/%2").arg(week).arg(year % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("KW %1").arg(week);
  }
  // Only when setBuckets found one whole month; any other day range gets the short day name and
  // day.month.
  if (monthDays_) return QString::number(d.day());
  return GermanShortDayName(d) + QLatin1Char(' ') + d.toString(QStringLiteral("dd.MM."));
}

QString PeriodChartModel::description(int row) const {
  if (row < 0 || row >= int(buckets_.size())) return {};
  const ChartBucket& b = buckets_[size_t(row)];
  // Month and week places show the bucket's first and last day, which LoadChartSums cuts to the
  // period; day places show the one day with its full name.
  QString head = places_ == ReportPeriod::Places::Months
                     ? GermanMonthName(b.first.month()) + QLatin1Char(' ') + QString::number(b.first.year()) +
                           QStringLiteral(" (") + b.first.toString(QStringLiteral("dd.MM.")) + QStringLiteral("–") +
                           b.last.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(')')
                 : places_ == ReportPeriod::Places::Weeks ? label(row) + QStringLiteral(" (") + b.first.toString(QStringLiteral("dd.MM.")) +
                              QStringLiteral("–") + b.last.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(')')
                        : GermanDayName(b.first) + QLatin1Char(' ') + b.first.toString(QStringLiteral("dd.MM.yyyy"));
  head += QStringLiteral(": ");
  // A place without entries gets no hours at all, not zeros.
  if (b.empty()) return head + QStringLiteral("keine Einträge");
  return head + HoursText(b.sum.minutes) + QStringLiteral(" Std., abrechenbar ") + HoursText(b.sum.billable) +
         QStringLiteral(" Std. (") +
         (b.sum.entries == 1 ? QStringLiteral("1 Eintrag") : QString::number(b.sum.entries) + QStringLiteral(" Einträge")) +
         QLatin1Char(')');
}

int PeriodChartModel::rowCount(const QModelIndex& parent) const {
  // Flat table: a valid parent has no children.
  return parent.isValid() ? 0 : int(buckets_.size());
}

int PeriodChartModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodChartModel::data(const QModelIndex& index, int role) const {
  // Rows past the end give an invalid variant; in any column DayRole gives the first day and the
  // tool tip the row's description.
  if (!index.isValid() || index.row() >= int(buckets_.size())) return {};
  const ChartBucket& b = buckets_[size_t(index.row())];
  if (role == DayRole) return b.first;
  if (role == Qt::ToolTipRole) return description(index.row());
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Label:
      return label(index.row());
    case Hours:
      return b.sum.minutes / 60.0;
    case BillableHours:
      return b.sum.billable / 60.0;
    case TargetHours:
      // The minute product comes first: 5 workdays at 480 minutes give 2400, that is 40.0 hours; a
      // weekend place gives 0.
      return b.workdays * targetMinutesPerDay_ / 60.0;
    case Weekend:
      return b.weekend();
    case Empty:
      return b.empty();
  }
  return {};
}

QVariant PeriodChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display texts; vertical headers stay empty.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Label:
      return places_ == ReportPeriod::Places::Months  ? QStringLiteral("Monat")
             : places_ == ReportPeriod::Places::Weeks ? QStringLiteral("Woche")
                                                      : QStringLiteral("Tag");
    case Hours:
      return QStringLiteral("Stunden");
    case BillableHours:
      return QStringLiteral("abrechenbare Stunden");
    case TargetHours:
      return QStringLiteral("Soll");
    case Weekend:
      return QStringLiteral("Wochenende");
    case Empty:
      return QStringLiteral("ohne Einträge");
  }
  return {};
}

}  // namespace kairon
