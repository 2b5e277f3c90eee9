/*
 * Stands in for the main window in tests: each setter stores its argument in a public field and
 * each getter returns one, so a test presets what the screen holds and reads back what the logic
 * showed. Nothing is drawn, and no call checks its arguments.
 */
#pragma once

#include <QHash>
#include <QMap>
#include <QStringList>

#include "workspace/mainview.h"

namespace kairon::test {

// The main window's screen as plain fields.
struct FakeMainView : IMainView {
  // Both time fields start holding "0"; any other field reads as an empty string through fieldText
  // until something sets it.
  QMap<FormField, QString> texts{{FormField::edtReal, QStringLiteral("0")},
                                 {FormField::edtInvoiced, QStringLiteral("0")}};
  // -1 marks a chooser with nothing chosen; chooserIndex also returns -1 for a chooser missing
  // from this map.
  QMap<FormField, int> indexes{{FormField::cboxProject, -1},
                               {FormField::cboxFile, -1},
                               {FormField::cboxPracticeGroup, -1},
                               {FormField::cboxActivity, -1}};
  FormField focused = FormField::edtReal;
  // Counts every focusField call, so a test can see a refocus even when the focused field stays
  // the same.
  int focusCalls = 0;
  // Starts with New disabled and Edit, Cancel and Save enabled; setCommandEnabled adds or
  // overwrites one command at a time.
  QMap<ModeCommand, bool> enabled{
      {ModeCommand::New, false}, {ModeCommand::Edit, true}, {ModeCommand::Cancel, true}, {ModeCommand::Save, true}};
  QString modeLabel;
  bool formReadOnly = false;
  int ribbonPage = 0;
  QString dateLabel;
  QMap<int, QString> dayCaptions;
  QMap<int, bool> daySelected;
  bool calendarVisible = false;
  QDate calendar;
  bool showAll = false;
  int selectedRow = -1;
  QString statusCount = QStringLiteral("0 Einträge");
  bool startPanelVisible = false;
  // Counts only the calls that show the panel; hiding it changes startPanelVisible alone.
  int startPanelShownCount = 0;
  QString statusTotals;
  QMap<int, QString> dayToolTips;
  QString weekTotal;
  bool stopwatchRunning = false;
  QString stopwatchText;

  QString fieldText(FormField f) const override { return texts.value(f); }
  void setFieldText(FormField f, const QString& t) override { texts[f] = t; }
  int chooserIndex(FormField f) const override { return indexes.value(f, -1); }
  void setChooserIndex(FormField f, int i) override { indexes[f] = i; }
  void focusField(FormField f) override {
    focused = f;
    ++focusCalls;
  }
  void setCommandEnabled(ModeCommand c, bool e) override { enabled[c] = e; }
  void setModeLabel(const QString& t) override { modeLabel = t; }
  void setFormReadOnly(bool r) override { formReadOnly = r; }
  void showRibbonPage(int i) override { ribbonPage = i; }
  void setDateLabel(const QString& t) override { dateLabel = t; }
  void setDayButton(int tag, const QString& caption, bool selected) override {
    dayCaptions[tag] = caption;
    daySelected[tag] = selected;
  }
  void showCalendar(const QDate& d) override {
    calendar = d;
    calendarVisible = true;
  }
  // Hiding keeps the last date, so calendarDate still returns it after hideCalendar.
  void hideCalendar() override { calendarVisible = false; }
  QDate calendarDate() const override { return calendar; }
  bool showAllChecked() const override { return showAll; }
  void setShowAllChecked(bool c) override { showAll = c; }
  int selectedEntryRow() const override { return selectedRow; }
  void setStatusCount(const QString& t) override { statusCount = t; }
  // The save dialog of the export: records what it was offered and answers exportAnswer.
  QStringList exportProposals;
  QString exportAnswer;
  // Each call appends the proposed path, so repeated exports can be checked in order, and returns
  // the same exportAnswer every time.
  QString askExportPath(const QString& proposed) override {
    exportProposals << proposed;
    return exportAnswer;
  }
  void setStartPanelVisible(bool v) override {
    startPanelVisible = v;
    if (v) ++startPanelShownCount;
  }
  void setStatusTotals(const QString& t) override { statusTotals = t; }
  QString billingRuleText;
  void setBillingRuleText(const QString& t) override { billingRuleText = t; }
  QString statusOpenUpload;
  QStringList statusNotes;
  void setStatusOpenUpload(const QString& t) override { statusOpenUpload = t; }
  void showStatusNote(const QString& t) override { statusNotes << t; }
  // removeAll drops every copy of the note, so a note shown twice disappears with one withdrawal.
  void withdrawStatusNote(const QString& t) override { statusNotes.removeAll(t); }
  void setDayButtonToolTip(int tag, const QString& t) override { dayToolTips[tag] = t; }
  void setWeekTotal(const QString& t) override { weekTotal = t; }
  void setStopwatchRunning(bool r) override { stopwatchRunning = r; }
  void setStopwatchText(const QString& t) override { stopwatchText = t; }
};

}  // namespace kairon::test
