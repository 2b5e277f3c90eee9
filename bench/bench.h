#pragma once

namespace kairon::bench {

// Each scenario prints its own result lines.
void BenchList();
void BenchProjectChange();
void BenchDownload();
void BenchUpload();
void BenchContrast();
void BenchStartup();
void BenchChooserSearch();
void BenchRequestWait();
void BenchBackup();
void BenchSpellCheck();
void BenchReport();

}  // namespace kairon::bench
