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

QList<qint64> UploadPendingRow::stillUnsent(const QList<qint64>& ids) const {
  if (ids.isEmpty()) return {};
  QStringList list;
  for (qint64 id : ids) list << QString::number(id);
  // The ids are checked whole numbers (Parse), never text from elsewhere.
  TQuery q(dm_, QStringLiteral("SELECT id FROM tblTimeEntries WHERE import_yn = 0 AND locked = 0 AND id IN (") +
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

QString OpenUploadText(qsizetype n) {
  return QStringLiteral("Übertragung offen: %1 Zeiteinträge").arg(n);
}

void ShowOpenUpload(TimeWorkspace& ws) {
  QList<qint64> open;
  try {
    UploadPendingRow row(ws.dataModule());
    const UploadPendingRow::Reading reading = row.read();
    if (reading.state == UploadPendingRow::State::Damaged) {
      ws.view().showStatusNote(kDamagedOpenUpload);
      row.clear();
    } else if (reading.state == UploadPendingRow::State::Pending) {
      open = row.stillUnsent(reading.upload.ids);
      // Nothing of it left to settle: the row has done its work.
      if (open.isEmpty()) row.clear();
    }
  } catch (const std::exception&) {
    // A file that cannot be read shows its problem with the next command.
  }
  ws.lvTimeEntries.setOpenUpload(QSet<qint64>(open.begin(), open.end()));
  ws.view().setStatusOpenUpload(open.isEmpty() ? QString() : OpenUploadText(open.size()));
}

}  // namespace kairon
