// Device path resolution: case rules, separators, length limit, "..", host links, reserved
// names, and listings that follow changes made behind the cache's back.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/files/device_paths.h"
#include "platform/files/file_entries.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/text/utf.h"
#include "tests/support/file_tree_fixture.h"

namespace {

using PathsTest = FileTreeTest;

TEST_F(PathsTest, FindsExistingEntriesWhateverTheCaseAndGivesTheirHostSpelling) {
  WriteHost("Program Files/Kelo/gfx/BG.png", "png");
  platform::ResolvedPath r;
  ASSERT_EQ(platform::ResolveDevicePath(u"\\program files\\KELO\\Gfx\\bg.PNG", &r), 0u);
  EXPECT_TRUE(r.exists);
  EXPECT_FALSE(r.isDirectory);
  EXPECT_EQ(r.host, Host("Program Files/Kelo/gfx/BG.png"));
  EXPECT_EQ(r.name, u"BG.png");
  EXPECT_EQ(platform::HostPathOf(u"\\PROGRAM FILES\\kelo\\GFX"), Host("Program Files/Kelo/gfx"));
}

TEST_F(PathsTest, BothSeparatorsAndAMissingLeadingSeparatorNameTheSameEntry) {
  WriteHost("Program Files/Kelo/lang.ini", "x");
  const char16_t* spellings[] = {
      u"\\Program Files\\Kelo\\lang.ini", u"/Program Files/Kelo/lang.ini", u"Program Files\\Kelo\\lang.ini",
      u"\\\\Program Files\\\\Kelo\\lang.ini", u"\\Program Files\\.\\Kelo\\lang.ini",
      u"\\Program Files\\Kelo\\gfx\\..\\lang.ini", u"\\Program Files/Kelo\\lang.ini"};
  for (const char16_t* p : spellings) {
    platform::ResolvedPath r;
    ASSERT_EQ(platform::ResolveDevicePath(p, &r), 0u) << platform::Utf16ToUtf8(p);
    EXPECT_TRUE(r.exists) << platform::Utf16ToUtf8(p);
    EXPECT_EQ(r.host, Host("Program Files/Kelo/lang.ini")) << platform::Utf16ToUtf8(p);
  }
}

TEST_F(PathsTest, NewEntriesKeepTheSpellingTheyAreCreatedWith) {
  MakeHostDir("Data");
  HANDLE h = CreateFileW(u"\\data\\NewFile.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(HostNames("Data"), std::vector<std::string>{"NewFile.TXT"});
  // Opening it in another case finds the same file and makes no second one.
  h = CreateFileW(u"\\DATA\\newfile.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(h);
  EXPECT_EQ(HostNames("Data"), std::vector<std::string>{"NewFile.TXT"});
  ASSERT_TRUE(CreateDirectoryW(u"\\Data\\SubFolder", nullptr));
  EXPECT_EQ(HostNames("Data"), (std::vector<std::string>{"NewFile.TXT", "SubFolder"}));
}

TEST_F(PathsTest, HostNamesThatDifferOnlyByCaseResolveToTheFirstInUnitOrder) {
  WriteHost("abc", "lower");
  WriteHost("Abc", "mixed");
  WriteHost("ABC", "upper");
  for (const char16_t* p : {u"\\abc", u"\\ABC", u"\\aBc"}) EXPECT_EQ(platform::HostPathOf(p), Host("ABC"));
}

TEST_F(PathsTest, PathsOf260UnitsOrMoreFailWithoutBeingCut) {
  MakeHostDir("d");
  std::u16string fits = u"\\d\\" + std::u16string(259 - 3, u'x');
  ASSERT_EQ(fits.size(), 259u);
  platform::ResolvedPath r;
  EXPECT_EQ(platform::ResolveDevicePath(fits, &r), 0u);
  EXPECT_FALSE(r.exists);
  for (size_t length : {260u, 261u, 400u}) {
    std::u16string tooLong = u"\\d\\" + std::u16string(length - 3, u'x');
    EXPECT_EQ(platform::ResolveDevicePath(tooLong, &r), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(GetFileAttributesW(tooLong.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(CreateFileW(tooLong.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    WIN32_FIND_DATAW fd;
    EXPECT_EQ(FindFirstFileW(tooLong.c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_TRUE(platform::HostPathOf(tooLong).empty());
  }
  EXPECT_EQ(HostNames("d"), std::vector<std::string>{});  // nothing was made under a cut name
}

TEST_F(PathsTest, DotDotNeverLeavesTheRoot) {
  WriteHost("inside.txt", "in");
  // A file beside the tree, one level above its root.
  {
    std::ofstream f(root_ + "/secret.txt");
    f << "out";
  }
  for (const char16_t* p : {u"\\..\\secret.txt", u"..\\..\\secret.txt", u"\\a\\..\\..\\..\\secret.txt",
                            u"/../secret.txt"}) {
    EXPECT_EQ(GetFileAttributesW(p), INVALID_FILE_ATTRIBUTES) << platform::Utf16ToUtf8(p);
    std::string host = platform::HostPathOf(p);
    EXPECT_EQ(host, Host("secret.txt")) << "stays under the root";
  }
  EXPECT_NE(GetFileAttributesW(u"\\..\\..\\inside.txt"), INVALID_FILE_ATTRIBUTES);
  platform::ResolvedPath r;
  ASSERT_EQ(platform::ResolveDevicePath(u"\\..", &r), 0u);
  EXPECT_TRUE(r.isRoot);
  EXPECT_EQ(r.host, fs_);
}

TEST_F(PathsTest, HostSymbolicLinksAreNeitherFollowedNorSeen) {
  std::string outside = root_ + "/outside";
  mkdir(outside.c_str(), 0777);
  {
    std::ofstream f(outside + "/target.txt");
    f << "target";
  }
  ASSERT_EQ(symlink(outside.c_str(), Host("linkdir").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/target.txt").c_str(), Host("linkfile").c_str()), 0);
  WriteHost("real.txt", "r");

  EXPECT_EQ(GetFileAttributesW(u"\\linkdir"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(u"\\linkdir\\target.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(CreateFileW(u"\\linkfile", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Creating under the link's name neither writes through it nor replaces it.
  EXPECT_EQ(CreateFileW(u"\\linkfile", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  std::ifstream t(outside + "/target.txt");
  std::string content;
  t >> content;
  EXPECT_EQ(content, "target");

  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<std::u16string> names{fd.cFileName};
  while (FindNextFileW(h, &fd)) names.push_back(fd.cFileName);
  FindClose(h);
  EXPECT_EQ(names, std::vector<std::u16string>{u"real.txt"});
}

TEST_F(PathsTest, NamesWithCharactersNoDeviceNameHoldsAreInvalid) {
  for (const char16_t* p : {u"\\a:b", u"\\a<b", u"\\a>b", u"\\a|b", u"\\a\"b", u"\\a*b\\c", u"\\x?", u"\\tab\tname"}) {
    platform::ResolvedPath r;
    EXPECT_EQ(platform::ResolveDevicePath(p, &r), static_cast<DWORD>(ERROR_INVALID_NAME)) << platform::Utf16ToUtf8(p);
  }
  EXPECT_EQ(CreateFileW(u"\\bad*.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  const char16_t lone[] = {u'\\', u'a', 0xD800, u'b', 0};
  platform::ResolvedPath r;
  EXPECT_EQ(platform::ResolveDevicePath(lone, &r), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(PathsTest, EmptyPathsAndMissingTreesAreNotFound) {
  platform::ResolvedPath r;
  EXPECT_EQ(platform::ResolveDevicePath(u"", &r), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(u"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(u"\\nofolder\\file"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesW(u"\\nofile"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  WriteHost("file", "f");
  EXPECT_EQ(GetFileAttributesW(u"\\file\\below"), INVALID_FILE_ATTRIBUTES);  // a file is no folder
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A tree root that does not exist holds nothing, not even "\".
  EXPECT_EQ(platform::ResolveDevicePathIn(root_ + "/nothing-here", u"\\", &r), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(platform::ResolveDevicePathIn("", u"\\x", &r), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(PathsTest, AttributeTablesAreNeverFoundOrMade) {
  WriteHost("d/.kelo-attrs", "kelo-attrs 1\n2 - x\n");
  for (const char16_t* p : {u"\\d\\.kelo-attrs", u"\\d\\.KELO-ATTRS", u"\\d\\.kelo-attrs.new.1"}) {
    EXPECT_EQ(GetFileAttributesW(p), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CreateFileW(p, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CreateFileW(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileW(p));
    EXPECT_TRUE(platform::HostPathOf(p).empty());
  }
  EXPECT_EQ(GetFileAttributesW(u"\\.kelo-attrs\\x"), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(CreateDirectoryW(u"\\.kelo-attrs", nullptr));
  EXPECT_EQ(ReadHost("d/.kelo-attrs"), "kelo-attrs 1\n2 - x\n");
}

// A host name is a table's exactly when its device name is, however its first units are
// spelled: in any case, and with a unit outside ASCII that folds to one of the table's.
TEST(AttributeTableNames, AHostNameIsATablesExactlyWhenItsDeviceNameIs) {
  const struct {
    const char* hostName;
    bool table;
  } cases[] = {
      {".kelo-attrs", true},          {".KELO-Attrs", true},    {".kelo-attrs.new.1", true},
      {".kelo-attrs\xC3\xA9", true},  {".\xE2\x84\xAA" "elo-attrs", true},  // KELVIN SIGN folds to "k"
      {".kelo-attr", false},          {"x.kelo-attrs", false},  {".kelo-attr\xC5\x9B", false},
      {".kelo_attrs", false},         {".\xFF" "kelo-attrs", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsAttributeTableHostName(c.hostName), c.table) << c.hostName;
    EXPECT_EQ(platform::IsAttributeTableName(platform::Utf8ToUtf16(c.hostName)), c.table) << c.hostName;
  }
}

TEST_F(PathsTest, ListingsFollowChangesMadeBehindTheirBack) {
  MakeHostDir("A/B");
  WriteHost("A/B/old.txt", "old");
  EXPECT_NE(GetFileAttributesW(u"\\a\\b\\old.txt"), INVALID_FILE_ATTRIBUTES);  // listings now cached
  EXPECT_EQ(GetFileAttributesW(u"\\a\\b\\new.txt"), INVALID_FILE_ATTRIBUTES);
  WriteHost("A/B/new.txt", "new");
  EXPECT_NE(GetFileAttributesW(u"\\a\\b\\new.txt"), INVALID_FILE_ATTRIBUTES);
  // A folder moved away and a new one of the old name: nothing of the old one may show.
  ASSERT_EQ(rename(Host("A").c_str(), Host("C").c_str()), 0);
  MakeHostDir("A/B");
  EXPECT_EQ(GetFileAttributesW(u"\\a\\b\\old.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(u"\\c\\b\\old.txt"), INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(unlink(Host("C/B/old.txt").c_str()), 0);
  EXPECT_EQ(GetFileAttributesW(u"\\c\\b\\old.txt"), INVALID_FILE_ATTRIBUTES);
  // A file replaced by a folder of the same name.
  ASSERT_EQ(unlink(Host("C/B/new.txt").c_str()), 0);
  MakeHostDir("C/B/new.txt");
  EXPECT_EQ(GetFileAttributesW(u"\\c\\b\\new.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// More changes than one read of the change queue holds (long names, so a few hundred fill
// it): the listing takes them all, the last one made included.
TEST_F(PathsTest, ListingsFollowMoreChangesThanOneReadHolds) {
  MakeHostDir("many");
  EXPECT_EQ(GetFileAttributesW(u"\\many\\none"), INVALID_FILE_ATTRIBUTES);  // listed and watched
  const std::string pad(200, 'x');
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) WriteHost("many/" + pad + std::to_string(i), "");
  for (int i : {0, kFiles / 2, kFiles - 1}) {
    const std::string name = "\\many\\" + pad + std::to_string(i);
    EXPECT_NE(GetFileAttributesW(platform::Utf8ToUtf16(name).c_str()), INVALID_FILE_ATTRIBUTES) << i;
  }
  for (int i = 0; i < kFiles; ++i) ASSERT_EQ(unlink(Host("many/" + pad + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(GetFileAttributesW(platform::Utf8ToUtf16("\\many\\" + pad + std::to_string(kFiles - 1)).c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// A listing a lookup holds stays as it was read while the folder changes; the next lookup
// sees the change, and so do the lookups after the held one is let go.
TEST_F(PathsTest, AHeldListingStaysAsReadWhileTheFolderChanges) {
  MakeHostDir("held");
  WriteHost("held/a.txt", "a");
  uint32_t err = 0;
  std::shared_ptr<const platform::DirListing> held = platform::ListHostFolder(Host("held"), &err);
  ASSERT_TRUE(held);
  WriteHost("held/b.txt", "b");
  std::shared_ptr<const platform::DirListing> next = platform::ListHostFolder(Host("held"), &err);
  ASSERT_TRUE(next);
  EXPECT_NE(platform::FindEntryNoCase(*next, u"b.txt"), nullptr);
  EXPECT_EQ(platform::FindEntryNoCase(*held, u"b.txt"), nullptr);
  EXPECT_EQ(held->entries.size(), 1u);
  held.reset();
  next.reset();
  ASSERT_EQ(unlink(Host("held/a.txt").c_str()), 0);
  WriteHost("held/c.txt", "c");
  std::shared_ptr<const platform::DirListing> last = platform::ListHostFolder(Host("held"), &err);
  ASSERT_TRUE(last);
  std::vector<std::u16string> names;
  for (const auto& e : last->entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"b.txt", u"c.txt"}));
}

// What the listings say a device path is, "file", "folder" or "none", as resolving it
// sees it (the entry itself is not looked at).
std::string ListedAs(std::u16string_view path) {
  platform::ResolvedPath r;
  if (platform::ResolveDevicePath(path, &r) != 0) return "unresolved";
  return !r.exists ? "none" : r.isDirectory ? "folder" : "file";
}

// A file this process makes is listed from the note taken when it was made; a host change
// that replaces it before the next lookup is listed as what replaced it, and so is one that
// replaces it after the make was taken in.
TEST_F(PathsTest, AJustMadeFileReplacedBehindTheCachesBackIsListedAsWhatReplacedIt) {
  MakeHostDir("made");
  WriteHost("target.txt", "t");
  const struct {
    const char* what;
    int (*replace)(const std::string& host, const std::string& target);
    const char* listed;
  } cases[] = {
      {"a folder", [](const std::string& host, const std::string&) { return mkdir(host.c_str(), 0777); }, "folder"},
      {"a symbolic link",
       [](const std::string& host, const std::string& target) { return symlink(target.c_str(), host.c_str()); },
       "none"},
      {"a pipe", [](const std::string& host, const std::string&) { return mkfifo(host.c_str(), 0666); }, "none"},
      {"a hard link to a file",
       [](const std::string& host, const std::string& target) { return link(target.c_str(), host.c_str()); },
       "file"},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (bool takenInFirst : {false, true}) {
      const std::string name = "x" + std::to_string(n++);
      const std::u16string path = u"\\made\\" + platform::Utf8ToUtf16(name);
      HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.what;
      CloseHandle(h);
      if (takenInFirst) {
        EXPECT_EQ(ListedAs(path), "file") << c.what;
      }
      ASSERT_EQ(unlink(Host("made/" + name).c_str()), 0) << c.what;
      ASSERT_EQ(c.replace(Host("made/" + name), Host("target.txt")), 0) << c.what;
      EXPECT_EQ(ListedAs(path), c.listed) << c.what << (takenInFirst ? ", after the make was taken in" : "");
    }
  }
  // Folders made here and replaced by a pipe or a file.
  ASSERT_TRUE(CreateDirectoryW(u"\\made\\d", nullptr));
  ASSERT_EQ(rmdir(Host("made/d").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("made/d").c_str(), 0666), 0);
  EXPECT_EQ(ListedAs(u"\\made\\d"), "none");
  ASSERT_TRUE(CreateDirectoryW(u"\\made\\e", nullptr));
  ASSERT_EQ(rmdir(Host("made/e").c_str()), 0);
  WriteHost("made/e", "e");
  EXPECT_EQ(ListedAs(u"\\made\\e"), "file");
}

// Many entries added behind the cache's back at once, of every kind, with some gone: the
// folder's listing (read again rather than looked at entry by entry) says what each is.
TEST_F(PathsTest, AFolderThatGainedManyEntriesAtOnceIsListedAsItIs) {
  MakeHostDir("burst");
  WriteHost("burst/kept.txt", "k");
  WriteHost("burst/gone.txt", "g");
  MakeHostDir("burst/old");
  EXPECT_EQ(ListedAs(u"\\burst\\kept.txt"), "file");  // listed and watched
  for (int i = 0; i < 40; ++i) WriteHost("burst/f" + std::to_string(i) + ".png", "x");
  for (int i = 0; i < 3; ++i) MakeHostDir("burst/d" + std::to_string(i));
  ASSERT_EQ(symlink("kept.txt", Host("burst/link.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(Host("burst/pipe").c_str(), 0600), 0);
  ASSERT_EQ(unlink(Host("burst/gone.txt").c_str()), 0);
  ASSERT_EQ(rmdir(Host("burst/old").c_str()), 0);
  WriteHost("burst/old", "now a file");
  EXPECT_EQ(ListedAs(u"\\burst\\f0.png"), "file");
  EXPECT_EQ(ListedAs(u"\\burst\\F39.PNG"), "file");
  EXPECT_EQ(ListedAs(u"\\burst\\d2"), "folder");
  EXPECT_EQ(ListedAs(u"\\burst\\old"), "file");
  for (const char16_t* none : {u"\\burst\\gone.txt", u"\\burst\\link.txt", u"\\burst\\pipe"})
    EXPECT_EQ(ListedAs(none), "none") << platform::Utf16ToUtf8(none);
  uint32_t err = 0;
  std::shared_ptr<const platform::DirListing> listing = platform::ListHostFolder(Host("burst"), &err);
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->entries.size(), 40u + 3u + 2u);  // the new files and folders, kept.txt and old
  // Changes after it are followed as before.
  WriteHost("burst/later.txt", "l");
  EXPECT_EQ(ListedAs(u"\\burst\\later.txt"), "file");
}

// A note of a made file taken after the folder's changes were taken in (the make's own
// among them) is not kept: a later entry of that name made by another process is listed as
// what it is.
TEST_F(PathsTest, ANoteTakenAfterTheFoldersChangesWereTakenInIsNotTrusted) {
  MakeHostDir("late");
  WriteHost("target.txt", "t");
  for (const std::string name : {"link", "pipe"}) {
    const std::u16string path = u"\\late\\" + platform::Utf8ToUtf16(name);
    platform::ResolvedPath r;
    ASSERT_EQ(platform::ResolveDevicePath(path, &r), 0u);
    ASSERT_FALSE(r.exists);
    int fd = open(r.host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(ListedAs(path), "file") << name;
    ASSERT_EQ(unlink(r.host.c_str()), 0);
    EXPECT_EQ(ListedAs(path), "none") << name;
    platform::NoteMadeFile(r.hostFolder, r.hostName, r.listedAt);
    ASSERT_EQ(name == "link" ? symlink(Host("target.txt").c_str(), r.host.c_str()) : mkfifo(r.host.c_str(), 0666), 0);
    EXPECT_EQ(ListedAs(path), "none") << name;
  }
}

// An anchored folder is where paths that spell its names exactly start: of two host names
// that differ only by case they find the one spelled, where a lookup from the root finds
// the first in unit order. It is taken only when it is a plain host folder under the root.
TEST_F(PathsTest, AnAnchoredFolderIsTakenAsSpelledAndOnlyWhenItIsAPlainFolder) {
  WriteHost("Top/mid/f.txt", "upper");
  WriteHost("top/mid/f.txt", "lower");
  ASSERT_TRUE(platform::AnchorHostFolder(fs_, Host("top/mid")));
  platform::ResolvedPath r;
  ASSERT_EQ(platform::ResolveDevicePath(u"\\top\\mid\\f.txt", &r), 0u);
  EXPECT_EQ(r.host, Host("top/mid/f.txt"));
  ASSERT_EQ(platform::ResolveDevicePath(u"/top/mid/F.TXT", &r), 0u);  // below it, case is the device's again
  EXPECT_EQ(r.host, Host("top/mid/f.txt"));
  for (const char16_t* other : {u"\\TOP\\mid\\f.txt", u"\\top\\Mid\\f.txt"}) {
    ASSERT_EQ(platform::ResolveDevicePath(other, &r), 0u);
    EXPECT_EQ(r.host, Host("Top/mid/f.txt")) << platform::Utf16ToUtf8(other);
  }
  // Changes in it are seen as anywhere else.
  HANDLE h = CreateFileW(u"\\top\\mid\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ListedAs(u"\\top\\mid\\new.txt"), "file");
  EXPECT_EQ(HostNames("top/mid"), (std::vector<std::string>{"f.txt", "new.txt"}));
  WriteHost("top/mid/host.txt", "h");
  EXPECT_EQ(ListedAs(u"\\top\\mid\\host.txt"), "file");

  WriteHost("plain/file", "f");
  MakeHostDir("plain/.kelo-attrs");
  ASSERT_EQ(symlink(Host("top").c_str(), Host("link").c_str()), 0);
  MakeHostDir("../fsx/d");
  for (const std::string& refused : {Host("link/mid"), Host("plain/file"), Host("plain/missing"),
                                     Host("plain/.kelo-attrs"), root_ + "/fsx/d", root_, fs_}) {
    EXPECT_FALSE(platform::AnchorHostFolder(fs_, refused)) << refused;
  }
  EXPECT_EQ(ListedAs(u"\\link\\mid\\f.txt"), "unresolved");
}

TEST_F(PathsTest, ThreadsSeeTheirOwnChangesAtOnce) {
  MakeHostDir("shared");
  constexpr int kThreads = 4, kFiles = 50;
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &misses] {
      for (int i = 0; i < kFiles; ++i) {
        std::u16string path = u"\\shared\\f" + platform::Utf8ToUtf16(std::to_string(t) + "_" + std::to_string(i));
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
          ++misses;
          continue;
        }
        CloseHandle(h);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) ++misses;
        if (!DeleteFileW(path.c_str())) ++misses;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) ++misses;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(misses.load(), 0);
  EXPECT_TRUE(HostNames("shared").empty());
}

TEST_F(PathsTest, CanonicalPathsFoldCaseAndSeparators) {
  EXPECT_EQ(platform::CanonicalDevicePath(u"My Documents/My Pictures\\..\\X.JPG"), u"\\my documents\\x.jpg");
  EXPECT_EQ(platform::CanonicalDevicePath(u"\\"), u"\\");
  EXPECT_EQ(platform::CanonicalDevicePath(u"\\a:b"), u"");
}

}  // namespace
