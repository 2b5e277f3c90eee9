#pragma once

#include <QTableView>

class QMenu;

namespace kairon {

class TimeEntryModel;

// The entry list (lvTimeEntries) and its context menu (menuEntryAdditional).
// It shows the workspace's TimeEntryModel; a click on a row, Enter and Delete
// are reported as signals, which the window binds to its handlers.
class TEntryListView : public QTableView {
  Q_OBJECT
 public:
  TEntryListView(TimeEntryModel& model, QWidget* parent);

  // Row of the selection, -1 when no row is selected.
  int selectedRow() const;

  QMenu* menuEntryAdditional = nullptr;
  QAction* EntryDelete = nullptr;
  QAction* EntryLock = nullptr;
  QAction* EntryCopy = nullptr;

 signals:
  // The left mouse button was let go over the list.
  void clickReleased();
  // Enter or Return.
  void enterPressed();
  // Delete.
  void deletePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showEntryMenu(const QPoint& pos);
};

}  // namespace kairon
