// The folder change notifications: which changes are told (files and folders made, removed
// and renamed, by this program, by the host and by the phone's push), the folders below
// (only when recursive, also those made later), what is never told (the attribute tables),
// the registration's errors, and the end: after a deregistration or a window's destruction
// nothing more comes and the watching thread is gone; a watched folder removed is no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/folder_notify.h"
#include "platform/kernel/errors.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

constexpr UINT kChangeMessage = WM_APP + 0x101;

struct Heard {
  HWND hwnd;
  WPARAM event;
  LPARAM l;
  bool fromPhone;
};
std::vector<Heard> g_heard;

LRESULT ListeningProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kChangeMessage) {
    const platform::MessageSender& s = platform::CurrentMessageSender();
    g_heard.push_back({hwnd, w, l, s.process == 0 && s.image.empty()});
  }
  return DefWindowProcW(hwnd, msg, w, l);
}

class FolderNotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.ok()) << device.error();
    g_heard.clear();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListeningProc;
    wc.lpszClassName = u"FolderListener";
    RegisterClassW(&wc);
    first = MakeWindow();
    second = MakeWindow();
    std::filesystem::create_directories(Host("Watched/Below"));
    std::filesystem::create_directories(Host("Other"));
  }
  void TearDown() override {
    if (first) DestroyWindow(first);
    if (second) DestroyWindow(second);
    EXPECT_FALSE(platform::FolderNotifyThreadRuns());
  }
  HWND MakeWindow() {
    return CreateWindowExW(0, u"FolderListener", u"FolderListener", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
  }
  std::string Host(const std::string& rel) const { return device.fs() + "/" + rel; }
  void WriteHost(const std::string& rel) const { std::ofstream(Host(rel)) << "x"; }
  static BOOL Register(HWND hwnd, const char16_t* folder, BOOL recursive = FALSE,
                       DWORD mask = SHCNE_CREATE | SHCNE_DELETE | SHCNE_RENAMEITEM | SHCNE_MKDIR | SHCNE_RMDIR |
                                    SHCNE_RENAMEFOLDER) {
    SHCHANGENOTIFYENTRY entry{mask, folder, recursive};
    return SHChangeNotifyRegister(hwnd, &entry, kChangeMessage);
  }
  // What `hwnd` was told once `count` messages came to it (every window's messages are
  // handled meanwhile); the rest of what came stays in g_heard.
  std::vector<WPARAM> Wait(HWND hwnd, size_t count) {
    auto mine = [&] {
      std::vector<WPARAM> out;
      for (const auto& h : g_heard)
        if (h.hwnd == hwnd) out.push_back(h.event);
      return out;
    };
    testing_support::Eventually([&] {
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      return mine().size() >= count;
    });
    return mine();
  }
  // A change in the folder `Other`, told to `second`: the thread handles changes in order, so
  // a change made before it that was to be told has been told once this one is.
  void Marker() {
    static int n = 0;
    const size_t before = Wait(second, 0).size();
    WriteHost("Other/marker" + std::to_string(n++));
    ASSERT_EQ(Wait(second, before + 1).size(), before + 1) << "the marker never came";
  }
  size_t HeardBy(HWND hwnd) const {
    size_t n = 0;
    for (const auto& h : g_heard) n += h.hwnd == hwnd;
    return n;
  }

  testing_support::TestDevice device;
  HWND first = nullptr;
  HWND second = nullptr;
};

TEST_F(FolderNotifyTest, FilesAndFoldersMadeRemovedAndRenamedAreToldFromThePhone) {
  ASSERT_TRUE(Register(first, u"\\watched"));
  EXPECT_TRUE(platform::FolderNotifyThreadRuns());
  // This program's own calls and the host's changes alike.
  HANDLE h = CreateFileW(u"\\Watched\\a.jpg", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(MoveFileW(u"\\Watched\\a.jpg", u"\\Watched\\b.jpg"));
  ASSERT_TRUE(SetFileAttributesW(u"\\Watched\\b.jpg", FILE_ATTRIBUTE_HIDDEN));  // an attribute table: not told
  ASSERT_TRUE(DeleteFileW(u"\\Watched\\b.jpg"));
  std::filesystem::create_directory(Host("Watched/New"));
  std::filesystem::rename(Host("Watched/New"), Host("Watched/Renamed"));
  std::filesystem::remove(Host("Watched/Renamed"));
  // Moved out of the watched folder: gone from it; moved in: made there.
  WriteHost("Watched/out.png");
  std::filesystem::rename(Host("Watched/out.png"), Host("Other/out.png"));
  std::filesystem::rename(Host("Other/out.png"), Host("Watched/in.png"));
  const std::vector<WPARAM> expected = {SHCNE_CREATE, SHCNE_RENAMEITEM, SHCNE_DELETE,     SHCNE_MKDIR,
                                        SHCNE_RENAMEFOLDER, SHCNE_RMDIR, SHCNE_CREATE, SHCNE_DELETE,
                                        SHCNE_CREATE};
  EXPECT_EQ(Wait(first, expected.size()), expected);
  for (const auto& heard : g_heard) {
    EXPECT_EQ(heard.l, 0);
    EXPECT_TRUE(heard.fromPhone);
  }
  EXPECT_TRUE(SHChangeNotifyDeregister(first));
}

// Renames one after another, each read by the watching thread as it comes: a read may come
// between a rename's two halves, and each is still told as the one rename it is.
TEST_F(FolderNotifyTest, EachOfManyRenamesIsToldAsOneRename) {
  ASSERT_TRUE(Register(first, u"\\watched", FALSE, SHCNE_CREATE | SHCNE_DELETE | SHCNE_RENAMEITEM));
  WriteHost("Watched/r0");
  const std::vector<WPARAM> made = Wait(first, 1);
  ASSERT_EQ(made, std::vector<WPARAM>{SHCNE_CREATE});
  constexpr int kRenames = 300;
  for (int i = 0; i < kRenames; ++i)
    std::filesystem::rename(Host("Watched/r" + std::to_string(i)), Host("Watched/r" + std::to_string(i + 1)));
  std::vector<WPARAM> expected(1 + kRenames, SHCNE_RENAMEITEM);
  expected[0] = SHCNE_CREATE;
  EXPECT_EQ(Wait(first, expected.size()), expected);
}

TEST_F(FolderNotifyTest, AFilePushedByThePhoneIsOneFileMade) {
  ASSERT_TRUE(Register(first, u"\\Watched"));
  ASSERT_TRUE(Register(second, u"\\Other"));
  const std::string source = device.root() + "/pushed.png";
  std::ofstream(source) << "picture";
  device.CtlOk({"push", source, "\\Watched\\pushed.png"});
  device.CtlOk({"rm", "\\Watched\\pushed.png"});
  Marker();
  EXPECT_EQ(Wait(first, 2), (std::vector<WPARAM>{SHCNE_CREATE, SHCNE_DELETE}));
  EXPECT_EQ(HeardBy(first), 2u);
  SHChangeNotifyDeregister(first);
  SHChangeNotifyDeregister(second);
}

TEST_F(FolderNotifyTest, TheFoldersBelowAreToldOnlyWhenRecursiveAlsoWhenMadeLater) {
  ASSERT_TRUE(Register(first, u"\\Watched", FALSE));
  ASSERT_TRUE(Register(second, u"\\Watched", TRUE));
  WriteHost("Watched/Below/deep.wav");
  std::filesystem::create_directory(Host("Watched/Later"));
  // Once the folder made is told, it is watched too: what comes into it is told.
  ASSERT_EQ(Wait(second, 2), (std::vector<WPARAM>{SHCNE_CREATE, SHCNE_MKDIR}));
  std::filesystem::create_directory(Host("Watched/Later/Deeper"));
  ASSERT_EQ(Wait(second, 3).size(), 3u);
  WriteHost("Watched/Later/Deeper/late.wav");
  EXPECT_EQ(Wait(second, 4), (std::vector<WPARAM>{SHCNE_CREATE, SHCNE_MKDIR, SHCNE_MKDIR, SHCNE_CREATE}));
  // The one that is not recursive heard only the folder made in its own folder.
  EXPECT_EQ(Wait(first, 1), (std::vector<WPARAM>{SHCNE_MKDIR}));
  EXPECT_EQ(HeardBy(first), 1u);
  SHChangeNotifyDeregister(first);
  SHChangeNotifyDeregister(second);
}

TEST_F(FolderNotifyTest, OnlyTheChangesOfTheMaskAreTold) {
  ASSERT_TRUE(Register(first, u"\\Watched", FALSE, SHCNE_DELETE));
  ASSERT_TRUE(Register(second, u"\\Other"));
  WriteHost("Watched/kept.jpg");
  std::filesystem::create_directory(Host("Watched/Folder"));
  std::filesystem::remove(Host("Watched/kept.jpg"));
  Marker();
  EXPECT_EQ(Wait(first, 1), (std::vector<WPARAM>{SHCNE_DELETE}));
  SHChangeNotifyDeregister(first);
  SHChangeNotifyDeregister(second);
}

TEST_F(FolderNotifyTest, NothingComesAfterTheDeregistrationAndTheLastOneEndsTheThread) {
  ASSERT_TRUE(Register(first, u"\\Watched"));
  ASSERT_TRUE(Register(first, u"\\Watched\\Below"));
  ASSERT_TRUE(Register(second, u"\\Other"));
  EXPECT_TRUE(SHChangeNotifyDeregister(first));
  WriteHost("Watched/after.jpg");
  WriteHost("Watched/Below/after.jpg");
  Marker();
  EXPECT_EQ(HeardBy(first), 0u);
  EXPECT_TRUE(platform::FolderNotifyThreadRuns());
  EXPECT_TRUE(SHChangeNotifyDeregister(second));
  EXPECT_FALSE(platform::FolderNotifyThreadRuns());
  // A second deregistration finds nothing.
  EXPECT_FALSE(SHChangeNotifyDeregister(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // And a new registration starts the thread again.
  ASSERT_TRUE(Register(first, u"\\Watched"));
  WriteHost("Watched/again.jpg");
  EXPECT_EQ(Wait(first, 1), (std::vector<WPARAM>{SHCNE_CREATE}));
  SHChangeNotifyDeregister(first);
}

TEST_F(FolderNotifyTest, AWatchedFolderRemovedIsToldOfItsFilesAndThenStaysQuiet) {
  WriteHost("Watched/Below/one.jpg");
  ASSERT_TRUE(Register(first, u"\\Watched", TRUE));
  ASSERT_TRUE(Register(second, u"\\Other"));
  std::filesystem::remove_all(Host("Watched"));
  Marker();
  EXPECT_EQ(Wait(first, 2), (std::vector<WPARAM>{SHCNE_DELETE, SHCNE_RMDIR}));
  // Made again under the same name: the old registration is not told of it.
  std::filesystem::create_directories(Host("Watched"));
  WriteHost("Watched/new.jpg");
  Marker();
  EXPECT_EQ(HeardBy(first), 2u);
  EXPECT_TRUE(SHChangeNotifyDeregister(first));
  SHChangeNotifyDeregister(second);
}

TEST_F(FolderNotifyTest, AWindowDestroyedTakesItsRegistrationsAndTheThreadWithIt) {
  ASSERT_TRUE(Register(first, u"\\Watched"));
  DestroyWindow(first);
  first = nullptr;
  EXPECT_FALSE(platform::FolderNotifyThreadRuns());
}

TEST_F(FolderNotifyTest, RegistrationsThatFail) {
  const std::u16string tooLong = u"\\" + std::u16string(259, u'a');
  struct Case {
    const char* what;
    HWND hwnd;
    const char16_t* folder;
    DWORD mask;
    DWORD error;
  } cases[] = {
      {"no window", nullptr, u"\\Watched", SHCNE_CREATE, ERROR_INVALID_WINDOW_HANDLE},
      {"another program's window", GetDesktopWindow(), u"\\Watched", SHCNE_CREATE, ERROR_INVALID_WINDOW_HANDLE},
      {"no folder", first, nullptr, SHCNE_CREATE, ERROR_INVALID_PARAMETER},
      {"an empty mask", first, u"\\Watched", 0, ERROR_INVALID_PARAMETER},
      {"a folder not there", first, u"\\Missing", SHCNE_CREATE, ERROR_PATH_NOT_FOUND},
      {"a file", first, u"\\Watched\\file.txt", SHCNE_CREATE, ERROR_PATH_NOT_FOUND},
      {"a path too long", first, tooLong.c_str(), SHCNE_CREATE, ERROR_FILENAME_EXCED_RANGE},
  };
  WriteHost("Watched/file.txt");
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(Register(c.hwnd, c.folder, FALSE, c.mask)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_FALSE(platform::FolderNotifyThreadRuns());
}

}  // namespace
