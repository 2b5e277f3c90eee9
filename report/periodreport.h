#pragma once

#include <QDate>

#include "report/periodchartmodel.h"
#include "report/projectsumsmodel.h"
#include "report/reportperiod.h"
#include "report/targethours.h"

namespace kairon {

class TDataModuleMain;

// The report of one period: the chart's places and the table's lines, each
// from one grouped statement, and the daily target of the tblConfig row
// "sollstunden". Load reads everything anew.
class PeriodReport {
 public:
  explicit PeriodReport(TDataModuleMain& dm);

  // Reads the period's sums and the target. Throws DatabaseError.
  void Load(const ReportPeriod& period);

  const ReportPeriod& period() const { return period_; }
  TargetHours target() const { return target_; }
  PeriodChartModel chart;
  ProjectSumsModel table;

 private:
  TDataModuleMain& dm_;
  ReportPeriod period_;
  TargetHours target_;
};

}  // namespace kairon
