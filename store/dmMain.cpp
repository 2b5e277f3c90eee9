/*
 * Wraps one SQLite connection per TDataModuleMain, opened through Qt's QSQLITE driver but mostly
 * read and written through the raw sqlite3 handle that the driver exposes. Open refuses missing
 * files and files that are not databases. scriptAction runs a statement given as text, and
 * qry_InsertFile keeps one prepared insert across calls until Close finalizes it. Transaction
 * objects share the module's transactionDepth_ counter, so only the outermost one issues BEGIN
 * IMMEDIATE, COMMIT or ROLLBACK. TQuery prepares its own statement on that handle, binds named
 * parameters, and steps rows one at a time, finding columns through a name-to-index map built at
 * Open. Free helpers turn stored UTF-8 back into QString and quote texts into literals for
 * scriptAction.
 */
#include "store/dmMain.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QUrl>

#include "common/errors.h"
#include "store/uploadselection.h"

namespace kairon {

namespace sql {
// Ordered by id, so ConfigValue, which keeps the last matching row, answers the row with the
// highest id among rows with the same fielddesc.
const QString qry_Config =
    QStringLiteral("SELECT \"id\", \"fielddesc\", \"fieldvalue\", \"fieldtyp\" FROM \"tblConfig\" ORDER BY \"id\"");
const QString qry_Projects = QStringLiteral("SELECT id, projekt_name FROM tblProject ORDER BY projekt_name");
const QString qry_Files =
    QStringLiteral("SELECT id, project_id, file_number, file_name FROM tblFiles WHERE project_id = :projectID");
const QString qryx_PracticeGroup =
    QStringLiteral("SELECT id, practice_group_name FROM tblPractice_Group ORDER BY practice_group_name");
const QString qry_Activity = QStringLiteral("SELECT id, activity_name FROM tblActivity ORDER BY activity_name");
const QString qry_TimeSingleEntry = QStringLiteral(
    "SELECT \"id\", \"project_id\", \"file_id\", \"pratice_group_id\", \"activity_id\", \"activity\", \"note\", "
    "\"real_time\", \"invoice_time\", \"time\", \"str_real_time\", \"str_invoice_time\" FROM \"tblTimeEntries\" "
    "WHERE \"id\" = :entryID");
// Its conditions are the ones the list names when an entry misses them.
const QString qry_ExportSend =
    QStringLiteral(
        "SELECT id, project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, invoice_time, time "
        "FROM tblTimeEntries WHERE ") +
    UploadConditionsText() + QStringLiteral(" ORDER BY id");
const QString qry_InsertFile = QStringLiteral(
    "INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES  "
    "(:id, :project_id, :file_number, :file_name)");
}  // namespace sql

namespace {
// Process-wide counter that gives each TDataModuleMain its own Qt connection name: the first
// instance gets "kairon-0", the second "kairon-1". Two instances on the same file therefore hold
// separate connections, as the lock tests need.
QAtomicInt connectionCounter;

// Tries the driver's own message first, then Qt's combined text, then a fixed fallback, so a
// thrown DatabaseError never carries an empty text.
QString ErrorText(const QSqlError& e) {
  QString t = e.databaseText();
  if (t.isEmpty()) t = e.text();
  if (t.isEmpty()) t = QStringLiteral("Unbekannter Datenbankfehler");
  return t;
}
// Reads the schema once. Answers the failure text, or empty when the file is
// a database; a lock held by another connection (busy or locked) counts as one.
QString ProbeDatabase(const QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  // The driver's handle is an opaque QVariant, so its type name is checked before the cast.
  // Anything other than an sqlite3 pointer is reported as the fallback failure.
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return QStringLiteral("Unbekannter Datenbankfehler");
  sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
  sqlite3_stmt* stmt = nullptr;
  // Reading sqlite_master makes SQLite read the file header, which is where a file that is not a
  // database is detected; opening a connection alone does not read it.
  int rc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  // The message is taken before finalize, while it still describes the failing prepare or step.
  const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
  sqlite3_finalize(stmt);
  // Masking with 0xff reduces an extended result code to its primary code, so an extended busy or
  // locked code still lands in the success cases.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QString();
    default:
      return text.isEmpty() ? QStringLiteral("Unbekannter Datenbankfehler") : text;
  }
}
}  // namespace

TDataModuleMain::TDataModuleMain()
    : connectionName_(QStringLiteral("kairon-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

TDataModuleMain::~TDataModuleMain() {
  // Closing here finalizes the prepared insert and rolls back an open transaction before the
  // connection name is removed.
  Close();
}

void TDataModuleMain::Open(const QString& path) {
  // Closing first lets Open be called again on the same object: the old connection under
  // connectionName_ is removed before addDatabase reuses the name.
  Close();
  const QFileInfo info(path);
  // Checked before SQLite sees the path, so the error text names the path instead of giving
  // SQLite's generic open failure.
  if (path.isEmpty() || !info.exists() || !info.isFile())
    throw DatabaseError(QStringLiteral("Datenbankdatei nicht gefunden: ") + path);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    // mode=rw: open for reading and writing, never create the file.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    // FullyEncoded percent-encodes '#', '?', blanks and non-ASCII letters in the path. A file
    // named "x?mode=rwc.db3" therefore stays a file name and cannot add query options of its own.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // QSQLITE_OPEN_URI makes the driver pass the name to SQLite as a file: URI, so the mode query
    // takes effect. The busy time-out is read at this point, so setBusyTimeoutMs must be called
    // before Open to apply.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
    QString failure;
    if (!db.open()) {
      failure = ErrorText(db.lastError());
    } else {
      // A file that is not a database fails here rather than with the first
      // statement. A file that another program holds locked is a database all
      // the same: the lock is the failure of the statements that meet it.
      const QString probeFailure = ProbeDatabase(db);
      if (!probeFailure.isEmpty()) {
        failure = probeFailure;
      } else {
        // A page cache large enough for years of entries and the master tables,
        // so listing all pending entries does not re-read pages from the file.
        QSqlQuery cache(db);
        cache.exec(QStringLiteral("PRAGMA cache_size = -32768"));
      }
    }
    if (!failure.isEmpty()) {
      // The local handle is closed and reset before removeDatabase, because Qt warns when a
      // connection is removed while a QSqlDatabase copy still refers to it. Afterwards the name is
      // free for the next Open.
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connectionName_);
      throw DatabaseError(failure);
    }
  }
  // Set only after a successful open, so path() stays empty after a failed Open.
  path_ = path;
}

bool TDataModuleMain::isOpen() const {
  // contains is checked first so that a module that was never opened does not ask for an unknown
  // connection name. Passing false keeps database() from opening the connection.
  return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void TDataModuleMain::Close() {
  // The prepared insert is finalized before the connection closes, so none of this module's
  // statements outlives the handle.
  if (insertFile_) sqlite3_finalize(insertFile_);
  insertFile_ = nullptr;
  if (QSqlDatabase::contains(connectionName_)) {
    {
      // This block ends the QSqlDatabase copy before removeDatabase, for the same reason as in
      // Open.
      QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
      // A transaction still open at Close is rolled back explicitly. The depth is then reset to 0,
      // so a later Open starts with no transaction.
      if (transactionDepth_ > 0) db.rollback();
      db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
  }
  transactionDepth_ = 0;
  path_.clear();
}

QSqlDatabase TDataModuleMain::database() const {
  return QSqlDatabase::database(connectionName_, false);
}

sqlite3* TDataModuleMain::handle() const {
  if (!isOpen()) return nullptr;
  const QVariant v = database().driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

void TDataModuleMain::scriptAction(const QString& statement) {
  if (!isOpen()) throw DatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet"));
  QSqlQuery q(database());
  if (!q.exec(statement)) throw DatabaseError(ErrorText(q.lastError()));
}

void TDataModuleMain::qry_InsertFile(const QString& id, const QString& projectId, const QString& fileNumber,
                                     const QString& fileName) {
  if (!isOpen()) throw DatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet"));
  sqlite3* db = handle();
  if (!db) throw DatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet"));
  // The lambda reads sqlite3_errmsg at the moment of the failure, before a reset or finalize can
  // replace the message.
  auto failure = [db] { return DatabaseError(QString::fromUtf8(sqlite3_errmsg(db))); };
  if (!insertFile_) {
    const QByteArray text = sql::qry_InsertFile.toUtf8();
    // Prepared only once and kept in insertFile_. If prepare fails, whatever it left is finalized
    // and the pointer cleared, so the next call tries again.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &insertFile_, nullptr) != SQLITE_OK) {
      const DatabaseError error = failure();
      sqlite3_finalize(insertFile_);
      insertFile_ = nullptr;
      throw error;
    }
  }
  // Bound as UTF-8 text: bound as UTF-16, SQLite would take a leading U+FEFF or
  // U+FFFE for a byte-order mark. The columns' integer affinity turns digit
  // texts into numbers.
  sqlite3_reset(insertFile_);
  // The texts live only for this call; SQLITE_TRANSIENT makes SQLite copy them at bind time. Slots
  // 1 to 4 follow :id, :project_id, :file_number, :file_name in the statement.
  const QByteArray values[] = {id.toUtf8(), projectId.toUtf8(), fileNumber.toUtf8(), fileName.toUtf8()};
  // A failed bind throws with the statement left half bound; the reset at the start of the next
  // call clears that state.
  for (int i = 0; i < 4; ++i)
    if (sqlite3_bind_text(insertFile_, i + 1, values[i].constData(), int(values[i].size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      throw failure();
  const int rc = sqlite3_step(insertFile_);
  if (rc != SQLITE_DONE) {
    // The error is captured before the reset, so its text stays that of the failed step.
    const DatabaseError error = failure();
    sqlite3_reset(insertFile_);
    throw error;
  }
  sqlite3_reset(insertFile_);
}

Transaction::Transaction(TDataModuleMain& dm) : dm_(dm) {
  if (!dm_.isOpen()) throw DatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet"));
  // Only the outermost Transaction begins. Nested ones only raise the depth and share the same
  // SQLite transaction.
  if (dm_.transactionDepth_ == 0) {
    // BEGIN IMMEDIATE takes the write lock at once (waiting up to the busy
    // time-out), so a transaction never fails half-way for want of the lock.
    QSqlQuery q(dm_.database());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw DatabaseError(ErrorText(q.lastError()));
  }
  // The depth is raised only after BEGIN has succeeded. A throwing constructor therefore leaves
  // the count unchanged, and no destructor runs for it.
  ++dm_.transactionDepth_;
}

Transaction::~Transaction() {
  // After commit() this object has already given back its level.
  if (!open_) return;
  // Only the outermost uncommitted Transaction rolls back, and only while the connection is still
  // open. The ROLLBACK result is ignored so the destructor never throws.
  if (--dm_.transactionDepth_ == 0 && dm_.isOpen()) {
    QSqlQuery q(dm_.database());
    q.exec(QStringLiteral("ROLLBACK"));
  }
}

bool Transaction::active() const {
  if (!open_) return false;
  sqlite3* db = dm_.handle();
  // sqlite3_get_autocommit answers 0 while SQLite holds a transaction open. The answer therefore
  // reflects the handle's real state, not the depth counter.
  return db && sqlite3_get_autocommit(db) == 0;
}

void Transaction::commit() {
  if (!open_) return;
  // Only the outermost commit issues COMMIT. An inner commit just gives back its level, and its
  // work becomes permanent only when the outermost commits.
  if (dm_.transactionDepth_ == 1) {
    QSqlQuery q(dm_.database());
    if (!q.exec(QStringLiteral("COMMIT"))) {
      const QString text = ErrorText(q.lastError());
      throw DatabaseError(text);  // the destructor rolls back
    }
  }
  --dm_.transactionDepth_;
  open_ = false;
}

TQuery::TQuery(TDataModuleMain& dm, const QString& statement) : dm_(dm), statement_(statement) {}

TQuery::~TQuery() {
  Close();
}

void TQuery::setParam(const QString& name, const QVariant& value) {
  // Names are stored with a leading colon, so "projectID" and ":projectID" set the same parameter.
  // Setting a name again replaces its value.
  const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
  for (auto& p : params_) {
    if (p.first == key) {
      p.second = value;
      return;
    }
  }
  params_.append({key, value});
}

void TQuery::fail(const QString& where) {
  sqlite3* db = dm_.handle();
  // SQLite's own message is preferred; where is used only when there is no handle or no message.
  QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
  if (text.isEmpty()) text = where;
  // Closing before the throw finalizes the statement, and Eof then reports true.
  Close();
  throw DatabaseError(text);
}

void TQuery::Open() {
  // A previous run is closed first, so one TQuery can be opened again and then reads the current
  // table contents.
  Close();
  sqlite3* db = dm_.handle();
  if (!db) throw DatabaseError(QStringLiteral("Die Datenbank ist nicht geöffnet"));
  const QByteArray text = statement_.toUtf8();
  // prepare can report success yet yield no statement, for a text holding only blanks or comments;
  // that case is treated as a failure too.
  if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK || !stmt_)
    fail(QStringLiteral("Abfrage konnte nicht vorbereitet werden"));
  for (const auto& p : params_) {
    const int at = sqlite3_bind_parameter_index(stmt_, p.first.toUtf8().constData());
    // A parameter the statement does not name is skipped, so extra setParam calls do no harm.
    if (at == 0) continue;
    int rc;
    const QVariant& v = p.second;
    if (v.isNull()) {
      rc = sqlite3_bind_null(stmt_, at);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt ||
               v.typeId() == QMetaType::Bool) {
      // Bool and unsigned values go in as 64-bit integers, for example true as 1.
      rc = sqlite3_bind_int64(stmt_, at, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      rc = sqlite3_bind_double(stmt_, at, v.toDouble());
    } else {
      // As UTF-8: bound as UTF-16, a leading U+FEFF or U+FFFE would be taken for a byte-order mark.
      const QByteArray s = v.toString().toUtf8();
      rc = sqlite3_bind_text(stmt_, at, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(QStringLiteral("Parameter konnte nicht gesetzt werden"));
  }
  columns_.clear();
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
    // Only the first column of a repeated name enters the map, so reading by that name gives the
    // leftmost such column.
    if (!columns_.contains(name)) columns_.insert(name, i);
  }
  // Open steps to the first row at once. empty_ records whether there was one, so IsEmpty stays
  // true to the whole result while Next walks on.
  Next();
  empty_ = !onRow_;
}

void TQuery::Close() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  onRow_ = false;
  empty_ = true;
}

void TQuery::Next() {
  // Next on a closed query only reports Eof; it does not fail.
  if (!stmt_) {
    onRow_ = false;
    return;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    onRow_ = true;
  } else if (rc == SQLITE_DONE) {
    onRow_ = false;
  } else {
    // Any code other than ROW or DONE throws through fail, which also closes the query.
    fail(QStringLiteral("Abfrage fehlgeschlagen"));
  }
}

int TQuery::index(const QString& column) const {
  const auto it = columns_.constFind(column);
  if (it == columns_.constEnd()) throw DatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(column));
  return it.value();
}

qint64 TQuery::integerAt(int column) const {
  // Off a row, every integer read answers 0.
  if (!onRow_) return 0;
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return sqlite3_column_int64(stmt_, column);
    case SQLITE_NULL:
      return 0;
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(stmt_, column);
      // A float reads only when it is whole: 3.0 gives 3, 2.5 gives 0.
      return d == double(qint64(d)) ? qint64(d) : 0;
    }
    default: {
      bool ok = false;
      // Stored text is parsed from its UTF-8 bytes: "42" gives 42, while "4x" or an empty text
      // gives 0.
      const qint64 n = utf8At(column).toLongLong(&ok);
      return ok ? n : 0;
    }
  }
}

QString TQuery::textAt(int column) const {
  // NULL gives a null QString, while a stored empty text gives a non-null empty one, so callers
  // can tell the two apart.
  if (!onRow_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL) return QString();
  // Read as the stored UTF-8: SQLite's own conversion to UTF-16 turns the
  // characters U+FFFE and U+FFFF into U+FFFD.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The byte count is read after sqlite3_column_text, as SQLite requires, so it counts the UTF-8
  // form that call produced.
  const int bytes = sqlite3_column_bytes(stmt_, column);
  if (!p) return QString();
  if (bytes == 0) return QStringLiteral("");
  return Utf8Text(QByteArrayView(p, bytes));
}

QByteArrayView TQuery::utf8At(int column) const {
  if (!onRow_) return {};
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The view points into SQLite's own memory, not into a copy.
  return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

bool TQuery::nullAt(int column) const {
  // Off a row, every column counts as NULL.
  return !onRow_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QDate TQuery::asDate(const QString& column) const {
  // Taking the first 10 characters lets a value such as "2012-11-05 10:00" still give its day.
  return QDate::fromString(asString(column).left(10), QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> ConfigValue(TDataModuleMain& dm, const QString& fielddesc) {
  TQuery config(dm, sql::qry_Config);
  config.Open();
  std::optional<QString> value;
  // The loop has no early exit, so every row is compared and a later match overwrites an earlier
  // one.
  for (; !config.Eof(); config.Next())
    if (config.asString(QStringLiteral("fielddesc")) == fielddesc)
      value = config.asString(QStringLiteral("fieldvalue"));
  config.Close();
  return value;
}

void WriteConfigValue(TDataModuleMain& dm, const QString& fielddesc, const QString& value) {
  // Whether the row exists decides between UPDATE and INSERT. Both texts go through SqlText
  // because scriptAction accepts only a finished statement.
  if (ConfigValue(dm, fielddesc))
    dm.scriptAction(QStringLiteral("UPDATE tblConfig SET fieldvalue = ") + SqlText(value) +
                    QStringLiteral(" WHERE fielddesc = ") + SqlText(fielddesc));
  else
    dm.scriptAction(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES (") +
                    SqlText(fielddesc) + QStringLiteral(", ") + SqlText(value) + QStringLiteral(", 'string')"));
}

QString Utf8Text(QByteArrayView bytes) {
  // A leading U+FEFF is part of the text, not a byte-order mark to skip.
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  // Stateless decodes each call on its own, and ConvertInitialBom keeps a leading U+FEFF as a
  // character of the result.
  return decoder.decode(bytes);
}

QString SqlText(const QString& text) {
  QString out = text;
  // Example: O'Brien becomes 'O''Brien'.
  out.replace(QLatin1Char('\''), QLatin1String("''"));
  if (!out.contains(QChar(0))) return QLatin1Char('\'') + out + QLatin1Char('\'');
  // SQLite ends a literal at a NUL character; such a text is joined from its
  // pieces and char(0), so it is stored with its NULs.
  out.replace(QChar(0), QLatin1String("'||char(0)||'"));
  return QStringLiteral("('") + out + QStringLiteral("')");
}

QString SqlDayText(const QDate& day) {
  return day.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace kairon
