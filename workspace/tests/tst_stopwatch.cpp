/*
 * Tests a stopwatch that keeps its start time in a "stopwatch" row of tblConfig and turns the
 * elapsed time into the working minutes of the time-entry form. Bench pairs a seeded Workbench
 * with a FakeClock that the tests move by hand, so elapsed times are exact. The Stopwatch reads
 * that clock and acts through the workspace, the fake view and the scripted prompter. The tests
 * cover rounding and the 24-hour cap, the running display, how a stop acts in show, edit and new
 * mode, and the confirm question before a time is replaced. They also cover failed writes of the
 * row and Resume reading a stored start back after the workspace and connection are rebuilt.
 */
#include <QTest>
#include <memory>

#include "workspace/stopwatch.h"
#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Info expected when more than 24 hours have run; 1440 is 24 × 60.
const QString kCapped =
    QStringLiteral("Die Stoppuhr lief länger als 24 Stunden!\r\nEs wurden 1440 Minuten übernommen.");
// Info expected when Resume finds a stored start it cannot read; the row is then emptied.
const QString kInvalid = QStringLiteral(
    "Der gespeicherte Start der Stoppuhr ist kein gültiger Zeitpunkt!\r\nDie Stoppuhr wurde zurückgesetzt.");
// Info expected when the stored start is later than the clock's time; that row is emptied too.
const QString kFuture =
    QStringLiteral("Der gespeicherte Start der Stoppuhr liegt in der Zukunft!\r\nDie Stoppuhr wurde zurückgesetzt.");

struct FakeClock : IClock {
  // 09:15:00 UTC is the start written as "2026-12-11T09:15:00.000Z" in the tests below.
  QDateTime now = QDateTime(QDate(2026, 12, 11), QTime(9, 15, 0), Qt::UTC);
  QDateTime currentUtc() const override { return now; }
  // A negative ms sets the clock back, as clockSetBack does.
  void advanceMs(qint64 ms) { now = now.addMSecs(ms); }
};

// A workspace with master data, a fake clock and its stopwatch.
struct Bench : Workbench {
  FakeClock clock;
  // Declared after clock, so clock is built first. ws comes from the Workbench base, which is
  // built before both.
  Stopwatch watch{ws, clock};
  Bench() { seedMasterData(); }

  // The values of the rows "stopwatch" of tblConfig.
  QStringList stored() {
    QStringList out;
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'stopwatch' ORDER BY id")))
      out << row.value(0).toString();
    return out;
  }
};

}  // namespace

class StopwatchTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  void minutes_data();
  void minutes();
  void elapsedText();
  void clockSetBack();
  void stopInShowModeStartsNewEntry();
  void stopInEditModeReplacesWorkingTime();
  void stopInNewModeKeepsTypedForm();
  void stopAsksBeforeReplacingTime_data();
  void stopAsksBeforeReplacingTime();
  void rowIsInsertedOnceAndEmptied();
  void startFailsWhenRowCannotBeWritten();
  void stopFailsWhenRowCannotBeWritten();
  void survivesNewWorkspace();
  void storedValue_data();
  void storedValue();
};

// Minutes round up, with at least 1: 0 ms gives 1, 60000 ms gives 1, 60001 ms gives 2. Exactly 24
// h (86,400,000 ms) is 1440 without the cap message; one second more is capped at 1440 with
// kCapped.
void StopwatchTest::minutes_data() {
  QTest::addColumn<qint64>("elapsedMs");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<bool>("capped");
  QTest::newRow("0 s") << qint64(0) << 1 << false;
  QTest::newRow("1 ms") << qint64(1) << 1 << false;
  QTest::newRow("60 s") << qint64(60000) << 1 << false;
  QTest::newRow("60.001 s") << qint64(60001) << 2 << false;
  QTest::newRow("61 s") << qint64(61000) << 2 << false;
  QTest::newRow("90 min") << qint64(90 * 60000) << 90 << false;
  QTest::newRow("24 h") << qint64(24 * 3600000) << 1440 << false;
  QTest::newRow("24 h 1 s") << qint64(24 * 3600000 + 1000) << 1440 << true;
  QTest::newRow("25 h") << qint64(25 * 3600000) << 1440 << true;
}

// Through the whole command: start, the clock moves on, stop in mode 3.
void StopwatchTest::minutes() {
  QFETCH(qint64, elapsedMs);
  QFETCH(int, minutes);
  QFETCH(bool, capped);
  Bench b;
  // The same command starts the stopwatch here and stops it the second time.
  b.watch.actStopwatchExecute();
  QVERIFY(b.watch.isRunning());
  b.clock.advanceMs(elapsedMs);
  b.watch.actStopwatchExecute();
  QVERIFY(!b.watch.isRunning());
  QCOMPARE(b.ws.intRealTime, minutes);
  QCOMPARE(b.view.texts[FormField::edtReal], QString::number(minutes));
  QCOMPARE(b.prompter.texts(Kind::Info), capped ? QStringList{kCapped} : QStringList{});
  QCOMPARE(b.prompter.texts(Kind::Error), QStringList{});
}

void StopwatchTest::elapsedText() {
  Bench b;
  QCOMPARE(b.view.stopwatchText, QString());
  b.watch.Start();
  QVERIFY(b.view.stopwatchRunning);
  QCOMPARE(b.view.stopwatchText, QStringLiteral("0:00:00"));
  // 3,723,999 ms is 1 h 2 min 3.999 s. The display drops the fraction, giving "1:02:03".
  b.clock.advanceMs(3600000 + 2 * 60000 + 3999);
  b.watch.Tick();
  QCOMPARE(b.view.stopwatchText, QStringLiteral("1:02:03"));
  b.clock.advanceMs(24 * 3600000);
  b.watch.Tick();
  // The hours go on past 24 and do not wrap.
  QCOMPARE(b.view.stopwatchText, QStringLiteral("25:02:03"));
  b.watch.Stop();
  QVERIFY(!b.view.stopwatchRunning);
  QCOMPARE(b.view.stopwatchText, QString());
}

void StopwatchTest::clockSetBack() {
  Bench b;
  b.watch.Start();
  b.clock.advanceMs(-10 * 60000);
  // With the clock 10 minutes behind the start, the elapsed time is held at 0.
  QCOMPARE(b.watch.elapsedMs(), qint64(0));
  b.watch.Tick();
  QCOMPARE(b.view.stopwatchText, QStringLiteral("0:00:00"));
  b.watch.Stop();
  // Even then a stop gives the minimum of 1 minute.
  QCOMPARE(b.ws.intRealTime, 1);
}

// Stopping while only showing starts a new entry as "Neu" does and accepts the
// minutes as if typed into "Zeit:" and left.
void StopwatchTest::stopInShowModeStartsNewEntry() {
  Bench b;
  const qint64 id = b.db.insertEntry(12, 7, 3, 5, QStringLiteral("Beratung"), 90, QStringLiteral("2012-11-05"));
  b.ws.dtDatum = QDate(2012, 11, 5);
  b.ws.RefreshEntryList();
  b.view.selectedRow = 0;
  QVERIFY(b.run([&] { b.ws.lvTimeEntriesClick(); }));
  QCOMPARE(b.ws.intEntryID, id);
  // Set to 0 so that the switch to page 1 can be seen.
  b.view.ribbonPage = 0;

  b.watch.Start();
  // 61 s rounds up to 2 minutes.
  b.clock.advanceMs(61000);
  b.watch.Stop();
  QCOMPARE(b.ws.intModus, int(wmNew));
  QCOMPARE(b.view.modeLabel, QStringLiteral("NEU"));
  QCOMPARE(b.ws.intEntryID, qint64(-1));
  QCOMPARE(b.view.ribbonPage, 1);
  QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("2"));
  QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("2"));
  QCOMPARE(b.ws.intRealTime, 2);
  QCOMPARE(b.ws.intInvoicedTime, 2);
  QCOMPARE(b.view.texts[FormField::memoActivity], QString());
  QCOMPARE(b.view.indexes[FormField::cboxProject], -1);
  // The new form is empty, so focus goes to the project chooser.
  QCOMPARE(b.view.focused, FormField::cboxProject);

  b.ws.actSaveExecute();
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT real_time || '/' || invoice_time || '/' || str_real_time FROM "
                                      "tblTimeEntries WHERE id <> %1")
                           .arg(id))
               .toString(),
           QStringLiteral("2/2/2"));
}

// Stopping while an entry is edited replaces its working time; the billable
// time follows, and the rest of the form stays.
void StopwatchTest::stopInEditModeReplacesWorkingTime() {
  Bench b;
  const qint64 id = b.db.insertEntry(12, 7, 3, 5, QStringLiteral("Beratung"), 90, QStringLiteral("2012-11-05"));
  // The billable time is made to differ from the 90 working minutes, so that it can be seen to
  // follow the stopwatch.
  b.db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = 60, str_invoice_time = '60'"));
  b.ws.dtDatum = QDate(2012, 11, 5);
  b.ws.RefreshEntryList();
  b.view.selectedRow = 0;
  QVERIFY(b.run([&] { b.ws.lvTimeEntriesClick(); }));
  b.ws.actSetEditExecute();
  QCOMPARE(b.ws.intInvoicedTime, 60);

  b.watch.Start();
  // 29 min 30 s rounds up to 30 minutes.
  b.clock.advanceMs(29 * 60000 + 30000);
  b.prompter.answers = {true};
  b.watch.Stop();
  QCOMPARE(b.prompter.texts(Kind::Confirm),
           QStringList{QStringLiteral("Die Zeit des Zeiteintrags (90 Min.) durch die Stoppuhr (30 Min.) ersetzen?")});
  QCOMPARE(b.ws.intModus, int(wmEdit));
  QCOMPARE(b.ws.intEntryID, id);
  QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("30"));
  QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("30"));
  QCOMPARE(b.ws.intRealTime, 30);
  QCOMPARE(b.ws.intInvoicedTime, 30);
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Beratung"));
  QCOMPARE(b.view.focused, FormField::memoActivity);

  b.ws.actSaveExecute();
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT real_time || '/' || invoice_time || '/' || activity FROM "
                                      "tblTimeEntries WHERE id = %1")
                           .arg(id))
               .toString(),
           QStringLiteral("30/30/Beratung"));
}

void StopwatchTest::stopInNewModeKeepsTypedForm() {
  Bench b;
  b.ws.actNewExecute();
  // A project and a description typed into the new form must survive the stop.
  b.choose(FormField::cboxProject, 13);
  b.view.texts[FormField::memoActivity] = QStringLiteral("Telefonat");
  b.watch.Start();
  b.clock.advanceMs(5 * 60000);
  b.watch.Stop();
  QCOMPARE(b.ws.intModus, int(wmNew));
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Telefonat"));
  QCOMPARE(b.ws.ChosenId(FormField::cboxProject), qint64(13));
  QCOMPARE(b.ws.intRealTime, 5);
  QCOMPARE(b.ws.intInvoicedTime, 5);
  // No confirm question was expected here: edtReal was empty (see the data rows below).
  QCOMPARE(b.view.focused, FormField::memoActivity);
}

void StopwatchTest::stopAsksBeforeReplacingTime_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("typed");
  // Rows whose working time is empty or "0" expect no question.
  QTest::addColumn<QString>("question");  // empty: none
  QTest::newRow("edit") << "edit"
                        << ""
                        << "Die Zeit des Zeiteintrags (120 Min.) durch die Stoppuhr (5 Min.) ersetzen?";
  // "1,5" is read as hours with the German decimal comma: 1.5 h is 90 min.
  QTest::newRow("edit, typed hours") << "edit"
                                     << "1,5"
                                     << "Die Zeit des Zeiteintrags (90 Min.) durch die Stoppuhr (5 Min.) ersetzen?";
  QTest::newRow("new, minutes typed") << "new"
                                      << "15"
                                      << "Die Zeit des Zeiteintrags (15 Min.) durch die Stoppuhr (5 Min.) ersetzen?";
  QTest::newRow("new, nothing typed") << "new"
                                      << ""
                                      << "";
  QTest::newRow("new, 0 typed") << "new"
                                << "0"
                                << "";
}

// "Nein" leaves the form and the running stopwatch as if it had not been stopped.
void StopwatchTest::stopAsksBeforeReplacingTime() {
  QFETCH(QString, mode);
  QFETCH(QString, typed);
  QFETCH(QString, question);
  Bench b;
  b.db.insertEntry(12, 7, 3, 5, QStringLiteral("Beratung"), 120, QStringLiteral("2012-11-05"));
  b.ws.dtDatum = QDate(2012, 11, 5);
  b.ws.RefreshEntryList();
  b.view.selectedRow = 0;
  QVERIFY(b.run([&] { b.ws.lvTimeEntriesClick(); }));
  if (mode == QLatin1String("edit"))
    b.ws.actSetEditExecute();
  else
    b.ws.actNewExecute();
  // Typed text replaces what the form shows for the working time.
  if (!typed.isEmpty()) b.view.texts[FormField::edtReal] = typed;
  b.watch.Start();
  // Kept so that a "Nein" can be shown to leave the stored start untouched.
  const QStringList row = b.stored();
  b.clock.advanceMs(5 * 60000);
  const QMap<FormField, QString> texts = b.view.texts;
  b.prompter.answers = {false};
  b.watch.Stop();
  QCOMPARE(b.prompter.texts(Kind::Confirm), question.isEmpty() ? QStringList() : QStringList{question});
  // Without a question the stop goes through at once with 5 minutes.
  if (question.isEmpty()) {
    QVERIFY(!b.watch.isRunning());
    QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("5"));
    return;
  }
  QVERIFY(b.watch.isRunning());
  QVERIFY(b.view.stopwatchRunning);
  QCOMPARE(b.stored(), row);
  QCOMPARE(b.view.texts, texts);
  // Stopped again later and answered "Ja", the stopwatch's time goes in.
  b.clock.advanceMs(60000);
  b.prompter.answers = {true};
  b.watch.Stop();
  QVERIFY(!b.watch.isRunning());
  // One more minute after the first stop gives 6.
  QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("6"));
}

void StopwatchTest::rowIsInsertedOnceAndEmptied() {
  Bench b;
  QCOMPARE(b.stored(), QStringList{});
  b.watch.Start();
  // The start is stored as ISO text in UTC with milliseconds.
  QCOMPARE(b.stored(), QStringList{QStringLiteral("2026-12-11T09:15:00.000Z")});
  b.watch.Stop();
  // Stop empties the value and keeps the row.
  QCOMPARE(b.stored(), QStringList{QString()});
  b.clock.advanceMs(1500);
  b.watch.Start();
  // The next start reuses that same row, so there is still one row, now 1.5 s later.
  QCOMPARE(b.stored(), QStringList{QStringLiteral("2026-12-11T09:15:01.500Z")});
  // The other configuration rows are untouched.
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblConfig WHERE fielddesc IN ('url', 'authkey')")).toInt(),
           2);
}

void StopwatchTest::startFailsWhenRowCannotBeWritten() {
  Bench b;
  // The trigger aborts every insert into tblConfig, so Start cannot create its row.
  b.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblConfig BEGIN SELECT RAISE(ABORT, 'nein'); END"));
  b.watch.actStopwatchExecute();
  QVERIFY(!b.watch.isRunning());
  QVERIFY(!b.view.stopwatchRunning);
  QCOMPARE(b.prompter.texts(Kind::Error), QStringList{QStringLiteral("Stoppuhr konnte nicht gestartet werden!")});
  QCOMPARE(b.stored(), QStringList{});
}

// When the start cannot be emptied it stays stored, so the stopwatch goes on.
void StopwatchTest::stopFailsWhenRowCannotBeWritten() {
  Bench b;
  b.watch.Start();
  // From here on every update of tblConfig aborts, so Stop cannot empty the row.
  b.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tblConfig BEGIN SELECT RAISE(ABORT, 'nein'); END"));
  b.clock.advanceMs(60000);
  b.watch.actStopwatchExecute();
  QVERIFY(b.watch.isRunning());
  QVERIFY(b.view.stopwatchRunning);
  QCOMPARE(b.prompter.texts(Kind::Error), QStringList{QStringLiteral("Stoppuhr konnte nicht angehalten werden!")});
  // The failed stop must not start a new entry; the mode stays show.
  QCOMPARE(b.ws.intModus, int(wmShow));
  QCOMPARE(b.stored(), QStringList{QStringLiteral("2026-12-11T09:15:00.000Z")});
}

// Start, let the workspace and the connection go, open the file again.
void StopwatchTest::survivesNewWorkspace() {
  TempDatabase db;
  FakeClock clock;
  QDateTime started;
  {
    FakeMainView view;
    ScriptedPrompter prompter;
    TimeWorkspace ws(db.dm(), prompter, view);
    Stopwatch watch(ws, clock);
    // Without a stored row, Resume leaves the stopwatch stopped.
    watch.Resume();
    QVERIFY(!watch.isRunning());
    clock.advanceMs(123);
    watch.Start();
    // This is 09:15:00.123, because of the 123 ms move above.
    started = watch.startedAt();
  }
  // The connection is closed, and a new TDataModuleMain opens the same file below.
  db.dm().Close();
  clock.advanceMs(2 * 3600000);

  TDataModuleMain dm;
  dm.Open(db.path());
  FakeMainView view;
  ScriptedPrompter prompter;
  TimeWorkspace ws(dm, prompter, view);
  Stopwatch watch(ws, clock);
  watch.Resume();
  QVERIFY(watch.isRunning());
  QCOMPARE(watch.startedAt(), started);
  QVERIFY(view.stopwatchRunning);
  // Two hours after the start, the display shows them at once after Resume.
  QCOMPARE(view.stopwatchText, QStringLiteral("2:00:00"));
  QCOMPARE(prompter.shown.size(), 0);
  watch.Stop();
  // 2 h is 120 minutes.
  QCOMPARE(ws.intRealTime, 120);

  // The stop emptied the row, so a further stopwatch finds no start and shows no message.
  Stopwatch again(ws, clock);
  again.Resume();
  QVERIFY(!again.isRunning());
  QCOMPARE(prompter.texts(Kind::Info), QStringList{});
}

// Accepted starts are ISO texts with Z or an offset, turned into UTC: 09:00:00.250+01:00 gives
// 08:00:00.250 UTC. The clock's own time is accepted, one second later is refused, and texts
// without a zone or time, month 13 or free text are invalid.
void StopwatchTest::storedValue_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("running");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QDateTime>("start");
  const QDateTime none;
  QTest::newRow("empty") << QString() << false << QString() << none;
  QTest::newRow("utc") << QStringLiteral("2026-12-11T08:00:00Z") << true << QString()
                       << QDateTime(QDate(2026, 12, 11), QTime(8, 0), Qt::UTC);
  QTest::newRow("offset") << QStringLiteral("2026-12-11T09:00:00.250+01:00") << true << QString()
                          << QDateTime(QDate(2026, 12, 11), QTime(8, 0, 0, 250), Qt::UTC);
  QTest::newRow("now") << QStringLiteral("2026-12-11T09:15:00Z") << true << QString()
                       << QDateTime(QDate(2026, 12, 11), QTime(9, 15), Qt::UTC);
  QTest::newRow("future") << QStringLiteral("2026-12-11T09:15:01Z") << false << kFuture << none;
  QTest::newRow("far future") << QStringLiteral("2099-01-01T00:00:00Z") << false << kFuture << none;
  QTest::newRow("garbage") << QStringLiteral("gestern") << false << kInvalid << none;
  QTest::newRow("no zone") << QStringLiteral("2026-12-11T08:00:00") << false << kInvalid << none;
  QTest::newRow("date only") << QStringLiteral("2026-12-11") << false << kInvalid << none;
  QTest::newRow("month 13") << QStringLiteral("2026-13-11T08:00:00Z") << false << kInvalid << none;
  QTest::newRow("quote") << QStringLiteral("'; DROP TABLE tblConfig; --") << false << kInvalid << none;
}

void StopwatchTest::storedValue() {
  QFETCH(QString, value);
  QFETCH(bool, running);
  QFETCH(QString, message);
  QFETCH(QDateTime, start);
  Bench b;
  // SqlText builds the SQL literal. In the quote row the table must survive, and the text must be
  // read as an invalid start.
  b.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES ('stopwatch', %1, "
                           "'string')")
                .arg(SqlText(value)));
  b.watch.Resume();
  QCOMPARE(b.watch.isRunning(), running);
  QCOMPARE(b.view.stopwatchRunning, running);
  QCOMPARE(b.watch.startedAt(), start);
  QCOMPARE(b.prompter.texts(Kind::Info), message.isEmpty() ? QStringList{} : QStringList{message});
  // A value that was refused is emptied; a good one is kept.
  QCOMPARE(b.stored(), QStringList{message.isEmpty() ? value : QString()});
}

// Supplies main() without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(StopwatchTest)
#include "tst_stopwatch.moc"
