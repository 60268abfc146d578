// A booted phone (the real watcher and Kelo) on the wvga profile on which a test drives the
// settings program only by taps, as a person would: the program started and in front, a held
// tap on a main-list row or a page's row, the steppers' plus arrows, the bottom bar's buttons
// and the confirm dialog's Yes and No, the keys of the PIN pad; and the lock screen brought up
// by the power key and slid open. The sizes come from the installed skin pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"

namespace settings_on_a_phone {

inline const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
inline const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
inline constexpr int kUnit = 2;  // one scaled pixel on wvga
inline constexpr int kWidth = 480, kHeight = 800;
inline int s(int n) { return n * kUnit; }
// The key code of each pad position, from the bottom-left key, three a row.
inline constexpr int kPadKeyTable[12] = {10, 0, 11, 7, 8, 9, 4, 5, 6, 1, 2, 3};

class SettingsOnAPhone : public ::testing::Test {
 protected:
  explicit SettingsOnAPhone(bool booted = true) : phone("wvga", booted), booted(booted) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    if (booted) {
      phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
      phone.CtlOk({"wait-window", "Pexo2", "5000"});
    }
    // Past the first seconds after boot, in which the watcher drops a wake.
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"time", "set-local", "2026-12-24T18:30"});
    testing_support::RgbImage box, arrows, buttons, onOff, key;
    ASSERT_TRUE(testing_support::ReadPng(Gfx("stbox.png"), &box));
    ASSERT_TRUE(testing_support::ReadPng(Gfx("stlrs.png"), &arrows));
    ASSERT_TRUE(testing_support::ReadPng(Gfx("stbutton.png"), &buttons));
    ASSERT_TRUE(testing_support::ReadPng(Gfx("stonoff.png"), &onOff));
    ASSERT_TRUE(testing_support::ReadPng(Gfx("pwkey.png"), &key));
    rowHeight = box.height - 1;
    smallArrowWidth = arrows.width / 2;
    smallArrowHeight = arrows.height;
    dialogButtonWidth = buttons.width / 3;
    dialogButtonHeight = buttons.height;
    switchHeight = onOff.height;
    padKeyWidth = key.width;
    padKeyHeight = key.height;
  }
  std::string Gfx(const std::string& name) const { return phone.fs() + "/Program Files/Kelo/gfx/" + name; }

  // The settings program in front, its slide-in over (its log says so with DebugOn).
  void OpenSettings() {
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.Ctl({"rm", "\\Program Files\\Kelo\\kelo Settings.log"});  // a log of an earlier run
    phone.CtlOk({"run", kSettings});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
    ASSERT_TRUE(testing_support::Eventually([&] { return SettingsLog().find("SetAllTimer") != std::string::npos; }))
        << SettingsLog();
  }
  std::string SettingsLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo Settings.log");
  }
  // Until the settings log holds `what` (false when it does not within the wait).
  bool SettingsLogShows(const std::string& what) const {
    return testing_support::Eventually([&] { return SettingsLog().find(what) != std::string::npos; });
  }
  // A tap held long enough for a row (more than 100 ms), then a few frames for its slide.
  void Tap(int x, int y) {
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(250000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.Ctl({"wait-frames", "3", "2000"});
  }
  // Until a slide between screens (five frames that block the program) is surely over: eight
  // frames, the last ones the program's ticks.
  void Settle() { phone.Ctl({"wait-frames", "8", "3000"}); }
  // The screen's pixels as the viewer sees them (empty when no screenshot could be read).
  std::vector<uint8_t> Screen() {
    const std::string file = phone.root() + "/still.png";
    testing_support::RgbImage image;
    if (!phone.Ctl({"screenshot", file}).ok || !testing_support::ReadPng(file, &image)) return {};
    return std::move(image.rgb);
  }
  // Until the screen stays the same across presented frames: a rising menu or a slide in a
  // program that draws on its own timer has come to rest, however loaded the machine. With
  // `before`, first until the screen is no longer that one: the tap that moves it was taken.
  void WaitForStillScreen(const std::vector<uint8_t>* before = nullptr) {
    for (int i = 0; before && i < 100 && Screen() == *before; ++i) phone.Ctl({"wait-frames", "1", "200"});
    std::vector<uint8_t> last;
    for (int i = 0; i < 100; ++i) {
      phone.Ctl({"wait-frames", "2", "500"});
      std::vector<uint8_t> now = Screen();
      if (!now.empty() && now == last) return;
      last = std::move(now);
    }
  }
  // The main list at rest at its end, by a slow drag past it: the finger rests too long
  // before each move for a fling, and the overshoot flies back to the end, however loaded the
  // machine. A drag the program did not take (the screen as before) is made again.
  void ScrollMainListToItsEnd() {
    WaitForStillScreen();
    const std::vector<uint8_t> top = Screen();
    for (int attempt = 0; attempt < 3; ++attempt) {
      phone.CtlOk({"drag", "240", "690", "240", "30", "2200", "--steps", "11"});
      WaitForStillScreen();
      if (Screen() != top) return;
    }
    ADD_FAILURE() << "the main list did not scroll\n" << SettingsLog();
  }
  // A main-list row, the list scrolled up by `scrolled` pixels.
  void TapMenuRow(int row, int scrolled = 0) { Tap(kWidth / 2, s(40) + row * rowHeight + rowHeight / 2 - scrolled); }
  // The open list moved up by `pixels` under the finger, which rests 300 ms of the phone's
  // time before it lifts, so that the list does not fling on.
  void DragUp(int pixels) {
    Settle();
    const int x = kWidth / 2, from = kHeight - s(50);
    phone.CtlOk({"press", std::to_string(x), std::to_string(from)});
    for (int step = 1; step <= 3; ++step)
      phone.CtlOk({"move", std::to_string(x), std::to_string(from - step * pixels / 3)});
    // Each move is drawn at once; the rest begins once the program has taken them all.
    phone.Ctl({"wait-frames", "3", "2000"});
    phone.CtlOk({"time", "advance", "300"});
    phone.CtlOk({"move", std::to_string(x), std::to_string(from - pixels)});
    phone.CtlOk({"release", std::to_string(x), std::to_string(from - pixels)});
    phone.Ctl({"wait-frames", "5", "2000"});
  }
  // A one-row item of a page by the row top the walk of its items gives.
  void TapPageRow(int top) { Tap(kWidth / 2, top + switchHeight / 2); }
  // The plus arrow of the stepper whose row top is `top`.
  void TapPlus(int top) { Tap(kWidth - s(12) - smallArrowWidth / 2, top + smallArrowHeight / 2); }
  // The bottom bar's buttons are centred in four slots.
  void TapBottomButton(int button) {
    const int slot = (kWidth + s(20)) / 4;
    const int left[] = {-s(10), slot - s(10), 2 * slot - s(10), kWidth + s(10) - slot};
    Tap(left[button] + slot / 2, kHeight - s(20));
  }
  void TapYes() { Tap(s(30) + dialogButtonWidth / 2, kHeight - s(50) + dialogButtonHeight / 2); }
  void TapNo() {
    Tap(kWidth - dialogButtonWidth - s(30) + dialogButtonWidth / 2, kHeight - s(50) + dialogButtonHeight / 2);
  }
  // A quick tap on the key of `code` of the PIN pad, four rows of pwkey.png at the bottom.
  void TapPadKey(int code) {
    int position = 0;
    while (kPadKeyTable[position] != code) ++position;
    const int x = (kWidth - 3 * padKeyWidth) / 2 + (position % 3) * padKeyWidth + padKeyWidth / 2;
    const int y = kHeight - (position / 3 + 1) * padKeyHeight + padKeyHeight / 2;
    phone.CtlOk({"tap", std::to_string(x), std::to_string(y)});
  }
  // Save and its Yes: the program ends, and the watcher it started again has started Kelo,
  // which waits hidden.
  void SaveAndWait() {
    phone.CtlOk({"trace", "clear"});
    TapBottomButton(1);
    TapYes();
    phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});
    phone.CtlOk({"wait-event", "start", "\\Program Files\\Kelo\\kelo.exe", "--timeout", "10000"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  }

  // The power key off and on: the watcher brings the lock screen up in front. The trace is
  // emptied first, so that the wait sees only this key's transition.
  void LockThePhone() {
    phone.CtlOk({"trace", "clear"});
    phone.CtlOk({"time", "advance", "10000"});
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-event", "power"});  // unattended, or a suspend when no program holds it
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "8000", "--foreground"});
    phone.Ctl({"wait-frames", "30", "5000"});
  }
  // Drags the slider's knob from its rest to past its end (the installed knob picture).
  void SlideToUnlock() {
    testing_support::RgbImage knob;
    ASSERT_TRUE(testing_support::ReadPng(Gfx("arrows.png"), &knob));
    const int rest = kWidth / 2 - s(100), end = rest + s(152);
    const int half = knob.width / 4;  // the knob is one of the picture's two frames
    const int y = kHeight - s(30);
    phone.CtlOk({"drag", std::to_string(rest + half), std::to_string(y), std::to_string(end + s(4) + half),
                 std::to_string(y), "300", "--steps", "15"});
  }

  testing_support::DeviceProcess phone;
  bool booted;
  int rowHeight = 0, smallArrowWidth = 0, smallArrowHeight = 0, dialogButtonWidth = 0, dialogButtonHeight = 0;
  int switchHeight = 0, padKeyWidth = 0, padKeyHeight = 0;
};

}  // namespace settings_on_a_phone
