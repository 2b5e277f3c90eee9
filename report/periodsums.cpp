#include "report/periodsums.h"

#include <QHash>
#include <QLocale>

#include "store/dmMain.h"

namespace kairon {

namespace {

const QString kNone = QStringLiteral("-----");

// The distinct import_yn values, walked by index seeks: the list index leads
// with import_yn, so each value's days are one range of it.
const QString kFlags = QStringLiteral(
    "WITH RECURSIVE flags(v) AS (SELECT MIN(import_yn) FROM tblTimeEntries UNION ALL "
    "SELECT (SELECT MIN(import_yn) FROM tblTimeEntries WHERE import_yn > v) FROM flags WHERE v IS NOT NULL)");

// Only days stored as the program stores them count, as in the list: a day
// with a time of day or without leading zeros would fall between the bounds
// but on no day of the chart. Between two such days, ten characters are
// "yyyy-mm-dd"; the length costs next to nothing per row, a pattern would not.
// TOTAL() sums as a floating value, so that no sum can overflow; the cast
// hands it over as a whole number (beyond 64 bits it stays at the limit).
const QString kSums = QStringLiteral(
    "COUNT(*) AS entries, CAST(TOTAL(real_time) AS INTEGER) AS minutes, "
    "CAST(TOTAL(invoice_time) AS INTEGER) AS billable, SUM(import_yn = 0) AS unsent FROM tblTimeEntries "
    "WHERE import_yn IN (SELECT v FROM flags) AND time BETWEEN :from AND :to "
    "AND length(time) = 10");

struct SumColumns {
  int entries, minutes, billable, unsent;
  explicit SumColumns(const TQuery& q)
      : entries(q.column(QStringLiteral("entries"))),
        minutes(q.column(QStringLiteral("minutes"))),
        billable(q.column(QStringLiteral("billable"))),
        unsent(q.column(QStringLiteral("unsent"))) {}
  EntrySum read(const TQuery& q) const {
    EntrySum s;
    s.entries = int(q.integerAt(entries));
    s.minutes = q.integerAt(minutes);
    s.billable = q.integerAt(billable);
    s.unsent = int(q.integerAt(unsent));
    return s;
  }
};

void BindPeriod(TQuery& q, const ReportPeriod& period) {
  q.setParam(QStringLiteral("from"), SqlDayText(period.from));
  q.setParam(QStringLiteral("to"), SqlDayText(period.to));
}

int Workdays(const QDate& first, const QDate& last) {
  int n = 0;
  for (QDate d = first; d <= last; d = d.addDays(1))
    if (d.dayOfWeek() <= 5) ++n;
  return n;
}

}  // namespace

void EntrySum::add(const EntrySum& other) {
  entries += other.entries;
  minutes += other.minutes;
  billable += other.billable;
  unsent += other.unsent;
}

QString ChartSumsStatement(ReportPeriod::Places places) {
  const QString bucket = places == ReportPeriod::Places::Weeks    ? QStringLiteral("date(time, 'weekday 0', '-6 days')")
                         : places == ReportPeriod::Places::Months ? QStringLiteral("substr(time, 1, 7) || '-01'")
                                                                  : QStringLiteral("time");
  return kFlags + QStringLiteral(" SELECT ") + bucket + QStringLiteral(" AS bucket, ") + kSums +
         QStringLiteral(" GROUP BY bucket");
}

QString CaseFileSumsStatement() {
  return kFlags + QStringLiteral(", sums AS (SELECT project_id, file_id, ") + kSums +
         QStringLiteral(
             " GROUP BY project_id, file_id) "
             "SELECT sums.project_id, sums.file_id, sums.entries, sums.minutes, sums.billable, sums.unsent, "
             "tblProject.projekt_name, tblFiles.file_number, tblFiles.file_name FROM sums "
             "LEFT JOIN tblProject ON tblProject.id = sums.project_id "
             "LEFT JOIN tblFiles ON tblFiles.id = sums.file_id");
}

std::vector<ChartBucket> LoadChartSums(TDataModuleMain& dm, const ReportPeriod& period) {
  std::vector<ChartBucket> buckets;
  const ReportPeriod::Places places = period.places();
  const bool byWeek = places == ReportPeriod::Places::Weeks;
  const bool byMonth = places == ReportPeriod::Places::Months;
  // Every day, week or month of the period, so that those without entries show too.
  const QDate start = byWeek    ? period.from.addDays(1 - period.from.dayOfWeek())
                      : byMonth ? QDate(period.from.year(), period.from.month(), 1)
                                : period.from;
  for (QDate d = start; d <= period.to; d = byMonth ? d.addMonths(1) : d.addDays(byWeek ? 7 : 1)) {
    ChartBucket b;
    b.first = qMax(d, period.from);
    b.last = byWeek ? qMin(d.addDays(6), period.to) : byMonth ? qMin(d.addMonths(1).addDays(-1), period.to) : d;
    b.workdays = Workdays(b.first, b.last);
    buckets.push_back(b);
  }
  TQuery q(dm, ChartSumsStatement(places));
  BindPeriod(q, period);
  q.Open();
  const SumColumns columns(q);
  const int cBucket = q.column(QStringLiteral("bucket"));
  for (; !q.Eof(); q.Next()) {
    const QDate key = QDate::fromString(q.textAt(cBucket), QStringLiteral("yyyy-MM-dd"));
    if (!key.isValid()) continue;  // a day stored in another form belongs to no place of the chart
    const qint64 at = byMonth ? qint64(key.year() - start.year()) * 12 + key.month() - start.month()
                              : start.daysTo(key) / (byWeek ? 7 : 1);
    if (at < 0 || at >= qint64(buckets.size())) continue;
    buckets[size_t(at)].sum.add(columns.read(q));
  }
  q.Close();
  return buckets;
}

std::vector<CaseFileSum> LoadCaseFileSums(TDataModuleMain& dm, const ReportPeriod& period) {
  std::vector<CaseFileSum> out;
  TQuery q(dm, CaseFileSumsStatement());
  BindPeriod(q, period);
  q.Open();
  const SumColumns columns(q);
  const int cProject = q.column(QStringLiteral("project_id"));
  const int cFile = q.column(QStringLiteral("file_id"));
  const int cName = q.column(QStringLiteral("projekt_name"));
  const int cNumber = q.column(QStringLiteral("file_number"));
  const int cFileName = q.column(QStringLiteral("file_name"));
  // A project's name is read once, however many of its case files follow.
  QHash<qint64, QString> projectNames;
  for (; !q.Eof(); q.Next()) {
    CaseFileSum s;
    s.projectId = q.integerAt(cProject);
    s.fileId = q.integerAt(cFile);
    auto name = projectNames.find(s.projectId);
    if (name == projectNames.end()) {
      QString text = q.textAt(cName);
      name = projectNames.insert(s.projectId, text.isEmpty() ? kNone : text);
    }
    s.projectText = *name;
    s.fileText = q.textAt(cNumber) + QStringLiteral(" - ") + q.textAt(cFileName);
    if (s.fileText == QLatin1String(" - ")) s.fileText = kNone;
    s.sum = columns.read(q);
    out.push_back(s);
  }
  q.Close();
  return out;
}

QString HoursText(qint64 minutes) {
  const QLocale locale;
  const bool negative = minutes < 0;
  const quint64 m = negative ? quint64(0) - quint64(minutes) : quint64(minutes);
  // Hundredths of an hour, rounded; split so that m x 5 cannot overflow.
  const quint64 hundredths = (m / 3) * 5 + ((m % 3) * 5 + 1) / 3;
  QString out;
  if (negative && hundredths > 0) out = locale.negativeSign();
  out += QString::number(hundredths / 100) + locale.decimalPoint();
  out += QStringLiteral("%1").arg(int(hundredths % 100), 2, 10, QLatin1Char('0'));
  return out;
}

double QuoteValue(qint64 billable, qint64 minutes) {
  if (minutes <= 0) return -1;
  return double(billable) * 100.0 / double(minutes);
}

QString QuoteText(qint64 billable, qint64 minutes) {
  if (minutes <= 0) return QStringLiteral("–");
  return QLocale().toString(QuoteValue(billable, minutes), 'f', 1) + QStringLiteral(" %");
}

}  // namespace kairon
