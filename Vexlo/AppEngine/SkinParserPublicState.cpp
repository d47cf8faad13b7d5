// What a parser hands a sub-skin's parser: its paths, variables, templates
// and definitions.

#include "Vexlo/AppEngine/AttributeSetWalk.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/NamedAttributesSerializer.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

// The caller receives a new object that works on the parser through a pointer. Values are read
// when it is serialized, not when it is created, so the parser must still exist then.
CSkinParser::CPublicState* CSkinParser::CreatePublicState(int32_t selection) {
  return new CPublicState(*this, selection);
}

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = true;
  if (m_selection & kPaths) {
    // The write stands left of the && so that it still runs after an earlier one has failed; the
    // other way round, one failure would skip the entries after it.
    written = stream.WriteString("rootFilePath", m_parser->m_rootDirectory.GetString()) && written;
    written = stream.WriteString("currentFile", m_parser->m_currentFile.GetString()) && written;
  }
  if (m_selection & kDefines) written = stream.WriteObject("defines", m_parser->m_defines) && written;
  if (m_selection & kTemplates) written = stream.WriteObject("templates", m_parser->m_templates.GetTemplates()) && written;
  if (m_selection & kVariables)
    written = stream.WriteObject("variables", Serialization::CNamedAttributesSerializer(m_parser->m_variables)) && written;
  return written;
}

// Each selected entry is tried even after another was missing, and what was read stays in the
// parser when the result is false.
bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream) {
  bool read = true;
  if (m_selection & kPaths) {
    Core::CCharString text;
    if (Serialization::NamedValueText::Read(stream, "rootFilePath", text)) m_parser->m_rootDirectory = text;
    else read = false;
    if (Serialization::NamedValueText::Read(stream, "currentFile", text)) m_parser->m_currentFile = text;
    else read = false;
  }
  if (m_selection & kDefines) read = stream.ReadObject("defines", m_parser->m_defines) && read;
  if (m_selection & kTemplates) read = stream.ReadObject("templates", m_parser->m_templates.GetTemplates()) && read;
  if (m_selection & kVariables) {
    // Loaded variables join the parser's own, replacing those of their name.
    Containers::CNamedAttributes loaded;
    // Reading into a set of its own leaves the parser's variables untouched when the read fails.
    Serialization::CNamedAttributesDeSerializer reader(loaded);
    if (stream.ReadObject("variables", reader)) SetAllAttributes(loaded, m_parser->m_variables);
    else read = false;
  }
  // An incremental stream may leave entries out, so a missing one does not count as a failure
  // there.
  return read || stream.IsIncremental();
}

}  // namespace Vexlo::AppEngine
