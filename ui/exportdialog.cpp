/*
 * Runs a modal, non-native save dialog for the CSV export, starting in the folder with the file
 * name taken from proposedPath. It returns the first selected path, or an empty string when the
 * user cancels or nothing is selected.
 */
#include "ui/exportdialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kairon {

QString AskExportPath(QWidget* parent, const QString& proposedPath) {
  QFileDialog dialog(parent, QStringLiteral("Zeiteinträge exportieren"));
  dialog.setObjectName(QStringLiteral("dlgExport"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
  dialog.selectFile(QFileInfo(proposedPath).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace kairon
