#pragma once
// A recorded piece of a skin document (a TEMPLATE body, a REPEAT body, the
// content of a collection) as a tree of element nodes, and the instances
// that play it back into an element handler with parameters substituted.

#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/AppEngine/ParserElementHandler.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::AppEngine {

class IParsedTemplateInstance {
 public:
  // Plays on until the body ends (true) or reaches the content placeholder
  // (false). Called once after Instantiate and, when it answered false,
  // once more at the end of the calling element.
  virtual bool Continue() = 0;
  // A new[] copy of the text (the caller deletes it) with the references to
  // this instance's parameters replaced.
  virtual char* ExpandText(const char* text) const = 0;
  virtual ~IParsedTemplateInstance() = default;
};

class IParsedTemplate {
 public:
  // A new instance (the caller owns it) positioned before the first body
  // element; the call attributes override the defaults and add parameters.
  // The template must outlive its instances.
  virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& call,
                                               IParserElementHandler& handler) = 0;
  // Instances that exist right now; the parser bounds recursion with it.
  virtual int32_t GetInstancesCount() const = 0;
  virtual ~IParsedTemplate() = default;
};

class CParsedTemplateNodeInstance;

// One recorded element: its name, its attributes as they were read, and its
// children in document order.
class CTemplateNode : public virtual Serialization::ISerializable {
 public:
  // Recorded bodies and stored trees are no deeper than this (the recorder
  // and the reader refuse deeper elements), so that playing, storing and
  // reading them back recurse a bounded number of times.
  static constexpr int kMaxDepth = 256;

  CTemplateNode() = default;
  CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
  // Frees the tree without recursion, however deep it is.
  ~CTemplateNode() override;
  CTemplateNode(const CTemplateNode&) = delete;
  CTemplateNode& operator=(const CTemplateNode&) = delete;

  // Plays this element; null when it was played to its end, otherwise the
  // instance (owned by the caller) paused at a placeholder below.
  virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                      IParserElementHandler& handler) const;
  virtual bool IsContentPlaceholder() const { return false; }

  // "name", "attributes", "childrenCount" and "child0".. A placeholder adds
  // "contentPlaceholder" = true, so that a template read back keeps it.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Replaces the name, attributes and children; false at the first value or
  // child that cannot be read, or below kMaxDepth.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
  bool DeSerializeAtDepth(const Serialization::IReadDataStream& stream, int depth);

  const char* GetName() const { return m_name.GetString(); }
  const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
  int GetChildrenCount() const { return static_cast<int>(m_children.size()); }
  const CTemplateNode& GetChild(int index) const { return *m_children[static_cast<size_t>(index)]; }
  // Appends the child and answers it (still owned by this node).
  CTemplateNode& AppendChild(std::unique_ptr<CTemplateNode> child);

 protected:
  Core::CCharString m_name;
  Containers::CNamedAttributes m_attributes;
  std::vector<std::unique_ptr<CTemplateNode>> m_children;
};

// TEMPLATE_INNER_CONTENT in a body: where the calling element's own children
// go. Playing stops there until the calling element ends.
class CTemplateContentNode : public CTemplateNode {
 public:
  using CTemplateNode::CTemplateNode;
  CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                              IParserElementHandler& handler) const override;
  bool IsContentPlaceholder() const override { return true; }
};

// The root of a template: named after its id, its attributes the parameter
// defaults, its children the body.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate {
 public:
  CTemplateRootNode() = default;
  CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults)
      : CTemplateNode(id, defaults) {}

  IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& call,
                                       IParserElementHandler& handler) override;
  int32_t GetInstancesCount() const override { return m_liveInstances; }

 private:
  friend class CParsedTemplateRootNodeInstance;
  int32_t m_liveInstances = 0;
};

// One element being played: its start has been handed to the handler and
// its children are being played.
class CParsedTemplateNodeInstance {
 public:
  CParsedTemplateNodeInstance(const CTemplateNode& node, IParserElementHandler& handler)
      : m_handler(&handler), m_node(&node) {}
  virtual ~CParsedTemplateNodeInstance() = default;
  // A paused instance moves to the heap with the children paused below it.
  CParsedTemplateNodeInstance(CParsedTemplateNodeInstance&&) = default;
  CParsedTemplateNodeInstance& operator=(CParsedTemplateNodeInstance&&) = delete;

  // True when the element has been played to its end.
  virtual bool Play(const Containers::IConstNamedAttributes& parameters);

 protected:
  // Resumes the paused child, then plays the remaining children until one
  // pauses; true when none is paused.
  bool PlayChildren(const Containers::IConstNamedAttributes& parameters);

  IParserElementHandler* m_handler;
  const CTemplateNode* m_node;

 private:
  int m_nextChild = 0;
  bool m_started = false;
  std::unique_ptr<CParsedTemplateNodeInstance> m_pausedChild;
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
 public:
  using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
  bool Play(const Containers::IConstNamedAttributes&) override { return true; }
};

// A playing template; it counts itself among its template's live instances.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance {
 public:
  CParsedTemplateRootNodeInstance(CTemplateRootNode& root, const Containers::IConstNamedAttributes& call,
                                  IParserElementHandler& handler);
  ~CParsedTemplateRootNodeInstance() override;

  bool Continue() override { return PlayChildren(m_parameters); }
  char* ExpandText(const char* text) const override;

 private:
  CTemplateRootNode* m_template;
  Containers::CNamedAttributes m_parameters;
};

}  // namespace Vexlo::AppEngine
