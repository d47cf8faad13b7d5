/*
 * Keeps the destinations at the joined source texts; a new separator asks for a fresh transfer, an
 * equal one does nothing.
 */
#include "Vexlo/DataModel/Objects/MultipleCaptureStringLink.h"

namespace Vexlo::DataModel::Objects {

CMultipleCaptureStringLink::CMultipleCaptureStringLink() = default;

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() = default;

void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
  if (m_separator.IsEqualToText(separator))
    return;
  m_separator = separator;
  TransferSetting();
}

void CMultipleCaptureStringLink::Transfer(IConstCaptureStringObject*) {
  Core::CCharString joined;
  bool first = true;
  for (const SourceEntry& entry : GetSources()) {
    // A flag, not the emptiness of the joined text, marks the first source, so empty texts keep
    // their separators: "" and "a" with ";" give ";a".
    if (!first)
      joined.AppendString(m_separator);
    joined.AppendText(entry.source->GetValue());
    first = false;
  }
  // The destinations may be sources too: the text is complete before any of
  // them changes.
  for (const DestinationEntry& entry : GetDestinations())
    entry.destination->SetValue(joined.GetString());
}

}  // namespace Vexlo::DataModel::Objects
