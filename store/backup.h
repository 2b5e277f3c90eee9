#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

struct sqlite3;

namespace kairon {

// Copies of the database file in the folder "Sicherungen" beside it, made with
// SQLite's online backup API: a daily copy "kairon-2026-12-13.db3" (named after
// the database), the newest 14 kept; the file saved before a restore,
// "kairon-vor-wiederherstellung-<stamp>.db3"; and, beside the database, a
// damaged file moved aside, "kairon-beschaedigt-<stamp>.db3". A copy is written
// under a temporary name, checked, and only then renamed, so a copy cut short
// never carries a final name.
namespace backup {

constexpr int kKeptCopies = 14;

QString FolderFor(const QString& databasePath);
// "<base>-yyyy-MM-dd.db3" in the folder.
QString DailyCopyPath(const QString& databasePath, const QDate& day);
// "<base>-vor-wiederherstellung-yyyy-MM-dd-hhmmss.db3" in the folder.
QString BeforeRestorePath(const QString& databasePath, const QDateTime& when);
// "<base>-beschaedigt-yyyy-MM-dd-hhmmss.db3" beside the database.
QString DamagedPath(const QString& databasePath, const QDateTime& when);

struct DailyCopy {
  QString path;
  QDate day;
};
// The daily copies, newest first.
QList<DailyCopy> DailyCopies(const QString& databasePath);
// A copy is due when there is none of today or later.
bool CopyDue(const QString& databasePath, const QDate& today);

// Empty when the file is a sound database with every table and column the
// program uses; else what is wrong, in German. A file another program holds
// locked counts as sound.
QString CheckFile(const QString& path);
// "ok" or the first problem PRAGMA quick_check finds, on an open connection.
QString QuickCheck(sqlite3* db);

// Writes a consistent copy of the open connection (or of the file at
// sourcePath, on a connection of its own) to target. Throws BackupError.
// With cancel set meanwhile, it stops and leaves no file under target.
void CopyTo(sqlite3* source, const QString& target, const std::atomic<bool>* cancel = nullptr);
void CopyFile(const QString& sourcePath, const QString& target, const std::atomic<bool>* cancel = nullptr);
// Replaces the content of the open connection with that of the copy.
void RestoreInto(sqlite3* target, const QString& copyPath);

// The daily copy: checks the file, copies it when due, keeps the newest 14.
// Answers what the status bar should say: empty when nothing was to report.
QString RunDailyCopy(const QString& databasePath, const QDate& today, const std::atomic<bool>* cancel = nullptr);

// About a copy, for the restore dialog.
struct CopyInfo {
  int unsent = 0;
  QDate newestEntry;
  QList<qint64> ids;
  bool sound = false;
};
CopyInfo Describe(const QString& copyPath);

}  // namespace backup

class BackupError : public std::runtime_error {
 public:
  explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Runs the daily copy on a worker thread of its own with its own connection;
// the result reaches done on the thread that started it (a queued call). The
// destructor stops a copy still running and waits for its thread.
class DailyBackup : public QObject {
  Q_OBJECT
 public:
  explicit DailyBackup(QObject* parent = nullptr);
  ~DailyBackup() override;
  void start(const QString& databasePath, const QDate& today, std::function<void(const QString&)> done);
  void wait();

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
};

}  // namespace kairon
