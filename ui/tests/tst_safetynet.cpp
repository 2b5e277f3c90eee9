// The safety net through the window: a deleted entry brought back with
// Ctrl+Z (wherever the focus is) or the undo buttons, the text fields' own
// undo while typing, and the daily copy taken at start-up.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "store/backup.h"
#include "ui/memo.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

// Each slot builds its own WindowFixture, so every test starts with a fresh database and window,
// and nothing carries over from one slot to the next.
class TestSafetyNet : public QObject {
  Q_OBJECT
 private slots:
  // The German default locale makes hours print with a decimal comma, so the 120 minutes below
  // show as "2,00 Std." in the undo and redo tooltips.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // The test branches on this string: "list" and "field" send Ctrl+Z, "ribbon" clicks mBtnUndo,
  // and any other value clicks sBtnUndo.
  void deleteThenUndo_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Z in the list") << "list";
    QTest::newRow("Ctrl+Z in a field of the form") << "field";
    QTest::newRow("ribbon button") << "ribbon";
    QTest::newRow("quick-access button") << "quick";
  }
  void deleteThenUndo() {
    QFETCH(QString, how);
    WindowFixture f;
    const qint64 id = f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Vertrag geprüft"), 120, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // The whole table is kept before the delete, so the undo is checked column by column, id
    // included, and not just by a row count.
    const QList<QVariantList> before = f.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries"));
    QVERIFY(!w.mBtnUndo->isEnabled());
    w.lvTimeEntries->setFocus();
    w.lvTimeEntries->selectRow(0);
    // The single scripted true answers the question the Delete key raises, so the entry really
    // goes.
    f.prompter.answers = {true};
    QTest::keyClick(w.lvTimeEntries, Qt::Key_Delete);
    QCOMPARE(entryCount(f), 0);
    QCOMPARE(w.lvTimeEntries->model()->rowCount(), 0);
    QVERIFY(w.mBtnUndo->isEnabled() && w.sBtnUndo->isEnabled());
    // The tooltip names the step, the client and the duration: 120 minutes / 60 = 2, shown as
    // "2,00 Std.".
    QCOMPARE(w.sBtnUndo->toolTip(), QStringLiteral("Rückgängig: Zeiteintrag löschen (Meier GmbH, 2,00 Std.) (Strg+Z)"));

    if (how == QLatin1String("list")) {
      QTest::keyClick(w.lvTimeEntries, Qt::Key_Z, Qt::ControlModifier);
    } else if (how == QLatin1String("field")) {
      w.memoActivity->setFocus();
      QTest::keyClick(w.memoActivity, Qt::Key_Z, Qt::ControlModifier);
    } else {
      QTest::mouseClick(how == QLatin1String("ribbon") ? w.mBtnUndo : w.sBtnUndo, Qt::LeftButton);
    }
    QCOMPARE(f.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries")), before);
    QCOMPARE(w.lvTimeEntries->model()->rowCount(), 1);
    // The list row carries the same id as before, so the undo put back the deleted row rather than
    // inserting a new one.
    QCOMPARE(f.ws().lvTimeEntries.id(0), id);
    // The only step has been undone, so undo is off and redo now offers the same step with Strg+Y.
    QVERIFY(!w.mBtnUndo->isEnabled());
    QCOMPARE(w.mBtnRedo->toolTip(),
             QStringLiteral("Wiederholen: Zeiteintrag löschen (Meier GmbH, 2,00 Std.) (Strg+Y)"));
    // Ctrl+Y deletes it again.
    QTest::keyClick(w.lvTimeEntries, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(entryCount(f), 0);
    QCOMPARE(f.prompter.texts(Kind::Error), QStringList());
  }

  // While typing, Ctrl+Z is the field's own undo; the entries' steps stay.
  void typingKeepsTheFieldsUndo() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Vertrag geprüft"), 120, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    w.lvTimeEntries->setFocus();
    w.lvTimeEntries->selectRow(0);
    w.EntryLock->trigger();
    // Locking the entry puts one step on the stack, which moves its index to 1.
    QCOMPARE(f.ws().undoStack.index(), 1);
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    // The step is still on the stack, yet undo is off while the form holds a new entry.
    QVERIFY(!w.mBtnUndo->isEnabled());
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Akte"));
    QTest::keyClick(w.memoActivity, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.memoActivity->toPlainText(), QString());
    // The typed text is gone while the index and the lock stay put, so Ctrl+Z stayed inside the
    // field.
    QCOMPARE(f.ws().undoStack.index(), 1);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT locked FROM tblTimeEntries")).toInt(), 1);
  }

  // The daily copy is taken beside the window at start-up.
  void dailyCopyAtStartUp() {
    WindowFixture f;
    QVERIFY(f.start());
    QVERIFY(f.window.dailyBackup());
    // wait() blocks until the copy job ends; QTRY_COMPARE then keeps polling until the copy is
    // listed.
    f.window.dailyBackup()->wait();
    QTRY_COMPARE(backup::DailyCopies(f.db.path()).size(), 1);
    QCOMPARE(backup::DailyCopies(f.db.path()).first().day, QDate::currentDate());
    QCOMPARE(f.window.findChild<QLabel*>(QStringLiteral("stBarNote"))->text(), QString());
  }
};

QTEST_MAIN(TestSafetyNet)
#include "tst_safetynet.moc"
