#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <QStringView>
#include <QVector>

namespace kairon {

// A text folded for searching: accents dropped (ü → u, é → e), ß → ss, other
// ligatures decomposed, case folded. Two texts that differ only in these
// respects fold to the same text.
QString FoldedText(QStringView text);

// The rows of a chooser's list whose display text contains the search text
// anywhere, compared folded; the rows keep the list's own order. The folded
// display texts are made once per change of the list, so each keystroke only
// compares.
class ChooserFilterModel : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit ChooserFilterModel(QObject* parent = nullptr);

  void setSourceModel(QAbstractItemModel* source) override;

  // The typed text; an empty text lets every row through.
  void setSearchText(const QString& text);
  const QString& searchText() const { return search_; }

  // The source row of row i of this model.
  int sourceRow(int row) const;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  void ensureKeys() const;
  void markStale() { stale_ = true; }

  QString search_;
  QString foldedSearch_;
  mutable QVector<QString> keys_;
  mutable bool stale_ = true;
  QList<QMetaObject::Connection> sourceConnections_;
};

}  // namespace kairon
