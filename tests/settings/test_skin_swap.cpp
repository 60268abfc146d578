// The skin folder swapped for a staged one: what comes back from the old skin, what stays
// aside to be deleted, the old entries kept where a staged one of another kind has their
// name, and the undo that puts the old skin and the staged one back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "library/skin_recovery.h"
#include "settings/theme/skin_swap.h"
#include "tests/settings/theme_fixture.h"

namespace settings_tests {
namespace {

namespace fs = std::filesystem;

// A folder tree as relative path to contents; a folder is its path with a trailing "/".
using Entries = std::map<std::string, std::string>;

void Lay(const std::string& folder, const Entries& entries) {
  fs::create_directories(folder);
  for (const auto& [path, contents] : entries) {
    if (path.back() == '/') {
      fs::create_directories(folder + "/" + path);
      continue;
    }
    fs::create_directories(fs::path(folder + "/" + path).parent_path());
    std::ofstream(folder + "/" + path, std::ios::binary) << contents;
  }
}

Entries Read(const std::string& folder) {
  Entries entries;
  std::error_code ec;
  if (!fs::exists(folder)) return entries;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename() == ".kelo-attrs") continue;
    const std::string path = fs::relative(it->path(), folder).generic_string();
    if (it->is_directory()) {
      entries[path + "/"] = "";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      entries[path] = bytes.str();
    }
  }
  return entries;
}

class SkinSwapTest : public ThemeFixture {
 protected:
  std::string Skin() const { return Kelo() + "/gfx"; }
  std::string Staging() const { return Kelo() + "/theme.load"; }
  SkinSwap NewSwap(const std::vector<std::u16string>& clockFolders) const {
    SkinSwap swap;
    swap.skin = u"\\Program Files\\Kelo\\gfx";
    swap.staged = u"\\Program Files\\Kelo\\theme.load\\gfx";
    swap.aside = u"\\Program Files\\Kelo\\theme.load\\old";
    swap.unplaced = u"\\Program Files\\Kelo\\theme.load\\unplaced";
    swap.clockFolders = clockFolders;
    return swap;
  }
};

// Each case: the old skin, the staged one, the clock folders, and the skin and the old
// skin's rest set aside after the swap. Every case is then undone, which must give back
// both trees exactly.
TEST_F(SkinSwapTest, TheSwapKeepsWhatALoadKeepsSetsAsideWhatItDeletesAndItsUndoGivesBothBack) {
  struct Case {
    const char* what;
    Entries old;
    Entries staged;
    std::vector<std::u16string> clockFolders;
    Entries skin;   // the skin folder after the swap
    Entries aside;  // what is left of the old skin, to be deleted
  };
  const Case cases[] = {
      {"the skin folder's files are replaced; the old ones without a new one go too",
       {{"a.png", "old a"}, {"gone.png", "old gone"}},
       {{"a.png", "new a"}, {"b.png", "new b"}},
       {u"clock"},
       {{"a.png", "new a"}, {"b.png", "new b"}},
       {{"a.png", "old a"}, {"gone.png", "old gone"}}},
      {"a kept folder the theme lacks comes back whole, its folders too",
       {{"weather/w.png", "old w"}, {"weather/night/n.png", "old n"}, {"a.png", "old a"}},
       {{"a.png", "new a"}},
       {u"clock"},
       {{"a.png", "new a"}, {"weather/", ""}, {"weather/w.png", "old w"}, {"weather/night/", ""},
        {"weather/night/n.png", "old n"}},
       {{"a.png", "old a"}}},
      {"a kept folder the theme also has: its old files stay unless the theme brings one",
       {{"weather/w.png", "old w"}, {"weather/s.png", "old s"}, {"weather/deep/d.png", "old d"}},
       {{"weather/s.png", "new s"}, {"weather/deep/e.png", "new e"}},
       {u"clock"},
       {{"weather/", ""}, {"weather/w.png", "old w"}, {"weather/s.png", "new s"}, {"weather/deep/", ""},
        {"weather/deep/d.png", "old d"}, {"weather/deep/e.png", "new e"}},
       {{"weather/", ""}, {"weather/s.png", "old s"}, {"weather/deep/", ""}}},
      {"a clock folder's files are replaced, its folders kept; any case of its name",
       {{"Clock/0.png", "old 0"}, {"Clock/1.png", "old 1"}, {"Clock/sub/x.png", "old x"}},
       {{"Clock/0.png", "new 0"}},
       {u"CLOCK"},
       {{"Clock/", ""}, {"Clock/0.png", "new 0"}, {"Clock/sub/", ""}, {"Clock/sub/x.png", "old x"}},
       {{"Clock/", ""}, {"Clock/0.png", "old 0"}, {"Clock/1.png", "old 1"}}},
      {"a clock folder the theme lacks stays without its files",
       {{"clock2/0.png", "old 0"}, {"clock2/sub/y.png", "old y"}},
       {{"a.png", "new a"}},
       {u"clock", u"clock2"},
       {{"a.png", "new a"}, {"clock2/", ""}, {"clock2/sub/", ""}, {"clock2/sub/y.png", "old y"}},
       {{"clock2/", ""}, {"clock2/0.png", "old 0"}}},
      {"an old folder where the theme has a file: the folder stays, the file is not placed",
       {{"weather/w.png", "old w"}},
       {{"weather", "new file"}, {"a.png", "new a"}},
       {u"clock"},
       {{"a.png", "new a"}, {"weather/", ""}, {"weather/w.png", "old w"}},
       {}},
      {"an old kept file where the theme has a folder: the file stays, the folder is not placed",
       {{"weather/x", "old x"}},
       {{"weather/x/y.png", "new y"}, {"weather/z.png", "new z"}},
       {u"clock"},
       {{"weather/", ""}, {"weather/x", "old x"}, {"weather/z.png", "new z"}},
       {{"weather/", ""}}},
      {"no skin folder: the staged one is put in place", {}, {{"a.png", "new a"}}, {u"clock"}, {{"a.png", "new a"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Skin());
    fs::remove_all(Staging());
    if (!c.old.empty()) Lay(Skin(), c.old);
    Lay(Staging() + "/gfx", c.staged);
    const Entries old = Read(Skin()), staged = Read(Staging() + "/gfx");
    SkinSwap swap = NewSwap(c.clockFolders);
    ASSERT_TRUE(SwapInSkin(&swap));
    EXPECT_EQ(Read(Skin()), c.skin);
    EXPECT_EQ(Read(Staging() + "/old"), c.aside);
    // The files left aside are listed for the deletion, each once, by their folder.
    Entries listed;
    for (const SkinSwap::AsideFiles& aside : swap.asideFiles)
      for (const std::u16string& name : aside.files) {
        std::string folder(aside.folder.begin() + swap.aside.size(), aside.folder.end());
        std::replace(folder.begin(), folder.end(), '\\', '/');
        listed[folder.empty() ? std::string(name.begin(), name.end())
                              : folder.substr(1) + "/" + std::string(name.begin(), name.end())] = "";
      }
    Entries asideFiles;
    for (const auto& [path, contents] : c.aside)
      if (path.back() != '/') asideFiles[path] = "";
    EXPECT_EQ(listed, asideFiles);
    EXPECT_FALSE(fs::exists(Staging() + "/gfx"));
    EXPECT_TRUE(UndoSkinSwap(&swap));
    EXPECT_EQ(Read(Skin()), old);
    EXPECT_EQ(Read(Staging() + "/gfx"), staged);
    EXPECT_FALSE(fs::exists(Staging() + "/old"));
    EXPECT_FALSE(fs::exists(Staging() + "/unplaced"));
  }
}

// The skin folder's own attributes, and a kept folder's, stay with the folder that takes its
// place.
TEST_F(SkinSwapTest, TheSkinFolderKeepsItsAttributes) {
  fs::remove_all(Skin());
  Lay(Skin(), {{"a.png", "old a"}, {"clock/0.png", "old 0"}});
  Lay(Staging() + "/gfx", {{"a.png", "new a"}, {"clock/0.png", "new 0"}});
  ASSERT_TRUE(SetFileAttributesW(u"\\Program Files\\Kelo\\gfx", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW(u"\\Program Files\\Kelo\\gfx\\clock", FILE_ATTRIBUTE_SYSTEM));
  SkinSwap swap = NewSwap({u"clock"});
  ASSERT_TRUE(SwapInSkin(&swap));
  EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Kelo\\gfx") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Kelo\\gfx\\clock") &
                (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(Read(Skin()), (Entries{{"a.png", "new a"}, {"clock/", ""}, {"clock/0.png", "new 0"}}));
}

// A skin folder that is a file cannot be swapped: nothing moves.
TEST_F(SkinSwapTest, ASkinFolderThatIsAFileIsLeftAndNothingMoves) {
  fs::remove_all(Skin());
  std::ofstream(Skin(), std::ios::binary) << "not a folder";
  Lay(Staging() + "/gfx", {{"a.png", "new a"}});
  SkinSwap swap = NewSwap({u"clock"});
  EXPECT_FALSE(SwapInSkin(&swap));
  EXPECT_TRUE(fs::is_regular_file(Skin()));
  EXPECT_EQ(Read(Staging() + "/gfx"), (Entries{{"a.png", "new a"}}));
  EXPECT_TRUE(swap.steps.empty());
}


// A swap cut short (the phone lost power) at each place it can stop. A program's start gives
// back a missing skin folder from the old skin set aside; the next load's start puts back
// what the old skin keeps into a swapped-in skin and empties the staging folder. The old
// skin: two files of its own, a kept folder with a folder inside, a clock folder; the theme
// brings its own a.png and clock/0.png.
TEST_F(SkinSwapTest, ASwapCutShortIsSettledByTheNextStartAndLoad) {
  const Entries old = {{"a.png", "old a"},
                       {"gone.png", "old gone"},
                       {"weather/w.png", "old w"},
                       {"weather/night/n.png", "old n"},
                       {"clock/0.png", "old 0"}};
  const Entries staged = {{"a.png", "new a"}, {"b.png", "new b"}, {"clock/0.png", "new 0"}};
  // The old skin as a tree (its folders too).
  Lay(Kelo() + "/expected", old);
  const Entries oldSkin = Read(Kelo() + "/expected");
  fs::remove_all(Kelo() + "/expected");
  // The swapped-in skin with every kept old entry back, as a whole swap leaves it.
  const Entries swapped = {{"a.png", "new a"},     {"b.png", "new b"},       {"clock/", ""},
                           {"clock/0.png", "new 0"}, {"weather/", ""},         {"weather/w.png", "old w"},
                           {"weather/night/", ""}, {"weather/night/n.png", "old n"}};
  struct Case {
    const char* what;
    Entries skin;                            // the skin folder as the swap left it
    std::map<std::string, Entries> staging;  // the staging folder's folders as it left them
    bool restoredAtStart;                    // a program's start gives the old skin back
    Entries after;                           // the skin folder after the next load's start
  };
  const Case cases[] = {
      {"before the first move", old, {{"gfx", staged}}, false, oldSkin},
      {"between the two moves", {}, {{"gfx", staged}, {"old", old}}, true, oldSkin},
      {"between the two moves, an earlier load's leftover in old",
       {},
       {{"gfx", staged}, {"old", {{"held.png", "stray"}}}, {"old2", old}},
       true,
       oldSkin},
      {"after the second move, nothing put back", staged, {{"old", old}}, false, swapped},
      {"half put back",
       {{"a.png", "new a"}, {"b.png", "new b"}, {"clock/0.png", "new 0"}, {"weather/w.png", "old w"}},
       {{"old",
         {{"a.png", "old a"}, {"gone.png", "old gone"}, {"weather/night/n.png", "old n"}, {"clock/0.png", "old 0"}}}},
       false,
       swapped},
      {"put back, the deletion half done",
       {{"a.png", "new a"},
        {"b.png", "new b"},
        {"clock/0.png", "new 0"},
        {"weather/w.png", "old w"},
        {"weather/night/n.png", "old n"}},
       {{"old", {{"gone.png", "old gone"}, {"clock/0.png", "old 0"}}}},
       false,
       swapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Skin());
    fs::remove_all(Staging());
    if (!c.skin.empty()) Lay(Skin(), c.skin);
    for (const auto& [folder, entries] : c.staging) Lay(Staging() + "/" + folder, entries);
    const Entries before = Read(Skin());
    EXPECT_EQ(RestoreSkinFolder(u"\\Program Files\\Kelo"), c.restoredAtStart);
    EXPECT_EQ(Read(Skin()), c.restoredAtStart ? oldSkin : before);
    Load(u"\\My Documents\\none.kelo");  // no archive: the load settles, empties its folder, stops
    EXPECT_EQ(Read(Skin()), c.after);
    EXPECT_FALSE(fs::exists(Staging()));
  }
}

}  // namespace
}  // namespace settings_tests
