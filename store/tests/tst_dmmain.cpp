/*
 * Checks TDataModuleMain, TQuery, Transaction and the sql statement texts against real SQLite
 * files, made by TempDatabase or written into a QTemporaryDir. The slots cover opening missing,
 * non-database, locked and oddly named files, the exact texts of the named statements, and round
 * trips of texts through SqlText, qry_InsertFile and the UTF-8 readers. They also cover the
 * reading rules for NULL, numbers and dates, and transaction commit, rollback and lock waiting.
 * Each slot builds its own database, so no state passes between slots. Where locks are needed, a
 * raw sqlite3 handle or a second TDataModuleMain holds them on the same file.
 */
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/errors.h"
#include "db/dbschema.h"
#include "store/dmMain.h"
#include "tests/support/tempdatabase.h"

using namespace kairon;
using kairon::test::TempDatabase;

class TestDmMain : public QObject {
  Q_OBJECT
 private slots:
  // Each name must reach SQLite as a plain file name. Left unencoded, '#' would start a URL
  // fragment and "?mode=rwc" would ask SQLite to create the file.
  void openMissingPathCreatesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("kairon.db3");
    QTest::newRow("blank and hash") << QStringLiteral("mein ordner#1.db3");
    QTest::newRow("question mark") << QStringLiteral("x?mode=rwc.db3");
  }
  void openMissingPathCreatesNothing() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    TDataModuleMain dm;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.Open(path));
    QVERIFY(!dm.isOpen());
    QVERIFY(!QFileInfo::exists(path));
    // The folder must stay empty: neither the database nor any side file may appear.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void openNotADatabaseFails() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.db3"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'j' carry no SQLite header, so Open must throw from its schema probe rather
    // than succeed and fail at the first query.
    f.write(QByteArray(4096, 'j'));
    f.close();
    TDataModuleMain dm;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.Open(path));
  }

  // The statements stored as two lines: the line break between them counts as
  // a blank of its own, so a line that ends in a blank gives two.
  void twoLineStatementTexts_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("text");
    QTest::newRow("qry_Projects") << sql::qry_Projects
                                  << QStringLiteral("SELECT id, projekt_name FROM tblProject ORDER BY projekt_name");
    QTest::newRow("qry_Files") << sql::qry_Files
                               << QStringLiteral(
                                      "SELECT id, project_id, file_number, file_name FROM tblFiles WHERE project_id = "
                                      ":projectID");
    QTest::newRow("qryx_PracticeGroup")
        << sql::qryx_PracticeGroup
        << QStringLiteral("SELECT id, practice_group_name FROM tblPractice_Group ORDER BY practice_group_name");
    QTest::newRow("qry_Activity") << sql::qry_Activity
                                  << QStringLiteral("SELECT id, activity_name FROM tblActivity ORDER BY activity_name");
    // The two blanks before "(:id" belong to the expected text.
    QTest::newRow("qry_InsertFile") << sql::qry_InsertFile
                                    << QStringLiteral(
                                           "INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES  "
                                           "(:id, :project_id, :file_number, :file_name)");
  }
  void twoLineStatementTexts() {
    QFETCH(QString, statement);
    QFETCH(QString, text);
    // Compared as whole strings, so a single changed blank fails the row.
    QCOMPARE(statement, text);
  }

  // The upload's selection, made of the conditions the list's tooltips also
  // ask, keeps its text to the byte.
  void uploadSelectionText() {
    // The expected text spells out what UploadConditionsText contributes, so any change to those
    // shared conditions shows up here.
    QCOMPARE(sql::qry_ExportSend,
             QStringLiteral("SELECT id, project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
                            "invoice_time, time FROM tblTimeEntries WHERE import_yn = 0 AND project_id > 0 AND "
                            "file_id > 0 AND pratice_group_id > 0 AND activity_id > 0 AND real_time > 0 AND "
                            "activity IS NOT NULL AND activity <> '' AND locked = 0 ORDER BY id"));
  }

  // A file locked by another program opens; the lock makes the statements
  // fail until it is released.
  void openLockedFile() {
    TempDatabase t;
    const QString path = t.path();
    sqlite3* other = nullptr;
    // A raw read-write handle whose BEGIN EXCLUSIVE keeps every other connection from reading
    // until its ROLLBACK.
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    TDataModuleMain dm;
    // 50 ms keeps the wait for the held lock short.
    dm.setBusyTimeoutMs(50);
    bool opened = false;
    QString failure;
    try {
      // Open must succeed despite the lock, because the probe counts busy and locked as a
      // database. The first query is what fails.
      dm.Open(path);
      opened = true;
      TQuery q(dm, sql::qry_Config);
      q.Open();
    } catch (const DatabaseError& e) {
      failure = e.text();
    }
    // The lock is released before any check, so an early return from a failing check cannot leave
    // the handle holding the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QVERIFY(opened);
    // SQLite's own message arrives unchanged as the DatabaseError text.
    QCOMPARE(failure, QStringLiteral("database is locked"));
    TQuery q(dm, sql::qry_Config);
    // The same module works again once the lock is gone, without being reopened.
    q.Open();
    QCOMPARE(q.asString(QStringLiteral("fielddesc")), QStringLiteral("url"));
  }

  void openPathWithSpecialCharacters() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Zeit #1 ä"));
    // The folder name holds a blank, a '#' and a non-ASCII letter, and all three must survive the
    // file: URI built by Open.
    const QString path = dir.filePath(QStringLiteral("Zeit #1 ä/kairon.db3"));
    QString error;
    QVERIFY(db::CreateDatabaseFile(path, QStringLiteral("http://x/"), &error));
    TDataModuleMain dm;
    dm.Open(path);
    TQuery q(dm, sql::qry_Config);
    q.Open();
    QCOMPARE(q.asString(QStringLiteral("fielddesc")), QStringLiteral("url"));
  }

  void newEntryDefaults() {
    TempDatabase t;
    const QString insert = QStringLiteral(
        "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
        "invoice_time, time, str_real_time, str_invoice_time) VALUES (-1, -1, -1, -1, '', '', 0, 0, '2012-11-05', "
        "'0', '0')");
    t.dm().scriptAction(insert);
    // The same values inserted twice must still give two rows with different ids.
    t.dm().scriptAction(insert);
    const auto rows = t.rows(QStringLiteral("SELECT id, import_yn, locked FROM tblTimeEntries ORDER BY id"));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0][0].toLongLong() > 0);
    QVERIFY(rows[1][0].toLongLong() > rows[0][0].toLongLong());
    for (const auto& r : rows) {
      // import_yn and locked are never given, so their 0 has to come from the column defaults.
      QCOMPARE(r[1].toInt(), 0);
      QCOMPARE(r[2].toInt(), 0);
    }
  }

  void idsAreNotReusedAfterDelete() {
    TempDatabase t;
    const qint64 first = t.insertEntry(1, 1, 1, 1, QStringLiteral("a"), 10, QStringLiteral("2012-11-05"));
    t.exec(QStringLiteral("DELETE FROM tblTimeEntries WHERE id = %1").arg(first));
    const qint64 second = t.insertEntry(1, 1, 1, 1, QStringLiteral("b"), 10, QStringLiteral("2012-11-05"));
    // The deleted id must not be handed out again.
    QVERIFY(second > first);
  }

  void placeholderJoin() {
    TempDatabase t;
    // Placeholder rows, to which an entry with -1 in all four id columns joins.
    t.insertPlaceholders();
    t.insertEntry(-1, -1, -1, -1, QString(), 0, QStringLiteral("2012-11-05"));
    const QString join = QStringLiteral(
        "SELECT count(*) FROM tblActivity INNER JOIN tblTimeEntries ON (tblActivity.id = tblTimeEntries.activity_id) "
        "INNER JOIN tblPractice_Group ON (tblTimeEntries.pratice_group_id = tblPractice_Group.id) "
        "INNER JOIN tblFiles ON (tblTimeEntries.file_id = tblFiles.id) "
        "INNER JOIN tblProject ON (tblTimeEntries.project_id = tblProject.id) WHERE import_yn = 0");
    QCOMPARE(t.scalar(join).toInt(), 1);
    t.exec(QStringLiteral("DELETE FROM tblActivity"));
    // With the activity rows gone, the inner join drops the entry.
    QCOMPARE(t.scalar(join).toInt(), 0);
  }

  void fileIdsBoundAsTextStillJoin() {
    TempDatabase t;
    t.dm().qry_InsertFile(QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("4711"), QStringLiteral("Muster"));
    // typeof shows the stored types: the texts "7" and "12" were turned into integers by the
    // columns' affinity.
    QCOMPARE(t.scalar(QStringLiteral("SELECT typeof(id) || typeof(project_id) FROM tblFiles")).toString(),
             QStringLiteral("integerinteger"));
    TQuery q(t.dm(), sql::qry_Files);
    // An int parameter of 12 must match the integer stored from the text "12".
    q.setParam(QStringLiteral("projectID"), 12);
    q.Open();
    QVERIFY(!q.IsEmpty());
    QCOMPARE(q.asInteger(QStringLiteral("id")), 7);
    // A file id that is not a whole number is refused by the column.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             t.dm().qry_InsertFile(QStringLiteral("abc"), QStringLiteral("12"), QString(), QString()));
  }

  void fileTextsKeepLeadingMarks() {
    TempDatabase t;
    const QString number = QString(QChar(0xFEFF)) + QStringLiteral("4711");
    // A leading U+FFFE and a trailing NUL, both of which must survive binding and reading.
    const QString name = QString(QChar(0xFFFE)) + QStringLiteral("Muster") + QChar(0);
    t.dm().qry_InsertFile(QStringLiteral("7"), QStringLiteral("12"), number, name);
    TQuery q(t.dm(), sql::qry_Files);
    q.setParam(QStringLiteral("projectID"), 12);
    q.Open();
    QCOMPARE(q.asString(QStringLiteral("file_number")), number);
    QCOMPARE(q.asString(QStringLiteral("file_name")), name);
  }

  void qryFilesPlaceholder() {
    TempDatabase t;
    TQuery q(t.dm(), sql::qry_Files);
    q.setParam(QStringLiteral("projectID"), -1);
    q.Open();
    QVERIFY(q.IsEmpty());
    t.insertPlaceholders();
    // This file belongs to project 3 and does not match the parameter -1, so only the placeholder
    // file row is found.
    t.dm().qry_InsertFile(QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("B"));
    // Opened again without Close, since Open closes the previous run itself.
    q.Open();
    QVERIFY(!q.IsEmpty());
    QCOMPARE(q.asInteger(QStringLiteral("id")), -1);
    // Exactly one row matches, so one step reaches the end.
    q.Next();
    QVERIFY(q.Eof());
  }

  void textRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("geht's");
    QTest::newRow("name") << QStringLiteral("O'Brien");
    QTest::newRow("two quotes") << QStringLiteral("''");
    QTest::newRow("crlf lines") << QStringLiteral("Zeile 1\r\nZeile 2");
    QTest::newRow("lf and tab") << QStringLiteral("a\nb\tc");
    // SqlText must keep this whole text inside one literal; the table count at the end of the slot
    // confirms the table still exists.
    QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE tblTimeEntries; --");
    QTest::newRow("umlaut and emoji") << QString::fromUtf8("Müller \xF0\x9F\x98\x80");
    QTest::newRow("noncharacters") << (QStringLiteral("a") + QChar(0xFFFF) + QChar(0xFFFE) + QChar(0xFDD0));
    QTest::newRow("leading U+FEFF") << (QString(QChar(0xFEFF)) + QStringLiteral("Text"));
    // NULs in the middle and at the end, next to a quote, take SqlText's char(0) form.
    QTest::newRow("nul") << (QStringLiteral("vor") + QChar(0) + QStringLiteral("nach'") + QChar(0));
  }
  void textRoundTrip() {
    QFETCH(QString, text);
    TempDatabase t;
    t.dm().scriptAction(
        QStringLiteral("INSERT INTO tblTimeEntries (activity, note, time) VALUES (%1, %1, '2012-11-05')")
            .arg(SqlText(text)));
    TQuery q(t.dm(), QStringLiteral("SELECT activity, note FROM tblTimeEntries"));
    q.Open();
    QCOMPARE(q.asString(QStringLiteral("activity")), text);
    // Compared as UTF-8 bytes, so noncharacters and NULs must match byte for byte.
    QCOMPARE(q.asString(QStringLiteral("note")).toUtf8(), text.toUtf8());
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'tblTimeEntries'")).toInt(), 1);
  }

  void queryRerunSeesNewRows() {
    TempDatabase t;
    TQuery q(t.dm(), sql::qry_Projects);
    q.Open();
    QVERIFY(q.IsEmpty());
    // Closed between runs; the reopened query must see the row inserted meanwhile.
    q.Close();
    t.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (3, 'Alpha')"));
    q.Open();
    QVERIFY(!q.IsEmpty());
    QCOMPARE(q.asString(QStringLiteral("projekt_name")), QStringLiteral("Alpha"));
  }

  void readingRules() {
    TempDatabase t;
    // real_time and activity are stored as NULL on purpose, to test the reading rules.
    t.exec(QStringLiteral("INSERT INTO tblTimeEntries (real_time, activity, time) VALUES (NULL, NULL, '2012-11-05')"));
    TQuery q(t.dm(), QStringLiteral("SELECT real_time, activity, time FROM tblTimeEntries"));
    q.Open();
    QCOMPARE(q.asDate(QStringLiteral("time")), QDate(2012, 11, 5));
    QVERIFY(q.isNull(QStringLiteral("real_time")));
    // A NULL integer reads as 0 even though isNull reports it.
    QCOMPARE(q.asInteger(QStringLiteral("real_time")), 0);
    // A NULL text reads as a null QString.
    QCOMPARE(q.asString(QStringLiteral("activity")), QString());
    QVERIFY(!q.isNull(QStringLiteral("time")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.asString(QStringLiteral("no_such_column")));
  }

  void tokenUpdateWithoutRow101() {
    TempDatabase t;
    t.exec(QStringLiteral("DELETE FROM tblConfig WHERE id = 101"));
    const auto before = t.rows(QStringLiteral("SELECT * FROM tblConfig ORDER BY id"));
    // An UPDATE that matches no row is no failure: scriptAction returns, and the table compares
    // equal row by row.
    t.dm().scriptAction(QStringLiteral("UPDATE tblConfig SET fieldvalue = '065098' WHERE id = 101"));
    QCOMPARE(t.rows(QStringLiteral("SELECT * FROM tblConfig ORDER BY id")), before);
  }

  void failingStatementReportsTheDatabaseText() {
    TempDatabase t;
    try {
      t.dm().scriptAction(QStringLiteral("DELETE FROM tblNoSuchTable"));
      QFAIL("no error");
    } catch (const DatabaseError& e) {
      // The message comes from SQLite and names the missing table.
      QVERIFY2(e.text().contains(QStringLiteral("tblNoSuchTable")), qPrintable(e.text()));
    }
  }

  void transactionRollsBackUnlessCommitted() {
    TempDatabase t;
    t.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (1, 'alt')"));
    {
      Transaction tx(t.dm());
      // Both statements run inside the transaction. Without commit, the destructor at the end of
      // the block rolls them back.
      t.dm().scriptAction(QStringLiteral("DELETE FROM tblProject"));
      t.dm().scriptAction(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (2, 'neu')"));
    }
    QCOMPARE(t.scalar(QStringLiteral("SELECT projekt_name FROM tblProject")).toString(), QStringLiteral("alt"));
    {
      Transaction tx(t.dm());
      t.dm().scriptAction(QStringLiteral("DELETE FROM tblProject"));
      t.dm().scriptAction(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (2, 'neu')"));
      // Committed, so the new row stays after the block.
      tx.commit();
    }
    QCOMPARE(t.scalar(QStringLiteral("SELECT projekt_name FROM tblProject")).toString(), QStringLiteral("neu"));
  }

  void lockedByAnotherConnectionFailsAfterBusyTimeout() {
    TempDatabase t;
    TDataModuleMain other;
    // A second module on the same file with its own connection name, hence its own connection.
    other.Open(t.path());
    // The holder's BEGIN IMMEDIATE takes the write lock, and its uncommitted insert keeps it until
    // the slot ends.
    Transaction holder(other);
    other.scriptAction(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (9, 'x')"));
    QElapsedTimer timer;
    timer.start();
    // t's insert waits out its busy time-out for the write lock, then throws.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        t.dm().scriptAction(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (10, 'y')")));
    QVERIFY(timer.elapsed() >= 150);  // the fixture waits 200 ms for the lock
  }
};

QTEST_GUILESS_MAIN(TestDmMain)
#include "tst_dmmain.moc"
