/*
 * Computes the bounds of a report period and its German texts. Of snaps a day to its week, month
 * or year, and Between orders two ends into a range. moved steps by whole weeks, months or years,
 * or by a range's own length. caption and fileNamePart render the same period for display and for
 * file names. Each method switches over the four kinds and returns an empty value, or the period
 * unchanged, for any other value.
 */
#include "report/reportperiod.h"

#include <QStringList>

namespace kairon {

namespace {

QString Dotted(const QDate& d) {
  return d.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

QString GermanMonthName(int month) {
  static const QStringList names{QStringLiteral("Januar"),   QStringLiteral("Februar"), QStringLiteral("März"),
                                 QStringLiteral("April"),    QStringLiteral("Mai"),     QStringLiteral("Juni"),
                                 QStringLiteral("Juli"),     QStringLiteral("August"),  QStringLiteral("September"),
                                 QStringLiteral("Oktober"),  QStringLiteral("November"), QStringLiteral("Dezember")};
  // Months outside 1 to 12 give an empty string instead of indexing past the list.
  return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString PeriodKindName(ReportPeriod::Kind kind) {
  switch (kind) {
    case ReportPeriod::Kind::Week:
      return QStringLiteral("Woche");
    case ReportPeriod::Kind::Month:
      return QStringLiteral("Monat");
    case ReportPeriod::Kind::Year:
      return QStringLiteral("Jahr");
    case ReportPeriod::Kind::Range:
      return QStringLiteral("Zeitraum");
  }
  return {};
}

ReportPeriod ReportPeriod::Of(Kind kind, const QDate& day) {
  ReportPeriod p;
  p.kind = kind;
  switch (kind) {
    case Kind::Week:
      // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this lands on Monday: Wednesday
      // 02.12.2026 goes back 2 days to 30.11.2026.
      p.from = day.addDays(1 - day.dayOfWeek());
      p.to = p.from.addDays(6);
      break;
    case Kind::Month:
      p.from = QDate(day.year(), day.month(), 1);
      // The first of the next month less one day gives the true last day, leap years included:
      // February 2028 ends on 29.02.
      p.to = p.from.addMonths(1).addDays(-1);
      break;
    case Kind::Year:
      p.from = QDate(day.year(), 1, 1);
      p.to = QDate(day.year(), 12, 31);
      break;
    case Kind::Range:
      p.from = day;
      p.to = day;
      break;
  }
  return p;
}

ReportPeriod ReportPeriod::Between(const QDate& first, const QDate& last) {
  ReportPeriod p;
  p.kind = Kind::Range;
  p.from = qMin(first, last);
  p.to = qMax(first, last);
  return p;
}

ReportPeriod ReportPeriod::moved(int steps) const {
  switch (kind) {
    case Kind::Week:
      // Steps from the period's first day and snaps again, so a month moved from the first of the
      // month never falls into a shorter month.
      return Of(kind, from.addDays(7 * steps));
    case Kind::Month:
      return Of(kind, from.addMonths(steps));
    case Kind::Year:
      return Of(kind, from.addYears(steps));
    case Kind::Range: {
      // A range moves by its own length: 01.12. to 15.12. is 15 days, so one step forward gives
      // 16.12. to 30.12.
      const qint64 length = from.daysTo(to) + 1;
      return Between(from.addDays(length * steps), to.addDays(length * steps));
    }
  }
  return *this;
}

QString ReportPeriod::caption() const {
  switch (kind) {
    case Kind::Week: {
      int year = 0;
      // weekNumber returns the ISO week and the year it belongs to, which can differ from the
      // date's year: the week from Monday 29.12.2025 is week 1 of 2026.
      const int week = from.weekNumber(&year);
      return QStringLiteral("KW %1/%2 (%3–%4)")
          .arg(week)
          .arg(year)
          .arg(from.toString(QStringLiteral("dd.MM.")), Dotted(to));
    }
    case Kind::Month:
      return GermanMonthName(from.month()) + QLatin1Char(' ') + QString::number(from.year());
    case Kind::Year:
      return QString::number(from.year());
    case Kind::Range:
      return Dotted(from) + QStringLiteral(" – ") + Dotted(to);
  }
  return {};
}

QString ReportPeriod::fileNamePart() const {
  switch (kind) {
    case Kind::Week: {
      int year = 0;
      const int week = from.weekNumber(&year);
      // The week number is padded to two digits so file names sort in order: week 5 gives
      // "KW05-2026".
      return QStringLiteral("KW%1-%2").arg(week, 2, 10, QLatin1Char('0')).arg(year);
    }
    case Kind::Month:
      return GermanMonthName(from.month()) + QLatin1Char('-') + QString::number(from.year());
    case Kind::Year:
      return QString::number(from.year());
    case Kind::Range:
      // Uses year-month-day so range file names sort by date.
      return from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-bis-") +
             to.toString(QStringLiteral("yyyy-MM-dd"));
  }
  return {};
}

}  // namespace kairon
