#include <QTest>

#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

const QString kSelect = QStringLiteral("Zeiteintrag auswählen!");
const QString kNoCopy =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nKopieren nicht möglich!");
const QString kGone = QStringLiteral("Zeiteintrag kann nicht kopiert werden!");

const QString kColumns = QStringLiteral(
    "project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, invoice_time, time, "
    "str_real_time, str_invoice_time, locked, import_yn");

QVariantList Stored(TempDatabase& db, qint64 id) {
  const auto rows = db.rows(QStringLiteral("SELECT %1 FROM tblTimeEntries WHERE id = %2").arg(kColumns).arg(id));
  return rows.isEmpty() ? QVariantList() : rows.first();
}

}  // namespace

class EntryCopyTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }
  void init();
  void cleanup() { bench.reset(); }

  void copyFillsFormAndSavesNewRow();
  void refusals_data();
  void refusals();
  void missingCaseFileLeavesNoChoice();
  void cancelledCopyStoresNothing();

 private:
  std::unique_ptr<Workbench> bench;
  qint64 original = 0;
  // Shows the list of all days and selects the row of the original entry.
  void selectOriginal() {
    bench->view.showAll = true;
    bench->ws.RefreshEntryList();
    bench->view.selectedRow = -1;
    for (int i = 0; i < bench->ws.lvTimeEntries.count(); ++i)
      if (bench->ws.lvTimeEntries.id(i) == original) bench->view.selectedRow = i;
    QVERIFY(bench->view.selectedRow >= 0);
  }
};

void EntryCopyTest::init() {
  bench = std::make_unique<Workbench>();
  bench->seedMasterData();
  // Project 13 with two files of its own, so that the copy must load them.
  bench->db.exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                     "(30,13,'S-1','Kauf'),(31,13,'S-2','Miete')"));
  bench->db.exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (6,'Schriftsatz')"));
  bench->ws.LoadActivities();
  bench->db.exec(QStringLiteral("INSERT INTO tblTimeEntries (%1) VALUES (13, 31, 3, 6, 'Klage entworfen\r\nfür "
                                "O''Brien', 'Frist beachten', 90, 60, '2012-11-05', '1,5', '60', 1, 0)")
                     .arg(kColumns));
  original = bench->db.scalar(QStringLiteral("SELECT max(id) FROM tblTimeEntries")).toLongLong();
  bench->ws.dtDatum = QDate(2012, 11, 9);
}

// The copy is a new entry (mode 1) whose form holds every value of the copied
// entry; saved, it is a second row under the selected day.
void EntryCopyTest::copyFillsFormAndSavesNewRow() {
  selectOriginal();
  Workbench& b = *bench;
  b.ws.intEntryID = original;
  b.ws.intRealTime = 5;
  b.view.texts[FormField::memoNote] = QStringLiteral("alt");
  b.view.focused = FormField::memoNote;
  b.view.ribbonPage = 0;

  QVERIFY(b.run([&] { b.ws.EntryCopyClick(); }));
  QVERIFY(b.prompter.shown.isEmpty());

  // Started as "Neu" starts an entry.
  QCOMPARE(b.ws.intModus, int(wmNew));
  QCOMPARE(b.view.modeLabel, QStringLiteral("NEU"));
  QCOMPARE(b.ws.intEntryID, qint64(-1));
  QCOMPARE(b.view.ribbonPage, 1);
  QCOMPARE(b.view.focused, FormField::edtReal);
  QCOMPARE(b.view.enabled[ModeCommand::New], false);
  QCOMPARE(b.view.enabled[ModeCommand::Save], true);
  // The form and the minutes of the copied entry.
  QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("1,5"));
  QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("60"));
  QCOMPARE(b.ws.intRealTime, 90);
  QCOMPARE(b.ws.intInvoicedTime, 60);
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("Klage entworfen\r\nfür O'Brien"));
  QCOMPARE(b.view.texts[FormField::memoNote], QStringLiteral("Frist beachten"));
  QCOMPARE(b.ws.ChosenId(FormField::cboxProject), qint64(13));
  QCOMPARE(b.ws.clboxFiles.count(), 2);  // the files of project 13
  QCOMPARE(b.ws.clboxFiles.idText(0), QStringLiteral("30"));
  QCOMPARE(b.ws.ChosenId(FormField::cboxFile), qint64(31));
  QCOMPARE(b.ws.ChosenId(FormField::cboxPracticeGroup), qint64(3));
  QCOMPARE(b.ws.ChosenId(FormField::cboxActivity), qint64(6));
  // The day stays the selected one.
  QCOMPARE(b.ws.dtDatum, QDate(2012, 11, 9));
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries")).toInt(), 1);

  const QVariantList before = Stored(b.db, original);
  b.ws.actSaveExecute();
  QVERIFY(b.prompter.shown.isEmpty());
  QCOMPARE(b.ws.intModus, int(wmShow));
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries")).toInt(), 2);
  const qint64 copy = b.db.scalar(QStringLiteral("SELECT max(id) FROM tblTimeEntries")).toLongLong();
  QVERIFY(copy != original);
  QCOMPARE(Stored(b.db, original), before);
  QVariantList expected = before;
  expected[8] = QStringLiteral("2012-11-09");  // time
  expected[11] = 0;                            // not locked: a new entry
  QCOMPARE(Stored(b.db, copy), expected);
}

void EntryCopyTest::refusals_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("select");
  QTest::addColumn<bool>("deleteFirst");
  QTest::addColumn<QString>("message");
  QTest::newRow("nothing selected") << 3 << false << false << kSelect;
  QTest::newRow("nothing selected in mode 2") << 2 << false << false << kSelect;
  QTest::newRow("mode 1") << 1 << true << false << kNoCopy;
  QTest::newRow("mode 2") << 2 << true << false << kNoCopy;
  QTest::newRow("entry deleted since the list was made") << 3 << true << true << kGone;
}

// A refused copy shows its command error and leaves mode, form and minutes.
void EntryCopyTest::refusals() {
  QFETCH(int, mode);
  QFETCH(bool, select);
  QFETCH(bool, deleteFirst);
  QFETCH(QString, message);
  selectOriginal();
  Workbench& b = *bench;
  if (!select) b.view.selectedRow = -1;
  if (deleteFirst) b.db.exec(QStringLiteral("DELETE FROM tblTimeEntries WHERE id = %1").arg(original));
  b.ws.intModus = mode;
  b.ws.intEntryID = 77;
  b.ws.intRealTime = 15;
  b.view.texts[FormField::edtReal] = QStringLiteral("15");
  b.view.texts[FormField::memoActivity] = QStringLiteral("halb fertig");
  b.view.indexes[FormField::cboxActivity] = 1;
  const auto texts = b.view.texts;
  const auto indexes = b.view.indexes;

  QVERIFY(!b.run([&] { b.ws.EntryCopyClick(); }));
  QCOMPARE(b.prompter.texts(Kind::CommandError), QStringList{message});
  QCOMPARE(b.prompter.shown.size(), 1);
  QCOMPARE(b.ws.intModus, mode);
  QCOMPARE(b.ws.intEntryID, qint64(77));
  QCOMPARE(b.ws.intRealTime, 15);
  QCOMPARE(b.view.texts, texts);
  QCOMPARE(b.view.indexes, indexes);
}

// The case file of the copied entry was removed by a download after the list
// was made: the case-file chooser has no choice, the rest is copied.
void EntryCopyTest::missingCaseFileLeavesNoChoice() {
  selectOriginal();
  Workbench& b = *bench;
  b.db.exec(QStringLiteral("DELETE FROM tblFiles WHERE id = 31"));
  QVERIFY(b.run([&] { b.ws.EntryCopyClick(); }));
  QCOMPARE(b.ws.clboxFiles.count(), 1);
  QCOMPARE(b.view.indexes[FormField::cboxFile], -1);
  QCOMPARE(b.ws.ChosenId(FormField::cboxFile), qint64(-1));
  QCOMPARE(b.ws.ChosenId(FormField::cboxProject), qint64(13));
  QCOMPARE(b.ws.ChosenId(FormField::cboxActivity), qint64(6));
  QCOMPARE(b.view.texts[FormField::edtReal], QStringLiteral("1,5"));
}

// A copy is stored only by Save: Cancel leaves the database as it was.
void EntryCopyTest::cancelledCopyStoresNothing() {
  selectOriginal();
  Workbench& b = *bench;
  QVERIFY(b.run([&] { b.ws.EntryCopyClick(); }));
  b.ws.actCancelExecute();
  QCOMPARE(b.ws.intModus, int(wmShow));
  QCOMPARE(b.ws.intRealTime, 0);
  QCOMPARE(b.view.texts[FormField::memoActivity], QString());
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT count(*) FROM tblTimeEntries")).toInt(), 1);
}

QTEST_MAIN(EntryCopyTest)
#include "tst_entrycopy.moc"
