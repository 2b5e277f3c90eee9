#pragma once

#include <QByteArray>
#include <QString>

namespace kairon {

class TDataModuleMain;
class TimeEntryModel;
class TimeWorkspace;

// The rows of the entry list as CSV for a spreadsheet under German settings:
// UTF-8 with a byte-order mark, ";" between fields, CRLF line ends, a header
// line, the list's texts as shown plus billable minutes, description and note.
// The list's rows do not carry description and note (listing stays fast);
// they are read here for the listed entries. An entry gone from the file since
// it was listed is written with the list's texts and an empty description and
// note. Throws DatabaseError when they cannot be read.
QByteArray EntryListCsv(TDataModuleMain& dm, const TimeEntryModel& list);

// One CSV field: in double quotes (each inner quote doubled) when it holds
// ";", a double quote or a line break; else as it is.
QString CsvField(const QString& text);

// The export command: asks the view for a file and writes the list into it
// whole or not at all. It reads only the list the window shows and changes
// nothing in the database, so it runs in every mode.
class EntryExport {
 public:
  explicit EntryExport(TimeWorkspace& ws);

  void actExportExecute();

  // Where the save dialog starts: the documents folder at first, then the
  // folder chosen last in this run; the name carries the selected day.
  QString proposedPath() const;
  // That folder; the report's PDF is proposed there as well and remembers its
  // folder the same way.
  QString folder() const;
  void rememberFolder(const QString& chosenPath);
  // Writes the list into path; on failure the reason, else an empty text.
  QString writeList(const QString& path) const;

 private:
  TimeWorkspace& ws_;
  QString lastFolder_;
};

}  // namespace kairon
