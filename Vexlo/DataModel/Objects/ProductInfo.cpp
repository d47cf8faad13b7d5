/*
 * Holds a product's descriptive texts as owned strings and serves them through the read-only
 * interface. Texts arrive through a constructor or through CopyFrom, which also tells the
 * listeners of the change event.
 */
#include "Vexlo/DataModel/Objects/ProductInfo.h"

namespace Vexlo::DataModel::Objects {

// The short name stays empty here, so GetShortName answers with the name.
CProductInfo::CProductInfo(const char* vendorName, const char* name, const char* version,
                           const char* copyright, const char* comment)
    : m_vendorName(vendorName), m_name(name), m_version(version), m_copyright(copyright),
      m_comment(comment) {}

// The source's GetShortName may itself answer with the name; the copy then stores that text as its
// own short name.
CProductInfo::CProductInfo(const IConstProductInfo& other)
    : m_vendorName(other.GetVendorName()), m_name(other.GetName()), m_version(other.GetVersion()),
      m_copyright(other.GetCopyright()), m_comment(other.GetDescription()),
      m_shortName(other.GetShortName()) {}

CProductInfo::CProductInfo(const CProductInfo& other)
    : CProductInfo(static_cast<const IConstProductInfo&>(other)) {}

CProductInfo::~CProductInfo() = default;

const char* CProductInfo::GetName() const { return m_name.GetString(); }

const char* CProductInfo::GetDescription() const { return m_comment.GetString(); }

Core::IEventProvider& CProductInfo::GetChangedEvent() const { return m_changedEvent; }

const char* CProductInfo::GetVendorName() const { return m_vendorName.GetString(); }

const char* CProductInfo::GetShortName() const {
  return m_shortName.GetLength() > 0 ? m_shortName.GetString() : m_name.GetString();
}

const char* CProductInfo::GetVersion() const { return m_version.GetString(); }

const char* CProductInfo::GetCopyright() const { return m_copyright.GetString(); }

// Listeners of the about dialog's copy are told of each text as it arrives;
// the short name and vendor only when they change.
void CProductInfo::CopyFrom(const IConstProductInfo& other) {
  // A listener called during the copy sees new texts beside old ones: at the first notification
  // only the comment is new.
  m_comment.AssignString(other.GetDescription());
  m_changedEvent.Notify();
  m_copyright.AssignString(other.GetCopyright());
  m_changedEvent.Notify();
  m_name.AssignString(other.GetName());
  m_changedEvent.Notify();
  if (m_shortName.IsDifferentFromText(other.GetShortName())) {
    m_shortName.AssignString(other.GetShortName());
    m_changedEvent.Notify();
  }
  m_version.AssignString(other.GetVersion());
  m_changedEvent.Notify();
  if (m_vendorName.IsDifferentFromText(other.GetVendorName())) {
    m_vendorName.AssignString(other.GetVendorName());
    m_changedEvent.Notify();
  }
  // This notification comes even when no text differs, and it is the one at which every field is
  // up to date. A copy therefore notifies five to seven times.
  m_changedEvent.Notify();
}

}  // namespace Vexlo::DataModel::Objects
