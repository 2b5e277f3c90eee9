// The window while a server request waits: it keeps painting, a progress
// dialog with "Abbrechen" appears after half a second, input aimed at the
// window is dropped, and a close request cancels the request before the close
// check runs.
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <map>

#include "common/global.h"
#include "sync/serversync.h"
#include "tests/support/loopbackserver.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::LoopbackServer;
using kairon::test::ScriptedPrompter;
using Kind = kairon::test::ScriptedPrompter::Kind;

namespace {

const QByteArray kSignInReply = R"({"error":{"state":false},"data":{"token":"neu"}})";
const QByteArray kProjectsReply = R"({"error":{"state":false},"data":[{"id":20,"name":"Neu"}]})";
const QByteArray kUploadReply = R"({"error":{"state":false},"data":{"x":0,"ok":2,"bad":0,"failed":[]}})";
const QString kCancelled = QStringLiteral("Die Verbindung zum Server wurde abgebrochen!");

struct ScriptedLogin : ILoginPrompt {
  int asked = 0;
  Result ask(const QString&, const QString&) override {
    ++asked;
    return {true, QStringLiteral("mmeier"), QStringLiteral("geheim")};
  }
};

// Records whether the window was still open when each box was shown.
struct WatchingPrompter : ScriptedPrompter {
  QWidget* window = nullptr;
  QList<bool> windowOpen;
  void showCommandError(const QString& text) override {
    windowOpen << (window && window->isVisible());
    ScriptedPrompter::showCommandError(text);
  }
  void showPlain(const QString& text) override {
    windowOpen << (window && window->isVisible());
    ScriptedPrompter::showPlain(text);
  }
};

// The window over a database whose server address is a loopback server, with
// master data and two pending entries.
struct ServerWindow {
  LoopbackServer server;
  test::TempDatabase db{server.url()};
  TDataModuleMain dm;
  WatchingPrompter prompter;
  ScriptedLogin login;
  TformTMSTB window{dm, &prompter, &login};

  explicit ServerWindow(bool signedIn = true) {
    test::WindowFixture::FillMasterData(db);
    if (!signedIn) db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = '' WHERE id = 101"));
    db.insertEntry(1, 10, 5, 7, QStringLiteral("Besprechung"), 90, QStringLiteral("2026-01-05"));
    db.insertEntry(1, 11, 5, 7, QStringLiteral("Telefonat"), 15, QStringLiteral("2026-01-06"));
    prompter.window = &window;
  }
  bool start() {
    if (!window.FormCreate(db.path())) return false;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    QDeadlineTimer deadline(5000);
    while (window.startup().state() != Startup::State::Ready && !deadline.hasExpired()) QTest::qWait(10);
    return window.startup().state() == Startup::State::Ready;
  }
  QProgressDialog* dialog() { return window.findChild<QProgressDialog*>(QStringLiteral("dlgRequestWait")); }
  int pending() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblTimeEntries WHERE import_yn = 0")).toInt(); }
  QString tables() {
    QString out;
    for (const char* t : {"tblConfig", "tblProject", "tblFiles", "tblPractice_Group", "tblActivity", "tblTimeEntries"})
      for (const QVariantList& row : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)))) {
        // What an upload remembers while its outcome is open is tested on its own.
        if (row.value(1).toString() == QLatin1String("uploadpending")) continue;
        for (const QVariant& v : row) out += v.toString() + QLatin1Char('|');
        out += QLatin1Char('\n');
      }
    return out;
  }
};

// A timer on the window's thread that counts its ticks, notes what the progress dialog showed, and runs scripted steps
// at given times after start().
struct Watch {
  QTimer timer;
  QElapsedTimer clock;
  qint64 lastTick = -1;
  int ticks = 0;
  qint64 dialogSeenAt = -1;
  QString dialogTitle, dialogText, cancelText;
  // The dialog is a window of its own over the main window.
  bool dialogOverWindow = false;
  std::map<int, std::function<void()>> steps;  // ms after start -> step

  explicit Watch(ServerWindow& w) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this, &w] {
      const qint64 now = clock.elapsed();
      lastTick = now;
      ++ticks;
      QProgressDialog* d = w.dialog();
      if (d && d->isVisible()) {
        if (dialogSeenAt < 0) dialogSeenAt = now;
        dialogTitle = d->windowTitle();
        dialogText = d->findChild<QLabel*>()->text();
        auto* cancel = d->findChild<QPushButton*>();
        cancelText = cancel ? cancel->text() : QString();
        dialogOverWindow = d->isWindow() && d->parentWidget() == &w.window;
      }
      while (!steps.empty() && steps.begin()->first <= now) {
        const std::function<void()> step = steps.begin()->second;
        steps.erase(steps.begin());
        step();
      }
    });
  }
  void start() {
    clock.start();
    timer.start();
  }
};

void ClickCancel(ServerWindow& w, qint64& at, const Watch& watch) {
  QProgressDialog* d = w.dialog();
  QVERIFY(d && d->isVisible());
  auto* cancel = d->findChild<QPushButton*>();
  QVERIFY(cancel);
  at = watch.clock.elapsed();
  QTest::mouseClick(cancel, Qt::LeftButton);
}

}  // namespace

class TestRequestWaitWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void cancelWhileTheWindowPaints_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("sign-in") << QStringLiteral("mBtnAuthenticate") << kSignInReply
                             << QStringLiteral("Anmeldung am Server ...") << QString() << kCancelled;
    QTest::newRow("projects") << QStringLiteral("mBtnGetProject") << kProjectsReply
                              << QStringLiteral("Mandate/Mandant werden vom Server geholt ...")
                              << QStringLiteral("Empfangen: ") << GeneralErrorText(kCancelled);
    QTest::newRow("upload") << QStringLiteral("mBtnSend") << kUploadReply
                            << QStringLiteral("Zeiteinträge werden übertragen ...") << QStringLiteral("Gesendet: ")
                            << kCancelled +
                                   QStringLiteral("\r\nDer Server hat die Zeiteinträge möglicherweise schon erhalten.");
  }
  void cancelWhileTheWindowPaints() {
    QFETCH(QString, button);
    QFETCH(QByteArray, reply);
    QFETCH(QString, activity);
    QFETCH(QString, bytes);
    QFETCH(QString, message);
    ServerWindow w;
    QVERIFY(w.start());
    w.server.enqueue(LoopbackServer::Delayed(reply, 3000));
    const QString before = w.tables();
    const int attempts = w.window.authSession().intLoginAttempts;

    Watch watch(w);
    qint64 cancelledAt = -1;
    watch.steps[1000] = [&] { ClickCancel(w, cancelledAt, watch); };
    auto* ribbonButton = w.window.findChild<QToolButton*>(button);
    QVERIFY(ribbonButton);
    watch.start();
    QTest::mouseClick(ribbonButton, Qt::LeftButton);
    const qint64 ended = watch.clock.elapsed();
    watch.timer.stop();

    // The window's own timer kept running while the request waited (it is
    // what clicked "Abbrechen"), and the cancel ended the request long before
    // the server would have answered. How fast both happen is measured in
    // the bench.
    QVERIFY(cancelledAt >= 1000);
    QVERIFY2(watch.ticks >= 20, qPrintable(QString::number(watch.ticks)));
    QVERIFY2(ended < 2800, qPrintable(QString::number(ended)));
    // Not before half a second, then with its caption, text and button.
    QVERIFY2(watch.dialogSeenAt >= 450, qPrintable(QString::number(watch.dialogSeenAt)));
    QCOMPARE(watch.dialogTitle, QStringLiteral("Kairon Windows Client"));
    QVERIFY2(watch.dialogText.startsWith(activity + QStringLiteral("\nBisher gewartet: ")),
             qPrintable(watch.dialogText));
    QCOMPARE(watch.dialogText.contains(QStringLiteral("Gesendet: ")), bytes == QStringLiteral("Gesendet: "));
    QCOMPARE(watch.dialogText.contains(QStringLiteral("Empfangen: ")), bytes == QStringLiteral("Empfangen: "));
    QCOMPARE(watch.cancelText, QStringLiteral("Abbrechen"));
    QVERIFY(watch.dialogOverWindow);

    if (button == QLatin1String("mBtnAuthenticate")) {
      QCOMPARE(w.prompter.texts(Kind::Plain), QStringList{message});
      QCOMPARE(w.window.authSession().intLoginAttempts, attempts + 1);
    } else {
      QCOMPARE(w.prompter.texts(Kind::CommandError), QStringList{message});
    }
    QCOMPARE(w.prompter.texts(Kind::Info), QStringList());
    QCOMPARE(w.tables(), before);
    QCOMPARE(w.pending(), 2);
    QCOMPARE(w.server.requests().size(), 1);
    QVERIFY(!w.dialog());
    QVERIFY(!QApplication::overrideCursor());
  }

  // Clicks and keys aimed at the window while an upload waits, before the
  // dialog is there and while it is: nothing runs, now or later.
  void inputDuringAnUploadIsDropped() {
    ServerWindow w;
    QVERIFY(w.start());
    w.server.enqueue(LoopbackServer::Delayed(kUploadReply, 2500));
    const QString realBefore = w.window.edtReal->text();
    auto poke = [&] {
      QTest::mouseClick(w.window.mBtnSend, Qt::LeftButton);
      QTest::mouseClick(w.window.btnNew, Qt::LeftButton);
      QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
      QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
      QTest::keyClick(w.window.edtReal, Qt::Key_5);
    };
    Watch watch(w);
    watch.steps[200] = poke;
    watch.steps[900] = poke;
    watch.start();
    QTest::mouseClick(w.window.mBtnSend, Qt::LeftButton);
    watch.timer.stop();

    QVERIFY(watch.dialogSeenAt > 0);
    QCOMPARE(w.server.requests().size(), 1);
    QCOMPARE(w.prompter.texts(Kind::Confirm).size(), 1);
    QCOMPARE(w.pending(), 0);
    QCOMPARE(w.prompter.texts(Kind::CommandError), QStringList());
    QCOMPARE(w.window.lblModus->text(), QStringLiteral("ZEIGEN"));
    // Nothing was kept for later either.
    QTest::qWait(300);
    QCOMPARE(w.server.requests().size(), 1);
    QCOMPARE(w.prompter.texts(Kind::Confirm).size(), 1);
    QCOMPARE(w.window.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(w.window.edtReal->text(), realBefore);
    // And the window answers again.
    QTest::keyClick(&w.window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.window.lblModus->text(), QStringLiteral("NEU"));
  }

  // A close request during a download, made by the program or sent by the
  // window system (the title bar's close button, the log-out): the request is
  // cancelled, the command ends with its message, then the close check runs
  // and closes the window. At 700 ms the progress dialog is showing.
  void closeDuringARequest_data() {
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("close()") << false;
    QTest::newRow("the window system's close request") << true;
  }
  void closeDuringARequest() {
    QFETCH(bool, fromWindowSystem);
    ServerWindow w;
    QVERIFY(w.start());
    w.server.enqueue(LoopbackServer::Delayed(kProjectsReply, 3000));
    const QString before = w.tables();
    Watch watch(w);
    qint64 closedAt = -1;
    bool closedAtOnce = true;
    bool dialogShown = false;
    watch.steps[700] = [&] {
      closedAt = watch.clock.elapsed();
      dialogShown = w.dialog() && w.dialog()->isVisible();
      closedAtOnce = fromWindowSystem
                         ? QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                               w.window.windowHandle())
                         : w.window.close();
    };
    watch.start();
    QTest::mouseClick(w.window.mBtnGetProject, Qt::LeftButton);
    const qint64 ended = watch.clock.elapsed();
    watch.timer.stop();

    QVERIFY(closedAt >= 700);
    QVERIFY(dialogShown);
    QVERIFY(!closedAtOnce);
    QVERIFY2(ended < 2800, qPrintable(QString::number(ended)));
    QCOMPARE(w.prompter.texts(Kind::CommandError), QStringList{GeneralErrorText(kCancelled)});
    QCOMPARE(w.prompter.windowOpen, QList<bool>{true});
    QVERIFY(!w.window.isVisible());
    QCOMPARE(w.tables(), before);
    QCOMPARE(w.server.requests().size(), 1);
  }

  // The same during the sign-in at start-up: the attempt ends with its
  // message, the window closes, and no further login dialog is shown.
  void closeDuringTheStartUpSignIn() {
    ServerWindow w(false);
    w.server.enqueue(LoopbackServer::Delayed(kSignInReply, 3000));
    Watch watch(w);
    bool closedAtOnce = true;
    watch.steps[800] = [&] { closedAtOnce = w.window.close(); };
    QVERIFY(w.window.FormCreate(w.db.path()));
    w.window.show();
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(w.window.startup().state() == Startup::State::Ending, 5000);
    QTRY_VERIFY(!w.window.isVisible());
    QVERIFY(!closedAtOnce);
    QCOMPARE(w.login.asked, 1);
    QCOMPARE(w.prompter.texts(Kind::Plain), QStringList{kCancelled});
    QCOMPARE(w.prompter.windowOpen, QList<bool>{true});
    QCOMPARE(w.server.requests().size(), 1);
    QVERIFY2(watch.clock.elapsed() < 2900, qPrintable(QString::number(watch.clock.elapsed())));
  }
};

QTEST_MAIN(TestRequestWaitWindow)
#include "tst_requestwait.moc"
