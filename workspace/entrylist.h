#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QSet>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "workspace/uploadready.h"

namespace kairon {

// The rows of the time-entry list: eight texts per row and, at the same index,
// the entry id (the hidden list lbTimeEntries). A QTableView shows it.
class TimeEntryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { colDatum, colIndustrie, colMinute, colProject, colFile, colPracticeGroup, colActivity, colLock };
  enum class RowState { Normal, Incomplete, Locked };
  static constexpr int RowStateRole = Qt::UserRole + 1;
  static constexpr int kColumns = 8;
  static const QColor kIncompleteColour;  // 255/206/206
  // The lock column of a locked entry; an unlocked one shows "-----".
  static const QString kLockedText;

  struct Row {
    std::array<QString, kColumns> text;
    qint64 id = 0;
    RowState state = RowState::Normal;
    // Working and billable minutes of the entry (real_time, invoice_time).
    qint64 realMinutes = 0;
    qint64 invoicedMinutes = 0;
  };

  explicit TimeEntryModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Replaces all rows with one model reset; the state of each row is computed here.
  void setRows(QVector<Row> rows);
  void clear();
  // Empties the rows and lets fill append the new ones, all within one model
  // reset; the old rows are gone before the new ones are made. When fill
  // throws, the rows it appended stay and the exception goes on.
  void rebuild(const std::function<void(QVector<Row>&)>& fill);

  int count() const { return int(rows_.size()); }
  const Row& row(int i) const { return rows_[i]; }
  // lbTimeEntries: the entry id of row i as decimal text.
  QString idText(int i) const { return QString::number(rows_[i].id); }
  qint64 id(int i) const { return rows_[i].id; }
  QString text(int row, int column) const { return rows_[row].text[column]; }

  // Background of locked rows: the palette's tooltip colour, set by the view.
  void setLockedColour(const QColor& colour);

  // Entries of an upload whose outcome is open: shown in italics, with a
  // tooltip line that says why. Kept across refreshes until set again.
  void setOpenUpload(const QSet<qint64>& ids);
  const QSet<qint64>& openUpload() const { return openUpload_; }
  static const QString kOpenUploadToolTip;

  // What the upload misses in an entry, asked when a row's tooltip is shown
  // (nullopt for an entry that is gone); without a reader rows name no gaps.
  using UploadGapReader = std::function<std::optional<UploadGaps>(qint64 entryId)>;
  void setUploadGapReader(UploadGapReader reader) { gapReader_ = std::move(reader); }

  static RowState StateOf(const Row& row);
  // The row's tooltip: what the upload misses ("Unvollständig: …"), the lock,
  // an open upload; one line each, empty for none.
  QString toolTipOf(const Row& row) const;

  // Sums of the working and billable minutes of the rows listed now, made in
  // the pass that sets each row's state.
  qint64 totalRealMinutes() const { return totalReal_; }
  qint64 totalInvoicedMinutes() const { return totalInvoiced_; }

 private:
  // Sets each row's state and the sums.
  void finishRows();
  QVector<Row> rows_;
  qint64 totalReal_ = 0;
  qint64 totalInvoiced_ = 0;
  QColor lockedColour_{255, 255, 225};
  QSet<qint64> openUpload_;
  UploadGapReader gapReader_;
};

}  // namespace kairon
