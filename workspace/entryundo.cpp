// Undo and redo of the changes to entries made in this run.
#include "workspace/entryundo.h"

#include <sqlite3.h>

#include "common/errors.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kSentSince =
    QStringLiteral("Der Zeiteintrag wurde inzwischen übertragen und kann nicht mehr geändert werden!");
const QString kStepFailed = QStringLiteral("Der Schritt konnte nicht ausgeführt werden!");

// The SQL literal that stores exactly this column value again.
QString Literal(sqlite3_stmt* stmt, int column) {
  // The literal form follows each value's storage class in this row, so a column that holds mixed
  // types gives each value back as it was stored.
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      return QStringLiteral("NULL");
    case SQLITE_INTEGER:
      return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      // Seventeen significant digits are enough for SQLite to read back the same double.
      return QString::number(sqlite3_column_double(stmt, column), 'g', 17);
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      // Blobs are written as X'…' hex literals, two hex digits per byte.
      return QStringLiteral("X'") + QString::fromLatin1(QByteArray(p, sqlite3_column_bytes(stmt, column)).toHex()) +
             QLatin1Char('\'');
    }
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return SqlText(QString::fromUtf8(p, sqlite3_column_bytes(stmt, column)));
    }
  }
}

}  // namespace

// The order here is the order of EntryImage::literals: apply pairs columns[c] with literals[c],
// and index 0 must stay id, which the UPDATE skips.
const QStringList& EntryImage::Columns() {
  static const QStringList columns{QStringLiteral("id"),
                                   QStringLiteral("system_user_id"),
                                   QStringLiteral("project_id"),
                                   QStringLiteral("file_id"),
                                   QStringLiteral("location_id"),
                                   QStringLiteral("pratice_group_id"),
                                   QStringLiteral("activity_id"),
                                   QStringLiteral("activity"),
                                   QStringLiteral("note"),
                                   QStringLiteral("real_time"),
                                   QStringLiteral("invoice_time"),
                                   QStringLiteral("hash_id"),
                                   QStringLiteral("import_yn"),
                                   QStringLiteral("time"),
                                   QStringLiteral("str_real_time"),
                                   QStringLiteral("str_invoice_time"),
                                   QStringLiteral("locked")};
  return columns;
}

std::optional<EntryImage> EntryImage::Read(TDataModuleMain& dm, qint64 id) {
  const QByteArray sql = (QStringLiteral("SELECT ") + Columns().join(QStringLiteral(", ")) +
                          QStringLiteral(" FROM tblTimeEntries WHERE id = ?"))
                             .toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(dm.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(dm.handle())));
  // The id is bound, not spliced into the SQL text.
  sqlite3_bind_int64(stmt, 1, id);
  std::optional<EntryImage> image;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    EntryImage e;
    e.id = id;
    for (int c = 0; c < int(Columns().size()); ++c) e.literals << Literal(stmt, c);
    e.projectId = sqlite3_column_int64(stmt, int(Columns().indexOf(QStringLiteral("project_id"))));
    e.realMinutes = sqlite3_column_int64(stmt, int(Columns().indexOf(QStringLiteral("real_time"))));
    e.sent = sqlite3_column_int64(stmt, int(Columns().indexOf(QStringLiteral("import_yn")))) != 0;
    image = e;
  }
  // The error text is taken before finalize, which would release the statement it belongs to.
  const QString error = QString::fromUtf8(sqlite3_errmsg(dm.handle()));
  sqlite3_finalize(stmt);
  // A missing row gives nullopt; any other step failure throws only after the statement is
  // finalized.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw DatabaseError(error);
  return image;
}

EntryChange::EntryChange(TimeWorkspace& ws, const QString& what, std::optional<EntryImage> before,
                         std::optional<EntryImage> after)
    : ws_(ws), before_(std::move(before)), after_(std::move(after)) {
  // The label names the entry as it is after the change, or as it was before when the change
  // deleted it.
  const std::optional<EntryImage>& shown = after_ ? after_ : before_;
  setText(shown ? Text(ws.dataModule(), what, *shown) : what);
}

QString EntryChange::Text(TDataModuleMain& dm, const QString& what, const EntryImage& entry) {
  QString project;
  try {
    TQuery q(dm, QStringLiteral("SELECT projekt_name FROM tblProject WHERE id = :id"));
    q.setParam(QStringLiteral("id"), entry.projectId);
    q.Open();
    if (!q.IsEmpty()) project = q.asString(QStringLiteral("projekt_name"));
    q.Close();
  } catch (const std::exception&) {
  }
  if (project.isEmpty()) project = QStringLiteral("-----");
  return what + QStringLiteral(" (") + project + QStringLiteral(", ") + IndustrialHoursText(entry.realMinutes) +
         QStringLiteral(" Std.)");
}

void TimeWorkspace::RememberChange(const QString& what, const std::optional<EntryImage>& before, qint64 id) {
  // The change is made and committed; a failure to read it back only costs
  // the undo of this step.
  try {
    std::optional<EntryImage> after = EntryImage::Read(dm_, id);
    // Nothing is pushed when neither image exists. QUndoStack::push calls redo once, which
    // EntryChange::redo skips through pushed_.
    if (before || after) undoStack.push(new EntryChange(*this, what, before, std::move(after)));
  } catch (const std::exception&) {
  }
}

void TimeWorkspace::actUndoExecute() {
  // Undo and redo run only in show mode, so a form being typed in or edited is never changed
  // underneath the user.
  if (intModus == wmShow && undoStack.canUndo()) undoStack.undo();
}

void TimeWorkspace::actRedoExecute() {
  if (intModus == wmShow && undoStack.canRedo()) undoStack.redo();
}

void EntryChange::undo() {
  apply(before_, after_);
}

void EntryChange::redo() {
  // Pushed after the change was made: the first redo has nothing to do.
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  apply(after_, before_);
}

void EntryChange::apply(const std::optional<EntryImage>& target, const std::optional<EntryImage>& from) {
  // RememberChange pushes only when one image exists, so the id comes from target or, when target
  // is missing, from `from`.
  const qint64 id = target ? target->id : from->id;
  TDataModuleMain& dm = ws_.dataModule();
  IPrompter& prompter = ws_.prompter();
  QString statement;
  try {
    const std::optional<EntryImage> current = EntryImage::Read(dm, id);
    // An entry sent since the change is left alone, and the step is marked obsolete so QUndoStack
    // drops it.
    if (current && current->sent) {
      prompter.showError(kSentSince);
      setObsolete(true);
      return;
    }
    const QStringList& columns = EntryImage::Columns();
    // No target means the step removes a created entry. A target with no stored row re-inserts
    // every column, id included. Otherwise every column but id is overwritten.
    if (!target) {
      statement = QStringLiteral("DELETE FROM tblTimeEntries WHERE id = ") + QString::number(id);
    } else if (!current) {
      statement = QStringLiteral("INSERT INTO tblTimeEntries (") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + target->literals.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else {
      QStringList sets;
      // Starts at 1 so id itself is never updated.
      for (qsizetype c = 1; c < columns.size(); ++c) sets << columns[c] + QStringLiteral(" = ") + target->literals[c];
      statement = QStringLiteral("UPDATE tblTimeEntries SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE id = ") + QString::number(id);
    }
    dm.scriptAction(statement);
  } catch (const std::exception&) {
    prompter.showError(kStepFailed);
    setObsolete(true);
    return;
  }
  // The form may show the entry as it was: it is emptied, so "Bearbeiten/Ändern"
  // starts from the entry as it is stored now.
  if (ws_.intModus == wmShow) ws_.ClearEntryForm();
  // The list, count and totals are reloaded to show the stored state after the step.
  ws_.RefreshEntryList();
}

}  // namespace kairon
