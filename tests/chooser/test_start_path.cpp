// The start path: which flow and first screen it selects and the folders it leaves, for the
// paths the settings program hands over and the ones a request reads; a path that does not
// fit is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/file_tests.h"
#include "chooser/paths/path_parts.h"
#include "chooser/window/choose_request.h"
#include "chooser/window/chooser_startup.h"
#include "chooser/window/chooser_state.h"
#include "platform/text/utf.h"
#include "tests/chooser/chooser_phone.h"

namespace {

// The conversion lets gtest compare the phone's wide strings with the narrow literals of the
// tables and print both sides readably when they differ.
std::string Text(const WCHAR* text) { return platform::Utf16ToUtf8(text); }

// One start path and the state expected after parsing it. The list value is checked against both
// ListFolder and HomeFolder, since a parse is expected to leave the two equal.
struct StartCase {
  // Becomes the last part of the test's name, so gtest wants it unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  const char16_t* path;
  int mode;  // ChooserMode after the parse
  const char* startFile;
  const char* current;
  const char* list;
  bool exceptions;
};

class StartPath : public ::testing::TestWithParam<StartCase> {};

// The outcome depends on what exists on the phone, so each case builds the same files and folders
// on a phone of its own before it parses its path.
TEST_P(StartPath, SelectsTheFlowAndTheFolders) {
  chooser_phone::ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile("\\Windows\\alarm1.wav");
  // No .wav is made in this folder: the pattern case needs only the folder, not a file that
  // matches.
  phone.MakeFolder("\\Program Files\\App");
  phone.MakeFile("\\My Documents\\My Pictures\\a.jpg");
  phone.MakeFolder("\\My Documents\\Secret");
  // The folder does exist; the hidden attribute is what sets its case apart from the other
  // folders, and that case expects the root instead.
  phone.device().CtlOk({"attr", "\\My Documents\\Secret", "+h"});
  // The wallpaper default with its picture deleted.
  std::filesystem::remove(phone.Host("\\Program Files\\Kelo\\gfx\\wallpaper.jpg"));
  const StartCase& c = GetParam();
  phone.Parse(c.path);
  EXPECT_EQ(ChooserState.ChooserMode, c.mode);
  EXPECT_EQ(Text(ChooserPaths.StartFile), c.startFile);
  EXPECT_EQ(Text(ChooserPaths.CurrentFolder), c.current);
  EXPECT_EQ(Text(ChooserPaths.ListFolder), c.list);
  EXPECT_EQ(Text(ChooserPaths.HomeFolder), c.list);
  EXPECT_EQ(ChooserPaths.ExceptionsFlag != 0, c.exceptions);
}

// In each row the list folder is the parent of the current folder, and the root is its own parent:
// \Program Files\App gives \Program Files, \Windows gives \. A path that ends in *.exec comes out
// as *.exe with the exceptions flag set. One trailing backslash, space or capital Z is dropped; a
// lower-case z stays part of the name, so that folder is not found and the root is used.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartPath,
    ::testing::Values(
        StartCase{"SoundFile", u"\\Windows\\alarm1.wav", FileList, "\\Windows\\alarm1.wav", "\\Windows", "\\", false},
        StartCase{"SoundPattern", u"\\Program Files\\App\\*.wav", FileList, "\\Program Files\\App\\*.wav",
                  "\\Program Files\\App", "\\Program Files", false},
        StartCase{"ExceptionsPattern", u"\\Program Files\\*.exec", FileList, "\\Program Files\\*.exe",
                  "\\Program Files", "\\", true},
        StartCase{"Picture", u"\\My Documents\\My Pictures\\a.jpg", ThumbnailGrid, "", "\\My Documents\\My Pictures",
                  "\\My Documents", false},
        StartCase{"FolderWithBackslash", u"\\My Documents\\My Pictures\\", ThumbnailGrid, "",
                  "\\My Documents\\My Pictures", "\\My Documents", false},
        StartCase{"MissingDefaultPicture", u"\\Program Files\\Kelo\\gfx\\wallpaper.jpg", ThumbnailGrid, "", "\\", "\\",
                  false},
        StartCase{"TrailingCapitalZ", u"\\My Documents\\My PicturesZ", ThumbnailGrid, "",
                  "\\My Documents\\My Pictures", "\\My Documents", false},
        StartCase{"TrailingSpace", u"\\My Documents\\My Pictures ", ThumbnailGrid, "", "\\My Documents\\My Pictures",
                  "\\My Documents", false},
        StartCase{"LowerCaseZStays", u"\\My Documents\\My Picturesz", ThumbnailGrid, "", "\\", "\\", false},
        StartCase{"EmptyIsMyPictures", u"", ThumbnailGrid, "", "\\My Documents\\My Pictures", "\\My Documents", false},
        StartCase{"HiddenFolder", u"\\My Documents\\Secret", ThumbnailGrid, "", "\\", "\\", false},
        StartCase{"FolderInTheRoot", u"\\Windows", ThumbnailGrid, "", "\\Windows", "\\", false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(StartPathRefused, ACommandLineThatDoesNotFitLeavesTheStartPathEmpty) {
  chooser_phone::ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // 14 + 250 + 4 = 268 units, more than the 260 of MAX_PATH. The second path has 14 + 200 + 4 =
  // 218 and is taken whole, which also shows that a refusal does not block a later command line.
  std::u16string longPath = u"\\My Documents\\" + std::u16string(250, u'a') + u".wav";
  TakeCommandLine(longPath.c_str());
  EXPECT_EQ(Text(ChooserState.StartPath), "");
  std::u16string fits = u"\\My Documents\\" + std::u16string(200, u'a') + u".wav";
  TakeCommandLine(fits.c_str());
  EXPECT_EQ(ChooserState.StartPath, fits);
}

TEST(PathParts, JoinPathRefusesWhatDoesNotFitAndRootsTheRoot) {
  WCHAR out[MAX_PATH];
  ASSERT_TRUE(JoinPath(out, u"\\", u"a.wav"));
  EXPECT_EQ(Text(out), "\\a.wav");
  ASSERT_TRUE(JoinPath(out, u"\\Windows", u"a.wav"));
  EXPECT_EQ(Text(out), "\\Windows\\a.wav");
  // The folder has 251 units and the joining backslash makes 252. Seven more give 259, which with
  // the terminating null fill MAX_PATH exactly; an eighth leaves no room for the null.
  std::u16string folder = u"\\" + std::u16string(250, u'f');
  EXPECT_TRUE(JoinPath(out, folder.c_str(), u"1234567"));  // 259 units
  EXPECT_FALSE(JoinPath(out, folder.c_str(), u"12345678"));
  EXPECT_EQ(Text(out), "");
  // Only the part from the last backslash on is cut, so a trailing backslash costs one step: the
  // result is the folder itself, not its parent. Callers must drop it first to get the real
  // parent.
  GetParentFolder(u"\\Windows\\", out, MAX_PATH);
  EXPECT_EQ(Text(out), "\\Windows");
  GetParentFolder(u"\\Windows", out, MAX_PATH);
  EXPECT_EQ(Text(out), "\\");
}

TEST(FileTests, EndingsInEitherCaseAndNotShorterThanTheExtension) {
  EXPECT_TRUE(IsWavFile(u"A.WaV"));
  // Three letters cannot hold the four of ".wav", so the length has to be tested before the ending
  // is compared.
  EXPECT_FALSE(IsWavFile(u"wav"));
  EXPECT_TRUE(IsPictureFile(u"x.JPEG"));
  EXPECT_FALSE(IsPictureFile(u"x.tif"));
  EXPECT_TRUE(IsExecPattern(u"\\P\\*.exec"));
  // The last four characters are "exec", not ".exe", so the two tests do not overlap on this
  // pattern.
  EXPECT_FALSE(IsExeFile(u"\\P\\*.exec"));
}

struct RequestCase {
  const char* name;
  WPARAM request;
  const char* stored;  // the value written first; null: none
  const char* path;    // the start path the request reads
};

class ChooseRequestPath : public ::testing::TestWithParam<RequestCase> {};

// Writes the case's registry value, if it has one, and then compares the path that the request
// reads back.
TEST_P(ChooseRequestPath, ReadsTheValueOrBuildsTheDefault) {
  chooser_phone::ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const RequestCase& c = GetParam();
  // Indexed by the request number, so the order must follow the Choose_ constants. A case with a
  // stored value must have a request from 0 to 5; the exception request and 7 pass null and never
  // reach the index.
  const char* names[] = {"Wallpaper", "WallpaperL", "LockSound", "UnlockSound", "LoadTheme", "UnlockRunEXE"};
  // Written for every case, before the case's own value. UnlockSoundStored reads it back, and the
  // other requests must give their own result in spite of it.
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "UnlockSound", "sz", "\\Windows\\x.wav"});
  if (c.stored) phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", names[c.request], "sz", c.stored});
  WCHAR path[MAX_PATH];
  ReadChooseRequestPath(c.request, path);
  EXPECT_EQ(Text(path), c.path);
}

// 268 units, too long for a MAX_PATH buffer, so the default is expected instead. The table keeps
// only the c_str() pointer, so the string must live as long as the tests; a temporary would leave
// it dangling.
const std::string kLongValue = "\\My Documents\\" + std::string(250, 'w') + ".jpg";

// A stored folder comes back with its trailing backslash, as this step does not trim; the parse of
// the start path does that.
INSTANTIATE_TEST_SUITE_P(
    Requests, ChooseRequestPath,
    ::testing::Values(
        RequestCase{"WallpaperDefault", Choose_Wallpaper, nullptr, "\\Program Files\\Kelo\\gfx\\wallpaper.jpg"},
        RequestCase{"WallpaperStored", Choose_Wallpaper, "\\My Documents\\My Pictures\\", "\\My Documents\\My Pictures\\"},
        RequestCase{"WallpaperTooLongIsRefused", Choose_Wallpaper, kLongValue.c_str(),
                    "\\Program Files\\Kelo\\gfx\\wallpaper.jpg"},
        RequestCase{"LandscapeDefault", Choose_WallpaperLandscape, "", "\\Program Files\\Kelo\\gfx\\wallpaperL.jpg"},
        RequestCase{"UnlockSoundStored", Choose_UnlockSound, nullptr, "\\Windows\\x.wav"},
        RequestCase{"LockSoundDefault", Choose_LockSound, nullptr, "\\Program Files\\Kelo\\*.wav"},
        RequestCase{"ThemeDefaultWhateverTheSoundHolds", Choose_Theme, "", "\\Program Files\\Kelo\\*.kelo"},
        RequestCase{"ProgramDefault", Choose_UnlockProgram, nullptr, "\\Program Files\\*.exe"},
        RequestCase{"ExceptionAlwaysThePattern", Choose_Exception, nullptr, "\\Program Files\\*.exec"},
        RequestCase{"AboveSixIsEmpty", 7, nullptr, ""}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

}  // namespace
