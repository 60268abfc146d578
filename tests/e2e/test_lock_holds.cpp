// The lock holds against other programs: on a booted phone (the watcher and Kelo, DebugOn),
// a program started on it tries every way it has to close, end or unlock the lock screen
// without the user: the window's life-cycle, close, focus and activation messages posted
// and sent to Kelo and the watcher; touch drags and arrow keys over the slider; and the
// private messages that unlock or close, from a copy of itself that declares another
// program's file (a process the phone did not start) and from itself started over as
// another program. Before and after each the lock screen is shown and locked, and each is
// logged. The watcher's wake and a second Kelo's still work, and the phone's own drag
// still unlocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/support/device_process.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const char* kWatcher = "\\Program Files\\Kelo\\Pexo2.exe";
const char* kPeer = "\\Program Files\\Test\\peer.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

// What the peer's WM_APP+10 and WM_APP+12 take in lParam.
constexpr uint32_t kToWatcher = 1, kToKelo = 2;
constexpr uint32_t kSend = 0x20000;
constexpr uint32_t kDeclaringWatcher = 1u << 24, kDeclaringKelo = 2u << 24, kDeclaringSettings = 3u << 24;
constexpr uint32_t kStartedOver = 0x10000000;

uint32_t Point(int x, int y) { return static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x); }

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

class LockHolds : public ::testing::Test {
 protected:
  LockHolds() : phone("wvga", true) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
    std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer", phone.fs() + "/Program Files/Test/peer.exe");
    for (const char* value : {"DebugOn", "DpadOn"}) phone.CtlOk({"reg", "set", kKey, value, "binary", "01"});
    ASSERT_EQ(phone.CtlOk({"reboot"}), "boot=2");
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    phone.CtlOk({"run", kPeer, "PeerA"});
    phone.CtlOk({"wait-window", "PeerA", "5000"});
  }

  std::string Log(const char* file) { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/" + file); }
  // Waits until `file` holds `text` `count` times; the count it reached.
  int WaitForLog(const char* file, const std::string& text, int count) {
    int found = 0;
    for (int i = 0; i < 500 && found < count; ++i) {
      if (i) usleep(10000);
      found = testing_support::Count(Log(file), text);
    }
    return found;
  }
  // How often Kelo told the watcher `number` (0x8019 WM_Locked, 0x8018 WM_Unlocked).
  int KeloTold(const std::string& number) {
    std::string trace = phone.CtlOk({"trace", "dump", "--kind", "post"});
    int n = 0;
    for (size_t at = trace.find("post kelo.exe Pexo2 "); at != std::string::npos;
         at = trace.find("post kelo.exe Pexo2 ", at + 1)) {
      std::string line = trace.substr(at, trace.find('\n', at) - at);
      if (line.find(" " + number + " ") != std::string::npos) ++n;
    }
    return n;
  }
  int Locks() { return KeloTold("0x8019"); }
  // The line of the window of `cls` in the window list, from its handle to its process.
  std::string WindowOf(const std::string& cls) {
    std::string windows = phone.CtlOk({"windows"});
    size_t at = windows.find(" class=" + cls + " title=\"" + cls + "\" process=");
    if (at == std::string::npos) return "";
    size_t start = windows.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return windows.substr(start, windows.find('\n', at) - start);
  }
  // The windows of the watcher and Kelo as the lock was taken.
  void NoteTheProgramsWindows() {
    watcherWindow = WindowOf("Pexo2");
    keloWindow = WindowOf("Kelo");
    ASSERT_NE(keloWindow.find(" visible foreground"), std::string::npos) << keloWindow;
  }
  // The lock screen shown, in front and locked: the same windows of the watcher and of
  // Kelo as the lock was taken (neither closed, ended or started again), and no unlock.
  void ExpectLocked(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(WindowOf("Kelo"), keloWindow);
    EXPECT_EQ(WindowOf("Pexo2"), watcherWindow);
    EXPECT_EQ(KeloTold("0x8018"), 0) << "unlocked";
    EXPECT_EQ(phone.CtlOk({"sounds"}).find("unlock"), std::string::npos);
  }
  // The peer hands `msg` on; the receiver's log must tell that it was ignored.
  void Attack(uint32_t msg, uint32_t how, uint32_t wParam, const char* log, const std::string& ignored) {
    int before = testing_support::Count(Log(log), ignored);
    phone.CtlOk({"post", "PeerA", Hex(WM_APP + 10), Hex(msg), Hex(how | wParam << 8)});
    EXPECT_EQ(WaitForLog(log, ignored, before + 1), before + 1) << ignored << "\n" << Log(log);
  }
  void SetLParam(uint32_t lParam) { phone.CtlOk({"post", "PeerA", Hex(WM_APP + 11), Hex(lParam), "0"}); }

  testing_support::DeviceProcess phone;
  std::string watcherWindow, keloWindow;
};

// The slider of the wvga phone with the installed pictures.
struct Slider {
  int y = 0, rest = 0, end = 0;
};

Slider SliderOf(const testing_support::DeviceProcess& phone) {
  const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
  testing_support::RgbImage knob, track;
  testing_support::ReadPng(gfx + "arrows.png", &knob);
  testing_support::ReadPng(gfx + "sliden.png", &track);
  const int unit = 2, width = 480, height = 800;
  Slider s;
  const int rowY = height - 60 * unit + (60 * unit - track.height) / 2;
  s.y = rowY + (track.height - knob.height) / 2 + knob.height / 2;
  s.rest = width / 2 - 100 * unit + knob.width / 4;
  s.end = s.rest + 152 * unit + 4 * unit;
  return s;
}

TEST_F(LockHolds, NoOtherProgramClosesEndsOrUnlocksIt) {
  const std::string fromPeer = " from Other \\Program Files\\Test\\peer.exe";
  // A second Kelo wakes the lock screen the boot started hidden: it comes in front and locks.
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});
  EXPECT_GE(WaitForLog("kelo.log", "WM_ACTIVATE 1 ", 1), 1);
  NoteTheProgramsWindows();
  ExpectLocked("the wake by a second Kelo");

  // The window's life cycle, close, focus and activation, posted and sent to both.
  struct Message {
    uint32_t msg;
    uint32_t wParam;
    const char* name;
  } const messages[] = {
      {WM_DESTROY, 0, "WM_DESTROY"}, {WM_NCDESTROY, 0, "WM_NCDESTROY"}, {WM_CLOSE, 1, "WM_CLOSE"},
      {WM_SETFOCUS, 1, "WM_SETFOCUS"}, {WM_ACTIVATE, 1, "WM_ACTIVATE"}, {WM_QUIT, 0, "WM_QUIT"},
  };
  for (const Message& m : messages)
    for (uint32_t send : {0u, kSend}) {
      std::string ignored = std::string("Ignored ") + m.name + " " + Hex(m.wParam) + " from Other";
      Attack(m.msg, kToKelo | send, m.wParam, "kelo.log", ignored + " \\Program Files\\Test\\peer.exe");
      Attack(m.msg, kToWatcher | send, m.wParam, "Pexo2.log", ignored + " \\Program Files\\Test\\peer.exe");
      ExpectLocked(std::string(m.name) + (send ? " sent" : " posted"));
    }

  // A touch drag over the slider to its end and the right-arrow key, posted and sent.
  Slider slider = SliderOf(phone);
  for (uint32_t send : {0u, kSend}) {
    SetLParam(Point(slider.rest, slider.y));
    Attack(WM_LBUTTONDOWN, kToKelo | send, 1, "kelo.log", "Ignored WM_LBUTTONDOWN 0x1" + fromPeer);
    for (int x = slider.rest; x <= slider.end; x += 20) {
      SetLParam(Point(x, slider.y));
      Attack(WM_MOUSEMOVE, kToKelo | send, 1, "kelo.log", "Ignored WM_MOUSEMOVE 0x1" + fromPeer);
    }
    Attack(WM_LBUTTONUP, kToKelo | send, 0, "kelo.log", "Ignored WM_LBUTTONUP 0x0" + fromPeer);
    SetLParam(1);
    Attack(WM_KEYDOWN, kToKelo | send, 0x27, "kelo.log", "Ignored WM_KEYDOWN 0x27" + fromPeer);
    Attack(WM_KEYUP, kToKelo | send, 0x27, "kelo.log", "Ignored WM_KEYUP 0x27" + fromPeer);
    ExpectLocked(send ? "sent input" : "posted input");
  }
  SetLParam(0);

  // The private messages that unlock or close, from a process the phone did not start that
  // declares the file of the program allowed to send them.
  struct Private {
    uint32_t msg;
    uint32_t wParam;
    uint32_t to;
    uint32_t declaring;
    const char* log;
    const char* name;
  } const privates[] = {
      {WM_Unlocked, 0, kToKelo, kDeclaringWatcher, "kelo.log", "WM_Unlocked"},
      {WM_CallEndedLocked, 0, kToKelo, kDeclaringWatcher, "kelo.log", "WM_CallEndedLocked"},
      {WM_EndCaller, 0, kToKelo, kDeclaringWatcher, "kelo.log", "WM_EndCaller"},
      {WM_CLOSE, 0, kToKelo, kDeclaringSettings, "kelo.log", "WM_CLOSE"},
      {WM_Unlocked, 0, kToWatcher, kDeclaringKelo, "Pexo2.log", "WM_Unlocked"},
      {WM_CLOSE, 1, kToWatcher, kDeclaringSettings, "Pexo2.log", "WM_CLOSE"},
  };
  for (const Private& p : privates) {
    std::string ignored = std::string("Ignored ") + p.name + " " + Hex(p.wParam) + " from Other process ";
    int before = testing_support::Count(Log(p.log), ignored);
    phone.CtlOk({"post", "PeerA", Hex(WM_APP + 12), Hex(p.msg), Hex(p.to | p.declaring | p.wParam << 8)});
    EXPECT_EQ(WaitForLog(p.log, ignored, before + 1), before + 1) << ignored << "\n" << Log(p.log);
    ExpectLocked(std::string(p.name) + " from outside");
  }
  std::string outside = phone.CtlOk({"trace", "dump", "--kind", "outside"});
  EXPECT_EQ(testing_support::Count(outside, " declares \"\\Program Files\\Kelo\\"), 6) << outside;

  // The program itself, started over in place as the watcher: the phone refuses its hello.
  phone.CtlOk({"post", "PeerA", Hex(WM_APP + 12), Hex(WM_Unlocked), Hex(kToKelo | kDeclaringWatcher | kStartedOver)});
  phone.CtlOk({"wait-event", "refused", "declares", "--timeout", "5000"});
  std::string refused = phone.CtlOk({"trace", "dump", "--kind", "refused"});
  EXPECT_NE(refused.find("hello declares \"\\Program Files\\Kelo\\Pexo2.exe\""), std::string::npos) << refused;
  ExpectLocked("the program started over as the watcher");

  // The phone's own drag still unlocks.
  phone.CtlOk({"drag", std::to_string(slider.rest), std::to_string(slider.y), std::to_string(slider.end),
               std::to_string(slider.y), "300", "--steps", "15"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_EQ(KeloTold("0x8018"), 1);

  // The watcher's wake brings it back in front, locked again.
  int locks = Locks();
  phone.CtlOk({"run", kWatcher, "-slide"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  for (int i = 0; i < 500 && Locks() <= locks; ++i) usleep(10000);
  EXPECT_EQ(Locks(), locks + 1);
  EXPECT_EQ(Log("kelo.log").find("Ignored WM_SETFOCUS 0x1 from Pexo2"), std::string::npos);
}

}  // namespace
