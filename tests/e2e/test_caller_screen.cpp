// The caller screen on a phone, with the watcher's stand-in handing Kelo the watcher's calls:
// a contact with a picture rings while locked and Kelo shows the caller's name, number, label
// and picture (its log, the screen); the slider answers; the call's end locks again. A
// withheld number shows the "unknown" text, an ignored withheld call offers no busy SMS, an
// ignored call from a number offers one over the lock screen that Cancel closes, and the
// screen hides when the call goes on unlocked. Each control of the screen posts its key
// to the watcher (a table). On the high-resolution portrait phone, the normal-resolution one
// and in landscape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/text_count.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr uint32_t kRunCaller = 0x8021;
constexpr uint32_t kEndCaller = 0x8008;
constexpr uint32_t kCallerPropName = 0x804C;

using Size = testing_support::ImageSize;
using testing_support::PngSize;

// Where the caller screen's controls stand on a screen of that size with the installed
// pictures (the soft keys in use), as the lock screen lays them out.
struct Controls {
  int unit = 1;
  int width = 0, height = 0;
  int trackX = 0, sliderRowY = 0;
  int cellWidth = 0, cellHeight = 0;  // one cell of buttons.png
  int wideHalf = 0, wideHeight = 0;   // buttonR.png's normal half
  int waitingCell = 0, waitingHeight = 0;  // one cell of buttonL.png
  int knobWidth = 0, knobHeight = 0, knobY = 0;
  int rest = 0, end = 0, middle = 0;
};

// A phone of the profile with the system installed.
class CallerPhone {
 protected:
  explicit CallerPhone(const char* profile) : profile_(profile), phone(profile) {}

  // Kelo locked over the stand-in watcher, with the caller screen switched on.
  void StartLocked(const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    phone.CtlOk({"reg", "set", kKey, "CallerID", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    for (const auto& [name, value] : settings) phone.CtlOk({"reg", "set", kKey, name, "binary", value});
    watcher_stand_in::StartWatcherStandIn(phone);
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked
    Measure();
  }

  void Measure() {
    const std::string shot = phone.root() + "/size.png";
    const std::string answer = phone.CtlOk({"screenshot", shot});
    c.width = std::stoi(answer.substr(0, answer.find('x')));
    c.height = std::stoi(answer.substr(answer.find('x') + 1));
    c.unit = profile_.rfind("qvga", 0) == 0 ? 1 : 2;
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    const Size track = PngSize(gfx + "sliden.png"), knob = PngSize(gfx + "arrows.png"),
               buttons = PngSize(gfx + "buttons.png"), wide = PngSize(gfx + "buttonR.png"),
               waiting = PngSize(gfx + "buttonL.png");
    ASSERT_GT(buttons.width, 0);
    c.trackX = (c.width - track.width) / 2;
    c.sliderRowY = c.height - 60 * c.unit + (60 * c.unit - track.height) / 2;
    c.cellWidth = buttons.width / 4;
    c.cellHeight = buttons.height;
    c.wideHalf = wide.width / 2;
    c.wideHeight = wide.height;
    c.waitingCell = waiting.width / 2;
    c.waitingHeight = waiting.height;
    c.knobWidth = knob.width / 2;
    c.knobHeight = knob.height;
    c.knobY = c.sliderRowY + (track.height - knob.height) / 2;
    c.rest = c.width / 2 - 100 * c.unit;
    c.end = c.rest + 152 * c.unit;
    c.middle = c.width / 2 - c.knobWidth / 2;
  }

  // The stand-in watcher posts `msg` to Kelo with its own window as wParam and `lParam`.
  void WatcherPosts(uint32_t msg, uint32_t lParam, bool ownWindow = true) {
    char m[16], l[16];
    std::snprintf(m, sizeof m, "0x%X", msg);
    std::snprintf(l, sizeof l, "%u", lParam);
    phone.CtlOk({"post", "WatcherPeer", "0x800B", l, "0"});  // WM_APP + 11: the lParam to give
    phone.CtlOk({"post", "WatcherPeer", "0x800A", m, ownWindow ? "0x10002" : "2"});
  }

  // The caller values as the watcher writes them, then WM_RunCaller of the call type.
  void Ring(const std::string& name, const std::string& number, uint32_t callType) {
    phone.CtlOk({"reg", "set", kKey, "IncomingName", "sz", name});
    phone.CtlOk({"reg", "set", kKey, "IncomingNumber", "sz", number});
    WatcherPosts(kRunCaller, callType);
    ASSERT_TRUE(LogHolds("temp missed:")) << KeloLog();
    ASSERT_TRUE(LogHolds("Caller Animation")) << KeloLog();
  }

  std::string KeloLog() { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo.log"); }
  bool LogHolds(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (KeloLog().find(text) != std::string::npos) return true;
      usleep(25000);
    }
    return false;
  }
  // Kelo's posts to the watcher's window of that message, one a line.
  std::string PostsToWatcher(uint32_t msg) {
    char m[16];
    std::snprintf(m, sizeof m, "post 0x%04X ", msg);
    const std::string all = phone.CtlOk({"received", "Pexo2"});
    std::string out;
    for (size_t at = all.find(m); at != std::string::npos; at = all.find(m, at + 1))
      out += all.substr(at, all.find('\n', at) - at) + "\n";
    return out;
  }
  // Waits for Kelo's post of WM_PhoneKey with the key.
  bool PhoneKeyPosted(uint32_t key) {
    char want[32];
    std::snprintf(want, sizeof want, "post 0x8006 0x%X ", key);
    for (int i = 0; i < 200; ++i) {
      if (phone.CtlOk({"received", "Pexo2"}).find(want) != std::string::npos) return true;
      usleep(25000);
    }
    return false;
  }
  void Tap(int x, int y) { phone.CtlOk({"tap", std::to_string(x), std::to_string(y)}); }
  void DragKnob(int from, int to) {
    const int y = c.knobY + c.knobHeight / 2;
    phone.CtlOk({"drag", std::to_string(from + c.knobWidth / 2), std::to_string(y), std::to_string(to + c.knobWidth / 2),
                 std::to_string(y), "400", "--steps", "8"});
  }
  testing_support::RgbImage Shot() {
    const std::string file = phone.root() + "/caller.png";
    phone.CtlOk({"screenshot", file});
    testing_support::RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image));
    return image;
  }

  std::string profile_;
  testing_support::DeviceProcess phone;
  Controls c;
};

class CallerScreen : public CallerPhone, public ::testing::TestWithParam<const char*> {
 protected:
  CallerScreen() : CallerPhone(GetParam()) {}
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
};

TEST_P(CallerScreen, AContactsCallShowsItsNamePictureAndLabelAndTheSliderAnswers) {
  picture_files::PngSpec spec;
  spec.width = 40;
  spec.height = 40;
  const std::string picture = phone.root() + "/ada.png";
  std::ofstream(picture, std::ios::binary) << picture_files::MakePng(spec, [](int, int) { return 0xFFFF0000u; });
  phone.CtlOk({"pim", "contact", "add", "Ada Lindqvist", "--phone", "mobile:+46701234567", "--picture", picture});
  StartLocked({{"Slide2Answer", "01"}});
  phone.CtlOk({"set-state", "HKLM\\System\\State\\Phone", "Incoming Caller PropName", "sz", "M"});
  Ring("Ada Lindqvist", "+46701234567", 1);
  EXPECT_NE(KeloLog().find("temp missed:+46701234567,Ada Lindqvist"), std::string::npos) << KeloLog();
  WatcherPosts(kCallerPropName, 0);
  EXPECT_TRUE(LogHolds("Incoming Property: M")) << KeloLog();
  // The contact's red picture stands in the middle of the screen (the full-screen layout).
  phone.CtlOk({"wait-frames", "2"});
  testing_support::RgbImage shot = Shot();
  const uint8_t* centre = shot.At(shot.width / 2, shot.height / 2);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 60);
  EXPECT_LT(centre[2], 60);

  DragKnob(c.rest, c.end + 4 * c.unit);
  EXPECT_TRUE(PhoneKeyPosted(0x70)) << phone.CtlOk({"received", "Pexo2"});  // answered
  // The answered call goes on in the phone program: the watcher takes the caller screen down
  // with WM_EndCaller 0, the window hides and the task bar comes back.
  WatcherPosts(kEndCaller, 0, false);
  EXPECT_TRUE(LogHolds("EndCaller: 0 R=0")) << KeloLog();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_FALSE(PostsToWatcher(0x8048).empty());  // WM_UnhideTaskBar
}

TEST_P(CallerScreen, ACallThatEndsWhileLockedLocksAgain) {
  StartLocked();
  Ring("", "5550100", 1);
  EXPECT_NE(KeloLog().find("temp missed:5550100,"), std::string::npos) << KeloLog();
  phone.CtlOk({"trace", "clear"});
  phone.CtlOk({"post", "WatcherPeer", "0x800B", "0", "0"});
  phone.CtlOk({"post", "WatcherPeer", "0x800A", "0x8008", "0x102"});  // WM_EndCaller 1: stay locked
  EXPECT_TRUE(LogHolds("EndCaller: 1 R=0")) << KeloLog();
  EXPECT_TRUE(LogHolds("EndCaller Animation")) << KeloLog();
  phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked: the lock taken again
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
}

TEST_P(CallerScreen, AWithheldCallShowsUnknownAndIgnoringItOffersNoBusySms) {
  StartLocked({{"SendBusySMS", "01"}});
  Ring("Someone", "unknown", 1);
  // The number line shows the s_Unknown text; the name the watcher left is not shown with it.
  const std::string log = KeloLog();
  EXPECT_NE(log.find("temp missed:unknown,"), std::string::npos) << log;
  phone.CtlOk({"key", "f2"});
  EXPECT_TRUE(PhoneKeyPosted(0x71)) << phone.CtlOk({"received", "Pexo2"});
  // Relocked after the ignored call: no offer is armed for a withheld caller.
  phone.CtlOk({"post", "WatcherPeer", "0x800B", "0", "0"});
  phone.CtlOk({"post", "WatcherPeer", "0x800A", "0x8008", "0x102"});  // WM_EndCaller 1
  EXPECT_TRUE(LogHolds("EndCaller: 1 R=0")) << KeloLog();
  phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // locked again
}

TEST_P(CallerScreen, AnIgnoredCallWhileLockedOffersABusySmsThatCancelCloses) {
  StartLocked({{"SendBusySMS", "01"}, {"OffLCD", "00"}, {"ACOffLCD", "00"}});
  Ring("Ada", "5550100", 1);
  phone.CtlOk({"key", "f2"});
  EXPECT_TRUE(PhoneKeyPosted(0x71)) << phone.CtlOk({"received", "Pexo2"});
  // The call ends while locked (WM_EndCaller 1): the lock comes back with the offer over it.
  phone.CtlOk({"post", "WatcherPeer", "0x800B", "0", "0"});
  phone.CtlOk({"post", "WatcherPeer", "0x800A", "0x8008", "0x102"});
  EXPECT_TRUE(LogHolds("EndCaller: 1 R=1")) << KeloLog();
  EXPECT_TRUE(LogHolds("Pt loading gfx")) << KeloLog();
  // The offer's place: the box centred on the screen, its two buttons a gap apart on its bottom.
  const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
  const Size box = PngSize(gfx + "ptbox.png"), buttons = PngSize(gfx + "ptbutton.png");
  const int gap = (box.width - buttons.width) / 3, cell = buttons.width / 2;
  const int panelX = (c.width - box.width) / 2, panelY = (c.height - box.height) / 2;
  const int rowY = panelY + box.height - buttons.height - 6 * c.unit;
  // The box fades in over a few frames; then the Send button stands where its picture is.
  phone.CtlOk({"wait-frames", "8", "3000"});
  testing_support::RgbImage shot = Shot();
  const uint8_t* inBox = shot.At(panelX + box.width / 2, panelY + 4 * c.unit);
  const uint8_t* aboveBox = shot.At(panelX + box.width / 2, panelY - 30 * c.unit);
  EXPECT_NE(std::vector<uint8_t>(inBox, inBox + 3), std::vector<uint8_t>(aboveBox, aboveBox + 3));
  // Cancel: the offer closes without a reply, and the box fades out and goes.
  Tap(panelX + 2 * gap + cell + cell / 2, rowY + buttons.height / 2);
  phone.CtlOk({"wait-frames", "10", "3000"});
  EXPECT_TRUE(LogHolds("Pt Unloading gfx")) << KeloLog();
  EXPECT_EQ(phone.CtlOk({"proc", "list"}).find("tmail.exe"), std::string::npos);
}

TEST_P(CallerScreen, TheBusySmsOffersSendOpensTheReplyWithEachValueOneArgument) {
  StartLocked({{"SendBusySMS", "01"}, {"OffLCD", "00"}, {"ACOffLCD", "00"}});
  // A number with double quotes that ends in a backslash: it arrives as one argument, the
  // quotes gone and the backslash kept.
  Ring("Ada", "555 \"01\" 00\\", 1);
  phone.CtlOk({"key", "f2"});
  EXPECT_TRUE(PhoneKeyPosted(0x71)) << phone.CtlOk({"received", "Pexo2"});
  phone.CtlOk({"post", "WatcherPeer", "0x800B", "0", "0"});
  phone.CtlOk({"post", "WatcherPeer", "0x800A", "0x8008", "0x102"});
  EXPECT_TRUE(LogHolds("Pt loading gfx")) << KeloLog();
  const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
  const Size box = PngSize(gfx + "ptbox.png"), buttons = PngSize(gfx + "ptbutton.png");
  const int gap = (box.width - buttons.width) / 3, cell = buttons.width / 2;
  const int panelX = (c.width - box.width) / 2, panelY = (c.height - box.height) / 2;
  const int rowY = panelY + box.height - buttons.height - 6 * c.unit;
  phone.CtlOk({"wait-frames", "8", "3000"});
  Tap(panelX + gap + cell / 2, rowY + buttons.height / 2);
  phone.CtlOk({"wait-event", "sms-sent", "--timeout", "5000"});
  const std::string sent = phone.CtlOk({"trace", "dump", "--kind", "sms-sent"});
  const std::string reply = "to [555 01 00\\] body [I'm busy right now. I'll call you back later.]";
  EXPECT_EQ(testing_support::Count(sent, reply), 1) << sent;
  EXPECT_NE(phone.CtlOk({"proc", "list"}).find("\\Windows\\tmail.exe \"-service \"SMS\" -to \"555 01 00\\\\\" -body"),
            std::string::npos)
      << phone.CtlOk({"proc", "list"});
}

// Each control of the caller screen, by the call's kind and the answer settings.
struct Control {
  const char* name;
  uint32_t callType;
  const char* slide2Answer;
  const char* slide2End;
  uint32_t key;  // the WM_PhoneKey posted
};

const Control kControls[] = {
    {"answer button", 1, "00", "00", 0x70},
    {"ignore button", 1, "00", "00", 0x71},
    {"F1 key", 2, "00", "00", 0x70},
    {"end key", 2, "00", "00", 0x73},
    {"two-way left end", 1, "01", "01", 0x70},
    {"two-way right end", 1, "01", "01", 0x71},
    {"waiting: end and answer", 3, "00", "00", 0x73},
    {"waiting: hold and answer", 3, "00", "00", 0x70},
    {"waiting: ignore", 3, "00", "00", 0x71},
};

class CallerControls : public CallerPhone,
                       public ::testing::TestWithParam<std::tuple<const char*, Control>> {
 protected:
  CallerControls() : CallerPhone(std::get<0>(GetParam())) {}
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
};

TEST_P(CallerControls, PostsItsKeyToTheWatcher) {
  const Control& k = std::get<1>(GetParam());
  StartLocked({{"Slide2Answer", k.slide2Answer}, {"Slide2End", k.slide2End}});
  Ring("Ada Lindqvist", "+46701234567", k.callType);
  {
    const std::string what = k.name;
    if (what == "answer button") {
      Tap(c.trackX + c.cellWidth / 2, c.sliderRowY + c.cellHeight / 2);
    } else if (what == "ignore button") {
      Tap(c.width - c.trackX - c.cellWidth / 2, c.sliderRowY + c.cellHeight / 2);
    } else if (what == "F1 key") {
      phone.CtlOk({"key", "f1"});
    } else if (what == "end key") {
      phone.CtlOk({"key", "end"});
    } else if (what == "two-way left end") {
      DragKnob(c.middle, c.rest - 8 * c.unit);
    } else if (what == "two-way right end") {
      DragKnob(c.middle, c.end + 8 * c.unit);
    } else if (what == "waiting: end and answer") {
      Tap(c.trackX + c.wideHalf / 2, c.sliderRowY + c.wideHeight / 2);
    } else if (what == "waiting: hold and answer") {
      Tap(c.trackX + c.waitingCell / 2, c.sliderRowY - 50 * c.unit + c.waitingHeight / 2);
    } else if (what == "waiting: ignore") {
      Tap(c.trackX + c.waitingCell / 2, c.sliderRowY - 100 * c.unit + c.waitingHeight / 2);
    }
    EXPECT_TRUE(PhoneKeyPosted(k.key)) << phone.CtlOk({"received", "Pexo2"});
  }
}

std::string Named(std::string n) {
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Phones, CallerScreen, ::testing::Values("wvga", "qvga", "wvga-landscape"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return Named(i.param); });

INSTANTIATE_TEST_SUITE_P(Phones, CallerControls,
                         ::testing::Combine(::testing::Values("wvga", "qvga", "wvga-landscape"),
                                            ::testing::ValuesIn(kControls)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Control>>& i) {
                           return Named(std::get<0>(i.param)) + "_" + Named(std::get<1>(i.param).name);
                         });

}  // namespace
