// The watcher tests' phone.
#include "tests/watcher/watcher_phone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "watcher/incoming_window.h"
#include "watcher/telephony_state.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_window.h"

namespace watcher_tests {

// Gives the watcher tests a phone and clean globals. The constructor resets the process-wide
// watcher, telephony and incoming-skin records before it builds the device, and the destructor
// clears what a test left behind. The window helpers work on the same global record, and ending
// the window also takes the quit message that would otherwise stay in the thread's queue.
WatcherPhone::WatcherPhone(const std::u16string& image, const std::string& profileLines) {
  ConstructWatcherState(&Watcher);
  ConstructTelephonyState(&Telephony);
  IncomingSkin.SkinWindow = nullptr;
  IncomingSkin.SkinHookedWindow = nullptr;
  IncomingSkin.SkinSavedProc = nullptr;
  device_ = std::make_unique<testing_support::TestDevice>("wvga", image, true, profileLines);
}

WatcherPhone::~WatcherPhone() {
  DrainQuit();
  // The clock belongs to the whole process: a test that switched to the manual clock would
  // otherwise leave it on for the next one.
  platform::clock::UseRealClock();
  device_.reset();
  ConstructWatcherState(&Watcher);
  ConstructTelephonyState(&Telephony);
}

void WatcherPhone::MakeFile(const std::string& devicePath) const {
  std::filesystem::create_directories(std::filesystem::path(HostPath(devicePath)).parent_path());
  std::ofstream(HostPath(devicePath), std::ios::binary) << "MZ";
}

void WatcherPhone::RemoveFile(const std::string& devicePath) const {
  std::error_code ec;
  std::filesystem::remove(HostPath(devicePath), ec);
}

std::string WatcherPhone::Trace(const std::string& kind) const { return CtlOk({"trace", "dump", "--kind", kind}); }

std::string WatcherPhone::ReadLog(const std::string& devicePath) const {
  return testing_support::ReadUtf16Text(HostPath(devicePath));
}

HWND CreateWatcherWindowHere() {
  std::u16string folder = kInstallFolder;
  std::copy(folder.begin(), folder.end(), Watcher.InstallFolder);
  RegisterWatcherClass(nullptr);
  return CreateWatcherWindow(nullptr) ? Watcher.OwnWindow.load() : nullptr;
}

void EndWatcherWindowHere() {
  // Exchanging for null takes both handles out of the record, so no later reader of it finds a
  // handle closed below.
  HANDLE thread = Watcher.PowerThread.exchange(nullptr);
  HANDLE stop = Watcher.PowerStopEvent.exchange(nullptr);
  if (stop) SetEvent(stop);
  if (thread) {
    testing_support::Eventually([thread] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    CloseHandle(thread);
  }
  // Closed only after the wait above, because the thread may be waiting on this event until then.
  if (stop) CloseHandle(stop);
  if (IsWindow(Watcher.OwnWindow)) DestroyWindow(Watcher.OwnWindow);
  DrainQuit();
}

void DrainQuit() {
  MSG m;
  // Messages ahead of the quit message are removed and dropped without dispatch; those behind it
  // stay queued.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) break;
}

}  // namespace watcher_tests
