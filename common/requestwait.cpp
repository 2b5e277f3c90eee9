/*
 * Keeps the finished flag and byte counts under one mutex; finish sets the flag under that lock
 * and wakes every thread blocked in waitFinished.
 */
#include "common/requestwait.h"

#include <chrono>

namespace kairon {

bool RequestProgress::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool RequestProgress::waitFinished(int ms) {
  std::unique_lock lock(mutex_);
  if (ms < 0) {
    changed_.wait(lock, [this] { return finished_; });
    return true;
  }
  // With a predicate, wait_for returns early once finished and gives the flag itself, so false
  // means the time ran out.
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; });
}

RequestProgress::Bytes RequestProgress::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void RequestProgress::setBytes(const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  bytes_ = bytes;
}

void RequestProgress::finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

}  // namespace kairon
