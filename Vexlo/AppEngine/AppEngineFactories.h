#pragma once

namespace Vexlo::AppEngine {

// The entry point of the skin engine's registrations: whatever links
// VexloAppEngine and re-creates its objects by class identifier (stored
// documents, skins, tests) calls this once. Reading every unit's
// registration flag keeps those units linked in. True when every
// registration succeeded.
bool AreAppEngineFactoriesRegistered();

}  // namespace Vexlo::AppEngine
