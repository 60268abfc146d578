// The entry of every program: connects to the phone, hands the command line to the
// program's WinMain verbatim, and ends with _exit so that threads a program left
// running (or parked) are never waited for by static destructors. A program the phone
// started ends with its phone, however the phone ends.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/types.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

namespace {

// The device names itself in KELO_DEVICE_PID when it starts a program. The kernel sends the
// program SIGTERM when the device's process ends (a kill included); a device that ended
// before the request took hold is no longer the parent, and the program ends at once. A
// process some program started on its own (not the device) is not the device's to end.
void EndWithThePhone() {
  const char* named = std::getenv("KELO_DEVICE_PID");
  if (!named) return;
  pid_t device = static_cast<pid_t>(std::atoi(named));
  unsetenv("KELO_DEVICE_PID");  // not handed on to what this program starts itself
  if (device <= 0) return;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == device) return;
  prctl(PR_SET_PDEATHSIG, 0);
  if (kill(device, 0) != 0 && errno == ESRCH) _exit(1);  // the phone is gone already
}

}  // namespace

int main(int argc, char** argv) {
  EndWithThePhone();
  std::u16string commandLine = platform::Utf8ToUtf16(argc > 1 ? argv[1] : "");
  for (int i = 2; i < argc; ++i) commandLine += u" " + platform::Utf8ToUtf16(argv[i]);
  platform::link::Connect(commandLine);
  int show = 1;
  if (const char* s = std::getenv("KELO_SHOW")) show = std::atoi(s);
  int code = WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000)), nullptr, commandLine.data(), show);
  std::fflush(nullptr);
  _exit(code);
}
