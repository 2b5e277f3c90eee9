/*
 * Checks the login and about dialogs and the message boxes of WidgetPrompter through their
 * widgets, keys and clicks. Dialogs that take key input are first shown and activated by
 * showAndFocus, so that key clicks go where a user's would. Message boxes are modal and block the
 * call that opens them, so each such test first schedules a zero-delay single-shot timer. The
 * timer fires inside the box's event loop, takes the active modal widget, records what it shows
 * and answers with a key or a click; the blocked call then returns and the recorded values are
 * compared.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "common/global.h"
#include "ui/dlgAbout.h"
#include "ui/dlgLogin.h"
#include "ui/widgetprompter.h"

using namespace kairon;

namespace {

// Waits until the dialog is exposed and then active; a false result, when either wait times out,
// lets the caller fail through QVERIFY.
bool showAndFocus(QDialog& d) {
  d.show();
  if (!QTest::qWaitForWindowExposed(&d)) return false;
  d.activateWindow();
  return QTest::qWaitForWindowActive(&d);
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void loginLayout() {
    // Checked without showing the dialog.
    TDialogLogin d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Anmeldung ..."));
    QCOMPARE(d.size(), QSize(366, 159));
    QCOMPARE(d.Label1->text(), QStringLiteral("Benutzer:"));
    QCOMPARE(d.Label1->buddy(), d.edtUser);
    QCOMPARE(d.Label2->text(), QStringLiteral("Passwort:"));
    QCOMPARE(d.Label2->buddy(), d.edtPassword);
    QCOMPARE(d.btnLogin->text(), QStringLiteral("Anmelden"));
    QCOMPARE(d.btnCancel->text(), QStringLiteral("Abbrechen"));
    // Neither button takes focus, so Tab moves only between the two fields, as loginWithEmptyUser
    // shows.
    QCOMPARE(d.btnLogin->focusPolicy(), Qt::NoFocus);
    QCOMPARE(d.btnCancel->focusPolicy(), Qt::NoFocus);
    QVERIFY(d.lblError->text().isEmpty());
    // The failure line of a repeated attempt is shown whole.
    d.setErrorText(QStringLiteral("Authentifizierung fehlgeschlagen!"));
    // The label is at least as wide as its text needs and ends inside the dialog.
    QVERIFY(d.lblError->width() >= d.lblError->sizeHint().width());
    QVERIFY(d.lblError->geometry().right() < d.width());
    QVERIFY(d.lblError->font().bold());
  }

  void loginWithEmptyUser() {
    TDialogLogin d;
    QVERIFY(showAndFocus(d));
    // With no user name preset, focus starts in the user field.
    QCOMPARE(QApplication::focusWidget(), d.edtUser);
    QVERIFY(!d.btnLogin->isEnabled());
    QTest::keyClicks(d.edtUser, QStringLiteral("MMeier"));
    // The typed user name is shown in lower case.
    QCOMPARE(d.edtUser->text(), QStringLiteral("mmeier"));
    QVERIFY(!d.btnLogin->isEnabled());
    // Enter with the password empty does nothing.
    QTest::keyClick(d.edtUser, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QTest::keyClick(d.edtUser, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.edtPassword);
    QTest::keyClicks(d.edtPassword, QStringLiteral("GeHeim"));
    QCOMPARE(d.password(), QStringLiteral("GeHeim"));
    // The password is kept as typed but displayed as one asterisk per character.
    QCOMPARE(d.edtPassword->displayText(), QStringLiteral("******"));
    QVERIFY(d.btnLogin->isEnabled());
    // Deleting the last character of either field disables "Anmelden" again.
    d.edtPassword->setText(QStringLiteral("x"));
    QTest::keyClick(d.edtPassword, Qt::Key_Backspace);
    QVERIFY(!d.btnLogin->isEnabled());
    QTest::keyClicks(d.edtPassword, QStringLiteral(" "));
    QVERIFY(d.btnLogin->isEnabled());  // a blank counts as filled
    // The keypad Enter accepts the dialog just as Return does.
    QTest::keyClick(d.edtPassword, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.userName(), QStringLiteral("mmeier"));
  }

  void loginWithUserFilledIn() {
    TDialogLogin d;
    d.setUserName(QStringLiteral("mmeier"));
    QVERIFY(showAndFocus(d));
    // A preset user name moves the starting focus to the password field.
    QCOMPARE(QApplication::focusWidget(), d.edtPassword);
    QVERIFY(!d.btnLogin->isEnabled());
    QTest::keyClicks(d.edtPassword, QStringLiteral("g"));
    QVERIFY(d.btnLogin->isEnabled());
    QTest::keyClick(d.edtPassword, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }

  void loginEscapeCancels() {
    TDialogLogin d;
    d.setUserName(QStringLiteral("mmeier"));
    QVERIFY(showAndFocus(d));
    QTest::keyClicks(d.edtPassword, QStringLiteral("geheim"));
    QTest::keyClick(d.edtPassword, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  void loginButtons() {
    TDialogLogin d;
    QVERIFY(showAndFocus(d));
    // Clicking the disabled button leaves the dialog open.
    QTest::mouseClick(d.btnLogin, Qt::LeftButton);  // disabled
    QVERIFY(d.isVisible());
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }

  void aboutShowsTheProgramVersion() {
    // This test program carries the version record of the build.
    const QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
    // The lookup must have found a version record rather than returning its fallback text, and
    // that version has four dot-separated parts.
    QVERIFY(version != QLatin1String("unknow"));
    QCOMPARE(version.count(QLatin1Char('.')), 3);
    TDialogAbout d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Über ..."));
    QCOMPARE(d.size(), QSize(435, 250));
    QCOMPARE(d.Label1->text(), QStringLiteral("Version: ") + version);
    QVERIFY(!d.Label2->text().isEmpty());
    // The second label fits its text without clipping.
    QVERIFY(d.Label2->sizeHint().width() <= d.Label2->width());
    QCOMPARE(d.btnOk->text(), QStringLiteral("Ok"));
    QCOMPARE(d.btnOk->focusPolicy(), Qt::NoFocus);
    QVERIFY(showAndFocus(d));
    // Enter and Escape do not close it; "Ok" does.
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(d.isVisible());
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }

  // Each kind of box: caption, icon, button texts; line breaks shown as such.
  void messageBoxes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    // The single-button boxes show one "OK" button.
    const QStringList ok{QStringLiteral("OK")};
    QTest::newRow("error") << QStringLiteral("error") << QStringLiteral("Fehler") << int(QMessageBox::Critical) << ok;
    QTest::newRow("information") << QStringLiteral("info") << QStringLiteral("Informationen")
                                 << int(QMessageBox::Information) << ok;
    QTest::newRow("plain") << QStringLiteral("plain") << QStringLiteral("Kairon Windows Client")
                           << int(QMessageBox::NoIcon) << ok;
    QTest::newRow("general error display")
        << QStringLiteral("command") << QStringLiteral("Kairon Windows Client") << int(QMessageBox::Critical) << ok;
    QTest::newRow("confirmation") << QStringLiteral("confirm") << QStringLiteral("Bestätigen")
                                  << int(QMessageBox::Question)
                                  << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")};
  }

  void messageBoxes() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    WidgetPrompter prompter;
    QString seenCaption, seenText;
    int seenIcon = -1;
    QStringList seenButtons;
    // The call below blocks until the box is closed, so this timer runs inside the box's event
    // loop to inspect and close it.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seenCaption = box->windowTitle();
      seenText = box->text();
      seenIcon = int(box->icon());
      for (QAbstractButton* b : box->buttons()) seenButtons << b->text();
      // Escape closes each kind of box, so every row's call returns.
      QTest::keyClick(box, Qt::Key_Escape);
    });
    const QString text = QStringLiteral("Zeile eins!\r\nZeile zwei!");
    bool answer = true;
    if (kind == QLatin1String("error"))
      prompter.showError(text);
    else if (kind == QLatin1String("info"))
      prompter.showInfo(text);
    else if (kind == QLatin1String("plain"))
      prompter.showPlain(text);
    else if (kind == QLatin1String("command"))
      prompter.showCommandError(text);
    else
      answer = prompter.confirm(text);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenIcon, icon);
    // The CRLF pair of the input must appear as a single line feed.
    QCOMPARE(seenText, QStringLiteral("Zeile eins!\nZeile zwei!"));
    // Sorted so that the check does not depend on the order in which the box lays out its buttons;
    // the expected lists are already in alphabetical order.
    std::sort(seenButtons.begin(), seenButtons.end());
    QCOMPARE(seenButtons, buttons);
    // Escape answers "Nein".
    if (kind == QLatin1String("confirm")) QVERIFY(!answer);
  }

  // Enter answers with the default button: "Ja" for a plain confirmation,
  // "Nein" where a hasty Enter would destroy or discard something.
  void enterAnswersTheDefault_data() {
    QTest::addColumn<bool>("defaultNo");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("focused");
    QTest::newRow("confirm") << false << true << QStringLiteral("Ja");
    QTest::newRow("confirm, default Nein") << true << false << QStringLiteral("Nein");
  }
  void enterAnswersTheDefault() {
    QFETCH(bool, defaultNo);
    QFETCH(bool, answer);
    QFETCH(QString, focused);
    WidgetPrompter prompter;
    QString defaultCaption;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // A box without a default button leaves the caption empty, and the comparison below then
      // fails.
      if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
      // Return presses the default button, which decides the returned answer.
      QTest::keyClick(box, Qt::Key_Return);
    });
    const QString text = QStringLiteral("Soll der Zeiteintrag gelöscht werden?");
    QCOMPARE(defaultNo ? prompter.confirmDefaultNo(text) : prompter.confirm(text), answer);
    QCOMPARE(defaultCaption, focused);
  }

  void confirmationYes() {
    WidgetPrompter prompter;
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // Clicks the button captioned "Ja", which makes confirm return true.
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QLatin1String("Ja")) b->click();
    });
    QVERIFY(prompter.confirm(QStringLiteral("Diesen Zeiteintrag unwiderruflich löschen?")));
  }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
