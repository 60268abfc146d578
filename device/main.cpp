// kelo-device: makes a phone folder, installs the system on it, runs the phone,
// and sends it control commands.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "device/core.h"
#include "device/ctl_client.h"
#include "device/folder_setup.h"
#include "device/phone_lock.h"
#include "device/server.h"
#include "device/profile.h"
#include "device/sdl_view.h"
#include "device/window_server.h"

namespace {

// The command line of the device: it reads the options, then creates a phone folder, installs into
// it, runs the phone in this process, or sends a running phone one command. The exit status is 0
// for success, 1 for a failure reported on stderr and 2 for a wrong command line.
const char* kUsage =
    "usage:\n"
    "  kelo-device create  --root DIR [--profile NAME]   new phone folder (profiles: wvga, qvga, vga, with -555, -landscape)\n"
    "  kelo-device install --root DIR                    lay out \\Program Files\\Kelo from this build\n"
    "  kelo-device start   --root DIR [--headless]       run the phone until `ctl shutdown`\n"
    "  kelo-device ctl     --root DIR COMMAND [ARGS]     one control command (ctl --root DIR help lists them)\n";

struct Options {
  std::string command;
  std::string root;
  std::string profile = "wvga";
  bool headless = false;
  std::vector<std::string> rest;
};

// For `ctl`, the first word that is not an option here ends the options, and all from there on
// goes to the phone unread: `ctl --root d log kelo --follow` leaves "log kelo --follow" in rest.
// Other commands refuse such a word. The root is required throughout; an unknown command name is
// left to main.
bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  o->command = argv[1];
  int i = 2;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) o->root = argv[++i];
    else if (a == "--profile" && i + 1 < argc) o->profile = argv[++i];
    else if (a == "--headless") o->headless = true;
    else if (o->command == "ctl") break;
    else return false;
  }
  for (; i < argc; ++i) o->rest.push_back(argv[i]);
  return !o->root.empty();
}

// The directory of the running executable, which `install` passes on as its source; the current
// directory if the link cannot be read.
std::string ProgramDir() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

int RunCtl(const Options& o) {
  if (o.rest.empty()) {
    std::cerr << "error: no control command\n";
    return 1;
  }
  // An answer in parts (a followed log) is printed as it comes.
  device::CtlResult r = device::SendControl(o.root, o.rest, [](const std::string& part) {
    std::cout << part << std::flush;
  });
  if (r.ok) {
    // A one-line answer stays beside the "ok", as in "ok 3"; one of several lines starts below it.
    std::cout << "ok" << (r.text.empty() ? "" : (r.text.find('\n') == std::string::npos ? " " : "\n")) << r.text
              << "\n";
    return 0;
  }
  std::cerr << "error " << r.text << "\n";
  return 1;
}

// The handler only sets this flag, as little else is allowed in one; the server's loop polls it.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int RunStart(const Options& o) {
  // One device per phone folder: a second one would take over the first one's socket and
  // shared memory and leave it running out of reach.
  device::PhoneLock lock;
  std::string lockError;
  // Taken before the core is built, and declared first so that it is destroyed last, after the
  // server and the core.
  if (!lock.Take(o.root, &lockError)) {
    std::cerr << "error: " << lockError << "\n";
    return 1;
  }
  device::DeviceCore core(device::DeviceFolder{o.root}, o.headless);
  if (!core.ok()) {
    std::cerr << "error: " << core.error() << "\n";
    return 1;
  }
  device::SocketServer server(core);
  std::string error;
  if (!server.Listen(&error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  // Writing to a connection its client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<device::SdlView> view;
  if (!o.headless) view = device::SdlView::Open(core);
  // Without a window nobody can answer a box by hand: boxes then take their default button.
  if (!view && !o.headless) {
    // Reached only when a window was wanted and none opened; with --headless the profile's own
    // policy stands.
    core.profile().messageBoxPolicy = "auto";
    core.windows().SetMessageBoxPolicy("auto");
  }
  // Booting waits until the socket listens and the box policy is settled; a failed Listen returns
  // with nothing booted.
  device::BootDevice(core);
  std::cout << "kelo-device: running at " << o.root << (view ? "" : " (headless)") << std::endl;
  // The first callback ends the loop after a signal; the second keeps the window going and, once
  // Update returns false, asks the core for a shutdown.
  server.Run([] { return g_stop != 0; }, [&] {
    if (view && !view->Update()) core.RequestShutdown();
  });
  device::StopPrograms(core);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the options are parsed, since parsing fails without --root.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "help") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::cerr << kUsage;
    return 2;
  }
  std::string error;
  if (o.command == "create") {
    if (!device::CreateDeviceFolder(o.root, o.profile, &error)) {
      std::cerr << "error: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (o.command == "install") {
    // The running programs' files are not replaced under them.
    int pid = 0;
    if (device::RunningPhone(o.root, &pid)) {
      std::cerr << "error: the phone at " << o.root << " is running"
                << (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string())
                << "; stop it first: kelo-device ctl --root " << o.root << " shutdown\n";
      return 1;
    }
    if (!device::InstallSystem(o.root, ProgramDir(), &error)) {
      std::cerr << "error: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (o.command == "start") return RunStart(o);
  if (o.command == "ctl") return RunCtl(o);
  std::cerr << kUsage;
  return 2;
}
