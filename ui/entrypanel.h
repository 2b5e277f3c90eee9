#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <utility>

#include "workspace/mainview.h"

class QAbstractButton;
class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kairon {

class TMemo;
class TReadOnlyForm;
class TUnitHint;
class TimeWorkspace;
struct TMainActions;

// Width of the window's client area; the entry panel spans it.
constexpr int kClientWidth = 980;

// The entry panel (pnlTop): the day strip with the date label, the entry form,
// the work mode with its buttons, and, lying over the form, the start-up panel
// and the calendar. It shows the fields; the window binds their events.
class TEntryPanel : public QWidget {
  Q_OBJECT
 public:
  // The choosers display the workspace's pick lists.
  TEntryPanel(const TMainActions& actions, TimeWorkspace& ws, QWidget* parent);
  // The application's focus changes while the child widgets go must not reach
  // the calendar's handler of a panel already half destroyed.
  ~TEntryPanel() override { QObject::disconnect(calendarFocus_); }

  // Buttons that show an action and run it when clicked: btnNew, btnEdit,
  // btnCancel, btnSave.
  const QList<std::pair<QAbstractButton*, QAction*>>& actionButtons() const { return actionButtons_; }

  // The entry form, as IMainView sees it.
  QWidget* widgetOf(FormField field) const;
  QComboBox* chooserOf(FormField chooser) const;
  QString fieldText(FormField field) const;
  void setFieldText(FormField field, const QString& text);
  int chooserIndex(FormField chooser) const;
  void setChooserIndex(FormField chooser, int index);

  // Day strip (daystrip.cpp).
  void setDateLabel(const QString& text);
  void setDayButton(int tag, const QString& caption, bool selected);
  // The calendar takes the keyboard while it is open; it closes, the day
  // unchanged, when the focus moves to another control of the window (and by
  // Escape, through the window's key).
  void showCalendar(const QDate& date);
  // Closes it; a focus it held goes back where it was before.
  void hideCalendar();
  QDate calendarDate() const;

  // The week's total right of checkShowAll and the day buttons' tooltips (daystrip.cpp).
  void setWeekTotal(const QString& text);
  void setDayToolTip(int tag, const QString& text);

  // Start-up panel "Daten werden geladen".
  void setStartPanelVisible(bool visible);
  // Mode "ZEIGEN": the form takes no typing.
  void setFormReadOnly(bool readOnly);

  // Day strip.
  QLabel* lblDatum = nullptr;
  QToolButton* btnBack = nullptr;
  std::array<QFrame*, 7> pnlDays{};       // pnl2 ... pnl8
  std::array<QPushButton*, 7> btnDays{};  // btn2 ... btn8
  QToolButton* btnForward = nullptr;
  QToolButton* btnDatepicker = nullptr;
  QCheckBox* checkShowAll = nullptr;
  QLabel* lblWoche = nullptr;
  QCalendarWidget* calSelect = nullptr;
  // Entry form.
  QLabel* Label1 = nullptr;
  QLineEdit* edtReal = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtInvoiced = nullptr;
  // The billing increment in force, right of "Abrechenbare Zeit:".
  QLabel* lblBillingRule = nullptr;
  // "Min. oder Std. (1,5)" right of each time field.
  TUnitHint* lblRealUnit = nullptr;
  TUnitHint* lblInvoicedUnit = nullptr;
  QLabel* Label3 = nullptr;
  TReadOnlyForm* readOnlyForm = nullptr;
  QComboBox* cboxProject = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cboxFile = nullptr;
  QLabel* Label5 = nullptr;
  QComboBox* cboxPracticeGroup = nullptr;
  QLabel* Label6 = nullptr;
  QComboBox* cboxActivity = nullptr;
  QLabel* Label7 = nullptr;
  TMemo* memoActivity = nullptr;
  QLabel* Label8 = nullptr;
  TMemo* memoNote = nullptr;
  // Work mode.
  QLabel* lblModus = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnSave = nullptr;
  QGroupBox* pnlStart = nullptr;

 private:
  QMetaObject::Connection calendarFocus_;
  // The day strip's controls above the form (daystrip.cpp).
  void createDayStrip();
  // Right of checkShowAll, up to the strip's right end; empty until the first week (daystrip.cpp).
  void createWeekLabel();
  void createForm(TimeWorkspace& ws);
  void createWorkMode(const TMainActions& actions);
  void createStartPanel();
  // The calendar lies over the form (daystrip.cpp).
  void createCalendar();
  // Whether w is the calendar or one of its parts.
  bool isCalendarPart(const QWidget* w) const;

  QList<std::pair<QAbstractButton*, QAction*>> actionButtons_;
  // Where the focus was when the calendar opened.
  QPointer<QWidget> focusBeforeCalendar_;
};

}  // namespace kairon
