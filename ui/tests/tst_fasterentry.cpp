// The window's aids to faster entry: copying an entry from the list, searching
// the choosers by any part of a name, exporting the list.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "ui/memo.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"
#include "workspace/chooserfilter.h"
#include "workspace/entryexport.h"

using kairon::test::OnModal;
using namespace kairon;
using kairon::test::ScriptedPrompter;
using kairon::test::TempDatabase;
using kairon::test::WindowFixture;
using Kind = ScriptedPrompter::Kind;

namespace {

// Formatted as yyyy-MM-dd, the form the time column holds (the seeded entry reads '2012-11-05')
// and the form the export file name carries; computed once when the test program loads.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// More master data: a project with umlauts and its case files, practice
// groups and activities to search in.
void AddSearchData(TempDatabase& db) {
  // The ids inserted here are what ChosenId is expected to return after a pick, e.g. 31 for 'K-2 -
  // Verkauf Straße' and 9 for 'Telefonat mit Gericht'.
  db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (3, 'Müller & Partner')"));
  // The file chooser shows these as file_number, ' - ', file_name, e.g. 'K-1 - Kauf Grundstück',
  // which is how the expected lists in chooserSearch_data spell them.
  db.exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                     "(30, 3, 'K-1', 'Kauf Grundstück'), (31, 3, 'K-2', 'Verkauf Straße'), (32, 3, 'M-9', 'Miete')"));
  // Umlauts and ß in these names are what the search rows test: 'Öffentliches' must be found by
  // 'offentl', 'Straße' by 'strasse'.
  db.exec(QStringLiteral(
      "INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (6, 'Erbrecht'), (8, 'Öffentliches Recht')"));
  db.exec(QStringLiteral(
      "INSERT INTO tblActivity (id, activity_name) VALUES (8, 'Schriftsatz'), (9, 'Telefonat mit Gericht')"));
}

// Looks a chooser up by object name; findChild gives null for an unknown name, which chooserSearch
// checks with QVERIFY before using it.
QComboBox* Chooser(TformTMSTB& w, const QString& name) {
  return w.findChild<QComboBox*>(name);
}

// Maps a chooser's object name to the field that ChosenId reads; any name not listed,
// 'cboxActivity' included, falls through to the activity field.
FormField FieldOf(const QString& name) {
  if (name == QLatin1String("cboxProject")) return FormField::cboxProject;
  if (name == QLatin1String("cboxFile")) return FormField::cboxFile;
  if (name == QLatin1String("cboxPracticeGroup")) return FormField::cboxPracticeGroup;
  return FormField::cboxActivity;
}

// The entries the chooser's pop-up offers now.
QStringList Offered(QComboBox* c) {
  QStringList out;
  // Reads the completer's completion model, i.e. the filtered rows the pop-up lists, not the combo
  // box's own items; only column 0 is taken, in pop-up order.
  QAbstractItemModel* m = c->completer()->completionModel();
  for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, 0).data().toString();
  return out;
}

// Types text as keystrokes, letters beyond ASCII (ü, Ö) included.
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(w, ch.toLatin1());
    } else {
      // A character beyond ASCII has no char key code, so a press and a release are sent with the
      // character as event text and its upper-case code point as key, e.g. for ü the key code of
      // Ü.
      const auto key = Qt::Key(ch.toUpper().unicode());
      QTest::sendKeyEvent(QTest::Press, w, key, QString(ch), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, w, key, QString(ch), Qt::NoModifier);
    }
  }
}

// The combo box's full item list, untouched by any completer filter; used to compare the case
// files before and after a project pick.
QStringList Items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

void ClickRow(QTableView* view, int row) {
  // Clicks the centre of column 2 of the given row, a point inside the viewport, so the click
  // selects that row as a user's click would.
  const QRect r = view->visualRect(view->model()->index(row, 2));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  // Gives an empty array when the file cannot be opened, so a missing export makes the byte
  // comparisons fail instead of stopping the test.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestFasterEntry : public QObject {
  Q_OBJECT

 private slots:
  // German locale by default, so locale-dependent formatting follows German rules, as the expected
  // German texts assume.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void chooserSearch_data();
  void chooserSearch();
  void clickInThePopUpPicks();
  void copyByMenuAndKey();
  void copyRefusedWhileTyping();
  void exportButtonAndDialog();
};

// Each row names a chooser, an optional project chosen first so the file chooser holds its case
// files, the text typed, the entries the pop-up must offer in order, the Down presses before
// Return, the id expected afterwards (-1 for none) and the file list expected after a project
// pick.
void TestFasterEntry::chooserSearch_data() {
  QTest::addColumn<QString>("chooser");
  QTest::addColumn<qint64>("project");  // case files of this project first; 0: leave them
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("offered");
  QTest::addColumn<int>("downs");  // arrow keys in the pop-up, then Enter; -1: no key
  QTest::addColumn<qint64>("chosen");
  QTest::addColumn<QStringList>("filesAfter");  // empty: not checked

  const QString kauf = QStringLiteral("K-1 - Kauf Grundstück");
  const QString verkauf = QStringLiteral("K-2 - Verkauf Straße");
  const QString miete = QStringLiteral("M-9 - Miete");
  // 'KAUF' matches 'Kauf' and 'Verkauf' regardless of case and position; the first Down selects
  // row 0, the second row 1, so Return picks Verkauf, id 31.
  QTest::newRow("capitals, inside a word, list order")
      << QStringLiteral("cboxFile") << qint64(3) << QStringLiteral("KAUF") << QStringList{kauf, verkauf} << 2
      << qint64(31) << QStringList();
  // 'muller' without the umlaut still finds 'Müller & Partner'; one Down and Return pick id 3,
  // after which the file chooser holds the three case files of project 3.
  QTest::newRow("umlaut typed plain, project pick refills the case files")
      << QStringLiteral("cboxProject") << qint64(0) << QStringLiteral("muller")
      << QStringList{QStringLiteral("Müller & Partner")} << 1 << qint64(3) << QStringList{kauf, verkauf, miete};
  QTest::newRow("umlaut typed, umlaut in the text")
      << QStringLiteral("cboxFile") << qint64(3) << QStringLiteral("grundstück") << QStringList{kauf} << 1 << qint64(30)
      << QStringList();
  QTest::newRow("ss finds ß") << QStringLiteral("cboxFile") << qint64(3) << QStringLiteral("strasse")
                              << QStringList{verkauf} << 1 << qint64(31) << QStringList();
  QTest::newRow("capital umlaut found by o")
      << QStringLiteral("cboxPracticeGroup") << qint64(0) << QStringLiteral("offentl")
      << QStringList{QStringLiteral("Öffentliches Recht")} << 1 << qint64(8) << QStringList();
  QTest::newRow("end of a name") << QStringLiteral("cboxActivity") << qint64(0) << QStringLiteral("GERICHT")
                                 << QStringList{QStringLiteral("Telefonat mit Gericht")} << 1 << qint64(9)
                                 << QStringList();
  QTest::newRow("several, second picked")
      << QStringLiteral("cboxActivity") << qint64(0) << QStringLiteral("e")
      << QStringList{QStringLiteral("Besprechung"), QStringLiteral("Telefonat mit Gericht")} << 2 << qint64(9)
      << QStringList();
  // With no Down, Return takes 'Besprechung' (id 7) because 'bespr' begins it; in the next row
  // 'sprech' sits inside the word and no key is pressed, so nothing is chosen.
  QTest::newRow("Enter takes the entry that begins with the text")
      << QStringLiteral("cboxActivity") << qint64(0) << QStringLiteral("bespr")
      << QStringList{QStringLiteral("Besprechung")} << 0 << qint64(7) << QStringList();
  QTest::newRow("offered but not picked")
      << QStringLiteral("cboxActivity") << qint64(0) << QStringLiteral("sprech")
      << QStringList{QStringLiteral("Besprechung")} << -1 << qint64(-1) << QStringList();
  // Nothing matches: no pop-up, Return goes to the line edit and the id stays -1.
  QTest::newRow("no match") << QStringLiteral("cboxFile") << qint64(3) << QStringLiteral("xyz") << QStringList() << 0
                            << qint64(-1) << QStringList();
  // The project chooser has project 1 chosen before the typing; a name that matches no project
  // leaves no choice, id -1.
  QTest::newRow("no match after a choice") << QStringLiteral("cboxProject") << qint64(0) << QStringLiteral("Meier KG")
                                           << QStringList() << 0 << qint64(-1) << QStringList();
}

// Typed into the real chooser: the pop-up offers the matching entries, the
// keys pick one, and the chooser's position gives the id.
void TestFasterEntry::chooserSearch() {
  QFETCH(QString, chooser);
  QFETCH(qint64, project);
  QFETCH(QString, typed);
  QFETCH(QStringList, offered);
  QFETCH(int, downs);
  QFETCH(qint64, chosen);
  QFETCH(QStringList, filesAfter);

  // Each row builds its own window and temporary database, so a choice made in one row cannot
  // carry into the next.
  WindowFixture f;
  AddSearchData(f.db);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  // Choosing the project and calling cboxProjectChange by hand fills the file chooser with that
  // project's case files, which the cboxFile rows search in.
  if (project > 0) {
    w.setChooserIndex(FormField::cboxProject, f.ws().IndexOfProjectID(QString::number(project)));
    f.ws().cboxProjectChange();
  }
  // A choice before the typing; the project chooser starts on "Meier GmbH".
  QComboBox* c = Chooser(w, chooser);
  QVERIFY(c);
  if (chooser == QLatin1String("cboxProject")) {
    // Project 1 is chosen first so the project rows show that typing replaces an existing choice;
    // filesBefore then holds that project's case files.
    w.setChooserIndex(FormField::cboxProject, f.ws().IndexOfProjectID(QStringLiteral("1")));
    f.ws().cboxProjectChange();
  }
  const QStringList filesBefore = Items(w.cboxFile);

  c->setFocus();
  // QTRY_VERIFY polls until the focus has reached the line edit, since focus changes are delivered
  // through the event loop.
  QTRY_VERIFY(c->lineEdit()->hasFocus());
  // Selecting all first makes the typed text replace the chooser's current text instead of being
  // added to it, which the next QCOMPARE relies on.
  c->lineEdit()->selectAll();
  Type(c->lineEdit(), typed);
  QCOMPARE(c->lineEdit()->text(), typed);
  QCOMPARE(Offered(c), offered);
  QAbstractItemView* popup = c->completer()->popup();
  // The pop-up is open exactly when something is offered; with no match it stays hidden.
  QCOMPARE(popup->isVisible(), !offered.isEmpty());

  if (downs >= 0) {
    // Keys go to the pop-up while it is open, otherwise to the line edit, so the no-match rows
    // still deliver their Return.
    QWidget* target = popup->isVisible() ? static_cast<QWidget*>(popup) : c->lineEdit();
    for (int i = 0; i < downs; ++i) QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    // Return must close the pop-up; QTRY_VERIFY waits because the hiding is handled through
    // events.
    QTRY_VERIFY(!popup->isVisible());
  }
  // The id comes from the chooser's current position, -1 when nothing is chosen.
  QCOMPARE(f.ws().ChosenId(FieldOf(chooser)), chosen);
  // After a pick the edit text must equal the chosen item's text, e.g. 'KAUF' becomes 'K-2 -
  // Verkauf Straße'.
  if (chosen >= 0) QCOMPARE(c->currentText(), c->itemText(c->currentIndex()));
  if (!filesAfter.isEmpty()) {
    // Picked from the pop-up as from the drop-down: the project's case files, none chosen.
    QCOMPARE(Items(w.cboxFile), filesAfter);
    // The project pick refills the file list but must not choose a case file by itself.
    QCOMPARE(w.cboxFile->currentIndex(), -1);
  } else if (chooser == QLatin1String("cboxProject") && chosen < 0) {
    // A text that names no project: "Akte:" offers what it offers for no project.
    QCOMPARE(w.cboxFile->count(), 1);
    // The single entry of the file list carries the id text '-1'.
    QCOMPARE(f.ws().clboxFiles.idText(0), QStringLiteral("-1"));
  } else if (chooser == QLatin1String("cboxProject")) {
    // A project pick without an expected file list must leave the case files as they were before
    // the typing.
    QCOMPARE(Items(w.cboxFile), filesBefore);
  }
  // No message box may appear during the search and the pick.
  QVERIFY(f.prompter.shown.isEmpty());
}

// Like a keyboard pick but with a mouse click on the first pop-up row; upper-case 'MÜ' still
// matches 'Müller & Partner', and the pick fills in the three case files of project 3.
void TestFasterEntry::clickInThePopUpPicks() {
  WindowFixture f;
  AddSearchData(f.db);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  w.cboxProject->setFocus();
  Type(w.cboxProject->lineEdit(), QStringLiteral("MÜ"));
  QCOMPARE(Offered(w.cboxProject), QStringList{QStringLiteral("Müller & Partner")});
  QAbstractItemView* popup = w.cboxProject->completer()->popup();
  QTRY_VERIFY(popup->isVisible());
  // visualRect of row 0 in the pop-up's own model gives the point to click in the pop-up's
  // viewport.
  const QRect r = popup->visualRect(popup->model()->index(0, 0));
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QTRY_VERIFY(!popup->isVisible());
  QCOMPARE(f.ws().ChosenId(FormField::cboxProject), qint64(3));
  QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Müller & Partner"));
  QCOMPARE(w.cboxFile->count(), 3);
}

void TestFasterEntry::copyByMenuAndKey() {
  WindowFixture f;
  AddSearchData(f.db);
  // One entry of 5.11.2012: project 3, file 31, group 8, activity 9, real time 90 with text '1,5',
  // billable 45 with text '45'; the activity text holds a CR LF line break.
  f.db.exec(QStringLiteral(
      "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
      "invoice_time, time, str_real_time, str_invoice_time) VALUES (3, 31, 8, 9, 'Anruf\r\nRückruf', 'Notiz', 90, 45, "
      "'2012-11-05', '1,5', '45')"));
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  // The menu's third item.
  const QList<QAction*> items = w.menuEntryAdditional->actions();
  // Exactly three actions in the menu, with the copy command last.
  QCOMPARE(items.size(), 3);
  QCOMPARE(items[2], w.EntryCopy);
  QCOMPARE(w.EntryCopy->text(), QStringLiteral("Zeiteintrag kopieren"));

  // The entry of 05.11.2012 in the show-all view; today selected.
  w.checkShowAll->click();
  // Show-all lifts the date limit, so the old entry appears as the one row.
  QCOMPARE(w.lvTimeEntries->model()->rowCount(), 1);
  ClickRow(w.lvTimeEntries, 0);
  // The CR LF stored in the database shows as a single newline in the memo; QTRY_COMPARE waits
  // until the clicked row has been loaded.
  QTRY_COMPARE(w.memoActivity->toPlainText(), QStringLiteral("Anruf\nRückruf"));
  QCOMPARE(f.ws().dtDatum, QDate(2012, 11, 5));
  // With dtDatum set back to today, the copy is saved under today's date, so the saved row's time
  // column is expected to be kToday.
  f.ws().dtDatum = QDate::currentDate();  // the day strip's day, not the entry's
  w.lvTimeEntries->setFocus();
  w.lvTimeEntries->selectRow(0);

  // Ctrl+Shift+D on the list copies the selected entry: the window goes to NEU with every field
  // taken from the entry and the focus in 'Zeit:'.
  QTest::keyClick(w.lvTimeEntries, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(f.prompter.shown.isEmpty());
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
  QVERIFY(w.edtReal->hasFocus());
  QCOMPARE(w.edtReal->text(), QStringLiteral("1,5"));
  QCOMPARE(w.edtInvoiced->text(), QStringLiteral("45"));
  QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Müller & Partner"));
  QCOMPARE(w.cboxFile->currentText(), QStringLiteral("K-2 - Verkauf Straße"));
  QCOMPARE(w.cboxPracticeGroup->currentText(), QStringLiteral("Öffentliches Recht"));
  QCOMPARE(w.cboxActivity->currentText(), QStringLiteral("Telefonat mit Gericht"));
  QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Anruf\nRückruf"));
  QCOMPARE(w.memoNote->toPlainText(), QStringLiteral("Notiz"));
  QVERIFY(w.btnSave->isEnabled());

  // Saving writes a second row; the rows are ordered by id, so rows[1] is the copy.
  QTest::mouseClick(w.btnSave, Qt::LeftButton);
  QVERIFY(f.prompter.shown.isEmpty());
  const auto rows = f.db.rows(QStringLiteral(
      "SELECT project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, invoice_time, time, "
      "str_real_time, str_invoice_time FROM tblTimeEntries ORDER BY id"));
  QCOMPARE(rows.size(), 2);
  // The copy under the selected day, both times as copied: "Zeit:" held the
  // focus but was not changed, so the billable time stays.
  QVariantList copy = rows[0];
  // Column 8 is the time column: the copy must equal the original in every column but this one.
  copy[8] = kToday;
  QCOMPARE(rows[1], copy);
  // The original keeps its own date.
  QCOMPARE(rows[0][8].toString(), QStringLiteral("2012-11-05"));

  // The menu item runs the same command.
  w.lvTimeEntries->selectRow(0);
  // After the save the window is back in show mode; the action triggered directly must reach NEU
  // without a prompt, as the key did.
  w.EntryCopy->trigger();
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
  QVERIFY(f.prompter.shown.isEmpty());
}

void TestFasterEntry::copyRefusedWhileTyping() {
  WindowFixture f;
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  QTest::keyClicks(w.edtReal, QStringLiteral("30"));
  w.lvTimeEntries->selectRow(0);
  // The key goes to the window itself, with NEU mode open and '30' already typed.
  QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(
      f.prompter.texts(Kind::CommandError),
      QStringList{QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nKopieren nicht möglich!")});
  // The refusal keeps the mode and what was typed.
  QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
  QCOMPARE(w.edtReal->text(), QStringLiteral("30"));
}

void TestFasterEntry::exportButtonAndDialog() {
  WindowFixture f;
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Zeile 1\r\nZeile 2"), 90, kToday);
  // Two entries for today: one with CR LF inside its text, one with a semicolon; both must come
  // out quoted in the CSV.
  f.db.insertEntry(2, 20, 5, 7, QStringLiteral("a;b"), 20, kToday, 1);
  QVERIFY(f.start());
  TformTMSTB& w = f.window;
  // The export target; the dialog's last folder becomes this one, which the second dialog checks.
  QTemporaryDir dir;

  // "Exportieren" stands after "Übertragen" in "Senden ...".
  QCOMPARE(w.mBtnExport->text(), QStringLiteral("Exportieren"));
  QCOMPARE(w.mBtnExport->parentWidget(), w.mBtnSend->parentWidget());
  QWidget* group = w.mBtnSend->parentWidget();
  QCOMPARE(group->objectName(), QStringLiteral("grpSend"));
  // The layout holding the group's buttons is found by object name; Export must be the item right
  // after Send in it.
  auto* buttons = group->findChild<QHBoxLayout*>(QStringLiteral("kaironButtons"));
  QVERIFY(buttons);
  QCOMPARE(buttons->indexOf(w.mBtnExport), buttons->indexOf(w.mBtnSend) + 1);

  // First: the documents folder and the day's name; the click on the ribbon button.
  const QString path = dir.filePath(QStringLiteral("heute.csv"));
  QString startFolder, startName, title;
  // The handler gets the modal widget that opens; anything but a file dialog is closed so the run
  // cannot hang on it.
  OnModal([&](QWidget* modal) {
    auto* d = qobject_cast<QFileDialog*>(modal);
    if (!d) {
      modal->close();
      return;
    }
    title = d->windowTitle();
    startFolder = d->directory().absolutePath();
    // The proposed file name; value(0) yields an empty string when nothing is selected.
    startName = d->selectedFiles().value(0);
    // Typed into the dialog's name field, as a user would.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    static_cast<QDialog*>(d)->accept();
  });
  QTest::mouseClick(w.mBtnExport, Qt::LeftButton);
  // The info message comes after the file is written, so the checks below wait for it.
  QTRY_VERIFY(!f.prompter.shown.isEmpty());
  QCOMPARE(title, QStringLiteral("Zeiteinträge exportieren"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The start folder is the documents folder when it exists, else the home folder.
  QCOMPARE(startFolder, QDir(QDir(documents).exists() ? documents : QDir::homePath()).absolutePath());
  // The proposed name is 'Zeiteintraege-' with 'ae' in place of the umlaut, then today's
  // yyyy-MM-dd date and '.csv'.
  QCOMPARE(QFileInfo(startName).fileName(), QStringLiteral("Zeiteintraege-") + kToday + QStringLiteral(".csv"));
  // The message counts the 2 entries and shows the path with native separators.
  QCOMPARE(f.prompter.texts(Kind::Info),
           QStringList{QStringLiteral("2 Zeiteinträge wurden exportiert:\r\n") + QDir::toNativeSeparators(path)});
  // The file must hold exactly the bytes EntryListCsv produces for the list shown.
  QCOMPARE(FileBytes(path), EntryListCsv(f.ws().dataModule(), f.ws().lvTimeEntries));
  // Text with a line break or a semicolon is wrapped in double quotes, with the CR LF kept inside.
  QVERIFY(FileBytes(path).contains("\"Zeile 1\r\nZeile 2\""));
  QVERIFY(FileBytes(path).contains("\"a;b\""));

  // Then Ctrl+Shift+E: the dialog starts in the folder used last; cancelling writes nothing.
  f.prompter.clear();
  // This time every modal is closed, which for the file dialog means cancel.
  OnModal([&](QWidget* modal) {
    if (auto* d = qobject_cast<QFileDialog*>(modal)) startFolder = d->directory().absolutePath();
    modal->close();
  });
  w.activateWindow();
  // The shortcut is sent to the window, so it is made active and the test waits until it is.
  QVERIFY(QTest::qWaitForWindowActive(&w));
  startFolder.clear();
  QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  // The dialog must open in the folder of the last export.
  QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
  QVERIFY(f.prompter.shown.isEmpty());
  // Only the first export's file is in the folder: the cancelled dialog wrote nothing.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("heute.csv")});
}

// Creates the application the widgets need and runs each private slot, data rows included.
QTEST_MAIN(TestFasterEntry)
#include "tst_fasterentry.moc"
