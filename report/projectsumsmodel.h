#pragma once

#include <QAbstractItemModel>
#include <QCollatorSortKey>
#include <memory>
#include <vector>

#include "report/periodsums.h"

namespace kairon {

// The report's table: one line per project ("Mandat/Mandant") with its case
// files ("Akten") below it, and the total line "Summe" last. Columns:
// Mandat/Mandant (or Akte), Einträge, Stunden, abrechenbare Stunden, Quote,
// nicht übertragen. Entries whose project or case file has no name (the
// placeholder -1, or an id that joins no row) stand under "-----", as the entry
// list shows them. sort() orders projects and their files by any column; the
// total line stays last.
class ProjectSumsModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Column { Name, Entries, Hours, BillableHours, Quote, Unsent, ColumnCount };
  // The value a column sorts by (numbers as numbers, the quote -1 without working time).
  static constexpr int SortRole = Qt::UserRole;
  // True on the total line.
  static constexpr int TotalRole = Qt::UserRole + 1;

  explicit ProjectSumsModel(QObject* parent = nullptr);

  // Replaces the lines (one model reset), in the current sort order.
  void setSums(const std::vector<CaseFileSum>& sums);

  const EntrySum& total() const { return total_; }
  int projectCount() const { return int(projects_.size()); }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The texts of a line as shown, column by column.
  QStringList lineTexts(const QModelIndex& index) const;

 private:
  struct Line {
    QString key;  // stays with the line when sorting
    QString text;
    EntrySum sum;
    std::vector<Line> files;
    // The text's collation key, made once: names are compared as the locale sorts them.
    std::shared_ptr<const QCollatorSortKey> order;
  };
  const Line* lineOf(const QModelIndex& index) const;
  static QVariant cell(const Line& line, int column, int role);
  void sortLines(std::vector<Line>& lines) const;

  std::vector<Line> projects_;
  EntrySum total_;
  int sortColumn_ = Name;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace kairon
