/*
 * Checks how stored time entries become totals: the entry list's status line, the week strip's
 * per-day tooltips and the week sum, all in German-formatted decimal hours. Each test fills a
 * Workbench's database, points the form at a day, refreshes, and compares the view's texts. The
 * list leaves out uploaded entries and entries whose activity joins no row, while the week counts
 * every stored entry from Monday to Sunday. Two tests check that the week query searches the list
 * index and answers the same without it.
 */
#include <QTest>

#include "workspace/tests/wsfixture.h"
#include "workspace/totals.h"

using namespace kairon;
using namespace kairon::test;

namespace {

// Entries start with billable minutes equal to their working minutes; this overwrites them for one
// row.
void SetInvoiced(TempDatabase& db, qint64 id, int minutes) {
  db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = %1 WHERE id = %2").arg(minutes).arg(id));
}

// Complete entries against the seeded master data.
qint64 Entry(Workbench& b, int minutes, const char* day, int locked = 0, int imported = 0) {
  // Working minutes come out as billable minutes too, so an entry of 105 shows 1,75 billable
  // below.
  return b.db.insertEntry(12, 7, 3, 5, QStringLiteral("Beratung"), minutes, QString::fromLatin1(day), locked, imported);
}

}  // namespace

class TotalsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }
  // Re-pins the German locale after each test, so a test that switches the default locale and then
  // fails leaves none of it to the next.
  void cleanup() { PinGermanLocale(); }

  void listTotals_data();
  void listTotals();
  void listTotalsFollowLocale();
  void listTotalsFollowSave();
  void weekCountsEveryEntryOfTheWeek();
  void weekAcrossYearEnd();
  void tooltipsFollowTheWeekShown();
  void weekStatementUsesListIndex();
  void weekWithoutListIndexAnswersTheSame();
};

// The entries of 05.11.2012: 90 minutes (60 billable), 15 locked (15 billable),
// 120 uploaded; of 06.11.2012: 30 (0 billable), and one whose activity joins
// no row (not listed, so not counted).
void TotalsTest::listTotals_data() {
  // On 05.11 the list shows 90 + 15 = 105 minutes = 1,75 h, billable 60 + 15 = 75 = 1,25 h; the
  // uploaded 120 and the unjoined 600 are left out. Show-all ignores the day: 90 + 15 + 30 = 135 =
  // 2,25 h. An empty day gives the plural "0 Einträge" and zero sums.
  QTest::addColumn<bool>("showAll");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("totals");
  QTest::newRow("day") << false << QDate(2012, 11, 5) << QStringLiteral("2 Einträge")
                       << QStringLiteral("Summe: 1,75 Std. (abrechenbar: 1,25 Std.)");
  QTest::newRow("other day") << false << QDate(2012, 11, 6) << QStringLiteral("1 Eintrag")
                             << QStringLiteral("Summe: 0,50 Std. (abrechenbar: 0,00 Std.)");
  QTest::newRow("show-all") << true << QDate(2012, 11, 20) << QStringLiteral("3 Einträge")
                            << QStringLiteral("Summe: 2,25 Std. (abrechenbar: 1,25 Std.)");
  QTest::newRow("empty day") << false << QDate(2012, 11, 7) << QStringLiteral("0 Einträge")
                             << QStringLiteral("Summe: 0,00 Std. (abrechenbar: 0,00 Std.)");
}

void TotalsTest::listTotals() {
  QFETCH(bool, showAll);
  QFETCH(QDate, day);
  QFETCH(QString, count);
  QFETCH(QString, totals);
  Workbench b;
  b.seedMasterData();
  SetInvoiced(b.db, Entry(b, 90, "2012-11-05"), 60);
  Entry(b, 15, "2012-11-05", 1);
  Entry(b, 120, "2012-11-05", 0, 1);
  SetInvoiced(b.db, Entry(b, 30, "2012-11-06"), 0);
  // Activity 99 has no seeded row, so the list's join drops this entry.
  b.db.insertEntry(12, 7, 3, 99, QStringLiteral("ohne Aktivität"), 600, QStringLiteral("2012-11-05"));
  // A stale status text shows that the refresh writes the totals even when nothing is listed.
  b.view.statusTotals = QStringLiteral("alt");
  b.view.showAll = showAll;
  b.ws.dtDatum = day;
  b.ws.RefreshEntryList();
  QCOMPARE(b.view.statusCount, count);
  QCOMPARE(b.view.statusTotals, totals);
}

void TotalsTest::listTotalsFollowLocale() {
  Workbench b;
  b.seedMasterData();
  Entry(b, 105, "2012-11-05");
  b.ws.dtDatum = QDate(2012, 11, 5);
  // The decimal separator follows QLocale's default as it stands at each refresh.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  b.ws.RefreshEntryList();
  QCOMPARE(b.view.statusTotals, QStringLiteral("Summe: 1.75 Std. (abrechenbar: 1.75 Std.)"));
  PinGermanLocale();
  b.ws.RefreshEntryList();
  QCOMPARE(b.view.statusTotals, QStringLiteral("Summe: 1,75 Std. (abrechenbar: 1,75 Std.)"));
}

// A saved entry is in the totals of the list, the tooltip and the week at once.
void TotalsTest::listTotalsFollowSave() {
  Workbench b;
  b.seedMasterData();
  b.ws.dtDatum = QDate(2012, 11, 7);
  b.ws.ShowDay(b.ws.dtDatum);
  b.ws.RefreshEntryList();
  // Tooltip keys run from 2 for Monday to 8 for Sunday, so 4 is Wednesday.
  QCOMPARE(b.view.dayToolTips.value(4), QStringLiteral("Mittwoch 07.11.2012: keine Einträge"));
  b.ws.actNewExecute();
  b.view.texts[FormField::edtReal] = QStringLiteral("1,5");
  QVERIFY(b.ws.edtRealExit());
  b.view.texts[FormField::edtInvoiced] = QStringLiteral("1");
  QVERIFY(b.ws.edtInvoicedExit());
  // Saving updates list, strip and week without another refresh; the billable "1" is one minute,
  // 1/60 hour, shown as 0,02.
  b.ws.actSaveExecute();
  QCOMPARE(b.view.statusTotals, QStringLiteral("Summe: 1,50 Std. (abrechenbar: 0,02 Std.)"));
  QCOMPARE(b.view.dayToolTips.value(4), QStringLiteral("Mittwoch 07.11.2012: 1,50 Std. in 1 Eintrag"));
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 1,50 Std."));
}

// The week of Wednesday 07.11.2012 runs from Monday 05.11. to Sunday 11.11.
void TotalsTest::weekCountsEveryEntryOfTheWeek() {
  Workbench b;
  b.seedMasterData();
  Entry(b, 600, "2012-11-04");       // Sunday before
  Entry(b, 90, "2012-11-05", 0, 1);  // sent
  Entry(b, 30, "2012-11-05");
  Entry(b, 15, "2012-11-09", 1);  // locked
  b.db.insertEntry(12, 7, 3, 99, QStringLiteral("ohne Aktivität"), 45, QStringLiteral("2012-11-10"));
  // An import flag of 7 on the unjoined Saturday entry does not keep the week from counting it.
  b.db.exec(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 7 WHERE real_time = 45"));
  Entry(b, 60, "2012-11-11");
  Entry(b, 600, "2012-11-12");  // Monday after
  b.ws.dtDatum = QDate(2012, 11, 7);
  // Clicks the strip's Monday button, under the same key 2 its tooltip uses.
  b.ws.btn2Click(2);  // Monday 05.11.2012

  // 90 + 30 on Monday, 15 Friday, 45 Saturday and 60 Sunday make 240 minutes = 4,00 h; the Sunday
  // before and the Monday after fall outside.
  QCOMPARE(b.view.dayToolTips.size(), 7);
  QCOMPARE(b.view.dayToolTips.value(2), QStringLiteral("Montag 05.11.2012: 2,00 Std. in 2 Einträgen"));
  QCOMPARE(b.view.dayToolTips.value(3), QStringLiteral("Dienstag 06.11.2012: keine Einträge"));
  QCOMPARE(b.view.dayToolTips.value(6), QStringLiteral("Freitag 09.11.2012: 0,25 Std. in 1 Eintrag"));
  QCOMPARE(b.view.dayToolTips.value(7), QStringLiteral("Samstag 10.11.2012: 0,75 Std. in 1 Eintrag"));
  QCOMPARE(b.view.dayToolTips.value(8), QStringLiteral("Sonntag 11.11.2012: 1,00 Std. in 1 Eintrag"));
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 4,00 Std."));
  // The list of Monday shows only what is not sent; the week keeps what was.
  QCOMPARE(b.view.statusTotals, QStringLiteral("Summe: 0,50 Std. (abrechenbar: 0,50 Std.)"));
}

void TotalsTest::weekAcrossYearEnd() {
  Workbench b;
  b.seedMasterData();
  Entry(b, 60, "2012-12-30");
  Entry(b, 75, "2012-12-31");
  Entry(b, 20, "2013-01-01");
  Entry(b, 25, "2013-01-01", 0, 1);
  Entry(b, 480, "2013-01-06");
  Entry(b, 60, "2013-01-07");
  // Thursday 03.01.2013 lies in the week from Monday 31.12.2012; 30.12 falls outside, and 75 + 20
  // + 25 + 480 = 600 minutes = 10,00 h, the uploaded 25 included.
  b.ws.dtDatum = QDate(2013, 1, 3);
  b.ws.ShowDay(b.ws.dtDatum);
  b.ws.RefreshEntryList();
  QCOMPARE(b.view.dayToolTips.value(2), QStringLiteral("Montag 31.12.2012: 1,25 Std. in 1 Eintrag"));
  QCOMPARE(b.view.dayToolTips.value(3), QStringLiteral("Dienstag 01.01.2013: 0,75 Std. in 2 Einträgen"));
  QCOMPARE(b.view.dayToolTips.value(5), QStringLiteral("Donnerstag 03.01.2013: keine Einträge"));
  QCOMPARE(b.view.dayToolTips.value(8), QStringLiteral("Sonntag 06.01.2013: 8,00 Std. in 1 Eintrag"));
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 10,00 Std."));
  // Given the Sunday, LoadWeekTotals finds the same Monday in the previous year.
  const WeekTotals week = LoadWeekTotals(b.db.dm(), QDate(2013, 1, 6));
  QCOMPARE(week.monday, QDate(2012, 12, 31));
  QCOMPARE(week.minutes(), qint64(600));
}

// Moving to another week, or loading an entry of another week from the
// show-all list, gives the tooltips of the week the strip shows.
void TotalsTest::tooltipsFollowTheWeekShown() {
  Workbench b;
  b.seedMasterData();
  Entry(b, 30, "2012-11-05");
  Entry(b, 120, "2012-11-14");
  b.ws.dtDatum = QDate(2012, 11, 7);
  b.ws.ShowDay(b.ws.dtDatum);
  b.ws.RefreshEntryList();
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 0,50 Std."));
  b.ws.btnForwardClick();
  QCOMPARE(b.view.dayToolTips.value(4), QStringLiteral("Mittwoch 14.11.2012: 2,00 Std. in 1 Eintrag"));
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 2,00 Std."));
  b.ws.btnBackClick();
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 0,50 Std."));

  b.view.showAll = true;
  b.ws.checkShowAllClick();
  b.view.selectedRow = 0;  // newest day first: 14.11.2012
  QVERIFY(b.run([&] { b.ws.lvTimeEntriesClick(); }));
  // Loading the entry moves the day to 14.11 and the strip to its week, starting Monday 12.11.
  QCOMPARE(b.ws.dtDatum, QDate(2012, 11, 14));
  QCOMPARE(b.view.dayToolTips.value(2), QStringLiteral("Montag 12.11.2012: keine Einträge"));
  QCOMPARE(b.view.weekTotal, QStringLiteral("Woche: 2,00 Std."));
}

void TotalsTest::weekStatementUsesListIndex() {
  TempDatabase db;
  // Runs SQLite's EXPLAIN QUERY PLAN on the week statement and joins each row's last column, the
  // plan detail, into one text.
  const QString plan = [&] {
    QStringList lines;
    for (const QVariantList& row :
         db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + WeekTotalsStatement(QDate(2012, 11, 5))))
      lines << row.last().toString();
    return lines.join(QLatin1Char('\n'));
  }();
  // The plan must search the covering list index by import_yn and time, and must not scan the
  // whole table.
  QVERIFY2(plan.contains(QStringLiteral("SEARCH tblTimeEntries USING COVERING INDEX idx_tblTimeEntries_list "
                                        "(import_yn=? AND time=?)")),
           qPrintable(plan));
  QVERIFY2(!plan.contains(QStringLiteral("SCAN tblTimeEntries")), qPrintable(plan));
}

void TotalsTest::weekWithoutListIndexAnswersTheSame() {
  Workbench b;
  b.seedMasterData();
  Entry(b, 30, "2012-11-05");
  Entry(b, 45, "2012-11-05", 0, 1);
  Entry(b, 600, "2012-11-12");
  const WeekTotals with = LoadWeekTotals(b.db.dm(), QDate(2012, 11, 11));
  // Drops the index so the same statement is answered without it.
  b.db.exec(QStringLiteral("DROP INDEX idx_tblTimeEntries_list"));
  const WeekTotals without = LoadWeekTotals(b.db.dm(), QDate(2012, 11, 11));
  // Day 0 is Monday 05.11: 30 plus the uploaded 45 make 2 entries and 75 minutes, while the 600 of
  // 12.11 belongs to the next week.
  QCOMPARE(without.days[0].entries, 2);
  QCOMPARE(without.days[0].minutes, qint64(75));
  QCOMPARE(without.minutes(), qint64(75));
  for (size_t i = 0; i < 7; ++i) {
    QCOMPARE(without.days[i].entries, with.days[i].entries);
    QCOMPARE(without.days[i].minutes, with.days[i].minutes);
  }
}

// QTEST_GUILESS_MAIN runs the slots with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TotalsTest)
#include "tst_totals.moc"
