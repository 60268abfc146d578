// Taps and presses on the lock screen and the screens over it, on an in-process phone with
// a stand-in watcher: a counter icon starts or cancels its slide-to-view action, the
// reminders icon always pops up, a short or moved tap does nothing, the clock swaps with the
// second clock, a panel is dismissed only by a long press, the caller screen's keys answer,
// ignore and end calls at their release.
#include <gtest/gtest.h>
#include <string>

#include "library/display.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/check_released_button.h"
#include "lockscreen/input/dismiss_notify.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/release_touch.h"
#include "lockscreen/input/tap_lock_screen.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

class LockScreenTaps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(50000);
    phone.device().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    for (UnreadCounter& c : Kept.UnreadCounters) c = UnreadCounter{};
    ScreenLayout.firstCounterX = 450;
    ScreenLayout.counterRowY = 600;
    ScreenLayout.counterRowBottom = 640;
    ScreenLayout.bottomAreaTop = 680;
    ScreenLayout.dateY = 200;
    SkinImages.noticeCellWidth = 30;
    LockSettings.LastIconIndex = 8;
    MSG m;
    while (PeekMessageW(&m, LockState.LockWindow, WM_ShowNotification, WM_ShowMessage, PM_REMOVE)) {
    }
  }
  void TearDown() override { platform::clock::UseRealClock(); }
  // A finger down at (x, y) and up there `ms` later, `moved` pixels further right.
  void Tap(int32_t x, int32_t y, uint32_t ms = 100, int32_t moved = 0) {
    ScreenLayout.dateY = 200;  // the clock block's lower edge (a swap lays it out again)
    Touch.TouchX = x;
    Touch.TouchY = y;
    PressTouch();
    platform::clock::Advance(ms);
    Touch.TouchX = x + moved;
    if (LockState.ScreenState == Screen_Locked)
      TapLockScreen();
    else DismissNotify();
  }
  std::string WatcherHeard() { return phone.device().CtlOk({"received", "Pexo2"}); }

  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(LockScreenTaps, ACounterStartsItsViewActionAndASecondTapCancelsIt) {
  Kept.UnreadCounters[kCounterVoicemail].count = 2;
  Tap(455, 620);
  EXPECT_EQ(LockState.SliderAction, Action_Voicemail);
  EXPECT_EQ(Kept.UnreadCounters[kCounterVoicemail].highlight, 32);
  EXPECT_EQ(Kept.UnreadCounters[kCounterVoicemail].pressed, 0);
  Tap(455, 620);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
}

TEST_F(LockScreenTaps, ShortOrMovedTapsDoNothing) {
  Kept.UnreadCounters[kCounterVoicemail].count = 2;
  Tap(455, 620, 50);  // not more than 50 ms
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  Tap(455, 620, 100, 40);  // moved 20 units
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  // The icon's edges: the release must lie strictly inside it.
  Tap(450, 620);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
}

TEST_F(LockScreenTaps, TheRemindersIconAlwaysPopsUpAndMessagesFollowLockNotification) {
  Kept.UnreadCounters[kCounterReminders].count = 3;
  LockState.SliderAction = Action_Tasks;  // a pending action is not cancelled by this icon
  Tap(455, 620);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, LockState.LockWindow, WM_ShowNotification, WM_ShowNotification, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(LockState.SliderAction, Action_Tasks);

  LockState.SliderAction = Action_Unlock;
  Kept.UnreadCounters[kCounterReminders].count = 0;
  Kept.UnreadCounters[kCounterEmail].count = 1;
  LockSettings.LockNotification = 1;
  Tap(455, 620);
  ASSERT_TRUE(PeekMessageW(&m, LockState.LockWindow, WM_ShowMessage, WM_ShowMessage, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  LockSettings.LockNotification = 0;
  Tap(455, 620);
  EXPECT_EQ(LockState.SliderAction, Action_Message);
  EXPECT_EQ(Kept.ShownMessageType, kMessageEmail);
}

TEST_F(LockScreenTaps, TheClockSwapsWithTheSecondClock) {
  std::u16string primary = LockSettings.ClockPath;
  wcscpy(LockSettings.Clock2Path, u"Second\\");
  wcscpy(LockSettings.Time2Format, u"HH:mm");
  Touch.SecondClockShown = 0;
  Tap(240, 100);
  EXPECT_EQ(Touch.SecondClockShown, 1);
  EXPECT_EQ(std::u16string(LockSettings.ClockFolder), u"Second\\");
  // The clock is reloaded from the new folder; without pictures there it is an (empty)
  // analogue clock, whose format replaces the second time format.
  EXPECT_EQ(std::u16string(LockSettings.ClockFormat), u"H':'mm");
  Tap(240, 100);
  EXPECT_EQ(Touch.SecondClockShown, 0);
  EXPECT_EQ(std::u16string(LockSettings.ClockFolder), primary);
  // Without a second clock the tap changes nothing.
  LockSettings.Clock2Path[0] = 0;
  Tap(240, 100);
  EXPECT_EQ(Touch.SecondClockShown, 0);
}

TEST_F(LockScreenTaps, APanelIsDismissedOnlyByALongPressInPlace) {
  LockState.ScreenState = Screen_Tasks;
  // An old press at the same place does not make a new short touch long.
  Touch.TouchX = 240;
  Touch.TouchY = 400;
  WritePressRecord();
  platform::clock::Advance(5000);
  Tap(240, 400, 200);
  EXPECT_EQ(LockState.ScreenState, Screen_Tasks);
  Tap(240, 400, 201, 40);
  EXPECT_EQ(LockState.ScreenState, Screen_Tasks);
  Tap(240, 400, 201);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
}

TEST_F(LockScreenTaps, TheCallerScreensKeysActAtTheirRelease) {
  LockState.ScreenState = Screen_IncomingCall;
  LockState.CallType = kCallIncomingLocked;
  LockSettings.SendBusySMS = 1;
  LockState.CallerWithheld = 0;
  LockState.BusySmsPending = 0;
  Touch.IgnoreHeld = 1;
  CheckReleasedButton(0x71);  // VK_F2
  EXPECT_EQ(Touch.IgnoreHeld, 0);
  EXPECT_EQ(LockState.BusySmsPending, 1);
  EXPECT_NE(WatcherHeard().find("post 0x8006 0x71 0x0 from kelo.exe"), std::string::npos) << WatcherHeard();
  // A key that was not held does nothing.
  CheckReleasedButton(0x71);
  std::string heard = WatcherHeard();
  EXPECT_EQ(heard.find("0x8006 0x71"), heard.rfind("0x8006 0x71"));
  // During call waiting the end key ends the current call.
  LockState.CallType = kCallWaiting;
  Touch.EndHeld = 1;
  CheckReleasedButton(0x73);
  EXPECT_EQ(Touch.EndHeld, 0);
  EXPECT_NE(WatcherHeard().find("post 0x8006 0x73 0x0 from kelo.exe"), std::string::npos);
  // The talk key answers: timer 1039 then posts VK_F1.
  Touch.AnswerHeld = 1;
  CheckReleasedButton(0x72);
  EXPECT_EQ(Touch.AnswerHeld, 0);
  EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerAnswer));  // the answer is on its way
  LockState.CallType = 0;
  LockState.ScreenState = Screen_Locked;
  LockState.BusySmsPending = 0;
  LockSettings.SendBusySMS = 0;
}

TEST_F(LockScreenTaps, AHeldMusicButtonActsOnItsReleaseAndATapClosesTheBar) {
  phone.device().CtlOk({"stub-window", "Fenu", "Fenu"});
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "LastFenuControl", "binary", "01"});
  ASSERT_TRUE(CreateFilledSurface(&Panels.MusicPlay, &LockState.LockDisplay, 40, 30, 0, 0, 0));
  Panels.FenuTitleShown = 1;
  Panels.MusicBarOpen = 1;
  LockSettings.FenuControl = 1;
  ScreenLayout.musicPlayX = 220;
  ScreenLayout.musicButtonsY = 300;
  ScreenLayout.musicForwardX = ScreenLayout.musicBackwardX = -1000;
  ScreenLayout.musicVolumeBarX = -1000;
  ScreenLayout.dateY = 100;
  // A long press on play/pause, released on it: the command goes (a held button needs no tap).
  Tap(230, 310, 600);
  EXPECT_NE(phone.device().CtlOk({"received", "Fenu"}).find("post 0x0111 0x12D 0x0"), std::string::npos)
      << phone.device().CtlOk({"received", "Fenu"});
  EXPECT_EQ(Touch.PlayHeld, 0);
  EXPECT_EQ(Panels.MusicBarOpen, 1);
  // Released off the button: nothing is sent, the button is let go.
  Tap(230, 310, 100, 60);
  EXPECT_EQ(phone.device().CtlOk({"received", "Fenu"}).find("0x0111"),
            phone.device().CtlOk({"received", "Fenu"}).rfind("0x0111"));
  EXPECT_EQ(Touch.PlayHeld, 0);
  // A tap elsewhere closes the bar and keeps the choice.
  Tap(100, 500);
  EXPECT_EQ(Panels.MusicBarOpen, 0);
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "LastFenuControl"}), "binary 00");
  Panels.FenuTitleShown = 0;
  LockSettings.FenuControl = 0;
  ReleaseSurface(&Panels.MusicPlay, true);
  Panels.MusicPlay = Surface{};
}

TEST_F(LockScreenTaps, TheRingVolumeScreenBeepsForABarAndClosesForATouchOnNothing) {
  LockState.ScreenState = Screen_RingVolume;
  ASSERT_TRUE(CreateFilledSurface(&Panels.VolumeBarPicture, &LockState.LockDisplay, 40, 40, 0, 0, 0));
  Panels.VolumeSegmentHeight = 10;
  Panels.VolumeHalfButtonWidth = 0;
  ScreenLayout.volumeLeftBarX = 100;
  ScreenLayout.volumeRightBarX = 300;
  ScreenLayout.volumeBarTop = 300;  // the bars' touch band: y 260 to 489
  phone.device().CtlOk({"sounds", "clear"});
  // On the system bar's band: the volume changed, the release beeps, the control stays.
  Touch.TouchX = 139;
  Touch.TouchY = 260;
  PressTouch();
  EXPECT_EQ(Touch.SystemBarTouched, 1);
  ReleaseTouch();
  EXPECT_EQ(Touch.SystemBarTouched, 0);
  EXPECT_NE(phone.device().CtlOk({"sounds"}).find(" beep kelo.exe type=1"), std::string::npos);
  // Just off the band (its bottom edge): nothing touched, the control closes at once.
  Touch.TouchY = 490;
  PressTouch();
  EXPECT_EQ(Touch.SystemBarTouched, 0);
  EXPECT_EQ(Touch.RingBarTouched, 0);
  ReleaseTouch();
  MSG m;
  EXPECT_TRUE(PeekMessageW(&m, LockState.LockWindow, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, kTimerVolumeClose);
  EXPECT_TRUE(KillTimer(LockState.LockWindow, kTimerVolumeClose));
  ReleaseSurface(&Panels.VolumeBarPicture, true);
  Panels.VolumeBarPicture = Surface{};
  Panels.VolumeSegmentHeight = 0;
  LockState.ScreenState = Screen_Locked;
}

}  // namespace
