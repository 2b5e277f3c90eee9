#pragma once

#include <QChartView>
#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

#include "report/periodreport.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;
class QTreeView;

namespace kairon {

class EntryExport;
class IPrompter;
class IReportDialogs;
class TDataModuleMain;
class TRibbonPager;

// The chart of the report page. Besides the mouse (a click on a day's bars
// opens that day) it works by keyboard: Left and Right (Home, End) choose a
// place, Enter opens its day.
class TReportChartView : public QChartView {
  Q_OBJECT
 public:
  explicit TReportChartView(QWidget* parent = nullptr);

 signals:
  void stepped(int delta);      // Left -1, Right +1, Home -infinity, End +infinity
  void openPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The report area that stands in for the entry panel and the list while the
// ribbon shows "Auswertung": the chart over the table of projects and case
// files, and the controls of the ribbon page (period chooser, arrows, the
// period's label, "von"/"bis" of a free range, "Als PDF speichern ...",
// "Drucken ..."). It counts every entry of the file, sent or not.
class TReportPage : public QWidget {
  Q_OBJECT
 public:
  // run: runs a command as the window does (RunCommand). exportFolder: the
  // folder the list's export used last, where the PDF is proposed too.
  TReportPage(TDataModuleMain& dm, IPrompter& prompter, EntryExport& exportFolder,
              std::function<bool(const std::function<void()>&)> run, QWidget* parent = nullptr);
  ~TReportPage() override;

  // Adds the ribbon page "Auswertung" with its groups at the end of the ribbon.
  void addRibbonPage(TRibbonPager& ribbon);
  int ribbonPageIndex() const { return ribbonPage_; }

  // The page becomes active: the period of the chosen kind around the selected
  // day (unless the period shown still holds it, or a free range is chosen),
  // read anew.
  void enter(const QDate& selectedDay);
  // Reads the period shown anew (after the settings changed).
  void reload();

  // Dialogs for the PDF and the printer; null for the real ones.
  void setDialogs(IReportDialogs* dialogs);

  const PeriodReport& report() const { return report_; }
  const ReportPeriod& period() const { return period_; }
  QChart* chart() const;

  // "Als PDF speichern ..." and "Drucken ...".
  void actReportPdfExecute();
  void actReportPrintExecute();
  // The proposed file: "Auswertung-<period>.pdf" in the export's folder.
  QString proposedPdfPath() const;

  // Ribbon page.
  QComboBox* cboxPeriod = nullptr;
  QToolButton* btnPeriodBack = nullptr;
  QLabel* lblPeriod = nullptr;
  QToolButton* btnPeriodForward = nullptr;
  QLabel* lblFrom = nullptr;
  QDateEdit* edtFrom = nullptr;
  QLabel* lblTo = nullptr;
  QDateEdit* edtTo = nullptr;
  QToolButton* mBtnReportPdf = nullptr;
  QToolButton* mBtnReportPrint = nullptr;
  // Report area.
  TReportChartView* chartView = nullptr;
  QLabel* lblChartPlace = nullptr;
  QTreeView* tvProjectSums = nullptr;

  // The controls that take the focus, in their order.
  QList<QWidget*> focusChain() const;

 signals:
  // A day's bars were clicked (or Enter pressed on them): show that day's entries.
  void dayChosen(const QDate& day);

 private:
  void showPeriod(const ReportPeriod& period);
  void kindChosen(int index);
  void rangeEdited();
  void rebuildChart();
  void choosePlace(int row);
  void openPlace(int row);

  TDataModuleMain& dm_;
  IPrompter& prompter_;
  EntryExport& export_;
  std::function<bool(const std::function<void()>&)> run_;
  std::unique_ptr<IReportDialogs> ownDialogs_;
  IReportDialogs* dialogs_ = nullptr;
  PeriodReport report_;
  ReportPeriod period_;
  QDate selectedDay_;
  bool loaded_ = false;
  bool rangeTyped_ = false;  // showing a range the user is typing into von/bis
  int ribbonPage_ = -1;
  int place_ = -1;  // the place chosen by keyboard or hovered
};

}  // namespace kairon
