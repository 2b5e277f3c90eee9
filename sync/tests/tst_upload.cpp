// Upload: which entries go, the question, the request bytes, and how the
// reply decides what is marked as transmitted.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "sync/tests/syncrig.h"

using kairon::test::LoopbackServer;
using kairon::test::SyncRig;
using Kind = kairon::test::ScriptedPrompter::Kind;

namespace kairon {

namespace {
// Expected request body after the token value. It starts with "=" because the upload appends one
// to the token. Entry 17 (file 345) comes before entry 18 (file 346), although 18 is inserted
// first, so the test expects the sent order to follow id rather than insertion.
const QByteArray kWorkedBodyTail =
    "=&request=insertTimeEntries&json=%5B%7B%22real%22:90,%22invoice%22:60,%22project%22:12,%22file%22:345,"
    "%22activity%22:3,%22practice_group%22:2,%22note%22:%22Besprechung%22,%22note_add%22:%22%22,%22date%22:"
    "%222012-05-31%22%7D,%7B%22real%22:15,%22invoice%22:15,%22project%22:12,%22file%22:346,%22activity%22:4,"
    "%22practice_group%22:2,%22note%22:%22Telefonat%20mit%20Mandant%22,%22note_add%22:%22R%C3%BCckruf%22,"
    "%22date%22:%222012-06-01%22%7D%5D";
// The confirmation question for two selected entries. The number is the count of rows the
// selection loop walked, not the reply's "ok" count.
const QString kQuestion2 =
    QStringLiteral("Es wurden 2 mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?");
// Thrown as the command error when the selection is empty. run() then returns it, and no question
// is asked.
const QString kNothing = QStringLiteral("Es sind zurzeit keine Zeiteinträge zum Übertragen vorhanden!");

// One complete entry that the upload selects unchanged. Every string field is pasted verbatim into
// the INSERT, so texts carry their own SQL quotes and NULL is written bare.
struct Row {
  qint64 id;
  QString project = QStringLiteral("12");
  QString file = QStringLiteral("345");
  QString group = QStringLiteral("2");
  QString activityId = QStringLiteral("3");
  QString activity = QStringLiteral("'Besprechung'");  // SQL literal or NULL
  QString note = QStringLiteral("NULL");
  QString real = QStringLiteral("90");
  QString invoice = QStringLiteral("60");
  // A quoted SQL date literal. The test expects the same day back in the JSON "date" field.
  QString day = QStringLiteral("'2012-05-31'");
  // Both flags are 0 so the row is eligible. notSelected flips each one to show it excludes the
  // row.
  int locked = 0;
  int imported = 0;
};

// Each arg() call fills the lowest remaining placeholders. The id fills %1, the nine-string call
// fills %2 to %10 in order, then locked fills %11 and imported fills %12. Both str_* columns are
// always empty literals.
void Insert(SyncRig& rig, const Row& r) {
  rig.db.exec(QStringLiteral("INSERT INTO tblTimeEntries (id, project_id, file_id, pratice_group_id, activity_id, "
                             "activity, note, real_time, invoice_time, time, str_real_time, str_invoice_time, locked, "
                             "import_yn) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, '', '', %11, %12)")
                  .arg(r.id)
                  .arg(r.project, r.file, r.group, r.activityId, r.activity, r.note, r.real, r.invoice, r.day)
                  .arg(r.locked)
                  .arg(r.imported));
}

// The worked example: 17 and 18, stored in the opposite order.
void InsertWorkedExample(SyncRig& rig) {
  // Aggregate init sets only id. Every other field keeps the defaults, which the following lines
  // then override for the second entry.
  Row b{18};
  b.file = QStringLiteral("346");
  b.activityId = QStringLiteral("4");
  b.activity = QStringLiteral("'Telefonat mit Mandant'");
  b.note = QStringLiteral("'Rückruf'");
  // Real and invoice time are both 15, matching the second object in kWorkedBodyTail.
  b.real = b.invoice = QStringLiteral("15");
  b.day = QStringLiteral("'2012-06-01'");
  Insert(rig, b);
  // Inserted after 18 so the expected body cannot pass by insertion order alone.
  Insert(rig, Row{17});
}

// Ids whose import_yn is still 0, sorted ascending. Marking sets the flag to 1, so this list is
// what the upload left unmarked. It also includes rows that were never eligible.
QList<qint64> Pending(SyncRig& rig) {
  QList<qint64> out;
  for (const auto& row : rig.db.rows(QStringLiteral("SELECT id FROM tblTimeEntries WHERE import_yn = 0 ORDER BY id")))
    out << row.value(0).toLongLong();
  return out;
}

// Splices the two texts in without escaping, so both must already be JSON. For example,
// Reply(R"({"s":false})", "null") gives {"error":{"s":false},"data":null}.
QByteArray Reply(const QByteArray& error, const QByteArray& data) {
  return R"({"error":)" + error + R"(,"data":)" + data + "}";
}

// The json field of an upload body, decoded.
nlohmann::json SentJson(const QByteArray& body) {
  // Takes everything after "&json=", which is 6 characters long. This relies on json being the
  // last field of the body, as the upload posts it.
  const qsizetype at = body.indexOf("&json=");
  return nlohmann::json::parse(QByteArray::fromPercentEncoding(body.mid(at + 6)).toStdString());
}
}  // namespace

class TestUpload : public QObject {
  Q_OBJECT
 private slots:
  // initTestCase runs once before the first test function, so every case below sees the pinned
  // locale.
  void initTestCase() { test::PinGermanLocale(); }

  void workedExample() {
    SyncRig rig;
    InsertWorkedExample(rig);
    // A known token, so the exact body can be compared as "token=T0k" plus the tail.
    rig.ws.strToken = QStringLiteral("T0k");
    // A sentinel. Any refresh of the list overwrites it, as checked at the end.
    rig.view.statusCount = QStringLiteral("vorher");
    // The summary shows the "ok" and "bad" values as given. With "s" false and an empty "f", every
    // sent entry is marked.
    rig.reply(Reply(R"({"s":false})", R"({"r":"x","ok":2,"bad":0,"f":[]})"));
    // run() returns the command error text. An empty string means the command ended without one.
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    QCOMPARE(rig.lastBody(), QByteArray("token=T0k") + kWorkedBodyTail);
    QCOMPARE(rig.prompter.texts(),
             (QStringList{kQuestion2, QStringLiteral("Übertragung abgeschlossen!\r\nKorrekt übertragen: 2\r\n"
                                                     "Nicht übertragen: 0")}));
    QCOMPARE(rig.prompter.shown[0].kind, Kind::Confirm);
    QCOMPARE(rig.prompter.shown[1].kind, Kind::Info);
    // Both entries were marked, so none still has import_yn = 0.
    QVERIFY(Pending(rig).isEmpty());
    // The upload clears both lists after marking, so nothing is left for a later run.
    QVERIFY(rig.sync.lbExportID.isEmpty());
    QVERIFY(rig.sync.lbExportError.isEmpty());
    QVERIFY(rig.view.statusCount != QStringLiteral("vorher"));  // the list was refreshed
  }

  // Positions index the sent array. Position 0 is entry 17 and position 1 is entry 18.
  void failurePositions_data() {
    QTest::addColumn<QByteArray>("failures");
    QTest::addColumn<QList<qint64>>("pending");
    QTest::newRow("[1]") << QByteArray("[1]") << QList<qint64>{18};
    QTest::newRow("[0,1]") << QByteArray("[0,1]") << QList<qint64>{17, 18};
    // Position 7 is beyond the two sent entries and names nothing, so both are marked.
    QTest::newRow("[7]") << QByteArray("[7]") << QList<qint64>{};
    QTest::newRow("[]") << QByteArray("[]") << QList<qint64>{};
    // A negative position is ignored, just like one out of range.
    QTest::newRow("[-1]") << QByteArray("[-1]") << QList<qint64>{};
    // Each position names the entry sent there, in whatever order or however
    // often it is listed; the others are marked.
    QTest::newRow("[1,0]") << QByteArray("[1,0]") << QList<qint64>{17, 18};
    // A repeated position rejects its entry once, so only 17 stays pending.
    QTest::newRow("[0,0]") << QByteArray("[0,0]") << QList<qint64>{17};
    QTest::newRow("[1,1]") << QByteArray("[1,1]") << QList<qint64>{18};
    QTest::newRow("[7,0]") << QByteArray("[7,0]") << QList<qint64>{17};
    QTest::newRow("[1,-1,1]") << QByteArray("[1,-1,1]") << QList<qint64>{18};
    // An empty column builds data without "f". With no server error, every entry is marked.
    QTest::newRow("missing") << QByteArray() << QList<qint64>{};
  }
  void failurePositions() {
    QFETCH(QByteArray, failures);
    QFETCH(QList<qint64>, pending);
    SyncRig rig;
    InsertWorkedExample(rig);
    // The "ok" and "bad" counts only feed the summary box. Only the "f" list decides what stays
    // pending.
    const QByteArray data = failures.isEmpty() ? QByteArray(R"({"r":"x","ok":2,"bad":0})")
                                               : R"({"r":"x","ok":1,"bad":1,"f":)" + failures + "}";
    rig.reply(Reply(R"({"s":false})", data));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    QCOMPARE(Pending(rig), pending);
    // Every case ends with exactly one closing box, whatever the list held.
    QCOMPARE(rig.prompter.texts(Kind::Info).size(), 1);
  }

  void serverError_data() {
    QTest::addColumn<QByteArray>("reply");
    // "s" true marks a server error. The texts after it form "a - b" followed by any further
    // texts, as in "A - BC" below.
    QTest::addColumn<QString>("errorBox");  // empty: none shown
    QTest::addColumn<QList<qint64>>("pending");
    QTest::addColumn<QString>("closing");
    const QString box = QStringLiteral("Fehler beim Übertragen der Zeiteinträge!\r\nFehler: E1 - kaputt");
    QTest::newRow("with failure list") << Reply(R"({"s":true,"a":"E1","b":"kaputt"})",
                                                R"({"r":0,"ok":1,"bad":1,"f":[1]})")
                                       << box << QList<qint64>{18}
                                       << QStringLiteral(
                                              "Übertragung abgeschlossen!\r\nKorrekt übertragen: 1\r\n"
                                              "Nicht übertragen: 1");
    // Counts given as strings still appear as plain numbers in the closing box.
    QTest::newRow("with empty failure list")
        << Reply(R"({"s":true,"a":"E1","b":"kaputt"})", R"({"r":0,"ok":"2","bad":"0","f":[]})") << box
        << QList<qint64>{}
        << QStringLiteral("Übertragung abgeschlossen!\r\nKorrekt übertragen: 2\r\nNicht übertragen: 0");
    // A server error without "f" leaves it open what was stored, so nothing is marked and both
    // entries stay pending.
    QTest::newRow("without failure list")
        << Reply(R"({"s":true,"a":"E1","b":"kaputt"})", R"({"r":0,"ok":0,"bad":2})") << box << QList<qint64>{17, 18}
        << QStringLiteral("Übertragung abgeschlossen!\r\nKorrekt übertragen: 0\r\nNicht übertragen: 2");
    QTest::newRow("three texts") << Reply(R"({"s":true,"a":"A","b":"B","c":"C"})", R"({"r":0,"ok":0,"bad":2})")
                                 << QStringLiteral("Fehler beim Übertragen der Zeiteinträge!\r\nFehler: A - BC")
                                 << QList<qint64>{17, 18}
                                 << QStringLiteral(
                                        "Übertragung abgeschlossen!\r\nKorrekt übertragen: 0\r\nNicht übertragen: 2");
    // "s" true with no texts shows no error box, and both entries are marked.
    QTest::newRow("true alone") << Reply(R"({"s":true})", R"({"r":0,"ok":2,"bad":0})") << QString() << QList<qint64>{}
                                << QStringLiteral(
                                       "Übertragung abgeschlossen!\r\nKorrekt übertragen: 2\r\nNicht übertragen: 0");
  }
  void serverError() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, errorBox);
    QFETCH(QList<qint64>, pending);
    QFETCH(QString, closing);
    SyncRig rig;
    InsertWorkedExample(rig);
    rig.reply(reply);
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    QCOMPARE(rig.prompter.texts(Kind::Error), errorBox.isEmpty() ? QStringList() : QStringList{errorBox});
    QCOMPARE(rig.prompter.texts(Kind::Info), QStringList{closing});
    // The error box comes before the closing message.
    QCOMPARE(rig.prompter.shown.last().kind, Kind::Info);
    QCOMPARE(Pending(rig), pending);
  }

  void wrongShapeMarksNothing_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("Ungültige Antwort des Servers: ");
    const QString badList = bad + QStringLiteral("Die Liste der nicht übertragenen Einträge ist ungültig!");
    // None of these cases marks anything, even where the server error flag is false.
    QTest::newRow("not json") << QByteArray("OK") << bad + QStringLiteral("Die Antwort ist kein JSON-Objekt!");
    QTest::newRow("no data") << QByteArray(R"({"error":{"s":false}})")
                             << bad + QStringLiteral("Das Element \"data\" fehlt!");
    QTest::newRow("data array") << Reply(R"({"s":false})", "[0,2,0,[]]")
                                << bad + QStringLiteral("Das Element \"data\" ist kein Objekt!");
    QTest::newRow("error empty") << Reply("{}", R"({"r":0,"ok":2,"bad":0,"f":[]})")
                                 << bad + QStringLiteral("Das Element \"error\" ist leer!");
    // A position must be a JSON integer. A string, 1.5, 1.0 and 1e0 are all rejected.
    QTest::newRow("position as string") << Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":1,"f":["1"]})") << badList;
    QTest::newRow("position 1.5") << Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":1,"f":[1.5]})") << badList;
    QTest::newRow("position 1.0") << Reply(R"({"s":true,"a":"x"})", R"({"r":0,"ok":1,"bad":1,"f":[1.0]})") << badList;
    QTest::newRow("list not array") << Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":1,"f":"1"})") << badList;
    QTest::newRow("position 1e0") << Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":1,"f":[1e0]})") << badList;
    // A null "f" counts as a present but invalid list, not a missing one.
    QTest::newRow("list null") << Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":1,"f":null})") << badList;
    // A reported server error does not excuse a reply of the wrong shape: no
    // error box, no closing box, nothing marked.
    const QByteArray failed = R"({"s":true,"a":"E1","b":"kaputt"})";
    const QString noObject = bad + QStringLiteral("Das Element \"data\" ist kein Objekt!");
    QTest::newRow("error, data null") << Reply(failed, "null") << noObject;
    QTest::newRow("error, data array") << Reply(failed, "[0,2,0,[]]") << noObject;
    QTest::newRow("error, data text") << Reply(failed, R"("nichts")") << noObject;
    QTest::newRow("error, list not array") << Reply(failed, R"({"r":0,"ok":1,"bad":1,"f":"1"})") << badList;
    QTest::newRow("error, list null") << Reply(failed, R"({"r":0,"ok":1,"bad":1,"f":null})") << badList;
    QTest::newRow("error, list object") << Reply(failed, R"({"r":0,"ok":1,"bad":1,"f":{"a":1}})") << badList;
    QTest::newRow("error, position as string") << Reply(failed, R"({"r":0,"ok":1,"bad":1,"f":["1"]})") << badList;
    QTest::newRow("error, position 1e0") << Reply(failed, R"({"r":0,"ok":1,"bad":1,"f":[1e0]})") << badList;
    // An empty reply column stands for a transport failure. The message is the HTTP status line.
    QTest::newRow("transport") << QByteArray() << QStringLiteral("HTTP/1.1 500 Internal Server Error.");
  }
  void wrongShapeMarksNothing() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    SyncRig rig;
    InsertWorkedExample(rig);
    // The empty reply selects the 500 response with an empty body.
    if (reply.isEmpty())
      rig.server.enqueue(LoopbackServer::Reply("", "500 Internal Server Error"));
    else
      rig.reply(reply);
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), message);
    // Both entries still have import_yn = 0, because the checks run before any marking.
    QCOMPARE(Pending(rig), (QList<qint64>{17, 18}));
    QCOMPARE(rig.prompter.shown.size(), 2);  // the question and the command error
  }

  void notSelected_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    // Each row breaks exactly one selection condition. The value is an SQL literal, so NULL is
    // bare and text is quoted.
    QTest::newRow("file 0") << QStringLiteral("file_id") << QStringLiteral("0");
    QTest::newRow("file -1") << QStringLiteral("file_id") << QStringLiteral("-1");
    QTest::newRow("file NULL") << QStringLiteral("file_id") << QStringLiteral("NULL");
    QTest::newRow("project -1") << QStringLiteral("project_id") << QStringLiteral("-1");
    QTest::newRow("group -1") << QStringLiteral("pratice_group_id") << QStringLiteral("-1");
    QTest::newRow("activity -1") << QStringLiteral("activity_id") << QStringLiteral("-1");
    QTest::newRow("locked") << QStringLiteral("locked") << QStringLiteral("1");
    QTest::newRow("imported") << QStringLiteral("import_yn") << QStringLiteral("1");
    QTest::newRow("real 0") << QStringLiteral("real_time") << QStringLiteral("0");
    QTest::newRow("empty description") << QStringLiteral("activity") << QStringLiteral("''");
    QTest::newRow("no description") << QStringLiteral("activity") << QStringLiteral("NULL");
  }
  void notSelected() {
    QFETCH(QString, column);
    QFETCH(QString, value);
    SyncRig rig;
    Insert(rig, Row{5});
    // Column and value are pasted into the UPDATE unquoted, which is why the values are written as
    // SQL.
    rig.db.exec(QStringLiteral("UPDATE tblTimeEntries SET %1 = %2 WHERE id = 5").arg(column, value));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), kNothing);
    // The only box is the command error. No question is asked.
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY(rig.server.requests().isEmpty());

    // Beside a complete entry it is neither sent nor counted.
    Insert(rig, Row{6});
    rig.prompter.clear();
    // Declining returns right after the question, so no request is made.
    rig.prompter.answers = {false};
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    QCOMPARE(
        rig.prompter.texts(),
        QStringList{QStringLiteral("Es wurden 1 mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?")});
    // lbExportID is filled before the question and not cleared on a refusal, so it shows what was
    // selected: only 6.
    QCOMPARE(rig.sync.lbExportID, QStringList{QStringLiteral("6")});
  }

  void threePendingAnsweredNo() {
    SyncRig rig;
    // Inserted out of order. Pending sorts them, so the check below does not depend on table
    // order.
    for (qint64 id : {3, 1, 2}) Insert(rig, Row{id});
    rig.view.statusCount = QStringLiteral("vorher");
    rig.prompter.answers = {false};
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    QCOMPARE(
        rig.prompter.texts(),
        QStringList{QStringLiteral("Es wurden 3 mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?")});
    QVERIFY(rig.server.requests().isEmpty());
    QCOMPARE(Pending(rig), (QList<qint64>{1, 2, 3}));
    // Declining returns before the list is refreshed, so the sentinel survives.
    QCOMPARE(rig.view.statusCount, QStringLiteral("vorher"));
  }

  void noTokenStillSends() {
    SyncRig rig;
    Insert(rig, Row{1});
    rig.ws.strToken.clear();
    rig.reply(Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":0,"f":[]})"));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    // The form gives "token=", and the upload appends its own "=" even to an empty token.
    QVERIFY(rig.lastBody().startsWith("token==&request=insertTimeEntries&json=%5B%7B"));
  }

  void textsAreValidJson() {
    SyncRig rig;
    Row r{1};
    // The description holds quotes, CR/LF, a tab and a backslash, all of which JSON must escape.
    const QString description = QStringLiteral("Er sagte \"Hallo\"\r\nZeile 2\t\\ Ende");
    const QString note = QStringLiteral("Meier & Co + Partner, 100% sicher");
    // The activity column is sent as "note" and the note column as "note_add", as the two checks
    // below expect.
    r.activity = SqlText(description);
    r.note = SqlText(note);
    Insert(rig, r);
    rig.reply(Reply(R"({"s":false})", R"({"r":0,"ok":1,"bad":0,"f":[]})"));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    const QByteArray body = rig.lastBody();
    // "&" must be percent-encoded or it would split the form fields, and "+" must be too or it
    // would decode to a space. The comma is left as is.
    QVERIFY(body.contains("Meier%20%26%20Co%20%2B%20Partner,%20100%25%20sicher"));
    const nlohmann::json sent = SentJson(body);
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(sent[0]["note"].get<std::string>()), description);
    QCOMPARE(QString::fromStdString(sent[0]["note_add"].get<std::string>()), note);
  }

  void markingFailureIsReportedPerEntry() {
    SyncRig rig;
    InsertWorkedExample(rig);
    // The trigger aborts only the update of entry 17. Entry 18's marking goes through.
    rig.db.exec(
        QStringLiteral("CREATE TRIGGER no17 BEFORE UPDATE ON tblTimeEntries WHEN OLD.id = 17 "
                       "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    rig.reply(Reply(R"({"s":false})", R"({"r":0,"ok":2,"bad":0,"f":[]})"));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());
    // The failed marking is reported in its own plain box, and the command still ends normally.
    QCOMPARE(rig.prompter.texts(Kind::Plain), QStringList{QStringLiteral("ID= 17 konnte nicht gespeichert werden!")});
    QCOMPARE(Pending(rig), QList<qint64>{17});
    QCOMPARE(rig.prompter.texts(Kind::Info).size(), 1);
  }

  // The file may not grow: the marking runs out of room part of the way, and
  // SQLite rolls back the whole transaction by itself. Every entry that was
  // not reported as unsaved is marked in the file, every reported one is still
  // pending, and the command ends with its closing box.
  void markingOutOfRoomTellsTheTruth() {
    SyncRig rig;
    QList<qint64> ids;
    // Sixty rows with 200-character notes fill several pages, so marking can run out of room part
    // of the way.
    for (qint64 id = 1; id <= 60; ++id) {
      Row r{id};
      // A different letter per id, cycling through the 26 letters.
      r.note = SqlText(QString(200, QChar(u'A' + int(id % 26))));
      Insert(rig, r);
      ids << id;
    }
    const qint64 pages = rig.db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    // Caps the page count at its current size so the file cannot grow during marking.
    rig.db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    rig.reply(Reply(R"({"s":false})", R"({"r":0,"ok":60,"bad":0,"f":[]})"));
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }), QString());

    QList<qint64> reported;
    for (const QString& text : rig.prompter.texts(Kind::Plain)) {
      QVERIFY2(
          text.startsWith(QStringLiteral("ID= ")) && text.endsWith(QStringLiteral(" konnte nicht gespeichert werden!")),
          qPrintable(text));
      // The id sits between "ID= " (4 characters) and the next space.
      reported << text.mid(4, text.indexOf(QLatin1Char(' '), 4) - 4).toLongLong();
    }
    // Guards that the scenario really happened. Without a failure, the checks below would prove
    // nothing.
    QVERIFY2(!reported.isEmpty(), "the marking ran out of room");
    std::sort(reported.begin(), reported.end());
    // After the rollback, entries marked inside the transaction are marked again one by one. So
    // exactly the reported ids remain pending.
    QCOMPARE(Pending(rig), reported);
    QCOMPARE(
        rig.prompter.texts(Kind::Info),
        QStringList{QStringLiteral("Übertragung abgeschlossen!\r\nKorrekt übertragen: 60\r\nNicht übertragen: 0")});
    // No command error, so the final commit did not fail.
    QCOMPARE(rig.prompter.texts(Kind::CommandError), QStringList());
  }

  void modeNotShow() {
    SyncRig rig;
    Insert(rig, Row{1});
    // Any mode other than wmShow stops the command before any question or request.
    rig.ws.intModus = wmNew;
    QCOMPARE(rig.run([&] { rig.sync.actTransmitExecute(); }),
             QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nÜbertragung nicht möglich!"));
    // Just the command error box.
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY(rig.server.requests().isEmpty());
  }
};

}  // namespace kairon

// Provides main() with a QCoreApplication, without a GUI, and runs every private slot of
// TestUpload.
QTEST_GUILESS_MAIN(kairon::TestUpload)
#include "tst_upload.moc"
