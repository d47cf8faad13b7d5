// A directory menu over 10,000 files in 100 folders: its first scan and
// build (every folder read, every file made an entry with its action and
// menu item), and a rescan (which also lets the previous entries go),
// each beside the bare walk that reads the same folders and only counts
// their files. The ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchmarkRatio.h"
#include "Vexlo/AppEngine/DirectoryMenuBuilder.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/System/FolderWalker.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

// The tree, made once under the temporary folder and removed at exit.
class CTree {
 public:
  CTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexlo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    root = pattern;
    for (int folder = 0; folder < kFolders; ++folder) {
      const std::string path = root + "/f" + std::to_string(folder);
      std::filesystem::create_directory(path);
      for (int file = 0; file < kFilesPerFolder; ++file)
        std::ofstream(path + "/take" + std::to_string(file) + ".wav");
    }
  }
  ~CTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::string root;
};

const CTree& Tree() {
  static const CTree tree;
  return tree;
}

void Configure(Vexlo::AppEngine::CDirectoryMenuBuilder& builder) {
  builder.SetFolders(Tree().root.c_str());
  builder.SetFileTypes("*.wav");
  builder.SetRootPaths(Tree().root.c_str());
}

void BM_DirectoryMenuBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto menu = std::make_unique<Vexlo::GUI::CMenu>("samples");
    auto builder = std::make_unique<Vexlo::AppEngine::CDirectoryMenuBuilder>(*menu, nullptr);
    Configure(*builder);
    builder->Refresh();
    benchmark::DoNotOptimize(builder->GetEntries().size());
    state.PauseTiming();
    builder.reset();
    menu.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_DirectoryMenuBuild)->Unit(benchmark::kMillisecond);

void BM_DirectoryMenuRefresh(benchmark::State& state) {
  Vexlo::GUI::CMenu menu("samples");
  Vexlo::AppEngine::CDirectoryMenuBuilder builder(menu, nullptr);
  Configure(builder);
  for (auto _ : state) {
    builder.Refresh();
    benchmark::DoNotOptimize(builder.GetEntries().size());
  }
  if (builder.GetEntries().size() != static_cast<size_t>(kFolders * kFilesPerFolder))
    state.SkipWithError("not every file was listed");
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_DirectoryMenuRefresh)->Unit(benchmark::kMillisecond);

// One reading of the top folder and of each sub-folder: names and kinds.
void BM_BareFolderWalk(benchmark::State& state) {
  for (auto _ : state) {
    size_t files = 0;
    Vexlo::System::CDirectoryWalker top(Tree().root.c_str());
    for (top.First(); !top.IsDone(); top.Next()) {
      const std::string name = top.GetName();
      if (!top.IsFolder() || name == "." || name == "..")
        continue;
      Vexlo::System::CDirectoryWalker folder((Tree().root + "/" + name).c_str());
      for (folder.First(); !folder.IsDone(); folder.Next())
        if (!folder.IsFolder())
          ++files;
    }
    benchmark::DoNotOptimize(files);
  }
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_BareFolderWalk)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_DirectoryMenuBuild", "BM_BareFolderWalk"}, {"BM_DirectoryMenuRefresh", "BM_BareFolderWalk"})
