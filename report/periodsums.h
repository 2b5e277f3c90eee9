#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "report/reportperiod.h"

namespace kairon {

class TDataModuleMain;

// What a group of entries adds up to. Every entry of the file counts, sent or
// not, locked or not; `unsent` counts those not yet sent (import_yn = 0).
struct EntrySum {
  int entries = 0;
  qint64 minutes = 0;   // working time
  qint64 billable = 0;  // billable time
  int unsent = 0;

  void add(const EntrySum& other);
  bool operator==(const EntrySum&) const = default;
};

// One place of the chart: a day, or for a year a week (Monday to Sunday, cut
// to the year).
struct ChartBucket {
  QDate first;
  QDate last;
  EntrySum sum;
  int workdays = 0;  // Monday to Friday within first..last

  bool weekend() const { return workdays == 0; }
  bool empty() const { return sum.entries == 0; }
};

// The sum of one case file of one project, as the grouped statement answers it.
struct CaseFileSum {
  qint64 projectId = 0;
  qint64 fileId = 0;
  // As the entry list shows them: "-----" for an empty name, for " - ", and
  // for an id that joins no row.
  QString projectText;
  QString fileText;
  EntrySum sum;
};

// The sums per day (or per week when byWeek) of the entries from :from to
// :to (yyyy-mm-dd, both included), one row per day or week with entries:
// bucket (the day, or the Monday of the week), entries, minutes, billable,
// unsent. Like the week's totals it walks the few import_yn values of the list
// index and reads each one's days as a range of that index.
QString ChartSumsStatement(ReportPeriod::Places places);
// The sums per project id and case-file id from :from to :to, with the
// project's name and the file's number and name joined afterwards.
QString CaseFileSumsStatement();

// Every day (or week) of the period in order, those without entries included.
// Throws DatabaseError.
std::vector<ChartBucket> LoadChartSums(TDataModuleMain& dm, const ReportPeriod& period);
// The sums of the period per project and case file, in the order the database
// gives. Throws DatabaseError.
std::vector<CaseFileSum> LoadCaseFileSums(TDataModuleMain& dm, const ReportPeriod& period);

// Minutes as hours "#0.00" with the locale's decimal separator: 90 → "1,50".
QString HoursText(qint64 minutes);
// Billable against working time in per cent with one decimal, "83,3 %";
// "–" when there is no working time.
QString QuoteText(qint64 billable, qint64 minutes);
// The quote as a number for sorting; -1 when there is no working time.
double QuoteValue(qint64 billable, qint64 minutes);

}  // namespace kairon
