/*
 * Turns a dictionary's flat ids into a tree by cutting each id into steps and walking them down
 * from the root, creating nodes as they are first needed. The constructor feeds every id and its
 * object to Add, which splits the whole id before it touches the tree, so a refused id leaves no
 * half-made branch. Lookups through FindNamed never create a node.
 */
#include "Vexlo/AppEngineAngelScript/ASObjectTree.h"

#include <vector>

#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"

namespace Vexlo::AppEngineAngelScript {

namespace {

struct CStep {
  bool indexed;
  std::string_view key;  // a name, or "[" + index text
};

// The steps of an id, or false when it is malformed.
bool Split(std::string_view id, std::vector<CStep>& steps) {
  steps.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = id.find('.', start);
    const std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const std::size_t bracket = part.find('[');
    const std::string_view name = part.substr(0, bracket);
    if (name.empty()) return false;
    steps.push_back({false, name});
    std::size_t at = bracket;
    // Takes the brackets of one part in turn: "a[1][2]" gives the steps "a", "[1]" and "[2]".
    while (at != std::string_view::npos) {
      const std::size_t next = part.find('[', at + 1);
      const std::string_view key = part.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
      // "[" + index text, whose only "]" ends it.
      if (key.size() < 2 || key.back() != ']' || key.find(']') != key.size() - 1) return false;
      steps.push_back({true, key});
      at = next;
    }
    if (static_cast<int>(steps.size()) > CASObjectTree::kMaxDepth) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

const CASObjectNode* CASObjectNode::FindNamed(std::string_view name) const {
  const auto found = m_named.find(name);
  return found == m_named.end() ? nullptr : found->second.get();
}

int CASObjectNode::GetIndex(std::string_view key, int limit) {
  if (key.size() < 3 || key.front() != '[' || key.back() != ']') return -1;
  long long index = 0;
  for (std::size_t i = 1; i + 1 < key.size(); ++i) {
    const char c = key[i];
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
    // Checked after every digit, so index is below limit before each multiplication and cannot
    // overflow: with limit 10, "[12]" gives -1, while "[007]" gives 7.
    if (index >= limit) return -1;
  }
  return static_cast<int>(index);
}

CASObjectNode& CASObjectNode::Child(Children& children, std::string_view key) {
  auto found = children.find(key);
  if (found == children.end()) found = children.emplace(std::string(key), std::make_unique<CASObjectNode>()).first;
  return *found->second;
}

CASObjectTree::CASObjectTree(const Runtime::IConstDynamicObjectsDictionary& objects) {
  Containers::IConstValueIterator<const char*>* ids = objects.GetObjectIds();
  if (!ids) return;
  for (ids->First(); !ids->IsDone(); ids->Next()) {
    const char* id = ids->GetValue();
    Add(id, objects.GetObject(id));
  }
  // The iterator belongs to this constructor once GetObjectIds has returned it.
  delete ids;
}

bool CASObjectTree::Add(const char* id, Runtime::IDynamicObject* object) {
  if (!id) return false;
  // Keeps its capacity between calls; its keys are views into id, good only during this call.
  thread_local std::vector<CStep> steps;
  if (!Split(id, steps)) return false;
  CASObjectNode* node = &m_root;
  for (const CStep& step : steps) {
    if (step.indexed)
      node = &node->Child(node->m_indexed, step.key);
    else
      node = &node->Child(node->m_named, step.key == "default" ? std::string_view("defaultValue") : step.key);
  }
  // The last entry wins: a repeated id replaces the object, as does "x.defaultValue" after
  // "x.default", since both end at one node.
  node->m_object = object;
  return true;
}

}  // namespace Vexlo::AppEngineAngelScript
