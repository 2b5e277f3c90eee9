#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "ui/dlgLogin.h"
#include "ui/memo.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::clickRow;
using kairon::test::commandStates;
using kairon::test::entryCount;
using kairon::test::kToday;
using kairon::test::ScriptedPrompter;
using kairon::test::WindowFixture;

// The entry panel: the memo fields, the choosers, the day strip and calendar.
class TestEntryPanel : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void descriptionAtMost255Characters() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    const QString many(300, QLatin1Char('x'));
    QApplication::clipboard()->setText(many);
    w.memoActivity->setFocus();
    QTest::keySequence(w.memoActivity, QKeySequence::Paste);
    QCOMPARE(w.memoActivity->toPlainText(), QString(255, QLatin1Char('x')));
    QTest::keyClicks(w.memoActivity, QStringLiteral("y"));
    QCOMPARE(w.memoActivity->toPlainText().size(), 255);
    // A line break counts two characters, as it is stored.
    w.memoActivity->clear();
    QApplication::clipboard()->setText(QString(254, QLatin1Char('x')));
    QTest::keySequence(w.memoActivity, QKeySequence::Paste);
    QTest::keyClick(w.memoActivity, Qt::Key_Return);
    QCOMPARE(w.fieldText(FormField::memoActivity), QString(254, QLatin1Char('x')));
    // The note has no limit.
    QApplication::clipboard()->setText(many + many);
    w.memoNote->setFocus();
    QTest::keySequence(w.memoNote, QKeySequence::Paste);
    QCOMPARE(w.memoNote->toPlainText().size(), 600);
  }

  void memoTextsKeepTheirLineBreaks() {
    WindowFixture f;
    TformTMSTB& w = f.window;
    w.setFieldText(FormField::memoActivity, QStringLiteral("Zeile 1\r\nZeile 2"));
    QCOMPARE(w.memoActivity->document()->blockCount(), 2);
    QCOMPARE(w.fieldText(FormField::memoActivity), QStringLiteral("Zeile 1\r\nZeile 2"));
    // Unchanged text reads back exactly, even with a bare line feed.
    w.setFieldText(FormField::memoNote, QStringLiteral("a\nb\u00a0c"));
    QCOMPARE(w.fieldText(FormField::memoNote), QStringLiteral("a\nb\u00a0c"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.memoActivity->setFocus();
    w.memoActivity->moveCursor(QTextCursor::End);
    QTest::keyClick(w.memoActivity, Qt::Key_Return);
    QTest::keyClicks(w.memoActivity, QStringLiteral("3"));
    QCOMPARE(w.fieldText(FormField::memoActivity), QStringLiteral("Zeile 1\r\nZeile 2\r\n3"));
  }

  void onlyTheUsersProjectChoiceReloadsFiles() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    auto files = [&] {
      QStringList out;
      for (int i = 0; i < w.cboxFile->count(); ++i) out << w.cboxFile->itemText(i);
      return out;
    };
    const QStringList placeholderOnly = files();
    QCOMPARE(placeholderOnly.size(), 1);
    // Projects: the placeholder, "Meier GmbH", "Schulz AG".
    w.setChooserIndex(FormField::cboxProject, 1);
    QCOMPARE(files(), placeholderOnly);
    w.cboxProject->setFocus();
    QTest::keyClick(w.cboxProject, Qt::Key_Down);
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Schulz AG"));
    QCOMPARE(files(), QStringList{QStringLiteral("B-7 - Vertrag")});
    QCOMPARE(w.cboxFile->currentIndex(), -1);
    QTest::keyClick(w.cboxProject, Qt::Key_Up);
    QCOMPARE(files(), (QStringList{QStringLiteral("4711 - Muster"), QStringLiteral("A-12 - Mietrecht")}));
    // A typed text counts only when it names an entry.
    w.cboxProject->lineEdit()->selectAll();
    QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Schulz KG"));
    QCOMPARE(f.ws().ChosenId(FormField::cboxProject), qint64(-1));
    w.cboxProject->lineEdit()->selectAll();
    QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Schulz AG"));
    QCOMPARE(f.ws().ChosenId(FormField::cboxProject), qint64(2));
  }

  void dayStripAndCalendar() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    const QDate today = QDate::currentDate();
    QCOMPARE(w.lblDatum->text(),
             ShortDayName(today) + QStringLiteral("., ") + today.toString(QStringLiteral("dd.MM.yyyy")));
    const int selected = WeekdayIndex(today) - 2;
    for (int i = 0; i < 7; ++i)
      QCOMPARE(w.pnlDays[i]->palette().color(QPalette::Window) == QColor(Qt::white), i == selected);
    QTest::mouseClick(w.btnDatepicker, Qt::LeftButton);
    QVERIFY(w.calSelect->isVisible());
    const QDate picked = today.addDays(-30);
    w.calSelect->setSelectedDate(picked);
    emit w.calSelect->activated(picked);
    QVERIFY(!w.calSelect->isVisible());
    QCOMPARE(f.ws().dtDatum, picked);
    QVERIFY(w.lblDatum->text().endsWith(picked.toString(QStringLiteral("dd.MM.yyyy"))));
  }

  // No stored token: the start-up opens the login dialog. A first attempt that
  // cannot reach the server is reported; the second dialog says it failed, has
  // the user name filled in, and cancelling it ends the program.
};

QTEST_MAIN(TestEntryPanel)
#include "tst_entrypanel.moc"
