#pragma once
// What the built-in custom actions share: looking their model objects up
// through the connection they are attached with (reporting on the action's
// own log, and only when it has one: the pre-pass attaches without a log),
// the root folders that make a skin's stored paths portable, the edits they
// make as one gesture, and their alerts.

#include <string>
#include <type_traits>
#include <vector>

#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/Runtime/InterfaceIds.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace Vexlo::AppEngine {

namespace CustomActionDetail {
void ReportMissing(Core::IMessageLog* log, const char* id);
void ReportWrongType(Core::IMessageLog* log, const char* id, const char* kind);
}  // namespace CustomActionDetail

// The object of the identifier as I (IDynamicObject: any object), or null.
// A missing object, or one without I, is reported as an error naming the
// kind when a log is given.
template <class I>
I* FindActionTarget(IAppModelConnect& connect, const char* id, Core::IMessageLog* log, const char* kind) {
  Runtime::IDynamicObject* object = id ? connect.GetObject(id) : nullptr;
  if (!object) {
    CustomActionDetail::ReportMissing(log, id);
    return nullptr;
  }
  if constexpr (std::is_same_v<I, Runtime::IDynamicObject>) {
    return object;
  } else {
    I* typed = static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::kTypeId));
    if (!typed) CustomActionDetail::ReportWrongType(log, id, kind);
    return typed;
  }
}

// Looks the identifier up only when it is given; true when it was not
// given or was found.
template <class I>
bool AttachIfGiven(IAppModelConnect& connect, const std::string& id, Core::IMessageLog* log, const char* kind,
                   I*& target) {
  target = id.empty() ? nullptr : FindActionTarget<I>(connect, id.c_str(), log, kind);
  return id.empty() || target;
}

// The text, empty for null.
inline std::string TextOrEmpty(const char* text) { return text ? text : ""; }
// An attribute's text, empty when absent.
std::string AttributeText(const Containers::IConstNamedAttributes& attributes, const char* name);

// Paths with every '\' turned into '/' and runs of '/' collapsed.
std::string NormalizedPath(const std::string& path);
// Up to and including the last '/'; empty without one.
std::string FolderOf(const std::string& path);
// The last non-empty component, and the same without its extension.
std::string LastComponentOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
// The root joined with a relative path, with one '/' between them.
std::string JoinedToRoot(const std::string& root, const std::string& relative);

using RootPaths = std::vector<std::string>;

// A ';'-separated list of folders: normalised as a whole and piece by
// piece, empty pieces dropped, in order.
RootPaths ParseRootPaths(const char* value);
// A relative path joined to the preferred root, else to the first root in
// order, that (when mustExist) names something that exists: the path is
// replaced and the root's index answered. An absolute path, or one that no
// root fits, stays as it is and answers -1.
int ResolveWithRootPaths(const RootPaths& roots, std::string& path, bool mustExist, int preferred);
// The path without the first root it lies under (roots compared with a
// trailing '/', letter case included, as file names on this system), and
// that root's index; -1 with the path left as it is when it lies under none.
int MakeRelativeToRootPaths(const RootPaths& roots, std::string& path);
// Whether a relative path, its "." and ".." taken as the file system takes
// them, leaves the folder it is joined to at some point.
bool ClimbsOutOfItsFolder(const std::string& relative);

// A parameter's value as an index: truncated, -1 without a parameter or
// for a value that is not a number.
int IndexOf(const ParamKind::R* param);
// Each is one edit gesture: capture begins, the value is set, capture ends.
void SetAsGesture(ParamKind::W& param, double value);
void SetAsGesture(StringKind::W& string, const char* value);

// An alert of the error style: the headline and the explanatory text.
void ShowActionError(const char* headline, const char* text);
// A failure nobody waits for an answer on: the action's log when it has
// one (a warning), else the process's standard error.
void LogActionProblem(Core::IMessageLog* log, const std::string& text);

}  // namespace Vexlo::AppEngine
