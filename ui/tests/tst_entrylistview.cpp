/*
 * Drives the main window's time-entry list with simulated clicks, keys, context-menu events and
 * tooltip requests, then checks the form, the mode label, the prompter's recorded messages and the
 * database. Each test builds its own WindowFixture, seeds entries through its db helper, starts
 * the window and then works on lvTimeEntries. The fixture's ScriptedPrompter records each message
 * by kind and takes answers from its answers list, so the tests read what the user would have been
 * told. Data-driven tests pair a _data slot with the test of the same name, and each row runs the
 * body once with a fresh fixture.
 */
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

namespace {

// A double click as the mouse makes it: press and release, then the second
// press (a double click event) and its release.
void doubleClickRow(QTableView* view, int row) {
  // The point is the centre of column 2 of the row, in viewport coordinates, so every event goes
  // to the viewport as real mouse input does.
  const QPoint at = view->visualRect(view->model()->index(row, 2)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Compared verbatim in editFromTheList, so any change to the window's text must be mirrored here.
const QString kWrongMode = QStringLiteral("Falscher Bearbeitungsmodus - Abbrechen oder Speichern?.");

}  // namespace

// The entry list: clicks, keys, the context menu, the colours of locked rows,
// the rows' tooltips.
class TestEntryListView : public QObject {
  Q_OBJECT

 private slots:
  // Set once before any fixture exists, so numbers, day names and dates come out in the German
  // forms the expected strings use.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void listClicks() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("erste"), 90, kToday);
    f.db.insertEntry(2, 20, 5, 7, QStringLiteral("zweite"), 30, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // Newest first: row 1 is the first entry.
    clickRow(w.lvTimeEntries, 1);
    // QTRY_COMPARE polls until the form holds the entry, so the test does not depend on the form
    // being filled within the click's own event.
    QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("erste"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("90"));
    // Project id 1 given to insertEntry shows in the chooser by its name from the fixture's
    // project data.
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Meier GmbH"));
    // A click beside the rows drops the selection first.
    const QPoint below(10, w.lvTimeEntries->viewport()->height() - 5);
    // Five pixels above the bottom of the viewport lies below both rows, provided the viewport is
    // taller than two rows.
    QTest::mouseClick(w.lvTimeEntries->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    // Exactly one CommandError is expected: the click clears the selection and reports it once.
    QTRY_COMPARE(f.prompter.texts(ScriptedPrompter::Kind::CommandError),
                 QStringList{QStringLiteral("Kein Zeiteintrag ausgewählt.")});
    QCOMPARE(w.selectedEntryRow(), -1);
    // Delete asks before it deletes (Enter: see editFromTheList).
    w.lvTimeEntries->setFocus();
    w.lvTimeEntries->selectRow(0);
    // The confirmation is answered No, so the entry count must stay at 2; the list of texts proves
    // the question was asked exactly once.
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
    // Below the only row, so the menu opens with nothing selected.
    const QPoint pos(20, viewport->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    // sendEvent delivers the event synchronously to the viewport, as a right click there would.
    QCoreApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(w.menuEntryAdditional->isVisible());
    QCOMPARE(w.EntryDelete->text(), QStringLiteral("Zeieintrag löschen"));
    QCOMPARE(w.EntryLock->text(), QStringLiteral("Zeiteintrag sperren/entsperren"));
    // Hidden first so the actions are triggered directly and no open pop-up is left behind.
    w.menuEntryAdditional->hide();
    w.EntryDelete->trigger();
    w.EntryLock->trigger();
    // Two triggers without a selection give two identical errors, one from each action.
    QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::CommandError),
             (QStringList{QStringLiteral("Zeiteintrag auswählen!"), QStringLiteral("Zeiteintrag auswählen!")}));
    // A right click on a row selects it for the menu's commands.
    const QRect row = w.lvTimeEntries->visualRect(w.lvTimeEntries->model()->index(0, 3));
    // The right button is pressed on column 3 of row 0; the selection must follow it before any
    // menu command runs.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, row.center());
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, row.center());
    QCOMPARE(w.selectedEntryRow(), 0);
    w.EntryLock->trigger();
    // Locking writes locked = 1 to the only row, and the model's column 7 then reads "locked".
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT locked FROM tblTimeEntries")).toInt(), 1);
    QCOMPARE(w.lvTimeEntries->model()->index(0, 7).data().toString(), QStringLiteral("locked"));
  }

  // A double click or Enter on a row is the row click followed by
  // "Bearbeiten/Ändern" while the form only shows; while an entry is typed or
  // edited it leaves the form alone (the click of a double click still says
  // that the mode is wrong, as every click does).
  void editFromTheList_data() {
    // Two gestures times three modes give six rows, named for example "Enter in NEU" or "double
    // click in ZEIGEN".
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("mode");
    for (const bool enter : {false, true})
      for (const char* mode : {"ZEIGEN", "NEU", "BEARBEITEN"})
        QTest::newRow(
            qPrintable(QStringLiteral("%1 in %2").arg(enter ? u"Enter"_qs : u"double click"_qs, QLatin1String(mode))))
            << enter << QString::fromLatin1(mode);
  }
  // Enter or a double click on an entry sent or deleted since the list was
  // read: the checks and texts of "Bearbeiten/Ändern", the mode stays, the
  // file too.
  void editFromTheListChecks_data() {
    // The "since" column holds SQL run after the window has read the list, so the list still shows
    // an entry that the database has already marked sent or removed.
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("error");
    const QString sent = QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1");
    const QString deleted = QStringLiteral("DELETE FROM tblTimeEntries");
    const QString sentText =
        QStringLiteral("Der Zeiteintrag wurde bereits übertragen und kann nicht mehr bearbeitet werden!");
    const QString goneText = QStringLiteral("Zeiteintrag kann nicht bearbeitet werden!");
    QTest::newRow("Enter, sent") << true << sent << sentText;
    QTest::newRow("Enter, deleted") << true << deleted << goneText;
    QTest::newRow("double click, sent") << false << sent << sentText;
    QTest::newRow("double click, deleted") << false << deleted << goneText;
  }
  void editFromTheListChecks() {
    QFETCH(bool, enter);
    QFETCH(QString, since);
    QFETCH(QString, error);
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("erste"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // Run after start, so the list the gesture acts on is already stale.
    f.db.exec(since);
    // A snapshot of every row, compared at the end to show the gesture wrote nothing.
    const QList<QVariantList> before = f.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries"));
    // Cleared so only messages caused by the gesture are counted.
    f.prompter.clear();
    if (enter) {
      w.lvTimeEntries->setFocus();
      w.lvTimeEntries->selectRow(0);
      QTest::keyClick(w.lvTimeEntries, Qt::Key_Return);
      // Enter gives exactly one message, and it is the expected error.
      QCOMPARE(f.prompter.texts(), QStringList{error});
    } else {
      // The first click of the two already reports it; with a real box the
      // second click lands on the box.
      doubleClickRow(w.lvTimeEntries, 0);
      // QTRY waits for the first message, since the double click is handled through the event
      // loop.
      QTRY_VERIFY(!f.prompter.texts().isEmpty());
      for (const QString& shown : f.prompter.texts(ScriptedPrompter::Kind::Error)) QCOMPARE(shown, error);
      // One or two messages may arrive, but every one of them must be an Error with the expected
      // text.
      QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::Error).size(), f.prompter.texts().size());
    }
    // The form stays in showing mode after the refused edit.
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(f.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries")), before);
  }

  void editFromTheList() {
    QFETCH(bool, enter);
    QFETCH(QString, mode);
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("erste"), 90, kToday);
    f.db.insertEntry(2, 20, 5, 7, QStringLiteral("zweite"), 30, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // Stays empty for ZEIGEN, where the form is not compared afterwards.
    QString form;  // what the form holds before the gesture
    if (mode == QLatin1String("NEU")) {
      QTest::mouseClick(w.btnNew, Qt::LeftButton);
      QTest::keyClicks(w.memoActivity, QStringLiteral("neu getippt"));
      form = QStringLiteral("neu getippt");
    } else if (mode == QLatin1String("BEARBEITEN")) {
      // Row 1 holds "erste", which is loaded and then opened for editing with btnEdit to reach
      // BEARBEITEN.
      clickRow(w.lvTimeEntries, 1);
      QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("erste"));
      QTest::mouseClick(w.btnEdit, Qt::LeftButton);
      form = QStringLiteral("erste");
    }
    // Checks that the setup really reached the wanted mode before the gesture.
    QCOMPARE(w.lblModus->text(), mode);
    // Cleared so the setup's clicks do not count against the gesture.
    f.prompter.clear();

    // The newest entry, "zweite", is row 0.
    if (enter) {
      w.lvTimeEntries->setFocus();
      QTest::keyClick(w.lvTimeEntries, Qt::Key_Down);  // the first row, or from the second row nowhere
      QTest::keyClick(w.lvTimeEntries, Qt::Key_Up);
      QCOMPARE(w.selectedEntryRow(), 0);
      QTest::keyClick(w.lvTimeEntries, Qt::Key_Return);
    } else {
      doubleClickRow(w.lvTimeEntries, 0);
    }
    // A short wait lets the list take the mouse before the results are checked.
    QTest::qWait(20);  // the clicks are handled once the list has taken the mouse
    if (mode == QLatin1String("ZEIGEN")) {
      QTRY_COMPARE(w.lblModus->text(), QStringLiteral("BEARBEITEN"));
      QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("zweite"));
      QCOMPARE(w.edtReal->text(), QStringLiteral("30"));
      // The fixture's summary of the command buttons must match exactly once editing has begun.
      QCOMPARE(commandStates(w), QStringLiteral("N0 E0 C1 S1"));
      QVERIFY(w.edtReal->hasFocus());
      QVERIFY(!w.edtReal->isReadOnly());
      // Joining to one string makes an unexpected message show in the failure text.
      QCOMPARE(f.prompter.texts().join(QLatin1Char('|')), QString());
    } else {
      QCOMPARE(w.lblModus->text(), mode);
      QCOMPARE(w.memoActivity->toPlainText(), form);
      // Enter stays silent outside ZEIGEN, while the click inside a double click reports the wrong
      // mode once.
      QCOMPARE(f.prompter.texts(), enter ? QStringList() : QStringList{kWrongMode});
    }
  }

  // Enter with no row selected says so, as the click does.
  void enterWithoutSelection() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    // Right after start no row is selected, as contextMenuWithoutSelection checks.
    QVERIFY(f.start());
    f.window.lvTimeEntries->setFocus();
    QTest::keyClick(f.window.lvTimeEntries, Qt::Key_Return);
    QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::CommandError),
             QStringList{QStringLiteral("Kein Zeiteintrag ausgewählt.")});
    QCOMPARE(f.window.lblModus->text(), QStringLiteral("ZEIGEN"));
  }

  // Resting the mouse on a row says what the upload misses in it and whether it
  // is locked; a complete row has no tooltip.
  void rowToolTips_data() {
    // Each row gives the arguments for insertEntry; an id of -1 means nothing chosen, an empty
    // description or 0 minutes count as missing.
    QTest::addColumn<qint64>("project");
    QTest::addColumn<qint64>("file");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<qint64>("activity");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("locked");
    QTest::addColumn<bool>("uploadOpen");
    QTest::addColumn<QString>("toolTip");
    const QString d = QStringLiteral("Schriftsatz");
    const QString locked = QStringLiteral("Gesperrt: wird nicht übertragen");
    // A complete, unlocked row expects an empty text, which the test reads as no tooltip at all.
    QTest::newRow("complete") << 1LL << 10LL << 5LL << 7LL << d << 90 << 0 << false << QString();
    QTest::newRow("no time") << 1LL << 10LL << 5LL << 7LL << d << 0 << 0 << false
                             << QStringLiteral("Unvollständig: keine Zeit erfasst");
    QTest::newRow("project and file") << -1LL << -1LL << 5LL << 7LL << d << 90 << 0 << false
                                      << QStringLiteral("Unvollständig: Mandat/Mandant, Akte fehlen");
    QTest::newRow("practice group") << 1LL << 10LL << -1LL << 7LL << d << 90 << 0 << false
                                    << QStringLiteral("Unvollständig: Practice Group fehlt");
    QTest::newRow("activity") << 1LL << 10LL << 5LL << -1LL << d << 90 << 0 << false
                              << QStringLiteral("Unvollständig: Aktivität fehlt");
    QTest::newRow("description") << 1LL << 10LL << 5LL << 7LL << QString() << 90 << 0 << false
                                 << QStringLiteral("Unvollständig: Tätigkeit fehlt");
    QTest::newRow("locked") << 1LL << 10LL << 5LL << 7LL << d << 90 << 1 << false << locked;
    // Several missing parts share one line separated by "; ", time before file, and the lock note
    // follows on its own line.
    QTest::newRow("locked and incomplete")
        << 1LL << -1LL << 5LL << 7LL << d << 0 << 1 << false
        << QStringLiteral("Unvollständig: keine Zeit erfasst; Akte fehlt\n") + locked;
    // An entry waiting in an open upload gets TimeEntryModel::kOpenUploadToolTip after the missing
    // parts.
    QTest::newRow("incomplete, upload open")
        << 1LL << 10LL << 5LL << 7LL << QString() << 90 << 0 << true
        << QStringLiteral("Unvollständig: Tätigkeit fehlt\n") + TimeEntryModel::kOpenUploadToolTip;
  }
  void rowToolTips() {
    QFETCH(qint64, project);
    QFETCH(qint64, file);
    QFETCH(qint64, group);
    QFETCH(qint64, activity);
    QFETCH(QString, description);
    QFETCH(int, minutes);
    QFETCH(int, locked);
    QFETCH(bool, uploadOpen);
    QFETCH(QString, toolTip);
    WindowFixture f;
    // insertEntry returns the new id, which the upload marker must name.
    const qint64 id = f.db.insertEntry(project, file, group, activity, description, minutes, kToday, locked);
    if (uploadOpen)
      f.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES ('uploadpending', "
                               "'2026-12-12T16:40:00Z;%1', 'string')")
                    .arg(id));
    QVERIFY(f.start());
    // Any tooltip left from before is hidden first, so isVisible below reflects only this test's
    // help events.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QTableView* list = f.window.lvTimeEntries;
    // Three columns are probed so the tooltip is shown to belong to the whole row, not to one
    // cell.
    for (int column : {0, 4, 7}) {
      const QPoint at = list->visualRect(list->model()->index(0, column)).center();
      // A QHelpEvent sent synchronously to the viewport is what resting the mouse there produces.
      QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
      QCoreApplication::sendEvent(list->viewport(), &help);
      QCOMPARE(QToolTip::isVisible(), !toolTip.isEmpty());
      if (!toolTip.isEmpty()) QCOMPARE(QToolTip::text(), toolTip);
    }
  }

  // The last argument 1 locks the entry; 0 minutes does not change the background being checked.
  void lockedRowsInTheTooltipColour() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 0, kToday, 1);
    QVERIFY(f.start());
    const QModelIndex cell = f.window.lvTimeEntries->model()->index(0, 0);
    // A locked row's cell uses the tooltip base colour of the inactive palette group as its
    // background.
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(),
             QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase));
  }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEntryListView)
#include "tst_entrylistview.moc"
