#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>

namespace kairon {

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "raised\n";

QString CanonicalPath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

SingleInstance::SingleInstance(const QString& databasePath, QObject* parent)
    : QObject(parent), databasePath_(databasePath), lock_(LockPathFor(databasePath)) {
  // Only a lock whose program no longer runs is stale, however old it is.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

SingleInstance::~SingleInstance() {
  server_.close();
}

QString SingleInstance::LockPathFor(const QString& databasePath) {
  return CanonicalPath(databasePath) + QStringLiteral(".lock");
}

QString SingleInstance::ServerNameFor(const QString& databasePath) {
  const QByteArray hash =
      QCryptographicHash::hash(CanonicalPath(databasePath).toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("kairon-") + QString::fromLatin1(hash.left(32));
}

SingleInstance::Claim SingleInstance::claim(int waitMs) {
  const QString name = ServerNameFor(databasePath_);
  if (lock_.tryLock(0)) {
    // A socket left by a killed program would block the name.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name);
    return Claim::First;
  }
  if (lock_.error() != QLockFile::LockFailedError) {
    // No lock file can be made here (a folder without write access): nothing
    // to meet another program by, so this one runs as it always did.
    return Claim::First;
  }
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(waitMs)) return Claim::OtherUnreachable;
  socket.write(kRaise);
  if (!socket.waitForBytesWritten(waitMs)) return Claim::OtherUnreachable;
  QByteArray reply;
  while (!reply.contains('\n') && socket.waitForReadyRead(waitMs)) reply += socket.readAll();
  return reply == kRaised ? Claim::OtherRaised : Claim::OtherUnreachable;
}

void SingleInstance::answer() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // Only the one request is understood; anything else is dropped.
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64) socket->abort();
        return;
      }
      if (socket->readLine(64) == kRaise) {
        emit raiseRequested();
        socket->write(kRaised);
        socket->flush();
      }
      socket->disconnectFromServer();
    });
  }
}

}  // namespace kairon
