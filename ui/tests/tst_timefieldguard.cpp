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
#include <QMimeData>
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

// The time fields: the key filter, a refused text taking the focus back, the
// click that tried to leave doing nothing.
class TestTimeFieldGuard : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void timeKeyFilter_data() {
    QTest::addColumn<bool>("billable");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop") << false << QStringLiteral("1.5") << QStringLiteral("1,5");
    QTest::newRow("full stop, billable") << true << QStringLiteral("0.25") << QStringLiteral("0,25");
    QTest::newRow("letter") << false << QStringLiteral("a") << QString();
    QTest::newRow("minus") << false << QStringLiteral("-") << QString();
    QTest::newRow("minus, billable") << true << QStringLiteral("-") << QString();
    QTest::newRow("mixed") << false << QStringLiteral("9a-0 ") << QStringLiteral("90");
    QTest::newRow("five at most") << true << QStringLiteral("1234567") << QStringLiteral("12345");
  }

  void timeKeyFilter() {
    QFETCH(bool, billable);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    WindowFixture f;
    QVERIFY(f.start());
    QTest::mouseClick(f.window.btnNew, Qt::LeftButton);
    QLineEdit* e = billable ? f.window.edtInvoiced : f.window.edtReal;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, typed);
    QCOMPARE(e->text(), shown);
    // Keys that type no character still work.
    if (!shown.isEmpty()) {
      QTest::keyClick(e, Qt::Key_Home);
      QTest::keyClick(e, Qt::Key_Delete);
      QCOMPARE(e->text(), shown.mid(1));
    }
  }

  // Text that arrives otherwise than by a typed key passes the same filter:
  // committed by an input method (a dead key, ´ then e, commits é) or dropped
  // onto the field.
  void otherArrivalsFiltered_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("billable");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dead key") << QStringLiteral("commit") << false << QStringLiteral("é") << QString();
    QTest::newRow("committed full stop") << QStringLiteral("commit") << true << QStringLiteral("1.5")
                                         << QStringLiteral("1,5");
    QTest::newRow("committed mixed") << QStringLiteral("commit") << false << QStringLiteral("9a-0 ")
                                     << QStringLiteral("90");
    QTest::newRow("committed digits") << QStringLiteral("commit") << false << QStringLiteral("45")
                                      << QStringLiteral("45");
    QTest::newRow("dropped letters") << QStringLiteral("drop") << false << QStringLiteral("abc") << QString();
    QTest::newRow("dropped full stop") << QStringLiteral("drop") << true << QStringLiteral("0.25")
                                       << QStringLiteral("0,25");
    QTest::newRow("dropped mixed") << QStringLiteral("drop") << false << QStringLiteral("1 h 30")
                                   << QStringLiteral("130");
    QTest::newRow("dropped, five at most")
        << QStringLiteral("drop") << true << QStringLiteral("1234567") << QStringLiteral("12345");
  }

  void otherArrivalsFiltered() {
    QFETCH(QString, how);
    QFETCH(bool, billable);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    WindowFixture f;
    QVERIFY(f.start());
    QTest::mouseClick(f.window.btnNew, Qt::LeftButton);
    QLineEdit* e = billable ? f.window.edtInvoiced : f.window.edtReal;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text(), QString());
    if (how == QLatin1String("commit")) {
      // The dead key first shows as pre-edit text, then the letter is committed.
      QInputMethodEvent preedit(QStringLiteral("´"), {});
      QApplication::sendEvent(e, &preedit);
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(e, &commit);
    } else {
      QMimeData mime;
      mime.setText(text);
      const QPointF at = e->rect().center();
      QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(e, &enter);
      QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(e, &move);
      QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(e, &drop);
    }
    QCOMPARE(e->text(), shown);
  }

  // A refusal closes the pop-up of the chooser whose click left the field, so
  // the keys typed to correct the time reach the refused field.
  void refusalClosesChooserPopup() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    QTest::keyClicks(w.edtReal, QStringLiteral("1,2,3"));
    // The chooser's arrow opens its pop-up.
    QTest::mouseClick(w.cboxProject, Qt::LeftButton, Qt::NoModifier,
                      QPoint(w.cboxProject->width() - 4, w.cboxProject->height() / 2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtReal));
    QTest::qWait(50);
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Format der Eingabe wird nicht unterstützt!")});
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Keys go where the window system sends them: to an open pop-up first,
    // else to the focused field.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("2"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("2"));
    QCOMPARE(w.cboxProject->currentIndex(), -1);
  }

  // A refused text takes the focus back into the field that was left, whatever
  // took the focus, and the text stays for correction.
  void refusedTimeTakesFocusBack_data() {
    QTest::addColumn<bool>("billable");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leaveTo");
    QTest::addColumn<QString>("message");
    const QString format = QStringLiteral("Format der Eingabe wird nicht unterstützt!");
    QTest::newRow("billable, Tab") << true << QStringLiteral("1,2,3") << QStringLiteral("tab") << format;
    QTest::newRow("billable, click into project")
        << true << QStringLiteral("25,0") << QStringLiteral("cboxProject") << format;
    QTest::newRow("billable, click into working time")
        << true << QStringLiteral("1,") << QStringLiteral("edtReal") << format;
    QTest::newRow("billable, too many minutes") << true << QStringLiteral("1441") << QStringLiteral("tab")
                                                << QStringLiteral("Wert liegt außerhalb des Wertebereiches(1-1440)!");
    QTest::newRow("working, click into billable")
        << false << QStringLiteral(",5") << QStringLiteral("edtInvoiced") << format;
  }

  void refusedTimeTakesFocusBack() {
    QFETCH(bool, billable);
    QFETCH(QString, typed);
    QFETCH(QString, leaveTo);
    QFETCH(QString, message);
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    QLineEdit* field = billable ? w.edtInvoiced : w.edtReal;
    QLineEdit* other = billable ? w.edtReal : w.edtInvoiced;
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, typed);
    if (leaveTo == QLatin1String("tab"))
      QTest::keyClick(field, Qt::Key_Tab);
    else if (leaveTo == QLatin1String("cboxProject"))
      QTest::mouseClick(w.cboxProject->lineEdit(), Qt::LeftButton);
    else
      QTest::mouseClick(w.findChild<QLineEdit*>(leaveTo), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(f.prompter.texts(), QStringList{message});
    QCOMPARE(field->text(), typed);
    QCOMPARE(other->text(), QStringLiteral("0"));
    // The whole text is selected, ready to be typed over.
    QCOMPARE(field->selectedText(), typed);
  }

  // With real message boxes, shown while the focus is moving away.
  void refusedTimeWithRealBoxes() {
    WindowFixture f(true);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QStringList boxes;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
      }
    });
    closer.start(20);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    w.edtInvoiced->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.edtInvoiced, QStringLiteral("1,2,3"));
    QTest::keyClick(w.edtInvoiced, Qt::Key_Tab);
    QTRY_COMPARE(boxes, QStringList{QStringLiteral("Format der Eingabe wird nicht unterstützt!")});
    // The window's focus is back in the field; it has it again as soon as the
    // window is active again (the window manager's part on a desktop).
    QTRY_COMPARE(w.focusWidget(), w.edtInvoiced);
    QTest::qWait(50);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), w.edtInvoiced);
    // Corrected, the field can be left.
    QTest::keyClicks(w.edtInvoiced, QStringLiteral("0"));
    QTest::keyClick(w.edtInvoiced, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cboxProject));
    QCOMPARE(boxes.size(), 1);
  }

  void typedTimesReplaceTheShownText() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.MbtnNew, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.edtReal);
    QTest::keyClicks(w.edtReal, QStringLiteral("90"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("90"));
    QTest::keyClick(w.edtReal, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.edtInvoiced);
    QCOMPARE(w.edtInvoiced->text(), QStringLiteral("90"));
    QTest::keyClicks(w.edtInvoiced, QStringLiteral("60"));
    QCOMPARE(w.edtInvoiced->text(), QStringLiteral("60"));
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QCOMPARE(f.db.rows(QStringLiteral("SELECT real_time, invoice_time, str_real_time, str_invoice_time FROM "
                                      "tblTimeEntries")),
             (QList<QVariantList>{{90, 60, QStringLiteral("90"), QStringLiteral("60")}}));
    QVERIFY(f.prompter.shown.isEmpty());
  }

  // Saving from a button that takes no focus, or by keyboard, checks the time
  // being typed first, so the stored text and minutes agree.
  void saveChecksTheTimeBeingTyped_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("ribbon") << QStringLiteral("mBtnSave");
    QTest::newRow("quick-access bar") << QStringLiteral("SBtnSave");
    QTest::newRow("Ctrl+S") << QString();
  }

  void saveChecksTheTimeBeingTyped() {
    QFETCH(QString, how);
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(w.edtReal, QStringLiteral("1.5"));
    if (how.isEmpty())
      QTest::keyClick(w.edtReal, Qt::Key_S, Qt::ControlModifier);
    else
      QTest::mouseClick(w.findChild<QToolButton*>(how), Qt::LeftButton);
    QCOMPARE(f.db.rows(QStringLiteral("SELECT real_time, invoice_time, str_real_time, str_invoice_time FROM "
                                      "tblTimeEntries")),
             (QList<QVariantList>{{90, 90, QStringLiteral("1,5"), QStringLiteral("1,5")}}));
  }

  // Every panel control whose click takes the focus is void while the field
  // refuses its text, not only "Speichern".
  void refusedTimeVoidsAPanelClick_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("Abbrechen") << QStringLiteral("btnCancel");
    QTest::newRow("another day's button") << QStringLiteral("otherDay");
    QTest::newRow("show all") << QStringLiteral("checkShowAll");
  }
  void refusedTimeVoidsAPanelClick() {
    QFETCH(QString, control);
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    const QDate day = f.ws().dtDatum;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    QTest::keyClicks(w.edtReal, QStringLiteral("2000"));
    // A day button of another day than the one shown.
    if (control == QLatin1String("otherDay"))
      control = day.dayOfWeek() == 4 ? QStringLiteral("btn6") : QStringLiteral("btn5");
    auto* target = w.findChild<QAbstractButton*>(control);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.edtReal);
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Wert liegt außerhalb des Wertebereiches(1-1440)!")});
    QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    QCOMPARE(w.edtReal->text(), QStringLiteral("2000"));
    QCOMPARE(f.ws().dtDatum, day);
    QVERIFY(!w.checkShowAll->isChecked());
  }

  void refusedTimeVoidsTheSaveClick() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(w.edtReal, QStringLiteral("25,0"));
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.edtReal);
    QCOMPARE(entryCount(f), 0);
    QCOMPARE(w.lblModus->text(), QStringLiteral("NEU"));
    QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Format der Eingabe wird nicht unterstützt!")});
    // Ribbon Save: the same check, once.
    QTest::mouseClick(w.mBtnSave, Qt::LeftButton);
    QCOMPARE(entryCount(f), 0);
    QCOMPARE(f.prompter.shown.size(), 2);
  }
};

QTEST_MAIN(TestTimeFieldGuard)
#include "tst_timefieldguard.moc"
