// Orders of commands that once lost or changed stored work without the user
// meaning it.
#include <QTest>

#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Error expected when the entry to edit has been deleted from the table.
const QString kCannotEdit = QStringLiteral("Zeiteintrag kann nicht bearbeitet werden!");
// Error expected when the entry to edit has import_yn set since it was loaded.
const QString kAlreadySent =
    QStringLiteral("Der Zeiteintrag wurde bereits übertragen und kann nicht mehr bearbeitet werden!");
// Question EscapeCancel asks before throwing away typed or chosen input.
const QString kDiscard = QStringLiteral("Sollen die Eingaben verworfen werden?");
// Names its columns explicitly, including the text copies of the times and import_yn, so
// comparisons of stored() catch a change to any of them.
const QString kAllColumns = QStringLiteral(
    "SELECT id, project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, invoice_time, time, "
    "str_real_time, str_invoice_time, locked, import_yn FROM tblTimeEntries ORDER BY id");

// Two entries on 5 November 2012: 120 minutes "Vertrag geprüft" (billable 90)
// and 30 minutes "Telefonat", both complete.
struct Desk : Workbench {
  // Database ids of the two entries, set in the constructor. Tests select rows by these ids, since
  // list positions depend on the sort order.
  qint64 first = 0, second = 0;
  Desk() {
    seedMasterData();
    first = db.insertEntry(12, 7, 3, 5, QStringLiteral("Vertrag geprüft"), 120, QStringLiteral("2012-11-05"), 0, 0,
                           QStringLiteral("Notiz"));
    // Gives the first entry a billable time and time texts that differ from its 120 real minutes.
    // A save that recomputed them from the form would then change stored() and fail the
    // comparisons.
    db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = 90, str_real_time = '120', str_invoice_time = "
                           "'1,5' WHERE id = %1")
                .arg(first));
    // The second entry uses file 8 of the same project 12.
    second = db.insertEntry(12, 8, 3, 5, QStringLiteral("Telefonat"), 30, QStringLiteral("2012-11-05"));
    ws.dtDatum = QDate(2012, 11, 5);
    // Applies the current mode again, so the view starts in that mode's state;
    // formReadOnlyInShowMode expects the form to be read-only straight after construction.
    ws.SetWorkMode(ws.intModus);
    ws.RefreshEntryList();
  }
  // Linear search over the listed rows; returns -1 when the id is not listed, which the click
  // handler treats as no selection.
  int rowOf(qint64 id) const {
    for (int r = 0; r < ws.lvTimeEntries.rowCount(); ++r)
      if (ws.lvTimeEntries.id(r) == id) return r;
    return -1;
  }
  // Selects the entry's row and runs the click handler, failing the test if the handler reports an
  // error.
  void click(qint64 id) {
    view.selectedRow = rowOf(id);
    QVERIFY(run([&] { ws.lvTimeEntriesClick(); }));
  }
  QList<QVariantList> stored() { return db.rows(kAllColumns); }
};

}  // namespace

class NothingLostTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  // After the form was emptied, "Bearbeiten/Ändern" starts from the stored
  // entry; saving unchanged leaves it exactly as it was.
  void editAfterEmptiedForm_data() {
    // Each row is one way the form gets emptied after the first entry was clicked.
    QTest::addColumn<QString>("emptiedBy");
    QTest::newRow("save") << QStringLiteral("save");
    QTest::newRow("lock") << QStringLiteral("lock");
    QTest::newRow("unlock") << QStringLiteral("unlock");
    QTest::newRow("delete of the other entry") << QStringLiteral("delete other");
    QTest::newRow("download") << QStringLiteral("download");
  }
  void editAfterEmptiedForm() {
    QFETCH(QString, emptiedBy);
    Desk d;
    // For "unlock", the first entry starts locked, so EntryLockClick toggles it back to unlocked.
    if (emptiedBy == QLatin1String("unlock")) {
      d.db.exec(QStringLiteral("UPDATE tblTimeEntries SET locked = 1 WHERE id = %1").arg(d.first));
      d.ws.RefreshEntryList();
    }
    d.click(d.first);
    if (emptiedBy == QLatin1String("save")) {
      d.ws.actSetEditExecute();
      d.ws.actSaveExecute();
    } else if (emptiedBy == QLatin1String("lock") || emptiedBy == QLatin1String("unlock")) {
      d.view.selectedRow = d.rowOf(d.first);
      QVERIFY(d.run([&] { d.ws.EntryLockClick(); }));
    } else if (emptiedBy == QLatin1String("delete other")) {
      d.view.selectedRow = d.rowOf(d.second);
      d.prompter.answers = {true};
      QVERIFY(d.run([&] { d.ws.EntryDeleteClick(); }));
    } else {
      // Calls the same form reset a download triggers.
      d.ws.ClearEntryForm();  // as a download does
    }
    // Precondition: the description field is empty before editing starts.
    QCOMPARE(d.view.texts[FormField::memoActivity], QString());
    d.prompter.clear();
    const QList<QVariantList> before = d.stored();

    // Edit must reload the stored entry rather than start from the empty form: no message, wmEdit,
    // and the stored description, real time "120" and file 7 back in the form.
    d.ws.actSetEditExecute();
    QCOMPARE(d.prompter.texts(), QStringList());
    QCOMPARE(d.ws.intModus, int(wmEdit));
    QCOMPARE(d.view.texts[FormField::memoActivity], QStringLiteral("Vertrag geprüft"));
    QCOMPARE(d.view.texts[FormField::edtReal], QStringLiteral("120"));
    QCOMPARE(d.ws.ChosenId(FormField::cboxFile), qint64(7));
    // Saving without changes returns to wmShow and leaves every listed column as it was.
    d.ws.actSaveExecute();
    QCOMPARE(d.ws.intModus, int(wmShow));
    QCOMPARE(d.stored(), before);
  }

  void editOfGoneOrSentEntry_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("error");
    QTest::newRow("deleted") << QStringLiteral("DELETE FROM tblTimeEntries WHERE id = %1") << kCannotEdit;
    QTest::newRow("sent") << QStringLiteral("UPDATE tblTimeEntries SET import_yn = 1 WHERE id = %1") << kAlreadySent;
  }
  // Runs each case twice, once with the form still showing the entry and once after it was
  // emptied, so the stored row is checked in both paths.
  void editOfGoneOrSentEntry() {
    QFETCH(QString, statement);
    QFETCH(QString, error);
    for (const bool emptied : {false, true}) {
      Desk d;
      d.click(d.first);
      if (emptied) d.ws.ClearEntryForm();
      // Fills the %1 of the row's statement with the first entry's id.
      d.db.exec(statement.arg(d.first));
      const QList<QVariantList> before = d.stored();
      // Refused with the row's error; the mode stays wmShow, the label stays "ZEIGEN" and the form
      // stays read-only.
      d.ws.actSetEditExecute();
      QCOMPARE(d.prompter.texts(Kind::Error), QStringList{error});
      QCOMPARE(d.ws.intModus, int(wmShow));
      QCOMPARE(d.view.modeLabel, QStringLiteral("ZEIGEN"));
      // Typing and saving cannot reach it: the form stays read-only, Save has nothing to run.
      QVERIFY(d.view.formReadOnly);
      // Save has no edit to run, so the stored rows are unchanged.
      d.ws.actSaveExecute();
      QCOMPARE(d.stored(), before);
      // The Edit command (the list's load) refuses it too.
      d.prompter.clear();
      // actEditExecute is a second way in and must refuse with the same error.
      d.ws.actEditExecute();
      QCOMPARE(d.prompter.texts(Kind::Error), QStringList{error});
      QCOMPARE(d.ws.intModus, int(wmShow));
    }
  }

  // Saving an edit under another day asks first; "Nein" saves nothing and
  // stays in editing.
  void editMovedToAnotherDay_data() {
    // The scripted answer to the move question and the day expected in the table afterwards.
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("storedDay");
    QTest::newRow("Ja") << true << QStringLiteral("2012-11-07");
    QTest::newRow("Nein") << false << QStringLiteral("2012-11-05");
  }
  void editMovedToAnotherDay() {
    QFETCH(bool, answer);
    QFETCH(QString, storedDay);
    Desk d;
    d.click(d.first);
    // From Monday 05.11.2012, button 4 picks Wednesday 07.11.2012, which the question below names.
    d.ws.btn2Click(4);  // Wednesday of that week
    d.ws.actSetEditExecute();
    QCOMPARE(d.ws.intModus, int(wmEdit));
    d.prompter.answers = {answer};
    d.ws.actSaveExecute();
    // The question names both the stored day and the new one, with its weekday.
    QCOMPARE(d.prompter.texts(Kind::Confirm),
             QStringList{QStringLiteral("Den Zeiteintrag vom 05.11.2012 auf Mittwoch, 07.11.2012 verschieben?")});
    QCOMPARE(d.db.scalar(QStringLiteral("SELECT time FROM tblTimeEntries WHERE id = %1").arg(d.first)).toString(),
             storedDay);
    // "Ja" stores 2012-11-07 and returns to wmShow; "Nein" keeps 2012-11-05 and stays in wmEdit,
    // so the edit is not lost.
    QCOMPARE(d.ws.intModus, answer ? int(wmShow) : int(wmEdit));
    // Saved on the same day, nothing is asked.
    d.prompter.clear();
    // After "Nein", setting the day back to the stored one lets the save go through without any
    // question.
    if (!answer) {
      d.ws.dtDatum = QDate(2012, 11, 5);
      d.ws.actSaveExecute();
      QCOMPARE(d.prompter.texts(), QStringList());
      QCOMPARE(d.ws.intModus, int(wmShow));
    }
  }

  // Escape asks only when something typed or chosen would be lost.
  void escape_data() {
    // The mode to start from, the one field changed, the scripted answers, whether kDiscard is
    // expected, and the mode expected afterwards. Unchanged new, copy and edit forms, and the show
    // mode, return to or stay in wmShow without asking.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("mode");
    QTest::newRow("new, nothing typed") << "new"
                                        << "" << QList<bool>{} << false << int(wmShow);
    QTest::newRow("new, description, Nein") << "new"
                                            << "description" << QList<bool>{false} << true << int(wmNew);
    QTest::newRow("new, description, Ja") << "new"
                                          << "description" << QList<bool>{true} << true << int(wmShow);
    QTest::newRow("new, time, Nein") << "new"
                                     << "time" << QList<bool>{false} << true << int(wmNew);
    QTest::newRow("copy, unchanged") << "copy"
                                     << "" << QList<bool>{} << false << int(wmShow);
    QTest::newRow("copy, chooser, Nein") << "copy"
                                         << "chooser" << QList<bool>{false} << true << int(wmNew);
    QTest::newRow("edit, unchanged") << "edit"
                                     << "" << QList<bool>{} << false << int(wmShow);
    QTest::newRow("edit, note, Nein") << "edit"
                                      << "note" << QList<bool>{false} << true << int(wmEdit);
    QTest::newRow("edit, note, Ja") << "edit"
                                    << "note" << QList<bool>{true} << true << int(wmShow);
    QTest::newRow("show") << "show"
                          << "" << QList<bool>{} << false << int(wmShow);
  }
  void escape() {
    QFETCH(QString, start);
    QFETCH(QString, change);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(int, mode);
    Desk d;
    // The first entry is selected before every start, so copy and edit have a row to work on.
    d.click(d.first);
    if (start == QLatin1String("new")) d.ws.actNewExecute();
    if (start == QLatin1String("copy")) QVERIFY(d.run([&] { d.ws.EntryCopyClick(); }));
    if (start == QLatin1String("edit")) d.ws.actSetEditExecute();
    if (change == QLatin1String("description")) d.view.texts[FormField::memoActivity] = QStringLiteral("Akte");
    if (change == QLatin1String("note")) d.view.texts[FormField::memoNote] = QStringLiteral("anders");
    if (change == QLatin1String("time")) d.view.texts[FormField::edtReal] = QStringLiteral("15");
    // Setting the index to -1 clears the activity chooser, which counts as a change for a copy.
    if (change == QLatin1String("chooser")) d.view.indexes[FormField::cboxActivity] = -1;
    // A full copy of the view, used to check that "Nein" touches nothing.
    const FakeMainView before = d.view;
    d.prompter.answers = answers;

    d.ws.EscapeCancel();
    QCOMPARE(d.prompter.texts(Kind::Confirm), asked ? QStringList{kDiscard} : QStringList());
    // The discard question defaults to "Nein", so pressing Enter keeps the input.
    if (asked) QVERIFY(d.prompter.shown[0].defaultNo);
    QCOMPARE(d.ws.intModus, mode);
    // Any mode other than wmShow here means "Nein" was answered; both texts and chooser indexes
    // must equal the copy.
    if (mode != int(wmShow)) {
      // "Nein" keeps everything as it was.
      QCOMPARE(d.view.texts, before.texts);
      QCOMPARE(d.view.indexes, before.indexes);
    }
  }

  // A project typed that names none leaves "Akte:" with what it offers for no
  // project: never the case files of the project chosen before.
  void projectTypedThatNamesNone() {
    // Project 12 offers two files, and file 8 is chosen.
    Desk d;
    d.ws.actNewExecute();
    d.choose(FormField::cboxProject, 12);
    QCOMPARE(d.ws.clboxFiles.count(), 2);
    d.choose(FormField::cboxFile, 8);
    // Text that matches no project (index -1) reloads the file list to the single "-1" entry, and
    // the chosen file becomes -1, not file 8 of project 12.
    d.view.texts[FormField::cboxProject] = QStringLiteral("Meier Gm");
    d.view.indexes[FormField::cboxProject] = -1;
    d.ws.cboxProjectTextEdited();
    QCOMPARE(d.ws.clboxFiles.count(), 1);
    QCOMPARE(d.ws.clboxFiles.idText(0), QStringLiteral("-1"));
    QCOMPARE(d.ws.ChosenId(FormField::cboxFile), qint64(-1));
    d.view.texts[FormField::memoActivity] = QStringLiteral("x");
    // The save stores -1 for both project and file.
    d.ws.actSaveExecute();
    QCOMPARE(d.db.rows(QStringLiteral("SELECT project_id, file_id FROM tblTimeEntries WHERE activity = 'x'")),
             (QList<QVariantList>{{qint64(-1), qint64(-1)}}));
    // Typing on without a match loads nothing again; a name typed in full lists its files.
    d.ws.actNewExecute();
    d.choose(FormField::cboxProject, 12);
    // The index set to project 13 stands for a name typed out in full; the file list is rebuilt
    // for project 13 and holds no rows, keeping nothing of project 12.
    d.view.indexes[FormField::cboxProject] = d.ws.IndexOfProjectID(QStringLiteral("13"));  // typed out
    d.ws.cboxProjectTextEdited();
    QCOMPARE(d.ws.clboxFiles.count(), 0);
  }

  // The form takes typing only while an entry is being typed or edited.
  void formReadOnlyInShowMode() {
    // The form is read-only in wmShow, including after a row click, and writable only in new or
    // edit mode; cancel and save both make it read-only again.
    Desk d;
    QVERIFY(d.view.formReadOnly);
    d.ws.actNewExecute();
    QVERIFY(!d.view.formReadOnly);
    d.ws.actCancelExecute();
    QVERIFY(d.view.formReadOnly);
    d.click(d.first);
    QVERIFY(d.view.formReadOnly);
    d.ws.actSetEditExecute();
    QVERIFY(!d.view.formReadOnly);
    d.ws.actSaveExecute();
    QVERIFY(d.view.formReadOnly);
  }
};

// QTEST_MAIN supplies main(); the .moc include builds the Q_OBJECT test class declared in this
// file.
QTEST_MAIN(NothingLostTest)
#include "tst_nothinglost.moc"
