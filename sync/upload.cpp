#include "common/errors.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "sync/serversync.h"
#include "sync/uploadpending.h"
#include "workspace/workspace.h"

#include <optional>

namespace kairon {

namespace {
const QString kModeUpload =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nÜbertragung nicht möglich!");
const QString kNothingToSend = QStringLiteral("Es sind zurzeit keine Zeiteinträge zum Übertragen vorhanden!");
const QString kUploadFailed = QStringLiteral("Fehler beim Übertragen der Zeiteinträge!\r\n");
const QString kMayHaveArrived = QStringLiteral("Der Server hat die Zeiteinträge möglicherweise schon erhalten.");
const QString kCannotRemember =
    QStringLiteral("Die Übertragung konnte nicht vorgemerkt werden!\r\nEs wurde nichts übertragen.");

// Whatever way the command ends, the status bar and the list show what is open then.
class OpenUploadDisplay {
 public:
  explicit OpenUploadDisplay(TimeWorkspace& ws) : ws_(ws) {}
  ~OpenUploadDisplay() { ShowOpenUpload(ws_); }
  OpenUploadDisplay(const OpenUploadDisplay&) = delete;
  OpenUploadDisplay& operator=(const OpenUploadDisplay&) = delete;

 private:
  TimeWorkspace& ws_;
};

// Settling is best effort: a row left behind names entries that are sent by
// then, and those are dropped when it is next read; one that still names
// settled unsent entries asks once more, which sends nothing twice.
void KeepOpenUpload(UploadPendingRow& row, const QDateTime& when, const QList<qint64>& ids) {
  try {
    row.keep(when, ids);
  } catch (const std::exception&) {
  }
}

// The outcome of this upload is known: its entries leave the row, those of
// an earlier open upload that did not go out with it stay.
void SettleThisUpload(UploadPendingRow& row, const QList<qint64>& ids) {
  try {
    const UploadPendingRow::Reading reading = row.read();
    if (reading.state != UploadPendingRow::State::Pending) return;
    KeepOpenUpload(row, reading.upload.when, WithoutIds(reading.upload.ids, ids));
  } catch (const std::exception&) {
  }
}
}  // namespace

bool TServerSync::SettleOpenUpload() {
  IPrompter& prompter = ws_.prompter();
  TDataModuleMain& dm = ws_.dataModule();
  UploadPendingRow row(dm);
  const UploadPendingRow::Reading reading = row.read();
  if (reading.state == UploadPendingRow::State::Damaged) {
    // Reported and cleared by the display; it never stops an upload.
    ShowOpenUpload(ws_);
    return true;
  }
  if (reading.state != UploadPendingRow::State::Pending) return true;
  const QDateTime first = reading.upload.when;
  // Entries sent meanwhile leave the row. Locked or deleted ones stay in it
  // without a question: unlocked, or brought back by an undo, they are asked
  // about before they go out.
  const QList<qint64> kept = row.notSent(reading.upload.ids);
  const QList<qint64> open = row.stillUnsent(kept);
  if (open.isEmpty()) {
    if (kept != reading.upload.ids) KeepOpenUpload(row, first, kept);
    return true;
  }
  if (kept != reading.upload.ids) row.keep(first, kept);
  const QDateTime when = first.toLocalTime();
  const int choice = prompter.choose(
      QStringLiteral("Bei der Übertragung am ") + when.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" um ") +
          when.toString(QStringLiteral("hh:mm")) + QStringLiteral(" blieb offen, ob der Server ") +
          QString::number(open.size()) +
          QStringLiteral(" Zeiteinträge erhalten hat.\r\nBitte prüfen Sie im Kanzleisystem, ob sie angekommen sind."),
      {QStringLiteral("Erneut senden"), QStringLiteral("Als übertragen markieren"), QStringLiteral("Abbrechen")});
  switch (choice) {
    case 0:
      // They go into this upload as usual; it remembers them itself.
      KeepOpenUpload(row, first, WithoutIds(kept, open));
      return true;
    case 1: {
      QList<qint64> marked;
      for (qint64 id : open) {
        try {
          dm.scriptAction(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id = ") + QString::number(id));
          marked << id;
        } catch (const DatabaseError&) {
          prompter.showPlain(QStringLiteral("ID= ") + QString::number(id) +
                             QStringLiteral(" konnte nicht gespeichert werden!"));
        }
      }
      // One that could not be marked stays open and is asked about again.
      KeepOpenUpload(row, first, WithoutIds(kept, marked));
      ws_.RefreshEntryList();
      return true;
    }
    default:
      return false;
  }
}

void TServerSync::actTransmitExecute() {
  if (commandRunning_) return;
  const CommandGuard guard(commandRunning_);
  if (ws_.intModus != wmShow) throw CommandError(kModeUpload);
  IPrompter& prompter = ws_.prompter();
  TDataModuleMain& dm = ws_.dataModule();
  const OpenUploadDisplay display(ws_);
  if (!SettleOpenUpload()) return;

  TQuery selection(dm, sql::qry_ExportSend);
  selection.Open();
  if (selection.IsEmpty()) {
    selection.Close();
    throw CommandError(kNothingToSend);
  }
  QString json;
  int n = 0;
  lbExportID.clear();
  lbExportError.clear();
  for (; !selection.Eof(); selection.Next()) {
    lbExportID << QString::number(selection.asInteger(QStringLiteral("id")));
    ExportEntry entry;
    entry.realTime = selection.asInteger(QStringLiteral("real_time"));
    entry.invoiceTime = selection.asInteger(QStringLiteral("invoice_time"));
    entry.projectId = selection.asInteger(QStringLiteral("project_id"));
    entry.fileId = selection.asInteger(QStringLiteral("file_id"));
    entry.activityId = selection.asInteger(QStringLiteral("activity_id"));
    entry.practiceGroupId = selection.asInteger(QStringLiteral("pratice_group_id"));
    entry.activity = selection.asString(QStringLiteral("activity"));
    entry.note = selection.asString(QStringLiteral("note"));
    entry.day = SqlDayText(selection.asDate(QStringLiteral("time")));
    if (!json.isEmpty()) json += QLatin1Char(',');
    json += EntryObjectText(entry);
    ++n;
  }
  selection.Close();
  json = QLatin1Char('[') + json + QLatin1Char(']');

  if (!prompter.confirm(QStringLiteral("Es wurden ") + QString::number(n) +
                        QStringLiteral(" mögliche Zeiteinträge gefunden!\r\nSollen diese übertragen werden?")))
    return;

  // What goes out is remembered, committed, before the request starts: should
  // no usable answer come back, the next upload asks before sending it again.
  // Entries of an earlier open upload that are locked or deleted stay in the
  // row beside this upload's; the row keeps the later time, as the question
  // names the last upload that left anything open.
  UploadPendingRow openUpload(dm);
  QList<qint64> sending;
  for (const QString& id : std::as_const(lbExportID)) sending << id.toLongLong();
  {
    PendingUpload upload{QDateTime::currentDateTimeUtc(), sending};
    try {
      const UploadPendingRow::Reading earlier = openUpload.read();
      if (earlier.state == UploadPendingRow::State::Pending)
        upload.ids += WithoutIds(earlier.upload.ids, sending);
      openUpload.write(upload);
    } catch (const DatabaseError&) {
      throw CommandError(kCannotRemember);
    }
  }

  // The token is followed by "=" in this request; no token is checked for.
  const PostResult posted =
      PostServerRequest({{QStringLiteral("token"), ws_.strToken + QLatin1Char('=')},
                         {QStringLiteral("request"), QStringLiteral("insertTimeEntries")},
                         {QStringLiteral("json"), json}},
                        {QStringLiteral("Zeiteinträge werden übertragen ..."), RequestProgress::Shown::Sent, true});
  if (!posted.ok) {
    // Not all of the body went out: the server cannot have the entries.
    if (!posted.bodySent) SettleThisUpload(openUpload, sending);
    // Cancelled or timed out after the server had everything: it may have
    // stored the entries. They stay pending and are offered again.
    if ((posted.cancelled || posted.timedOut) && posted.bodySent)
      throw CommandError(posted.text + QStringLiteral("\r\n") + kMayHaveArrived);
    throw CommandError(posted.text);
  }

  // The whole reply is checked before anything is shown or marked.
  const ServerReply reply = ServerReply::Parse(posted.text);
  // A reply of the wrong shape ends the command whatever its error flag says:
  // no box, nothing marked.
  const Json* data = reply.data();
  if (!data) throw CommandError(BadReplyText(QStringLiteral("Das Element \"data\" fehlt!")));
  if (!data->is_object()) throw CommandError(BadReplyText(QStringLiteral("Das Element \"data\" ist kein Objekt!")));
  const Json* okCount = MemberAt(*data, 1);
  const Json* failedCount = MemberAt(*data, 2);
  const Json* failures = MemberAt(*data, 3);
  if (failures) {
    // Whole numbers written without fraction or exponent: the parser keeps
    // 1.0 and 1e0 as floating-point numbers.
    bool valid = failures->is_array();
    if (valid)
      for (const Json& p : *failures) valid = valid && p.is_number_integer();
    if (!valid)
      throw CommandError(BadReplyText(QStringLiteral("Die Liste der nicht übertragenen Einträge ist ungültig!")));
  }
  const bool haveFailureList = failures != nullptr;
  if (haveFailureList)
    for (const Json& p : *failures)
      lbExportError << (p.is_number_unsigned() ? QString::number(p.get<Json::number_unsigned_t>())
                                               : QString::number(p.get<Json::number_integer_t>()));

  const QString summary = QStringLiteral("\r\nKorrekt übertragen: ") + (okCount ? JsonValueText(*okCount) : QString()) +
                          QStringLiteral("\r\nNicht übertragen: ") +
                          (failedCount ? JsonValueText(*failedCount) : QString());

  if (reply.failed()) prompter.showError(kUploadFailed + reply.errorText());

  // A server error without a failure list leaves it open what was stored:
  // nothing is marked then, and the entries are offered again.
  if (reply.failed() && !haveFailureList) lbExportID.clear();

  // Each failure position names the entry at that position of the array as it
  // was sent, whatever the order; positions outside it or repeated name
  // nothing more. Every other entry is marked.
  {
    QList<bool> rejected(lbExportID.size(), false);
    for (const QString& text : std::as_const(lbExportError)) {
      bool ok = false;
      const qlonglong p = text.toLongLong(&ok);
      if (ok && p >= 0 && p < lbExportID.size()) rejected[qsizetype(p)] = true;
    }
    QStringList accepted;
    for (qsizetype i = 0; i < lbExportID.size(); ++i)
      if (!rejected[i]) accepted << lbExportID[i];
    lbExportID = accepted;
  }

  {
    // One transaction for all markings; a statement that fails is reported
    // and leaves its entry pending, the others are marked.
    std::optional<Transaction> transaction;
    try {
      transaction.emplace(dm);
    } catch (const DatabaseError&) {
      // Without a transaction each statement is committed on its own.
    }
    QStringList queue = lbExportID;
    QStringList markedInTransaction;
    for (qsizetype i = 0; i < queue.size(); ++i) {
      const QString id = queue[i];
      try {
        dm.scriptAction(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id = ") + id);
        if (transaction) markedInTransaction << id;
      } catch (const DatabaseError&) {
        prompter.showPlain(QStringLiteral("ID= ") + id + QStringLiteral(" konnte nicht gespeichert werden!"));
        if (transaction && !transaction->active()) {
          // SQLite has rolled the transaction back by itself: the entries
          // marked in it are pending again. They are marked once more, and
          // every statement from here on is committed on its own, so what
          // the boxes report is what the file holds.
          transaction.reset();
          queue = markedInTransaction + queue.mid(i + 1);
          markedInTransaction.clear();
          i = -1;
        }
      }
    }
    if (transaction) {
      try {
        transaction->commit();
      } catch (const DatabaseError&) {
        throw CommandError(
            QStringLiteral("Die übertragenen Zeiteinträge konnten lokal nicht als übertragen markiert werden!"));
      }
    }
  }
  lbExportID.clear();
  lbExportError.clear();
  // The outcome is known now, except for a server error without a failure list.
  if (!(reply.failed() && !haveFailureList)) SettleThisUpload(openUpload, sending);

  prompter.showInfo(QStringLiteral("Übertragung abgeschlossen!") + summary);
  ws_.RefreshEntryList();
}

}  // namespace kairon
