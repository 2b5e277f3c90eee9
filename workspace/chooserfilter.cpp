#include "workspace/chooserfilter.h"

namespace kairon {

namespace {

bool IsPlainAscii(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

QString FoldedText(QStringView text) {
  if (IsPlainAscii(text)) return text.toString().toLower();
  // Compatibility decomposition splits a letter from its accents (and
  // ligatures such as "ﬁ" into their letters); the accents are then dropped.
  const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  for (QChar c : decomposed) {
    switch (c.category()) {
      case QChar::Mark_NonSpacing:
      case QChar::Mark_SpacingCombining:
      case QChar::Mark_Enclosing:
        continue;
      default:
        break;
    }
    out += c;
  }
  out = out.toCaseFolded();
  // Case folding leaves a small ß as it is; a capital ẞ becomes a small one.
  out.replace(QChar(0x00DF), QStringLiteral("ss"));
  return out;
}

ChooserFilterModel::ChooserFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(false);
}

void ChooserFilterModel::setSourceModel(QAbstractItemModel* source) {
  for (const auto& c : sourceConnections_) disconnect(c);
  sourceConnections_.clear();
  stale_ = true;
  // Connected before the base class connects its own handlers, so the keys are
  // marked stale before this model filters the changed rows.
  if (source) {
    const auto stale = [this] { markStale(); };
    sourceConnections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, stale)
                       << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, stale)
                       << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale)
                       << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, stale)
                       << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, stale)
                       << connect(source, &QAbstractItemModel::dataChanged, this, stale);
  }
  QSortFilterProxyModel::setSourceModel(source);
}

void ChooserFilterModel::ensureKeys() const {
  const QAbstractItemModel* source = sourceModel();
  const int rows = source ? source->rowCount() : 0;
  if (!stale_ && keys_.size() == rows) return;
  keys_.resize(rows);
  for (int r = 0; r < rows; ++r) keys_[r] = FoldedText(source->index(r, 0).data(Qt::DisplayRole).toString());
  stale_ = false;
}

void ChooserFilterModel::setSearchText(const QString& text) {
  if (text == search_) return;
  search_ = text;
  const QString folded = FoldedText(text);
  if (folded == foldedSearch_) return;
  foldedSearch_ = folded;
  invalidateFilter();
}

int ChooserFilterModel::sourceRow(int row) const {
  return mapToSource(index(row, 0)).row();
}

bool ChooserFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (sourceParent.isValid()) return false;
  if (foldedSearch_.isEmpty()) return true;
  ensureKeys();
  if (sourceRow < 0 || sourceRow >= keys_.size()) return false;
  return keys_[sourceRow].contains(foldedSearch_);
}

}  // namespace kairon
