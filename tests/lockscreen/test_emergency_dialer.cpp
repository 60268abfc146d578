// The emergency dialer on an in-process phone with a stand-in watcher: only the shell's
// emergency numbers are dialled (exactly, and however the list ends), the dial request and
// the hang-up reach the watcher, a busy line or a failed call makes the Call button work
// again, and a request still pending is hung up when the dialer goes. Also the call-time
// text and the canonical number form.
#include <gtest/gtest.h>

#include <string>

#include "library/display.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/dialer_calls.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/pad/phone_number.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/text_count.h"

namespace {

// Drives the dialer by calling its key, dial and hang-up functions directly and by playing the
// watcher's answers through the OnEmergency functions. A stub window named Pexo2 takes the
// watcher's place and records each message posted to it, so a request is checked by counting its
// line there. Between request and answer the state lives in LockState (CallPlaced, DialerState)
// and PinPad (the number, HangUpPending). The fixture brings each test to an open dialer; the
// call-time and number-form tests need no phone.
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
// Dialling and hanging up use the same message; only the first parameter tells them apart, 0 to
// dial and 1 to hang up.
const std::string kDialPost = "post 0x805C 0x0 0x0 from kelo.exe";
const std::string kHangUpPost = "post 0x805C 0x1 0x0 from kelo.exe";

// Each test has a phone of its own, but LockState, PinPad and LockSettings are globals, so
// TearDown has to leave the dialer and the pad again.
class EmergencyDialerTest : public ::testing::Test {
 protected:
  // The order matters: the stub window has to exist before the dialer opens or the opening message
  // would not be recorded, and the registry values have to be written before ReadSettings reads
  // them.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    dev().CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
    dev().CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
    dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});
    ReadSettings();
    LockState.ScreenState = Screen_Locked;
    LockState.LockActive = 1;
    ShowWindow(LockState.LockWindow, SW_SHOW);
    ResumeDisplay(&LockState.LockDisplay);
    RequestUnlock(0);  // the pad
    ASSERT_EQ(LockState.ScreenState, Screen_PasswordPad);
    // The star key on the password pad is the way into the dialer.
    PressPadKey(kPadKeyStar);
    ASSERT_EQ(LockState.ScreenState, Screen_EmergencyDialer);
  }
  void TearDown() override {
    if (LockState.ScreenState == Screen_EmergencyDialer) CloseEmergencyPad();
    // The screen state is read again here because closing the dialer may have changed it; the pad
    // is unloaded only if a pad screen is still up.
    if (IsPadScreen(LockState.ScreenState)) UnloadPasswordPad();
    LockState.ScreenState = Screen_Locked;
    LockSettings.PasswordLock = 0;
  }
  testing_support::TestDevice& dev() { return phone.device(); }
  std::string Received() { return dev().CtlOk({"received", "Pexo2"}); }
  // Counts over everything received since SetUp, so later checks in a test expect running totals
  // or a difference.
  int Posts(const std::string& line) { return testing_support::Count(Received(), line); }
  // Replaces the number on the dialer with the given one, key by key, and presses Call. The text
  // may hold only digits, * and #; any other character would become a meaningless key value.
  void Dial(const char* number) {
    while (PinPad.DialedNumber[0]) DialerBackspace(true);
    for (const char* c = number; *c; ++c) {
      // The hash has no key constant of its own: on the dialer the pad's cancel key types it.
      // Digits are passed as 0 to 9, not as character codes.
      BYTE value = *c == '*' ? kPadKeyStar : *c == '#' ? kPadKeyCancel : static_cast<BYTE>(*c - '0');
      PressDialerKey(value);
    }
    DialEmergencyNumber();
  }
  std::string Number() { return platform::Utf16ToUtf8(PinPad.DialedNumber); }

  // As a member it is built before SetUp and destroyed after TearDown, so the device is there for
  // both.
  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(EmergencyDialerTest, OpeningTellsTheWatcherAndStartsWithoutACall) {
  EXPECT_EQ(Posts("post 0x805B 0x1 0x0 from kelo.exe"), 1);
  EXPECT_EQ(LockState.DialerState, Dialer_Ended);
  EXPECT_EQ(LockState.CallPlaced, 0);
  EXPECT_EQ(Number(), "");
}

// A match has to be complete: with 112 and 911 listed, both "1120" and "11" are refused. With only
// 110 listed, 112 is refused too, so no number is allowed apart from the list, and if reading the
// list fails nothing is dialled.
TEST_F(EmergencyDialerTest, OnlyANumberExactlyOnTheListIsDialled) {
  struct Case {
    const char* list;  // the control command's argument
    const char* number;
    bool dialled;
  };
  const Case cases[] = {
      {"112", "112", true},    {"112", "1120", false}, {"112", "11", false},   {"112", "911", true},
      {"110", "112", false},   {"110", "110", true},   {"fail", "112", false}, {"fill", "112", true},
      {"fill", "9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.number);
    const std::string list = c.list;
    if (list == "110") {
      dev().CtlOk({"emergency-list", "110"});
    } else {
      dev().CtlOk({"emergency-list", "112", "911"});
      if (list != "112") dev().CtlOk({"emergency-list", list});  // fail, or fill the buffer after them
    }
    // The cases share one phone and its message list, so the difference is checked, not the total.
    const int before = Posts(kDialPost);
    Dial(c.number);
    EXPECT_EQ(Posts(kDialPost) - before, c.dialled ? 1 : 0);
    if (c.dialled) {
      // The number itself travels through the registry value DialNumber; the posted message
      // carries only the request.
      EXPECT_EQ(dev().CtlOk({"reg", "get", kKey, "DialNumber"}), std::string("sz0 ") + c.number);
      EXPECT_EQ(LockState.CallPlaced, 1);
      OnEmergencyLineBusy();  // the line was busy: the Call button works again
    } else {
      EXPECT_EQ(LockState.CallPlaced, 0);
      EXPECT_EQ(LockState.DialerBlinkShown, 1);  // " - invalid" beside the title
      EXPECT_GT(PinPad.StatusLine.width, 0);
    }
  }
}

// The second press finds CallPlaced still set, as no answer has come from the watcher, and posts
// nothing.
TEST_F(EmergencyDialerTest, APendingRequestIsNotSentTwice) {
  Dial("112");
  DialEmergencyNumber();
  EXPECT_EQ(Posts(kDialPost), 1);
}

// The number stays on the dialer, so pressing Call alone repeats the request. CallPlaced covers
// only the time until an answer: the dialling report clears it, and so does a disconnect that
// comes without one, after which a third request goes out.
TEST_F(EmergencyDialerTest, ABusyLineOrAFailedCallMakesTheCallButtonWorkAgain) {
  Dial("112");
  OnEmergencyDialing();
  EXPECT_EQ(LockState.DialerState, Dialer_Dialing);
  EXPECT_EQ(LockState.CallPlaced, 0);
  OnEmergencyLineBusy();
  EXPECT_EQ(LockState.DialerState, Dialer_Ended);
  EXPECT_EQ(LockState.CallPlaced, 0);
  EXPECT_EQ(PinPad.HangUpPending, 0);
  DialEmergencyNumber();
  EXPECT_EQ(Posts(kDialPost), 2);
  // The request failed before dialling: the watcher reports the line gone.
  OnEmergencyDisconnected();
  EXPECT_EQ(LockState.CallPlaced, 0);
  DialEmergencyNumber();
  EXPECT_EQ(Posts(kDialPost), 3);
}

// HangUpPending is set by the first hang-up and holds back a second message until the disconnect
// clears it.
TEST_F(EmergencyDialerTest, AConnectedCallCountsItsTimeAndIsHungUp) {
  Dial("112");
  OnEmergencyDialing();
  OnEmergencyConnected();
  EXPECT_EQ(LockState.DialerState, Dialer_Connected);
  EXPECT_GT(Panels.WideButton.width, 0);  // the End button, with its label
  EXPECT_GT(PinPad.EndCallLabel.width, 0);
  HangUpEmergencyCall();
  EXPECT_EQ(Posts(kHangUpPost), 1);
  EXPECT_EQ(PinPad.HangUpPending, 1);
  HangUpEmergencyCall();  // asked once
  EXPECT_EQ(Posts(kHangUpPost), 1);
  OnEmergencyDisconnected();
  EXPECT_EQ(LockState.DialerState, Dialer_Ended);
  EXPECT_EQ(PinPad.HangUpPending, 0);
}

// DialerState still says ended while the request waits for its answer, so leaving cannot decide by
// that state alone; without the hang-up the watcher could place a call with no dialer left to end
// it.
TEST_F(EmergencyDialerTest, LeavingTheDialerHangsUpARequestStillPending) {
  Dial("112");
  ASSERT_EQ(LockState.DialerState, Dialer_Ended);  // not reported as dialling yet
  SlidePadFromDialer();
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  EXPECT_EQ(Posts(kHangUpPost), 1);
  EXPECT_EQ(Posts("post 0x805B 0x0 0x0 from kelo.exe"), 1);
}

// Outside a call a key is typed and posted to the watcher as 0x8059: 5 as its character code 0x35,
// star and hash as 0x77 and 0x78. In a call it goes to the MSCprog window as 0x8003 with the plain
// character code, 0x2A for the star.
TEST_F(EmergencyDialerTest, InACallKeysGoToThePhoneProgramElseAsTones) {
  PressDialerKey(5);
  PressDialerKey(kPadKeyStar);
  PressDialerKey(kPadKeyCancel);
  EXPECT_EQ(Number(), "5*#");
  std::string tones = Received();
  EXPECT_NE(tones.find("post 0x8059 0x35 0x0"), std::string::npos) << tones;
  EXPECT_NE(tones.find("post 0x8059 0x77 0x0"), std::string::npos) << tones;
  EXPECT_NE(tones.find("post 0x8059 0x78 0x0"), std::string::npos) << tones;
  Dial("112");
  OnEmergencyConnected();
  EXPECT_EQ(ForwardDialKey('7'), 0);  // no phone program: the key is not forwarded
  dev().CtlOk({"stub-window", "MSCprog", "Phone"});
  PressDialerKey(kPadKeyStar);
  std::string phoneKeys = dev().CtlOk({"received", "MSCprog"});
  EXPECT_NE(phoneKeys.find("post 0x8003 0x2A 0x0"), std::string::npos) << phoneKeys;
}

// Of 60 keys pressed, the last 11 are dropped. The font shrinks as the number grows but not below
// the height of the pad's key font, and it returns to its starting height once the number is short
// again.
TEST_F(EmergencyDialerTest, TheNumberKeepsFortyNineCharactersAndShrinksToFit) {
  const int32_t start = PinPad.DialedFontHeight;
  for (int i = 0; i < 60; ++i) PressDialerKey(static_cast<BYTE>(i % 10));
  EXPECT_EQ(Number().size(), 49u);
  EXPECT_LT(PinPad.DialedFontHeight, start);
  EXPECT_GE(PinPad.DialedFontHeight, PinPad.PadKeyFontHeight);
  DialerBackspace(false);
  EXPECT_EQ(Number().size(), 48u);
  // Each removed character lets the font grow by 5 units until the number fits at its start.
  while (Number().size() > 5) DialerBackspace(false);
  EXPECT_EQ(PinPad.DialedFontHeight, start);
  // With true, one call removes all five characters left, where false takes one.
  DialerBackspace(true);
  EXPECT_EQ(Number(), "");
  EXPECT_EQ(PinPad.DialedFontHeight, start);
}

// The hours appear only from 3600 seconds on: 3599 is "59:59", and 3725 = 3600 + 2 * 60 + 5 is
// "01:02:05".
TEST(CallTime, MinutesAndSecondsThenHours) {
  const std::pair<uint32_t, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"},
                                                    {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}};
  for (const auto& [seconds, text] : cases) {
    WCHAR buffer[16] = {};
    FormatCallTime(seconds, buffer, 16);
    EXPECT_EQ(platform::Utf16ToUtf8(buffer), text) << seconds;
  }
}

// Only the digits count; signs and blanks are dropped first. "+49 (30) 1234-5678" has 49 and ten
// more, regrouped as (301) 234-5678. "+49 30 1234567" has only nine after the prefix, "0049 30
// 12345678" has 14 digits in all, and 45 is not the prefix 44, so these stay as typed.
TEST(PhoneNumberForm, TenDigitsOrThePrefixAndTenTakeTheFormElseTheTextStays) {
  struct Case {
    DWORD prefix;
    const char* in;
    bool formatted;
    const char* out;
  };
  const Case cases[] = {
      {1, "2125551234", true, "+1 (212) 555-1234"},
      {44, "442071234567", true, "+44 (207) 123-4567"},
      {44, "452071234567", false, "452071234567"},
      {44, "12-345", false, "12-345"},
      {44, "1234567890123", false, "1234567890123"},
      {49, "+49 30 1234567", false, "+49 30 1234567"},
      {49, "+49 (30) 1234-5678", true, "+49 (301) 234-5678"},
      {49, "0049 30 12345678", false, "0049 30 12345678"},
  };
  for (const Case& c : cases) {
    // The zeroed buffer supplies the terminator, as the loop below copies only the characters.
    WCHAR text[260] = {};
    const std::u16string in = platform::Utf8ToUtf16(c.in);
    for (size_t i = 0; i < in.size(); ++i) text[i] = in[i];
    EXPECT_EQ(FormatPhoneNumber(text, 260, c.prefix), c.formatted) << c.in;
    EXPECT_EQ(platform::Utf16ToUtf8(text), c.out) << c.in;
  }
}

}  // namespace
