// The built plug-in module as a host sees it: exactly the two entry points,
// both working, and nothing of ours left running once the last instance is
// closed, so that the module unloads cleanly.

#include <dirent.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VSTPlugin/TestHost.h"
#include "tools/VSTRender/RenderChunk.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

std::set<std::string> DefinedDynamicSymbols(const char* path) {
  std::set<std::string> symbols;
  const std::string command = std::string("nm -D --defined-only '") + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return symbols;
  char line[512];
  while (fgets(line, sizeof(line), pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t space = text.rfind(' ');
    symbols.insert(space == std::string::npos ? text : text.substr(space + 1));
  }
  pclose(pipe);
  return symbols;
}

int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
  }
  return count;
}

// The names of the process's threads, for a failure message.
std::string ThreadNames() {
  std::string names;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.')
        continue;
      std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
      std::string name;
      std::getline(comm, name);
      names += name + " ";
    }
    closedir(tasks);
  }
  return names;
}

TEST(VSTModuleTest, ExportsExactlyTheTwoEntryPoints) {
  for (const char* path : {VEXLO_TEST_EDITION_MODULE, VEXLO_SYNTH_MODULE, VEXLO_EFFECT_MODULE})
    EXPECT_EQ(DefinedDynamicSymbols(path), (std::set<std::string>{"VSTPluginMain", "main"}))
        << path;
}

// Every library the module brings into a host's process, its own needs
// and theirs, as the dynamic loader resolves them: the file names.
std::set<std::string> LoadedLibraries(const char* path) {
  std::set<std::string> libraries;
  const std::string command = std::string("ldd '") + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return libraries;
  char line[1024];
  while (fgets(line, sizeof(line), pipe) != nullptr) {
    std::string text(line);
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) continue;
    const size_t end = text.find_first_of(" \t\n", begin);
    std::string name = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    const size_t slash = name.rfind('/');
    libraries.insert(slash == std::string::npos ? name : name.substr(slash + 1));
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return libraries;
}

TEST(VSTModuleTest, LoadsNoNetworkOrAuthenticationLibrary) {
  // URL transfer, HTTP/2, SSH, TLS and crypto, Kerberos and GSS-API,
  // directory access, SASL, DNS, international domain names, public
  // suffixes, RTMP.
  const char* const kForbidden[] = {"libcurl",  "libnghttp", "libssh",    "libgnutls", "libssl",
                                    "libcrypto", "libnettle", "libhogweed", "libgssapi", "libkrb5",
                                    "libk5crypto", "libcom_err", "libldap", "liblber",
                                    "libsasl2", "libresolv", "libidn2", "libpsl", "librtmp"};
  for (const char* path : {VEXLO_TEST_EDITION_MODULE, VEXLO_SYNTH_MODULE, VEXLO_EFFECT_MODULE}) {
    const std::set<std::string> libraries = LoadedLibraries(path);
    EXPECT_TRUE(libraries.count("libc.so.6") == 1) << path << ": ldd listed no C library";
    for (const std::string& library : libraries)
      for (const char* prefix : kForbidden)
        EXPECT_NE(library.rfind(prefix, 0), 0u) << path << " loads " << library;
  }
}

struct CDeliverable {
  const char* path;
  int32_t inputs;
  int32_t outputs;
  int32_t uniqueID;
  bool synth;
  const char* name;
  intptr_t category;
};

TEST(VSTModuleTest, DeliverablesAsTheHostSeesThem) {
  const CDeliverable deliverables[] = {
      {VEXLO_SYNTH_MODULE, 8, 16, 0x66633030, true, "QX Braidmont Synth", 2},
      {VEXLO_EFFECT_MODULE, 9, 8, 0x316B6831, false, "QX Braidmont", 0}};
  for (const CDeliverable& deliverable : deliverables) {
    SCOPED_TRACE(deliverable.path);
    void* module = dlopen(deliverable.path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    CTestHost host;
    auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    VST2::AEffect* effect = entry(&CTestHost::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->numInputs, deliverable.inputs);
    EXPECT_EQ(effect->numOutputs, deliverable.outputs);
    EXPECT_EQ(effect->uniqueID, deliverable.uniqueID);
    EXPECT_EQ((effect->flags & VST2::effFlagsIsSynth) != 0, deliverable.synth);
    EXPECT_TRUE(effect->flags & VST2::effFlagsCanReplacing);
    EXPECT_TRUE(effect->flags & VST2::effFlagsProgramChunks);
    EXPECT_TRUE(effect->flags & VST2::effFlagsHasEditor);  // the editions come with an interface
    EXPECT_EQ(effect->numPrograms, 1);
    EXPECT_EQ(DispatchText(effect, VST2::effGetEffectName), deliverable.name);
    EXPECT_EQ(Dispatch(effect, VST2::effGetPlugCategory), deliverable.category);
    EXPECT_EQ(Dispatch(effect, VST2::effGetVendorVersion), 1740);
    Start(effect);
    CHostBuffers buffers(effect, 256);
    buffers.in[0][0] = 0.5f;
    buffers.Process(effect, 256);
    Close(effect);
    EXPECT_EQ(dlclose(module), 0);
  }
}

TEST(VSTModuleTest, BothEntriesMakeEffectsAndTheModuleUnloadsClean) {
  const int threadsBefore = ThreadCount();
  void* module = dlopen(VEXLO_TEST_EDITION_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  CTestHost host;
  for (const char* name : {"VSTPluginMain", "main"}) {
    auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, name));
    ASSERT_NE(entry, nullptr) << name;
    VST2::AEffect* effect = entry(&CTestHost::Callback);
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_EQ(effect->magic, VST2::kEffectMagic);
    Start(effect);
    CHostBuffers buffers(effect, 64);
    buffers.Process(effect, 64);
    Close(effect);
  }
  // Every thread the instances started ends with them. A thread that has
  // ended may stay listed until the kernel reaps it, which took a moment once
  // on a loaded machine: it gets a second to go before the module unloads.
  for (int waited = 0; ThreadCount() != threadsBefore && waited < 1000; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ThreadCount(), threadsBefore) << ThreadNames();
  EXPECT_EQ(dlclose(module), 0);
}

double ProcessCPUMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec); };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A loaded instance that processes nothing, its editor closed, costs the
// host's process next to no CPU time: its threads sleep, where they used to
// wake every 50 ms, and so do the hosted plug-ins' timers.
TEST(VSTModuleTest, AnIdleInstanceSleeps) {
  for (const int reverbs : {0, 8}) {
    SCOPED_TRACE(reverbs);
    void* module = dlopen(VEXLO_SYNTH_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    CTestHost host;
    auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    VST2::AEffect* effect = entry(&CTestHost::Callback);
    ASSERT_NE(effect, nullptr);
    std::vector<VSTRender::SlotPlugin> slots;
    for (int s = 0; s < reverbs; ++s) slots.push_back({s, "/usr/lib/vst/MaFreeverb-vst.so"});
    if (!slots.empty()) {
      std::string chunk = VSTRender::MakeChunk(effect, slots);
      ASSERT_EQ(Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()), 1);
    }
    Start(effect, 48000.0f, 256);
    CHostBuffers buffers(effect, 256);
    for (int block = 0; block < 16; ++block) buffers.Process(effect, 256);
    // The idle timer takes over 1.5 s after the last block.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const double before = ProcessCPUMilliseconds();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_LT(ProcessCPUMilliseconds() - before, 10.0);
    // Blocks after the sleep still run.
    buffers.Process(effect, 256);
    Close(effect);
    EXPECT_EQ(dlclose(module), 0);
  }
}

}  // namespace
}  // namespace VSTPluginTesting
