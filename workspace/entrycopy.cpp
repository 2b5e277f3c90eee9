// Copying an entry: a new entry whose form starts as a copy of the selected one.
#include "common/errors.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kSelectEntry = QStringLiteral("Zeiteintrag auswählen!");
const QString kNoCopyInMode =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nKopieren nicht möglich!");
const QString kCopyGone = QStringLiteral("Zeiteintrag kann nicht kopiert werden!");

}  // namespace

void TimeWorkspace::EntryCopyClick() {
  const int row = SelectedEntryRow();
  if (row < 0) throw CommandError(kSelectEntry);
  if (intModus != wmShow) throw CommandError(kNoCopyInMode);

  // The stored entry is read whole before the form is touched, so an entry that
  // has gone in the meantime leaves mode and form as they were.
  const std::optional<StoredEntry> e = ReadStoredEntry(lvTimeEntries.id(row));
  if (!e) throw CommandError(kCopyGone);

  // A new entry as "Neu" starts it; it keeps the selected day. Both times are
  // the program's own here: a save without a change keeps the copied billable
  // time.
  actNewExecute();
  FillEntryForm(*e);
}

}  // namespace kairon
