#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace kairon {

class TDataModuleMain;

// What an entry must hold for the upload to take it. The upload's selection
// (sql::qry_ExportSend) is made of these conditions, and the list asks SQLite
// the same conditions of one entry to say what it misses, so both always
// judge a stored value alike (NULL, text or a fraction included).
enum UploadGap : quint8 {
  gapTime = 1u << 0,
  gapProject = 1u << 1,
  gapFile = 1u << 2,
  gapPracticeGroup = 1u << 3,
  gapActivity = 1u << 4,
  gapDescription = 1u << 5,
  gapLocked = 1u << 6,
  gapSent = 1u << 7,
};
using UploadGaps = quint8;

struct UploadCondition {
  UploadGap gap;
  const char* sql;
};

// In the order of the selection's WHERE clause.
inline constexpr std::array<UploadCondition, 9> kUploadConditions{{
    {gapSent, "import_yn = 0"},
    {gapProject, "project_id > 0"},
    {gapFile, "file_id > 0"},
    {gapPracticeGroup, "pratice_group_id > 0"},
    {gapActivity, "activity_id > 0"},
    {gapTime, "real_time > 0"},
    {gapDescription, "activity IS NOT NULL"},
    {gapDescription, "activity <> ''"},
    {gapLocked, "locked = 0"},
}};

// The conditions joined by " AND ", as the selection's WHERE clause has them.
QString UploadConditionsText();

// The conditions the entry misses, one flag each; nullopt when there is no
// such entry. Waits at most 50 ms for a lock. Throws DatabaseError.
std::optional<UploadGaps> ReadUploadGaps(TDataModuleMain& dm, qint64 entryId);

}  // namespace kairon
