/*
 * Checks ReportPeriod with German as the default locale. For each data row, ReportPeriod::Of(kind,
 * day) must give the expected bounds, caption and file-name part, and moved(-1) and moved(1) must
 * reach the expected neighbouring periods. Moving forward and then back must return an equal
 * period. A second case checks that Between orders swapped dates, counts days inclusively and
 * moves by the range's own length.
 */
#include <QLocale>
#include <QTest>

#include "report/reportperiod.h"

using namespace kairon;
using Kind = ReportPeriod::Kind;

// Registering the enum lets QTest::addColumn<Kind> and QFETCH store and read it as test data.
Q_DECLARE_METATYPE(kairon::ReportPeriod::Kind)

class ReportPeriodTest : public QObject {
  Q_OBJECT
 private slots:
  // The expected captions and file names hold German month names ("Dezember", "März"), so the
  // default locale is fixed before any row runs.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void periodOfDay_data();
  void periodOfDay();
  void rangeKeepsItsOrderAndLength();
};

// Each row gives the kind and the input day, then the expected from, to, caption(),
// fileNamePart(), the from of moved(-1) and the to of moved(1).
void ReportPeriodTest::periodOfDay_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QDate>("from");
  QTest::addColumn<QDate>("to");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QDate>("previousFrom");
  QTest::addColumn<QDate>("nextTo");
  QTest::newRow("month") << Kind::Month << QDate(2026, 12, 17) << QDate(2026, 12, 1) << QDate(2026, 12, 31)
                         << QStringLiteral("Dezember 2026") << QStringLiteral("Dezember-2026") << QDate(2026, 11, 1)
                         << QDate(2027, 1, 31);
  // 2028 is a leap year, so the month ends on the 29th and the next period runs to 31 March.
  QTest::newRow("february of a leap year")
      << Kind::Month << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29) << QStringLiteral("Februar 2028")
      << QStringLiteral("Februar-2028") << QDate(2028, 1, 1) << QDate(2028, 3, 31);
  // The input day is the 31st, yet moved(-1) must give all of February (from the 1st) and moved(1)
  // must end on 30 April.
  QTest::newRow("march after january 31") << Kind::Month << QDate(2027, 3, 31) << QDate(2027, 3, 1)
                                          << QDate(2027, 3, 31) << QStringLiteral("März 2027")
                                          << QStringLiteral("März-2027") << QDate(2027, 2, 1) << QDate(2027, 4, 30);
  // 1 January 2027 is a Friday, so its week starts on Monday 28 December 2026 and is numbered week
  // 53 of 2026. The caption's end date still carries 2027.
  QTest::newRow("week across the year") << Kind::Week << QDate(2027, 1, 1) << QDate(2026, 12, 28)
                                        << QDate(2027, 1, 3) << QStringLiteral("KW 53/2026 (28.12.–03.01.2027)")
                                        << QStringLiteral("KW53-2026") << QDate(2026, 12, 21) << QDate(2027, 1, 10);
  // 6 December 2026 is a Sunday, which closes the week that began on Monday 30 November.
  QTest::newRow("week from sunday") << Kind::Week << QDate(2026, 12, 6) << QDate(2026, 11, 30) << QDate(2026, 12, 6)
                                    << QStringLiteral("KW 49/2026 (30.11.–06.12.2026)") << QStringLiteral("KW49-2026")
                                    << QDate(2026, 11, 23) << QDate(2026, 12, 13);
  QTest::newRow("year") << Kind::Year << QDate(2026, 6, 30) << QDate(2026, 1, 1) << QDate(2026, 12, 31)
                        << QStringLiteral("2026") << QStringLiteral("2026") << QDate(2025, 1, 1)
                        << QDate(2027, 12, 31);
}

void ReportPeriodTest::periodOfDay() {
  QFETCH(Kind, kind);
  QFETCH(QDate, day);
  // Only kind and day are fetched; QTEST reads the other columns of the row by name.
  const ReportPeriod p = ReportPeriod::Of(kind, day);
  QTEST(p.from, "from");
  QTEST(p.to, "to");
  QTEST(p.caption(), "caption");
  QTEST(p.fileNamePart(), "fileName");
  QTEST(p.moved(-1).from, "previousFrom");
  QTEST(p.moved(1).to, "nextTo");
  QCOMPARE(p.moved(1).moved(-1), p);
}

void ReportPeriodTest::rangeKeepsItsOrderAndLength() {
  // The later date is passed first; the checks below expect it to become to.
  const ReportPeriod p = ReportPeriod::Between(QDate(2027, 1, 4), QDate(2026, 12, 31));
  QCOMPARE(p.from, QDate(2026, 12, 31));
  QCOMPARE(p.to, QDate(2027, 1, 4));
  // Inclusive count: 31 December plus 1 to 4 January gives 5 days.
  QCOMPARE(p.dayCount(), 5);
  QCOMPARE(p.caption(), QStringLiteral("31.12.2026 – 04.01.2027"));
  QCOMPARE(p.fileNamePart(), QStringLiteral("2026-12-31-bis-2027-01-04"));
  // A range moves by its length of 5 days, to 26–30 December, ending the day before the old from.
  const ReportPeriod back = p.moved(-1);
  QCOMPARE(back.from, QDate(2026, 12, 26));
  QCOMPARE(back.to, QDate(2026, 12, 30));
  QCOMPARE(back.kind, Kind::Range);
}

// Runs the test on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(ReportPeriodTest)
#include "tst_reportperiod.moc"
