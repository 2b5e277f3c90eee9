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

// The entry list: clicks, keys, the context menu, the colours of locked rows.
class TestEntryListView : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void listClicks() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("erste"), 90, kToday);
    f.db.insertEntry(2, 20, 5, 7, QStringLiteral("zweite"), 30, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // Newest first: row 1 is the first entry.
    clickRow(w.lvTimeEntries, 1);
    QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("erste"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("90"));
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Meier GmbH"));
    // A click beside the rows drops the selection first.
    const QPoint below(10, w.lvTimeEntries->viewport()->height() - 5);
    QTest::mouseClick(w.lvTimeEntries->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QTRY_COMPARE(f.prompter.texts(ScriptedPrompter::Kind::CommandError),
                 QStringList{QStringLiteral("Kein Zeiteintrag ausgewählt.")});
    QCOMPARE(w.selectedEntryRow(), -1);
    // Enter on a row is a click; Delete asks before it deletes.
    w.lvTimeEntries->setFocus();
    w.lvTimeEntries->selectRow(0);
    QTest::keyClick(w.lvTimeEntries, Qt::Key_Return);
    QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("zweite"));
    f.prompter.answers = {false};
    QTest::keyClick(w.lvTimeEntries, Qt::Key_Delete);
    QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::Confirm),
             QStringList{QStringLiteral("Diesen Zeiteintrag unwiderruflich löschen?")});
    QCOMPARE(entryCount(f), 2);
  }

  void contextMenuWithoutSelection() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QCOMPARE(w.selectedEntryRow(), -1);
    QWidget* viewport = w.lvTimeEntries->viewport();
    const QPoint pos(20, viewport->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QCoreApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(w.menuEntryAdditional->isVisible());
    QCOMPARE(w.EntryDelete->text(), QStringLiteral("Zeieintrag löschen"));
    QCOMPARE(w.EntryLock->text(), QStringLiteral("Zeiteintrag sperren/entsperren"));
    w.menuEntryAdditional->hide();
    w.EntryDelete->trigger();
    w.EntryLock->trigger();
    QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::CommandError),
             (QStringList{QStringLiteral("Zeiteintrag auswählen!"), QStringLiteral("Zeiteintrag auswählen!")}));
    // A right click on a row selects it for the menu's commands.
    const QRect row = w.lvTimeEntries->visualRect(w.lvTimeEntries->model()->index(0, 3));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, row.center());
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, row.center());
    QCOMPARE(w.selectedEntryRow(), 0);
    w.EntryLock->trigger();
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT locked FROM tblTimeEntries")).toInt(), 1);
    QCOMPARE(w.lvTimeEntries->model()->index(0, 7).data().toString(), QStringLiteral("locked"));
  }

  void lockedRowsInTheTooltipColour() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 0, kToday, 1);
    QVERIFY(f.start());
    const QModelIndex cell = f.window.lvTimeEntries->model()->index(0, 0);
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(),
             QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase));
  }
};

QTEST_MAIN(TestEntryListView)
#include "tst_entrylistview.moc"
