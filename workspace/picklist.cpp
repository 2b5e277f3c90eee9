/*
 * PickList is a flat, one-column list model: display_ holds the text each chooser shows, and
 * hidden_ holds a parallel row per entry with the id first. TimeWorkspace keeps four of these
 * lists, one for each chooser, and listOf maps a chooser to its list. LoadPickList fills a list
 * from a query and leaves the chooser with no choice. ChosenId turns the view's chooser position
 * into the id of that row. Choosing a project reloads the case file list, and filesProject_
 * records which project that list was loaded for.
 */
#include "workspace/picklist.h"

#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

PickList::PickList(QObject* parent) : QAbstractListModel(parent) {}

int PickList::rowCount(const QModelIndex& parent) const {
  // A flat list: any valid parent index, which would be a child of a row, has no rows.
  return parent.isValid() ? 0 : int(display_.size());
}

QVariant PickList::data(const QModelIndex& index, int role) const {
  // An index out of range or in another column gives an empty QVariant; only the display and edit
  // roles carry the text.
  if (!index.isValid() || index.column() != 0 || index.row() < 0 || index.row() >= display_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return display_[index.row()];
  return {};
}

void PickList::setRows(QVector<QStringList> hidden, QStringList display) {
  // The two lists must stay parallel; a caller that hands in lists of different
  // lengths gets the common part only.
  const qsizetype n = qMin(hidden.size(), display.size());
  hidden.resize(n);
  // Both lists are cut to the shorter length, e.g. 5 hidden rows and 3 texts leave 3 of each.
  display.erase(display.begin() + n, display.end());
  // An empty hidden row gets one empty string, so every row has a first element in the id slot.
  for (auto& row : hidden)
    if (row.isEmpty()) row << QString();
  beginResetModel();
  hidden_ = std::move(hidden);
  display_ = std::move(display);
  endResetModel();
}

void PickList::clear() {
  // An empty list sends no model reset.
  if (display_.isEmpty() && hidden_.isEmpty()) return;
  beginResetModel();
  hidden_.clear();
  display_.clear();
  endResetModel();
}

// ---------------------------------------------------------------------------
// The workspace's pick lists: loading them and reading the choosers.

PickList* TimeWorkspace::listOf(FormField chooser) {
  // The non-const overload calls the const one, so the chooser-to-list mapping lives in one place.
  return const_cast<PickList*>(static_cast<const TimeWorkspace*>(this)->listOf(chooser));
}

const PickList* TimeWorkspace::listOf(FormField chooser) const {
  switch (chooser) {
    case FormField::cboxProject:
      return &lbProjectID;
    case FormField::cboxFile:
      return &clboxFiles;
    case FormField::cboxPracticeGroup:
      return &clboxPracticeGroup;
    case FormField::cboxActivity:
      return &clboxActivity;
    default:
      // Non-chooser fields give nullptr; LoadPickList dereferences the result unchecked, so it
      // must only be called with one of the four choosers.
      return nullptr;
  }
}

bool TimeWorkspace::LoadPickList(FormField chooser, TQuery& query, const QString& nameColumn) {
  PickList& list = *listOf(chooser);
  view_.setChooserIndex(chooser, -1);
  QVector<QStringList> hidden;
  QStringList display;
  try {
    query.Open();
    const bool files = chooser == FormField::cboxFile;
    const int cId = query.column(QStringLiteral("id"));
    const int cProject = files ? query.column(QStringLiteral("project_id")) : -1;
    const int cNumber = files ? query.column(QStringLiteral("file_number")) : -1;
    // Case files always use their fixed column names and ignore nameColumn, which is why LoadFiles
    // passes an empty one.
    const int cName = query.column(files ? QStringLiteral("file_name") : nameColumn);
    for (; !query.Eof(); query.Next()) {
      const QString id = QString::number(query.integerAt(cId));
      const QString name = Utf8Text(query.utf8At(cName));
      if (files) {
        const QString number = Utf8Text(query.utf8At(cNumber));
        // A case file row keeps id, project id, number and name, and shows "number - name", e.g.
        // number "12/3" and name "Miete" give "12/3 - Miete". Project rows keep the id only; the
        // other lists keep id and name.
        hidden.append({id, QString::number(query.integerAt(cProject)), number, name});
        display.append(number + QStringLiteral(" - ") + name);
      } else {
        if (chooser == FormField::cboxProject)
          hidden.append({id});
        else
          hidden.append({id, name});
        display.append(name);
      }
    }
    query.Close();
  } catch (...) {
    // The list was emptied before the query ran.
    list.clear();
    // The exception goes on to the caller once the list has been cleared.
    throw;
  }
  // The result tells whether the query returned any row.
  const bool found = !display.isEmpty();
  // One model reset; filling the chooser may have moved its position, and a
  // fresh list has no choice.
  list.setRows(std::move(hidden), std::move(display));
  view_.setChooserIndex(chooser, -1);
  return found;
}

bool TimeWorkspace::LoadProjects() {
  TQuery q(dm_, sql::qry_Projects);
  return LoadPickList(FormField::cboxProject, q, QStringLiteral("projekt_name"));
}

bool TimeWorkspace::LoadFiles(qint64 projectId) {
  TQuery q(dm_, sql::qry_Files);
  q.setParam(QStringLiteral("projectID"), projectId);
  const bool found = LoadPickList(FormField::cboxFile, q, QString());
  // This is set only after a successful load, also for -1. If the load throws, filesProject_ keeps
  // the project it had before.
  filesProject_ = projectId;
  return found;
}

bool TimeWorkspace::LoadPracticeGroups() {
  TQuery q(dm_, sql::qryx_PracticeGroup);
  return LoadPickList(FormField::cboxPracticeGroup, q, QStringLiteral("practice_group_name"));
}

bool TimeWorkspace::LoadActivities() {
  TQuery q(dm_, sql::qry_Activity);
  return LoadPickList(FormField::cboxActivity, q, QStringLiteral("activity_name"));
}

int TimeWorkspace::IndexOfProjectID(const QString& idText) const {
  return IndexOfListValue(lbProjectID, idText);
}

// A linear search that returns the first row with that id text, or -1 when there is none.
int TimeWorkspace::IndexOfListValue(const PickList& list, const QString& idText) {
  for (int i = 0; i < list.count(); ++i)
    if (list.idText(i) == idText) return i;
  return -1;
}

qint64 TimeWorkspace::ChosenId(FormField chooser) const {
  const PickList* list = listOf(chooser);
  if (!list) return -1;
  const int i = view_.chooserIndex(chooser);
  // Gives -1 for no choice, or for a position the list does not hold.
  if (i < 0 || i >= list->count()) return -1;
  return list->idText(i).toLongLong();
}

void TimeWorkspace::cboxProjectChange() {
  const int i = view_.chooserIndex(FormField::cboxProject);
  if (i < 0 || i >= lbProjectID.count()) {
    // No project: "Akte:" offers what it offers for no project, never the case
    // files of the project chosen before.
    if (filesProject_ != -1) LoadFiles(-1);
    return;
  }
  // A chosen project always reloads its files, even when it is the same one as before.
  LoadFiles(lbProjectID.idText(i).toLongLong());
}

}  // namespace kairon
