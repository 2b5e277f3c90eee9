/*
 * Builds a test database file from the schema inside a temporary folder and opens it through the
 * data module, so each test starts from its own empty file. The helpers run statements, read a
 * single value or whole rows, and insert placeholder master rows and time entries, all on the
 * module's one connection. Any helper may be used only after the constructor has opened the file.
 * DamageFile changes a closed file in one of three ways to imitate a broken database.
 */
#include "tests/support/tempdatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "db/dbschema.h"

namespace kairon::test {

// path_ can be built from dir_ here because dir_ is declared before path_, so the folder already
// exists.
TempDatabase::TempDatabase(const QString& url) : path_(dir_.filePath(QStringLiteral("kairon.db3"))) {
  QString error;
  // qFatal ends the whole test run, since no test can go on without the file.
  if (!db::CreateDatabaseFile(path_, url, &error)) qFatal("cannot make test database: %s", qPrintable(error));
  dm_ = std::make_unique<TDataModuleMain>();
  dm_->setBusyTimeoutMs(200);
  dm_->Open(path_);
}

TempDatabase::~TempDatabase() {
  // Resetting here closes the module before any member, and with it the temporary folder holding
  // the file, is destroyed.
  dm_.reset();
}

void TempDatabase::exec(const QString& statement) {
  try {
    // scriptAction reports an error by throwing. The catch turns it into a test failure naming the
    // statement and the message, and then returns to the caller.
    dm_->scriptAction(statement);
  } catch (const std::exception& e) {
    QTest::qFail(qPrintable(QStringLiteral("statement failed: %1: %2").arg(statement, QString::fromUtf8(e.what()))),
                 __FILE__, __LINE__);
  }
}

QVariant TempDatabase::scalar(const QString& statement) {
  QSqlQuery q(dm_->database());
  if (!q.exec(statement)) qFatal("query failed: %s", qPrintable(statement));
  // Only the first column of the first row is read; any further rows are ignored.
  return q.next() ? q.value(0) : QVariant();
}

QList<QVariantList> TempDatabase::rows(const QString& statement) {
  QSqlQuery q(dm_->database());
  if (!q.exec(statement)) qFatal("query failed: %s", qPrintable(statement));
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
    out << row;
  }
  return out;
}

void TempDatabase::insertPlaceholders() {
  // Each placeholder has id -1 and an empty name. The project comes first because the file row
  // points to project -1.
  exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (-1,'')"));
  exec(QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (-1,-1,'','')"));
  exec(QStringLiteral("INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (-1,'')"));
  exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (-1,'')"));
}

qint64 TempDatabase::insertEntry(qint64 project, qint64 file, qint64 group, qint64 activity,
                                 const QString& activityText, int realTime, const QString& day, int locked,
                                 int imported, const QString& note) {
  QSqlQuery q(dm_->database());
  q.prepare(QStringLiteral(
      "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
      "invoice_time, time, str_real_time, str_invoice_time, locked, import_yn) "
      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  // realTime fills real_time, invoice_time and both text columns. For example, 90 gives 90, 90,
  // "90" and "90". The order of the values must match the column list above.
  const QVariantList values{project,
                            file,
                            group,
                            activity,
                            activityText,
                            note,
                            realTime,
                            realTime,
                            day,
                            QString::number(realTime),
                            QString::number(realTime),
                            locked,
                            imported};
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) qFatal("insert failed");
  return q.lastInsertId().toLongLong();
}

bool DamageFile(const QString& path, const QString& kind, const QByteArray& notADatabase) {
  QFile f(path);
  if (kind == QLatin1String("text"))
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(notADatabase) == notADatabase.size();
  if (kind == QLatin1String("cut")) return f.open(QIODevice::ReadWrite) && f.resize(f.size() / 2);
  // "cut" halves the size, for example 8192 bytes to 4096; "garbage" writes 16384 bytes of 0x5a
  // from the middle and may make the file longer.
  if (kind == QLatin1String("garbage"))
    return f.open(QIODevice::ReadWrite) && f.seek(f.size() / 2) && f.write(QByteArray(16384, char(0x5a))) == 16384;
  return true;
}

}  // namespace kairon::test
