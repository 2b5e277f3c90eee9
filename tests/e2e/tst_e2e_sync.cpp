// End to end: sign in at the reference server, fetch the master data, record
// an entry through the workspace, upload it, and find it in the server's own
// database.
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/prompter.h"
#include "sync/serversync.h"
#include "sync/session.h"
#include "tests/support/fakemainview.h"
#include "tests/support/refserverprocess.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/testcert.h"
#include "workspace/workspace.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Stands in for the user at the sign-in dialog and always accepts with the name and password demo.
// The server row checked further down carries this login as its user.
struct DemoLogin : ILoginPrompt {
  Result ask(const QString&, const QString&) override { return {true, QStringLiteral("demo"), QStringLiteral("demo")}; }
};

// The reference server as a child process on a port it picks itself.
class RefServer : public RefServerProcess {
 public:
  // The extra arguments go to the server program unchanged; the https test passes --cert and --key
  // through here. An empty url() is taken as a sign that the server did not start.
  explicit RefServer(const QString& dbPath, const QStringList& extra = {})
      : RefServerProcess(QStringLiteral(KAIRON_REFSERVER), dbPath, extra) {}
};

// Pick lists hold their ids as text, so the number is turned into its decimal string before the
// lookup. The returned position is what the fake view's choosers take as an index.
int IndexOfId(const PickList& list, qint64 id) {
  return TimeWorkspace::IndexOfListValue(list, QString::number(id));
}

}  // namespace

class TestE2eSync : public QObject {
  Q_OBJECT
 private slots:
  // The entry form reads numbers with a decimal comma, so "1,5" in the real-time field only means
  // one and a half under a German locale. It is stored as 90 minutes, as checked against the
  // server row.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // One run through the whole path: sign-in, the four master-data fetches, one entry made through
  // the form, one entry inserted straight into the file, and then a single upload.
  void signInDownloadRecordUpload() {
    QTemporaryDir serverDir;
    const QString serverDb = serverDir.filePath(QStringLiteral("server.db3"));
    RefServer server(serverDb);
    QVERIFY2(!server.url().isEmpty(), "reference server did not start");

    TempDatabase db(server.url());
    FakeMainView view;
    ScriptedPrompter prompter;
    TimeWorkspace ws(db.dm(), prompter, view);
    AuthSession auth;
    NullBusyIndicator busy;
    DemoLogin login;
    TServerSync sync(ws, auth, busy, login);
    ws.strURL = server.url();
    // Each command goes through RunCommand with the scripted prompter. When one fails, every text
    // the prompter collected is logged, joined by " | ", so the message that stopped it shows up
    // in the test output.
    auto run = [&](const std::function<void()>& command) {
      const bool ok = RunCommand(prompter, command);
      if (!ok) qWarning("%s", qPrintable(prompter.texts().join(QStringLiteral(" | "))));
      return ok;
    };

    // Sign in.
    QVERIFY(run([&] { sync.actAuthenticateExecute(); }));
    QVERIFY(!ws.strToken.isEmpty());
    QCOMPARE(prompter.texts(Kind::Info), QStringList{QStringLiteral("Authentifizierung erfolgreich abgeschlossen")});

    // The four tables.
    QVERIFY(run([&] { sync.actGetProjectExecute(); }));
    QVERIFY(run([&] { sync.actGetFilesExecute(); }));
    QVERIFY(run([&] { sync.actGetPracticeGroupExecute(); }));
    QVERIFY(run([&] { sync.actGetActivityExecute(); }));
    // mid(1) skips the sign-in message that came first. That leaves the four update messages, in
    // the order the commands ran.
    QCOMPARE(prompter.texts(Kind::Info).mid(1), (QStringList{QStringLiteral("Mandat/Mandant wurden aktualisiert!"),
                                                             QStringLiteral("Akten wurden aktualisiert!"),
                                                             QStringLiteral("PracticeGroups wurden aktualisiert!"),
                                                             QStringLiteral("Aktivitäten wurden aktualisiert!")}));
    // The umlauts, the ampersand, the apostrophe and the dash check that the names reach the local
    // file unaltered.
    QCOMPARE(db.scalar(QStringLiteral("SELECT projekt_name FROM tblProject WHERE id = 1")).toString(),
             QStringLiteral("Müller & Söhne GmbH"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT projekt_name FROM tblProject WHERE id = 2")).toString(),
             QStringLiteral("O'Brien Consulting"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tblFiles")).toInt(), 6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT file_name FROM tblFiles WHERE id = 201")).toString(),
             QStringLiteral("O'Brien – Markenanmeldung"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tblPractice_Group")).toInt(), 4);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tblActivity")).toInt(), 6);

    // Record an entry through the entry form.
    const QString description = QStringLiteral("Besprechung \"Kaufvertrag\"\nmit Müller & Co");
    // Like the description, the note carries quotes, a line break, an ampersand, a plus sign, a
    // slash and a percent sign. The server row must give back both texts exactly.
    const QString note = QStringLiteral("Rückruf +49 / 100%");
    ws.dtDatum = QDate(2024, 3, 15);
    ws.actNewExecute();
    QCOMPARE(ws.intModus, int(wmNew));
    view.setFieldText(FormField::edtReal, QStringLiteral("1,5"));
    QVERIFY(ws.edtRealExit());
    view.setFieldText(FormField::edtInvoiced, QStringLiteral("60"));
    QVERIFY(ws.edtInvoicedExit());
    view.setChooserIndex(FormField::cboxProject, IndexOfId(ws.lbProjectID, 1));
    // The project change runs before the file's index is looked up in clboxFiles, and the order of
    // these steps relies on that.
    ws.cboxProjectChange();
    view.setChooserIndex(FormField::cboxFile, IndexOfId(ws.clboxFiles, 102));
    view.setChooserIndex(FormField::cboxPracticeGroup, IndexOfId(ws.clboxPracticeGroup, 1));
    view.setChooserIndex(FormField::cboxActivity, IndexOfId(ws.clboxActivity, 1));
    view.setFieldText(FormField::memoActivity, description);
    view.setFieldText(FormField::memoNote, note);
    QVERIFY(run([&] { ws.actSaveExecute(); }));
    QCOMPARE(ws.intModus, int(wmShow));
    // The saved entry is the newest row, so max(id) finds it.
    const qint64 entryId = db.scalar(QStringLiteral("SELECT max(id) FROM tblTimeEntries")).toLongLong();
    QVERIFY(entryId > 0);
    // A second entry whose case file the server does not know: it is refused.
    const qint64 refusedId =
        db.insertEntry(1, 999, 1, 1, QStringLiteral("Unbekannte Akte"), 30, QStringLiteral("2024-03-15"));

    // Upload.
    prompter.clear();
    // The one queued answer confirms the question of whether the found entries should be uploaded.
    prompter.answers = {true};
    QVERIFY(run([&] { sync.actTransmitExecute(); }));
    // Two entries are offered. Only one is accepted, because the other names case file 999, which
    // the server does not have.
    QCOMPARE(
        prompter.texts(),
        (QStringList{QStringLiteral("Es wurden 2 mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?"),
                     QStringLiteral("Übertragung abgeschlossen!\r\nKorrekt übertragen: 1\r\nNicht übertragen: 1")}));
    // import_yn 1 marks the entry as sent. The refused entry keeps 0, so it is offered again by
    // the next upload.
    QCOMPARE(db.scalar(QStringLiteral("SELECT import_yn FROM tblTimeEntries WHERE id = %1").arg(entryId)).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT import_yn FROM tblTimeEntries WHERE id = %1").arg(refusedId)).toInt(), 0);

    // The server's own database holds the entry as recorded.
    {
      // A named connection of its own keeps this from touching the default connection. It is
      // opened in a block because removeDatabase below needs every handle of it gone.
      QSqlDatabase sdb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refserver"));
      sdb.setDatabaseName(serverDb);
      QVERIFY(sdb.open());
      QSqlQuery q(sdb);
      QVERIFY(q.exec(QStringLiteral(
          "SELECT e.real_time, e.invoice_time, e.project_id, e.file_id, e.activity_id, e.practice_group_id, e.note, "
          "e.note_add, e.day, u.login FROM time_entries e JOIN users u ON u.id = e.user_id")));
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toInt(), 90);
      QCOMPARE(q.value(1).toInt(), 60);
      QCOMPARE(q.value(2).toInt(), 1);
      QCOMPARE(q.value(3).toInt(), 102);
      QCOMPARE(q.value(4).toInt(), 1);
      QCOMPARE(q.value(5).toInt(), 1);
      QCOMPARE(q.value(6).toString(), description);
      QCOMPARE(q.value(7).toString(), note);
      QCOMPARE(q.value(8).toString(), QStringLiteral("2024-03-15"));
      QCOMPARE(q.value(9).toString(), QStringLiteral("demo"));
      // There is exactly one server row, so the refused entry was not stored.
      QVERIFY(!q.next());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refserver"));
  }

  void httpsWithPinnedKey() {
    QTemporaryDir dir;
    // The certificate is not signed by any trusted authority. Its pin is the value later stored in
    // tblConfig to make the client accept it.
    const TestCertificate cert = MakeTestCertificate();
    QVERIFY(!cert.pin.isEmpty());
    const QString certPath = dir.filePath(QStringLiteral("server.crt"));
    const QString keyPath = dir.filePath(QStringLiteral("server.key"));
    for (const auto& [path, pem] : {std::pair{certPath, cert.certPem}, std::pair{keyPath, cert.keyPem}}) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(pem);
    }
    RefServer server(dir.filePath(QStringLiteral("server.db3")),
                     {QStringLiteral("--cert"), certPath, QStringLiteral("--key"), keyPath});
    // The https scheme shows that the server took the certificate and key.
    QVERIFY2(server.url().startsWith(QLatin1String("https://")), qPrintable(server.url()));

    TempDatabase db(server.url());
    FakeMainView view;
    ScriptedPrompter prompter;
    TimeWorkspace ws(db.dm(), prompter, view);
    AuthSession auth;
    NullBusyIndicator busy;
    DemoLogin login;
    TServerSync sync(ws, auth, busy, login);
    ws.strURL = server.url();

    // Not signed by a trusted authority: refused.
    QVERIFY(RunCommand(prompter, [&] { sync.actAuthenticateExecute(); }));
    // The refusal arrives as a plain message, and the command still counts as having run.
    QCOMPARE(prompter.texts(Kind::Plain),
             QStringList{QStringLiteral(
                 "Das Zertifikat des Servers ist nicht vertrauenswürdig! Keine sichere Verbindung möglich.")});
    QVERIFY(ws.strToken.isEmpty());

    // With its key pinned it is the server.
    db.exec(QStringLiteral("INSERT INTO tblConfig (id, fielddesc, fieldvalue, fieldtyp) VALUES (300, 'pinnedkey', %1, "
                           "'text')")
                .arg(SqlText(cert.pin)));
    // The earlier refusal is cleared so that it cannot mix with the next sign-in's texts.
    prompter.clear();
    QVERIFY(RunCommand(prompter, [&] { sync.actAuthenticateExecute(); }));
    QVERIFY(!ws.strToken.isEmpty());
    QVERIFY(RunCommand(prompter, [&] { sync.actGetProjectExecute(); }));
    // Five projects arriving over https shows that the pinned connection works beyond the sign-in.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM tblProject")).toInt(), 5);
  }
};

// No window is built here, since FakeMainView stands in for the view.
QTEST_GUILESS_MAIN(TestE2eSync)
#include "tst_e2e_sync.moc"
