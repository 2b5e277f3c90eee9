/*
 * Loads and formats the recorded work of one Monday-to-Sunday week. LoadWeekTotals finds the
 * week's Monday, runs the grouped statement for its seven days and fills the seven slots of a
 * WeekTotals by each row's day offset. RefreshWeekTotals turns the result into the day buttons'
 * tooltips and the week label, and notes which Monday they show. Sums travel as doubles and become
 * whole minutes only through WholeMinutes.
 */
#include "workspace/totals.h"

#include <cmath>
#include <limits>

#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

// A sum read as TOTAL() (a floating value, so that no sum can overflow) as
// whole minutes.
qint64 WholeMinutes(double total) {
  // A NaN or infinite total counts as no time, and totals beyond about ±9.2e18 clamp to the qint64
  // limits, so llround never gets a value out of range.
  if (!std::isfinite(total)) return 0;
  if (total >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (total <= -9.2e18) return std::numeric_limits<qint64>::min();
  // llround rounds a half away from zero: 90.5 becomes 91.
  return std::llround(total);
}

}  // namespace

qint64 WeekTotals::minutes() const {
  double sum = 0;
  for (const DayTotal& d : days) sum += double(d.minutes);
  return WholeMinutes(sum);
}

QDate MondayOf(const QDate& day) {
  // WeekdayIndex runs from 2 (Monday) to 8 (Sunday), so a Wednesday (4) moves back 2 days and a
  // Monday stays put.
  return day.addDays(2 - WeekdayIndex(day));
}

QString WeekTotalsStatement(const QDate& monday) {
  QString days;
  for (int i = 0; i < 7; ++i) {
    if (i > 0) days += QStringLiteral(", ");
    days += SqlText(SqlDayText(monday.addDays(i)));
  }
  // The recursive part steps from the smallest import_yn to each next larger one and stops when
  // the subselect finds none and yields NULL.
  return QStringLiteral(
             "WITH RECURSIVE flags(v) AS (SELECT MIN(import_yn) FROM tblTimeEntries UNION ALL "
             "SELECT (SELECT MIN(import_yn) FROM tblTimeEntries WHERE import_yn > v) FROM flags WHERE v IS NOT NULL) "
             "SELECT time, COUNT(*) AS entries, TOTAL(real_time) AS minutes FROM tblTimeEntries "
             "WHERE import_yn IN (SELECT v FROM flags) AND time IN (") +
         days + QStringLiteral(") GROUP BY time");
}

WeekTotals LoadWeekTotals(TDataModuleMain& dm, const QDate& day) {
  WeekTotals week;
  week.monday = MondayOf(day);
  TQuery q(dm, WeekTotalsStatement(week.monday));
  q.Open();
  const int cEntries = q.column(QStringLiteral("entries"));
  const int cMinutes = q.column(QStringLiteral("minutes"));
  // A day without entries returns no row and keeps its zero DayTotal.
  for (; !q.Eof(); q.Next()) {
    const qint64 offset = week.monday.daysTo(q.asDate(QStringLiteral("time")));
    if (offset < 0 || offset > 6) continue;  // cannot happen: the statement names the seven days
    DayTotal& d = week.days[size_t(offset)];
    d.entries = int(q.integerAt(cEntries));
    // The TOTAL() column is read as text and parsed as a double, and text that does not parse
    // reads as 0.
    d.minutes = WholeMinutes(q.textAt(cMinutes).toDouble());
  }
  q.Close();
  return week;
}

void TimeWorkspace::RefreshWeekTotals(const QDate& day) {
  const WeekTotals week = LoadWeekTotals(dm_, day);
  for (int i = 0; i < 7; ++i)
    view_.setDayButtonToolTip(i + 2, DayToolTipText(week.monday.addDays(i), week.days[size_t(i)]));
  view_.setWeekTotal(WeekTotalText(week.minutes()));
  totalsWeek_ = week.monday;
}

QString ListTotalsText(qint64 realMinutes, qint64 invoicedMinutes) {
  return QStringLiteral("Summe: ") + IndustrialHoursText(realMinutes) + QStringLiteral(" Std. (abrechenbar: ") +
         IndustrialHoursText(invoicedMinutes) + QStringLiteral(" Std.)");
}

QString DayToolTipText(const QDate& day, const DayTotal& total) {
  const QString head = LongDayName(day) + QLatin1Char(' ') + DottedDate(day) + QStringLiteral(": ");
  // The check on entries covers the days the statement returned no row for.
  if (total.entries <= 0) return head + QStringLiteral("keine Einträge");
  return head + IndustrialHoursText(total.minutes) + QStringLiteral(" Std. in ") +
         (total.entries == 1 ? QStringLiteral("1 Eintrag")
                             : QString::number(total.entries) + QStringLiteral(" Einträgen"));
}

QString WeekTotalText(qint64 minutes) {
  return QStringLiteral("Woche: ") + IndustrialHoursText(minutes) + QStringLiteral(" Std.");
}

}  // namespace kairon
