#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kairon::test {

// The reference server (tools/refserver) as a child process on 127.0.0.1, on a
// port it picks itself, over its own database file.
class RefServerProcess {
 public:
  RefServerProcess(const QString& program, const QString& dbPath, const QStringList& extra = {}) {
    process_.setProgram(program);
    process_.setArguments(QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                      QStringLiteral("0"), QStringLiteral("--db"), dbPath} +
                          extra);
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    QByteArray out;
    while (!out.contains('\n') && process_.waitForReadyRead(10000)) out += process_.readAllStandardOutput();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(https?://127\\.0\\.0\\.1:\\d+/)")).match(QString::fromLatin1(out));
    if (m.hasMatch()) url_ = m.captured(1);
  }
  ~RefServerProcess() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  RefServerProcess(const RefServerProcess&) = delete;
  RefServerProcess& operator=(const RefServerProcess&) = delete;

  // "http://127.0.0.1:<port>/" (or https), empty when the server did not start.
  QString url() const { return url_; }

 private:
  QProcess process_;
  QString url_;
};

}  // namespace kairon::test
