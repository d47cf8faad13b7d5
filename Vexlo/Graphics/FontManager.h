#pragma once

#include <boost/unordered_map.hpp>

#include "Vexlo/Graphics/FontDescription.h"
#include "Vexlo/Graphics/SharedRecord.h"

namespace Vexlo::Graphics {

// Keeps one counted native font per distinct description (by the five key
// fields), so that the many text widgets of a skin that use one font share
// one native font.
class CFontManager {
public:
  CFontManager() = default;
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;
  virtual ~CFontManager();

  // One more reference to the description's native font (made on first
  // use; null is cached like any other).
  virtual NativeFont AcquireNativeFont(const IFontDescription& description);
  // Gives one reference back; the last one releases the native font.
  virtual void ReleaseNativeFont(const IFontDescription& description);

  // References held on the description's entry; 0 without one.
  int GetReferenceCount(const IFontDescription& description) const;
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }

private:
  struct CHash {
    size_t operator()(const CFontDescription& d) const { return HashFontDescription(d); }
  };
  struct CEqual {
    bool operator()(const CFontDescription& a, const CFontDescription& b) const {
      return EqualFontDescriptions(a, b);
    }
  };
  using CEntry = TSharedRecord<NativeFont>;

  boost::unordered_map<CFontDescription, CEntry*, CHash, CEqual> m_entries;
};

// A font that borrows its native font from a font manager. It holds at most
// one reference there, under the description it was acquired for, and gives
// it back when its description changed and it is asked again, or when it
// goes. The manager must outlive it.
class CSharedFont : public CFontDescription, public IFont {
public:
  explicit CSharedFont(CFontManager& manager);
  CSharedFont(CFontManager& manager, const IFontDescription& description);
  CSharedFont(const CSharedFont& other);
  CSharedFont& operator=(const CSharedFont&) = delete;
  ~CSharedFont() override;

  IFont* Clone() const override;
  NativeFont GetNativeFont() const override;

private:
  void MarkStale() { m_stale = true; }
  void GiveBack() const;

  CFontManager* m_manager;
  mutable NativeFont m_native = nullptr;
  mutable bool m_holds = false;
  // The description the held reference was acquired under.
  mutable CFontDescription m_acquiredFor;
  mutable bool m_stale = true;
  Core::TCommand<CSharedFont> m_staleCommand{this, &CSharedFont::MarkStale};
};

// The process-wide font manager and default font (made from the system
// user-interface font, its native font held for the life of the process).
CFontManager& GetFontManager();
IFont& GetDefaultSharedFont();
const IFontDescription& GetDefaultFont();

}  // namespace Vexlo::Graphics
