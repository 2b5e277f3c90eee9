/*
 * Checks that the list's tooltip for an entry names exactly what keeps the upload from sending it.
 * IncompleteText turns a set of gap flags into the German tooltip text. The second test stores
 * entries with raw SQL values and lists them in show-all mode. It then compares the ids whose
 * tooltip is empty with the ids the upload's selection statement returns.
 */
#include <QSet>
#include <QTest>

#include "workspace/tests/wsfixture.h"
#include "workspace/uploadready.h"

using namespace kairon;
using namespace kairon::test;

// What the upload needs of an entry: the list's tooltips say what an entry
// misses by the same conditions the upload's selection puts on it.
class UploadReadyTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  void incompleteText_data();
  void incompleteText();
  void listedRowsAgreeWithUpload_data();
  void listedRowsAgreeWithUpload();
};

void UploadReadyTest::incompleteText_data() {
  // The lock alone yields no text here, since only time and field gaps are named. A missing time
  // comes first, then after "; " the missing fields in form order, with "fehlt" for one field and
  // "fehlen" for several.
  QTest::addColumn<int>("gaps");
  QTest::addColumn<QString>("text");
  QTest::newRow("nothing missing") << 0 << QString();
  QTest::newRow("only the lock") << int(gapLocked) << QString();
  QTest::newRow("no time") << int(gapTime) << QStringLiteral("Unvollständig: keine Zeit erfasst");
  QTest::newRow("one field") << int(gapFile) << QStringLiteral("Unvollständig: Akte fehlt");
  QTest::newRow("two fields") << int(gapProject | gapFile)
                              << QStringLiteral("Unvollständig: Mandat/Mandant, Akte fehlen");
  QTest::newRow("all, in the order of the form")
      << int(gapDescription | gapActivity | gapPracticeGroup | gapFile | gapProject | gapTime | gapLocked)
      << QStringLiteral(
             "Unvollständig: keine Zeit erfasst; Mandat/Mandant, Akte, Practice Group, Aktivität, Tätigkeit fehlen");
  QTest::newRow("no time and a description")
      << int(gapTime | gapDescription) << QStringLiteral("Unvollständig: keine Zeit erfasst; Tätigkeit fehlt");
}

void UploadReadyTest::incompleteText() {
  QFETCH(int, gaps);
  QFETCH(QString, text);
  // The int column is cast back to UploadGaps, so any combination of flags can form a row.
  QCOMPARE(IncompleteText(UploadGaps(gaps)), text);
}

// One entry per row, listed with the show-all view; -1 is the placeholder a
// pick list leaves when nothing was chosen. Its row's tooltip is the expected
// one, and the upload's own selection takes exactly the rows whose tooltip
// names no gap and no lock.
void UploadReadyTest::listedRowsAgreeWithUpload_data() {
  QTest::addColumn<qint64>("project");
  QTest::addColumn<qint64>("file");
  QTest::addColumn<qint64>("group");
  QTest::addColumn<qint64>("activity");
  QTest::addColumn<QString>("minutes");  // a statement's value: a number or NULL
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("locked");  // a statement's value too
  QTest::addColumn<QString>("toolTip");

  // Time counts only above zero: 0, NULL and -5 are missing, while 0.5 counts. A description of ''
  // or NULL is missing, a single blank is not. Any lock value other than 0, texts and fractions
  // included, marks the entry locked; locked and incomplete gives the incomplete text, a line
  // break, then the lock text.
  const QString text = QStringLiteral("'Schriftsatz'");
  const QString locked = QStringLiteral("Gesperrt: wird nicht übertragen");
  QTest::newRow("complete") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << text << u"0"_qs << QString();
  QTest::newRow("no time") << 12LL << 7LL << 3LL << 5LL << u"0"_qs << text << u"0"_qs
                           << QStringLiteral("Unvollständig: keine Zeit erfasst");
  QTest::newRow("time NULL") << 12LL << 7LL << 3LL << 5LL << u"NULL"_qs << text << u"0"_qs
                             << QStringLiteral("Unvollständig: keine Zeit erfasst");
  QTest::newRow("negative time") << 12LL << 7LL << 3LL << 5LL << u"-5"_qs << text << u"0"_qs
                                 << QStringLiteral("Unvollständig: keine Zeit erfasst");
  QTest::newRow("project and file") << -1LL << -1LL << 3LL << 5LL << u"90"_qs << text << u"0"_qs
                                    << QStringLiteral("Unvollständig: Mandat/Mandant, Akte fehlen");
  QTest::newRow("practice group") << 12LL << 7LL << -1LL << 5LL << u"90"_qs << text << u"0"_qs
                                  << QStringLiteral("Unvollständig: Practice Group fehlt");
  QTest::newRow("activity") << 12LL << 7LL << 3LL << -1LL << u"90"_qs << text << u"0"_qs
                            << QStringLiteral("Unvollständig: Aktivität fehlt");
  QTest::newRow("description empty") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << u"''"_qs << u"0"_qs
                                     << QStringLiteral("Unvollständig: Tätigkeit fehlt");
  QTest::newRow("description NULL") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << u"NULL"_qs << u"0"_qs
                                    << QStringLiteral("Unvollständig: Tätigkeit fehlt");
  QTest::newRow("description a blank") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << u"' '"_qs << u"0"_qs << QString();
  QTest::newRow("nothing")
      << -1LL << -1LL << -1LL << -1LL << u"0"_qs << u"''"_qs << u"0"_qs
      << QStringLiteral(
             "Unvollständig: keine Zeit erfasst; Mandat/Mandant, Akte, Practice Group, Aktivität, Tätigkeit fehlen");
  QTest::newRow("locked") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << text << u"1"_qs << locked;
  QTest::newRow("locked, any value") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << text << u"2"_qs << locked;
  // Values another program may have stored: judged as the upload judges them.
  QTest::newRow("lock a text") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << text << u"'ja'"_qs << locked;
  QTest::newRow("time a fraction") << 12LL << 7LL << 3LL << 5LL << u"0.5"_qs << text << u"0"_qs << QString();
  QTest::newRow("lock a fraction") << 12LL << 7LL << 3LL << 5LL << u"90"_qs << text << u"0.5"_qs << locked;
  QTest::newRow("locked and incomplete") << 12LL << -1LL << 3LL << 5LL << u"0"_qs << text << u"1"_qs
                                         << QStringLiteral("Unvollständig: keine Zeit erfasst; Akte fehlt\n") + locked;
}

void UploadReadyTest::listedRowsAgreeWithUpload() {
  QFETCH(qint64, project);
  QFETCH(qint64, file);
  QFETCH(qint64, group);
  QFETCH(qint64, activity);
  QFETCH(QString, minutes);
  QFETCH(QString, description);
  QFETCH(QString, locked);
  QFETCH(QString, toolTip);

  Workbench b;
  b.seedMasterData();
  // A complete entry beside it, so that the selection is never empty by itself.
  const qint64 other = b.db.insertEntry(12, 8, 3, 5, QStringLiteral("anderes"), 30, QStringLiteral("2012-11-04"));
  // The two-argument arg fills %5 with the description and %6 with the minutes in one call; all
  // values are put into the statement as given, so NULL and the quoted texts stay SQL literals.
  b.db.exec(
      QStringLiteral("INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, "
                     "real_time, invoice_time, time, locked) VALUES (%1, %2, %3, %4, %5, %6, 0, '2012-11-05', %7)")
          .arg(project)
          .arg(file)
          .arg(group)
          .arg(activity)
          .arg(description, minutes)
          .arg(locked));
  // The row just inserted is taken to be the one with the highest id.
  const qint64 entry = b.db.scalar(QStringLiteral("SELECT MAX(id) FROM tblTimeEntries")).toLongLong();
  b.view.showAll = true;
  b.ws.RefreshEntryList();
  const TimeEntryModel& list = b.ws.lvTimeEntries;
  // Show-all lists both entries, incomplete and locked ones included.
  QCOMPARE(list.count(), 2);

  QSet<qint64> ready;
  for (int row = 0; row < list.count(); ++row) {
    // Only the entry under test has an expected tooltip, read from column 4.
    if (list.id(row) == entry) QCOMPARE(list.data(list.index(row, 4), Qt::ToolTipRole).toString(), toolTip);
    // An empty tooltip from toolTipOf counts the row as ready for upload.
    if (list.toolTipOf(list.row(row)).isEmpty()) ready << list.id(row);
  }
  QSet<qint64> selected;
  // The first column of qry_ExportSend's rows is the entry id.
  for (const QVariantList& r : b.db.rows(sql::qry_ExportSend)) selected << r.value(0).toLongLong();
  // The upload must select exactly the rows without a tooltip.
  QCOMPARE(selected, ready);
  QVERIFY(selected.contains(other));
}

QTEST_MAIN(UploadReadyTest)
#include "tst_uploadready.moc"
