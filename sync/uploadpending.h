#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kairon {

class TDataModuleMain;
class TimeWorkspace;

// An upload whose outcome is unknown: its body went to the server and no
// usable answer came back. It is kept in the tblConfig row "uploadpending"
// as "<UTC time, ISO 8601>;<id>,<id>,..." until the user settles it; no row
// (or an empty value) means none.
struct PendingUpload {
  QDateTime when;  // UTC
  QList<qint64> ids;
};

class UploadPendingRow {
 public:
  explicit UploadPendingRow(TDataModuleMain& dm) : dm_(dm) {}

  enum class State { None, Pending, Damaged };
  struct Reading {
    State state = State::None;
    PendingUpload upload;
  };
  // The row as stored. A value that is not a time and a list of ids is Damaged.
  Reading read() const;
  // Writes (inserting the row when missing) and commits. Throws DatabaseError.
  void write(const PendingUpload& upload);
  // Removes the row. Throws DatabaseError.
  void clear();
  // Of the given ids, those whose entries are still there, unsent and unlocked, in the given order.
  QList<qint64> stillUnsent(const QList<qint64>& ids) const;

  static QString Text(const PendingUpload& upload);
  static std::optional<PendingUpload> Parse(const QString& text);

 private:
  TDataModuleMain& dm_;
};

// Shows the upload whose outcome is open in the status bar and the list, for
// the entries of it that are still unsent. A damaged row is reported once in
// the status bar and cleared. Never throws.
void ShowOpenUpload(TimeWorkspace& ws);

// The status bar's line for n open entries.
QString OpenUploadText(qsizetype n);

}  // namespace kairon
