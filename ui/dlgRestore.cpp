/*
 * Shows the daily backup copies of a database file in a list, one row per copy with its day, the
 * count not yet transferred and the date of its newest entry. A damaged copy is listed but
 * disabled. copies_ and the list's top-level rows are filled together in the same order, so
 * chosen() can map the current row back to its copy. Restore is enabled only while an enabled
 * current row is selected, and a double click on an enabled row accepts the dialog.
 */
#include "ui/dlgRestore.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kairon {

TDialogRestore::TDialogRestore(const QString& databasePath, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DialogRestore"));
  setWindowTitle(QStringLiteral("Sicherung wiederherstellen"));
  auto* layout = new QVBoxLayout(this);
  // The copies are kept so that chosen() can hand back the entry behind a row.
  copies_ = backup::DailyCopies(databasePath);
  auto* intro = new QLabel(copies_.isEmpty() ? QStringLiteral("Es gibt noch keine Sicherung.")
                                             : QStringLiteral("Welche Sicherung soll wiederhergestellt werden?"),
                           this);
  layout->addWidget(intro);
  lvCopies = new QTreeWidget(this);
  lvCopies->setObjectName(QStringLiteral("lvCopies"));
  lvCopies->setAccessibleName(QStringLiteral("Sicherungen"));
  intro->setBuddy(lvCopies);
  lvCopies->setRootIsDecorated(false);
  lvCopies->setHeaderLabels(
      {QStringLiteral("Tag"), QStringLiteral("Nicht übertragen"), QStringLiteral("Neuester Eintrag")});
  for (const backup::DailyCopy& copy : copies_) {
    const backup::CopyInfo info = backup::Describe(copy.path);
    auto* item = new QTreeWidgetItem(lvCopies);
    item->setText(0, copy.day.toString(QStringLiteral("dd.MM.yyyy")));
    // A copy that Describe does not report as sound shows "beschädigt" instead of a count and
    // cannot be picked.
    item->setText(1, info.sound ? QString::number(info.unsent) : QStringLiteral("beschädigt"));
    item->setText(2, info.newestEntry.isValid() ? info.newestEntry.toString(QStringLiteral("dd.MM.yyyy"))
                                                : QStringLiteral("-----"));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (!info.sound) item->setDisabled(true);
  }
  lvCopies->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(lvCopies);
  auto* buttons = new QDialogButtonBox(this);
  btnRestore = buttons->addButton(QStringLiteral("Wiederherstellen"), QDialogButtonBox::AcceptRole);
  btnRestore->setObjectName(QStringLiteral("btnRestore"));
  btnCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(lvCopies, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (!item->isDisabled()) accept();
  });
  auto follow = [this] {
    QTreeWidgetItem* item = lvCopies->currentItem();
    btnRestore->setEnabled(item && !item->isDisabled() && item->isSelected());
  };
  connect(lvCopies, &QTreeWidget::itemSelectionChanged, this, follow);
  // The newest row is preselected only when it is usable; otherwise no row is current and Restore
  // stays disabled.
  if (lvCopies->topLevelItemCount() > 0 && !lvCopies->topLevelItem(0)->isDisabled())
    lvCopies->setCurrentItem(lvCopies->topLevelItem(0));
  // Called once directly, so that Restore's state is right even when no selection signal has
  // fired.
  follow();
  lvCopies->setFocus();
  resize(440, 320);
}

std::optional<backup::DailyCopy> TDialogRestore::chosen() const {
  QTreeWidgetItem* item = lvCopies->currentItem();
  if (!item || item->isDisabled()) return std::nullopt;
  const int row = lvCopies->indexOfTopLevelItem(item);
  // A row index matches copies_ because every copy added exactly one top-level row, in order.
  if (row < 0 || row >= copies_.size()) return std::nullopt;
  return copies_[row];
}

}  // namespace kairon
