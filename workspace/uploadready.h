#pragma once

#include <QString>
#include <QtGlobal>

namespace kairon {

// What an entry that is not yet sent must hold before the upload takes it: the
// conditions of the upload's selection (sql::qry_ExportSend), one flag per
// condition it misses. The list's tooltips name them; a test holds the two
// against each other.
struct UploadFields {
  qint64 projectId = 0;
  qint64 fileId = 0;
  qint64 practiceGroupId = 0;
  qint64 activityId = 0;
  qint64 realMinutes = 0;
  // The description ("Tätigkeit") is neither NULL nor empty.
  bool hasDescription = false;
  qint64 locked = 0;
};

enum UploadGap : quint8 {
  gapTime = 1u << 0,  // real_time > 0
  gapProject = 1u << 1,
  gapFile = 1u << 2,
  gapPracticeGroup = 1u << 3,
  gapActivity = 1u << 4,
  gapDescription = 1u << 5,
  gapLocked = 1u << 6,  // locked = 0
};
using UploadGaps = quint8;

UploadGaps UploadGapsOf(const UploadFields& entry);

// "Unvollständig: …" for the missing data among the gaps, in the order of the
// form ("keine Zeit erfasst" first, then the fields that are missing); empty
// when no data is missing (a lock is no missing data).
QString IncompleteText(UploadGaps gaps);

// The line of a locked entry.
extern const QString kLockedEntryText;

}  // namespace kairon
