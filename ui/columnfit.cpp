#include "ui/columnfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace kairon {

QVector<int> ShareColumnWidths(int total, const QVector<int>& weights, const QVector<int>& minimums,
                               const QVector<int>& fixed) {
  const qsizetype n = weights.size();
  QVector<int> widths(n, 0);
  QVector<bool> sharing(n, false);
  qint64 rest = total;
  for (qsizetype c = 0; c < n; ++c) {
    const int own = fixed.value(c, -1);
    if (own >= 0) {
      widths[c] = own;
      rest -= own;
    } else {
      sharing[c] = true;
    }
  }
  auto weightOfSharing = [&] {
    qint64 sum = 0;
    for (qsizetype c = 0; c < n; ++c)
      if (sharing[c]) sum += qMax(0, weights[c]);
    return sum;
  };
  // A column whose share would be narrower than its minimum takes the minimum,
  // and the others share what is left; until every share is wide enough.
  for (;;) {
    const qint64 weightSum = weightOfSharing();
    QVector<qsizetype> tooNarrow;
    for (qsizetype c = 0; c < n; ++c)
      if (sharing[c] && (weightSum <= 0 || rest * qMax(0, weights[c]) < qint64(minimums.value(c, 0)) * weightSum))
        tooNarrow << c;
    if (tooNarrow.isEmpty()) break;
    for (qsizetype c : tooNarrow) {
      widths[c] = minimums.value(c, 0);
      rest -= widths[c];
      sharing[c] = false;
    }
  }
  // The rest in proportion, rounded so that the widths add up to it.
  const qint64 weightSum = weightOfSharing();
  qint64 before = 0;
  qint64 given = 0;
  for (qsizetype c = 0; c < n; ++c) {
    if (!sharing[c]) continue;
    before += qMax(0, weights[c]);
    const qint64 upTo = (rest * before + weightSum / 2) / weightSum;
    widths[c] = int(upTo - given);
    given = upTo;
  }
  return widths;
}

TColumnFit::TColumnFit(QTableView* view, QVector<int> weights, QVector<int> minimums)
    : QObject(view),
      view_(view),
      weights_(std::move(weights)),
      minimums_(std::move(minimums)),
      userWidths_(weights_.size(), -1) {
  QHeaderView* header = view_->horizontalHeader();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  connect(header, &QHeaderView::sectionResized, this,
          [this](int column, int, int newSize) { sectionResized(column, newSize); });
  viewport_ = view_->viewport();
  headerViewport_ = header->viewport();
  viewport_->installEventFilter(this);
  headerViewport_->installEventFilter(this);
  fit();
}

void TColumnFit::fit() {
  QHeaderView* header = view_->horizontalHeader();
  const QVector<int> widths = ShareColumnWidths(view_->viewport()->width(), weights_, minimums_, userWidths_);
  fitting_ = true;
  for (int c = 0; c < int(widths.size()) && c < header->count(); ++c)
    if (header->sectionSize(c) != widths[c]) header->resizeSection(c, widths[c]);
  fitting_ = false;
  userChanged_ = false;
}

void TColumnFit::sectionResized(int column, int newSize) {
  if (fitting_ || column < 0 || column >= userWidths_.size()) return;
  // Dragged (or sized to its contents) by the user.
  userWidths_[column] = newSize;
  userChanged_ = true;
}

bool TColumnFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_ && event->type() == QEvent::Resize) {
    fit();
  } else if (watched == headerViewport_ && event->type() == QEvent::MouseButtonRelease && userChanged_) {
    // Once the header has ended the drag, the other columns share the rest.
    QMetaObject::invokeMethod(this, &TColumnFit::fit, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace kairon
