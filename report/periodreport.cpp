/*
 * Loads one period's target and sums and hands them to both models.
 */
#include "report/periodreport.h"

#include "store/dmMain.h"

namespace kairon {

PeriodReport::PeriodReport(TDataModuleMain& dm) : dm_(dm) {}

void PeriodReport::Load(const ReportPeriod& period) {
  target_ = TargetHours::Read(dm_);
  std::vector<ChartBucket> buckets = LoadChartSums(dm_, period);
  const std::vector<CaseFileSum> sums = LoadCaseFileSums(dm_, period);
  // Assigned only after every read has succeeded, so a throwing read keeps the old period and
  // models.
  period_ = period;
  chart.setBuckets(std::move(buckets), period.places(), target_.minutesPerDay);
  table.setSums(sums);
}

}  // namespace kairon
