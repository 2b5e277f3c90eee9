#pragma once

#include <QString>

namespace kairon {

class TDataModuleMain;

// The billing increment: the unit a firm bills in, and how working minutes are
// rounded to it when the program proposes a billable time.
struct BillingRule {
  enum class Rounding {
    Up,         // "aufrunden": up to the next whole unit
    Nearest,    // "kaufmännisch runden": to the nearest unit, exactly half up
    AboveHalf,  // "erst über der Hälfte aufrunden": to the nearest unit, exactly half down
  };
  int unit = 0;  // minutes; 0 is "Aus"
  Rounding rounding = Rounding::Up;
  bool atLeastOneUnit = false;

  bool active() const { return unit > 0; }
  bool operator==(const BillingRule&) const = default;

  // The units that can be chosen, "Aus" first.
  static constexpr int kUnits[] = {0, 5, 6, 10, 15};

  // The minutes billed for these working minutes: 0 stays 0, never above 1440.
  int Apply(int minutes) const;
  // The billable text for a working time typed as typed: minutes stay minutes,
  // decimal hours stay decimal hours with as few decimals as the minutes need.
  QString Text(const QString& typed, int billedMinutes) const;
  // "Takt: 6 Min., aufgerundet"; empty with "Aus".
  QString Description() const;

  // The tblConfig rows "abrechnungstakt", "rundung", "mindestenseintakt".
  // A value that is unknown or damaged makes the rule "Aus"; damaged tells so.
  static BillingRule Read(TDataModuleMain& dm, bool* damaged = nullptr);
  // Writes the three rows (inserted when missing). Throws DatabaseError.
  void Write(TDataModuleMain& dm) const;

  static QString RoundingName(Rounding rounding);
  // The status-bar note of a damaged setting, taken back once it is sound.
  static const QString kDamagedNote;
};

}  // namespace kairon
