/*
 * Turns working minutes into billable minutes by a rounding increment and stores that rule as
 * three text rows of the configuration table. Read maps the rows back onto a BillingRule and falls
 * back to "Aus" on any unknown value, flagging it as damaged. Write stores all three rows in one
 * transaction. TimeWorkspace::ReadBillingRule loads the rule and shows it in the view, putting up
 * or withdrawing the damaged note. RoundingValue gives the stored spelling, while RoundingName and
 * Description give the shown texts.
 */
#include "workspace/billingrule.h"

#include <algorithm>

#include "store/dmMain.h"
#include "workspace/timefields.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

const QString kUnitRow = QStringLiteral("abrechnungstakt");
const QString kRoundingRow = QStringLiteral("rundung");
const QString kMinimumRow = QStringLiteral("mindestenseintakt");

// Read matches the stored rows against these spellings, so changing one makes existing settings
// read as damaged.
QString RoundingValue(BillingRule::Rounding r) {
  switch (r) {
    case BillingRule::Rounding::Up:
      return QStringLiteral("auf");
    case BillingRule::Rounding::Nearest:
      return QStringLiteral("kaufmaennisch");
    case BillingRule::Rounding::AboveHalf:
      return QStringLiteral("ueberhaelfte");
  }
  return QStringLiteral("auf");
}

}  // namespace

int BillingRule::Apply(int minutes) const {
  // An inactive rule passes minutes through, with negatives raised to 0: 37 gives 37 and -5 gives
  // 0.
  if (!active() || minutes <= 0) return std::max(0, minutes);
  const int u = unit;
  const int whole = minutes / u;
  const int rest = minutes % u;
  int units = whole;
  // Unit 15 and 37 minutes give whole 2 and rest 7: Up gives 3 units (45), while Nearest and
  // AboveHalf give 2 (30) since 2*7 < 15. Unit 10 and 25 minutes split the cases: Nearest gives 30
  // and AboveHalf gives 20.
  switch (rounding) {
    case Rounding::Up:
      units = whole + (rest > 0 ? 1 : 0);
      break;
    case Rounding::Nearest:
      units = whole + (2 * rest >= u ? 1 : 0);
      break;
    case Rounding::AboveHalf:
      units = whole + (2 * rest > u ? 1 : 0);
      break;
  }
  // Unit 15 and 2 minutes under Nearest give 0 units, and the minimum lifts that to 15.
  if (atLeastOneUnit) units = std::max(units, 1);
  return std::min(units * u, kMaxMinutes);
}

QString BillingRule::Text(const QString& typed, int billedMinutes) const {
  // Only a typed text that CheckDecimalHours answers with 1 is answered in decimal hours; any
  // other text is answered as plain minutes.
  if (CheckDecimalHours(typed) != 1) return QString::number(billedMinutes);
  // As decimal hours: the fewest decimals that read back as these minutes.
  for (int decimals = 1; decimals <= 2; ++decimals) {
    const QString text =
        QString::number(billedMinutes / 60.0, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    // At most five characters, as in "24,00".
    if (text.size() <= 5 && CheckDecimalHours(text) == 1 && DecimalHoursToMinutes(text) == billedMinutes) return text;
  }
  return QString::number(billedMinutes);
}

QString BillingRule::RoundingName(Rounding rounding) {
  switch (rounding) {
    case Rounding::Up:
      return QStringLiteral("aufrunden");
    case Rounding::Nearest:
      return QStringLiteral("kaufmännisch runden");
    case Rounding::AboveHalf:
      return QStringLiteral("erst über der Hälfte aufrunden");
  }
  return {};
}

QString BillingRule::Description() const {
  if (!active()) return {};
  QString how;
  switch (rounding) {
    case Rounding::Up:
      how = QStringLiteral("aufgerundet");
      break;
    case Rounding::Nearest:
      how = QStringLiteral("kaufmännisch gerundet");
      break;
    case Rounding::AboveHalf:
      how = QStringLiteral("erst über der Hälfte aufgerundet");
      break;
  }
  QString text = QStringLiteral("Takt: %1 Min., ").arg(unit) + how;
  if (atLeastOneUnit) text += QStringLiteral(", mindestens ein Takt");
  return text;
}

void TimeWorkspace::ReadBillingRule() {
  bool damaged = false;
  // Read sets damaged; the note is withdrawn again once the rule reads sound.
  billingRule = BillingRule::Read(dm_, &damaged);
  view_.setBillingRuleText(billingRule.Description());
  if (damaged)
    view_.showStatusNote(BillingRule::kDamagedNote);
  else
    view_.withdrawStatusNote(BillingRule::kDamagedNote);
}

const QString BillingRule::kDamagedNote =
    QStringLiteral("Die Einstellung des Abrechnungstakts ist ungültig; es gilt „Aus“.");

BillingRule BillingRule::Read(TDataModuleMain& dm, bool* damaged) {
  if (damaged) *damaged = false;
  BillingRule rule;
  const std::optional<QString> unit = ConfigValue(dm, kUnitRow);
  // Without a unit row the default rule is returned without the damaged flag, whatever the other
  // two rows hold.
  if (!unit) return rule;  // never set: "Aus"
  bool ok = false;
  const int u = unit->toInt(&ok);
  const std::optional<QString> rounding = ConfigValue(dm, kRoundingRow);
  const std::optional<QString> minimum = ConfigValue(dm, kMinimumRow);
  const bool knownUnit = ok && std::find(std::begin(kUnits), std::end(kUnits), u) != std::end(kUnits);
  std::optional<Rounding> r;
  // A missing rounding row takes the first candidate, Up.
  for (Rounding candidate : {Rounding::Up, Rounding::Nearest, Rounding::AboveHalf})
    if (!rounding || *rounding == RoundingValue(candidate)) {
      r = candidate;
      break;
    }
  // A missing minimum row counts as sound and means no minimum.
  const bool knownMinimum = !minimum || *minimum == QLatin1String("0") || *minimum == QLatin1String("1");
  if (!knownUnit || !r || !knownMinimum) {
    if (damaged) *damaged = true;
    // A default rule ("Aus") is returned, not the parts that were readable.
    return {};
  }
  rule.unit = u;
  rule.rounding = *r;
  rule.atLeastOneUnit = minimum && *minimum == QLatin1String("1");
  return rule;
}

void BillingRule::Write(TDataModuleMain& dm) const {
  // All three rows are written before the single commit.
  Transaction transaction(dm);
  WriteConfigValue(dm, kUnitRow, QString::number(unit));
  WriteConfigValue(dm, kRoundingRow, RoundingValue(rounding));
  WriteConfigValue(dm, kMinimumRow, atLeastOneUnit ? QStringLiteral("1") : QStringLiteral("0"));
  transaction.commit();
}

}  // namespace kairon
