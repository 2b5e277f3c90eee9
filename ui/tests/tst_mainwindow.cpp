/*
 * Checks the main window as a whole, each slot on its own temporary database through
 * WindowFixture: the widgets, captions and sizes at start, the tab order, the start-up sequence,
 * the mode commands (new, edit, cancel, save) from the entry panel, quick-access bar, ribbon and
 * keyboard, and sign-in and closing. FormCreate opens the database and starts the timer while the
 * ribbon stays on its first page; f.start() then runs the start-up so the window shows the day's
 * entries on the second page. ScriptedPrompter records each message text by kind and answers
 * questions from its queued answers, so tests read what the user was told and script the replies.
 */
#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "ui/dlgLogin.h"
#include "ui/memo.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"

using namespace kairon;
using kairon::test::clickRow;
using kairon::test::commandStates;
using kairon::test::entryCount;
using kairon::test::kToday;
using kairon::test::ScriptedPrompter;
using kairon::test::WindowFixture;

// The window as a whole: layout, focus order, start-up, the ribbon and the
// mode buttons, sign-in and closing.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // German locale by default, so locale-dependent formatting follows German rules, as the expected
  // texts assume.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  // Notes of a run add up in the status bar, each once; a long one neither
  // hides an earlier one nor widens the window.
  void statusNotesAddUp() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    auto* panel = w.findChild<QLabel*>(QStringLiteral("stBarNote"));
    QVERIFY(panel);
    const int widthBefore = w.minimumSizeHint().width();
    const QString setting = QStringLiteral("Die Einstellung des Abrechnungstakts ist ungültig; es gilt „Aus“.");
    const QString dictionary = QStringLiteral("Keine Rechtschreibprüfung: Das deutsche Wörterbuch wurde nicht gefunden.");
    w.showStatusNote(setting);
    w.showStatusNote(dictionary);
    // The setting note is given twice, yet the panel lists it once: the texts are joined by a
    // middle dot in the label and by newlines in the tooltip.
    w.showStatusNote(setting);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->text(), setting + QStringLiteral("  ·  ") + dictionary);
    QCOMPARE(panel->toolTip(), setting + QLatin1Char('\n') + dictionary);
    // However long the notes, the window's minimum width may not grow.
    QVERIFY(w.minimumSizeHint().width() <= widthBefore);
    // A note taken back (its setting saved anew) leaves the others.
    w.withdrawStatusNote(setting);
    QCOMPARE(panel->text(), dictionary);
    w.withdrawStatusNote(dictionary);
    // With no note left, the panel is hidden.
    QVERIFY(!panel->isVisible());
  }

  void missingDatabaseStartsNothing() {
    // Built without WindowFixture, so FormCreate runs against a path that does not exist.
    TDataModuleMain dm;
    ScriptedPrompter prompter;
    TformTMSTB w(dm, &prompter);
    // FormCreate gives false, shows one error and does not start the timer.
    QVERIFY(!w.FormCreate(QStringLiteral("/nonexistent/kairon.db3")));
    QCOMPARE(prompter.texts(ScriptedPrompter::Kind::Error),
             QStringList{QStringLiteral("Lokale Datenbank wurde nicht gefunden!\r\nProgramm wird beendet!")});
    QVERIFY(!w.timer1().isActive());
  }

  void layoutAtStart() {
    WindowFixture f;
    TformTMSTB& w = f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Kairon Windows Client"));
    // 980 x 768, or wider where the ribbon needs it.
    QCOMPARE(w.size(), QSize(980, 768).expandedTo(w.minimumSizeHint()));
    QCOMPARE(w.AdvToolBarPager1->currentIndex(), 0);
    QStringList pages;
    for (int i = 0; i < w.AdvToolBarPager1->count(); ++i) pages << w.AdvToolBarPager1->tabText(i);
    // The three pages of the form, then the report page "Auswertung".
    QCOMPARE(pages, (QStringList{QStringLiteral("Nutzer"), QStringLiteral("Zeiteinträge"),
                                 QStringLiteral("Datenbank / Server"), QStringLiteral("Auswertung")}));
    // Buttons of each page, left to right, with the actions' captions.
    auto captions = [&](int page) {
      // The page's buttons sorted by their x position in the window, so the list follows what the
      // user sees and not the child order.
      QList<QToolButton*> buttons = w.AdvToolBarPager1->widget(page)->findChildren<QToolButton*>();
      std::sort(buttons.begin(), buttons.end(), [&](QToolButton* a, QToolButton* b) {
        return a->mapTo(&w, QPoint()).x() < b->mapTo(&w, QPoint()).x();
      });
      QStringList out;
      for (QToolButton* b : buttons) out << b->text();
      return out;
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Each page is made current once after showing, so every page has been laid out before
    // positions are compared.
    for (int page = 0; page < 3; ++page) w.AdvToolBarPager1->setCurrentIndex(page);
    QCOMPARE(captions(0), (QStringList{QStringLiteral("Authentifizieren"), QStringLiteral("Einstellungen ...")}));
    QCOMPARE(captions(1),
             (QStringList{QStringLiteral("Neu"), QStringLiteral("Bearbeiten/Ändern"), QStringLiteral("Abbrechen"),
                          QStringLiteral("Speichern"), QStringLiteral("Übertragen"), QStringLiteral("Exportieren"),
                          QStringLiteral("Information"), QStringLiteral("Beenden"), QStringLiteral("Stoppuhr starten"),
                          QStringLiteral("Rückgängig"), QStringLiteral("Wiederholen")}));
    QCOMPARE(captions(2),
             (QStringList{QStringLiteral("Alle Daten"), QStringLiteral("Mandate/Mandant"), QStringLiteral("Akten"),
                          QStringLiteral("Practice Group"), QStringLiteral("Aktivitäten"),
                          QStringLiteral("Sicherung wiederherstellen ...")}));
    // Every button shows a picture.
    for (QToolButton* b : {w.mBtnAuthenticate, w.MbtnNew,        w.mBtnEdit,          w.mBtnCancel,
                           w.mBtnSave,         w.mBtnSend,       w.AdvGlowButton1,    w.AdvGlowButton2,
                           w.mBtnGetAllDates,  w.mBtnGetProject, w.mBtnGetFiles,      w.mBtnGetPraticeGroup,
                           w.mBtnGetActivity,  w.sBtnNew,        w.sBtnEdit,          w.sBtnCancel,
                           w.SBtnSave,         w.sBtnExit,       w.AdvToolBarButton1, w.btnBack,
                           w.btnForward,       w.btnDatepicker,  w.mBtnUndo,          w.mBtnRedo,
                           w.sBtnUndo,         w.sBtnRedo,       w.mBtnRestore})
      QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    // The entry panel's push buttons carry pictures too.
    for (QPushButton* b : {w.btnNew, w.btnEdit, w.btnCancel, w.btnSave}) QVERIFY(!b->icon().isNull());
    // A group's caption stands below its buttons.
    auto* caption = w.findChild<QLabel*>(QStringLiteral("grpEditCaption"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Zeiteinträge bearbeiten"));
    // The caption's top must lie below the bottom of the New button, i.e. below its y plus its
    // height minus 1.
    QVERIFY(caption->mapTo(&w, QPoint()).y() > w.MbtnNew->mapTo(&w, QPoint()).y() + w.MbtnNew->height() - 1);
    // Quick-access bar: six buttons in the tab row, then undo and redo.
    QStringList quick;
    for (QToolButton* b : {w.sBtnNew, w.sBtnEdit, w.sBtnCancel, w.SBtnSave, w.sBtnExit, w.AdvToolBarButton1})
      quick << b->toolTip();
    QCOMPARE(quick,
             (QStringList{QStringLiteral("Neu"), QStringLiteral("Bearbeiten/Ändern"), QStringLiteral("Abbrechen"),
                          QStringLiteral("Speichern"), QStringLiteral("Beenden"), QStringLiteral("Information")}));
    QCOMPARE(w.sBtnUndo->toolTip(), QStringLiteral("Rückgängig (Strg+Z)"));
    QVERIFY(!w.sBtnUndo->isEnabled() && !w.sBtnRedo->isEnabled());
    // Undo lies right of the Information button, and the quick-access buttons sit within the tab
    // bar's height, i.e. in the tab row.
    QVERIFY(w.sBtnUndo->mapTo(&w, QPoint()).x() > w.AdvToolBarButton1->mapTo(&w, QPoint()).x());
    QVERIFY(w.sBtnNew->mapTo(&w, QPoint()).y() < w.AdvToolBarPager1->tabBar()->height());

    // The ribbon is 149 and the top panel 328 pixels high.
    QCOMPARE(w.AdvToolBarPager1->height(), 149);
    QCOMPARE(w.pnlTop->height(), 328);
    QCOMPARE(w.stBarStandard[0]->text(), QStringLiteral("Kairon"));
    // Nothing has been loaded yet, so the count reads '0 Einträge'.
    QCOMPARE(w.stBarStandard[1]->text(), QStringLiteral("0 Einträge"));
    QVERIFY(w.stBarStandard[1]->alignment() & Qt::AlignRight);
    QVERIFY(w.stBarStandard[2]->text().isEmpty() && w.stBarStandard[3]->text().isEmpty());
    QVERIFY(!w.calSelect->isVisible());
    QVERIFY(!w.pnlStart->isVisible());
    QCOMPARE(w.calSelect->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
    QCOMPARE(w.btnDatepicker->toolTip(), QStringLiteral("Kalender zeigen"));
    QCOMPARE(w.checkShowAll->text(), QStringLiteral("Zeige alle Zeiteeinträge ohen Datumsbeschränkung"));
    // The seven day buttons carry the property 'Tag' with the values 2 to 8 in order.
    for (int i = 0; i < 7; ++i) QCOMPARE(w.btnDays[i]->property("Tag").toInt(), i + 2);
    // Every field has its label as buddy, right-aligned and left of it.
    const std::array<std::pair<QLabel*, QString>, 8> labels{{{w.Label1, QStringLiteral("Zeit:")},
                                                             {w.Label2, QStringLiteral("Abrechenbare Zeit:")},
                                                             {w.Label3, QStringLiteral("Mandat/Mandant:")},
                                                             {w.Label4, QStringLiteral("Akte:")},
                                                             {w.Label5, QStringLiteral("Practice Group:")},
                                                             {w.Label6, QStringLiteral("Aktivität:")},
                                                             {w.Label7, QStringLiteral("Tätigkeit:")},
                                                             {w.Label8, QStringLiteral("Notiz zur Tätigkeit:")}}};
    for (const auto& [label, text] : labels) {
      QCOMPARE(label->text(), text);
      QVERIFY(label->buddy());
      QVERIFY(label->alignment() & Qt::AlignRight);
      // The label's right edge lies left of its buddy's x, and the label is wide enough for its
      // text.
      QVERIFY(label->geometry().right() < label->buddy()->x());
      QVERIFY(label->sizeHint().width() <= label->width());
    }
    for (QLineEdit* e : {w.edtReal, w.edtInvoiced}) {
      // Both time fields start at '0', take at most 5 characters and are right-aligned.
      QCOMPARE(e->text(), QStringLiteral("0"));
      QCOMPARE(e->maxLength(), 5);
      QVERIFY(e->alignment() & Qt::AlignRight);
    }
    for (QComboBox* c : {w.cboxProject, w.cboxFile, w.cboxPracticeGroup, w.cboxActivity}) {
      QVERIFY(c->isEditable());
      // Editable so the user can type a search; NoInsert so typing never adds an item.
      QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);
    }

    QHeaderView* header = w.lvTimeEntries->horizontalHeader();
    QCOMPARE(header->count(), 8);
    // The columns fill the list, the wide ones in the proportions 200 : 250 : 150 : 150
    // (to the rounding of a pixel each); see tst_windowfit for all of them.
    int total = 0;
    for (int c = 0; c < 8; ++c) total += header->sectionSize(c);
    // The eight column widths must add up to exactly the viewport width.
    QCOMPARE(total, w.lvTimeEntries->viewport()->width());
    // Column 4 to column 3 must be 250 : 200, cross-multiplied; the limit 500 allows 2.5 pixels of
    // column 4, e.g. 200 and 252 give 400 and pass, 200 and 253 give 600 and fail.
    QVERIFY(qAbs(header->sectionSize(4) * 200 - header->sectionSize(3) * 250) <= 2 * 250);
    // Column 5 to column 3 must be 150 : 200 in the same way, within 2 pixels of column 3.
    QVERIFY(qAbs(header->sectionSize(5) * 200 - header->sectionSize(3) * 150) <= 2 * 200);
    // Columns 5 and 6 have the same weight, so they may differ by a pixel of rounding at most.
    QVERIFY(qAbs(header->sectionSize(5) - header->sectionSize(6)) <= 1);
    QVERIFY(w.lvTimeEntries->showGrid());
    QCOMPARE(w.lvTimeEntries->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(w.lvTimeEntries->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(w.lvTimeEntries->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QPalette pal = w.lvTimeEntries->palette();
    // The inactive highlight equals the active one, so the selected row keeps its colour when the
    // list loses the focus.
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::Highlight), pal.color(QPalette::Active, QPalette::Highlight));
  }

  void focusOrder() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // The walk starts on the first day button; each Tab must move to the next widget in expected.
    w.btnDays[0]->setFocus(Qt::TabFocusReason);
    QList<QWidget*> expected;
    for (QPushButton* b : w.btnDays) expected << b;
    expected << w.edtReal << w.edtInvoiced << w.cboxProject << w.cboxFile << w.cboxPracticeGroup << w.cboxActivity
             << w.memoActivity << w.memoNote << w.checkShowAll << w.btnNew << w.btnCancel << w.btnSave << w.btnEdit;
    // Buttons that are disabled in the show mode are skipped; enable them for the walk.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(w.btnCancel), static_cast<QAbstractButton*>(w.btnSave),
                               static_cast<QAbstractButton*>(w.btnEdit)})
      b->setEnabled(true);
    // Index 0 already has the focus, so the loop checks from index 1.
    for (int i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      // An editable combo box's line edit stands for the box.
      if (focused && qobject_cast<QComboBox*>(focused->parentWidget())) focused = focused->parentWidget();
      QCOMPARE(focused ? focused->objectName() : QString(), expected[i]->objectName());
    }
  }

  void startupStep() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("b"), 30, kToday);
    // After FormCreate alone the timer runs and the ribbon is still on page 0; f.start() moves it
    // to page 1 and loads today's two entries.
    QVERIFY(f.window.FormCreate(f.db.path()));
    QVERIFY(f.window.timer1().isActive());
    QCOMPARE(f.window.AdvToolBarPager1->currentIndex(), 0);
    QVERIFY(f.start());
    QCOMPARE(f.window.AdvToolBarPager1->currentIndex(), 1);
    QCOMPARE(f.window.stBarStandard[1]->text(), QStringLiteral("2 Einträge"));
    QCOMPARE(f.window.lvTimeEntries->model()->rowCount(), 2);
    QVERIFY(!f.window.pnlStart->isVisible());
    QCOMPARE(f.window.lblModus->text(), QStringLiteral("ZEIGEN"));
    // The loads leave every chooser without a choice.
    for (QComboBox* c : {f.window.cboxProject, f.window.cboxFile, f.window.cboxPracticeGroup, f.window.cboxActivity}) {
      QVERIFY(c->count() > 0);
      QCOMPARE(c->currentIndex(), -1);
      QVERIFY(c->currentText().isEmpty());
    }
  }

  // The button stays disabled before start, after start, in NEU mode, after cancel and a row
  // click, and on its own ribbon page, while the button beside it is enabled.
  void allDataNeverEnabled() {
    WindowFixture f;
    QVERIFY(!f.window.mBtnGetAllDates->isEnabled());
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    QVERIFY(!f.window.mBtnGetAllDates->isEnabled());
    QTest::mouseClick(f.window.btnNew, Qt::LeftButton);
    QVERIFY(!f.window.mBtnGetAllDates->isEnabled());
    QTest::mouseClick(f.window.btnCancel, Qt::LeftButton);
    f.window.lvTimeEntries->selectRow(0);
    f.ws().lvTimeEntriesClick();
    f.window.showRibbonPage(2);
    QVERIFY(!f.window.mBtnGetAllDates->isEnabled());
    QVERIFY(f.window.mBtnGetProject->isEnabled());
  }

  // Each step is clicked through the button of one bar: entry panel, quick-access bar or ribbon.
  void modeButtonsAgree_data() {
    QTest::addColumn<int>("bar");
    QTest::newRow("entry panel") << 0;
    QTest::newRow("quick-access bar") << 1;
    QTest::newRow("ribbon") << 2;
  }

  void modeButtonsAgree() {
    QFETCH(int, bar);
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // buttonsOf gives the command's buttons, indexed by bar as in the data rows.
    auto click = [&](ModeCommand c) { QTest::mouseClick(w.buttonsOf(c)[bar], Qt::LeftButton); };
    // commandStates lists New, Edit, Cancel, Save with 1 for enabled and 0 for disabled; before a
    // row is chosen only New is enabled.
    QCOMPARE(commandStates(w), QStringLiteral("N1 E0 C0 S0"));
    clickRow(w.lvTimeEntries, 0);
    // The row click enables Edit; QTRY_COMPARE waits because the click is handled through events.
    QTRY_COMPARE(commandStates(w), QStringLiteral("N1 E1 C0 S0"));
    click(ModeCommand::Edit);
    QCOMPARE(w.lblModus->text(), QStringLiteral("BEARBEITEN"));
    QCOMPARE(commandStates(w), QStringLiteral("N0 E0 C1 S1"));
    click(ModeCommand::Cancel);
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(commandStates(w), QStringLiteral("N1 E1 C0 S0"));
    click(ModeCommand::New);
    QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    QCOMPARE(commandStates(w), QStringLiteral("N0 E0 C1 S1"));
    // Saving in NEU adds a second entry and returns to show mode with Edit disabled again.
    click(ModeCommand::Save);
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(commandStates(w), QStringLiteral("N1 E0 C0 S0"));
    QCOMPARE(entryCount(f), 2);
    QVERIFY(f.prompter.shown.isEmpty());
  }

  void ribbonNewRunsNew() {
    WindowFixture f;
    QVERIFY(f.start());
    f.window.showRibbonPage(1);
    f.window.memoActivity->setFocus();
    QTest::keyClicks(f.window.memoActivity, QStringLiteral("alt"));
    // Text typed in the memo before New must be cleared, and the focus must move to 'Zeit:'.
    QTest::mouseClick(f.window.MbtnNew, Qt::LeftButton);
    QCOMPARE(f.window.lblModus->text(), QStringLiteral("NEU"));
    QCOMPARE(f.window.memoActivity->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), f.window.edtReal);
  }

  void disabledButtonsAndShortcutsRunNothing() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    // Show mode: Save and Cancel are disabled, in every bar and from the keyboard.
    for (QAbstractButton* b : w.buttonsOf(ModeCommand::Save)) QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(entryCount(f), 0);
    // New by keyboard; then New is disabled and does not clear what was typed.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Akte gelesen"));
    for (QAbstractButton* b : w.buttonsOf(ModeCommand::New)) QTest::mouseClick(b, Qt::LeftButton);
    // Ctrl+N in NEU mode must not start over: the typed text stays.
    QTest::keyClick(w.memoActivity, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.memoActivity->toPlainText(), QStringLiteral("Akte gelesen"));
    // Ctrl+S saves in mode 1.
    QTest::keyClick(w.memoActivity, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(entryCount(f), 1);
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    // Escape cancels in mode 1 and 2 only; what was typed goes only after "Ja".
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(w.edtReal, QStringLiteral("15"));
    // The queued answer true is taken as 'Ja' to the discard question.
    f.prompter.answers = {true};
    // Escape in NEU with '15' typed asks once; after 'Ja' the mode is ZEIGEN, the time is back to
    // '0' and nothing more was saved.
    QTest::keyClick(w.edtReal, Qt::Key_Escape);
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Sollen die Eingaben verworfen werden?")});
    QCOMPARE(w.lblModus->text(), QStringLiteral("ZEIGEN"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("0"));
    QCOMPARE(entryCount(f), 1);
  }

  void enlargingGrowsOnlyTheList() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    const QRect ribbon = w.AdvToolBarPager1->geometry();
    const QRect panel = w.pnlTop->geometry();
    QHash<QWidget*, QRect> controls;
    for (QWidget* c : w.pnlTop->findChildren<QWidget*>()) controls.insert(c, c->geometry());
    const int listHeight = w.lvTimeEntries->height();
    // From the start height of 768 to 1000, the list must take all 232 extra pixels, while the
    // ribbon, the top panel and every control in it keep their place and size.
    w.resize(1300, 1000);
    QTRY_COMPARE(w.lvTimeEntries->height(), listHeight + 232);
    QCOMPARE(w.AdvToolBarPager1->geometry().topLeft(), ribbon.topLeft());
    QCOMPARE(w.AdvToolBarPager1->height(), ribbon.height());
    QCOMPARE(w.pnlTop->geometry().topLeft(), panel.topLeft());
    QCOMPARE(w.pnlTop->height(), panel.height());
    for (auto it = controls.cbegin(); it != controls.cend(); ++it)
      QVERIFY2(it.key()->geometry() == it.value(), qPrintable(it.key()->objectName()));
  }

  void signInAtStartUp() {
    kairon::test::TempDatabase db;  // its server address refuses connections
    db.insertPlaceholders();
    TDataModuleMain dm;
    ScriptedPrompter prompter;
    TformTMSTB w(dm, &prompter);
    QList<QStringList> dialogs;  // error line, user, focused field of each dialog
    // The timer polls every 20 ms for the login dialog and answers each dialog once, marked by the
    // 'seen' property.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      auto* d = qobject_cast<TDialogLogin*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || d->property("seen").toBool()) return;
      d->setProperty("seen", true);
      // Recorded per dialog: error line, user field and the focused field's name.
      dialogs << QStringList{d->lblError->text(), d->edtUser->text(), d->focusWidget()->objectName()};
      // The first dialog gets user, password and Return; the next one, shown after the failed
      // attempt, is closed with Escape.
      if (dialogs.size() == 1) {
        QTest::keyClicks(d->edtUser, QStringLiteral("MMeier"));
        QTest::keyClicks(d->edtPassword, QStringLiteral("geheim"));
        QTest::keyClick(d->edtPassword, Qt::Key_Return);
      } else {
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
      }
    });
    answer.start(20);
    QVERIFY(w.FormCreate(db.path()));
    w.show();
    // Start-up must run on until it reaches Ending.
    QTRY_COMPARE(w.startup().state(), Startup::State::Ending);
    // The second dialog shows the failure, the user as 'mmeier' though 'MMeier' was typed, and has
    // the focus in the password field.
    QCOMPARE(dialogs, (QList<QStringList>{{QString(), QString(), QStringLiteral("edtUser")},
                                          {QStringLiteral("Authentifizierung fehlgeschlagen!"),
                                           QStringLiteral("mmeier"), QStringLiteral("edtPassword")}}));
    // Exactly one plain message is shown during the run.
    QCOMPARE(prompter.texts(ScriptedPrompter::Kind::Plain).size(), 1);
    // At the end the session's attempt counter reads 4 and no token has been kept.
    QCOMPARE(w.authSession().intLoginAttempts, 4);
    QVERIFY(w.workspace().strToken.isEmpty());
  }

  void closeAsksOutsideShowMode() {
    WindowFixture f;
    QVERIFY(f.start());
    QTest::mouseClick(f.window.btnNew, Qt::LeftButton);
    f.prompter.answers = {false};
    // In NEU mode closing asks first; the answer false keeps the window open and in NEU.
    QVERIFY(!f.window.close());
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.prompter.texts(ScriptedPrompter::Kind::Confirm),
             QStringList{QStringLiteral("Daten sind noch nicht gespeichert!\r\nWollen Sie das Programm beenden?")});
    QCOMPARE(f.window.lblModus->text(), QStringLiteral("NEU"));
  }
};

// Creates the application the widgets need and runs each private slot, data rows included.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
