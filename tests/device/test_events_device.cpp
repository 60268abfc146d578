// Named events in the device: the table by name, holders counted per handle, every
// change passed to every holder before the changer's answer, holders dropped at a
// process's end, the `event` control command; and across processes through the
// platform's proxies (this test process and a second program speaking the wire).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "device/core.h"
#include "device/event_area.h"
#include "device/folder_setup.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

struct Frame {
  uint16_t op;
  uint32_t seq;
  std::vector<uint8_t> payload;
};

struct OpenAnswer {
  uint32_t id = 0;
  bool existed = false;
  bool signalled = false;
  bool manual = false;
  uint32_t version = 0;
};

struct StateEvent {
  uint32_t id;
  uint8_t action;
  uint32_t version;
};

std::vector<uint8_t> OpenPayload(const std::u16string& name, bool create, bool manual, bool initial) {
  return wire::Encode(wire::EventOpenRequest{name, create, manual, initial});
}

OpenAnswer ReadOpen(const std::vector<uint8_t>& payload) {
  wire::EventOpenAnswer a;
  EXPECT_TRUE(wire::Decode(payload, &a));
  return OpenAnswer{a.id, a.existed, a.signalled, a.manualReset, a.version};
}

StateEvent ReadState(const std::vector<uint8_t>& payload) {
  wire::EventStateEvent e;
  EXPECT_TRUE(wire::Decode(payload, &e));
  return StateEvent{e.id, static_cast<uint8_t>(e.action), e.version};
}

std::vector<uint8_t> ChangePayload(uint32_t id, uint8_t action) {
  return wire::Encode(wire::EventChangeRequest{id, static_cast<wire::EventAction>(action)});
}

// ---- the device's table, driven through DeviceCore without a socket ----

// A program session of the core that records what the core sends it.
struct Peer {
  device::DeviceCore* core = nullptr;
  device::Session* session = nullptr;
  std::vector<Frame> frames;
  uint32_t nextSeq = 1;

  bool Send(uint16_t op, const std::vector<uint8_t>& payload, uint32_t seq) {
    wire::FrameHeader h{static_cast<uint32_t>(payload.size()), op, 0, seq};
    return core->HandleFrame(*session, h, payload);
  }
  // A request; returns its answer (empty when none came).
  std::vector<uint8_t> Call(uint16_t op, const std::vector<uint8_t>& payload) {
    uint32_t seq = nextSeq++;
    EXPECT_TRUE(Send(op, payload, seq));
    for (const Frame& f : frames)
      if (f.op == wire::kReplyOp && f.seq == seq) return f.payload;
    ADD_FAILURE() << "no answer";
    return {};
  }
  OpenAnswer Open(const std::u16string& name, bool create = true, bool manual = true, bool initial = false) {
    return ReadOpen(Call(wire::EventOpenRequest::kOp, OpenPayload(name, create, manual, initial)));
  }
  bool Change(uint32_t id, uint8_t action) {
    wire::EventChangeAnswer answer;
    return wire::Decode(Call(wire::EventChangeRequest::kOp, ChangePayload(id, action)), &answer) && answer.ok;
  }
  void Close(uint32_t id) {
    EXPECT_TRUE(Send(wire::EventCloseNotice::kOp, wire::Encode(wire::EventCloseNotice{id}), 0));
  }
  std::vector<StateEvent> TakeStates() {
    std::vector<StateEvent> out;
    for (const Frame& f : frames)
      if (f.op == wire::EventStateEvent::kOp) out.push_back(ReadState(f.payload));
    frames.clear();
    return out;
  }
};

class EventTable : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::MakeTempFolder("events");
    std::string error;
    ASSERT_TRUE(device::CreateDeviceFolder(root_, "wvga", &error)) << error;
    core_ = std::make_unique<device::DeviceCore>(device::DeviceFolder{root_}, true);
    ASSERT_TRUE(core_->ok()) << core_->error();
  }
  void TearDown() override {
    core_.reset();
    testing_support::RemoveFolder(root_);
  }
  std::unique_ptr<Peer> Connect(const std::u16string& image) {
    auto p = std::make_unique<Peer>();
    Peer* raw = p.get();
    p->core = core_.get();
    p->session = core_->AddSession([raw](uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload) {
      raw->frames.push_back({op, seq, payload});
    });
    p->Call(wire::HelloRequest::kOp, wire::Encode(wire::HelloRequest{0, image, u""}));
    p->frames.clear();
    return p;
  }
  std::string State(const std::string& name) {
    device::CtlResult r = core_->RunCommandNow({"event", name, "state"});
    return r.ok ? r.text : "error: " + r.text;
  }

  std::string root_;
  std::unique_ptr<device::DeviceCore> core_;
};

TEST_F(EventTable, OpenCreatesOnceAndReportsTheState) {
  auto a = Connect(u"\\a.exe");
  auto b = Connect(u"\\b.exe");
  OpenAnswer first = a->Open(u"Ev", true, true, true);
  EXPECT_NE(first.id, 0u);
  EXPECT_FALSE(first.existed);
  EXPECT_TRUE(first.signalled);
  OpenAnswer second = b->Open(u"Ev", true, false, false);  // the creator's kind and state count
  EXPECT_EQ(second.id, first.id);
  EXPECT_TRUE(second.existed);
  EXPECT_TRUE(second.signalled);
  EXPECT_TRUE(second.manual);
  // Open-only of a missing name; names are case-sensitive.
  EXPECT_EQ(b->Open(u"Missing", false).id, 0u);
  EXPECT_EQ(b->Open(u"ev", false).id, 0u);
  OpenAnswer lower = b->Open(u"ev");
  EXPECT_NE(lower.id, first.id);
  EXPECT_FALSE(lower.existed);
  EXPECT_EQ(State("Ev"), "set manual 2");
  EXPECT_EQ(State("ev"), "reset manual 1");
}

TEST_F(EventTable, EveryChangeReachesEveryHolderBeforeTheAnswer) {
  auto a = Connect(u"\\a.exe");
  auto b = Connect(u"\\b.exe");
  uint32_t id = a->Open(u"Ev").id;
  b->Open(u"Ev");
  a->frames.clear();
  EXPECT_TRUE(a->Change(id, 3));
  // The changer gets its EventState first, then its answer.
  ASSERT_EQ(a->frames.size(), 2u);
  EXPECT_EQ(a->frames[0].op, wire::EventStateEvent::kOp);
  EXPECT_EQ(a->frames[1].op, wire::kReplyOp);
  auto sa = a->TakeStates();
  auto sb = b->TakeStates();
  ASSERT_EQ(sa.size(), 1u);
  ASSERT_EQ(sb.size(), 1u);
  EXPECT_EQ(sb[0].id, id);
  EXPECT_EQ(sb[0].action, 3);
  EXPECT_EQ(sb[0].version, 1u);
  // A later opener sees the set manual-reset event set, with its version.
  auto c = Connect(u"\\c.exe");
  OpenAnswer late = c->Open(u"Ev");
  EXPECT_TRUE(late.signalled);
  EXPECT_EQ(late.version, 1u);
  // Pulse and reset go out the same way and leave it reset.
  EXPECT_TRUE(b->Change(id, 1));
  auto sc = c->TakeStates();
  ASSERT_EQ(sc.size(), 1u);
  EXPECT_EQ(sc[0].action, 1);
  EXPECT_EQ(sc[0].version, 2u);
  EXPECT_EQ(State("Ev"), "reset manual 3");
  // Unknown ids and actions are refused.
  EXPECT_FALSE(a->Change(id + 100, 3));
  EXPECT_FALSE(a->Change(id, 9));
}

TEST_F(EventTable, ATakenAutoResetEventIsResetForEveryone) {
  auto a = Connect(u"\\a.exe");
  auto b = Connect(u"\\b.exe");
  uint32_t id = a->Open(u"Auto", true, false, false).id;
  b->Open(u"Auto");
  EXPECT_TRUE(a->Change(id, 3));
  a->TakeStates();
  b->TakeStates();
  // One-way: no answer.
  std::vector<uint8_t> taken = wire::Encode(wire::EventTakenNotice{id});
  EXPECT_TRUE(b->Send(wire::EventTakenNotice::kOp, taken, 0));
  for (const Frame& f : b->frames) EXPECT_NE(f.op, wire::kReplyOp);
  auto sa = a->TakeStates();
  ASSERT_EQ(sa.size(), 1u);
  EXPECT_EQ(sa[0].action, 2);
  EXPECT_EQ(State("Auto"), "reset auto 2");
  // Taking an event that is not set changes nothing.
  EXPECT_TRUE(b->Send(wire::EventTakenNotice::kOp, taken, 0));
  EXPECT_TRUE(a->TakeStates().empty());
}

TEST_F(EventTable, HandlesAreCountedAndTheLastCloseEndsTheEvent) {
  auto a = Connect(u"\\a.exe");
  auto b = Connect(u"\\b.exe");
  uint32_t id = a->Open(u"Ev").id;
  a->Open(u"Ev");
  b->Open(u"Ev");
  a->Close(id);
  EXPECT_EQ(State("Ev"), "reset manual 2");
  b->Change(id, 3);
  EXPECT_EQ(a->TakeStates().size(), 1u);  // a still holds one handle
  a->Close(id);
  b->Change(id, 2);
  EXPECT_TRUE(a->TakeStates().empty());
  b->Close(id);
  EXPECT_EQ(State("Ev"), "error: no event 'Ev'");
  EXPECT_EQ(a->Open(u"Ev", false).id, 0u);
  // A new event of the same name has a new id and a fresh state.
  OpenAnswer again = a->Open(u"Ev");
  EXPECT_NE(again.id, id);
  EXPECT_FALSE(again.existed);
  EXPECT_FALSE(again.signalled);
  // A close of a handle it does not hold changes nothing.
  b->Close(again.id);
  EXPECT_EQ(State("Ev"), "reset manual 1");
}

TEST_F(EventTable, AProcessEndDropsItsHandles) {
  auto a = Connect(u"\\a.exe");
  auto b = Connect(u"\\b.exe");
  uint32_t id = a->Open(u"Ev").id;
  b->Open(u"Ev");
  b->Open(u"Ev");
  core_->RemoveSession(b->session);
  EXPECT_EQ(State("Ev"), "reset manual 1");
  EXPECT_TRUE(a->Change(id, 3));
  core_->RemoveSession(a->session);
  EXPECT_EQ(State("Ev"), "error: no event 'Ev'");
}

TEST_F(EventTable, ControlCommandAndServiceCalls) {
  auto a = Connect(u"\\a.exe");
  uint32_t id = a->Open(u"Pexo2Notify").id;
  EXPECT_TRUE(core_->RunCommandNow({"event", "Pexo2Notify", "set"}).ok);
  auto s = a->TakeStates();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].id, id);
  EXPECT_EQ(s[0].action, 3);
  EXPECT_EQ(State("Pexo2Notify"), "set manual 1");
  EXPECT_TRUE(core_->RunCommandNow({"event", "Pexo2Notify", "pulse"}).ok);
  EXPECT_TRUE(core_->RunCommandNow({"event", "Pexo2Notify", "reset"}).ok);
  s = a->TakeStates();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].action, 1);
  EXPECT_EQ(s[1].action, 2);

  EXPECT_FALSE(core_->RunCommandNow({"event", "Nobody", "set"}).ok);
  EXPECT_FALSE(core_->RunCommandNow({"event", "Pexo2Notify", "toggle"}).ok);
  EXPECT_FALSE(core_->RunCommandNow({"event", "Pexo2Notify"}).ok);

  EXPECT_TRUE(device::ChangeNamedEvent(*core_, u"Pexo2Notify", wire::EventAction::Set));
  EXPECT_FALSE(device::ChangeNamedEvent(*core_, u"pexo2notify", wire::EventAction::Set));
  device::NamedEventState st;
  ASSERT_TRUE(device::NamedEventInfo(*core_, u"Pexo2Notify", &st));
  EXPECT_TRUE(st.signalled);
  EXPECT_TRUE(st.manualReset);
  EXPECT_EQ(st.holders, 1u);
  EXPECT_FALSE(device::NamedEventInfo(*core_, u"Nobody", &st));
}

TEST_F(EventTable, MalformedRequestsBreakTheProtocol) {
  auto a = Connect(u"\\a.exe");
  std::vector<uint8_t> shortOpen = {5, 0, 0, 0};  // a name that claims more units than there are
  EXPECT_FALSE(a->Send(wire::EventOpenRequest::kOp, shortOpen, 9));
  std::vector<uint8_t> shortChange = {1};
  EXPECT_FALSE(a->Send(wire::EventChangeRequest::kOp, shortChange, 10));
}

// ---- across processes: this process's proxies and a second program on the socket ----

using testing_support::Eventually;

// A second program: a raw connection that says hello and speaks the event requests.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& root) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = root + "/run/device.sock";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    timeval tv{20, 0};  // a bound for a broken build, not a timing
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    Call(wire::HelloRequest::kOp, wire::Encode(wire::HelloRequest{0, u"\\Windows\\other.exe", u""}));
  }
  ~OtherProgram() { Quit(); }
  bool ok() const { return fd_ >= 0; }
  void Quit() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Send(uint16_t op, const std::vector<uint8_t>& payload, uint32_t seq) {
    wire::FrameHeader h{static_cast<uint32_t>(payload.size()), op, 0, seq};
    std::vector<uint8_t> buf(sizeof h);
    std::memcpy(buf.data(), &h, sizeof h);
    buf.insert(buf.end(), payload.begin(), payload.end());
    ASSERT_EQ(::send(fd_, buf.data(), buf.size(), MSG_NOSIGNAL), static_cast<ssize_t>(buf.size()));
  }
  // The next frame from the device; false when none came.
  bool Read(Frame* f) {
    wire::FrameHeader h;
    if (!ReadAll(&h, sizeof h)) return false;
    f->op = h.op;
    f->seq = h.seq;
    f->payload.resize(h.length);
    return h.length == 0 || ReadAll(f->payload.data(), h.length);
  }
  // A request; EventStates that come first are kept for NextState.
  std::vector<uint8_t> Call(uint16_t op, const std::vector<uint8_t>& payload) {
    uint32_t seq = nextSeq_++;
    Send(op, payload, seq);
    Frame f;
    while (Read(&f)) {
      if (f.op == wire::kReplyOp && f.seq == seq) return f.payload;
      if (f.op == wire::EventStateEvent::kOp) states_.push_back(ReadState(f.payload));
    }
    ADD_FAILURE() << "no answer";
    return {};
  }
  OpenAnswer Open(const std::u16string& name, bool manual, bool initial) {
    return ReadOpen(Call(wire::EventOpenRequest::kOp, OpenPayload(name, true, manual, initial)));
  }
  void Change(uint32_t id, uint8_t action) {
    auto reply = Call(wire::EventChangeRequest::kOp, ChangePayload(id, action));
    EXPECT_EQ(reply.size(), 1u);
  }
  StateEvent NextState() {
    if (!states_.empty()) {
      StateEvent e = states_.front();
      states_.erase(states_.begin());
      return e;
    }
    Frame f;
    while (Read(&f))
      if (f.op == wire::EventStateEvent::kOp) return ReadState(f.payload);
    ADD_FAILURE() << "no EventState";
    return {0, 0, 0};
  }

 private:
  bool ReadAll(void* p, size_t n) {
    auto* b = static_cast<uint8_t*>(p);
    while (n > 0) {
      ssize_t r = ::recv(fd_, b, n, 0);
      if (r <= 0) return false;
      b += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  int fd_ = -1;
  uint32_t nextSeq_ = 1;
  std::vector<StateEvent> states_;
};

bool Signalled(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

TEST(NamedEventsAcrossProcesses, SetResetAndOpenersShareOneEvent) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  ASSERT_TRUE(platform::link::Connected());
  OtherProgram other(device.root());
  ASSERT_TRUE(other.ok());

  SetLastError(77);
  HANDLE mine = CreateEventW(nullptr, TRUE, FALSE, u"PexoNotifyStop");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  OpenAnswer theirs = other.Open(u"PexoNotifyStop", true, false);
  EXPECT_TRUE(theirs.existed);
  EXPECT_EQ(device.CtlOk({"event", "PexoNotifyStop", "state"}), "reset manual 2");

  // Their set reaches this process's proxy (and them, before their answer).
  other.Change(theirs.id, 3);
  EXPECT_EQ(other.NextState().action, 3);
  EXPECT_EQ(WaitForSingleObject(mine, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(Signalled(mine));
  // Our reset reaches them, and our proxy has it when the call returns.
  EXPECT_TRUE(ResetEvent(mine));
  EXPECT_FALSE(Signalled(mine));
  StateEvent s = other.NextState();
  EXPECT_EQ(s.id, theirs.id);
  EXPECT_EQ(s.action, 2);
  // A second handle in this process is the same proxy.
  SetLastError(0);
  HANDLE again = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"PexoNotifyStop");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(device.CtlOk({"event", "PexoNotifyStop", "state"}), "reset manual 3");
  EXPECT_TRUE(SetEvent(again));
  EXPECT_TRUE(Signalled(mine));
  EXPECT_EQ(other.NextState().action, 3);
  // The device itself (a control command) sets and resets through the same path.
  EXPECT_EQ(device.CtlOk({"event", "PexoNotifyStop", "reset"}), "");
  ASSERT_TRUE(Eventually([&] { return !Signalled(mine); }));
  CloseHandle(again);
  CloseHandle(mine);
  ASSERT_TRUE(Eventually([&] { return device.CtlOk({"event", "PexoNotifyStop", "state"}) == "reset manual 1"; }));
  // Their process ends: the event is gone with its last holder.
  other.Quit();
  ASSERT_TRUE(Eventually([&] { return !device.Ctl({"event", "PexoNotifyStop", "state"}).ok; }));
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"PexoNotifyStop"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(NamedEventsAcrossProcesses, ASetManualEventStaysSetForALaterOpener) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  OtherProgram other(device.root());
  ASSERT_TRUE(other.ok());
  OpenAnswer theirs = other.Open(u"Pexo2Notify", true, false);
  other.Change(theirs.id, 3);

  SetLastError(0);
  HANDLE mine = CreateEventW(nullptr, FALSE, FALSE, u"Pexo2Notify");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(Signalled(mine));
  EXPECT_TRUE(Signalled(mine));  // manual reset, as its creator made it
  CloseHandle(mine);
}

TEST(NamedEventsAcrossProcesses, APulseFromAnotherProcessReleasesTheWaitersOfThatMoment) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  OtherProgram other(device.root());
  ASSERT_TRUE(other.ok());
  HANDLE mine = CreateEventW(nullptr, TRUE, FALSE, u"ThemeQuit");
  OpenAnswer theirs = other.Open(u"ThemeQuit", true, false);

  static std::atomic<int> released{0};
  released = 0;
  HANDLE waiters[2];
  for (auto& t : waiters)
    t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
          if (WaitForSingleObject(static_cast<HANDLE>(p), INFINITE) == WAIT_OBJECT_0) ++released;
          return 0;
        },
        mine, 0, nullptr);
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(mine) == 2; }));
  other.Change(theirs.id, 1);
  EXPECT_EQ(WaitForMultipleObjects(1, &waiters[0], FALSE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(1, &waiters[1], FALSE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(released.load(), 2);
  EXPECT_FALSE(Signalled(mine));
  // Our own pulse with nobody waiting is lost everywhere.
  EXPECT_TRUE(PulseEvent(mine));
  EXPECT_FALSE(Signalled(mine));
  EXPECT_EQ(device.CtlOk({"event", "ThemeQuit", "state"}), "reset manual 2");
  for (auto t : waiters) CloseHandle(t);
  CloseHandle(mine);
}

TEST(NamedEventsAcrossProcesses, TakingAnAutoResetEventResetsItForTheOthers) {
  testing_support::TestDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  OtherProgram other(device.root());
  ASSERT_TRUE(other.ok());
  OpenAnswer theirs = other.Open(u"KeyTone", false, false);
  HANDLE mine = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"KeyTone");
  ASSERT_NE(mine, nullptr);
  other.Change(theirs.id, 3);
  EXPECT_EQ(other.NextState().action, 3);
  EXPECT_EQ(WaitForSingleObject(mine, INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(Signalled(mine));
  // The device learns of the take and tells the other holder.
  StateEvent s = other.NextState();
  EXPECT_EQ(s.id, theirs.id);
  EXPECT_EQ(s.action, 2);
  EXPECT_EQ(device.CtlOk({"event", "KeyTone", "state"}), "reset auto 2");
  CloseHandle(mine);
}

}  // namespace
