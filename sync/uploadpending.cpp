#include "sync/uploadpending.h"

#include <QSet>
#include <QStringList>

#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kRow = QStringLiteral("uploadpending");
const QString kDamagedOpenUpload =
    QStringLiteral("Der Vermerk einer offenen Übertragung war beschädigt und wurde gelöscht.");

// Ids are whole positive numbers in plain decimal digits; anything else makes
// the row damaged.
std::optional<qint64> IdOf(QStringView text) {
  if (text.isEmpty() || text.size() > 18) return std::nullopt;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const qint64 id = text.toLongLong();
  if (id <= 0) return std::nullopt;
  return id;
}

}  // namespace

QString UploadPendingRow::Text(const PendingUpload& upload) {
  QStringList ids;
  for (qint64 id : upload.ids) ids << QString::number(id);
  return upload.when.toUTC().toString(Qt::ISODate) + QLatin1Char(';') + ids.join(QLatin1Char(','));
}

std::optional<PendingUpload> UploadPendingRow::Parse(const QString& text) {
  const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
  if (semicolon < 0) return std::nullopt;
  PendingUpload upload;
  upload.when = QDateTime::fromString(text.left(semicolon), Qt::ISODate);
  // Without a zone the text names no moment.
  if (!upload.when.isValid() || upload.when.timeSpec() == Qt::LocalTime) return std::nullopt;
  upload.when = upload.when.toUTC();
  const QStringView list = QStringView(text).mid(semicolon + 1);
  if (list.isEmpty()) return std::nullopt;
  QSet<qint64> seen;
  for (QStringView part : list.split(QLatin1Char(','))) {
    const std::optional<qint64> id = IdOf(part);
    if (!id) return std::nullopt;
    if (!seen.contains(*id)) upload.ids << *id;
    seen.insert(*id);
  }
  return upload;
}

UploadPendingRow::Reading UploadPendingRow::read() const {
  const std::optional<QString> value = ConfigValue(dm_, kRow);
  if (!value || value->isEmpty()) return {};
  const std::optional<PendingUpload> upload = Parse(*value);
  if (!upload) return {State::Damaged, {}};
  return {State::Pending, *upload};
}

void UploadPendingRow::write(const PendingUpload& upload) {
  WriteConfigValue(dm_, kRow, Text(upload));
}

void UploadPendingRow::clear() {
  // The row goes, so a file whose upload ended in a known way is as before.
  if (ConfigValue(dm_, kRow))
    dm_.scriptAction(QStringLiteral("DELETE FROM tblConfig WHERE fielddesc = ") + SqlText(kRow));
}

namespace {

// The ids are checked whole numbers (Parse, or ids the program read from the
// file), never text from elsewhere.
QList<qint64> IdsWhere(TDataModuleMain& dm, const QString& condition, const QList<qint64>& ids) {
  if (ids.isEmpty()) return {};
  QStringList list;
  for (qint64 id : ids) list << QString::number(id);
  TQuery q(dm, QStringLiteral("SELECT id FROM tblTimeEntries WHERE ") + condition + QStringLiteral(" id IN (") +
                   list.join(QLatin1Char(',')) + QLatin1Char(')'));
  q.Open();
  QSet<qint64> found;
  for (; !q.Eof(); q.Next()) found.insert(q.asInteger(QStringLiteral("id")));
  q.Close();
  QList<qint64> out;
  for (qint64 id : ids)
    if (found.contains(id)) out << id;
  return out;
}

}  // namespace

QList<qint64> UploadPendingRow::stillUnsent(const QList<qint64>& ids) const {
  return IdsWhere(dm_, QStringLiteral("import_yn = 0 AND locked = 0 AND"), ids);
}

QList<qint64> UploadPendingRow::present(const QList<qint64>& ids) const {
  return IdsWhere(dm_, QString(), ids);
}

QList<qint64> UploadPendingRow::notSent(const QList<qint64>& ids) const {
  const QList<qint64> sent = IdsWhere(dm_, QStringLiteral("import_yn <> 0 AND"), ids);
  return WithoutIds(ids, sent);
}

void UploadPendingRow::keep(const QDateTime& when, const QList<qint64>& ids) {
  if (ids.isEmpty())
    clear();
  else
    write({when, ids});
}

QList<qint64> WithoutIds(const QList<qint64>& ids, const QList<qint64>& gone) {
  const QSet<qint64> drop(gone.begin(), gone.end());
  QList<qint64> out;
  for (qint64 id : ids)
    if (!drop.contains(id)) out << id;
  return out;
}

QString OpenUploadText(qsizetype n) {
  return QStringLiteral("Übertragung offen: %1 Zeiteinträge").arg(n);
}

void ShowOpenUpload(TimeWorkspace& ws, OpenUploadCheck check) {
  QList<qint64> open, kept;
  try {
    UploadPendingRow row(ws.dataModule());
    const UploadPendingRow::Reading reading = row.read();
    if (reading.state == UploadPendingRow::State::Damaged) {
      ws.view().showStatusNote(kDamagedOpenUpload);
      row.clear();
    } else if (reading.state == UploadPendingRow::State::Pending) {
      kept = row.notSent(reading.upload.ids);
      if (check == OpenUploadCheck::AtStartUp) kept = row.present(kept);
      // Nothing of it left to settle: the row has done its work.
      if (kept != reading.upload.ids) row.keep(reading.upload.when, kept);
      open = row.stillUnsent(kept);
    }
  } catch (const std::exception&) {
    // A file that cannot be read shows its problem with the next command.
  }
  // A locked entry of it is marked too: unlocked, it is asked about again.
  ws.lvTimeEntries.setOpenUpload(QSet<qint64>(kept.begin(), kept.end()));
  ws.view().setStatusOpenUpload(open.isEmpty() ? QString() : OpenUploadText(open.size()));
}

}  // namespace kairon
