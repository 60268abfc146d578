// The watcher on a phone: the boot brings up the watcher and Kelo hidden and resets the idle
// timer once, a second start hands its switch on and ends, "-show" shows Kelo, a missing
// kelo.exe ends the watcher silently, a boot start with the PIN lock asks for the PIN, and
// only the system's own programs may close it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/text_count.h"

namespace {

const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";
const char* kConfig = "HKCU\\Software\\Dovra\\Kelo";

class WatcherOnAPhone : public ::testing::Test {
 protected:
  explicit WatcherOnAPhone(bool autostart = true) : phone("wvga", autostart) {}
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  std::string Log(const char* file = "Pexo2.log") {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/" + file);
  }
  bool LogHas(const std::string& text, const char* file = "Pexo2.log") {
    for (int i = 0; i < 500; ++i) {
      if (Log(file).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  bool TraceHas(const std::string& text, const std::string& since = "0") {
    for (int i = 0; i < 500; ++i) {
      if (phone.CtlOk({"trace", "dump", "--since", since}).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  // Whether one line of the trace holds every part, waiting for it.
  bool TraceLineHas(const std::vector<std::string>& parts, const std::string& since = "0") {
    for (int i = 0; i < 500; ++i) {
      if (i) usleep(10000);
      std::istringstream trace(phone.CtlOk({"trace", "dump", "--since", since}));
      for (std::string line; std::getline(trace, line);) {
        bool all = true;
        for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
      }
    }
    return false;
  }
  // How often `text` stands in the trace since `since`, waiting until it is at least `count`.
  size_t TraceCount(const std::string& text, size_t count, const std::string& since = "0") {
    size_t found = 0;
    for (int i = 0; i < 500 && found < count; ++i) {
      if (i) usleep(10000);
      found = static_cast<size_t>(testing_support::Count(phone.CtlOk({"trace", "dump", "--since", since}), text));
    }
    return found;
  }
  // The PIN lock on with the PIN of an earlier installation's plain form.
  void SetPinLock() {
    phone.CtlOk({"reg", "set", kConfig, "SavedPassword", "binary", "31323334"});
    phone.CtlOk({"reg", "set", kConfig, "PasswordLock", "binary", "01"});
  }
  void WaitForWatcherAndKelo() {
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000"});
  }
  // Settings read at the next boot.
  void RebootWith(std::initializer_list<std::vector<std::string>> values) {
    for (const auto& v : values) {
      std::vector<std::string> args = {"reg", "set", kConfig};
      args.insert(args.end(), v.begin(), v.end());
      phone.CtlOk(args);
    }
    EXPECT_EQ(phone.CtlOk({"reboot"}), "boot=2");
  }
  testing_support::DeviceProcess phone;
};

class WatcherStartedByHand : public WatcherOnAPhone {
 protected:
  WatcherStartedByHand() : WatcherOnAPhone(false) {}
};

TEST_F(WatcherOnAPhone, TheBootBringsUpTheWatcherAndKeloHidden) {
  EXPECT_TRUE(std::filesystem::exists(phone.fs() + "/Windows/StartUp/Pexo2.lnk"));
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  std::string windows = phone.CtlOk({"windows"});
  EXPECT_NE(windows.find("class=Pexo2 title=\"Pexo2\""), std::string::npos) << windows;
  EXPECT_NE(windows.find("class=Kelo title=\"Kelo\""), std::string::npos) << windows;
  std::string processes = phone.CtlOk({"proc", "list"});
  EXPECT_NE(processes.find("\\Program Files\\Kelo\\Pexo2.exe \"\""), std::string::npos) << processes;
  EXPECT_NE(processes.find("\\Program Files\\Kelo\\kelo.exe \"-hide\""), std::string::npos) << processes;
  EXPECT_TRUE(TraceHas("start Pexo2.exe \\Program Files\\Kelo\\kelo.exe \"-hide\" show=0"));
  EXPECT_TRUE(LogHas("Boot Tick "));
  EXPECT_EQ(phone.CtlOk({"boot-time"}).rfind("boot=1 tick=", 0), 0u);
  // Its start counts as activity: it resets the system idle timer once.
  EXPECT_EQ(TraceCount("Pexo2.exe idle reset", 1), 1u) << phone.CtlOk({"trace", "dump", "--kind", "power-request"});
}

TEST_F(WatcherOnAPhone, ASecondStartClosesBothWithTheNotice) {
  WaitForWatcherAndKelo();
  std::string since = phone.CtlOk({"trace", "last"});
  phone.CtlOk({"run", kWatcher});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  std::string boxes = phone.CtlOk({"messageboxes"});
  EXPECT_NE(boxes.find("caption=\"Pexo2 Message\" text=\"Pexo2 & Kelo are closing...\""), std::string::npos)
      << boxes;
  std::string trace = phone.CtlOk({"trace", "dump", "--since", since});
  EXPECT_NE(trace.find("post Pexo2.exe Pexo2 \"Pexo2\""), std::string::npos) << trace;
  // The second start ended at once, the running watcher after its notice (its window goes
  // first; the process ends a moment later, after its clean-up).
  EXPECT_EQ(TraceCount("ended Pexo2.exe code=0", 2, since), 2u) << phone.CtlOk({"trace", "dump", "--since", since});
  EXPECT_TRUE(LogHas("quit"));
  trace = phone.CtlOk({"trace", "dump", "--since", since, "--kind", "ended"});
  size_t messenger = trace.find("ended Pexo2.exe code=0");
  size_t kelo = trace.find("ended kelo.exe code=0");
  size_t watcher = trace.find("ended Pexo2.exe code=0", messenger + 1);
  ASSERT_NE(kelo, std::string::npos) << trace;
  ASSERT_NE(watcher, std::string::npos) << trace;
  EXPECT_LT(kelo, watcher) << trace;  // Kelo at once, the watcher after its notice
}

TEST_F(WatcherOnAPhone, NoMessageClosesBothWithoutTheNotice) {
  WaitForWatcherAndKelo();
  std::string before = phone.CtlOk({"messageboxes"});  // the first run's notice
  phone.CtlOk({"run", kWatcher, "-nomsg"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), before);
}

TEST_F(WatcherStartedByHand, ShowShowsKelo) {
  phone.CtlOk({"run", kWatcher, "-show"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  EXPECT_TRUE(TraceHas("start Pexo2.exe \\Program Files\\Kelo\\kelo.exe \"\" show=1"));
}

TEST_F(WatcherStartedByHand, WithoutKeloTheWatcherEndsSilently) {
  std::filesystem::remove(phone.fs() + "/Program Files/Kelo/kelo.exe");
  phone.CtlOk({"reg", "set", kConfig, "AutoStart", "binary", "01"});  // not the first run
  phone.CtlOk({"run", kWatcher});
  EXPECT_TRUE(TraceHas("ended Pexo2.exe code=0"));
  EXPECT_EQ(phone.CtlOk({"windows"}).find("class=Pexo2"), std::string::npos);
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), "");
  EXPECT_EQ(phone.CtlOk({"trace", "dump", "--kind", "start"}).find("kelo.exe"), std::string::npos);
  EXPECT_EQ(Log().find("Boot Tick"), std::string::npos) << Log();
}

TEST_F(WatcherOnAPhone, ABootStartWithThePinLockAsksKeloForThePin) {
  WaitForWatcherAndKelo();
  RebootWith({{"PasswordLock", "binary", "01"}, {"SavedPassword", "binary", "31323334"},
              {"DelayBootUpMS", "dword", "200"}, {"DebugOn", "binary", "01"}});
  EXPECT_TRUE(TraceHas("boot device boot=2"));
  // After the delay the watcher starts Kelo visible and repeats the PIN request until Kelo takes it.
  EXPECT_TRUE(TraceHas("start Pexo2.exe \\Program Files\\Kelo\\kelo.exe \"\" show=1"));
  EXPECT_TRUE(TraceLineHas({"post Pexo2.exe Kelo \"Kelo\"", " 0x8052 0x0 "}));
  ASSERT_TRUE(LogHas("WM_BootLock 200"));
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  EXPECT_TRUE(LogHas("WM_LOCK_PASSWORD 1", "kelo.log")) << Log("kelo.log");
  std::string log = Log();
  size_t at = log.find("Boot Tick ");
  ASSERT_NE(at, std::string::npos) << log;
  long tick = std::strtol(log.c_str() + at + 10, nullptr, 10);
  EXPECT_GE(tick, 0);
  EXPECT_LT(tick, 60000);
}

TEST_F(WatcherOnAPhone, RebootEndsTheProgramsAndBootsWithAFreshTick) {
  WaitForWatcherAndKelo();
  std::string before = phone.CtlOk({"proc", "list"});
  EXPECT_EQ(phone.CtlOk({"reboot"}), "boot=2");
  WaitForWatcherAndKelo();
  std::string after = phone.CtlOk({"proc", "list"});
  EXPECT_NE(before, after);  // new processes
  std::string bootTime = phone.CtlOk({"boot-time"});
  ASSERT_EQ(bootTime.rfind("boot=2 tick=", 0), 0u) << bootTime;
  long tick = std::strtol(bootTime.c_str() + 12, nullptr, 10);
  ASSERT_TRUE(LogHas("Boot Tick "));
  std::string log = Log();
  long watcherTick = std::strtol(log.c_str() + log.find("Boot Tick ") + 10, nullptr, 10);
  EXPECT_LE(watcherTick, tick);  // counted from the new boot
  std::string trace = phone.CtlOk({"trace", "dump", "--kind", "ended"});
  EXPECT_NE(trace.find("Pexo2.exe"), std::string::npos) << trace;
}

TEST_F(WatcherOnAPhone, ASecondStartWithPasswordAsksKeloForThePinAndClosesNothing) {
  WaitForWatcherAndKelo();
  RebootWith({{"DebugOn", "binary", "01"}});
  WaitForWatcherAndKelo();
  // The PIN lock switched on after the boot: Kelo reads it when the request comes.
  SetPinLock();
  std::string watcher = phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  std::string since = phone.CtlOk({"trace", "last"});
  phone.CtlOk({"run", kWatcher, "-PASSWORD"});
  EXPECT_TRUE(TraceLineHas({"post Pexo2.exe Kelo \"Kelo\"", " 0x8052 0x0 "}, since)) << phone.CtlOk({"trace", "dump"});
  EXPECT_TRUE(LogHas("WM_LOCK_PASSWORD 1", "kelo.log")) << Log("kelo.log");
  EXPECT_TRUE(TraceHas("ended Pexo2.exe code=0", since));
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  // The PIN is due at the next unlock: the lock time lies back by the PIN time.
  EXPECT_TRUE(phone.Ctl({"reg", "get", kConfig, "LastLockTime"}).ok);
  // The running watcher goes on; nothing was closed.
  EXPECT_EQ(phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"}), watcher);
  EXPECT_EQ(phone.CtlOk({"trace", "dump", "--since", since, "--kind", "ended"}).find("kelo.exe"), std::string::npos);
}

// A program of our own, outside the install folder, posts to the real watcher and the real
// Kelo the messages that close, unlock, dial, switch off or register. Each is dropped and
// logged; the same requests from the system's own programs act.
class ForeignProgram : public WatcherOnAPhone {
 protected:
  void SetUp() override {
    WatcherOnAPhone::SetUp();
    WaitForWatcherAndKelo();
    RebootWith({{"DebugOn", "binary", "01"}});
    WaitForWatcherAndKelo();
    std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
    std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer",
                               phone.fs() + "/Program Files/Test/peer.exe");
    phone.CtlOk({"run", "\\Program Files\\Test\\peer.exe", "PeerA"});
    phone.CtlOk({"wait-window", "PeerA", "5000"});
    boxesAtStart = phone.CtlOk({"messageboxes"});  // the first run's notice
  }
  std::string boxesAtStart;
  enum Receiver { ToWatcher = 1, ToKelo = 2 };
  // The peer hands `msg` on to the receiver with `wParam`, its own window or by a send.
  void PeerHandsOn(UINT msg, Receiver to, uint32_t wParam = 0, bool ownWindow = false, bool send = false) {
    uint32_t how = static_cast<uint32_t>(to) | (wParam & 0xFF) << 8 | (ownWindow ? 0x10000u : 0u) |
                   (send ? 0x20000u : 0u);
    phone.CtlOk({"post", "PeerA", Hex(WM_APP + 10), Hex(msg), Hex(how)});
  }
  static std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
  }
  static constexpr const char* kFrom = " from Other \\Program Files\\Test\\peer.exe";
};

TEST_F(ForeignProgram, ItsRequestsAreDroppedAndLoggedAndTheSystemsOwnAct) {
  SetPinLock();
  std::string watcher = phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  std::string kelo = phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  const struct {
    UINT msg;
    Receiver to;
    uint32_t wParam;
    bool ownWindow;
    bool send;
    const char* line;  // what the receiver logs
  } cases[] = {
      {WM_CLOSE, ToWatcher, 1, false, false, "Ignored WM_CLOSE 0x1"},
      {WM_Unlocked, ToWatcher, 0, false, false, "Ignored WM_Unlocked 0x0"},
      {WM_PhoneKey, ToWatcher, 0x70, false, false, "Ignored WM_PhoneKey 0x70"},
      {WM_DialNumber, ToWatcher, 0, false, false, "Ignored WM_DialNumber 0x0"},
      {WM_DeviceOff, ToWatcher, 0, false, true, "Ignored WM_DeviceOff 0x0"},
      {WM_ShutDown, ToWatcher, 0, false, false, "Ignored WM_ShutDown 0x0"},
      {WM_RegisterClient, ToWatcher, 0, true, false, "Ignored WM_RegisterClient 0x"},
      {WM_CLOSE, ToKelo, 0, false, false, "Ignored WM_CLOSE 0x0"},
      {WM_Unlocked, ToKelo, 1, false, false, "Ignored WM_Unlocked 0x1"},
      {WM_LOCK_PASSWORD, ToKelo, 0, false, false, "Ignored WM_LOCK_PASSWORD 0x0"},
      {WM_CallEndedLocked, ToKelo, 0, false, false, "Ignored WM_CallEndedLocked 0x0"},
      {WM_PowerOff, ToKelo, 0, false, false, "Ignored WM_PowerOff 0x0"},
      {WM_ShutDown, ToKelo, 0, false, true, "Ignored WM_ShutDown 0x0"},
  };
  for (const auto& c : cases) {
    PeerHandsOn(c.msg, c.to, c.wParam, c.ownWindow, c.send);
    const char* log = c.to == ToWatcher ? "Pexo2.log" : "kelo.log";
    std::string line = c.line;
    if (!c.ownWindow) line += kFrom;
    EXPECT_TRUE(LogHas(line, log)) << line << "\n" << Log(log);
  }
  EXPECT_TRUE(TraceLineHas({"post peer.exe Pexo2 \"Pexo2\"", " 0x0010 0x1 "}));
  EXPECT_TRUE(TraceLineHas({"post peer.exe Kelo \"Kelo\"", " 0x0010 0x0 "}));
  // Nothing acted: both still run as they were, no notice, no PIN request, no lock time.
  EXPECT_EQ(phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"}), watcher);
  EXPECT_EQ(phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"}), kelo);
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), boxesAtStart);
  EXPECT_EQ(Log("kelo.log").find("WM_LOCK_PASSWORD 1"), std::string::npos);
  EXPECT_FALSE(phone.Ctl({"reg", "get", kConfig, "LastLockTime"}).ok);

  // The same requests from the system's own programs: the watcher asks Kelo for the PIN,
  // and a second watcher closes both.
  phone.CtlOk({"run", kWatcher, "-password"});
  EXPECT_TRUE(LogHas("WM_LOCK_PASSWORD 1", "kelo.log")) << Log("kelo.log");
  phone.CtlOk({"run", kWatcher, "-nomsg"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  EXPECT_TRUE(LogHas("Close Message 0"));
}

TEST_F(WatcherOnAPhone, AStrayKeloShowsItsNoticeButCannotCloseTheWatcher) {
  WaitForWatcherAndKelo();
  RebootWith({{"DebugOn", "binary", "01"}});
  WaitForWatcherAndKelo();
  // The phone's shell closes the lock screen; a copy of kelo.exe on the storage card starts.
  phone.CtlOk({"window", "close", "Kelo"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  std::filesystem::create_directories(phone.fs() + "/Storage Card");
  std::filesystem::copy_file(phone.fs() + "/Program Files/Kelo/kelo.exe", phone.fs() + "/Storage Card/kelo.exe");
  phone.CtlOk({"run", "\\Storage Card\\kelo.exe"});
  EXPECT_TRUE(LogHas("Ignored WM_CLOSE 0x0 from Other \\Storage Card\\kelo.exe")) << Log();
  EXPECT_NE(phone.CtlOk({"messageboxes"}).find("text=\"Please reinstall Kelo to device.\""), std::string::npos);
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  EXPECT_EQ(Log().find("Close Message"), std::string::npos) << Log();
}

}  // namespace
