/*
 * Builds a state chunk by editing the one the plug-in instance gives. The chunk is parsed as XML,
 * each chosen slot gets a fresh plug-in value, the named parameters are overwritten, and the
 * document is printed back to text. The edits touch only the parsed copy, so the instance changes
 * only when the caller hands the result back to it. An empty string stands for every failure.
 */
#include "RenderChunk.h"

#include <tinyxml2.h>

#include <cstring>

#include "Vexlo/Core/NumberText.h"

namespace VSTRender {

namespace {

// The class of a hosted VST 2 plug-in value, as state documents name it,
// and the element that holds such a value's content ("content" and the
// class, in base 64).
constexpr const char* kVSTValueClass = "{37B3E375-2258-4189-8507-350088B68F4C}";
constexpr const char* kVSTValueContent =
    "Y29udGVudHszN0IzRTM3NS0yMjU4LTQxODktODUwNy0zNTAwODhCNjhGNEN9";

// Builds element and attribute names: "obj" and 0 give "obj0".
std::string Numbered(const char* prefix, int64_t number) {
  char digits[32];
  Vexlo::Core::NumberText::FormatInt(digits, sizeof digits, number);
  return std::string(prefix) + digits;
}

bool SetSlot(tinyxml2::XMLElement* slots, const SlotPlugin& plugin) {
  const std::string name = Numbered("obj", plugin.slot);
  tinyxml2::XMLElement* slot = slots->FirstChildElement(name.c_str());
  // Slots are not added, only refilled, so an unknown number fails.
  if (slot == nullptr) return false;
  slot->SetAttribute("isNull", 0);
  slot->SetAttribute("type", kVSTValueClass);
  // Whatever the slot held before goes, leaving the new value as its only child.
  slot->DeleteChildren();
  // No saved state: the plug-in starts with its own defaults.
  tinyxml2::XMLElement* value = slot->InsertNewChildElement(kVSTValueContent);
  value->SetAttribute("type", "vst");
  // Stored paths leave out the file extension.
  std::string stored(plugin.path);
  // "/a/synth.so" is stored as "/a/synth"; a path that is just ".so" stays as it is.
  if (stored.size() > 3 && stored.compare(stored.size() - 3, 3, ".so") == 0)
    stored.resize(stored.size() - 3);
  value->SetAttribute("path", stored.c_str());
  value->SetAttribute("pluginID", 0);
  value->SetAttribute("savedState", 0);
  return true;
}

}  // namespace

std::string MakeChunk(Platform::VST2::AEffect* effect, const std::vector<SlotPlugin>& plugins,
                      const std::vector<GridParam>& params) {
  void* data = nullptr;
  const intptr_t size =
      effect->dispatcher(effect, Platform::VST2::effGetChunk, 0, 0, &data, 0.0f);
  // The size counts the terminating zero, so 1 means empty text, and the parser below gets size -
  // 1 bytes.
  if (size <= 1 || data == nullptr) return std::string();
  tinyxml2::XMLDocument document;
  if (document.Parse(static_cast<const char*>(data), static_cast<size_t>(size - 1)) !=
      tinyxml2::XML_SUCCESS)
    return std::string();
  tinyxml2::XMLElement* root = document.RootElement();
  tinyxml2::XMLElement* slots = root != nullptr ? root->FirstChildElement("inputCustomProperties")
                                                : nullptr;
  tinyxml2::XMLElement* values = root != nullptr ? root->FirstChildElement("inputParams") : nullptr;
  if (slots == nullptr || values == nullptr) return std::string();
  for (const SlotPlugin& plugin : plugins)
    if (!SetSlot(slots, plugin)) return std::string();
  for (const GridParam& param : params) {
    // The stored list starts with the wrapper's "Bypass".
    const std::string name = Numbered("p", param.index + 1);
    // SetAttribute would silently create a missing attribute, so an unknown index has to be caught
    // first. Index 0 looks for "p1".
    if (values->FindAttribute(name.c_str()) == nullptr) return std::string();
    char text[32];
    Vexlo::Core::NumberText::FormatDouble(text, sizeof text, param.value);
    values->SetAttribute(name.c_str(), text);
  }
  // No file, so it prints to memory; true selects compact output without line breaks.
  tinyxml2::XMLPrinter printer(nullptr, true);
  document.Print(&printer);
  // CStrSize includes the terminating zero, so the string carries it as its last byte, as the
  // chunk from the instance did.
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize()));
}

std::string MakeChunkWithPlugin(Platform::VST2::AEffect* effect, const char* pluginPath) {
  return MakeChunk(effect, {{0, pluginPath}});
}

}  // namespace VSTRender
