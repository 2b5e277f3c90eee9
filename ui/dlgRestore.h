#pragma once

#include <QDialog>
#include <optional>

#include "store/backup.h"

class QPushButton;
class QTreeWidget;

namespace kairon {

// "Sicherung wiederherstellen": the daily copies of the database, newest
// first, each with its day, its unsent entries and the day of its newest entry.
class TDialogRestore : public QDialog {
  Q_OBJECT
 public:
  TDialogRestore(const QString& databasePath, QWidget* parent = nullptr);

  // The copy chosen with "Wiederherstellen".
  std::optional<backup::DailyCopy> chosen() const;

  QTreeWidget* lvCopies = nullptr;
  QPushButton* btnRestore = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  QList<backup::DailyCopy> copies_;
};

}  // namespace kairon
