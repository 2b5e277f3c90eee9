#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace kairon {

// One program per database file. The first start takes a lock file beside the
// database and listens on a local socket named after the file; a later start
// on the same file finds the lock taken and asks the first, through the
// socket, to bring its window to the front. A lock left by a killed program is
// taken over (QLockFile checks whether its process still runs). Programs on
// different files do not meet.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& databasePath, QObject* parent = nullptr);
  ~SingleInstance() override;

  enum class Claim {
    First,             // this program holds the file
    OtherRaised,       // another program holds it and was asked to show itself
    OtherUnreachable,  // another program holds it and did not answer
  };
  // Claims the file; waits at most waitMs for another program's answer.
  Claim claim(int waitMs = 5000);

  static QString LockPathFor(const QString& databasePath);
  static QString ServerNameFor(const QString& databasePath);

 signals:
  // A later start on the same file asked this program to show its window.
  void raiseRequested();

 private:
  void answer();

  QString databasePath_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace kairon
