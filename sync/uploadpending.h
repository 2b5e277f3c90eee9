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
  // Of the given ids, those whose entries are not marked as sent, in the given
  // order. A locked or deleted entry stays: an unlock or an undo brings it back
  // with its outcome still open. Ids are never reused, so a gone entry's id
  // names nothing else.
  QList<qint64> notSent(const QList<qint64>& ids) const;
  // Of the given ids, those whose entries are still in the file.
  QList<qint64> present(const QList<qint64>& ids) const;
  // Stores ids (keeping the first time) or removes the row when none are left.
  // Throws DatabaseError.
  void keep(const QDateTime& when, const QList<qint64>& ids);

  static QString Text(const PendingUpload& upload);
  static std::optional<PendingUpload> Parse(const QString& text);

 private:
  TDataModuleMain& dm_;
};

// Shows the upload whose outcome is open in the status bar and the list, for
// the entries of it that are still unsent. A damaged row is reported once in
// the status bar and cleared. Ids of sent entries leave the row; at start-up,
// when nothing can bring a deleted entry back, ids of gone entries leave it
// too. Never throws.
enum class OpenUploadCheck { DuringRun, AtStartUp };
void ShowOpenUpload(TimeWorkspace& ws, OpenUploadCheck check = OpenUploadCheck::DuringRun);

// The ids of the first list without those of the second, in order.
QList<qint64> WithoutIds(const QList<qint64>& ids, const QList<qint64>& gone);

// The status bar's line for n open entries.
QString OpenUploadText(qsizetype n);

}  // namespace kairon
