#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <QUndoStack>

#include "workspace/billingrule.h"
#include "workspace/entrylist.h"
#include "workspace/entryundo.h"
#include "workspace/mainview.h"
#include "workspace/picklist.h"

namespace kairon {

class IPrompter;
class TDataModuleMain;
class TQuery;

// Work modes (intModus).
enum WorkMode : int { wmNew = 1, wmEdit = 2, wmShow = 3 };

// The logic of the main window: its state, the pick lists, the entry form and
// its work modes, the time fields, the day strip, the entry list, deletion and
// locking. Command errors are thrown as CommandError; callers run handlers
// through RunCommand.
class TimeWorkspace {
 public:
  TimeWorkspace(TDataModuleMain& dm, IPrompter& prompter, IMainView& view);

  // State of the main window.
  QDate dtDatum;
  QString strURL;
  QString strToken;
  int intModus = wmShow;
  int intRealTime = 0;
  int intInvoicedTime = 0;
  qint64 intEntryID = -1;

  // Pick lists (choosers and hidden lists): lbProjectID, clboxFiles,
  // clboxPracticeGroup, clboxActivity.
  PickList lbProjectID;
  PickList clboxFiles;
  PickList clboxPracticeGroup;
  PickList clboxActivity;
  // lvTimeEntries with lbTimeEntries.
  TimeEntryModel lvTimeEntries;

  // Pick lists. Each load answers whether it listed at least one row.
  bool LoadProjects();
  bool LoadFiles(qint64 projectId);
  bool LoadPracticeGroups();
  bool LoadActivities();
  int IndexOfProjectID(const QString& idText) const;
  static int IndexOfListValue(const PickList& list, const QString& idText);
  // The id behind a chooser's position; -1 for no choice.
  qint64 ChosenId(FormField chooser) const;
  void cboxProjectChange();

  // Work modes and the entry form.
  void SetWorkMode(int mode);
  void ClearEntryForm();
  void actNewExecute();
  void actSetEditExecute();
  void actEditExecute();
  void actCancelExecute();
  void actSaveExecute();
  // The statement actSaveExecute would run now (mode 1 insert, mode 2 update).
  QString BuildSaveStatement() const;
  // Escape in the entry panel: cancels in modes 1 and 2, after asking when the
  // form holds something the user typed or chose (formstate.cpp).
  void EscapeCancel();
  // Whether the form differs from what the program last put into it.
  bool FormHoldsChanges() const;
  // Whether the form shows the stored entry intEntryID, as the last load left it.
  bool FormShowsEntry() const { return intEntryID > 0 && shownEntryId_ == intEntryID; }
  // The minutes "Zeit:" holds now: those of its text when that is a time
  // text, else the accepted minutes.
  int FormRealMinutes() const;
  // The user typed into the project chooser: a text that names another project
  // than the one whose case files are listed (or none) changes the project.
  void cboxProjectTextEdited();

  // The billing increment for the billable time the program proposes; read
  // at start-up and after the settings change (ReadBillingRule).
  BillingRule billingRule;
  // Reads the rule from tblConfig and shows it beside "Abrechenbare Zeit:";
  // a damaged setting counts as "Aus" and is reported once in the status bar.
  void ReadBillingRule();

  // Time fields. Each answers whether the text was accepted. A field whose
  // text and minutes are still those the program last put there or last
  // accepted is accepted as it is: leaving it (or saving while it has the
  // focus) neither checks it again nor copies the working time into the
  // billable field.
  bool edtRealExit();
  bool edtInvoicedExit();
  bool TimeFieldChanged(FormField field) const;

  // Day strip.
  void ShowDay(const QDate& day);
  void btn2Click(int tag);
  void btnBackClick();
  void btnForwardClick();
  void btnDatepickerClick();
  void calSelectDblClick();
  // Shows the entries of one day, as the report's chart asks: the day selected,
  // the list limited to it.
  void GoToDay(const QDate& day);

  // Entry list.
  QString BuildListStatement(bool showAll) const;
  int LoadTimeEntries(bool showAll);
  void RefreshEntryList();
  void checkShowAllClick();
  void lvTimeEntriesClick();
  // A double click or Enter on a row: in mode "ZEIGEN" the row click and then
  // "Bearbeiten/Ändern"; while an entry is typed or edited nothing.
  void lvTimeEntriesDblClick();
  // The selected row of the list, -1 when none (or when the view's selection
  // lies outside the rows).
  int SelectedEntryRow() const;
  // The day buttons' tooltips and the week label for the week of day.
  void RefreshWeekTotals(const QDate& day);

  // Undo and redo of this run's changes to entries (entryundo.*): saves,
  // deletes, locks and unlocks. They run in mode 3 only.
  QUndoStack undoStack;
  void actUndoExecute();
  void actRedoExecute();
  // Restores a copy of the database (made on day) into the open connection,
  // after a question and after saving the current file beside the copies
  // (backuprestore.cpp). False when the user said "Nein".
  bool RestoreCopy(const QString& copyPath, const QDate& day);

  // Deletion and locking.
  void EntryDeleteClick();
  void EntryLockClick();
  // Copying: starts a new entry filled from the selected one (entrycopy.cpp).
  void EntryCopyClick();

  // Puts a change that has just been made on the undo stack: the entry as it
  // was before (nullopt for a new one) and the id whose row is read as it is now.
  void RememberChange(const QString& what, const std::optional<EntryImage>& before, qint64 id);

  TDataModuleMain& dataModule() { return dm_; }
  IPrompter& prompter() { return prompter_; }
  IMainView& view() { return view_; }

 private:
  bool LoadPickList(FormField chooser, TQuery& query, const QString& nameColumn);
  // A stored entry as the form shows it.
  struct StoredEntry {
    QString realText, invoicedText, description, note;
    QDate day;
    int realTime = 0, invoicedTime = 0;
    qint64 project = -1, file = -1, group = -1, activity = -1;
  };
  // Reads one entry by qry_TimeSingleEntry; nullopt when it is gone.
  std::optional<StoredEntry> ReadStoredEntry(qint64 id);
  // Puts an entry's times, texts and choices into the form (the project's
  // case files loaded first); both times count as set by the program.
  void FillEntryForm(const StoredEntry& e);
  // Loads intEntryID into the form; false (after the message) when it is gone
  // or already sent.
  bool LoadEntry();
  // Whether the stored entry has been marked as sent (import_yn not 0);
  // nullopt when it is gone.
  std::optional<bool> EntrySent(qint64 id);
  // What the program last put into the form, to tell the user's changes.
  struct FormSnapshot {
    QStringList texts;
    QList<int> choices;
    bool operator==(const FormSnapshot&) const = default;
  };
  FormSnapshot TakeFormSnapshot() const;
  FormSnapshot formSnapshot_;
  // The entry the form was last filled from by a load; -1 once it is cleared.
  qint64 shownEntryId_ = -1;
  // The project whose case files "Akte:" lists.
  qint64 filesProject_ = -1;
  // The minutes of a time field's text, or nullopt after the refusal message.
  std::optional<int> TimeFieldMinutes(FormField field);
  // Notes a time field's current text, with these minutes, as set or accepted.
  void MarkTimeField(FormField field, int minutes);
  struct TimeFieldMark {
    QString text = QStringLiteral("0");
    int minutes = 0;
  };
  TimeFieldMark realMark_;
  TimeFieldMark invoicedMark_;
  PickList* listOf(FormField chooser);
  const PickList* listOf(FormField chooser) const;
  TDataModuleMain& dm_;
  IPrompter& prompter_;
  IMainView& view_;
  // The Monday of the week the day buttons' tooltips describe.
  QDate totalsWeek_;
};

// German day names whatever the system locale: "Mo" ... "So", "Montag" ... "Sonntag".
QString ShortDayName(const QDate& day);
QString LongDayName(const QDate& day);
// A day as dd.mm.yyyy.
QString DottedDate(const QDate& day);
// Weekday index 2 (Monday) ... 8 (Sunday).
int WeekdayIndex(const QDate& day);

// Minutes as decimal hours "#0.00": two decimals, rounded, no group separator,
// with the decimal point (and minus sign) of the default QLocale.
QString IndustrialHoursText(qint64 minutes);
QString IndustrialHoursText(qint64 minutes, const QString& decimalPoint, const QString& negativeSign);

}  // namespace kairon
