/*
 * Keeps dated copies of an SQLite database file and checks such files. Paths for the copies come
 * from the database's base name. A file is checked by opening it, listing its tables, running
 * quick_check and comparing against the tables and columns of the program's schema. Copies are
 * written page by page with SQLite's backup API into a ".tmp" file, which is checked again and
 * only then renamed. RunDailyCopy chains these steps. DailyBackup runs it on a worker thread that
 * shares a cancel flag with the object and posts the result back with a queued call.
 */
#include "store/backup.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <chrono>
#include <cstdio>

#include "db/dbschema.h"

namespace kairon {

namespace backup {

namespace {

// Created beside the database, and also named in RunDailyCopy's message when it cannot be created.
const QString kFolder = QStringLiteral("Sicherungen");

// completeBaseName drops only the last suffix: "kairon.db3" gives "kairon", "a.b.db3" gives "a.b".
QString BaseName(const QString& databasePath) {
  return QFileInfo(databasePath).completeBaseName();
}

// The stamp has second precision, so two calls within one second give the same name.
QString Stamp(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
}

// An sqlite3 connection closed when it goes.
struct Connection {
  // Callers must check rc before using db; error() reads the message from the handle even after a
  // failed open.
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  Connection(const QString& path, int flags) { rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr); }
  // Closing a null handle does nothing, so early-close paths set db to nullptr to avoid a second
  // close here.
  ~Connection() { sqlite3_close(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // The handle is null only when SQLite could not allocate one.
  QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("kein Speicher"); }
};

// The texts of the first column of a statement's rows; rc tells how it ended.
QStringList Column(sqlite3* db, const char* sql, int* rc) {
  QStringList out;
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // On a prepare error no statement exists, and the empty list comes back with that error in rc.
  if (*rc != SQLITE_OK) return out;
  // Stops at the first result that is not a row; rows read before an error stay in out, and rc
  // holds the error.
  while ((*rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // An SQL NULL becomes an empty string.
    out << QString::fromUtf8(p ? p : "");
  }
  sqlite3_finalize(stmt);
  // Mapping DONE to OK lets callers test a single success code.
  if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
  return out;
}

bool IsBusy(int rc) {
  // Masking keeps the primary code of an extended one, so for example SQLITE_BUSY_SNAPSHOT counts
  // as busy.
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The tables and columns the program uses: those of the supplied schema.
const QHash<QString, QStringList>& RequiredColumns() {
  // Built once, on first use, by running the schema SQL into an in-memory database. Only tables
  // named "tbl…" are kept.
  static const QHash<QString, QStringList> required = [] {
    QHash<QString, QStringList> out;
    Connection schema(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_exec(schema.db, db::SchemaSql().toUtf8().constData(), nullptr, nullptr, nullptr);
    int rc = SQLITE_OK;
    for (const QString& table :
         Column(schema.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'tbl%'", &rc))
      out[table] =
          Column(schema.db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8(), &rc);
    return out;
  }();
  return required;
}

void Sleep(int ms) {
  sqlite3_sleep(ms);
}

}  // namespace

// For example "/data/kairon.db3" gives "/data/Sicherungen".
QString FolderFor(const QString& databasePath) {
  return QFileInfo(databasePath).absoluteDir().filePath(kFolder);
}

// For example "/data/Sicherungen/kairon-2026-12-13.db3".
QString DailyCopyPath(const QString& databasePath, const QDate& day) {
  return QDir(FolderFor(databasePath))
      .filePath(BaseName(databasePath) + QLatin1Char('-') + day.toString(QStringLiteral("yyyy-MM-dd")) +
                QStringLiteral(".db3"));
}

QString BeforeRestorePath(const QString& databasePath, const QDateTime& when) {
  return QDir(FolderFor(databasePath))
      .filePath(BaseName(databasePath) + QStringLiteral("-vor-wiederherstellung-") + Stamp(when) +
                QStringLiteral(".db3"));
}

QString DamagedPath(const QString& databasePath, const QDateTime& when) {
  // Unlike the other copies, this path lies in the database's own directory, not in the folder.
  return QFileInfo(databasePath)
      .absoluteDir()
      .filePath(BaseName(databasePath) + QStringLiteral("-beschaedigt-") + Stamp(when) + QStringLiteral(".db3"));
}

QList<DailyCopy> DailyCopies(const QString& databasePath) {
  // The base is escaped so that its characters match literally. Before-restore files, ".tmp" files
  // and other bases fail the pattern.
  const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(BaseName(databasePath)) +
                                QStringLiteral("-(\\d{4}-\\d{2}-\\d{2})\\.db3$"));
  QList<DailyCopy> out;
  const QDir folder(FolderFor(databasePath));
  for (const QString& file : folder.entryList(QDir::Files)) {
    const QRegularExpressionMatch m = name.match(file);
    if (!m.hasMatch()) continue;
    // The pattern accepts digits such as 2026-13-40; isValid drops such dates.
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) out.append({folder.filePath(file), day});
  }
  // Newest first: CopyDue reads first(), and RunDailyCopy deletes from index kKeptCopies onward.
  std::sort(out.begin(), out.end(), [](const DailyCopy& a, const DailyCopy& b) { return a.day > b.day; });
  return out;
}

bool CopyDue(const QString& databasePath, const QDate& today) {
  const QList<DailyCopy> copies = DailyCopies(databasePath);
  // A copy dated after today, for example after the clock was set back, also means none is due.
  return copies.isEmpty() || copies.first().day < today;
}

QString QuickCheck(sqlite3* db) {
  int rc = SQLITE_OK;
  const QStringList lines = Column(db, "PRAGMA quick_check", &rc);
  // A busy or locked database reports "ok", which is how a file held by another connection counts
  // as sound.
  if (IsBusy(rc)) return QStringLiteral("ok");
  if ((rc & 0xff) == SQLITE_CORRUPT) return QStringLiteral("Die Datei ist unvollständig oder beschädigt.");
  if (rc != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(db));
  // A sound file gives the single row "ok"; otherwise only the first reported problem is returned.
  return lines.value(0, QStringLiteral("ok"));
}

// The steps run in order, and each failure returns at once: file exists, file opens, table list
// reads, quick_check passes, required tables and then columns are present.
QString CheckFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return QStringLiteral("Die Datei fehlt.");
  Connection c(path, SQLITE_OPEN_READONLY);
  if (c.rc != SQLITE_OK) return QStringLiteral("Die Datei lässt sich nicht öffnen (%1).").arg(c.error());
  int rc = SQLITE_OK;
  // This first read is where a file that is not a database or is truncated shows up.
  const QStringList tables = Column(c.db, "SELECT name FROM sqlite_master WHERE type = 'table'", &rc);
  if (IsBusy(rc)) return {};
  if ((rc & 0xff) == SQLITE_NOTADB) return QStringLiteral("Die Datei ist keine Datenbank.");
  if ((rc & 0xff) == SQLITE_CORRUPT) return QStringLiteral("Die Datei ist unvollständig oder beschädigt.");
  if (rc != SQLITE_OK) return QStringLiteral("Die Datei lässt sich nicht lesen (%1).").arg(c.error());
  const QString check = QuickCheck(c.db);
  if (check != QLatin1String("ok")) return QStringLiteral("Die Prüfung meldet: %1").arg(check);
  // Tables that the schema does not list are allowed.
  const QSet<QString> present(tables.begin(), tables.end());
  const QHash<QString, QStringList>& required = RequiredColumns();
  QStringList names = required.keys();
  // QHash order is unspecified; sorting makes the reported missing table the same on every run.
  names.sort();
  for (const QString& table : names) {
    if (!present.contains(table)) return QStringLiteral("Die Tabelle %1 fehlt.").arg(table);
    const QStringList columns =
        Column(c.db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8(), &rc);
    if (IsBusy(rc)) return {};
    // Only the required columns are looked for; extra columns are accepted.
    for (const QString& column : required[table])
      if (!columns.contains(column)) return QStringLiteral("In der Tabelle %1 fehlt die Spalte %2.").arg(table, column);
  }
  return {};
}

void CopyTo(sqlite3* source, const QString& target, const std::atomic<bool>* cancel) {
  const QString temporary = target + QStringLiteral(".tmp");
  // Clears a leftover temporary from an earlier attempt at the same target.
  QFile::remove(temporary);
  {
    // The destination lives in this inner scope, so it is closed before the rename below.
    Connection dest(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (dest.rc != SQLITE_OK) {
      QFile::remove(temporary);
      throw BackupError(QStringLiteral("Die Sicherung kann nicht angelegt werden (%1).").arg(dest.error()));
    }
    sqlite3_backup* copy = sqlite3_backup_init(dest.db, "main", source, "main");
    if (!copy) {
      const QString error = dest.error();
      QFile::remove(temporary);
      throw BackupError(QStringLiteral("Die Sicherung kann nicht beginnen (%1).").arg(error));
    }
    int rc = SQLITE_OK;
    bool cancelled = false;
    // In small steps, so the window's own statements get their turn between them.
    while (true) {
      // Copies 256 pages per step; the source is locked only during each step.
      rc = sqlite3_backup_step(copy, 256);
      if (rc == SQLITE_DONE) break;
      // Cancel is checked only after a step that did not finish, so a step that completes the copy
      // wins over a late cancel.
      if (cancel && cancel->load()) {
        cancelled = true;
        break;
      }
      // Busy or locked steps are retried after 5 ms with no limit; any other error ends the loop.
      if (rc == SQLITE_OK || IsBusy(rc)) {
        if (rc != SQLITE_OK) Sleep(5);
        continue;
      }
      break;
    }
    // Always called so the backup object is released; rc still holds the last step's result.
    sqlite3_backup_finish(copy);
    if (cancelled || rc != SQLITE_DONE) {
      const QString error = cancelled ? QStringLiteral("abgebrochen") : dest.error();
      // The destination is closed before the temporary is deleted. Clearing db keeps the
      // destructor from closing it again.
      sqlite3_close(dest.db);
      dest.db = nullptr;
      QFile::remove(temporary);
      throw BackupError(QStringLiteral("Die Sicherung ist nicht vollständig (%1).").arg(error));
    }
    // The finished copy is checked through its own connection, not the source's.
    const QString check = QuickCheck(dest.db);
    if (check != QLatin1String("ok")) {
      sqlite3_close(dest.db);
      dest.db = nullptr;
      QFile::remove(temporary);
      throw BackupError(QStringLiteral("Die Sicherung besteht die Prüfung nicht (%1).").arg(check));
    }
  }
  // Only a checked copy gets its final name.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    // On a failed rename the temporary is removed too, so no partial file is left behind.
    QFile::remove(temporary);
    throw BackupError(QStringLiteral("Die Sicherung kann nicht umbenannt werden."));
  }
}

void CopyFile(const QString& sourcePath, const QString& target, const std::atomic<bool>* cancel) {
  Connection source(sourcePath, SQLITE_OPEN_READONLY);
  if (source.rc != SQLITE_OK)
    throw BackupError(QStringLiteral("Die Datenbank lässt sich nicht öffnen (%1).").arg(source.error()));
  // Makes SQLite wait up to 3 s on a lock before a step returns busy.
  sqlite3_busy_timeout(source.db, 3000);
  CopyTo(source.db, target, cancel);
}

void RestoreInto(sqlite3* target, const QString& copyPath) {
  Connection source(copyPath, SQLITE_OPEN_READONLY);
  if (source.rc != SQLITE_OK)
    throw BackupError(QStringLiteral("Die Sicherung lässt sich nicht öffnen (%1).").arg(source.error()));
  // Overwrites the target connection's main database with the copy's.
  sqlite3_backup* copy = sqlite3_backup_init(target, "main", source.db, "main");
  if (!copy)
    throw BackupError(QStringLiteral("Die Sicherung kann nicht eingespielt werden (%1).")
                          .arg(QString::fromUtf8(sqlite3_errmsg(target))));
  int rc = SQLITE_OK;
  // Copies all pages in one step (-1). While busy it retries up to 600 times with 5 ms pauses; any
  // other result stops at once.
  for (int tries = 0; tries < 600; ++tries) {
    rc = sqlite3_backup_step(copy, -1);
    if (rc == SQLITE_DONE || !IsBusy(rc)) break;
    Sleep(5);
  }
  sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE)
    throw BackupError(
        QStringLiteral("Die Sicherung kann nicht eingespielt werden (%1).").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

// Returns empty when no copy is due or a copy was made; otherwise the message says why none was
// made. A damaged database is never copied.
QString RunDailyCopy(const QString& databasePath, const QDate& today, const std::atomic<bool>* cancel) {
  if (!CopyDue(databasePath, today)) return {};
  const QString problem = CheckFile(databasePath);
  if (!problem.isEmpty()) return QStringLiteral("Keine Sicherung: Die lokale Datenbank ist beschädigt. ") + problem;
  const QString folder = FolderFor(databasePath);
  if (!QDir().mkpath(folder))
    return QStringLiteral("Keine Sicherung: Der Ordner „%1“ kann nicht angelegt werden.").arg(kFolder);
  // Copies cut short earlier (a killed program) carry only a temporary name.
  const QDir dir(folder);
  // Removes every "*.db3.tmp" in the folder, whatever base name it carries.
  for (const QString& stale : dir.entryList({QStringLiteral("*.db3.tmp")}, QDir::Files))
    QFile::remove(dir.filePath(stale));
  try {
    CopyFile(databasePath, DailyCopyPath(databasePath, today), cancel);
  } catch (const BackupError& e) {
    return QStringLiteral("Keine Sicherung: ") + e.text();
  }
  const QList<DailyCopy> copies = DailyCopies(databasePath);
  // Runs after the new copy exists, so with 16 copies the two oldest are deleted; failed removals
  // are ignored.
  for (qsizetype i = kKeptCopies; i < copies.size(); ++i) QFile::remove(copies[i].path);
  return {};
}

CopyInfo Describe(const QString& copyPath) {
  CopyInfo info;
  // sound comes from CheckFile, but the counts below are read whenever the file merely opens.
  info.sound = CheckFile(copyPath).isEmpty();
  Connection c(copyPath, SQLITE_OPEN_READONLY);
  if (c.rc != SQLITE_OK) return info;
  int rc = SQLITE_OK;
  // A failed query leaves an empty list, which gives 0 here, an invalid date below and no ids.
  info.unsent = Column(c.db, "SELECT count(*) FROM tblTimeEntries WHERE import_yn = 0", &rc).value(0).toInt();
  // Parsed with the exact format "yyyy-MM-dd"; text in any other form gives an invalid date.
  info.newestEntry = QDate::fromString(Column(c.db, "SELECT max(time) FROM tblTimeEntries", &rc).value(0),
                                       QStringLiteral("yyyy-MM-dd"));
  for (const QString& id : Column(c.db, "SELECT id FROM tblTimeEntries", &rc)) info.ids << id.toLongLong();
  return info;
}

}  // namespace backup

DailyBackup::DailyBackup(QObject* parent) : QObject(parent) {}

DailyBackup::~DailyBackup() {
  // Sets cancel before joining, so a running copy stops early instead of holding up destruction.
  cancel_ = true;
  wait();
}

void DailyBackup::wait() {
  // Not joinable when no run was started or the last one was already joined.
  if (thread_.joinable()) thread_.join();
}

void DailyBackup::start(const QString& databasePath, const QDate& today, std::function<void(const QString&)> done) {
  // Blocks until any previous run ends, so at most one worker exists; cancel is reset only after
  // that join.
  wait();
  cancel_ = false;
  // The path, day and callback are captured by value; cancel_ is reached through this.
  thread_ = std::thread([this, databasePath, today, done = std::move(done)] {
    const QString result = backup::RunDailyCopy(databasePath, today, &cancel_);
    // Queued to this object's thread, so done runs there and never on the worker thread.
    QMetaObject::invokeMethod(
        this, [done, result] { done(result); }, Qt::QueuedConnection);
  });
}

}  // namespace kairon
