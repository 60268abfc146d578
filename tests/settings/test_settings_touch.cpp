// The settings program under the finger, in process: the confirm dialog opens only on a
// release on the button pressed and answers only on its own buttons; Default refills the
// items and writes nothing; Back from the exceptions list gives the page its own scroll
// metrics; taps change items by their kind and the pickers clear a set path at once or ask
// the chooser (starting it, or asking the running one); the haptic switch always vibrates.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "library/scale_pixels.h"
#include "messages/message_numbers.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/theme/theme_panel.h"
#include "settings/touch/page_rows.h"
#include "settings/touch/pen_handlers.h"
#include "settings/window/settings_senders.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"
#include "tests/support/settings/settings_screen_phone.h"
#include "tests/support/text_count.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class SettingsTouch : public ::testing::Test {
 protected:
  SettingsTouch() : phone("wvga", 0) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.StartScreens();
    phone.ShowMainList();
  }
  // A press, `heldMs` of the phone's time, and the release at the same point.
  void Tap(int32_t x, int32_t y, int heldMs = 200) {
    CheckPress(x, y);
    phone.device().CtlOk({"time", "advance", std::to_string(heldMs)});
    OnPenUp(x, y);
  }
  void PressAt(int32_t x, int32_t y) { CheckPress(x, y); }
  void ReleaseAt(int32_t x, int32_t y) {
    phone.device().CtlOk({"time", "advance", "200"});
    OnPenUp(x, y);
  }
  // The centre of a bottom-bar button, and of the dialog's Yes and No.
  POINT Button(int b) const {
    const Surface* picture = BottomBarButton(b);
    const POINT at = SettingsLayout.BottomButtons[b];
    return POINT{at.x + picture->width / 2, SettingsLayout.BarTop + ScalePixels(20)};
  }
  POINT Yes() const {
    return POINT{SettingsLayout.DialogLeftX + SettingsSkin.ButtonFrameWidth / 2,
                 SettingsLayout.ListBottom + SettingsSkin.ButtonHeight / 2};
  }
  POINT No() const {
    return POINT{SettingsLayout.DialogRightX + SettingsSkin.ButtonFrameWidth / 2,
                 SettingsLayout.ListBottom + SettingsSkin.ButtonHeight / 2};
  }
  void TapAt(POINT p) { Tap(p.x, p.y); }
  // The top of an item's row on the open page (at scroll 0).
  int32_t RowTop(int page, int item) const {
    int32_t top = FirstPageRowTop();
    for (int i = 0; i < item; ++i) top += PageRowAdvance(SettingsItems.items[page][i].kind);
    return top;
  }
  POINT RowOf(int page, int item) const {
    return POINT{SettingsState.ScreenWidth / 2, RowTop(page, item) + SettingsSkin.Switch.height / 2};
  }
  POINT SwitchOf(int page, int item) const {
    return POINT{SettingsLayout.SwitchX + SettingsSkin.SwitchFrameWidth / 2,
                 RowTop(page, item) + SettingsSkin.Switch.height / 2};
  }
  POINT PlusOf(int page, int item) const {
    return POINT{SettingsLayout.StepperX + SettingsSkin.LargeArrowWidth - SettingsSkin.SmallArrowWidth / 2,
                 RowTop(page, item) + SettingsSkin.SmallArrows.height / 2};
  }
  std::string Starts() { return phone.device().CtlOk({"trace", "dump", "--kind", "start"}); }

  SettingsScreenPhone phone;
};

TEST_F(SettingsTouch, TheConfirmDialogOpensOnAReleaseOnItsButtonAndAnswersOnlyOnItsOwnButtons) {
  // Save pressed, the finger slid off and lifted elsewhere: no dialog.
  const POINT save = Button(Bottom_Save);
  PressAt(save.x, save.y);
  EXPECT_EQ(FrameState.BottomPressed[Bottom_Save], 1);
  ReleaseAt(SettingsState.ScreenWidth / 2, SettingsLayout.CentreY);
  EXPECT_EQ(FrameState.DialogMode, Dialog_None);

  TapAt(save);
  ASSERT_EQ(FrameState.DialogMode, Dialog_Save);
  // Yes pressed and slid off: the dialog stays.
  PressAt(Yes().x, Yes().y);
  EXPECT_EQ(FrameState.YesPressed, 1);
  ReleaseAt(Yes().x, SettingsLayout.CentreY);
  EXPECT_EQ(FrameState.DialogMode, Dialog_Save);
  EXPECT_EQ(FrameState.YesPressed, 0);
  // While it is open a press on the list neither lights a row nor drags; a tap opens nothing.
  PressAt(SettingsState.ScreenWidth / 2, ScalePixels(40) + SettingsSkin.RowHeight / 2);
  EXPECT_EQ(FrameState.HighlightRow, kNoRow);
  EXPECT_EQ(FrameState.Dragging, 0);
  ReleaseAt(SettingsState.ScreenWidth / 2, ScalePixels(40) + SettingsSkin.RowHeight / 2);
  EXPECT_EQ(SettingsState.UiState, State_Menu);
  EXPECT_EQ(FrameState.DialogMode, Dialog_Save);
  // No closes it, and nothing was written.
  TapAt(No());
  EXPECT_EQ(FrameState.DialogMode, Dialog_None);
  EXPECT_EQ(SettingsState.Leaving, 0);

  // Exit asks, and its Yes leaves without saving.
  TapAt(Button(Bottom_Exit));
  ASSERT_EQ(FrameState.DialogMode, Dialog_Exit);
  TapAt(Yes());
  EXPECT_EQ(SettingsState.Leaving, 1);
  EXPECT_FALSE(phone.device().Ctl({"reg", "get", kKey, "Autostart"}).ok) << "Exit saved";
}

TEST_F(SettingsTouch, DefaultRefillsTheItemsAndWritesNothingBeforeASave) {
  phone.Set("AppointmentDays", "binary", "1E");
  phone.Set("ShowAlarm", "binary", "00");
  phone.StartScreens();
  phone.ShowMainList();
  ASSERT_EQ(ConfigValues.AppointmentDays, 30);
  TapAt(Button(Bottom_Default));
  ASSERT_EQ(FrameState.DialogMode, Dialog_Default);
  TapAt(Yes());
  EXPECT_EQ(FrameState.DialogMode, Dialog_None);
  EXPECT_EQ(ConfigValues.AppointmentDays, 7);
  EXPECT_EQ(SettingsItems.items[2][5].value, 1) << "ShowAlarm's item";
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKey, "AppointmentDays"}), "binary 1E");
  EXPECT_EQ(SettingsState.Leaving, 0);
}

TEST_F(SettingsTouch, BackFromTheExceptionsListGivesThePageItsOwnScrollMetrics) {
  constexpr int kAdvanced = 12, kExceptions = 6;
  ASSERT_EQ(SettingsItems.items[kAdvanced][kExceptions].kind, 29);
  phone.ShowPage(kAdvanced);
  const SettingsLayoutValues page = SettingsLayout;
  ASSERT_NE(page.ScrollLimit, page.MenuScrollLimit) << "the page and the main list scroll alike; nothing to tell";
  TapAt(RowOf(kAdvanced, kExceptions));
  ASSERT_EQ(SettingsState.UiState, State_Exception);
  TapAt(Button(Bottom_Back));
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(SettingsLayout.ScrollMin, page.ScrollMin);
  EXPECT_EQ(SettingsLayout.OverscrollRoom, page.OverscrollRoom);
  EXPECT_EQ(SettingsLayout.ScrollLimit, page.ScrollLimit);
  EXPECT_EQ(SettingsLayout.ThumbLength, page.ThumbLength);
}

TEST_F(SettingsTouch, TapsChangeItemsByTheirKind) {
  constexpr int kInformation = 2;
  phone.ShowPage(kInformation);
  // The time format's plus: the next entry of its list, at once in the configuration.
  TapAt(PlusOf(kInformation, 1));
  EXPECT_EQ(SettingsItems.items[kInformation][1].value, 1);
  EXPECT_EQ(platform::Utf16ToUtf8(ConfigValues.TimeFormat), "h':'mm tt");
  // A quick press on the plus arrow still steps (only rows wait); the last choice stays.
  const POINT plus = PlusOf(kInformation, 1);
  Tap(plus.x, plus.y, 20);
  EXPECT_EQ(SettingsItems.items[kInformation][1].value, 2);
  Tap(plus.x, plus.y, 20);
  EXPECT_EQ(SettingsItems.items[kInformation][1].value, 2);
  // Nothing reached the key before a Save.
  EXPECT_FALSE(phone.device().Ctl({"reg", "get", kKey, "TimeFormat"}).ok);
  // The page's sixth item, a switch, lies below ListBottom until the page is scrolled: a tap
  // there does nothing.
  ASSERT_GT(RowTop(kInformation, 5), SettingsLayout.ListBottom);
  const int alarm = SettingsItems.items[kInformation][5].value;
  Tap(SwitchOf(kInformation, 5).x, SettingsLayout.ListBottom - 1);
  EXPECT_EQ(SettingsItems.items[kInformation][5].value, alarm);

  // A switch flips on each tap.
  phone.ShowPage(0);
  const int before = SettingsItems.items[0][0].value;
  TapAt(SwitchOf(0, 0));
  EXPECT_EQ(SettingsItems.items[0][0].value, 1 - before);
  TapAt(SwitchOf(0, 0));
  EXPECT_EQ(SettingsItems.items[0][0].value, before);

  // A row item tapped too quickly does nothing: the exceptions list stays closed.
  constexpr int kAdvanced = 12;
  phone.ShowPage(kAdvanced);
  const POINT row = RowOf(kAdvanced, 6);
  Tap(row.x, row.y, 50);
  EXPECT_EQ(SettingsState.UiState, State_Page);
}

TEST_F(SettingsTouch, ASetSoundIsClearedAtOnceAndAnUnsetOneStartsTheChooserWithItsPattern) {
  phone.Set("LockSound", "sz", "\\Program Files\\Kelo\\lock.wav");
  phone.StartScreens();
  constexpr int kFeedback = 8;
  phone.ShowPage(kFeedback);
  ASSERT_EQ(SettingsItems.items[kFeedback][0].value, 1);
  const size_t startsBefore = testing_support::Count(Starts(), "keloc.exe");
  TapAt(RowOf(kFeedback, 0));
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKey, "LockSound"}), "sz0");
  EXPECT_EQ(testing_support::Count(Starts(), "keloc.exe"), startsBefore) << "KeloC started for a clear";
  EXPECT_EQ(SettingsState.ChooserStarted, 0);
  SettingsItems.items[kFeedback][0].value = 0;  // as the registry notification renders it again
  TapAt(RowOf(kFeedback, 0));
  EXPECT_NE(Starts().find("\\Program Files\\Kelo\\keloc.exe \"\\Program Files\\Kelo\\*.wav\""), std::string::npos)
      << Starts();
  EXPECT_EQ(SettingsState.ChooserStarted, 1);
  // The tapped row stays lit while the chooser comes up.
  EXPECT_EQ(FrameState.HighlightRow, 0);
}

TEST_F(SettingsTouch, APickerAsksARunningChooserAndAnEmptyWallpaperStartsOneWithTheSkinsPicture) {
  constexpr int kWallpaper = 5;
  phone.ShowPage(kWallpaper);
  ASSERT_EQ(SettingsItems.items[kWallpaper][0].kind, 61);
  TapAt(RowOf(kWallpaper, 0));
  EXPECT_NE(Starts().find("keloc.exe \"\\Program Files\\Kelo\\gfx\\wallpaper.jpg\""), std::string::npos) << Starts();
  TapAt(RowOf(kWallpaper, 1));
  EXPECT_NE(Starts().find("keloc.exe \"\\Program Files\\Kelo\\gfx\\wallpaperL.jpg\""), std::string::npos) << Starts();

  phone.device().CtlOk({"proc", "start", "keloc.exe", "--window", "KeloC", "KeloC"});
  const size_t starts = testing_support::Count(Starts(), "keloc.exe \"");
  TapAt(RowOf(kWallpaper, 1));
  EXPECT_EQ(testing_support::Count(Starts(), "keloc.exe \""), starts) << "a second KeloC";
  const std::string received = phone.device().CtlOk({"received", "KeloC"});
  EXPECT_NE(received.find("0x8062 0x1 0x0"), std::string::npos) << received;
}

TEST_F(SettingsTouch, TheHapticSwitchVibratesFor150MsWhetherItTurnsOnOrOff) {
  constexpr int kFeedback = 8;
  phone.ShowPage(kFeedback);
  phone.device().CtlOk({"led", "clear"});
  TapAt(SwitchOf(kFeedback, 4));
  TapAt(SwitchOf(kFeedback, 4));
  // "TICK MS PROGRAM" a vibration; the vibrator is switched off after the sample's sleep.
  const std::string vibrations = phone.device().CtlOk({"led", "vibrations"});
  std::istringstream lines(vibrations);
  int samples = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    long tick = 0, ms = 0;
    if (fields >> tick >> ms && ms >= 150 && ms < 200) ++samples;
  }
  EXPECT_EQ(samples, 2) << vibrations;
}

TEST_F(SettingsTouch, TheThemePagesButtonsFollowTheJobAndTheChooser) {
  LoadThemePage();
  SettingsState.UiState = State_Theme;
  const SpecialPagesValues& p = SpecialPages;
  const POINT load{p.ThemeButtonX + PageSurfaces.ButtonHalfW / 2, p.LoadThemeY + PageSurfaces.ButtonSlot.height / 2};
  const POINT save{p.ThemeButtonX + PageSurfaces.ButtonHalfW / 2, p.SaveThemeY + PageSurfaces.ButtonSlot.height / 2};
  const POINT cancel{p.PanelButtonX + p.PanelButtonHalfW / 2, p.PanelButtonY + p.PanelButton.height / 2};

  // Load Theme: LoadTheme emptied first, then the chooser with the archives of the folder.
  phone.Set("LoadTheme", "sz", "\\Program Files\\Kelo\\old.kelo");
  TapAt(load);
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKey, "LoadTheme"}), "sz0");
  EXPECT_NE(Starts().find("keloc.exe \"\\Program Files\\Kelo\\*.kelo\""), std::string::npos) << Starts();
  // While that chooser comes up, a press on Load Theme does not mark it.
  ASSERT_EQ(SettingsState.ChooserStarted, 1);
  PressAt(load.x, load.y);
  EXPECT_EQ(FrameState.ThemeLoadPressed, 0);
  ReleaseAt(load.x, load.y);

  // Save Theme renders the panel's texts for the job.
  TapAt(save);
  EXPECT_GT(ThemePanel.OperationText.width, 0);
  EXPECT_GT(ThemePanel.ArchiveText.width, 0);
  // The job is marked before its worker is started.
  EXPECT_EQ(ThemePanel.ThemeJob, ThemeJob_Saving);

  // While a save runs: the buttons do not count, the panel's Cancel asks the job to stop, Back
  // waits and Exit asks the job to stop before the program ends.
  PressAt(load.x, load.y);
  EXPECT_EQ(FrameState.ThemeLoadPressed, 0);
  ReleaseAt(load.x, load.y);
  TapAt(cancel);
  EXPECT_EQ(ThemePanel.CancelSave, 1);
  EXPECT_EQ(ThemePanel.CancelLoad, 1);
  EXPECT_EQ(ThemePanel.ThemeJob, ThemeJob_Saving) << "the worker ends the job itself";
  ThemePanel.CancelSave = ThemePanel.CancelLoad = 0;
  PressAt(Button(Bottom_Back).x, Button(Bottom_Back).y);
  EXPECT_EQ(FrameState.BottomPressed[Bottom_Back], 0);
  ReleaseAt(Button(Bottom_Back).x, Button(Bottom_Back).y);
  EXPECT_EQ(SettingsState.UiState, State_Theme);
  TapAt(Button(Bottom_Exit));
  ASSERT_EQ(FrameState.DialogMode, Dialog_Exit);
  TapAt(Yes());
  EXPECT_EQ(ThemePanel.CancelSave, 1);
  EXPECT_EQ(SettingsState.Leaving, 1);

  // The invalid-theme notice: its Cancel closes the panel.
  FrameState = FrameStateValues{};
  ThemePanel.ThemeJob = ThemeJob_Refused;
  TapAt(cancel);
  EXPECT_EQ(ThemePanel.ThemeJob, ThemeJob_None);
  ThemePanel.CancelSave = ThemePanel.CancelLoad = 0;
  UnloadThemePage();
}

}  // namespace

namespace {

// The chooser's two answers count only from KeloC of the program folder; the registry
// notifications' numbers stay open, as their sender is the phone.
TEST(SettingsSenders, TheChoosersAnswersAreTakenOnlyFromTheChooser) {
  SettingsState = SettingsStateValues{};
  wcscpy(SettingsState.ProgramFolder, u"\\Program Files\\Kelo");
  const platform::MessageSender chooser{7, u"\\Program Files\\Kelo\\keloc.exe"};
  const platform::MessageSender strayChooser{8, u"\\Storage Card\\keloc.exe"};
  const platform::MessageSender watcher{9, u"\\Program Files\\Kelo\\Pexo2.exe"};
  const platform::MessageSender other{10, u"\\Windows\\other.exe"};
  const struct {
    UINT msg;
    const platform::MessageSender* sender;
    bool accepted;
  } cases[] = {
      {WM_ThemeChosen, &chooser, true},      {WM_ThemeChosen, &strayChooser, false},
      {WM_ThemeChosen, &watcher, false},     {WM_ThemeChosen, &other, false},
      {WM_ExceptionChosen, &chooser, true},  {WM_ExceptionChosen, &other, false},
      {WM_ExceptionChosen, &watcher, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AcceptSettingsMessage(c.msg, 0, 0, *c.sender), c.accepted)
        << std::hex << c.msg << " from " << platform::Utf16ToUtf8(c.sender->image);
  SettingsState = SettingsStateValues{};
}

}  // namespace
