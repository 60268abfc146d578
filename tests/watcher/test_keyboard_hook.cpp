// The watcher's keyboard hook procedure, key by key: a table of (state, keys) -> what each key
// gets (swallowed or passed on), on a phone of its own with this process as the watcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/window.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/keyboard_hook.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

// The raw return value is compared, so a swallowed key must give exactly 1, not merely something
// nonzero.
constexpr int kSwallowed = 1, kPassed = 0;

// Calls the hook procedure directly, so no hook has to be installed. What one key does to the next
// is carried only by the state in KeyHook and Watcher. Only key-down messages are sent.
LRESULT Press(DWORD vk) {
  KBDLLHOOKSTRUCT record{vk, 0, 0, 0, 0};
  return KeyboardHookProc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LONG_PTR>(&record));
}

// keys and results run in parallel, one result for each key. The whole vectors are compared, so a
// row with unequal lengths fails.
struct Case {
  const char* what;
  void (*setUp)(WatcherPhone&);
  std::vector<DWORD> keys;
  std::vector<int> results;
};

// Another program in front (not Kelo), as when the phone is in use.
void ProgramInFront(WatcherPhone& phone) {
  phone.CtlOk({"stub-window", "Browser"});
  phone.CtlOk({"window", "front", "Browser"});
}
void VolumeControlOn(WatcherPhone&) { Watcher.VolumeControl = 1; }

TEST(KeyboardHook, WhatEachKeyGets) {
  // Order inside a row matters, because a swallowed key can arm one further swallow: 0xC8, 0x41,
  // 0x41 gives 1, 1, 0, the first 0x41 using it up and the second passing.
  const Case cases[] = {
      {"a volume key is taken, and the next key of the default path with it", VolumeControlOn,
       {0x75, 0x41, 0x42}, {kSwallowed, kSwallowed, kPassed}},
      {"volume down likewise; the arrows and the power key do not use up the swallow", VolumeControlOn,
       {0x76, 0x26, 0x28, 0xDF, 0x41}, {kSwallowed, kPassed, kPassed, kPassed, kSwallowed}},
      {"the swallow can eat a key pressed much later", VolumeControlOn, {0x75, 0x41}, {kSwallowed, kSwallowed}},
      {"without VolumeControl the volume keys are the phone's", [](WatcherPhone&) {}, {0x75, 0x76, 0x41},
       {kPassed, kPassed, kPassed}},
      {"with the control open the keys go to it", [](WatcherPhone&) {
         // VolumeControl stays on here, so that only VolumeKeyMode can explain why the keys pass.
         Watcher.VolumeControl = 1;
         Watcher.VolumeKeyMode = 1;
       },
       {0x75, 0x76}, {kPassed, kPassed}},
      {"volume up right after 0x5C is the phone's, volume down is taken", VolumeControlOn, {0x5C, 0x75, 0x76},
       {kPassed, kPassed, kSwallowed}},
      {"0xC8 is swallowed and so is the key after it", [](WatcherPhone&) {}, {0xC8, 0x41, 0x41},
       {kSwallowed, kSwallowed, kPassed}},
      {"with the display off every key passes", [](WatcherPhone&) {
         // Both keys of this row would be swallowed with the display on: 0x75 because of
         // VolumeControl, 0xC8 even without it.
         Watcher.VolumeControl = 1;
         Watcher.DisplayOff = 1;
       },
       {0x75, 0xC8}, {kPassed, kPassed}},
      {"during an incoming call every key passes", [](WatcherPhone&) {
         Watcher.VolumeControl = 1;
         Watcher.Incoming = 1;
       },
       {0x76, 0xC8}, {kPassed, kPassed}},
      {"a camera keeps the volume keys", [](WatcherPhone& phone) {
         // The camera's window only has to exist. It is not brought to the front, where Browser
         // stays.
         Watcher.VolumeControl = 1;
         phone.CtlOk({"stub-window", "arcsoft_camera"});
       },
       {0x75, 0x76}, {kPassed, kPassed}},
      {"with Kelo in front the keys go to Kelo", [](WatcherPhone& phone) {
         Watcher.VolumeControl = 1;
         phone.CtlOk({"stub-window", "Kelo"});
         phone.CtlOk({"window", "front", "Kelo"});
         // The hook compares against the stored handle, so it is filled in by hand once the stub
         // window exists.
         Watcher.KeloWindow = FindWindowW(u"Kelo", nullptr);
       },
       {0x75, 0x76}, {kPassed, kPassed}},
      {"so does the FM radio", [](WatcherPhone& phone) {
         Watcher.VolumeControl = 1;
         phone.CtlOk({"stub-window", "fmradiomain"});
       },
       {0x75}, {kPassed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatcherPhone phone;
    ASSERT_TRUE(phone.ok()) << phone.error();
    // KeyHook is global and outlives the phone. The row that ends with 0x76 swallowed would
    // otherwise hand its pending swallow to the first key of the next row.
    KeyHook = {};
    // Runs before the row's own setUp, so that a row can still put Kelo in front instead.
    ProgramInFront(phone);
    c.setUp(phone);
    std::vector<int> got;
    for (DWORD k : c.keys) got.push_back(static_cast<int>(Press(k)));
    EXPECT_EQ(got, c.results);
  }
}

TEST(KeyboardHook, NoHookWhileNoKeyBoardHookIsSet) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  KeyHook = {};
  Watcher.NoKeyBoardHook = 1;
  SetKeyboardHook(true);
  // No handle alone could also mean a failed installation; the empty message box list and hook
  // trace show that none was tried.
  EXPECT_EQ(KeyHook.HookHandle, nullptr);
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), "");
  EXPECT_EQ(phone.Trace("hook"), "");
}

TEST(KeyboardHook, InstalledOnceAndRemoved) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  KeyHook = {};
  Watcher.NoKeyBoardHook = 0;
  SetKeyboardHook(true);
  ASSERT_NE(KeyHook.HookHandle, nullptr);
  HHOOK first = KeyHook.HookHandle;
  // A second installation would replace the stored handle and leave the first hook with nobody to
  // remove it.
  SetKeyboardHook(true);
  EXPECT_EQ(KeyHook.HookHandle, first) << "already hooked: not installed twice";
  SetKeyboardHook(false);
  EXPECT_EQ(KeyHook.HookHandle, nullptr);
  const std::string trace = phone.Trace("hook");
  EXPECT_NE(trace.find("installed"), std::string::npos) << trace;
  EXPECT_NE(trace.find("removed"), std::string::npos) << trace;
}

}  // namespace
