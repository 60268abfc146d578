// The folder list and the file list built from the phone's files: a table of folders and the
// rows they give; the tree search's order and what it leaves out; the pictures' sorts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chooser/chrome/chrome_state.h"
#include "chooser/paint/list_screens.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/row_ring.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/window/chooser_state.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "tests/chooser/chooser_phone.h"

namespace {

using chooser_phone::ChooserPhone;

std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  for (const PictureEntry& row : ChooserLists.RowList) rows.push_back(platform::Utf16ToUtf8(row.path));
  return rows;
}

enum class Flow { Folders, Sounds };

struct ListingCase {
  const char* name;
  Flow flow;
  std::vector<std::string> made;  // device paths under \Data; a trailing "\" makes a folder
  std::vector<std::string> rows;  // the rows, or the first and last of `count`
  int count;
};

const std::string kLongFolder = "\\Data\\" + std::string(200, 'd');

std::vector<std::string> FiveHundredSounds() {
  std::vector<std::string> made;
  for (int i = 0; i < 500; ++i) {
    char name[32];
    snprintf(name, sizeof name, "\\Data\\tone%03d.wav", 499 - i);
    made.push_back(name);
  }
  return made;
}

class FolderListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(FolderListing, GivesTheRows) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const ListingCase& c = GetParam();
  phone.MakeFolder("\\Data");
  for (const std::string& path : c.made) {
    if (path.back() == '\\') phone.MakeFolder(path.substr(0, path.size() - 1));
    else phone.MakeFile(path);
  }
  if (c.flow == Flow::Folders) {
    wcscpy(ChooserPaths.ListFolder, u"\\Data");
    LoadFolderList();
  } else {
    phone.Parse(u"\\Data\\*.wav");
    ASSERT_EQ(ChooserState.ChooserMode, FileList);
    OpenFileList();
  }
  ASSERT_EQ(static_cast<int>(ChooserLists.RowList.size()), c.count) << testing::PrintToString(Rows());
  if (c.count == static_cast<int>(c.rows.size())) {
    EXPECT_EQ(Rows(), c.rows);
  } else {
    EXPECT_EQ(Rows().front(), c.rows.front());
    EXPECT_EQ(Rows().back(), c.rows.back());
  }
  // A new list renders its ring again from the start, as many slots as fit the screen.
  EXPECT_EQ(ChooserLists.Rows.ringPosition, -1);
  EXPECT_EQ(ChooserLists.Rows.slotsInUse, std::min(c.count, GridSizes.visibleRows + 2));
  if (c.flow == Flow::Sounds) {
    EXPECT_EQ(ChooserLists.AddedMarks.size(), ChooserLists.RowList.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderListing,
    ::testing::Values(
        ListingCase{"EmptyFolderHasNoFolderRows", Flow::Folders, {}, {}, 0},
        ListingCase{"EmptyFolderHasNoFileRows", Flow::Sounds, {}, {}, 0},
        // Folded to lower case: "_" (0x5F) comes before the letters.
        ListingCase{"MixedCaseFoldersInFoldedOrder",
                    Flow::Folders,
                    {"\\Data\\beta\\", "\\Data\\Alpha\\", "\\Data\\GAMMA\\", "\\Data\\_under\\", "\\Data\\file.wav"},
                    {"\\_under", "\\Alpha", "\\beta", "\\GAMMA"},
                    4},
        ListingCase{"MixedCaseSoundsInFoldedOrder",
                    Flow::Sounds,
                    {"\\Data\\b.WAV", "\\Data\\A.wav", "\\Data\\c.Wav"},
                    {"\\Data\\A.wav", "\\Data\\b.WAV", "\\Data\\c.Wav"},
                    3},
        ListingCase{"NamesWithTwoDots",
                    Flow::Sounds,
                    {"\\Data\\song.old.wav", "\\Data\\b..wav", "\\Data\\a.wav.bak", "\\Data\\report.doc"},
                    {"\\Data\\b..wav", "\\Data\\song.old.wav"},
                    2},
        ListingCase{"FoldersWithTwoDots", Flow::Folders, {"\\Data\\v1.2.3\\", "\\Data\\v1.10\\"},
                    {"\\v1.10", "\\v1.2.3"}, 2},
        // The long name's full path would be 260 units or more: it is left out, not cut.
        ListingCase{"NameTooLongForAPath",
                    Flow::Sounds,
                    {kLongFolder + "\\" + std::string(45, 'n') + ".wav", kLongFolder + "\\" + std::string(60, 'n') + ".wav",
                     "\\Data\\short.wav"},
                    {"\\Data\\short.wav", kLongFolder + "\\" + std::string(45, 'n') + ".wav"},
                    2},
        ListingCase{"FiveHundredSounds", Flow::Sounds, FiveHundredSounds(), {"\\Data\\tone000.wav", "\\Data\\tone499.wav"},
                    500}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

TEST(FileSearch, ParentsComeBeforeTheirSubFoldersAndHiddenFoldersAreNotSearched) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile("\\Data\\a\\x.wav");
  phone.MakeFile("\\Data\\zz.wav");  // listed after the folder "a", so "a" is searched first
  phone.MakeFile("\\Data\\Hidden\\h.wav");
  phone.MakeFile("\\Data\\b\\secret.wav");
  phone.device().CtlOk({"attr", "\\Data\\Hidden", "+h"});
  phone.device().CtlOk({"attr", "\\Data\\b\\secret.wav", "+h"});
  phone.Parse(u"\\Data\\*.wav");
  OpenFileList();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\\Data\\zz.wav", "\\Data\\a\\x.wav", "\\Data\\b\\secret.wav"}));
  // The search met the sub-folder first; the sort put the parent first.
  ASSERT_EQ(ChooserLists.SearchList.size(), 3u);
  EXPECT_EQ(platform::Utf16ToUtf8(ChooserLists.SearchList[0].path), "\\Data");
}

TEST(FileSearch, SoundsOfTheRootGetRootPaths) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile("\\top.wav");
  phone.MakeFile("\\Windows\\alarm1.wav");
  phone.Parse(u"\\*.wav");
  OpenFileList();
  EXPECT_EQ(Rows().front(), "\\top.wav");
  EXPECT_NE(std::find(Rows().begin(), Rows().end(), "\\Windows\\alarm1.wav"), Rows().end());
}

TEST(FolderRows, AFolderWithVisibleSubFoldersIsMarked) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFolder("\\Data\\alps\\summit");
  phone.MakeFolder("\\Data\\beach\\hid");
  phone.MakeFile("\\Data\\zoo\\lion.jpg");
  phone.device().CtlOk({"attr", "\\Data\\beach\\hid", "+h"});
  wcscpy(ChooserPaths.ListFolder, u"\\Data");
  LoadFolderList();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"\\alps", "\\beach", "\\zoo"}));
  EXPECT_EQ(ChooserLists.RowList[0].flag, 1);
  EXPECT_EQ(ChooserLists.RowList[1].flag, 0);
  EXPECT_EQ(ChooserLists.RowList[2].flag, 0);
}

std::vector<std::string> Pictures() {
  std::vector<std::string> names;
  for (const PictureEntry& p : ChooserLists.PictureList) names.push_back(platform::Utf16ToUtf8(p.path));
  return names;
}

TEST(PictureSort, EqualTimesKeepTheListingOrderAndDescendingIsItsExactReverse) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const char* names[] = {"c.jpg", "a.png", "B.gif", "d.bmp"};
  const auto when = std::filesystem::file_time_type::clock::now();
  for (const char* name : names) {
    phone.MakeFile(std::string("\\Data\\") + name);
    std::filesystem::last_write_time(phone.Host(std::string("\\Data\\") + name), when);
  }
  // One picture is newer than the rest.
  std::filesystem::last_write_time(phone.Host("\\Data\\a.png"), when + std::chrono::hours(1));
  phone.MakeFile("\\Data\\notes.txt");
  wcscpy(ChooserPaths.CurrentFolder, u"\\Data");
  LoadTN(false);
  const std::vector<std::string> byName = {"\\Data\\a.png", "\\Data\\B.gif", "\\Data\\c.jpg", "\\Data\\d.bmp"};
  EXPECT_EQ(Pictures(), byName);
  auto label = [](int k) { return platform::Utf16ToUtf8(ChooserChrome.sortLabels[k]); };
  OpenGridMenu();  // the folder holds a .jpg: its first item is the wallpaper folder
  GridMenuAction(2);  // by time, ascending: the equal ones in the folder's listing order
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"\\Data\\B.gif", "\\Data\\c.jpg", "\\Data\\d.bmp", "\\Data\\a.png"}));
  EXPECT_EQ(label(1), "Sort by Time  \u25B2");
  EXPECT_EQ(label(0), "Sort by Name");
  OpenGridMenu();
  GridMenuAction(2);  // the same key again: descending, the exact reverse
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"\\Data\\a.png", "\\Data\\d.bmp", "\\Data\\c.jpg", "\\Data\\B.gif"}));
  EXPECT_FALSE(ChooserLists.SortAscending);
  EXPECT_EQ(label(1), "Sort by Time  \u25BC");
  OpenGridMenu();
  GridMenuAction(1);  // the other key: by name, ascending
  EXPECT_EQ(Pictures(), byName);
  EXPECT_TRUE(ChooserLists.SortAscending);
  EXPECT_EQ(label(0), "Sort by Name  \u25B2");
  EXPECT_EQ(label(1), "Sort by Time");
  // The menu closes: its box sinks over the next frames, and then no menu is shown.
  EXPECT_EQ(ChooserState.MenuOpen, 0);
  for (int frame = 0; frame < 10 && ChooserState.MenuState != 0; ++frame) RedrawChooser();
  EXPECT_EQ(ChooserState.MenuState, 0);
}

TEST(PictureSort, AnEmptyGridKeepsItsSortStateAndRefreshDoesNothing) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFolder("\\Empty");
  wcscpy(ChooserPaths.CurrentFolder, u"\\Empty");
  LoadTN(false);
  ChooserState.MenuState = 6;
  GridMenuAction(2);
  EXPECT_FALSE(ChooserLists.SortByTime);
  EXPECT_TRUE(ChooserLists.SortAscending);
  phone.MakeFile("\\Empty\\new.jpg");
  RefreshGrid();
  EXPECT_TRUE(ChooserLists.PictureList.empty());
}

}  // namespace
