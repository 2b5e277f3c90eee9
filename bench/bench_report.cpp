// The report page's data: a month and a year of 100,000 entries.
#include <QDate>

#include "bench/bench.h"
#include "bench/benchutil.h"
#include "report/periodreport.h"

namespace kairon::bench {

void BenchReport() {
  // Three years of days over which the entries are spread.
  constexpr int kEntries = 100000, kProjects = 10000, kFiles = 100000, kDays = 3 * 365;
  BenchDatabase db;
  db.fillMasterData(kProjects, kFiles);
  db.fillEntries(kEntries, kProjects, kFiles, kDays);
  PeriodReport report(*db.dm);

  struct Case {
    const char* name;
    ReportPeriod period;
    double goal;
  };
  const Case cases[] = {
      {"report: month (chart and table)", ReportPeriod::Of(ReportPeriod::Kind::Month, QDate(2025, 6, 15)), 50},
      {"report: year (chart and table)", ReportPeriod::Of(ReportPeriod::Kind::Year, QDate(2025, 6, 15)), 200},
  };
  // Each case runs twice: first on the data as filled, then after every entry whose id is a
  // multiple of 3 is marked with import_yn = 1, a change that stays.
  for (const bool someSent : {false, true}) {
    if (someSent) db.dm->scriptAction(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id % 3 = 0"));
    for (const Case& c : cases) {
      // The expected count comes straight from SQL over the same from/to days the report uses.
      const qint64 inPeriod = [&] {
        TQuery q(*db.dm, QStringLiteral("SELECT COUNT(*) AS n FROM tblTimeEntries WHERE time BETWEEN :from AND :to"));
        q.setParam(QStringLiteral("from"), SqlDayText(c.period.from));
        q.setParam(QStringLiteral("to"), SqlDayText(c.period.to));
        q.Open();
        const qint64 n = q.asInteger(QStringLiteral("n"));
        q.Close();
        return n;
      }();
      // The median of 11 loads; the check below reads the table of the last load.
      const double ms = MedianMs(11, [&] { report.Load(c.period); });
      // A mismatch aborts the whole benchmark run, not just this case.
      if (report.table.total().entries != inPeriod)
        qFatal("the report counted %d of %lld entries", report.table.total().entries, inPeriod);
      QString name = QString::fromLatin1(c.name);
      // The second pass gets its own result name so both lines stay apart.
      if (someSent) name += QStringLiteral(", a third sent");
      Report(qPrintable(name),
             QStringLiteral("%1 of %2 entries, %3 lines")
                 .arg(inPeriod)
                 .arg(kEntries)
                 .arg(report.table.projectCount()),
             ms, "ms", c.goal);
    }
  }
}

}  // namespace kairon::bench
