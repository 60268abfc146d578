// The theme archive: what a save packs and its theme.reg, a saved theme loaded back over a
// changed skin, theme.reg's values checked and held to their ranges, the names a load
// unpacks, hostile archives that must leave the skin and everything outside it as they were,
// a cancelled save, and both workers driven through their events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/utf.h"
#include "library/required_skin_images.h"
#include "platform/files/files.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/text/format.h"
#include "settings/store/config_values.h"
#include "settings/theme/theme_control.h"
#include "settings/theme/theme_folders.h"
#include "settings/theme/theme_jobs.h"
#include "settings/theme/theme_workers.h"
#include "settings/theme/theme_panel.h"
#include "settings/theme/theme_reg.h"
#include "tests/settings/theme_fixture.h"
#include "tests/support/eventually.h"

namespace settings_tests {
namespace {

namespace fs = std::filesystem;

class ThemeArchive : public ThemeFixture {
 protected:
  void SetClockFolders(const char16_t* first, const char16_t* second) {
    _snwprintf(ConfigValues.ClockPath, kLongFormatUnits, u"%s", first);
    _snwprintf(ConfigValues.Clock2Path, kLongFormatUnits, u"%s", second);
  }
  void Save() {
    ThemeSaveJobValues job{};
    job.values = ConfigValues;
    ThemePanel.ThemeJob = ThemeJob_Saving;
    RunThemeSave(job);
  }
  std::string ThemeRegOnDisk() const { return base::Utf16ToUtf8(ReadUtf16(Kelo() + "/theme.reg")); }
  static std::u16string ReadUtf16(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  }
  // theme.reg's values as the load reads them from an archive that holds this text as its
  // theme.reg; false when the item does not unpack whole.
  static bool ReadThemeRegOf(const std::string& text, ThemeRegValues* reg) {
    const char16_t* path = u"\\Program Files\\Kelo\\reg.kelo";
    WriteArchive(path, {{u"theme.reg", text}});
    ArchiveHandle archive = OpenArchiveFile(path, nullptr);
    EXPECT_NE(archive, nullptr);
    const bool read = ReadThemeRegItem(archive, 0, reg);
    CloseArchiveReader(archive);
    return read;
  }
  // Spoils the first bytes of an item's data in the archive at a host path.
  static void DamageItemData(const std::string& archive, const std::string& name) {
    std::string bytes;
    {
      std::ifstream in(archive, std::ios::binary);
      bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The item's local header: its name, then its data after the name and the extra field.
    const size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    const size_t local = bytes.rfind(std::string("PK\x03\x04"), at);
    ASSERT_EQ(local + 30, at);
    const size_t extra = static_cast<uint8_t>(bytes[local + 28]) | static_cast<uint8_t>(bytes[local + 29]) << 8;
    const size_t data = at + name.size() + extra;
    for (size_t i = data; i < data + 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    std::ofstream(archive, std::ios::binary) << bytes;
  }
  size_t FilesIn(const std::string& folder) const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(Kelo() + "/" + folder))
      if (e.is_regular_file() && e.path().filename() != ".kelo-attrs") ++n;
    return n;
  }
};

TEST_F(ThemeArchive, TheSavePacksTheSkinTheClockFolderAndThemeRegInThatOrder) {
  SetClockFolders(u"clock\\", u"");
  _snwprintf(ConfigValues.TimeFormat, kShortFormatUnits, u"HH:mm");
  _snwprintf(ConfigValues.Wallpaper, kPathUnits, u"\\My Documents\\sea.jpg");
  ConfigValues.CurtainAlpha = 20;
  Save();
  EXPECT_EQ(ThemePanel.ThemeProgress.load(), 98.0);
  const std::vector<std::u16string> names = ArchiveNames(kThemeArchivePath);
  ASSERT_EQ(names.size(), FilesIn("gfx") + FilesIn("gfx/clock") + 1);
  EXPECT_EQ(names.back(), u"theme.reg");
  const size_t gfxCount = FilesIn("gfx");
  for (size_t i = 0; i < names.size() - 1; ++i) {
    const std::u16string prefix = i < gfxCount ? u"gfx/" : u"gfx/clock/";
    EXPECT_EQ(names[i].rfind(prefix, 0), 0u) << base::Utf16ToUtf8(names[i]);
    EXPECT_EQ(names[i].find(u'/', prefix.size()), std::u16string::npos) << base::Utf16ToUtf8(names[i]);
  }
  // No second clock folder: no item of any other clock folder.
  for (const std::u16string& name : names) EXPECT_EQ(name.find(u"clockH"), std::u16string::npos);
  const std::string reg = ThemeRegOnDisk();
  EXPECT_EQ(reg.rfind("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Dovra\\Kelo]\r\n"
                      "\"TimeFormat\"=\"HH:mm\"\r\n\"ClockPath\"=\"clock\\\"\r\n",
                      0),
            0u)
      << reg;
  EXPECT_NE(reg.find("\"Wallpaper\"=\"\\My Documents\\sea.jpg\"\r\n"), std::string::npos) << reg;
  EXPECT_NE(reg.find("\"CurtainAlpha\"=hex:14\r\n"), std::string::npos) << reg;
  const size_t lines = static_cast<size_t>(std::count(reg.begin(), reg.end(), '\n'));
  EXPECT_EQ(lines, 3u + 15u);
}

TEST_F(ThemeArchive, ASecondClockFolderIsPackedAndAnInvalidOneIsNot) {
  SetClockFolders(u"clock\\", u"clockH\\");
  Save();
  std::vector<std::u16string> names = ArchiveNames(kThemeArchivePath);
  EXPECT_EQ(names.size(), FilesIn("gfx") + FilesIn("gfx/clock") + FilesIn("gfx/clockH") + 1);
  SetClockFolders(u"..\\", u"");
  Save();
  names = ArchiveNames(kThemeArchivePath);
  EXPECT_EQ(names.size(), FilesIn("gfx") + 1);
}

TEST_F(ThemeArchive, ASavedThemeLoadsBackOverAChangedSkinAndItsValuesReturn) {
  SetClockFolders(u"clock\\", u"");
  _snwprintf(ConfigValues.TimeFormat, kShortFormatUnits, u"hh:mm");
  _snwprintf(ConfigValues.LockSound, kPathUnits, u"\\Windows\\lock.wav");
  ConfigValues.TextShadow = 2;
  Save();
  const auto skin = Tree(Kelo() + "/gfx");
  fs::copy_file(Kelo() + "/theme.kelo", phone.device().fs() + "/My Documents/picked.kelo");
  // The skin changed since: a picture replaced, one removed, one added, a clock digit gone.
  std::ofstream(Kelo() + "/gfx/topbar.png", std::ios::binary) << "not a picture";
  fs::remove(Kelo() + "/gfx/stbg.png");
  std::ofstream(Kelo() + "/gfx/extra.png", std::ios::binary) << "extra";
  fs::remove(Kelo() + "/gfx/clock/0.png");
  phone.Set("TimeFormat", "sz", "H:mm");
  phone.Set("LockSound", "sz", "");
  phone.Set("TextShadow", "binary", "00");

  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
  EXPECT_EQ(ThemePanel.ThemeProgress.load(), 98.0);
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  EXPECT_EQ(phone.Get("TimeFormat"), "sz hh:mm");
  EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
  EXPECT_EQ(phone.Get("LockSound"), "sz \\Windows\\lock.wav");
  EXPECT_EQ(phone.Get("TextShadow"), "binary 02");
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
}

TEST_F(ThemeArchive, ThemeRegValuesAreReadToTheirCapacityCheckedAndHeldToTheirRanges) {
  const std::string path259 = "\\" + std::string(258, 'w');
  const std::string path260 = "\\" + std::string(259, 'w');
  const std::string format25(25, 'H');
  ThemeRegValues reg;
  ASSERT_TRUE(ReadThemeRegOf(ThemeRegText({
      "\"TimeFormat\"=\"" + format25 + "\"",
      "\"ClockPath\"=\"..\\\"",
      "\"Time2Format\"=\"\"",
      "\"Clock2Path\"=\"clockH\\\"",
      "\"Wallpaper\"=\"" + path259 + "\"",
      "\"WallpaperL\"=\"" + path260 + "\"",
      "\"TopmostCurtain\"=hex:05",
      "\"TopCurtain\"=hex:07",
      "\"BottomCurtain\"=hex:01",
      "\"CurtainAlpha\"=hex:50",
      "\"TextShadow\"=hex:zz",
      "\"AppointmentLine\"=hex:0",
      "\"AlignAppointment\"=hex:ff",
      "\"LockSound\"=\"\\Windows\\cut",
  }), &reg));
  struct Text {
    int index;
    bool taken;
    std::string value;
  };
  const Text texts[] = {
      {0, true, format25.substr(0, 19)},  // a format is cut to its 19 characters
      {1, false, ""},                      // a clock folder that climbs out is not taken
      {2, true, ""},                       // an empty line empties the setting
      {3, true, "clockH\\"},
      {4, true, path259},                  // a path of 259 characters comes back whole
      {5, false, ""},                      // one that does not fit is not cut
      {6, false, ""},                      // a line without its closing quote
      {7, false, ""},                      // no line
  };
  for (const Text& t : texts) {
    EXPECT_EQ(reg.hasText[t.index], t.taken) << base::Utf16ToUtf8(ThemeRegTextName(t.index));
    if (t.taken) {
      EXPECT_EQ(base::Utf16ToUtf8(reg.text[t.index]), t.value) << base::Utf16ToUtf8(ThemeRegTextName(t.index));
    }
  }
  struct Byte {
    int index;
    bool taken;
    BYTE value;
  };
  const Byte bytes[] = {
      {0, true, 1},  {1, true, 2}, {2, true, 1}, {3, true, 32},  // switches 1, three-way 2, opacity 32
      {4, false, 0},                                              // not a hexadecimal number
      {5, true, 0},  {6, true, 2},
  };
  for (const Byte& b : bytes) {
    EXPECT_EQ(reg.hasByte[b.index], b.taken) << base::Utf16ToUtf8(ThemeRegByteName(b.index));
    if (b.taken) {
      EXPECT_EQ(reg.byte[b.index], b.value) << base::Utf16ToUtf8(ThemeRegByteName(b.index));
    }
  }
  // Only what was taken is written.
  phone.Set("ClockPath", "sz", "clock\\");
  phone.Set("TextShadow", "binary", "01");
  ASSERT_TRUE(ApplyThemeReg(reg));
  EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
  EXPECT_EQ(phone.Get("TextShadow"), "binary 01");
  EXPECT_EQ(phone.Get("CurtainAlpha"), "binary 20");
  EXPECT_EQ(phone.Get("Wallpaper"), "sz " + path259);
}

// theme.reg unpacks in pieces: a long one is read whole, its lines found after many pieces,
// across the end of a piece, and on its last line, without a line end, in the last piece
// (of which only what the item holds counts).
TEST_F(ThemeArchive, ALongThemeRegIsReadWholeAcrossItsPieces) {
  std::string text = ThemeRegText({});
  const std::string filler = "; " + std::string(300, 'f');
  auto add = [&](const std::string& line) {
    for (char c : base::Utf8ToUtf16(line + "\r\n")) {
      text += static_cast<char>(c & 0xFF);
      text += static_cast<char>(c >> 8);
    }
  };
  // Filler up to just short of the end of the first piece, where the wallpaper's line begins.
  const std::string wallpaper = "\"Wallpaper\"=\"\\My Documents\\sea.jpg\"";
  while (text.size() + 2 * (filler.size() + 2) < kThemeRegPieceBytes - 20) add(filler);
  add(std::string((kThemeRegPieceBytes - 20 - text.size()) / 2 - 2, ';'));
  ASSERT_EQ(text.size(), kThemeRegPieceBytes - 20);
  add(wallpaper);
  for (int i = 0; i < 400; ++i) add(filler);  // several more pieces
  add("\"CurtainAlpha\"=hex:10");
  for (int i = 0; i < 100; ++i) add(filler);
  add("\"TimeFormat\"=\"HH:mm\"");
  text.resize(text.size() - 4);  // the last line's end
  ASSERT_GT(text.size(), 4 * kThemeRegPieceBytes);
  ASSERT_NE(text.size() % kThemeRegPieceBytes, 0u);  // the last piece is not full
  ThemeRegValues reg;
  ASSERT_TRUE(ReadThemeRegOf(text, &reg));
  EXPECT_TRUE(reg.hasText[4]);
  EXPECT_EQ(base::Utf16ToUtf8(reg.text[4]), "\\My Documents\\sea.jpg");
  EXPECT_TRUE(reg.hasText[0]);
  EXPECT_EQ(base::Utf16ToUtf8(reg.text[0]), "HH:mm");
  EXPECT_TRUE(reg.hasByte[3]);
  EXPECT_EQ(reg.byte[3], 0x10);
  EXPECT_FALSE(reg.hasText[1]);
}

// A theme.reg whose data are damaged in the archive is not read: the load stops before
// anything is replaced, and no value of it reaches the key.
TEST_F(ThemeArchive, AThemeRegThatDoesNotUnpackWholeChangesNothing) {
  WriteArchive(kPickedThemePath, DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\"",
                                                                 "\"ClockPath\"=\"clockA\\\""})));
  DamageItemData(phone.device().fs() + "/My Documents/picked.kelo", "theme.reg");
  phone.Set("TimeFormat", "sz", "h:mm");
  phone.Set("ClockPath", "sz", "clock\\");
  const auto outside = TreeOutsideSkin();
  const auto skin = Tree(Kelo() + "/gfx");
  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 1);
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  EXPECT_EQ(TreeOutsideSkin(), outside);
  EXPECT_EQ(phone.Get("TimeFormat"), "sz h:mm");
  EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
}

TEST_F(ThemeArchive, OnlyPlainNamesUnderGfxAreUnpacked) {
  struct Case {
    const char16_t* name;
    bool unpacked;
  };
  const Case cases[] = {
      {u"gfx/topbar.png", true},       {u"GFX\\TOPBAR.PNG", true},     {u"gfx/clock/3.png", true},
      {u"gfx/clock/", true},           {u"theme.reg", false},          {u"lang.ini", false},
      {u"KeloLanguagePack.zip", false}, {u"gfx/Pexo2.exe", false},     {u"gfx/clock/x.DLL", false},
      {u"gfx/../lang.ini", false},     {u"gfx/a:b.png", false},        {u"gfx/./x.png", false},
      {u"gfxtopbar.png", false},       {u"gfx/", false},               {u"gfx//x.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsThemeSkinItem(c.name), c.unpacked) << base::Utf16ToUtf8(c.name);
}

TEST_F(ThemeArchive, AFolderWithoutFilesDeletesNothingAndDividesByNothing) {
  fs::create_directories(Kelo() + "/gfx/clockNew");
  const std::u16string folder = u"\\Program Files\\Kelo\\gfx\\clockNew";
  EXPECT_FALSE(DeleteThemeFolder(folder, FilesInFolder(folder), 40, 43));
  EXPECT_EQ(ThemePanel.ThemeProgress.load(), 0.0);
}

// Old skin files in the way of the theme's: a read-only one is replaced all the same; one
// this process holds open is replaced too (the swap moves its folder), and stays in the
// staging folder until it is let go, when the next load removes it.
TEST_F(ThemeArchive, ReadOnlyAndHeldOldFilesAreReplacedByTheTheme) {
  const std::vector<ArchiveItem> items = DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\""}));
  const auto theme = Tree(Kelo() + "/gfx");
  WriteArchive(kPickedThemePath, items);
  for (const char* held : {"gfx/topbar.png", "gfx/clock/0.png"}) {
    SCOPED_TRACE(held);
    const std::string path = std::string("\\Program Files\\Kelo\\") + held;
    std::u16string devicePath(path.begin(), path.end());
    std::replace(devicePath.begin(), devicePath.end(), u'/', u'\\');
    std::ofstream(Kelo() + "/" + held, std::ios::binary) << "old";
    std::ofstream(Kelo() + "/gfx/stbg.png", std::ios::binary) << "old read-only";
    ASSERT_TRUE(SetFileAttributesW(u"\\Program Files\\Kelo\\gfx\\stbg.png", FILE_ATTRIBUTE_READONLY));
    HANDLE handle = CreateFileW(devicePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ThemePanel.CancelLoad = 0;
    Load(kPickedThemePath);
    EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
    EXPECT_EQ(Tree(Kelo() + "/gfx"), theme);
    char bytes[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(handle, bytes, sizeof bytes, &read, nullptr));
    EXPECT_EQ(std::string(bytes, read), "old");
    CloseHandle(handle);
    EXPECT_TRUE(fs::exists(Kelo() + "/theme.load"));
    Load(kPickedThemePath);
    EXPECT_EQ(Tree(Kelo() + "/gfx"), theme);
    EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
  }
}

// A swap that fails half-way (an old file whose place in the staging folder would be a path
// too long for the phone, in a folder the theme brings files into) is undone: the old skin,
// the key and everything outside the skin stay as they were.
TEST_F(ThemeArchive, ASwapThatFailsHalfWayLeavesTheOldSkinWhole) {
  std::vector<ArchiveItem> items = DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\""}));
  items.push_back({u"gfx/weather/w.png", "theme's w"});
  WriteArchive(kPickedThemePath, items);
  // 259 units in the skin folder, 270 where the swap sets the old skin aside.
  const std::u16string folder = u"\\Program Files\\Kelo\\gfx\\weather\\";
  const std::string name(259 - folder.size(), 'n');
  std::ofstream(Kelo() + "/gfx/weather/" + name, std::ios::binary) << "old and long";
  phone.Set("TimeFormat", "sz", "h:mm");
  const auto skin = Tree(Kelo() + "/gfx");
  const auto outside = TreeOutsideSkin();
  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 1);
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  EXPECT_EQ(TreeOutsideSkin(), outside);
  EXPECT_EQ(phone.Get("TimeFormat"), "sz h:mm");
  EXPECT_TRUE(LockScreenSkinWhole());
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
}

TEST_F(ThemeArchive, HostileThemesLeaveTheSkinAndEverythingOutsideItAsTheyWere) {
  const std::string goodReg = ThemeRegText({"\"ClockPath\"=\"clock\\\"", "\"TimeFormat\"=\"HH:mm\""});
  const std::string climbingReg = ThemeRegText({"\"ClockPath\"=\"..\\\"", "\"Clock2Path\"=\"..\\..\\\""});
  const std::string text = "written by a theme";
  struct Case {
    const char* what;
    std::vector<ArchiveItem> extra;
    std::string themeReg;
    const char16_t* dropped;  // an item of the default theme left out
    bool truncated;
    bool loads;               // else refused: nothing at all changes
    const char16_t* missing;  // the refused theme's notice names this item
  };
  const Case cases[] = {
      {"a ../ item", {{u"../lang.ini", text}, {u"gfx/../../../Windows/evil.txt", text}}, goodReg, nullptr, false,
       true, nullptr},
      {"an absolute item", {{u"/Windows/evil.txt", text}, {u"\\Program Files\\Kelo\\lang.ini", text}}, goodReg,
       nullptr, false, true, nullptr},
      {"a program item", {{u"gfx/Pexo2.exe", text}, {u"Pexo2.exe", text}}, goodReg, nullptr, false, true, nullptr},
      {"a climbing clock folder", {}, climbingReg, nullptr, false, true, nullptr},
      {"no pbutton.png", {}, goodReg, u"gfx/pbutton.png", false, false, u"gfx/pbutton.png"},
      {"no smenu.png", {}, goodReg, u"gfx/smenu.png", false, false, u"gfx/smenu.png"},
      {"no theme.reg", {}, "", u"theme.reg", false, false, nullptr},
      {"a truncated archive", {}, goodReg, nullptr, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ArchiveItem> items = DefaultThemeItems(c.themeReg);
    if (c.dropped)
      std::erase_if(items, [&](const ArchiveItem& i) { return i.first == c.dropped; });
    items.insert(items.end(), c.extra.begin(), c.extra.end());
    WriteArchive(kPickedThemePath, items);
    if (c.truncated) fs::resize_file(phone.device().fs() + "/My Documents/picked.kelo",
                                     fs::file_size(phone.device().fs() + "/My Documents/picked.kelo") / 2);
    phone.Set("ClockPath", "sz", "clock\\");
    phone.Set("TimeFormat", "sz", "h:mm");
    const auto outside = TreeOutsideSkin();
    const auto skin = Tree(Kelo() + "/gfx");
    ThemePanel.CancelLoad = 0;
    ThemePanel.PanelStage = PanelStage_Checking;
    Load(kPickedThemePath);
    EXPECT_EQ(TreeOutsideSkin(), outside);
    EXPECT_TRUE(LockScreenSkinWhole());
    EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
    if (c.loads) {
      EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
      EXPECT_EQ(phone.Get("TimeFormat"), c.themeReg == goodReg ? "sz HH:mm" : "sz h:mm");
      EXPECT_FALSE(fs::exists(Kelo() + "/gfx/Pexo2.exe"));
    } else {
      EXPECT_EQ(ThemePanel.CancelLoad.load(), 1);
      EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
      EXPECT_EQ(phone.Get("TimeFormat"), "sz h:mm");
    }
    if (c.missing) {
      EXPECT_EQ(ThemePanel.ThemeJob.load(), ThemeJob_Refused);
      EXPECT_EQ(ThemePanel.PanelStage.load(), PanelStage_Refused);
      EXPECT_EQ(std::u16string(ThemePanel.MissingItem), c.missing);
      // The check stops at the missing image, just short of its end at 20.
      EXPECT_LT(ThemePanel.ThemeProgress.load(), 20.0);
    }
    EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
  }
}

// An image the archive lists but whose data does not unpack (its bytes damaged in the
// archive) is found missing once the archive is unpacked: the theme is refused with the
// notice naming it, before anything is replaced.
TEST_F(ThemeArchive, AnImageThatDoesNotUnpackWholeIsRefusedBeforeAnythingIsReplaced) {
  WriteArchive(kPickedThemePath, DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\""})));
  DamageItemData(phone.device().fs() + "/My Documents/picked.kelo", "gfx/pbutton.png");
  phone.Set("TimeFormat", "sz", "h:mm");
  const auto skin = Tree(Kelo() + "/gfx");
  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 1);
  EXPECT_EQ(ThemePanel.ThemeJob.load(), ThemeJob_Refused);
  EXPECT_EQ(std::u16string(ThemePanel.MissingItem), u"gfx/pbutton.png");
  EXPECT_GE(ThemePanel.ThemeProgress.load(), 70.0);
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  EXPECT_EQ(phone.Get("TimeFormat"), "sz h:mm");
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
}

// theme.reg is the first file item whose name, made safe by the archive library, is
// theme.reg in any case: a stored name with a leading separator or a climb unpacks there
// too, while one inside a folder is no theme.reg (the load then stops, nothing changed).
TEST_F(ThemeArchive, ThemeRegIsTheItemThatUnpacksAsTheArchivesOwnThemeReg) {
  const struct {
    const char16_t* stored;
    bool loads;
  } cases[] = {{u"/theme.reg", true}, {u"..\\THEME.REG", true}, {u"gfx/theme.reg", false}, {u"theme.reg/", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(base::Utf16ToUtf8(c.stored));
    std::vector<ArchiveItem> items = DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\""}));
    items.back().first = c.stored;
    WriteArchive(kPickedThemePath, items);
    phone.Set("TimeFormat", "sz", "h:mm");
    ThemePanel.CancelLoad = 0;
    Load(kPickedThemePath);
    EXPECT_EQ(ThemePanel.CancelLoad.load(), c.loads ? 0 : 1);
    EXPECT_EQ(phone.Get("TimeFormat"), c.loads ? "sz HH:mm" : "sz h:mm");
    EXPECT_TRUE(LockScreenSkinWhole());
    EXPECT_FALSE(fs::exists(Kelo() + "/theme.reg"));
    EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));
  }
}

TEST_F(ThemeArchive, AnArchiveNamedInCapitalsLoads) {
  std::vector<ArchiveItem> items = DefaultThemeItems(ThemeRegText({"\"TimeFormat\"=\"HH:mm\""}));
  for (ArchiveItem& item : items)
    for (char16_t& c : item.first)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  WriteArchive(kPickedThemePath, items);
  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
  EXPECT_TRUE(LockScreenSkinWhole());
  EXPECT_EQ(phone.Get("TimeFormat"), "sz HH:mm");
}

TEST_F(ThemeArchive, ACancelledSaveLeavesNoArchiveAndNoThemeReg) {
  ThemePanel.CancelSave = 1;
  Save();
  // The pass stops after its first file.
  EXPECT_EQ(ArchiveNames(kThemeArchivePath).size(), 1u);
  OnThemeSaved();
  EXPECT_EQ(ThemePanel.ThemeJob.load(), ThemeJob_None);
  EXPECT_EQ(ThemePanel.ThemeProgress.load(), 0.0);
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.kelo"));
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.reg"));
}

TEST_F(ThemeArchive, AFinishedSaveKeepsTheArchiveAndRemovesTheTemporaryThemeReg) {
  Save();
  ASSERT_TRUE(fs::exists(Kelo() + "/theme.reg"));
  OnThemeSaved();
  EXPECT_EQ(ThemePanel.ThemeProgress.load(), 100.0);
  EXPECT_TRUE(fs::exists(Kelo() + "/theme.kelo"));
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.reg"));
}

TEST_F(ThemeArchive, AThemeZippedByInfoZipFromTheDefaultSkinLoads) {
  ASSERT_EQ(std::system("command -v zip >/dev/null"), 0) << "zip is needed (Debian package zip)";
  const std::string made = phone.device().root() + "/made";
  fs::create_directories(made);
  fs::copy(Kelo() + "/gfx", made + "/gfx", fs::copy_options::recursive);
  std::ofstream(made + "/theme.reg", std::ios::binary) << ThemeRegText({"\"TimeFormat\"=\"HH:mm\""});
  const std::string picked = phone.device().fs() + "/My Documents/picked.kelo";
  const std::string zip = "cd '" + made + "' && zip -q -r '" + picked + "' gfx theme.reg -x '*.kelo-attrs'";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  const auto skin = Tree(Kelo() + "/gfx");
  std::ofstream(Kelo() + "/gfx/topbar.png", std::ios::binary) << "changed";
  Load(kPickedThemePath);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  EXPECT_EQ(phone.Get("TimeFormat"), "sz HH:mm");
}

TEST_F(ThemeArchive, AReportWhileAJobRunsStartsNoSecondOne) {
  phone.Set("LoadTheme", "sz", "\\Program Files\\Kelo\\gfx\\topbar.png");
  for (BYTE job : {ThemeJob_Saving, ThemeJob_Loading, ThemeJob_Refused}) {
    ThemePanel.ThemeJob = job;
    ThemeLoadJob.archivePath[0] = 0;
    RequestThemeLoad();
    EXPECT_EQ(ThemePanel.ThemeJob.load(), job);
    EXPECT_EQ(ThemeLoadJob.archivePath[0], 0);
  }
}

// The workers as the program runs them: woken by their start events, stopped by their quit
// events. (Without a main window their end timers go nowhere; the jobs' results show.)
TEST_F(ThemeArchive, TheWorkersRunAJobEachAndEndOnTheirQuitEvents) {
  ASSERT_TRUE(StartThemeThreads());
  ThemeSaveJob.values = ConfigValues;
  ThemePanel.ThemeJob = ThemeJob_Saving;
  SetEvent(SaveThemeEvents.start);
  // Done when the archive is closed, its last item theme.reg.
  EXPECT_TRUE(testing_support::Eventually([] {
    const std::vector<std::u16string> names = ArchiveNames(kThemeArchivePath);
    return !names.empty() && names.back() == u"theme.reg";
  }));
  fs::copy_file(Kelo() + "/theme.kelo", phone.device().fs() + "/My Documents/picked.kelo");
  std::ofstream(Kelo() + "/gfx/topbar.png", std::ios::binary) << "changed";
  const auto before = Tree(Kelo() + "/gfx");
  ThemePanel.ThemeProgress = 0.0;
  _snwprintf(ThemeLoadJob.archivePath, MAX_PATH, u"%s", kPickedThemePath);
  _snwprintf(ThemeLoadJob.clockPath, kLongFormatUnits, u"clock\\");
  ThemePanel.ThemeJob = ThemeJob_Loading;
  SetEvent(LoadThemeEvents.start);
  EXPECT_TRUE(testing_support::Eventually([] { return ThemePanel.ThemeProgress.load() == 98.0; }));
  EXPECT_TRUE(Tree(Kelo() + "/gfx") != before);
  EXPECT_EQ(ThemePanel.CancelLoad.load(), 0);
  // The quit event ends an idle worker at once.
  SetEvent(SaveThemeEvents.quit);
  SetEvent(LoadThemeEvents.quit);
  EXPECT_EQ(WaitForSingleObject(SaveThemeEvents.thread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(LoadThemeEvents.thread, 5000), WAIT_OBJECT_0);
  StopThemeThreads();
  EXPECT_EQ(SaveThemeEvents.thread, nullptr);
  EXPECT_EQ(LoadThemeEvents.thread, nullptr);
  EXPECT_EQ(ThemePanel.CancelSave.load(), 1);
}

}  // namespace
}  // namespace settings_tests
