// One program per database file, between real processes: the test starts
// itself as children ("--child <database>"). A child claims the file, prints
// what it found ("first", "raised other", "unreachable") and, when it holds
// the file, runs and prints "raised" whenever a later start asks it to show
// its window.
#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "app/singleinstance.h"

using namespace kairon;

namespace {

int RunChild(const QString& database) {
  SingleInstance instance(database);
  auto say = [](const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
  };
  switch (instance.claim(2000)) {
    case SingleInstance::Claim::OtherRaised:
      say("raised other");
      return 0;
    case SingleInstance::Claim::OtherUnreachable:
      say("unreachable");
      return 1;
    case SingleInstance::Claim::First:
      break;
  }
  QObject::connect(&instance, &SingleInstance::raiseRequested, [&] { say("raised"); });
  say("first");
  return QCoreApplication::exec();
}

// A child process, killed when the test ends.
struct Child {
  QProcess process;
  QByteArray out;
  explicit Child(const QString& database) {
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QStringLiteral("--child"), database});
    process.start();
  }
  ~Child() {
    if (process.state() != QProcess::NotRunning) {
      ::kill(pid_t(process.processId()), SIGKILL);
      process.waitForFinished(5000);
    }
  }
  // The next line the child prints, or empty after timeoutMs.
  QString line(int timeoutMs = 15000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!out.contains('\n') && !deadline.hasExpired()) {
      process.waitForReadyRead(50);
      out += process.readAllStandardOutput();
    }
    const qsizetype n = out.indexOf('\n');
    if (n < 0) return {};
    const QString first = QString::fromUtf8(out.left(n));
    out.remove(0, n + 1);
    return first;
  }
  void kill(int signal) { ::kill(pid_t(process.processId()), signal); }
};

QByteArray FileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT
 private slots:
  // A second start on the same file raises the first and ends, changing nothing.
  void secondStartRaisesTheFirst() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kairon.db3"));
    QFile file(db);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Zeiteinträge");
    file.close();
    const QByteArray before = FileHash(db);
    Child first(db);
    QCOMPARE(first.line(), QStringLiteral("first"));
    Child second(db);
    QCOMPARE(second.line(), QStringLiteral("raised other"));
    QVERIFY(second.process.waitForFinished(10000));
    QCOMPARE(second.process.exitCode(), 0);
    QCOMPARE(first.line(), QStringLiteral("raised"));
    QCOMPARE(first.process.state(), QProcess::Running);
    QCOMPARE(FileHash(db), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("kairon.db3"), QStringLiteral("kairon.db3.lock")}));
  }

  // The lock of a killed program is taken over.
  void startAfterAKillStartsNormally() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kairon.db3"));
    auto first = std::make_unique<Child>(db);
    QCOMPARE(first->line(), QStringLiteral("first"));
    first->kill(SIGKILL);
    QVERIFY(first->process.waitForFinished(10000));
    first.reset();
    Child again(db);
    QCOMPARE(again.line(), QStringLiteral("first"));
    // And it is the one a later start finds.
    Child third(db);
    QCOMPARE(third.line(), QStringLiteral("raised other"));
    QCOMPARE(again.line(), QStringLiteral("raised"));
  }

  // A first program that does not answer (stopped): the second ends with the message's case.
  void firstThatDoesNotAnswer() {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kairon.db3"));
    Child first(db);
    QCOMPARE(first.line(), QStringLiteral("first"));
    first.kill(SIGSTOP);
    Child second(db);
    QCOMPARE(second.line(), QStringLiteral("unreachable"));
    QVERIFY(second.process.waitForFinished(10000));
    QCOMPARE(second.process.exitCode(), 1);
    first.kill(SIGCONT);
  }

  // Two different files (two installed folders) run side by side.
  void differentFilesRunSideBySide() {
    QTemporaryDir a, b;
    Child one(a.filePath(QStringLiteral("kairon.db3")));
    Child two(b.filePath(QStringLiteral("kairon.db3")));
    QCOMPARE(one.line(), QStringLiteral("first"));
    QCOMPARE(two.line(), QStringLiteral("first"));
    QVERIFY(SingleInstance::ServerNameFor(a.filePath(QStringLiteral("kairon.db3"))) !=
            SingleInstance::ServerNameFor(b.filePath(QStringLiteral("kairon.db3"))));
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--child")) return RunChild(args[2]);
  TestSingleInstance test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
