// The reminder and message panels and the busy-SMS offer on the in-process phone: what each
// reads, the box grown to its texts (a thin box picture, so that the grown height shows the
// texts' heights), the screen state, slider action and notice cell each opens with, the
// records that open no panel, the contact's picture beside the sender, and the offer's
// buttons, its place and its end over the lock screen and over another program.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/scale_pixels.h"
#include "library/image_loading.h"
#include "library/surface.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/release_touch.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/notification_panel.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/panels/message_panel.h"
#include "lockscreen/panels/reminder_panel.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/skin/wallpaper_load.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/timer_events.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"

namespace {

using lock_screen_phone::LockScreenPhone;

constexpr const WCHAR* kRemindersKey = u"System\\State\\Shell\\Reminders";

int32_t S(int32_t n) { return ScalePixels(n); }

// A picture of one colour with an alpha plane (as the skin's are: a blit into a box with an
// alpha plane leaves out the colour of the top-left pixel of a picture without one).
std::string Picture(int width, int height, uint32_t colour) {
  picture_files::PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = PNG_COLOR_TYPE_RGBA;
  return picture_files::MakePng(spec, [colour](int, int) { return colour; });
}

void SetBinary(const WCHAR* path, const WCHAR* name, const void* data, DWORD size) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

class PreviewPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = std::make_unique<LockScreenPhone>("wvga", 0);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    // A box of two rows: whatever the texts need, the box grows to exactly that.
    phone_->WriteInstallFile("gfx/ptbox.png", Picture(440, 2, 0xFF202020u));
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    ScreenLayout.sliderRowY = 700;
  }
  void TearDown() override {
    Notify2Normal();
    Msg2Normal();
    BusyPanel2Normal();
    Kept.ShownMessageType = kMessageSms;
  }
  std::unique_ptr<LockScreenPhone> phone_;
};

// ---- reminder ----

void WriteReminder(const WCHAR* active, const WCHAR* time, const WCHAR* location, const WCHAR* description) {
  RegDeleteKeyW(HKEY_CURRENT_USER, kRemindersKey);
  RegistrySetString(HKEY_CURRENT_USER, kRemindersKey, u"Active", active);
  std::u16string key = std::u16string(kRemindersKey) + u"\\" + active;
  if (time) RegistrySetString(HKEY_CURRENT_USER, key.c_str(), u"Time", time);
  if (location) RegistrySetString(HKEY_CURRENT_USER, key.c_str(), u"Location", location);
  if (description) RegistrySetString(HKEY_CURRENT_USER, key.c_str(), u"Description", description);
}

TEST_F(PreviewPanels, TheReminderShowsTimeAndLocationOnTwoLinesAndOneOfThemOnOne) {
  struct Case {
    const WCHAR* time;
    const WCHAR* location;
    int lines;  // of the first text
  } cases[] = {{u"10:00", u"Room 4", 2}, {nullptr, u"Room 4", 1}, {u"10:00", nullptr, 1}, {nullptr, nullptr, 0}};
  int32_t oneLine = 0;
  for (const Case& c : cases) {
    WriteReminder(u"Reminder7", c.time, c.location, nullptr);  // no description: the box is the first text's
    LoadReminderPanel();
    EXPECT_EQ(LockState.ScreenState, Screen_Reminder);
    EXPECT_EQ(LockState.SliderAction, Action_Reminders);
    EXPECT_EQ(Panels.PanelIconCellX, 7 * SkinImages.noticeCellWidth);
    EXPECT_EQ(Panels.PanelOpacity, 2);
    const int32_t first = Panels.PanelBox.height - S(30);
    if (c.lines == 0) {
      EXPECT_LE(first, 2) << "an empty first line needs no rows";
    } else if (c.lines == 1) {
      EXPECT_GT(first, S(10));
      if (oneLine) {
        EXPECT_EQ(first, oneLine);
      }
      oneLine = first;
    } else {
      EXPECT_GT(first, S(24)) << "the time and the bracketed location on two lines";
    }
    Notify2Normal();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked);
    EXPECT_EQ(Panels.PanelBox.height, 0);
    EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  }
  // The description adds its own lines under the first text.
  WriteReminder(u"Reminder7", u"10:00", nullptr, u"Bring the slides");
  LoadReminderPanel();
  EXPECT_GT(Panels.PanelBox.height - S(30), oneLine);
}

TEST_F(PreviewPanels, TheReminderOnShowIsKeptByTheFirstCharactersOfItsLongName) {
  const std::u16string longName(300, u'r');
  WriteReminder(longName.c_str(), u"10:00", nullptr, u"text");
  LoadReminderPanel();  // the key "%s\%s" is cut to its buffer, never written past it
  EXPECT_EQ(std::u16string(Kept.ShownReminder), std::u16string(19, u'r'));
  EXPECT_EQ(LockState.ScreenState, Screen_Reminder);
  WriteReminder(u"Short", nullptr, nullptr, nullptr);
  Notify2Normal();
  LoadReminderPanel();
  EXPECT_EQ(std::u16string(Kept.ShownReminder), u"Short");
}

// ---- message ----

void WriteMessage(const WCHAR* key, const WCHAR* sender, const WCHAR* subject, const WCHAR* account = nullptr) {
  RegDeleteKeyW(HKEY_CURRENT_USER, key);
  if (sender) RegistrySetString(HKEY_CURRENT_USER, key, u"Sender", sender);
  if (subject) RegistrySetString(HKEY_CURRENT_USER, key, u"Subject", subject);
  if (account) RegistrySetString(HKEY_CURRENT_USER, key, u"Account", account);
  const FILETIME time{0x2A69C000u, 0x01DB5A00u};
  SetBinary(key, u"Time", &time, sizeof time);
}

TEST_F(PreviewPanels, EachMessageTypeOpensItsPanelWithItsNoticeCell) {
  struct Case {
    BYTE type;
    int cell;
  } cases[] = {{kMessageSms, 2}, {kMessageMms, 3}, {kMessageEmail, 4}};
  for (const Case& c : cases) {
    Kept.ShownMessageType = c.type;
    WriteMessage(MessageRecordKey(c.type), u"Anna Berg", u"See you at eight");
    ASSERT_TRUE(LoadMessagePanel(MessageRecordKey(c.type))) << int(c.type);
    EXPECT_EQ(LockState.ScreenState, Screen_Message);
    EXPECT_EQ(LockState.SliderAction, Action_Message);
    EXPECT_EQ(Panels.PanelIconCellX, c.cell * SkinImages.noticeCellWidth);
    EXPECT_GT(Panels.PanelBox.height, S(40) + 2 * S(10));  // the margins and the three texts
    Msg2Normal();
    EXPECT_EQ(Panels.PanelBox.height, 0);
    EXPECT_EQ(LockState.SliderAction, Action_Unlock);
  }
}

TEST_F(PreviewPanels, AnIncompleteRecordOpensNoPanel) {
  const WCHAR* key = MessageRecordKey(kMessageSms);
  struct Case {
    const char* what;
    const WCHAR* sender;
    const WCHAR* subject;
  } cases[] = {{"no sender", nullptr, u"text"}, {"no subject", u"Anna", nullptr}};
  for (const Case& c : cases) {
    WriteMessage(key, c.sender, c.subject);
    EXPECT_FALSE(LoadMessagePanel(key)) << c.what;
    EXPECT_EQ(LockState.ScreenState, Screen_Locked) << c.what;
    EXPECT_EQ(Panels.PanelOpacity, 0) << c.what;
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, key);
  EXPECT_FALSE(LoadMessagePanel(key)) << "no record";
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
}

TEST_F(PreviewPanels, AnEmailWithAnAccountHasItsAccountLineAndMoreMargin) {
  Kept.ShownMessageType = kMessageEmail;
  const WCHAR* key = MessageRecordKey(kMessageEmail);
  WriteMessage(key, u"Anna Berg", u"Minutes");
  ASSERT_TRUE(LoadMessagePanel(key));
  const int32_t without = Panels.PanelBox.height;
  Msg2Normal();
  WriteMessage(key, u"Anna Berg", u"Minutes", u"work@example.org");
  ASSERT_TRUE(LoadMessagePanel(key));
  // One line more and 6 scaled px more of margin.
  EXPECT_GT(Panels.PanelBox.height, without + S(6) + S(10));
  Msg2Normal();
  // An SMS record with an "Account" value has no account line.
  Kept.ShownMessageType = kMessageSms;
  WriteMessage(MessageRecordKey(kMessageSms), u"Anna Berg", u"Minutes", u"work@example.org");
  ASSERT_TRUE(LoadMessagePanel(MessageRecordKey(kMessageSms)));
  EXPECT_EQ(Panels.PanelBox.height, without);
}

TEST_F(PreviewPanels, ASubjectWithoutTerminatorAndTextsLongerThanTheBuffersRead) {
  const WCHAR* key = MessageRecordKey(kMessageSms);
  WriteMessage(key, u"Anna", u"x");
  const std::u16string text(700, u'w');
  // Written as raw REG_SZ bytes without the terminating NUL.
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
  RegSetValueExW(h, u"Subject", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                 static_cast<DWORD>(text.size() * sizeof(WCHAR)));
  RegCloseKey(h);
  ASSERT_TRUE(LoadMessagePanel(key));
  EXPECT_EQ(LockState.ScreenState, Screen_Message);
  Msg2Normal();
  // A sender longer than its buffer is cut to it, not taken for a missing one.
  RegistrySetString(HKEY_CURRENT_USER, key, u"Sender", std::u16string(400, u's').c_str());
  EXPECT_TRUE(LoadMessagePanel(key));
}

TEST_F(PreviewPanels, TheSendersContactPictureStandsBesideTheSender) {
  const std::string face = phone_->device().root() + "/face.png";
  {
    // Red with a blue top-left corner: a contact's photo has no alpha plane, and its top-left
    // colour is the key of its blit into the box.
    picture_files::PngSpec spec;
    spec.width = spec.height = 60;
    const std::string bytes =
        picture_files::MakePng(spec, [](int x, int y) { return x < 6 && y < 6 ? 0xFF0000FFu : 0xFFFF0000u; });
    FILE* f = std::fopen(face.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  phone_->device().CtlOk({"pim", "contact", "add", "Anna Berg", "--email", "anna@example.org", "--picture", face});
  // Red in the top right of the box, where the picture goes.
  auto redAtTheRight = [] {
    const Surface& box = Panels.PanelBox;
    int red = 0;
    for (int32_t y = S(10); y < S(10) + S(36) && y < box.height; ++y)
      for (int32_t x = box.width / 2; x < box.width; ++x) {
        const uint16_t p = box.pixels[y * box.width + x];
        red += (p >> 11) > 28 && ((p >> 5) & 0x3F) < 8 && (p & 0x1F) < 4 ? 1 : 0;
      }
    return red;
  };
  struct Case {
    BYTE type;
    const WCHAR* sender;  // SMS: found by the name it is filed as; e-mail: by the address
    const WCHAR* email;
    bool picture;
  } cases[] = {{kMessageSms, u"Anna Berg", nullptr, true},
               {kMessageSms, u"Bo", nullptr, false},
               {kMessageEmail, u"A. Berg", u"anna@example.org", true},
               {kMessageEmail, u"Anna Berg", nullptr, false}};
  for (const Case& c : cases) {
    Kept.ShownMessageType = c.type;
    const WCHAR* key = MessageRecordKey(c.type);
    WriteMessage(key, c.sender, u"Hello");
    if (c.email) RegistrySetString(HKEY_CURRENT_USER, key, u"Email", c.email);
    ASSERT_TRUE(LoadMessagePanel(key));
    if (c.picture)
      EXPECT_GT(redAtTheRight(), S(20) * S(20)) << int(c.type);
    else
      EXPECT_EQ(redAtTheRight(), 0) << int(c.type);
    Msg2Normal();
  }
}

// ---- busy SMS ----

class BusySmsOffer : public PreviewPanels {
 protected:
  void SetUp() override {
    PreviewPanels::SetUp();
    // A box higher than the space above the slider row, and cells wider than a byte holds.
    phone_->WriteInstallFile("gfx/ptbox.png", Picture(440, 500, 0xFF202020u));
    phone_->WriteInstallFile("gfx/ptbutton.png", Picture(600, 40, 0xFF808080u));
    ScreenLayout.sliderRowY = 500;
  }
  // A finger down and up at (x, y).
  void TouchAt(int32_t x, int32_t y) {
    Touch.TouchX = x;
    Touch.TouchY = y;
    PressTouch();
    ReleaseTouch();
  }
  int32_t ButtonY() const { return ScreenLayout.noticePanelY + Panels.PanelBox.height - 40 - S(6) + 10; }
  int32_t SendX() const { return ScreenLayout.noticePanelX + Panels.PanelButtonGap + 10; }
  int32_t CancelX() const { return SendX() + Panels.PanelButtonCellWidth + Panels.PanelButtonGap; }
};

TEST_F(BusySmsOffer, OverTheLockScreenItIsCentredWithFullWidthCells) {
  LoadBusySmsPanel(Screen_BusySmsLocked);
  EXPECT_EQ(LockState.ScreenState, Screen_BusySmsLocked);
  EXPECT_EQ(Panels.PanelButtonCellWidth, 300);
  EXPECT_EQ(Panels.PanelButtonGap, (440 - 600) / 3);
  EXPECT_EQ(ScreenLayout.noticePanelY, (800 - 500) / 2) << "the slider row does not move the offer";
  EXPECT_EQ(Panels.PanelOpacity, 2);
  UINT period = 0;
  EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerBusySmsEnd, &period));
  EXPECT_EQ(period, 12000u);
  // The end timer closes it to the lock screen; the painter fades it out and unloads it.
  HandleLockTimer(kTimerBusySmsEnd);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  for (int i = 0; i < 10 && Panels.PanelOpacity > 0; ++i) StepNotificationPanel();
  EXPECT_EQ(Panels.PanelOpacity, 0);
  EXPECT_EQ(Panels.PanelButtons.width, 0);
  EXPECT_EQ(Panels.PanelBox.height, 0);
}

TEST_F(BusySmsOffer, SendAndCancelCloseItAndATouchElsewhereKeepsIt) {
  struct Case {
    const char* what;
    BYTE state;
    int button;  // 0 Send, 1 Cancel, 2 neither
    BYTE stateAfter;
    bool closesByTimer;  // over the desktop: the end timer runs at once
  } cases[] = {
      {"send over the lock screen", Screen_BusySmsLocked, 0, Screen_Locked, false},
      {"cancel over the lock screen", Screen_BusySmsLocked, 1, Screen_Locked, false},
      {"elsewhere over the lock screen", Screen_BusySmsLocked, 2, Screen_BusySmsLocked, false},
      {"send over the desktop", Screen_BusySmsDesktop, 0, Screen_BusySmsDesktop, true},
      {"cancel over the desktop", Screen_BusySmsDesktop, 1, Screen_BusySmsDesktop, true},
  };
  phone_->WriteInstallFile("gfx/ptbutton.png", Picture(180, 40, 0xFF808080u));
  for (const Case& c : cases) {
    LoadBusySmsPanel(c.state);
    ASSERT_EQ(Panels.PanelButtonCellWidth, 90);
    const int32_t x = c.button == 0 ? SendX() : c.button == 1 ? CancelX() : 5;
    Touch.TouchX = x;
    Touch.TouchY = ButtonY();
    PressTouch();
    EXPECT_EQ(Touch.AnswerHeld, c.button == 0 ? 1 : 0) << c.what;
    EXPECT_EQ(Touch.IgnoreHeld, c.button == 1 ? 1 : 0) << c.what;
    ReleaseTouch();
    EXPECT_EQ(Touch.AnswerHeld + Touch.IgnoreHeld, 0) << c.what;
    EXPECT_EQ(LockState.ScreenState, c.stateAfter) << c.what;
    UINT period = 1;
    ASSERT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerBusySmsEnd, &period)) << c.what;
    EXPECT_EQ(period, c.closesByTimer ? 0u : 12000u) << c.what;
    // Closed over the desktop by the end timer at once, over the lock screen by the fade-out.
    if (c.closesByTimer) HandleLockTimer(kTimerBusySmsEnd);
    for (int i = 0; i < 10 && LockState.ScreenState == Screen_Locked && Panels.PanelOpacity > 0; ++i)
      StepNotificationPanel();
    BusyPanel2Normal();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked) << c.what;
    EXPECT_EQ(Panels.PanelButtons.width, 0) << c.what;
  }
}

TEST_F(BusySmsOffer, APanelOpenedWhileTheOfferFadesOutIsNotDrawnAsTheOffer) {
  LoadBusySmsPanel(Screen_BusySmsLocked);
  LockState.ScreenState = Screen_Locked;  // Send or Cancel: the offer fades out
  StepNotificationPanel();
  WriteMessage(MessageRecordKey(kMessageSms), u"Anna", u"Hello");
  ASSERT_TRUE(LoadMessagePanel(MessageRecordKey(kMessageSms)));
  EXPECT_EQ(Panels.PanelButtons.width, 0);
  // Its fade-out later unloads it as the message panel it is.
  Msg2Normal();
  EXPECT_EQ(Panels.PanelBox.height, 0);
}

TEST_F(BusySmsOffer, OverTheDesktopItShowsAtOnceAndItsEndBringsTheProgramBack) {
  phone_->device().CtlOk({"stub-window", "Notes", "Notes"});
  HWND notes = FindWindowW(u"Notes", nullptr);
  ASSERT_NE(notes, nullptr);
  SetForegroundWindow(notes);
  ShowWindow(LockState.LockWindow, SW_HIDE);
  LoadWallpaper();
  const uint8_t* start = reinterpret_cast<const uint8_t*>(Wallpapers.Picture.pixels);
  const std::vector<uint8_t> wallpaper(start, start ? start + Wallpapers.Picture.pixelBytes : start);
  const int32_t wallpaperWidth = Wallpapers.Picture.width;

  LoadBusySmsPanel(Screen_BusySmsDesktop);
  EXPECT_EQ(Kept.PreviousForeground, notes);
  EXPECT_EQ(Panels.PanelOpacity, 32) << "no fade over the desktop";
  StepNotificationPanel();
  EXPECT_EQ(Panels.PanelOpacity, 32);
  EXPECT_EQ(Wallpapers.Picture.width, ScreenLayout.screenWidth);
  EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerBusySmsEnd));
  ShowWindow(LockState.LockWindow, SW_SHOW);  // as the lock window's focus handler shows it
  SetForegroundWindow(LockState.LockWindow);

  HandleLockTimer(kTimerBusySmsEnd);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(GetForegroundWindow(), notes);
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(Kept.PreviousForeground, nullptr);
  EXPECT_EQ(Panels.PanelBox.height, 0);
  // The lock screen's own background is back in place of the desktop's picture.
  ASSERT_EQ(Wallpapers.Picture.pixelBytes, wallpaper.size());
  EXPECT_EQ(Wallpapers.Picture.width, wallpaperWidth);
  if (!wallpaper.empty()) {
    EXPECT_EQ(std::memcmp(Wallpapers.Picture.pixels, wallpaper.data(), wallpaper.size()), 0);
  }
}

}  // namespace
