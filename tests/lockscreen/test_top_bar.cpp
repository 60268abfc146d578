// The top bar's state on the default skin of this build: the operator line (text, picture,
// shortening, and names that must not become paths), the status icons read from the phone's
// state values, the battery's colour, text, pictures and the screen-off countdown it restarts,
// the signal bars and the blink of the pulse counters.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/sound_profile.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/signal_bars.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/topbar/battery_state.h"
#include "lockscreen/topbar/operator_line.h"
#include "lockscreen/topbar/status_icons.h"
#include "lockscreen/topbar/top_bar_state.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "tests/lockscreen/skin_fixture.h"
#include "tests/support/picture_files.h"

namespace {

namespace fs = std::filesystem;

// Sets the phone's state values or the shared globals, calls one top bar update, and compares what
// it left in TopBar, Panels, Kept and LockState. Where the text itself matters, the draw calls are
// recorded during the update and compared as UTF-8. Where a picture matters, the tests write files
// of distinct sizes, so the size of the resulting surface tells which file was loaded. The fixture
// resets the shared values and puts the clock under manual control before a test, since the
// updates build on what earlier ones stored.
std::string Text(const WCHAR* w) { return platform::Utf16ToUtf8(w); }

// Recording is switched on only around draw, so text drawn during the preparation of a test is not
// in the result. The parameter is a plain function pointer, so a lambda with captures cannot be
// passed.
std::vector<platform::RecordedDrawText> Drawn(void (*draw)()) {
  platform::StartDrawTextRecording();
  draw();
  platform::StopDrawTextRecording();
  return platform::RecordedDrawTexts();
}

// Joins the recorded texts, putting brackets around each, so that a search for "[Kelo]" matches a
// whole text and not the start of "[KeloTelecomX]". The result is empty when nothing was drawn as
// text.
std::string DrawnText(void (*draw)()) {
  std::string all;
  for (const auto& call : Drawn(draw)) all += "[" + platform::Utf16ToUtf8(call.text.c_str()) + "]";
  return all;
}

// Makes a picture of one colour whose size is its only mark. The stream is a temporary, so the
// file is closed and complete before the function returns.
void WritePicture(const std::string& file, int width, int height) {
  fs::create_directories(fs::path(file).parent_path());
  picture_files::PngSpec spec;
  spec.width = width;
  spec.height = height;
  std::ofstream(file, std::ios::binary) << picture_files::MakePng(spec, [](int, int) { return 0xFF40C040u; });
}

class TopBarTest : public skin_fixture::SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    platform::clock::UseManualClock();
    LockState.LockWindow = FindWindowW(u"SkinTest", nullptr);
    LockState.ScreenState = Screen_Locked;
    LoadLangTexts();
    // These globals outlive a test; without the reset, a power source or pulse left by one test
    // would change what the next one sees.
    Kept = KeptValues{};
    TopBar = TopBarValues{};
    Panels.BatteryPowerState = 0;
    Panels.ChargingPictureShown = 0;
  }
  void TearDown() override {
    // The timers go before the real clock comes back, so none armed on manual time is left to run
    // on real time.
    KillAllTimer(0);
    platform::clock::UseRealClock();
  }
  std::string Phone(const std::vector<std::string>& args) const { return device().CtlOk(args); }
};

TEST_F(TopBarTest, TheOperatorLineShortensNamesToTheRoomBesideTheIcons) {
  // With this picture present, flight mode would show it and draw no text, and the last case
  // expects the words.
  fs::remove(gfx + "/flight.png");
  struct Case {
    const char* what;
    const char* operatorName;  // null: no operator name
    bool radioOff;
    BYTE connections, dataLevel;
    const char* shown;
    // Without an icon 12 characters fit, and 13 become the first 10 and three dots. Beside either
    // icon 9 fit, and 10 become the first 7 and three dots.
    bool nameShown;  // the line starts 22 units in
  } cases[] = {
      {"13 characters", "KeloTelecomXY", false, 0, 0, "KeloTeleco...", true},
      {"exactly 12", "KeloTelecomX", false, 0, 0, "KeloTelecomX", true},
      {"10 beside the data icon", "KeloTeleco", false, 0, 3, "KeloTel...", true},
      {"10 beside the connections icon", "KeloTeleco", false, 7, 0, "KeloTel...", true},
      {"exactly 9 beside the icon", "KeloTelec", false, 7, 2, "KeloTelec", true},
      {"blanks trimmed", "  Kelo  ", false, 0, 0, "Kelo", true},
      {"no operator", nullptr, false, 0, 0, "No Service", false},
      {"flight mode", "Kelo", true, 0, 0, "Flight Mode", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The phone keeps its operator from case to case, so a case without one has to clear it
    // explicitly.
    if (c.operatorName)
      Phone({"set-state", "operator", c.operatorName});
    else
      Phone({"set-state", "operator", "none"});
    Phone({"set-state", "radio-off", c.radioOff ? "on" : "off"});
    Kept.StatusIcons[kIconConnections] = c.connections;
    Kept.DataConnectionLevel = c.dataLevel;
    const std::string drawn = DrawnText(UpdateOperator);
    EXPECT_EQ(Text(TopBar.operatorText), c.shown);
    EXPECT_NE(drawn.find(std::string("[") + c.shown + "]"), std::string::npos) << drawn;
    EXPECT_EQ(IsOperatorNameShown(), c.nameShown);
    EXPECT_EQ(TopBar.operatorX, c.nameShown ? 22 : 1);
    EXPECT_GT(TopBar.operatorSurface.width, 0);
  }
  Phone({"set-state", "radio-off", "off"});
}

TEST_F(TopBarTest, AnOperatorPictureStandsForItsNameButOnlyAPlainNameNamesAFile) {
  WritePicture(gfx + "/operator/Kelo.png", 13, 7);
  WritePicture(gfx + "/flight.png", 15, 9);
  // Pictures where a name with a separator or a dot name would reach, were it put in a path;
  // 40 high, so that no rendered name is taken for one of them.
  WritePicture(gfx + "/operator/x/y.png", 17, 40);
  WritePicture(gfx + "/up.png", 19, 40);
  // This is the name "." followed by ".png"; the next file is ".." followed by ".png".
  WritePicture(gfx + "/operator/..png", 21, 40);
  WritePicture(gfx + "/operator/...png", 23, 40);
  struct Case {
    const char* name;
    bool radioOff;
    // Flight mode goes before the operator's own picture: Kelo gives width 13 with the radio on
    // and 15 with it off.
    int pictureWidth;  // 0: the name shows as text
  } cases[] = {
      {"Kelo", false, 13},    {"Kelo", true, 15},    {"x/y", false, 0}, {"x\\y", false, 0},
      {"..\\up", false, 0},   {"../up", false, 0},   {".", false, 0},   {"..", false, 0},
      {"a:b", false, 0},      {"Other", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Phone({"set-state", "operator", c.name});
    Phone({"set-state", "radio-off", c.radioOff ? "on" : "off"});
    const std::string drawn = DrawnText(UpdateOperator);
    if (c.pictureWidth) {
      EXPECT_EQ(TopBar.operatorSurface.width, c.pictureWidth);
      // A picture takes the place of the text entirely, so no text may be drawn.
      EXPECT_EQ(drawn, "");
    } else {
      EXPECT_NE(drawn.find(std::string("[") + c.name + "]"), std::string::npos) << drawn;
      EXPECT_LT(TopBar.operatorSurface.height, 40);
    }
  }
  Phone({"set-state", "radio-off", "off"});
}

TEST_F(TopBarTest, TheStatusIconsComeFromThePhonesStateValues) {
  const std::string stack = "HKLM\\SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode";
  struct Case {
    const char* what;
    // Commands add up: apart from the ringer mode, what one case sets stays for those after it.
    // Wi-Fi, switched on once, is therefore still expected as 5 in the last case.
    std::vector<std::vector<std::string>> commands;
    // By slot: sound, Bluetooth, Wi-Fi, headset and connections, with 0 for no icon. The wired
    // headset stays on from its case onward, yet hands-free turns its slot to 8 and stereo to 9.
    // Once the stack's key exists its mask decides instead: 8 gives 6, and 2 gives 0 in spite of
    // the wired headset. Deleting the key and switching both Bluetooth headsets off brings back 6.
    BYTE icons[kStatusIconCount];
    BYTE dataLevel;
  } cases[] = {
      {"a phone at rest", {}, {kSoundOnIcon, 0, 0, 0, 0}, 0},
      {"vibrate", {{"set-state", "ringer-mode", "vibrate"}}, {kVibrateIcon, 0, 0, 0, 0}, 0},
      {"silent", {{"set-state", "ringer-mode", "silent"}}, {kSilentIcon, 0, 0, 0, 0}, 0},
      {"another mode is silent",
       {{"set-state", "HKCU\\ControlPanel\\Notifications\\ShellOverrides", "Mode", "dword", "7"}},
       {kSilentIcon, 0, 0, 0, 0},
       0},
      {"no mode is sound", {{"reg", "delete", "HKCU\\ControlPanel\\Notifications\\ShellOverrides", "Mode"}},
       {kSoundOnIcon, 0, 0, 0, 0}, 0},
      {"radios and a wired headset",
       {{"set-state", "bluetooth", "on"}, {"set-state", "wifi", "on"}, {"set-state", "headset", "on"}},
       {kSoundOnIcon, 4, 5, 6, 0},
       0},
      {"a hands-free headset", {{"set-state", "bt-handsfree", "on"}}, {kSoundOnIcon, 4, 5, 8, 0}, 0},
      {"hands-free and stereo: stereo", {{"set-state", "bt-stereo", "on"}}, {kSoundOnIcon, 4, 5, 9, 0}, 0},
      {"the stack's key decides by its profiles",
       {{"set-state", stack, "ActiveProfileMask", "dword", "8"}},
       {kSoundOnIcon, 4, 5, 6, 0},
       0},
      {"a profile that is no headset", {{"set-state", stack, "ActiveProfileMask", "dword", "2"}},
       {kSoundOnIcon, 4, 5, 0, 0}, 0},
      {"connections and the highest technology",
       {{"reg", "delete", stack}, {"set-state", "bluetooth", "off"}, {"set-state", "bt-stereo", "off"},
        {"set-state", "bt-handsfree", "off"}, {"set-state", "connections", "2"},
        {"set-state", "HKLM\\System\\State\\Phone", "Cellular System Connected", "dword", "0x12"}},
       {kSoundOnIcon, 0, 5, 6, 7},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& command : c.commands) Phone(command);
    UpdateStatusIcons();
    for (int slot = 0; slot < kStatusIconCount; ++slot) EXPECT_EQ(Kept.StatusIcons[slot], c.icons[slot]) << slot;
    EXPECT_EQ(Kept.DataConnectionLevel, c.dataLevel);
    // Each case leaves its sound profile; the next ones start from sound on.
    Phone({"set-state", "ringer-mode", "sound"});
  }
}

TEST_F(TopBarTest, SignalBarsCountTheRawStrength) {
  // The pairs sit on both sides of the borders at 15, 35, 75 and 95. They agree with (raw + 5) /
  // 20 in whole numbers: 34 gives 39 / 20 = 1, and 35 gives 40 / 20 = 2.
  for (auto [raw, bars] : {std::pair{0, 0}, {14, 0}, {15, 1}, {34, 1}, {35, 2}, {74, 3}, {75, 4}, {94, 4},
                           {95, 5}, {100, 5}}) {
    SetSignalBars(static_cast<BYTE>(raw));
    EXPECT_EQ(Kept.SignalBars, bars) << raw;
  }
  Phone({"set-state", "signal", "57"});
  // The strength is returned raw, as 57, and not as a number of bars.
  EXPECT_EQ(GetSignalStrength(), 57u);
}

// On battery the colour is red up to 20 % and grey from 21 %; on external power it is green even
// at 5 %. The power state is 0 on battery, 1 while charging and 2 when full on the charger. The
// pulse is 29 on battery and 32 on external power.
TEST_F(TopBarTest, TheBatteryColourFollowsThePercentAndThePowerSource) {
  struct Case {
    BYTE percent, external;
    COLORREF colour;
    BYTE state;
    BYTE pulse;
  } cases[] = {
      {20, 0, RGB(230, 0, 0), 0, 29},   {21, 0, RGB(230, 230, 230), 0, 29}, {5, 1, RGB(0, 230, 20), 1, 32},
      {99, 1, RGB(0, 230, 20), 1, 32},  {100, 1, RGB(0, 230, 20), 2, 32},   {100, 0, RGB(230, 230, 230), 0, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + "/" + std::to_string(c.external));
    UpdateBattery(c.percent, c.external);
    EXPECT_EQ(TopBar.batteryColour, c.colour);
    EXPECT_EQ(Panels.BatteryPowerState, c.state);
    EXPECT_EQ(TopBar.batteryPulse, c.pulse);
    EXPECT_EQ(Kept.BatteryPercent, c.percent);
  }
}

TEST_F(TopBarTest, FullOnAChargerTheBatteryMessagesLeaveTheScreenOffCountdownAlone) {
  LockSettings.OffLCD = 30;
  LockSettings.ACOffLCD = 60;
  // The countdown restarts only for a lock window in front, so the window is brought there and its
  // pending messages are handled before the first step.
  SetForegroundWindow(LockState.LockWindow);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  ASSERT_EQ(GetForegroundWindow(), LockState.LockWindow);
  struct Step {
    BYTE percent, external;
    bool restarts;
  } steps[] = {
      {90, 1, true},    // on the charger
      {100, 1, false},  // full: the same source
      {100, 1, false},  // full again (stored as its own state, still the same source)
      {100, 1, false},
      {100, 0, true},   // off the charger
      {99, 0, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.percent) + "/" + std::to_string(s.external));
    // Time must move between steps: a restart within the same tick would store the same value and
    // look like no restart.
    platform::clock::Advance(1000);
    const DWORD before = LockState.OffLcdArmTick;
    UpdateBattery(s.percent, s.external);
    EXPECT_EQ(LockState.OffLcdArmTick != before, s.restarts);
  }
  // Behind another window the countdown is not the lock screen's to restart.
  LockState.ScreenState = Screen_RingVolume;
  platform::clock::Advance(1000);
  const DWORD before = LockState.OffLcdArmTick;
  // This goes from battery to charger, the change that restarted the countdown in the first step,
  // so only the other screen state can hold it back.
  UpdateBattery(50, 1);
  EXPECT_EQ(LockState.OffLcdArmTick, before);
}

TEST_F(TopBarTest, TheBatteryPercentageTextIsOneSizeSmallerWhenFull) {
  LockSettings.DigitalBattery = 1;
  for (auto [percent, height] : {std::pair{99, 12}, {100, 11}}) {
    Kept.BatteryPercent = static_cast<BYTE>(percent);
    platform::StartDrawTextRecording();
    UpdateBattery(static_cast<BYTE>(percent), 0);
    platform::StopDrawTextRecording();
    const auto calls = platform::RecordedDrawTexts();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(Text(calls.back().text.c_str()), std::to_string(percent) + "%");
    // lfHeight may be negative, which in GDI asks for a character height instead of a cell height,
    // so only its size is compared.
    EXPECT_EQ(std::abs(calls.back().font.lfHeight), height);
    EXPECT_EQ(calls.back().textColour, RGB(230, 230, 230));
  }
  LockSettings.DigitalBattery = 0;
}

TEST_F(TopBarTest, TheChargingPictureIsTheLevelPictureOfTheSkinWhenItHasOne) {
  LockSettings.ShowBattery = 1;
  // The width is 40 plus the level, so it names the file. The percentage is rounded down to a full
  // ten: 57 picks level 50, which is 90 wide.
  for (int level = 0; level <= 100; level += 10) WritePicture(gfx + "/battery" + std::to_string(level) + ".png", 40 + level, 20);
  UpdateBattery(57, 1);
  EXPECT_EQ(Panels.ChargingPictureShown, 1);
  EXPECT_EQ(Panels.BatteryMain.width, 90);  // battery50.png
  // A level picture shows the charge by itself, so there is no separate fill piece.
  EXPECT_EQ(Panels.Battery2.width, 0);
  UpdateBattery(100, 1);
  EXPECT_EQ(Panels.BatteryMain.width, 140);  // battery100.png
  // Off the charger the picture goes with ShowBattery 1.
  UpdateBattery(100, 0);
  EXPECT_EQ(Panels.ChargingPictureShown, 0);
  // Without level pictures the gauge pieces come, the fill starting empty below 100 %.
  for (int level = 0; level <= 100; level += 10) fs::remove(gfx + "/battery" + std::to_string(level) + ".png");
  UpdateBattery(40, 1);
  EXPECT_GT(Panels.Battery2.width, 0);
  EXPECT_EQ(Panels.ChargingPictureShown, 1);
  UpdateBattery(40, 0);
  LockSettings.ShowBattery = 0;
}

// Both counters go up by one a step while they blink, and after 45 they start again at 3, not at
// 0.
TEST_F(TopBarTest, ThePulseCountersRiseHoldAndStartAgain) {
  Panels.BatteryPowerState = 1;
  Kept.ActiveSyncFlag = 1;
  TopBar.batteryPulse = 44;
  TopBar.syncPulse = 44;
  StepBlinkCounters();
  EXPECT_EQ(TopBar.batteryPulse, 45);
  StepBlinkCounters();
  EXPECT_EQ(TopBar.batteryPulse, 3);
  EXPECT_EQ(TopBar.syncPulse, 3);
  // Full on the charger, and without synchronising, nothing blinks: the sync counter settles at 29.
  Panels.BatteryPowerState = 2;
  Kept.ActiveSyncFlag = 0;
  // From 3 the sync counter needs 26 steps to reach 29, and the other 14 show that it stays there.
  // The battery counter does not move at all when full.
  for (int i = 0; i < 40; ++i) StepBlinkCounters();
  EXPECT_EQ(TopBar.batteryPulse, 3);
  EXPECT_EQ(TopBar.syncPulse, 29);
  // Above the resting value it comes down one step at a time instead of jumping to 29.
  TopBar.syncPulse = 40;
  StepBlinkCounters();
  EXPECT_EQ(TopBar.syncPulse, 39);
}

}  // namespace
