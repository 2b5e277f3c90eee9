// The billing increment through the window: chosen in "Einstellungen ...",
// shown beside "Abrechenbare Zeit:", applied when "Zeit:" is left.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>

#include "ui/dlgSettings.h"
#include "workspace/billingrule.h"
#include "ui/memo.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using namespace kairon::test;

class TestBilling : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void chosenShownAndApplied() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // No rule has been chosen yet, so the label starts empty.
    QCOMPARE(w.lblBillingRule->text(), QString());
    bool seen = false;
    // OnModal handles each modal that the click below opens; any other modal is closed so it
    // cannot block the test.
    OnModal([&](QWidget* modal) {
      auto* d = qobject_cast<TDialogSettings*>(modal);
      if (!d) {
        modal->close();
        return;
      }
      seen = true;
      QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen"));
      // While the unit is "Aus", the rounding choice is disabled.
      QVERIFY(!d->cboxRounding->isEnabled());
      // By keyboard: "Aus", "5 Minuten", "6 Minuten".
      d->cboxUnit->setFocus();
      // Two Down presses from "Aus" reach "6 Minuten"; choosing a unit enables the rounding with
      // "aufrunden" preselected.
      QTest::keyClick(d->cboxUnit, Qt::Key_Down);
      QTest::keyClick(d->cboxUnit, Qt::Key_Down);
      QCOMPARE(d->cboxUnit->currentText(), QStringLiteral("6 Minuten"));
      QVERIFY(d->cboxRounding->isEnabled());
      QCOMPARE(d->cboxRounding->currentText(), QStringLiteral("aufrunden"));
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    QTest::mouseClick(w.mBtnSettings, Qt::LeftButton);
    // Proves that the dialog was really shown and that its checks ran.
    QVERIFY(seen);
    QCOMPARE(w.lblBillingRule->text(), QStringLiteral("Takt: 6 Min., aufgerundet"));
    // The chosen unit is persisted as text under the config key.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'abrechnungstakt'")),
             QVariant(QStringLiteral("6")));

    // The window is activated again after the dialog has closed, so the clicks and keys below
    // reach it.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    QTest::keyClicks(w.edtReal, QStringLiteral("7"));
    // Leaving the field applies the rule: 7 minutes rounded up in 6-minute steps is 2 × 6 = 12.
    QTest::keyClick(w.edtReal, Qt::Key_Tab);
    QCOMPARE(w.edtInvoiced->text(), QStringLiteral("12"));
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Telefonat"));
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    // The working time stays 7 while the billable time is stored rounded.
    QCOMPARE(f.db.rows(QStringLiteral("SELECT real_time, invoice_time, str_real_time, str_invoice_time FROM "
                                      "tblTimeEntries")),
             (QList<QVariantList>{{7, 12, QStringLiteral("7"), QStringLiteral("12")}}));
  }

  // Every rule stands whole beside "Abrechenbare Zeit:", the longest too.
  void ruleShownWhole_data() {
    QTest::addColumn<int>("rounding");
    QTest::addColumn<bool>("atLeastOne");
    // Three rounding modes, each with and without the minimum, give six rows named after the
    // rounding text.
    for (const auto& [rounding, name] : {std::pair{BillingRule::Rounding::Up, "aufrunden"},
                                         std::pair{BillingRule::Rounding::Nearest, "kaufmännisch"},
                                         std::pair{BillingRule::Rounding::AboveHalf, "über der Hälfte"}})
      for (const bool atLeastOne : {false, true})
        QTest::newRow(qPrintable(QString::fromUtf8(name) + (atLeastOne ? QStringLiteral(", mindestens") : QString())))
            << int(rounding) << atLeastOne;
  }
  void ruleShownWhole() {
    QFETCH(int, rounding);
    QFETCH(bool, atLeastOne);
    WindowFixture f;
    // A 15-minute unit with the given rounding is written to the database before start, so the
    // window shows it once started.
    const BillingRule rule{15, BillingRule::Rounding(rounding), atLeastOne};
    rule.Write(f.db.dm());
    QVERIFY(f.start());
    QLabel* label = f.window.lblBillingRule;
    QCOMPARE(label->text(), rule.Description());
    // The height the wrapped text needs at the label's width fits within its actual height, so no
    // line is cut off.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
    QVERIFY(label->geometry().right() < label->parentWidget()->width());
    // Nothing else of the panel stands in its place.
    for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (other != label && other->isVisible())
        QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(other->objectName()));
  }
};

QTEST_MAIN(TestBilling)
#include "tst_billing.moc"
