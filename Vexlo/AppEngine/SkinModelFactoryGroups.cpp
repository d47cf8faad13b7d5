// The MODEL elements that organise a model rather than add values to it:
// groups of objects, the lists of persistent and exposed objects, and the
// scripts of the model's script engine.

#include <unistd.h>

#include <string>

#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/ObjectsGroup.h"
#include "Vexlo/AppEngine/SkinFileAccess.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"

namespace Vexlo::AppEngine {

namespace {

// The whole text of a regular file; false (with the message) when it
// cannot be opened or read.
bool ReadScriptText(CSkinModelFactory& factory, const char* path, std::string& text) {
  // The descriptor belongs to this function from here on; both ways out of the read loop lead to
  // the close below.
  const int descriptor = OpenSkinFileForReading(path, nullptr);
  if (descriptor < 0) {
    factory.LogError((std::string("Failed to open file '") + path + "'").c_str());
    return false;
  }
  char buffer[8192];
  bool failed = false;
  for (;;) {
    // One call may deliver less than the buffer holds, so only a result of 0 counts as the end. A
    // 20000 byte file takes at least three reads with data and one more that returns 0.
    const ssize_t count = read(descriptor, buffer, sizeof(buffer));
    if (count == 0) break;
    if (count < 0) {
      failed = true;
      break;
    }
    // Appends by length, so zero bytes in the file do not cut the text short.
    text.append(buffer, static_cast<std::size_t>(count));
  }
  close(descriptor);
  if (failed) factory.LogError((std::string("Failed to load file '") + path + "'").c_str());
  // After a failed read the text may hold the part that arrived before it, so the caller must drop
  // it when this returns false.
  return !failed;
}

}  // namespace

// The object_ids list is consulted only when param_ids is absent; an empty param_ids still takes
// precedence.
bool CSkinModelFactory::OnPersistentObjects(const Attributes& attributes) {
  const char* list = attributes.GetValue("param_ids");
  if (!list) list = attributes.GetValue("object_ids");
  ForEachToken(list, [this](const char* id) { m_persistent.Add(id); });
  return true;
}

bool CSkinModelFactory::OnExposedObjects(const Attributes& attributes) {
  ForEachToken(attributes.GetValue("object_ids"), [this](const char* id) { m_exposed->Add(id); });
  return true;
}

// Shared by PERSISTENT_PARAMS, PERSISTENT_OBJECTS and EXPOSED_OBJECTS, and so reads both attribute
// names whichever tag is met.
bool CSkinModelFactory::OnPersistencePrePass(const Attributes& attributes) {
  RequireListAttribute(attributes, "object_ids");
  RequireListAttribute(attributes, "param_ids");
  return true;
}

// Members are asked for without regard to whether the group itself will be required, which OnGroup
// decides in the main pass.
bool CSkinModelFactory::OnGroupPrePass(const Attributes& attributes) {
  RequireListAttribute(attributes, "object_ids");
  RequirePersistedId(attributes);
  return true;
}

// Names the objects the script relies on in time for the main pass, where OnScript exposes the
// same list.
bool CSkinModelFactory::OnScriptPrePass(const Attributes& attributes) {
  RequireListAttribute(attributes, "requires");
  return true;
}

bool CSkinModelFactory::OnGroup(const Attributes& attributes) {
  const char* groupId = attributes.GetValue("id");
  if (!groupId || !*groupId) {
    LogError("Cannot create group, id field is empty.");
    return false;
  }
  // A group nobody requires is skipped as a success, before anything is allocated.
  if (!IsRequired(groupId)) return true;
  auto* group = new CObjectsGroup();
  ReadObjectInfoAttributes(group->GetObjectInfo(), attributes, nullptr);

  bool result = true;
  std::vector<std::string> aliases;
  // Aliases are matched to members by position, and members beyond the last alias keep their own
  // id. Members a, b and c with aliases x and y enter the group as x, y and c.
  ForEachToken(attributes.GetValue("object_aliases"), [&](const char* alias) { aliases.emplace_back(alias); });
  std::size_t position = 0;
  const std::string id(groupId);
  ForEachToken(attributes.GetValue("object_ids"), [&](const char* member) {
    std::string name = member;
    if (position < aliases.size()) {
      if (aliases[position].empty()) {
        LogError("Cannot create group with empty alias.");
        // The element reports failure, yet the member is still connected under its own id and the
        // remaining ones are processed.
        result = false;
      } else {
        name = aliases[position];
      }
    }
    // Advances for a rejected alias too, otherwise later members would take their neighbour's
    // alias.
    ++position;
    // The command runs after this callback has returned, so it holds copies of the strings. It
    // also holds this factory and the group by pointer, and both must still exist then.
    const std::string memberId(member);
    AddConnectCommand(MakeModelConnectCommand<Runtime::IDynamicObject>(
        *m_lookup, member, [this, group, name, id, memberId](Runtime::IDynamicObject& object) {
          // A group inside itself, directly or through other groups, would
          // make every walk of its content endless.
          auto* inner = static_cast<const DataModel::IConstObjectsGroup*>(
              object.GetMember(Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::kTypeId));
          // A member that is not a group gives null and passes. The test is made as each member is
          // attached, so a loop is caught at the link that would close it: once A is in B, adding
          // B to A is refused.
          if (inner && GroupReaches(*inner, *group)) {
            LogError(("Cannot add '" + memberId + "' to group '" + id + "': a group cannot contain itself.").c_str());
            return false;
          }
          return group->AddObject(name.c_str(), object);
        }));
  });
  if (!m_defaultModel->AddObject(groupId, static_cast<DataModel::IObjectsGroup*>(group), m_required, 1)) return false;
  // Reached only for a group the model has accepted.
  ReadPersistence(attributes, groupId);
  return result;
}

bool CSkinModelFactory::OnScript(const Attributes& attributes) {
  const char* source = attributes.GetValue("src");
  if (!source) {
    LogError("SCRIPT: missing mandatory src attribute.");
    return false;
  }
  IAppScriptEngine* engine = GetReceivingModel().GetScriptEngine();
  if (!engine) {
    LogWarning("SCRIPT: current engine does not supports scripts.");
    return false;
  }
  if (m_targetModel) {
    LogError("cannot use SCRIPT tag inside of a collection - tag is ignored.");
    return false;
  }
  ForEachToken(attributes.GetValue("requires"), [this](const char* id) { m_exposed->Add(id); });
  std::string path = m_parser->GetRootDirectory();
  // Adds the separator only where it is lacking: root "/skins/a" and src "main" give
  // "/skins/a/main", while an empty root leaves src unchanged.
  if (!path.empty() && path.back() != '/') path += '/';
  path += source;
  // Without preprocessing the engine gets the path alone, and the text is neither read nor
  // expanded here.
  if (!Containers::AttributeEquals(attributes, "preprocess", "true")) return engine->AddScriptFile(path.c_str(), m_log);

  std::string text;
  // A script that cannot be read fails its element: the skin would
  // otherwise run without it and nobody would know why.
  if (!ReadScriptText(*this, path.c_str(), text)) return false;
  // The expanded text is an array this method must release, which it does once the engine has been
  // given it. A null result is passed on as an empty script.
  char* expanded = m_parser->ExpandText(text.c_str());
  // The same file may be expanded by several SCRIPT elements, so a counter per path keeps the
  // section names apart: the first is "main#1", the next "main#2", each with its full path in
  // front.
  const int section = ++m_scriptSections[path];
  const std::string name = path + "#" + std::to_string(section);
  const bool added = engine->AddScriptSection(name.c_str(), expanded ? expanded : "", m_log);
  delete[] expanded;
  return added;
}

}  // namespace Vexlo::AppEngine
