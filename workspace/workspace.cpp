#include "workspace/workspace.h"

#include "store/dmMain.h"
#include "store/uploadselection.h"

namespace kairon {

// The handlers live beside their concern: picklist.cpp, entryform.cpp,
// timefields.cpp, daystrip.cpp, entrylist.cpp, deletelock.cpp.

TimeWorkspace::TimeWorkspace(TDataModuleMain& dm, IPrompter& prompter, IMainView& view)
    : dtDatum(QDate::currentDate()), dm_(dm), prompter_(prompter), view_(view) {
  // The list's tooltips ask the file by the upload's own conditions.
  lvTimeEntries.setUploadGapReader([this](qint64 id) { return ReadUploadGaps(dm_, id); });
}

}  // namespace kairon
