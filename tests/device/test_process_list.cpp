// The phone's process list as toolhelp.dll walks it: the running programs by their file
// names with the ids their windows give, stand-in programs started from control (with a
// window of their own), ended programs gone, the walk's end and its errors, and a phone
// without the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/modules.h"
#include "platform/processes/toolhelp.h"
#include "platform/text/utf.h"
#include "platform/windows/window.h"
#include "tests/support/shared_device.h"

namespace {

// The snapshot's processes: file name -> id (the last of a name).
std::map<std::string, DWORD> Snapshot() {
  std::map<std::string, DWORD> out;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  EXPECT_NE(snap, INVALID_HANDLE_VALUE);
  if (snap == INVALID_HANDLE_VALUE) return out;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snap, &entry); more; more = Process32Next(snap, &entry))
    out[platform::Utf16ToUtf8(entry.szExeFile)] = entry.th32ProcessID;
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CloseToolhelp32Snapshot(snap));
  return out;
}

DWORD ProcessNumber(const std::string& started) {  // "process=N ..."
  return static_cast<DWORD>(std::stoul(started.substr(started.find('=') + 1)));
}

class ProcessList : public testing_support::SharedDeviceTest<ProcessList> {};

TEST_F(ProcessList, TheRunningProgramsAreListedByTheirFileNames) {
  std::map<std::string, DWORD> list = Snapshot();
  ASSERT_EQ(list.count("kelo.exe"), 1u);  // this test program, connected as Kelo
  EXPECT_EQ(list["kelo.exe"], GetCurrentProcessId());
  DWORD player = ProcessNumber(device().CtlOk({"proc", "start", "PocketMusic.exe"}));
  DWORD maps = ProcessNumber(device().CtlOk({"proc", "start", "\\Program Files\\Maps\\tomtom.exe"}));
  list = Snapshot();
  EXPECT_EQ(list["PocketMusic.exe"], player);
  EXPECT_EQ(list["tomtom.exe"], maps);  // the file name only
  EXPECT_NE(device().CtlOk({"proc", "list"}).find("\\Windows\\PocketMusic.exe"), std::string::npos);
  device().CtlOk({"proc", "kill", std::to_string(player)});
  list = Snapshot();
  EXPECT_EQ(list.count("PocketMusic.exe"), 0u);
  EXPECT_EQ(list.count("tomtom.exe"), 1u);
  device().CtlOk({"proc", "kill", std::to_string(maps)});
}

TEST_F(ProcessList, AnOutsideProgramsWindowIsItsOwnAndGoesWithIt) {
  std::string started = device().CtlOk({"proc", "start", "wmplayer.exe", "--window", "WMP", "Player"});
  DWORD id = ProcessNumber(started);
  HWND window = FindWindowW(u"WMP", u"Player");
  ASSERT_NE(window, nullptr) << started;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  EXPECT_EQ(owner, id);
  EXPECT_EQ(Snapshot()["wmplayer.exe"], id);
  device().CtlOk({"window", "front", "WMP"});
  GetWindowThreadProcessId(GetForegroundWindow(), &owner);
  EXPECT_EQ(owner, id);
  device().CtlOk({"proc", "kill", std::to_string(id)});
  EXPECT_EQ(FindWindowW(u"WMP", nullptr), nullptr);
  EXPECT_FALSE(device().Ctl({"proc", "start"}).ok);
  EXPECT_FALSE(device().Ctl({"proc", "start", "x.exe", "--window", "OnlyClass"}).ok);
}

TEST_F(ProcessList, AWalkNeedsItsEntrySizeAndASnapshot) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snap, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = 296;  // the size of another record
  EXPECT_FALSE(Process32First(snap, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  entry.dwSize = sizeof entry;
  EXPECT_TRUE(Process32First(snap, &entry));
  EXPECT_TRUE(CloseToolhelp32Snapshot(snap));
  EXPECT_FALSE(Process32Next(snap, &entry));
  EXPECT_FALSE(CloseToolhelp32Snapshot(snap));
  // A snapshot of modules or threads is none the phone takes.
  EXPECT_EQ(CreateToolhelp32Snapshot(0x8, 0), INVALID_HANDLE_VALUE);
}

TEST_F(ProcessList, TheModuleIsThereUntilItsMarkerGoes) {
  HMODULE toolhelp = LoadLibraryW(u"toolhelp.dll");
  ASSERT_NE(toolhelp, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(toolhelp, u"CreateToolhelp32Snapshot")),
            reinterpret_cast<void*>(&CreateToolhelp32Snapshot));
  EXPECT_EQ(GetProcAddress(toolhelp, u"Module32First"), nullptr);
  FreeLibrary(toolhelp);
  std::string marker = device().HostPath("\\Windows\\toolhelp.dll");
  std::filesystem::rename(marker, marker + ".away");
  EXPECT_EQ(LoadLibraryW(u"toolhelp.dll"), nullptr);
  std::filesystem::rename(marker + ".away", marker);
}

}  // namespace
