#pragma once

#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <optional>

namespace kairon {

class TDataModuleMain;
class TimeWorkspace;

// One stored entry as SQLite holds it: every column of tblTimeEntries, each as
// the SQL literal that writes back exactly that value (its storage class
// included), and its id.
struct EntryImage {
  qint64 id = 0;
  QStringList literals;  // in the order of EntryImage::Columns()
  qint64 projectId = -1;
  qint64 realMinutes = 0;
  bool sent = false;

  static const QStringList& Columns();
  // nullopt when there is no entry with that id.
  static std::optional<EntryImage> Read(TDataModuleMain& dm, qint64 id);
};

// One change of an entry: a save (new, copy, edit), a delete, a lock or unlock.
// It holds the entry before and after; undo writes back the one, redo the
// other, each with one statement committed at once, then the list is rebuilt.
// A step whose entry has been marked as sent since is refused and dropped.
class EntryChange : public QUndoCommand {
 public:
  EntryChange(TimeWorkspace& ws, const QString& what, std::optional<EntryImage> before,
              std::optional<EntryImage> after);

  void undo() override;
  void redo() override;

  // "Zeiteintrag löschen (Meier GmbH, 1,50 Std.)" for the entry shown.
  static QString Text(TDataModuleMain& dm, const QString& what, const EntryImage& entry);

 private:
  void apply(const std::optional<EntryImage>& target, const std::optional<EntryImage>& from);

  TimeWorkspace& ws_;
  std::optional<EntryImage> before_;
  std::optional<EntryImage> after_;
  bool pushed_ = false;
};

}  // namespace kairon
