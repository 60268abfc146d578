// The caller screen's texts: which numbers look like numbers, the canonical number form by
// the country code, and the caller screen built on the in-process phone from the caller
// values (the texts it renders, the picture it takes, the withheld case, the buttons of a
// waiting call and the screen's end).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "base/utf.h"
#include "library/caller_values.h"
#include "library/debug_on.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/caller_screen.h"
#include "lockscreen/screens/caller_texts.h"
#include "lockscreen/screens/phone_number_format.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/text.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "messages/message_numbers.h"
#include "tests/lockscreen/lock_window_fixture.h"
#include "tests/support/lockscreen/lock_frame_scene.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

using lock_screen_phone::LockScreenPhone;

TEST(CallerTexts, WhatLooksLikeANumber) {
  struct Case {
    const char16_t* text;
    bool number;
  };
  const Case cases[] = {
      {u"123", false},          {u"1234", true},         {u"+46 (70) 123-45*#", true},
      {u"0701234567", true},    {u"070 CALL ME", false}, {u"", false},
      {u"12\u00e94", false},    {u"    ", true},          // blanks lie in the range
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeNumber(c.text), c.number) << base::Utf16ToUtf8(c.text);
}

TEST(CallerTexts, TheCanonicalNumberFormByTheCountryCode) {
  const DWORD saved = LockSettings.CanonicalPrefix;
  struct Case {
    DWORD prefix;
    const char16_t* in;
    bool formatted;
    const char* out;
  };
  const Case cases[] = {
      {1, u"212-555-0100", true, "+1 (212) 555-0100"},
      {44, u"2125550100", true, "+44 (212) 555-0100"},
      {44, u"+44 20 7946 0958 12", false, "+44 20 7946 0958 12"},  // fourteen digits: kept as it came
      {44, u"442079460958", true, "+44 (207) 946-0958"},
      {45, u"442079460958", false, "442079460958"},                // the country code does not lead
      {44, u"12345-", false, "12345"},
      {358, u"3584012345678", true, "+358 (401) 234-5678"},
  };
  for (const Case& c : cases) {
    LockSettings.CanonicalPrefix = c.prefix;
    WCHAR text[kCallerTextUnits] = {};
    std::u16string in = c.in;
    std::copy(in.begin(), in.end(), text);
    EXPECT_EQ(FormatPhoneNumber(text, kCallerTextUnits), c.formatted) << c.out;
    EXPECT_EQ(base::Utf16ToUtf8(text), c.out);
  }
  LockSettings.CanonicalPrefix = saved;
}

// The caller screen set up on the in-process phone, its texts recorded as they are drawn.
class CallerScreenSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = std::make_unique<LockScreenPhone>("wvga", 0);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    platform::clock::UseManualClock();
    lock_frame_scene::LoadLockScene();
    settings_ = LockSettings;
    LockSettings.CallerID = kCallerFullScreen;
    LockSettings.TextShadow = 0;
    LoadLangTexts();  // the caller screen's texts come with CallerID
  }
  void TearDown() override {
    if (!phone_ || !phone_->ok()) return;
    EndCaller(0);
    lock_frame_scene::ClearLockScene();
    LockSettings = settings_;
    phone_.reset();
    platform::clock::UseRealClock();
  }
  // The texts drawn while the caller screen comes up for that caller.
  std::set<std::string> Show(const char16_t* name, const char16_t* number, BYTE callType = kCallIncomingLocked) {
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNameValue, name);
    RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNumberValue, number);
    LockState.CallType = callType;
    LockState.ScreenState = Screen_IncomingCall;
    platform::StartDrawTextRecording();
    ShowIncomingCaller();
    platform::StopDrawTextRecording();
    std::set<std::string> texts;
    for (const auto& call : platform::RecordedDrawTexts()) texts.insert(base::Utf16ToUtf8(call.text));
    return texts;
  }
  testing_support::RgbImage Picture(const std::string& file) {
    testing_support::RgbImage image;
    testing_support::ReadPng(phone_->InstallPath("gfx/" + file), &image);
    return image;
  }
  std::unique_ptr<LockScreenPhone> phone_;
  LockSettingsValues settings_;
};

TEST_F(CallerScreenSetUp, AContactsCallTakesItsPictureAndDrawsNameNumberAndCallerLine) {
  picture_files::PngSpec spec;
  spec.width = 30;
  spec.height = 20;
  const std::string file = phone_->device().root() + "/ada.png";
  std::ofstream(file, std::ios::binary) << picture_files::MakePng(spec, [](int, int) { return 0xFF00FF00u; });
  phone_->device().CtlOk({"pim", "contact", "add", "Ada Lindqvist", "--phone", "mobile:+46701234567", "--picture", file});
  const std::set<std::string> texts = Show(u"Ada Lindqvist", u"+46701234567");
  EXPECT_TRUE(texts.count("Ada Lindqvist")) << texts.size();
  EXPECT_TRUE(texts.count("+46701234567"));
  EXPECT_EQ(LockState.CallerHasPicture, 1);
  EXPECT_EQ(LockState.CallerWithheld, 0);
  EXPECT_GT(Panels.CallerPicture.width, 0);
  EXPECT_GT(ClockFace.cells[kCallerNameCell].width, 0);
  EXPECT_GT(Panels.CallerLine.width, 0);
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
}

TEST_F(CallerScreenSetUp, AWithheldNumberShowsTheUnknownTextAndPicture) {
  LockSettings.CanonicalFormat = 1;
  const std::set<std::string> texts = Show(u"", u"unknown");
  EXPECT_TRUE(texts.count("unknown"));
  EXPECT_EQ(LockState.CallerWithheld, 1);
  EXPECT_EQ(LockState.CallerHasPicture, 0);
  const testing_support::RgbImage unknown = Picture("unknown.png");
  EXPECT_EQ(Panels.CallerPicture.width, unknown.width);
  EXPECT_EQ(Panels.CallerPicture.height, unknown.height);
  EXPECT_EQ(ClockFace.cells[kCallerNameCell].width, 0);  // no name: the caller line shows the number
}

TEST_F(CallerScreenSetUp, ACallerWithoutContactGetsTheFallbackAndTheCanonicalNumber) {
  LockSettings.CanonicalFormat = 1;
  LockSettings.CanonicalPrefix = 1;
  LockSettings.CallerID = kCallerThumbnail;
  const std::set<std::string> texts = Show(u"Sim Name", u"2125550100");
  EXPECT_TRUE(texts.count("+1 (212) 555-0100"));
  EXPECT_TRUE(texts.count("Sim Name"));
  EXPECT_EQ(LockState.CallerHasPicture, 1);  // the thumbnail layout shows the fallback as the caller's
  EXPECT_LE(Panels.CallerPicture.width, 120);
}

TEST_F(CallerScreenSetUp, AWaitingCallHasItsThreeLabelledButtonsAndTheEndRestoresTheLockScreen) {
  const std::set<std::string> texts = Show(u"Bo", u"5550100", kCallWaiting);
  EXPECT_TRUE(texts.count("Ignore"));
  EXPECT_TRUE(texts.count("Hold Call + Answer"));
  EXPECT_TRUE(texts.count("End Call + Answer"));
  EXPECT_GT(Panels.WideButton.width, 0);
  EXPECT_GT(Panels.CallerButtons.width, 0);
  EndCaller(1);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(LockState.CallType, 0);
  EXPECT_EQ(LockState.RelockAfterCall, 1);
  EXPECT_EQ(Panels.WideButton.width, 0);
  EXPECT_EQ(Panels.CallerPicture.width, 0);
}

LRESULT PlainWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProcW(hwnd, msg, w, l); }

// A phone dialog of this process with children of those classes and texts, as the phone
// program shows one in a call.
HWND PhoneDialogWith(const std::vector<std::pair<const char16_t*, const char16_t*>>& children) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainWindowProc;
  for (const char16_t* name : {u"TestPhoneDialog", u"MS_PHONE_CALLERIDINFO", u"MS_PHONE_ELAPSEDTIME"}) {
    wc.lpszClassName = name;
    RegisterClassW(&wc);
  }
  HWND dialog = CreateWindowExW(0, u"TestPhoneDialog", u"Phone", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  for (const auto& [cls, text] : children)
    CreateWindowExW(0, cls, text, WS_CHILD, 0, 0, 10, 10, dialog, nullptr, nullptr, nullptr);
  return dialog;
}

TEST_F(CallerScreenSetUp, TheOutgoingScreenTakesTheCallerFromThePhoneDialog) {
  struct Case {
    const char16_t* text;  // of the caller-ID child; null: no such child
    const char* name;
    const char* numberLine;
  };
  const Case cases[] = {
      {u"Ada Lindqvist\r\n+46701234567", "Ada Lindqvist", "dialing +46701234567"},
      {u"Bo\r\n555\r\n0100", "Bo", "dialing 5550100"},  // every further CR LF is left out
      {u"5550100", "5550100", "dialing "},                  // no CR LF: all of it is the name
  };
  for (const Case& c : cases) {
    HWND dialog = PhoneDialogWith({{u"MS_PHONE_CALLERIDINFO", c.text}});
    LockState.CallType = kCallOutgoing;
    platform::StartDrawTextRecording();
    RunCaller(dialog, kCallOutgoing);
    platform::StopDrawTextRecording();
    std::set<std::string> texts;
    for (const auto& call : platform::RecordedDrawTexts()) texts.insert(base::Utf16ToUtf8(call.text));
    EXPECT_EQ(LockState.ScreenState, Screen_OutgoingCall);
    EXPECT_TRUE(texts.count(c.name)) << c.name;
    EXPECT_TRUE(texts.count(c.numberLine)) << c.numberLine;
    EXPECT_GT(Panels.WideButton.width, 0);  // the End button
    EXPECT_EQ(LockState.CallerHasPicture, 0);
    EndCaller(0);
    DestroyWindow(dialog);
  }
  // A phone dialog without the child: the screen state is set, nothing is shown.
  HWND bare = PhoneDialogWith({});
  ReleaseSurface(&ClockFace.cells[kCallerNumberCell], true);
  RunCaller(bare, kCallOutgoing);
  EXPECT_EQ(LockState.ScreenState, Screen_OutgoingCall);
  EXPECT_EQ(ClockFace.cells[kCallerNumberCell].width, 0);
  DestroyWindow(bare);
}

TEST_F(CallerScreenSetUp, TheLastCallsTimeComesFromThePhoneDialog) {
  HWND timed = PhoneDialogWith({{u"MS_PHONE_ELAPSEDTIME", u"0:42"}});
  EXPECT_TRUE(UpdateLastCallTime(timed));
  EXPECT_GT(Panels.LastCallTimeSurface.width, 0);
  HWND empty = PhoneDialogWith({{u"MS_PHONE_ELAPSEDTIME", u""}});
  EXPECT_FALSE(UpdateLastCallTime(empty));
  HWND none = PhoneDialogWith({});
  EXPECT_FALSE(UpdateLastCallTime(none));
  for (HWND w : {timed, empty, none}) DestroyWindow(w);
}

}  // namespace

namespace {

class OutgoingCallEnd : public lock_window_testing::LockWindowTest {};

// The outgoing-call screen had no way out but the next call: the watcher's WM_EndCaller now
// takes it down as it does the incoming one.
TEST_F(OutgoingCallEnd, TheWatchersEndCallerLeavesTheOutgoingScreen) {
  LockState.CallType = kCallOutgoing;
  LockState.ScreenState = Screen_OutgoingCall;
  Deliver(WM_EndCaller, 0, 0);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(LockState.CallType, 0);
  EXPECT_EQ(WatcherReceivedCount(WM_UnhideTaskBar), 1);
}

}  // namespace
