#pragma once

#include <QObject>
#include <QVector>

class QTableView;

namespace kairon {

// Widths of columns that share a total width in the given proportions. A
// column with a width of its own (fixed >= 0) keeps it; the others share the
// rest, none narrower than its minimum. The widths add up to the total unless
// the fixed widths and minimums alone need more.
QVector<int> ShareColumnWidths(int total, const QVector<int>& weights, const QVector<int>& minimums,
                               const QVector<int>& fixed);

// Lets the columns of a table view share the width of its viewport in fixed
// proportions, and follow it when it changes. A column the user drags keeps the
// width given to it for the run; the others share what is left once the drag
// ends. Only when the columns' minimums (or the user's widths) need more room
// than there is does a horizontal scroll bar appear.
class TColumnFit : public QObject {
  Q_OBJECT
 public:
  // weights and minimums hold one value per column of the view's model.
  TColumnFit(QTableView* view, QVector<int> weights, QVector<int> minimums);

  // Sets the widths for the viewport's width now.
  void fit();
  int minimum(int column) const { return minimums_.value(column); }
  // The width the user gave a column, -1 while it follows the list.
  int userWidth(int column) const { return userWidths_.value(column, -1); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sectionResized(int column, int newSize);

  QTableView* view_;
  // The two widgets watched, compared by address only: while the view goes,
  // events reach the filter when asking the view for them is no longer safe.
  QObject* viewport_ = nullptr;
  QObject* headerViewport_ = nullptr;
  QVector<int> weights_;
  QVector<int> minimums_;
  QVector<int> userWidths_;
  bool fitting_ = false;
  bool userChanged_ = false;
};

}  // namespace kairon
