/*
 * Runs a second X client on its own thread, which can serve or request clipboard data while the
 * test's thread is busy. Public calls queue a command and write a byte to a pipe; Run executes the
 * commands between X events, and Call waits until its command is done. As owner, the client
 * answers requests from m_content in the way m_answer selects, sending large data piece by piece
 * as the requestor deletes the property. As requestor, it gathers the reply in m_collected, and
 * Finish hands a copy to Receive. Each Receive needs a Request before it.
 */
#pragma once
// Another X client on a connection and a thread of its own, for the tests
// of the clipboard: our paste holds the test's thread while it waits, so
// the other side must answer from elsewhere. It both owns the CLIPBOARD
// selection, answering well or badly, and asks ours.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace GUITest {

// How another client answers the requests for its data (TARGETS is always
// answered well, except by the silent one).
enum class EAnswer {
  kWell,
  kWrongType,
  // Sends the bytes as 16-bit items under the right type.
  kWrongFormat,
  // Stores the data under a property the requestor did not name, and names that one in the reply.
  kOtherProperty,
  kRefuse,
  kSilent,
  kIncrStops,     // announces INCR, sends one chunk, then nothing
  kIncrTooLarge,  // announces more than a paste may take
};

// One answer as the requestor saw it. For an incremental transfer, bytes joins all the chunks,
// while type and format are those of the last chunk that held data.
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
  // Construct it on the thread that will call Receive, because the loop taken here is the one
  // Finish wakes. If the connection or the pipe fails, the thread is not started and IsValid stays
  // false.
  COtherClient() : m_loop(Vexlo::GUI::CX11RunLoop::GetCurrent()) {
    m_display = GUITest::OpenSecondConnection();
    if (m_display == nullptr)
      return;
    XSetWindowAttributes attributes{};
    // Chunks of an incremental answer are announced only by PropertyNotify on this window, which
    // needs this mask.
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
      // The flag is set by a command on the client's own thread, so it needs no lock, and the wake
      // byte ends a poll in progress.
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

  // Must be true before Own, Disown, GetOwner or Request is used, since each waits for the thread
  // to run its command.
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
      // The round trip makes sure the server has processed the ownership change before Call
      // returns, so a paste started afterwards finds this owner.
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
      // Dropped before the new request goes out, so that Receive cannot return the answer to an
      // earlier one.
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
    // Moving the answer out leaves m_received null; the result is also null if pumping ended
    // without an answer.
    return std::move(m_received);
  }

private:
  Atom Intern(const char* name) { return XInternAtom(m_display, name, False); }

  std::string NameOf(Atom atom) {
    // XGetAtomName would raise a BadAtom error for None, which is the type reported when the
    // property does not exist.
    if (atom == None)
      return "None";
    char* name = XGetAtomName(m_display, atom);
    std::string result = name != nullptr ? name : "?";
    XFree(name);
    return result;
  }

  // The command is queued before the byte is written, so a thread woken by the byte finds it. A
  // byte written before the thread reaches poll stays in the pipe and makes that poll return at
  // once.
  void Post(std::function<void()> command) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_commands.push_back(std::move(command));
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(m_wake[1], &byte, 1);
  }

  // Blocks until the client's thread has run the command, which is why callers may capture locals
  // by reference. Calling it from a command or an event handler would deadlock, as that thread
  // would wait for itself.
  void Call(std::function<void()> command) {
    bool done = false;
    Post([&] {
      // Runs without m_mutex held, because the command in Request locks it itself.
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
      // Events that Xlib has already read into its queue no longer show on the socket, so the
      // queue must be drained before poll.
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
        // The INCR announcement also raises a new-value event, but it arrives before the
        // SelectionNotify that sets m_readingIncrementally, so it is not taken for a chunk.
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
    // Tested before the refusal, so a refusing owner still lists its types; with two types in
    // m_content the list has three atoms.
    if (request.target == m_targets) {
      std::vector<Atom> atoms{m_targets};
      for (const auto& entry : m_content)
        atoms.push_back(entry.first);
      // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the Atom
      // vector can be passed unchanged.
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
      // The length counts 16-bit items, hence the halving; 5 bytes go out as 2 items and the last
      // byte is dropped.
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
        // Announces 1073741824 bytes and sets up no transfer, so no chunk follows from this
        // request.
        const long announced = 1L << 30;
        XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&announced), 1);
        return;
      }
      default:
        break;
    }
    // kIncrStops gets here too, and only shows its behaviour when the data is larger than a
    // nonzero chunk.
    if (m_chunk == 0 || size <= m_chunk) {
      XChangeProperty(m_display, request.requestor, request.property, request.target, 8, PropModeReplace, bytes,
                      size);
      return;
    }
    // Selected before the INCR property is written, or the deletion that asks for the first chunk
    // could be missed. Event masks are kept per client, so the requestor's own selection is
    // unaffected.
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
    // With 10 bytes and a chunk of 4, successive deletions send 4, 4, 2 and then 0 bytes; the
    // empty property tells the requestor that the data is complete and ends the transfer.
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
    // Reading with delete set removes the property, which in an incremental transfer is the signal
    // for the owner to send the first chunk. The length is in 4-byte units, so up to 64 MiB is
    // read.
    XGetWindowProperty(m_display, m_window, m_property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &items,
                       &after, &data);
    m_collected.type = NameOf(type);
    m_collected.format = format;
    if (type == m_incr) {
      m_collected.incremental = true;
      m_readingIncrementally = true;
      // INCR is only the announcement; the type of the data itself comes with the chunks.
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
    // An empty property marks the end, and returning here keeps the type and format of the last
    // real chunk.
    if (items == 0) {
      m_readingIncrementally = false;
      Finish();
      return;
    }
    m_collected.type = NameOf(type);
    m_collected.format = format;
  }

  // Stores the answer before posting to the loop, so that the condition in Receive already holds
  // when the loop wakes.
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

  // The one incremental transfer under way; a new one replaces it. It holds its own copy of the
  // data, so a later Own does not change what is being sent.
  struct COutgoing {
    Window requestor = 0;
    Atom property = None;
    Atom type = None;
    std::string data;
    int sent = 0;
    bool active = false;
  };

  std::shared_ptr<Vexlo::GUI::CX11RunLoop> m_loop;
  Display* m_display = nullptr;
  Window m_window = 0;
  Atom m_clipboard = None, m_targets = None, m_incr = None, m_property = None;
  int m_wake[2] = {-1, -1};
  // Started in the constructor's body, when the members declared below it already exist.
  std::thread m_thread;
  bool m_stop = false;

  // Guards m_commands, m_received and the done flag in Call.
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

}  // namespace GUITest
