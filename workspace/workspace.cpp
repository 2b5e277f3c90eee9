#include "workspace/workspace.h"

#include "store/dmMain.h"

namespace kairon {

// The handlers live beside their concern: picklist.cpp, entryform.cpp,
// timefields.cpp, daystrip.cpp, entrylist.cpp, deletelock.cpp.

TimeWorkspace::TimeWorkspace(TDataModuleMain& dm, IPrompter& prompter, IMainView& view)
    : dtDatum(QDate::currentDate()), dm_(dm), prompter_(prompter), view_(view) {}

}  // namespace kairon
