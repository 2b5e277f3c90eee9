#pragma once

#include <QDate>
#include <QString>

namespace kairon {

// Fields of the entry form, by their controls.
enum class FormField {
  edtReal,
  edtInvoiced,
  cboxProject,
  cboxFile,
  cboxPracticeGroup,
  cboxActivity,
  memoActivity,
  memoNote,
};

// The four commands whose three buttons (entry panel, quick-access bar,
// ribbon) the work mode enables and disables together.
enum class ModeCommand { New, Edit, Cancel, Save };

// What the logic needs of the main window's screen. ui/ implements it with
// widgets; tests implement it with a plain struct. Setting a value from the
// logic never runs an exit or change handler.
class IMainView {
 public:
  virtual ~IMainView() = default;

  // Entry form. Texts: edtReal, edtInvoiced, memoActivity, memoNote.
  virtual QString fieldText(FormField field) const = 0;
  virtual void setFieldText(FormField field, const QString& text) = 0;
  // Positions of the four choosers; -1 for no choice.
  virtual int chooserIndex(FormField chooser) const = 0;
  virtual void setChooserIndex(FormField chooser, int index) = 0;
  virtual void focusField(FormField field) = 0;

  // Work mode.
  virtual void setCommandEnabled(ModeCommand command, bool enabled) = 0;
  virtual void setModeLabel(const QString& text) = 0;
  // In mode 3 the entry form takes no typing: its fields are read-only (focus
  // and tab order stay). Texts set by the program still reach them.
  virtual void setFormReadOnly(bool readOnly) = 0;
  virtual void showRibbonPage(int index) = 0;

  // Day strip: tag 2 (Monday) ... 8 (Sunday).
  virtual void setDateLabel(const QString& text) = 0;
  virtual void setDayButton(int tag, const QString& caption, bool selected) = 0;
  virtual void showCalendar(const QDate& date) = 0;
  virtual void hideCalendar() = 0;
  virtual QDate calendarDate() const = 0;

  // Entry list.
  virtual bool showAllChecked() const = 0;
  virtual void setShowAllChecked(bool checked) = 0;
  // Row of the list's selection, -1 when no row is selected.
  virtual int selectedEntryRow() const = 0;
  virtual void setStatusCount(const QString& text) = 0;

  // Start-up panel "Daten werden geladen"; shown at once (repainted).
  virtual void setStartPanelVisible(bool visible) = 0;

  // Totals: status bar panel 2, the tooltip of a day button (tag 2 ... 8) and
  // the week label beside the show-all check box.
  virtual void setStatusTotals(const QString& text) = 0;
  virtual void setDayButtonToolTip(int tag, const QString& text) = 0;
  virtual void setWeekTotal(const QString& text) = 0;

  // Status bar: the upload whose outcome is open ("Übertragung offen: 3
  // Zeiteinträge"), empty when there is none.
  virtual void setStatusOpenUpload(const QString& text) = 0;
  // Beside "Abrechenbare Zeit:": the billing increment in force, empty for none.
  virtual void setBillingRuleText(const QString& text) = 0;
  // Status bar: a one-line note about a problem that needs no box.
  virtual void showStatusNote(const QString& text) = 0;
  // Takes back a note once its cause is gone (a setting saved anew).
  virtual void withdrawStatusNote(const QString& text) = 0;

  // Stopwatch: the caption of its button and status bar panel 3.
  virtual void setStopwatchRunning(bool running) = 0;
  virtual void setStopwatchText(const QString& text) = 0;
  // Export of the list: asks for the file to write in a save dialog that starts
  // at proposedPath; an empty text when the user cancels.
  virtual QString askExportPath(const QString& proposedPath) = 0;
};

}  // namespace kairon
