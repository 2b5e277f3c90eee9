/*
 * Tests that export the shown time-entry list to a semicolon-separated file, and the export
 * command built on it. Each test gets a fresh Workbench and temporary folder from init, which
 * seeds entries that exercise quoting, placeholders, lock state and a second day, then loads the
 * day view into lvTimeEntries. The byte tests compare EntryListCsv output against whole expected
 * files built from the row constants. The command tests run EntryExport::actExportExecute through
 * the Workbench, answer its file question through view.exportAnswer, and check the proposals, the
 * written bytes and the one message box.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/immutableflag.h"
#include "workspace/entryexport.h"
#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Leading bytes of every expected file; the empty export in oneEntryAndNoEntry is exactly these
// followed by kHeader.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
// Column header line, ended with CR LF like every row.
const QByteArray kHeader = QByteArrayLiteral(
    "Datum;Stunden;Minuten;Abrechenbare Minuten;Mandat/Mandant;Akte;Practice Group;Aktivit\xC3\xA4t;"
    "T\xC3\xA4tigkeit;Notiz;Lockstatus\r\n");
// Rows of the fixture as the file holds them.
const QByteArray kComplete = QByteArrayLiteral(
    "05.11.2012;1,50;90;60;\"M\xC3\xBCller; S\xC3\xB6hne\";\"K-1 - Kauf \"\"Alt\"\"\";Arbeitsrecht;Beratung;"
    "\"Zeile 1\r\nZeile 2\";;-----\r\n");
// Entry whose four ids are -1 and whose locked flag is 1: each chooser column becomes "-----", the
// lock column "locked", and 20 minutes are written as 0,33 hours (20/60 rounded to two places).
const QByteArray kPlaceholders =
    QByteArrayLiteral("05.11.2012;0,33;20;15;-----;-----;-----;-----;geht's;\"Notiz \"\"x\"\"\";locked\r\n");
// Entry of 07.11.2012, seen only with showAll: 1440 minutes give 24,00 hours; its note with a bare
// LF is quoted but the LF is kept as typed.
const QByteArray kOtherDay =
    QByteArrayLiteral("07.11.2012;24,00;1440;1440;Meier GmbH;4711 - Muster;-----;-----;a;\"b\nc\";-----\r\n");

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content that holds at least the leading bytes.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// True only if the open succeeds and every byte is written.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class EntryExportTest : public QObject {
  Q_OBJECT
 private slots:
  // German number and date formats are pinned once, because the expected bytes hold "1,50" and
  // "05.11.2012".
  void initTestCase() { PinGermanLocale(); }
  void init();
  void cleanup() { bench.reset(); }

  void fieldQuoting_data();
  void fieldQuoting();
  void dayViewBytes();
  void showAllViewBytes();
  void writesTheListAsShownNotTheDatabase();
  void decimalCommaUnderOtherSettings();
  void exportCommand();
  void oneEntryAndNoEntry();
  void cancelWritesNothing();
  void unwritablePath_data();
  void unwritablePath();

 private:
  // Rebuilt in each init, so no test sees another test's entries or view state.
  std::unique_ptr<Workbench> bench;
  std::unique_ptr<QTemporaryDir> dir;
};

// Project 14 has a semicolon in its name and file 9 has quotes, so kComplete needs quoting in
// three fields. Project 12 and file 7 come from seedMasterData and appear as "Meier GmbH" and
// "4711 - Muster".
void EntryExportTest::init() {
  dir = std::make_unique<QTemporaryDir>();
  bench = std::make_unique<Workbench>();
  Workbench& b = *bench;
  b.seedMasterData();
  b.db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (14,'Müller; Söhne')"));
  b.db.exec(QStringLiteral(
      "INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (9,14,'K-1','Kauf \"Alt\"')"));
  const QString cols = QStringLiteral(
      "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
      "invoice_time, time, str_real_time, str_invoice_time, locked, import_yn) VALUES ");
  // The description holds CR LF, so the Tätigkeit field is quoted with the line break inside it;
  // real_time 90 becomes 1,50 hours.
  b.db.exec(cols + QStringLiteral("(14, 9, 3, 5, 'Zeile 1\r\nZeile 2', '', 90, 60, '2012-11-05', '1,5', '60', 0, 0)"));
  // The apostrophe is doubled for SQL and stored as "geht's"; CSV leaves it unquoted.
  b.db.exec(cols +
            QStringLiteral("(-1, -1, -1, -1, 'geht''s', 'Notiz \"x\"', 20, 15, '2012-11-05', '20', '15', 1, 0)"));
  b.db.exec(cols + QStringLiteral("(12, 7, -1, -1, 'a', 'b\nc', 1440, 1440, '2012-11-07', '1440', '1440', 0, 0)"));
  // Sent already: in neither view.
  b.db.exec(cols + QStringLiteral("(12, 7, 3, 5, 'weg', '', 30, 30, '2012-11-05', '30', '30', 0, 1)"));
  // Setting the day and refreshing leaves the list on 05.11.2012 with two rows: the placeholder
  // entry and the complete one.
  b.ws.dtDatum = QDate(2012, 11, 5);
  b.ws.RefreshEntryList();
}

// Pairs of input text and expected field: a field is quoted only when it holds a semicolon, a
// quote, CR or LF, and inner quotes are doubled. For example, the lone quote becomes two quotes,
// then gets wrapped, giving four.
void EntryExportTest::fieldQuoting_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("field");
  QTest::newRow("plain") << QStringLiteral("Beratung") << QStringLiteral("Beratung");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("comma stays") << QStringLiteral("1,50") << QStringLiteral("1,50");
  QTest::newRow("apostrophe stays") << QStringLiteral("geht's") << QStringLiteral("geht's");
  QTest::newRow("semicolon") << QStringLiteral("a;b") << QStringLiteral("\"a;b\"");
  QTest::newRow("quote") << QStringLiteral("16\" Zoll") << QStringLiteral("\"16\"\" Zoll\"");
  QTest::newRow("only a quote") << QStringLiteral("\"") << QStringLiteral("\"\"\"\"");
  QTest::newRow("CRLF") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
  QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
  QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
}

void EntryExportTest::fieldQuoting() {
  QFETCH(QString, text);
  QFETCH(QString, field);
  QCOMPARE(CsvField(text), field);
}

// The day view: newest entry first, the sent entry and the other day left out.
void EntryExportTest::dayViewBytes() {
  // The other day and the sent entry drop out, leaving two rows; the later-inserted placeholder
  // entry comes first.
  QCOMPARE(bench->ws.lvTimeEntries.count(), 2);
  QCOMPARE(EntryListCsv(bench->ws.dataModule(), bench->ws.lvTimeEntries), kBom + kHeader + kPlaceholders + kComplete);
}

void EntryExportTest::showAllViewBytes() {
  // showAll widens the list to every unsent entry, so the refresh yields three rows.
  bench->view.showAll = true;
  bench->ws.RefreshEntryList();
  QCOMPARE(bench->ws.lvTimeEntries.count(), 3);
  const QByteArray csv = EntryListCsv(bench->ws.dataModule(), bench->ws.lvTimeEntries);
  // Latest day first; the two entries of one day in the list's own order.
  const QByteArray sameDay = bench->ws.lvTimeEntries.text(1, TimeEntryModel::colLock) == QStringLiteral("locked")
                                 ? kPlaceholders + kComplete
                                 : kComplete + kPlaceholders;
  QCOMPARE(csv, kBom + kHeader + kOtherDay + sameDay);
}

// The file holds the rows the list shows now, even when another program
// changed the table since: an entry added since is not written, and an entry
// deleted since keeps the list's texts, without its description and note.
void EntryExportTest::writesTheListAsShownNotTheDatabase() {
  Workbench& b = *bench;
  // The list is not refreshed after these two changes, so the export must come from lvTimeEntries
  // as it was filled in init.
  b.db.exec(QStringLiteral("DELETE FROM tblTimeEntries WHERE activity = 'geht''s'"));
  b.db.exec(
      QStringLiteral("INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, "
                     "real_time, invoice_time, time, str_real_time, str_invoice_time) VALUES "
                     "(12, 7, 3, 5, 'neu', '', 10, 10, '2012-11-05', '10', '10')"));
  // The deleted entry keeps minutes, placeholders and lock text from the list, but its Tätigkeit
  // and Notiz fields are empty.
  const QByteArray deleted = QByteArrayLiteral("05.11.2012;0,33;20;15;-----;-----;-----;-----;;;locked\r\n");
  QCOMPARE(EntryListCsv(b.ws.dataModule(), b.ws.lvTimeEntries), kBom + kHeader + deleted + kComplete);
}

// Under English settings the list shows 1.50; the file still holds 1,50.
void EntryExportTest::decimalCommaUnderOtherSettings() {
  // The refresh runs under English settings so the list texts take the dot; German is pinned again
  // before the export and compare, so later tests also see German formats.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  bench->ws.RefreshEntryList();
  PinGermanLocale();
  // Row 1 of the day view is the 90-minute entry.
  QCOMPARE(bench->ws.lvTimeEntries.text(1, TimeEntryModel::colIndustrie), QStringLiteral("1.50"));
  QCOMPARE(EntryListCsv(bench->ws.dataModule(), bench->ws.lvTimeEntries), kBom + kHeader + kPlaceholders + kComplete);
}

void EntryExportTest::exportCommand() {
  Workbench& b = *bench;
  // The first proposal is the documents folder, or the home folder when that location is empty or
  // missing, joined with a name built from the selected day.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path = dir->filePath(QStringLiteral("liste.csv"));
  // Runs in every mode, and keeps the form being typed.
  b.ws.actNewExecute();
  b.view.texts[FormField::memoActivity] = QStringLiteral("halb");
  // Concatenated ids and descriptions serve as a fingerprint showing the export leaves the table
  // untouched.
  const QVariant entries = b.db.scalar(QStringLiteral("SELECT group_concat(id || activity) FROM tblTimeEntries"));
  b.view.exportAnswer = path;
  EntryExport ex(b.ws);
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  QCOMPARE(b.view.exportProposals,
           QStringList{QDir(documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents)
                           .filePath(QStringLiteral("Zeiteintraege-2012-11-05.csv"))});
  QCOMPARE(FileBytes(path), kBom + kHeader + kPlaceholders + kComplete);
  // The message counts the rows written, with the plural form for 2, and gives the path in native
  // separators after CR LF.
  QCOMPARE(b.prompter.texts(),
           QStringList{QStringLiteral("2 Zeiteinträge wurden exportiert:\r\n") + QDir::toNativeSeparators(path)});
  QCOMPARE(b.prompter.shown.first().kind, Kind::Info);
  QCOMPARE(b.ws.intModus, int(wmNew));
  QCOMPARE(b.view.texts[FormField::memoActivity], QStringLiteral("halb"));
  QCOMPARE(b.db.scalar(QStringLiteral("SELECT group_concat(id || activity) FROM tblTimeEntries")), entries);

  // The next export starts in the folder used last, with the selected day's name.
  b.ws.dtDatum = QDate(2013, 1, 3);
  // An empty answer means no file is chosen; only the proposal list is checked here.
  b.view.exportAnswer.clear();
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  // The second proposal uses the temporary folder from the first export, with the new day
  // 2013-01-03 in its name.
  QCOMPARE(b.view.exportProposals.value(1), dir->filePath(QStringLiteral("Zeiteintraege-2013-01-03.csv")));
}

void EntryExportTest::oneEntryAndNoEntry() {
  Workbench& b = *bench;
  EntryExport ex(b.ws);
  // 07.11.2012 holds one unsent entry, which tests the singular wording "1 Zeiteintrag wurde".
  b.ws.dtDatum = QDate(2012, 11, 7);
  b.ws.RefreshEntryList();
  b.view.exportAnswer = dir->filePath(QStringLiteral("eins.csv"));
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  QCOMPARE(FileBytes(b.view.exportAnswer), kBom + kHeader + kOtherDay);
  QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("1 Zeiteintrag wurde exportiert:\r\n") +
                                           QDir::toNativeSeparators(b.view.exportAnswer)});

  b.prompter.clear();
  // No entry exists on 08.11.2012: the file still gets the leading bytes and header, and the
  // message says "0 Zeiteinträge" in the plural.
  b.ws.dtDatum = QDate(2012, 11, 8);
  b.ws.RefreshEntryList();
  b.view.exportAnswer = dir->filePath(QStringLiteral("leer.csv"));
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  QCOMPARE(FileBytes(b.view.exportAnswer), kBom + kHeader);
  QCOMPARE(b.prompter.texts(), QStringList{QStringLiteral("0 Zeiteinträge wurden exportiert:\r\n") +
                                           QDir::toNativeSeparators(b.view.exportAnswer)});
}

void EntryExportTest::cancelWritesNothing() {
  Workbench& b = *bench;
  EntryExport ex(b.ws);
  // An empty answer stands for a cancelled file question.
  b.view.exportAnswer.clear();
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  // The question is still asked once, but no box appears and the temporary folder stays empty.
  QCOMPARE(b.view.exportProposals.size(), 1);
  QVERIFY(b.prompter.shown.isEmpty());
  QVERIFY(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Four ways the chosen path cannot be written: its folder is missing, it names a folder, an
// existing file is immutable, or its folder is immutable.
void EntryExportTest::unwritablePath_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("folder missing") << QStringLiteral("missing");
  QTest::newRow("path is a folder") << QStringLiteral("folder");
  QTest::newRow("old file cannot be replaced") << QStringLiteral("immutable file");
  QTest::newRow("folder takes no new file") << QStringLiteral("immutable folder");
}

// An error box with path and reason; an old file keeps its bytes and no other
// file is left behind.
void EntryExportTest::unwritablePath() {
  QFETCH(QString, kind);
  Workbench& b = *bench;
  const QByteArray old = QByteArrayLiteral("alte Datei\r\n");
  QString path;
  std::unique_ptr<ImmutableFlag> flag;
  if (kind == QLatin1String("missing")) {
    path = dir->filePath(QStringLiteral("fehlt/liste.csv"));
  } else if (kind == QLatin1String("folder")) {
    path = dir->filePath(QStringLiteral("ordner"));
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("ordner")));
  } else {
    path = dir->filePath(QStringLiteral("liste.csv"));
    QVERIFY(WriteFile(path, old));
    // The immutable flag goes on the old file for "immutable file" and on the whole temporary
    // folder for "immutable folder".
    flag = std::make_unique<ImmutableFlag>(kind == QLatin1String("immutable file") ? path : dir->path());
    if (!flag->active()) QSKIP("the file system takes no immutable flag here");
  }
  // Hidden entries are listed too, so a leftover hidden or partial file would show up in the later
  // compare.
  const QStringList before = QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);

  b.view.exportAnswer = path;
  EntryExport ex(b.ws);
  QVERIFY(b.run([&] { ex.actExportExecute(); }));
  QCOMPARE(b.prompter.shown.size(), 1);
  QCOMPARE(b.prompter.shown.first().kind, Kind::Error);
  // The error text is this prefix followed by a non-empty reason on one line with no further line
  // break.
  const QString prefix = QStringLiteral("Die Datei konnte nicht geschrieben werden:\r\n") +
                         QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
  const QString text = b.prompter.shown.first().text;
  QVERIFY2(text.startsWith(prefix), qPrintable(text));
  QVERIFY2(text.size() > prefix.size(), "no reason given");
  QVERIFY(!text.mid(prefix.size()).contains(QLatin1Char('\n')));

  // The flag object is dropped before the folder listing and the old file are compared.
  flag.reset();
  QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), before);
  if (kind.startsWith(QLatin1String("immutable"))) QCOMPARE(FileBytes(path), old);
  if (kind == QLatin1String("folder")) QVERIFY(QFileInfo(path).isDir());
}

QTEST_MAIN(EntryExportTest)
#include "tst_entryexport.moc"
