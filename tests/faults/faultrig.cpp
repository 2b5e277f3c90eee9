/*
 * Builds a test rig that wires a temporary database, the workspace and the sync commands together,
 * and adds helpers that dump tables as text. The constructor passes the database module, the
 * scripted prompter and the fake view to the workspace. It then passes the workspace, the auth
 * session, the busy counter and the scripted login to the sync object, so these members must be
 * declared in that order. seed fills the master tables and three entries, and signIn puts a token
 * in config row 101 and in the workspace. DumpTable renders every value with its storage class and
 * its bytes, so tests can compare tables before and after a command.
 */
#include "tests/faults/faultrig.h"

#include <sqlite3.h>

#include "common/global.h"

namespace kairon::test {

// Members are built in declaration order whatever this list says, so db, prompter and view must
// come before ws, and ws, auth, busy and login before sync.
SyncRig::SyncRig(const QString& url) : db(url), ws(db.dm(), prompter, view), sync(ws, auth, busy, login) {
  ws.strURL = url;
  // Starts in wmShow, the mode the tests expect the workspace to be back in after a successful
  // save.
  ws.intModus = wmShow;
  // The cases here are about what the program writes, not about power loss:
  // without waiting for the disk each case runs in a fraction of the time.
  sqlite3_exec(db.dm().handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
}

bool SyncRig::run(const std::function<void()>& command) {
  // Clearing first means messages() and the per-kind texts hold only what this one command showed.
  prompter.clear();
  return RunCommand(prompter, command);
}

void SyncRig::seed() {
  // Placeholders come first. The ids inserted below (projects 12 and 13, files 345 and 346, group
  // 2, activities 3 and 4) are the ones the entries reference.
  db.insertPlaceholders();
  // A name with an umlaut and one with a doubled single quote check that text goes through storage
  // unchanged.
  db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (12,'Müller GmbH'), (13,'O''Brien')"));
  db.exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                     "(345,12,'2012/01','Vertrag'), (346,12,'2012/02','Klage')"));
  db.exec(QStringLiteral("INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (2,'Arbeitsrecht')"));
  db.exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (3,'Besprechung'), (4,'Telefonat')"));
  // All three entries use project 12 and group 2. They are the three entries an upload sends, and
  // a successful upload marks them with import_yn = 1.
  db.insertEntry(12, 345, 2, 3, QStringLiteral("Besprechung"), 90, QStringLiteral("2012-05-31"));
  db.insertEntry(12, 346, 2, 4, QStringLiteral("Telefonat mit Mandant"), 15, QStringLiteral("2012-06-01"), 0, 0,
                 QStringLiteral("Rückruf"));
  db.insertEntry(12, 346, 2, 4, QStringLiteral("Akte gelesen"), 30, QStringLiteral("2012-06-02"));
}

void SyncRig::signIn(const QString& token) {
  // The token is stored encoded by EncodeDecimalText and quoted by SqlText. This is the same form
  // the hostile tests expect in row 101 after a sign-in.
  db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = ") + SqlText(EncodeDecimalText(token)) +
          QStringLiteral(" WHERE id = 101"));
  // Setting both places keeps the stored token and the window's token in agreement.
  ws.strToken = token;
}

void SyncRig::shortTimeouts(long connectMs, long stallSeconds) {
  // Writes into the exchange settings of the sync object. The connect time-out is in milliseconds
  // and the stall time-out is in seconds.
  sync.exchange().settings.connectTimeoutMs = connectMs;
  sync.exchange().settings.stallTimeoutSeconds = stallSeconds;
}

// The result is the table name, then one line per row. Each column is written as NULL,
// i:<integer>, f:<double> or t:<hex of its bytes>, followed by '|'. For example, an integer 12 and
// the text AB give "i:12|t:4142|".
QString DumpTable(::sqlite3* db, const QString& table) {
  QString out = table + QLatin1Char('\n');
  sqlite3_stmt* stmt = nullptr;
  // The row an upload keeps while its outcome is open comes and goes on
  // purpose; the upload's own tests look at it.
  const QByteArray sql =
      (table == QLatin1String("tblConfig")
           ? QStringLiteral("SELECT * FROM tblConfig WHERE fielddesc IS NOT 'uploadpending' ORDER BY id")
           : QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table))
          .toUtf8();
  // A prepare failure, such as an unknown table, is written into the text instead of being raised,
  // so the comparison that uses the dump fails visibly.
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
    return out + QStringLiteral("<cannot read: %1>\n").arg(QString::fromUtf8(sqlite3_errmsg(db)));
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
          out += QStringLiteral("NULL");
          break;
        case SQLITE_INTEGER:
          out += QStringLiteral("i:") + QString::number(sqlite3_column_int64(stmt, i));
          break;
        case SQLITE_FLOAT:
          // Seventeen significant digits make any two different doubles print differently.
          out += QStringLiteral("f:") + QString::number(sqlite3_column_double(stmt, i), 'g', 17);
          break;
        // Text and blobs both go through the blob accessor, so the raw stored bytes are
        // hex-encoded. A null pointer for a zero-length value is replaced by an empty string.
        default: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
          out +=
              QStringLiteral("t:") + QString::fromLatin1(QByteArray(p ? p : "", sqlite3_column_bytes(stmt, i)).toHex());
        }
      }
      out += QLatin1Char('|');
    }
    out += QLatin1Char('\n');
  }
  // Any step result other than SQLITE_DONE is appended as a marker, so a partial read never equals
  // a complete one.
  if (rc != SQLITE_DONE) out += QStringLiteral("<read failed: %1>\n").arg(QString::fromUtf8(sqlite3_errmsg(db)));
  sqlite3_finalize(stmt);
  return out;
}

QString DumpTables(::sqlite3* db) {
  QString out;
  // Only this fixed list of tables is dumped and compared.
  for (const char* t : {"tblConfig", "tblProject", "tblFiles", "tblPractice_Group", "tblActivity", "tblTimeEntries"})
    out += DumpTable(db, QLatin1String(t));
  return out;
}

}  // namespace kairon::test
