/*
 * Exercises undo and redo for a target that writes itself to a stream and reads itself back. The
 * fixture edits a Document and saves states; each restore runs the document's DeSerialize, which
 * logs the names it found, so a test can tell a complete stream from one holding only differences.
 * Later tests use the snapshots directly, and the last one undoes and redoes opaque state that is
 * compared byte for byte. Incremental restoring relies on readers leaving a member alone when its
 * name is missing, a rule kept here by ReadMember and the DeSerialize methods.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "TestSupport/FnSerializable.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace {

using Vexlo::Serialization::CDataBuffer;
using Vexlo::Serialization::CIncrementalHistoryManager;
using Vexlo::Serialization::CIncrementalMemDataObject;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::ISerialize;
using Vexlo::Serialization::ISerializable;
using Vexlo::Serialization::IWriteDataStream;

// Notes what a DeSerialize was handed: the names it found and whether the
// stream declared itself incremental.
struct ReadLog {
  std::set<std::string> found;
  bool incremental = false;
  int calls = 0;
};

// Keeps the value when it is missing from an incremental stream, takes the
// default when it is missing from a complete one.
template <class T, class Read>
bool ReadMember(const IReadDataStream& stream, const char* name, T& member, T fallback, ReadLog& log, Read read) {
  // Reads into a copy, so a read that fails after touching its argument cannot disturb the member.
  T value = member;
  if (read(stream, name, value)) {
    member = value;
    log.found.insert(name);
    return true;
  }
  if (!stream.IsIncremental()) member = fallback;
  return false;
}

// The fallback is 0 rather than the member's initial value, so a loss from a complete stream
// shows: a missing cutoff comes back as 0, not 100.
bool ReadIntMember(const IReadDataStream& stream, const char* name, int32_t& member, ReadLog& log) {
  return ReadMember(stream, name, member, 0, log,
                    [](const IReadDataStream& s, const char* n, int32_t& v) { return s.ReadInt(n, v); });
}

struct Filter : ISerializable {
  int32_t cutoff = 100;
  int32_t q = 1;
  mutable ReadLog log;

  bool Serialize(IWriteDataStream& stream) const override {
    return stream.WriteInt("cutoff", cutoff) && stream.WriteInt("q", q);
  }
  bool DeSerialize(const IReadDataStream& stream) override {
    // Started afresh on each read, so the log describes the latest one only.
    log = {};
    log.incremental = stream.IsIncremental();
    bool ok = ReadIntMember(stream, "cutoff", cutoff, log);
    ok = ReadIntMember(stream, "q", q, log) && ok;
    // Missing names are normal in an incremental stream and count as failure only in a complete
    // one.
    return ok || stream.IsIncremental();
  }
  bool operator==(const Filter& other) const { return cutoff == other.cutoff && q == other.q; }
};

// The edited document: plain values and one nested object.
struct Document : ISerializable {
  int32_t gain = 1;
  double mix = 0.5;
  std::string name = "init";
  Filter filter;
  // When false, the name is not written at all, which differs from writing an empty one.
  bool writeName = true;
  // Makes Serialize report failure after the values have been written, so a capture fails with its
  // snapshot already filled.
  bool failWrites = false;
  // Lets DeSerialize ask whether a restore is running. Assigning a fresh Document resets it to
  // null, so tests that do so must set it again.
  const CIncrementalHistoryManager* history = nullptr;
  mutable bool restoringSeen = false;
  mutable ReadLog log;

  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteInt("gain", gain);
    // The write stands to the left of ok, so it takes place even after an earlier one failed. The
    // other writes and the reads follow the same pattern.
    ok = stream.WriteDouble("mix", mix) && ok;
    if (writeName) ok = stream.WriteString("name", name.c_str()) && ok;
    ok = stream.WriteObject("filter", filter) && ok;
    return ok && !failWrites;
  }
  bool DeSerialize(const IReadDataStream& stream) override {
    log = {};
    log.incremental = stream.IsIncremental();
    ++log.calls;
    if (history != nullptr) restoringSeen = history->IsRestoring();
    bool ok = ReadIntMember(stream, "gain", gain, log);
    ok = ReadMember(stream, "mix", mix, 0.0, log,
                    [](const IReadDataStream& s, const char* n, double& v) { return s.ReadDouble(n, v); }) &&
         ok;
    // ReadString hands over a buffer that is freed below with delete[], which accepts null as
    // well. A stored null text is read successfully and becomes an empty name.
    char* text = nullptr;
    if (stream.ReadString("name", text)) {
      name = text != nullptr ? text : "";
      log.found.insert("name");
    } else {
      ok = false;
      if (!stream.IsIncremental()) name.clear();
    }
    delete[] text;
    // The filter is read in place, so with an incremental stream that holds only cutoff it keeps
    // its own q.
    if (stream.ReadObject("filter", filter)) log.found.insert("filter");
    else ok = false;
    return ok || stream.IsIncremental();
  }
  // Flags, logs and the history pointer stay out, so a restored document can equal a copy made
  // before the restore.
  bool operator==(const Document& other) const {
    return gain == other.gain && mix == other.mix && name == other.name && filter == other.filter;
  }
};

class Counter : public Vexlo::Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

class UndoHistory : public ::testing::Test {
 protected:
  UndoHistory() {
    document.history = &history;
    history.GetUndoChangedEvent().AddListener(undoEvents);
    history.GetRedoChangedEvent().AddListener(redoEvents);
    history.GetStateSavedEvent().AddListener(savedEvents);
  }

  // Edits the document and records the result as a new state.
  void Edit(int32_t gain, int32_t cutoff) {
    document.gain = gain;
    document.filter.cutoff = cutoff;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(history.SaveState());
  }

  Document document;
  Counter undoEvents;
  Counter redoEvents;
  Counter savedEvents;
  // Declared last, so it is built after the document it points to and destroyed before the
  // counters that listen to it. That is why no listener has to be removed.
  CIncrementalHistoryManager history{&document};
};

TEST_F(UndoHistory, UnchangedSaveRecordsNothing) {
  // The first save records the starting state, but nothing older exists to go back to. The second
  // finds no difference and still returns true.
  EXPECT_TRUE(history.SaveState());
  EXPECT_TRUE(history.SaveState());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 1);

  // A value the document stops writing is not a change either.
  document.writeName = false;
  EXPECT_TRUE(history.SaveState());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 1);

  document.filter.q = 2;  // a change deep inside the nested object counts
  EXPECT_TRUE(history.SaveState());
  EXPECT_TRUE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 2);
  // The event follows a change in whether undo is possible: the second recorded state raised it
  // once, the first did not.
  EXPECT_EQ(undoEvents.count, 1);
  EXPECT_EQ(redoEvents.count, 0);
}

TEST_F(UndoHistory, IncrementalRestoreHandsOnlyTheDifferences) {
  history.SetIncremental(true);
  const Document a = document;
  history.SaveState();
  Edit(2, 200);
  const Document b = document;

  history.Undo();
  EXPECT_EQ(document, a);
  EXPECT_TRUE(document.log.incremental);
  // Gain went from 1 to 2 and cutoff from 100 to 200, so mix, name and q are absent from the
  // streams. The document equals a only because it kept those values itself.
  EXPECT_EQ(document.log.found, (std::set<std::string>{"gain", "filter"}));
  EXPECT_TRUE(document.filter.log.incremental);
  EXPECT_EQ(document.filter.log.found, std::set<std::string>{"cutoff"});
  EXPECT_TRUE(history.CanRedo());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(redoEvents.count, 1);
  EXPECT_EQ(undoEvents.count, 2);  // became possible, then impossible

  history.Redo();
  EXPECT_EQ(document, b);
  EXPECT_EQ(document.log.found, (std::set<std::string>{"gain", "filter"}));
  EXPECT_FALSE(history.CanRedo());
  // One event came when the undo made redo possible, the other now that the redo has used it up.
  EXPECT_EQ(redoEvents.count, 2);
}

TEST_F(UndoHistory, CompleteRestoreWhenIncrementalIsOff) {
  const Document a = document;
  history.SaveState();
  Edit(2, 200);

  history.Undo();
  EXPECT_EQ(document, a);
  EXPECT_FALSE(document.log.incremental);
  // Two values changed, yet the whole document arrives, and the nested filter is read as a
  // complete stream too.
  EXPECT_EQ(document.log.found, (std::set<std::string>{"gain", "mix", "name", "filter"}));
  EXPECT_FALSE(document.filter.log.incremental);
  EXPECT_EQ(document.filter.log.found, (std::set<std::string>{"cutoff", "q"}));
}

TEST_F(UndoHistory, UndoThenRedoReturnsTheSameDocument) {
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental ? "incremental" : "complete");
    // Both modes share one fixture, so the states of the previous round have to go first.
    history.Clear();
    history.SetIncremental(incremental);
    document = Document();
    document.history = &history;
    history.SaveState();
    const Document first = document;
    Edit(2, 200);
    document.name = "second";
    document.mix = 0.25;
    // Edit has already saved a state, so this adds a third and the next Edit a fourth: the first,
    // gain 2, the new name and mix, gain 3. Three undos lead back to the first and three redos to
    // the last.
    ASSERT_TRUE(history.SaveState());
    Edit(3, 300);
    const Document last = document;

    history.Undo();
    history.Undo();
    history.Undo();  // nothing older: no effect
    EXPECT_EQ(document, first);
    history.Redo();
    history.Redo();
    history.Redo();  // nothing newer: no effect
    EXPECT_EQ(document, last);
  }
}

TEST_F(UndoHistory, SaveAfterUndoDiscardsTheRedoStates) {
  history.SaveState();
  Edit(2, 200);
  history.Undo();
  ASSERT_TRUE(history.CanRedo());
  const int redoBefore = redoEvents.count;
  // The new state takes the place of the undone one. The history is now gain 1 then gain 5, so
  // undo gives 1, redo gives 5, and the 2 is gone.
  Edit(5, 500);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(redoEvents.count, redoBefore + 1);
  history.Undo();
  EXPECT_EQ(document.gain, 1);
  history.Redo();
  EXPECT_EQ(document.gain, 5);
}

TEST_F(UndoHistory, LimitKeepsTheNewestStates) {
  // There is room for two states, so the third save drops the oldest and undo ends at gain 2. That
  // state must still restore correctly although its predecessor is gone.
  history.SetMaxStates(2);
  history.SetIncremental(true);
  history.SaveState();
  Edit(2, 200);
  Edit(3, 300);
  EXPECT_TRUE(history.CanUndo());
  history.Undo();
  EXPECT_EQ(document.gain, 2);
  EXPECT_EQ(document.filter.cutoff, 200);
  EXPECT_FALSE(history.CanUndo());
  history.Redo();
  EXPECT_EQ(document.gain, 3);
  EXPECT_EQ(document.filter.cutoff, 300);
}

TEST_F(UndoHistory, LoweredLimitShrinksTheHistoryAtTheNextSave) {
  for (const int32_t limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    history.Clear();
    // Lifts the limit left by the previous round, which would otherwise trim the four saves below.
    history.SetMaxStates(CIncrementalHistoryManager::kNoLimit);
    document = Document();
    document.history = &history;
    history.SaveState();
    Edit(2, 200);
    Edit(3, 300);
    Edit(4, 400);
    history.SetMaxStates(limit);
    const int undoBefore = undoEvents.count;
    Edit(5, 500);
    // Undo stops being possible when only the new state is left.
    EXPECT_EQ(undoEvents.count - undoBefore, limit == 1 ? 1 : 0);
    int undos = 0;
    // The bound of 10 ends the loop even if CanUndo stayed true.
    while (history.CanUndo() && undos < 10) {
      history.Undo();
      ++undos;
    }
    // Five states shrink to the newest ones. With limit 2 these are gains 4 and 5: one undo,
    // ending at 6 - 2 = 4.
    EXPECT_EQ(undos, limit - 1);
    EXPECT_EQ(document.gain, 6 - limit);
  }
}

TEST_F(UndoHistory, NothingHappensWithLimitZeroOrWithoutTarget) {
  // With limit 0 a save reports success but records and announces nothing; Edit depends on that
  // success for its assertion.
  history.SetMaxStates(0);
  history.SaveState();
  Edit(2, 200);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 0);

  CIncrementalHistoryManager orphan;
  // Without a target there is nothing to capture, and that counts as success rather than failure.
  EXPECT_TRUE(orphan.SaveState());
  EXPECT_TRUE(orphan.UpdateCurrentState());
  orphan.Undo();
  orphan.Redo();
  EXPECT_FALSE(orphan.CanUndo());
  EXPECT_FALSE(orphan.CanRedo());
}

TEST_F(UndoHistory, IsRestoringOnlyWhileTheTargetReads) {
  history.SaveState();
  Edit(2, 200);
  EXPECT_FALSE(history.IsRestoring());
  history.Undo();
  // Noted inside DeSerialize, since the flag is already false again when Undo returns.
  EXPECT_TRUE(document.restoringSeen);
  EXPECT_FALSE(history.IsRestoring());
  // Reset so that the redo has to set it itself and cannot pass on the undo's result.
  document.restoringSeen = false;
  history.Redo();
  EXPECT_TRUE(document.restoringSeen);
  EXPECT_FALSE(history.IsRestoring());
}

TEST_F(UndoHistory, FailedCaptureIsReportedAndRecordsNothing) {
  history.SaveState();
  document.gain = 2;
  document.failWrites = true;
  EXPECT_FALSE(history.SaveState());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 1);

  // The current state survives a failed update whole.
  EXPECT_FALSE(history.UpdateCurrentState());
  document.failWrites = false;
  Edit(3, 300);
  // Gain 2 was only part of the failed captures, so the undo from 3 goes straight back to 1.
  history.Undo();
  EXPECT_EQ(document.gain, 1);
  EXPECT_EQ(document.name, "init");
}

TEST_F(UndoHistory, UpdateReplacesTheCurrentState) {
  EXPECT_TRUE(history.UpdateCurrentState());  // no state yet: saves one
  EXPECT_EQ(savedEvents.count, 1);
  // An update rewrites the current state in place: it adds no state and raises no saved event, and
  // the later undo from 8 returns to 7, not 1.
  document.gain = 7;
  EXPECT_TRUE(history.UpdateCurrentState());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(savedEvents.count, 1);
  Edit(8, 800);
  history.Undo();
  EXPECT_EQ(document.gain, 7);
}

TEST_F(UndoHistory, RedoAfterTheLeftStateWasUpdatedRestoresWholeObjects) {
  // Updating the older state replaces its nested snapshot, so the newer
  // one was written against an object that no longer exists.
  history.SetIncremental(true);
  history.SaveState();
  Edit(2, 200);
  const Document b = document;
  history.Undo();
  // This puts q = 9 into the older state. Redo must bring q back to 1, but the newer state
  // originally differed only in gain and cutoff, so replaying just those differences would leave
  // the 9 in place.
  document.filter.q = 9;
  ASSERT_TRUE(history.UpdateCurrentState());
  history.Redo();
  EXPECT_EQ(document, b);
}

TEST_F(UndoHistory, ClearForgetsEveryStateAndNotifies) {
  history.SaveState();
  Edit(2, 200);
  Edit(3, 300);
  // Leaves the middle of three states current, so both undo and redo are possible and Clear has to
  // announce the end of both.
  history.Undo();
  const int undoBefore = undoEvents.count;
  const int redoBefore = redoEvents.count;
  history.Clear();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(undoEvents.count, undoBefore + 1);
  EXPECT_EQ(redoEvents.count, redoBefore + 1);
  // Clear does not touch the document: gain stays at the 2 restored earlier, and this undo finds
  // nothing to restore.
  history.Undo();
  EXPECT_EQ(document.gain, 2);
}

TEST(IncrementalSnapshot, EqualValuesAreSharedWithTheBase) {
  CIncrementalMemDataObject base;
  base.WriteInt("i", 1);
  base.WriteString("s", "text");
  base.WriteData("d", "ab", 2);
  EXPECT_FALSE(base.IsUnchanged());  // no base: everything is new

  CIncrementalMemDataObject same(&base, false, nullptr);
  same.WriteInt("i", 1);
  same.WriteString("s", "text");
  same.WriteData("d", "ab", 2);
  EXPECT_TRUE(same.IsUnchanged());

  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to a plain function pointer.
    bool (*write)(CIncrementalMemDataObject&);
  };
  const Case changes[] = {
      {"other int", [](CIncrementalMemDataObject& s) { return s.WriteInt("i", 2); }},
      {"same number as 64-bit", [](CIncrementalMemDataObject& s) { return s.WriteInt64("i", 1); }},
      {"same number as float", [](CIncrementalMemDataObject& s) { return s.WriteFloat("i", 1.0f); }},
      {"null text", [](CIncrementalMemDataObject& s) { return s.WriteString("s", nullptr); }},
      {"other block", [](CIncrementalMemDataObject& s) { return s.WriteData("d", "ac", 2); }},
      {"new name", [](CIncrementalMemDataObject& s) { return s.WriteBool("b", true); }},
  };
  for (const Case& change : changes) {
    SCOPED_TRACE(change.what);
    // A fresh snapshot over the same base for each case, so no change carries over to the next.
    // Kind counts as well as value: a 64-bit 1 or a float 1 differs from the int 1 in the base.
    CIncrementalMemDataObject next(&base, false, nullptr);
    ASSERT_TRUE(change.write(next));
    EXPECT_FALSE(next.IsUnchanged());
  }

  // Each snapshot reads as a complete state, kinds kept apart.
  int32_t i = 0;
  int64_t l = 0;
  EXPECT_TRUE(same.ReadInt("i", i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(same.ReadInt64("i", l));
  CIncrementalMemDataObject wide(&base, false, nullptr);
  wide.WriteInt64("i", 5);
  EXPECT_TRUE(wide.ReadInt64("i", l));
  EXPECT_EQ(l, 5);
  // The base still holds an int under this name, but the newer 64-bit value hides it; the lookup
  // must not fall through to the older kind.
  EXPECT_FALSE(wide.ReadInt("i", i));
}

TEST(IncrementalSnapshot, FailedObjectWriteLeavesNoValue) {
  struct Failing : Vexlo::Serialization::ISerialize {
    bool Serialize(IWriteDataStream& stream) const override {
      stream.WriteInt("partial", 1);
      return false;
    }
  } failing;
  CIncrementalMemDataObject snapshot;
  EXPECT_FALSE(snapshot.WriteObject("child", failing));
  // The nested object had already written a value when it failed, yet none of it may show up as a
  // half-filled child.
  EXPECT_FALSE(snapshot.HasValue("child"));
}

TEST(IncrementalSnapshot, DifferenceNeedsAdjacentSnapshots) {
  CIncrementalMemDataObject a;
  a.WriteInt("x", 1);
  CIncrementalMemDataObject b;
  b.WriteInt("x", 2);
  CIncrementalMemDataObject out;
  // b was not built on a, so no difference can be formed, and the output must stay empty.
  EXPECT_FALSE(CIncrementalMemDataObject::MakeDifference(a, b, out));
  EXPECT_FALSE(out.HasValue("x"));

  // Adjacent with nothing left out: the difference is a complete stream.
  CIncrementalMemDataObject c(&a, false, nullptr);
  c.WriteInt("x", 3);
  EXPECT_TRUE(CIncrementalMemDataObject::MakeDifference(a, c, out));
  int32_t x = 0;
  EXPECT_TRUE(out.ReadInt("x", x));
  EXPECT_EQ(x, 3);
  EXPECT_FALSE(out.IsIncremental());
}

// Every value of a memory data object with its kind and bytes, nested
// objects in depth: equal contents give equal maps, whatever the order.
class ContentRecorder : public IWriteDataStream {
 public:
  // A nested name is joined to its object by a slash, as in patch/osc. The text holds the kind, a
  // colon and the raw bytes, so equal bytes of different kinds still compare as different.
  std::map<std::string, std::string> values;

  bool WriteBool(const char* n, const bool& v) override { return Put(n, "bool", &v, sizeof(v)); }
  bool WriteInt(const char* n, const int32_t& v) override { return Put(n, "int", &v, sizeof(v)); }
  bool WriteInt64(const char* n, const int64_t& v) override { return Put(n, "int64", &v, sizeof(v)); }
  bool WriteFloat(const char* n, const float& v) override { return Put(n, "float", &v, sizeof(v)); }
  bool WriteDouble(const char* n, const double& v) override { return Put(n, "double", &v, sizeof(v)); }
  bool WriteString(const char* n, const char* text) override {
    // Null text gets a kind of its own, so it is not mistaken for an empty one.
    return text != nullptr ? Put(n, "text", text, std::strlen(text)) : Put(n, "null text", nullptr, 0);
  }
  bool WriteData(const char* n, const void* data, size_t size) override { return Put(n, "data", data, size); }
  bool WriteObject(const char* n, const ISerialize& object) override {
    // The nested object records into its own map, whose entries are then copied under the prefix.
    // They are copied even when Serialize fails, and the failure is passed on. An object without
    // values leaves no entry.
    ContentRecorder nested;
    const bool ok = object.Serialize(nested);
    for (const auto& [name, value] : nested.values) values[std::string(n) + "/" + name] = value;
    return ok;
  }
  const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

 private:
  bool Put(const char* name, const char* kind, const void* bytes, size_t size) {
    // The size is given explicitly, so zero bytes inside a block are kept instead of ending the
    // text.
    values[name] = std::string(kind) + ":" + std::string(static_cast<const char*>(bytes), size);
    return true;
  }
};

std::map<std::string, std::string> Contents(const CMemDataObject& object) {
  ContentRecorder recorder;
  // A fatal ASSERT cannot be used here, since it needs a function returning void.
  EXPECT_TRUE(object.CopyTo(recorder));
  return recorder.values;
}

// A host's view of a hosted plug-in: its own setting beside the plug-in's
// opaque state, captured in a memory data object.
struct HostedPlugin : ISerializable {
  int32_t program = 0;
  CMemDataObject state;

  bool Serialize(IWriteDataStream& stream) const override {
    bool ok = stream.WriteInt("program", program);
    return stream.WriteObject("state", state) && ok;
  }
  bool DeSerialize(const IReadDataStream& stream) override {
    // Needed only as an argument for ReadIntMember; its content is dropped.
    ReadLog log;
    bool ok = ReadIntMember(stream, "program", program, log);
    ok = stream.ReadObject("state", state) && ok;
    return ok || stream.IsIncremental();
  }
};

FnSerializable Patch(int32_t osc) {
  // The value is captured by copy because the returned object runs the lambda after the parameter
  // is gone.
  return FnSerializable([osc](IWriteDataStream& s) { return s.WriteInt("osc", osc) && s.WriteString("wave", "saw"); });
}

TEST(UndoHistoryOfMemoryData, StateSurvivesUndoAndRedoExactly) {
  struct Case {
    const char* what;
    std::function<void(HostedPlugin&)> edit;
  };
  // Removal is the demanding case: undo must bring the name back and redo must take it out again,
  // even in incremental mode, where a missing name otherwise means unchanged. The change of kind
  // keeps the number, 3 against 3.0.
  const Case cases[] = {
      {"another setting", [](HostedPlugin& p) { p.program = 5; }},
      {"one value", [](HostedPlugin& p) { p.state.WriteInt("gain", 4); }},
      {"a value added", [](HostedPlugin& p) { p.state.WriteDouble("pan", 0.25); }},
      {"a value removed", [](HostedPlugin& p) { p.state.RemoveValue("name"); }},
      {"a value of another kind", [](HostedPlugin& p) { p.state.WriteFloat("gain", 3.0f); }},
      {"a value inside a nested object", [](HostedPlugin& p) { p.state.WriteObject("patch", Patch(2)); }},
      {"everything replaced",
       [](HostedPlugin& p) {
         p.state.Clear();
         p.state.WriteInt("other", 1);
       }},
  };
  for (const bool incremental : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (incremental ? ", incremental" : ", complete"));
      HostedPlugin plugin;
      plugin.state.WriteInt("gain", 3);
      plugin.state.WriteString("name", "lead");
      // The length of 3 is passed because the block starts with a zero byte.
      plugin.state.WriteData("blob", "\0\1\2", 3);
      plugin.state.WriteObject("patch", Patch(1));
      CIncrementalHistoryManager history(&plugin);
      history.SetIncremental(incremental);
      ASSERT_TRUE(history.SaveState());
      const auto before = Contents(plugin.state);
      const int32_t programBefore = plugin.program;
      c.edit(plugin);
      ASSERT_TRUE(history.SaveState());
      ASSERT_TRUE(history.CanUndo());
      const auto after = Contents(plugin.state);
      const int32_t programAfter = plugin.program;

      // The second round shows that undo and redo leave the stored states intact, so the same path
      // can be walked again.
      for (int round = 0; round < 2; ++round) {
        history.Undo();
        EXPECT_EQ(Contents(plugin.state), before);
        EXPECT_EQ(plugin.program, programBefore);
        history.Redo();
        EXPECT_EQ(Contents(plugin.state), after);
        EXPECT_EQ(plugin.program, programAfter);
      }
    }
  }
}

}  // namespace
