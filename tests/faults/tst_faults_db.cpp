// The database under faults: locked by a second connection that holds a write
// transaction longer than the busy time-out, and a file that cannot be written.
// Every command shows its own message and leaves every table as it was.
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <optional>

#include "app/startup.h"
#include "tests/faults/faultrig.h"
#include "tests/support/immutableflag.h"
#include "tests/support/loopbackserver.h"

namespace kairon::test {

namespace {

// Compared as is, not through Shown(): the upload's command error is shown without the general
// error wrapping.
const QString kCannotRemember =
    QStringLiteral("Die Übertragung konnte nicht vorgemerkt werden!\r\nEs wurde nichts übertragen.");

const QString kSaveFailed = QStringLiteral("Fehler beim Speichern der Daten!");
const QString kDeleteFailed = QStringLiteral("Zeiteintrag konnte nicht gelöscht werden!");
const QString kLockFailed = QStringLiteral("Sperrstatus des Zeiteintrags konnte nicht geändert werden!");
const QString kMasterDeleteFailed = QStringLiteral("Beim Löschen der Urdaten tratt ein Fehler auf!");
const QString kTokenNotStored = QStringLiteral("Authentifikationskey konnte nicht gesichert werden");

// Bodies served by the loopback server. After the lock is gone, the tests look for "Neu & Co" or
// the file number "1/12" in the dump.
const QByteArray kProjectsReply =
    R"({"error":{"state":false},"data":[{"id":20,"name":"Neu & Co"},{"id":21,"name":"B"}]})";
const QByteArray kFilesReply = R"({"error":{"state":false},"data":[{"id":500,"p":12,"nr":"1/12","name":"Neu"}]})";
// The ok count of 3 matches the three seeded entries.
const QByteArray kUploadReply = R"({"error":{"state":false},"data":{"x":0,"ok":3,"bad":0,"failed":[]}})";
const QByteArray kSignInReply = R"({"error":{"state":false},"data":{"token":"neu"}})";

// A second connection that holds a write transaction until released.
class WriteLockHolder {
 public:
  // Opens a second connection to the same file. BEGIN IMMEDIATE takes the write lock at once, and
  // the no-op UPDATE gives the transaction a real write, so every write from the rig's connection
  // meets a locked database until release.
  explicit WriteLockHolder(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      qFatal("cannot open second connection");
    exec("BEGIN IMMEDIATE");
    exec("UPDATE tblConfig SET fieldtyp = fieldtyp WHERE id = 1");
  }
  ~WriteLockHolder() {
    release();
    sqlite3_close(db_);
  }
  // Can be called more than once: held_ is cleared after the first rollback, so the destructor
  // does not roll back a second time after an explicit release.
  void release() {
    if (held_) exec("ROLLBACK");
    held_ = false;
  }

 private:
  void exec(const char* sql) {
    // Any failure aborts the run, because a holder that did not get the lock would leave the
    // locked cases testing nothing.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("lock holder: %s", sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
  bool held_ = true;
};

// Records a terminate request so readOnlyDatabase can check that start-up did not end the program.
struct FakeApp : IAppControl {
  bool terminated = false;
  void terminate() override { terminated = true; }
  void closeMainWindow() override {}
};

// Returns an empty array when the file cannot be opened.
QByteArray FileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Fills the entry form of a new entry as the user would.
void TypeNewEntry(SyncRig& rig) {
  rig.ws.actNewExecute();
  // "1,5" is German decimal notation, matching the test locale. After edtRealExit it becomes
  // intRealTime 90, which is 1.5 hours in minutes.
  rig.view.texts[FormField::edtReal] = QStringLiteral("1,5");
  // On failure, QVERIFY returns only from this helper, so callers check QTest::currentTestFailed
  // afterwards.
  QVERIFY(rig.ws.edtRealExit());
  // An apostrophe, an umlaut and a CRLF in the note check that the text is stored unchanged.
  rig.view.texts[FormField::memoActivity] = QStringLiteral("Schriftsatz für O'Brien");
  rig.view.texts[FormField::memoNote] = QStringLiteral("Zeile 1\r\nZeile 2");
  // Project 12 is one of the seeded projects.
  rig.view.indexes[FormField::cboxProject] = rig.ws.IndexOfProjectID(QStringLiteral("12"));
}

}  // namespace

class TestFaultsDb : public QObject {
  Q_OBJECT
 private slots:
  // The German locale lets "1,5" parse as one and a half.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Save while locked: its message, nothing written, the form keeps the input;
  // saving again once the lock is gone stores the entry exactly once.
  void lockedSaveKeepsTheFormAndWorksLater() {
    SyncRig rig;
    rig.seed();
    QVERIFY(rig.ws.LoadProjects());
    TypeNewEntry(rig);
    // Stops here if TypeNewEntry failed, because its QVERIFY only returned from the helper.
    if (QTest::currentTestFailed()) return;
    const QMap<FormField, QString> typed = rig.view.texts;
    const QMap<FormField, int> chosen = rig.view.indexes;
    const QString before = DumpTables(rig.db.dm());
    {
      // The lock lives only inside this block; leaving the block rolls back the holder's
      // transaction.
      WriteLockHolder lock(rig.db.path());
      QElapsedTimer clock;
      clock.start();
      // run returns true because the save reports its failure in an error box, not as a command
      // error, so the command still runs to its end.
      QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
      QVERIFY2(clock.elapsed() >= 150, "the save waited for the busy time-out");
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Error), QStringList{kSaveFailed});
      QCOMPARE(DumpTables(rig.db.dm()), before);
      // The form stays in wmNew with its input, so the user can try again without typing it again.
      QCOMPARE(rig.ws.intModus, int(wmNew));
      QCOMPARE(rig.view.texts, typed);
      QCOMPARE(rig.view.indexes, chosen);
      QCOMPARE(rig.ws.intRealTime, 90);
    }
    // The lock is gone now, and the same form is saved again.
    QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
    QVERIFY(rig.prompter.texts(ScriptedPrompter::Kind::Error).isEmpty());
    QCOMPARE(rig.ws.intModus, int(wmShow));
    const auto stored = rig.db.rows(QStringLiteral(
        "SELECT project_id, activity, note, real_time, str_real_time FROM tblTimeEntries WHERE activity LIKE "
        "'Schriftsatz%'"));
    // Exactly one row shows that the failed attempt left nothing behind that the retry could
    // duplicate.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toLongLong(), 12);
    QCOMPARE(stored[0][1].toString(), QStringLiteral("Schriftsatz für O'Brien"));
    QCOMPARE(stored[0][2].toString(), QStringLiteral("Zeile 1\r\nZeile 2"));
    QCOMPARE(stored[0][3].toInt(), 90);
    QCOMPARE(stored[0][4].toString(), QStringLiteral("1,5"));
  }

  void lockedEditSave() {
    SyncRig rig;
    rig.seed();
    // Without showAll the list holds only some entries (in readOnlyDatabase, only the one dated
    // today). With it, row 0 is one of the seeded entries.
    rig.view.showAll = true;
    rig.ws.RefreshEntryList();
    rig.view.selectedRow = 0;
    // The click loads the selected entry into the form before edit mode is switched on.
    QVERIFY(rig.run([&] { rig.ws.lvTimeEntriesClick(); }));
    rig.ws.actSetEditExecute();
    rig.view.texts[FormField::memoActivity] = QStringLiteral("geändert");
    const QString before = DumpTables(rig.db.dm());
    {
      WriteLockHolder lock(rig.db.path());
      QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Error), QStringList{kSaveFailed});
      QCOMPARE(DumpTables(rig.db.dm()), before);
      // After the failed save the workspace stays in wmEdit with the changed text.
      QCOMPARE(rig.ws.intModus, int(wmEdit));
      QCOMPARE(rig.view.texts[FormField::memoActivity], QStringLiteral("geändert"));
    }
    QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
    QCOMPARE(rig.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries WHERE activity = 'geändert'")).toInt(),
             1);
  }

  void lockedDeleteAndLock_data() {
    QTest::addColumn<bool>("deleting");
    QTest::newRow("delete") << true;
    QTest::newRow("lock") << false;
  }
  void lockedDeleteAndLock() {
    QFETCH(bool, deleting);
    SyncRig rig;
    rig.seed();
    rig.view.showAll = true;
    rig.ws.RefreshEntryList();
    // Which seeded entry is in row 1 does not matter, because only the dump is compared.
    rig.view.selectedRow = 1;
    auto command = [&] { deleting ? rig.ws.EntryDeleteClick() : rig.ws.EntryLockClick(); };
    const QString before = DumpTables(rig.db.dm());
    {
      WriteLockHolder lock(rig.db.path());
      // Delete and lock report their failure as a command error, so run returns false while the
      // lock is held.
      QVERIFY(!rig.run(command));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::CommandError),
               QStringList{Shown(deleting ? kDeleteFailed : kLockFailed)});
      QCOMPARE(DumpTables(rig.db.dm()), before);
    }
    QVERIFY(rig.run(command));
    // Once the lock is gone the same command changes a table, which shows the earlier equality
    // came from the lock.
    QVERIFY(DumpTables(rig.db.dm()) != before);
  }

  void lockedDownload_data() {
    QTest::addColumn<int>("table");
    QTest::newRow("projects") << 0;
    QTest::newRow("files") << 1;
  }
  void lockedDownload() {
    QFETCH(int, table);
    LoopbackServer server;
    // Every request gets this one body.
    server.setDefault(LoopbackServer::Reply(table == 0 ? kProjectsReply : kFilesReply));
    SyncRig rig(server.url());
    rig.seed();
    rig.signIn();
    auto command = [&] { table == 0 ? rig.sync.actGetProjectExecute() : rig.sync.actGetFilesExecute(); };
    const QString before = DumpTables(rig.db.dm());
    {
      WriteLockHolder lock(rig.db.path());
      // The first write the download makes is removing the old master rows, so the lock shows up
      // as kMasterDeleteFailed.
      QVERIFY(!rig.run(command));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::CommandError), QStringList{Shown(kMasterDeleteFailed)});
      QCOMPARE(DumpTables(rig.db.dm()), before);
      // The wait cursor is back to normal even though the command ended in an error.
      QCOMPARE(rig.busy.waiting, 0);
    }
    QVERIFY(rig.run(command));
    const QString after = DumpTables(rig.db.dm());
    QVERIFY(after != before);
    // DumpTable hex-encodes text, so the expected value is searched for in hex as well.
    QVERIFY(after.contains(QString::fromLatin1(QByteArray(table == 0 ? "Neu & Co" : "1/12").toHex())));
  }

  // Locked before the upload: what goes out cannot be remembered, so nothing
  // goes out (entries that could not be marked would be sent twice).
  void lockedUpload() {
    LoopbackServer server;
    server.setDefault(LoopbackServer::Reply(kUploadReply));
    SyncRig rig(server.url());
    rig.seed();
    const QString before = DumpTables(rig.db.dm());
    {
      WriteLockHolder lock(rig.db.path());
      // The upload first records what it is about to send. That write fails under the lock, so no
      // request is made.
      QVERIFY(!rig.run([&] { rig.sync.actTransmitExecute(); }));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::CommandError), QStringList{kCannotRemember});
      QCOMPARE(server.requests().size(), 0);
      QCOMPARE(DumpTables(rig.db.dm()), before);
    }
    QVERIFY(rig.run([&] { rig.sync.actTransmitExecute(); }));
    // After the lock is gone, all three seeded entries are marked as sent.
    QCOMPARE(rig.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries WHERE import_yn = 1")).toInt(), 3);
  }

  // Locked while the server stores: each entry reports it could not be
  // marked, all stay pending and unchanged, and they stay remembered, so the
  // next upload asks before sending them again.
  void lockedUploadMarking() {
    LoopbackServer server;
    server.setDefault(LoopbackServer::Reply(kUploadReply));
    SyncRig rig(server.url());
    rig.seed();
    const QString before = DumpTables(rig.db.dm());
    {
      std::optional<WriteLockHolder> lock;
      // busy.during runs once while the upload request waits, so the lock is taken after the
      // upload was recorded and before the reply is handled.
      rig.busy.during = [&] { lock.emplace(rig.db.path()); };
      // run returns true because the per-entry failures are shown as plain messages, not as a
      // command error.
      QVERIFY(rig.run([&] { rig.sync.actTransmitExecute(); }));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Plain),
               (QStringList{QStringLiteral("ID= 1 konnte nicht gespeichert werden!"),
                            QStringLiteral("ID= 2 konnte nicht gespeichert werden!"),
                            QStringLiteral("ID= 3 konnte nicht gespeichert werden!")}));
      // The record of the open upload does not show here, because DumpTable leaves out that
      // tblConfig row.
      QCOMPARE(DumpTables(rig.db.dm()), before);
    }
    // The scripted prompter answers the next choice with button index 1.
    rig.prompter.choices = {1};  // "Als übertragen markieren": nothing is left to send then
    // Once the entries are marked as sent nothing is left to upload, so the command ends with a
    // command error and sends no second request.
    QVERIFY(!rig.run([&] { rig.sync.actTransmitExecute(); }));
    QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Choice).size(), 1);
    QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::CommandError),
             QStringList{QStringLiteral("Es sind zurzeit keine Zeiteinträge zum Übertragen vorhanden!")});
    QCOMPARE(server.requests().size(), 1);
    // Choosing to mark them sets import_yn on all three entries without sending them again.
    QCOMPARE(rig.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries WHERE import_yn = 1")).toInt(), 3);
  }

  void lockedSignIn() {
    LoopbackServer server;
    server.setDefault(LoopbackServer::Reply(kSignInReply));
    SyncRig rig(server.url());
    rig.seed();
    // The old token "alt" is stored first, so the test can check that a failed sign-in keeps it.
    rig.signIn(QStringLiteral("alt"));
    const QString before = DumpTables(rig.db.dm());
    {
      WriteLockHolder lock(rig.db.path());
      QVERIFY(!rig.run([&] { rig.sync.actAuthenticateExecute(); }));
      QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::CommandError), QStringList{Shown(kTokenNotStored)});
      QCOMPARE(DumpTables(rig.db.dm()), before);
      // The window's token is empty after the failed sign-in, while row 101 keeps "alt", since the
      // dump is unchanged.
      QVERIFY(rig.ws.strToken.isEmpty());
    }
    QVERIFY(rig.run([&] { rig.sync.actAuthenticateExecute(); }));
    // "neu" is the token in kSignInReply.
    QCOMPARE(rig.ws.strToken, QStringLiteral("neu"));
  }

  // A file that cannot be written: the start-up runs and lists the entries;
  // every write shows its message; the file is not changed by a single byte.
  void readOnlyDatabase() {
    LoopbackServer server;
    SyncRig rig(server.url());
    rig.seed();
    rig.signIn(QStringLiteral("tok"));
    // An entry dated today, so the start-up list, which does not show every entry, has exactly one
    // row.
    rig.db.insertEntry(12, 345, 2, 3, QStringLiteral("Heute"), 60, SqlDayText(QDate::currentDate()));
    // Closed before hashing so the file's bytes are final and start-up opens the file again.
    rig.db.dm().Close();
    const QString path = rig.db.path();
    const QByteArray hashBefore = FileHash(path);

    // ImmutableFlag tries to make the file unchangeable at the file-system level; active() tells
    // whether that worked.
    ImmutableFlag immutable(path);
    FakeApp app;
    Startup startup(rig.db.dm(), rig.ws, rig.auth, rig.prompter, app);
    // The start-up's sign-in hook is the real sync command. login.asked staying 0 shows the stored
    // token made it unnecessary.
    startup.authenticate = [&] { rig.sync.actAuthenticateExecute(); };
    QVERIFY(startup.FormCreate(path));
    if (immutable.active()) {
      qInfo("read-only by the immutable flag (chattr +i) on the file");
    } else {
      // Without the right to set the flag: the connection itself refuses writes.
      qInfo("immutable flag not available here: read-only by PRAGMA query_only on the connection");
      // query_only makes this connection refuse writes, in place of the flag.
      QVERIFY(sqlite3_exec(rig.db.dm().handle(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr) == SQLITE_OK);
    }
    // One timer tick advances start-up, which must reach Ready without terminating the app.
    startup.Timer1Timer();
    QCOMPARE(startup.state(), Startup::State::Ready);
    QVERIFY(!app.terminated);
    QCOMPARE(rig.login.asked, 0);
    QCOMPARE(rig.ws.lvTimeEntries.count(), 1);
    QCOMPARE(rig.ws.strToken, QStringLiteral("tok"));
    rig.view.showAll = true;
    rig.ws.RefreshEntryList();
    // Four rows: the three seeded entries plus the one dated today.
    QCOMPARE(rig.ws.lvTimeEntries.count(), 4);
    // Every case below is compared with this dump, taken after start-up.
    const QString before = DumpTables(rig.db.dm());

    // New entry.
    TypeNewEntry(rig);
    QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
    QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Error), QStringList{kSaveFailed});
    // After the failed save the form is still in wmNew. Cancelling returns to wmShow for the next
    // step.
    QCOMPARE(rig.ws.intModus, int(wmNew));
    rig.ws.actCancelExecute();
    // Edit.
    rig.view.selectedRow = 0;
    QVERIFY(rig.run([&] { rig.ws.lvTimeEntriesClick(); }));
    rig.ws.actSetEditExecute();
    QVERIFY(rig.run([&] { rig.ws.actSaveExecute(); }));
    QCOMPARE(rig.prompter.texts(ScriptedPrompter::Kind::Error), QStringList{kSaveFailed});
    rig.ws.actCancelExecute();
    QCOMPARE(rig.ws.intModus, int(wmShow));

    // A case holds a command, the body to serve, the kind of message to read and the exact texts
    // expected. An empty body keeps the server's previous handler.
    struct Case {
      const char* name;
      std::function<void()> command;
      QByteArray reply;
      ScriptedPrompter::Kind kind;
      QStringList expected;
    };
    const QList<Case> cases{
        {"delete",
         [&] { rig.ws.EntryDeleteClick(); },
         {},
         ScriptedPrompter::Kind::CommandError,
         {Shown(kDeleteFailed)}},
        {"lock", [&] { rig.ws.EntryLockClick(); }, {}, ScriptedPrompter::Kind::CommandError, {Shown(kLockFailed)}},
        {"projects",
         [&] { rig.sync.actGetProjectExecute(); },
         kProjectsReply,
         ScriptedPrompter::Kind::CommandError,
         {Shown(kMasterDeleteFailed)}},
        {"files",
         [&] { rig.sync.actGetFilesExecute(); },
         kFilesReply,
         ScriptedPrompter::Kind::CommandError,
         {Shown(kMasterDeleteFailed)}},
        // Nothing goes out that could not be marked as sent afterwards.
        {"upload",
         [&] { rig.sync.actTransmitExecute(); },
         kUploadReply,
         ScriptedPrompter::Kind::CommandError,
         {kCannotRemember}},
        {"sign-in",
         [&] { rig.sync.actAuthenticateExecute(); },
         kSignInReply,
         ScriptedPrompter::Kind::CommandError,
         {Shown(kTokenNotStored)}},
    };
    for (const Case& c : cases) {
      // The delete and lock cases have no body, because they never reach the server.
      if (!c.reply.isEmpty()) server.setDefault(LoopbackServer::Reply(c.reply));
      rig.view.selectedRow = 0;
      // The return value of run is not checked; only the message and the unchanged dump are.
      rig.run(c.command);
      // The case name is the failure text, so a failing case can be identified.
      QVERIFY2(rig.prompter.texts(c.kind) == c.expected, c.name);
      QVERIFY2(DumpTables(rig.db.dm()) == before, c.name);
    }
    rig.db.dm().Close();
    // Without the flag the file is still writable at the file-system level, so the bytes are
    // checked only when the flag was active.
    if (immutable.active()) QCOMPARE(FileHash(path), hashBefore);
  }
};

}  // namespace kairon::test

QTEST_GUILESS_MAIN(kairon::test::TestFaultsDb)
#include "tst_faults_db.moc"
