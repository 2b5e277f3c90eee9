#pragma once

#include <QString>

namespace kairon {

class TDataModuleMain;

// The hours a day's work should reach, the tblConfig row "sollstunden": hours
// with a decimal point or comma ("8", "7.5"). Missing, damaged or outside
// 0 to 24, it is 8 hours. Kept in whole minutes.
struct TargetHours {
  static constexpr int kDefaultMinutes = 8 * 60;
  static const QString kRow;

  int minutesPerDay = kDefaultMinutes;

  static TargetHours Read(TDataModuleMain& dm);
  // Writes the row (inserted when missing). Throws DatabaseError.
  void Write(TDataModuleMain& dm) const;

  double hours() const { return minutesPerDay / 60.0; }
  static TargetHours FromHours(double hours);
};

}  // namespace kairon
