// A stopwatch survives a killed program: a child process runs the main window
// over a database file, starts the stopwatch with Ctrl+T and is killed with
// SIGKILL; a second child opens the same file and must show the stopwatch
// running. Each child prints the caption of the stopwatch button once the
// window is ready. Run under Xvfb with QT_QPA_PLATFORM=xcb, or headless.
#include <sys/types.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <cstdio>

#include "store/dmMain.h"
#include "ui/frmMain.h"
#include "ui/tests/uifixture.h"
#include "workspace/stopwatch.h"

using namespace kairon;
using kairon::test::TempDatabase;
using kairon::test::WindowFixture;

namespace {

// The child: the window as the program builds it (real message boxes), over
// the given file. "start" presses Ctrl+T and then runs until it is killed;
// "check" only reports.
int RunChild(const QString& mode, const QString& path) {
  TDataModuleMain dm;
  TformTMSTB window(dm);
  if (!window.FormCreate(path)) return 3;
  window.show();
  QDeadlineTimer deadline(20000);
  while (window.startup().state() != Startup::State::Ready && !deadline.hasExpired()) QTest::qWait(10);
  if (window.startup().state() != Startup::State::Ready) return 4;
  window.activateWindow();
  // The shortcut belongs to the active window.
  if (!QTest::qWaitForWindowActive(&window)) return 5;
  if (mode == QLatin1String("start")) QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
  std::printf("%s\n", window.mBtnStopwatch->accessibleName().toUtf8().constData());
  std::fflush(stdout);
  if (mode == QLatin1String("start")) return QApplication::exec();
  return 0;
}

// Starts a child and answers the first line it prints.
QString StartChild(QProcess& child, const QString& mode, const QString& path) {
  child.setProgram(QCoreApplication::applicationFilePath());
  child.setArguments({QStringLiteral("--child"), mode, path});
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start();
  if (!child.waitForStarted(10000)) return {};
  QByteArray out;
  while (!out.contains('\n') && child.waitForReadyRead(30000)) out += child.readAllStandardOutput();
  return QString::fromUtf8(out).trimmed();
}

// A child that is still running when the test ends is killed.
struct Child : QProcess {
  ~Child() override {
    if (state() != QProcess::NotRunning) {
      kill();
      waitForFinished(5000);
    }
  }
};

}  // namespace

class TestE2eStopwatch : public QObject {
  Q_OBJECT
 private slots:
  void runningStopwatchSurvivesSigkill() {
    TempDatabase db;
    WindowFixture::FillMasterData(db);
    const QString path = db.path();
    db.dm().Close();

    Child first;
    QCOMPARE(StartChild(first, QStringLiteral("start"), path), QStringLiteral("Stoppuhr anhalten"));
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    {
      TDataModuleMain dm;
      dm.Open(path);
      TQuery q(dm, QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'stopwatch'"));
      q.Open();
      QVERIFY(!q.IsEmpty());
      const std::optional<QDateTime> start = Stopwatch::ParseStored(q.asString(QStringLiteral("fieldvalue")));
      QVERIFY(start.has_value());
      QVERIFY(*start <= QDateTime::currentDateTimeUtc());
      q.Close();
    }

    Child second;
    QCOMPARE(StartChild(second, QStringLiteral("check"), path), QStringLiteral("Stoppuhr anhalten"));
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--child"))
    return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  TestE2eStopwatch test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_stopwatch.moc"
