// The value texts of the settings items, read through the text recorder: each setter and
// chooser with its values (out-of-range ones and the guards included) against the text it
// draws and the value it stores; the paths read from the key, a failed read showing nothing;
// the items the paths and wallpapers keep in step; stored values out of range as start-up
// shows them; and the numbers the steppers draw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/text.h"
#include "platform/text/utf.h"
#include "settings/layout/backgrounds.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/page_drawing.h"
#include "settings/store/config_values.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

std::string Text(const WCHAR* w) { return platform::Utf16ToUtf8(w); }

// The texts drawn while `draw` runs, each in brackets.
std::string DrawnTexts(const std::function<void()>& draw) {
  platform::StartDrawTextRecording();
  draw();
  platform::StopDrawTextRecording();
  std::string texts;
  for (const auto& call : platform::RecordedDrawTexts())
    if (!call.text.empty()) texts += "[" + platform::Utf16ToUtf8(call.text.c_str()) + "]";
  return texts;
}

class ValueTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { phone_ = new SettingsScreenPhone("qvga", 0); }
  static void TearDownTestSuite() {
    delete phone_;
    phone_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    phone_->StartScreens();
  }
  static SettingsScreenPhone* phone_;
};
SettingsScreenPhone* ValueTextsTest::phone_ = nullptr;

struct SetterCase {
  const char* setter;
  void (*set)(int);
  int index;
  const char* drawn;  // the text drawn ("" none)
  int stored;         // the configuration value after it
};

int StoredOf(const std::string& setter) {
  if (setter == "SetWeatherProvider") return ConfigValues.ShowWeather;
  if (setter == "SetDisplayMode") return ConfigValues.DisplayMode;
  if (setter == "SetAppointmentAlignment") return ConfigValues.AlignAppointment;
  return static_cast<int>(ConfigValues.PasswordTime);
}

TEST_F(ValueTextsTest, EachSetterDrawsTheTextOfItsValueAndGuardsItsTable) {
  const SetterCase cases[] = {
      {"SetWeatherProvider", SetWeatherProvider, 0, "", 0},
      {"SetWeatherProvider", SetWeatherProvider, 1, "[Spb Weather 1.x]", 1},
      {"SetWeatherProvider", SetWeatherProvider, 4, "[HTC Home Weather]", 4},
      {"SetWeatherProvider", SetWeatherProvider, 7, "[TouchFLO 3D Weather]", 7},
      {"SetWeatherProvider", SetWeatherProvider, 8, "", 8},  // beyond the table: no name
      {"SetWeatherProvider", SetWeatherProvider, 300, "", 44},  // taken as a byte
      {"SetDisplayMode", SetDisplayMode, 0, "[RawBuffer]", 0},
      {"SetDisplayMode", SetDisplayMode, 1, "[DirectDraw]", 1},
      {"SetDisplayMode", SetDisplayMode, 2, "[GDI]", 2},
      {"SetDisplayMode", SetDisplayMode, 3, "[GDI]", 2},  // clamped to the last back-end
      {"SetDisplayMode", SetDisplayMode, 255, "[GDI]", 2},
      {"SetAppointmentAlignment", SetAppointmentAlignment, 0, "[Left]", 0},
      {"SetAppointmentAlignment", SetAppointmentAlignment, 1, "[Center]", 1},
      {"SetAppointmentAlignment", SetAppointmentAlignment, 2, "[Right]", 2},
      {"SetAppointmentAlignment", SetAppointmentAlignment, 9, "[Right]", 2},
      {"SetPasswordTime", SetPasswordTime, 0, "[Immediately]", 0},
      {"SetPasswordTime", SetPasswordTime, 1, "[After 1 minute]", 60},
      {"SetPasswordTime", SetPasswordTime, 3, "[After 15 minutes]", 900},
      {"SetPasswordTime", SetPasswordTime, 6, "[After 12 hours]", 43200},
      {"SetPasswordTime", SetPasswordTime, 7, "[Immediately]", 0},  // beyond the steps: the first
  };
  for (const SetterCase& c : cases) {
    EXPECT_EQ(DrawnTexts([&] { c.set(c.index); }), c.drawn) << c.setter << "(" << c.index << ")";
    EXPECT_EQ(StoredOf(c.setter), c.stored) << c.setter << "(" << c.index << ")";
  }
}

// Values stored out of their range reach the texts through the load and the item table as
// start-up builds them.
TEST_F(ValueTextsTest, StoredValuesOutOfRangeShowTheirGuardedTexts) {
  phone_->Set("ShowWeather", "binary", "08");
  phone_->Set("DisplayMode", "binary", "07");
  phone_->Set("AlignAppointment", "binary", "05");
  phone_->Set("PasswordTime", "dword", "100");
  phone_->Set("ClockPath", "sz", "..\\");
  const std::string drawn = DrawnTexts([] { phone_->StartScreens(); });
  for (const char* text : {"[GDI]", "[Right]", "[After 1 minute]", "[clock\\]"})
    EXPECT_NE(drawn.find(text), std::string::npos) << text << " in " << drawn;
  EXPECT_EQ(ConfigValues.ShowWeather, 8);
  EXPECT_EQ(ConfigValues.DisplayMode, 2);
  EXPECT_EQ(Text(ConfigValues.ClockPath), "clock\\");
  for (const char16_t* name : kWeatherProviderNames) {
    if (!name[0]) continue;
    EXPECT_EQ(drawn.find("[" + Text(name) + "]"), std::string::npos) << Text(name);
  }
  for (const char* name : {"ShowWeather", "DisplayMode", "AlignAppointment", "PasswordTime", "ClockPath"})
    phone_->device().Ctl({"reg", "delete", "HKCU\\Software\\Dovra\\Kelo", name});
}

TEST_F(ValueTextsTest, TheClockFoldersAreFoundIgnoringCaseAndAnInvalidOneIsTheDefault) {
  struct Case {
    bool second;
    const char16_t* stored;
    int index;        // the chooser's argument
    int found;        // what it returns
    const char* drawn;
  };
  const Case cases[] = {
      {false, u"clockh\\", kFindCurrent, 1, "[clockH\\]"},     // found without regard to case, stored as listed
      {false, u"myclock\\", kFindCurrent, 5, "[myclock\\]"},   // none of the five: the custom slot
      {false, u"..\\", kFindCurrent, 0, "[clock\\]"},          // not a folder name: the default
      {false, u"a\\b\\", kFindCurrent, 0, "[clock\\]"},
      {false, u"x:\\", kFindCurrent, 0, "[clock\\]"},
      {false, u"", kFindCurrent, 0, "[clock\\]"},              // the first clock always has a folder
      {false, u"clock\\", 3, 3, "[clockD\\]"},
      {true, u"", kFindCurrent, 5, ""},                        // no second clock: matches the empty slot 5
      {true, u"..\\", kFindCurrent, 5, ""},                    // invalid: none
      {true, u"clockS\\", kFindCurrent, 4, "[clockS\\]"},
  };
  for (const Case& c : cases) {
    phone_->StartScreens();
    WCHAR* value = c.second ? ConfigValues.Clock2Path : ConfigValues.ClockPath;
    std::copy(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored) + 1, value);
    int found = -1;
    EXPECT_EQ(DrawnTexts([&] { found = c.second ? ChooseClock2Folder(c.index) : ChooseClockFolder(c.index); }),
              c.drawn)
        << Text(c.stored);
    EXPECT_EQ(found, c.found) << Text(c.stored);
  }
}

TEST_F(ValueTextsTest, APathIsReadFromTheKeyAndAFailedReadShowsNothing) {
  phone_->Set("Wallpaper", "sz", "\\My Pictures\\beach.jpg");
  EXPECT_EQ(DrawnTexts(RenderWallpaperText), "[\\My Pictures\\beach.jpg]");
  EXPECT_EQ(Text(ConfigValues.Wallpaper), "\\My Pictures\\beach.jpg");
  // A value that is no text cannot be read: the buffer is emptied rather than drawn as the
  // last path left it.
  phone_->Set("Wallpaper", "dword", "7");
  EXPECT_EQ(DrawnTexts(RenderWallpaperText), "");
  EXPECT_EQ(Text(ConfigValues.Wallpaper), "");
  // A longer text is cut to the buffer: 259 characters and the terminator.
  phone_->Set("WallpaperL", "sz", std::string(300, 'w'));
  EXPECT_EQ(DrawnTexts(RenderWallpaperLText), "[" + std::string(259, 'w') + "]");
  phone_->device().Ctl({"reg", "delete", "HKCU\\Software\\Dovra\\Kelo", "WallpaperL"});
  EXPECT_EQ(DrawnTexts(RenderWallpaperLText), "");
}

TEST_F(ValueTextsTest, TheSoundsAndTheUnlockProgramSetTheirItemsAndUnlockToHome) {
  phone_->Set("LockSound", "sz", "\\Windows\\lock.wav");
  phone_->Set("UnlockRunEXE", "sz", "\\Windows\\calc.exe");
  RenderLockSoundText();
  RenderUnlockRunText();
  EXPECT_EQ(ItemAt(SettingsItems.lockSound).value, 1);
  EXPECT_EQ(ItemAt(SettingsItems.unlockProgram).value, 1);
  EXPECT_EQ(ItemAt(SettingsItems.unlock2Home).dependsOn, kNeverEnabled);
  phone_->Set("LockSound", "sz", "");
  phone_->Set("UnlockRunEXE", "sz", "");
  RenderLockSoundText();
  RenderUnlockRunText();
  EXPECT_EQ(ItemAt(SettingsItems.lockSound).value, 0);
  EXPECT_EQ(ItemAt(SettingsItems.unlockProgram).value, 0);
  EXPECT_EQ(ItemAt(SettingsItems.unlock2Home).dependsOn, 0);
}

TEST_F(ValueTextsTest, AGifWallpaperInEitherOrientationMakesTheGifItemsUsable) {
  struct Case {
    const char16_t* portrait;
    const char16_t* landscape;
    BYTE dependsOn;
  };
  const Case cases[] = {
      {u"\\a.GIF", u"", 0}, {u"\\a.jpg", u"\\b.gif", 0}, {u"\\a.jpg", u"\\b.jpg", kNeverEnabled},
      {u"gif", u"", kNeverEnabled},  // shorter than ".gif"
  };
  for (const Case& c : cases) {
    std::copy(c.portrait, c.portrait + std::char_traits<char16_t>::length(c.portrait) + 1, ConfigValues.Wallpaper);
    std::copy(c.landscape, c.landscape + std::char_traits<char16_t>::length(c.landscape) + 1,
              ConfigValues.WallpaperL);
    UpdateGifItems();
    EXPECT_EQ(ItemAt(SettingsItems.gifSpeed).dependsOn, c.dependsOn) << Text(c.portrait) << " " << Text(c.landscape);
    EXPECT_EQ(SettingsItems.items[SettingsItems.gifSpeed.page][SettingsItems.gifSpeed.item + 1].dependsOn,
              c.dependsOn);
  }
}

TEST_F(ValueTextsTest, TheNumericSteppersDrawTheirNumbersAndNothingForAnOffValue) {
  struct Case {
    int page, item;
    int value;
    int scroll;  // the page scrolled so far up that the item is on the qvga screen
    const char* drawn;
  };
  const Case cases[] = {
      {1, 3, 0, 0, ""},            // Power Off in: 0 is the stepper off
      {1, 3, 17, 0, "[17 s]"},
      {12, 7, 4, -240, "[400]"},   // hundreds of milliseconds
      {5, 6, 0, -240, ""},         // Change JPG wallpaper every: off
      {5, 6, 5, -240, "[5 m]"},
      {3, 0, 3, 0, "[3]"},         // No. of Appointment
      {8, 3, 0, 0, "[0]"},         // Vibration LED: 0 is shown
      {6, 4, 0, 0, "[0]"},         // Curtain Opacity
      {4, 8, 998, -240, "[998]"},  // Country/Region Code
  };
  for (const Case& c : cases) {
    SettingsItems.currentPage = static_cast<BYTE>(c.page);
    ASSERT_TRUE(BuildPageBackground(c.page));
    SettingsItems.items[c.page][c.item].value = c.value;
    // Only the numbers of the page are rendered as it is drawn; the item under test is the
    // page's only numeric stepper with this value shown, the others keep their own.
    for (int i = 0; i < SettingsItems.pages[c.page].itemCount; ++i)
      if (i != c.item && SettingsItems.items[c.page][i].kind != 1) SettingsItems.items[c.page][i].value = 0;
    SettingsState.ScrollOffset = c.scroll;
    std::string drawn = DrawnTexts([] { DrawPageItems(0, 32); });
    SettingsState.ScrollOffset = 0;
    EXPECT_EQ(drawn, c.drawn) << "page " << c.page << " item " << c.item << " = " << c.value;
  }
}

}  // namespace
