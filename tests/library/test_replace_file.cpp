// Putting a complete new file in the place of another: the new file takes the place of an
// absent or a writable target; a read-only target or a folder in the way stays as it was;
// the new file and the old one moved aside are gone either way.
#include <gtest/gtest.h>

#include <string>

#include "library/replace_file.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "tests/support/shared_device.h"

namespace {

const WCHAR* kNew = u"\\Temp\\texts.ini.new";
const WCHAR* kTarget = u"\\Temp\\texts.ini";

class ReplaceFile : public testing_support::SharedDeviceTest<ReplaceFile> {
 protected:
  void TearDown() override {
    SetFileAttributesW(kTarget, FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(kTarget);
    RemoveDirectoryW(kTarget);
    DeleteFileW(kNew);
  }
  static void Write(const WCHAR* name, const std::string& text) {
    HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
  }
  static std::string Read(const WCHAR* name) {
    HANDLE h = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    char buffer[64] = {};
    DWORD got = 0;
    ReadFile(h, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(h);
    return std::string(buffer, got);
  }
  static bool Exists(const WCHAR* name) { return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(ReplaceFile, TheNewFileTakesThePlaceOfAnAbsentOrWritableTargetOnly) {
  enum class Target { Absent, Writable, ReadOnly, Folder };
  struct ReplaceCase {
    const char* what;
    Target target;
    bool replaced;
    const char* after;  // the target's text afterwards
    DWORD error;        // GetLastError after a refusal
  };
  const ReplaceCase cases[] = {
      {"no target", Target::Absent, true, "new", 0},
      {"a writable target", Target::Writable, true, "new", 0},
      {"a read-only target", Target::ReadOnly, false, "old", ERROR_ACCESS_DENIED},
      {"a folder in the way", Target::Folder, false, "(none)", ERROR_DIRECTORY},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    Write(kNew, "new");
    if (c.target == Target::Folder) {
      ASSERT_TRUE(CreateDirectoryW(kTarget, nullptr));
    }
    if (c.target == Target::Writable || c.target == Target::ReadOnly) Write(kTarget, "old");
    if (c.target == Target::ReadOnly) SetFileAttributesW(kTarget, FILE_ATTRIBUTE_READONLY);
    SetLastError(0);
    EXPECT_EQ(ReplaceFileWith(kNew, kTarget), c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(Read(kTarget), c.after);
    EXPECT_FALSE(Exists(kNew));
    EXPECT_FALSE(Exists(u"\\Temp\\texts.ini.old"));
  }
}

}  // namespace
