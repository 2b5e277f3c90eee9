/*
 * Tests the delete and lock commands of the time-entry list on a fresh workbench holding master
 * data and three entries of one day. A command run without a selected row, or in mode 1 or 2, is
 * refused with a command error and changes nothing. Delete asks a question whose default is No,
 * and lock toggles without asking; after either, the list is refreshed and the form emptied. A
 * statement the database rejects shows its own message and leaves list, status and form as they
 * were.
 */
#include <QTest>

#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {
const QString kSelect = QStringLiteral("Zeiteintrag auswählen!");
const QString kQuestion = QStringLiteral("Diesen Zeiteintrag unwiderruflich löschen?");
// Prompt texts are compared exactly, including the \r\n line break.
const QString kNoDelete =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nLöschen nicht möglich!");
const QString kNoLock =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nSperren/Entsperren nicht möglich!");
const QString kDeleteFailed = QStringLiteral("Zeiteintrag konnte nicht gelöscht werden!");
const QString kLockFailed = QStringLiteral("Sperrstatus des Zeiteintrags konnte nicht geändert werden!");
}  // namespace

class DeleteLockTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }
  void init();
  // Each test gets its own Workbench from init and drops it here, so no database state carries
  // over to the next test.
  void cleanup() { bench.reset(); }

  void refusals_data();
  void refusals();
  void deleteAfterConfirmation();
  void declinedQuestionChangesNothing();
  void lockedEntryCanBeDeleted();
  void lockToggles();
  void failingStatements_data();
  void failingStatements();

 private:
  // Three entries of 05.11.2012 listed newest first: rows 0, 1, 2 are ids[2], ids[1], ids[0].
  std::unique_ptr<Workbench> bench;
  // Entry ids in insertion order, so ids[0] is the oldest entry, eins.
  QList<qint64> ids;
  int count() { return bench->db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries")).toInt(); }
  // Puts recognisable values in the form, so that a test can tell whether a command emptied the
  // form or left it alone.
  void fillForm() {
    bench->view.texts[FormField::edtReal] = QStringLiteral("30");
    bench->view.texts[FormField::memoActivity] = QStringLiteral("Formular");
    bench->view.indexes[FormField::cboxActivity] = 1;
  }
  // The emptied form: both times read 0, both memos are empty and no chooser has a choice.
  void checkFormEmpty() {
    QCOMPARE(bench->view.texts[FormField::edtReal], QStringLiteral("0"));
    QCOMPARE(bench->view.texts[FormField::edtInvoiced], QStringLiteral("0"));
    QCOMPARE(bench->view.texts[FormField::memoActivity], QString());
    QCOMPARE(bench->view.texts[FormField::memoNote], QString());
    for (FormField f :
         {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
      QCOMPARE(bench->view.indexes[f], -1);
  }
};

void DeleteLockTest::init() {
  bench = std::make_unique<Workbench>();
  bench->seedMasterData();
  ids.clear();
  for (const char* text : {"eins", "zwei", "drei"})
    ids << bench->db.insertEntry(12, 7, 3, 5, QString::fromLatin1(text), 60, QStringLiteral("2012-11-05"));
  bench->ws.dtDatum = QDate(2012, 11, 5);
  // The day is set before the refresh, so that the list shows these three entries.
  bench->ws.RefreshEntryList();
}

// Refused commands: nothing is asked, nothing stored, the form is left alone.
void DeleteLockTest::refusals_data() {
  QTest::addColumn<bool>("lock");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("message");
  QTest::newRow("delete, nothing selected") << false << 3 << -1 << kSelect;
  // Selection is checked before the mode, so without a row, mode 2 still gets the select message.
  QTest::newRow("delete, nothing selected in mode 2") << false << 2 << -1 << kSelect;
  // Row 3 lies past the three rows and counts as no selection.
  QTest::newRow("delete, selection past the rows") << false << 3 << 3 << kSelect;
  QTest::newRow("delete in mode 1") << false << 1 << 0 << kNoDelete;
  QTest::newRow("delete in mode 2") << false << 2 << 0 << kNoDelete;
  QTest::newRow("lock, nothing selected") << true << 3 << -1 << kSelect;
  QTest::newRow("lock, nothing selected in mode 2") << true << 2 << -1 << kSelect;
  QTest::newRow("lock in mode 1") << true << 1 << 1 << kNoLock;
  QTest::newRow("lock in mode 2") << true << 2 << 1 << kNoLock;
}

void DeleteLockTest::refusals() {
  QFETCH(bool, lock);
  QFETCH(int, mode);
  QFETCH(int, row);
  QFETCH(QString, message);
  Workbench& b = *bench;
  b.ws.intModus = mode;
  b.view.selectedRow = row;
  fillForm();
  // run returns false for a refused command; the lambda picks delete or lock according to the row.
  QVERIFY(!b.run([&] { lock ? b.ws.EntryLockClick() : b.ws.EntryDeleteClick(); }));
  QCOMPARE(b.prompter.shown.size(), 1);
  QCOMPARE(b.prompter.shown[0].kind, Kind::CommandError);
  QCOMPARE(b.prompter.shown[0].text, message);
  QCOMPARE(count(), 3);
  // A sum of 0 over locked shows that no entry got locked.
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT sum(locked) FROM tblTimeEntries")).toInt(), 0);
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Formular"));
}

void DeleteLockTest::deleteAfterConfirmation() {
  Workbench& b = *bench;
  b.ws.intEntryID = ids[1];
  // The selected row decides which entry is deleted; intEntryID points at the same entry here.
  b.view.selectedRow = 1;  // "zwei"
  fillForm();
  QVERIFY(b.run([&] { b.ws.EntryDeleteClick(); }));
  QCOMPARE(b.prompter.shown.size(), 1);
  QCOMPARE(b.prompter.shown[0].kind, Kind::Confirm);
  QCOMPARE(b.prompter.shown[0].text, kQuestion);
  // Enter on the question does not delete: "Nein" is its default button.
  QVERIFY(b.prompter.shown[0].defaultNo);
  QCOMPARE(count(), 2);
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries WHERE id = %1").arg(ids[1])).toInt(), 0);
  // After the delete, the list is read again, and its status shows the two remaining entries.
  QCOMPARE(b.view.statusCount, QStringLiteral("2 Einträge"));
  checkFormEmpty();
  QCOMPARE(b.ws.intModus, int(wmShow));
  QCOMPARE(b.ws.intEntryID, ids[1]);  // kept, also for the deleted entry
}

void DeleteLockTest::declinedQuestionChangesNothing() {
  Workbench& b = *bench;
  b.view.selectedRow = 0;
  // The scripted prompter answers No to the question.
  b.prompter.answers = {false};
  fillForm();
  // A sentinel status text that a refresh would overwrite.
  b.view.statusCount = QStringLiteral("vorher");
  QVERIFY(b.run([&] { b.ws.EntryDeleteClick(); }));
  QCOMPARE(b.prompter.texts(), QStringList({kQuestion}));
  QCOMPARE(count(), 3);
  QCOMPARE(b.ws.lvTimeEntries.count(), 3);
  QCOMPARE(b.view.selectedRow, 0);
  QCOMPARE(b.view.statusCount, QStringLiteral("vorher"));
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Formular"));
}

void DeleteLockTest::lockedEntryCanBeDeleted() {
  Workbench& b = *bench;
  // The entry is locked directly in the database and then refreshed so that the list shows the
  // lock; the delete is not refused because of it.
  b.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 1 WHERE id = %1").arg(ids[2]));
  b.ws.RefreshEntryList();
  QCOMPARE(b.ws.lvTimeEntries.text(0, TimeEntryModel::colLock), QStringLiteral("locked"));
  b.view.selectedRow = 0;
  QVERIFY(b.run([&] { b.ws.EntryDeleteClick(); }));
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries WHERE id = %1").arg(ids[2])).toInt(), 0);
  QCOMPARE(b.view.statusCount, QStringLiteral("2 Einträge"));
}

void DeleteLockTest::lockToggles() {
  Workbench& b = *bench;
  const QString lockedOf = QStringLiteral("SELECT locked FROM tblTimeEntries WHERE id = %1").arg(ids[0]);
  b.view.selectedRow = 2;  // "eins"
  fillForm();
  QVERIFY(b.run([&] { b.ws.EntryLockClick(); }));
  QVERIFY(b.prompter.shown.isEmpty());  // no question
  QCOMPARE(b.db.scalar(lockedOf).toInt(), 1);
  // The list is refreshed: row 2 shows the lock both in its text and in its row state.
  QCOMPARE(b.ws.lvTimeEntries.text(2, TimeEntryModel::colLock), QStringLiteral("locked"));
  QCOMPARE(b.ws.lvTimeEntries.row(2).state, TimeEntryModel::RowState::Locked);
  checkFormEmpty();
  QCOMPARE(b.view.statusCount, QStringLiteral("3 Einträge"));

  // The shown state decides, not the stored one.
  b.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 5 WHERE id = %1").arg(ids[0]));
  // The stored 5 is not 1, yet the row still shows locked, so the click writes 0 and the row then
  // shows -----.
  QVERIFY(b.run([&] { b.ws.EntryLockClick(); }));
  QCOMPARE(b.db.scalar(lockedOf).toInt(), 0);
  QCOMPARE(b.ws.lvTimeEntries.text(2, TimeEntryModel::colLock), QStringLiteral("-----"));
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT sum(locked) FROM tblTimeEntries")).toInt(), 0);
}

void DeleteLockTest::failingStatements_data() {
  QTest::addColumn<bool>("lock");
  QTest::addColumn<QString>("message");
  QTest::newRow("delete") << false << kDeleteFailed;
  QTest::newRow("lock") << true << kLockFailed;
}

// With the connection read-only the statement fails: its message is shown, and
// neither the list nor the form is refreshed.
void DeleteLockTest::failingStatements() {
  QFETCH(bool, lock);
  QFETCH(QString, message);
  Workbench& b = *bench;
  b.view.selectedRow = 0;
  fillForm();
  b.view.statusCount = QStringLiteral("vorher");
  b.db.exec(QStringLiteral("PRAGMA query_only=1"));
  QVERIFY(!b.run([&] { lock ? b.ws.EntryLockClick() : b.ws.EntryDeleteClick(); }));
  // Only the command error carrying the statement's message is shown.
  QCOMPARE(b.prompter.texts(Kind::CommandError), QStringList({message}));
  QCOMPARE(count(), 3);
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT sum(locked) FROM tblTimeEntries")).toInt(), 0);
  QCOMPARE(b.view.statusCount, QStringLiteral("vorher"));
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Formular"));
}

QTEST_MAIN(DeleteLockTest)
#include "tst_deletelock.moc"
