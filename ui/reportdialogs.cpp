/*
 * The report page's two real dialogs, each run modally by exec and parented to parent_.
 */
#include "ui/reportdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace kairon {

QString TReportDialogs::askPdfPath(const QString& proposedPath) {
  QFileDialog dialog(parent_, QStringLiteral("Auswertung als PDF speichern"));
  dialog.setObjectName(QStringLiteral("dlgReportPdf"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("Alle Dateien (*)")});
  // A typed name without a suffix gets ".pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // The proposal is split into the folder to open and the file name to preselect.
  dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
  dialog.selectFile(QFileInfo(proposedPath).fileName());
  // Cancel gives an empty text, which the caller takes as "write nothing".
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool TReportDialogs::askPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setObjectName(QStringLiteral("dlgReportPrint"));
  dialog.setWindowTitle(QStringLiteral("Auswertung drucken"));
  // False on cancel, so the caller prints nothing.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kairon
