// The theme archive's save and load of the default theme (the build's skin, its first clock
// folder and theme.reg) on the tests' in-process phone, against Debian's zip at level 8 and
// unzip run as programs on the same files in the same run. Each side is timed as CPU time:
// the save or load as this process's (the phone's threads answer its registry and file
// calls), zip and unzip as their process's (user and system, from wait4). The counter
// "ratio" is ours over the reference's, goal at most 1. The load's reference is unzip
// replacing the same skin files in the install folder, as the load does; the load also
// checks the archive, unpacks into a staging folder, checks the skin there, swaps it in and
// writes theme.reg's values into the key. "empty_ratio" is the load over unzip into an
// emptied folder, where unzip only makes the files and replaces nothing.
#include <benchmark/benchmark.h>

#include "bench/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
  double ours = 0, theirs = 0, fresh = 0;
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(phone.kelo + "/out-theirs", ignored);
    ThemePanel.CancelLoad = 0;
    const double start = ProcessSeconds();
    RunThemeLoad(job);
    const double mine = ProcessSeconds() - start;
    // The same archive unpacked over the skin in the install folder, where the load puts it:
    // the same files replaced in the same folder.
    const double reference = RunProgram({"unzip", "-q", "-o", "picked.kelo"}, phone.kelo);
    // And into a folder emptied beforehand (outside the time), where it only makes the files.
    const double intoEmpty = RunProgram({"unzip", "-q", "-o", "picked.kelo", "-d", "out-theirs"}, phone.kelo);
    if (ThemePanel.CancelLoad != 0 || reference < 0 || intoEmpty < 0) {
      state.SkipWithError(ThemePanel.CancelLoad != 0 ? "the load failed" : "unzip failed");
      break;
    }
    ours += mine;
    theirs += reference;
    fresh += intoEmpty;
    state.SetIterationTime(mine);
  }
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  if (fresh > 0) state.counters["empty_ratio"] = ours / fresh;
  state.counters["unzip_ms"] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["empty_unzip_ms"] = benchmark::Counter(fresh * 1e3, benchmark::Counter::kAvgIterations);
}

BENCHMARK(SaveTheme)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTheme)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
