#include "Vexlo/GUI/X11/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/Graphics/Utf8.h"
#include "Vexlo/System/Clipboard.h"
#include "Vexlo/System/ClipboardBackEnd.h"

namespace Vexlo::GUI {

namespace {

// A requestor that stops taking chunks is given up after this long, so its
// transfer does not hold the bytes for ever.
constexpr int64_t kStalledTransferNs = 5'000'000'000;
constexpr size_t kMaxTransfers = 16;
constexpr long kMaxChunkBytes = 256 * 1024;
// More type names than any real client offers; the rest are not looked up.
constexpr unsigned long kMaxForeignTargets = 256;

class CPastedBytes : public Core::IConstBuffer {
public:
  explicit CPastedBytes(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
  const void* GetData() const override { return m_bytes.data(); }
  int GetSize() const override { return static_cast<int>(m_bytes.size()); }

private:
  std::vector<unsigned char> m_bytes;
};

// Text of another client under the UTF-8 type; a final zero, which some
// clients add, is allowed, one inside the text is not.
bool IsUtf8Text(const std::vector<unsigned char>& bytes) {
  size_t length = bytes.size();
  if (length > 0 && bytes[length - 1] == 0)
    --length;
  const std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  return std::memchr(text.data(), 0, length) == nullptr && Graphics::IsValidUtf8(text.c_str());
}

// A property as read: bytes of format 8, or the longs Xlib gives for format 32.
struct CProperty {
  Atom type = None;
  int format = 0;
  std::vector<unsigned char> bytes;
  std::vector<long> longs;
  unsigned long items = 0;
};

class CX11Clipboard final : public System::IClipboardBackEnd {
public:
  void Install() {
    m_thread.store(pthread_self(), std::memory_order_relaxed);
    m_installed.store(true, std::memory_order_release);
  }

  bool IsAvailable() override { return IsDisplayThread() && EnsureWindow(); }

  bool Claim() override {
    if (!EnsureWindow())
      return false;
    DropStalledTransfers();
    const int64_t deadline = DeadlineFromNow();
    const Time time = GetServerTime(deadline);
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_window, time);
    const Window owner = XGetSelectionOwner(m_display, m_atoms.clipboard);
    NoteOwner(owner);
    m_owner = owner == m_window;
    m_ownedSince = time;
    m_offers.clear();
    return m_owner;
  }

  bool Offer(const char* type, std::shared_ptr<const unsigned char[]> bytes, int size) override {
    if (!IsOwner() || IsReservedName(type))
      return false;
    const Atom atom = XInternAtom(m_display, type, False);
    if (atom == None)
      return false;
    for (COffer& offer : m_offers)
      if (offer.atom == atom) {
        offer.bytes = std::move(bytes);
        offer.size = size;
        return true;
      }
    m_offers.push_back(COffer{atom, std::move(bytes), size});
    return true;
  }

  bool IsOwner() override {
    if (!m_owner || !EnsureWindow())
      return false;
    Refresh();
    return m_owner;
  }

  void GetForeignFormats(Core::TDynamicVector<Core::CCharString>& names) override {
    names.SetSize(0);
    CProperty reply;
    if (!Convert(m_atoms.targets, reply) || reply.format != 32 ||
        (reply.type != XA_ATOM && reply.type != m_atoms.targets))
      return;
    std::vector<Atom> atoms;
    for (long value : reply.longs) {
      const Atom atom = static_cast<Atom>(value);
      if (atom == None || IsMetaTarget(atom) || std::find(atoms.begin(), atoms.end(), atom) != atoms.end())
        continue;
      if (atoms.size() < kMaxForeignTargets)
        atoms.push_back(atom);
    }
    if (atoms.empty())
      return;
    // An owner may name atoms that do not exist: those are skipped.
    std::vector<char*> atomNames(atoms.size(), nullptr);
    CX11Display& x = CX11Display::Get();
    x.BeginErrorTrap();
    XGetAtomNames(m_display, atoms.data(), static_cast<int>(atoms.size()), atomNames.data());
    x.EndErrorTrap();
    for (char* name : atomNames) {
      if (name == nullptr)
        continue;
      const int index = names.GetSize();
      names.SetSize(index + 1);
      names[index] = name;
      XFree(name);
    }
  }

  Core::IConstBuffer* GetForeignData(const char* type) override {
    if (type == nullptr || IsReservedName(type) || !EnsureWindow())
      return nullptr;
    // An atom nobody made cannot be offered.
    const Atom target = XInternAtom(m_display, type, True);
    if (target == None)
      return nullptr;
    CProperty reply;
    if (!Convert(target, reply) || reply.type != target || reply.format != 8)
      return nullptr;
    if (target == m_atoms.utf8 && !IsUtf8Text(reply.bytes))
      return nullptr;
    return new CPastedBytes(std::move(reply.bytes));
  }

  int GetForeignChangeCount() override {
    if (IsDisplayThread() && EnsureWindow())
      Refresh();
    return m_foreignChanges.load(std::memory_order_relaxed);
  }

  bool Handle(const XEvent& event) {
    if (m_window == 0 || !IsCurrentConnection())
      return false;
    switch (event.type) {
      case SelectionRequest:
        if (event.xselectionrequest.owner != m_window)
          return false;
        Serve(event.xselectionrequest);
        return true;
      case SelectionClear:
        if (event.xselectionclear.window != m_window)
          return false;
        if (event.xselectionclear.selection == m_atoms.clipboard)
          Refresh();
        return true;
      case SelectionNotify:
        // A late answer to a paste that gave up.
        return event.xselection.requestor == m_window;
      case PropertyNotify:
        if (event.xproperty.window == m_window)
          return true;
        return OnRequestorPropertyChange(event.xproperty);
      default:
        if (!IsOwnerNotify(event))
          return false;
        OnOwnerNotify(reinterpret_cast<const XFixesSelectionNotifyEvent&>(event));
        return true;
    }
  }

  Window GetWindow() { return IsCurrentConnection() ? m_window : 0; }

  // For the event check below, which may not call into Xlib.
  bool IsTraffic(const XEvent& event) const {
    if (event.xany.window == m_window)
      return event.type == SelectionRequest || event.type == SelectionClear || event.type == SelectionNotify ||
             event.type == PropertyNotify || IsOwnerNotify(event);
    if (event.type != PropertyNotify)
      return false;
    for (const CTransfer& transfer : m_transfers)
      if (transfer.requestor == event.xproperty.window)
        return true;
    return false;
  }

private:
  struct CAtoms {
    Atom clipboard = None;
    Atom targets = None;
    Atom timestamp = None;
    Atom multiple = None;
    Atom saveTargets = None;
    Atom incr = None;
    Atom utf8 = None;
    Atom paste = None;
    Atom time = None;
  };
  struct COffer {
    Atom atom;
    std::shared_ptr<const unsigned char[]> bytes;
    int size;
  };
  // Serving one requestor in chunks: each deletion of its property asks for
  // the next one; a chunk of nothing ends it.
  struct CTransfer {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const unsigned char[]> bytes;
    int size;
    int sent;
    long savedMask;
    int64_t lastActivity;
  };

  static int64_t DeadlineFromNow() { return CX11RunLoop::Now() + int64_t{kX11PasteDeadlineMs} * 1000000; }

  bool IsDisplayThread() const {
    return m_installed.load(std::memory_order_acquire) &&
           pthread_equal(m_thread.load(std::memory_order_relaxed), pthread_self());
  }

  bool IsCurrentConnection() const {
    CX11Display& x = CX11Display::Get();
    return x.IsOpen() && x.GetConnectionGeneration() == m_generation && x.GetRawDisplay() == m_display;
  }

  // The window lives as long as its connection: a new connection starts
  // over, owning nothing.
  bool EnsureWindow() {
    CX11Display& x = CX11Display::Get();
    if (!x.IsOpen())
      return false;
    if (m_window != 0 && IsCurrentConnection())
      return true;
    m_window = 0;
    m_owner = false;
    m_offers.clear();
    m_transfers.clear();
    m_lastSeenOwner = None;
    m_display = x.GetDisplay();
    m_generation = x.GetConnectionGeneration();
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    attributes.override_redirect = True;
    m_window = XCreateWindow(m_display, x.GetRootWindow(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask | CWOverrideRedirect, &attributes);
    if (m_window == 0)
      return false;
    m_atoms.clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    m_atoms.targets = XInternAtom(m_display, "TARGETS", False);
    m_atoms.timestamp = XInternAtom(m_display, "TIMESTAMP", False);
    m_atoms.multiple = XInternAtom(m_display, "MULTIPLE", False);
    m_atoms.saveTargets = XInternAtom(m_display, "SAVE_TARGETS", False);
    m_atoms.incr = XInternAtom(m_display, "INCR", False);
    m_atoms.utf8 = XInternAtom(m_display, System::kClipboardTypeUTF8Text, False);
    m_atoms.paste = XInternAtom(m_display, "_VEXLO_CLIPBOARD_PASTE", False);
    m_atoms.time = XInternAtom(m_display, "_VEXLO_CLIPBOARD_TIME", False);
    WatchOwners();
    return true;
  }

  // With XFixes the server tells every change of owner, also a client
  // copying anew from the window that owned the clipboard before, which
  // the owner alone cannot show. Without it, owners are compared.
  void WatchOwners() {
    m_ownerNotifyType = -1;
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(m_display, &eventBase, &errorBase))
      return;
    XFixesSelectSelectionInput(m_display, m_window, m_atoms.clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    m_ownerNotifyType = eventBase + XFixesSelectionNotify;
  }

  bool IsOwnerNotify(const XEvent& event) const {
    return m_ownerNotifyType >= 0 && event.type == m_ownerNotifyType && event.xany.window == m_window;
  }

  void OnOwnerNotify(const XFixesSelectionNotifyEvent& notify) {
    if (notify.selection != m_atoms.clipboard)
      return;
    m_lastSeenOwner = notify.owner;
    if (notify.owner != m_window)
      m_foreignChanges.fetch_add(1, std::memory_order_relaxed);
  }

  bool IsMetaTarget(Atom atom) const {
    return atom == m_atoms.targets || atom == m_atoms.timestamp || atom == m_atoms.multiple ||
           atom == m_atoms.saveTargets || atom == m_atoms.incr;
  }

  // Names the selection protocol itself uses, and the empty one, which no
  // atom has.
  static bool IsReservedName(const char* type) {
    static const char* const kReserved[] = {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "INCR"};
    if (type == nullptr || *type == '\0')
      return true;
    for (const char* name : kReserved)
      if (std::strcmp(type, name) == 0)
        return true;
    return false;
  }

  // Each new owner seen counts as a change by another client; this process's
  // own claims are counted by the clipboard itself. With XFixes the owner
  // notifications count instead: the reply to the owner's query follows
  // every notification sent before it, so they are taken in first.
  void NoteOwner(Window owner) {
    if (m_ownerNotifyType >= 0) {
      XEvent event;
      while (XCheckTypedWindowEvent(m_display, m_window, m_ownerNotifyType, &event))
        OnOwnerNotify(reinterpret_cast<const XFixesSelectionNotifyEvent&>(event));
      m_lastSeenOwner = owner;
      return;
    }
    if (owner == m_lastSeenOwner)
      return;
    m_lastSeenOwner = owner;
    if (owner != m_window)
      m_foreignChanges.fetch_add(1, std::memory_order_relaxed);
  }

  void Refresh() {
    const Window owner = XGetSelectionOwner(m_display, m_atoms.clipboard);
    NoteOwner(owner);
    if (m_owner && owner != m_window) {
      m_owner = false;
      m_offers.clear();
    }
  }

  // Waits for the event match picks, serving the clipboard's traffic
  // meanwhile and leaving every other event queued for the pump.
  template <class F>
  bool WaitFor(int64_t deadline, XEvent& found, F&& match) {
    CX11Display& x = CX11Display::Get();
    auto isTraffic = [](Display*, XEvent* event, XPointer self) -> Bool {
      return reinterpret_cast<CX11Clipboard*>(self)->IsTraffic(*event) ? True : False;
    };
    for (;;) {
      XEvent event;
      while (!x.IsLost() && XCheckIfEvent(m_display, &event, isTraffic, reinterpret_cast<XPointer>(this))) {
        if (match(event)) {
          found = event;
          return true;
        }
        Handle(event);
      }
      if (x.IsLost() || !IsCurrentConnection())
        return false;
      const int64_t left = deadline - CX11RunLoop::Now();
      if (left <= 0)
        return false;
      pollfd descriptor{ConnectionNumber(m_display), POLLIN, 0};
      poll(&descriptor, 1, static_cast<int>(left / 1000000 + 1));
    }
  }

  // The server's time now, which selection requests and ownership are
  // ordered by; CurrentTime when the server did not answer in time.
  Time GetServerTime(int64_t deadline) {
    XChangeProperty(m_display, m_window, m_atoms.time, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    const bool answered = WaitFor(deadline, event, [this](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == m_window && e.xproperty.atom == m_atoms.time;
    });
    return answered ? event.xproperty.time : CurrentTime;
  }

  // Reads and deletes a property of our window; false when it is gone or
  // larger than a paste may be.
  bool ReadProperty(Atom property, CProperty& read) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(m_display, m_window, property, 0, kX11PasteMaxBytes / 4 + 1, True,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    if (status != Success)
      return false;
    read = CProperty();
    read.type = type;
    read.format = format;
    read.items = items;
    if (data != nullptr && format == 8)
      read.bytes.assign(data, data + items);
    else if (data != nullptr && format == 32)
      read.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data != nullptr)
      XFree(data);
    if (after != 0) {
      // Xlib deletes only what was read whole.
      XDeleteProperty(m_display, m_window, property);
      return false;
    }
    return type != None;
  }

  // Asks the owner for the target and reads its answer, in chunks when it
  // sends INCR; false for a refusal, a wrong or oversized answer, or none
  // before the deadline.
  bool Convert(Atom target, CProperty& reply) {
    const int64_t deadline = DeadlineFromNow();
    if (!EnsureWindow() || XGetSelectionOwner(m_display, m_atoms.clipboard) == None)
      return false;
    XDeleteProperty(m_display, m_window, m_atoms.paste);
    const Time time = GetServerTime(deadline);
    XConvertSelection(m_display, m_atoms.clipboard, target, m_atoms.paste, m_window, time);
    XEvent event;
    const bool answered = WaitFor(deadline, event, [&](const XEvent& e) {
      return e.type == SelectionNotify && e.xselection.requestor == m_window &&
             e.xselection.selection == m_atoms.clipboard && e.xselection.target == target &&
             (e.xselection.time == time || e.xselection.time == CurrentTime);
    });
    if (!answered || event.xselection.property != m_atoms.paste)
      return false;
    if (!ReadProperty(m_atoms.paste, reply))
      return false;
    if (reply.type != m_atoms.incr)
      return true;
    return ReadIncrementally(deadline, reply);
  }

  // The INCR property was deleted as it was read, which asks for the first
  // chunk; every chunk read is deleted, which asks for the next.
  bool ReadIncrementally(int64_t deadline, CProperty& reply) {
    if (reply.format != 32 || reply.longs.empty() || reply.longs[0] < 0 || reply.longs[0] > kX11PasteMaxBytes)
      return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(reply.longs[0]));
    Atom type = None;
    for (;;) {
      XEvent event;
      const bool changed = WaitFor(deadline, event, [this](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == m_window && e.xproperty.atom == m_atoms.paste &&
               e.xproperty.state == PropertyNewValue;
      });
      CProperty chunk;
      if (!changed || !ReadProperty(m_atoms.paste, chunk))
        return false;
      if (chunk.items == 0)
        break;
      if (chunk.format != 8 || (type != None && chunk.type != type))
        return false;
      type = chunk.type;
      if (bytes.size() + chunk.bytes.size() > static_cast<size_t>(kX11PasteMaxBytes))
        return false;
      bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    }
    reply = CProperty();
    reply.type = type;
    reply.format = 8;
    reply.items = bytes.size();
    reply.bytes = std::move(bytes);
    return type != None;
  }

  long GetChunkLimit() const {
    long words = XExtendedMaxRequestSize(m_display);
    if (words == 0)
      words = XMaxRequestSize(m_display);
    return std::clamp(words * 4 - 1024, 4096L, kMaxChunkBytes);
  }

  const COffer* FindOffer(Atom atom) const {
    for (const COffer& offer : m_offers)
      if (offer.atom == atom)
        return &offer;
    return nullptr;
  }

  // A request made before this process took the clipboard is for an older
  // owner's content.
  bool IsCurrentRequest(Time time) const {
    return time == CurrentTime || m_ownedSince == CurrentTime ||
           static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(m_ownedSince)) >= 0;
  }

  void Serve(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // Clients of the oldest protocol name no property: the target is used.
    const Atom property = request.property != None ? request.property : request.target;
    CX11Display& x = CX11Display::Get();
    x.BeginErrorTrap();
    if (request.selection == m_atoms.clipboard && m_owner && IsCurrentRequest(request.time) &&
        ServeTarget(request.requestor, request.target, property))
      reply.property = property;
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    // A requestor gone meanwhile is no error of ours.
    x.EndErrorTrap();
  }

  bool ServeTarget(Window requestor, Atom target, Atom property) {
    if (target == m_atoms.targets) {
      std::vector<Atom> targets{m_atoms.targets, m_atoms.timestamp};
      for (const COffer& offer : m_offers)
        targets.push_back(offer.atom);
      XChangeProperty(m_display, requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
      return true;
    }
    if (target == m_atoms.timestamp) {
      const long time = static_cast<long>(m_ownedSince);
      XChangeProperty(m_display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&time), 1);
      return true;
    }
    const COffer* offer = FindOffer(target);
    if (offer == nullptr)
      return false;
    if (offer->size > GetChunkLimit())
      return StartTransfer(requestor, property, *offer);
    XChangeProperty(m_display, requestor, property, target, 8, PropModeReplace, offer->bytes.get(), offer->size);
    return true;
  }

  // Runs inside the error trap of Serve.
  bool StartTransfer(Window requestor, Atom property, const COffer& offer) {
    DropStalledTransfers();
    if (m_transfers.size() >= kMaxTransfers)
      EndTransfer(0);
    long savedMask = 0;
    bool watched = false;
    for (const CTransfer& other : m_transfers)
      if (other.requestor == requestor) {
        savedMask = other.savedMask;
        watched = true;
      }
    if (!watched) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(m_display, requestor, &attributes) == 0)
        return false;
      savedMask = attributes.your_event_mask;
      XSelectInput(m_display, requestor, savedMask | PropertyChangeMask);
    }
    const long size = offer.size;
    XChangeProperty(m_display, requestor, property, m_atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    m_transfers.push_back(
        CTransfer{requestor, property, offer.atom, offer.bytes, offer.size, 0, savedMask, CX11RunLoop::Now()});
    return true;
  }

  bool OnRequestorPropertyChange(const XPropertyEvent& change) {
    bool ours = false;
    for (size_t i = 0; i < m_transfers.size(); ++i) {
      if (m_transfers[i].requestor != change.window)
        continue;
      ours = true;
      if (m_transfers[i].property == change.atom && change.state == PropertyDelete) {
        SendNextChunk(i);
        break;
      }
    }
    DropStalledTransfers();
    return ours;
  }

  void SendNextChunk(size_t index) {
    CTransfer& transfer = m_transfers[index];
    const int count = static_cast<int>(std::min<long>(GetChunkLimit(), transfer.size - transfer.sent));
    CX11Display& x = CX11Display::Get();
    x.BeginErrorTrap();
    XChangeProperty(m_display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    transfer.bytes.get() + transfer.sent, count);
    const bool failed = x.EndErrorTrap() > 0;
    transfer.sent += count;
    transfer.lastActivity = CX11RunLoop::Now();
    // The chunk of nothing has been written: the requestor has it all.
    if (count == 0 || failed)
      EndTransfer(index);
  }

  void EndTransfer(size_t index) {
    const CTransfer transfer = m_transfers[index];
    m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(index));
    for (const CTransfer& other : m_transfers)
      if (other.requestor == transfer.requestor)
        return;
    CX11Display& x = CX11Display::Get();
    x.BeginErrorTrap();
    XSelectInput(m_display, transfer.requestor, transfer.savedMask);
    x.EndErrorTrap();
  }

  void DropStalledTransfers() {
    const int64_t now = CX11RunLoop::Now();
    for (size_t i = m_transfers.size(); i-- > 0;)
      if (now - m_transfers[i].lastActivity > kStalledTransferNs)
        EndTransfer(i);
  }

  std::atomic<bool> m_installed{false};
  std::atomic<pthread_t> m_thread{};
  std::atomic<int> m_foreignChanges{0};

  // The display thread's alone.
  Display* m_display = nullptr;
  int m_generation = 0;
  Window m_window = 0;
  CAtoms m_atoms;
  bool m_owner = false;
  Time m_ownedSince = CurrentTime;
  Window m_lastSeenOwner = None;
  // The event type of XFixes owner notifications; -1 without the extension.
  int m_ownerNotifyType = -1;
  std::vector<COffer> m_offers;
  std::vector<CTransfer> m_transfers;
};

CX11Clipboard& Instance() {
  // Never destroyed: the process-wide clipboard may outlive everything here.
  static CX11Clipboard* clipboard = new CX11Clipboard();
  return *clipboard;
}

}  // namespace

void InstallX11Clipboard() {
  Instance().Install();
  System::SetClipboardBackEnd(&Instance());
}

bool HandleX11ClipboardEvent(const XEvent& event) { return Instance().Handle(event); }

Window GetX11ClipboardWindow() { return Instance().GetWindow(); }

}  // namespace Vexlo::GUI
