#pragma once
// A menu of files: one entry per file found in a list of folders (each
// sub-folder a submenu), with the chosen file kept in model objects: its
// path (relative to the skin's root folders when it lies under one), its
// name, its root's index and its position in the list. Writing a path into
// the bound path string selects the matching entry, and so does writing a
// position into the selection parameter.
//
// The scan follows no link, visits each folder once and goes at most
// kMaxDepth folders deep, so a link loop or a very deep tree cannot hang
// or exhaust the skin.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/CustomActionSupport.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"

namespace Vexlo::GUI {
class CMenu;
class IMenu;
}  // namespace Vexlo::GUI

namespace Vexlo::AppEngine {

// The published position of the chosen file: an integer from -1 to the
// last entry. A value outside that range names no file and is ignored
// instead of being clamped onto the last one.
class CFileSelectionParam : public DataModel::Objects::CCaptureParam {
 public:
  CFileSelectionParam();
  void SetValue(double value) override;
};

class CDirectoryMenuBuilder : public Core::IDisconnect {
 public:
  static constexpr int kMaxDepth = 16;

  // The menu is not owned; keepAlive (may be null) holds it while it has
  // no other owner.
  CDirectoryMenuBuilder(GUI::IMenu& menu, std::shared_ptr<void> keepAlive);
  ~CDirectoryMenuBuilder() override;
  CDirectoryMenuBuilder(const CDirectoryMenuBuilder&) = delete;
  CDirectoryMenuBuilder& operator=(const CDirectoryMenuBuilder&) = delete;

  // ";"-separated lists: the folders to scan, the accepted extensions
  // ("*.wav"; "*.*" accepts every file, as does an empty list) and the
  // root folders that paths are kept relative to.
  void SetFolders(const char* list);
  void SetFileTypes(const char* list);
  void SetRootPaths(const char* list) { m_rootPaths = ParseRootPaths(list); }

  // Rescans the folders, keeping the chosen file selected.
  void Refresh();
  // Chooses an entry: writes the bound objects and moves the check mark.
  // An index outside the entries only clears the check mark.
  void SelectEntry(int index);

  // The bound objects (borrowed), set at the link step.
  void SetFilePathString(StringKind::W* string);
  void SetFileNameString(StringKind::W* string) { m_fileName = string; }
  void SetRootPathIndexParam(ParamKind::W* param) { m_rootPathIndex = param; }
  // The published selection parameter (borrowed: the model owns it).
  void SetSelectionParam(DataModel::Objects::CCaptureParam* param);

  void Disconnect() override;

  struct CEntry {
    std::string path;
    std::string name;
    int rootIndex = -1;
    GUI::IMenu* menu = nullptr;
    int itemIndex = -1;
  };
  const std::vector<CEntry>& GetEntries() const { return m_entries; }
  int GetSelectedIndex() const { return m_selected; }
  const std::vector<std::string>& GetFolders() const { return m_folders; }
  // Empty: every file.
  const std::set<std::string>& GetExtensions() const { return m_extensions; }
  GUI::IMenu* GetMenu() const { return m_menu; }

 private:
  class CEntryAction;
  struct CFolderId;

  bool IsValid(int index) const { return index >= 0 && index < static_cast<int>(m_entries.size()); }
  // What one folder holds, in the file system's order: its sub-folders
  // and the files that get an entry.
  struct CFolderListing {
    std::string name;
    // The folder's path with its trailing '/'.
    std::string prefix;
    std::vector<std::string> files;
    std::vector<CFolderListing> folders;
  };
  // False for a folder that cannot be read or was read already. Adds the
  // files kept to fileCount.
  bool ReadFolder(const std::string& folder, int depth, std::set<CFolderId>& visited, CFolderListing& listing,
                  size_t& fileCount);
  // A file of an accepted type whose name without the extension is not
  // empty.
  bool IsListed(const char* fileName) const;
  void BuildFolder(const CFolderListing& listing, GUI::IMenu& menu);
  // keptFolder: the file's folder as its entry keeps it (relative to the
  // root of rootIndex, or absolute for -1), with its trailing '/'.
  void AddFileEntry(const std::string& keptFolder, int rootIndex, const std::string& fileName, GUI::IMenu& menu);
  int FindEntry(const std::string& path, int preferredRoot) const;
  int PreferredRoot() const;
  void SetChecked(int index, bool on);
  void OnSelectionChanged();
  void OnFilePathChanged();

  std::vector<std::string> m_folders;
  std::set<std::string> m_extensions;
  RootPaths m_rootPaths;
  Core::TCommand<CDirectoryMenuBuilder> m_selectionListener;
  Core::TCommand<CDirectoryMenuBuilder> m_filePathListener;
  GUI::IMenu* m_menu;
  std::shared_ptr<void> m_keepAlive;
  std::vector<CEntry> m_entries;
  StringKind::W* m_filePath = nullptr;
  StringKind::W* m_fileName = nullptr;
  DataModel::Objects::CCaptureParam* m_selection = nullptr;
  ParamKind::W* m_rootPathIndex = nullptr;
  int m_selected = -1;
  // Set while the builder writes the bound objects itself.
  bool m_writing = false;

  // What one scan made: its sub-folders' menus and its entries' actions.
  // The menu shows them without owning them: a choice may make the skin
  // rescan while the chosen entry's action still runs, or while its
  // submenu still reports the choice, so after a choice a scan's objects
  // outlive the scans after it (two of them).
  // The entry actions of one scan, made side by side in one allocation: a
  // menu lists thousands, and one allocation each cost a rescan more than
  // reading the folders.
  class CEntryActions {
   public:
    CEntryActions() = default;
    explicit CEntryActions(size_t capacity);
    CEntryActions(CEntryActions&& other) noexcept { *this = std::move(other); }
    CEntryActions& operator=(CEntryActions&& other) noexcept;
    ~CEntryActions() { Clear(); }
    // The action for the entry at index, or null once the capacity is used
    // up. An action of the previous scan is handed out again, renamed by
    // the caller: the menu let go of it, and nothing runs it (a scan that a
    // choice may still be running in is retired, not reset).
    CEntryAction* Add(CDirectoryMenuBuilder& builder, int index);
    // Starts a scan of at most capacity entries. The memory and the actions
    // are kept when the block is large enough and not much larger: freeing
    // and making ten thousand of them again at every rescan cost the
    // allocator more than the reading.
    void Reset(size_t capacity);
    // Lets the actions that the scan did not hand out go.
    void Trim();

   private:
    void Clear();
    CEntryAction* m_actions = nullptr;
    // Made (m_size) and handed out in the current scan (m_used).
    size_t m_size = 0;
    size_t m_used = 0;
    size_t m_capacity = 0;
  };
  struct CGeneration {
    std::vector<std::unique_ptr<GUI::CMenu>> menus;
    CEntryActions actions;
  };
  static constexpr size_t kRetiredScans = 2;
  CGeneration m_current;
  std::vector<CGeneration> m_retired;
  // Entry actions running now: while one runs no retired scan goes.
  int m_choosing = 0;
  // Scans since an entry was last chosen (counted up to one past the kept).
  size_t m_scansSinceChoice = kRetiredScans + 1;
  bool m_refreshing = false;
};

}  // namespace Vexlo::AppEngine
