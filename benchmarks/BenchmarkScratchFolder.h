#pragma once
// A folder of the benchmark's own under the temporary folder, removed at exit.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The name is held on the heap and never freed: the exit handler that removes
// the folder runs after the static destructors registered before it, so a
// static string would be gone by then.
inline const std::string& BenchmarkScratchFolder() {
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexlo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return new std::string();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(BenchmarkScratchFolder(), ignored);
    });
    return new std::string(pattern);
  }();
  return *folder;
}
