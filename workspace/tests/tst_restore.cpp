// Restoring a daily copy: entries made after the copy are gone, the file saved
// before the restore holds them, both open cleanly; the undo steps go.
#include <QDir>
#include <QTest>

#include "store/backup.h"
#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

class RestoreTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  // The prompter's answer to the confirm question: true stands for "Ja", false for "Nein".
  void roundTrip_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
  }
  void roundTrip() {
    QFETCH(bool, answer);
    Workbench b;
    b.seedMasterData();
    // Dated before the copy is made, so this entry is in the copy.
    b.db.insertEntry(12, 7, 3, 5, QStringLiteral("vor der Sicherung"), 30, QStringLiteral("2026-12-10"));
    const QDate day(2026, 12, 11);
    // An empty string is the success result.
    QCOMPARE(backup::RunDailyCopy(b.db.path(), day), QString());
    const QString copy = backup::DailyCopyPath(b.db.path(), day);
    // Two entries after the copy, one of them through the form (an undo step).
    b.db.insertEntry(12, 7, 3, 5, QStringLiteral("danach"), 45, QStringLiteral("2026-12-12"));
    b.ws.dtDatum = QDate(2026, 12, 12);
    b.ws.actNewExecute();
    b.view.texts[FormField::memoActivity] = QStringLiteral("auch danach");
    b.ws.actSaveExecute();
    // Saving through the form pushed one undo step. Only a confirmed restore must clear it.
    QCOMPARE(b.ws.undoStack.count(), 1);
    const QList<QVariantList> current = b.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries ORDER BY id"));
    b.prompter.answers = {answer};

    // RestoreCopy returns true only when the copy was restored, which is exactly when the answer
    // was yes.
    QCOMPARE(b.ws.RestoreCopy(copy, day), answer);
    QCOMPARE(b.prompter.shown[0].kind, Kind::Confirm);
    // The question defaults to "Nein".
    QVERIFY(b.prompter.shown[0].defaultNo);
    QCOMPARE(b.prompter.shown[0].text,
             QStringLiteral("Die Sicherung vom 11.12.2026 wiederherstellen?\r\n2 nicht übertragene Zeiteinträge der "
                            "aktuellen Datei sind in der Sicherung nicht enthalten. Die aktuelle Datei wird vorher im "
                            "Ordner „Sicherungen“ gespeichert."));
    const QStringList saved =
        QDir(backup::FolderFor(b.db.path())).entryList({QStringLiteral("*-vor-wiederherstellung-*.db3")}, QDir::Files);
    // After "Nein" the file's rows are unchanged, no file was saved aside, and the undo step
    // remains.
    if (!answer) {
      QCOMPARE(b.db.rows(QStringLiteral("SELECT * FROM tblTimeEntries ORDER BY id")), current);
      QCOMPARE(saved, QStringList());
      QCOMPARE(b.ws.undoStack.count(), 1);
      return;
    }
    // Only the entry made before the copy is left.
    QCOMPARE(b.db.rows(QStringLiteral("SELECT activity FROM tblTimeEntries")),
             (QList<QVariantList>{{QStringLiteral("vor der Sicherung")}}));
    QCOMPARE(b.ws.undoStack.count(), 0);
    QCOMPARE(saved.size(), 1);
    const QString savedPath = QDir(backup::FolderFor(b.db.path())).filePath(saved[0]);
    QCOMPARE(backup::CheckFile(savedPath), QString());
    QCOMPARE(backup::CheckFile(b.db.path()), QString());
    // The saved file holds three unsent entries: the one before the copy and the two after it.
    QCOMPARE(backup::Describe(savedPath).unsent, 3);
    QCOMPARE(b.prompter.texts(Kind::Info),
             QStringList{QStringLiteral("Die Sicherung vom 11.12.2026 wurde wiederhergestellt.\r\nDie bisherige "
                                        "Datei liegt als ") +
                         saved[0] + QStringLiteral(" im Ordner „Sicherungen“.")});
    // The list and the pick lists come from the restored file.
    b.ws.dtDatum = QDate(2026, 12, 10);
    b.ws.RefreshEntryList();
    // Only the restored entry on 10.12.2026 is listed.
    QCOMPARE(b.ws.lvTimeEntries.rowCount(), 1);
    QVERIFY(b.ws.lbProjectID.count() > 0);
  }

  // In new mode the restore is refused.
  void refusedWhileTyping() {
    Workbench b;
    b.seedMasterData();
    QCOMPARE(backup::RunDailyCopy(b.db.path(), QDate(2026, 12, 11)), QString());
    b.ws.actNewExecute();
    // b.run returns false here, and the prompter must have shown exactly one command error.
    QVERIFY(!b.run([&] { b.ws.RestoreCopy(backup::DailyCopyPath(b.db.path(), QDate(2026, 12, 11)), {}); }));
    QCOMPARE(b.prompter.texts(Kind::CommandError),
             QStringList{QStringLiteral(
                 "Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nWiederherstellen nicht möglich!")});
  }
};

QTEST_MAIN(RestoreTest)
#include "tst_restore.moc"
