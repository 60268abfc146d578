// The program's module file name and the special folders.
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/modules.h"
#include "platform/shell/special_folders.h"
#include "tests/support/file_tree_fixture.h"

namespace {

using ShellFoldersTest = FileTreeTest;

// Starts a device whose program path is known, then asks for that path through buffers that fit,
// fall one short or are tiny.
TEST(ModuleFileNameTest, GivesTheProgramsDevicePathCutToTheBuffer) {
  testing_support::TestDevice device("wvga", u"\\Program Files\\Kelo\\kelo.exe");
  ASSERT_TRUE(device.ok()) << device.error();
  const std::u16string image = u"\\Program Files\\Kelo\\kelo.exe";
  WCHAR buf[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, MAX_PATH), image.size());
  EXPECT_EQ(std::u16string(buf), image);
  EXPECT_EQ(GetModuleFileNameW(KELO_PROGRAM_MODULE, buf, MAX_PATH), image.size());
  // Exactly the path's length leaves no room for the terminator: cut by one, as on the phone.
  struct Case {
    // n is the buffer's room in units including the terminator. The path has 28 units, so 29 is
    // the smallest buffer that holds it whole.
    DWORD n;
    DWORD result;
  } cases[] = {{static_cast<DWORD>(image.size() + 1), static_cast<DWORD>(image.size())},
               {static_cast<DWORD>(image.size()), static_cast<DWORD>(image.size())},
               {10, 10},
               {1, 1}};
  for (const Case& c : cases) {
    std::fill(std::begin(buf), std::end(buf), u'#');
    // Cleared in each round because a call that fits must leave the last error at 0.
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameW(nullptr, buf, c.n), c.result) << c.n;
    // A cut name keeps n-1 units and a terminator, yet the result is n. For n = 28 the result is
    // 28, the same as for a full copy, with only 27 units kept; only the last error tells the two
    // apart. For n = 10 the text is "\Program " with its space.
    size_t kept = std::min<size_t>(image.size(), c.n - 1);
    EXPECT_EQ(std::u16string(buf), image.substr(0, kept)) << c.n;
    EXPECT_EQ(GetLastError(), c.n > image.size() ? 0u : static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << c.n;
  }
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 0), 0u);
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x123450), buf, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ShellFoldersTest, SpecialFoldersAreNamedAndMadeWhenAsked) {
  WCHAR buf[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_PROGRAM_FILES, FALSE));
  EXPECT_EQ(std::u16string(buf), u"\\Program Files");
  // With FALSE the call only gives the path; nothing is made on the host.
  EXPECT_FALSE(HostExists("Program Files"));
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_MYPICTURES, FALSE));
  EXPECT_EQ(std::u16string(buf), u"\\My Documents\\My Pictures");
  EXPECT_FALSE(HostExists("My Documents"));
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_MYPICTURES, TRUE));
  // TRUE makes the missing parent, My Documents, along with the folder itself.
  EXPECT_EQ(GetFileAttributesW(u"\\my documents\\my pictures"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(HostExists("My Documents/My Pictures"));
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_MYPICTURES, TRUE));  // already there
  std::fill(std::begin(buf), std::end(buf), u'#');
  // An unsupported folder number fails and leaves the buffer untouched.
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, buf, 0x05, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(buf[0], u'#');
  // A file where the folder should be makes the creation fail.
  WriteHost("Program Files", "not a folder");
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_PROGRAM_FILES, TRUE));
}

}  // namespace
