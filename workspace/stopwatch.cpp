#include "workspace/stopwatch.h"

#include <algorithm>

#include "common/errors.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kRow = QStringLiteral("stopwatch");
const QString kStartFailed = QStringLiteral("Stoppuhr konnte nicht gestartet werden!");
const QString kStopFailed = QStringLiteral("Stoppuhr konnte nicht angehalten werden!");
const QString kCapped =
    QStringLiteral("Die Stoppuhr lief länger als 24 Stunden!\r\nEs wurden 1440 Minuten übernommen.");
const QString kInvalidStart = QStringLiteral(
    "Der gespeicherte Start der Stoppuhr ist kein gültiger Zeitpunkt!\r\nDie Stoppuhr wurde zurückgesetzt.");
const QString kFutureStart =
    QStringLiteral("Der gespeicherte Start der Stoppuhr liegt in der Zukunft!\r\nDie Stoppuhr wurde zurückgesetzt.");

constexpr qint64 kMsPerMinute = 60 * 1000;

}  // namespace

Stopwatch::Stopwatch(TimeWorkspace& ws, const IClock& clock) : ws_(ws), clock_(clock) {}

qint64 Stopwatch::elapsedMs() const {
  if (!isRunning()) return 0;
  // A clock set back before the start gives 0, never a negative time.
  return std::max<qint64>(0, start_.msecsTo(clock_.currentUtc()));
}

int Stopwatch::MinutesOf(qint64 elapsedMs, bool* capped) {
  if (capped) *capped = false;
  if (elapsedMs <= 0) return 1;
  const qint64 minutes = elapsedMs / kMsPerMinute + (elapsedMs % kMsPerMinute != 0 ? 1 : 0);
  if (minutes > kMaxMinutes) {
    if (capped) *capped = true;
    return kMaxMinutes;
  }
  return int(std::max<qint64>(1, minutes));
}

QString Stopwatch::ElapsedText(qint64 elapsedMs) {
  const qint64 s = std::max<qint64>(0, elapsedMs) / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600)
      .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Stopwatch::StoredText(const QDateTime& start) {
  return start.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> Stopwatch::ParseStored(const QString& text) {
  const QDateTime start = QDateTime::fromString(text, Qt::ISODateWithMs);
  // Without a zone the text names no moment: it would depend on where it is read.
  if (!start.isValid() || start.timeSpec() == Qt::LocalTime) return std::nullopt;
  return start.toUTC();
}

std::optional<QString> Stopwatch::ReadRow() const {
  return ConfigValue(ws_.dataModule(), kRow);
}

void Stopwatch::WriteRow(const QString& value) {
  WriteConfigValue(ws_.dataModule(), kRow, value);
}

void Stopwatch::ShowState() {
  ws_.view().setStopwatchRunning(isRunning());
  ws_.view().setStopwatchText(isRunning() ? ElapsedText(elapsedMs()) : QString());
}

void Stopwatch::Resume() {
  start_ = QDateTime();
  const std::optional<QString> stored = ReadRow();
  if (stored && !stored->isEmpty()) {
    const std::optional<QDateTime> start = ParseStored(*stored);
    if (start && *start <= clock_.currentUtc()) {
      start_ = *start;
    } else {
      ShowState();
      ws_.prompter().showInfo(start ? kFutureStart : kInvalidStart);
      WriteRow(QString());
    }
  }
  ShowState();
}

void Stopwatch::actStopwatchExecute() {
  if (isRunning())
    Stop();
  else
    Start();
}

void Stopwatch::Start() {
  if (isRunning()) return;
  const QDateTime now = clock_.currentUtc().toUTC();
  try {
    WriteRow(StoredText(now));
  } catch (const std::exception&) {
    ws_.prompter().showError(kStartFailed);
    return;
  }
  start_ = now;
  ShowState();
}

void Stopwatch::Stop() {
  if (!isRunning()) return;
  bool capped = false;
  const int minutes = MinutesOf(elapsedMs(), &capped);
  // The time of an entry being edited, or one already typed into a new entry,
  // is replaced only on purpose. "Nein" leaves everything as if the stopwatch
  // had not been stopped, so the user can finish the entry and stop it then.
  if (ws_.intModus == wmEdit || (ws_.intModus == wmNew && ws_.FormRealMinutes() != 0)) {
    if (!ws_.prompter().confirm(QStringLiteral("Die Zeit des Zeiteintrags (") + QString::number(ws_.FormRealMinutes()) +
                                QStringLiteral(" Min.) durch die Stoppuhr (") + QString::number(minutes) +
                                QStringLiteral(" Min.) ersetzen?")))
      return;
  }
  try {
    WriteRow(QString());
  } catch (const std::exception&) {
    // The row still holds the start: the stopwatch goes on, here and after a restart.
    ws_.prompter().showError(kStopFailed);
    return;
  }
  start_ = QDateTime();
  ShowState();
  if (capped) ws_.prompter().showInfo(kCapped);

  if (ws_.intModus == wmShow) ws_.actNewExecute();
  IMainView& view = ws_.view();
  view.setFieldText(FormField::edtReal, QString::number(minutes));
  // Accepted as if the field had been left after typing: the billable time follows.
  ws_.edtRealExit();
  view.focusField(view.chooserIndex(FormField::cboxProject) < 0 ? FormField::cboxProject : FormField::memoActivity);
}

void Stopwatch::Tick() {
  if (isRunning()) ws_.view().setStopwatchText(ElapsedText(elapsedMs()));
}

}  // namespace kairon
