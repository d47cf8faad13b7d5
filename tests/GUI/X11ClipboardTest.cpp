// The process-wide clipboard on the X clipboard, against another client on
// a connection and a thread of its own (our paste holds the test's thread
// while it waits, so the other side must answer from elsewhere). The other
// client both owns the selection, answering well or badly, and asks ours.

#include "TestSupport/GUITestSupport.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

// How another client answers the requests for its data (TARGETS is always
// answered well, except by the silent one).
enum class EAnswer {
  kWell,
  kWrongType,
  kWrongFormat,
  kOtherProperty,
  kRefuse,
  kSilent,
  kIncrStops,     // announces INCR, sends one chunk, then nothing
  kIncrTooLarge,  // announces more than a paste may take
};

struct CReceived {
  bool refused = false;
  std::string type;
  int format = 0;
  std::string bytes;
  std::vector<std::string> atoms;  // format 32 answers, by name
  bool incremental = false;
};

class COtherClient {
public:
  COtherClient() : m_loop(CX11RunLoop::GetCurrent()) {
    m_display = GUITest::OpenSecondConnection();
    if (m_display == nullptr)
      return;
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
    m_clipboard = Intern("CLIPBOARD");
    m_targets = Intern("TARGETS");
    m_incr = Intern("INCR");
    m_property = Intern("OTHER_CLIENT_PASTE");
    XSync(m_display, False);
    if (pipe(m_wake) != 0)
      return;
    m_thread = std::thread([this] { Run(); });
  }

  ~COtherClient() {
    if (m_thread.joinable()) {
      Post([this] { m_stop = true; });
      m_thread.join();
    }
    if (m_wake[0] >= 0) {
      close(m_wake[0]);
      close(m_wake[1]);
    }
    if (m_display != nullptr)
      XCloseDisplay(m_display);
  }

  bool IsValid() const { return m_thread.joinable(); }
  Window GetWindow() const { return m_window; }

  // Takes the clipboard with these types; returns once the server has it.
  void Own(std::vector<std::pair<std::string, std::string>> content, EAnswer answer, int chunk = 0) {
    Call([=, this] {
      m_content.clear();
      for (const auto& [name, bytes] : content)
        m_content.emplace_back(Intern(name.c_str()), bytes);
      m_answer = answer;
      m_chunk = chunk;
      XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
      XSync(m_display, False);
    });
  }

  // Gives the clipboard up as a client that quits does.
  void Disown() {
    Call([this] {
      XSetSelectionOwner(m_display, m_clipboard, None, CurrentTime);
      XSync(m_display, False);
    });
  }

  Window GetOwner() {
    Window owner = 0;
    Call([&] { owner = XGetSelectionOwner(m_display, m_clipboard); });
    return owner;
  }

  // Asks the clipboard's owner for the target; the answer comes while our
  // side is pumped.
  void Request(const char* target) {
    const std::string name = target;
    Call([this, name] {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_received.reset();
      m_pending = true;
      m_collected = CReceived();
      XConvertSelection(m_display, m_clipboard, Intern(name.c_str()), m_property, m_window, CurrentTime);
      XFlush(m_display);
    });
  }

  // Pumps our side until the answer is in.
  std::unique_ptr<CReceived> Receive() {
    GUITest::PumpUntil([this] {
      std::lock_guard<std::mutex> lock(m_mutex);
      return m_received != nullptr;
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_received);
  }

private:
  Atom Intern(const char* name) { return XInternAtom(m_display, name, False); }

  std::string NameOf(Atom atom) {
    if (atom == None)
      return "None";
    char* name = XGetAtomName(m_display, atom);
    std::string result = name != nullptr ? name : "?";
    XFree(name);
    return result;
  }

  void Post(std::function<void()> command) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_commands.push_back(std::move(command));
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(m_wake[1], &byte, 1);
  }

  void Call(std::function<void()> command) {
    bool done = false;
    Post([&] {
      command();
      std::lock_guard<std::mutex> lock(m_mutex);
      done = true;
      m_doneChanged.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_doneChanged.wait(lock, [&] { return done; });
  }

  void Run() {
    while (!m_stop) {
      std::deque<std::function<void()>> commands;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        commands.swap(m_commands);
      }
      for (auto& command : commands)
        command();
      while (!m_stop && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        OnEvent(event);
      }
      if (m_stop)
        break;
      pollfd descriptors[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
      poll(descriptors, 2, 1000);
      if (descriptors[1].revents & POLLIN) {
        char bytes[64];
        [[maybe_unused]] const ssize_t count = read(m_wake[0], bytes, sizeof bytes);
      }
    }
  }

  void OnEvent(const XEvent& event) {
    switch (event.type) {
      case SelectionRequest:
        Answer(event.xselectionrequest);
        break;
      case SelectionNotify:
        if (event.xselection.requestor == m_window)
          OnAnswer(event.xselection);
        break;
      case PropertyNotify:
        if (event.xproperty.window == m_window && event.xproperty.atom == m_property &&
            event.xproperty.state == PropertyNewValue && m_readingIncrementally)
          OnChunk();
        else
          OnRequestorDeleted(event.xproperty);
        break;
      default:
        break;
    }
  }

  // --- as owner ---

  void Answer(const XSelectionRequestEvent& request) {
    if (m_answer == EAnswer::kSilent)
      return;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property;
    const std::string* data = nullptr;
    for (const auto& [atom, bytes] : m_content)
      if (atom == request.target)
        data = &bytes;
    if (request.target == m_targets) {
      std::vector<Atom> atoms{m_targets};
      for (const auto& entry : m_content)
        atoms.push_back(entry.first);
      XChangeProperty(m_display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    } else if (data == nullptr || m_answer == EAnswer::kRefuse) {
      reply.property = None;
    } else {
      Send(request, *data, reply);
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(m_display);
  }

  void Send(const XSelectionRequestEvent& request, const std::string& data, XSelectionEvent& reply) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const int size = static_cast<int>(data.size());
    switch (m_answer) {
      case EAnswer::kWrongType:
        XChangeProperty(m_display, request.requestor, request.property, XA_STRING, 8, PropModeReplace, bytes, size);
        return;
      case EAnswer::kWrongFormat:
        XChangeProperty(m_display, request.requestor, request.property, request.target, 16, PropModeReplace, bytes,
                        size / 2);
        return;
      case EAnswer::kOtherProperty:
        reply.property = Intern("SOMEWHERE_ELSE");
        XChangeProperty(m_display, request.requestor, reply.property, request.target, 8, PropModeReplace, bytes,
                        size);
        return;
      case EAnswer::kIncrTooLarge: {
        const long announced = 1L << 30;
        XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&announced), 1);
        return;
      }
      default:
        break;
    }
    if (m_chunk == 0 || size <= m_chunk) {
      XChangeProperty(m_display, request.requestor, request.property, request.target, 8, PropModeReplace, bytes,
                      size);
      return;
    }
    XSelectInput(m_display, request.requestor, PropertyChangeMask);
    const long announced = size;
    XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&announced), 1);
    m_outgoing = COutgoing{request.requestor, request.property, request.target, data, 0, true};
  }

  void OnRequestorDeleted(const XPropertyEvent& change) {
    COutgoing& out = m_outgoing;
    if (!out.active || change.window != out.requestor || change.atom != out.property ||
        change.state != PropertyDelete)
      return;
    if (m_answer == EAnswer::kIncrStops && out.sent > 0)
      return;
    const int count = std::min<int>(m_chunk, static_cast<int>(out.data.size()) - out.sent);
    XChangeProperty(m_display, out.requestor, out.property, out.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(out.data.data()) + out.sent, count);
    XFlush(m_display);
    out.sent += count;
    if (count == 0)
      out.active = false;
  }

  // --- as requestor ---

  void OnAnswer(const XSelectionEvent& answer) {
    if (!m_pending)
      return;
    if (answer.property == None) {
      m_collected.refused = true;
      Finish();
      return;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, m_window, m_property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items,
                       &after, &data);
    m_collected.type = NameOf(type);
    m_collected.format = format;
    if (type == m_incr) {
      m_collected.incremental = true;
      m_readingIncrementally = true;
      m_collected.type.clear();
    } else if (format == 32) {
      for (unsigned long i = 0; i < items; ++i)
        m_collected.atoms.push_back(NameOf(reinterpret_cast<Atom*>(data)[i]));
    } else if (data != nullptr) {
      m_collected.bytes.assign(reinterpret_cast<char*>(data), items);
    }
    if (data != nullptr)
      XFree(data);
    if (!m_readingIncrementally)
      Finish();
  }

  void OnChunk() {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, m_window, m_property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items,
                       &after, &data);
    if (data != nullptr) {
      m_collected.bytes.append(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    if (items == 0) {
      m_readingIncrementally = false;
      Finish();
      return;
    }
    m_collected.type = NameOf(type);
    m_collected.format = format;
  }

  void Finish() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_pending = false;
      m_received = std::make_unique<CReceived>(m_collected);
    }
    // Wakes the test's loop, which waits on our side's connection only.
    m_loop->Post(std::make_shared<CNothing>(), false);
  }

  struct CNothing : Vexlo::GUI::IX11PostedCall {
    void Run() override {}
  };

  struct COutgoing {
    Window requestor = 0;
    Atom property = None;
    Atom type = None;
    std::string data;
    int sent = 0;
    bool active = false;
  };

  std::shared_ptr<CX11RunLoop> m_loop;
  Display* m_display = nullptr;
  Window m_window = 0;
  Atom m_clipboard = None, m_targets = None, m_incr = None, m_property = None;
  int m_wake[2] = {-1, -1};
  std::thread m_thread;
  bool m_stop = false;

  std::mutex m_mutex;
  std::condition_variable m_doneChanged;
  std::deque<std::function<void()>> m_commands;

  // The client's thread alone, but for the answer handed over.
  std::vector<std::pair<Atom, std::string>> m_content;
  EAnswer m_answer = EAnswer::kWell;
  int m_chunk = 0;
  COutgoing m_outgoing;
  bool m_pending = false;
  bool m_readingIncrementally = false;
  CReceived m_collected;
  std::unique_ptr<CReceived> m_received;
};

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
