/*
 * Shows case-file sums as a two-level tree: the top level has one line per project and, after
 * them, one total line; a project's children are its case-file lines. setSums groups the sums by
 * keys, gives each line a collation key and sorts; sort reorders in place and moves persistent
 * indexes by those keys. An index's internal id tells the levels apart: kTop for a top-level row,
 * the project's row plus one for a file line.
 */
#include "report/projectsumsmodel.h"

#include <QCollator>
#include <QFont>
#include <QHash>
#include <algorithm>

namespace kairon {

namespace {

// Must equal the text the loader writes for a missing name, since setSums folds every line
// carrying it into one.
const QString kNone = QStringLiteral("-----");
const QString kTotal = QStringLiteral("Summe");

// Internal id of an index: 0 for a top-level line, project row + 1 for a file.
constexpr quintptr kTop = 0;

}  // namespace

ProjectSumsModel::ProjectSumsModel(QObject* parent) : QAbstractItemModel(parent) {}

void ProjectSumsModel::setSums(const std::vector<CaseFileSum>& sums) {
  beginResetModel();
  projects_.clear();
  total_ = {};
  // Projects with a name by id; every project without one in one line "-----",
  // and so for the files within a project.
  QHash<QString, size_t> projectAt;
  for (const CaseFileSum& s : sums) {
    // Named projects are keyed by id, so two with the same name stay apart; all unnamed ones share
    // the key "-----": ids 4 and 9 without a name give one line.
    const QString projectKey =
        s.projectText == kNone ? kNone : QStringLiteral("p") + QString::number(s.projectId);
    auto it = projectAt.find(projectKey);
    if (it == projectAt.end()) {
      // The hash stores the row the new project is about to get.
      it = projectAt.insert(projectKey, projects_.size());
      projects_.push_back({projectKey, s.projectText, {}, {}, {}});
    }
    // Taken after this round's only push_back, so the reference stays valid while the sum is
    // added.
    Line& project = projects_[*it];
    project.sum.add(s.sum);
    total_.add(s.sum);
    // Files follow the same rule within their project, found by a linear search over its files.
    const QString fileKey = s.fileText == kNone ? kNone : QStringLiteral("f") + QString::number(s.fileId);
    auto file = std::find_if(project.files.begin(), project.files.end(),
                             [&](const Line& l) { return l.key == fileKey; });
    if (file == project.files.end()) {
      project.files.push_back({fileKey, s.fileText, {}, {}, {}});
      file = project.files.end() - 1;
    }
    file->sum.add(s.sum);
  }
  QCollator collator;
  collator.setNumericMode(true);
  // Numeric mode orders "Akte 2" before "Akte 10". Keys are built once per line here; sortLines
  // compares them instead of the texts.
  auto orderOf = [&collator](const QString& text) {
    return std::make_shared<const QCollatorSortKey>(collator.sortKey(text));
  };
  for (Line& p : projects_) {
    p.order = orderOf(p.text);
    for (Line& f : p.files) f.order = orderOf(f.text);
  }
  // Uses the stored sort column and order, so a new load keeps the last sort.
  sortLines(projects_);
  for (Line& p : projects_) sortLines(p.files);
  endResetModel();
}

QModelIndex ProjectSumsModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= ColumnCount) return {};
  if (!parent.isValid()) {
    // The row equal to the project count is the total line; anything beyond it is refused.
    if (row > int(projects_.size())) return {};  // the projects, then the total line
    return createIndex(row, column, kTop);
  }
  // Only project lines have children; the total line and file lines are refused as parents.
  if (parent.internalId() != kTop || parent.row() >= int(projects_.size())) return {};
  if (row >= int(projects_[size_t(parent.row())].files.size())) return {};
  // A file's id is its project's row plus one, so 0 stays free for the top level.
  return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ProjectSumsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kTop) return {};
  // The parent is always column 0, the only column rowCount accepts as a parent.
  return createIndex(int(child.internalId() - 1), 0, kTop);
}

int ProjectSumsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(projects_.size()) + 1;
  if (parent.column() != 0 || parent.internalId() != kTop || parent.row() >= int(projects_.size())) return 0;
  return int(projects_[size_t(parent.row())].files.size());
}

int ProjectSumsModel::columnCount(const QModelIndex&) const {
  return ColumnCount;
}

const ProjectSumsModel::Line* ProjectSumsModel::lineOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  if (index.internalId() == kTop) {
    if (index.row() < int(projects_.size())) return &projects_[size_t(index.row())];
    return nullptr;  // the total line
  }
  const Line& project = projects_[size_t(index.internalId() - 1)];
  return &project.files[size_t(index.row())];
}

QVariant ProjectSumsModel::cell(const Line& line, int column, int role) {
  const EntrySum& s = line.sum;
  // SortRole gives raw numbers so that sorting compares values, not formatted text; a quote
  // without working time is -1.
  if (role == SortRole) {
    switch (column) {
      case Name:
        return line.text;
      case Entries:
        return s.entries;
      case Hours:
        return s.minutes;
      case BillableHours:
        return s.billable;
      case Quote:
        return QuoteValue(s.billable, s.minutes);
      case Unsent:
        return s.unsent;
    }
    return {};
  }
  switch (column) {
    case Name:
      return line.text;
    case Entries:
      return QString::number(s.entries);
    case Hours:
      return HoursText(s.minutes);
    case BillableHours:
      return HoursText(s.billable);
    case Quote:
      return QuoteText(s.billable, s.minutes);
    case Unsent:
      return QString::number(s.unsent);
  }
  return {};
}

QVariant ProjectSumsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The total line is the top-level row just past the projects.
  const bool isTotal = index.internalId() == kTop && index.row() == int(projects_.size());
  if (role == TotalRole) return isTotal;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(index.column() == Name ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                      : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role == Qt::FontRole && isTotal) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  // Decided from the display text: "–" is what QuoteText gives when the minutes are 0 or less.
  if (role == Qt::ToolTipRole && index.column() == Quote) {
    const QVariant shown = data(index, Qt::DisplayRole);
    if (shown.toString() == QStringLiteral("–")) return QStringLiteral("Keine Arbeitszeit: keine Quote");
    return QStringLiteral("Abrechenbare Stunden je Arbeitsstunde");
  }
  if (role != Qt::DisplayRole && role != SortRole) return {};
  // The total line has no stored Line; one is built from total_ on each call, without key or
  // order.
  if (isTotal) return cell(Line{QString(), kTotal, total_, {}, {}}, index.column(), role);
  const Line* line = lineOf(index);
  return line ? cell(*line, index.column(), role) : QVariant();
}

QVariant ProjectSumsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(section == Name ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                               : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case Name:
      return QStringLiteral("Mandat/Mandant / Akte");
    case Entries:
      return QStringLiteral("Einträge");
    case Hours:
      return QStringLiteral("Stunden");
    case BillableHours:
      return QStringLiteral("abrechenbare Stunden");
    case Quote:
      return QStringLiteral("Quote");
    case Unsent:
      return QStringLiteral("nicht übertragen");
  }
  return {};
}

void ProjectSumsModel::sortLines(std::vector<Line>& lines) const {
  const int column = sortColumn_;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // stable_sort keeps the previous order among lines whose value and name both compare equal.
  std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
    const int byName = a.order->compare(*b.order);
    if (column == Name) return descending ? byName > 0 : byName < 0;
    const double x = cell(a, column, SortRole).toDouble();
    const double y = cell(b, column, SortRole).toDouble();
    // Ties go by ascending name whatever the order: sorted by hours descending, two lines of 120
    // minutes stay in name order.
    if (x == y) return byName < 0;  // equal values by name
    return descending ? x > y : x < y;
  });
}

void ProjectSumsModel::sort(int column, Qt::SortOrder order) {
  // An out-of-range column changes nothing and emits no signal.
  if (column < 0 || column >= ColumnCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Where each persistent index pointed, by the keys of its line.
  const QModelIndexList before = persistentIndexList();
  struct Place {
    QString project;  // empty for the total line
    QString file;     // empty for a project line
    int column;
  };
  QList<Place> places;
  for (const QModelIndex& i : before) {
    // Project keys are never empty ("-----" or "p" plus the id), so an empty project key marks the
    // total line.
    if (i.internalId() == kTop)
      places.append({i.row() < int(projects_.size()) ? projects_[size_t(i.row())].key : QString(), QString(),
                     i.column()});
    else
      places.append({projects_[size_t(i.internalId() - 1)].key,
                     projects_[size_t(i.internalId() - 1)].files[size_t(i.row())].key, i.column()});
  }
  // Stored before sortLines, which reads them.
  sortColumn_ = column;
  sortOrder_ = order;
  sortLines(projects_);
  for (Line& p : projects_) sortLines(p.files);
  QModelIndexList after;
  for (const Place& p : places) {
    if (p.project.isEmpty()) {
      // The total line stays the last top-level row.
      after.append(createIndex(int(projects_.size()), p.column, kTop));
      continue;
    }
    int row = 0;
    while (row < int(projects_.size()) && projects_[size_t(row)].key != p.project) ++row;
    if (p.file.isEmpty()) {
      after.append(createIndex(row, p.column, kTop));
      continue;
    }
    const auto& files = projects_[size_t(row)].files;
    int fileRow = 0;
    while (fileRow < int(files.size()) && files[size_t(fileRow)].key != p.file) ++fileRow;
    after.append(createIndex(fileRow, p.column, quintptr(row) + 1));
  }
  // Persistent indexes are moved between the two layout signals, as QAbstractItemModel requires.
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The display text of each column of index's row, in column order; the total line's Name cell
// reads "Summe".
QStringList ProjectSumsModel::lineTexts(const QModelIndex& index) const {
  QStringList out;
  for (int c = 0; c < ColumnCount; ++c) out << data(index.siblingAtColumn(c)).toString();
  return out;
}

}  // namespace kairon
