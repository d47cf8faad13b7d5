#pragma once
// The recorder of templates: TEMPLATE bodies, REPEAT bodies and recorded
// collection content are kept as trees of element nodes, by id.

#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/AppEngine/TemplateNodes.h"
#include "Vexlo/AppEngine/TextKeyedOwnerMap.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AppEngine {

class IParsedTemplatesMap : public virtual Serialization::ISerializable {
 public:
  // Still owned by the map; null when absent.
  virtual IParsedTemplate* Find(const char* id) const = 0;
  // Removed from the map and owned by the caller; null when absent.
  virtual IParsedTemplate* Take(const char* id) = 0;
  ~IParsedTemplatesMap() override = default;
};

class CTemplateParser {
 public:
  // The templates by id. Stored as "itemsCount" and "item0".., each with the
  // template's "name" and its root node as "value". Reading adds to what is
  // there: a template whose id exists keeps its first definition.
  class CTemplatesMap : public IParsedTemplatesMap {
   public:
    IParsedTemplate* Find(const char* id) const override;
    IParsedTemplate* Take(const char* id) override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    CTemplateRootNode* FindRoot(const char* id) const { return m_templates.Find(id); }
    bool Insert(const char* id, std::unique_ptr<CTemplateRootNode> root);
    void Clear() { m_templates.Clear(); }

   private:
    TTextKeyedOwnerMap<CTemplateRootNode> m_templates;
  };

  // tagName: the element that delimits a body ("TEMPLATE", "REPEAT", or
  // empty); contentTagName: the placeholder element ("TEMPLATE_INNER_CONTENT"
  // or empty). The log (not owned) may be null.
  CTemplateParser(const char* tagName, const char* contentTagName, Core::IMessageLog* log);
  ~CTemplateParser();
  CTemplateParser(const CTemplateParser&) = delete;
  CTemplateParser& operator=(const CTemplateParser&) = delete;

  // Begins recording the template named by the attributes' "id"; the other
  // attributes are its parameter defaults.
  bool StartTemplate(const Containers::IConstNamedAttributes& attributes);
  // Closes the root; always true.
  bool EndTemplate();
  bool CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);
  // False for an element left out because it lies too deep.
  bool RecordElementStart(const char* name, const Containers::IConstNamedAttributes& attributes);
  void RecordElementEnd(const char* name);
  // Forgets every template and whatever was being recorded.
  void Reset();

  CTemplatesMap& GetTemplates() { return m_templates; }
  const CTemplatesMap& GetTemplates() const { return m_templates; }

  // The root being recorded and the elements open below it (nesting below
  // CTemplateNode::kMaxDepth is counted without being recorded).
  int GetOpenNodesCount() const { return static_cast<int>(m_openNodes.size()); }
  // Elements named like the tag that opened inside the body and are open.
  int32_t GetOpenSameTagCount() const { return m_openSameTag; }

 private:
  void Log(int32_t type, const Core::CCharString& message) const;

  CTemplatesMap m_templates;
  Core::IMessageLog* m_log;
  // Null entries stand for elements nested too deeply to be recorded.
  std::vector<CTemplateNode*> m_openNodes;
  Core::CCharString m_tagName;
  Core::CCharString m_contentTagName;
  bool m_contentPlaceholderUsed = false;
  bool m_depthReported = false;
  int32_t m_openSameTag = 0;
};

}  // namespace Vexlo::AppEngine
