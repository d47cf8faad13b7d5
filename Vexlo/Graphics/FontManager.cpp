/*
 * Shares native fonts by counting references per description. A CSharedFont acquires its font on
 * the first GetNativeFont, remembers the description it used, and after a change gives that
 * reference back before acquiring another. Each acquire must be matched by a release under an
 * equal key, and the entry goes with its last reference.
 */
#include "Vexlo/Graphics/FontManager.h"

#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/NativeFont.h"

namespace Vexlo::Graphics {

CFontManager::~CFontManager() {
  for (auto& [key, entry] : m_entries) {
    // Drops references that are still held elsewhere too, so no borrowed font may be used after
    // this.
    while (entry->GetCount() > 1)
      CEntry::DropReference(entry);
    CEntry::DropReference(entry);
  }
}

NativeFont CFontManager::AcquireNativeFont(const IFontDescription& description) {
  const CFontDescription key(description);
  auto found = m_entries.find(key);
  if (found != m_entries.end()) {
    found->second->AddReference();
    return found->second->GetObject();
  }
  CFont font(key);
  // Detached so that the temporary CFont does not release the font when it goes out of scope.
  NativeFont native = font.DetachNativeFont();
  m_entries.emplace(key, new CEntry(native, true));
  return native;
}

void CFontManager::ReleaseNativeFont(const IFontDescription& description) {
  const CFontDescription key(description);
  auto found = m_entries.find(key);
  if (found == m_entries.end())
    return;
  CEntry* entry = found->second;
  // The count is read and the map entry erased first, because dropping the last reference ends the
  // record.
  if (entry->GetCount() == 1)
    m_entries.erase(found);
  CEntry::DropReference(entry);
}

int CFontManager::GetReferenceCount(const IFontDescription& description) const {
  auto found = m_entries.find(CFontDescription(description));
  return found != m_entries.end() ? found->second->GetCount() : 0;
}

CSharedFont::CSharedFont(CFontManager& manager) : m_manager(&manager) {
  GetChangedEvent().AddListener(m_staleCommand);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : CFontDescription(description), m_manager(&manager) {
  GetChangedEvent().AddListener(m_staleCommand);
}

// The copy takes the description but no reference: it starts stale and acquires its own on first
// use.
CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(other), CFontDescription(other), IFont(other), m_manager(other.m_manager) {
  GetChangedEvent().AddListener(m_staleCommand);
}

CSharedFont::~CSharedFont() {
  GiveBack();
  GetChangedEvent().RemoveListenerAll(&m_staleCommand);
}

IFont* CSharedFont::Clone() const { return new CSharedFont(*this); }

void CSharedFont::GiveBack() const {
  if (!m_holds)
    return;
  // Released under the remembered description, since this font's own may have changed by now and
  // would name another entry or none.
  m_manager->ReleaseNativeFont(m_acquiredFor);
  m_holds = false;
  m_native = nullptr;
}

NativeFont CSharedFont::GetNativeFont() const {
  if (!m_stale)
    return m_native;
  GiveBack();
  m_native = m_manager->AcquireNativeFont(*this);
  m_acquiredFor.CopyFrom(*this);
  m_holds = true;
  m_stale = false;
  return m_native;
}

CFontManager& GetFontManager() {
  static CFontManager manager;
  return manager;
}

IFont& GetDefaultSharedFont() {
  CFontManager& manager = GetFontManager();
  // Made after the manager, so destroyed before it at exit.
  static CSharedFont font(manager, CFont(GetSystemUIFont()));
  // Acquired once, and held for the life of the process.
  [[maybe_unused]] static const NativeFont held = font.GetNativeFont();
  return font;
}

const IFontDescription& GetDefaultFont() { return GetDefaultSharedFont(); }

}  // namespace Vexlo::Graphics
