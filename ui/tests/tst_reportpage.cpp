// The report page driven as a user does: the ribbon tab, the period's arrows,
// a click on a day's bars, the keyboard, the PDF and the printer, the target
// hours in the settings.
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QValueAxis>
#include <cmath>

#include "report/reportperiod.h"
#include "ui/dlgSettings.h"
#include "ui/memo.h"
#include "ui/reportchart.h"
#include "ui/reportdialogs.h"
#include "ui/reportpage.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::OnModal;
using kairon::test::ScriptedPrompter;
using kairon::test::WindowFixture;
using Kind = ScriptedPrompter::Kind;

namespace {

QString Day(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString MonthCaption(const QDate& d) {
  return GermanMonthName(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

void ClickTab(TformTMSTB& w, int index) {
  QTabBar* bar = w.AdvToolBarPager1->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// Clicks the working-time bar of a place of the chart.
void ClickBar(TReportPage& page, int row) {
  QChart* chart = page.chart();
  QBarSeries* bars = ReportBars(chart);
  QVERIFY(bars);
  const double hours = bars->barSets().first()->at(row);
  QVERIFY(hours > 0);
  // The first of the two bars stands left of the place's middle.
  const QPointF scene = chart->mapToScene(chart->mapToPosition(QPointF(row - 0.2, hours / 2), bars));
  const QPoint at = page.chartView->mapFromScene(scene);
  QTest::mouseClick(page.chartView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The file's text as pdftotext reads it, lines kept in their layout.
QString PdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("pdftotext failed: ") + p.errorString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines of the text, blanks between columns folded into one.
QStringList Lines(const QString& text) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n')))
    out << line.simplified();
  return out;
}

struct Dialogs : IReportDialogs {
  QString answerPath;
  QString proposed;
  QString printTo;
  QString askPdfPath(const QString& proposedPath) override {
    proposed = proposedPath;
    return answerPath;
  }
  bool askPrinter(QPrinter& printer) override {
    if (printTo.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printTo);
    return true;
  }
};

// A month of December 2026: Meier GmbH with two case files, Schulz AG, and an
// entry with nothing chosen; sent, unsent and locked.
void FillDecember(WindowFixture& f) {
  auto entry = [&](qint64 project, qint64 file, int minutes, int billable, const char* day, int locked, int sent) {
    const qint64 id = f.db.insertEntry(project, file, 5, 7, QStringLiteral("Akte bearbeitet"), minutes,
                                       QString::fromLatin1(day), locked, sent);
    f.db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = %1 WHERE id = %2").arg(billable).arg(id));
  };
  entry(1, 10, 90, 60, "2026-12-01", 0, 0);
  entry(1, 11, 45, 45, "2026-12-01", 1, 0);
  entry(2, 20, 240, 180, "2026-12-10", 0, 1);
  entry(-1, -1, 30, 0, "2026-12-12", 0, 0);
  entry(2, 20, 60, 60, "2026-11-30", 0, 0);  // the month before
}

}  // namespace

class TestReportPage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void monthBackThenBarOpensTheDay();
  void leavingThePageKeepsTheForm();
  void keyboardChoosesPeriodAndDay();
  void pdfAndPrintOfAMonth();
  void pdfNotWrittenLeavesNoFile();
  void targetHoursFromSettings();
  void hoursAxisLabelsHaveRoom();
  void entryCommandsLeaveTheReport();
};

void TestReportPage::monthBackThenBarOpensTheDay() {
  WindowFixture f;
  const QDate lastMonth = QDate::currentDate().addMonths(-1);
  const QDate day(lastMonth.year(), lastMonth.month(), 10);
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Schriftsatz"), 150, Day(day));
  f.db.insertEntry(2, 20, 5, 7, QStringLiteral("Telefonat"), 30, Day(day), 1, 1);  // locked and sent: counted too
  f.db.insertEntry(1, 11, 5, 7, QStringLiteral("Besprechung"), 60, Day(day.addDays(1)));
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  TReportPage& page = *w.reportPage();
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 1);  // start-up still ends on "Zeiteinträge"
  QCOMPARE(w.AdvToolBarPager1->count(), 4);
  QCOMPARE(w.AdvToolBarPager1->tabText(3), QStringLiteral("Auswertung"));

  ClickTab(w, 3);
  QVERIFY(page.isVisible());
  QVERIFY(!w.pnlTop->isVisible());
  QVERIFY(!w.lvTimeEntries->isVisible());
  QCOMPARE(page.cboxPeriod->currentText(), QStringLiteral("Monat"));
  QCOMPARE(page.lblPeriod->text(), MonthCaption(QDate::currentDate()));

  QTest::mouseClick(page.btnPeriodBack, Qt::LeftButton);
  QCOMPARE(page.lblPeriod->text(), MonthCaption(day));
  QCOMPARE(page.report().table.total().entries, 3);
  QCOMPARE(page.report().table.total().minutes, qint64(240));

  ClickBar(page, day.day() - 1);
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 1);
  QVERIFY(!page.isVisible());
  QVERIFY(w.pnlTop->isVisible());
  QVERIFY(w.lvTimeEntries->isVisible());
  QCOMPARE(f.ws().dtDatum, day);
  QCOMPARE(w.lblDatum->text(), f.ws().dtDatum.toString(QStringLiteral("dd.MM.yyyy")).prepend(QStringLiteral("., ")).prepend(ShortDayName(day)));
  QCOMPARE(w.lvTimeEntries->model()->rowCount(), 1);  // the list shows unsent entries of that day
  QCOMPARE(w.stBarStandard[1]->text(), QStringLiteral("1 Eintrag"));
}

void TestReportPage::leavingThePageKeepsTheForm() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  QTest::keyClicks(w.edtReal, QStringLiteral("1,5"));
  QTest::keyClick(w.edtReal, Qt::Key_Tab);
  w.memoActivity->setFocus();
  QTest::keyClicks(w.memoActivity, QStringLiteral("Entwurf"));
  const QString mode = w.lblModus->text();
  ClickTab(w, 3);
  QVERIFY(w.reportPage()->isVisible());
  QVERIFY(!w.pnlTop->isVisible());
  ClickTab(w, 1);
  QVERIFY(!w.reportPage()->isVisible());
  QVERIFY(w.pnlTop->isVisible());
  QCOMPARE(w.lblModus->text(), mode);
  QCOMPARE(w.edtReal->text(), QStringLiteral("1,5"));
  QCOMPARE(w.edtInvoiced->text(), QStringLiteral("1,5"));
  QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Entwurf"));
  QCOMPARE(entryCount(f), 0);
}

void TestReportPage::keyboardChoosesPeriodAndDay() {
  WindowFixture f;
  FillDecember(f);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  TReportPage& page = *w.reportPage();
  f.ws().GoToDay(QDate(2026, 12, 20));
  // Ctrl+Shift+A opens the page with the focus on the period chooser.
  w.lvTimeEntries->setFocus();
  QTest::keyClick(w.lvTimeEntries, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 3);
  QCOMPARE(QApplication::focusWidget(), page.cboxPeriod);
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("Dezember 2026"));

  // "Woche" by keyboard: the week of the selected day.
  page.cboxPeriod->setFocus();
  QTest::keyClick(page.cboxPeriod, Qt::Key_Up);
  QCOMPARE(page.cboxPeriod->currentText(), QStringLiteral("Woche"));
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("KW 51/2026 (14.12.–20.12.2026)"));
  // The arrows take the focus by Tab and go by Space.
  QTest::keyClick(page.cboxPeriod, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), page.btnPeriodBack);
  QTest::keyClick(page.btnPeriodBack, Qt::Key_Space);
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("KW 50/2026 (07.12.–13.12.2026)"));
  QCOMPARE(page.report().table.total().entries, 2);

  // "Zeitraum": von and bis appear, with a calendar, and take typed days.
  QTest::keyClick(page.cboxPeriod, Qt::Key_End);
  QCOMPARE(page.cboxPeriod->currentText(), QStringLiteral("Zeitraum"));
  QVERIFY(page.edtFrom->isVisible());
  QVERIFY(page.edtFrom->calendarPopup());
  QCOMPARE(page.lblFrom->buddy(), page.edtFrom);
  page.edtFrom->setFocus();
  page.edtFrom->setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(page.edtFrom, QStringLiteral("01"));
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("01.12.2026 – 13.12.2026"));
  QCOMPARE(page.report().table.total().entries, 4);
  // A "bis" typed before "von" counts the days between; what was typed stays.
  page.edtTo->setFocus();
  page.edtTo->setSelectedSection(QDateTimeEdit::MonthSection);
  QTest::keyClicks(page.edtTo, QStringLiteral("11"));
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("13.11.2026 – 01.12.2026"));
  QCOMPARE(page.edtFrom->date(), QDate(2026, 12, 1));
  QCOMPARE(page.edtTo->date(), QDate(2026, 11, 13));
  page.edtTo->setSelectedSection(QDateTimeEdit::MonthSection);
  QTest::keyClicks(page.edtTo, QStringLiteral("12"));
  QCOMPARE(page.lblPeriod->text(), QStringLiteral("01.12.2026 – 13.12.2026"));

  // In the chart: End chooses the last day, Left the one before, Enter opens it.
  page.chartView->setFocus();
  QTest::keyClick(page.chartView, Qt::Key_End);
  QTest::keyClick(page.chartView, Qt::Key_Left);
  QVERIFY2(page.lblChartPlace->text().contains(QStringLiteral("Samstag 12.12.2026: 0,50 Std., abrechenbar 0,00 Std.")),
           qPrintable(page.lblChartPlace->text()));
  QTest::keyClick(page.chartView, Qt::Key_Return);
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 1);
  QCOMPARE(f.ws().dtDatum, QDate(2026, 12, 12));
  QCOMPARE(w.lvTimeEntries->model()->rowCount(), 1);
}

void TestReportPage::pdfAndPrintOfAMonth() {
  WindowFixture f;
  FillDecember(f);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  TReportPage& page = *w.reportPage();
  Dialogs dialogs;
  page.setDialogs(&dialogs);
  QTemporaryDir dir;
  f.ws().GoToDay(QDate(2026, 12, 3));
  ClickTab(w, 3);

  // The table: each project with its case files, "-----" for nothing chosen, the total last.
  const QAbstractItemModel* m = page.tvProjectSums->model();
  QCOMPARE(m->rowCount(), 4);
  QCOMPARE(m->index(3, 0).data().toString(), QStringLiteral("Summe"));
  QVERIFY(page.tvProjectSums->isExpanded(m->index(1, 0)));

  dialogs.answerPath = dir.filePath(QStringLiteral("Monat.pdf"));
  QTest::mouseClick(page.mBtnReportPdf, Qt::LeftButton);
  QCOMPARE(QFileInfo(dialogs.proposed).fileName(), QStringLiteral("Auswertung-Dezember-2026.pdf"));
  QCOMPARE(f.prompter.texts(Kind::Info),
           QStringList{QStringLiteral("Die Auswertung wurde gespeichert:\r\n") +
                       QDir::toNativeSeparators(dialogs.answerPath)});
  const QStringList lines = Lines(PdfText(dialogs.answerPath));
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  for (const QString& expected : {
           QStringLiteral("Auswertung"),
           QStringLiteral("Zeitraum: Dezember 2026"),
           QStringLiteral("Gedruckt am ") + today,
           QStringLiteral("----- 1 0,50 0,00 0,0 % 1"),
           QStringLiteral("----- 1 0,50 0,00 0,0 % 1"),
           QStringLiteral("Meier GmbH 2 2,25 1,75 77,8 % 2"),
           QStringLiteral("4711 - Muster 1 1,50 1,00 66,7 % 1"),
           QStringLiteral("A-12 - Mietrecht 1 0,75 0,75 100,0 % 1"),
           QStringLiteral("Schulz AG 1 4,00 3,00 75,0 % 0"),
           QStringLiteral("B-7 - Vertrag 1 4,00 3,00 75,0 % 0"),
           QStringLiteral("Summe 4 6,75 4,75 70,4 % 3"),
       })
    QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + lines.join(QLatin1Char('\n'))));
  // The chart's legend and axis are in it too.
  QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("abrechenbare Stunden")));
  QVERIFY(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Soll")));

  // The next PDF is proposed in the folder chosen last.
  QTest::mouseClick(page.btnPeriodForward, Qt::LeftButton);
  dialogs.answerPath.clear();
  QTest::mouseClick(page.mBtnReportPdf, Qt::LeftButton);
  QCOMPARE(dialogs.proposed, dir.filePath(QStringLiteral("Auswertung-Januar-2027.pdf")));

  // Printing goes through the print dialog's printer; here a PDF printer.
  QTest::mouseClick(page.btnPeriodBack, Qt::LeftButton);
  dialogs.printTo = dir.filePath(QStringLiteral("Druck.pdf"));
  QTest::mouseClick(page.mBtnReportPrint, Qt::LeftButton);
  const QStringList printed = Lines(PdfText(dialogs.printTo));
  QVERIFY2(printed.contains(QStringLiteral("Zeitraum: Dezember 2026")), qPrintable(printed.join(QLatin1Char('\n'))));
  QVERIFY(printed.contains(QStringLiteral("Summe 4 6,75 4,75 70,4 % 3")));
  QVERIFY(f.prompter.texts(Kind::Error).isEmpty());
}

void TestReportPage::pdfNotWrittenLeavesNoFile() {
  WindowFixture f;
  QVERIFY(f.start());
  TReportPage& page = *f.window.reportPage();
  Dialogs dialogs;
  page.setDialogs(&dialogs);
  QTemporaryDir dir;
  // An existing file in the way of the folder: nothing can be written below it.
  QFile blocker(dir.filePath(QStringLiteral("kein-ordner")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  dialogs.answerPath = dir.filePath(QStringLiteral("kein-ordner/Auswertung.pdf"));
  ClickTab(f.window, 3);
  QTest::mouseClick(page.mBtnReportPdf, Qt::LeftButton);
  const QStringList errors = f.prompter.texts(Kind::Error);
  QCOMPARE(errors.size(), 1);
  QVERIFY(errors.first().startsWith(QStringLiteral("Die Datei konnte nicht geschrieben werden:\r\n")));
  QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("kein-ordner")});
}

void TestReportPage::targetHoursFromSettings() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  const QString row = QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'sollstunden'");
  auto settings = [&](const std::function<void(TDialogSettings*)>& change) {
    bool seen = false;
    OnModal([&](QWidget* modal) {
      auto* d = qobject_cast<TDialogSettings*>(modal);
      if (!d) {
        modal->close();
        return;
      }
      seen = true;
      change(d);
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    QTest::mouseClick(w.mBtnSettings, Qt::LeftButton);
    QVERIFY(seen);
  };
  // Unchanged, the row is not written.
  settings([](TDialogSettings* d) { QCOMPARE(d->edtTargetHours->text(), QStringLiteral("8,00 Std.")); });
  QVERIFY(!f.db.scalar(row).isValid());
  settings([](TDialogSettings* d) {
    d->edtTargetHours->setFocus();
    d->edtTargetHours->selectAll();
    QTest::keyClicks(d->edtTargetHours, QStringLiteral("7,5"));
  });
  QCOMPARE(f.db.scalar(row), QVariant(QStringLiteral("7.5")));

  ClickTab(w, 3);
  const PeriodChartModel& chart = w.reportPage()->report().chart;
  // A month's Monday aims at 7,5 hours, its Saturday at none.
  for (int r = 0; r < chart.rowCount(); ++r) {
    const QDate d = chart.buckets()[size_t(r)].first;
    const double target = chart.data(chart.index(r, PeriodChartModel::TargetHours)).toDouble();
    QCOMPARE(target, d.dayOfWeek() <= 5 ? 7.5 : 0.0);
  }
}


// The hours axis labels only as many steps as the plot's height holds, so in
// the smallest window no label is elided to "...".
void TestReportPage::hoursAxisLabelsHaveRoom() {
  WindowFixture f;
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Hauptverhandlung"), 15 * 60, Day(QDate::currentDate()));
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  TReportPage& page = *w.reportPage();
  ClickTab(w, 3);
  for (const QSize size : {w.minimumSize(), QSize(1280, 1000)}) {
    w.resize(size);
    QTRY_COMPARE(w.size(), size);
    QApplication::processEvents();
    const auto axes = page.chart()->axes(Qt::Vertical);
    QCOMPARE(axes.size(), 1);
    const auto* axis = qobject_cast<const QValueAxis*>(axes.first());
    QVERIFY(axis);
    QVERIFY(axis->max() >= 15);
    const double plot = page.chart()->plotArea().height();
    const double steps = axis->tickType() == QValueAxis::TicksDynamic ? axis->max() / axis->tickInterval()
                                                                      : axis->tickCount() - 1;
    const QString where = QStringLiteral("%1 x %2: %3 px for %4 steps").arg(size.width()).arg(size.height()).arg(plot).arg(steps);
    QVERIFY2(plot / steps >= QFontMetricsF(axis->labelsFont()).height() + 4, qPrintable(where));
    // Labels stay at whole hours.
    if (axis->tickType() == QValueAxis::TicksDynamic) QCOMPARE(axis->tickInterval(), std::round(axis->tickInterval()));
  }
}

// A command on the entries, by its key or the quick-access bar, brings the
// entry panel back before it runs; Escape on the report throws nothing away.
void TestReportPage::entryCommandsLeaveTheReport() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  TReportPage& page = *w.reportPage();
  ClickTab(w, 3);
  page.cboxPeriod->setFocus();
  QTest::keyClick(page.cboxPeriod, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 1);
  QVERIFY(w.pnlTop->isVisible());
  QVERIFY(!page.isVisible());
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));

  w.memoActivity->setFocus();
  QTest::keyClicks(w.memoActivity, QStringLiteral("Entwurf"));
  ClickTab(w, 3);
  page.cboxPeriod->setFocus();
  QTest::keyClick(page.cboxPeriod, Qt::Key_Escape);
  QVERIFY(page.isVisible());
  QCOMPARE(f.prompter.texts(), QStringList());
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));

  ClickTab(w, 1);
  QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Entwurf"));

  // The quick-access bar's "Abbrechen" first shows what it cancels.
  ClickTab(w, 3);
  QTest::mouseClick(w.sBtnCancel, Qt::LeftButton);
  QVERIFY(!page.isVisible());
  QVERIFY(w.pnlTop->isVisible());
  QCOMPARE(w.AdvToolBarPager1->currentIndex(), 1);
  QVERIFY(w.lblModus->text() != QStringLiteral("NEU"));
}

QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
