#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace kairon {

class TimeWorkspace;

// Where the stopwatch reads the time; tests set it by hand.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual QDateTime currentUtc() const = 0;
};

class SystemClock final : public IClock {
 public:
  QDateTime currentUtc() const override { return QDateTime::currentDateTimeUtc(); }
};

// The stopwatch of the ribbon page "Zeiteinträge". Its start moment is kept in
// the tblConfig row "stopwatch" (UTC, ISO 8601), so that it goes on after the
// program was closed or killed; the row is emptied when it stops. Stopping puts
// the elapsed minutes into the working time of the entry form.
class Stopwatch {
 public:
  static constexpr int kMaxMinutes = 1440;

  Stopwatch(TimeWorkspace& ws, const IClock& clock);

  bool isRunning() const { return start_.isValid(); }
  // The start moment (UTC); invalid while stopped.
  QDateTime startedAt() const { return start_; }
  // Milliseconds since the start; never negative, 0 while stopped.
  qint64 elapsedMs() const;

  // At start-up: goes on with a stored start. A stored value that is no moment
  // or lies in the future is emptied after an information box.
  void Resume();
  // The command of the stopwatch button (and Ctrl+T): starts or stops.
  void actStopwatchExecute();
  // Stores the start; when the row cannot be written, an error box and no start.
  void Start();
  // Empties the row and hands the minutes to the entry form: in mode 3 as a new
  // entry, in modes 1 and 2 to the form being typed or edited.
  void Stop();
  // Shows the elapsed time (each second while running).
  void Tick();

  // Whole minutes of an elapsed time: a started minute counts, at least 1, at
  // most 1440; capped tells whether more than 1440 minutes were cut off.
  static int MinutesOf(qint64 elapsedMs, bool* capped = nullptr);
  // h:mm:ss
  static QString ElapsedText(qint64 elapsedMs);
  // The stored text of a start moment: UTC, ISO 8601 with milliseconds.
  static QString StoredText(const QDateTime& start);
  // A stored text as a moment in UTC; nullopt unless it is an ISO 8601 date
  // and time with a zone (Z or an offset).
  static std::optional<QDateTime> ParseStored(const QString& text);

 private:
  // The stored text of the row "stopwatch" (the last one), nullopt without a row.
  std::optional<QString> ReadRow() const;
  // Writes the row, inserting it when missing. Throws DatabaseError.
  void WriteRow(const QString& value);
  void ShowState();

  TimeWorkspace& ws_;
  const IClock& clock_;
  QDateTime start_;
};

}  // namespace kairon
