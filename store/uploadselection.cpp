#include "store/uploadselection.h"

#include <sqlite3.h>
#include <QStringList>

#include "store/dmMain.h"

namespace kairon {

QString UploadConditionsText() {
  QStringList parts;
  for (const UploadCondition& c : kUploadConditions) parts << QLatin1String(c.sql);
  return parts.join(QStringLiteral(" AND "));
}

namespace {

// One CASE per condition: a condition that is false or NULL fails, as in a
// WHERE clause.
QString GapsStatement() {
  QStringList terms;
  for (const UploadCondition& c : kUploadConditions)
    terms << QStringLiteral("(CASE WHEN %1 THEN 0 ELSE %2 END)").arg(QLatin1String(c.sql)).arg(int(c.gap));
  return QStringLiteral("SELECT ") + terms.join(QStringLiteral(" | ")) +
         QStringLiteral(" FROM tblTimeEntries WHERE id = :entryID");
}

}  // namespace

std::optional<UploadGaps> ReadUploadGaps(TDataModuleMain& dm, qint64 entryId) {
  static const QString statement = GapsStatement();
  // Asked while the mouse rests on a row: a file another program holds
  // locked fails at once instead of after the connection's busy time-out.
  struct ShortWait {
    ::sqlite3* db;
    int usual;
    ShortWait(::sqlite3* handle, int ms) : db(handle), usual(ms) {
      if (db) sqlite3_busy_timeout(db, 50);
    }
    ~ShortWait() {
      if (db) sqlite3_busy_timeout(db, usual);
    }
  } wait(dm.handle(), dm.busyTimeoutMs());
  TQuery q(dm, statement);
  q.setParam(QStringLiteral("entryID"), entryId);
  q.Open();
  if (q.Eof()) return std::nullopt;
  return UploadGaps(q.integerAt(0));
}

}  // namespace kairon
