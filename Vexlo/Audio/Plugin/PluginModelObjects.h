#pragma once
// The vocabulary through which skins and model documents see a plug-in
// instance: the "dsp." and "midi." objects registered in a skin model and
// the PLUGIN_ constants a document can use while it is parsed.
//
// Everything created here passes to the skin model, which destroys it when
// it is cleared or destroyed; the sources (the instance's objects behind
// the connections) and the commands must outlive the model's objects. The
// functions run on the thread of the skin model's timer provider, where
// every proxy ticks and fires its events.

namespace Vexlo::AppEngine {
class ISkinModel;
class ISkinModelExposure;
}  // namespace Vexlo::AppEngine

namespace Vexlo::Containers {
class INamedAttributes;
}  // namespace Vexlo::Containers

namespace Vexlo::Core {
class ICommand;
class IMessageLog;
}  // namespace Vexlo::Core

namespace Vexlo::Audio::Plugin {

class IPluginGUIConnections;

// Only identifiers the exposure accepts get objects (null: all). Each
// command (may be null) listens to the value changes of the objects it is
// given for; with pollSources every parameter proxy reads its source at
// each tick and fires only when the value moved.
void PublishPluginObjects(const IPluginGUIConnections& connections, AppEngine::ISkinModel& model,
                          const AppEngine::ISkinModelExposure* exposure, Core::ICommand* onChange,
                          Core::ICommand* onStateChange, Core::ICommand* onInputCCChange,
                          Core::ICommand* onOutputCCChange, bool pollSources);

// Replaces values of the same names.
void DefinePluginConstants(const IPluginGUIConnections& connections,
                           Containers::INamedAttributes& defines);

// The model file into the model: the constants, then, after the pre-pass,
// only the objects the document names, the objects of the two imported
// models (may be null) under their names, and the main pass. False when a
// pass failed; the parser's messages are in the log.
bool LoadPluginModel(const char* path, AppEngine::ISkinModel& model,
                     const IPluginGUIConnections& connections, Core::IMessageLog& log,
                     Core::ICommand* onChange, Core::ICommand* onStateChange,
                     AppEngine::ISkinModel* importedModel1, AppEngine::ISkinModel* importedModel2);

}  // namespace Vexlo::Audio::Plugin
