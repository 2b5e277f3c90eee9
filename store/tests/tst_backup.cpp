// The daily copy of the database, the check of a file, and the copy's
// all-or-nothing writing (a child process killed half-way leaves no file under
// a final name). The test starts itself as that child: "--child <db> <target>".
#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "store/backup.h"
#include "tests/support/immutableflag.h"
#include "tests/support/tempdatabase.h"

using namespace kairon;
using kairon::test::DamageFile;
using kairon::test::TempDatabase;

namespace {

const QDate kToday(2026, 12, 13);

QStringList Files(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// An empty file under a daily copy's name, for days long past.
void Touch(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// Many entries with long notes, so a copy takes a while.
void Fill(TempDatabase& db, int entries) {
  db.exec(QStringLiteral("BEGIN"));
  for (int i = 0; i < entries; ++i)
    db.exec(QStringLiteral("INSERT INTO tblTimeEntries (project_id, activity, note, real_time, time) VALUES (1, 'x', "
                           "'%1', 30, '2026-12-01')")
                .arg(QString(400, QLatin1Char('a' + i % 26))));
  db.exec(QStringLiteral("COMMIT"));
}

}  // namespace

class TestBackup : public QObject {
  Q_OBJECT
 private slots:
  void names() {
    const QString db = QStringLiteral("/opt/kanzlei/kairon.db3");
    QCOMPARE(backup::DailyCopyPath(db, kToday), QStringLiteral("/opt/kanzlei/Sicherungen/kairon-2026-12-13.db3"));
    QCOMPARE(backup::BeforeRestorePath(db, QDateTime(kToday, QTime(9, 5, 7))),
             QStringLiteral("/opt/kanzlei/Sicherungen/kairon-vor-wiederherstellung-2026-12-13-090507.db3"));
    QCOMPARE(backup::DamagedPath(db, QDateTime(kToday, QTime(9, 5, 7))),
             QStringLiteral("/opt/kanzlei/kairon-beschaedigt-2026-12-13-090507.db3"));
  }

  // A copy once a day, not twice, and a sound one with the entries.
  void oncePerDay() {
    TempDatabase db;
    const qint64 id = db.insertEntry(1, 2, 3, 4, QStringLiteral("Besprechung"), 90, QStringLiteral("2026-12-12"));
    QCOMPARE(backup::RunDailyCopy(db.path(), kToday), QString());
    const QString copy = backup::DailyCopyPath(db.path(), kToday);
    QCOMPARE(Files(backup::FolderFor(db.path())), QStringList{QFileInfo(copy).fileName()});
    QCOMPARE(backup::CheckFile(copy), QString());
    const backup::CopyInfo info = backup::Describe(copy);
    QCOMPARE(info.unsent, 1);
    QCOMPARE(info.ids, QList<qint64>{id});
    QCOMPARE(info.newestEntry, QDate(2026, 12, 12));
    const QDateTime written = QFileInfo(copy).lastModified();
    QVERIFY(!backup::CopyDue(db.path(), kToday));
    QTest::qWait(20);
    QCOMPARE(backup::RunDailyCopy(db.path(), kToday), QString());
    QCOMPARE(QFileInfo(copy).lastModified(), written);
    QVERIFY(backup::CopyDue(db.path(), kToday.addDays(1)));
  }

  // The newest 14 are kept.
  void rotation() {
    TempDatabase db;
    const QString folder = backup::FolderFor(db.path());
    QVERIFY(QDir().mkpath(folder));
    for (int i = 1; i <= 20; ++i) Touch(backup::DailyCopyPath(db.path(), kToday.addDays(-i)));
    QCOMPARE(backup::RunDailyCopy(db.path(), kToday), QString());
    const QList<backup::DailyCopy> copies = backup::DailyCopies(db.path());
    QCOMPARE(copies.size(), backup::kKeptCopies);
    QCOMPARE(copies.first().day, kToday);
    QCOMPARE(copies.last().day, kToday.addDays(-13));
  }

  // A file that fails its own check is reported, and never copied.
  void damagedSourceIsNotCopied() {
    TempDatabase db;
    db.dm().Close();
    QFile f(db.path());
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.resize(f.size() / 2);
    f.close();
    const QString note = backup::RunDailyCopy(db.path(), kToday);
    QVERIFY2(note.startsWith(QStringLiteral("Keine Sicherung: Die lokale Datenbank ist beschädigt.")),
             qPrintable(note));
    QCOMPARE(backup::DailyCopies(db.path()).size(), 0);
  }

  // A folder that cannot be written: one line to report, nothing else.
  void unwritableFolder() {
    TempDatabase db;
    const QString folder = backup::FolderFor(db.path());
    QVERIFY(QDir().mkpath(folder));
    test::ImmutableFlag immutable(folder);
    if (!immutable.active()) QSKIP("no way to make a folder unwritable here");
    const QString note = backup::RunDailyCopy(db.path(), kToday);
    QVERIFY2(note.startsWith(QStringLiteral("Keine Sicherung: ")), qPrintable(note));
    QCOMPARE(Files(folder), QStringList());
  }

  // Killed at varied moments: under the final name there is either nothing or
  // a sound copy; a piece left under the temporary name goes with the next run.
  void killedHalfWayLeavesNoFinalName() {
    TempDatabase db;
    Fill(db, 20000);
    const QString target = backup::DailyCopyPath(db.path(), kToday);
    QVERIFY(QDir().mkpath(backup::FolderFor(db.path())));
    int cut = 0;
    for (int round = 0; round < 6; ++round) {
      QFile::remove(target);
      QProcess child;
      child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), db.path(), target});
      QVERIFY(child.waitForStarted(10000));
      QThread::msleep(5 + QRandomGenerator::global()->bounded(60));
      ::kill(pid_t(child.processId()), SIGKILL);
      QVERIFY(child.waitForFinished(10000));
      if (QFile::exists(target))
        QCOMPARE(backup::CheckFile(target), QString());
      else
        ++cut;
    }
    QVERIFY2(cut > 0, "no kill came before the end of the copy");
    QCOMPARE(backup::RunDailyCopy(db.path(), kToday), QString());
    QCOMPARE(Files(backup::FolderFor(db.path())), QStringList{QFileInfo(target).fileName()});
  }

  // The table of what is wrong with a file.
  void checkFile_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("text");
    QTest::newRow("sound") << ""
                           << "";
    QTest::newRow("not a database") << "text"
                                    << "Die Datei ist keine Datenbank.";
    QTest::newRow("a table missing") << "drop table"
                                     << "Die Tabelle tblFiles fehlt.";
    QTest::newRow("a column missing") << "drop column"
                                      << "In der Tabelle tblTimeEntries fehlt die Spalte note.";
    QTest::newRow("cut short") << "cut"
                               << "Die Datei ist unvollständig oder beschädigt.";
    QTest::newRow("pages overwritten") << "garbage"
                                       << "Die Prüfung meldet: ";
  }
  void checkFile() {
    QFETCH(QString, damage);
    QFETCH(QString, text);
    TempDatabase db;
    if (damage == QLatin1String("drop table")) db.exec(QStringLiteral("DROP TABLE tblFiles"));
    if (damage == QLatin1String("drop column")) {
      db.exec(QStringLiteral("DROP INDEX idx_tblTimeEntries_list"));
      db.exec(QStringLiteral("ALTER TABLE tblTimeEntries DROP COLUMN note"));
    }
    if (damage == QLatin1String("cut") || damage == QLatin1String("garbage")) Fill(db, 300);
    db.dm().Close();
    QVERIFY(DamageFile(db.path(), damage, QByteArray(8192, 'x')));
    const QString found = backup::CheckFile(db.path());
    if (text.endsWith(QLatin1Char(' ')))
      QVERIFY2(found.startsWith(text), qPrintable(found));
    else
      QCOMPARE(found, text);
  }

  // Restoring into an open connection replaces its whole content.
  void restoreIntoOpenConnection() {
    TempDatabase db;
    db.insertEntry(1, 2, 3, 4, QStringLiteral("alt"), 90, QStringLiteral("2026-12-12"));
    const QString copy = backup::DailyCopyPath(db.path(), kToday);
    QVERIFY(QDir().mkpath(backup::FolderFor(db.path())));
    backup::CopyTo(db.dm().handle(), copy);
    db.insertEntry(1, 2, 3, 4, QStringLiteral("neu"), 30, QStringLiteral("2026-12-13"));
    backup::RestoreInto(db.dm().handle(), copy);
    QCOMPARE(db.rows(QStringLiteral("SELECT activity FROM tblTimeEntries")),
             (QList<QVariantList>{{QStringLiteral("alt")}}));
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QLatin1String("--child")) {
    try {
      backup::CopyFile(args[2], args[3]);
    } catch (const BackupError&) {
      return 1;
    }
    return 0;
  }
  TestBackup test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
