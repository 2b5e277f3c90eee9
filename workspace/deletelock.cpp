// Deleting and locking the entry selected in the list.
#include "common/errors.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kSelectEntry = QStringLiteral("Zeiteintrag auswählen!");
const QString kNoDeleteInMode =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nLöschen nicht möglich!");
const QString kConfirmDelete = QStringLiteral("Diesen Zeiteintrag unwiderruflich löschen?");
const QString kDeleteFailed = QStringLiteral("Zeiteintrag konnte nicht gelöscht werden!");
const QString kNoLockInMode =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nSperren/Entsperren nicht möglich!");
const QString kLockFailed = QStringLiteral("Sperrstatus des Zeiteintrags konnte nicht geändert werden!");

}  // namespace

void TimeWorkspace::EntryDeleteClick() {
  const int row = SelectedEntryRow();
  if (row < 0) throw CommandError(kSelectEntry);
  if (intModus != wmShow) throw CommandError(kNoDeleteInMode);
  // The question defaults to "Nein"; declining leaves the entry untouched.
  if (!prompter_.confirmDefaultNo(kConfirmDelete)) return;
  const qint64 id = lvTimeEntries.id(row);
  std::optional<EntryImage> before;
  try {
    // The entry's state before the change is kept for RememberChange; a failed read leaves it
    // empty and the command still goes on.
    before = EntryImage::Read(dm_, id);
  } catch (const std::exception&) {
  }
  try {
    // The id comes from the list row and is put into the statement as a number.
    dm_.scriptAction(QStringLiteral("DELETE FROM tblTimeEntries WHERE id = ") + QString::number(id));
  } catch (const std::exception&) {
    throw CommandError(kDeleteFailed);
  }
  // Recorded only once the delete has succeeded.
  RememberChange(QStringLiteral("Zeiteintrag löschen"), before, id);
  RefreshEntryList();
  ClearEntryForm();
}

void TimeWorkspace::EntryLockClick() {
  const int row = SelectedEntryRow();
  if (row < 0) throw CommandError(kSelectEntry);
  if (intModus != wmShow) throw CommandError(kNoLockInMode);
  // Toggles by the shown text: a row shown as locked is set to 0, any other row to 1.
  const QString value = lvTimeEntries.text(row, TimeEntryModel::colLock) == TimeEntryModel::kLockedText
                            ? QStringLiteral("0")
                            : QStringLiteral("1");
  const qint64 id = lvTimeEntries.id(row);
  std::optional<EntryImage> before;
  try {
    before = EntryImage::Read(dm_, id);
  } catch (const std::exception&) {
  }
  try {
    dm_.scriptAction(QStringLiteral("UPDATE tblTimeEntries SET locked = ") + value + QStringLiteral(" WHERE id = ") +
                     QString::number(id));
  } catch (const std::exception&) {
    throw CommandError(kLockFailed);
  }
  // The label follows the new value, so setting 1 is recorded as locking.
  RememberChange(
      value == QLatin1String("1") ? QStringLiteral("Zeiteintrag sperren") : QStringLiteral("Zeiteintrag entsperren"),
      before, id);
  RefreshEntryList();
  // The form is cleared after the refresh, since the selected entry has changed or gone.
  ClearEntryForm();
}

}  // namespace kairon
