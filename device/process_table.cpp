// Starting programs on the phone and keeping its process list.
#include "device/process_table.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "base/files/device_paths.h"
#include "base/utf.h"
#include "device/journal.h"
#include "device/window_server.h"

extern char** environ;

namespace device {
namespace {

bool IsHostProgram(const std::string& host) {
  std::ifstream f(host, std::ios::binary);
  char magic[4] = {};
  f.read(magic, 4);
  return f.gcount() == 4 && std::memcmp(magic, "\x7F" "ELF", 4) == 0 && ::access(host.c_str(), X_OK) == 0;
}

}  // namespace

ProcessTable::ProcessTable(DeviceCore& core) : core_(core) {}

bool ProcessTable::Start(const std::u16string& file, const std::u16string& parameters, int show, Session* by,
                         uint32_t* error, uint32_t* processId) {
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "start";
  e.from = by ? ProgramName(by->image) : "device";
  e.to = base::Utf16ToUtf8(file);
  e.text = "\"" + base::Utf16ToUtf8(parameters) + "\" show=" + std::to_string(show);

  // Addresses are recorded, not opened.
  if (file.find(u"://") != std::u16string::npos) {
    e.text += " url";
    core_.journal().Add(e);
    *error = 0;
    *processId = 0;
    return true;
  }
  // A bare file name is one of the phone's programs under \Windows.
  const bool bare = file.find_first_of(u"\\/") == std::u16string::npos;
  base::ResolvedPath rp;
  uint32_t rc = base::ResolveDevicePathIn(core_.folder().fs(), bare ? u"\\Windows\\" + file : file, &rp);
  if (rc != 0 || !rp.exists || rp.isDirectory) {
    *error = rc == 0 ? 2 : rc;
    e.text += " failed=" + std::to_string(*error);
    core_.journal().Add(e);
    return false;
  }
  ProcessRecord r;
  r.id = nextId_++;
  r.image = u"\\";
  for (size_t i = 0; i < rp.components.size(); ++i) r.image += (i ? u"\\" : u"") + rp.components[i];
  r.parameters = parameters;
  if (IsHostProgram(rp.host)) {
    // One of the system's programs: executed directly, never through a shell; the
    // parameters arrive verbatim as one argument (WinMain's command line).
    std::string image = base::Utf16ToUtf8(r.image), params = base::Utf16ToUtf8(parameters);
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
      if (std::strncmp(*p, "KELO_", 5) != 0) env.emplace_back(*p);
    env.push_back("KELO_ROOT=" + core_.folder().root);
    env.push_back("KELO_IMAGE=" + image);
    env.push_back("KELO_SHOW=" + std::to_string(show));
    env.push_back("KELO_DEVICE_PID=" + std::to_string(::getpid()));  // the program ends with the device
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string host = rp.host;
    char* argv[] = {host.data(), params.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = core_.folder().run() + "/programs.out";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int err = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
      *error = 5;
      e.text += " failed=5";
      core_.journal().Add(e);
      return false;
    }
    r.hostPid = pid;
  }
  e.text += " process=" + std::to_string(r.id);
  core_.journal().Add(e);
  *error = 0;
  *processId = r.id;
  records_.push_back(r);
  if (!r.hostPid)
    for (auto& listener : outsideStartListeners_) listener(r);
  return true;
}

uint32_t ProcessTable::StartStandIn(const std::u16string& image, const std::u16string& parameters) {
  ProcessRecord r;
  r.id = nextId_++;
  r.image = image;
  r.parameters = parameters;
  records_.push_back(r);
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "start";
  e.from = "device";
  e.to = base::Utf16ToUtf8(image);
  e.text = "\"" + base::Utf16ToUtf8(parameters) + "\" stand-in process=" + std::to_string(r.id);
  core_.journal().Add(e);
  return r.id;
}

const ProcessRecord* ProcessTable::StartedAs(int32_t hostPid) const {
  if (hostPid <= 0) return nullptr;
  for (const auto& r : records_)
    if (r.running && r.started && (r.hostPid == hostPid || r.adoptedPid == hostPid)) return &r;
  return nullptr;
}

uint32_t ProcessTable::Adopt(int32_t hostPid, const std::u16string& image) {
  ProcessRecord r;
  r.id = nextId_++;
  r.adoptedPid = hostPid;
  r.image = image;
  records_.push_back(r);
  return r.id;
}

uint32_t ProcessTable::Connected(const std::u16string& image, const std::u16string& commandLine) {
  // A program that started on its own (run by hand, or started by another process).
  ProcessRecord r;
  r.id = nextId_++;
  r.hostPid = 0;  // not ours to reap or kill
  r.started = false;
  r.image = image;
  r.parameters = commandLine;
  records_.push_back(r);
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "outside";
  e.from = ProgramName(image);
  e.text = "process=" + std::to_string(r.id) + " declares \"" + base::Utf16ToUtf8(image) + "\"";
  core_.journal().Add(e);
  return r.id;
}

void ProcessTable::Announce(const ProcessRecord& r) {
  wire::ProcessEndedEvent ended{r.id, static_cast<uint32_t>(r.exitCode)};
  for (Session* s : core_.Sessions())
    if (!s->control && s->processId != 0 && s->processId != r.id) core_.SendEvent(*s, ended);
}

void ProcessTable::SessionEnded(uint32_t processId) {
  for (auto& r : records_)
    // An adopted program's host process lives on (and may connect again).
    if (r.id == processId && r.hostPid == 0 && r.adoptedPid == 0 && r.running) {
      r.running = false;
      Announce(r);
    }
}

void ProcessTable::Reap() {
  // Only the programs this table started are waited for, each by its own pid: a wait for
  // any child would take the exit status of a child some other part of the host process
  // started and is waiting for itself.
  for (auto& r : records_) {
    if (r.hostPid <= 0 || !r.running) continue;
    int status = 0;
    if (::waitpid(r.hostPid, &status, WNOHANG) != r.hostPid) continue;
    r.running = false;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "ended";
    e.from = ProgramName(r.image);
    e.text = "code=" + std::to_string(r.exitCode);
    core_.journal().Add(e);
    Announce(r);
  }
}

bool ProcessTable::Kill(uint32_t processId) {
  for (auto& r : records_) {
    if (r.id != processId || !r.running) continue;
    if (r.hostPid > 0) {
      ::kill(r.hostPid, SIGKILL);
    } else {
      r.running = false;
      // A stand-in's windows go with it; a program connected on its own keeps its
      // connection (and its windows) until it ends it.
      if (!core_.SessionOf(r.id)) core_.windows().ProcessEnded(r.id);
      Announce(r);
    }
    return true;
  }
  return false;
}

const ProcessRecord* ProcessTable::Find(uint32_t processId) const {
  for (const auto& r : records_)
    if (r.id == processId) return &r;
  return nullptr;
}

}  // namespace device
