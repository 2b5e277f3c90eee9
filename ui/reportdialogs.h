#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kairon {

// What the report page asks the user through dialogs: the file of
// "Als PDF speichern ..." and the printer of "Drucken ...". Tests answer with
// their own.
class IReportDialogs {
 public:
  virtual ~IReportDialogs() = default;
  // The chosen path, or an empty text when the user cancels.
  virtual QString askPdfPath(const QString& proposedPath) = 0;
  // Lets the user set up the printer; false when the user cancels.
  virtual bool askPrinter(QPrinter& printer) = 0;
};

// The real dialogs: a save dialog for PDF files, Qt's print dialog.
class TReportDialogs : public IReportDialogs {
 public:
  explicit TReportDialogs(QWidget* parent) : parent_(parent) {}
  QString askPdfPath(const QString& proposedPath) override;
  bool askPrinter(QPrinter& printer) override;

 private:
  QWidget* parent_;
};

}  // namespace kairon
