// Server requests run on a worker thread while the command waits: a cancelled
// request ends the command with its transport failure and changes nothing; a
// server command cannot start while one runs; the upload is not cut while its
// server stores what it was sent.
#include <QElapsedTimer>

#include "sync/tests/syncrig.h"
#include "tests/support/deafserver.h"

using kairon::test::DeafServer;
using kairon::test::LoopbackServer;
using kairon::test::SyncRig;
using Kind = kairon::test::ScriptedPrompter::Kind;

namespace kairon {

namespace {

enum class Command { SignIn, Projects, Files, Upload };

const QByteArray kSignInReply = R"({"error":{"state":false},"data":{"token":"neu"}})";
const QByteArray kProjectsReply = R"({"error":{"state":false},"data":[{"id":20,"name":"Neu"}]})";
const QByteArray kFilesReply = R"({"error":{"state":false},"data":[{"id":30,"p":20,"n":"1/26","f":"Neu"}]})";
const QByteArray kUploadReply = R"({"error":{"state":false},"data":{"x":0,"ok":2,"bad":0,"failed":[]}})";
const QString kCancelled = QStringLiteral("Die Verbindung zum Server wurde abgebrochen!");
const QString kTimedOut = QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht!");

QByteArray ReplyFor(Command command) {
  switch (command) {
    case Command::SignIn:
      return kSignInReply;
    case Command::Projects:
      return kProjectsReply;
    case Command::Files:
      return kFilesReply;
    case Command::Upload:
      return kUploadReply;
  }
  return QByteArray();
}

// Signed in, master rows and two pending entries.
void Seed(SyncRig& rig) {
  rig.db.insertPlaceholders();
  rig.db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (12, 'Alt')"));
  rig.db.exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (345, 12, '1', 'A')"));
  rig.db.insertEntry(12, 345, 2, 3, QStringLiteral("Besprechung"), 90, QStringLiteral("2026-01-05"));
  rig.db.insertEntry(12, 345, 2, 3, QStringLiteral("Telefonat"), 15, QStringLiteral("2026-01-06"));
  rig.ws.strToken = QStringLiteral("alt");
}

QString Dump(SyncRig& rig) {
  QString out;
  for (const char* table :
       {"tblConfig", "tblProject", "tblFiles", "tblPractice_Group", "tblActivity", "tblTimeEntries"}) {
    out += QLatin1String(table) + QLatin1Char('\n');
    for (const QVariantList& row :
         rig.db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)))) {
      // What an upload remembers while its outcome is open is checked on its own.
      if (row.value(1).toString() == QLatin1String("uploadpending")) continue;
      for (const QVariant& v : row) out += (v.isNull() ? QStringLiteral("NULL") : v.toString()) + QLatin1Char('|');
      out += QLatin1Char('\n');
    }
  }
  return out;
}

int Pending(SyncRig& rig) {
  return rig.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblTimeEntries WHERE import_yn = 0")).toInt();
}

void Run(SyncRig& rig, Command command) {
  switch (command) {
    case Command::SignIn:
      rig.run([&] { rig.sync.actAuthenticateExecute(); });
      break;
    case Command::Projects:
      rig.run([&] { rig.sync.actGetProjectExecute(); });
      break;
    case Command::Files:
      rig.run([&] { rig.sync.actGetFilesExecute(); });
      break;
    case Command::Upload:
      rig.run([&] { rig.sync.actTransmitExecute(); });
      break;
  }
}

}  // namespace

class TestRequestWait : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::PinGermanLocale(); }

  void cancelEndsTheCommand_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("message");
    QTest::newRow("sign-in") << Command::SignIn << QStringLiteral("Anmeldung am Server ...") << kCancelled;
    QTest::newRow("projects") << Command::Projects << QStringLiteral("Mandate/Mandant werden vom Server geholt ...")
                              << GeneralErrorText(kCancelled);
    QTest::newRow("files") << Command::Files << QStringLiteral("Akten werden vom Server geholt ...")
                           << GeneralErrorText(kCancelled);
    QTest::newRow("upload") << Command::Upload << QStringLiteral("Zeiteinträge werden übertragen ...")
                            << GeneralErrorText(kCancelled +
                                                QStringLiteral("\r\nDer Server hat die Zeiteinträge möglicherweise "
                                                               "schon erhalten."));
  }
  void cancelEndsTheCommand() {
    QFETCH(Command, command);
    QFETCH(QString, activity);
    QFETCH(QString, message);
    SyncRig rig;
    Seed(rig);
    rig.server.enqueue(LoopbackServer::Delayed(ReplyFor(command), 3000));
    rig.login.answer(QStringLiteral("mmeier"), QStringLiteral("geheim"));
    rig.auth.intLoginAttempts = 1;
    rig.busy.cancelAfterMs = 1000;
    const QString before = Dump(rig);

    QElapsedTimer clock;
    clock.start();
    Run(rig, command);
    const qint64 afterCancel = clock.elapsed() - rig.busy.cancelledAtMs;

    QVERIFY(rig.busy.cancelledAtMs >= 1000);
    // Ended by the cancel, well before the server would have answered; how
    // fast a cancel takes effect is measured in the bench.
    QVERIFY2(afterCancel < 1500, qPrintable(QString::number(afterCancel)));
    QCOMPARE(rig.busy.activities, QStringList{activity});
    if (command == Command::SignIn) {
      QCOMPARE(rig.prompter.texts(Kind::Plain), QStringList{message});
      QCOMPARE(rig.auth.intLoginAttempts, 2);
    } else {
      QCOMPARE(rig.prompter.texts(Kind::CommandError), QStringList{message});
    }
    QCOMPARE(rig.prompter.texts(Kind::Info), QStringList());
    QCOMPARE(rig.ws.strToken, QStringLiteral("alt"));
    QCOMPARE(Dump(rig), before);
    QCOMPARE(Pending(rig), 2);
    QCOMPARE(rig.busy.waiting, 0);
    QCOMPARE(rig.server.requests().size(), 1);
    QVERIFY(!rig.sync.commandRunning());
  }

  // Input replayed during the wait starts no server command: no second
  // request, no second question, no login dialog.
  void noSecondCommandWhileOneRuns_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("sign-in") << Command::SignIn;
    QTest::newRow("projects") << Command::Projects;
    QTest::newRow("upload") << Command::Upload;
  }
  void noSecondCommandWhileOneRuns() {
    QFETCH(Command, command);
    SyncRig rig;
    Seed(rig);
    rig.server.enqueue(LoopbackServer::Delayed(ReplyFor(command), 300));
    rig.login.answer(QStringLiteral("mmeier"), QStringLiteral("geheim"));
    rig.login.answer(QStringLiteral("zweiter"), QStringLiteral("versuch"));
    bool runningMeanwhile = false;
    rig.busy.during = [&] {
      runningMeanwhile = rig.sync.commandRunning();
      rig.sync.actTransmitExecute();
      rig.sync.actGetProjectExecute();
      rig.sync.actGetFilesExecute();
      rig.sync.actGetPracticeGroupExecute();
      rig.sync.actGetActivityExecute();
      rig.sync.actAuthenticateExecute();
    };
    Run(rig, command);
    QVERIFY(runningMeanwhile);
    QCOMPARE(rig.server.requests().size(), 1);
    QCOMPARE(rig.busy.activities.size(), 1);
    QCOMPARE(rig.login.users.size(), command == Command::SignIn ? 1 : 0);
    QCOMPARE(rig.prompter.texts(Kind::Confirm).size(), command == Command::Upload ? 1 : 0);
    QCOMPARE(rig.prompter.texts(Kind::CommandError), QStringList());
    // The command itself went through, and the next one runs again.
    if (command == Command::Upload) QCOMPARE(Pending(rig), 0);
    rig.server.enqueue(LoopbackServer::Reply(kProjectsReply));
    QCOMPARE(rig.run([&] { rig.sync.actGetProjectExecute(); }), QString());
    QCOMPARE(rig.server.requests().size(), 2);
  }

  // Whether the server may already hold the entries decides the second line:
  // only an upload whose body went out completely and then got no answer.
  void uploadMayHaveArrived_data() {
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message");
    const QString mayHaveArrived = QStringLiteral("\r\nDer Server hat die Zeiteinträge möglicherweise schon erhalten.");
    // The TLS handshake with a server that never answers: nothing of the body left.
    QTest::newRow("cancelled while connecting") << true << true << GeneralErrorText(kCancelled);
    QTest::newRow("time-out while connecting") << true << false << GeneralErrorText(kTimedOut);
    // The body is there; the server stores and does not answer in time.
    QTest::newRow("cancelled after the body") << false << true << GeneralErrorText(kCancelled + mayHaveArrived);
    QTest::newRow("time-out after the body") << false << false << GeneralErrorText(kTimedOut + mayHaveArrived);
  }
  void uploadMayHaveArrived() {
    QFETCH(bool, tls);
    QFETCH(bool, cancel);
    QFETCH(QString, message);
    SyncRig rig;
    Seed(rig);
    DeafServer deaf;
    if (tls)
      rig.ws.strURL = QString(deaf.url()).replace(QStringLiteral("http:"), QStringLiteral("https:"));
    else
      rig.server.enqueue(LoopbackServer::Delayed(ReplyFor(Command::Upload), 4000));
    if (cancel)
      rig.busy.cancelAfterMs = 1200;
    else
      rig.sync.exchange().settings.totalTimeoutSeconds = 1;
    rig.sync.exchange().settings.connectTimeoutMs = 30000;
    Run(rig, Command::Upload);
    QCOMPARE(rig.prompter.texts(Kind::CommandError), QStringList{message});
    QCOMPARE(Pending(rig), 2);
  }

  // A server that takes no byte of an upload's body: a cancel does not claim
  // the body was sent, and the stall time-out still applies.
  void bodyNotTakenByTheServer() {
    const QByteArray body(32 * 1024 * 1024, 'a');
    const RequestKind upload{QStringLiteral("Zeiteinträge werden übertragen ..."), RequestProgress::Shown::Sent, true};
    {
      DeafServer server;
      test::ScriptedWait wait;
      wait.cancelAfterMs = 800;
      ServerExchange exchange(wait);
      const PostResult r = exchange.PostServerRequest(server.url(), body, upload);
      QVERIFY(!r.ok);
      QVERIFY(r.cancelled);
      QVERIFY(!r.bodySent);
      QCOMPARE(r.text, kCancelled);
      QVERIFY(wait.lastBytes.sent < body.size());
      QCOMPARE(wait.lastBytes.sendTotal, qint64(body.size()));
    }
    {
      DeafServer server;
      test::ScriptedWait wait;
      ServerExchange exchange(wait);
      exchange.settings.stallTimeoutSeconds = 1;
      QElapsedTimer clock;
      clock.start();
      const PostResult r = exchange.PostServerRequest(server.url(), body, upload);
      QCOMPARE(r.text, kTimedOut);
      QVERIFY(!r.cancelled);
      QVERIFY(!r.bodySent);
      // The one-second stall time-out ended it, not the total time-out.
      QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }
  }

  // A server that takes longer than the stall time-out to store an upload
  // does not cut it; the same delay before a download's reply does.
  void storingServerIsWaitedFor_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("completes");
    QTest::newRow("upload") << Command::Upload << true;
    QTest::newRow("projects") << Command::Projects << false;
    QTest::newRow("sign-in") << Command::SignIn << false;
  }
  void storingServerIsWaitedFor() {
    QFETCH(Command, command);
    QFETCH(bool, completes);
    SyncRig rig;
    Seed(rig);
    rig.login.answer(QStringLiteral("mmeier"), QStringLiteral("geheim"));
    rig.sync.exchange().settings.stallTimeoutSeconds = 1;
    rig.server.enqueue(LoopbackServer::Delayed(ReplyFor(command), 2500));
    const QString before = Dump(rig);
    Run(rig, command);
    QCOMPARE(rig.server.requests().size(), 1);
    if (completes) {
      QCOMPARE(rig.prompter.texts(Kind::CommandError), QStringList());
      QCOMPARE(Pending(rig), 0);
      QCOMPARE(rig.prompter.texts(Kind::Info).value(0).section(QStringLiteral("\r\n"), 0, 0),
               QStringLiteral("Übertragung abgeschlossen!"));
      // The wait saw the whole body go out.
      QCOMPARE(rig.busy.lastBytes.sent, qint64(rig.lastBody().size()));
      QCOMPARE(rig.busy.lastBytes.sendTotal, qint64(rig.lastBody().size()));
    } else {
      const QStringList shown =
          command == Command::SignIn ? rig.prompter.texts(Kind::Plain) : rig.prompter.texts(Kind::CommandError);
      QCOMPARE(shown, QStringList{command == Command::SignIn ? kTimedOut : GeneralErrorText(kTimedOut)});
      QCOMPARE(Dump(rig), before);
    }
  }
};

}  // namespace kairon

QTEST_GUILESS_MAIN(kairon::TestRequestWait)
#include "tst_requestwait.moc"
