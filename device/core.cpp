// The device core: the phone's state areas, the sessions of connected programs and
// the dispatch of their requests and of control commands.
#include "device/core.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "base/time/calendar.h"
#include "base/time/zone_rule.h"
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

// The base of the tick count. The monotonic clock does not jump when the host's date is set, so
// neither does Tick.
int64_t HostMonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Copies at most cap - 1 units and ends them with a zero, cutting longer text. The cap counts
// char16_t units, not bytes, and must be at least 1, or cap - 1 wraps round.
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

// Each step that fails sets error_ and returns, which leaves the later members null; that is why
// Tick, UtcWallMs and RemoveSession test theirs before use. The order matters: the profile fills
// the system block and sizes the screen, and the areas come last, when the state they work on
// exists.
DeviceCore::DeviceCore(DeviceFolder folder, bool headless) : folder_(std::move(folder)), headless_(headless) {
  journal_ = std::make_unique<Journal>();
  profile_ = std::make_unique<Profile>();
  if (!LoadProfile(folder_.profileFile(), profile_.get(), &error_)) return;
  ::mkdir(folder_.run().c_str(), 0755);

  // The system block: clock and profile constants, read by every program without a round trip.
  std::string sysPath = folder_.systemBlockPath();
  // The block is filled under another name and renamed at the end, so a program that opens the
  // real path does not find a half-written one. The mapping belongs to the file and not to its
  // name, so it survives the rename.
  std::string tmp = sysPath + ".new";
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  systemMapSize_ = sizeof(wire::SystemBlock);
  // A new file has no length; without ftruncate, touching the mapped page would raise SIGBUS.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(systemMapSize_)) != 0) {
    if (fd >= 0) ::close(fd);
    error_ = sysPath + ": cannot be created";
    return;
  }
  // Shared, so that a later store here, such as a moved clock, is seen by the programs that map
  // the same file.
  void* p = mmap(nullptr, systemMapSize_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    error_ = sysPath + ": cannot be mapped";
    return;
  }
  system_ = static_cast<wire::SystemBlock*>(p);
  system_->size = sizeof(wire::SystemBlock);
  // With no adjustment this makes the tick count start from 0.
  system_->bootMonotonicMs = HostMonotonicMs();
  system_->tickAdjustMs = 0;
  // With no offset and no bias the phone's local time starts as the host's UTC time.
  system_->wallOffsetMs = 0;
  system_->zoneBiasMinutes = 0;
  system_->daylightStart = 0;
  system_->standardStart = 0;
  system_->daylightBiasMinutes = 0;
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
  system_->systemLocale = profile_->locale;
  system_->userLocale = profile_->locale;
  // Written after the other fields and before the rename that makes the block visible under its
  // real name.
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
  // "display" stands for a choice made here: "auto" when headless, "hold" otherwise. The result
  // goes back into the profile, so whoever reads it later finds the settled policy.
  if (profile_->messageBoxPolicy == "display") profile_->messageBoxPolicy = headless_ ? "auto" : "hold";
  windows_->SetMessageBoxPolicy(profile_->messageBoxPolicy);
  processes_ = std::make_unique<ProcessTable>(*this);

  // Installing an area registers its request handlers and control commands with this core, and
  // from here on the clock, screen, registry, windows and processes can be used.
  InstallSessionArea(*this);
  InstallWindowArea(*this);
  InstallWindowInterceptionArea(*this);
  InstallKeyboardHookArea(*this);
  InstallInputArea(*this);
  InstallRegistryArea(*this);
  InstallRegistryNotifyArea(*this);
  InstallProcessArea(*this);
  InstallFileArea(*this);
  InstallScreenArea(*this);
  InstallEventArea(*this);
  InstallLedArea(*this);
  InstallSoundArea(*this);
  InstallStateArea(*this);
  InstallRadioArea(*this);
  InstallEmergencyArea(*this);
  InstallBootArea(*this);
  InstallClockArea(*this);
  InstallBatteryArea(*this);
  InstallLogArea(*this);
  InstallHomeArea(*this);
  InstallPimArea(*this);
  InstallPowerArea(*this);
  InstallMusicPlayerArea(*this);
  InstallReminderArea(*this);
  InstallManilaArea(*this);
  InstallSimArea(*this);
  // FindCallLog answers null until this has run, so it comes before the telephony, which writes
  // the records.
  InstallCallLogArea(*this);
  InstallTelephonyArea(*this);
  InstallMessageArea(*this);
  InstallUserNotifyArea(*this);
  InstallMessagingProgramArea(*this);
  InstallSensorArea(*this);
}

DeviceCore::~DeviceCore() {
  // The areas go while the state they work on is still there.
  sessionEndListeners_.clear();
  // The listeners, handlers and commands can refer to areas, so they are dropped before areas_
  // destroys them.
  turnListeners_.clear();
  handlers_.clear();
  commands_.clear();
  areasByType_.clear();
  areas_.clear();
  // Null when the constructor gave up before the mapping. It comes after the areas, whose
  // destructors may still ask for the tick or the wall clock.
  if (system_) munmap(system_, systemMapSize_);
}

// Milliseconds since 1601 as the phone's wall clock shows them: the host's time plus the offset
// that the clock commands change. Without a system block it is the host's time alone.
int64_t DeviceCore::LocalWallMs() const {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  int64_t real = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + base::kMs1601To1970;
  return real + (system_ ? system_->wallOffsetMs.load() : 0);
}

// UTC is local plus bias, and the daylight bias counts only while the local time lies in the
// rule's daylight period. With a bias of -60 and a daylight bias of -60, 14:00 local in summer is
// 12:00 UTC.
int64_t DeviceCore::UtcWallMs() const {
  const int64_t local = LocalWallMs();
  if (!system_) return local;
  base::ZoneRule rule;
  rule.daylightStart = base::UnpackTransition(system_->daylightStart.load());
  rule.standardStart = base::UnpackTransition(system_->standardStart.load());
  rule.daylightBias = system_->daylightBiasMinutes.load();
  const int32_t bias = system_->zoneBiasMinutes.load() + (base::InDaylightTime(rule, local) ? rule.daylightBias : 0);
  return local + bias * 60000LL;
}

void DeviceCore::OnTurn(std::function<void()> listener) { turnListeners_.push_back(std::move(listener)); }

// Host time since the boot plus what the clock commands added: at 10,000 with a boot at 4,000 and
// an adjustment of 500 it is 6,500. The cast wraps after 2^32 ms, about 49.7 days, so compare two
// ticks by their signed difference, as the reboot's deadline does.
uint32_t DeviceCore::Tick() const {
  if (!system_) return 0;
  return static_cast<uint32_t>(HostMonotonicMs() - system_->bootMonotonicMs.load() + system_->tickAdjustMs.load());
}

// Drops the tick adjustment along with the old boot time, so Tick reads 0 again. The wall clock
// offset and the zone stay, so a reboot does not change the time of day.
void DeviceCore::RestartClock() {
  if (!system_) return;
  system_->bootMonotonicMs = HostMonotonicMs();
  system_->tickAdjustMs = 0;
  ++bootCount_;
}

// The session sits behind a unique_ptr, so the pointer returned stays good while sessions_ grows,
// until RemoveSession erases it. Its process id is given later, by HandleHello.
Session* DeviceCore::AddSession(std::function<void(uint16_t, uint32_t, const std::vector<uint8_t>&)> send,
                                int32_t peerPid) {
  auto s = std::make_unique<Session>();
  s->send = std::move(send);
  s->peerPid = peerPid;
  sessions_.push_back(std::move(s));
  return sessions_.back().get();
}

// The order is the point here: mark the session closed, drop what refers to it, tell the others,
// and erase it last. A session that is not in the list is ignored.
void DeviceCore::RemoveSession(Session* session) {
  for (size_t i = 0; i < sessions_.size(); ++i) {
    if (sessions_[i].get() != session) continue;
    // From here SendFrame drops frames to it, and SessionOf and Sessions leave it out, so the
    // clean-up below does not reach it as a live program.
    session->closed = true;
    uint32_t process = session->processId;
    // Deferred commands of a control client that went away are dropped.
    std::erase_if(deferred_, [session](const Deferred& d) { return d.session == session; });
    // Only a program that completed its hello has windows and a process to end; a control client
    // skips this.
    if (process && !session->control) {
      if (windows_) windows_->ProcessEnded(process);
      if (processes_) processes_->SessionEnded(process);
      JournalEntry e;
      e.tick = Tick();
      e.kind = "exit";
      e.from = base::Utf16ToUtf8(session->image);
      journal_->Add(e);
    }
    // These run for control clients too, and while the Session still exists, since they get a
    // reference to it.
    for (auto& listener : sessionEndListeners_) listener(*session);
    // This destroys the Session, so the caller's pointer is dead afterwards.
    sessions_.erase(sessions_.begin() + static_cast<long>(i));
    return;
  }
}

void DeviceCore::OnSessionEnded(std::function<void(Session&)> listener) {
  sessionEndListeners_.push_back(std::move(listener));
}

// Id 0 is refused at once: sessions that have not said hello may carry it and would match.
Session* DeviceCore::SessionOf(uint32_t processId) {
  if (!processId) return nullptr;
  for (auto& s : sessions_)
    if (s->processId == processId && !s->control && !s->closed) return s.get();
  return nullptr;
}

// The list is a copy, but its pointers are not owned: one goes stale when RemoveSession takes its
// session.
std::vector<Session*> DeviceCore::Sessions() {
  std::vector<Session*> out;
  for (auto& s : sessions_)
    if (!s->closed) out.push_back(s.get());
  return out;
}

// HandleFrame answers hello and control itself, so these two are not in handlers_ and are named
// here.
bool DeviceCore::Serves(uint16_t op) const {
  return op == wire::HelloRequest::kOp || op == wire::ControlRequest::kOp || handlers_.count(op) != 0;
}

void DeviceCore::AddCommand(CommandSpec spec, CommandHandler handler) {
  // Copied first, because the assignment below evaluates its right side first and so moves spec
  // away before the key is used.
  std::string name = spec.name;
  commands_[name] = Command{std::move(spec), std::move(handler), nullptr};
}

void DeviceCore::AddDeferredCommand(CommandSpec spec, DeferredCommandHandler handler) {
  std::string name = spec.name;
  // Just one of the two handlers is set in a Command; the dispatch looks at `now` and takes the
  // deferred one when it is empty.
  commands_[name] = Command{std::move(spec), nullptr, std::move(handler)};
}

std::vector<const CommandSpec*> DeviceCore::Commands() const {
  std::vector<const CommandSpec*> out;
  for (const auto& [name, command] : commands_) out.push_back(&command.spec);
  return out;
}

const CommandSpec* DeviceCore::CommandOf(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second.spec;
}

// Finds the command and checks the line's form before the handler runs, filling *refused when it
// returns null. Handlers build on this: "time advance" without MS fits no form, so ClockArea::Time
// can read a[2] unchecked.
const DeviceCore::Command* DeviceCore::CommandFor(const Args& args, CtlResult* refused) const {
  if (args.empty()) {
    *refused = CtlResult::Error("no command (help lists them)");
    return nullptr;
  }
  auto it = commands_.find(args[0]);
  if (it == commands_.end()) {
    *refused = CtlResult::Error("unknown command '" + args[0] + "' (help lists them)");
    return nullptr;
  }
  if (!FitsAForm(it->second.spec, args)) {
    *refused = CtlResult::Error(RefusalText(it->second.spec, {}));
    return nullptr;
  }
  return &it->second;
}

// A handler that finds a bad value returns only its reason with the usage flag. This puts the
// command's forms after it, "87 WHY; usage: ...", and clears the flag so that it is not done
// twice.
CtlResult DeviceCore::WithUsage(const Command& command, CtlResult result) const {
  if (!result.usage) return result;
  result.text = RefusalText(command.spec, result.text);
  result.usage = false;
  return result;
}

// "shot.png" given in "/tmp/x" becomes "/tmp/x/shot.png"; empty and absolute paths pass unchanged.
// The caller's folder is known only while HandleControl runs, so a deferred command has to resolve
// its paths before it returns its poll: on later turns the folder is empty.
std::string DeviceCore::HostPathOf(const std::string& path) const {
  if (path.empty() || path[0] == '/' || callerFolder_.empty()) return path;
  return callerFolder_ + "/" + path;
}

void DeviceCore::SendFrame(Session& to, uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload) {
  if (!to.closed && to.send) to.send(op, seq, payload);
}

// False means that the peer is to be dropped. Hello and control are taken first because they are
// the two requests a connection may make without a process id.
bool DeviceCore::HandleFrame(Session& from, const wire::FrameHeader& header, const std::vector<uint8_t>& payload) {
  if (header.op == wire::HelloRequest::kOp) {
    wire::HelloRequest hello;
    if (from.processId || !wire::Decode(payload, &hello)) return false;  // a second hello breaks the protocol
    return HandleHello(from, header.seq, hello);
  }
  if (header.op == wire::ControlRequest::kOp) {
    // Set before decoding, so that even a peer with a malformed command is removed as a control
    // client and not as a program.
    from.control = true;
    wire::ControlRequest control;
    if (!wire::Decode(payload, &control)) {
      ReplyControl(from, header.seq, CtlResult::Error("malformed control command"));
      return false;  // answered, then the peer is dropped
    }
    HandleControl(from, header.seq, control);
    return true;
  }
  if (!from.processId) return false;  // everything else needs a hello first
  auto it = handlers_.find(header.op);
  if (it == handlers_.end()) return false;
  return it->second(from, header.seq, payload);
}

// Settles which process a connection is. A program the device started is looked up by the socket's
// pid and must agree with its record; another one gets its id from the process table, or from the
// core's counter when the table gives 0.
bool DeviceCore::HandleHello(Session& from, uint32_t seq, const wire::HelloRequest& hello) {
  from.hostPid = static_cast<int32_t>(hello.hostPid);
  from.image = hello.image;
  from.commandLine = hello.commandLine;
  // Who the program is comes from the socket, not from what it declares: a process the
  // device started is that program; the hello only has to agree with it.
  const ProcessRecord* started = processes_->StartedAs(from.peerPid);
  // The tests' host process runs one program itself; its other connections play other processes.
  if (started && started->adoptedPid && !base::EqualsNoCase(hello.image, started->image)) started = nullptr;
  if (started && (from.hostPid != from.peerPid || !base::EqualsNoCase(hello.image, started->image))) {
    JournalEntry e;
    e.tick = Tick();
    e.kind = "refused";
    e.from = ProgramName(started->image);
    e.to = base::Utf16ToUtf8(started->image);
    e.text = "hello declares \"" + base::Utf16ToUtf8(hello.image) + "\" pid=" + std::to_string(hello.hostPid) +
             ", started as process=" + std::to_string(started->id) + " pid=" + std::to_string(from.peerPid);
    journal_->Add(e);
    return false;
  }
  if (started) {
    from.started = true;
    // The record's spelling replaces the declared one, which was compared without regard to case.
    from.image = started->image;
    from.processId = started->id;
  } else {
    from.processId = processes_->Connected(from.image, from.commandLine);
  }
  if (!from.processId) from.processId = nextProcessId_++;
  Reply(from, seq, wire::HelloAnswer{from.processId, Tick()});
  return true;
}

// Runs a command with no session to answer later, so only a result that is ready at once can be
// returned.
CtlResult DeviceCore::RunCommandNow(const Args& args) {
  CtlResult refused;
  const Command* command = CommandFor(args, &refused);
  if (!command) return refused;
  if (command->now) return WithUsage(*command, command->now(args));
  // A command that waits in some of its forms answers the others in place.
  CtlResult immediate;
  if (command->deferred(args, &immediate)) return CtlResult::Error("'" + args[0] + "' waits; use it through ctl");
  return WithUsage(*command, immediate);
}

void DeviceCore::ReplyControl(Session& to, uint32_t seq, const CtlResult& result) {
  Reply(to, seq, wire::ControlAnswer{result.ok, result.text, result.more});
}

// Answers at once when the command can, or else keeps its poll in deferred_ with the session and
// sequence number the answer must go to.
void DeviceCore::HandleControl(Session& from, uint32_t seq, const wire::ControlRequest& control) {
  const Args& args = control.args;
  // Host paths in the command are the caller's, relative to where it was given.
  callerFolder_ = control.workingFolder;
  // Clears the folder on each way out, the early returns included, so that one caller's folder
  // does not carry over to the next command.
  struct Restore {
    std::string& folder;
    ~Restore() { folder.clear(); }
  } restore{callerFolder_};
  CtlResult refused;
  const Command* command = CommandFor(args, &refused);
  if (!command) return ReplyControl(from, seq, refused);
  if (command->now) return ReplyControl(from, seq, WithUsage(*command, command->now(args)));
  CtlResult immediate;
  CtlPoll poll = command->deferred(args, &immediate);
  // An empty poll means that the handler is finished and has put its answer in `immediate`.
  if (!poll) return ReplyControl(from, seq, WithUsage(*command, immediate));
  deferred_.push_back({&from, seq, std::move(poll)});
  // Polled once straight away, so a command whose condition already holds is answered without
  // waiting for the next turn.
  PollDeferred(deferred_.size() - 1);
}

// Returns true only when the entry was answered in full and erased; the entries after it then move
// down by one.
bool DeviceCore::PollDeferred(size_t index) {
  CtlResult r;
  if (!deferred_[index].poll(&r)) return false;
  ReplyControl(*deferred_[index].session, deferred_[index].seq, r);
  if (r.more) return false;  // a part: the rest comes on later turns
  deferred_.erase(deferred_.begin() + static_cast<long>(index));
  return true;
}

void DeviceCore::Turn() {
  // Reaping comes first, so that the polls below see the programs that have ended since the last
  // turn.
  if (processes_) processes_->Reap();
  // The index moves on only when the entry stays: if entry 0 of three is finished, the old entry 1
  // is now at 0 and must be polled next.
  for (size_t i = 0; i < deferred_.size();)
    if (!PollDeferred(i)) ++i;
  for (const auto& listener : turnListeners_) listener();
}

}  // namespace device
