/*
 * Tests Startup against a fixture database, using a fake view, a scripted prompter and FakeApp,
 * which counts terminate calls and acts out the window's close check. Harness links the workspace
 * and the start-up to the fixture's data module. Its helpers then run FormCreate, fill the master
 * data or store an encoded token. The tests cover the path beside the program, missing, damaged
 * and locked databases with restore from a daily copy, faulty configuration, the sign-in loop,
 * empty master data, the close check and exit. Most tests call FormCreate and then Timer1Timer, in
 * the same order the program uses.
 */
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/startup.h"
#include "common/errors.h"
#include "common/global.h"
#include "store/backup.h"
#include "store/dmMain.h"
#include "sync/session.h"
#include "tests/support/fakemainview.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/tempdatabase.h"
#include "workspace/workspace.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// A copy of the start-up message; the tests compare texts exactly.
const QString kNoConfig = QStringLiteral("Konfiguration konnte nicht ausgelesen werden!\r\nProgramm wird beendet!");

// Acts as the application: each terminate is counted, and a close request closes only when
// closeQuery returns true.
struct FakeApp : IAppControl {
  int terminated = 0;
  int closeRequests = 0;
  bool closed = false;
  std::function<bool()> closeQuery;
  void terminate() override { ++terminated; }
  void closeMainWindow() override {
    ++closeRequests;
    // With no closeQuery set, a close request never closes.
    if (closeQuery && closeQuery()) closed = true;
  }
};

// One start-up against a fixture database; the database layer of the
// fixture is reused as the program's connection.
struct Harness {
  TempDatabase db;
  FakeMainView view;
  ScriptedPrompter prompter;
  FakeApp app;
  AuthSession auth;
  // ws and startup are declared after db, prompter, view, auth and app, because members are built
  // in declaration order and db.dm() is called here.
  TimeWorkspace ws{db.dm(), prompter, view};
  Startup startup{db.dm(), ws, auth, prompter, app};
  int authCalls = 0;

  Harness() {
    // The lambda captures this, so a Harness must stay where it was built.
    app.closeQuery = [this] { return startup.FormCloseQuery(); };
  }
  void create() { QVERIFY(startup.FormCreate(db.path())); }
  void fillMasterData() {
    // Placeholders plus one project, which gives the project list the two entries
    // storedTokenSkipsSignIn expects.
    db.insertPlaceholders();
    db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (1, 'Alpha')"));
  }
  void setToken(const QString& token) {
    // The token is stored encoded in row 101, the row the start-up step decodes as the authkey;
    // badStoredTokenStopsHalfWay writes the same row.
    db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE id = 101").arg(EncodeDecimalText(token)));
  }
};

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private slots:
  // A fixed German locale makes texts that depend on the locale the same on every machine.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // The rows cover a name without an extension, one with ".exe", and a dot in a folder name that
  // must stay.
  void databasePathBesideProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("database");
    QTest::newRow("no extension") << QStringLiteral("/opt/kairon/kairon") << QStringLiteral("/opt/kairon/kairon.db3");
    QTest::newRow("exe") << QStringLiteral("/x/X.exe") << QStringLiteral("/x/X.db3");
    QTest::newRow("dotted folder") << QStringLiteral("/a.b/kairon") << QStringLiteral("/a.b/kairon.db3");
  }
  void databasePathBesideProgram() {
    QFETCH(QString, program);
    QFETCH(QString, database);
    QCOMPARE(Startup::DatabasePathFor(program), database);
  }

  // The data module has no file. isFile is false, so the damage check is skipped, and Open fails
  // without creating the file.
  void missingDatabaseEndsWithoutCreatingIt() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kairon.db3"));
    TDataModuleMain dm;
    FakeMainView view;
    ScriptedPrompter prompter;
    FakeApp app;
    AuthSession auth;
    TimeWorkspace ws(dm, prompter, view);
    Startup startup(dm, ws, auth, prompter, app);
    QVERIFY(!startup.FormCreate(path));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].kind, Kind::Error);
    QCOMPARE(prompter.shown[0].text,
             QStringLiteral("Lokale Datenbank wurde nicht gefunden!\r\nProgramm wird beendet!"));
    QCOMPARE(app.terminated, 1);
    QVERIFY(!QFileInfo::exists(path));
    // The start-up step never runs after a failed creation.
    startup.Timer1Timer();
    QCOMPARE(prompter.shown.size(), 1);
  }

  void createSetsUpTheWindowState() {
    Harness h;
    // Show-all and edit mode are set first, to prove that FormCreate resets them.
    h.view.showAll = true;
    h.ws.intModus = wmEdit;
    h.create();
    QCOMPARE(h.ws.dtDatum, QDate::currentDate());
    QVERIFY(!h.view.showAll);
    QCOMPARE(h.ws.intModus, int(wmShow));
    QCOMPARE(h.ws.intEntryID, qint64(-1));
    // The label and command states come from SetWorkMode(wmShow).
    QCOMPARE(h.view.modeLabel, QStringLiteral("ZEIGEN"));
    QVERIFY(h.view.enabled[ModeCommand::New]);
    QVERIFY(!h.view.enabled[ModeCommand::Save]);
    QCOMPARE(h.startup.state(), Startup::State::Waiting);
  }

  // Each row leaves the URL empty after the loop: no table rows, an empty value, no url row, a
  // name that differs in case, a name with a trailing blank, or a later empty url row overwriting
  // row 1.
  void faultyConfigurationEnds_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("empty tblConfig") << QStringLiteral("DELETE FROM tblConfig");
    QTest::newRow("empty url") << QStringLiteral("UPDATE tblConfig SET fieldvalue = '' WHERE fielddesc = 'url'");
    QTest::newRow("only authkey") << QStringLiteral("DELETE FROM tblConfig WHERE fielddesc = 'url'");
    QTest::newRow("url name differs in case") << QStringLiteral("UPDATE tblConfig SET fielddesc = 'URL' WHERE id = 1");
    QTest::newRow("url name with blank") << QStringLiteral("UPDATE tblConfig SET fielddesc = 'url ' WHERE id = 1");
    QTest::newRow("later url row empty") << QStringLiteral(
        "INSERT INTO tblConfig (id, fielddesc, fieldvalue) VALUES (200, 'url', '')");
  }
  // Each case must show only the configuration error, terminate once and leave the ribbon page at
  // 0.
  void faultyConfigurationEnds() {
    QFETCH(QString, setup);
    Harness h;
    h.db.exec(setup);
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.prompter.texts(), QStringList{kNoConfig});
    QCOMPARE(h.prompter.shown[0].kind, Kind::Error);
    QCOMPARE(h.app.terminated, 1);
    QCOMPARE(h.startup.state(), Startup::State::Ending);
    QCOMPARE(h.view.ribbonPage, 0);
    // The program ends without asking, whatever the mode.
    h.ws.intModus = wmNew;
    QVERIFY(h.startup.FormCloseQuery());
  }

  // An upload whose outcome stayed open shows in the status bar at start-up, with no box.
  void openUploadShownAtStartUp() {
    // An uploadpending configuration row naming one entry. The start-up still reaches Ready and
    // reports it only in the status bar.
    Harness h;
    h.fillMasterData();
    h.setToken(QStringLiteral("tok"));
    const qint64 id = h.db.insertEntry(1, 1, 1, 1, QStringLiteral("a"), 30, QStringLiteral("2026-12-01"));
    h.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES ('uploadpending', "
                             "'2026-12-01T10:00:00Z;%1', 'string')")
                  .arg(id));
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.startup.state(), Startup::State::Ready);
    QCOMPARE(h.view.statusOpenUpload, QStringLiteral("Übertragung offen: 1 Zeiteinträge"));
    QCOMPARE(h.prompter.shown.size(), 0);
  }

  // The extra url row is read after the fixture's, so its value is the URL that remains.
  void laterUrlRowWins() {
    Harness h;
    h.db.exec(QStringLiteral("INSERT INTO tblConfig (id, fielddesc, fieldvalue) VALUES (5, 'url', 'https://zweite/')"));
    h.fillMasterData();
    h.setToken(QStringLiteral("tok"));
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.ws.strURL, QStringLiteral("https://zweite/"));
    QCOMPARE(h.startup.state(), Startup::State::Ready);
  }

  // A token with "&" survives the encode and decode round trip, and a stored token means
  // authenticate is never called.
  void storedTokenSkipsSignIn() {
    Harness h;
    h.fillMasterData();
    h.setToken(QStringLiteral("abc&123"));
    h.startup.authenticate = [&] { ++h.authCalls; };
    h.create();
    QCOMPARE(h.view.ribbonPage, 0);
    h.startup.Timer1Timer();
    QCOMPARE(h.authCalls, 0);
    QCOMPARE(h.ws.strToken, QStringLiteral("abc&123"));
    QCOMPARE(h.prompter.shown.size(), 0);
    QCOMPARE(h.view.ribbonPage, 1);
    QCOMPARE(h.view.startPanelShownCount, 1);
    QVERIFY(!h.view.startPanelVisible);
    QCOMPARE(h.ws.lbProjectID.count(), 2);
    QCOMPARE(h.view.dateLabel.right(10), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(h.view.statusCount, QStringLiteral("0 Einträge"));
    QCOMPARE(h.startup.state(), Startup::State::Ready);
    // The step runs once only.
    h.startup.Timer1Timer();
    QCOMPARE(h.view.startPanelShownCount, 1);
  }

  // Setting the counter to 4 stops the loop after one call; the program ends with no message.
  void cancelledSignInEndsSilently() {
    Harness h;
    h.fillMasterData();
    h.startup.authenticate = [&] {
      ++h.authCalls;
      h.auth.intLoginAttempts = 4;  // a cancelled dialog
    };
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.authCalls, 1);
    QCOMPARE(h.prompter.shown.size(), 0);
    QCOMPARE(h.app.terminated, 1);
    QCOMPARE(h.view.startPanelShownCount, 0);
  }

  // Each call increases the counter, so the calls see 1, 2 and 3, and the loop ends after three
  // rounds with no token.
  void signInLoopStopsAfterThreeAttempts() {
    Harness h;
    h.fillMasterData();
    QList<int> countersSeen;
    h.startup.authenticate = [&] {
      countersSeen << h.auth.intLoginAttempts;
      ++h.auth.intLoginAttempts;  // a confirmed dialog whose request failed
    };
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(countersSeen, (QList<int>{1, 2, 3}));
    QCOMPARE(h.app.terminated, 1);
  }

  // Trace: the first call makes the counter 2; the second makes it 3 and sets the token, so the
  // loop stops after two calls.
  void signInSucceedsOnSecondAttempt() {
    Harness h;
    h.fillMasterData();
    h.startup.authenticate = [&] {
      ++h.auth.intLoginAttempts;
      if (h.auth.intLoginAttempts == 3) h.ws.strToken = QStringLiteral("neu");
    };
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.auth.intLoginAttempts, 3);
    QCOMPARE(h.app.terminated, 0);
    QCOMPARE(h.startup.state(), Startup::State::Ready);
    QCOMPARE(h.view.ribbonPage, 1);
  }

  // RunCommand reports the CommandError as that kind, with a period added to its text. Nothing is
  // loaded, and the close check passes because the mode is still show.
  void signInErrorStopsHalfWay() {
    Harness h;
    h.fillMasterData();
    h.startup.authenticate = [&] {
      ++h.auth.intLoginAttempts;
      throw CommandError(QStringLiteral("Fehler: 1 - abgelehnt"));
    };
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.prompter.texts(Kind::CommandError), QStringList{QStringLiteral("Fehler: 1 - abgelehnt.")});
    QCOMPARE(h.startup.state(), Startup::State::StoppedHalfWay);
    QCOMPARE(h.app.terminated, 0);
    QCOMPARE(h.view.ribbonPage, 0);
    QCOMPARE(h.ws.lbProjectID.count(), 0);
    QVERIFY(h.startup.FormCloseQuery());
  }

  // "06X" cannot be decoded, so the step throws while reading the configuration, before any
  // sign-in, and stops half-way.
  void badStoredTokenStopsHalfWay() {
    Harness h;
    h.fillMasterData();
    h.db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = '06X' WHERE id = 101"));
    h.startup.authenticate = [&] { ++h.authCalls; };
    h.create();
    h.startup.Timer1Timer();
    QCOMPARE(h.authCalls, 0);
    QCOMPARE(h.prompter.shown.size(), 1);
    QCOMPARE(h.prompter.shown[0].kind, Kind::CommandError);
    QVERIFY(h.prompter.shown[0].text.contains(QStringLiteral("06X")));
    QCOMPARE(h.startup.state(), Startup::State::StoppedHalfWay);
    QCOMPARE(h.view.ribbonPage, 0);
  }

  // A damaged file at start-up: said so in German, naming the file; with a
  // sound copy, "Ja" moves the damaged file aside and starts from the copy.
  void damagedFile_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("answer");  // -1: no copy there; 0 "Nein"; 1 "Ja"
    const QList<std::pair<QString, QString>> kinds{
        {QStringLiteral("cut"), QStringLiteral("Die Datei ist unvollständig oder beschädigt.")},
        {QStringLiteral("text"), QStringLiteral("Die Datei ist keine Datenbank.")},
        {QStringLiteral("drop table"), QStringLiteral("Die Tabelle tblActivity fehlt.")},
        {QStringLiteral("drop column"), QStringLiteral("In der Tabelle tblTimeEntries fehlt die Spalte note.")},
        {QStringLiteral("garbage"), QStringLiteral("Die Prüfung meldet: ")}};
    for (const auto& [damage, what] : kinds)
      for (int answer : {-1, 0, 1})
        QTest::newRow(qPrintable(damage + QLatin1String(answer < 0 ? ", no copy"
                                                        : answer   ? ", Ja"
                                                                   : ", Nein")))
            << damage << what << answer;
  }
  void damagedFile() {
    QFETCH(QString, damage);
    QFETCH(QString, what);
    QFETCH(int, answer);
    Harness h;
    h.fillMasterData();
    h.setToken(QStringLiteral("tok"));
    h.db.insertEntry(1, 1, 1, 1, QStringLiteral("gesichert"), 30, QStringLiteral("2026-12-01"));
    const QString path = h.db.path();
    // A daily copy dated yesterday is taken before any damage, so it passes the check and holds
    // the entry "gesichert".
    if (answer >= 0) QCOMPARE(backup::RunDailyCopy(path, QDate::currentDate().addDays(-1)), QString());
    if (damage == QLatin1String("drop table")) h.db.exec(QStringLiteral("DROP TABLE tblActivity"));
    if (damage == QLatin1String("drop column")) {
      h.db.exec(QStringLiteral("DROP INDEX idx_tblTimeEntries_list"));
      h.db.exec(QStringLiteral("ALTER TABLE tblTimeEntries DROP COLUMN note"));
    }
    if (damage == QLatin1String("cut") || damage == QLatin1String("garbage")) {
      // 300 rows of 400 characters grow the file before the byte-level kinds of damage.
      h.db.exec(QStringLiteral("BEGIN"));
      for (int i = 0; i < 300; ++i)
        h.db.exec(QStringLiteral("INSERT INTO tblTimeEntries (activity, note) VALUES ('x', '%1')")
                      .arg(QString(400, QLatin1Char('n'))));
      h.db.exec(QStringLiteral("COMMIT"));
    }
    // The connection is closed before DamageFile changes the file's bytes.
    h.db.dm().Close();
    QVERIFY(DamageFile(path, damage, "Dies ist keine Datenbank.\n"));
    // The damaged bytes are kept, to be compared later with the file moved aside.
    const QByteArray damaged = [&] {
      QFile d(path);
      return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }();
    // The answer is scripted only when a copy exists, because only then is a question asked.
    if (answer >= 0) h.prompter.answers = {answer == 1};

    const bool started = h.startup.FormCreate(path);
    const QString head = QStringLiteral("Die lokale Datenbank ist beschädigt: ") + QDir::toNativeSeparators(path) +
                         QStringLiteral("\r\n");
    QVERIFY(!h.prompter.shown.isEmpty());
    const QString shown = h.prompter.shown[0].text;
    QVERIFY2(shown.startsWith(head + what), qPrintable(shown));
    if (answer < 0) {
      QCOMPARE(h.prompter.shown[0].kind, Kind::Error);
      QVERIFY(shown.endsWith(QStringLiteral("\r\nProgramm wird beendet!")));
    } else {
      QCOMPARE(h.prompter.shown[0].kind, Kind::Confirm);
      QVERIFY(shown.contains(QStringLiteral("Soll die neueste Sicherung vom ") +
                             QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))));
    }
    QCOMPARE(started, answer == 1);
    // Every outcome other than "Ja" ends the program exactly once.
    QCOMPARE(h.app.terminated, answer == 1 ? 0 : 1);
    const QStringList aside =
        QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*-beschaedigt-*.db3")}, QDir::Files);
    // Without "Ja", no file is moved aside and the damaged file stays in place.
    if (answer != 1) {
      QCOMPARE(aside, QStringList());
      return;
    }
    // Started from the copy; the damaged file kept aside, byte for byte.
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).absoluteDir().filePath(aside[0]));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    // The restored file passes the check and holds the entry from the copy, and one info message
    // names the file moved aside.
    QCOMPARE(backup::CheckFile(path), QString());
    QCOMPARE(h.db.scalar(QStringLiteral("SELECT activity FROM tblTimeEntries")).toString(),
             QStringLiteral("gesichert"));
    QCOMPARE(h.prompter.texts(Kind::Info).size(), 1);
  }

  // A file without a table the program uses is damaged: said so, in German, at once.
  void missingConfigTableIsDamage() {
    Harness h;
    // A missing table is found by the damage check before opening; with no daily copy, the program
    // ends.
    h.db.exec(QStringLiteral("DROP TABLE tblConfig"));
    QVERIFY(!h.startup.FormCreate(h.db.path()));
    QCOMPARE(
        h.prompter.texts(Kind::Error),
        QStringList{QStringLiteral("Die lokale Datenbank ist beschädigt: ") + QDir::toNativeSeparators(h.db.path()) +
                    QStringLiteral("\r\nDie Tabelle tblConfig fehlt.\r\nProgramm wird beendet!")});
    QCOMPARE(h.app.terminated, 1);
  }

  // Another program holds the file locked: it is there and it is a database,
  // so the program does not end as if it were missing. The first statement
  // fails with the lock, shown in the general error display.
  void lockedDatabaseStopsHalfWay() {
    // A second connection holds an exclusive transaction. With a 50 ms busy timeout, the first
    // query of the step fails quickly instead of the test waiting.
    Harness h;
    h.setToken(QStringLiteral("t"));
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(h.db.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    h.db.dm().setBusyTimeoutMs(50);
    const bool created = h.startup.FormCreate(h.db.path());
    h.startup.Timer1Timer();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // FormCreate succeeds under the lock; the lock is reported as a command error, not as a
    // missing database.
    QVERIFY(created);
    QCOMPARE(h.app.terminated, 0);
    QCOMPARE(h.prompter.texts(Kind::Error), QStringList());
    QCOMPARE(h.prompter.texts(Kind::CommandError), QStringList{QStringLiteral("database is locked.")});
    QCOMPARE(h.startup.state(), Startup::State::StoppedHalfWay);
    QCOMPARE(h.view.ribbonPage, 0);
  }

  // With no master data, all four loads fail and four info messages appear in order, yet the state
  // still reaches Ready.
  void emptyMasterTablesGiveFourMessagesInOrder() {
    Harness h;
    h.setToken(QStringLiteral("t"));
    h.create();
    h.startup.Timer1Timer();
    const QString tail = QStringLiteral(" lokal gefunden werden!\r\nAktualisieren Sie Ihre Daten mit dem Server!");
    QCOMPARE(h.prompter.texts(Kind::Info), (QStringList{QStringLiteral("Es konnten keine Mandate/Mandaten") + tail,
                                                        QStringLiteral("Es konnten keine Akten") + tail,
                                                        QStringLiteral("Es konnten keine Aktivitäten") + tail,
                                                        QStringLiteral("Es konnten keine PracticeGroups") + tail}));
    QCOMPARE(h.prompter.shown.size(), 4);
    QCOMPARE(h.startup.state(), Startup::State::Ready);
    QCOMPARE(h.view.ribbonPage, 1);
  }

  // In show mode the window closes without a question; in new or edit mode it asks and closes only
  // on "Ja".
  void closeCheck_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::newRow("show") << int(wmShow) << false << false << true;
    QTest::newRow("new, no") << int(wmNew) << false << true << false;
    QTest::newRow("new, yes") << int(wmNew) << true << true << true;
    QTest::newRow("edit, no") << int(wmEdit) << false << true << false;
    QTest::newRow("edit, yes") << int(wmEdit) << true << true << true;
  }
  void closeCheck() {
    QFETCH(int, mode);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    Harness h;
    h.create();
    h.ws.intModus = mode;
    // The answer is scripted for every row and is simply left unused in show mode.
    h.prompter.answers = {answer};
    QCOMPARE(h.startup.FormCloseQuery(), closes);
    QCOMPARE(h.prompter.texts(Kind::Confirm).size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(h.prompter.texts(Kind::Confirm)[0],
               QStringLiteral("Daten sind noch nicht gespeichert!\r\nWollen Sie das Programm beenden?"));
      // Enter keeps the program open: "Nein" is the default button.
      QVERIFY(h.prompter.shown[0].defaultNo);
    }
  }

  void exitRefusedKeepsEditMode() {
    Harness h;
    h.create();
    // Unsaved memo text, so the test can check that a refused exit keeps it.
    h.view.texts[FormField::memoActivity] = QStringLiteral("ungespeichert");
    h.ws.intModus = wmEdit;
    h.ws.SetWorkMode(wmEdit);
    // The label is cleared here, so it can only be "BEARBEITEN" again if actExitExecute applies
    // the mode anew.
    h.view.modeLabel.clear();
    h.prompter.answers = {false};
    h.startup.actExitExecute();
    QCOMPARE(h.app.closeRequests, 1);
    QVERIFY(!h.app.closed);
    QCOMPARE(h.ws.intModus, int(wmEdit));
    QCOMPARE(h.view.modeLabel, QStringLiteral("BEARBEITEN"));
    QVERIFY(h.view.enabled[ModeCommand::Save]);
    QVERIFY(!h.view.enabled[ModeCommand::New]);
    QCOMPARE(h.view.texts[FormField::memoActivity], QStringLiteral("ungespeichert"));
  }
};

// Runs with a QCoreApplication; the view is a fake, so no widgets are needed.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
