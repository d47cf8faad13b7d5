// The process-wide clipboard on the X clipboard, against another client
// (TestSupport/X11OtherClient.h) that owns the selection, answering well or
// badly, and asks ours.

#include "TestSupport/GUITestSupport.h"
#include "TestSupport/X11OtherClient.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/GUI/X11/X11Clipboard.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/System/Clipboard.h"

using Vexlo::GUI::CX11Display;
using Vexlo::GUI::CX11RunLoop;
using Vexlo::System::CClipboard;

namespace {

constexpr char kText[] = "UTF8_STRING";
constexpr char kPrivate[] = "_TolvaneAudio_-[Kind]-Thing";

using GUITest::CReceived;
using GUITest::COtherClient;
using GUITest::EAnswer;

std::string DataOf(const char* type) {
  std::unique_ptr<Vexlo::Core::IConstBuffer> data(CClipboard::GetInstance().GetData(type));
  if (!data)
    return "<absent>";
  return std::string(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
}

std::vector<std::string> Formats() {
  std::vector<std::string> names;
  std::unique_ptr<Vexlo::Containers::IConstValueIterator<const char*>> it(CClipboard::GetInstance().GetFormats());
  for (it->First(); !it->IsDone(); it->Next())
    names.emplace_back(it->GetValue());
  return names;
}

void Copy(const std::vector<std::pair<std::string, std::string>>& content) {
  CClipboard& clipboard = CClipboard::GetInstance();
  ASSERT_TRUE(clipboard.Open());
  for (const auto& [type, bytes] : content)
    ASSERT_TRUE(clipboard.SetData(bytes.data(), static_cast<int>(bytes.size()), type.c_str()));
}

int64_t ElapsedMs(int64_t start) { return (CX11RunLoop::Now() - start) / 1000000; }

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
  return bytes;
}

class X11ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(CX11Display::Get().GetDisplay(), nullptr);
    ASSERT_TRUE(other.IsValid());
  }

  CClipboard& clipboard = CClipboard::GetInstance();
  COtherClient other;
};

TEST_F(X11ClipboardTest, CopiedTypesAreServedToAnotherClient) {
  const std::string xml = std::string("<ClipboardData/>") + '\0';
  Copy({{kText, "h\xC3\xA9llo"}, {kPrivate, xml}});
  EXPECT_EQ(other.GetOwner(), Vexlo::GUI::GetX11ClipboardWindow());

  other.Request("TARGETS");
  std::unique_ptr<CReceived> targets = other.Receive();
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->type, "ATOM");
  EXPECT_EQ(targets->atoms, (std::vector<std::string>{"TARGETS", "TIMESTAMP", kText, kPrivate}));

  struct Case {
    const char* target;
    bool served;
    std::string bytes;
  } cases[] = {{kText, true, "h\xC3\xA9llo"}, {kPrivate, true, xml}, {"STRING", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    other.Request(c.target);
    std::unique_ptr<CReceived> got = other.Receive();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->refused, !c.served);
    if (c.served) {
      EXPECT_EQ(got->type, c.target);
      EXPECT_EQ(got->format, 8);
      EXPECT_EQ(got->bytes, c.bytes);
      EXPECT_FALSE(got->incremental);
    }
  }
  // Our own reads do not go through the server while we own it.
  EXPECT_EQ(DataOf(kPrivate), xml);
}

TEST_F(X11ClipboardTest, AnotherClientsCopyIsPastedAndCounted) {
  Copy({{kText, "ours"}});
  const int before = clipboard.GetChangeCount();
  other.Own({{kText, "theirs \xE2\x82\xAC"}, {kPrivate, "<ClipboardData><Data value=\"3\"/></ClipboardData>"}},
            EAnswer::kWell);

  EXPECT_GT(clipboard.GetChangeCount(), before);
  EXPECT_EQ(Formats(), (std::vector<std::string>{kText, kPrivate}));
  EXPECT_TRUE(clipboard.HasFormat(kPrivate));
  EXPECT_FALSE(clipboard.HasFormat("text/html"));
  EXPECT_EQ(DataOf(kText), "theirs \xE2\x82\xAC");
  EXPECT_EQ(DataOf("text/html"), "<absent>");
  Vexlo::Serialization::CObjectClipboard objects(&clipboard);
  EXPECT_TRUE(objects.CanPaste("Thing", "Kind"));
  EXPECT_FALSE(objects.CanPaste("Thing", "Other"));

  // A new copy from the window that owns the clipboard already changes it
  // too, and each change counts once.
  const int owned = clipboard.GetChangeCount();
  EXPECT_EQ(clipboard.GetChangeCount(), owned);
  other.Own({{kText, "newer"}}, EAnswer::kWell);
  EXPECT_EQ(clipboard.GetChangeCount(), owned + 1);
  EXPECT_EQ(DataOf(kText), "newer");
  other.Own({{kText, "theirs \xE2\x82\xAC"}, {kPrivate, "<ClipboardData><Data value=\"3\"/></ClipboardData>"}},
            EAnswer::kWell);

  // What we copied is gone with the clipboard: nothing is served from it.
  EXPECT_FALSE(clipboard.SetData("x", 1, kText));
  EXPECT_EQ(DataOf(kText), "theirs \xE2\x82\xAC");

  // A private clipboard never leaves the process.
  CClipboard local;
  ASSERT_TRUE(local.Open());
  ASSERT_TRUE(local.SetData("mine", 4, kText));
  EXPECT_EQ(other.GetOwner(), other.GetWindow());

  // Copying again takes it back; a client that quits leaves nothing.
  Copy({{kText, "again"}});
  EXPECT_EQ(other.GetOwner(), Vexlo::GUI::GetX11ClipboardWindow());
  other.Own({{kText, "x"}}, EAnswer::kWell);
  other.Disown();
  const int64_t start = CX11RunLoop::Now();
  EXPECT_TRUE(Formats().empty());
  EXPECT_EQ(DataOf(kText), "<absent>");
  EXPECT_LT(ElapsedMs(start), 850);  // no owner: nothing to wait for
}

TEST_F(X11ClipboardTest, LargeContentGoesInChunksBothWays) {
  const std::string large = Pattern(1024 * 1024);
  Copy({{kText, large}});
  other.Request(kText);
  std::unique_ptr<CReceived> got = other.Receive();
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(got->incremental);
  EXPECT_EQ(got->type, kText);
  EXPECT_EQ(got->bytes.size(), large.size());
  EXPECT_TRUE(got->bytes == large);

  const std::string theirs = Pattern(1024 * 1024 + 17).substr(17);
  other.Own({{kText, theirs}, {kPrivate, large}}, EAnswer::kWell, 64 * 1024);
  EXPECT_TRUE(DataOf(kText) == theirs);
  EXPECT_TRUE(DataOf(kPrivate) == large);
}

TEST_F(X11ClipboardTest, WrongOrMissingAnswersPasteNothingInTime) {
  struct Case {
    const char* name;
    EAnswer answer;
    std::string text;
    int minMs, maxMs;
  } cases[] = {
      // Refused on the answer, well before the deadline (a loaded machine
      // gets room, not the full second).
      {"wrong type", EAnswer::kWrongType, "text", 0, 850},
      {"wrong format", EAnswer::kWrongFormat, "text", 0, 850},
      {"other property", EAnswer::kOtherProperty, "text", 0, 850},
      {"refused", EAnswer::kRefuse, "text", 0, 850},
      {"too large", EAnswer::kIncrTooLarge, "text", 0, 850},
      {"invalid UTF-8", EAnswer::kWell, "bad \xC3\x28 text", 0, 850},
      {"zero inside", EAnswer::kWell, std::string("a\0b", 3), 0, 850},
      // Given up at the deadline.
      {"silent", EAnswer::kSilent, "text", 990, 1800},
      {"stops midway", EAnswer::kIncrStops, Pattern(300000), 990, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    other.Own({{kText, c.text}}, c.answer, 64 * 1024);
    const int64_t start = CX11RunLoop::Now();
    EXPECT_EQ(DataOf(kText), "<absent>");
    const int64_t elapsed = ElapsedMs(start);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LT(elapsed, c.maxMs);
  }
  // The silent owner's types are not known either, and the next owner that
  // answers well is read as ever.
  other.Own({{kText, "t"}}, EAnswer::kSilent);
  EXPECT_TRUE(Formats().empty());
  other.Own({{kText, "fine"}}, EAnswer::kWell);
  EXPECT_EQ(DataOf(kText), "fine");
}

TEST_F(X11ClipboardTest, WithoutADisplayTheClipboardStaysInTheProcess) {
  CX11Display::Get().Close();
  Copy({{kText, "inside"}});
  EXPECT_EQ(DataOf(kText), "inside");
  EXPECT_EQ(Formats(), std::vector<std::string>{kText});
  EXPECT_EQ(other.GetOwner(), static_cast<Window>(None));

  // Another thread keeps to the process's content even with a display.
  ASSERT_NE(CX11Display::Get().GetDisplay(), nullptr);
  other.Own({{kText, "theirs"}}, EAnswer::kWell);
  std::string seen;
  std::thread([&] { seen = DataOf(kText); }).join();
  EXPECT_EQ(seen, "inside");
  EXPECT_EQ(DataOf(kText), "theirs");
}

}  // namespace
