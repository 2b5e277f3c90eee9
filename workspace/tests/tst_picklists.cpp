/*
 * Tests how the workspace fills its pick lists for projects, case files, practice groups and
 * activities from the database, and how a chooser position is turned back into a record id. Each
 * test builds a fresh Workbench, puts rows in through its database helper and calls a Load method.
 * It then reads the list back through count, displayText, idText and hiddenRow, or through the
 * fake view's chooser positions. The tests pin the row order, the placeholder row with id -1, the
 * boolean result that is false when nothing was found, and the reload of case files after a
 * project change. A failing query must throw DatabaseError and leave the list empty.
 */
#include <QSignalSpy>
#include <QTest>

#include "common/errors.h"
#include "workspace/tests/wsfixture.h"

using namespace kairon;
using namespace kairon::test;

class PickListsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before the first test, so the expected texts and orders below are checked under the
  // locale this pins.
  void initTestCase() { PinGermanLocale(); }

  void projectsOrderedByCharacterCodes();
  void emptyTableThenRows();
  void caseFileDisplayAndHiddenRow();
  void filesOfProjectWithoutFilesThenWithFiles();
  void filesOfPlaceholderProject();
  void groupsAndActivities();
  void loadResetsChooserPosition();
  void indexOfIds();
  void chosenId_data();
  void chosenId();
  void projectChangeRefillsFiles();
  void projectChangeWithoutChoiceKeepsFiles();
  void failingLoadLeavesListEmpty();
};

// Even with the German locale pinned, projects sort by character code and not by locale collation,
// with the placeholder kept first.
void PickListsTest::projectsOrderedByCharacterCodes() {
  Workbench b;
  // Adds the placeholder rows; the project placeholder, with id -1 and an empty name, is the
  // fourth row counted below.
  b.db.insertPlaceholders();
  b.db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (1,'beta'),(2,'Alpha'),(3,'Zeta')"));
  QVERIFY(b.ws.LoadProjects());
  QCOMPARE(b.ws.lbProjectID.count(), 4);
  QStringList names, ids;
  for (int i = 0; i < b.ws.lbProjectID.count(); ++i) {
    names << b.ws.lbProjectID.displayText(i);
    ids << b.ws.lbProjectID.idText(i);
  }
  // 'A' (65) and 'Z' (90) come before 'b' (98), so a case-insensitive order (Alpha, beta, Zeta)
  // would fail here.
  QCOMPARE(names, QStringList({QString(), QStringLiteral("Alpha"), QStringLiteral("Zeta"), QStringLiteral("beta")}));
  // The ids move with their names: 'Alpha' is id 2 and 'beta' is id 1, so the id list is not in
  // key order.
  QCOMPARE(ids, QStringList({QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
  // The chooser shows the display texts.
  QCOMPARE(b.ws.lbProjectID.rowCount(), 4);
  // The model's default role returns the same text as displayText, so the chooser widget shows the
  // names.
  QCOMPARE(b.ws.lbProjectID.data(b.ws.lbProjectID.index(1)).toString(), QStringLiteral("Alpha"));
}

// With no placeholders inserted the table is empty, so the load returns false. The second load
// returns true with exactly the new row, so the empty result is not kept.
void PickListsTest::emptyTableThenRows() {
  Workbench b;
  QVERIFY(!b.ws.LoadProjects());
  QCOMPARE(b.ws.lbProjectID.count(), 0);
  b.db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (5,'Neu')"));
  QVERIFY(b.ws.LoadProjects());
  QCOMPARE(b.ws.lbProjectID.count(), 1);
  QCOMPARE(b.ws.lbProjectID.displayText(0), QStringLiteral("Neu"));
}

void PickListsTest::caseFileDisplayAndHiddenRow() {
  Workbench b;
  b.db.exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (70,12,'4711','Muster')"));
  QVERIFY(b.ws.LoadFiles(12));
  QCOMPARE(b.ws.clboxFiles.count(), 1);
  // A case file is shown as "file_number - file_name".
  QCOMPARE(b.ws.clboxFiles.displayText(0), QStringLiteral("4711 - Muster"));
  // The hidden row keeps all four columns as text, in the order id, project_id, file_number,
  // file_name.
  QCOMPARE(b.ws.clboxFiles.hiddenRow(0),
           QStringList({QStringLiteral("70"), QStringLiteral("12"), QStringLiteral("4711"), QStringLiteral("Muster")}));
}

// The seeded data has two files for project 12 and none for project 13, as the counts show.
void PickListsTest::filesOfProjectWithoutFilesThenWithFiles() {
  Workbench b;
  b.seedMasterData();
  QVERIFY(b.ws.LoadFiles(12));
  // Loading project 13 after project 12 returns false and clears the list, so a load replaces the
  // rows and never appends to them.
  QVERIFY(!b.ws.LoadFiles(13));
  QCOMPARE(b.ws.clboxFiles.count(), 0);
  QVERIFY(b.ws.LoadFiles(12));
  QCOMPARE(b.ws.clboxFiles.count(), 2);
  QStringList shown{b.ws.clboxFiles.displayText(0), b.ws.clboxFiles.displayText(1)};
  // The order of case files is not pinned, so the shown texts are sorted before they are compared.
  shown.sort();
  QCOMPARE(shown, QStringList({QStringLiteral("4711 - Muster"), QStringLiteral("A-12 - Meier")}));
}

void PickListsTest::filesOfPlaceholderProject() {
  Workbench b;
  // Before seeding there is no placeholder file, so project -1 finds nothing.
  QVERIFY(!b.ws.LoadFiles(-1));
  b.seedMasterData();
  QVERIFY(b.ws.LoadFiles(-1));
  QCOMPARE(b.ws.clboxFiles.count(), 1);
  QCOMPARE(b.ws.clboxFiles.idText(0), QStringLiteral("-1"));
  // The placeholder file has an empty number and name, so its text is only the separator " - ".
  QCOMPARE(b.ws.clboxFiles.displayText(0), QStringLiteral(" - "));
}

void PickListsTest::groupsAndActivities() {
  Workbench b;
  b.db.insertPlaceholders();
  b.db.exec(QStringLiteral("INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (4,'Steuer'),(3,'Arbeit')"));
  b.db.exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (9,'Telefonat'),(5,'Beratung')"));
  QVERIFY(b.ws.LoadPracticeGroups());
  QVERIFY(b.ws.LoadActivities());
  QCOMPARE(b.ws.clboxPracticeGroup.count(), 3);
  // Sorted by name behind the placeholder, 'Arbeit' (id 3) takes position 1 although it was
  // inserted after 'Steuer'. A hidden row here has only id and name.
  QCOMPARE(b.ws.clboxPracticeGroup.hiddenRow(1), QStringList({QStringLiteral("3"), QStringLiteral("Arbeit")}));
  QCOMPARE(b.ws.clboxPracticeGroup.displayText(2), QStringLiteral("Steuer"));
  QCOMPARE(b.ws.clboxActivity.hiddenRow(1), QStringList({QStringLiteral("5"), QStringLiteral("Beratung")}));
  QCOMPARE(b.ws.clboxActivity.displayText(2), QStringLiteral("Telefonat"));
}

// Every load leaves its chooser without a choice, also when the load found nothing.
void PickListsTest::loadResetsChooserPosition() {
  Workbench b;
  b.seedMasterData();
  for (FormField f :
       {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
    b.view.indexes[f] = 1;
  QVERIFY(b.ws.LoadProjects());
  QVERIFY(b.ws.LoadPracticeGroups());
  QVERIFY(b.ws.LoadActivities());
  // Project 99 has no files: the load returns false, yet it must still reset the file chooser.
  QVERIFY(!b.ws.LoadFiles(99));
  for (FormField f :
       {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
    QCOMPARE(b.view.indexes[f], -1);
}

void PickListsTest::indexOfIds() {
  Workbench b;
  // The project table's keys are unique, so the twice-held id is put into the
  // hidden list directly; the first position counts.
  b.ws.lbProjectID.setRows({{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("2")}},
                           {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B2")});
  // Position 1 is returned for id 2, not position 2.
  QCOMPARE(b.ws.IndexOfProjectID(QStringLiteral("2")), 1);
  QCOMPARE(b.ws.IndexOfProjectID(QStringLiteral("1")), 0);
  QCOMPARE(b.ws.IndexOfProjectID(QStringLiteral("4")), -1);
  QCOMPARE(b.ws.IndexOfProjectID(QStringLiteral("02")), -1);  // compared as text
  b.seedMasterData();
  // This static form works on any PickList. The seeded activity 5 sits at 1 because the
  // placeholder takes position 0.
  QCOMPARE(TimeWorkspace::IndexOfListValue(b.ws.clboxActivity, QStringLiteral("5")), 1);
  QCOMPARE(TimeWorkspace::IndexOfListValue(b.ws.clboxActivity, QStringLiteral("6")), -1);
  PickList empty;
  // An empty list gives -1 even for the placeholder's id.
  QCOMPARE(TimeWorkspace::IndexOfListValue(empty, QStringLiteral("-1")), -1);
}

// The chooser is stored as int and cast back to FormField in chosenId. Position -1 (no choice), 0
// (the placeholder) and 3 (past the last of three rows) all give -1.
void PickListsTest::chosenId_data() {
  QTest::addColumn<int>("chooser");
  QTest::addColumn<int>("position");
  QTest::addColumn<qint64>("id");
  QTest::newRow("project none") << int(FormField::cboxProject) << -1 << qint64(-1);
  QTest::newRow("project placeholder") << int(FormField::cboxProject) << 0 << qint64(-1);
  QTest::newRow("project 12") << int(FormField::cboxProject) << 1 << qint64(12);
  QTest::newRow("project 13") << int(FormField::cboxProject) << 2 << qint64(13);
  QTest::newRow("project past the end") << int(FormField::cboxProject) << 3 << qint64(-1);
  QTest::newRow("group 3") << int(FormField::cboxPracticeGroup) << 1 << qint64(3);
  QTest::newRow("activity none") << int(FormField::cboxActivity) << -1 << qint64(-1);
  QTest::newRow("activity 5") << int(FormField::cboxActivity) << 1 << qint64(5);
}

void PickListsTest::chosenId() {
  QFETCH(int, chooser);
  QFETCH(int, position);
  QFETCH(qint64, id);
  Workbench b;
  b.seedMasterData();
  b.view.indexes[FormField(chooser)] = position;
  // ChosenId reads the view's position for that chooser and returns the id of the row at that
  // position.
  QCOMPARE(b.ws.ChosenId(FormField(chooser)), id);
}

void PickListsTest::projectChangeRefillsFiles() {
  Workbench b;
  b.seedMasterData();
  // After seeding, the file list holds what was loaded for no project.
  QCOMPARE(b.ws.clboxFiles.count(), 1);  // the placeholder file
  // The file chooser is set to 0 so that its reset to -1 after the change can be seen.
  b.view.indexes[FormField::cboxFile] = 0;
  b.view.indexes[FormField::cboxProject] = b.ws.IndexOfProjectID(QStringLiteral("12"));
  // The handler reads the project chosen in the view and loads that project's files.
  b.ws.cboxProjectChange();
  QCOMPARE(b.ws.clboxFiles.count(), 2);
  QCOMPARE(b.view.indexes[FormField::cboxFile], -1);
  // A project without files empties the case-file chooser.
  b.view.indexes[FormField::cboxProject] = b.ws.IndexOfProjectID(QStringLiteral("13"));
  b.ws.cboxProjectChange();
  QCOMPARE(b.ws.clboxFiles.count(), 0);
}

void PickListsTest::projectChangeWithoutChoiceKeepsFiles() {
  // No project chosen: "Akte:" offers what it offers for no project (the
  // placeholder), never the case files of the project chosen before.
  Workbench b;
  b.seedMasterData();
  b.choose(FormField::cboxProject, 12);
  b.choose(FormField::cboxFile, 8);
  // Counts the file list's modelReset signals, to tell a reload from no reload.
  QSignalSpy resets(&b.ws.clboxFiles, &QAbstractItemModel::modelReset);
  b.view.indexes[FormField::cboxProject] = -1;
  b.ws.cboxProjectChange();
  // Exactly one reload, which brings back the placeholder file in place of project 12's files.
  QCOMPARE(resets.count(), 1);
  QCOMPARE(b.ws.clboxFiles.count(), 1);
  QCOMPARE(b.ws.clboxFiles.idText(0), QStringLiteral("-1"));
  QCOMPARE(b.ws.ChosenId(FormField::cboxFile), qint64(-1));
  // Already listed for no project: nothing is loaded again.
  b.ws.cboxProjectChange();
  QCOMPARE(resets.count(), 1);
}

void PickListsTest::failingLoadLeavesListEmpty() {
  Workbench b;
  b.seedMasterData();
  QCOMPARE(b.ws.clboxActivity.count(), 2);
  b.db.exec(QStringLiteral("DROP TABLE tblActivity"));
  // Dropping the table makes the activity query fail.
  QVERIFY_THROWS_EXCEPTION(DatabaseError, b.ws.LoadActivities());
  // The two rows loaded before are gone, so no stale list is left after the exception.
  QCOMPARE(b.ws.clboxActivity.count(), 0);
}

// QTEST_MAIN supplies main(), which runs each private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PickListsTest)
#include "tst_picklists.moc"
