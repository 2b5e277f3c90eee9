// The wire: request line, headers, body bytes, cookies, status failures,
// time-outs and certificate checks, against a loopback server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>

#include "common/prompter.h"
#include "sync/entryjson.h"
#include "sync/exchange.h"
#include "sync/formbody.h"
#include "sync/serverreply.h"
#include "tests/support/loopbackserver.h"

using kairon::test::LoopbackServer;

namespace kairon {

namespace {
// Keeps every busy-indicator call in order, so a test can require exactly one begin, one
// processEvents and one end for each request, whether it succeeds or fails.
struct RecordingBusy : IBusyIndicator {
  QStringList calls;
  void beginWait() override { calls << QStringLiteral("begin"); }
  void endWait() override { calls << QStringLiteral("end"); }
  void processEvents() override { calls << QStringLiteral("events"); }
};

// This is the exact text EntryObjectText must give for the two entries in
// uploadWorkedExampleBytes. Keys come in a fixed order, an empty note_add is written as "", and
// "Rückruf" stays unescaped.
const QString kWorkedJson = QStringLiteral(
    R"([{"real":90,"invoice":60,"project":12,"file":345,"activity":3,"practice_group":2,"note":"Besprechung","note_add":"","date":"2012-05-31"},)"
    R"({"real":15,"invoice":15,"project":12,"file":346,"activity":4,"practice_group":2,"note":"Telefonat mit Mandant","note_add":"Rückruf","date":"2012-06-01"}])");
// The tail starts with "=" because the token value "T0k=" keeps its '=' when encoded. Inside the
// JSON, ':' and ',' stay literal, while '[', '{' and '"' become %5B, %7B and %22. A blank becomes
// %20 and ü becomes %C3%BC.
const QByteArray kWorkedBodyTail =
    "=&request=insertTimeEntries&json=%5B%7B%22real%22:90,%22invoice%22:60,%22project%22:12,%22file%22:345,"
    "%22activity%22:3,%22practice_group%22:2,%22note%22:%22Besprechung%22,%22note_add%22:%22%22,%22date%22:"
    "%222012-05-31%22%7D,%7B%22real%22:15,%22invoice%22:15,%22project%22:12,%22file%22:346,%22activity%22:4,"
    "%22practice_group%22:2,%22note%22:%22Telefonat%20mit%20Mandant%22,%22note_add%22:%22R%C3%BCckruf%22,"
    "%22date%22:%222012-06-01%22%7D%5D";
}  // namespace

class TestExchange : public QObject {
  Q_OBJECT
 private slots:
  // Sets the default locale once, before any test slot runs, so every test in this class sees the
  // German (Germany) locale.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Checks the exact bytes on the wire: an HTTP/1.0 request line, a single Content-Type header,
  // and no Expect or Cookie header on a first request from a new exchange.
  void requestLineAndHeaders() {
    LoopbackServer server;
    server.enqueue(LoopbackServer::Reply(R"({"error":{"s":false},"data":{}})"));
    RecordingBusy busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(server.url(), "login=a&pass=b");
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(r.text, QStringLiteral(R"({"error":{"s":false},"data":{}})"));
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 1);
    const auto& req = requests[0];
    QCOMPARE(req.requestLine, QByteArray("POST / HTTP/1.0"));
    QCOMPARE(req.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(req.header("Accept"), QByteArray("text/html, */*"));
    QCOMPARE(req.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QCOMPARE(req.headerCount("Content-Type"), 1);
    QCOMPARE(req.headerCount("Expect"), 0);
    QCOMPARE(req.headerCount("Cookie"), 0);
    // The length of "login=a&pass=b" is 7 + 1 + 6 = 14 bytes.
    QCOMPARE(req.header("Content-Length"), QByteArray("14"));
    QCOMPARE(req.body, QByteArray("login=a&pass=b"));
    // A successful post drives the indicator through exactly this sequence.
    QCOMPARE(busy.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("events"), QStringLiteral("end")}));
  }

  // The path and query are sent unchanged. server.url() ends in "/", so the request target becomes
  // "/api/zeit.php?x=1". No reply is queued here, and the server's default reply still gives ok.
  void postsToTheAddressAsGiven() {
    LoopbackServer server;
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    QVERIFY(exchange.PostServerRequest(server.url() + QStringLiteral("api/zeit.php?x=1"), "a=b").ok);
    QCOMPARE(server.requests().value(0).requestLine, QByteArray("POST /api/zeit.php?x=1 HTTP/1.0"));
  }

  // Each row pairs a value with its expected form encoding. Characters in "kept" pass through, '='
  // and '?' included. Every other byte becomes %XX with uppercase hex, taken from the UTF-8 bytes.
  void encodesValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QStringLiteral("abcXYZ019") << QByteArray("abcXYZ019");
    QTest::newRow("kept") << QStringLiteral("=',/:;.-_~!$()?@") << QByteArray("=',/:;.-_~!$()?@");
    QTest::newRow("fourteen") << QStringLiteral("*<>#%\"{}|\\^[]`")
                              << QByteArray("%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60");
    // '&' and '+' are encoded, so a value can neither split a field nor be read back as a blank.
    QTest::newRow("amp plus") << QStringLiteral("a&b+c") << QByteArray("a%26b%2Bc");
    QTest::newRow("blank tab cr lf") << QStringLiteral(" \t\r\n") << QByteArray("%20%09%0D%0A");
    // U+007F is a single byte, %7F. U+0080 and U+0081 take two UTF-8 bytes each, C2 80 and C2 81.
    QTest::newRow("del u0080 u0081") << QStringLiteral("\u007F\u0080\u0081") << QByteArray("%7F%C2%80%C2%81");
    QTest::newRow("umlaut euro") << QStringLiteral("ü€") << QByteArray("%C3%BC%E2%82%AC");
    // A character outside the BMP is a surrogate pair in a QString, and it must come out as its
    // four UTF-8 bytes.
    QTest::newRow("outside bmp") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray("%F0%9F%98%80");
  }
  void encodesValues() {
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    QCOMPARE(EncodeFormValue(value), encoded);
  }

  // BuildFormBody encodes only the values here. '&' becomes %26 and a blank becomes %20, while '='
  // inside a value stays literal. Traced: "mü ller&co=1" becomes m%C3%BC%20ller%26co=1.
  void loginBodyBytes() {
    LoopbackServer server;
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    const QByteArray body = BuildFormBody({{QStringLiteral("login"), QStringLiteral("mü ller&co=1")},
                                           {QStringLiteral("pass"), QStringLiteral("a&b= ü")}});
    QVERIFY(exchange.PostServerRequest(server.url(), body).ok);
    QCOMPARE(server.requests().value(0).body, QByteArray("login=m%C3%BC%20ller%26co=1&pass=a%26b=%20%C3%BC"));
  }

  // A full trace, from two ExportEntry values to the JSON text to the form body the server
  // receives.
  void uploadWorkedExampleBytes() {
    ExportEntry a{90, 60, 12, 345, 3, 2, QStringLiteral("Besprechung"), QString(), QStringLiteral("2012-05-31")};
    ExportEntry b{15,
                  15,
                  12,
                  346,
                  4,
                  2,
                  QStringLiteral("Telefonat mit Mandant"),
                  QStringLiteral("Rückruf"),
                  QStringLiteral("2012-06-01")};
    const QString json =
        QLatin1Char('[') + EntryObjectText(a) + QLatin1Char(',') + EntryObjectText(b) + QLatin1Char(']');
    QCOMPARE(json, kWorkedJson);
    // QString::size counts UTF-16 units, so the ü in "Rückruf" counts as one.
    QCOMPARE(json.size(), 290);

    LoopbackServer server;
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    const QByteArray body = BuildFormBody({{QStringLiteral("token"), QStringLiteral("T0k=")},
                                           {QStringLiteral("request"), QStringLiteral("insertTimeEntries")},
                                           {QStringLiteral("json"), json}});
    QVERIFY(exchange.PostServerRequest(server.url(), body).ok);
    // "T0k=" keeps its '=', which is why the tail constant begins with "=".
    QCOMPARE(server.requests().value(0).body, QByteArray("token=T0k") + kWorkedBodyTail);
  }

  void jsonStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << QStringLiteral("Rückruf & Co") << QStringLiteral("\"Rückruf & Co\"");
    QTest::newRow("quote backslash") << QStringLiteral("a\"b\\c") << QStringLiteral("\"a\\\"b\\\\c\"");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\tc") << QStringLiteral("\"a\\r\\nb\\tc\"");
    QTest::newRow("control") << QStringLiteral("\u0001\u001f/") << QStringLiteral("\"\\u0001\\u001f/\"");
  }
  void jsonStrings() {
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QCOMPARE(JsonStringText(text), literal);
    // And it reads back as the same text.
    QCOMPARE(QString::fromStdString(Json::parse(literal.toStdString()).get<std::string>()), text);
  }

  // Only the first reply sets a cookie. The replies to the next two requests come from the
  // server's default.
  void cookiesAreSentBack() {
    LoopbackServer server;
    server.enqueue(LoopbackServer::Reply("{}", "200 OK", "application/json", "Set-Cookie: sid=abc123; Path=/\r\n"));
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    QVERIFY(exchange.PostServerRequest(server.url(), "a=1").ok);
    QVERIFY(exchange.PostServerRequest(server.url(), "a=2").ok);
    ServerExchange other(busy);
    QVERIFY(other.PostServerRequest(server.url(), "a=3").ok);
    const auto requests = server.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[0].headerCount("Cookie"), 0);
    // Only the name=value pair is sent back, and the Path attribute is dropped.
    QCOMPARE(requests[1].header("Cookie"), QByteArray("sid=abc123"));
    // Cookies belong to one session object (one program run).
    QCOMPARE(requests[2].headerCount("Cookie"), 0);
  }

  // A redirect, a server error and a missing page all count as failures, even though the body
  // carries a JSON error object that reports no error.
  void unsuccessfulStatus_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("extra");
    QTest::newRow("302") << QByteArray("302 Found") << QByteArray("Location: /elsewhere\r\n");
    QTest::newRow("500") << QByteArray("500 Internal Server Error") << QByteArray();
    QTest::newRow("404") << QByteArray("404 Not Found") << QByteArray();
  }
  void unsuccessfulStatus() {
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, extra);
    LoopbackServer server;
    server.enqueue(LoopbackServer::Reply(R"({"error":{"s":false},"data":{}})", status, "application/json", extra));
    RecordingBusy busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    // The failure text is the reply's status line, here "HTTP/1.1 " followed by the status, and
    // the body is ignored.
    QCOMPARE(r.text, QString::fromLatin1("HTTP/1.1 " + status));
    // A redirect is not followed.
    QCOMPARE(server.requests().size(), 1);
    // The indicator still ends its wait when the status is a failure.
    QCOMPARE(busy.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("events"), QStringLiteral("end")}));
  }

  // Bytes without an HTTP status line (what curl calls HTTP/0.9): the text
  // names the reply, not the address.
  void replyNotHttp_data() {
    // Each row is sent as raw bytes with no status line and no headers, so JSON, another
    // protocol's banner and HTML all fail the same way.
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("bare json") << QByteArray(R"({"error":{"s":false},"data":{}})");
    QTest::newRow("other protocol") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n");
    QTest::newRow("html") << QByteArray("<html><body>Wartung</body></html>\r\n");
  }
  void replyNotHttp() {
    QFETCH(QByteArray, raw);
    LoopbackServer server;
    // The brace form queues the bytes as they stand, without Reply adding a status line.
    server.enqueue({raw});
    RecordingBusy busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Die Antwort des Servers ist keine HTTP-Antwort!"));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(busy.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("events"), QStringLiteral("end")}));
  }

  // A silent server accepts the connection but never answers, so only the stall time-out can end
  // the request.
  void stalledServerTimesOut() {
    LoopbackServer server;
    server.setDefault(LoopbackServer::Silent());
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    exchange.settings.stallTimeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht!"));
    // The one-second stall time-out must end the request; 15 seconds is a generous upper bound for
    // that.
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    // The request itself reached the server, so the stall happens while waiting for the reply.
    QCOMPARE(server.requests().size(), 1);
  }

  // Nothing listens on the closed port, so the connection is refused.
  void noServer() {
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    const PostResult r =
        exchange.PostServerRequest(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::ClosedPort()), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Keine Verbindung zum Server möglich!"));
  }

  // Anything other than an http or https address is refused with the same text, whether the scheme
  // is ftp, file, missing or the address is empty.
  void onlyHttpAndHttps_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:80");
    QTest::newRow("empty") << QString();
  }
  void onlyHttpAndHttps() {
    QFETCH(QString, url);
    RecordingBusy busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(url, "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Die Serveradresse ist ungültig! Erlaubt sind nur http- und https-Adressen."));
    // The indicator runs its full sequence even when the address is refused before any connection
    // is made.
    QCOMPARE(busy.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("events"), QStringLiteral("end")}));
  }

  // A TLS server with a self-signed certificate fails verification during the handshake, so no
  // request reaches it and the server records none.
  void selfSignedRefused() {
    LoopbackServer server(true);
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral(
                         "Das Zertifikat des Servers ist nicht vertrauenswürdig! Keine sichere Verbindung möglich."));
    QCOMPARE(server.requests().size(), 0);
  }

  // Pinning this server's public key lets its self-signed certificate through, and the request
  // line over TLS stays HTTP/1.0.
  void selfSignedAcceptedWithItsPin() {
    LoopbackServer server(true);
    server.enqueue(LoopbackServer::Reply(R"({"ok":1})"));
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    exchange.pinnedPublicKey = server.pin();
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(r.text, QStringLiteral(R"({"ok":1})"));
    QCOMPARE(server.requests().value(0).requestLine, QByteArray("POST / HTTP/1.0"));
  }

  // A pin taken from a different self-signed server does not match, so the connection is refused
  // exactly as if no pin were set.
  void selfSignedRefusedWithAnotherPin() {
    LoopbackServer server(true);
    LoopbackServer other(true);
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    exchange.pinnedPublicKey = other.pin();
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral(
                         "Das Zertifikat des Servers ist nicht vertrauenswürdig! Keine sichere Verbindung möglich."));
    QCOMPARE(server.requests().size(), 0);
  }

  // When the trust-store file cannot be read, the request fails with its own text rather than the
  // untrusted-certificate text.
  void unreadableTrustStore() {
    LoopbackServer server(true);
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    exchange.settings.caFile = QStringLiteral("/nonexistent/roots.pem");
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Die vertrauenswürdigen Zertifikate des Systems konnten nicht gelesen werden! "
                                    "Keine sichere Verbindung möglich."));
  }

  // Each row's body must decode to "Müller". A named UTF-8 charset, no charset, and an unknown
  // charset name all read the body as UTF-8. ISO-8859-1 is honoured whether it is named in the
  // header or in a meta tag in the body.
  void decodesByCharset_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("utf-8 named") << QByteArray("application/json; charset=utf-8") << QByteArray("M\xC3\xBCller");
    QTest::newRow("none named") << QByteArray("application/json") << QByteArray("M\xC3\xBCller");
    QTest::newRow("latin-1") << QByteArray("text/html; charset=ISO-8859-1") << QByteArray("M\xFCller");
    QTest::newRow("unknown name") << QByteArray("text/html; charset=x-nonsense") << QByteArray("M\xC3\xBCller");
    QTest::newRow("meta tag") << QByteArray("text/html") << QByteArray("<meta charset=\"iso-8859-1\">M\xFCller");
  }
  void decodesByCharset() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    LoopbackServer server;
    server.enqueue(LoopbackServer::Reply(body, "200 OK", contentType));
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(r.ok);
    // endsWith is used because the meta-tag row keeps its tag in front of the name.
    QVERIFY2(r.text.endsWith(QStringLiteral("Müller")), qPrintable(r.text));
  }

  // Three replies are queued, one for each post below, in order. The first sends no length, and
  // the next two use Reply.
  void replySizeIsCapped() {
    LoopbackServer server;
    // Without a length the reply is cut off while it comes in.
    server.enqueue({QByteArray("HTTP/1.0 200 OK\r\n\r\n") + QByteArray(5000, 'x'), false});
    server.enqueue(LoopbackServer::Reply(QByteArray(5000, 'x')));
    server.enqueue(LoopbackServer::Reply(QByteArray(5000, 'x')));
    NullBusyIndicator busy;
    ServerExchange exchange(busy);
    // With a limit of 1000, a 5000-byte reply is refused both when it is cut off while arriving
    // and when it is Reply's 5000-byte body.
    exchange.settings.maxReplyBytes = 1000;
    const PostResult r = exchange.PostServerRequest(server.url(), "a=1");
    QVERIFY(!r.ok);
    QCOMPARE(r.text, QStringLiteral("Die Antwort des Servers ist zu groß!"));
    QCOMPARE(exchange.PostServerRequest(server.url(), "a=1").text,
             QStringLiteral("Die Antwort des Servers ist zu groß!"));
    exchange.settings.maxReplyBytes = 5000;
    // With the limit raised to 5000, a body of exactly 5000 bytes is accepted, so a body equal to
    // the limit passes.
    QVERIFY(exchange.PostServerRequest(server.url(), "a=1").ok);
  }
};

}  // namespace kairon

// The class needs no GUI, so QTEST_GUILESS_MAIN gives it a core application only.
QTEST_GUILESS_MAIN(kairon::TestExchange)
#include "tst_exchange.moc"
