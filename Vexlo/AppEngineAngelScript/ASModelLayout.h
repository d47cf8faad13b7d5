#pragma once
// The script side of a skin's objects: declaring gives each node of an
// object tree a layout (its script type, registered in the engine, and where
// its members sit in a block); binding builds, at every slot of a layout,
// the proxy of the declared kind on the object the tree has there, or a
// disconnected one when the tree has none or one of another kind. Binding
// thus never depends on the tree matching the declaration, and never
// writes outside a block.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Vexlo/AppEngineAngelScript/ASObjectTree.h"
#include "Vexlo/AppEngineAngelScript/ASProxyBlock.h"
#include "Vexlo/Core/Command.h"

namespace AngelScript {
class asIScriptEngine;
}

namespace Vexlo::AppEngineAngelScript {

// Layouts never change once made, and nodes of the same structure share
// one.
struct CASLayout {
  struct CMember {
    std::string name;
    std::size_t offset;
    std::shared_ptr<const CASLayout> layout;
  };

  int kind = kObjectProxy;
  // A base type name or the name of a class declared for the node.
  std::string typeName;
  // The node's proxy and all its members.
  std::size_t size = 0;
  std::vector<CMember> members;
  // A collection's element; null when it had no item at declaration.
  std::shared_ptr<const CASLayout> element;
};

// The layouts made in one script engine, by structure: a class is declared
// once for every node of the same kind with the same members (names and
// types) and the same element type, as the items of a collection or the
// objects a skin makes of every parameter are.
class CASLayoutCatalog {
 public:
  // The most classes declared in one engine: past it, nodes that would
  // need a new class stay out of scripts, so that no skin makes the load
  // take minutes.
  static constexpr int kMaxClassCount = 4096;

  void Clear() { m_layouts.clear(); }

 private:
  friend class CASModelDeclarer;
  std::unordered_map<std::string, std::shared_ptr<const CASLayout>> m_layouts;
};

// The highest offset the engine accepts for a class member.
constexpr std::size_t kMaxMemberOffset = 32767;

class CASModelDeclarer {
 public:
  // classCounter numbers the classes; it is never reset by the declarer.
  // The catalog belongs to the engine.
  CASModelDeclarer(AngelScript::asIScriptEngine& engine, int& classCounter, CASLayoutCatalog& catalog)
      : m_engine(engine), m_classCounter(classCounter), m_catalog(catalog) {}

  // The layout of a node other than the root; null when nothing of it can
  // be registered (a collection without items or sub-objects keeps the
  // type name "Collection", which no registration provides). A node with
  // members, or a collection with items, has a class, "_" + kind name +
  // "_Class" + number, declared for the first node of its structure;
  // members whose names are not script identifiers, are operator names, or
  // would start past kMaxMemberOffset are left out.
  std::shared_ptr<const CASLayout> Declare(const CASObjectNode& node);

 private:
  std::shared_ptr<const CASLayout> BaseLayout(int kind);

  AngelScript::asIScriptEngine& m_engine;
  int& m_classCounter;
  CASLayoutCatalog& m_catalog;
};

// The engine's two commands, which every collection proxy runs around a
// change of its count.
struct CASCollectionCommands {
  Core::ICommand* changing;
  Core::ICommand* changed;
};

// Builds the proxies of layout at offset in block (node may be null); marks
// an element block bound when it binds at its offset 0. Nothing happens
// when the layout does not fit in the block there.
void BindLayout(const CASObjectNode* node, const CASLayout& layout, CASProxyBlock& block, std::size_t offset,
                const CASCollectionCommands& commands);
// Walks proxies bound before with the same layout: every collection still
// connected gets as many elements as the node's highest valid index tells,
// new and unbound elements are bound, bound ones rebound.
void RebindLayout(const CASObjectNode* node, const CASLayout& layout, CASProxyBlock& block, std::size_t offset,
                  const CASCollectionCommands& commands);

}  // namespace Vexlo::AppEngineAngelScript
