/*
 * Drives the entry panel of the main window: the length limit and line breaks of the memo fields,
 * the project and file choosers, the day strip and the pop-up calendar, and the width and tooltips
 * of the choosers' pop-ups. Most tests build a WindowFixture, start it, press btnNew or click a
 * row to get the wanted mode, then act on single widgets with simulated keys and mouse clicks. The
 * chosen values are read back through the fixture's ws() and the window's fieldText, alongside the
 * widgets themselves. The German locale is set once for the run so labels and dates match.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "ui/dlgLogin.h"
#include "ui/memo.h"
#include "ui/readonlyform.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::clickRow;
using kairon::test::commandStates;
using kairon::test::entryCount;
using kairon::test::kToday;
using kairon::test::ScriptedPrompter;
using kairon::test::WindowFixture;

// The entry panel: the memo fields, the choosers, the day strip and calendar.
class TestEntryPanel : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void descriptionAtMost255Characters() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    // Pasting 300 characters keeps only the first 255.
    const QString many(300, QLatin1Char('x'));
    QApplication::clipboard()->setText(many);
    w.memoActivity->setFocus();
    QTest::keySequence(w.memoActivity, QKeySequence::Paste);
    QCOMPARE(w.memoActivity->toPlainText(), QString(255, QLatin1Char('x')));
    // At the limit a typed character is refused, so the size stays at 255.
    QTest::keyClicks(w.memoActivity, QStringLiteral("y"));
    QCOMPARE(w.memoActivity->toPlainText().size(), 255);
    // A line break counts two characters, as it is stored.
    w.memoActivity->clear();
    QApplication::clipboard()->setText(QString(254, QLatin1Char('x')));
    QTest::keySequence(w.memoActivity, QKeySequence::Paste);
    // 254 characters plus a break stored as two would make 256, over 255, so the break is refused
    // and the text stays 254 characters.
    QTest::keyClick(w.memoActivity, Qt::Key_Return);
    QCOMPARE(w.fieldText(FormField::memoActivity), QString(254, QLatin1Char('x')));
    // The note has no limit.
    QApplication::clipboard()->setText(many + many);
    w.memoNote->setFocus();
    QTest::keySequence(w.memoNote, QKeySequence::Paste);
    // 600 characters pasted into the note are all kept.
    QCOMPARE(w.memoNote->toPlainText().size(), 600);
  }

  void memoTextsKeepTheirLineBreaks() {
    WindowFixture f;
    // The fields are set and read without start; the window is only shown later so key events
    // reach the memo.
    TformTMSTB& w = f.window;
    w.setFieldText(FormField::memoActivity, QStringLiteral("Zeile 1\r\nZeile 2"));
    // The CRLF pair splits the text into two blocks, yet it reads back as CRLF.
    QCOMPARE(w.memoActivity->document()->blockCount(), 2);
    QCOMPARE(w.fieldText(FormField::memoActivity), QStringLiteral("Zeile 1\r\nZeile 2"));
    // Unchanged text reads back exactly, even with a bare line feed.
    w.setFieldText(FormField::memoNote, QStringLiteral("a\nb\u00a0c"));
    QCOMPARE(w.fieldText(FormField::memoNote), QStringLiteral("a\nb\u00a0c"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.memoActivity->setFocus();
    w.memoActivity->moveCursor(QTextCursor::End);
    // A typed Return is read back as CRLF, like the stored breaks.
    QTest::keyClick(w.memoActivity, Qt::Key_Return);
    QTest::keyClicks(w.memoActivity, QStringLiteral("3"));
    QCOMPARE(w.fieldText(FormField::memoActivity), QStringLiteral("Zeile 1\r\nZeile 2\r\n3"));
  }

  void onlyTheUsersProjectChoiceReloadsFiles() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    auto files = [&] {
      QStringList out;
      for (int i = 0; i < w.cboxFile->count(); ++i) out << w.cboxFile->itemText(i);
      return out;
    };
    // Right after btnNew the file chooser holds a single item.
    const QStringList placeholderOnly = files();
    QCOMPARE(placeholderOnly.size(), 1);
    // Projects: the placeholder, "Meier GmbH", "Schulz AG".
    w.setChooserIndex(FormField::cboxProject, 1);
    QCOMPARE(files(), placeholderOnly);
    w.cboxProject->setFocus();
    QTest::keyClick(w.cboxProject, Qt::Key_Down);
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Schulz AG"));
    // Schulz AG has one file and none is chosen yet, so currentIndex is -1.
    QCOMPARE(files(), QStringList{QStringLiteral("B-7 - Vertrag")});
    QCOMPARE(w.cboxFile->currentIndex(), -1);
    QTest::keyClick(w.cboxProject, Qt::Key_Up);
    // Up goes back to Meier GmbH and reloads its two files.
    QCOMPARE(files(), (QStringList{QStringLiteral("4711 - Muster"), QStringLiteral("A-12 - Mietrecht")}));
    // A typed text counts only when it names an entry.
    w.cboxProject->lineEdit()->selectAll();
    // "Schulz KG" names no project, so the chosen id is -1; the exact name "Schulz AG" then gives
    // id 2.
    QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Schulz KG"));
    QCOMPARE(f.ws().ChosenId(FormField::cboxProject), qint64(-1));
    w.cboxProject->lineEdit()->selectAll();
    QTest::keyClicks(w.cboxProject->lineEdit(), QStringLiteral("Schulz AG"));
    QCOMPARE(f.ws().ChosenId(FormField::cboxProject), qint64(2));
  }

  void dayStripAndCalendar() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    const QDate today = QDate::currentDate();
    // The label reads the short day name, a dot, a comma and the date as dd.MM.yyyy.
    QCOMPARE(w.lblDatum->text(),
             ShortDayName(today) + QStringLiteral("., ") + today.toString(QStringLiteral("dd.MM.yyyy")));
    // Exactly one panel of the seven, the one at this index, has a white background.
    const int selected = WeekdayIndex(today) - 2;
    for (int i = 0; i < 7; ++i)
      QCOMPARE(w.pnlDays[i]->palette().color(QPalette::Window) == QColor(Qt::white), i == selected);
    QTest::mouseClick(w.btnDatepicker, Qt::LeftButton);
    QVERIFY(w.calSelect->isVisible());
    const QDate picked = today.addDays(-30);
    w.calSelect->setSelectedDate(picked);
    // Emitting activated stands for the user choosing the day in the calendar.
    emit w.calSelect->activated(picked);
    QVERIFY(!w.calSelect->isVisible());
    QCOMPARE(f.ws().dtDatum, picked);
    QVERIFY(w.lblDatum->text().endsWith(picked.toString(QStringLiteral("dd.MM.yyyy"))));
  }

  // The open calendar closes without choosing a day: by Escape, or when the
  // focus moves on (Tab, a click into a field). A double click still chooses.
  void calendarCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("Tab") << QStringLiteral("Tab");
    QTest::newRow("click into a field") << QStringLiteral("click");
    QTest::newRow("double click chooses") << QStringLiteral("double click");
  }
  void calendarCloses() {
    QFETCH(QString, how);
    WindowFixture f;
    // The entry is dated kToday, so the list has one row for today and none for any other day.
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("heute"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    const QDate today = QDate::currentDate();
    const QString label = w.lblDatum->text();
    // The list gets the focus first so Escape can be shown to return it there.
    w.lvTimeEntries->setFocus();
    QTest::mouseClick(w.btnDatepicker, Qt::LeftButton);
    QVERIFY(w.calSelect->isVisible());
    // The calendar's day grid is its QAbstractItemView child, which must hold the focus once it
    // opens.
    auto* days = w.calSelect->findChild<QAbstractItemView*>();
    QVERIFY(days->hasFocus());
    // The calendar's own selection moves; the day does not.
    QTest::keyClick(days, Qt::Key_Down);
    // Down moves the calendar's own selection by a week without changing the chosen day.
    QCOMPARE(w.calSelect->selectedDate(), today.addDays(7));
    QDate chosen = today;
    if (how == QLatin1String("Escape")) {
      QTest::keyClick(days, Qt::Key_Escape);
      QVERIFY(w.lvTimeEntries->hasFocus());  // back where it was
    } else if (how == QLatin1String("Tab")) {
      // At most six Tabs, stopping as soon as the calendar has closed.
      for (int i = 0; i < 6 && w.calSelect->isVisible(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (how == QLatin1String("click")) {
      QTest::mouseClick(w.edtReal, Qt::LeftButton);
      QVERIFY(w.edtReal->hasFocus());
    } else {
      // The cell of the 15th of the month shown.
      chosen = QDate(w.calSelect->yearShown(), w.calSelect->monthShown(), 15);
      QModelIndex cell;
      // The search starts at row 1 and column 1, past the first row and column of the grid.
      for (int r = 1; r < days->model()->rowCount() && !cell.isValid(); ++r)
        for (int c = 1; c < days->model()->columnCount(); ++c) {
          const QModelIndex i = days->model()->index(r, c);
          if (i.data().toInt() == 15) {
            cell = i;
            break;
          }
        }
      QVERIFY(cell.isValid());
      const QPoint at = days->visualRect(cell).center();
      QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(days->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // QTRY waits for the calendar to close, since the focus change and the double click go through
    // the event loop.
    QTRY_VERIFY(!w.calSelect->isVisible());
    QCOMPARE(f.ws().dtDatum, chosen);
    if (chosen == today) QCOMPARE(w.lblDatum->text(), label);
    QVERIFY(w.lblDatum->text().endsWith(chosen.toString(QStringLiteral("dd.MM.yyyy"))));
    // Any day other than today shows an empty list.
    QCOMPARE(w.lvTimeEntries->model()->rowCount(), chosen == today ? 1 : 0);
    QCOMPARE(f.prompter.texts().join(QLatin1Char('|')), QString());
  }

  // The drop-down and the search pop-up of a chooser are as wide as the
  // longest entry, up to the screen's width, so no entry is cut.
  void choosersShowLongEntriesWhole_data() {
    // The huge name is built from repeated words until it reaches 400 characters, and trimmed
    // drops the trailing space.
    QTest::addColumn<bool>("search");
    QTest::addColumn<QString>("name");
    const QString demo = QStringLiteral("Stadtwerke – Vergabe Straßenbeleuchtung");
    QString huge;
    while (huge.size() < 400) huge += QStringLiteral("Vergabe Straßenbeleuchtung ");
    QTest::newRow("drop-down") << false << demo;
    QTest::newRow("search") << true << demo;
    QTest::newRow("drop-down, wider than the screen") << false << huge.trimmed();
    QTest::newRow("search, wider than the screen") << true << huge.trimmed();
  }
  void choosersShowLongEntriesWhole() {
    QFETCH(bool, search);
    QFETCH(QString, name);
    WindowFixture f;
    // Both files belong to project 1 and contain "Vergabe", so the search pop-up lists both.
    f.db.exec(QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                             "(30, 1, '2024/0030', '%1'), (31, 1, '2024/0031', 'Vergabe')")
                  .arg(name));
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    w.cboxProject->setFocus();
    // At most three presses of Down, until the chooser reaches Meier GmbH.
    for (int i = 0; i < 3 && w.cboxProject->currentText() != QLatin1String("Meier GmbH"); ++i)
      QTest::keyClick(w.cboxProject, Qt::Key_Down);
    QCOMPARE(w.cboxProject->currentText(), QStringLiteral("Meier GmbH"));
    // File items read as the number, " - " and the name.
    const QString longest = QStringLiteral("2024/0030 - ") + name;

    QAbstractItemView* popup = nullptr;
    w.cboxFile->setFocus();
    if (search) {
      QTest::keyClicks(w.cboxFile->lineEdit(), QStringLiteral("vergabe"));
      popup = w.cboxFile->completer()->popup();
    } else {
      // F4 opens a QComboBox's list.
      QTest::keyClick(w.cboxFile, Qt::Key_F4);
      popup = w.cboxFile->view();
    }
    QTRY_VERIFY(popup->isVisible());
    const int screenWidth = w.cboxFile->screen()->availableGeometry().width();
    // The width the longest text needs in the pop-up's own font.
    const int needed = popup->fontMetrics().horizontalAdvance(longest);
    QVERIFY(popup->window()->width() <= screenWidth);
    QModelIndex row;
    for (int r = 0; r < popup->model()->rowCount(); ++r)
      if (popup->model()->index(r, 0).data().toString() == longest) row = popup->model()->index(r, 0);
    QVERIFY(row.isValid());
    // If the text plus 40 pixels fits on the screen, the viewport must be at least 4 pixels wider
    // than the text; otherwise the pop-up takes the screen's full width.
    if (needed + 40 < screenWidth) {
      // The whole text fits into its row.
      QVERIFY2(popup->viewport()->width() >= needed + 4,
               qPrintable(QStringLiteral("%1 < %2").arg(popup->viewport()->width()).arg(needed)));
    } else {
      QCOMPARE(popup->window()->width(), screenWidth);
    }
    // The pop-up is never narrower than the chooser itself.
    QVERIFY(popup->window()->width() >= w.cboxFile->width());
    // Chosen: its full text is the tooltip.
    popup->setCurrentIndex(row);
    // Return chooses the current row and closes the pop-up.
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(w.cboxFile->currentText(), longest);
    QCOMPARE(w.cboxFile->toolTip(), longest);
  }

  // While showing, the chosen entry's text stands above the note that the form
  // only shows; a chooser without a choice shows the note alone.
  void chosenEntryIsTheTooltip() {
    WindowFixture f;
    // File 11 is "A-12 - Mietrecht"; activity -1 leaves that chooser without a choice.
    f.db.insertEntry(1, 11, 5, -1, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    clickRow(w.lvTimeEntries, 0);
    QTRY_COMPARE(w.cboxFile->currentText(), QStringLiteral("A-12 - Mietrecht"));
    // While showing, the tooltip is the chosen text, a line break and TReadOnlyForm::kToolTip.
    QCOMPARE(w.cboxFile->toolTip(), QStringLiteral("A-12 - Mietrecht\n") + TReadOnlyForm::kToolTip);
    QCOMPARE(w.cboxProject->toolTip(), QStringLiteral("Meier GmbH\n") + TReadOnlyForm::kToolTip);
    QCOMPARE(w.cboxActivity->toolTip(), TReadOnlyForm::kToolTip);
    QTest::mouseClick(w.btnEdit, Qt::LeftButton);
    // After btnEdit the read-only note is gone and the chosen text alone remains.
    QCOMPARE(w.cboxFile->toolTip(), QStringLiteral("A-12 - Mietrecht"));
    // Typed over, the text names no entry: no tooltip.
    w.cboxFile->lineEdit()->selectAll();
    QTest::keyClicks(w.cboxFile->lineEdit(), QStringLiteral("A-1"));
    // "A-1" names no file, so the tooltip is empty.
    QCOMPARE(w.cboxFile->toolTip(), QString());
  }

  // No stored token: the start-up opens the login dialog. A first attempt that
  // cannot reach the server is reported; the second dialog says it failed, has
  // the user name filled in, and cancelling it ends the program.
};

// QTEST_MAIN runs the private slots in turn; the moc include gives the Q_OBJECT class declared
// here its meta-object code.
QTEST_MAIN(TestEntryPanel)
#include "tst_entrypanel.moc"
