#pragma once

#include <QString>

#include "store/uploadselection.h"

namespace kairon {

// "Unvollständig: …" for the missing data among the gaps, in the order of the
// form ("keine Zeit erfasst" first, then the fields that are missing); empty
// when no data is missing (a lock is no missing data).
QString IncompleteText(UploadGaps gaps);

// The line of a locked entry.
extern const QString kLockedEntryText;

}  // namespace kairon
