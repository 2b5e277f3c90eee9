// Orders of commands through the real window that once lost or changed
// stored work without the user meaning it, and the window's command keys
// with the focus in each kind of field.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "tests/support/loopbackserver.h"
#include "ui/commandkeys.h"
#include "ui/memo.h"
#include "ui/readonlyform.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"
#include "workspace/stopwatch.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Every column of every entry, in id order, so two snapshots compare row by row and any stored
// change shows up as a difference, including a lock or a sent flag.
const QString kAllColumns = QStringLiteral(
    "SELECT id, project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, invoice_time, time, "
    "str_real_time, str_invoice_time, locked, import_yn FROM tblTimeEntries ORDER BY id");
// The exact question expected when Escape would throw typed text away; the typed rows of escape()
// require it to be the only Confirm text shown.
const QString kDiscard = QStringLiteral("Sollen die Eingaben verworfen werden?");

// Today's entry of 120 minutes (billable 90), complete, first in the list, and
// an older one of 30.
struct Desk : WindowFixture {
  // Ids returned by insertEntry: entry is the 120-minute entry the tests open and edit; other is
  // the 30-minute one, which uploadFailurePositions expects to remain unsent when position 0 is
  // rejected.
  qint64 entry = 0, other = 0;
  Desk() {
    other = db.insertEntry(2, 20, 5, 7, QStringLiteral("Telefonat"), 30, kToday);
    entry = db.insertEntry(1, 10, 5, 7, QStringLiteral("Vertrag geprüft"), 120, kToday, 0, 0, QStringLiteral("Notiz"));
    // Sets billable to 90 minutes and the stored texts the form shows: 120 stays "120", and 90
    // minutes as hours with a German comma is "1,5". The edit tests compare edtReal and
    // edtInvoiced with these.
    db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = 90, str_real_time = '120', str_invoice_time = "
                           "'1,5' WHERE id = %1")
                .arg(entry));
  }
  // Snapshot of all stored rows; taking one before a command and one after proves the command
  // wrote nothing.
  QList<QVariantList> stored() { return db.rows(kAllColumns); }
  TformTMSTB& w() { return window; }
};

// The locked flag of one row as an int; the undo and redo checks expect 1 after a lock and 0 after
// an undo.
int lockedOf(WindowFixture& f, qint64 id) {
  return f.db.scalar(QStringLiteral("SELECT locked FROM tblTimeEntries WHERE id = %1").arg(id)).toInt();
}

// The three Edit and Save buttons of one place: panel, ribbon, quick-access bar.
QList<std::pair<QAbstractButton*, QAbstractButton*>> EditSavePairs(TformTMSTB& w) {
  // The index into this list is the data column "place": 0 panel, 1 ribbon, 2 quick-access bar.
  return {{w.btnEdit, w.btnSave}, {w.mBtnEdit, w.mBtnSave}, {w.sBtnEdit, w.SBtnSave}};
}

}  // namespace

// QtTest runs each private slot as a test; a slot named with "_data" supplies the rows for the
// slot of the same name.
class TestNothingLost : public QObject {
  Q_OBJECT
 private slots:
  // A German default locale makes numbers and dates format as the expected strings do, for example
  // "1,5" and German day names.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // 1 and 2: the form emptied by a save, a lock, an unlock or a download; then
  // "Bearbeiten/Ändern" and "Speichern" leave the entry as it is stored.
  void editAfterEmptiedForm_data() {
    QTest::addColumn<QString>("emptiedBy");
    QTest::addColumn<int>("place");  // 0 panel, 1 ribbon, 2 quick-access bar
    // "save" runs at each of the three places; lock, unlock and download below each use one place,
    // so every place also meets one case that empties the form without a save.
    for (int place = 0; place < 3; ++place) {
      const QString where =
          QStringList{QStringLiteral("panel"), QStringLiteral("ribbon"), QStringLiteral("quick-access")}[place];
      QTest::newRow(qPrintable(QStringLiteral("save, ") + where)) << QStringLiteral("save") << place;
    }
    QTest::newRow("lock") << QStringLiteral("lock") << 0;
    QTest::newRow("unlock") << QStringLiteral("unlock") << 1;
    QTest::newRow("download") << QStringLiteral("download") << 2;
  }
  void editAfterEmptiedForm() {
    QFETCH(QString, emptiedBy);
    QFETCH(int, place);
    Desk f;
    LoopbackServer server;
    // For the unlock row every entry starts locked, so the same EntryLock trigger used for "lock"
    // unlocks here.
    if (emptiedBy == QLatin1String("unlock")) f.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 1"));
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    // Points the workspace at the loopback server, so a download reaches the enqueued reply
    // instead of a real service.
    f.ws().strURL = server.url();
    auto [edit, save] = EditSavePairs(w)[place];
    // QTRY_COMPARE polls until the form shows the clicked entry, not just the first time the check
    // runs.
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    if (emptiedBy == QLatin1String("save")) {
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::mouseClick(save, Qt::LeftButton);
    } else if (emptiedBy == QLatin1String("download")) {
      // A download reply with two projects; exactly one request is expected, so the click must
      // send once.
      server.enqueue(LoopbackServer::Reply(
          R"({"error":{"state":false},"data":[{"id":1,"name":"Meier GmbH"},{"id":2,"name":"Schulz AG"}]})"));
      QTest::mouseClick(w.mBtnGetProject, Qt::LeftButton);
      QCOMPARE(server.requests().size(), 1);
    } else {
      // The lock command acts on the selected row, so row 0 is selected first.
      w.lvTimeEntries->selectRow(0);
      w.EntryLock->trigger();
    }
    // Precondition for the path under test: the form is empty while Edit is still enabled.
    QCOMPARE(w.memoActivity->toPlainText(), QString());
    QVERIFY(edit->isEnabled());
    // Clearing the prompter and taking the snapshot after the emptying step limits both checks to
    // what Edit and Save do.
    f.prompter.clear();
    const QList<QVariantList> before = f.stored();

    // Edit must reload the selected entry into the form rather than open the empty fields; Save
    // with nothing changed must ask nothing and leave every row identical.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(w.lblModus->text(), QStringLiteral("BEARBEITEN"));
    QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("120"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(f.prompter.texts(), QStringList());
    QCOMPARE(f.stored(), before);
  }

  // 3 and 7: Escape asks before what was typed is thrown away, and an open
  // drop-down, search pop-up or calendar only closes.
  void escape_data() {
    // An empty "open" means only typed text; "answer" is the reply to the discard question. Popup
    // rows answer yes, so any question asked there would throw the text away and show as a loss.
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("answer");
    QTest::newRow("typed, Nein") << QString() << false;
    QTest::newRow("typed, Ja") << QString() << true;
    QTest::newRow("drop-down open") << QStringLiteral("drop-down") << true;
    QTest::newRow("search pop-up open") << QStringLiteral("search") << true;
    QTest::newRow("calendar open") << QStringLiteral("calendar") << true;
  }
  void escape() {
    QFETCH(QString, open);
    QFETCH(bool, answer);
    Desk f;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    // "Neu" puts the form in mode NEU, so typed text is unsaved input.
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Schriftsatz entworfen"));
    QWidget* target = w.memoActivity;
    if (open == QLatin1String("drop-down")) {
      w.cboxActivity->setFocus();
      w.cboxActivity->showPopup();
      QTRY_VERIFY(QApplication::activePopupWidget());
      // Escape goes to the popup's focus widget when it has one, else to the popup itself, so the
      // key reaches the widget that closes it.
      target = QApplication::activePopupWidget()->focusWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                                : QApplication::activePopupWidget();
    } else if (open == QLatin1String("search")) {
      w.cboxProject->lineEdit()->setFocus();
      QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Mei"));
      QTRY_VERIFY(w.cboxProject->completer()->popup()->isVisible());
      target = w.cboxProject->completer()->popup();
    } else if (open == QLatin1String("calendar")) {
      QTest::mouseClick(w.btnDatepicker, Qt::LeftButton);
      QVERIFY(w.calSelect->isVisible());
      // The calendar's keys are handled by its inner item view, found by type.
      target = w.calSelect->findChild<QAbstractItemView*>();
    }
    const int entriesBefore = entryCount(f);
    f.prompter.answers = {answer};
    QTest::keyClick(target, Qt::Key_Escape);
    // A short wait lets queued events from closing a popup run before the checks.
    QTest::qWait(50);
    // With a popup open, Escape must only close it: no question of any kind, no popup or calendar
    // left, mode still NEU and the text kept.
    if (!open.isEmpty()) {
      QCOMPARE(f.prompter.texts().join(QLatin1Char('|')), QString());
      QVERIFY(!QApplication::activePopupWidget());
      QVERIFY(!w.calSelect->isVisible());
      QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
      QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Schriftsatz entworfen"));
    } else {
      // With only typed text there is exactly one discard question, and its default is "Nein", so
      // a plain Enter keeps the input. "Ja" returns to ZEIGEN with an empty form; "Nein" stays in
      // NEU with the text.
      QCOMPARE(f.prompter.texts(Kind::Confirm), QStringList{kDiscard});
      QVERIFY(f.prompter.shown[0].defaultNo);
      QCOMPARE(w.lblModus->text(), answer ? QStringLiteral("ZEIGEN") : QStringLiteral("NEU"));
      QCOMPARE(w.memoActivity->toPlainText(), answer ? QString() : QStringLiteral("Schriftsatz entworfen"));
    }
    // What was kept is what "Speichern" stores.
    const bool kept = !open.isEmpty() || !answer;
    // "kept" is true for every popup row and for "typed, Nein"; then Save must add exactly one row
    // whose newest activity is the typed text. Otherwise the count must not change.
    if (kept) {
      QTest::mouseClick(w.btnSave, Qt::LeftButton);
      QCOMPARE(entryCount(f), entriesBefore + 1);
      QCOMPARE(f.db.scalar(QStringLiteral("SELECT activity FROM tblTimeEntries ORDER BY id DESC LIMIT 1")).toString(),
               QStringLiteral("Schriftsatz entworfen"));
    } else {
      QCOMPARE(entryCount(f), entriesBefore);
    }
  }

  // 4: failure positions out of order or repeated name the entries sent there.
  void uploadFailurePositions_data() {
    // "failures" is the list of rejected positions in the reply; "pending" is how many entries
    // must stay unsent (import_yn = 0).
    QTest::addColumn<QByteArray>("failures");
    QTest::addColumn<int>("pending");
    // [1,0] names both positions out of order, so both entries stay pending; [0,0] names position
    // 0 twice, so only that entry stays pending and the other counts as accepted.
    QTest::newRow("[1,0]") << QByteArray("[1,0]") << 2;
    QTest::newRow("[0,0]") << QByteArray("[0,0]") << 1;
  }
  void uploadFailurePositions() {
    QFETCH(QByteArray, failures);
    QFETCH(int, pending);
    Desk f;
    LoopbackServer server;
    QVERIFY(f.start());
    f.ws().strURL = server.url();
    // The failure list is spliced into the reply as its "f" array; "bad" is 2 in both rows.
    server.enqueue(
        LoopbackServer::Reply(R"({"error":{"s":false},"data":{"r":0,"ok":0,"bad":2,"f":)" + failures + "}}"));
    // A yes answer confirms the send question, so the upload goes ahead.
    f.prompter.answers = {true};
    QTest::mouseClick(f.w().mBtnSend, Qt::LeftButton);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblTimeEntries WHERE import_yn = 0")).toInt(), pending);
    if (pending == 1)  // the one sent first was rejected (twice); the other was accepted
      QCOMPARE(f.db.scalar(QStringLiteral("SELECT id FROM tblTimeEntries WHERE import_yn = 0")).toLongLong(), f.other);
  }

  // 5: an entry sent meanwhile is not edited, whatever is typed and saved.
  void sentEntryNotEdited() {
    Desk f;
    LoopbackServer server;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    f.ws().strURL = server.url();
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.edtReal->text(), QStringLiteral("120"));
    // A reply accepting both entries (ok 2, bad 0); afterwards the list is empty while the form
    // still shows the sent entry.
    server.enqueue(LoopbackServer::Reply(R"({"error":{"s":false},"data":{"r":0,"ok":2,"bad":0,"f":[]}})"));
    f.prompter.answers = {true};
    QTest::mouseClick(w.mBtnSend, Qt::LeftButton);
    QCOMPARE(w.lvTimeEntries->model()->rowCount(), 0);
    const QList<QVariantList> before = f.stored();
    f.prompter.clear();

    // Edit on a sent entry is refused with one error prompt, and the mode stays ZEIGEN.
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    QCOMPARE(
        f.prompter.texts(Kind::Error),
        QStringList{QStringLiteral("Der Zeiteintrag wurde bereits übertragen und kann nicht mehr bearbeitet werden!")});
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    w.edtReal->setFocus();
    w.edtReal->selectAll();
    // Typing over the selection changes nothing because the field is read-only while showing, and
    // its tooltip says so.
    QTest::keyClicks(w.edtReal, QStringLiteral("10"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("120"));  // read-only while showing
    QCOMPARE(w.edtReal->toolTip(), TReadOnlyForm::kToolTip);
    // Ctrl+S in the read-only field must not write either; the rows match the snapshot.
    QTest::keyClick(w.edtReal, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.stored(), before);
  }

  // 6: another day chosen in the strip or the calendar moves the entry only
  // after a question.
  void moveToAnotherDay_data() {
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<bool>("answer");
    QTest::newRow("strip, Nein") << false << false;
    QTest::newRow("strip, Ja") << false << true;
    QTest::newRow("calendar, Nein") << true << false;
  }
  void moveToAnotherDay() {
    QFETCH(bool, calendar);
    QFETCH(bool, answer);
    Desk f;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.edtReal->text(), QStringLiteral("120"));
    // The entry lies on kToday; the move question names today's date as the old day.
    const QDate today = QDate::currentDate();
    QDate other;
    if (calendar) {
      QTest::mouseClick(w.btnDatepicker, Qt::LeftButton);
      other = today.addDays(-10);
      w.calSelect->setSelectedDate(other);
      // Return on the calendar's view takes the selected date; QTRY waits until the workspace has
      // moved to it.
      QTest::keyClick(w.calSelect->findChild<QAbstractItemView*>(), Qt::Key_Return);
      QTRY_COMPARE(f.ws().dtDatum, other);
    } else {
      // dayOfWeek runs from 1 (Monday) to 7, and btn2 stands for Monday. On a Wednesday (3) tag is
      // 2 and other is today - 2, the Monday; on a Monday tag is 3 and other is today + 1, the
      // Tuesday. So other is never today.
      const int tag = today.dayOfWeek() == 1 ? 3 : 2;  // another day of this week
      other = today.addDays(tag - 1 - today.dayOfWeek());
      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btn%1").arg(tag)), Qt::LeftButton);
      QCOMPARE(f.ws().dtDatum, other);
    }
    // Choosing another day keeps the entry in the form, so Edit and Save then ask whether to move
    // it.
    QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    f.prompter.answers = {answer};
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    // The expected question joins the old date, the new day's long name and the new date, all
    // formatted dd.MM.yyyy.
    QCOMPARE(f.prompter.texts(Kind::Confirm),
             QStringList{QStringLiteral("Den Zeiteintrag vom ") + today.toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral(" auf ") + LongDayName(other) + QStringLiteral(", ") +
                         other.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" verschieben?")});
    // "Ja" stores the new date in the time column as yyyy-MM-dd; "Nein" keeps kToday and leaves
    // the form in BEARBEITEN, so the edit is not lost.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT time FROM tblTimeEntries WHERE id = %1").arg(f.entry)).toString(),
             answer ? other.toString(QStringLiteral("yyyy-MM-dd")) : kToday);
    QCOMPARE(w.lblModus->text(), answer ? QStringLiteral("ZEIGEN") : QStringLiteral("BEARBEITEN"));
  }

  // 8: the stopwatch stopped while an entry is edited asks; "Nein" keeps
  // the entry's time and the stopwatch running.
  void stopwatchWhileEditing() {
    Desk f;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.edtReal->text(), QStringLiteral("120"));
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    // The first Ctrl+T starts the stopwatch; the second stops it and asks whether to replace the
    // entry's minutes.
    QTest::keyClick(w.edtReal, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(w.stopwatch().isRunning());
    f.prompter.answers = {false};
    QTest::keyClick(w.edtReal, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(f.prompter.texts(Kind::Confirm),
             QStringList{QStringLiteral("Die Zeit des Zeiteintrags (120 Min.) durch die Stoppuhr (1 Min.) ersetzen?")});
    QVERIFY(w.stopwatch().isRunning());
    // "Nein" keeps both times, "120" and "1,5", and Save then writes nothing while the stopwatch
    // keeps running.
    QCOMPARE(w.edtReal->text(), QStringLiteral("120"));
    QCOMPARE(w.edtInvoiced->text(), QStringLiteral("1,5"));
    const QList<QVariantList> before = f.stored();
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QCOMPARE(f.stored(), before);
    QVERIFY(w.stopwatch().isRunning());
  }

  // The form takes no typing while showing; "Neu" and "Bearbeiten/Ändern" open it.
  void formReadOnlyWhileShowing() {
    Desk f;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    // Typing in the description, typing in the project editor and Down in the file chooser must
    // all be ignored while the form only shows the entry.
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("xyz"));
    QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("xyz"));
    QTest::keyClick(w.cboxFile, Qt::Key_Down);
    QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Meier GmbH"));
    QCOMPARE(w.cboxFile->currentText(), QStringLiteral("4711 - Muster"));
    QCOMPARE(w.memoActivity->toolTip(), TReadOnlyForm::kToolTip);
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    // Edit puts the focus in the description or the time field, ready for typing.
    QVERIFY(w.memoActivity->hasFocus() || w.edtReal->hasFocus());
    // Ctrl+End moves the cursor to the end of the note, so "!" is appended to give "Notiz!"; the
    // read-only tooltip is gone once the form can be edited.
    QTest::keyClick(w.memoNote, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.memoNote, QStringLiteral("!"));
    QCOMPARE(w.memoNote->toPlainText(), QStringLiteral("Notiz!"));
    QCOMPARE(w.memoNote->toolTip(), QString());
  }

  // Every command key with the focus in a time field, a chooser, the
  // description and the list.
  void commandKeys_data() {
    // One row for each command key in each of four fields; the row passes the key's name, and its
    // title shows the key sequence.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    for (const CommandKey& k : CommandKeys())
      for (const QString& field : {QStringLiteral("edtReal"), QStringLiteral("cboxProject"),
                                   QStringLiteral("memoActivity"), QStringLiteral("lvTimeEntries")})
        QTest::newRow(qPrintable(k.keys.toString() + QStringLiteral(" in ") + field)) << k.name << field;
  }
  void commandKeys() {
    QFETCH(QString, key);
    QFETCH(QString, field);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      // Qt's fields on X11 keep Ctrl+E, Ctrl+D and Ctrl+K for editing; the
      // offscreen platform has other bindings, so only this run can tell.
      QVERIFY(QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_E)));
    Desk f;
    QTemporaryDir dir;
    QVERIFY(f.start());
    TformTMSTB& w = f.w();
    // Row 0 is selected because several commands act on the selected entry.
    w.lvTimeEntries->selectRow(0);
    // A step for Ctrl+Z to undo (and, undone, for Ctrl+Y to redo): the first entry locked.
    const bool undoKey = key == QLatin1String("scUndo") || key == QLatin1String("scRedo");
    // The first row's id is read before locking, because lockedOf needs it after the lock, undo or
    // redo.
    const qint64 locked = w.workspace().lvTimeEntries.id(0);
    if (undoKey) {
      // Locking pushes an undo step. For redo the step is undone at once, leaving the entry
      // unlocked with a step left to redo.
      w.EntryLock->trigger();
      QCOMPARE(lockedOf(f, locked), 1);
      if (key == QLatin1String("scRedo")) {
        w.workspace().undoStack.undo();
        QCOMPARE(lockedOf(f, locked), 0);
      }
      w.lvTimeEntries->selectRow(0);
    }
    // The key's command needs mode 1 for Save and Escape; the others start in mode 3.
    if (key == QLatin1String("scSave") || key == QLatin1String("scCancel")) QTest::mouseClick(w.btnNew, Qt::LeftButton);
    // For the project chooser the focus goes to its line edit, the widget that takes typing; the
    // other fields are found by object name.
    QWidget* target = field == QLatin1String("cboxProject") ? w.cboxProject->lineEdit() : w.findChild<QWidget*>(field);
    QVERIFY(target);
    target->setFocus();
    // QTRY_VERIFY polls, since the focus may arrive only after the window is active.
    QTRY_VERIFY(target->hasFocus());
    const int entriesBefore = entryCount(f);
    bool dialogShown = false;
    // The modal handler records whether a file dialog opened and closes it, so the test does not
    // hang on it.
    if (key == QLatin1String("scExport"))
      OnModal([&](QWidget* modal) {
        dialogShown = qobject_cast<QFileDialog*>(modal) != nullptr;
        modal->close();
      });
    const QKeySequence keys = CommandKeyOf(key);
    // Only the sequence's first key is sent, with its modifiers.
    QTest::keyClick(target, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
    // Each key name has its own expected effect; a name without a branch fails, so a new command
    // key needs a check here.
    if (key == QLatin1String("scNew"))
      QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    else if (key == QLatin1String("scSave"))
      QCOMPARE(entryCount(f), entriesBefore + 1);
    else if (key == QLatin1String("scCancel"))
      QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    else if (key == QLatin1String("scStopwatch"))
      QVERIFY(w.stopwatch().isRunning());
    else if (key == QLatin1String("scExport"))
      QTRY_VERIFY(dialogShown);
    else if (key == QLatin1String("scCopy"))
      QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Vertrag geprüft"));
    else if (key == QLatin1String("scReport"))
      QCOMPARE(w.AdvToolBarPager1->currentIndex(), 3);
    else if (key == QLatin1String("scUndo"))
      QCOMPARE(lockedOf(f, locked), 0);
    else if (key == QLatin1String("scRedo"))
      QCOMPARE(lockedOf(f, locked), 1);
    else
      QFAIL("a command key without a check of its effect");
    // Copy must put the first entry's description into a new entry, in mode NEU.
    if (key == QLatin1String("scCopy")) QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    // In no row may the key report a command error.
    QCOMPARE(f.prompter.texts(Kind::CommandError), QStringList());
  }
};

// QTEST_MAIN creates the application and runs the slots; the .moc include supplies the meta-object
// code for a Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestNothingLost)
#include "tst_nothinglost.moc"
