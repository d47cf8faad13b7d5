/*
 * Stores recorded element trees, reads them back and replays them into an element handler. A root
 * instance merges the template's defaults with the call's attributes, and each Continue walks the
 * children from where the last one stopped. An element that reaches its end leaves no instance
 * behind; one with a placeholder below it stays as a chain of paused instances, so the caller can
 * play its own content before the walk resumes. Instances point at the nodes and the handler
 * without owning them, so both must outlive the playback.
 */
#include "Vexlo/AppEngine/TemplateNodes.h"

#include <cstring>
#include <string>
#include <utility>

#include "Vexlo/AppEngine/AttributeSetWalk.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/NamedAttributesSerializer.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

namespace {

constexpr const char* kContentPlaceholderKey = "contentPlaceholder";

std::string ChildKey(int index) { return "child" + std::to_string(index); }

// Reads one stored child into a node of the kind it was written from.
class CTemplateChildReader : public Serialization::IDeSerialize {
 public:
  explicit CTemplateChildReader(int depth) : m_depth(depth) {}

  // The flag is stored just for placeholders, so a value that cannot be read means an ordinary
  // element. It has to be read first, because it decides the class of the node that then reads the
  // rest of the same stream.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    bool placeholder = false;
    if (!stream.ReadBool(kContentPlaceholderKey, placeholder)) placeholder = false;
    m_node = placeholder ? std::make_unique<CTemplateContentNode>() : std::make_unique<CTemplateNode>();
    return m_node->DeSerializeAtDepth(stream, m_depth);
  }

  std::unique_ptr<CTemplateNode> Take() { return std::move(m_node); }

 private:
  int m_depth;
  std::unique_ptr<CTemplateNode> m_node;
};

}  // namespace

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : m_name(name), m_attributes(attributes) {}

CTemplateNode::~CTemplateNode() {
  // Children are taken out before they are destroyed, so no destructor
  // ever finds children of its own to recurse into.
  std::vector<std::unique_ptr<CTemplateNode>> pending = std::move(m_children);
  while (!pending.empty()) {
    std::unique_ptr<CTemplateNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->m_children) pending.push_back(std::move(child));
    node->m_children.clear();
  }
}

// The reference stays good when more children are added: the vector may move its pointers, but not
// the nodes. The template recorder relies on this when it keeps the addresses of open nodes.
CTemplateNode& CTemplateNode::AppendChild(std::unique_ptr<CTemplateNode> child) {
  m_children.push_back(std::move(child));
  return *m_children.back();
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                           IParserElementHandler& handler) const {
  // Most elements play to their end at once: only a paused one needs to
  // live on the heap.
  CParsedTemplateNodeInstance instance(*this, handler);
  // The position lives in the instance, so the move to the heap keeps the started flag, the next
  // child index and the paused child, and a later Play resumes without a second StartElement.
  if (instance.Play(parameters)) return nullptr;
  return new CParsedTemplateNodeInstance(std::move(instance));
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteString("name", m_name.GetString());
  written = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(m_attributes)) && written;
  if (IsContentPlaceholder()) written = stream.WriteBool(kContentPlaceholderKey, true) && written;
  const int32_t count = GetChildrenCount();
  written = stream.WriteInt("childrenCount", count) && written;
  for (int32_t i = 0; i < count && written; ++i) written = stream.WriteObject(ChildKey(i).c_str(), GetChild(i));
  return written;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream) {
  return DeSerializeAtDepth(stream, 0);
}

bool CTemplateNode::DeSerializeAtDepth(const Serialization::IReadDataStream& stream, int depth) {
  // The root is depth 0, so a node at depth 256 is accepted and one at 257 fails the whole read.
  // Checking before the children are read bounds the recursion whatever the stream holds.
  if (depth > kMaxDepth) return false;
  // Nothing is restored on failure: the values and children read so far stay in the node, so a
  // caller that gets false should discard it.
  m_children.clear();
  if (!Serialization::NamedValueText::Read(stream, "name", m_name)) return false;
  Serialization::CNamedAttributesDeSerializer attributes(m_attributes);
  if (!stream.ReadObject("attributes", attributes)) return false;
  int32_t count = 0;
  if (!stream.ReadInt("childrenCount", count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    CTemplateChildReader child(depth + 1);
    if (!stream.ReadObject(ChildKey(i).c_str(), child)) return false;
    m_children.push_back(child.Take());
  }
  return true;
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                                                  IParserElementHandler& handler) const {
  // The instance is returned without being played, which is what makes the parent pause. Its Play
  // answers true at once, so the next pass drops it and goes on with the following sibling.
  return new CParsedTemplateContentNodeInstance(*this, handler);
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& call,
                                                        IParserElementHandler& handler) {
  return new CParsedTemplateRootNodeInstance(*this, call, handler);
}

// Runs again each time a paused element is resumed. EndElement waits until no child is paused, so
// the caller's content lands between start and end, and nested ends come out innermost first.
bool CParsedTemplateNodeInstance::Play(const Containers::IConstNamedAttributes& parameters) {
  if (!m_started) {
    m_started = true;
    Containers::CNamedAttributes attributes;
    // Text without '$' holds no reference and is passed on as it is. The node's own attributes
    // stay unexpanded, so another instance can substitute other parameters.
    ForEachAttribute(m_node->GetAttributes(), [&](const char* name, const char* text) {
      if (!std::strchr(text, '$')) {
        attributes.SetValue(name, text);
        return;
      }
      Core::CCharString value(text);
      Containers::ExpandAttributeReferences(parameters, value, '$');
      attributes.SetValue(name, value.GetString());
    });
    // The handler keeps its own record of success.
    m_handler->StartElement(m_node->GetName(), attributes);
  }
  if (!PlayChildren(parameters)) return false;
  m_handler->EndElement(m_node->GetName());
  return true;
}

// For plain children A and B with a placeholder between them, the first call plays A, keeps the
// placeholder's instance with m_nextChild at 2 and answers false. The second call finishes the
// placeholder, plays B and answers true.
bool CParsedTemplateNodeInstance::PlayChildren(const Containers::IConstNamedAttributes& parameters) {
  if (m_pausedChild && m_pausedChild->Play(parameters)) m_pausedChild.reset();
  while (!m_pausedChild && m_nextChild < m_node->GetChildrenCount()) {
    const CTemplateNode& child = m_node->GetChild(m_nextChild++);
    m_pausedChild.reset(child.CreateInstance(parameters, *m_handler));
  }
  return !m_pausedChild;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(CTemplateRootNode& root,
                                                                 const Containers::IConstNamedAttributes& call,
                                                                 IParserElementHandler& handler)
    : CParsedTemplateNodeInstance(root, handler), m_template(&root) {
  ++m_template->m_liveInstances;
  // Defaults go in first so that the call's values replace them: a default size=10 and a call with
  // size=20 leave 20.
  SetAllAttributes(root.GetAttributes(), m_parameters);
  SetAllAttributes(call, m_parameters);
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance() { --m_template->m_liveInstances; }

// Uses the parameters merged in the constructor, the same set that Continue expands the body's
// attributes with.
char* CParsedTemplateRootNodeInstance::ExpandText(const char* text) const {
  Core::CCharString expanded(text);
  Containers::ExpandAttributeReferences(m_parameters, expanded, '$');
  return expanded.Duplicate();
}

}  // namespace Vexlo::AppEngine
