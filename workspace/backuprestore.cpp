// Restoring a copy of the database into the open connection.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "common/errors.h"
#include "common/prompter.h"
#include "store/backup.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kNoRestoreInMode =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nWiederherstellen nicht möglich!");

}  // namespace

bool TimeWorkspace::RestoreCopy(const QString& copyPath, const QDate& day) {
  // Checked before anything is read or asked, so a restore runs only in show mode.
  if (intModus != wmShow) throw CommandError(kNoRestoreInMode);
  const QString databasePath = dm_.path();
  const backup::CopyInfo copy = backup::Describe(copyPath);
  // A copy that Describe reports as unsound stops the restore before the question, with nothing
  // changed.
  if (!copy.sound)
    throw CommandError(QStringLiteral("Die Sicherung vom ") + DottedDate(day) +
                       QStringLiteral(" ist beschädigt und kann nicht wiederhergestellt werden!"));
  // Unsent entries of the current file that the copy does not hold.
  const QSet<qint64> inCopy(copy.ids.begin(), copy.ids.end());
  // Counts the current file's entries with import_yn = 0 whose id the copy lacks. With unsent ids
  // 1, 2, 3 and a copy holding 1 and 3, missing is 1.
  int missing = 0;
  {
    TQuery q(dm_, QStringLiteral("SELECT id FROM tblTimeEntries WHERE import_yn = 0"));
    q.Open();
    for (; !q.Eof(); q.Next())
      if (!inCopy.contains(q.asInteger(QStringLiteral("id")))) ++missing;
    q.Close();
  }
  // The question defaults to "Nein", so Enter alone does not restore; declining returns false with
  // nothing written.
  if (!prompter_.confirmDefaultNo(
          QStringLiteral("Die Sicherung vom ") + DottedDate(day) + QStringLiteral(" wiederherstellen?\r\n") +
          QString::number(missing) +
          QStringLiteral(" nicht übertragene Zeiteinträge der aktuellen Datei sind in der Sicherung nicht enthalten. "
                         "Die aktuelle Datei wird vorher im Ordner „Sicherungen“ gespeichert.")))
    return false;

  // The current file first, so nothing is lost by the restore.
  const QString saved = backup::BeforeRestorePath(databasePath, QDateTime::currentDateTime());
  // The current file must be copied before the restore starts; a BackupError here throws before
  // RestoreInto is reached.
  try {
    QDir().mkpath(backup::FolderFor(databasePath));
    backup::CopyTo(dm_.handle(), saved);
  } catch (const BackupError& e) {
    throw CommandError(QStringLiteral("Die aktuelle Datei konnte nicht gesichert werden: ") + e.text() +
                       QStringLiteral("\r\nEs wurde nichts wiederhergestellt."));
  }
  try {
    backup::RestoreInto(dm_.handle(), copyPath);
  } catch (const BackupError& e) {
    throw CommandError(QStringLiteral("Die Sicherung konnte nicht wiederhergestellt werden: ") + e.text());
  }

  // The steps of this run belong to the file that was replaced.
  undoStack.clear();
  intEntryID = -1;
  ClearEntryForm();
  LoadProjects();
  LoadFiles(-1);
  LoadPracticeGroups();
  LoadActivities();
  RefreshEntryList();
  SetWorkMode(wmShow);
  prompter_.showInfo(QStringLiteral("Die Sicherung vom ") + DottedDate(day) +
                     QStringLiteral(" wurde wiederhergestellt.\r\nDie bisherige Datei liegt als ") +
                     QFileInfo(saved).fileName() + QStringLiteral(" im Ordner „Sicherungen“."));
  // True only after both the saving copy and the restore succeeded.
  return true;
}

}  // namespace kairon
