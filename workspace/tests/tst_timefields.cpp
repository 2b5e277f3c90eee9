/*
 * Checks how the working-time and billable-time fields read their input. Decimal-hour texts such
 * as "1,5" are classified and turned into minutes, and single keys are filtered. Leaving a field
 * either takes its minutes or refuses them with a prompt and puts focus back on it. Each case
 * builds a fresh Workbench, writes field texts into its view, calls an exit method, then compares
 * the stored minutes, the texts left behind and the prompts the scripted prompter recorded.
 * Leaving the working field also copies its text and minutes into the billable field, which the
 * cross-check cases then hold against the working minutes.
 */
#include <QTest>

#include "workspace/tests/wsfixture.h"
#include "workspace/timefields.h"

using namespace kairon;
using namespace kairon::test;
using Kind = ScriptedPrompter::Kind;

// Registers FormField with the meta-type system so it can be a column of the QTest data tables
// below and be read back by QFETCH.
Q_DECLARE_METATYPE(kairon::FormField)

namespace {
// Expected prompt texts, compared word for word; the range message names the accepted span of 1 to
// 1440 minutes.
const QString kEmpty = QStringLiteral("Feld darf nicht leer sein!");
const QString kFormat = QStringLiteral("Format der Eingabe wird nicht unterstützt!");
const QString kRange = QStringLiteral("Wert liegt außerhalb des Wertebereiches(1-1440)!");
const QString kCross = QStringLiteral("Abrechenbare Zeit ist größer als die Arbeitszeit!\r\nNicht unterstützt!");
}  // namespace

class TimeFieldsTest : public QObject {
  Q_OBJECT
 private slots:
  // Pins the German locale once, since the expected texts below use the comma as decimal
  // separator.
  void initTestCase() { PinGermanLocale(); }

  void checkDecimalHours_data();
  void checkDecimalHours();
  void conversion_data();
  void conversion();
  void keyFilter_data();
  void keyFilter();
  void leaveField_data();
  void leaveField();
  void crossCheck_data();
  void crossCheck();
  void refusedNumberKeepsPreviousMinutes();
  void copiedTextCarriesBillableMinutes();
  void unchangedWorkingTimeKeepsBillableTime_data();
  void unchangedWorkingTimeKeepsBillableTime();
  void clearedFieldWithOldMinutesCountsAsChanged();
};

// Result codes as the rows use them: 0 for a plain number without a comma, even above the limit
// such as 99999; 1 for an accepted decimal-hour text; -1 for a refused one. A comma needs digits
// on both sides and only one comma is taken, and "24,01" is refused while "24,0" and "24,00" pass.
void TimeFieldsTest::checkDecimalHours_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("result");
  QTest::newRow("plain") << QStringLiteral("90") << 0;
  QTest::newRow("plain above limit") << QStringLiteral("99999") << 0;
  QTest::newRow("1,5") << QStringLiteral("1,5") << 1;
  QTest::newRow("0,05") << QStringLiteral("0,05") << 1;
  QTest::newRow("leading zeros") << QStringLiteral("1,050") << 1;
  QTest::newRow("24,0") << QStringLiteral("24,0") << 1;
  QTest::newRow("24,00") << QStringLiteral("24,00") << 1;
  QTest::newRow("24,01") << QStringLiteral("24,01") << -1;
  QTest::newRow("25,0") << QStringLiteral("25,0") << -1;
  QTest::newRow("1,100") << QStringLiteral("1,100") << -1;
  QTest::newRow("1,") << QStringLiteral("1,") << -1;
  QTest::newRow(",5") << QStringLiteral(",5") << -1;
  QTest::newRow("1,2,3") << QStringLiteral("1,2,3") << -1;
  QTest::newRow("letters after comma") << QStringLiteral("1,a") << -1;
}

void TimeFieldsTest::checkDecimalHours() {
  QFETCH(QString, text);
  QFETCH(int, result);
  QCOMPARE(CheckDecimalHours(text), result);
}

// Minutes are the hours times 60, rounded to the nearest minute: "1,05" gives 63, not 65; "0,99"
// gives 59.4 and so 59; "0,0083" gives 0.498 and so 0, while "0,0084" gives 0.504 and so 1.
void TimeFieldsTest::conversion_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("minutes");
  QTest::newRow("1,5") << QStringLiteral("1,5") << 90;
  QTest::newRow("0,05") << QStringLiteral("0,05") << 3;
  QTest::newRow("0,01") << QStringLiteral("0,01") << 1;
  QTest::newRow("1,05 read as decimals") << QStringLiteral("1,05") << 63;
  QTest::newRow("0,99 rounds down") << QStringLiteral("0,99") << 59;
  QTest::newRow("0,0083 is below half a minute") << QStringLiteral("0,0083") << 0;
  QTest::newRow("0,0084 is above half a minute") << QStringLiteral("0,0084") << 1;
  QTest::newRow("23,99") << QStringLiteral("23,99") << 1439;
  QTest::newRow("24,00") << QStringLiteral("24,00") << 1440;
}

void TimeFieldsTest::conversion() {
  QFETCH(QString, text);
  QFETCH(int, minutes);
  QCOMPARE(DecimalHoursToMinutes(text), minutes);
}

// A full stop becomes a comma, so either key types the decimal separator; digits, the comma and
// backspace pass unchanged, and every other key in the rows is dropped, control keys and non-Latin
// digits included.
void TimeFieldsTest::keyFilter_data() {
  QTest::addColumn<QChar>("typed");
  QTest::addColumn<bool>("passes");
  QTest::addColumn<QChar>("result");
  QTest::newRow("full stop becomes comma") << QChar(u'.') << true << QChar(u',');
  QTest::newRow("comma") << QChar(u',') << true << QChar(u',');
  QTest::newRow("0") << QChar(u'0') << true << QChar(u'0');
  QTest::newRow("9") << QChar(u'9') << true << QChar(u'9');
  QTest::newRow("backspace") << QChar(0x08) << true << QChar(0x08);
  QTest::newRow("letter") << QChar(u'a') << false << QChar();
  QTest::newRow("minus") << QChar(u'-') << false << QChar();
  QTest::newRow("blank") << QChar(u' ') << false << QChar();
  QTest::newRow("enter") << QChar(u'\r') << false << QChar();
  QTest::newRow("escape") << QChar(0x1b) << false << QChar();
  QTest::newRow("ctrl+v") << QChar(0x16) << false << QChar();
  QTest::newRow("arabic-indic digit") << QChar(0x0663) << false << QChar();
}

// An empty optional means the key is swallowed; only a passing key has a character to compare.
void TimeFieldsTest::keyFilter() {
  QFETCH(QChar, typed);
  QFETCH(bool, passes);
  QFETCH(QChar, result);
  const std::optional<QChar> out = FilterTimeKey(typed);
  QCOMPARE(out.has_value(), passes);
  if (passes) QCOMPARE(*out, result);
}

// Leaving either field with a text. Before, the field's minutes are 77 and the
// billable field reads "33" with 11 minutes; the working minutes are 1440 when
// the billable field is left, so the cross-check never interferes.
void TimeFieldsTest::leaveField_data() {
  QTest::addColumn<FormField>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("textAfter");

  // One row per text, run once for each field; minutes of -1 mark a refused text, whose expected
  // minutes become the 77 set up beforehand and whose message is the error prompt it must show.
  struct Case {
    const char* text;
    int minutes;  // -1: refused
    QString message;
  };
  // Plain numbers are minutes and decimal texts are hours, so "24" gives 24 minutes but "24,0"
  // gives 1440; "1441" is refused for range, while "1.5" is refused for format, since only the key
  // filter turns a full stop into a comma.
  const QList<Case> cases{
      {"90", 90, {}},        {"1,5", 90, {}},        {"0,25", 15, {}},       {"1,75", 105, {}},
      {"2,3", 138, {}},      {"0,5", 30, {}},        {"0,05", 3, {}},        {"0,01", 1, {}},
      {"24", 24, {}},        {"24,0", 1440, {}},     {"24,00", 1440, {}},    {"24,01", -1, kFormat},
      {"24,5", -1, kFormat}, {"25,0", -1, kFormat},  {"1,100", -1, kFormat}, {"1,", -1, kFormat},
      {",5", -1, kFormat},   {"1,2,3", -1, kFormat}, {"1440", 1440, {}},     {"1441", -1, kRange},
      {"99999", -1, kRange}, {"0", 0, {}},           {"", -1, kEmpty},       {"1.5", -1, kFormat},
      {"9a", -1, kFormat},   {"-5", -1, kFormat},
  };
  for (FormField field : {FormField::edtReal, FormField::edtInvoiced}) {
    const QString prefix = field == FormField::edtReal ? QStringLiteral("real ") : QStringLiteral("invoiced ");
    for (const Case& c : cases) {
      const QString text = QString::fromUtf8(c.text);
      // An empty text is written back as "0" even though it is refused, while every other text
      // stays as typed, refused or not.
      const QString after = text.isEmpty() ? QStringLiteral("0") : text;
      // The field prefix keeps the two passes over the same texts apart as distinct row names; the
      // empty text is named "(empty)".
      QTest::newRow((prefix + (text.isEmpty() ? QStringLiteral("(empty)") : text)).toUtf8().constData())
          << field << text << (c.minutes >= 0) << (c.minutes >= 0 ? c.minutes : 77) << c.message << after;
    }
  }
}

void TimeFieldsTest::leaveField() {
  QFETCH(FormField, field);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(int, minutes);
  QFETCH(QString, message);
  QFETCH(QString, textAfter);

  Workbench b;
  const bool real = field == FormField::edtReal;
  // The working field starts from 77 minutes; when the billable field is left, working minutes of
  // 1440 keep every accepted billable value inside the cross-check.
  b.ws.intRealTime = real ? 77 : 1440;
  b.ws.intInvoicedTime = real ? 11 : 77;
  // Billable text "33" with 11 minutes lets a refused working text show that the billable field
  // was left untouched.
  b.view.texts[FormField::edtInvoiced] = QStringLiteral("33");
  b.view.texts[field] = text;
  // Moving focus elsewhere lets a refusal be seen putting focus back on the field.
  b.view.focused = FormField::cboxProject;  // the user has tabbed on

  // Each exit method returns whether the text was taken.
  const bool ok = real ? b.ws.edtRealExit() : b.ws.edtInvoicedExit();
  QCOMPARE(ok, accepted);
  QCOMPARE(real ? b.ws.intRealTime : b.ws.intInvoicedTime, minutes);
  QCOMPARE(b.view.texts[field], textAfter);
  if (accepted) {
    QVERIFY(b.prompter.shown.isEmpty());
    // No focus call on success: the user's move to the next field stands.
    QCOMPARE(b.view.focusCalls, 0);
    if (real) {
      // The working text is copied unchanged as the default billable time.
      QCOMPARE(b.view.texts[FormField::edtInvoiced], text);
      QCOMPARE(b.ws.intInvoicedTime, minutes);
    }
  } else {
    // A refusal shows exactly one error prompt and returns focus to the field that was left.
    QCOMPARE(b.prompter.shown.size(), 1);
    QCOMPARE(b.prompter.shown[0].kind, Kind::Error);
    QCOMPARE(b.prompter.shown[0].text, message);
    QCOMPARE(b.view.focused, field);
    if (real) {
      QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("33"));
      QCOMPARE(b.ws.intInvoicedTime, 11);
    } else {
      QCOMPARE(b.ws.intRealTime, 1440);
    }
  }
}

void TimeFieldsTest::crossCheck_data() {
  // Billable minutes are accepted up to the working minutes. "1,51" hours is 90.6 minutes, rounded
  // to 91, so it exceeds "1,5" = 90 and is refused, while "1,5" against "90" is equal minutes. A
  // refusal resets the billable field to "0" with 0 minutes.
  QTest::addColumn<QString>("realText");
  QTest::addColumn<QString>("invoicedText");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("invoicedMinutes");
  QTest::addColumn<QString>("invoicedTextAfter");
  QTest::newRow("90 / 60") << QStringLiteral("90") << QStringLiteral("60") << true << 60 << QStringLiteral("60");
  QTest::newRow("90 / 1,5") << QStringLiteral("90") << QStringLiteral("1,5") << true << 90 << QStringLiteral("1,5");
  QTest::newRow("equal") << QStringLiteral("90") << QStringLiteral("90") << true << 90 << QStringLiteral("90");
  QTest::newRow("one minute more") << QStringLiteral("90") << QStringLiteral("91") << false << 0 << QStringLiteral("0");
  QTest::newRow("90 / 100") << QStringLiteral("90") << QStringLiteral("100") << false << 0 << QStringLiteral("0");
  QTest::newRow("2,3 copied") << QStringLiteral("2,3") << QString() << true << 138 << QStringLiteral("2,3");
  QTest::newRow("1,5 / 1,51") << QStringLiteral("1,5") << QStringLiteral("1,51") << false << 0 << QStringLiteral("0");
}

void TimeFieldsTest::crossCheck() {
  QFETCH(QString, realText);
  QFETCH(QString, invoicedText);
  QFETCH(bool, accepted);
  QFETCH(int, invoicedMinutes);
  QFETCH(QString, invoicedTextAfter);

  Workbench b;
  b.view.texts[FormField::edtReal] = realText;
  // Leaving the working field first sets the working minutes and copies the text into the billable
  // field.
  QVERIFY(b.ws.edtRealExit());
  // An empty invoicedText keeps the copied text.
  if (!invoicedText.isEmpty()) b.view.texts[FormField::edtInvoiced] = invoicedText;
  b.view.focused = FormField::cboxProject;
  QCOMPARE(b.ws.edtInvoicedExit(), accepted);
  QCOMPARE(b.ws.intInvoicedTime, invoicedMinutes);
  QCOMPARE(b.view.texts[FormField::edtInvoiced], invoicedTextAfter);
  if (accepted) {
    QVERIFY(b.prompter.shown.isEmpty());
  } else {
    QCOMPARE(b.prompter.shown.size(), 1);
    // A cross-check refusal is an Info prompt rather than an Error, and focus goes back to the
    // billable field.
    QCOMPARE(b.prompter.shown[0].kind, Kind::Info);
    QCOMPARE(b.prompter.shown[0].text, kCross);
    QCOMPARE(b.view.focused, FormField::edtInvoiced);
  }
}

// A plain number above 1440 is refused without being taken: a save that follows
// stores the minutes the field had before.
void TimeFieldsTest::refusedNumberKeepsPreviousMinutes() {
  Workbench b;
  b.ws.actNewExecute();
  b.view.texts[FormField::edtReal] = QStringLiteral("120");
  QVERIFY(b.ws.edtRealExit());
  b.view.texts[FormField::edtInvoiced] = QStringLiteral("60");
  QVERIFY(b.ws.edtInvoicedExit());

  b.view.texts[FormField::edtReal] = QStringLiteral("1441");
  QVERIFY(!b.ws.edtRealExit());
  // "5000" is refused for range before any cross-check, so both refusals show the range message.
  b.view.texts[FormField::edtInvoiced] = QStringLiteral("5000");
  QVERIFY(!b.ws.edtInvoicedExit());
  QCOMPARE(b.ws.intRealTime, 120);
  QCOMPARE(b.ws.intInvoicedTime, 60);
  QCOMPARE(b.prompter.texts(Kind::Error), QStringList({kRange, kRange}));
  // The statement holds the 120 and 60 accepted earlier, not the refused texts.
  QVERIFY(b.ws.BuildSaveStatement().contains(QStringLiteral(", 120, 60, '")));
}

// Leaving the working field sets the billable text and its minutes together, so
// a save without passing through the billable field stores matching values.
void TimeFieldsTest::copiedTextCarriesBillableMinutes() {
  Workbench b;
  b.ws.actNewExecute();
  b.view.texts[FormField::edtReal] = QStringLiteral("300");
  QVERIFY(b.ws.edtRealExit());
  // The plain "300" is copied together with its 300 minutes.
  QCOMPARE(b.ws.intInvoicedTime, 300);

  b.view.texts[FormField::edtReal] = QStringLiteral("1,5");
  QVERIFY(b.ws.edtRealExit());
  QCOMPARE(b.view.texts[FormField::edtInvoiced], QStringLiteral("1,5"));
  QCOMPARE(b.ws.intRealTime, 90);
  QCOMPARE(b.ws.intInvoicedTime, 90);
  QVERIFY(b.prompter.shown.isEmpty());
  const QString statement = b.ws.BuildSaveStatement();
  // The save statement ends with both minutes, the day and both texts: 90, 90 and "1,5" twice.
  QVERIFY2(
      statement.endsWith(QStringLiteral(", 90, 90, '") + SqlDayText(b.ws.dtDatum) + QStringLiteral("', '1,5', '1,5')")),
      qPrintable(statement));
}

// A loaded entry of 90 minutes ("1,5") billed at 60 ("60"): leaving the
// working field copies into the billable field only a text the user changed.
void TimeFieldsTest::unchangedWorkingTimeKeepsBillableTime_data() {
  // Change is judged by text. Typing the loaded "1,5" again keeps billable 60, while "90" has the
  // same 90 minutes but a different text, so it is copied and the billable minutes become 90. "2"
  // is a plain number, so 2 minutes.
  QTest::addColumn<QString>("typed");  // empty: nothing typed
  QTest::addColumn<int>("real");
  QTest::addColumn<int>("invoiced");
  QTest::addColumn<QString>("invoicedText");
  QTest::newRow("nothing typed") << QString() << 90 << 60 << QStringLiteral("60");
  QTest::newRow("typed the same text") << QStringLiteral("1,5") << 90 << 60 << QStringLiteral("60");
  QTest::newRow("typed 90") << QStringLiteral("90") << 90 << 90 << QStringLiteral("90");
  QTest::newRow("typed 2") << QStringLiteral("2") << 2 << 2 << QStringLiteral("2");
}

void TimeFieldsTest::unchangedWorkingTimeKeepsBillableTime() {
  QFETCH(QString, typed);
  QFETCH(int, real);
  QFETCH(int, invoiced);
  QFETCH(QString, invoicedText);
  Workbench b;
  b.db.exec(QStringLiteral(
      "INSERT INTO tblTimeEntries (id, project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
      "invoice_time, time, str_real_time, str_invoice_time) VALUES (4, -1, -1, -1, -1, 'a', '', 90, 60, "
      "'2012-11-05', '1,5', '60')"));
  b.ws.intEntryID = 4;
  b.ws.actEditExecute();
  b.ws.actSetEditExecute();
  // With nothing typed, the loaded "1,5" stays in the field.
  if (!typed.isEmpty()) b.view.texts[FormField::edtReal] = typed;
  QVERIFY(b.ws.edtRealExit());
  // Leaving the billable field unchanged accepts it as it is.
  QVERIFY(b.ws.edtInvoicedExit());
  QCOMPARE(b.ws.intRealTime, real);
  QCOMPARE(b.ws.intInvoicedTime, invoiced);
  QCOMPARE(b.view.texts[FormField::edtInvoiced], invoicedText);
  QVERIFY(b.prompter.shown.isEmpty());
}

// Emptying the form leaves the minutes alone: a cleared "0" with minutes left
// from before is checked when left, so text and minutes agree again.
void TimeFieldsTest::clearedFieldWithOldMinutesCountsAsChanged() {
  Workbench b;
  b.ws.intRealTime = 90;
  b.ws.intInvoicedTime = 60;
  // Clearing resets the texts but leaves the 90 and 60 minutes, so both fields report a change.
  b.ws.ClearEntryForm();
  QVERIFY(b.ws.TimeFieldChanged(FormField::edtReal));
  QVERIFY(b.ws.TimeFieldChanged(FormField::edtInvoiced));
  // Leaving the working field takes its 0 and copies it to the billable field, so both agree again
  // without the billable field being left.
  QVERIFY(b.ws.edtRealExit());
  QCOMPARE(b.ws.intRealTime, 0);
  QCOMPARE(b.ws.intInvoicedTime, 0);
  QVERIFY(!b.ws.TimeFieldChanged(FormField::edtReal));
  QVERIFY(!b.ws.TimeFieldChanged(FormField::edtInvoiced));
}

// QTEST_MAIN creates the application object and runs every private slot of TimeFieldsTest in turn.
QTEST_MAIN(TimeFieldsTest)
#include "tst_timefields.moc"
