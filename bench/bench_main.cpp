// Kairon benchmarks. Run the Release build: `kairon_bench [scenario ...]`
// with scenarios list, project, download, upload, contrast, startup, chooser, wait, backup, spell, report (all by default).
#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <map>

#include "bench/bench.h"

// Whatever scenario is run, the process must be started from a Release build to give meaningful
// times; the exit code is 0 when every requested scenario ran, 2 on an unknown name.
int main(int argc, char** argv) {
  // A platform the caller set in QT_QPA_PLATFORM is kept; otherwise "offscreen" is used, so the
  // windows the scenarios create need no display. It has to be set before QApplication is
  // constructed, which picks the platform then.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Every scenario runs under a German default QLocale, whatever the machine's own locale is.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::map<QString, std::function<void()>> scenarios{
      {QStringLiteral("list"), kairon::bench::BenchList},
      {QStringLiteral("project"), kairon::bench::BenchProjectChange},
      {QStringLiteral("download"), kairon::bench::BenchDownload},
      {QStringLiteral("upload"), kairon::bench::BenchUpload},
      {QStringLiteral("contrast"), kairon::bench::BenchContrast},
      {QStringLiteral("startup"), kairon::bench::BenchStartup},
      {QStringLiteral("chooser"), kairon::bench::BenchChooserSearch},
      {QStringLiteral("wait"), kairon::bench::BenchRequestWait},
      {QStringLiteral("backup"), kairon::bench::BenchBackup},
      {QStringLiteral("spell"), kairon::bench::BenchSpellCheck},
      {QStringLiteral("report"), kairon::bench::BenchReport},
  };
  // The std::map iterates its keys alphabetically, so this list fixes the default run order
  // instead.
  const QStringList order{QStringLiteral("list"),    QStringLiteral("project"),  QStringLiteral("download"),
                          QStringLiteral("upload"),  QStringLiteral("contrast"), QStringLiteral("startup"),
                          QStringLiteral("chooser"), QStringLiteral("wait"),     QStringLiteral("backup"),
                          QStringLiteral("spell"),   QStringLiteral("report")};
  // The arguments after the program name are scenario names, run in the given order; a name given
  // twice runs twice.
  QStringList wanted = app.arguments().mid(1);
  if (wanted.isEmpty()) wanted = order;
  for (const QString& name : wanted) {
    const auto it = scenarios.find(name);
    // An unknown name stops with exit code 2, but the scenarios named before it have already run
    // and printed.
    if (it == scenarios.end()) {
      std::fprintf(stderr, "unknown scenario %s\n", qPrintable(name));
      return 2;
    }
    it->second();
  }
  return 0;
}
