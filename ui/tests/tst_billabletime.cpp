// The billable time of an entry is never overwritten by a working time the
// user did not change: the whole window driven through its buttons and keys,
// each outcome read back from the database.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::clickRow;
using kairon::test::kToday;
using kairon::test::WindowFixture;

namespace {

// The buttons of a command: entry panel, quick-access bar, ribbon.
int BarIndex(const QString& bar) {
  // Maps a bar name to its index among a command's buttons: "panel" gives 0, "quick" gives 1, and
  // any other text, "ribbon" included, gives 2.
  if (bar == QLatin1String("panel")) return 0;
  if (bar == QLatin1String("quick")) return 1;
  return 2;
}

// Maps a step name to a command; every unmatched name, "save" among them, gives Save.
ModeCommand CommandOf(const QString& name) {
  if (name == QLatin1String("new")) return ModeCommand::New;
  if (name == QLatin1String("edit")) return ModeCommand::Edit;
  if (name == QLatin1String("cancel")) return ModeCommand::Cancel;
  return ModeCommand::Save;
}

}  // namespace

class TestBillableTime : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Steps, separated by blanks: "row" clicks the stored entry in the list;
  // "new", "edit", "cancel", "save", each with ":panel", ":quick" or
  // ":ribbon", click that command's button in that bar; "ctrl+s", "tab" and
  // "backtab" are keys; "type:TEXT" types over the focused field's text.
  void billableTimeKept_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QVariantList>("stored");  // real_time, invoice_time, str_real_time, str_invoice_time
    // The values of the inserted row, unchanged: an edit that only saves, tabs or cancels must
    // store exactly what was there.
    const QVariantList kept{90, 60, QStringLiteral("1,5"), QStringLiteral("60")};
    QTest::newRow("edit, ribbon save") << QStringLiteral("row edit:panel save:ribbon") << kept;
    QTest::newRow("edit, quick-access save") << QStringLiteral("row edit:panel save:quick") << kept;
    QTest::newRow("edit, entry panel save") << QStringLiteral("row edit:panel save:panel") << kept;
    QTest::newRow("edit, Ctrl+S") << QStringLiteral("row edit:panel ctrl+s") << kept;
    QTest::newRow("ribbon edit, Ctrl+S") << QStringLiteral("row edit:ribbon ctrl+s") << kept;
    QTest::newRow("edit, tab through both, ribbon save")
        << QStringLiteral("row edit:panel tab tab save:ribbon") << kept;
    QTest::newRow("edit, cancel, edit, ribbon save")
        << QStringLiteral("row edit:panel cancel:panel edit:panel save:ribbon") << kept;
    // The typed billable 60 survives a return to the working time field before saving.
    QTest::newRow("new 90, tab, 60, back, ribbon save")
        << QStringLiteral("new:panel type:90 tab type:60 backtab save:ribbon")
        << QVariantList{90, 60, QStringLiteral("90"), QStringLiteral("60")};
    // With only the working time typed, the billable time takes the same value.
    QTest::newRow("new 120, ribbon save") << QStringLiteral("new:panel type:120 save:ribbon")
                                          << QVariantList{120, 120, QStringLiteral("120"), QStringLiteral("120")};
    // Typing a new working time on an existing entry does replace its billable time, so 2 goes
    // into both.
    QTest::newRow("edit, type 2, Ctrl+S") << QStringLiteral("row edit:panel type:2 ctrl+s")
                                          << QVariantList{2, 2, QStringLiteral("2"), QStringLiteral("2")};
    // The comma form is stored as 138 minutes, that is 2,3 × 60, while both text columns keep
    // "2,3" as typed.
    QTest::newRow("new 2,3, tab, tab, entry panel save")
        << QStringLiteral("new:panel type:2,3 tab tab save:panel")
        << QVariantList{138, 138, QStringLiteral("2,3"), QStringLiteral("2,3")};
  }

  void billableTimeKept() {
    QFETCH(QString, steps);
    QFETCH(QVariantList, stored);
    WindowFixture f;
    // One entry dated kToday with working time 90 ("1,5") and billable time 60, the state every
    // edit row starts from.
    f.db.exec(QStringLiteral(
                  "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, "
                  "real_time, invoice_time, time, str_real_time, str_invoice_time) VALUES (1, 10, 5, 7, "
                  "'Besprechung', '', 90, 60, '%1', '1,5', '60')")
                  .arg(kToday));
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
      // The name is the text before the first colon and arg is all the rest, so "type:2,3" gives
      // "type" and "2,3", and a step without a colon gets an empty arg.
      const QString name = step.section(QLatin1Char(':'), 0, 0);
      const QString arg = step.section(QLatin1Char(':'), 1);
      QWidget* focused = QApplication::focusWidget();
      if (name == QLatin1String("row")) {
        clickRow(w.lvTimeEntries, 0);
        // Waits until the selected entry has been loaded into the fields before the next step acts
        // on them.
        QTRY_COMPARE(w.edtReal->text(), QStringLiteral("1,5"));
      } else if (name == QLatin1String("type")) {
        QVERIFY(focused);
        // End followed by Shift+Home selects the whole text, so the typed text replaces it instead
        // of being appended.
        QTest::keyClick(focused, Qt::Key_End);
        QTest::keyClick(focused, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(focused, arg);
      } else if (name == QLatin1String("tab")) {
        QTest::keyClick(focused, Qt::Key_Tab);
      } else if (name == QLatin1String("backtab")) {
        QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
      } else if (name == QLatin1String("ctrl+s")) {
        // With no focused widget the shortcut goes to the window itself.
        QTest::keyClick(focused ? focused : &w, Qt::Key_S, Qt::ControlModifier);
      } else {
        QAbstractButton* button = w.buttonsOf(CommandOf(name))[std::size_t(BarIndex(arg))];
        // A click on a disabled button would be ignored silently, so the step fails here and names
        // itself.
        QVERIFY2(button->isEnabled(), qPrintable(step));
        QTest::mouseClick(button, Qt::LeftButton);
      }
      // Lets the events queued by the step run before the next one.
      QTest::qWait(10);
    }
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(f.prompter.texts(), QStringList());
    // The newest row is either the edited entry or the one just created, so one query serves both
    // kinds of sequence.
    const auto rows =
        f.db.rows(QStringLiteral("SELECT real_time, invoice_time, str_real_time, str_invoice_time FROM tblTimeEntries "
                                 "WHERE id = (SELECT max(id) FROM tblTimeEntries)"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0], stored);
  }
};

QTEST_MAIN(TestBillableTime)
#include "tst_billabletime.moc"
