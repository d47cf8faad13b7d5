// The COLLECTION and FOREACH elements of a MODEL section: the collections
// they declare, the count parameters they publish, the item factories made
// from their recorded content, and the pre-pass, which replays that content
// once with wildcard item identifiers so that the objects of every item
// enter the required objects as patterns.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/AppEngine/SkinModelCollectionItems.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelFactoryControls.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"

namespace Vexlo::AppEngine {

namespace {

constexpr unsigned kIntegerType = 1;

// Wraps a callable that returns bool in the command interface, so that a lambda can be queued and
// run later. The callable is held by value, so whatever it captures by copy lives as long as the
// command.
template <class Run>
class TRunCommand : public Core::TIReturnCommand<bool> {
 public:
  explicit TRunCommand(Run run) : m_run(std::move(run)) {}
  bool Execute() override { return m_run(); }

 private:
  Run m_run;
};

// A lambda's type cannot be written out, so this function deduces it for TRunCommand. The result
// is a bare heap pointer, and the receiver has to take it over.
template <class Run>
Core::TIReturnCommand<bool>* MakeRunCommand(Run run) {
  return new TRunCommand<Run>(std::move(run));
}

// The one place that forms the path, so that pre-pass and main pass ask for the same name: "osc"
// becomes "osc.count". The id must not be null.
std::string CountPath(const char* id) { return std::string(id) + ".count"; }

// Only a missing item_name falls back to "item_id"; an empty one is returned as it stands.
const char* ItemAttributeName(const Containers::IConstNamedAttributes& attributes) {
  const char* name = attributes.GetValue("item_name");
  return name ? name : "item_id";
}

}  // namespace

// Has to run before the first element with content ends, since MakeItemFactory makes a budget of
// its own when none is set and hands it to the new factory.
void CSkinModelFactory::SetCollectionItemBudget(std::shared_ptr<CCollectionItemBudget> budget) {
  m_itemBudget = std::move(budget);
}

// Creates the budget on first demand and keeps it, so the caller and the item factories made
// afterwards draw on the same one.
std::shared_ptr<CCollectionItemBudget> CSkinModelFactory::GetCollectionItemBudget() {
  if (!m_itemBudget)
    m_itemBudget = std::make_shared<CCollectionItemBudget>();
  return m_itemBudget;
}

// Takes ownership of the factory: it goes to the collection opened last, or is deleted when none
// is pending. The pending pointer is cleared first, so a second call for the same element cannot
// replace the factory.
void CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* factory) {
  CSkinCollection* pending = m_pendingCollection;
  m_pendingCollection = nullptr;
  if (pending)
    pending->SetItemFactory(factory);
  else
    delete factory;
}

// Works as SetCollectionItemFactory does, with a slot of its own because a FOREACH is a different
// class.
void CSkinModelFactory::SetForEachItemFactory(ISkinCollectionItemFactory* factory) {
  CForEachSkinCollection* pending = m_pendingForEach;
  m_pendingForEach = nullptr;
  if (pending)
    pending->SetItemFactory(factory);
  else
    delete factory;
}

bool CSkinModelFactory::OnCollection(const Attributes& attributes) {
  // Recording starts ahead of every check, because MakeItemFactory stops it without asking whether
  // the element was accepted. Returning before this line would leave that stop without its start.
  m_parser->StartContentRecording(nullptr);
  const char* id = attributes.GetValue("id");
  if (!id || !*id) {
    LogError("Cannot create collection, id field is empty.");
    return false;
  }
  auto* collection = new CSkinCollection(id);
  // One element at most waits for its factory, so setting this slot empties the other.
  m_pendingCollection = collection;
  m_pendingForEach = nullptr;
  if (const char* itemName = attributes.GetValue("item_name")) collection->SetItemAttributeName(itemName);
  if (!m_defaultModel->AddObject(id, static_cast<DataModel::ICollection*>(collection), nullptr, 1)) {
    // A collection the model refused must not receive the factory made at the end tag.
    m_pendingCollection = nullptr;
    return false;
  }
  const std::string path = CountPath(id);
  if (Containers::AttributeEquals(attributes, "persistent", "true")) m_persistent.Add(id);
  // Exposing a collection exposes its count as well, under the same path the parameter below is
  // published with.
  if (Containers::AttributeEquals(attributes, "exposed", "true")) {
    m_exposed->Add(id);
    m_exposed->Add(path.c_str());
  }

  const int minimum = Containers::GetIntAttribute(attributes, "min_count", 0);
  const int maximum = Containers::GetIntAttribute(attributes, "max_count", 2147483647);
  // The lower bound is applied first, so the upper one wins if they cross. With min_count 2 and
  // max_count 8, a missing count gives 2 and a count of 20 gives 8; with bounds 10 and 5 the
  // result is 5.
  int initial = std::min(std::max(Containers::GetIntAttribute(attributes, "count", 0), minimum), maximum);
  // A document is untrusted: every item costs a model of its own.
  if (initial > CSkinCollectionBase::kMaxItemCount) {
    LogWarning((std::string(id) + ": the collection count is capped to 4096.").c_str());
    initial = CSkinCollectionBase::kMaxItemCount;
  }
  // The default min_count of 0 has already raised a negative count without a warning. This branch
  // is reached when the bounds themselves allow one: min_count -5 with count -3 arrives here as -3
  // and becomes 0.
  if (initial < 0) {
    LogWarning((std::string(id) + ": a negative collection count is refused.").c_str());
    initial = 0;
  }

  // The lambda runs inside this call, and only if something requires the path, so capturing the
  // locals by reference is sound. An unrequired count gives true with no parameter made.
  const bool made = MakeControlParam(id, path.c_str(), [&]() -> ParamKind::WWrapper* {
    auto* param = new DataModel::CCountWrapper(collection, &Containers::IConstCount::GetCount,
                                               &Containers::ICount::SetCount, nullptr, nullptr,
                                               &collection->GetCountChangedEvent());
    DataModel::Objects::CParamInfo& info = param->GetInfo();
    info.SetType(kIntegerType);
    info.SetName(path.c_str());
    info.SetMinValue(minimum);
    info.SetMaxValue(maximum);
    // The default is the corrected number, not the raw attribute, and so equals what the queued
    // command sets.
    info.SetDefaultValue(initial);
    return param;
  });
  m_collections.push_back(collection);
  // The count is set by a queued command because the item factory does not exist yet: it is made
  // from the content, which is still to be recorded. The lambda copies pointer and number, as the
  // locals are gone by then.
  AddCollectionCountCommand(MakeRunCommand([collection, initial] {
    collection->SetCount(initial);
    return true;
  }));
  return made;
}

// A FOREACH declares no count of its own; its collection is fed by the sources named in
// collection_id. A missing attribute is an error, while an empty one passes the check.
bool CSkinModelFactory::OnForEach(const Attributes& attributes) {
  m_parser->StartContentRecording(nullptr);
  const char* sources = attributes.GetValue("collection_id");
  if (!sources) {
    LogError("Cannot create \"foreach\" collection, collection_id field is empty.");
    return false;
  }
  const char* given = attributes.GetValue("id");
  // A missing and an empty id are treated alike from here on: the collection joins the model
  // without a name and gets no count parameter.
  const std::string id = given ? given : "";
  auto* collection = new CForEachSkinCollection(id.c_str());
  m_pendingForEach = collection;
  m_pendingCollection = nullptr;
  if (const char* itemName = attributes.GetValue("item_name")) collection->SetItemAttributeName(itemName);
  if (!id.empty()) {
    if (!m_defaultModel->AddObject(id.c_str(), static_cast<DataModel::IConstCollection*>(collection), nullptr, 1)) {
      m_pendingForEach = nullptr;
      return false;
    }
  } else {
    m_defaultModel->AddDisconnectObject(*collection, 1);
  }
  const std::string path = CountPath(id.c_str());
  if (Containers::AttributeEquals(attributes, "exposed", "true")) m_exposed->Add(path.c_str());

  bool made = true;
  if (!id.empty() && IsRequired(path.c_str())) {
    // The count is published read-only: the wrapper receives a getter and the change event but no
    // setter.
    auto* param = new DataModel::CConstCountWrapper(collection, &Containers::IConstCount::GetCount,
                                                    &collection->GetCountChangedEvent());
    DataModel::Objects::CParamInfo& info = param->GetInfo();
    info.SetType(kIntegerType);
    info.SetName(path.c_str());
    info.SetMinValue(0);
    info.SetMaxValue(2147483647);
    // Read before the sources are attached, so this is the count of a collection still without
    // sources.
    info.SetDefaultValue(collection->GetCount());
    made = m_defaultModel->AddObject(path.c_str(), static_cast<ParamKind::RWrapper*>(param), m_required, 1);
  }
  // Sources are attached before the collections are compiled, so that a
  // FOREACH's template item follows its sources' template items.
  ForEachToken(sources, [&](const char* source) {
    // The name is copied into the command, which runs after this callback has returned and must
    // not rely on the token's text.
    const std::string name(source);
    AddPreLinkCommand(MakeModelConnectCommand<DataModel::IConstCollection>(
        *m_lookup, source,
        [collection, name](DataModel::IConstCollection& found) { collection->AddSourceCollection(name.c_str(), found); }));
  });
  m_collections.push_back(collection);
  return made;
}

// Turns the content recorded since the start tag into an item factory and passes it to the setter
// for the element's kind, which then owns it.
bool CSkinModelFactory::MakeItemFactory(bool forEach) {
  Containers::CNamedAttributes* handed = nullptr;
  std::unique_ptr<IParsedTemplate> content(m_parser->StopContentRecording(&handed));
  // An element without content has no items to build.
  const auto* root = dynamic_cast<const CTemplateNode*>(content.get());
  // Returns true, since an empty element is legal; the collection is simply left without a
  // factory.
  if (!content || (root && root->GetChildrenCount() == 0)) return true;
  // The snapshot is freed when this method returns, while items may be built much later. The
  // factory therefore has to take what it needs from it during construction.
  std::unique_ptr<CSkinParser::CPublicState> state(m_parser->CreatePublicState(CSkinParser::CPublicState::kPaths));
  if (!m_itemBudget) m_itemBudget = std::make_shared<CCollectionItemBudget>();
  auto* factory = new CSkinModelCollectionItemFactory(GetReceivingModel(), content.release(), *state, m_itemBudget);
  if (forEach)
    SetForEachItemFactory(factory);
  else
    SetCollectionItemFactory(factory);
  return true;
}

// Serves COLLECTION and FOREACH alike. The attributes are needed again at the end tag, so a copy
// is kept. The parser gets the bare pointer and m_recordedAttributes owns the object; moving the
// unique_ptr does not change its address, so the pointer stays valid.
bool CSkinModelFactory::OnCollectionPrePass(const Attributes& attributes) {
  auto copy = std::make_unique<Containers::CNamedAttributes>(attributes);
  m_parser->StartContentRecording(copy.get());
  m_recordedAttributes.push_back(std::move(copy));
  const char* id = attributes.GetValue("id");
  // A persistent or exposed collection needs its count parameter, and the main pass makes that
  // only for a required path. For "osc" this adds "osc.count".
  if (id && *id &&
      (Containers::AttributeEquals(attributes, "persistent", "true") ||
       Containers::AttributeEquals(attributes, "exposed", "true")))
    m_required->Add(CountPath(id).c_str());
  return true;
}

bool CSkinModelFactory::ReplayPrePass(bool forEach) {
  Containers::CNamedAttributes* handed = nullptr;
  std::unique_ptr<IParsedTemplate> content(m_parser->StopContentRecording(&handed));
  std::unique_ptr<Containers::CNamedAttributes> attributes;
  // The entry is found by the address the parser hands back, not by its position in the list.
  const auto found = std::find_if(m_recordedAttributes.begin(), m_recordedAttributes.end(),
                                  [handed](const auto& entry) { return entry.get() == handed; });
  if (found != m_recordedAttributes.end()) {
    // Moved out before the erase, which would otherwise destroy the attributes still needed below.
    attributes = std::move(*found);
    m_recordedAttributes.erase(found);
  }
  if (!content || !attributes) return true;

  const char* given = attributes->GetValue("id");
  const std::string id = given ? given : "";
  const std::string itemName = ItemAttributeName(*attributes);
  Containers::CNamedAttributes parameters;
  // For the id "osc" and no item_name, the content sees item_id as "osc[*]".
  parameters.SetValue(itemName.c_str(), (id + "[*]").c_str());
  if (forEach)
    ForEachToken(attributes->GetValue("collection_id"), [&](const char* source) {
      const std::string name(source);
      // Each source gets a parameter prefixed with its own name: source "osc" with item name
      // "item_id" gives osc_item_id the value "osc[*]".
      parameters.SetValue((name + "_" + itemName).c_str(), (name + "[*]").c_str());
    });
  std::unique_ptr<IParsedTemplateInstance> replay(content->Instantiate(parameters, *m_parser));
  replay->Continue();
  return true;
}

}  // namespace Vexlo::AppEngine
