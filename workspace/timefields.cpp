#include "workspace/timefields.h"

#include <cstdint>

#include "common/prompter.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

bool IsAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool AllDigits(QStringView s) {
  for (QChar c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// The digits as a number; stops growing at a bound far above every limit, so
// a long run of digits can never overflow.
std::int64_t DigitsValue(QStringView s) {
  constexpr std::int64_t kCap = std::int64_t(1) << 50;
  std::int64_t v = 0;
  for (QChar c : s) {
    v = v * 10 + (c.unicode() - u'0');
    if (v > kCap) return kCap;
  }
  return v;
}

}  // namespace

int CheckDecimalHours(const QString& text) {
  const qsizetype p = text.indexOf(QLatin1Char(','));
  if (p < 0) return 0;
  if (p == 0) return -1;
  const QStringView hours = QStringView(text).left(p);
  const QStringView fraction = QStringView(text).mid(p + 1);
  if (fraction.contains(QLatin1Char(','))) return -1;
  if (fraction.isEmpty()) return -1;
  // Both parts must read as numbers.
  if (!AllDigits(hours) || !AllDigits(fraction)) return -1;
  const std::int64_t h = DigitsValue(hours);
  const std::int64_t f = DigitsValue(fraction);
  if (h > 24) return -1;
  if (f > 99) return -1;
  // h x 60 + f / 100 x 60 > 1440, in hundredths of a minute.
  if (h * 6000 + f * 60 > 144000) return -1;
  return 1;
}

int DecimalHoursToMinutes(const QString& text) {
  const qsizetype p = text.indexOf(QLatin1Char(','));
  const QStringView hours = p < 0 ? QStringView(text) : QStringView(text).left(p);
  QStringView fraction = p < 0 ? QStringView() : QStringView(text).mid(p + 1);
  if (!AllDigits(hours) || !AllDigits(fraction)) return 0;
  std::int64_t minutes = DigitsValue(hours) * 60;
  // The fraction is read digit by digit as a decimal fraction: 0,05 is exactly
  // 5/100 of an hour. Digits beyond the fifteenth cannot move the rounding of a
  // text that passed CheckDecimalHours and are left out.
  if (fraction.size() > 15) fraction = fraction.left(15);
  if (!fraction.isEmpty()) {
    std::int64_t scale = 1;
    for (qsizetype i = 0; i < fraction.size(); ++i) scale *= 10;
    const std::int64_t num = DigitsValue(fraction) * 60;
    // Nearest minute; an exact half rounds up.
    minutes += (2 * num + scale) / (2 * scale);
  }
  if (minutes > INT32_MAX) return INT32_MAX;
  return int(minutes);
}

std::optional<QChar> FilterTimeKey(QChar c) {
  if (c == QLatin1Char('.')) return QChar(QLatin1Char(','));
  if (c == QChar(0x08) || c == QLatin1Char(',') || IsAsciiDigit(c)) return c;
  return std::nullopt;
}

bool IsTimeFieldText(const QString& text) {
  for (QChar c : text)
    if (!IsAsciiDigit(c) && c != QLatin1Char(',')) return false;
  return true;
}

int PlainMinutes(const QString& text) {
  const std::int64_t v = DigitsValue(text);
  return v > INT32_MAX ? INT32_MAX : int(v);
}

// ---------------------------------------------------------------------------
// The workspace's time fields: checking a field's text as it is left.

namespace {

const QString kEmptyField = QStringLiteral("Feld darf nicht leer sein!");
const QString kBadFormat = QStringLiteral("Format der Eingabe wird nicht unterstützt!");
const QString kOutOfRange = QStringLiteral("Wert liegt außerhalb des Wertebereiches(1-1440)!");
const QString kInvoicedTooLarge =
    QStringLiteral("Abrechenbare Zeit ist größer als die Arbeitszeit!\r\nNicht unterstützt!");

}  // namespace

std::optional<int> TimeWorkspace::TimeFieldMinutes(FormField field) {
  const QString text = view_.fieldText(field);
  if (text.isEmpty()) {
    prompter_.showError(kEmptyField);
    view_.setFieldText(field, QStringLiteral("0"));
    view_.focusField(field);
    return std::nullopt;
  }
  const int r = IsTimeFieldText(text) ? CheckDecimalHours(text) : -1;
  if (r == -1) {
    prompter_.showError(kBadFormat);
    view_.focusField(field);
    return std::nullopt;
  }
  if (r == 0) {
    const int m = PlainMinutes(text);
    if (m > kMaxMinutes) {
      // The refused number is not taken: the field keeps its previous minutes.
      prompter_.showError(kOutOfRange);
      view_.focusField(field);
      return std::nullopt;
    }
    return m;
  }
  return DecimalHoursToMinutes(text);
}

void TimeWorkspace::MarkTimeField(FormField field, int minutes) {
  TimeFieldMark& mark = field == FormField::edtReal ? realMark_ : invoicedMark_;
  mark.text = view_.fieldText(field);
  mark.minutes = minutes;
}

bool TimeWorkspace::TimeFieldChanged(FormField field) const {
  const TimeFieldMark& mark = field == FormField::edtReal ? realMark_ : invoicedMark_;
  const int minutes = field == FormField::edtReal ? intRealTime : intInvoicedTime;
  return view_.fieldText(field) != mark.text || minutes != mark.minutes;
}

bool TimeWorkspace::edtRealExit() {
  // Unchanged, the working time leaves the billable time alone: an edited
  // entry keeps the billable time the user set.
  if (!TimeFieldChanged(FormField::edtReal)) return true;
  const std::optional<int> minutes = TimeFieldMinutes(FormField::edtReal);
  if (!minutes) return false;
  intRealTime = *minutes;
  MarkTimeField(FormField::edtReal, intRealTime);
  // A new working time is the default billable time. The billable minutes
  // follow the copied text at once, so the billable text and minutes always
  // agree; they equal the working minutes, so the cross-check passes.
  // With a billing increment the proposal is the working time rounded to it,
  // shown in the form the working time was typed in.
  if (billingRule.active()) {
    intInvoicedTime = billingRule.Apply(intRealTime);
    view_.setFieldText(FormField::edtInvoiced, billingRule.Text(view_.fieldText(FormField::edtReal), intInvoicedTime));
  } else {
    view_.setFieldText(FormField::edtInvoiced, view_.fieldText(FormField::edtReal));
    intInvoicedTime = intRealTime;
  }
  MarkTimeField(FormField::edtInvoiced, intInvoicedTime);
  return true;
}

bool TimeWorkspace::edtInvoicedExit() {
  if (!TimeFieldChanged(FormField::edtInvoiced)) return true;
  const std::optional<int> minutes = TimeFieldMinutes(FormField::edtInvoiced);
  if (!minutes) return false;
  intInvoicedTime = *minutes;
  if (intInvoicedTime > intRealTime) {
    prompter_.showInfo(kInvoicedTooLarge);
    intInvoicedTime = 0;
    view_.setFieldText(FormField::edtInvoiced, QStringLiteral("0"));
    MarkTimeField(FormField::edtInvoiced, 0);
    view_.focusField(FormField::edtInvoiced);
    return false;
  }
  MarkTimeField(FormField::edtInvoiced, intInvoicedTime);
  return true;
}

}  // namespace kairon
