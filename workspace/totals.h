#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace kairon {

class TDataModuleMain;

// Recorded work of one day: how many entries and their working minutes.
struct DayTotal {
  int entries = 0;
  qint64 minutes = 0;
};

// Recorded work of the Monday-to-Sunday week of a day, every entry of the file
// counted, sent or not.
struct WeekTotals {
  QDate monday;
  std::array<DayTotal, 7> days{};  // Monday ... Sunday
  qint64 minutes() const;
};

// The Monday of a day's week.
QDate MondayOf(const QDate& day);

// The grouped statement over the seven days of the week that starts on monday.
// The list index (import_yn, time, ..., real_time) leads with import_yn, so the
// statement walks the few distinct import_yn values by index seeks and looks up
// each of them with each day: the whole statement reads only the entries of
// the week, from the index. Without that index it scans the table and answers
// the same.
QString WeekTotalsStatement(const QDate& monday);

// Runs WeekTotalsStatement for the week of day. Throws DatabaseError.
WeekTotals LoadWeekTotals(TDataModuleMain& dm, const QDate& day);

// "Summe: 1,75 Std. (abrechenbar: 1,25 Std.)"
QString ListTotalsText(qint64 realMinutes, qint64 invoicedMinutes);
// "Freitag 11.12.2026: 4,25 Std. in 3 Einträgen"; "… in 1 Eintrag";
// "Freitag 11.12.2026: keine Einträge".
QString DayToolTipText(const QDate& day, const DayTotal& total);
// "Woche: 32,50 Std."
QString WeekTotalText(qint64 minutes);

}  // namespace kairon
