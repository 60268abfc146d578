// The watcher's window, message by message: one table of (message, sender, effect), each
// case on a phone of its own with this process connected as the sender (or the phone itself
// posting), the watcher's window created here and the effect read from the watcher's
// record, the phone's display, its trace and the stand-in windows. The same message from a
// sender its row does not name changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/message_numbers.h"
#include "messages/message_table.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/client_table.h"
#include "watcher/slide_access.h"
#include "watcher/state_notifications.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using watcher_tests::WatcherPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

// Platform: the phone's own post (`ctl post`); the others are this process under their file.
enum Who { Kelo, Settings, Chooser, Foreign, Platform };

std::u16string ImageOf(Who who) {
  switch (who) {
    case Kelo: return u"\\Program Files\\Kelo\\kelo.exe";
    case Settings: return u"\\Program Files\\Kelo\\KeloSettings.exe";
    case Chooser: return u"\\Program Files\\Kelo\\keloc.exe";
    case Foreign: return u"\\Program Files\\Test\\peer.exe";
    case Platform: break;
  }
  return u"\\Program Files\\Kelo\\Pexo2.exe";
}

const char* NameOf(Who who) {
  static const char* kNames[] = {"Kelo", "KeloSettings", "KeloC", "a foreign program", "the phone"};
  return kNames[who];
}

// What the case's receiver sees, set up before the message and read after it.
struct Scene {
  WatcherPhone& phone;
  HWND watcher;
  // Windows of this process made for the case, destroyed with it (the next case's phone
  // numbers its windows afresh).
  std::vector<HWND> own;
  HWND OwnClientWindow();
  std::string ToKelo() const { return phone.CtlOk({"received", "Kelo"}); }
  HWND StubKelo() const {
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    FindSlideWnd();
    return Watcher.KeloWindow;
  }
};

// A window of this process that keeps the last WM_UpdateBattery it got.
WPARAM g_batteryPercent = 0;
LRESULT BatteryClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_UpdateBattery) g_batteryPercent = wParam;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}
HWND Scene::OwnClientWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = BatteryClientProc;
  wc.lpszClassName = u"BatteryClient";
  RegisterClassW(&wc);
  own.push_back(
      CreateWindowExW(0, u"BatteryClient", u"BatteryClient", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  return own.back();
}

struct MessageCase {
  const char* effect;
  UINT msg;
  Who sender;
  bool acts;
  // Sets the scene and gives the message's wParam.
  WPARAM (*arrange)(Scene&);
  // Whether the effect is there.
  bool (*happened)(Scene&);
};

WPARAM Zero(Scene&) { return 0; }
WPARAM One(Scene&) { return 1; }

const MessageCase kCases[] = {
    {"the emergency pad is open", WM_EmergencyPad, Kelo, true, One, [](Scene&) { return Watcher.EmergencyPad == 1; }},
    {"the emergency pad is open", WM_EmergencyPad, Foreign, false, One,
     [](Scene&) { return Watcher.EmergencyPad == 1; }},
    {"the volume control is open", WM_VolumeControl, Kelo, true, One,
     [](Scene&) { return Watcher.VolumeKeyMode == 1; }},
    {"the power-off screen is open", WM_ShutDown, Kelo, true, Zero,
     [](Scene&) { return Watcher.PowerOffScreen == 1; }},
    {"the power-off screen is open", WM_ShutDown, Foreign, false, Zero,
     [](Scene&) { return Watcher.PowerOffScreen == 1; }},
    {"the lock is let go",
     WM_Unlocked, Kelo, true,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       return 0;
     },
     [](Scene&) { return Watcher.Locked == 0; }},
    {"the lock is let go", WM_Unlocked, Foreign, false,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       return 0;
     },
     [](Scene&) { return Watcher.Locked == 0; }},
    {"the lock is kept", WM_Locked, Kelo, true, Zero, [](Scene&) { return Watcher.Locked == 1; }},
    {"the lock is kept", WM_Locked, Chooser, false, Zero, [](Scene&) { return Watcher.Locked == 1; }},
    {"the display goes dark", WM_OffDisplay, Kelo, true,
     [](Scene&) -> WPARAM {
       Watcher.DisplayPowerSupported = 1;
       return 0;
     },
     [](Scene& s) { return s.phone.CtlOk({"display", "power"}) == "off"; }},
    {"the display goes dark", WM_OffDisplay, Foreign, false,
     [](Scene&) -> WPARAM {
       Watcher.DisplayPowerSupported = 1;
       return 0;
     },
     [](Scene& s) { return s.phone.CtlOk({"display", "power"}) == "off"; }},
    {"Kelo is told to switch the phone off", WM_SuspendRequest, Kelo, true,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       return 0;
     },
     [](Scene& s) { return s.ToKelo().find("post 0x8005") != std::string::npos; }},
    {"Kelo is told to switch the phone off", WM_SuspendRequest, Settings, false,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       return 0;
     },
     [](Scene& s) { return s.ToKelo().find("post 0x8005") != std::string::npos; }},
    {"Kelo gets the battery", WM_BroadcastBattery, Kelo, true,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       Watcher.BatteryPercent = 42;
       return 0;
     },
     [](Scene& s) { return s.ToKelo().find("post 0x8003 0x2A") != std::string::npos; }},
    {"Kelo gets the kept counters", WM_RequestState, Kelo, true,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       Watcher.MissedCallCount = 3;
       return 0;
     },
     [](Scene& s) { return s.ToKelo().find("post 0x800B 0x3") != std::string::npos; }},
    {"Kelo gets the kept counters", WM_RequestState, Foreign, false,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       Watcher.MissedCallCount = 3;
       return 0;
     },
     [](Scene& s) { return s.ToKelo().find("post 0x800B 0x3") != std::string::npos; }},
    {"the asking window gets the battery", WM_QueryBattery, Settings, true,
     [](Scene& s) -> WPARAM {
       g_batteryPercent = 0;
       Watcher.BatteryPercent = 77;
       return HwndToId(s.OwnClientWindow());
     },
     [](Scene&) {
       platform::PumpPendingMessages();
       return g_batteryPercent == 77;
     }},
    {"the client window gets a slot", WM_RegisterClient, Chooser, true,
     [](Scene& s) -> WPARAM { return HwndToId(s.OwnClientWindow()); },
     [](Scene&) {
       HWND slots[kClientSlots];
       ClientSlots(slots);
       return slots[0] != nullptr;
     }},
    {"the client window gets a slot", WM_RegisterClient, Foreign, false,
     [](Scene& s) -> WPARAM { return HwndToId(s.OwnClientWindow()); },
     [](Scene&) {
       HWND slots[kClientSlots];
       ClientSlots(slots);
       return slots[0] != nullptr;
     }},
    {"the phone's soft-key window is looked up", WM_PhoneKey, Kelo, true,
     [](Scene& s) -> WPARAM {
       s.phone.CtlOk({"stub-window", "menu_worker"});
       return 0x70;
     },
     [](Scene&) { return Watcher.MenuWorker.load() != nullptr; }},
    {"the phone's soft-key window is looked up", WM_PhoneKey, Foreign, false,
     [](Scene& s) -> WPARAM {
       s.phone.CtlOk({"stub-window", "menu_worker"});
       return 0x70;
     },
     [](Scene&) { return Watcher.MenuWorker.load() != nullptr; }},
    // The outside interface: anybody may stop the wallpaper timer or refresh the settings.
    {"the wallpaper timer stops", WM_StopWallpaperTimer, Foreign, true,
     [](Scene& s) -> WPARAM {
       Watcher.WallpaperChangeTime = 5;
       SetTimer(s.watcher, WM_ChangeWallpaper, 300000, nullptr);
       return 0;
     },
     [](Scene& s) { return Watcher.WallpaperChangeTime == 0 && !platform::TimerRuns(s.watcher, WM_ChangeWallpaper); }},
    {"an unlocked Kelo is closed and started again hidden", WM_RefreshSetting, Foreign, true,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       // The settings' re-read writes the values it repairs, some of which the watcher
       // watches (the wallpapers): their relays to Kelo would look its window up again.
       CloseStateNotifications();
       return 0;
     },
     [](Scene& s) {
       return s.ToKelo().find("send 0x0010") != std::string::npos && Watcher.KeloWindow.load() == nullptr &&
              platform::TimerRuns(s.watcher, WM_RestartSlideHidden);
     }},
    // The phone's own state notifications and the screen turned.
    {"the stylus taken out unlocks later", WM_StylusChanged, Platform, true,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       Watcher.StylusOutUnlock = 1;
       return 1;
     },
     [](Scene& s) { return platform::TimerRuns(s.watcher, WM_DelayUnlocked); }},
    {"the stylus taken out unlocks later", WM_StylusChanged, Foreign, false,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       Watcher.StylusOutUnlock = 1;
       return 1;
     },
     [](Scene& s) { return platform::TimerRuns(s.watcher, WM_DelayUnlocked); }},
    {"the screen turned unlocks later", WM_SETTINGCHANGE, Platform, true,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       Watcher.UnlockOnRotate = 1;
       return 0x3002;
     },
     [](Scene& s) { return platform::TimerRuns(s.watcher, WM_DelayUnlocked); }},
    {"the screen turned unlocks later", WM_SETTINGCHANGE, Foreign, false,
     [](Scene&) -> WPARAM {
       Watcher.Locked = 1;
       Watcher.UnlockOnRotate = 1;
       return 0x3002;
     },
     [](Scene& s) { return platform::TimerRuns(s.watcher, WM_DelayUnlocked); }},
    {"the missed calls are kept and told", WM_CHANGE_PHONEMISSEDCALLS, Platform, true,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       return 2;
     },
     [](Scene& s) { return Watcher.MissedCallCount == 2 && s.ToKelo().find("post 0x800B 0x2") != std::string::npos; }},
    {"the missed calls are kept and told", WM_CHANGE_PHONEMISSEDCALLS, Kelo, false,
     [](Scene& s) -> WPARAM {
       s.StubKelo();
       return 2;
     },
     [](Scene& s) { return Watcher.MissedCallCount == 2; }},
};

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

TEST(WatcherWindowMessages, EachMessageHasItsEffectOnlyFromTheSendersItsRowNames) {
  for (const MessageCase& c : kCases) {
    const char16_t* name = MessageName(kWatcherWindowName, c.msg);
    std::string label = platform::Utf16ToUtf8(name ? name : u"WM_SETTINGCHANGE") + " from " + NameOf(c.sender) + ": " +
                        c.effect + (c.acts ? "" : " (must not)");
    WatcherPhone phone(ImageOf(c.sender));
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
    HWND watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr) << label;
    // The power thread listens (and so holds its stop event) before the case ends it.
    ASSERT_TRUE(testing_support::Eventually(
        [&] { return phone.CtlOk({"power"}).find("listeners=1") != std::string::npos; }))
        << label;
    Scene scene{phone, watcher};
    WPARAM wParam = c.arrange(scene);
    if (c.sender == Platform) {
      phone.CtlOk({"post", "Pexo2", Hex(c.msg), Hex(static_cast<uint32_t>(wParam)), "0"});
      // The phone's post arrives through the link; it is handled once it is here.
      testing_support::Eventually([&] { return platform::PumpPendingMessages() > 0; });
    } else {
      ASSERT_TRUE(PostMessageW(watcher, c.msg, wParam, 0)) << label;
    }
    platform::PumpPendingMessages();
    EXPECT_EQ(c.happened(scene), c.acts) << label;
    for (HWND window : scene.own) DestroyWindow(window);
    watcher_tests::EndWatcherWindowHere();
  }
}

}  // namespace
