// Where the watcher finds kelo.exe and fenu.exe, and which LED vibrates.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/exe_paths.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

std::string U8(const char16_t* s) { return platform::Utf16ToUtf8(s); }

struct PathCase {
  const char16_t* image;       // the watcher's program file
  const char* fenuFile;        // a fenu.exe made on the phone, or null
  const char* folder;          // expected install folder
  const char* kelo;            // expected kelo path
  const char* fenu;            // expected fenu path
};

class ExePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExePaths, KeloBesideTheWatcherFenuBesideItOrInTheSiblingFolder) {
  const PathCase& c = GetParam();
  WatcherPhone phone(c.image);
  ASSERT_TRUE(phone.ok()) << phone.error();
  if (c.fenuFile) phone.MakeFile(c.fenuFile);
  ComputeExePaths();
  EXPECT_EQ(U8(Watcher.InstallFolder), c.folder);
  EXPECT_EQ(U8(Watcher.KeloPath), c.kelo);
  EXPECT_EQ(U8(Watcher.FenuPath), c.fenu);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ExePaths,
    ::testing::Values(
        PathCase{u"\\Program Files\\Kelo\\Pexo2.exe", "\\Program Files\\Kelo\\fenu.exe", "\\Program Files\\Kelo",
                 "\\Program Files\\Kelo\\kelo.exe", "\\Program Files\\Kelo\\fenu.exe"},
        // No fenu.exe beside the watcher: the sibling folder's, whether or not it is there.
        PathCase{u"\\Program Files\\Kelo\\Pexo2.exe", nullptr, "\\Program Files\\Kelo",
                 "\\Program Files\\Kelo\\kelo.exe", "\\Program Files\\KeP\\fenu.exe"},
        PathCase{u"\\Program Files\\Kelo\\Pexo2.exe", "\\Program Files\\KeP\\fenu.exe", "\\Program Files\\Kelo",
                 "\\Program Files\\Kelo\\kelo.exe", "\\Program Files\\KeP\\fenu.exe"},
        // Three characters are the shortest folder with a sibling.
        PathCase{u"\\AB\\Pexo2.exe", nullptr, "\\AB", "\\AB\\kelo.exe", "\\P\\fenu.exe"},
        // Shorter folders keep their own fenu path.
        PathCase{u"\\A\\Pexo2.exe", nullptr, "\\A", "\\A\\kelo.exe", "\\A\\fenu.exe"},
        PathCase{u"\\Pexo2.exe", nullptr, "", "\\kelo.exe", "\\fenu.exe"}));

}  // namespace
