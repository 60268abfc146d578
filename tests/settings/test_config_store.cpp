// The configuration store over every value: absent, of the wrong size, out of range and
// valid, as LoadAllSettings takes it; what Default sets; and what Save stores, read back
// through the lock screen's and the watcher's own readers so that the three programs agree
// on the one key.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "library/scale_pixels.h"
#include "platform/kernel/errors.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "library/vibrate.h"
#include "lockscreen/settings/lock_settings.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/reset_settings.h"
#include "settings/store/save_settings.h"
#include "settings/store/store_state.h"
#include "tests/settings/store_phone.h"
#include "watcher/settings_table.h"
#include "watcher/watcher_settings.h"
#include "watcher/watcher_state.h"

namespace {

using settings_tests::StorePhone;
using V = ConfigValueSet;
using L = LockSettingsValues;
using W = WatcherState;

// No stored value can equal this mark: the columns are int64_t and a byte or a DWORD widens to 0
// or more, so even 0xFFFFFFFF arrives as 4294967295 and not as -1.
constexpr int kKept = -1;  // Default leaves the value as it is
// Expected twice for VibrationLED, when the value is absent and after Default, and once more as
// the LedMax that remains after Default.
constexpr int kFindLed = 1;  // FindVibrationLed on this phone's two LEDs

// One value of the key, as the settings program, the lock screen and the watcher hold it.
struct ValueCase {
  // The key name, compared with the save's own row names and handed to the phone as it stands. The
  // save test also picks out PasswordLock by this text, so a renamed row has to be renamed there
  // too.
  const char* name;
  // At most one of byte and dword is set in a row. Loaded and IsDword decide by these pointers
  // alone, so the row with neither is read from VibrationLED and stored as one byte.
  BYTE V::*byte;                     // the settings program's variable (one byte) ...
  DWORD V::*dword;                   // ... or four (neither: VibrationLED, the library's)
  // The columns are 64 bits wide and signed so that they hold the whole DWORD range beside kKept.
  int64_t missing;                   // absent or of another size
  int64_t byDefault;                 // kKept: not touched by Default
  // Differs from missing in every row but PasswordLock and NoSoftKey, so a load that ignored the
  // stored value would show. Those two stay 0.
  int64_t valid;                     // a stored value in range, loaded as it is
  // A value can be pulled to the nearest limit (OffLCD 3 loads as 5, ShowAppointment 7 as 6) or
  // dropped to 0 (ShowWeather 9). Where both numbers are the same, such as 255 and 255, the load
  // is expected to keep what it finds.
  int64_t outOfRange, loadedAs;      // a stored value beyond the range, and what the load makes of it
  // A null pointer here or in the next three fields means that the save test makes no comparison
  // with that program for the row. The defaults let a row end early.
  BYTE L::*kelo = nullptr;           // the lock screen's copy, where it reads the value
  DWORD L::*keloDword = nullptr;
  // Atomic, so the tests read it with load() and not as a plain member.
  std::atomic<BYTE> W::*watcher = nullptr;  // the watcher's kept copy
  std::atomic<DWORD> W::*watcherDword = nullptr;
};

// Every one-byte value and four-byte number that Save writes, in its order.
const std::vector<ValueCase>& Cases() {
  // The order matters: the table test compares row i with the save's row i, and the save test
  // pairs row i with a snapshot taken in the same order. As an example of a row, OffLCD is 17 when
  // absent and after Default, 30 loads as 30, 3 loads as 5, and the lock screen's copy has to be
  // 30 after the save.
  static const std::vector<ValueCase> cases = {
      {"Autostart", &V::Autostart, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::AutoStart},
      {"BlankStart", &V::BlankStart, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::BlankStart},
      {"ACBlankStart", &V::ACBlankStart, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ACBlankStart},
      {"PasswordLock", &V::PasswordLock, nullptr, 0, kKept, 0, 0, 0},  // the PIN's own table covers it
      {"LockNotification", &V::LockNotification, nullptr, 0, 0, 1, 255, 255, &L::LockNotification, nullptr,
       &W::LockNotification},
      {"AutoDismissNotification", &V::AutoDismissNotification, nullptr, 0, 0, 1, 255, 255,
       &L::AutoDismissNotification},
      {"ShowSMSPreview", &V::ShowSMSPreview, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ShowSMSPreview},
      {"ShowMMSPreview", &V::ShowMMSPreview, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ShowMMSPreview},
      {"ShowEmailPreview", &V::ShowEmailPreview, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ShowEmailPreview},
      {"AutoMarkReadSMS", &V::AutoMarkReadSMS, nullptr, 0, 0, 1, 255, 255, &L::AutoMarkReadSMS},
      {"AutoMarkReadEmail", &V::AutoMarkReadEmail, nullptr, 0, 0, 1, 255, 255, &L::AutoMarkReadEmail},
      {"IdleStart", &V::IdleStart, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::IdleStart},
      {"OffLCD", &V::OffLCD, nullptr, 17, 17, 30, 3, 5, &L::OffLCD},
      {"BlankScreen", &V::BlankScreen, nullptr, 0, 0, 1, 255, 255, &L::BlankScreen},
      {"ACIdleStart", &V::ACIdleStart, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ACIdleStart},
      {"ACOffLCD", &V::ACOffLCD, nullptr, 0, 0, 10, 4, 5, &L::ACOffLCD},
      {"ACBlankScreen", &V::ACBlankScreen, nullptr, 0, 0, 1, 255, 255, &L::ACBlankScreen},
      {"ShowAppointment", &V::ShowAppointment, nullptr, 0, 0, 4, 7, 6, &L::ShowAppointment, nullptr,
       &W::ShowAppointment},
      {"AppointmentDays", &V::AppointmentDays, nullptr, 7, 7, 30, 250, 100, nullptr, nullptr, &W::AppointmentDays},
      {"ShowAllDay", &V::ShowAllDay, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::ShowAllDay},
      {"AppointmentLine", &V::AppointmentLine, nullptr, 0, 0, 1, 255, 255, &L::AppointmentLine},
      {"AlignAppointment", &V::AlignAppointment, nullptr, 1, 1, 2, 3, 2, &L::AlignAppointment},
      {"DpadOn", &V::DpadOn, nullptr, 0, 0, 1, 255, 255, &L::DpadOn},
      {"ShowWeather", &V::ShowWeather, nullptr, 0, 0, 8, 9, 0, &L::ShowWeather},
      {"BlankOnTalk", &V::BlankOnTalk, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::BlankOnTalk},
      {"ACBlankOnTalk", &V::ACBlankOnTalk, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::ACBlankOnTalk},
      {"CallerID", &V::CallerID, nullptr, 0, 0, 3, 255, 255, &L::CallerID, nullptr, &W::CallerID},
      {"NoPowerSuspend", &V::NoPowerSuspend, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::NoPowerSuspend},
      {"Slide2Answer", &V::Slide2Answer, nullptr, 0, 0, 2, 255, 255, &L::Slide2Answer},
      {"Slide2End", &V::Slide2End, nullptr, 0, 0, 1, 255, 255, &L::Slide2End},
      {"QxAAnsKey", &V::QxAAnsKey, nullptr, 0, 0, 1, 255, 255, &L::QxAAnsKey},
      {"QxAEndKey", &V::QxAEndKey, nullptr, 0, 1, 1, 255, 255, &L::QxAEndKey},  // Default 1, absent 0
      {"PowerButtonEndCall", &V::PowerButtonEndCall, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr,
       &W::PowerButtonEndCall},
      {"SendBusySMS", &V::SendBusySMS, nullptr, 0, 0, 1, 255, 255, &L::SendBusySMS},
      {"CanonicalFormat", &V::CanonicalFormat, nullptr, 0, 0, 1, 255, 255, &L::CanonicalFormat},
      {"CanonicalPrefix", nullptr, &V::CanonicalPrefix, 1, 1, 82, 0xFFFFFFFF, 0xFFFFFFFF, nullptr,
       &L::CanonicalPrefix},
      {"ShowTask", &V::ShowTask, nullptr, 1, 1, 2, 255, 255, nullptr, nullptr, &W::ShowTask},
      {"ShowAlarm", &V::ShowAlarm, nullptr, 1, 1, 0, 255, 255, &L::ShowAlarm},
      {"DisplayMode", &V::DisplayMode, nullptr, 2, 2, 1, 3, 2, &L::DisplayMode},
      {"NoSoftKey", &V::NoSoftKey, nullptr, 0, 0, 0, 0, 0, &L::NoSoftKey},  // its rule: DerivedValues
      {"GifSpeed", &V::GifSpeed, nullptr, 0, 0, 10, 11, 10, &L::GifSpeed},
      {"GifEndless", &V::GifEndless, nullptr, 0, 0, 1, 255, 255, &L::GifEndless},
      {"WallpaperChangeTime", &V::WallpaperChangeTime, nullptr, 0, 0, 60, 255, 255, nullptr, nullptr,
       &W::WallpaperChangeTime},
      {"WallpaperRandom", &V::WallpaperRandom, nullptr, 0, 0, 1, 255, 255, &L::WallpaperRandom},
      {"KoreanSMSpatch", &V::KoreanSMSpatch, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::KoreanSMSpatch},
      {"TopmostCurtain", &V::TopmostCurtain, nullptr, 1, 1, 0, 255, 255, &L::TopmostCurtain},
      {"TopCurtain", &V::TopCurtain, nullptr, 1, 1, 2, 3, 2, &L::TopCurtain},
      {"BottomCurtain", &V::BottomCurtain, nullptr, 1, 1, 0, 255, 255, &L::BottomCurtain},
      {"TextShadow", &V::TextShadow, nullptr, 0, 0, 2, 200, 2, &L::TextShadow},
      {"CurtainAlpha", &V::CurtainAlpha, nullptr, 15, 15, 32, 33, 32, &L::CurtainAlpha},
      {"UnlockOnRotate", &V::UnlockOnRotate, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::UnlockOnRotate},
      {"ActionOnAC", &V::ActionOnAC, nullptr, 1, 1, 2, 255, 255, nullptr, nullptr, &W::ActionOnAC},
      {"StylusOutUnlock", &V::StylusOutUnlock, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::StylusOutUnlock},
      {"StylusInLock", &V::StylusInLock, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::StylusInLock},
      {"VolumeControl", &V::VolumeControl, nullptr, 0, 0, 1, 255, 255, &L::VolumeControl, nullptr,
       &W::VolumeControl},
      {"TransparentVC", &V::TransparentVC, nullptr, 0, 0, 1, 255, 255, &L::TransparentVC},
      {"InCallVolumeControl", &V::InCallVolumeControl, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr,
       &W::InCallVolumeControl},
      {"NoFenu", &V::NoFenu, nullptr, 0, 0, 1, 255, 255, &L::NoFenu},
      {"FenuControl", &V::FenuControl, nullptr, 1, 1, 0, 255, 255, &L::FenuControl},
      {"FenuAlbum", &V::FenuAlbum, nullptr, 1, 1, 0, 255, 255, &L::FenuAlbum},
      {"NoKeyBoardHook", &V::NoKeyBoardHook, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::NoKeyBoardHook},
      {"NoManilaLock", &V::NoManilaLock, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::NoManilaLock},
      {"ShowMMS", &V::ShowMMS, nullptr, 0, 0, 1, 255, 255, &L::ShowMMS},
      {"ShowOwnerInfo", &V::ShowOwnerInfo, nullptr, 0, 0, 1, 255, 255, &L::ShowOwnerInfo},
      {"DigitalBattery", &V::DigitalBattery, nullptr, 0, 0, 1, 255, 255, &L::DigitalBattery},
      {"ExceptionEXEisFG", &V::ExceptionEXEisFG, nullptr, 1, 1, 0, 255, 255, nullptr, nullptr, &W::ExceptionEXEisFG},
      {"ShowBattery", &V::ShowBattery, nullptr, 0, 1, 2, 5, 2, &L::ShowBattery},  // Default 1, absent 0
      {"BatteryOnTop", &V::BatteryOnTop, nullptr, 0, 0, 1, 255, 255, &L::BatteryOnTop},
      {"HPstartFenu", &V::HPstartFenu, nullptr, 1, 1, 0, 255, 255},  // the watcher's own rule: fenu.exe
      {"HPcloseFenu", &V::HPcloseFenu, nullptr, 0, 0, 2, 255, 255},
      {"WakeupDelayMS", nullptr, &V::WakeupDelayMS, 500, 500, 800, 0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr,
       nullptr, &W::WakeUpDelayMS},
      {"BlankOnTalkDelayMS", nullptr, &V::BlankOnTalkDelayMS, 300, 300, 400, 0xFFFFFFFF, 0xFFFFFFFF, nullptr,
       nullptr, nullptr, &W::BlankOnTalkDelayMS},
      {"DelayBootUpMS", nullptr, &V::DelayBootUpMS, 5000, 5000, 7000, 0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr,
       nullptr, &W::DelayBootUpMS},
      {"Unlock2Home", &V::Unlock2Home, nullptr, 0, 0, 1, 255, 255, &L::Unlock2Home},
      {"IgnoreScreenRotation", &V::IgnoreScreenRotation, nullptr, 0, 0, 1, 255, 255, &L::IgnoreScreenRotation},
      {"HapticFeedback", &V::HapticFeedback, nullptr, 0, 0, 1, 255, 255, &L::HapticFeedback},
      {"SliderInertia", &V::SliderInertia, nullptr, 0, 0, 10, 11, 10, &L::SliderInertia},
      {"VibrationLED", nullptr, nullptr, kFindLed, kFindLed, 0, 255, 255},
      {"VibrateOnConnect", &V::VibrateOnConnect, nullptr, 0, 0, 1, 255, 255, nullptr, nullptr, &W::VibrateOnConnect},
      {"PasswordTime", nullptr, &V::PasswordTime, 0, kKept, 300, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  return cases;
}

// Reads the global that LoadAllSettings and ResetAllSettings change, so the result is the state
// after the last of them. BYTE and DWORD are unsigned and widen without a sign.
int64_t Loaded(const ValueCase& c) {
  if (c.byte) return ConfigValues.*c.byte;
  if (c.dword) return ConfigValues.*c.dword;
  return VibrationLED;
}

// False for VibrationLED as well, which has no pointer at all and is stored as one byte.
bool IsDword(const ValueCase& c) { return c.dword != nullptr; }

// The `reg get` form of a stored value.
std::string StoredForm(const ValueCase& c, int64_t value) {
  // The longest form, a dword with ten decimal digits, takes 27 characters and the terminator.
  char buf[48];
  // WakeupDelayMS 800 gives "dword 0x00000320 800" and OffLCD 30 gives "binary 1E". The digits are
  // upper case and padded, because the tests compare the whole text.
  if (IsDword(c))
    std::snprintf(buf, sizeof buf, "dword 0x%08X %u", static_cast<unsigned>(value), static_cast<unsigned>(value));
  else
    std::snprintf(buf, sizeof buf, "binary %02X", static_cast<unsigned>(value));
  return buf;
}

// Two padded digits for one byte, so 250 gives "FA" and 0 gives "00". The buffer has room for a
// byte's digits and the terminator, so values above 255 don't belong here.
std::string Hex(int64_t value) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(value));
  return buf;
}

// Save writes the values in the order of this table, which is the Save's own order.
TEST(ConfigStoreTable, HoldsEveryValueOfTheSaveInItsOrder) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  // An assertion and not an expectation, because the loop below indexes Cases() with the save's
  // count and would run past its end if the save had more rows.
  ASSERT_EQ(count, Cases().size());
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(platform::Utf16ToUtf8(rows[i].name), Cases()[i].name) << i;
}

class ConfigStoreTest : public ::testing::Test {
 protected:
  // Runs before each test, and a failed assertion here keeps the test body from running. The
  // VibrationLED rows rest on the last step, which has to come before any load: their missing
  // value is what FindVibrationLed finds.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    SetPixelScaleShift(1);
    VibrationLED = FindVibrationLed(&StoreState.LedMax);  // as the program's start does before the load
  }
  // Stores every value of the table as the column says.
  void StoreAll(int64_t ValueCase::*column) {
    // Emptied first, so a second call in the same test leaves nothing of the first column behind.
    // The column is a member pointer, which lets one loop store either the valid or the outOfRange
    // values.
    phone.EmptyKey();
    for (const ValueCase& c : Cases()) {
      // Numbers go in as decimal text, bytes as two hex digits. Because the column is 64 bits
      // wide, 0xFFFFFFFF is written as "4294967295" and not as a negative number.
      if (IsDword(c)) phone.Set(c.name, "dword", std::to_string(c.*column));
      else phone.Set(c.name, "binary", Hex(c.*column));
    }
  }
  // A new one for each test, since the framework builds a new fixture each time. ConfigValues,
  // StoreState and Watcher are globals and live on from test to test, so a test has to load before
  // it looks at them.
  StorePhone phone;
};

// Both passes expect the same column: a value of the wrong size counts as no value, and no part of
// it is used.
TEST_F(ConfigStoreTest, EveryValueAbsentOrOfAnotherSizeLoadsAsMissing) {
  phone.EmptyKey();
  LoadAllSettings();
  for (const ValueCase& c : Cases()) EXPECT_EQ(Loaded(c), c.missing) << c.name << " absent";

  for (const ValueCase& c : Cases()) {
    // Each row gets the size it does not take. BlankOnTalkDelayMS has to load as 300 although F4
    // 01 would make 500 as a little-endian number, and BlankScreen has to load as 0 although its
    // four bytes hold 1.
    if (IsDword(c)) phone.Set(c.name, "binary", "F401");     // two bytes are no number
    else phone.Set(c.name, "dword", "1");                    // four bytes are no switch
  }
  LoadAllSettings();
  for (const ValueCase& c : Cases()) EXPECT_EQ(Loaded(c), c.missing) << c.name << " of another size";
}

TEST_F(ConfigStoreTest, EveryValueInRangeLoadsAsStoredAndBeyondItAsAdjusted) {
  // The columns have to suit the rules that tie values together. LockNotification is nonzero in
  // both, or the load would clear the previews, and NoSoftKey is 0 in both, or Slide2Answer and
  // Slide2End would load as 0 and DpadOn as 1.
  StoreAll(&ValueCase::valid);
  LoadAllSettings();
  for (const ValueCase& c : Cases()) EXPECT_EQ(Loaded(c), c.valid) << c.name << " valid";

  // The same table again with the other column: AppointmentDays, just loaded as 30, is now stored
  // as 250 and has to come back as 100.
  StoreAll(&ValueCase::outOfRange);
  LoadAllSettings();
  for (const ValueCase& c : Cases()) EXPECT_EQ(Loaded(c), c.loadedAs) << c.name << " stored as " << c.outOfRange;
}

TEST_F(ConfigStoreTest, DefaultSetsTheDefaultColumnAndKeepsTheRest) {
  // Default starts from the valid column and not from missing values, so that a value it keeps can
  // be told from one it sets.
  StoreAll(&ValueCase::valid);
  LoadAllSettings();
  ResetAllSettings();
  // A kKept row still has to hold its loaded value: PasswordTime stays 300, while WakeupDelayMS
  // goes from 800 back to 500.
  for (const ValueCase& c : Cases())
    EXPECT_EQ(Loaded(c), c.byDefault == kKept ? c.valid : c.byDefault) << c.name;
  // The LED limit found in SetUp still stands after Default, although the VibrationLED loaded
  // before it was 0.
  EXPECT_EQ(StoreState.LedMax, kFindLed);
}

// Save into an empty key, then each program's own reader: the bytes and types are the
// ones every reader expects, the watcher finds nothing to repair, and the lock screen and
// the watcher hold what the settings program saved.
TEST_F(ConfigStoreTest, SaveWritesTheFormsThatTheLockScreenAndTheWatcherReadAlike) {
  StoreAll(&ValueCase::valid);
  LoadAllSettings();
  // StoreAll stores no texts, so the load has just put the fallbacks in these fields. Each text
  // here differs from its fallback, so a reader that fell back would be noticed, and both clock
  // folders end in a backslash, the form in which a folder is accepted.
  const std::pair<WCHAR*, const char16_t*> texts[] = {
      {ConfigValues.TimeFormat, u"h':'mm tt"},        {ConfigValues.Time2Format, u"H':'mm"},
      {ConfigValues.DateFormat, u"d MMMM', 'dddd"},   {ConfigValues.AppointmentTimeFormat, u"H':'mm"},
      {ConfigValues.AppointmentDateFormat, u"d'/'M"}, {ConfigValues.ClockPath, u"clockH\\"},
      {ConfigValues.Clock2Path, u"clockA\\"},
  };
  // wcscpy checks no room, so each text has to fit its field with the terminator. TimeFormat holds
  // 19 characters and the terminator, and the text for it has 9.
  for (auto [field, text] : texts) wcscpy(field, text);
  // With the key gone, whatever is found below was written by this save, which also has to create
  // the key. The count of values further down depends on that.
  phone.DeleteKey();
  SaveAllSettings();

  for (const ValueCase& c : Cases()) {
    // Left out of the comparison of forms only: its value is still among those counted below.
    if (std::string(c.name) == "PasswordLock") continue;
    // CanonicalPrefix, for example, has to read "dword 0x00000052 82". The type is part of the
    // text, so the right number in the wrong type fails.
    EXPECT_EQ(phone.Get(c.name), StoredForm(c, c.valid)) << c.name;
  }
  // Nothing more than the table, the seven texts and PasswordLock's switch: the PIN is off.
  EXPECT_EQ(phone.Values().size(), Cases().size() + 7);
  EXPECT_EQ(phone.Get("SavedPassword"), "absent");

  // Fills LockSettings from the key that the save has just written, with no help from
  // ConfigValues. The checks that follow compare that copy with the valid column.
  ReadSettings();
  for (const ValueCase& c : Cases()) {
    if (c.kelo) {
      EXPECT_EQ(LockSettings.*c.kelo, c.valid) << "lock screen: " << c.name;
    }
    // CanonicalPrefix is the one row with this pointer. PasswordTime has none and is checked by
    // itself after the loop.
    if (c.keloDword) {
      EXPECT_EQ(LockSettings.*c.keloDword, c.valid) << "lock screen: " << c.name;
    }
  }
  EXPECT_EQ(LockSettings.PasswordTime, 300u);
  // The lock screen's fields for the same seven texts, which were stored without a terminator and
  // have to end correctly all the same.
  const std::pair<const WCHAR*, const char*> keloTexts[] = {
      {LockSettings.TimeFormat, "h':'mm tt"},        {LockSettings.Time2Format, "H':'mm"},
      {LockSettings.DateFormat, "d MMMM', 'dddd"},   {LockSettings.AppointmentTimeFormat, "H':'mm"},
      {LockSettings.AppointmentDateFormat, "d'/'M"}, {LockSettings.ClockPath, "clockH\\"},
      {LockSettings.Clock2Path, "clockA\\"},
  };
  for (auto [field, text] : keloTexts) EXPECT_EQ(platform::Utf16ToUtf8(field), text);

  // Taken before the watcher reads, because its reader gets a handle with write access and can
  // repair values in the key. Comparing with this snapshot shows a rewrite even where the
  // watcher's own copy is right.
  std::vector<std::string> before;
  for (const ValueCase& c : Cases()) before.push_back(phone.Get(c.name));
  const char* textNames[] = {"TimeFormat", "Time2Format", "DateFormat", "AppointmentTimeFormat",
                             "AppointmentDateFormat", "ClockPath", "Clock2Path"};
  std::vector<std::string> textsBefore;
  for (const char* name : textNames) textsBefore.push_back(phone.Get(name));
  // Brings the global back to its constructed state, so that the values compared below come from
  // this reading and not from an earlier test.
  ConstructWatcherState(&Watcher);
  HKEY key = nullptr;
  // Opened for writing too, so that a repair by the watcher would reach the key and be seen.
  // Without a valid handle the rest of the test has no meaning, hence the assertion.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // Read into the watcher's own record, as a reading of the settings publishes it.
  SettingsRead read{&Watcher, VibrationLED, false, false};
  ReadSettingValues(key, &read);
  RegCloseKey(key);
  // One index serves both Cases() and before, which was filled in the same order.
  for (size_t i = 0; i < Cases().size(); ++i) {
    const ValueCase& c = Cases()[i];
    EXPECT_EQ(phone.Get(c.name), before[i]) << "the watcher rewrote " << c.name;
    if (c.watcher) {
      EXPECT_EQ((Watcher.*c.watcher).load(), c.valid) << "watcher: " << c.name;
    }
    if (c.watcherDword) {
      EXPECT_EQ((Watcher.*c.watcherDword).load(), c.valid) << "watcher: " << c.name;
    }
  }
  for (size_t i = 0; i < std::size(textNames); ++i)
    EXPECT_EQ(phone.Get(textNames[i]), textsBefore[i]) << "the watcher rewrote " << textNames[i];
  // VibrationLED has no watcher pointer in the table, so its stored 0 is checked in the record of
  // the reading.
  EXPECT_EQ(read.vibrationLed, 0);
  // Leaves none of the values read here in the global for a later test.
  ConstructWatcherState(&Watcher);
}

}  // namespace
