/*
 * Builds template trees from a sequence of element starts and ends and keeps them by id. Opening a
 * template puts its root into the map and onto m_openNodes; a recorded start appends a node to the
 * top of that stack and becomes the new top, and an end pops it. The stack holds plain pointers
 * into trees it does not own. Starts and ends have to be paired, even for refused elements, or
 * later elements land under the wrong parent.
 */
#include "Vexlo/AppEngine/TemplateParser.h"

#include <string>
#include <utility>

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

namespace {

std::string TemplateItemKey(int index) { return "item" + std::to_string(index); }

}  // namespace

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id) const { return m_templates.Find(id); }

// A template still being recorded is also referred to by m_openNodes, so the caller must not
// delete it before EndTemplate.
IParsedTemplate* CTemplateParser::CTemplatesMap::Take(const char* id) { return m_templates.Take(id).release(); }

bool CTemplateParser::CTemplatesMap::Insert(const char* id, std::unique_ptr<CTemplateRootNode> root) {
  return m_templates.Insert(id, std::move(root));
}

// Items are numbered in the hash map's order, not in order of definition; reading goes by the
// stored names. A failed write ends the walk.
bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const {
  if (!stream.WriteInt("itemsCount", static_cast<int32_t>(m_templates.GetCount()))) return false;
  int index = 0;
  return m_templates.ForEach([&](const char* id, CTemplateRootNode& root) {
    const Serialization::TSerializableNamedPointer<CTemplateRootNode> item(id, &root);
    return stream.WriteObject(TemplateItemKey(index++).c_str(), item);
  });
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t count = 0;
  if (!stream.ReadInt("itemsCount", count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto root = std::make_unique<CTemplateRootNode>();
    // The item fills the root through a plain pointer, so ownership moves to the map after the
    // read has succeeded and the name is known. Items inserted before a later failure stay in the
    // map.
    Serialization::TSerializableNamedPointer<CTemplateRootNode> item("", root.get());
    if (!stream.ReadObject(TemplateItemKey(i).c_str(), item)) return false;
    // A template already defined here keeps its definition.
    Insert(item.GetName(), std::move(root));
  }
  return true;
}

CTemplateParser::CTemplateParser(const char* tagName, const char* contentTagName, Core::IMessageLog* log)
    : m_log(log), m_tagName(tagName), m_contentTagName(contentTagName) {}

CTemplateParser::~CTemplateParser() = default;

void CTemplateParser::Log(int32_t type, const Core::CCharString& message) const {
  if (m_log) m_log->AddMessage(type, message.GetString(), 0);
}

// Without a log, a missing or duplicate id still answers true although no root is opened. If
// nothing else is open, RecordElementStart then passes over the elements that follow.
bool CTemplateParser::StartTemplate(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!id) {
    if (!m_log) return true;
    Log(Core::IMessageLog::kError, "id attribute missing in template definition.");
    return false;
  }
  if (!CreateTemplate(id, attributes)) {
    if (!m_log) return true;
    Core::CCharString message("'");
    message.AppendText(id);
    message.AppendText("': template already defined.");
    Log(Core::IMessageLog::kError, message);
    return false;
  }
  return true;
}

bool CTemplateParser::CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes) {
  if (!id) return false;
  Containers::CNamedAttributes defaults(attributes);
  // The id names the template and is taken out so that it does not become a parameter of the body.
  defaults.RemoveValue("id");
  auto root = std::make_unique<CTemplateRootNode>(id, defaults);
  CTemplateRootNode* recorded = root.get();
  // The root enters the map before its body is recorded, so a lookup can already find it half
  // filled. A taken id destroys the new root here, so its address is pushed after the insertion
  // has succeeded.
  if (!m_templates.Insert(id, std::move(root))) return false;
  m_openNodes.push_back(recorded);
  m_depthReported = false;
  return true;
}

bool CTemplateParser::EndTemplate() {
  // The check covers a StartTemplate that answered true without opening a root.
  if (!m_openNodes.empty()) m_openNodes.pop_back();
  m_contentPlaceholderUsed = false;
  return true;
}

bool CTemplateParser::RecordElementStart(const char* name, const Containers::IConstNamedAttributes& attributes) {
  // Counted before the placeholder test below: inside a nested element of the same tag, the
  // placeholder name is recorded as an ordinary element.
  if (m_tagName.IsEqualToText(name)) ++m_openSameTag;
  if (m_openNodes.empty()) return true;
  CTemplateNode* parent = m_openNodes.back();
  // The root counts as one entry: with 256 open nodes a child at depth 256 is still recorded, with
  // 257 it is refused, which matches the limit in DeSerializeAtDepth.
  if (!parent || static_cast<int>(m_openNodes.size()) > CTemplateNode::kMaxDepth) {
    // Playing, storing and freeing a body recurse along its nesting: a
    // deeper element is left out rather than risking the stack.
    if (parent && !m_depthReported) {
      m_depthReported = true;
      Core::CCharString message(name);
      message.AppendText(": nested too deeply to be recorded (more than 256 levels), left out with its content");
      Log(Core::IMessageLog::kError, message);
    }
    // The null entry keeps the pop in RecordElementEnd paired with this start, and makes
    // everything nested below it be refused as well.
    m_openNodes.push_back(nullptr);
    return false;
  }
  std::unique_ptr<CTemplateNode> node;
  if (m_contentTagName.GetLength() > 0 && m_contentTagName.IsEqualToText(name) && m_openSameTag == 0) {
    // With a log, a repeated placeholder is kept as an ordinary node and a warning is given;
    // without one, it becomes a placeholder too.
    if (!m_contentPlaceholderUsed || !m_log) {
      node = std::make_unique<CTemplateContentNode>(name, attributes);
      m_contentPlaceholderUsed = true;
    } else {
      Core::CCharString message(m_contentTagName);
      message.AppendText(": cannot be used multiple times within a TEMPLATE");
      Log(Core::IMessageLog::kWarning, message);
    }
  }
  if (!node) node = std::make_unique<CTemplateNode>(name, attributes);
  m_openNodes.push_back(&parent->AppendChild(std::move(node)));
  return true;
}

void CTemplateParser::RecordElementEnd(const char* name) {
  if (!m_openNodes.empty()) m_openNodes.pop_back();
  if (m_tagName.IsEqualToText(name)) --m_openSameTag;
}

// The open-node pointers go first, since clearing the map destroys the nodes they point to. No
// instance may still be playing, because it points into those trees too. The tag names and the log
// are kept.
void CTemplateParser::Reset() {
  m_openNodes.clear();
  m_templates.Clear();
  m_openSameTag = 0;
  m_contentPlaceholderUsed = false;
  m_depthReported = false;
}

}  // namespace Vexlo::AppEngine
