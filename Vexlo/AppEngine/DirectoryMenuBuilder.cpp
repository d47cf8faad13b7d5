// Directory menus: scanning folders into a menu and keeping the chosen file
// in the bound model objects.

#include "Vexlo/AppEngine/DirectoryMenuBuilder.h"

#include <sys/stat.h>

#include <cstring>

#include <new>
#include <tuple>
#include <utility>

#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/System/FolderWalker.h"

namespace Vexlo::AppEngine {

CFileSelectionParam::CFileSelectionParam() {
  DataModel::Objects::CParamInfo& info = GetInfo();
  info.SetName("Selection");
  info.SetType(1);
  info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
  info.SetMinValue(-1.0);
  info.SetMaxValue(-1.0);
  info.SetDefaultValue(-1.0);
  CCaptureParam::SetValue(-1.0);
}

void CFileSelectionParam::SetValue(double value) {
  const DataModel::Objects::IConstParamInfo& info = GetInfo();
  if (value < info.GetMinValue() || value > info.GetMaxValue())
    return;
  CCaptureParam::SetValue(value);
}

// A folder as the file system knows it, whatever path led there.
struct CDirectoryMenuBuilder::CFolderId {
  dev_t device;
  ino_t inode;
  bool operator<(const CFolderId& other) const {
    return std::tie(device, inode) < std::tie(other.device, other.inode);
  }
};

// The action of one file's entry: it chooses that entry. It carries its
// command, so an entry costs one allocation less (a menu lists thousands).
// Its running count keeps the retired scans alive while it runs.
class CDirectoryMenuBuilder::CEntryAction : public DataModel::Objects::CAction {
 public:
  CEntryAction(CDirectoryMenuBuilder& builder, int index) : m_choose(builder, index) { SetCommand(&m_choose, false); }
  void SetIndex(int index) { m_choose.m_index = index; }

 private:
  class CChoose : public Core::ICommand {
   public:
    CChoose(CDirectoryMenuBuilder& builder, int index) : m_builder(builder), m_index(index) {}
    void Execute() override {
      ++m_builder.m_choosing;
      m_builder.m_scansSinceChoice = 0;
      m_builder.SelectEntry(m_index);
      --m_builder.m_choosing;
    }

    CDirectoryMenuBuilder& m_builder;
    int m_index;
  };
  CChoose m_choose;
};

CDirectoryMenuBuilder::CEntryActions::CEntryActions(size_t capacity)
    : m_actions(capacity > 0 ? std::allocator<CEntryAction>().allocate(capacity) : nullptr), m_capacity(capacity) {}

CDirectoryMenuBuilder::CEntryActions& CDirectoryMenuBuilder::CEntryActions::operator=(CEntryActions&& other) noexcept {
  if (this != &other) {
    Clear();
    m_actions = std::exchange(other.m_actions, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_used = std::exchange(other.m_used, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

CDirectoryMenuBuilder::CEntryAction* CDirectoryMenuBuilder::CEntryActions::Add(CDirectoryMenuBuilder& builder,
                                                                             int index) {
  if (m_used < m_size) {
    CEntryAction* action = m_actions + m_used++;
    action->SetIndex(index);
    return action;
  }
  if (m_size == m_capacity)
    return nullptr;
  ++m_used;
  return new (m_actions + m_size++) CEntryAction(builder, index);
}

void CDirectoryMenuBuilder::CEntryActions::Reset(size_t capacity) {
  if (capacity > m_capacity || m_capacity > 2 * capacity + 64)
    *this = CEntryActions(capacity);
  m_used = 0;
}

void CDirectoryMenuBuilder::CEntryActions::Trim() {
  while (m_size > m_used) m_actions[--m_size].~CEntryAction();
}

void CDirectoryMenuBuilder::CEntryActions::Clear() {
  while (m_size > 0) m_actions[--m_size].~CEntryAction();
  if (m_actions)
    std::allocator<CEntryAction>().deallocate(m_actions, m_capacity);
  m_actions = nullptr;
  m_used = 0;
  m_capacity = 0;
}

CDirectoryMenuBuilder::CDirectoryMenuBuilder(GUI::IMenu& menu, std::shared_ptr<void> keepAlive)
    : m_selectionListener(this, &CDirectoryMenuBuilder::OnSelectionChanged),
      m_filePathListener(this, &CDirectoryMenuBuilder::OnFilePathChanged),
      m_menu(&menu),
      m_keepAlive(std::move(keepAlive)) {}

CDirectoryMenuBuilder::~CDirectoryMenuBuilder() { Disconnect(); }

void CDirectoryMenuBuilder::SetFolders(const char* list) { m_folders = ParseRootPaths(list); }

void CDirectoryMenuBuilder::SetFileTypes(const char* list) {
  m_extensions.clear();
  const std::string text = list ? list : "";
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos)
      end = text.size();
    std::string type = text.substr(start, end - start);
    start = end + 1;
    for (size_t star = type.find("*."); star != std::string::npos; star = type.find("*.", star))
      type.erase(star, 1);
    if (type == ".*") {
      // Any file: the other types no longer matter.
      m_extensions.clear();
      return;
    }
    if (!type.empty())
      m_extensions.insert(type);
  }
}

void CDirectoryMenuBuilder::SetFilePathString(StringKind::W* string) {
  if (m_filePath)
    m_filePath->GetValueChangedEvent().RemoveListenerAll(&m_filePathListener);
  m_filePath = string;
  OnFilePathChanged();
  if (m_filePath)
    m_filePath->GetValueChangedEvent().AddListener(m_filePathListener);
}

void CDirectoryMenuBuilder::SetSelectionParam(DataModel::Objects::CCaptureParam* param) {
  if (m_selection)
    m_selection->GetValueChangedEvent().RemoveListenerAll(&m_selectionListener);
  m_selection = param;
  if (m_selection)
    m_selection->GetValueChangedEvent().AddListener(m_selectionListener);
}

void CDirectoryMenuBuilder::Disconnect() {
  // The menu's owner only detaches it when the skin closes, so it is still
  // here: it lets go of the entries before they can go.
  if (m_menu)
    m_menu->RemoveAllItems(true);
  SetFilePathString(nullptr);
  SetSelectionParam(nullptr);
  m_fileName = nullptr;
  m_rootPathIndex = nullptr;
  m_menu = nullptr;
  m_entries.clear();
  m_selected = -1;
}

int CDirectoryMenuBuilder::PreferredRoot() const { return m_rootPathIndex ? IndexOf(m_rootPathIndex) : -1; }

void CDirectoryMenuBuilder::Refresh() {
  // A rescan asked for by the rescan's own writes: the menu is fresh.
  if (!m_menu || m_refreshing)
    return;
  m_refreshing = true;
  std::string kept;
  if (IsValid(m_selected))
    kept = m_entries[static_cast<size_t>(m_selected)].path;
  else
    m_selected = -1;
  if (m_filePath)
    kept = NormalizedPath(TextOrEmpty(m_filePath->GetValue()));

  // The folders are read before the old entries go: reading after freeing
  // ten thousand of them costs the allocator more than the reading itself.
  std::vector<CFolderListing> listings;
  std::set<CFolderId> visited;
  size_t fileCount = 0;
  for (const std::string& folder : m_folders) {
    CFolderListing listing;
    if (ReadFolder(folder, 0, visited, listing, fileCount))
      listings.push_back(std::move(listing));
  }
  m_menu->RemoveAllItems(true);
  // Right after a choice the scan may be the choice's own consequence: the
  // chosen entry's action may still run and its submenu still report it,
  // so what the scan replaces is kept for two scans. Otherwise it goes.
  if (m_scansSinceChoice < kRetiredScans)
    m_retired.push_back(std::move(m_current));
  // (Once moved, the current scan holds nothing.)
  m_current.menus.clear();
  m_current.actions.Reset(fileCount);
  if (m_scansSinceChoice <= kRetiredScans)
    ++m_scansSinceChoice;
  if (m_scansSinceChoice > kRetiredScans && m_choosing == 0)
    m_retired.clear();
  m_entries.clear();
  m_entries.reserve(fileCount);
  if (auto* top = dynamic_cast<GUI::CMenuBase*>(m_menu)) {
    size_t items = 0;
    for (const CFolderListing& listing : listings) items += listing.folders.size() + listing.files.size();
    top->ReserveItems(static_cast<int>(items));
  }
  for (const CFolderListing& listing : listings) BuildFolder(listing, *m_menu);
  m_current.actions.Trim();

  if (m_selection) {
    // A narrower range may move the value: that is no choice of the user's.
    m_writing = true;
    m_selection->GetInfo().SetMaxValue(static_cast<double>(m_entries.size()) - 1.0);
    m_writing = false;
  }
  const int found = FindEntry(kept, PreferredRoot());
  const int previous = m_selected;
  // The old entries' items are gone: nothing to uncheck.
  m_selected = -1;
  if (found != previous) {
    SelectEntry(found);
  } else if (found != -1) {
    m_selected = found;
    SetChecked(found, true);
  }
  m_refreshing = false;
}

bool CDirectoryMenuBuilder::IsListed(const char* fileName) const {
  const char* dot = std::strrchr(fileName, '.');
  if (dot == fileName)
    return false;
  return m_extensions.empty() || (dot != nullptr && m_extensions.count(dot) > 0);
}

bool CDirectoryMenuBuilder::ReadFolder(const std::string& folder, int depth, std::set<CFolderId>& visited,
                                       CFolderListing& listing, size_t& fileCount) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !visited.insert(CFolderId{info.st_dev, info.st_ino}).second)
    return false;
  listing.prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // The walker answers a link as no folder, so no link is followed.
  System::CDirectoryWalker walker(folder.c_str());
  for (walker.First(); !walker.IsDone(); walker.Next()) {
    const char* name = walker.GetName();
    if (!walker.IsFolder()) {
      if (IsListed(name)) {
        listing.files.emplace_back(name);
        ++fileCount;
      }
      continue;
    }
    if (depth >= kMaxDepth || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
      continue;
    CFolderListing sub;
    sub.name = name;
    if (ReadFolder(listing.prefix + name, depth + 1, visited, sub, fileCount))
      listing.folders.push_back(std::move(sub));
  }
  return true;
}

void CDirectoryMenuBuilder::BuildFolder(const CFolderListing& listing, GUI::IMenu& menu) {
  // Sub-folders first, each a submenu, then the files, both in the
  // folder's own order.
  for (const CFolderListing& sub : listing.folders) {
    m_current.menus.push_back(std::make_unique<GUI::CMenu>(sub.name.c_str()));
    GUI::CMenu& subMenu = *m_current.menus.back();
    // Its items are known: the menu is not copied as it grows.
    subMenu.ReserveItems(static_cast<int>(sub.folders.size() + sub.files.size()));
    menu.AddSubMenu(&subMenu, 0);
    BuildFolder(sub, subMenu);
  }
  // Every file of the folder lies under the same root: the folder's place
  // under the roots, found once, serves them all.
  std::string kept = listing.prefix + "-";
  const int rootIndex = MakeRelativeToRootPaths(m_rootPaths, kept);
  kept.pop_back();
  for (const std::string& file : listing.files) AddFileEntry(kept, rootIndex, file, menu);
}

void CDirectoryMenuBuilder::AddFileEntry(const std::string& keptFolder, int rootIndex, const std::string& fileName,
                                         GUI::IMenu& menu) {
  // Only listed files come here (IsListed).
  const size_t dot = fileName.rfind('.');
  CEntryAction* action = m_current.actions.Add(*this, static_cast<int>(m_entries.size()));
  if (action == nullptr)
    return;
  CEntry entry;
  entry.path = keptFolder + fileName;
  entry.rootIndex = rootIndex;
  entry.name.assign(fileName, 0, dot);
  entry.menu = &menu;
  action->GetInfo().SetName(entry.name.c_str());
  entry.itemIndex = menu.AddActionItem(action, 0, nullptr);
  m_entries.push_back(std::move(entry));
}

int CDirectoryMenuBuilder::FindEntry(const std::string& path, int preferredRoot) const {
  int anyRoot = -1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const CEntry& entry = m_entries[i];
    if (entry.path != path)
      continue;
    if (preferredRoot == -1 || entry.rootIndex == preferredRoot)
      return static_cast<int>(i);
    if (anyRoot == -1)
      anyRoot = static_cast<int>(i);
  }
  return anyRoot;
}

void CDirectoryMenuBuilder::SetChecked(int index, bool on) {
  if (!IsValid(index))
    return;
  const CEntry& entry = m_entries[static_cast<size_t>(index)];
  if (entry.menu)
    entry.menu->SetItemChecked(entry.itemIndex, on);
}

void CDirectoryMenuBuilder::SelectEntry(int index) {
  if (IsValid(index)) {
    // Copies: a listener of a bound object may rescan the menu.
    const CEntry entry = m_entries[static_cast<size_t>(index)];
    m_writing = true;
    if (m_rootPathIndex)
      SetAsGesture(*m_rootPathIndex, entry.rootIndex);
    if (m_filePath)
      SetAsGesture(*m_filePath, entry.path.c_str());
    if (m_fileName)
      SetAsGesture(*m_fileName, entry.name.c_str());
    if (m_selection)
      SetAsGesture(*m_selection, index);
    m_writing = false;
  }
  if (index == m_selected)
    return;
  SetChecked(m_selected, false);
  SetChecked(index, true);
  m_selected = index;
}

void CDirectoryMenuBuilder::OnSelectionChanged() {
  if (m_writing || !m_selection)
    return;
  const int index = IndexOf(m_selection);
  if (!IsValid(index))
    return;
  SelectEntry(index);
  // As when the user chooses the entry in the menu.
  if (m_menu)
    if (auto* selected = dynamic_cast<const Core::INotify*>(&m_menu->GetItemSelectedEvent()))
      selected->Notify();
}

void CDirectoryMenuBuilder::OnFilePathChanged() {
  if (m_writing || !m_filePath)
    return;
  const std::string path = NormalizedPath(TextOrEmpty(m_filePath->GetValue()));
  if (!IsValid(m_selected) || m_entries[static_cast<size_t>(m_selected)].path != path)
    SelectEntry(FindEntry(path, PreferredRoot()));
}

}  // namespace Vexlo::AppEngine
