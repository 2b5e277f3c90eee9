#pragma once

#include <QDate>
#include <QString>

namespace kairon {

// The stretch of days a report covers: a Monday-to-Sunday week, a calendar
// month, a calendar year, or any range of days ("Zeitraum"), both ends included.
struct ReportPeriod {
  enum class Kind { Week, Month, Year, Range };

  Kind kind = Kind::Month;
  QDate from;
  QDate to;

  // The week, month or year that holds day (Range: that day alone).
  static ReportPeriod Of(Kind kind, const QDate& day);
  // The days from first to last; the two are swapped when last comes first.
  static ReportPeriod Between(const QDate& first, const QDate& last);

  // The period before (steps -1) or after (steps 1): the neighbouring week,
  // month or year; a range moves by its own length.
  ReportPeriod moved(int steps) const;

  // Days in the period, both ends counted.
  int dayCount() const { return int(from.daysTo(to)) + 1; }
  // What one place of the chart covers: a day; a week for the year and for a
  // range longer than two months; a month for a range longer than two years,
  // so that a range typed wide never charts thousands of places.
  enum class Places { Days, Weeks, Months };
  Places places() const {
    if (kind == Kind::Year) return Places::Weeks;
    if (kind != Kind::Range || dayCount() <= 62) return Places::Days;
    return dayCount() <= 731 ? Places::Weeks : Places::Months;
  }

  // "Dezember 2026", "KW 49/2026 (30.11.–06.12.2026)", "2026",
  // "01.12.2026 – 15.12.2026".
  QString caption() const;
  // The caption as part of a file name: "Dezember-2026", "KW49-2026", "2026",
  // "2026-12-01-bis-2026-12-15".
  QString fileNamePart() const;

  bool operator==(const ReportPeriod&) const = default;
};

// The kinds as the chooser offers them: "Woche", "Monat", "Jahr", "Zeitraum".
QString PeriodKindName(ReportPeriod::Kind kind);

// German month name, whatever the locale: "Januar" ... "Dezember".
QString GermanMonthName(int month);

}  // namespace kairon
