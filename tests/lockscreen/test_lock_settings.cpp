// The lock screen's settings reader against the in-process phone: every value of the
// table missing, of the wrong size and of the right size (at and beyond its clamp), the
// texts that fill or overflow their buffers, the derived and fixed values, and a key that
// cannot be opened.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/debug_on.h"
#include "library/scale_pixels.h"
#include "lockscreen/settings/lock_settings.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// Writes values under one registry key of a test phone, runs ReadSettings and compares the global
// LockSettings with the result expected for what was stored. The one-byte values and the texts are
// driven by tables whose rows name the value, its field and its cases; the remaining tests write
// their few values by hand. LockSettings outlives a single read, so the stored state has to be set
// up before ReadSettings and the fields looked at after it. Most cases first empty the key through
// the fixture, because a value left from the case before would be read as well. One test at the
// end uses ReadWallpaperNames instead, which keeps old names where ReadSettings falls back to
// defaults.
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class LockSettingsTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no test talks to a phone that did not
  // start. The scale shift is set again for each test because the text effects depend on it and
  // one test changes it.
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    SetPixelScaleShift(1);
  }
  // Leaves the key present but without the values under test. That keeps "value missing" apart
  // from "key cannot be opened", which has its own test. The result of the delete is not looked
  // at, since the key need not exist yet.
  void ClearKey() {
    dev.Ctl({"reg", "delete", kKey});
    dev.CtlOk({"reg", "set", kKey, "Placeholder", "binary", "00"});  // the key exists, without the values read
  }
  // Stores one value under the key; a second call with the same name replaces the first, whatever
  // its kind was.
  void Set(const std::string& name, const std::string& kind, const std::string& data = "") {
    // Only binary and the two text kinds may be stored without data. FAIL records the error and
    // returns from this helper before anything is written, but the calling test runs on.
    if (data.empty() && kind != "binary" && kind != "sz" && kind != "sz0")
      FAIL() << "no data for " << name;
    std::vector<std::string> args = {"reg", "set", kKey, name, kind};
    // Without the data argument the value exists with no content, which is a different case from a
    // missing value.
    if (!data.empty()) args.push_back(data);
    dev.CtlOk(args);
  }
  TestDevice dev;
};

// Gives the two digits the reg command takes for one byte, so 60 becomes "3C" and 5 becomes "05".
// The argument must lie in 0 to 255: two digits and the terminator fit the buffer.
std::string Hex(int byte) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", byte);
  return buf;
}

// ---- one-byte values ----

struct Stored {
  int value;     // stored as one byte
  int expected;  // what the reader keeps
};

// One row describes a one-byte value completely, so a new setting of this kind needs only a new
// row. The fallback is expected both for a missing value and for one of the wrong size.
struct ByteRow {
  const char* name;
  // A pointer to member lets one loop read a different BYTE field of LockSettings for each row.
  BYTE LockSettingsValues::*field;
  int fallback;
  std::vector<Stored> stored;
  std::vector<std::pair<const char*, const char*>> context;  // values set first (one byte each)
};

// The stored lists sit around the limits. OffLCD has a lower one: 1 and 4 are raised to 5, while 0
// stays 0. CurtainAlpha has an upper one: 32 is kept and 33 becomes 32. ShowWeather has none in
// its list, so 255 comes back as 255. The last three notification values carry LockNotification as
// context, because without it the reader forces them to 0 and a stored 1 could not be seen.
const std::vector<ByteRow>& ByteRows() {
  static const std::vector<ByteRow> rows = {
      {"OffLCD", &LockSettingsValues::OffLCD, 17, {{0, 0}, {1, 5}, {4, 5}, {5, 5}, {60, 60}, {255, 255}}},
      {"BlankScreen", &LockSettingsValues::BlankScreen, 0, {{1, 1}, {255, 255}}},
      {"ACOffLCD", &LockSettingsValues::ACOffLCD, 0, {{0, 0}, {3, 5}, {5, 5}, {200, 200}}},
      {"ACBlankScreen", &LockSettingsValues::ACBlankScreen, 0, {{1, 1}}},
      {"DpadOn", &LockSettingsValues::DpadOn, 0, {{0, 0}, {1, 1}}},
      {"ShowAppointment", &LockSettingsValues::ShowAppointment, 0, {{0, 0}, {6, 6}, {7, 6}, {255, 6}}},
      {"AppointmentLine", &LockSettingsValues::AppointmentLine, 0, {{1, 1}}},
      {"AlignAppointment", &LockSettingsValues::AlignAppointment, 1, {{0, 0}, {2, 2}, {3, 2}, {255, 2}}},
      {"ShowAlarm", &LockSettingsValues::ShowAlarm, 1, {{0, 0}}},
      {"ShowWeather", &LockSettingsValues::ShowWeather, 0, {{8, 8}, {9, 9}, {255, 255}}},
      {"CallerID", &LockSettingsValues::CallerID, 0, {{3, 3}}},
      {"Slide2Answer", &LockSettingsValues::Slide2Answer, 0, {{2, 2}}},
      {"Slide2End", &LockSettingsValues::Slide2End, 0, {{1, 1}}},
      {"QxAEndKey", &LockSettingsValues::QxAEndKey, 1, {{0, 0}}},
      {"QxAAnsKey", &LockSettingsValues::QxAAnsKey, 0, {{1, 1}}},
      {"SendBusySMS", &LockSettingsValues::SendBusySMS, 0, {{1, 1}}},
      {"DisplayMode", &LockSettingsValues::DisplayMode, 2, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 2}}},
      {"NoSoftKey", &LockSettingsValues::NoSoftKey, 0, {{1, 1}}},
      {"GifSpeed", &LockSettingsValues::GifSpeed, 0, {{10, 10}, {11, 10}, {255, 10}}},
      {"GifEndless", &LockSettingsValues::GifEndless, 0, {{1, 1}}},
      {"WallpaperRandom", &LockSettingsValues::WallpaperRandom, 0, {{1, 1}}},
      {"TopmostCurtain", &LockSettingsValues::TopmostCurtain, 1, {{0, 0}}},
      {"TopCurtain", &LockSettingsValues::TopCurtain, 1, {{0, 0}, {2, 2}, {3, 2}}},
      {"BottomCurtain", &LockSettingsValues::BottomCurtain, 1, {{0, 0}}},
      {"VolumeControl", &LockSettingsValues::VolumeControl, 0, {{1, 1}}},
      {"TransparentVC", &LockSettingsValues::TransparentVC, 0, {{1, 1}}},
      {"NoFenu", &LockSettingsValues::NoFenu, 0, {{1, 1}}},
      {"FenuControl", &LockSettingsValues::FenuControl, 1, {{0, 0}}},
      {"FenuAlbum", &LockSettingsValues::FenuAlbum, 1, {{0, 0}}},
      {"ShowMMS", &LockSettingsValues::ShowMMS, 0, {{1, 1}}},
      {"ShowBattery", &LockSettingsValues::ShowBattery, 1, {{0, 0}, {2, 2}, {5, 5}}},
      {"Unlock2Home", &LockSettingsValues::Unlock2Home, 0, {{1, 1}}},
      {"IgnoreScreenRotation", &LockSettingsValues::IgnoreScreenRotation, 0, {{1, 1}}},
      {"DigitalBattery", &LockSettingsValues::DigitalBattery, 0, {{1, 1}}},
      {"SliderInertia", &LockSettingsValues::SliderInertia, 0, {{10, 10}, {11, 10}}},
      {"HapticFeedback", &LockSettingsValues::HapticFeedback, 0, {{1, 1}}},
      {"LockNotification", &LockSettingsValues::LockNotification, 0, {{1, 1}}},
      {"AutoDismissNotification", &LockSettingsValues::AutoDismissNotification, 0, {{1, 1}},
       {{"LockNotification", "01"}}},
      {"AutoMarkReadSMS", &LockSettingsValues::AutoMarkReadSMS, 0, {{1, 1}}, {{"LockNotification", "01"}}},
      {"AutoMarkReadEmail", &LockSettingsValues::AutoMarkReadEmail, 0, {{1, 1}}, {{"LockNotification", "01"}}},
      {"ShowOwnerInfo", &LockSettingsValues::ShowOwnerInfo, 0, {{1, 1}}},
      {"CanonicalFormat", &LockSettingsValues::CanonicalFormat, 0, {{1, 1}}},
      {"TextShadow", &LockSettingsValues::TextShadow, 0, {{1, 1}, {2, 2}, {3, 2}}},
      {"CurtainAlpha", &LockSettingsValues::CurtainAlpha, 15, {{0, 0}, {32, 32}, {33, 32}, {255, 32}}},
      {"BatteryOnTop", &LockSettingsValues::BatteryOnTop, 1, {{0, 0}}},
      {"DontHideTaskBar", &LockSettingsValues::DontHideTaskBar, 0, {{1, 1}}},
  };
  return rows;
}

// For each row the value is first left out, then stored in four wrong sizes, then stored as one
// byte for each listed number. The dword "1" is a wrong size too, as it holds four bytes.
TEST_F(LockSettingsTest, EveryOneByteValueMissingWrongSizeAndRightSize) {
  for (const auto& row : ByteRows()) {
    SCOPED_TRACE(row.name);
    // Runs before every read, so that each case starts from an emptied key plus only the values
    // this row depends on.
    auto setContext = [&] {
      ClearKey();
      for (const auto& [name, hex] : row.context) Set(name, "binary", hex);
    };
    setContext();
    ReadSettings();
    EXPECT_EQ(LockSettings.*row.field, row.fallback) << "missing";
    // Another size than one byte keeps the default: two bytes, a DWORD, no bytes at all.
    for (const auto& [kind, data] : std::vector<std::pair<std::string, std::string>>{
             {"binary", "0101"}, {"dword", "1"}, {"binary", ""}, {"binary", "01010101"}}) {
      setContext();
      Set(row.name, kind, data);
      ReadSettings();
      EXPECT_EQ(LockSettings.*row.field, row.fallback) << kind << " " << data;
    }
    for (const auto& s : row.stored) {
      setContext();
      Set(row.name, "binary", Hex(s.value));
      ReadSettings();
      EXPECT_EQ(LockSettings.*row.field, s.expected) << "stored " << s.value;
    }
  }
}

// Unlike the table's one-byte values, DebugOn is also taken from four bytes. Two or five bytes
// give 0 even though their first byte is 01. ProgramDebugOn must follow the setting in each case.
TEST_F(LockSettingsTest, DebugOnIsOnForOneOrFourBytesThatAreNotZero) {
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{}, 0},
      {{"binary", "01"}, 1},
      {{"binary", "00"}, 0},
      {{"dword", "1"}, 1},
      {{"dword", "0"}, 0},
      {{"binary", "0101"}, 0},
      {{"binary", "0100000000"}, 0},
  };
  for (const auto& [stored, expected] : cases) {
    ClearKey();
    if (!stored.empty()) Set("DebugOn", stored[0], stored[1]);
    ReadSettings();
    EXPECT_EQ(LockSettings.DebugOn, expected) << (stored.empty() ? "missing" : stored[1]);
    EXPECT_EQ(ProgramDebugOn, expected);
  }
}

// A single zero byte gives index 7, another single byte gives 8. Two zero bytes have the wrong
// size, so they count as missing and give the default 8 and not 7.
TEST_F(LockSettingsTest, ShowTaskIsKeptOnlyAsTheLastIconIndex) {
  const std::vector<std::pair<std::string, int>> cases = {{"", 8}, {"00", 7}, {"01", 8}, {"02", 8}, {"0000", 8}};
  for (const auto& [hex, index] : cases) {
    ClearKey();
    if (!hex.empty()) Set("ShowTask", "binary", hex);
    ReadSettings();
    EXPECT_EQ(LockSettings.LastIconIndex, index) << hex;
  }
}

// ---- the two four-byte values ----

struct DwordCase {
  std::string kind, data;  // kind empty: missing
  // Both expectations belong to the same stored data, which the test writes under both names. The
  // type is wide enough for the largest stored number, 0xFFFFFFFF.
  uint64_t passwordTime;
  DWORD canonicalPrefix;
};

// PasswordTime is limited to 86400 and CanonicalPrefix to 998, so a stored 1000 stays 1000 for the
// first and becomes 998 for the second. 0xFFFFFFFF must end at the upper limits, which shows that
// it is not taken as a negative number. A stored 0 is kept, also for the prefix, whose default is
// 1.
TEST_F(LockSettingsTest, FourByteValuesWithTheirClamps) {
  const DwordCase cases[] = {
      {"", "", 0, 1},
      {"dword", "60", 60, 60},
      {"dword", "0", 0, 0},
      {"dword", "998", 998, 998},
      {"dword", "1000", 1000, 998},
      {"dword", "86400", 86400, 998},
      {"dword", "100000", 86400, 998},
      {"dword", "0xFFFFFFFF", 86400, 998},
      {"binary", "05", 0, 1},                // one byte: not read
      {"binary", "0500000000", 0, 1},        // five bytes: not read
      {"binary", "2C010000", 300, 300},      // four bytes of another type count
  };
  // The registry type does not matter, only the size: the binary bytes 2C 01 00 00 are read lowest
  // byte first as 0x12C, which is 300.
  for (const auto& c : cases) {
    ClearKey();
    if (!c.kind.empty()) {
      Set("PasswordTime", c.kind, c.data);
      Set("CanonicalPrefix", c.kind, c.data);
    }
    ReadSettings();
    EXPECT_EQ(LockSettings.PasswordTime, c.passwordTime) << c.kind << " " << c.data;
    EXPECT_EQ(LockSettings.CanonicalPrefix, c.canonicalPrefix) << c.kind << " " << c.data;
  }
}

// ---- texts ----

struct TextCase {
  std::string kind;  // sz (no terminator), sz0 (with it), binary (hex), "" missing
  std::string data;
  std::string expected;
};

struct TextRow {
  const char* name;
  // Returns the start of the text instead of a pointer to member, so buffers of different lengths
  // fit into one table. It is called after the read and so sees the current content.
  WCHAR* (*field)();
  std::vector<TextCase> cases;
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// The buffer takes 20 UTF-16 units, 40 bytes, and the last unit is needed for the terminator.
// Twenty characters stored without a terminator just fit and lose their last one; with a
// terminator they take 42 bytes, are not read at all and leave the fallback.
std::vector<TextCase> TimeFormatCases(const std::string& fallback) {
  return {
      {"", "", fallback},
      {"sz", "HH:mm", "HH:mm"},
      {"sz0", "HH:mm", "HH:mm"},
      {"sz", "  h:mm tt ", "h:mm tt"},             // trimmed
      {"sz", Repeat('H', 19), Repeat('H', 19)},
      {"sz0", Repeat('H', 19), Repeat('H', 19)},   // 19 characters and the terminator: 40 bytes
      {"sz", Repeat('H', 20), Repeat('H', 19)},    // fills the buffer: cut to one less
      {"sz0", Repeat('H', 20), fallback},          // 42 bytes: larger than the buffer
      {"sz", Repeat('H', 21), fallback},
      {"binary", "48003A006D00", "H:m"},           // the type is not looked at
  };
}

// Same rules as for the time formats with a buffer of 50 units: 50 characters without a terminator
// are cut to 49, and with one they need 102 bytes and are refused. Blanks at the ends are removed
// only where trimmed is true.
std::vector<TextCase> DateFormatCases(const std::string& fallback, bool trimmed) {
  return {
      {"", "", fallback},
      {"sz", "d.M.yyyy", "d.M.yyyy"},
      {"sz", " d ", trimmed ? "d" : " d "},
      {"sz", Repeat('d', 49), Repeat('d', 49)},
      {"sz0", Repeat('d', 49), Repeat('d', 49)},
      {"sz", Repeat('d', 50), Repeat('d', 49)},
      {"sz0", Repeat('d', 50), fallback},
      {"sz", Repeat('d', 80), fallback},
  };
}

// The limit is 259 characters plus the terminator. The folder prefix has 14 characters, so 245
// letters are added to reach it. One character more gives an empty path rather than a shortened
// one, since a shortened path would name another file.
std::vector<TextCase> PathCases() {
  const std::string dir = "\\My Documents\\";
  const std::string p259 = dir + Repeat('p', 259 - dir.size());
  const std::string p260 = dir + Repeat('p', 260 - dir.size());
  return {
      {"", "", ""},
      {"sz", "\\My Documents\\a.jpg", "\\My Documents\\a.jpg"},
      {"sz0", "\\My Documents\\pics\\", "\\My Documents\\pics\\"},
      {"sz", p259, p259},
      {"sz0", p259, p259},
      {"sz", p260, ""},   // 260 characters: too long for a path, not cut into another name
      {"sz0", p260, ""},
  };
}

// An accepted name is one folder with a backslash at its end, 49 characters at most including it.
// A lone backslash, the current and parent folder, a further separator inside and a drive colon
// are refused; "..x\" passes because only the exact dots are special. A refused name gives the
// fallback, not a repaired name.
std::vector<TextCase> ClockFolderCases(const std::string& fallback, bool emptyAllowed) {
  const std::string f49 = Repeat('c', 48) + "\\";
  return {
      {"", "", fallback},
      {"sz", "clockH\\", "clockH\\"},
      {"sz0", "clockH\\", "clockH\\"},
      {"sz", "", emptyAllowed ? "" : fallback},
      {"sz", f49, f49},                          // 49 characters: the folder name's limit
      {"sz0", f49, f49},
      {"sz", Repeat('c', 49) + "\\", fallback},  // 50 characters: cut to 49 loses the backslash
      {"sz", "clockH", fallback},                // no trailing backslash
      {"sz", "\\", fallback},
      {"sz", "..\\", fallback},
      {"sz", ".\\", fallback},
      {"sz", "a\\b\\", fallback},
      {"sz", "a/b\\", fallback},
      {"sz", "c:\\", fallback},
      {"sz", "..x\\", "..x\\"},
  };
}

// The first case of each row must stay the missing one: the test without a key takes its expected
// text as the default. Extra cases therefore go to the end, as the appointment time format does
// with its two blank texts.
const std::vector<TextRow>& TextRows() {
  static const std::vector<TextRow> rows = {
      {"TimeFormat", [] { return LockSettings.TimeFormat; }, TimeFormatCases("H':'mm")},
      {"Time2Format", [] { return LockSettings.Time2Format; }, TimeFormatCases("H':'mm")},
      {"DateFormat", [] { return LockSettings.DateFormat; }, DateFormatCases("dddd', 'd MMMM", false)},
      {"AppointmentTimeFormat", [] { return LockSettings.AppointmentTimeFormat; },
       [] {
         std::vector<TextCase> c = TimeFormatCases("h':'mmt");
         c.push_back({"sz", "    ", "h':'mmt"});  // blanks: empty after trimming
         c.push_back({"sz", "", "h':'mmt"});
         return c;
       }()},
      {"AppointmentDateFormat", [] { return LockSettings.AppointmentDateFormat; }, DateFormatCases("", true)},
      {"Wallpaper", [] { return LockSettings.Wallpaper; }, PathCases()},
      {"WallpaperL", [] { return LockSettings.WallpaperL; }, PathCases()},
      {"ClockPath", [] { return LockSettings.ClockPath; }, ClockFolderCases("clock\\", false)},
      {"Clock2Path", [] { return LockSettings.Clock2Path; }, ClockFolderCases("", true)},
  };
  return rows;
}

// Only a pointer reaches Utf16ToUtf8, so the text ends at its terminator. A text that filled its
// buffer without one would come back longer than expected.
TEST_F(LockSettingsTest, EveryTextFilledOverflowedAndAlwaysTerminated) {
  for (const auto& row : TextRows()) {
    for (const auto& c : row.cases) {
      SCOPED_TRACE(std::string(row.name) + " " + c.kind + " \"" + c.data + "\"");
      ClearKey();
      // An empty kind leaves the value out, whereas kind "sz" with empty data stores a value
      // without text.
      if (!c.kind.empty()) Set(row.name, c.kind, c.data);
      ReadSettings();
      EXPECT_EQ(platform::Utf16ToUtf8(row.field()), c.expected);
    }
  }
}

// The small and the main clock format take the text after trimming, not as stored, and the clock
// folder takes the checked ClockPath.
TEST_F(LockSettingsTest, ClockCopiesStartAsTheFirstClock) {
  ClearKey();
  Set("TimeFormat", "sz", " hh:mm ");
  Set("ClockPath", "sz", "clockH\\");
  ReadSettings();
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.SmallTimeFormat), "hh:mm");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.ClockFormat), "hh:mm");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.ClockFolder), "clockH\\");
}

// ---- derived and fixed values ----

TEST_F(LockSettingsTest, NoSoftKeyForcesTheAnswerSliderOffAndTheDpadOn) {
  // The stored values are the opposite of the forced ones: 2 for the answer slider and 0 for the
  // D-pad. The results 0 and 1 can then come only from NoSoftKey.
  ClearKey();
  Set("NoSoftKey", "binary", "01");
  Set("Slide2Answer", "binary", "02");
  Set("Slide2End", "binary", "01");
  Set("DpadOn", "binary", "00");
  ReadSettings();
  EXPECT_EQ(LockSettings.Slide2Answer, 0);
  EXPECT_EQ(LockSettings.DpadOn, 1);
  EXPECT_EQ(LockSettings.Slide2End, 1);  // only the answer slider is forced
}

// The platform text has to be in the system block before ReadSettings runs. With DpadOn stored as
// 0, the 1 can come only from that text.
TEST_F(LockSettingsTest, ASmartphoneForcesTheDpadOn) {
  wire::SystemBlock* sys = platform::link::MutableSystem();
  ASSERT_NE(sys, nullptr);
  const std::u16string smartphone = u"Smartphone";
  std::copy(smartphone.begin(), smartphone.end(), sys->platformText);
  // The copy brings no terminator along, so it is added here to end the name before older
  // characters.
  sys->platformText[smartphone.size()] = 0;
  ClearKey();
  Set("DpadOn", "binary", "00");
  ReadSettings();
  EXPECT_EQ(LockSettings.DpadOn, 1);
}

// All three actions are stored as 1 in both rounds, so a result of 0 shows the override and not a
// missing value.
TEST_F(LockSettingsTest, LockNotificationOffForcesTheThreeNotificationActionsOff) {
  for (const char* lock : {"00", "01"}) {
    ClearKey();
    Set("LockNotification", "binary", lock);
    Set("AutoDismissNotification", "binary", "01");
    Set("AutoMarkReadSMS", "binary", "01");
    Set("AutoMarkReadEmail", "binary", "01");
    ReadSettings();
    // The second hex digit tells the rounds apart: "01" expects 1 and "00" expects 0.
    int expected = lock[1] == '1' ? 1 : 0;
    EXPECT_EQ(LockSettings.AutoDismissNotification, expected) << lock;
    EXPECT_EQ(LockSettings.AutoMarkReadSMS, expected) << lock;
    EXPECT_EQ(LockSettings.AutoMarkReadEmail, expected) << lock;
  }
}

// Both effect fields are on or off, not a copy of TextShadow: a stored 2 gives 1, and 9, which
// TextShadow itself limits to 2, gives 1 as well. With shift 0 they stay 0 even when a shadow is
// chosen.
TEST_F(LockSettingsTest, TextEffectsNeedAShadowAndAHighResolutionScreen) {
  struct Case {
    const char* shadow;
    uint8_t shift;
    BYTE effects;
  };
  for (const Case& c : {Case{"00", 1, 0}, Case{"01", 1, 1}, Case{"02", 1, 1}, Case{"01", 0, 0}, Case{"09", 1, 1}}) {
    // Must come before ReadSettings, which works the effects out from the shift in force at that
    // moment.
    SetPixelScaleShift(c.shift);
    ClearKey();
    Set("TextShadow", "binary", c.shadow);
    ReadSettings();
    EXPECT_EQ(LockSettings.TextEffectShadow, c.effects) << c.shadow << " shift " << int(c.shift);
    EXPECT_EQ(LockSettings.TextEffectOffset, c.effects) << c.shadow << " shift " << int(c.shift);
  }
}

// The derived values come from the limited numbers, not the stored ones: 9 appointment lines
// become 6, and a speed of 255 counts as 10, giving the factor 10 / 10 = 1.0. A speed of 5 gives
// 0.5.
TEST_F(LockSettingsTest, GifSpeedGivesItsFactorAndAppointmentsTheirLineCount) {
  ClearKey();
  Set("GifSpeed", "binary", "05");
  Set("ShowAppointment", "binary", "09");
  ReadSettings();
  EXPECT_DOUBLE_EQ(LockSettings.GifSpeedFactor, 0.5);
  EXPECT_EQ(LockSettings.AppointmentLines, 6);
  Set("GifSpeed", "binary", "FF");
  ReadSettings();
  EXPECT_DOUBLE_EQ(LockSettings.GifSpeedFactor, 1.0);
}

// Neither the two sets nor the two colours change between the rounds, so code using them can rely
// on these numbers whatever DontHideTaskBar holds.
TEST_F(LockSettingsTest, FixedValuesDoNotDependOnDontHideTaskBar) {
  for (const char* hide : {"00", "01"}) {
    ClearKey();
    Set("DontHideTaskBar", "binary", hide);
    ReadSettings();
    EXPECT_EQ(LockSettings.FullScreenHideSet, 0x2Au) << hide;
    EXPECT_EQ(LockSettings.FullScreenShowSet, 0x11u) << hide;
    EXPECT_EQ(LockSettings.TextColor, 0xFFFFFFu);
    EXPECT_EQ(LockSettings.ShadowColor, 0u);
  }
}

// Values other than the defaults are read first, then the key is deleted. The second read must
// write the defaults over them; leaving LockSettings untouched when the key cannot be opened would
// fail here.
TEST_F(LockSettingsTest, WithoutTheKeyEveryDefaultAndDerivedValueApplies) {
  ClearKey();
  Set("OffLCD", "binary", "03");
  Set("TimeFormat", "sz", "mm");
  ReadSettings();
  // Shows that the first read really took effect (3 raised to 5). Otherwise the defaults checked
  // below could simply be the starting state.
  ASSERT_EQ(LockSettings.OffLCD, 5);
  dev.CtlOk({"reg", "delete", kKey});
  ReadSettings();
  for (const auto& row : ByteRows()) EXPECT_EQ(LockSettings.*row.field, row.fallback) << row.name;
  EXPECT_EQ(LockSettings.LastIconIndex, 8);
  EXPECT_EQ(LockSettings.PasswordTime, 0u);
  EXPECT_EQ(LockSettings.CanonicalPrefix, 1u);
  EXPECT_EQ(LockSettings.FullScreenHideSet, 0x2Au);
  EXPECT_EQ(LockSettings.FullScreenShowSet, 0x11u);
  EXPECT_EQ(LockSettings.TextColor, 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(LockSettings.GifSpeedFactor, 0.0);
  for (const auto& row : TextRows()) EXPECT_EQ(platform::Utf16ToUtf8(row.field()), row.cases[0].expected) << row.name;
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.ClockFormat), "H':'mm");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.ClockFolder), "clock\\");
}

// The names are stored in another case than the reader asks for. 1E is 30, which differs from the
// default 17, so a value that was not found would be noticed.
TEST_F(LockSettingsTest, ValueNamesCompareWithoutCase) {
  ClearKey();
  Set("offlcd", "binary", "1E");
  Set("TIMEFORMAT", "sz", "HH");
  ReadSettings();
  EXPECT_EQ(LockSettings.OffLCD, 30);
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.TimeFormat), "HH");
}

// ReadWallpaperNames replaces a name only when it gets a usable one. A missing value and one of
// 300 characters both leave the name from the earlier read, where ReadSettings would make it
// empty.
TEST_F(LockSettingsTest, WallpaperNamesAreReadAgainAndKeptWhenUnreadable) {
  ClearKey();
  Set("Wallpaper", "sz", "\\My Documents\\a.jpg");
  Set("WallpaperL", "sz", "\\My Documents\\b.jpg");
  ReadSettings();
  Set("Wallpaper", "sz0", "\\My Documents\\c.png");
  dev.CtlOk({"reg", "delete", kKey, "WallpaperL"});
  ReadWallpaperNames();
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\My Documents\\c.png");
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.WallpaperL), "\\My Documents\\b.jpg");
  Set("Wallpaper", "sz", std::string(300, 'x'));
  ReadWallpaperNames();
  EXPECT_EQ(platform::Utf16ToUtf8(LockSettings.Wallpaper), "\\My Documents\\c.png");
}

}  // namespace
