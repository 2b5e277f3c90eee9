// Copying an entry: a new entry whose form starts as a copy of the selected one.
#include <algorithm>

#include "common/errors.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kSelectEntry = QStringLiteral("Zeiteintrag auswählen!");
const QString kNoCopyInMode =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nKopieren nicht möglich!");
const QString kCopyGone = QStringLiteral("Zeiteintrag kann nicht kopiert werden!");

int MinutesValue(qint64 v) {
  return int(std::clamp<qint64>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void TimeWorkspace::EntryCopyClick() {
  const int row = SelectedEntryRow();
  if (row < 0) throw CommandError(kSelectEntry);
  if (intModus != wmShow) throw CommandError(kNoCopyInMode);

  // The stored entry is read whole before the form is touched, so an entry that
  // has gone in the meantime leaves mode and form as they were.
  struct Stored {
    QString realText, invoicedText, description, note;
    qint64 realTime = 0, invoicedTime = 0, project = -1, file = -1, group = -1, activity = -1;
  } e;
  {
    TQuery q(dm_, sql::qry_TimeSingleEntry);
    q.setParam(QStringLiteral("entryID"), lvTimeEntries.id(row));
    q.Open();
    if (q.IsEmpty()) {
      q.Close();
      throw CommandError(kCopyGone);
    }
    e.realText = q.asString(QStringLiteral("str_real_time"));
    e.invoicedText = q.asString(QStringLiteral("str_invoice_time"));
    e.description = q.asString(QStringLiteral("activity"));
    e.note = q.asString(QStringLiteral("note"));
    e.realTime = q.asInteger(QStringLiteral("real_time"));
    e.invoicedTime = q.asInteger(QStringLiteral("invoice_time"));
    e.project = q.asInteger(QStringLiteral("project_id"));
    e.file = q.asInteger(QStringLiteral("file_id"));
    e.group = q.asInteger(QStringLiteral("pratice_group_id"));
    e.activity = q.asInteger(QStringLiteral("activity_id"));
    q.Close();
  }

  // A new entry as "Neu" starts it; it keeps the selected day.
  actNewExecute();
  view_.setFieldText(FormField::edtReal, e.realText);
  view_.setFieldText(FormField::edtInvoiced, e.invoicedText);
  intRealTime = MinutesValue(e.realTime);
  intInvoicedTime = MinutesValue(e.invoicedTime);
  // Both times are the program's own here: a save without a change keeps the
  // copied billable time.
  MarkTimeField(FormField::edtReal, intRealTime);
  MarkTimeField(FormField::edtInvoiced, intInvoicedTime);
  view_.setFieldText(FormField::memoActivity, e.description);
  view_.setFieldText(FormField::memoNote, e.note);
  view_.setChooserIndex(FormField::cboxProject, IndexOfProjectID(QString::number(e.project)));
  LoadFiles(e.project);
  view_.setChooserIndex(FormField::cboxFile, IndexOfListValue(clboxFiles, QString::number(e.file)));
  view_.setChooserIndex(FormField::cboxPracticeGroup, IndexOfListValue(clboxPracticeGroup, QString::number(e.group)));
  view_.setChooserIndex(FormField::cboxActivity, IndexOfListValue(clboxActivity, QString::number(e.activity)));
}

}  // namespace kairon
