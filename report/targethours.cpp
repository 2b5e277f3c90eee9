/*
 * Converts the daily target hours between the text in its configuration row and whole minutes per
 * day. Text that cannot be read as a number, or a value outside 0 to 24, leaves the 8-hour
 * default.
 */
#include "report/targethours.h"

#include <cmath>

#include "store/dmMain.h"

namespace kairon {

const QString TargetHours::kRow = QStringLiteral("sollstunden");

TargetHours TargetHours::FromHours(double hours) {
  TargetHours t;
  // Rounds to the nearest minute: 7.5 hours gives 450; NaN, infinity, negative values or values
  // above 24 keep the default.
  if (std::isfinite(hours) && hours >= 0 && hours <= 24) t.minutesPerDay = int(std::lround(hours * 60));
  return t;
}

TargetHours TargetHours::Read(TDataModuleMain& dm) {
  const std::optional<QString> value = ConfigValue(dm, kRow);
  if (!value) return {};
  QString text = value->trimmed();
  // Accepts a comma as the decimal sign: "7,5" becomes "7.5" before parsing.
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double hours = text.toDouble(&ok);
  if (!ok) return {};
  return FromHours(hours);
}

void TargetHours::Write(TDataModuleMain& dm) const {
  // Hours with a decimal point and as few decimals as the minutes need.
  WriteConfigValue(dm, kRow, QString::number(minutesPerDay / 60.0, 'g', 8));
}

}  // namespace kairon
