#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kairon {

// What a server request running on a worker thread shares with the thread
// that waits for it: what it does, its byte counts, the cancel flag and its
// end. The worker writes the counts and finishes; the waiting side reads,
// cancels and waits.
class RequestProgress {
 public:
  // Which byte count the wait shows.
  enum class Shown { Nothing, Sent, Received };
  // A total is -1 while it is not known.
  struct Bytes {
    qint64 sent = 0;
    qint64 sendTotal = -1;
    qint64 received = 0;
    qint64 receiveTotal = -1;
  };

  explicit RequestProgress(QString activity = QString(), Shown shown = Shown::Nothing)
      : activity_(std::move(activity)), shown_(shown) {}
  RequestProgress(const RequestProgress&) = delete;
  RequestProgress& operator=(const RequestProgress&) = delete;

  // The line that says what is happening, for example "Akten werden vom Server geholt ...".
  const QString& activity() const { return activity_; }
  Shown shown() const { return shown_; }

  // Waiting side. Asks the request to stop; it ends soon after as a failure.
  void cancel() { cancelled_.store(true); }
  bool cancelRequested() const { return cancelled_.load(); }
  bool finished() const;
  // Blocks until the request has finished or ms have passed (no limit when
  // negative). True when it has finished.
  bool waitFinished(int ms = -1);
  Bytes bytes() const;

  // Worker side.
  void setBytes(const Bytes& bytes);
  void finish();

 private:
  const QString activity_;
  const Shown shown_;
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool finished_ = false;
  Bytes bytes_;
};

}  // namespace kairon
