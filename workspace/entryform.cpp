// The entry form and its work modes: new, edit, cancel, save.
#include <algorithm>

#include <sqlite3.h>

#include "common/prompter.h"
#include "store/dmMain.h"
#include "workspace/entryundo.h"
#include "workspace/totals.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kCannotEdit = QStringLiteral("Zeiteintrag kann nicht bearbeitet werden!");
const QString kSaveFailed = QStringLiteral("Fehler beim Speichern der Daten!");
const QString kAlreadySent =
    QStringLiteral("Der Zeiteintrag wurde bereits übertragen und kann nicht mehr bearbeitet werden!");

int ClampToInt(qint64 v) {
  return int(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void TimeWorkspace::SetWorkMode(int mode) {
  switch (mode) {
    case wmNew:
    case wmEdit:
      view_.setModeLabel(mode == wmNew ? QStringLiteral("NEU") : QStringLiteral("BEARBEITEN"));
      view_.setCommandEnabled(ModeCommand::New, false);
      view_.setCommandEnabled(ModeCommand::Edit, false);
      view_.setCommandEnabled(ModeCommand::Cancel, true);
      view_.setCommandEnabled(ModeCommand::Save, true);
      view_.setFormReadOnly(false);
      break;
    case wmShow:
      view_.setModeLabel(QStringLiteral("ZEIGEN"));
      view_.setCommandEnabled(ModeCommand::New, true);
      view_.setCommandEnabled(ModeCommand::Edit, intEntryID > 0);
      view_.setCommandEnabled(ModeCommand::Cancel, false);
      view_.setCommandEnabled(ModeCommand::Save, false);
      view_.setFormReadOnly(true);
      break;
    default:
      break;
  }
}

void TimeWorkspace::ClearEntryForm() {
  view_.setFieldText(FormField::edtReal, QStringLiteral("0"));
  view_.setFieldText(FormField::edtInvoiced, QStringLiteral("0"));
  for (FormField f :
       {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
    view_.setChooserIndex(f, -1);
  view_.setFieldText(FormField::memoActivity, QString());
  view_.setFieldText(FormField::memoNote, QString());
  // The cleared texts stand for no time; minutes left from before do not
  // belong to them, so such a field still counts as changed.
  MarkTimeField(FormField::edtReal, 0);
  MarkTimeField(FormField::edtInvoiced, 0);
  shownEntryId_ = -1;
  formSnapshot_ = TakeFormSnapshot();
}

void TimeWorkspace::actNewExecute() {
  view_.showRibbonPage(1);
  intEntryID = -1;
  intModus = wmNew;
  intRealTime = 0;
  intInvoicedTime = 0;
  SetWorkMode(wmNew);
  ClearEntryForm();
  // A new entry has no project yet: "Akte:" offers what it offers for none,
  // never the case files of the project shown before.
  if (filesProject_ != -1) {
    LoadFiles(-1);
    formSnapshot_ = TakeFormSnapshot();
  }
  view_.focusField(FormField::edtReal);
}

void TimeWorkspace::actSetEditExecute() {
  // Editing starts from the stored entry: a form emptied since it was shown (a
  // save, a lock, a delete, a download, a cancelled new entry) is filled from
  // it first, so saving never writes an empty form over it. An entry that is
  // gone or already sent is not edited; the mode stays.
  if (!FormShowsEntry()) {
    if (!LoadEntry()) return;
  } else {
    const std::optional<bool> sent = EntrySent(intEntryID);
    if (!sent || *sent) {
      prompter_.showError(sent ? kAlreadySent : kCannotEdit);
      return;
    }
  }
  intModus = wmEdit;
  SetWorkMode(wmEdit);
  view_.focusField(FormField::edtReal);
}

std::optional<TimeWorkspace::StoredEntry> TimeWorkspace::ReadStoredEntry(qint64 id) {
  TQuery q(dm_, sql::qry_TimeSingleEntry);
  q.setParam(QStringLiteral("entryID"), id);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    return std::nullopt;
  }
  StoredEntry e;
  e.realText = q.asString(QStringLiteral("str_real_time"));
  e.invoicedText = q.asString(QStringLiteral("str_invoice_time"));
  e.description = q.asString(QStringLiteral("activity"));
  e.note = q.asString(QStringLiteral("note"));
  e.day = q.asDate(QStringLiteral("time"));
  e.realTime = ClampToInt(q.asInteger(QStringLiteral("real_time")));
  e.invoicedTime = ClampToInt(q.asInteger(QStringLiteral("invoice_time")));
  e.project = q.asInteger(QStringLiteral("project_id"));
  e.file = q.asInteger(QStringLiteral("file_id"));
  e.group = q.asInteger(QStringLiteral("pratice_group_id"));
  e.activity = q.asInteger(QStringLiteral("activity_id"));
  q.Close();
  return e;
}

void TimeWorkspace::FillEntryForm(const StoredEntry& e) {
  view_.setFieldText(FormField::edtReal, e.realText);
  view_.setFieldText(FormField::edtInvoiced, e.invoicedText);
  intRealTime = e.realTime;
  intInvoicedTime = e.invoicedTime;
  MarkTimeField(FormField::edtReal, intRealTime);
  MarkTimeField(FormField::edtInvoiced, intInvoicedTime);
  view_.setFieldText(FormField::memoActivity, e.description);
  view_.setFieldText(FormField::memoNote, e.note);
  view_.setChooserIndex(FormField::cboxProject, IndexOfProjectID(QString::number(e.project)));
  LoadFiles(e.project);
  view_.setChooserIndex(FormField::cboxFile, IndexOfListValue(clboxFiles, QString::number(e.file)));
  view_.setChooserIndex(FormField::cboxPracticeGroup, IndexOfListValue(clboxPracticeGroup, QString::number(e.group)));
  view_.setChooserIndex(FormField::cboxActivity, IndexOfListValue(clboxActivity, QString::number(e.activity)));
  formSnapshot_ = TakeFormSnapshot();
}

std::optional<bool> TimeWorkspace::EntrySent(qint64 id) {
  TQuery q(dm_, QStringLiteral("SELECT import_yn FROM tblTimeEntries WHERE id = :entryID"));
  q.setParam(QStringLiteral("entryID"), id);
  q.Open();
  std::optional<bool> sent;
  if (!q.IsEmpty()) sent = q.asInteger(QStringLiteral("import_yn")) != 0;
  q.Close();
  return sent;
}

bool TimeWorkspace::LoadEntry() {
  const std::optional<StoredEntry> e = ReadStoredEntry(intEntryID);
  if (!e) {
    prompter_.showError(kCannotEdit);
    return false;
  }
  // A sent entry belongs to the server now: it is never loaded for editing.
  if (EntrySent(intEntryID).value_or(false)) {
    prompter_.showError(kAlreadySent);
    return false;
  }
  ClearEntryForm();
  const QDate shownDay = dtDatum;
  if (e->day.isValid()) dtDatum = e->day;
  FillEntryForm(*e);
  shownEntryId_ = intEntryID;
  ShowDay(dtDatum);
  // The list follows the strip: an entry loaded from another day than the one
  // listed (a cancel after the day was changed, an edit started after the form
  // was emptied) would leave the list, its count and totals on the old day,
  // and the list's commands acting on rows of a day not shown.
  if (dtDatum != shownDay && !view_.showAllChecked()) RefreshEntryList();
  // The list is not refreshed here, so the strip's week totals follow the day
  // on their own when it lies in another week.
  if (MondayOf(dtDatum) != totalsWeek_) RefreshWeekTotals(dtDatum);
  SetWorkMode(intModus);
  return true;
}

void TimeWorkspace::actEditExecute() {
  LoadEntry();
}

void TimeWorkspace::actCancelExecute() {
  ClearEntryForm();
  bool reloaded = false;
  if (intModus == wmEdit) reloaded = LoadEntry();
  intModus = wmShow;
  if (!reloaded) {
    intRealTime = 0;
    intInvoicedTime = 0;
  }
  SetWorkMode(wmShow);
  view_.focusField(FormField::edtReal);
}

QString TimeWorkspace::BuildSaveStatement() const {
  const QString p = QString::number(ChosenId(FormField::cboxProject));
  const QString f = QString::number(ChosenId(FormField::cboxFile));
  const QString g = QString::number(ChosenId(FormField::cboxPracticeGroup));
  const QString a = QString::number(ChosenId(FormField::cboxActivity));
  const QString d = SqlText(view_.fieldText(FormField::memoActivity));
  const QString n = SqlText(view_.fieldText(FormField::memoNote));
  const QString rt = SqlText(view_.fieldText(FormField::edtReal));
  const QString it = SqlText(view_.fieldText(FormField::edtInvoiced));
  const QString t = SqlText(SqlDayText(dtDatum));
  const QString real = QString::number(intRealTime);
  const QString invoiced = QString::number(intInvoicedTime);
  const QString sep = QStringLiteral(", ");
  if (intModus == wmNew) {
    return QStringLiteral(
               "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, "
               "real_time, invoice_time, time, str_real_time, str_invoice_time) VALUES (") +
           p + sep + f + sep + g + sep + a + sep + d + sep + n + sep + real + sep + invoiced + sep + t + sep + rt +
           sep + it + QStringLiteral(")");
  }
  if (intModus == wmEdit) {
    return QStringLiteral("UPDATE tblTimeEntries SET") + QStringLiteral(" project_id = ") + p + QStringLiteral(",") +
           QStringLiteral(" file_id = ") + f + QStringLiteral(",") + QStringLiteral(" pratice_group_id = ") + g +
           QStringLiteral(",") + QStringLiteral(" activity_id = ") + a + QStringLiteral(",") +
           QStringLiteral(" activity = ") + d + sep + QStringLiteral(" note = ") + n + sep +
           QStringLiteral(" real_time = ") + real + sep + QStringLiteral(" invoice_time = ") + invoiced + sep +
           QStringLiteral(" time = ") + t + sep + QStringLiteral(" str_real_time = ") + rt + sep +
           QStringLiteral(" str_invoice_time = ") + it + QStringLiteral(" WHERE id = ") + QString::number(intEntryID);
  }
  return {};
}

void TimeWorkspace::actSaveExecute() {
  const QString statement = BuildSaveStatement();
  if (statement.isEmpty()) return;  // nothing is being typed or edited
  // An edit saved under another day moves the entry: only on purpose.
  if (intModus == wmEdit) {
    const std::optional<StoredEntry> stored = ReadStoredEntry(intEntryID);
    if (stored && stored->day.isValid() && dtDatum.isValid() && stored->day != dtDatum &&
        !prompter_.confirm(QStringLiteral("Den Zeiteintrag vom ") + DottedDate(stored->day) + QStringLiteral(" auf ") +
                           LongDayName(dtDatum) + QStringLiteral(", ") + DottedDate(dtDatum) +
                           QStringLiteral(" verschieben?")))
      return;
  }
  // The entry as it was, for undo.
  std::optional<EntryImage> before;
  if (intModus == wmEdit) {
    try {
      before = EntryImage::Read(dm_, intEntryID);
    } catch (const std::exception&) {
    }
  }
  try {
    dm_.scriptAction(statement);
  } catch (const std::exception&) {
    prompter_.showError(kSaveFailed);
    return;
  }
  RememberChange(intModus == wmNew ? QStringLiteral("Zeiteintrag anlegen") : QStringLiteral("Zeiteintrag ändern"),
                 before, intModus == wmNew ? sqlite3_last_insert_rowid(dm_.handle()) : intEntryID);
  ClearEntryForm();
  intModus = wmShow;
  intRealTime = 0;
  intInvoicedTime = 0;
  SetWorkMode(wmShow);
  RefreshEntryList();
}

}  // namespace kairon
