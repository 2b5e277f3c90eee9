// The billing increment: the billable time the program proposes, rounded to
// the firm's unit; the working time, a typed billable time and stored entries
// stay as they are.
#include <QTest>

#include "workspace/stopwatch.h"
#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using R = BillingRule::Rounding;

// Registers the rounding mode as a meta-type so that proposal_data can declare a column of it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(BillingRule::Rounding)

class BillingRuleTest : public QObject {
  Q_OBJECT
 private slots:
  // The typed and expected hour texts use a decimal comma, as in 1,35, so every row relies on the
  // locale pinned here.
  void initTestCase() { PinGermanLocale(); }

  // unit × mode × minimum × typed text → billable text and minutes.
  void proposal_data() {
    // Each row types a working time under one rule and expects the proposed billable text and
    // minutes; a text with a comma is hours, one without is minutes, and the proposal keeps that
    // form.
    QTest::addColumn<int>("unit");
    QTest::addColumn<R>("rounding");
    QTest::addColumn<bool>("minimum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    // Unit 0 is "Aus": the working time is proposed unchanged, as minutes or as hours.
    QTest::newRow("Aus") << 0 << R::Up << false << "7"
                         << "7" << 7;
    QTest::newRow("Aus, hours") << 0 << R::Up << false << "1,35"
                                << "1,35" << 81;
    QTest::newRow("6 up, 7") << 6 << R::Up << false << "7"
                             << "12" << 12;
    QTest::newRow("6 up, exact unit") << 6 << R::Up << false << "12"
                                      << "12" << 12;
    // 1,35 h is 81 minutes, or 13,5 units of 6; rounding up gives 14 units, which is 84 minutes,
    // shown as 1,4 h.
    QTest::newRow("6 up, 1,35 h") << 6 << R::Up << false << "1,35"
                                  << "1,4" << 84;
    QTest::newRow("6 up, 0,25 h") << 6 << R::Up << false << "0,25"
                                  << "0,3" << 18;
    // 15 minutes are 2,5 units, and Nearest rounds the half up to 3 units, which is 18 minutes or
    // 0,3 h.
    QTest::newRow("6 nearest, 0,25 h") << 6 << R::Nearest << false << "0,25"
                                       << "0,3" << 18;
    // AboveHalf rounds up only past the half, so the same 2,5 units go down to 12 minutes, 0,2 h.
    QTest::newRow("6 above half, 0,25 h") << 6 << R::AboveHalf << false << "0,25"
                                          << "0,2" << 12;
    QTest::newRow("6 up, half a unit") << 6 << R::Up << false << "9"
                                       << "12" << 12;
    QTest::newRow("6 nearest, half a unit") << 6 << R::Nearest << false << "9"
                                            << "12" << 12;
    // 9 minutes are 1,5 units; only AboveHalf drops the exact half, to 6, while the 10 minutes of
    // the next row (1,67 units) go up to 12.
    QTest::newRow("6 above half, half a unit") << 6 << R::AboveHalf << false << "9"
                                               << "6" << 6;
    QTest::newRow("6 above half, past half") << 6 << R::AboveHalf << false << "10"
                                             << "12" << 12;
    QTest::newRow("10 nearest, below half") << 10 << R::Nearest << false << "14"
                                            << "10" << 10;
    QTest::newRow("15 up, 1 minute") << 15 << R::Up << false << "1"
                                     << "15" << 15;
    // 1 minute is a fifteenth of a unit, which Nearest rounds to 0; in the next row the minimum
    // flag lifts it to one unit, 15 minutes.
    QTest::newRow("15 nearest, 1 minute") << 15 << R::Nearest << false << "1"
                                          << "0" << 0;
    QTest::newRow("15 nearest, 1 minute, at least one") << 15 << R::Nearest << true << "1"
                                                        << "15" << 15;
    // 0 stays 0 in every mode, and the minimum flag does not raise it.
    QTest::newRow("0 stays 0") << 6 << R::Up << false << "0"
                               << "0" << 0;
    QTest::newRow("0 stays 0, at least one") << 15 << R::Up << true << "0"
                                             << "0" << 0;
    QTest::newRow("1440 at most") << 15 << R::Up << false << "1440"
                                  << "1440" << 1440;
    QTest::newRow("24 h at most") << 6 << R::Up << true << "24,0"
                                  << "24,0" << 1440;
    // 1,4 h is 84 minutes; rounding up to units of 5 gives 85 minutes, which is 1,4166 h, so it is
    // shown with two decimals as 1,42.
    QTest::newRow("5 up, hours needing two decimals") << 5 << R::Up << false << "1,4"
                                                      << "1,42" << 85;
  }
  void proposal() {
    QFETCH(int, unit);
    QFETCH(R, rounding);
    QFETCH(bool, minimum);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, minutes);
    Workbench b;
    b.ws.billingRule = BillingRule{unit, rounding, minimum};
    b.ws.actNewExecute();
    b.view.texts[FormField::edtReal] = typed;
    // Leaving the working-time field computes the proposal; true means the typed text was
    // accepted.
    QVERIFY(b.ws.edtRealExit());
    QCOMPARE(b.view.texts[FormField::edtInvoiced], text);
    QCOMPARE(b.ws.intInvoicedTime, minutes);
    // The working time stays as typed.
    QCOMPARE(b.view.texts[FormField::edtReal], typed);
  }

  // A billable time the user types is kept; stored entries are not touched.
  void typedBillableTimeIsKept() {
    Workbench b;
    // With units of 15 rounded up, 20 minutes are 1,33 units, so 2 units (30 minutes) are proposed
    // before the user overrides them with 17.
    b.ws.billingRule = BillingRule{15, R::Up, true};
    b.ws.dtDatum = QDate(2026, 12, 13);
    b.ws.actNewExecute();
    b.view.texts[FormField::edtReal] = QStringLiteral("20");
    QVERIFY(b.ws.edtRealExit());
    QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("30"));
    b.view.texts[FormField::edtInvoiced] = QStringLiteral("17");
    QVERIFY(b.ws.edtInvoicedExit());
    b.ws.actSaveExecute();
    // The minute and text columns hold what was typed, 20 and 17, not the proposal of 30.
    QCOMPARE(b.db.rows(QStringLiteral("SELECT real_time, invoice_time, str_real_time, str_invoice_time FROM "
                                      "tblTimeEntries")),
             (QList<QVariantList>{{20, 17, QStringLiteral("20"), QStringLiteral("17")}}));
  }

  // The stopwatch's stop proposes by the same rule.
  void stopwatchStop() {
    struct Clock : IClock {
      QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);
      QDateTime currentUtc() const override { return now; }
    } clock;
    Workbench b;
    b.ws.billingRule = BillingRule{6, R::Up, false};
    Stopwatch watch(b.ws, clock);
    watch.Start();
    // Exactly seven minutes pass, so Stop enters 7 as the working time, and the rule of 6 rounded
    // up proposes 2 units, which is 12 minutes.
    clock.now = clock.now.addSecs(7 * 60);
    watch.Stop();
    QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("7"));
    QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("12"));
    QCOMPARE(b.ws.intInvoicedTime, 12);
  }

  // The rows: written, read back, shown; a damaged value counts as "Aus" and is reported once.
  void settingsRows_data() {
    // The first three columns are raw texts for the tblConfig rows abrechnungstakt, rundung and
    // mindestenseintakt; shown is the rule text on the view, empty for "Aus", and damaged says
    // whether the damaged note must appear.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("rounding");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("6, up") << "6"
                           << "auf"
                           << "0"
                           << "Takt: 6 Min., aufgerundet" << false;
    QTest::newRow("15, nearest, minimum") << "15"
                                          << "kaufmaennisch"
                                          << "1"
                                          << "Takt: 15 Min., kaufmännisch gerundet, mindestens ein Takt" << false;
    QTest::newRow("Aus") << "0"
                         << "auf"
                         << "0"
                         << "" << false;
    // A unit of 7, a word for a unit, an unknown rounding word or a minimum such as ja each make
    // the rule damaged; it is then read as "Aus" and shows no rule text.
    QTest::newRow("unit 7") << "7"
                            << "auf"
                            << "0"
                            << "" << true;
    QTest::newRow("unit text") << "sechs"
                               << "auf"
                               << "0"
                               << "" << true;
    QTest::newRow("rounding unknown") << "6"
                                      << "ab"
                                      << "0"
                                      << "" << true;
    QTest::newRow("minimum unknown") << "6"
                                     << "auf"
                                     << "ja"
                                     << "" << true;
  }
  void settingsRows() {
    QFETCH(QString, unit);
    QFETCH(QString, rounding);
    QFETCH(QString, minimum);
    QFETCH(QString, shown);
    QFETCH(bool, damaged);
    Workbench b;
    // A fresh database reads as the default rule, and a written rule reads back equal, before the
    // rows are overwritten.
    QCOMPARE(BillingRule::Read(b.db.dm()), BillingRule{});
    BillingRule{6, R::AboveHalf, true}.Write(b.db.dm());
    QCOMPARE(BillingRule::Read(b.db.dm()), (BillingRule{6, R::AboveHalf, true}));
    // Raw text goes into the rows by SQL rather than through Write, so that any value, sound or
    // not, reaches the reader.
    for (const auto& [row, value] :
         {std::pair{QStringLiteral("abrechnungstakt"), unit}, std::pair{QStringLiteral("rundung"), rounding},
          std::pair{QStringLiteral("mindestenseintakt"), minimum}})
      b.db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE fielddesc = '%2'").arg(value, row));
    b.ws.ReadBillingRule();
    QCOMPARE(b.view.billingRuleText, shown);
    // A damaged rule gives the damaged note a single time, and a sound one gives none.
    QCOMPARE(b.view.statusNotes, damaged ? QStringList{BillingRule::kDamagedNote} : QStringList());
    // Saved anew, the rule is sound again and its note is taken back.
    BillingRule{6, R::Up, false}.Write(b.db.dm());
    b.ws.ReadBillingRule();
    QCOMPARE(b.view.statusNotes, QStringList());
    // Write updates the three rows in place: after two writes and the raw updates, each row still
    // exists once.
    QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblConfig WHERE fielddesc IN ('abrechnungstakt', "
                                        "'rundung', 'mindestenseintakt')"))
                 .toInt(),
             3);
  }
};

QTEST_MAIN(BillingRuleTest)
#include "tst_billingrule.moc"
