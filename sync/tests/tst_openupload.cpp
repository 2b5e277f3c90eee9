// An upload whose outcome is unknown is remembered in the tblConfig row
// "uploadpending" until the user settles it at the next "Übertragen".
#include <QFont>

#include "sync/tests/syncrig.h"
#include "sync/uploadpending.h"
#include "tests/support/deafserver.h"

using kairon::test::DeafServer;
using kairon::test::LoopbackServer;
using kairon::test::SyncRig;
using Kind = kairon::test::ScriptedPrompter::Kind;

namespace kairon {

namespace {

// The server accepts both entries Desk creates: ok is 2, bad is 0, and the failure list is empty.
const QByteArray kAccepted = R"({"error":{"s":false},"data":{"r":0,"ok":2,"bad":0,"f":[]}})";
// The tail of the usual confirm question, which the count prefix "Es wurden N" completes.
const QString kAskPart = QStringLiteral(" mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?");
const QStringList kButtons{QStringLiteral("Erneut senden"), QStringLiteral("Als übertragen markieren"),
                           QStringLiteral("Abbrechen")};
// The values are the button positions in kButtons, and they are what the prompter's scripted
// choices return.
enum Answer { Resend = 0, MarkSent = 1, Cancel = 2 };

// Desk seeds project 12, file 345, practice group 2 and activity 3, then adds two pending entries,
// a (90 minutes) and b (15 minutes). It also sets a token in ws.
struct Desk : SyncRig {
  qint64 a = 0, b = 0;
  Desk() {
    db.insertPlaceholders();
    db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (12, 'Meier GmbH')"));
    db.exec(QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (345, 12, '1', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (2, 'Arbeitsrecht')"));
    db.exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (3, 'Beratung')"));
    a = db.insertEntry(12, 345, 2, 3, QStringLiteral("Besprechung"), 90, QStringLiteral("2026-01-05"));
    b = db.insertEntry(12, 345, 2, 3, QStringLiteral("Telefonat"), 15, QStringLiteral("2026-01-06"));
    ws.strToken = QStringLiteral("tok");
  }
  // Gives an empty string when no uploadpending row exists, so comparing against QString() means
  // that nothing is remembered.
  QString row() {
    return db.scalar(QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'uploadpending'")).toString();
  }
  // Gives an empty list when the row is missing or cannot be parsed.
  QList<qint64> rowIds() {
    const auto upload = UploadPendingRow::Parse(row());
    return upload ? upload->ids : QList<qint64>{};
  }
  // Ids of entries not yet marked as sent (import_yn = 0), in ascending order.
  QList<qint64> pending() {
    QList<qint64> out;
    for (const QVariantList& r :
         db.rows(QStringLiteral("SELECT id FROM tblTimeEntries WHERE import_yn = 0 ORDER BY id")))
      out << r.value(0).toLongLong();
    return out;
  }
  // Returns the text the run reports for the command, which is empty when the upload ends without
  // an error.
  QString upload() {
    return run([&] { sync.actTransmitExecute(); });
  }
  // The question about the open upload, as the row's time gives it.
  QString question(int n) {
    // Parse is dereferenced here, so this must be called while the row still exists. The stored
    // UTC time is shown in local time.
    const QDateTime when = UploadPendingRow::Parse(row())->when.toLocalTime();
    return QStringLiteral("Bei der Übertragung am ") + when.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(" um ") + when.toString(QStringLiteral("hh:mm")) +
           QStringLiteral(" blieb offen, ob der Server ") + QString::number(n) +
           QStringLiteral(" Zeiteinträge erhalten hat.\r\nBitte prüfen Sie im Kanzleisystem, ob sie angekommen sind.");
  }
};

}  // namespace

class TestOpenUpload : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::PinGermanLocale(); }

  // What the row holds after each way an upload can end, and whether the next
  // "Übertragen" asks.
  void rowAfterTheUpload_data() {
    // open says whether the row should still remember a and b once that ending has happened.
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("open");
    QTest::newRow("cancel before the body is sent") << QStringLiteral("cancel, connecting") << false;
    QTest::newRow("cancel after the body is sent") << QStringLiteral("cancel") << true;
    QTest::newRow("total time-out after the body") << QStringLiteral("time-out") << true;
    QTest::newRow("reply not JSON") << QStringLiteral("not json") << true;
    QTest::newRow("error without a failure list") << QStringLiteral("error, no list") << true;
    QTest::newRow("error with a failure list") << QStringLiteral("error, list") << false;
    QTest::newRow("accepted") << QStringLiteral("accepted") << false;
    QTest::newRow("one rejected") << QStringLiteral("rejected") << false;
  }
  void rowAfterTheUpload() {
    QFETCH(QString, ending);
    QFETCH(bool, open);
    Desk d;
    DeafServer deaf;
    // A long connect time-out, so the "cancel, connecting" case ends by the cancel at 800 ms and
    // not by failing to connect.
    d.sync.exchange().settings.connectTimeoutMs = 30000;
    if (ending == QLatin1String("cancel, connecting")) {
      // Switching to https against a deaf server keeps the client stuck in the TLS handshake, so
      // the body never leaves and the outcome is known.
      d.ws.strURL = QString(deaf.url()).replace(QStringLiteral("http:"), QStringLiteral("https:"));
      d.busy.cancelAfterMs = 800;
    } else if (ending == QLatin1String("cancel")) {
      // The reply comes after 4 s, so the cancel at 1 s falls after the body is sent but before
      // any answer.
      d.server.enqueue(LoopbackServer::Delayed(kAccepted, 4000));
      d.busy.cancelAfterMs = 1000;
    } else if (ending == QLatin1String("time-out")) {
      d.server.enqueue(LoopbackServer::Delayed(kAccepted, 4000));
      // The one-second total time-out fires while the 4-second reply is still pending.
      d.sync.exchange().settings.totalTimeoutSeconds = 1;
    } else if (ending == QLatin1String("not json")) {
      d.server.enqueue(LoopbackServer::Reply("<html>Wartung</html>", "200 OK", "text/html"));
    } else if (ending == QLatin1String("error, no list")) {
      d.reply(R"({"error":{"s":true,"a":"E","b":"x"},"data":{"r":0,"ok":0,"bad":0}})");
    } else if (ending == QLatin1String("error, list")) {
      d.reply(R"({"error":{"s":true,"a":"E","b":"x"},"data":{"r":0,"ok":1,"bad":1,"f":[0]}})");
    } else if (ending == QLatin1String("accepted")) {
      d.reply(kAccepted);
    } else {
      d.reply(R"({"error":{"s":false},"data":{"r":0,"ok":1,"bad":1,"f":[1]}})");
    }
    d.upload();
    const QList<qint64> pendingAfter = d.pending();
    QCOMPARE(d.rowIds(), open ? (QList<qint64>{d.a, d.b}) : QList<qint64>{});
    QCOMPARE(d.view.statusOpenUpload, open ? QStringLiteral("Übertragung offen: 2 Zeiteinträge") : QString());
    // An open upload leaves both entries unmarked.
    if (open) QCOMPARE(pendingAfter, (QList<qint64>{d.a, d.b}));

    // The next "Übertragen": the question first when open; "Abbrechen" sends nothing.
    d.prompter.clear();
    // Declines the usual confirm question, so for a closed outcome with entries still pending
    // nothing is sent either.
    d.prompter.answers = {false};
    const int requests = int(d.server.requests().size());
    d.prompter.choices = {Cancel};
    // The URL is put back because the "cancel, connecting" case pointed it at the deaf server.
    d.ws.strURL = d.server.url();
    d.upload();
    if (open) {
      QCOMPARE(d.prompter.texts(), QStringList{d.question(2)});
      QCOMPARE(d.prompter.shown[0].kind, Kind::Choice);
      QCOMPARE(d.prompter.choiceButtons.value(0), kButtons);
      QCOMPARE(d.rowIds(), (QList<qint64>{d.a, d.b}));
    } else if (!pendingAfter.isEmpty()) {
      QCOMPARE(d.prompter.texts(Kind::Choice), QStringList());
      QCOMPARE(d.prompter.texts(Kind::Confirm).size(), 1);
    }
    // Neither path sends a request: the open question was answered "Abbrechen", and the confirm
    // was declined.
    QCOMPARE(d.server.requests().size(), requests);
    QCOMPARE(d.pending(), pendingAfter);
  }

  // The three answers: what is sent and what is marked.
  void answers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("third");  // another entry waits beside the open ones
    QTest::newRow("Erneut senden") << int(Resend) << false;
    QTest::newRow("Als übertragen markieren") << int(MarkSent) << false;
    QTest::newRow("Als übertragen markieren, a third entry goes") << int(MarkSent) << true;
    QTest::newRow("Abbrechen") << int(Cancel) << false;
  }
  void answers() {
    QFETCH(int, answer);
    QFETCH(bool, third);
    Desk d;
    // The cancel at 1 s, against a reply delayed 4 s, leaves an open upload holding a and b.
    d.server.enqueue(LoopbackServer::Delayed(kAccepted, 4000));
    d.busy.cancelAfterMs = 1000;
    d.upload();
    QCOMPARE(d.rowIds(), (QList<qint64>{d.a, d.b}));
    // The third entry is added after the row was written, so it is not one of the entries the row
    // holds.
    if (third) d.db.insertEntry(12, 345, 2, 3, QStringLiteral("Akte gelesen"), 30, QStringLiteral("2026-01-07"));
    d.prompter.clear();
    // The next upload must complete, which the Resend case's finished request shows happens with
    // this value.
    d.busy.cancelAfterMs = -1;
    const int requests = int(d.server.requests().size());
    d.prompter.choices = {answer};
    // With a third entry, only that entry is sent, so the accepted reply reports ok 1.
    d.reply(third ? QByteArray(R"({"error":{"s":false},"data":{"r":0,"ok":1,"bad":0,"f":[]}})") : kAccepted);
    const QString error = d.upload();

    switch (answer) {
      case Resend:
        // Into this upload as usual: the question, then both sent and marked.
        QCOMPARE(d.prompter.texts(Kind::Confirm), QStringList{QStringLiteral("Es wurden 2") + kAskPart});
        QCOMPARE(d.server.requests().size(), requests + 1);
        QVERIFY(d.lastBody().contains("Besprechung"));
        QVERIFY(d.lastBody().contains("Telefonat"));
        QCOMPARE(d.pending(), QList<qint64>{});
        QCOMPARE(d.row(), QString());
        break;
      case MarkSent:
        if (third) {
          // Marked one by one; this upload goes on with the rest.
          QCOMPARE(d.prompter.texts(Kind::Confirm), QStringList{QStringLiteral("Es wurden 1") + kAskPart});
          QCOMPARE(d.server.requests().size(), requests + 1);
          QVERIFY(d.lastBody().contains("Akte%20gelesen"));
          QVERIFY(!d.lastBody().contains("Besprechung"));
        } else {
          // Marking both entries as sent leaves nothing to upload, so the command ends with this
          // text and no request.
          QCOMPARE(error, QStringLiteral("Es sind zurzeit keine Zeiteinträge zum Übertragen vorhanden!"));
          QCOMPARE(d.server.requests().size(), requests);
        }
        QCOMPARE(d.pending(), QList<qint64>{});
        QCOMPARE(d.row(), QString());
        QCOMPARE(d.view.statusOpenUpload, QString());
        break;
      // "Abbrechen": nothing is sent or marked, and both the row and the status text stay as they
      // were.
      default:
        QCOMPARE(d.prompter.texts(Kind::Confirm), QStringList());
        QCOMPARE(d.server.requests().size(), requests);
        QCOMPARE(d.pending(), (QList<qint64>{d.a, d.b}));
        QCOMPARE(d.rowIds(), (QList<qint64>{d.a, d.b}));
        QCOMPARE(d.view.statusOpenUpload, QStringLiteral("Übertragung offen: 2 Zeiteinträge"));
    }
  }

  // Entries sent meanwhile leave the row silently. Locked and deleted ones are
  // not asked about but stay in it: unlocked, or brought back by an undo, they
  // are asked about again. Only at start-up do gone entries leave it.
  void sentLeaveLockedAndDeletedStay() {
    // The row holds a, b, c and e. Then b is deleted, c is locked and e is marked as sent.
    Desk d;
    const qint64 c = d.db.insertEntry(12, 345, 2, 3, QStringLiteral("x"), 5, QStringLiteral("2026-01-07"));
    const qint64 e = d.db.insertEntry(12, 345, 2, 3, QStringLiteral("y"), 5, QStringLiteral("2026-01-07"));
    UploadPendingRow(d.db.dm()).write({QDateTime(QDate(2026, 12, 1), QTime(9, 5), Qt::UTC), {d.a, d.b, c, e}});
    d.db.exec(QStringLiteral("DELETE FROM tblTimeEntries WHERE id = %1").arg(d.b));
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 1 WHERE id = %1").arg(c));
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id = %1").arg(e));
    ShowOpenUpload(d.ws);
    // ShowOpenUpload drops only the sent entry e. The count shows 1 because a is the only one of
    // the rest that is neither deleted nor locked.
    QCOMPARE(d.view.statusOpenUpload, QStringLiteral("Übertragung offen: 1 Zeiteinträge"));
    QCOMPARE(d.rowIds(), (QList<qint64>{d.a, d.b, c}));
    d.prompter.choices = {Cancel};
    d.upload();
    // The question counts only a, even though the row still holds b and c.
    QCOMPARE(d.prompter.texts(), QStringList{d.question(1)});
    QCOMPARE(d.rowIds(), (QList<qint64>{d.a, d.b, c}));

    // With the open one sent, nothing is asked and nothing shown; the locked
    // and the deleted entry are still remembered.
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id = %1").arg(d.a));
    d.prompter.clear();
    ShowOpenUpload(d.ws);
    QCOMPARE(d.view.statusOpenUpload, QString());
    // Once a is sent it leaves the row, and the deleted b and the locked c remain.
    QCOMPARE(d.rowIds(), (QList<qint64>{d.b, c}));

    // Unlocked, the entry is asked about before it goes out again.
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 0 WHERE id = %1").arg(c));
    // Once c is unlocked it is pending again, so the question counts 1 and the answer "Abbrechen"
    // sends nothing.
    const int requests = d.server.requests().size();
    d.prompter.choices = {Cancel};
    d.upload();
    QCOMPARE(d.prompter.texts(), QStringList{d.question(1)});
    QCOMPARE(d.server.requests().size(), requests);

    // Settled by "Erneut senden" and accepted: only the deleted one is left,
    // and the next start lets it go.
    d.prompter.clear();
    d.prompter.choices = {Resend};
    // "Erneut senden" leads into the usual confirm question, which is answered yes.
    d.prompter.answers = {true};
    d.reply(kAccepted);
    QCOMPARE(d.upload(), QString());
    QCOMPARE(d.server.requests().size(), requests + 1);
    QCOMPARE(d.rowIds(), QList<qint64>{d.b});
    // Only the start-up check drops the deleted b, which empties the row.
    ShowOpenUpload(d.ws, OpenUploadCheck::AtStartUp);
    QCOMPARE(d.row(), QString());
    QCOMPARE(d.view.statusOpenUpload, QString());
  }

  // An upload started while entries of an earlier one are locked keeps them
  // in the row beside its own, and drops only its own once it knows the outcome.
  void laterUploadKeepsEarlierLockedEntries() {
    // The earlier upload remembered only c, and c is locked, so the next upload sends a and b
    // without asking anything.
    Desk d;
    const qint64 c = d.db.insertEntry(12, 345, 2, 3, QStringLiteral("x"), 5, QStringLiteral("2026-01-07"));
    UploadPendingRow(d.db.dm()).write({QDateTime(QDate(2026, 12, 1), QTime(9, 5), Qt::UTC), {c}});
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 1 WHERE id = %1").arg(c));
    d.prompter.answers = {true};
    d.reply(kAccepted);
    QCOMPARE(d.upload(), QString());
    QCOMPARE(d.prompter.texts(Kind::Choice), QStringList());
    // The accepted upload drops its own entries from the row, and c remains.
    QCOMPARE(d.rowIds(), QList<qint64>{c});
    QCOMPARE(d.pending(), QList<qint64>{c});
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 0 WHERE id = %1").arg(c));
    d.prompter.clear();
    d.prompter.choices = {MarkSent};
    const int requests = d.server.requests().size();
    // The question text is built before the upload because choosing MarkSent clears the row that
    // question() parses.
    const QString question = d.question(1);
    QCOMPARE(d.upload(), QStringLiteral("Es sind zurzeit keine Zeiteinträge zum Übertragen vorhanden!"));
    QCOMPARE(d.prompter.texts(Kind::Choice), QStringList{question});
    QCOMPARE(d.server.requests().size(), requests);
    QCOMPARE(d.row(), QString());
    QCOMPARE(d.db.scalar(QStringLiteral("SELECT import_yn FROM tblTimeEntries WHERE id = %1").arg(c)).toInt(), 1);
  }

  // A damaged row is reported once in the status bar, cleared, and never stops an upload.
  void damagedRow_data() {
    // Each value fails UploadPendingRow parsing: there is no ';', no ids, an id that is not a
    // number, a negative id, a time without a zone, or no time at all.
    QTest::addColumn<QString>("value");
    QTest::newRow("no separator") << QStringLiteral("kaputt");
    QTest::newRow("no ids") << QStringLiteral("2026-12-13T04:00:00Z;");
    QTest::newRow("an id that is no number") << QStringLiteral("2026-12-13T04:00:00Z;1,x");
    QTest::newRow("a negative id") << QStringLiteral("2026-12-13T04:00:00Z;-1");
    QTest::newRow("no zone") << QStringLiteral("2026-12-13T04:00:00;1");
    QTest::newRow("no time") << QStringLiteral(";1,2");
  }
  void damagedRow() {
    QFETCH(QString, value);
    Desk d;
    // SqlText quotes the value, so each damaged text is stored exactly as given.
    d.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES ('uploadpending', ") +
              SqlText(value) + QStringLiteral(", 'string')"));
    d.reply(kAccepted);
    // Despite the damaged row, the upload runs as usual, gets its accepted reply and returns no
    // error.
    QCOMPARE(d.upload(), QString());
    QCOMPARE(d.view.statusNotes,
             QStringList{QStringLiteral("Der Vermerk einer offenen Übertragung war beschädigt und wurde gelöscht.")});
    QCOMPARE(d.prompter.texts(Kind::Choice), QStringList());
    QCOMPARE(d.pending(), QList<qint64>{});
    QCOMPARE(d.row(), QString());
  }

  // The list shows the open entries in italics, with a tooltip that says why.
  void listMarksOpenEntries() {
    Desk d;
    // On this date the list shows only entry a.
    d.ws.dtDatum = QDate(2026, 1, 5);
    d.ws.RefreshEntryList();
    // The row is written after a first refresh, so the italics below come from ShowOpenUpload
    // followed by the second refresh.
    UploadPendingRow(d.db.dm()).write({QDateTime::currentDateTimeUtc(), {d.a}});
    ShowOpenUpload(d.ws);
    d.ws.RefreshEntryList();
    QCOMPARE(d.ws.lvTimeEntries.rowCount(), 1);
    const QModelIndex cell = d.ws.lvTimeEntries.index(0, TimeEntryModel::colProject);
    QVERIFY(cell.data(Qt::FontRole).value<QFont>().italic());
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), TimeEntryModel::kOpenUploadToolTip);
    d.ws.dtDatum = QDate(2026, 1, 6);
    d.ws.RefreshEntryList();
    // On this date the list shows only b, which is not in the row, and that cell sets no font at
    // all rather than a non-italic one.
    QVERIFY(!d.ws.lvTimeEntries.index(0, 0).data(Qt::FontRole).isValid());
  }
};

}  // namespace kairon

// QTEST_MAIN rather than the GUI-less form: listMarksOpenEntries reads fonts from the list model.
QTEST_MAIN(kairon::TestOpenUpload)
#include "tst_openupload.moc"
