#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace kairon::test {

// Sets the immutable flag (chattr +i) on a file or folder: as root, a mode of
// 0444 would not stop a write, the flag does — it stops even root from
// replacing the file or adding one to the folder. Cleared again when it goes.
// active() is false where the flag cannot be set (not root, a file system
// without it).
class ImmutableFlag {
 public:
  explicit ImmutableFlag(const QString& path) : path_(path) { active_ = set(true); }
  ~ImmutableFlag() {
    if (active_) set(false);
  }
  ImmutableFlag(const ImmutableFlag&) = delete;
  ImmutableFlag& operator=(const ImmutableFlag&) = delete;
  bool active() const { return active_; }

 private:
  bool set(bool on) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }
  QString path_;
  bool active_ = false;
};

}  // namespace kairon::test
