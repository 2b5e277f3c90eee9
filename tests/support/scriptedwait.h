#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <functional>

#include "common/prompter.h"

namespace kairon::test {

// The wait for a server request without a window: a plain wait that can
// cancel the request after a scripted time and run a step while it waits.
struct ScriptedWait : IBusyIndicator {
  // Cancels a request still running after this many ms; never when negative.
  int cancelAfterMs = -1;
  // Runs once, on the waiting thread, while the next request waits.
  std::function<void()> during;

  int waiting = 0;
  int events = 0;
  QStringList activities;
  QList<RequestProgress::Shown> shown;
  // The byte counts when the last request had finished.
  RequestProgress::Bytes lastBytes;
  // How long after the start of the wait the cancel was asked for, or -1.
  qint64 cancelledAtMs = -1;

  void beginWait() override { ++waiting; }
  void endWait() override { --waiting; }
  void processEvents() override { ++events; }
  void waitForRequest(RequestProgress& progress) override {
    QElapsedTimer clock;
    clock.start();
    activities << progress.activity();
    shown << progress.shown();
    if (during) {
      const std::function<void()> step = std::move(during);
      during = nullptr;
      step();
    }
    if (cancelAfterMs >= 0 && !progress.waitFinished(int(qMax<qint64>(0, cancelAfterMs - clock.elapsed())))) {
      cancelledAtMs = clock.elapsed();
      progress.cancel();
    }
    progress.waitFinished();
    lastBytes = progress.bytes();
  }
};

}  // namespace kairon::test
