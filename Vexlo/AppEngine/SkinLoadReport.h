#pragma once
// The report of a skin load: the errors, warnings and information that the
// load left in its log, shown in one modal alert, or a line of success
// added to the log.

#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace Vexlo::AppEngine {

// Errors always show (with the warnings and information that are asked
// for); warnings show when asked for; otherwise "Skin loading successful"
// is logged and, when information is asked for, the information shows. The
// skin is named by the last component of path, or "the skin" without one.
// Returns once the alert is closed (at once when none is shown).
void ShowSkinLoadReport(CoreUtilities::CMemMessageLog& log, void* owner, bool showWarnings, bool showInformation,
                        const char* path);

}  // namespace Vexlo::AppEngine
