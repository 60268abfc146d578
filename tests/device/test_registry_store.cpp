// The device's registry store: names and case, exact bytes, listings, deleting with
// sub-keys, the change hook, the text file and its atomic rewrite, damaged files.
#include "device/registry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/registry_store.h"
#include "platform/kernel/errors.h"
#include "wire/values.h"

namespace fs = std::filesystem;
using device::RegChange;
using device::RegChangeKind;
using device::RegistryStore;
using device::RegValue;

namespace {

constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr wire::RegistryRoot HKLM = wire::RegistryRoot::LocalMachine;

// Every test gets a new folder, and the registry file in it does not exist until the test or the
// store writes it.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/kelo-regstore-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/registry.reg";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the whole text is on disk before a
  // store loads it.
  void WriteFile(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The inode number identifies the file itself, not its name. It changes when a new file is
  // renamed over the old one and stays when nothing is written. The result 0 means that the file
  // is not there.
  ino_t Inode() {
    struct stat st {};
    return stat(file_.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  std::string dir_;
  std::string file_;
};

// Taking int lets the tests mix character and number literals without casts. Each one is cut to
// its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

// A missing file is a normal first start, so Load succeeds. Both roots can be listed at once and
// are empty.
TEST_F(RegistryStoreTest, MissingFileIsAnEmptyRegistry) {
  RegistryStore store(file_);
  std::string error;
  EXPECT_TRUE(store.Load(&error)) << error;
  std::u16string name;
  EXPECT_EQ(store.EnumKey(HKCU, u"", 0, &name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(store.EnumKey(HKLM, u"", 0, &name), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryStoreTest, CreateMakesIntermediateKeysAndReportsDisposition) {
  RegistryStore store(file_);
  uint32_t disposition = 0;
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra\\Kelo", &disposition), ERROR_SUCCESS);
  // Disposition 1 means that the key was created and 2 that it existed already. It speaks only of
  // the last name in the path: Exceptions below gives 1 although all its parents were there.
  EXPECT_EQ(disposition, 1u);
  EXPECT_EQ(store.OpenKey(HKCU, u"Software"), ERROR_SUCCESS);
  EXPECT_EQ(store.OpenKey(HKCU, u"Software\\Dovra"), ERROR_SUCCESS);
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra\\Kelo", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, 2u);
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra\\Kelo\\Exceptions", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, 1u);
  // The roots are separate.
  EXPECT_EQ(store.OpenKey(HKLM, u"Software"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirFirstCase) {
  RegistryStore store(file_);
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra", nullptr), ERROR_SUCCESS);
  uint32_t disposition = 0;
  // The first two names match existing keys in another case, so only Kelo is new. It goes under
  // the existing keys, which keep the spelling they were created with.
  ASSERT_EQ(store.CreateKey(HKCU, u"SOFTWARE\\dovra\\Kelo", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, 1u);
  EXPECT_EQ(store.OpenKey(HKCU, u"software\\DOVRA\\kElO"), ERROR_SUCCESS);
  std::u16string name;
  ASSERT_EQ(store.EnumKey(HKCU, u"", 0, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Software");
  ASSERT_EQ(store.EnumKey(HKCU, u"software", 0, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Dovra");

  ASSERT_EQ(store.SetValue(HKCU, u"Software\\Dovra\\Kelo", u"DebugOn", 3, Bytes({1})), ERROR_SUCCESS);
  // This reaches the value set just before: the data is replaced, but the name stays DebugOn.
  ASSERT_EQ(store.SetValue(HKCU, u"software\\dovra\\kelo", u"DEBUGON", 3, Bytes({0})), ERROR_SUCCESS);
  RegValue v;
  ASSERT_EQ(store.QueryValue(HKCU, u"SOFTWARE\\DOVRA\\KELO", u"debugon", &v), ERROR_SUCCESS);
  EXPECT_EQ(v.name, u"DebugOn");
  EXPECT_EQ(v.data, Bytes({0}));
  // Non-ASCII names fold too.
  ASSERT_EQ(store.SetValue(HKCU, u"Software", u"\u00C9t\u00C9", 4, Bytes({1, 0, 0, 0})), ERROR_SUCCESS);
  // The value was stored with U+00C9 and is looked up with U+00E9, so folding must reach beyond A
  // to Z.
  EXPECT_EQ(store.QueryValue(HKCU, u"Software", u"\u00E9t\u00E9", &v), ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, TrailingBackslashIsIgnoredAndEmptyComponentsAreRejected) {
  RegistryStore store(file_);
  uint32_t disposition = 0;
  ASSERT_EQ(store.CreateKey(HKCU, u"ControlPanel\\Owner\\", &disposition), ERROR_SUCCESS);
  EXPECT_EQ(store.OpenKey(HKCU, u"ControlPanel\\Owner"), ERROR_SUCCESS);
  EXPECT_EQ(store.OpenKey(HKCU, u"ControlPanel\\Owner\\"), ERROR_SUCCESS);
  ASSERT_EQ(store.SetValue(HKCU, u"ControlPanel\\Owner\\", u"Name", 1, {}), ERROR_SUCCESS);
  // A null output asks only whether the value exists.
  EXPECT_EQ(store.QueryValue(HKCU, u"ControlPanel\\Owner", u"Name", nullptr), ERROR_SUCCESS);
  std::u16string name;
  ASSERT_EQ(store.EnumKey(HKCU, u"ControlPanel", 0, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Owner");

  // A leading backslash makes the first name empty and a doubled one makes a middle name empty.
  // Both are refused, unlike the single backslash at the end.
  for (const char16_t* bad : {u"\\ControlPanel", u"ControlPanel\\\\Owner"}) {
    EXPECT_EQ(store.OpenKey(HKCU, bad), ERROR_INVALID_NAME);
    EXPECT_EQ(store.CreateKey(HKCU, bad, &disposition), ERROR_INVALID_NAME);
  }
}

TEST_F(RegistryStoreTest, BadKeyNamesRootsAndSizesAreRefused) {
  RegistryStore store(file_);
  // Key names with control characters are refused outright, while value names may hold a line
  // break, which the file carries as an escape.
  EXPECT_EQ(store.CreateKey(HKCU, u"A\nB", nullptr), ERROR_INVALID_NAME);
  // A lone half of a surrogate pair is not valid text in a key name. The A before it is valid,
  // which lets the check below show that the path is judged as a whole before any key is made.
  EXPECT_EQ(store.CreateKey(HKCU, std::u16string(u"A\\") + u'\xD800', nullptr), ERROR_INVALID_NAME);
  // The limit for one key name is 255 units: 256 is refused and 255 accepted.
  EXPECT_EQ(store.CreateKey(HKCU, std::u16string(256, u'k'), nullptr), ERROR_INVALID_NAME);
  EXPECT_EQ(store.CreateKey(HKCU, std::u16string(255, u'k'), nullptr), ERROR_SUCCESS);
  EXPECT_EQ(store.OpenKey(HKCU, u"A"), ERROR_FILE_NOT_FOUND);  // nothing of a refused path was made

  // Roots that are neither, as a peer may send them.
  EXPECT_EQ(store.OpenKey(static_cast<wire::RegistryRoot>(7), u""), ERROR_INVALID_HANDLE);
  EXPECT_EQ(store.CreateKey(static_cast<wire::RegistryRoot>(0), u"A", nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(store.SetValue(static_cast<wire::RegistryRoot>(3), u"", u"x", 4, {}), ERROR_INVALID_HANDLE);

  // The size limit is inclusive. Exactly kMaxValueBytes are stored, and one byte more is an
  // invalid parameter.
  EXPECT_EQ(store.SetValue(HKCU, u"", u"big", 3, std::vector<uint8_t>(RegistryStore::kMaxValueBytes + 1)),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(store.SetValue(HKCU, u"", u"big", 3, std::vector<uint8_t>(RegistryStore::kMaxValueBytes)),
            ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, MissingKeysAndValues) {
  RegistryStore store(file_);
  ASSERT_EQ(store.CreateKey(HKCU, u"A", nullptr), ERROR_SUCCESS);
  RegValue v;
  std::u16string name;
  EXPECT_EQ(store.OpenKey(HKCU, u"B"), ERROR_FILE_NOT_FOUND);
  // The key exists and only the value is missing, so this is "not found". The calls further down
  // meet a missing key and give ERROR_KEY_DELETED, which lets a caller tell the two apart.
  EXPECT_EQ(store.QueryValue(HKCU, u"A", u"x", &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.DeleteValue(HKCU, u"A", u"x"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.DeleteKey(HKCU, u"B"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.DeleteKey(HKCU, u"A\\B"), ERROR_FILE_NOT_FOUND);
  // The empty path is the root itself, which cannot be deleted.
  EXPECT_EQ(store.DeleteKey(HKCU, u""), ERROR_ACCESS_DENIED);
  // Inside a key that is not there (the key of an open handle was deleted).
  EXPECT_EQ(store.QueryValue(HKCU, u"B", u"x", &v), ERROR_KEY_DELETED);
  EXPECT_EQ(store.SetValue(HKCU, u"B", u"x", 4, Bytes({0, 0, 0, 0})), ERROR_KEY_DELETED);
  EXPECT_EQ(store.DeleteValue(HKCU, u"B", u"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(store.EnumKey(HKCU, u"B", 0, &name), ERROR_KEY_DELETED);
  EXPECT_EQ(store.EnumValue(HKCU, u"B", 0, &v), ERROR_KEY_DELETED);
  EXPECT_EQ(store.OpenKey(HKCU, u"B"), ERROR_FILE_NOT_FOUND);  // SetValue made no key
}

struct ExactCase {
  const char* what;
  uint32_t type;
  std::vector<uint8_t> data;
};

TEST_F(RegistryStoreTest, TypesAndBytesAreKeptExactlyAcrossAReload) {
  // Type and bytes are independent: a dword may have two bytes, a string an odd number or none,
  // and the type may be any 32-bit number. The store must not pad, cut or add a terminator to make
  // them fit.
  const std::vector<ExactCase> cases = {
      {"sz with terminator", 1, Bytes({'a', 0, 'b', 0, 0, 0})},
      {"sz without terminator", 1, Bytes({'a', 0, 'b', 0})},
      {"sz of 0 bytes", 1, {}},
      {"sz of odd size", 1, Bytes({'a', 0, 'b'})},
      {"one-byte switch", 3, Bytes({1})},
      {"binary of 0 bytes", 3, {}},
      {"dword", 4, Bytes({0x2A, 0, 0, 0})},
      {"dword of 2 bytes", 4, Bytes({1, 2})},
      {"multi_sz", 7, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
      {"none", 0, Bytes({9})},
      {"a type without a name", 11, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {"a large type number", 0xFFFFFFFFu, Bytes({0xFF})},
  };
  {
    // The first store ends with this block, so the second can know the values only from the file.
    RegistryStore store(file_);
    ASSERT_EQ(store.CreateKey(HKLM, u"System\\State\\Phone", nullptr), ERROR_SUCCESS);
    // The index gives each case its own value name, from "va" for the first to "vl" for the
    // twelfth.
    for (size_t i = 0; i < cases.size(); ++i)
      ASSERT_EQ(store.SetValue(HKLM, u"System\\State\\Phone", u"v" + std::u16string(1, u'a' + i), cases[i].type,
                               cases[i].data),
                ERROR_SUCCESS)
          << cases[i].what;
  }
  RegistryStore reloaded(file_);
  std::string error;
  ASSERT_TRUE(reloaded.Load(&error)) << error;
  for (size_t i = 0; i < cases.size(); ++i) {
    RegValue v;
    ASSERT_EQ(reloaded.QueryValue(HKLM, u"system\\state\\phone", u"v" + std::u16string(1, u'a' + i), &v),
              ERROR_SUCCESS)
        << cases[i].what;
    EXPECT_EQ(v.type, cases[i].type) << cases[i].what;
    EXPECT_EQ(v.data, cases[i].data) << cases[i].what;
  }
}

TEST_F(RegistryStoreTest, NamesThatNeedEscapingSurviveTheFile) {
  // These names collide with the syntax of a value line: quotes, backslashes, line breaks, text
  // that looks like an escape and text that looks like a whole value. The lone surrogate has no
  // valid UTF-8 form, so it too depends on an escape.
  const std::vector<std::u16string> valueNames = {
      u"",  // the default value
      u"with \"quotes\"",
      u"back\\slash\\",
      u"line\nbreak\ttab\r",
      std::u16string(u"lone ") + u'\xDC00' + u" surrogate",
      u"caf\u00E9 \u65E5\u672C \U0001F600",
      u"\\u0041 is not an escape here",
      u"=\"x\"=sz:00",
  };
  // A closing bracket and a blank at the end of a name also occur in the syntax around a section
  // line. Here they belong to the names and must come back unchanged.
  const std::u16string key = u"Software\\Key with spaces\\[brackets]]\\\u00DCml\u00E4ut\\ trailing space ";
  {
    RegistryStore store(file_);
    ASSERT_EQ(store.CreateKey(HKCU, key, nullptr), ERROR_SUCCESS);
    // The data byte is the index of the name, so two names that were mixed up or merged would show
    // as wrong data.
    for (size_t i = 0; i < valueNames.size(); ++i)
      ASSERT_EQ(store.SetValue(HKCU, key, valueNames[i], 3, Bytes({static_cast<int>(i)})), ERROR_SUCCESS);
  }
  RegistryStore reloaded(file_);
  std::string error;
  ASSERT_TRUE(reloaded.Load(&error)) << error;
  for (size_t i = 0; i < valueNames.size(); ++i) {
    RegValue v;
    ASSERT_EQ(reloaded.QueryValue(HKCU, key, valueNames[i], &v), ERROR_SUCCESS) << i;
    EXPECT_EQ(v.name, valueNames[i]);
    EXPECT_EQ(v.data, Bytes({static_cast<int>(i)}));
  }
  uint32_t count = 0;
  RegValue v;
  while (reloaded.EnumValue(HKCU, key, count, &v) == ERROR_SUCCESS) ++count;
  // An equal count shows that no name was split into an extra value while the file was read.
  EXPECT_EQ(count, valueNames.size());
  std::u16string name;
  // The two umlauts have their case swapped against the stored name, so folding is tested on a
  // reloaded key as well.
  ASSERT_EQ(reloaded.EnumKey(HKCU, u"Software\\Key with spaces\\[brackets]]\\\u00FCml\u00C4ut", 0, &name),
            ERROR_SUCCESS);
  EXPECT_EQ(name, u" trailing space ");
}

TEST_F(RegistryStoreTest, ListingsAreInCaseInsensitiveNameOrder) {
  RegistryStore store(file_);
  // The keys are made out of order and in mixed case, so neither creation order nor a plain
  // comparison of characters would give the expected list.
  for (const char16_t* k : {u"gamma", u"Beta", u"ALPHA2", u"alpha", u"_under", u"Zeta", u"delta"})
    ASSERT_EQ(store.CreateKey(HKCU, std::u16string(u"K\\") + k, nullptr), ERROR_SUCCESS);
  for (const char16_t* n : {u"b", u"A", u"c", u"", u"aa"})
    ASSERT_EQ(store.SetValue(HKCU, u"K", n, 4, Bytes({0, 0, 0, 0})), ERROR_SUCCESS);

  std::vector<std::u16string> keys;
  std::u16string name;
  uint32_t err;
  // The error code is kept outside the loop to show that the listing ended because the items ran
  // out and not for another reason.
  for (uint32_t i = 0; (err = store.EnumKey(HKCU, u"K", i, &name)) == ERROR_SUCCESS; ++i) keys.push_back(name);
  EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
  // Letters fold to lower case (0x61 and up), so '_' (0x5F) comes before them.
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"_under", u"alpha", u"ALPHA2", u"Beta", u"delta", u"gamma", u"Zeta"}));

  std::vector<std::u16string> values;
  RegValue v;
  for (uint32_t i = 0; (err = store.EnumValue(HKCU, u"K", i, &v)) == ERROR_SUCCESS; ++i) values.push_back(v.name);
  EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
  // The default value has an empty name and so comes first. A name that begins another one comes
  // before it, as "A" before "aa".
  EXPECT_EQ(values, (std::vector<std::u16string>{u"", u"A", u"aa", u"b", u"c"}));
  // An index far beyond the end gives the same code as the first one past it.
  EXPECT_EQ(store.EnumValue(HKCU, u"K", 99, &v), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryStoreTest, DeletingAKeyTakesItsSubKeysAndReportsEachChange) {
  RegistryStore store(file_);
  ASSERT_EQ(store.CreateKey(HKCU, u"A\\B\\C", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(store.CreateKey(HKCU, u"A\\D", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(store.CreateKey(HKCU, u"Keep", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(store.SetValue(HKCU, u"A", u"top", 4, Bytes({1, 0, 0, 0})), ERROR_SUCCESS);
  ASSERT_EQ(store.SetValue(HKCU, u"A\\B\\C", u"deep", 1, Bytes({'x', 0})), ERROR_SUCCESS);

  std::vector<RegChange> seen;
  // The hook is set after the keys are made, so it sees only the changes of the deletion. It
  // copies each change, so the records can be read after the call.
  store.SetChangeHook([&seen](const RegChange& c) { seen.push_back(c); });
  // The call says "a\", but the changes below must report the stored spelling "A".
  ASSERT_EQ(store.DeleteKey(HKCU, u"a\\"), ERROR_SUCCESS);
  for (const char16_t* gone : {u"A", u"A\\B", u"A\\B\\C", u"A\\D"}) EXPECT_EQ(store.OpenKey(HKCU, gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.OpenKey(HKCU, u"Keep"), ERROR_SUCCESS);

  // Deepest first: a key's values, then the key.
  std::vector<std::pair<RegChangeKind, std::u16string>> got;
  // Path and value name are joined with a bar to compare them as one text. A change to a key has
  // no value name, so nothing follows its bar.
  for (const auto& c : seen) got.push_back({c.kind, c.keyPath + u"|" + c.valueName});
  // Sub-keys go in name order, each with its whole branch: C, then B, then D, and A last. A
  // listener therefore hears of a key's deletion only after everything inside it is gone.
  std::vector<std::pair<RegChangeKind, std::u16string>> want = {
      {RegChangeKind::ValueDeleted, u"A\\B\\C|deep"}, {RegChangeKind::KeyDeleted, u"A\\B\\C|"},
      {RegChangeKind::KeyDeleted, u"A\\B|"},          {RegChangeKind::KeyDeleted, u"A\\D|"},
      {RegChangeKind::ValueDeleted, u"A|top"},        {RegChangeKind::KeyDeleted, u"A|"},
  };
  EXPECT_EQ(got, want);
  // The report of a deletion still carries the old data in `before`, and `after` is empty. This
  // check must stop the test, as the next line reads through the optional.
  ASSERT_TRUE(seen[0].before.has_value());
  EXPECT_EQ(seen[0].before->data, Bytes({'x', 0}));
  EXPECT_FALSE(seen[0].after.has_value());

  RegistryStore reloaded(file_);
  std::string error;
  ASSERT_TRUE(reloaded.Load(&error)) << error;
  EXPECT_EQ(reloaded.OpenKey(HKCU, u"A"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reloaded.OpenKey(HKCU, u"Keep"), ERROR_SUCCESS);
}

TEST_F(RegistryStoreTest, HookReportsRealChangesOnlyWithTheStoredNames) {
  RegistryStore store(file_);
  std::vector<RegChange> seen;
  store.SetChangeHook([&seen, &store](const RegChange& c) {
    // The hook may read the store; the change is already there.
    if (c.kind == RegChangeKind::ValueSet) {
      EXPECT_EQ(store.QueryValue(c.root, c.keyPath, c.valueName, nullptr), 0u);
    }
    seen.push_back(c);
  });
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra", nullptr), ERROR_SUCCESS);
  // One call made two keys, so there are two reports, the parent first.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, RegChangeKind::KeyCreated);
  EXPECT_EQ(seen[0].keyPath, u"Software");
  EXPECT_EQ(seen[1].keyPath, u"Software\\Dovra");
  seen.clear();
  ASSERT_EQ(store.CreateKey(HKCU, u"software\\dovra", nullptr), ERROR_SUCCESS);
  // Opening a key that exists, in whatever case, is not a change and reports nothing.
  EXPECT_TRUE(seen.empty());

  ASSERT_EQ(store.SetValue(HKCU, u"SOFTWARE\\DOVRA", u"Wallpaper", 1, {}), ERROR_SUCCESS);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, RegChangeKind::ValueSet);
  EXPECT_EQ(seen[0].root, HKCU);
  EXPECT_EQ(seen[0].keyPath, u"Software\\Dovra");
  EXPECT_EQ(seen[0].valueName, u"Wallpaper");
  // The value is new, so `before` is empty. That is how a listener tells a first set from an
  // overwrite, since both have the kind ValueSet.
  EXPECT_FALSE(seen[0].before.has_value());
  ASSERT_TRUE(seen[0].after.has_value());

  // Identical type and bytes: no change, no rewrite of the file.
  ino_t inode = Inode();
  ASSERT_EQ(store.SetValue(HKCU, u"Software\\Dovra", u"WALLPAPER", 1, {}), ERROR_SUCCESS);
  EXPECT_EQ(seen.size(), 1u);
  // The unchanged inode shows that the file was not written again. The value name in another case
  // does not count as a difference either.
  EXPECT_EQ(Inode(), inode);

  // Same bytes, another type: a change.
  ASSERT_EQ(store.SetValue(HKCU, u"Software\\Dovra", u"Wallpaper", 3, {}), ERROR_SUCCESS);
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_TRUE(seen[1].before.has_value());
  EXPECT_EQ(seen[1].before->type, 1u);
  EXPECT_EQ(seen[1].after->type, 3u);
  EXPECT_EQ(seen[1].valueName, u"Wallpaper");

  ASSERT_EQ(store.DeleteValue(HKCU, u"Software\\Dovra", u"wallpaper"), ERROR_SUCCESS);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].kind, RegChangeKind::ValueDeleted);
  EXPECT_EQ(seen[2].valueName, u"Wallpaper");
}

TEST_F(RegistryStoreTest, EveryChangeIsOnDiskThroughARename) {
  RegistryStore store(file_);
  ASSERT_EQ(store.CreateKey(HKCU, u"Software\\Dovra\\Kelo", nullptr), ERROR_SUCCESS);
  ino_t first = Inode();
  // The file must exist here already: creating a key writes it without any call to Save.
  ASSERT_NE(first, 0u);
  ASSERT_EQ(store.SetValue(HKCU, u"Software\\Dovra\\Kelo", u"PasswordTime", 4, Bytes({0x3C, 0, 0, 0})),
            ERROR_SUCCESS);
  // A new file took the old one's place, and no temporary file stays behind.
  EXPECT_NE(Inode(), first);
  EXPECT_FALSE(fs::exists(file_ + ".new"));
  std::string text = ReadFile();
  // In this form the digits are the stored bytes in order, so the number 60 (bytes 3C 00 00 00) is
  // written 3c000000. The standard form that `reg dump` gives writes a dword as a number, with the
  // most significant digit first.
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Dovra\\Kelo]\n\"PasswordTime\"=dword:3c000000\n"),
            std::string::npos)
      << text;
}

TEST_F(RegistryStoreTest, AFailedWriteChangesNothing) {
  RegistryStore store(file_);
  ASSERT_EQ(store.SetValue(HKCU, u"", u"kept", 4, Bytes({1, 0, 0, 0})), ERROR_SUCCESS);
  // This text is compared at the end, to show that the failed attempts left the file on disk as it
  // was.
  std::string before = ReadFile();
  int hooked = 0;
  store.SetChangeHook([&hooked](const RegChange&) { ++hooked; });
  // The temporary file cannot be made while a folder has its name.
  fs::create_directory(file_ + ".new");
  // Every kind of change must reach the disk before it counts. If writing fails, the caller gets
  // an error, memory keeps the old state and the hook stays silent.
  EXPECT_EQ(store.SetValue(HKCU, u"", u"kept", 4, Bytes({2, 0, 0, 0})), ERROR_WRITE_FAULT);
  EXPECT_EQ(store.CreateKey(HKCU, u"New", nullptr), ERROR_WRITE_FAULT);
  EXPECT_EQ(store.DeleteValue(HKCU, u"", u"kept"), ERROR_WRITE_FAULT);
  std::string error;
  EXPECT_FALSE(store.ImportText("[HKCU\\X]\n", "test", &error));
  // The imported text is valid and only the writing fails, so the error names the registry file
  // and not the source name "test".
  EXPECT_NE(error.find(file_), std::string::npos) << error;
  EXPECT_EQ(hooked, 0);
  RegValue v;
  ASSERT_EQ(store.QueryValue(HKCU, u"", u"kept", &v), ERROR_SUCCESS);
  EXPECT_EQ(v.data, Bytes({1, 0, 0, 0}));
  EXPECT_EQ(store.OpenKey(HKCU, u"New"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.OpenKey(HKCU, u"X"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFile(), before);

  fs::remove(file_ + ".new");
  // The same call works once the obstacle is gone, so a failed write does not leave the store
  // stuck. The single report belongs to this change.
  EXPECT_EQ(store.SetValue(HKCU, u"", u"kept", 4, Bytes({2, 0, 0, 0})), ERROR_SUCCESS);
  EXPECT_EQ(hooked, 1);
}

struct DamagedCase {
  const char* text;
  int line;
  const char* says;
};

TEST_F(RegistryStoreTest, ADamagedFileNamesTheFileAndTheLine) {
  // Some cases are narrow. Seven digits leave half a byte over, 99999999999 does not fit a 32-bit
  // type, and C3 opens a two-byte UTF-8 sequence that 28 cannot continue. After a section that
  // deletes a key, a value has no key to go into.
  const DamagedCase cases[] = {
      {"; header\n\"x\"=dword:00000000\n", 2, "before any key"},
      {"[HKCU\\A]\n\n\"x\"=dword:0000000\n", 3, "hex"},
      {"[HKCU\\A]\n\"x\"=dword:00zz\n", 2, "hex"},
      {"[HKCU\\A]\n\"x\"=word:00\n", 2, "unknown type"},
      {"[HKCU\\A]\n\"x\"=99999999999:00\n", 2, "unknown type"},
      {"[HKCU\\A]\n\"x\"dword:00\n", 2, "'='"},
      {"[HKCU\\A]\n\"x\"=00\n", 2, "type:bytes"},
      {"[HKCU\\A]\n\"unterminated=dword:00\n", 2, "closing quote"},
      {"[HKCU\\A]\n\"bad\\q\"=dword:00\n", 2, "escape"},
      {"[HKCU\\A]\n\"bad\\u12\"=dword:00\n", 2, "escape"},
      {"[HKEY_CLASSES_ROOT\\A]\n", 1, "unknown root"},
      {"[HKCU\\A\n", 1, "']'"},
      {"[HKCU\\A\\\\B]\n", 1, "empty key name"},
      {"[HKCU\\A]\n[HKCU\\\x01]\n", 2, "bad key name"},
      {"[HKCU\\A]\n\"\xC3\x28\"=dword:00\n", 2, "UTF-8"},
      {"[HKCU\\A]\nstray text\n", 2, "expected"},
      {"[-HKCU]\n", 1, "root cannot be deleted"},
      {"[-HKCU\\A]\n\"x\"=dword:00\n", 2, "deleted key"},
  };
  for (const auto& c : cases) {
    WriteFile(c.text);
    RegistryStore store(file_);
    std::string error;
    EXPECT_FALSE(store.Load(&error)) << c.text;
    EXPECT_NE(error.find(file_ + " line " + std::to_string(c.line) + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    std::u16string name;
    // Many of the cases hold a valid key line before the bad one, so the registry is empty only if
    // nothing is taken over until the whole text has been read.
    EXPECT_EQ(store.EnumKey(HKCU, u"", 0, &name), ERROR_NO_MORE_ITEMS) << "nothing of a damaged file is kept";
  }
}

TEST_F(RegistryStoreTest, AnUnreadableFileIsAnError) {
  // Something is at the path but cannot be read as a file. This must not be taken for a missing
  // file, which would load as an empty registry.
  fs::create_directory(file_);  // a folder where the file should be
  RegistryStore store(file_);
  std::string error;
  EXPECT_FALSE(store.Load(&error));
  EXPECT_NE(error.find(file_), std::string::npos) << error;
}

TEST_F(RegistryStoreTest, ReadsWhatPeopleWriteByHand) {
  // A byte order mark, CRLF line ends, blanks, comments, short roots, spaced and
  // comma-separated bytes, @ for the default value, upper-case type names.
  WriteFile(
      "\xEF\xBB\xBF; written by hand\r\n"
      "\r\n"
      "  [hkcu\\Software\\Dovra\\Kelo]  \r\n"
      "\"DebugOn\"=BINARY:01\r\n"
      "@=sz:41 00,42 00\r\n"
      "\"Big\"=dword:FF,FF,FF,FF\r\n"
      "[HKLM]\r\n"
      "\"AtRoot\"=4:01000000\r\n");
  RegistryStore store(file_);
  std::string error;
  ASSERT_TRUE(store.Load(&error)) << error;
  RegValue v;
  ASSERT_EQ(store.QueryValue(HKCU, u"Software\\Dovra\\Kelo", u"DebugOn", &v), ERROR_SUCCESS);
  EXPECT_EQ(v.type, 3u);
  EXPECT_EQ(v.data, Bytes({1}));
  ASSERT_EQ(store.QueryValue(HKCU, u"Software\\Dovra\\Kelo", u"", &v), ERROR_SUCCESS);
  // A blank and a comma may both separate bytes in one list: "41 00,42 00" gives four bytes.
  EXPECT_EQ(v.data, Bytes({'A', 0, 'B', 0}));
  ASSERT_EQ(store.QueryValue(HKCU, u"Software\\Dovra\\Kelo", u"Big", &v), ERROR_SUCCESS);
  EXPECT_EQ(v.data, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  // A section with only the root name puts its values into the root, which the empty path
  // addresses.
  ASSERT_EQ(store.QueryValue(HKLM, u"", u"AtRoot", &v), ERROR_SUCCESS);
  // The type was written as the number 4 in place of a name.
  EXPECT_EQ(v.type, 4u);
}

TEST_F(RegistryStoreTest, ImportIsAllOrNothingAndExportReadsBack) {
  RegistryStore store(file_);
  ASSERT_EQ(store.CreateKey(HKCU, u"Gone\\Sub", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(store.CreateKey(HKCU, u"Stay", nullptr), ERROR_SUCCESS);
  ASSERT_EQ(store.SetValue(HKCU, u"Stay", u"drop", 4, Bytes({1, 0, 0, 0})), ERROR_SUCCESS);
  ASSERT_EQ(store.SetValue(HKCU, u"Stay", u"keep", 4, Bytes({2, 0, 0, 0})), ERROR_SUCCESS);

  std::string error;
  // Three good lines come before the broken fourth. They would create a key, set a value and
  // delete a branch, and the checks below show that none of this took place.
  EXPECT_FALSE(store.ImportText("[HKCU\\New]\n\"a\"=dword:01000000\n[-HKCU\\Gone]\nbroken\n", "input.reg", &error));
  EXPECT_NE(error.find("input.reg line 4:"), std::string::npos) << error;
  EXPECT_EQ(store.OpenKey(HKCU, u"New"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.OpenKey(HKCU, u"Gone\\Sub"), ERROR_SUCCESS);

  int hooked = 0;
  store.SetChangeHook([&hooked](const RegChange&) { ++hooked; });
  // A minus before the key deletes it, and a minus as the data deletes the value. Both are
  // accepted without an error when there is nothing to delete.
  ASSERT_TRUE(store.ImportText("[HKCU\\New]\n\"a\"=dword:01000000\n[-HKCU\\Gone]\n[-HKCU\\NotThere]\n"
                               "[HKCU\\Stay]\n\"drop\"=-\n\"missing\"=-\n",
                               "input.reg", &error))
      << error;
  EXPECT_EQ(hooked, 5);  // New created, a set, Sub and Gone deleted, drop deleted; nothing for what was not there
  EXPECT_EQ(store.OpenKey(HKCU, u"New"), ERROR_SUCCESS);
  EXPECT_EQ(store.OpenKey(HKCU, u"Gone"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.QueryValue(HKCU, u"Stay", u"drop", nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.QueryValue(HKCU, u"Stay", u"keep", nullptr), ERROR_SUCCESS);

  // The text is the file's form: another store reads it back to the same text.
  RegistryStore other("");
  ASSERT_TRUE(other.ImportText(store.ExportText(), "copy", &error)) << error;
  // Equal texts show that the export loses nothing it can express and that its order does not
  // depend on how the registry was filled.
  EXPECT_EQ(other.ExportText(), store.ExportText());
  // The last import was saved by itself, so the file already equals the export byte for byte.
  EXPECT_EQ(store.ExportText(), ReadFile());
}

TEST_F(RegistryStoreTest, SaveWritesAnEmptyRegistryToo) {
  RegistryStore store(file_);
  std::string error;
  // No change was made, so only Save can have created the file. The result must load again like
  // any other registry file.
  ASSERT_TRUE(store.Save(&error)) << error;
  ASSERT_TRUE(fs::exists(file_));
  RegistryStore reloaded(file_);
  EXPECT_TRUE(reloaded.Load(&error)) << error;
}

}  // namespace
