// The built instrument as a host meets it, beside the same work done
// without it:
//
// - the grid: the module loaded through its VST 2 entry, with the channel
//   counts its record announces, at 48 kHz in blocks of 256 samples, against
//   the same hosted plug-ins loaded and chained directly, with the grid's
//   arithmetic where it sums branches; both are fed the same input and their
//   outputs are compared bit for bit before timing. Each round runs both
//   interleaved, a few blocks of one and then of the other (thread CPU
//   time); the ratio is the median over 15 rounds;
// - loading: dlopen and the first instance up to "mains on", in fresh
//   processes (median of 15);
// - state: a cold effSetChunk of 64 MaFreeverb slots, in fresh processes,
//   and the memory each slot takes beyond 64 instances created directly;
// - an idle instance: CPU time over 5 s without blocks, editor closed.
//
//   PluginHostBenchmark <instrument module.so> [case name part]
//
// Benchmarks never run as tests; `make bench` runs this one.

#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Core/NumberText.h"
#include "tools/VSTRender/RenderChunk.h"

// POSIX leaves this declaration to the program. RunChild passes it on, so that the children run in
// the same environment as the parent.
extern char** environ;

namespace {

namespace VST2 = Platform::VST2;

constexpr float kSampleRate = 48000.0f;
constexpr int kBlock = 256;
// An odd count, so the median is the value of a real round and not the mean of two.
constexpr int kRounds = 15;
// Blocks of one side before the other takes its turn, and turns per round.
constexpr int kBlocksPerTurn = 8;
// 12 turns of 8 blocks make 96 blocks per side and round, or 24576 samples: about half a second of
// audio.
constexpr int kTurnsPerRound = 12;
constexpr const char* kReverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kEqualizer = "/usr/lib/vst/3BandEQ-vst.so";

// The grid's parameters (indices among the DSP object's own).
constexpr int kColumns = 0;
constexpr int kRows = 1;
constexpr int kLevelMeters = 5;
// The first of eight consecutive parameters, one per row: ParamsOf adds the row number to it.
constexpr int kPower = 7;

// The host's side of the conversation: version 2.4, the sample rate and the block size, and 0 for
// every other question. The effect argument is not used, since a plug-in may call this from its
// entry function, before its effect exists.
intptr_t HostCallback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode) {
    case VST2::audioMasterVersion:
        return 2400;
    case VST2::audioMasterGetSampleRate:
        return static_cast<intptr_t>(kSampleRate);
    case VST2::audioMasterGetBlockSize:
        return kBlock;
    default:
        return 0;
    }
}

intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// CPU time of the calling thread alone: time spent preempted does not count, and neither does work
// done on other threads.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Elapsed time on a clock that setting the system time does not move. It includes waits, such as
// those for the disk while a module loads.
double WallMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// User and system time of all the process's threads together, which is what ChildIdle needs to see
// work done in the background.
double ProcessCPUMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec); };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages; with 4096-byte pages each counts as
    // 4 KB. If the file can't be read the result is 0.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Takes a copy, because sorting would reorder the caller's samples. An even count gives the mean
// of the two middle values, an empty list 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The format must take exactly one double, and the text must fit into 64 bytes with its final
// zero.
std::string Number(const char* format, double value)
{
    char text[64];
    Vexlo::Core::NumberText::Format(text, sizeof text, format, value);
    return text;
}

// A loaded module and one effect of it.
class Effect
{
public:
    // Any failure on the way leaves effect_ null, so callers must check IsValid before they start
    // the effect, set a chunk or process. The sample rate and block size are announced before
    // "mains on", since a plug-in may allocate its buffers for them there.
    Effect(const char* path, bool start)
    {
        // RTLD_NOW resolves all symbols here, so that the loading time includes them and no block
        // pays for them later. RTLD_LOCAL keeps the module's symbols from being used to resolve
        // those of modules loaded afterwards.
        module_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (module_ == nullptr)
            return;
        // Older plug-ins export their entry only as "main".
        void* symbol = dlsym(module_, "VSTPluginMain");
        if (symbol == nullptr)
            symbol = dlsym(module_, "main");
        auto entry = reinterpret_cast<VST2::EntryFunction>(symbol);
        effect_ = entry != nullptr ? entry(&HostCallback) : nullptr;
        if (effect_ == nullptr)
            return;
        Dispatch(effect_, VST2::effOpen);
        Dispatch(effect_, VST2::effSetSampleRate, 0, 0, nullptr, kSampleRate);
        Dispatch(effect_, VST2::effSetBlockSize, 0, kBlock);
        if (start)
            Start();
    }
    ~Effect()
    {
        if (effect_ != nullptr) {
            // Mains go off before the close, and only if they were on.
            Stop();
            Dispatch(effect_, VST2::effClose);
        }
        // The module stays loaded: other effects of it may live on, and
        // unloading is not what is measured.
    }
    // A copy would close the same effect a second time.
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    bool IsValid() const { return effect_ != nullptr; }
    VST2::AEffect* Get() const { return effect_; }
    // The flag makes a second call do nothing, so the plug-in gets one effMainsChanged for each
    // real change. The effect must be valid.
    void Start()
    {
        if (!started_)
            Dispatch(effect_, VST2::effMainsChanged, 0, 1);
        started_ = true;
    }
    void Stop()
    {
        if (started_)
            Dispatch(effect_, VST2::effMainsChanged, 0, 0);
        started_ = false;
    }
    // Index 0 means the whole bank rather than one program. True only if the plug-in answers 1; an
    // empty chunk fails without being sent. The cast is needed because the dispatcher takes a
    // plain void pointer.
    bool SetChunk(const std::string& chunk)
    {
        return !chunk.empty() &&
               Dispatch(effect_, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                        const_cast<char*>(chunk.data())) == 1;
    }
    // The same buffers may be passed as input and output: DirectChain does so for every plug-in
    // after the first of a chain.
    void Process(float** in, float** out, int samples) { effect_->processReplacing(effect_, in, out, samples); }

private:
    void* module_ = nullptr;
    VST2::AEffect* effect_ = nullptr;
    bool started_ = false;
};

// Sample buffers with the pointer array that VST 2 wants. The pointers refer to the vectors in
// data, so those must not be resized once the constructor has run. All samples start at zero.
struct Channels
{
    Channels(int count, int samples) : data(static_cast<size_t>(count), std::vector<float>(static_cast<size_t>(samples)))
    {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    float** Pointers() { return pointers.data(); }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

// A signal on every input channel that differs from block to block.
void FillInput(Channels& in, int block)
{
    // The seed depends on the block number alone, so a given block has the same input in every
    // run.
    uint32_t seed = 12345u + static_cast<uint32_t>(block) * 7919u;
    for (size_t c = 0; c < in.data.size(); ++c)
        for (int s = 0; s < kBlock; ++s) {
            // Wraps modulo 2^32 by design. The seed carries on from channel to channel, so each
            // gets its own noise.
            seed = seed * 1664525u + 1013904223u;
            // Channel 0 carries 220 Hz, channel 1 carries 440 Hz, and so on. The phase comes from
            // the absolute sample number, so the sine runs on smoothly: sample 0 of block 1 is
            // sample 256.
            const double phase = 2.0 * M_PI * 220.0 * (c + 1) * (block * kBlock + s) / kSampleRate;
            // The upper 24 bits fit a float exactly; divided by 2^24 and shifted they lie from
            // -0.5 to just under 0.5. With the sine the peak stays within 0.2 + 0.025 = 0.225.
            const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            in.data[c][static_cast<size_t>(s)] = 0.2f * static_cast<float>(std::sin(phase)) + 0.05f * noise;
        }
}

// The layouts the grid is measured with, and the same plug-ins chained
// directly.
enum class Layout { kOneSlot, kOneRow, kWholeGrid };

struct Case
{
    const char* name;
    const char* plugin;
    Layout layout;
    bool meters;
    // The ratio the grid should reach, 0 when none is set.
    double goal;
};

constexpr Case kCases[] = {
    {"8 MaFreeverb, meters on", kReverb, Layout::kOneRow, true, 1.05},
    {"8 MaFreeverb, meters off", kReverb, Layout::kOneRow, false, 0.0},
    {"1 MaFreeverb, meters on", kReverb, Layout::kOneSlot, true, 1.3},
    {"1 MaFreeverb, meters off", kReverb, Layout::kOneSlot, false, 0.0},
    {"64 MaFreeverb, meters on", kReverb, Layout::kWholeGrid, true, 1.05},
    {"64 MaFreeverb, meters off", kReverb, Layout::kWholeGrid, false, 0.0},
    {"8 3BandEQ, meters off", kEqualizer, Layout::kOneRow, false, 1.3},
    {"64 3BandEQ, meters off", kEqualizer, Layout::kWholeGrid, false, 0.0},
};

// Slots are numbered down the columns, 8 * column + row, so the first row is every eighth slot: 0,
// 8, 16 up to 56. The order is also the one in which DirectChain keeps its effects.
std::vector<int> SlotsOf(Layout layout)
{
    std::vector<int> slots;
    if (layout == Layout::kOneSlot)
        slots = {0};
    else if (layout == Layout::kOneRow)
        slots = {0, 8, 16, 24, 32, 40, 48, 56};
    else
        for (int s = 0; s < 64; ++s)
            slots.push_back(s);
    return slots;
}

// The parameters that give the grid the shape SlotsOf fills. A single slot needs only the meter
// switch; one row sets 8 x 1 and its power, the whole grid 8 x 8 and the power of all eight rows,
// parameters 7 to 14.
std::vector<VSTRender::GridParam> ParamsOf(const Case& c)
{
    std::vector<VSTRender::GridParam> params{{kLevelMeters, c.meters ? 1.0 : 0.0}};
    if (c.layout == Layout::kOneRow) {
        params.push_back({kColumns, 8.0});
        params.push_back({kRows, 1.0});
        params.push_back({kPower, 1.0});
    } else if (c.layout == Layout::kWholeGrid) {
        params.push_back({kColumns, 8.0});
        params.push_back({kRows, 8.0});
        for (int r = 0; r < 8; ++r)
            params.push_back({kPower + r, 1.0});
    }
    return params;
}

// The plug-ins of a layout without the grid, with the grid's own order of
// work: the input column in series, each branch from its result through the
// middle columns, the branches summed in row order and averaged, the output
// column in series; in place wherever the grid works in place.
class DirectChain
{
public:
    DirectChain(const Case& c) : layout_(c.layout), row_(2, kBlock), sum_(2, kBlock)
    {
        for (size_t i = 0; i < SlotsOf(c.layout).size(); ++i) {
            effects_.push_back(std::make_unique<Effect>(c.plugin, true));
            // The work buffers hold two channels, so a plug-in with more outputs is refused. One
            // failure drops all the effects, so IsValid never reports a partial chain.
            if (!effects_.back()->IsValid() || effects_.back()->Get()->numOutputs > 2) {
                effects_.clear();
                return;
            }
        }
        channels_ = effects_.front()->Get()->numOutputs;
    }
    bool IsValid() const { return !effects_.empty(); }
    // The channels the plug-ins give (the grid spreads a mono one).
    int ChannelCount() const { return channels_; }

    void Process(Channels& in, Channels& out)
    {
        // A row is a plain series: the first plug-in reads the input, each later one works in
        // place on the output. With one slot the loop does not run at all.
        if (layout_ != Layout::kWholeGrid) {
            effects_[0]->Process(in.Pointers(), out.Pointers(), kBlock);
            for (size_t i = 1; i < effects_.size(); ++i)
                effects_[i]->Process(out.Pointers(), out.Pointers(), kBlock);
            return;
        }
        // Slot s = 8 * column + row.
        auto slot = [this](int column, int row) { return effects_[static_cast<size_t>(8 * column + row)].get(); };
        slot(0, 0)->Process(in.Pointers(), out.Pointers(), kBlock);
        for (int r = 1; r < 8; ++r)
            slot(0, r)->Process(out.Pointers(), out.Pointers(), kBlock);
        // Each branch starts from a copy of the first column's result, because out must stay
        // unchanged until all eight rows have read it.
        for (int r = 0; r < 8; ++r) {
            for (int ch = 0; ch < channels_; ++ch)
                std::memcpy(row_.pointers[ch], out.pointers[ch], kBlock * sizeof(float));
            for (int c = 1; c <= 6; ++c)
                slot(c, r)->Process(row_.Pointers(), row_.Pointers(), kBlock);
            // The first row is assigned, not added to zero: 0.0f + -0.0f gives 0.0f, which would
            // already differ in its bits. The row order matters too, since float sums round
            // differently in another order.
            for (int ch = 0; ch < channels_; ++ch)
                for (int s = 0; s < kBlock; ++s)
                    sum_.data[ch][s] = r == 0 ? row_.data[ch][s] : sum_.data[ch][s] + row_.data[ch][s];
        }
        // 0.125 is the average over eight rows. As a power of two it only lowers the exponent, so
        // it adds no rounding to normal values.
        for (int ch = 0; ch < channels_; ++ch)
            for (int s = 0; s < kBlock; ++s)
                out.data[ch][s] = sum_.data[ch][s] * 0.125f;
        for (int r = 0; r < 8; ++r)
            slot(7, r)->Process(out.Pointers(), out.Pointers(), kBlock);
    }

private:
    Layout layout_;
    std::vector<std::unique_ptr<Effect>> effects_;
    int channels_ = 0;
    Channels row_;
    Channels sum_;
};

// Stricter than comparing values: 0.0 and -0.0 count as different, while NaNs with equal bits
// count as the same. Both vectors must hold at least a block.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return std::memcmp(a.data(), b.data(), kBlock * sizeof(float)) == 0;
}

// The ratio is the median of the rounds' own ratios, so it need not equal the quotient of the two
// median times. ran is set only at the very end, so every early return reads as a case that did
// not run.
struct Measured
{
    double directMicroseconds = 0.0;
    double gridMicroseconds = 0.0;
    double ratio = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
    bool identical = false;
    std::string firstDifference;
    bool ran = false;
};

Measured MeasureCase(const char* module, const Case& c)
{
    Measured result;
    // Not started yet: the chunk with the plug-ins and the layout goes in first, and the mains
    // come on after it.
    Effect grid(module, false);
    DirectChain direct(c);
    if (!grid.IsValid() || !direct.IsValid())
        return result;
    std::vector<VSTRender::SlotPlugin> plugins;
    for (int s : SlotsOf(c.layout))
        plugins.push_back({s, c.plugin});
    if (!grid.SetChunk(VSTRender::MakeChunk(grid.Get(), plugins, ParamsOf(c))))
        return result;
    grid.Start();
    Channels in(grid.Get()->numInputs, kBlock);
    Channels gridOut(grid.Get()->numOutputs, kBlock);
    // Two channels are enough, as DirectChain accepts no plug-in with more outputs.
    Channels directOut(2, kBlock);

    // Both must give the same samples from the first block on.
    result.identical = true;
    // After a difference the comparison stops, which keeps the first one, but both sides go on
    // processing all 64 blocks. They therefore enter the timing with the same history, and warmed
    // up.
    for (int block = 0; block < 64; ++block) {
        FillInput(in, block);
        direct.Process(in, directOut);
        grid.Process(in.Pointers(), gridOut.Pointers(), kBlock);
        for (int ch = 0; ch < direct.ChannelCount() && result.identical; ++ch)
            if (!SameBits(directOut.data[ch], gridOut.data[ch])) {
                result.identical = false;
                result.firstDifference = "block " + Number("%.0f", block) + ", channel " + Number("%.0f", ch);
            }
    }

    std::vector<double> ratios, directTimes, gridTimes;
    for (int round = 0; round < kRounds; ++round) {
        double directSeconds = 0.0, gridSeconds = 0.0;
        // Short alternating turns let a change of clock speed or a busy machine fall on both sides
        // about equally. Both replay the last compared block, so generating input is not part of
        // the time.
        for (int turn = 0; turn < kTurnsPerRound; ++turn) {
            const double t0 = ThreadSeconds();
            for (int b = 0; b < kBlocksPerTurn; ++b)
                direct.Process(in, directOut);
            // One reading ends the direct turn and begins the grid's.
            const double t1 = ThreadSeconds();
            for (int b = 0; b < kBlocksPerTurn; ++b)
                grid.Process(in.Pointers(), gridOut.Pointers(), kBlock);
            const double t2 = ThreadSeconds();
            directSeconds += t1 - t0;
            gridSeconds += t2 - t1;
        }
        // 96 blocks, so 0.0096 s in a round come to 100 microseconds per block.
        const double blocks = kBlocksPerTurn * kTurnsPerRound;
        directTimes.push_back(1e6 * directSeconds / blocks);
        gridTimes.push_back(1e6 * gridSeconds / blocks);
        ratios.push_back(directSeconds > 0.0 ? gridSeconds / directSeconds : 0.0);
    }
    result.directMicroseconds = Median(directTimes);
    result.gridMicroseconds = Median(gridTimes);
    result.ratio = Median(ratios);
    result.lowest = *std::min_element(ratios.begin(), ratios.end());
    result.highest = *std::max_element(ratios.begin(), ratios.end());
    result.ran = true;
    return result;
}

// --- Fresh processes ---------------------------------------------------------

std::string SelfPath()
{
    char path[4096];
    // readlink writes no final zero, so one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    path[length] = 0;
    return path;
}

// Runs this program again with the arguments; its standard output.
std::string RunChild(const std::vector<std::string>& arguments)
{
    // Any failure gives an empty or short output instead of an error, so callers check how many
    // numbers came back.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes standard output, and the read end, which only the
    // parent uses, is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string self = SelfPath();
    // The array only points into self and arguments, which both outlive the spawn. posix_spawn
    // finds the end of the list by the null pointer added last.
    std::vector<char*> argv{const_cast<char*>(self.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end: as long as it is open, read never reports the end
    // of the output and the loop below would hang.
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    // Reads to the end before waiting for the child. The other way round, a child that filled the
    // pipe would block while the parent waited for it.
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (spawned == 0) {
        int status = 0;
        // Reaps the child so that no zombie stays behind. The status is not looked at: a failed
        // child shows by its missing or negative numbers.
        waitpid(child, &status, 0);
    }
    return output;
}

// Picks every number out of the text and steps over whatever does not parse, one character at a
// time: "12.5 ms -1" gives 12.5 and -1.
std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    const char* cursor = text.c_str();
    while (*cursor != 0) {
        char* end = nullptr;
        const double value = Vexlo::Core::NumberText::ParseDouble(cursor, &end);
        if (end == cursor) {
            ++cursor;
            continue;
        }
        numbers.push_back(value);
        cursor = end;
    }
    return numbers;
}

void PrintNumbers(std::initializer_list<double> values)
{
    std::string line;
    for (double value : values)
        line += Number("%.6f ", value);
    std::printf("%s\n", line.c_str());
}

// dlopen up to "mains on": milliseconds.
int ChildLoad(const char* module)
{
    const double start = WallMilliseconds();
    Effect effect(module, true);
    const double loaded = WallMilliseconds();
    // -1 marks a module that did not load; the parent leaves negative times out of the median.
    PrintNumbers({effect.IsValid() ? loaded - start : -1.0});
    return 0;
}

// A cold effSetChunk of 64 reverbs: milliseconds, page faults and resident
// kilobytes it added.
int ChildChunk(const char* module)
{
    Effect effect(module, false);
    if (!effect.IsValid())
        return 1;
    std::vector<VSTRender::SlotPlugin> plugins;
    for (int s = 0; s < 64; ++s)
        plugins.push_back({s, kReverb});
    // The chunk is built and the mains are on before any reading is taken, so that only
    // effSetChunk itself lies between them.
    const std::string chunk = VSTRender::MakeChunk(effect.Get(), plugins);
    effect.Start();
    rusage before{}, after{};
    // Resident memory is read before the first fault count and, at the end, after the second, so
    // the page faults of reading statm are not counted.
    const long resident = ResidentKilobytes();
    getrusage(RUSAGE_SELF, &before);
    const double start = WallMilliseconds();
    const bool set = effect.SetChunk(chunk);
    const double done = WallMilliseconds();
    getrusage(RUSAGE_SELF, &after);
    PrintNumbers({set ? done - start : -1.0, static_cast<double>(after.ru_minflt - before.ru_minflt),
                  static_cast<double>(ResidentKilobytes() - resident)});
    return 0;
}

// The same 64 reverbs created directly and started, as the grid sets them
// up: milliseconds and resident kilobytes.
int ChildDirectReverbs()
{
    const long resident = ResidentKilobytes();
    const double start = WallMilliseconds();
    // The vector keeps all 64 instances alive until the memory has been read again.
    std::vector<std::unique_ptr<Effect>> effects;
    for (int s = 0; s < 64; ++s)
        effects.push_back(std::make_unique<Effect>(kReverb, true));
    const double done = WallMilliseconds();
    PrintNumbers({done - start, static_cast<double>(ResidentKilobytes() - resident)});
    return 0;
}

// An instance that ran a few blocks, then 5 s without any: the process's CPU
// milliseconds over those 5 s.
int ChildIdle(const char* module)
{
    Effect effect(module, true);
    if (!effect.IsValid())
        return 1;
    Channels in(effect.Get()->numInputs, kBlock), out(effect.Get()->numOutputs, kBlock);
    // 16 blocks are 4096 samples, about 85 ms of audio, so the instance has really processed
    // before it is left idle.
    for (int block = 0; block < 16; ++block) {
        FillInput(in, block);
        effect.Process(in.Pointers(), out.Pointers(), kBlock);
    }
    const double before = ProcessCPUMilliseconds();
    // This thread uses next to no CPU while it sleeps, so what the process spends in these 5 s
    // comes from other threads.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    PrintNumbers({ProcessCPUMilliseconds() - before});
    return 0;
}

void Row(const char* what, const std::string& measured, const char* goal)
{
    std::printf("  %-48s %-28s %s\n", what, measured.c_str(), goal);
}

void MeasureInFreshProcesses(const char* module)
{
    std::printf("\nIn fresh processes (medians of %d):\n", kRounds);
    std::vector<double> loads;
    for (int i = 0; i < kRounds; ++i) {
        const std::vector<double> numbers = Numbers(RunChild({"--child-load", module}));
        if (!numbers.empty() && numbers[0] >= 0.0)
            loads.push_back(numbers[0]);
    }
    Row("dlopen to \"mains on\"", Number("%.1f ms", Median(loads)), "goal <= 20 ms");

    std::vector<double> chunkTimes, faults, residents, directTimes, directResidents;
    // Chunk and direct runs alternate, so slow changes of the machine touch both. A run counts
    // only with exactly the expected number of values, which also drops output with stray numbers
    // in it.
    for (int i = 0; i < kRounds; ++i) {
        const std::vector<double> chunk = Numbers(RunChild({"--child-chunk", module}));
        if (chunk.size() == 3 && chunk[0] >= 0.0) {
            chunkTimes.push_back(chunk[0]);
            faults.push_back(chunk[1]);
            residents.push_back(chunk[2]);
        }
        const std::vector<double> plain = Numbers(RunChild({"--child-direct"}));
        if (plain.size() == 2) {
            directTimes.push_back(plain[0]);
            directResidents.push_back(plain[1]);
        }
    }
    Row("cold effSetChunk, 64 MaFreeverb", Number("%.1f ms", Median(chunkTimes)), "goal <= 20 ms");
    Row("  its page faults", Number("%.0f", Median(faults)), "");
    Row("  64 MaFreeverb created directly", Number("%.1f ms", Median(directTimes)), "");
    // What the grid adds per slot: if the chunk took 10240 KB and the direct instances 7680 KB,
    // the remaining 2560 KB over 64 slots are 40 KB each.
    Row("memory per loaded slot beyond the plug-in",
        Number("%.1f KB", (Median(residents) - Median(directResidents)) / 64.0), "goal <= 40 KB");

    // The child reports the CPU time of 5 s, so a fifth of it is the load per second; -1 stands
    // for a child that gave no number.
    const std::vector<double> idle = Numbers(RunChild({"--child-idle", module}));
    Row("idle instance, CPU per second", Number("%.2f ms/s", idle.empty() ? -1.0 : idle[0] / 5.0),
        "goal <= 1 ms/s");
}

} // namespace

int main(int argc, char** argv)
{
    // RunChild starts this same program with these switches. They are tested first, as they would
    // otherwise be taken for a module path.
    if (argc >= 2 && std::strcmp(argv[1], "--child-direct") == 0)
        return ChildDirectReverbs();
    if (argc >= 3 && std::strcmp(argv[1], "--child-load") == 0)
        return ChildLoad(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--child-chunk") == 0)
        return ChildChunk(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--child-idle") == 0)
        return ChildIdle(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <instrument module.so> [case name part]\n", argv[0]);
        return 2;
    }
    const char* module = argv[1];
    const char* only = argc >= 3 ? argv[2] : nullptr;
    std::printf("The grid through the module's VST 2 entry, %.0f Hz, %d-sample blocks, against the same\n"
                "plug-ins chained directly (thread CPU time, medians of %d interleaved rounds):\n\n",
                static_cast<double>(kSampleRate), kBlock, kRounds);
    std::printf("  %-28s %11s %11s %7s %15s %9s %s\n", "case", "direct us", "grid us", "ratio", "rounds", "outputs",
                "goal");
    for (const Case& c : kCases) {
        // The filter is a plain, case-sensitive search in the name: "64" picks the three
        // whole-grid cases.
        if (only != nullptr && std::strstr(c.name, only) == nullptr)
            continue;
        const Measured m = MeasureCase(module, c);
        if (!m.ran) {
            std::printf("  %-28s does not run (plug-in or module missing)\n", c.name);
            continue;
        }
        // Goals are only printed beside the result, nothing enforces them; a goal of 0 leaves the
        // column empty.
        const std::string goal = c.goal > 0.0 ? Number("<= %.2fx", c.goal) : std::string();
        std::printf("  %-28s %11.1f %11.1f %6.3fx %7.3f-%.3fx %9s %s\n", c.name, m.directMicroseconds,
                    m.gridMicroseconds, m.ratio, m.lowest, m.highest, m.identical ? "same" : "DIFFER", goal.c_str());
        if (!m.identical)
            std::printf("  %-28s first difference: %s\n", "", m.firstDifference.c_str());
        // Shows each row as soon as it is measured, even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    // A case filter asks for the grid's timing alone, so the slow runs in fresh processes are left
    // out.
    if (only == nullptr)
        MeasureInFreshProcesses(module);
    return 0;
}
