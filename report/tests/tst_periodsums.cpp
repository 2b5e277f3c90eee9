/*
 * Qt Test cases for the period report. Most cases build a temporary database holding a fixed set
 * of projects, case files and entries. They load a PeriodReport for a period, flatten its table
 * and chart into strings and compare them with expected text. Other cases check the target-hours
 * row, the order after sorting and the query plans of the report's statements. The German default
 * locale, set once, makes numbers print with decimal commas.
 */
#include <QLocale>
#include <QTest>

#include "report/periodreport.h"
#include "report/periodsums.h"
#include "store/dmMain.h"
#include "tests/support/tempdatabase.h"

using namespace kairon;
using kairon::test::TempDatabase;
using Kind = ReportPeriod::Kind;

// Registers ReportPeriod as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(kairon::ReportPeriod)

namespace {

// Projects 12 "Meier GmbH" (files 7 "4711 - Muster", 8 "A-12 - Meier") and
// 13 "Schulz AG" (file 9 "B-7 - Vertrag"), the placeholders, and entries
// around the turn of the month and of the year, sent, unsent and locked:
//   Mo 30.11.2026  12/7   90 min, 60 billable, unsent
//   Di 01.12.2026  12/7   30 min, 30 billable, sent
//   Di 01.12.2026  12/8   45 min,  0 billable, locked
//   Mi 02.12.2026  99/9   10 min, 10 billable, unsent (project 99 joins no row)
//   Sa 05.12.2026  -1/-1  20 min, 20 billable, unsent (nothing chosen)
//   Do 31.12.2026  13/9  120 min, 100 billable, sent
//   Fr 01.01.2027  13/-1  60 min, 60 billable, unsent
//   Mo 04.01.2027  13/9   15 min, 15 billable, locked and sent
//   two entries whose day is stored with a time or without leading zeros
struct Fixture {
  // Each test builds its own Fixture, so every case starts from a fresh database.
  TempDatabase db;
  Fixture() {
    db.insertPlaceholders();
    db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (12,'Meier GmbH'),(13,'Schulz AG')"));
    db.exec(QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                           "(7,12,'4711','Muster'),(8,12,'A-12','Meier'),(9,13,'B-7','Vertrag')"));
    entry(12, 7, 90, 60, "2026-11-30");
    entry(12, 7, 30, 30, "2026-12-01", 0, 1);
    entry(12, 8, 45, 0, "2026-12-01", 1);
    // Project 99 joins no project row, so the entry stands under "-----" while its file 9 still
    // shows by name; with the -1/-1 entry this gives the "-----" project 2 entries and 30 minutes
    // in December.
    entry(99, 9, 10, 10, "2026-12-02");
    entry(-1, -1, 20, 20, "2026-12-05");
    entry(13, 9, 120, 100, "2026-12-31", 0, 1);
    entry(13, -1, 60, 60, "2027-01-01");
    entry(13, 9, 15, 15, "2027-01-04", 1, 1);
    // Days not stored as the program stores them: the list shows them on no
    // day, and the report counts them nowhere.
    entry(12, 7, 500, 500, "2026-12-03 10:00");
    entry(12, 7, 700, 700, "2026-12-3");
  }
  void entry(qint64 project, qint64 file, int minutes, int billable, const char* day, int locked = 0,
             int sent = 0) {
    // The billable minutes are set with a separate UPDATE of invoice_time after the insert.
    const qint64 id =
        db.insertEntry(project, file, -1, -1, QStringLiteral("x"), minutes, QString::fromLatin1(day), locked, sent);
    db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = %1 WHERE id = %2").arg(billable).arg(id));
  }
};

// The lines of the table, depth first: "Name|Einträge|Stunden|abrechenbar|Quote|nicht übertragen",
// case files indented by two blanks.
QStringList Lines(const ProjectSumsModel& m) {
  // Depth first, in the model's current order: each project, then its case files prefixed by two
  // blanks.
  QStringList out;
  for (int r = 0; r < m.rowCount(); ++r) {
    const QModelIndex p = m.index(r, 0);
    out << m.lineTexts(p).join(QLatin1Char('|'));
    for (int f = 0; f < m.rowCount(p); ++f)
      out << QStringLiteral("  ") + m.lineTexts(m.index(f, 0, p)).join(QLatin1Char('|'));
  }
  return out;
}

// "dd.MM.yyyy entries minutes billable" of each place of the chart with entries.
QStringList Places(const PeriodChartModel& m) {
  // Skips empty places; each remaining place shows its first day, entry count, minutes and
  // billable minutes.
  QStringList out;
  for (const ChartBucket& b : m.buckets())
    if (!b.empty())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(b.first.toString(QStringLiteral("dd.MM.yyyy")))
                 .arg(b.sum.entries)
                 .arg(b.sum.minutes)
                 .arg(b.sum.billable);
  return out;
}

// The plan of a statement with the period's days bound, as the report runs it.
QString Plan(TempDatabase& db, const QString& statement) {
  // Prefixing EXPLAIN QUERY PLAN makes SQLite return the plan instead of rows; from and to are
  // bound as for December, and each plan step's detail text becomes one line.
  TQuery q(db.dm(), QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
  q.setParam(QStringLiteral("from"), QStringLiteral("2026-12-01"));
  q.setParam(QStringLiteral("to"), QStringLiteral("2026-12-31"));
  q.Open();
  QStringList lines;
  for (const int detail = q.column(QStringLiteral("detail")); !q.Eof(); q.Next()) lines << q.textAt(detail);
  q.Close();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class PeriodSumsTest : public QObject {
  Q_OBJECT
 private slots:
  // The German locale gives "0,50" and "40,0 %" in the expected texts.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void sumsOfPeriod_data();
  void sumsOfPeriod();
  void placesOfPeriod_data();
  void placesOfPeriod();
  void quoteWithoutWorkingTime();
  void sortKeepsTotalLast_data();
  void sortKeepsTotalLast();
  void sortKeepsExpandedLines();
  void targetHours_data();
  void targetHours();
  void targetHoursWrittenOnce();
  void statementsUseListIndex_data();
  void statementsUseListIndex();
  void withoutListIndexAnswersTheSame();
};

void PeriodSumsTest::sumsOfPeriod_data() {
  QTest::addColumn<ReportPeriod>("period");
  QTest::addColumn<QStringList>("lines");
  // Project 12 in December: 30 sent plus 45 locked minutes make 75 minutes or 1,25 hours, 30
  // billable or 0,50, quote 30/75 = 40,0 %, and the locked unsent entry counts as 1 unsent; the
  // total is 225 minutes, 160 billable, 71,1 %, 3 unsent.
  QTest::newRow("month") << ReportPeriod::Of(Kind::Month, QDate(2026, 12, 24))
                         << QStringList{
                                QStringLiteral("-----|2|0,50|0,50|100,0 %|2"),
                                QStringLiteral("  -----|1|0,33|0,33|100,0 %|1"),
                                QStringLiteral("  B-7 - Vertrag|1|0,17|0,17|100,0 %|1"),
                                QStringLiteral("Meier GmbH|2|1,25|0,50|40,0 %|1"),
                                QStringLiteral("  4711 - Muster|1|0,50|0,50|100,0 %|0"),
                                QStringLiteral("  A-12 - Meier|1|0,75|0,00|0,0 %|1"),
                                QStringLiteral("Schulz AG|1|2,00|1,67|83,3 %|0"),
                                QStringLiteral("  B-7 - Vertrag|1|2,00|1,67|83,3 %|0"),
                                QStringLiteral("Summe|5|3,75|2,67|71,1 %|3"),
                            };
  // Monday 30.11. to Sunday 06.12.: the 90-minute entry of 30.11. joins file 4711, giving 120
  // minutes and 90 billable, 75,0 %.
  QTest::newRow("week across the month") << ReportPeriod::Of(Kind::Week, QDate(2026, 12, 2))
                                         << QStringList{
                                                QStringLiteral("-----|2|0,50|0,50|100,0 %|2"),
                                                QStringLiteral("  -----|1|0,33|0,33|100,0 %|1"),
                                                QStringLiteral("  B-7 - Vertrag|1|0,17|0,17|100,0 %|1"),
                                                QStringLiteral("Meier GmbH|3|2,75|1,50|54,5 %|2"),
                                                QStringLiteral("  4711 - Muster|2|2,00|1,50|75,0 %|1"),
                                                QStringLiteral("  A-12 - Meier|1|0,75|0,00|0,0 %|1"),
                                                QStringLiteral("Summe|5|3,25|2,00|61,5 %|4"),
                                            };
  // The week of Sunday 03.01.2027 runs from 28.12.2026, so it holds 31.12. and 01.01. but not
  // 04.01.
  QTest::newRow("week across the year") << ReportPeriod::Of(Kind::Week, QDate(2027, 1, 3))
                                        << QStringList{
                                               QStringLiteral("Schulz AG|2|3,00|2,67|88,9 %|1"),
                                               QStringLiteral("  -----|1|1,00|1,00|100,0 %|1"),
                                               QStringLiteral("  B-7 - Vertrag|1|2,00|1,67|83,3 %|0"),
                                               QStringLiteral("Summe|2|3,00|2,67|88,9 %|1"),
                                           };
  // Six entries: every valid 2026 day, none from 2027.
  QTest::newRow("year") << ReportPeriod::Of(Kind::Year, QDate(2026, 3, 1))
                        << QStringList{
                               QStringLiteral("-----|2|0,50|0,50|100,0 %|2"),
                               QStringLiteral("  -----|1|0,33|0,33|100,0 %|1"),
                               QStringLiteral("  B-7 - Vertrag|1|0,17|0,17|100,0 %|1"),
                               QStringLiteral("Meier GmbH|3|2,75|1,50|54,5 %|2"),
                               QStringLiteral("  4711 - Muster|2|2,00|1,50|75,0 %|1"),
                               QStringLiteral("  A-12 - Meier|1|0,75|0,00|0,0 %|1"),
                               QStringLiteral("Schulz AG|1|2,00|1,67|83,3 %|0"),
                               QStringLiteral("  B-7 - Vertrag|1|2,00|1,67|83,3 %|0"),
                               QStringLiteral("Summe|6|5,25|3,67|69,8 %|4"),
                           };
  // Five days that include the locked and sent entry of 04.01.; it adds 15 minutes but no unsent
  // count, so unsent stays 1.
  QTest::newRow("range across the year") << ReportPeriod::Between(QDate(2026, 12, 31), QDate(2027, 1, 4))
                                         << QStringList{
                                                QStringLiteral("Schulz AG|3|3,25|2,92|89,7 %|1"),
                                                QStringLiteral("  -----|1|1,00|1,00|100,0 %|1"),
                                                QStringLiteral("  B-7 - Vertrag|2|2,25|1,92|85,2 %|0"),
                                                QStringLiteral("Summe|3|3,25|2,92|89,7 %|1"),
                                            };
  // With no entries only the total line remains, and its quote is the dash because there is no
  // working time.
  QTest::newRow("empty month") << ReportPeriod::Of(Kind::Month, QDate(2026, 10, 1))
                               << QStringList{QStringLiteral("Summe|0|0,00|0,00|–|0")};
}

void PeriodSumsTest::sumsOfPeriod() {
  QFETCH(ReportPeriod, period);
  QFETCH(QStringList, lines);
  Fixture f;
  PeriodReport report(f.db.dm());
  report.Load(period);
  QCOMPARE(Lines(report.table), lines);
}

void PeriodSumsTest::placesOfPeriod_data() {
  QTest::addColumn<ReportPeriod>("period");
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("places");
  QTest::addColumn<QString>("firstLabel");
  // One place per day, 31 in December; day places are labelled by day of month.
  QTest::newRow("month") << ReportPeriod::Of(Kind::Month, QDate(2026, 12, 24)) << 31
                         << QStringList{QStringLiteral("01.12.2026 2 75 30"), QStringLiteral("02.12.2026 1 10 10"),
                                        QStringLiteral("05.12.2026 1 20 20"), QStringLiteral("31.12.2026 1 120 100")}
                         << QStringLiteral("1");
  QTest::newRow("week across the month")
      << ReportPeriod::Of(Kind::Week, QDate(2026, 12, 2)) << 7
      << QStringList{QStringLiteral("30.11.2026 1 90 60"), QStringLiteral("01.12.2026 2 75 30"),
                     QStringLiteral("02.12.2026 1 10 10"), QStringLiteral("05.12.2026 1 20 20")}
      << QStringLiteral("Mo 30.11.");
  QTest::newRow("week across the year")
      << ReportPeriod::Of(Kind::Week, QDate(2027, 1, 3)) << 7
      << QStringList{QStringLiteral("31.12.2026 1 120 100"), QStringLiteral("01.01.2027 1 60 60")}
      << QStringLiteral("Mo 28.12.");
  // Weeks, the first cut to the year: Thursday 01.01. to Sunday 04.01.2026.
  QTest::newRow("year by weeks") << ReportPeriod::Of(Kind::Year, QDate(2026, 3, 1)) << 53
                                 << QStringList{QStringLiteral("30.11.2026 5 195 120"),
                                                QStringLiteral("28.12.2026 1 120 100")}
                                 << QStringLiteral("KW 1");
  // 01.01.2027 is a Friday of week 53 of 2026, so the first place is that week cut to
  // 01.01.–03.01.; 04.01. opens the next place.
  QTest::newRow("next year by weeks") << ReportPeriod::Of(Kind::Year, QDate(2027, 3, 1)) << 53
                                      << QStringList{QStringLiteral("01.01.2027 1 60 60"),
                                                     QStringLiteral("04.01.2027 1 15 15")}
                                      << QStringLiteral("KW 53");
  QTest::newRow("range across the year")
      << ReportPeriod::Between(QDate(2026, 12, 31), QDate(2027, 1, 4)) << 5
      << QStringList{QStringLiteral("31.12.2026 1 120 100"), QStringLiteral("01.01.2027 1 60 60"),
                     QStringLiteral("04.01.2027 1 15 15")}
      << QStringLiteral("Do 31.12.");
  // A range longer than two months is charted by weeks, one longer than two
  // years by months, each cut to the range.
  QTest::newRow("range of three months by weeks")
      << ReportPeriod::Between(QDate(2026, 11, 1), QDate(2027, 1, 31)) << 14
      << QStringList{QStringLiteral("30.11.2026 5 195 120"), QStringLiteral("28.12.2026 2 180 160"),
                     QStringLiteral("04.01.2027 1 15 15")}
      << QStringLiteral("KW 44");
  // Just over two and a half years exceed 731 days, so months: June 2025 to February 2028 is 7 +
  // 12 + 12 + 2 = 33 places, the first and last cut to the range.
  QTest::newRow("range of three years by months")
      << ReportPeriod::Between(QDate(2025, 6, 15), QDate(2028, 2, 10)) << 33
      << QStringList{QStringLiteral("01.11.2026 1 90 60"), QStringLiteral("01.12.2026 5 225 160"),
                     QStringLiteral("01.01.2027 2 75 75")}
      << QStringLiteral("Jun 25");
}

void PeriodSumsTest::placesOfPeriod() {
  QFETCH(ReportPeriod, period);
  QFETCH(int, count);
  QFETCH(QStringList, places);
  QFETCH(QString, firstLabel);
  Fixture f;
  PeriodReport report(f.db.dm());
  report.Load(period);
  const PeriodChartModel& chart = report.chart;
  QCOMPARE(chart.rowCount(), count);
  QCOMPARE(Places(chart), places);
  QCOMPARE(chart.label(0), firstLabel);
  QCOMPARE(chart.buckets().front().first, period.from);
  QCOMPARE(chart.buckets().back().last, period.to);
  // Every day of the period in exactly one place, in order.
  int days = 0;
  // Each place starts the day after the previous one ends, and the lengths add up to the period's
  // day count, so no day is missed or counted twice.
  for (size_t i = 0; i < chart.buckets().size(); ++i) {
    const ChartBucket& b = chart.buckets()[i];
    days += int(b.first.daysTo(b.last)) + 1;
    if (i > 0) QCOMPARE(chart.buckets()[i - 1].last.addDays(1), b.first);
  }
  QCOMPARE(days, period.dayCount());
  // The chart and the table count the same entries.
  int charted = 0;
  // The chart and the table must count the same entries, malformed days excluded from both.
  for (const ChartBucket& b : chart.buckets()) charted += b.sum.entries;
  QCOMPARE(charted, report.table.total().entries);
}

void PeriodSumsTest::quoteWithoutWorkingTime() {
  // QuoteText takes billable minutes then working minutes; zero working minutes give the dash even
  // with billable time.
  QCOMPARE(QuoteText(0, 0), QStringLiteral("–"));
  QCOMPARE(QuoteText(30, 0), QStringLiteral("–"));
  QCOMPARE(QuoteText(45, 60), QStringLiteral("75,0 %"));
  Fixture f;
  // An entry with no working time but 30 billable minutes, so its quote has no denominator.
  f.entry(12, 7, 0, 30, "2026-10-05");
  f.entry(13, 9, 0, 0, "2026-10-06");
  PeriodReport report(f.db.dm());
  report.Load(ReportPeriod::Of(Kind::Month, QDate(2026, 10, 1)));
  QCOMPARE(Lines(report.table), (QStringList{
                                    QStringLiteral("Meier GmbH|1|0,00|0,50|–|1"),
                                    QStringLiteral("  4711 - Muster|1|0,00|0,50|–|1"),
                                    QStringLiteral("Schulz AG|1|0,00|0,00|–|1"),
                                    QStringLiteral("  B-7 - Vertrag|1|0,00|0,00|–|1"),
                                    QStringLiteral("Summe|2|0,00|0,50|–|2"),
                                }));
  // Row 4 is 05.10.: its hours are zero, yet it is not empty, because a place is empty by its
  // entry count, not by its minutes.
  QCOMPARE(report.chart.data(report.chart.index(4, PeriodChartModel::Hours)).toDouble(), 0.0);
  QVERIFY(!report.chart.data(report.chart.index(4, PeriodChartModel::Empty)).toBool());
}

void PeriodSumsTest::sortKeepsTotalLast_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("order");
  QTest::addColumn<QStringList>("projects");
  // December values: "-----" 2 entries, 0,50 h, 100 %, 2 unsent; project 12 2 entries, 1,25 h, 40
  // %, 1 unsent; project 13 1 entry, 2,00 h, 83,3 %, 0 unsent.
  const auto up = int(Qt::AscendingOrder), down = int(Qt::DescendingOrder);
  const QString a = QStringLiteral("-----"), m = QStringLiteral("Meier GmbH"), s = QStringLiteral("Schulz AG"),
                t = QStringLiteral("Summe");
  QTest::newRow("name down") << int(ProjectSumsModel::Name) << down << QStringList{s, m, a, t};
  // Equal counts of "-----" and project 12 stay in name order whether sorting up or down; the same
  // holds for their equal billable hours.
  QTest::newRow("entries up") << int(ProjectSumsModel::Entries) << up << QStringList{s, a, m, t};
  QTest::newRow("entries down") << int(ProjectSumsModel::Entries) << down << QStringList{a, m, s, t};
  QTest::newRow("hours up") << int(ProjectSumsModel::Hours) << up << QStringList{a, m, s, t};
  QTest::newRow("hours down") << int(ProjectSumsModel::Hours) << down << QStringList{s, m, a, t};
  QTest::newRow("billable down") << int(ProjectSumsModel::BillableHours) << down << QStringList{s, a, m, t};
  QTest::newRow("quote up") << int(ProjectSumsModel::Quote) << up << QStringList{m, s, a, t};
  QTest::newRow("quote down") << int(ProjectSumsModel::Quote) << down << QStringList{a, s, m, t};
  QTest::newRow("unsent up") << int(ProjectSumsModel::Unsent) << up << QStringList{s, m, a, t};
  QTest::newRow("unsent down") << int(ProjectSumsModel::Unsent) << down << QStringList{a, m, s, t};
}

void PeriodSumsTest::sortKeepsTotalLast() {
  QFETCH(int, column);
  QFETCH(int, order);
  QFETCH(QStringList, projects);
  Fixture f;
  PeriodReport report(f.db.dm());
  report.Load(ReportPeriod::Of(Kind::Month, QDate(2026, 12, 1)));
  report.table.sort(column, Qt::SortOrder(order));
  QStringList shown;
  for (int r = 0; r < report.table.rowCount(); ++r) shown << report.table.index(r, 0).data().toString();
  QCOMPARE(shown, projects);
  QVERIFY(report.table.index(report.table.rowCount() - 1, 0).data(ProjectSumsModel::TotalRole).toBool());
  // The files within a project follow the same order; a reload keeps it.
  report.Load(ReportPeriod::Of(Kind::Month, QDate(2026, 12, 1)));
  QStringList again;
  for (int r = 0; r < report.table.rowCount(); ++r) again << report.table.index(r, 0).data().toString();
  QCOMPARE(again, projects);
}

void PeriodSumsTest::sortKeepsExpandedLines() {
  Fixture f;
  PeriodReport report(f.db.dm());
  report.Load(ReportPeriod::Of(Kind::Month, QDate(2026, 12, 1)));
  ProjectSumsModel& m = report.table;
  const QModelIndex meier = m.index(1, 0);
  QCOMPARE(meier.data().toString(), QStringLiteral("Meier GmbH"));
  // Persistent indexes must follow their lines through the sort, as an expanded tree view relies
  // on.
  const QPersistentModelIndex file(m.index(1, 0, meier));  // Meier
  const QPersistentModelIndex total(m.index(3, ProjectSumsModel::Hours));
  m.sort(ProjectSumsModel::Hours, Qt::DescendingOrder);
  QCOMPARE(file.data().toString(), QStringLiteral("A-12 - Meier"));
  QCOMPARE(file.parent().data().toString(), QStringLiteral("Meier GmbH"));
  // Sorting by hours descending puts the 45-minute file before the 30-minute one, moving it from
  // row 1 to row 0.
  QCOMPARE(file.row(), 0);  // 45 minutes before 30
  QCOMPARE(total.data().toString(), QStringLiteral("3,75"));
  // The total line stays at row 3 whatever the sort.
  QCOMPARE(total.row(), 3);
}

void PeriodSumsTest::targetHours_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("minutes");
  // Values are trimmed and may use a comma; "acht", 25, -1 and an empty value all fall back to 480
  // minutes.
  QTest::newRow("comma") << QStringLiteral("7,5") << 450;
  QTest::newRow("point") << QStringLiteral("6.25") << 375;
  QTest::newRow("whole") << QStringLiteral(" 9 ") << 540;
  QTest::newRow("zero") << QStringLiteral("0") << 0;
  QTest::newRow("text") << QStringLiteral("acht") << 480;
  QTest::newRow("too many") << QStringLiteral("25") << 480;
  QTest::newRow("negative") << QStringLiteral("-1") << 480;
  QTest::newRow("empty") << QString() << 480;
}

void PeriodSumsTest::targetHours() {
  QFETCH(QString, stored);
  TempDatabase db;
  // Before any row exists Read gives the default.
  QCOMPARE(TargetHours::Read(db.dm()).minutesPerDay, 480);  // no row: 8 hours
  db.exec(QStringLiteral("INSERT INTO tblConfig (id, fielddesc, fieldvalue, fieldtyp) VALUES (300, 'sollstunden', ") +
          SqlText(stored) + QStringLiteral(", 'string')"));
  QTEST(TargetHours::Read(db.dm()).minutesPerDay, "minutes");
}

void PeriodSumsTest::targetHoursWrittenOnce() {
  TempDatabase db;
  const QString rows = QStringLiteral("SELECT COUNT(*) FROM tblConfig WHERE fielddesc = 'sollstunden'");
  QCOMPARE(db.scalar(rows).toInt(), 0);
  // Writing twice must update the existing row rather than insert a second one.
  TargetHours::FromHours(7.5).Write(db.dm());
  QCOMPARE(db.scalar(rows).toInt(), 1);
  TargetHours::FromHours(6).Write(db.dm());
  QCOMPARE(db.scalar(rows).toInt(), 1);
  QCOMPARE(TargetHours::Read(db.dm()).minutesPerDay, 360);
  // The chart's target: the daily hours times the workdays of each place.
  Fixture f;
  TargetHours::FromHours(7.5).Write(f.db.dm());
  PeriodReport report(f.db.dm());
  report.Load(ReportPeriod::Of(Kind::Year, QDate(2026, 1, 1)));
  const PeriodChartModel& c = report.chart;
  // The first week of 2026 is cut to Thursday 01.01. to Sunday 04.01., so 2 workdays × 7,5 hours =
  // 15; the next full week has 5 × 7,5 = 37,5.
  QCOMPARE(c.data(c.index(0, PeriodChartModel::TargetHours)).toDouble(), 15.0);  // Thu, Fri 01./02.01.
  QCOMPARE(c.data(c.index(1, PeriodChartModel::TargetHours)).toDouble(), 37.5);
}

void PeriodSumsTest::statementsUseListIndex_data() {
  QTest::addColumn<QString>("statement");
  // The chart's statement differs by place size, so each kind is checked along with the table's
  // statement.
  QTest::newRow("days") << ChartSumsStatement(ReportPeriod::Places::Days);
  QTest::newRow("weeks") << ChartSumsStatement(ReportPeriod::Places::Weeks);
  QTest::newRow("months") << ChartSumsStatement(ReportPeriod::Places::Months);
  QTest::newRow("projects and case files") << CaseFileSumsStatement();
}

// Each statement reads only the period's entries, from the list index: one
// range of days for each import_yn value.
void PeriodSumsTest::statementsUseListIndex() {
  QFETCH(QString, statement);
  TempDatabase db;
  const QString plan = Plan(db, statement);
  // The plan must search the covering list index with import_yn fixed and time bounded on both
  // sides, and must not scan the whole table.
  QVERIFY2(plan.contains(QStringLiteral("SEARCH tblTimeEntries USING COVERING INDEX idx_tblTimeEntries_list "
                                        "(import_yn=? AND time>? AND time<?)")),
           qPrintable(plan));
  QVERIFY2(!plan.contains(QStringLiteral("SCAN tblTimeEntries")), qPrintable(plan));
}

void PeriodSumsTest::withoutListIndexAnswersTheSame() {
  Fixture f;
  const ReportPeriod year = ReportPeriod::Of(Kind::Year, QDate(2026, 5, 5));
  PeriodReport report(f.db.dm());
  report.Load(year);
  const QStringList lines = Lines(report.table);
  const QStringList places = Places(report.chart);
  // Without the index the same loads must give the same lines and places, so the index affects
  // only how rows are found.
  f.db.exec(QStringLiteral("DROP INDEX idx_tblTimeEntries_list"));
  report.Load(year);
  QCOMPARE(Lines(report.table), lines);
  QCOMPARE(Places(report.chart), places);
}

QTEST_GUILESS_MAIN(PeriodSumsTest)
#include "tst_periodsums.moc"
