#pragma once

namespace Vexlo::DataModel {

// The entry point of the data model's registrations: whatever links
// VexloDataModel and re-creates its objects by class identifier (stored
// documents, the clipboard, tests) calls this once. Reading every unit's
// registration flag keeps those units linked in. True when every
// registration succeeded.
bool AreDataModelFactoriesRegistered();

}  // namespace Vexlo::DataModel
