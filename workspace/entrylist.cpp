/*
 * Builds and serves the time-entry list. TimeEntryModel holds one Row per entry, with eight
 * display texts, the id, a state and the minutes, and hands them to a view by role.
 * LoadTimeEntries builds the list query, either for the shown day or for all unsent entries.
 * ReadListRows turns the open query into rows inside the model's rebuild, so the whole load is one
 * model reset, after which each row's state and the minute totals are set. RefreshEntryList
 * reports the count and totals, and row clicks map the selected row back to an entry id for the
 * form's load and edit paths.
 */
#include "workspace/entrylist.h"

#include <QFont>

#include <QBrush>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <cstring>
#include <limits>

#include "common/errors.h"
#include "store/dmMain.h"
#include "workspace/timefields.h"
#include "workspace/totals.h"
#include "workspace/workspace.h"

namespace kairon {

const QColor TimeEntryModel::kIncompleteColour{255, 206, 206};
const QString TimeEntryModel::kLockedText = QStringLiteral("locked");

namespace {

// StateOf compares texts against this placeholder, so changing it changes which rows count as
// incomplete or locked.
const QString kNoValue = QStringLiteral("-----");

const std::array<QString, TimeEntryModel::kColumns> kHeaders{
    QStringLiteral("Datum"),        QStringLiteral("Zeit(Industrie)"),
    QStringLiteral("Zeit(Minute)"), QStringLiteral("Mandat/Mandant"),
    QStringLiteral("Akte"),         QStringLiteral("Practice Group"),
    QStringLiteral("Aktivität"),    QStringLiteral("Lockstatus")};

// Indexed by Column and used for both cells and headers, so its order must match kHeaders and the
// Column enum.
constexpr std::array<int, TimeEntryModel::kColumns> kAlignment{
    int(Qt::AlignLeft | Qt::AlignVCenter),  int(Qt::AlignRight | Qt::AlignVCenter),
    int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
    int(Qt::AlignLeft | Qt::AlignVCenter),  int(Qt::AlignLeft | Qt::AlignVCenter),
    int(Qt::AlignLeft | Qt::AlignVCenter),  int(Qt::AlignHCenter | Qt::AlignVCenter)};

// Sums stop at the ends of qint64 instead of wrapping.
qint64 SaturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // An overflow can only go in b's direction: a positive b overflows upward (max plus 1 gives
  // max), any other b downward to min.
  return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

}  // namespace

TimeEntryModel::TimeEntryModel(QObject* parent) : QAbstractTableModel(parent) {}

int TimeEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int TimeEntryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant TimeEntryModel::data(const QModelIndex& index, int role) const {
  // Any index outside the rows or columns gets an empty QVariant for every role.
  if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size() || index.column() < 0 ||
      index.column() >= kColumns)
    return {};
  const Row& r = rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return r.text[index.column()];
    case Qt::TextAlignmentRole:
      return kAlignment[index.column()];
    case Qt::BackgroundRole:
      if (r.state == RowState::Locked) return QBrush(lockedColour_);
      if (r.state == RowState::Incomplete) return QBrush(kIncompleteColour);
      // Normal rows get no brush, so the view keeps its own background.
      return {};
    case RowStateRole:
      return int(r.state);
    case Qt::FontRole:
      // The open-upload set is matched by id, not by row, so it still marks the right rows after
      // the list is reloaded.
      if (openUpload_.contains(r.id)) {
        QFont italic;
        italic.setItalic(true);
        return italic;
      }
      return {};
    case Qt::ToolTipRole: {
      const QString tip = toolTipOf(r);
      // An empty tooltip becomes an empty QVariant, so the view shows none.
      if (tip.isEmpty()) return {};
      return tip;
    }
    default:
      return {};
  }
}

const QString TimeEntryModel::kOpenUploadToolTip = QStringLiteral(
    "Übertragung offen: Ob der Server diesen Zeiteintrag erhalten hat, ist unklar. \"Übertragen\" fragt, wie es "
    "weitergeht.");

QString TimeEntryModel::toolTipOf(const Row& row) const {
  QStringList lines;
  std::optional<UploadGaps> gaps;
  try {
    // Only DatabaseError is caught here; any other exception from the reader leaves toolTipOf. No
    // reader, or a nullopt result, leaves only the open-upload line possible.
    if (gapReader_) gaps = gapReader_(row.id);
  } catch (const DatabaseError&) {
    // A file locked by another program: the tooltip names no gaps this time.
  }
  if (gaps) {
    const QString incomplete = IncompleteText(*gaps);
    if (!incomplete.isEmpty()) lines << incomplete;
    if (*gaps & gapLocked) lines << kLockedEntryText;
  }
  if (openUpload_.contains(row.id)) lines << kOpenUploadToolTip;
  return lines.join(QLatin1Char('\n'));
}

void TimeEntryModel::setOpenUpload(const QSet<qint64>& ids) {
  // Equal sets emit nothing. Otherwise every cell is reported changed, because both font and
  // tooltip of any row can depend on the set.
  if (ids == openUpload_) return;
  openUpload_ = ids;
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, kColumns - 1));
}

QVariant TimeEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return kHeaders[section];
  if (role == Qt::TextAlignmentRole) return kAlignment[section];
  return {};
}

Qt::ItemFlags TimeEntryModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No ItemIsEditable flag: the list is read-only and changes go through the form.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

TimeEntryModel::RowState TimeEntryModel::StateOf(const Row& row) {
  // A locked entry is marked as locked whatever else it holds.
  if (row.text[colLock] != kNoValue) return RowState::Locked;
  // Only a minute text of exactly "0" counts as incomplete here; a negative minute text does not.
  if (row.text[colMinute] == QLatin1String("0")) return RowState::Incomplete;
  // Relies on colProject, colFile, colPracticeGroup and colActivity being consecutive in the enum.
  for (int c = colProject; c <= colActivity; ++c)
    if (row.text[c] == kNoValue) return RowState::Incomplete;
  return RowState::Normal;
}

void TimeEntryModel::finishRows() {
  totalReal_ = 0;
  totalInvoiced_ = 0;
  for (Row& r : rows_) {
    r.state = StateOf(r);
    // The sums saturate instead of wrapping, so a damaged minute value near the qint64 end cannot
    // flip the totals' sign.
    totalReal_ = SaturatingAdd(totalReal_, r.realMinutes);
    totalInvoiced_ = SaturatingAdd(totalInvoiced_, r.invoicedMinutes);
  }
}

void TimeEntryModel::setRows(QVector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  finishRows();
  endResetModel();
}

void TimeEntryModel::rebuild(const std::function<void(QVector<Row>&)>& fill) {
  beginResetModel();
  rows_.clear();  // keeps the capacity for the new rows
  try {
    fill(rows_);
  } catch (...) {
    // Partial rows still get states and totals, and the reset is closed before the rethrow, so the
    // view never stays inside an unfinished reset.
    finishRows();
    endResetModel();
    throw;
  }
  finishRows();
  endResetModel();
}

void TimeEntryModel::clear() {
  // Totals are zeroed even when no rows are listed; with no rows, no reset is sent to the view.
  totalReal_ = 0;
  totalInvoiced_ = 0;
  if (rows_.isEmpty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void TimeEntryModel::setLockedColour(const QColor& colour) {
  if (colour == lockedColour_) return;
  lockedColour_ = colour;
  // Only BackgroundRole is reported, since the colour affects nothing else.
  if (!rows_.isEmpty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, kColumns - 1), {Qt::BackgroundRole});
}

// ---------------------------------------------------------------------------
// The workspace's entry list: the list query, reading its rows, choosing a row.

namespace {

const QString kNoEntrySelected = QStringLiteral("Kein Zeiteintrag ausgewählt");
const QString kWrongMode = QStringLiteral("Falscher Bearbeitungsmodus - Abbrechen oder Speichern?");

// The inner joins drop any entry whose activity, practice group, file or project row is missing.
// The WHERE keeps only unsent entries, which is why BuildListStatement adds its day filter with
// AND.
const QString kListHead = QStringLiteral(
    "SELECT tblTimeEntries.id, tblTimeEntries.system_user_id, tblTimeEntries.project_id, tblTimeEntries.file_id, "
    "tblTimeEntries.location_id, tblTimeEntries.pratice_group_id, tblTimeEntries.activity_id, "
    "tblTimeEntries.activity, tblTimeEntries.note, tblTimeEntries.real_time, tblTimeEntries.invoice_time, "
    "tblTimeEntries.hash_id, tblTimeEntries.import_yn, tblTimeEntries.time, tblTimeEntries.locked, "
    "tblProject.projekt_name, tblPractice_Group.practice_group_name, tblActivity.activity_name, "
    "tblFiles.file_number, tblFiles.file_name FROM tblActivity INNER JOIN tblTimeEntries ON (tblActivity.id = "
    "tblTimeEntries.activity_id) INNER JOIN tblPractice_Group ON (tblTimeEntries.pratice_group_id = "
    "tblPractice_Group.id) INNER JOIN tblFiles ON (tblTimeEntries.file_id = tblFiles.id) INNER JOIN tblProject ON "
    "(tblTimeEntries.project_id = tblProject.id) WHERE import_yn = 0");

bool IsDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The stored day (yyyy-mm-dd) as dd.mm.yyyy; empty when it is no date.
QString ListDayText(const QString& stored) {
  // Only the first ten characters are checked, so a stored text with a time after the day still
  // converts. The QDate check rejects impossible values such as month 13.
  if (stored.size() >= 10 && stored[4] == QLatin1Char('-') && stored[7] == QLatin1Char('-')) {
    bool digits = true;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) digits = digits && IsDigit(stored[i]);
    if (digits) {
      const int y = QStringView(stored).mid(0, 4).toInt();
      const int m = QStringView(stored).mid(5, 2).toInt();
      const int d = QStringView(stored).mid(8, 2).toInt();
      if (QDate(y, m, d).isValid()) {
        QString out;
        out.reserve(10);
        out.append(QStringView(stored).mid(8, 2))
            .append(QLatin1Char('.'))
            .append(QStringView(stored).mid(5, 2))
            .append(QLatin1Char('.'))
            .append(QStringView(stored).mid(0, 4));
        return out;
      }
    }
  }
  return {};
}

// A text of the list made once per distinct stored value and then shared by
// every row that shows it. The stored bytes are kept to check each hit.
struct SharedText {
  // Tells "nothing cached yet" apart from a cached empty source.
  bool known = false;
  QByteArray source;
  QString text;
};

// The text of a name column, converted once per id: within one run of the list
// query the row an id joins is the same for every entry, so a list of many
// entries reads each project, practice group and activity name once.
const QString& NameText(QHash<qint64, QString>& cache, qint64 id, const TQuery& q, int column) {
  // The reference points into cache. Each caller copies it into the row at once, before a later
  // insert can move the entries.
  const auto it = cache.constFind(id);
  if (it != cache.constEnd()) return it.value();
  const QByteArrayView stored = q.utf8At(column);
  // An empty stored name becomes "-----", which StateOf then counts as incomplete.
  return cache.insert(id, stored.isEmpty() ? kNoValue : Utf8Text(stored)).value();
}

// Reads the open list query into rows, by column positions looked up once. The
// texts are read as UTF-8 bytes, and equal values share one text.
void ReadListRows(TQuery& q, QVector<TimeEntryModel::Row>& rows) {
  // Positions are looked up once, so each row is read by index rather than by name.
  const int cId = q.column(QStringLiteral("id"));
  const int cProjectId = q.column(QStringLiteral("project_id"));
  const int cGroupId = q.column(QStringLiteral("pratice_group_id"));
  const int cActivityId = q.column(QStringLiteral("activity_id"));
  const int cTime = q.column(QStringLiteral("time"));
  const int cRealTime = q.column(QStringLiteral("real_time"));
  const int cInvoiceTime = q.column(QStringLiteral("invoice_time"));
  const int cLocked = q.column(QStringLiteral("locked"));
  const int cProject = q.column(QStringLiteral("projekt_name"));
  const int cFileNumber = q.column(QStringLiteral("file_number"));
  const int cFileName = q.column(QStringLiteral("file_name"));
  const int cGroup = q.column(QStringLiteral("practice_group_name"));
  const int cActivity = q.column(QStringLiteral("activity_name"));

  const QLocale locale;
  // The locale symbols are fetched once here instead of once per row through the one-argument
  // IndustrialHoursText.
  const QString decimalPoint = locale.decimalPoint();
  const QString negativeSign = locale.negativeSign();

  QHash<qint64, QString> projects, groups, activities;
  SharedText day;
  // One slot per minute value from 0 to kMaxMinutes; a null minute text marks a slot not filled
  // yet. Values outside that range are formatted for each row.
  std::vector<std::pair<QString, QString>> minuteTexts(kMaxMinutes + 1);
  QByteArray file;

  for (; !q.Eof(); q.Next()) {
    TimeEntryModel::Row& r = rows.emplace_back();
    r.id = q.integerAt(cId);

    // The rows come sorted by day, so the day of the row before mostly fits.
    const QByteArrayView stored = q.utf8At(cTime);
    // The day text is rebuilt only when the bytes differ from the last row; source keeps a copy of
    // those bytes for the comparison.
    if (!day.known || stored != day.source) {
      day.known = true;
      day.source = stored.toByteArray();
      day.text = ListDayText(QString::fromUtf8(stored));
    }
    r.text[TimeEntryModel::colDatum] = day.text;

    const qint64 minutes = q.integerAt(cRealTime);
    r.realMinutes = minutes;
    r.invoicedMinutes = q.integerAt(cInvoiceTime);
    if (minutes >= 0 && minutes <= kMaxMinutes) {
      auto& texts = minuteTexts[size_t(minutes)];
      if (texts.second.isNull()) {
        texts.first = IndustrialHoursText(minutes, decimalPoint, negativeSign);
        texts.second = QString::number(minutes);
      }
      r.text[TimeEntryModel::colIndustrie] = texts.first;
      r.text[TimeEntryModel::colMinute] = texts.second;
    } else {
      r.text[TimeEntryModel::colIndustrie] = IndustrialHoursText(minutes, decimalPoint, negativeSign);
      r.text[TimeEntryModel::colMinute] = QString::number(minutes);
    }

    r.text[TimeEntryModel::colProject] = NameText(projects, q.integerAt(cProjectId), q, cProject);
    // File number, " - " and file name; "-----" when that is all there is.
    const QByteArrayView number = q.utf8At(cFileNumber);
    const QByteArrayView name = q.utf8At(cFileName);
    if (number.isEmpty() && name.isEmpty()) {
      r.text[TimeEntryModel::colFile] = kNoValue;
    } else {
      // The texts are joined as bytes in one reused buffer that only grows, and only the first
      // size bytes are decoded. For example, "12" and "Lease" give "12 - Lease", and an empty
      // number with name "X" still gives " - X".
      const qsizetype size = number.size() + 3 + name.size();
      if (file.size() < size) file.resize(size);
      char* p = file.data();
      std::memcpy(p, number.data(), size_t(number.size()));
      std::memcpy(p + number.size(), " - ", 3);
      std::memcpy(p + number.size() + 3, name.data(), size_t(name.size()));
      r.text[TimeEntryModel::colFile] = Utf8Text(QByteArrayView(p, size));
    }
    r.text[TimeEntryModel::colPracticeGroup] = NameText(groups, q.integerAt(cGroupId), q, cGroup);
    r.text[TimeEntryModel::colActivity] = NameText(activities, q.integerAt(cActivityId), q, cActivity);
    const qint64 locked = q.integerAt(cLocked);
    // A nonzero locked value gives kLockedText, which StateOf then reads as Locked.
    r.text[TimeEntryModel::colLock] = locked != 0 ? TimeEntryModel::kLockedText : kNoValue;
  }
}

}  // namespace

QString IndustrialHoursText(qint64 minutes, const QString& decimalPoint, const QString& negativeSign) {
  const bool negative = minutes < 0;
  // The magnitude is taken in unsigned arithmetic, so even the qint64 minimum is negated without
  // overflow.
  const quint64 m = negative ? quint64(0) - quint64(minutes) : quint64(minutes);
  // Hundredths of an hour, m x 100 / 60 rounded; the remainder is a third or
  // two thirds, never a half. Split so that m x 5 cannot overflow.
  const quint64 hundredths = (m / 3) * 5 + ((m % 3) * 5 + 1) / 3;
  QString out;
  if (negative && hundredths > 0) out = negativeSign;
  out += QString::number(hundredths / 100);
  out += decimalPoint;
  const int cents = int(hundredths % 100);
  // Always two digits, so 5 hundredths shows as "0.05", not "0.5".
  out += QLatin1Char(char('0' + cents / 10));
  out += QLatin1Char(char('0' + cents % 10));
  return out;
}

QString IndustrialHoursText(qint64 minutes) {
  const QLocale locale;
  return IndustrialHoursText(minutes, locale.decimalPoint(), locale.negativeSign());
}

QString TimeWorkspace::BuildListStatement(bool showAll) const {
  // With all entries shown, the newest day comes first; the list for one day is ordered by id,
  // newest first.
  if (showAll) return kListHead + QStringLiteral(" ORDER BY tblTimeEntries.time desc");
  return kListHead + QStringLiteral(" AND tblTimeEntries.time = ") + QLatin1Char('\'') + SqlDayText(dtDatum) +
         QLatin1Char('\'') + QStringLiteral(" ORDER BY tblTimeEntries.id desc");
}

int TimeWorkspace::LoadTimeEntries(bool showAll) {
  const QString statement = BuildListStatement(showAll);
  // One model reset; when reading fails, the rows read so far stay listed.
  lvTimeEntries.rebuild([&](QVector<TimeEntryModel::Row>& rows) {
    TQuery query(dm_, statement);
    query.Open();
    ReadListRows(query, rows);
    query.Close();
  });
  // When reading throws, rebuild rethrows, so this line and RefreshEntryList's status updates are
  // skipped.
  return lvTimeEntries.count();
}

void TimeWorkspace::RefreshEntryList() {
  const int n = LoadTimeEntries(view_.showAllChecked());
  // Zero takes the plural form, "0 Einträge".
  view_.setStatusCount(n == 1 ? QStringLiteral("1 Eintrag") : QString::number(n) + QStringLiteral(" Einträge"));
  view_.setStatusTotals(ListTotalsText(lvTimeEntries.totalRealMinutes(), lvTimeEntries.totalInvoicedMinutes()));
  // The week totals are recomputed on every refresh for the current day.
  RefreshWeekTotals(dtDatum);
}

void TimeWorkspace::checkShowAllClick() {
  RefreshEntryList();
}

int TimeWorkspace::SelectedEntryRow() const {
  const int row = view_.selectedEntryRow();
  // A view selection past the model's rows, as after the list shrank, counts as no selection.
  return row >= 0 && row < lvTimeEntries.count() ? row : -1;
}

void TimeWorkspace::lvTimeEntriesClick() {
  const int row = SelectedEntryRow();
  // Errors are thrown as CommandError rather than shown here. A click outside show mode is refused
  // so that a form being typed in is kept.
  if (row < 0) throw CommandError(kNoEntrySelected);
  if (intModus != wmShow) throw CommandError(kWrongMode);
  // actEditExecute loads this id into the form and leaves the work mode as it is.
  intEntryID = lvTimeEntries.id(row);
  actEditExecute();
}

void TimeWorkspace::lvTimeEntriesDblClick() {
  // The form being typed in or edited stays as it is.
  if (intModus != wmShow) return;
  // The row click; an entry it cannot load (gone, already sent) is reported once.
  const int row = SelectedEntryRow();
  if (row < 0) throw CommandError(kNoEntrySelected);
  intEntryID = lvTimeEntries.id(row);
  // Only when LoadEntry has filled the form does actSetEditExecute switch it to edit mode.
  if (LoadEntry()) actSetEditExecute();
}

}  // namespace kairon
