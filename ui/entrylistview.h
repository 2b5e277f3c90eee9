#pragma once

#include <QTableView>

class QMenu;

namespace kairon {

class TColumnFit;
class TimeEntryModel;

// The entry list (lvTimeEntries) and its context menu (menuEntryAdditional).
// It shows the workspace's TimeEntryModel, its columns sharing the list's width
// (TColumnFit); a click on a row, a double click, Enter and Delete are
// reported as signals, which the window binds to its handlers.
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
  TColumnFit* columnFit = nullptr;

 signals:
  // The left mouse button was let go over the list (not the release that ends
  // a double click).
  void clickReleased();
  // A double click on a row.
  void rowDoubleClicked();
  // Enter or Return.
  void enterPressed();
  // Delete.
  void deletePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showEntryMenu(const QPoint& pos);

  bool releaseEndsDoubleClick_ = false;
};

}  // namespace kairon
