// The device core: the phone's state areas, the sessions of connected programs and
// the dispatch of their requests and of control commands.
#include "device/core.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "base/utf.h"
#include "device/areas.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "device/registry_store.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

int64_t HostMonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void CopyText(char16_t* dst, size_t cap, const std::string& utf8) {
  std::u16string s = base::Utf8ToUtf16(utf8);
  size_t n = std::min(s.size(), cap - 1);
  std::memcpy(dst, s.data(), n * 2);
  dst[n] = 0;
}

}  // namespace

std::string ProgramName(const std::u16string& image) {
  size_t slash = image.find_last_of(u"\\/");
  return base::Utf16ToUtf8(slash == std::u16string::npos ? image : image.substr(slash + 1));
}

DeviceCore::DeviceCore(DeviceFolder folder, bool headless) : folder_(std::move(folder)), headless_(headless) {
  journal_ = std::make_unique<Journal>();
  profile_ = std::make_unique<Profile>();
  if (!LoadProfile(folder_.profileFile(), profile_.get(), &error_)) return;
  ::mkdir(folder_.run().c_str(), 0755);

  // The system block: clock and profile constants, read by every program without a round trip.
  std::string sysPath = folder_.systemBlockPath();
  std::string tmp = sysPath + ".new";
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  systemMapSize_ = sizeof(wire::SystemBlock);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(systemMapSize_)) != 0) {
    if (fd >= 0) ::close(fd);
    error_ = sysPath + ": cannot be created";
    return;
  }
  void* p = mmap(nullptr, systemMapSize_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    error_ = sysPath + ": cannot be mapped";
    return;
  }
  system_ = static_cast<wire::SystemBlock*>(p);
  system_->size = sizeof(wire::SystemBlock);
  system_->bootMonotonicMs = HostMonotonicMs();
  system_->tickAdjustMs = 0;
  system_->wallOffsetMs = 0;
  system_->zoneBiasMinutes = 0;
  system_->acLineStatus = 1;
  system_->batteryPercent = 100;
  system_->dpi = profile_->dpi;
  system_->nativeWidth = profile_->nativeWidth;
  system_->nativeHeight = profile_->nativeHeight;
  system_->pixelFormat = profile_->pixelFormat;
  system_->platformType = profile_->platformType;
  system_->osMajor = static_cast<uint32_t>(profile_->osMajor);
  system_->osMinor = static_cast<uint32_t>(profile_->osMinor);
  system_->osBuild = static_cast<uint32_t>(profile_->osBuild);
  system_->totalPhysical = profile_->totalPhysical;
  system_->availPhysical = profile_->availPhysical;
  system_->taskBarHeight = static_cast<uint32_t>(profile_->taskBarHeight);
  CopyText(system_->oemText, 128, profile_->oemText);
  CopyText(system_->platformText, 64, profile_->platformText);
  system_->rawFrameBuffer = profile_->rawFrameBuffer;
  system_->directDraw = profile_->directDraw;
  system_->videoMemory = profile_->videoMemory;
  system_->gxPresent = profile_->gx ? 1 : 0;
  system_->displayPowerEscape = profile_->displayPowerEscape ? 1 : 0;
  system_->magic = wire::kSystemBlockMagic;
  if (std::rename(tmp.c_str(), sysPath.c_str()) != 0) {
    error_ = sysPath + ": cannot be published";
    return;
  }

  screen_ = std::make_unique<ScreenMemory>();
  if (!screen_->Create(folder_.screenBlockPath(), profile_->nativeWidth, profile_->nativeHeight,
                       profile_->pixelFormat, profile_->orientation, &error_))
    return;

  registry_ = std::make_unique<RegistryStore>(folder_.registryFile());
  if (!registry_->Load(&error_)) return;

  windows_ = std::make_unique<WindowServer>(*this);
  if (profile_->messageBoxPolicy == "display") profile_->messageBoxPolicy = headless_ ? "auto" : "hold";
  windows_->SetMessageBoxPolicy(profile_->messageBoxPolicy);
  processes_ = std::make_unique<ProcessTable>(*this);

  InstallFaultArea(*this);
  InstallSessionArea(*this);
  InstallWindowArea(*this);
  InstallInputArea(*this);
  InstallRegistryArea(*this);
  InstallProcessArea(*this);
  InstallFileArea(*this);
  InstallScreenArea(*this);
  InstallEventArea(*this);
  InstallLedArea(*this);
  InstallSoundArea(*this);
  InstallStateArea(*this);
  InstallRadioArea(*this);
  InstallBootArea(*this);
  InstallPowerArea(*this);
  InstallMusicPlayerArea(*this);
}

DeviceCore::~DeviceCore() {
  // The areas go while the state they work on is still there.
  sessionEndListeners_.clear();
  turnListeners_.clear();
  handlers_.clear();
  commands_.clear();
  deferredCommands_.clear();
  areasByType_.clear();
  areas_.clear();
  if (system_) munmap(system_, systemMapSize_);
}

uint32_t DeviceCore::Tick() const {
  if (!system_) return 0;
  return static_cast<uint32_t>(HostMonotonicMs() - system_->bootMonotonicMs.load() + system_->tickAdjustMs.load());
}

void DeviceCore::RestartClock() {
  if (!system_) return;
  system_->bootMonotonicMs = HostMonotonicMs();
  system_->tickAdjustMs = 0;
  ++bootCount_;
}

Session* DeviceCore::AddSession(std::function<void(uint16_t, uint32_t, const std::vector<uint8_t>&)> send) {
  auto s = std::make_unique<Session>();
  s->send = std::move(send);
  sessions_.push_back(std::move(s));
  return sessions_.back().get();
}

void DeviceCore::RemoveSession(Session* session) {
  for (size_t i = 0; i < sessions_.size(); ++i) {
    if (sessions_[i].get() != session) continue;
    session->closed = true;
    uint32_t process = session->processId;
    // Deferred commands of a control client that went away are dropped.
    std::erase_if(deferred_, [session](const Deferred& d) { return d.session == session; });
    if (process && !session->control) {
      if (windows_) windows_->ProcessEnded(process);
      if (processes_) processes_->SessionEnded(process);
      JournalEntry e;
      e.tick = Tick();
      e.kind = "exit";
      e.from = base::Utf16ToUtf8(session->image);
      journal_->Add(e);
    }
    for (auto& listener : sessionEndListeners_) listener(*session);
    sessions_.erase(sessions_.begin() + static_cast<long>(i));
    return;
  }
}

void DeviceCore::OnSessionEnded(std::function<void(Session&)> listener) {
  sessionEndListeners_.push_back(std::move(listener));
}

Session* DeviceCore::SessionOf(uint32_t processId) {
  if (!processId) return nullptr;
  for (auto& s : sessions_)
    if (s->processId == processId && !s->control && !s->closed) return s.get();
  return nullptr;
}

std::vector<Session*> DeviceCore::Sessions() {
  std::vector<Session*> out;
  for (auto& s : sessions_)
    if (!s->closed) out.push_back(s.get());
  return out;
}

bool DeviceCore::Serves(uint16_t op) const {
  return op == wire::HelloRequest::kOp || op == wire::ControlRequest::kOp || handlers_.count(op) != 0;
}

void DeviceCore::AddCommand(const std::string& name, CommandHandler handler) { commands_[name] = std::move(handler); }

void DeviceCore::AddDeferredCommand(const std::string& name, DeferredCommandHandler handler) {
  deferredCommands_[name] = std::move(handler);
}

void DeviceCore::SendFrame(Session& to, uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload) {
  if (!to.closed && to.send) to.send(op, seq, payload);
}

bool DeviceCore::HandleFrame(Session& from, const wire::FrameHeader& header, const std::vector<uint8_t>& payload) {
  if (header.op == wire::HelloRequest::kOp) {
    wire::HelloRequest hello;
    if (from.processId || !wire::Decode(payload, &hello)) return false;  // a second hello breaks the protocol
    HandleHello(from, header.seq, hello);
    return true;
  }
  if (header.op == wire::ControlRequest::kOp) {
    from.control = true;
    wire::ControlRequest control;
    bool wellFormed = wire::Decode(payload, &control);
    if (!wellFormed) control.args.clear();  // answered as malformed, then the peer is dropped
    HandleControl(from, header.seq, control);
    return wellFormed;
  }
  if (!from.processId) return false;  // everything else needs a hello first
  auto it = handlers_.find(header.op);
  if (it == handlers_.end()) return false;
  return it->second(from, header.seq, payload);
}

void DeviceCore::HandleHello(Session& from, uint32_t seq, const wire::HelloRequest& hello) {
  from.hostPid = static_cast<int32_t>(hello.hostPid);
  from.image = hello.image;
  from.commandLine = hello.commandLine;
  from.processId = processes_->Connected(from.hostPid, from.image, from.commandLine);
  if (!from.processId) from.processId = nextProcessId_++;
  Reply(from, seq, wire::HelloAnswer{from.processId, Tick()});
}

CtlResult DeviceCore::RunCommandNow(const Args& args) {
  if (args.empty()) return CtlResult::Error("no command");
  auto it = commands_.find(args[0]);
  if (it != commands_.end()) return it->second(args);
  if (deferredCommands_.count(args[0])) return CtlResult::Error("'" + args[0] + "' waits; use it through ctl");
  return CtlResult::Error("unknown command '" + args[0] + "'");
}

void DeviceCore::HandleControl(Session& from, uint32_t seq, const wire::ControlRequest& control) {
  auto answer = [&](const CtlResult& r) { Reply(from, seq, wire::ControlAnswer{r.ok, r.text}); };
  // A command line of more than 256 words is none the device knows.
  const Args& args = control.args;
  if (args.empty() || args.size() > 256) return answer(CtlResult::Error("malformed control command"));
  auto d = deferredCommands_.find(args[0]);
  if (d != deferredCommands_.end()) {
    CtlResult immediate;
    CtlPoll poll = d->second(args, &immediate);
    if (!poll) return answer(immediate);
    CtlResult r;
    if (poll(&r)) return answer(r);
    deferred_.push_back({&from, seq, std::move(poll)});
    return;
  }
  answer(RunCommandNow(args));
}

void DeviceCore::OnTurn(std::function<void()> listener) { turnListeners_.push_back(std::move(listener)); }

void DeviceCore::Turn() {
  if (processes_) processes_->Reap();
  for (auto& listener : turnListeners_) listener();
  for (size_t i = 0; i < deferred_.size();) {
    CtlResult r;
    if (deferred_[i].poll(&r)) {
      Deferred d = std::move(deferred_[i]);
      deferred_.erase(deferred_.begin() + static_cast<long>(i));
      Reply(*d.session, d.seq, wire::ControlAnswer{r.ok, r.text});
    } else {
      ++i;
    }
  }
}

}  // namespace device
