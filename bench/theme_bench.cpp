// The theme archive's save and load of the default theme (the build's skin, its first clock
// folder and theme.reg) on the tests' in-process phone, against Debian's zip at level 8 and
// unzip run as programs on the same files in the same run. Each side is timed as CPU time:
// the save or load as this process's (the phone's threads answer its registry and file
// calls), zip and unzip as their process's (user and system, from wait4). The counter
// "ratio" is ours over the reference's, goal at most 1. The load does more than unzip: it
// checks the archive, unpacks into a staging folder, checks the skin there, writes theme.reg's
// values into the key and moves the files into place.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "settings/store/config_values.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_workers.h"
#include "settings/window/settings_state.h"
#include "tests/support/build_skin.h"
#include "tests/support/test_device.h"

namespace {

namespace fs = std::filesystem;

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The program's path, looked up in PATH as a shell would.
std::string FindProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  for (size_t begin = 0; begin <= rest.size();) {
    size_t end = rest.find(':', begin);
    if (end == std::string::npos) end = rest.size();
    const std::string candidate = rest.substr(begin, end - begin) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    begin = end + 1;
  }
  return "";
}

// Runs the program in `folder`; its CPU time in seconds, or -1 when it failed. The phone's
// process table reaps every ended child of this process that signals its end, so the program
// is run by a go-between that signals nothing: the go-between waits for it and passes its
// status and times back through a pipe. Between the split and the program's start only
// system calls are made (the other threads may hold locks the go-between would need).
double RunProgram(const std::vector<std::string>& arguments, const std::string& folder) {
  const std::string program = FindProgram(arguments[0]);
  if (program.empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  struct Outcome {
    int status = -1;
    rusage usage{};
  };
  const pid_t between = static_cast<pid_t>(syscall(SYS_clone, 0, nullptr, nullptr, nullptr, nullptr));
  if (between == 0) {
    Outcome outcome;
    const pid_t child = static_cast<pid_t>(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (chdir(folder.c_str()) != 0 || null < 0 || dup2(null, 1) < 0) _exit(127);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    if (child > 0 && wait4(child, &outcome.status, 0, &outcome.usage) != child) outcome.status = -1;
    if (write(pipeEnds[1], &outcome, sizeof outcome) != sizeof outcome) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  Outcome outcome;
  const bool got = between > 0 && read(pipeEnds[0], &outcome, sizeof outcome) == sizeof outcome;
  close(pipeEnds[0]);
  if (between > 0) waitpid(between, nullptr, __WALL);
  if (!got || outcome.status == -1 || !WIFEXITED(outcome.status) || WEXITSTATUS(outcome.status) != 0) return -1;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(outcome.usage.ru_utime) + seconds(outcome.usage.ru_stime);
}

// The phone with the skin in its install folder, made once for the run.
struct ThemePhone {
  testing_support::TestDevice device{"wvga", u"\\Program Files\\Kelo\\KeloSettings.exe"};
  std::string kelo;
  bool ready = false;
  ThemePhone() {
    kelo = device.fs() + "/Program Files/Kelo";
    ready = device.ok() && testing_support::InstallBuildSkin(kelo + "/gfx", false).empty();
    _snwprintf(SettingsState.ProgramFolder, MAX_PATH, u"\\Program Files\\Kelo");
    _snwprintf(ConfigValues.ClockPath, kLongFormatUnits, u"clock\\");
    ConfigValues.Clock2Path[0] = 0;
  }
  // The files a theme holds, relative to the install folder, as zip is given them.
  std::vector<std::string> ThemeFiles() const {
    std::vector<std::string> files;
    for (const char* folder : {"gfx", "gfx/clock"})
      for (const auto& e : fs::directory_iterator(kelo + "/" + folder))
        if (e.is_regular_file() && e.path().filename() != ".kelo-attrs")
          files.push_back(std::string(folder) + "/" + e.path().filename().string());
    files.push_back("theme.reg");
    return files;
  }
};

ThemePhone& Phone() {
  static ThemePhone phone;
  return phone;
}

double SaveOurs() {
  ThemeSaveJobValues job{};
  job.values = ConfigValues;
  ThemePanel.CancelSave = 0;
  const double start = ProcessSeconds();
  RunThemeSave(job);
  return ProcessSeconds() - start;
}

void SaveTheme(benchmark::State& state) {
  ThemePhone& phone = Phone();
  if (!phone.ready || RunProgram({"zip", "-h"}, "/") < 0) {
    state.SkipWithError("no phone or no zip program");
    return;
  }
  SaveOurs();  // theme.reg for zip to pack as well
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    fs::remove(phone.kelo + "/theirs.zip");
    std::vector<std::string> zip = {"zip", "-q", "-8", "theirs.zip"};
    for (const std::string& f : phone.ThemeFiles()) zip.push_back(f);
    const double mine = SaveOurs();
    const double reference = RunProgram(zip, phone.kelo);
    if (reference < 0) {
      state.SkipWithError("zip failed");
      break;
    }
    ours += mine;
    theirs += reference;
    state.SetIterationTime(mine);
  }
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  state.counters["zip_ms"] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
}

void LoadTheme(benchmark::State& state) {
  ThemePhone& phone = Phone();
  if (!phone.ready || RunProgram({"unzip", "-h"}, "/") < 0) {
    state.SkipWithError("no phone or no unzip program");
    return;
  }
  SaveOurs();
  fs::copy_file(phone.kelo + "/theme.kelo", phone.kelo + "/picked.kelo", fs::copy_options::overwrite_existing);
  ThemeLoadJobValues job{};
  _snwprintf(job.archivePath, MAX_PATH, u"\\Program Files\\Kelo\\picked.kelo");
  _snwprintf(job.clockPath, kLongFormatUnits, u"clock\\");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(phone.kelo + "/out-theirs", ignored);
    ThemePanel.CancelLoad = 0;
    const double start = ProcessSeconds();
    RunThemeLoad(job);
    const double mine = ProcessSeconds() - start;
    const double reference = RunProgram({"unzip", "-q", "-o", "picked.kelo", "-d", "out-theirs"}, phone.kelo);
    if (ThemePanel.CancelLoad != 0 || reference < 0) {
      state.SkipWithError(ThemePanel.CancelLoad != 0 ? "the load failed" : "unzip failed");
      break;
    }
    ours += mine;
    theirs += reference;
    state.SetIterationTime(mine);
  }
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  state.counters["unzip_ms"] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
}

BENCHMARK(SaveTheme)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTheme)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
