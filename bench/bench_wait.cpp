// The window while a server request waits: the longest gap between two ticks
// of a timer on the window's thread, and how soon "Abbrechen" ends a request.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "bench/bench.h"
#include "bench/benchutil.h"
#include "common/global.h"
#include "tests/support/loopbackserver.h"
#include "tests/support/scriptedprompter.h"
#include "ui/frmMain.h"
#include "workspace/workspace.h"

namespace kairon::bench {

void BenchRequestWait() {
  constexpr int kReplyAfterMs = 2000;
  test::LoopbackServer server;
  BenchDatabase db;
  db.fillMasterData(10, 10);
  db.dm->scriptAction(
      QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE fielddesc = 'url'").arg(server.url()));
  db.dm->scriptAction(QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE id = 101")
                          .arg(EncodeDecimalText(QStringLiteral("bench-token"))));
  const QString path = db.path;
  db.dm->Close();

  TDataModuleMain dm;
  test::ScriptedPrompter prompter;
  TformTMSTB window(dm, &prompter);
  window.timer1().stop();
  if (!window.FormCreate(path)) qFatal("database did not open");
  window.timer1().stop();
  window.show();
  window.startup().Timer1Timer();
  if (window.startup().state() != Startup::State::Ready) qFatal("start-up did not complete");

  std::vector<double> gaps;
  for (int run = 0; run < 5; ++run) {
    server.enqueue(
        test::LoopbackServer::Delayed(R"({"error":{"state":false},"data":[{"id":1,"name":"A"}]})", kReplyAfterMs));
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 largest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      // Only while the request waits: the server answers 2 s after the click at the earliest.
      if (last >= 0 && now <= kReplyAfterMs) largest = qMax(largest, now - last);
      last = now;
    });
    prompter.clear();
    clock.start();
    tick.start();
    window.actGetProjectExecute();
    const qint64 took = clock.elapsed();
    tick.stop();
    if (took < kReplyAfterMs || prompter.texts(test::ScriptedPrompter::Kind::Info) !=
                                    QStringList{QStringLiteral("Mandat/Mandant wurden aktualisiert!")})
      qFatal("the request did not wait for its reply");
    gaps.push_back(double(largest));
  }
  Report("server request: longest event-loop gap while a 2 s request waits", QStringLiteral("reply after 2 s"),
         Median(gaps), "ms", 50);

  // "Abbrechen" in the progress dialog one second into a request whose reply
  // would take 5 s: the time from the click until the command has returned.
  std::vector<double> cancels;
  for (int run = 0; run < 5; ++run) {
    server.enqueue(test::LoopbackServer::Delayed(R"({"error":{"state":false},"data":[]})", 5000));
    QElapsedTimer clock;
    qint64 clickedAt = -1;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (clickedAt >= 0 || clock.elapsed() < 1000) return;
      auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("dlgRequestWait"));
      auto* cancel = dialog && dialog->isVisible() ? dialog->findChild<QPushButton*>() : nullptr;
      if (!cancel) return;
      clickedAt = clock.elapsed();
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
    prompter.clear();
    clock.start();
    tick.start();
    window.actGetProjectExecute();
    const qint64 took = clock.elapsed();
    tick.stop();
    if (clickedAt < 0 || took >= 5000) qFatal("the request was not cancelled");
    cancels.push_back(double(took - clickedAt));
  }
  Report("server request: \"Abbrechen\" until the command returns", QStringLiteral("reply after 5 s"),
         Median(cancels), "ms", 500);

  // The same timer in an event loop that does nothing else, for 2 s: what the
  // machine itself allows (on a busy machine the figure above cannot be lower).
  std::vector<double> idle;
  for (int run = 0; run < 5; ++run) {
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
    QTimer::singleShot(kReplyAfterMs, &loop, &QEventLoop::quit);
    clock.start();
    tick.start();
    loop.exec();
    idle.push_back(double(largest));
  }
  Report("server request: same timer, idle loop", QStringLiteral("2 s, for comparison"), Median(idle), "ms", 50);
  // On a busy machine both gaps grow alike; what the wait adds is their ratio.
  Report("server request: gap against the idle loop", QStringLiteral("idle %1 ms").arg(Median(idle), 0, 'f', 1),
         Median(gaps) / qMax(1.0, Median(idle)), "x", 1.5);
}

}  // namespace kairon::bench
