// The daily copy of a file of 100,000 entries: how long it takes on its worker
// thread, and the longest gap between two ticks of a timer on the window's
// thread meanwhile (the window must not wait for it).
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "bench/bench.h"
#include "bench/benchutil.h"
#include "store/backup.h"

namespace kairon::bench {

void BenchBackup() {
  constexpr int kEntries = 100000;
  BenchDatabase db;
  db.fillMasterData(500, 5000);
  db.fillEntries(kEntries, 500, 5000, 730);
  const QString size = QStringLiteral("%1 entries").arg(kEntries);
  std::vector<double> copies;
  std::vector<double> gaps;
  for (int run = 0; run < 5; ++run) {
    QDir(backup::FolderFor(db.path)).removeRecursively();
    DailyBackup daily;
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 largest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      if (last >= 0) largest = qMax(largest, now - last);
      last = now;
    });
    QEventLoop loop;
    double copyMs = 0;
    QString note;
    clock.start();
    tick.start();
    daily.start(db.path, QDate(2026, 12, 13), [&](const QString& result) {
      copyMs = double(clock.elapsed());
      note = result;
      loop.quit();
    });
    loop.exec();
    if (!note.isEmpty()) qFatal("the copy failed: %s", qPrintable(note));
    copies.push_back(copyMs);
    gaps.push_back(double(largest));
  }
  Report("daily copy: whole copy on its thread", size, Median(copies), "ms", 5000.0);
  Report("daily copy: longest event-loop gap meanwhile", size, Median(gaps), "ms", 50.0);
}

}  // namespace kairon::bench
