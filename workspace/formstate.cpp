// What the entry form holds against what the program put there: the user's
// changes, Escape, and the project the user types.
#include "common/prompter.h"
#include "workspace/timefields.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kDiscard = QStringLiteral("Sollen die Eingaben verworfen werden?");

// Snapshots are compared element by element, so both arrays fix the order in which texts and
// chooser positions are stored.
constexpr FormField kTextFields[] = {FormField::edtReal,      FormField::edtInvoiced,       FormField::cboxProject,
                                     FormField::cboxFile,     FormField::cboxPracticeGroup, FormField::cboxActivity,
                                     FormField::memoActivity, FormField::memoNote};
constexpr FormField kChoosers[] = {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup,
                                   FormField::cboxActivity};

}  // namespace

TimeWorkspace::FormSnapshot TimeWorkspace::TakeFormSnapshot() const {
  FormSnapshot s;
  for (FormField f : kTextFields) s.texts << view_.fieldText(f);
  for (FormField f : kChoosers) s.choices << view_.chooserIndex(f);
  return s;
}

bool TimeWorkspace::FormHoldsChanges() const {
  // Any difference from formSnapshot_ in a text or a chooser position counts as a change.
  return !(TakeFormSnapshot() == formSnapshot_);
}

void TimeWorkspace::EscapeCancel() {
  // Escape only acts in wmNew and wmEdit; in every other mode it does nothing.
  if (intModus != wmNew && intModus != wmEdit) return;
  // An unchanged form is cancelled without a question. With changes, answering no (the default)
  // keeps the form as it is.
  if (FormHoldsChanges() && !prompter_.confirmDefaultNo(kDiscard)) return;
  actCancelExecute();
}

int TimeWorkspace::FormRealMinutes() const {
  // An untouched field gives intRealTime without parsing anything.
  if (!TimeFieldChanged(FormField::edtReal)) return intRealTime;
  const QString text = view_.fieldText(FormField::edtReal);
  // A result of 1 is read as decimal hours. A result of 0 is read as plain minutes, but only if
  // the text is non-empty and passes IsTimeFieldText. Any other result, or a text that fails those
  // checks, falls back to intRealTime.
  switch (CheckDecimalHours(text)) {
    case 1:
      return DecimalHoursToMinutes(text);
    case 0:
      if (!text.isEmpty() && IsTimeFieldText(text)) return PlainMinutes(text);
      break;
    default:
      break;
  }
  return intRealTime;
}

void TimeWorkspace::cboxProjectTextEdited() {
  // The file list is reloaded only when the chosen project differs from the one it was loaded for.
  if (ChosenId(FormField::cboxProject) != filesProject_) cboxProjectChange();
}

}  // namespace kairon
