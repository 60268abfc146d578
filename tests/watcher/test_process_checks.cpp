// What runs on the phone, as the lock decisions ask it: a program of the exceptions list by
// its file name in any letter case, in front or not as `ExceptionEXEisFG` says, the music
// players (a player started on the phone and the installed music player), the log lines
// with `DebugOn`, and a phone without toolhelp.dll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/log_file.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/exception_list.h"
#include "watcher/process_checks.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

constexpr const char* kExceptions = "HKCU\\Software\\Dovra\\Kelo\\Exceptions";

class ProcessChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    // The list as the settings program leaves it: the defaults, a program of the user's
    // own in the settings program's spelling, and free entries.
    phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE06", "sz", "TomTom.EXE"});
    phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE07", "sz", ""});
    ReadExceptionList();
  }
  // Starts a stand-in program on the phone; its process number.
  std::string Start(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"proc", "start"};
    line.insert(line.end(), args.begin(), args.end());
    std::string started = phone.CtlOk(line);
    return started.substr(started.find('=') + 1, started.find(' ') - started.find('=') - 1);
  }
  WatcherPhone phone;
};

TEST_F(ProcessChecks, AListedProgramIsFoundByItsFileNameInAnyCase) {
  Watcher.ExceptionEXEisFG = 0;
  EXPECT_FALSE(ExceptionIsRunning());
  std::string maps = Start({"\\Storage Card\\Maps\\tomtom.exe"});
  EXPECT_TRUE(ExceptionIsRunning());
  phone.CtlOk({"proc", "kill", maps});
  EXPECT_FALSE(ExceptionIsRunning());
  // A default entry, with the letters of another spelling.
  std::string dialer = Start({"SDDIALER.exe"});
  EXPECT_TRUE(ExceptionIsRunning());
  phone.CtlOk({"proc", "kill", dialer});
  // A program of another name is none of the list, and the free entries match nothing.
  Start({"tomtom.exe.bak"});
  Start({"calc.exe"});
  EXPECT_FALSE(ExceptionIsRunning());
}

TEST_F(ProcessChecks, WithExceptionEXEisFGOnlyAListedProgramInFrontCounts) {
  Watcher.ExceptionEXEisFG = 1;
  Start({"tomtom.exe", "--window", "TomTomMain", "TomTom"});
  Start({"calc.exe", "--window", "Calc", "Calculator"});
  phone.CtlOk({"window", "front", "Calc"});
  EXPECT_FALSE(ExceptionIsRunning());  // running in the background
  phone.CtlOk({"window", "front", "TomTomMain"});
  EXPECT_TRUE(ExceptionIsRunning());
  Watcher.ExceptionEXEisFG = 0;
  phone.CtlOk({"window", "front", "Calc"});
  EXPECT_TRUE(ExceptionIsRunning());
}

TEST_F(ProcessChecks, TheMusicCheckSeesEachPlayerInFrontOrNot) {
  EXPECT_FALSE(MusicIsRunning());
  for (const char* player : {"wmplayer.exe", "Player.exe", "pocketmusic.exe", "PocketPlayer.exe"}) {
    std::string id = Start({player});
    EXPECT_TRUE(MusicIsRunning()) << player;
    phone.CtlOk({"proc", "kill", id});
    EXPECT_FALSE(MusicIsRunning()) << player;
  }
  // The music player installed beside the system, started as the system starts it.
  phone.MakeFile("\\Program Files\\Kelo\\fenu.exe");
  std::string started = phone.CtlOk({"run", "\\Program Files\\Kelo\\fenu.exe"});
  EXPECT_TRUE(MusicIsRunning()) << started;
}

TEST_F(ProcessChecks, WithDebugOnTheChecksSayWhatTheyFound) {
  OpenLogFile(&ProgramLog, u"Pexo2.log", LOG_WITHOUT_MEMORY);
  Watcher.DebugOn = 1;
  Watcher.ExceptionEXEisFG = 1;
  Start({"tomtom.exe", "--window", "TomTomMain", "TomTom"});
  phone.CtlOk({"window", "front", "TomTomMain"});
  EXPECT_TRUE(ExceptionIsRunning());
  EXPECT_FALSE(MusicIsRunning());
  Start({"wmplayer.exe"});
  EXPECT_TRUE(MusicIsRunning());
  CloseLogFile(&ProgramLog);
  std::string log = phone.ReadLog("\\Program Files\\Kelo\\Pexo2.log");
  EXPECT_NE(log.find("ExceptionIsRunning ?"), std::string::npos) << log;
  EXPECT_NE(log.find("Check if running iexplore.exe,VoiceCommander.exe,AlarmPopup.exe,SDDialer.exe,HTCAlbum.exe,"
                     "wmplayer.exe,TomTom.EXE,,,"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Check if running ,,,,,,,,,"), std::string::npos) << log;
  EXPECT_NE(log.find("tomtom.exe is running FG"), std::string::npos) << log;
  EXPECT_NE(log.find("MusicIsRunning ?"), std::string::npos) << log;
  EXPECT_NE(log.find("No Music is running"), std::string::npos) << log;
  EXPECT_NE(log.find("wmplayer.exe is running"), std::string::npos) << log;
}

TEST_F(ProcessChecks, APhoneWithoutTheProcessListAnswersNoToBoth) {
  Watcher.ExceptionEXEisFG = 0;
  Start({"tomtom.exe"});
  Start({"wmplayer.exe"});
  ASSERT_TRUE(ExceptionIsRunning());
  ASSERT_TRUE(MusicIsRunning());
  std::filesystem::remove(phone.HostPath("\\Windows\\toolhelp.dll"));
  EXPECT_FALSE(ExceptionIsRunning());
  EXPECT_FALSE(MusicIsRunning());
}

}  // namespace
