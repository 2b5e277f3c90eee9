// Undo and redo of the changes to entries: every column back as it was, the
// id included; a step whose entry was sent meanwhile is refused and dropped.
#include <QTest>

#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

const QString kAll = QStringLiteral("SELECT * FROM tblTimeEntries ORDER BY id");

struct Desk : Workbench {
  qint64 entry = 0;
  Desk() {
    seedMasterData();
    entry = db.insertEntry(12, 7, 3, 5, QStringLiteral("Vertrag geprüft"), 90, QStringLiteral("2012-11-05"), 0, 0,
                           QStringLiteral("Notiz"));
    // Columns the program never writes, with values of other storage classes.
    db.exec(
        QStringLiteral("UPDATE tblTimeEntries SET system_user_id = 4, location_id = NULL, hash_id = X'00ff', "
                       "str_real_time = '1,5', str_invoice_time = '1,5', invoice_time = 90"));
    ws.dtDatum = QDate(2012, 11, 5);
    ws.SetWorkMode(wmShow);
    ws.RefreshEntryList();
  }
  QList<QVariantList> all() { return db.rows(kAll); }
  void click() {
    view.selectedRow = 0;
    QVERIFY(run([&] { ws.lvTimeEntriesClick(); }));
  }
  // Does one kind of change through the workspace's own handlers.
  void change(const QString& kind) {
    if (kind == QLatin1String("new")) {
      ws.actNewExecute();
      view.texts[FormField::edtReal] = QStringLiteral("30");
      QVERIFY(ws.edtRealExit());
      view.texts[FormField::memoActivity] = QStringLiteral("Telefonat");
      ws.actSaveExecute();
    } else if (kind == QLatin1String("copy")) {
      view.selectedRow = 0;
      QVERIFY(run([&] { ws.EntryCopyClick(); }));
      ws.actSaveExecute();
    } else if (kind == QLatin1String("edit")) {
      click();
      ws.actSetEditExecute();
      view.texts[FormField::memoNote] = QStringLiteral("geändert");
      ws.actSaveExecute();
    } else if (kind == QLatin1String("delete")) {
      view.selectedRow = 0;
      prompter.answers = {true};
      QVERIFY(run([&] { ws.EntryDeleteClick(); }));
    } else if (kind == QLatin1String("lock")) {
      view.selectedRow = 0;
      QVERIFY(run([&] { ws.EntryLockClick(); }));
    }
  }
};

}  // namespace

class EntryUndoTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  void undoAndRedo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("new entry") << "new"
                               << "Zeiteintrag anlegen (-----, 0,50 Std.)";
    QTest::newRow("copy") << "copy"
                          << "Zeiteintrag anlegen (Meier GmbH, 1,50 Std.)";
    QTest::newRow("edit") << "edit"
                          << "Zeiteintrag ändern (Meier GmbH, 1,50 Std.)";
    QTest::newRow("delete") << "delete"
                            << "Zeiteintrag löschen (Meier GmbH, 1,50 Std.)";
    QTest::newRow("lock") << "lock"
                          << "Zeiteintrag sperren (Meier GmbH, 1,50 Std.)";
  }
  void undoAndRedo() {
    QFETCH(QString, kind);
    QFETCH(QString, undoText);
    Desk d;
    const QList<QVariantList> before = d.all();
    d.change(kind);
    const QList<QVariantList> after = d.all();
    QVERIFY(after != before);
    QCOMPARE(d.ws.undoStack.count(), 1);
    QCOMPARE(d.ws.undoStack.undoText(), undoText);
    d.prompter.clear();

    d.ws.actUndoExecute();
    QCOMPARE(d.all(), before);
    QCOMPARE(d.prompter.texts(), QStringList());
    // The list follows, and the form no longer shows an entry as it was.
    QCOMPARE(d.ws.lvTimeEntries.rowCount(), 1);
    QVERIFY(!d.ws.FormShowsEntry());
    d.ws.actRedoExecute();
    QCOMPARE(d.all(), after);
    d.ws.actUndoExecute();
    QCOMPARE(d.all(), before);
  }

  // An entry marked as sent since the step: refused, with the box, and the step is gone.
  void sentSinceIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo of an edit") << "edit" << false;
    QTest::newRow("undo of a lock") << "lock" << false;
    QTest::newRow("redo of an edit") << "edit" << true;
  }
  void sentSinceIsRefused() {
    QFETCH(QString, kind);
    QFETCH(bool, redo);
    Desk d;
    d.change(kind);
    if (redo) d.ws.actUndoExecute();
    d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1"));
    const QList<QVariantList> sent = d.all();
    d.prompter.clear();
    if (redo)
      d.ws.actRedoExecute();
    else
      d.ws.actUndoExecute();
    QCOMPARE(d.prompter.texts(Kind::Error),
             QStringList{
                 QStringLiteral("Der Zeiteintrag wurde inzwischen übertragen und kann nicht mehr geändert werden!")});
    QCOMPARE(d.all(), sent);
    QCOMPARE(d.ws.undoStack.count(), 0);
    QVERIFY(!d.ws.undoStack.canUndo() && !d.ws.undoStack.canRedo());
  }

  // In modes 1 and 2 the keys belong to the text fields: the stack is untouched.
  void stackUntouchedWhileTyping() {
    Desk d;
    d.change(QStringLiteral("lock"));
    const QList<QVariantList> locked = d.all();
    d.ws.actNewExecute();
    d.ws.actUndoExecute();
    QCOMPARE(d.all(), locked);
    QCOMPARE(d.ws.undoStack.index(), 1);
    d.ws.actCancelExecute();
    d.click();
    d.ws.actSetEditExecute();
    d.ws.actUndoExecute();
    d.ws.actRedoExecute();
    QCOMPARE(d.all(), locked);
    QCOMPARE(d.ws.undoStack.index(), 1);
  }

  // Several steps, undone newest first; downloads and uploads are no steps.
  void stepsInOrder() {
    Desk d;
    const QList<QVariantList> start = d.all();
    d.change(QStringLiteral("edit"));
    const QList<QVariantList> edited = d.all();
    d.change(QStringLiteral("lock"));
    d.change(QStringLiteral("delete"));
    QCOMPARE(d.ws.undoStack.count(), 3);
    d.ws.actUndoExecute();
    d.ws.actUndoExecute();
    QCOMPARE(d.all(), edited);
    d.ws.actUndoExecute();
    QCOMPARE(d.all(), start);
    QVERIFY(!d.ws.undoStack.canUndo());
  }
};

QTEST_MAIN(EntryUndoTest)
#include "tst_entryundo.moc"
