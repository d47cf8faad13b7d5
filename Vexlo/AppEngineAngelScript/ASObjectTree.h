#pragma once
// The tree of a dictionary's dotted ids, built for each declaration,
// binding and rebinding of the skin script engine: "voices[3].level" gives
// the named child "voices" of the root, its indexed child "[3]" and that
// one's named child "level", which holds the object. Children are ordered
// by name (indexed ones by key, "[" + index text + "]") in byte order. A
// name "default" is stored as "defaultValue".

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vexlo::Runtime {
class IConstDynamicObjectsDictionary;
class IDynamicObject;
}  // namespace Vexlo::Runtime

namespace Vexlo::AppEngineAngelScript {

class CASObjectNode {
 public:
  using Children = std::map<std::string, std::unique_ptr<CASObjectNode>, std::less<>>;

  const Children& GetNamedChildren() const { return m_named; }
  const Children& GetIndexedChildren() const { return m_indexed; }
  // Null for a node that only groups others.
  Runtime::IDynamicObject* GetObject() const { return m_object; }
  const CASObjectNode* FindNamed(std::string_view name) const;

  // The index an indexed child's key gives: its digits read as a decimal
  // number, or -1 for any other key and for an index of limit or more.
  static int GetIndex(std::string_view key, int limit);

 private:
  friend class CASObjectTree;
  CASObjectNode& Child(Children& children, std::string_view key);

  Children m_named;
  Children m_indexed;
  Runtime::IDynamicObject* m_object = nullptr;
};

class CASObjectTree {
 public:
  // The most names and indexes an id may have; a longer id is skipped as
  // malformed (every level is a nested script class).
  static constexpr int kMaxDepth = 64;

  explicit CASObjectTree(const Runtime::IConstDynamicObjectsDictionary& objects);

  const CASObjectNode& GetRoot() const { return m_root; }
  // Adds one entry; false (and nothing added) for a malformed id: an empty
  // name (an empty part, or a part starting with "["), an index not closed
  // by its only "]" (as in "a[1]b"), or more than kMaxDepth levels.
  bool Add(const char* id, Runtime::IDynamicObject* object);

 private:
  CASObjectNode m_root;
};

}  // namespace Vexlo::AppEngineAngelScript
