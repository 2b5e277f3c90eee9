// The window side of the totals and the stopwatch, driven as a user does.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "ui/memo.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"
#include "workspace/stopwatch.h"

using namespace kairon;
using kairon::test::ScriptedPrompter;
using kairon::test::WindowFixture;

namespace {

// Taken once at start; every entry inserted and every day button checked below uses this one date.
const QDate kToday = QDate::currentDate();

// The day as text in the form passed to insertEntry.
QString Day(const QDate& d) {
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The widget that has the focus; an editable combo box's line edit stands for the box.
QWidget* Focused() {
  QWidget* w = QApplication::focusWidget();
  // An editable combo box gives the focus to its inner line edit, so the box itself is returned,
  // letting the tests compare with w.cboxProject.
  if (w && qobject_cast<QComboBox*>(w->parentWidget())) return w->parentWidget();
  return w;
}

// The stored stopwatch start; the tests expect an empty text once the stopwatch is stopped.
QString StoredStart(WindowFixture& f) {
  return f.db.scalar(QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'stopwatch'")).toString();
}

}  // namespace

class TestTotalsWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void totalsInStatusBarStripAndWeekLabel();
  void stopwatchGroupAfterProgram();
  void stopwatchByButtonAndKeyboard();
  void stopWhileTypingTheTime();
  void resumesStoredStart();
  void clearsGarbageStartWithBox();
};

// Status bar: the two listed entries, 90 + 30 = 120 min = 2,00 h, billable 60 + 30 = 90 min = 1,50
// h. The week label and today's button count the sent 15-minute entry as well: 135 min = 2,25 h in
// 3 entries.
void TestTotalsWindow::totalsInStatusBarStripAndWeekLabel() {
  WindowFixture f;
  const qint64 first = f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, Day(kToday));
  f.db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = 60 WHERE id = %1").arg(first));
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("b"), 30, Day(kToday), 1);
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("c"), 15, Day(kToday), 0, 1);  // sent
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QCOMPARE(w.stBarStandard[2]->text(), QStringLiteral("Summe: 2,00 Std. (abrechenbar: 1,50 Std.)"));
  QVERIFY(w.stBarStandard[2]->sizeHint().width() <= w.stBarStandard[2]->width());
  QCOMPARE(w.lblWoche->text(), QStringLiteral("Woche: 2,25 Std."));
  // Today's button in btnDays sits at the weekday index minus 2.
  const int today = WeekdayIndex(kToday) - 2;
  QCOMPARE(w.btnDays[size_t(today)]->toolTip(), LongDayName(kToday) + kToday.toString(QStringLiteral(" dd.MM.yyyy")) +
                                                    QStringLiteral(": 2,25 Std. in 3 Einträgen"));
  QCOMPARE(w.btnDays[size_t(today)]->accessibleDescription(), w.btnDays[size_t(today)]->toolTip());

  // Below the strip, right of the check box, within the strip's width; the text fits.
  QVERIFY(w.lblWoche->isVisible());
  QVERIFY(w.lblWoche->x() >= w.checkShowAll->geometry().right());
  QCOMPARE(w.lblWoche->y(), w.checkShowAll->y());
  QVERIFY(w.lblWoche->geometry().right() <= w.pnlDays[6]->geometry().right());
  QVERIFY(w.lblWoche->sizeHint().width() <= w.lblWoche->width());

  // A click on the check box refreshes the totals with the list.
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("d"), 60, Day(kToday.addDays(-7)));
  // Clicked near the left edge, where the box itself sits.
  QTest::mouseClick(w.checkShowAll, Qt::LeftButton, Qt::NoModifier, QPoint(8, w.checkShowAll->height() / 2));
  QVERIFY(w.checkShowAll->isChecked());
  QCOMPARE(w.stBarStandard[1]->text(), QStringLiteral("3 Einträge"));
  // With the entry of a week ago: 90 + 30 + 60 = 180 min = 3,00 h, billable 60 + 30 + 60 = 150 min
  // = 2,50 h. The week label stays at 2,25, as that entry lies in another week.
  QCOMPARE(w.stBarStandard[2]->text(), QStringLiteral("Summe: 3,00 Std. (abrechenbar: 2,50 Std.)"));
  QCOMPARE(w.lblWoche->text(), QStringLiteral("Woche: 2,25 Std."));
}

void TestTotalsWindow::stopwatchGroupAfterProgram() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QCOMPARE(w.mBtnStopwatch->text(), QStringLiteral("Stoppuhr starten"));
  QCOMPARE(w.mBtnStopwatch->accessibleName(), QStringLiteral("Stoppuhr starten"));
  QVERIFY(!w.mBtnStopwatch->icon().isNull());
  QCOMPARE(w.mBtnStopwatch->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QCOMPARE(w.mBtnStopwatch->parentWidget()->parentWidget(), w.AdvToolBarPager1->widget(1));
  auto* caption = w.findChild<QLabel*>(QStringLiteral("grpStopwatchCaption"));
  QVERIFY(caption);
  QCOMPARE(caption->text(), QStringLiteral("Stoppuhr"));
  // The stopwatch group lies to the right of AdvGlowButton2, compared in the window's coordinates.
  QVERIFY(w.mBtnStopwatch->mapTo(&w, QPoint()).x() > w.AdvGlowButton2->mapTo(&w, QPoint()).x());
  // Both captions fit without the ribbon moving.
  const int width = w.mBtnStopwatch->width();
  // The caption changes to the longer "anhalten" text; the width taken before the click must not
  // change, and the new text must still fit.
  QTest::mouseClick(w.mBtnStopwatch, Qt::LeftButton);
  QCOMPARE(w.mBtnStopwatch->text(), QStringLiteral("Stoppuhr anhalten"));
  QTest::qWait(20);
  QCOMPARE(w.mBtnStopwatch->width(), width);
  QVERIFY(w.mBtnStopwatch->sizeHint().width() <= width);
}

// Started by the ribbon button, stopped by Ctrl+T: a new entry with the minutes.
void TestTotalsWindow::stopwatchByButtonAndKeyboard() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QVERIFY(w.stBarStandard[3]->text().isEmpty());
  QTest::mouseClick(w.mBtnStopwatch, Qt::LeftButton);
  QCOMPARE(w.mBtnStopwatch->text(), QStringLiteral("Stoppuhr anhalten"));
  QCOMPARE(w.mBtnStopwatch->accessibleName(), QStringLiteral("Stoppuhr anhalten"));
  QVERIFY(Stopwatch::ParseStored(StoredStart(f)).has_value());
  QCOMPARE(w.stBarStandard[3]->text(), QStringLiteral("0:00:00"));
  QVERIFY(w.stopwatchTimer().isActive());
  // The panel follows the clock (a busy machine may skip a second).
  QTRY_VERIFY_WITH_TIMEOUT(w.stBarStandard[3]->text() != QStringLiteral("0:00:00"), 5000);
  // After the first change the panel shows between one and nine seconds.
  QVERIFY2(QRegularExpression(QStringLiteral("^0:00:0[1-9]$")).match(w.stBarStandard[3]->text()).hasMatch(),
           qPrintable(w.stBarStandard[3]->text()));
  QVERIFY(w.stBarStandard[3]->sizeHint().width() <= w.stBarStandard[3]->width());

  // Stopped after a few seconds, the entry gets 1 minute, not 0, in both time fields, and the
  // focus moves on to the project.
  QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(w.mBtnStopwatch->text(), QStringLiteral("Stoppuhr starten"));
  QCOMPARE(w.mBtnStopwatch->accessibleName(), QStringLiteral("Stoppuhr starten"));
  QVERIFY(!w.stopwatchTimer().isActive());
  QVERIFY(w.stBarStandard[3]->text().isEmpty());
  QCOMPARE(StoredStart(f), QString());
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
  QCOMPARE(w.edtReal->text(), QStringLiteral("1"));
  QCOMPARE(w.edtInvoiced->text(), QStringLiteral("1"));
  QCOMPARE(Focused(), w.cboxProject);
  QCOMPARE(f.prompter.shown.size(), 0);

  // The rest is typed as usual and saved.
  QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Meier GmbH"));
  QTest::keyClick(w.cboxProject->lineEdit(), Qt::Key_Tab);
  QTest::mouseClick(w.btnSave, Qt::LeftButton);
  QCOMPARE(f.db.scalar(QStringLiteral("SELECT real_time || '/' || invoice_time || '/' || project_id FROM "
                                      "tblTimeEntries"))
               .toString(),
           QStringLiteral("1/1/1"));
}

// The minutes replace what is being typed into "Zeit:"; no refusal, no box.
void TestTotalsWindow::stopWhileTypingTheTime() {
  WindowFixture f;
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  // The first Ctrl+T starts the stopwatch before Ctrl+N opens a new entry; the Ctrl+T typed into
  // the field below stops it.
  QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(Focused(), w.edtReal);
  QTest::keyClicks(w.edtReal, QStringLiteral("2222"));
  // The scripted prompter answers yes to the question whether to replace the typed time.
  f.prompter.answers = {true};
  QTest::keyClick(w.edtReal, Qt::Key_T, Qt::ControlModifier);
  // A time typed in is replaced only after a question.
  QCOMPARE(f.prompter.texts(),
           QStringList{QStringLiteral("Die Zeit des Zeiteintrags (2222 Min.) durch die Stoppuhr (1 Min.) ersetzen?")});
  // Cleared so the checks below show that nothing else came, such as a refusal of 2222, which is
  // above the 1440 limit, once the focus left the field.
  f.prompter.clear();
  QCOMPARE(w.edtReal->text(), QStringLiteral("1"));
  QCOMPARE(w.edtInvoiced->text(), QStringLiteral("1"));
  QCOMPARE(w.workspace().intRealTime, 1);
  QCOMPARE(Focused(), w.cboxProject);
  // Gives queued focus changes time to run before the focus is checked again.
  QTest::qWait(20);
  QCOMPARE(Focused(), w.cboxProject);
  QCOMPARE(f.prompter.shown.size(), 0);
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
}

void TestTotalsWindow::resumesStoredStart() {
  WindowFixture f;
  // Started 90 minutes and 5 seconds ago: the panel shows 1:30:0x, and stopping gives 91 minutes,
  // the started minute counted in full.
  const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-(90 * 60 + 5));
  f.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue) VALUES ('stopwatch', '%1')")
                .arg(Stopwatch::StoredText(start)));
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QCOMPARE(w.mBtnStopwatch->text(), QStringLiteral("Stoppuhr anhalten"));
  QCOMPARE(w.mBtnStopwatch->accessibleName(), QStringLiteral("Stoppuhr anhalten"));
  QVERIFY(w.stBarStandard[3]->text().startsWith(QStringLiteral("1:30:0")));
  QVERIFY(w.stopwatchTimer().isActive());
  QCOMPARE(f.prompter.shown.size(), 0);
  QTest::mouseClick(w.mBtnStopwatch, Qt::LeftButton);
  QCOMPARE(w.edtReal->text(), QStringLiteral("91"));
}

void TestTotalsWindow::clearsGarbageStartWithBox() {
  WindowFixture f;
  // A stored start that cannot be parsed: the start shows one info box, clears the stored value
  // and leaves the stopwatch stopped.
  f.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue) VALUES ('stopwatch', 'morgen früh')"));
  QVERIFY(f.start());
  QTRY_COMPARE(f.prompter.texts(ScriptedPrompter::Kind::Info).size(), 1);
  QVERIFY(f.prompter.texts(ScriptedPrompter::Kind::Info).first().contains(QStringLiteral("kein gültiger Zeitpunkt")));
  QCOMPARE(f.window.mBtnStopwatch->text(), QStringLiteral("Stoppuhr starten"));
  QCOMPARE(StoredStart(f), QString());
}

QTEST_MAIN(TestTotalsWindow)
#include "tst_totalswindow.moc"
