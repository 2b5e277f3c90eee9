/*
 * Builds the CSV of the entry list and writes it through the export command. EntryListCsv takes
 * each row's texts from the list model, fetches description and note with one query in
 * ListedTexts, and joins the fields through CsvField. EntryExport asks the view for a path that
 * starts in folder(), remembers the chosen folder for the rest of the run, and writes through
 * QSaveFile. It then reports the count and path, or the reason for failure, through the prompter.
 */
#include "workspace/entryexport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include "common/prompter.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kHeader = QStringLiteral(
    "Datum;Stunden;Minuten;Abrechenbare Minuten;Mandat/Mandant;Akte;Practice Group;Aktivität;Tätigkeit;Notiz;"
    "Lockstatus");

QString ExportedText(int n, const QString& path) {
  const QString head = n == 1 ? QStringLiteral("1 Zeiteintrag wurde exportiert:")
                              : QString::number(n) + QStringLiteral(" Zeiteinträge wurden exportiert:");
  // Only exactly one entry takes the singular wording; 0 reads "0 Zeiteinträge wurden
  // exportiert:".
  return head + QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
}

QString NotWrittenText(const QString& path, const QString& reason) {
  return QStringLiteral("Die Datei konnte nicht geschrieben werden:\r\n") + QDir::toNativeSeparators(path) +
         QStringLiteral("\r\n") + reason;
}

}  // namespace

QString CsvField(const QString& text) {
  bool quote = false;
  for (QChar c : text) {
    // A comma does not force quotes, since fields are separated by ";"; "a;b" becomes "\"a;b\"".
    if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      quote = true;
      break;
    }
  }
  if (!quote) return text;
  QString out = text;
  out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

namespace {

// Stunden as the list's "#0.00" form, with a decimal comma whatever the
// system's settings, since the file is for a spreadsheet under German ones.
QString HoursField(const TimeEntryModel::Row& r) {
  bool ok = false;
  const qint64 minutes = r.text[TimeEntryModel::colMinute].toLongLong(&ok);
  // A minutes text that is not a number falls back to the list's own hours text.
  if (!ok) return r.text[TimeEntryModel::colIndustrie];
  return IndustrialHoursText(minutes, QStringLiteral(","), QStringLiteral("-"));
}

struct EntryTexts {
  QString description;
  QString note;
};

// Description and note of the listed entries, in one pass over the id range
// they span.
QHash<qint64, EntryTexts> ListedTexts(TDataModuleMain& dm, const TimeEntryModel& list) {
  QHash<qint64, EntryTexts> texts;
  // An empty list runs no query.
  if (list.count() == 0) return texts;
  texts.reserve(list.count());
  // One query spans the lowest to the highest listed id. For ids 5 and 9 it also reads 6 to 8,
  // which the find below skips.
  qint64 low = list.row(0).id;
  qint64 high = low;
  for (int i = 0; i < list.count(); ++i) {
    const qint64 id = list.row(i).id;
    low = qMin(low, id);
    high = qMax(high, id);
    // Every listed id gets empty texts up front, so an entry gone from the file keeps an empty
    // description and note.
    texts.insert(id, {});
  }
  TQuery q(dm, QStringLiteral("SELECT id, activity, note FROM tblTimeEntries WHERE id BETWEEN :low AND :high"));
  q.setParam(QStringLiteral("low"), low);
  q.setParam(QStringLiteral("high"), high);
  q.Open();
  const int cId = q.column(QStringLiteral("id"));
  const int cDescription = q.column(QStringLiteral("activity"));
  const int cNote = q.column(QStringLiteral("note"));
  for (; !q.Eof(); q.Next()) {
    const auto it = texts.find(q.integerAt(cId));
    if (it != texts.end()) *it = {Utf8Text(q.utf8At(cDescription)), Utf8Text(q.utf8At(cNote))};
  }
  q.Close();
  return texts;
}

}  // namespace

QByteArray EntryListCsv(TDataModuleMain& dm, const TimeEntryModel& list) {
  const QHash<qint64, EntryTexts> texts = ListedTexts(dm, list);
  QString text = kHeader + QStringLiteral("\r\n");
  for (int i = 0; i < list.count(); ++i) {
    const TimeEntryModel::Row& r = list.row(i);
    // Every listed id was inserted by ListedTexts, so this always finds a value, empty when the
    // entry is gone.
    const EntryTexts& stored = texts[r.id];
    const QString fields[] = {r.text[TimeEntryModel::colDatum],
                              HoursField(r),
                              r.text[TimeEntryModel::colMinute],
                              QString::number(r.invoicedMinutes),
                              r.text[TimeEntryModel::colProject],
                              r.text[TimeEntryModel::colFile],
                              r.text[TimeEntryModel::colPracticeGroup],
                              r.text[TimeEntryModel::colActivity],
                              stored.description,
                              stored.note,
                              r.text[TimeEntryModel::colLock]};
    bool first = true;
    for (const QString& f : fields) {
      if (!first) text += QLatin1Char(';');
      first = false;
      text += CsvField(f);
    }
    text += QStringLiteral("\r\n");
  }
  // Prefixed by the UTF-8 byte-order mark.
  return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

EntryExport::EntryExport(TimeWorkspace& ws) : ws_(ws) {}

QString EntryExport::folder() const {
  QString folder = lastFolder_;
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in when the documents location is empty or does not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  }
  return folder;
}

void EntryExport::rememberFolder(const QString& chosenPath) {
  // Only the folder is kept, and only in memory, so each run starts in the documents folder.
  lastFolder_ = QFileInfo(chosenPath).absolutePath();
}

QString EntryExport::proposedPath() const {
  const QString name =
      QStringLiteral("Zeiteintraege-") + ws_.dtDatum.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
  return QDir(folder()).filePath(name);
}

QString EntryExport::writeList(const QString& path) const {
  QSaveFile file(path);
  const auto reason = [&file] {
    const QString r = file.errorString();
    return r.isEmpty() ? QStringLiteral("Unbekannter Fehler") : r;
  };
  // The CSV is built before the file is opened, so a DatabaseError from reading leaves the target
  // untouched.
  const QByteArray bytes = EntryListCsv(ws_.dataModule(), ws_.lvTimeEntries);
  if (!file.open(QIODevice::WriteOnly)) return reason();
  if (file.write(bytes) != bytes.size()) {
    const QString r = reason();
    // The reason is taken before cancelling, and cancelling discards what was written, so the
    // target stays as it was.
    file.cancelWriting();
    return r;
  }
  // Only the commit replaces the target file.
  if (!file.commit()) return reason();
  return {};
}

void EntryExport::actExportExecute() {
  const QString path = ws_.view().askExportPath(proposedPath());
  // An empty path means the dialog was cancelled; nothing is written and no folder is remembered.
  if (path.isEmpty()) return;
  rememberFolder(path);
  const QString reason = writeList(path);
  if (!reason.isEmpty()) {
    ws_.prompter().showError(NotWrittenText(path, reason));
    return;
  }
  // The count is the list's rows at this moment, the same rows that were written.
  ws_.prompter().showInfo(ExportedText(ws_.lvTimeEntries.count(), path));
}

}  // namespace kairon
