// Sliding the lock screen open on a phone, with a stand-in watcher: a drag to the end
// unlocks (the watcher hears WM_Unlocked, the unlock sound plays, the window hides); a
// release short of the end springs back and stays locked; a flick runs on to the end when
// its speed carries it there, a slow release does not; the right-arrow key slides the knob;
// a due PIN opens the PIN pad, whose digits then unlock; the unlock's slide-out is recorded
// frame by frame (six frames paced at 50 ms, growing darker to black).
// On the high-resolution portrait phone, the normal-resolution one and in landscape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/presented_frames.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kUnlockedPost = "Pexo2 \"Pexo2\"";  // followed by the window and 0x8018

// A short PCM WAV (a quarter second of silence).
std::string SilentWav() {
  auto put32 = [](std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [](std::string* s, uint16_t v) {
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>(v >> 8));
  };
  std::string body = "WAVEfmt ";
  put32(&body, 16);
  put16(&body, 1);
  put16(&body, 1);
  put32(&body, 8000);
  put32(&body, 16000);
  put16(&body, 2);
  put16(&body, 16);
  body += "data";
  put32(&body, 4000);
  body.append(4000, '\0');
  std::string file = "RIFF";
  put32(&file, static_cast<uint32_t>(body.size()));
  return file + body;
}

using SizeOf = testing_support::ImageSize;
using testing_support::PngSize;

// The slider as the lock screen lays it out for a screen of width w and height h with the
// installed knob and track pictures (the soft keys in use).
struct Slider {
  int unit = 1;
  int rest = 0;       // the knob's left edge at rest
  int end = 0;        // reaching it unlocks
  int knobWidth = 0;  // one frame of arrows.png
  int knobHeight = 0;
  int knobY = 0;
  int CentreY() const { return knobY + knobHeight / 2; }
  int CentreAt(int left) const { return left + knobWidth / 2; }
};

class SlideToUnlock : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    std::ofstream(phone.fs() + "/Windows/unlock.wav", std::ios::binary) << SilentWav();
    phone.CtlOk({"reg", "set", kKey, "UnlockSound", "sz", "\\Windows\\unlock.wav"});
    phone.CtlOk({"reg", "set", kKey, "SliderInertia", "binary", "02"});
  }
  void StartLocked() {
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"run", kKelo});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked: the lock is taken
    std::string shot = phone.root() + "/size.png";
    SizeOf screen;
    {
      std::string answer = phone.CtlOk({"screenshot", shot});
      screen.width = std::stoi(answer.substr(0, answer.find('x')));
      screen.height = std::stoi(answer.substr(answer.find('x') + 1));
    }
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    SizeOf knob = PngSize(gfx + "arrows.png"), track = PngSize(gfx + "sliden.png");
    ASSERT_GT(knob.width, 0);
    s.unit = std::string(GetParam()).rfind("qvga", 0) == 0 ? 1 : 2;
    s.rest = screen.width / 2 - 100 * s.unit;
    s.end = s.rest + 152 * s.unit;
    s.knobWidth = knob.width / 2;
    s.knobHeight = knob.height;
    const int bottomAreaTop = screen.height - 60 * s.unit;
    const int sliderRowY = bottomAreaTop + (60 * s.unit - track.height) / 2;
    s.knobY = sliderRowY + (track.height - knob.height) / 2;
    // The knob at rest once the screen stands still (the lock screen fades in first; its
    // first frame comes on the redraw timer's tick after the lock is taken).
    phone.CtlOk({"wait-frames", "2"});
    rest = KnobPicture();
    for (int i = 0; i < 100; ++i) {
      usleep(50000);
      testing_support::RgbImage again = KnobPicture();
      if (again.rgb == rest.rgb) break;
      rest = again;
    }
  }
  // The pixels in the middle of where the knob stands at rest (its lower part may lie under
  // the scrolling about line).
  testing_support::RgbImage KnobPicture() {
    std::string shot = phone.root() + "/knob.png";
    phone.CtlOk({"screenshot", shot});
    testing_support::RgbImage full, part;
    testing_support::ReadPng(shot, &full);
    part.width = s.knobWidth / 2;
    part.height = s.knobHeight / 4;
    for (int y = s.knobY + s.knobHeight / 4; y < s.knobY + s.knobHeight / 2; ++y)
      for (int x = s.rest + s.knobWidth / 4; x < s.rest + 3 * s.knobWidth / 4; ++x) {
        const uint8_t* p = full.At(x, y);
        part.rgb.insert(part.rgb.end(), p, p + 3);
      }
    return part;
  }
  // Drags the knob from rest to the point whose knob left edge is `left`.
  void Drag(int left, int ms, int steps) {
    phone.CtlOk({"drag", std::to_string(s.CentreAt(s.rest)), std::to_string(s.CentreY()),
                 std::to_string(s.CentreAt(left)), std::to_string(s.CentreY()), std::to_string(ms), "--steps",
                 std::to_string(steps)});
  }
  bool Unlocked() {
    std::string trace = phone.CtlOk({"trace", "dump", "--kind", "post"});
    for (size_t at = trace.find(kUnlockedPost); at != std::string::npos; at = trace.find(kUnlockedPost, at + 1)) {
      size_t eol = trace.find('\n', at);
      std::string line = trace.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
      if (line.find(" 0x8018 0x0 0x0") != std::string::npos) return true;
    }
    return false;
  }
  void ExpectUnlocked() {
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
    EXPECT_TRUE(Unlocked()) << phone.CtlOk({"trace", "dump", "--kind", "post"});
    std::string sounds = phone.CtlOk({"sounds"});
    EXPECT_NE(sounds.find(" play kelo.exe \\Windows\\unlock.wav flags=0x3"), std::string::npos) << sounds;
    EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "LastLockTime"}), "binary 00 00 00 00 00 00 00 00");
  }
  // Waits until the knob stands at rest again; then the phone is still locked.
  void ExpectSprungBackAndLocked() {
    bool back = false;
    for (int i = 0; i < 300 && !back; ++i) {
      back = KnobPicture().rgb == rest.rgb;
      if (!back) usleep(10000);
    }
    EXPECT_TRUE(back) << "the knob did not return to rest";
    EXPECT_FALSE(Unlocked()) << phone.CtlOk({"trace", "dump", "--kind", "post"});
    EXPECT_NE(phone.CtlOk({"windows"}).find("class=Kelo title=\"Kelo\" process="), std::string::npos);
    EXPECT_NE(phone.CtlOk({"windows"}).find("visible foreground"), std::string::npos) << phone.CtlOk({"windows"});
    EXPECT_EQ(phone.CtlOk({"sounds"}).find("unlock.wav"), std::string::npos);
  }
  std::string KeloLog() {
    std::ifstream in(phone.fs() + "/Program Files/Kelo/kelo.log", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      if (bytes[i + 1] == 0) text.push_back(bytes[i]);
    return text;
  }

  testing_support::DeviceProcess phone{GetParam()};
  Slider s;
  testing_support::RgbImage rest;
};

TEST_P(SlideToUnlock, ADragToTheEndUnlocks) {
  StartLocked();
  Drag(s.end + 4 * s.unit, 300, 15);
  ExpectUnlocked();
}

// The mean brightness of a picture's row.
double RowBrightness(const testing_support::RgbImage& image, int y) {
  double sum = 0;
  for (int x = 0; x < image.width; ++x) sum += image.At(x, y)[0] + image.At(x, y)[1] + image.At(x, y)[2];
  return sum / (3.0 * image.width);
}

TEST_P(SlideToUnlock, TheUnlockSlidesTheLockScreenOutFrameByFrame) {
  StartLocked();
  phone.CtlOk({"frames", "start"});
  Drag(s.end + 4 * s.unit, 300, 15);
  ExpectUnlocked();
  phone.CtlOk({"frames", "stop"});
  // The frames Kelo presented, with their ticks: the last six are the slide-out.
  const testing_support::PresentedFrames frames =
      testing_support::FramesPresentedBy(phone.CtlOk({"frames", "list"}), "kelo.exe");
  const std::vector<int>& index = frames.index;
  const std::vector<long>& tick = frames.tick;
  ASSERT_GE(index.size(), 6u) << phone.CtlOk({"frames", "list"});
  const size_t first = index.size() - 6;
  // A gap between two presents moves by how much longer one frame took to draw than the
  // other (each waits out the rest of its 50 ms): each gap is judged with room for that, and
  // the five gaps together.
  for (size_t k = first + 1; k < index.size(); ++k)
    EXPECT_GE(tick[k] - tick[k - 1], 20) << "frames " << index[k - 1] << " and " << index[k] << " are paced";
  EXPECT_GE(tick.back() - tick[first], 5 * 50 - 50) << "the slide-out's frames take their 50 ms each";
  const std::string folder = phone.root() + "/slide";
  phone.CtlOk({"frames", "save", folder});
  std::vector<double> brightness;
  for (size_t k = first; k < index.size(); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%03d.png", index[k]);
    testing_support::RgbImage frame;
    ASSERT_TRUE(testing_support::ReadPng(folder + name, &frame)) << name;
    brightness.push_back(RowBrightness(frame, frame.height / 2));
  }
  // The wallpaper fades out (20, 15, 10, 5, 0, 0 of 32) under the leaving layers: each frame
  // darker than the one before until the screen is black in its middle row.
  EXPECT_GT(brightness[0], brightness[2]);
  EXPECT_GT(brightness[2], brightness[4]);
  EXPECT_EQ(brightness[5], 0.0);
}

TEST_P(SlideToUnlock, AReleaseShortOfTheEndSpringsBack) {
  StartLocked();
  // Slowly (each move 250 ms after the last): no momentum is left. Even a late move that
  // came closer to the next one would carry the knob less than half way to the end.
  Drag(s.end - 80 * s.unit, 1500, 6);
  ExpectSprungBackAndLocked();
}

TEST_P(SlideToUnlock, AFlickRunsOnToTheEnd) {
  StartLocked();
  // 60 of the 152 units in 100 ms, released at speed: the inertia (2) carries the knob on,
  // about 300 units, also when the moves came late.
  Drag(s.rest + 60 * s.unit, 100, 5);
  ExpectUnlocked();
}

TEST_P(SlideToUnlock, WithoutInertiaTheSameFlickSpringsBack) {
  phone.CtlOk({"reg", "set", kKey, "SliderInertia", "binary", "00"});
  StartLocked();
  Drag(s.rest + 60 * s.unit, 100, 5);
  ExpectSprungBackAndLocked();
}

TEST_P(SlideToUnlock, TheRightArrowKeyHeldDownSlidesTheKnobToTheEnd) {
  phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "01"});
  StartLocked();
  phone.CtlOk({"key", "right", "down"});
  ExpectUnlocked();
  phone.CtlOk({"key", "right", "up"});
}

TEST_P(SlideToUnlock, ADuePinOpensThePadWhoseDigitsUnlock) {
  phone.CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
  phone.CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
  phone.CtlOk({"reg", "set", kKey, "PasswordTime", "dword", "60"});
  StartLocked();
  // The lock was taken long ago: the grace time has passed.
  phone.CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});
  Drag(s.end + 4 * s.unit, 300, 15);
  // The pad is up (the unlock sound plays as it comes) and the phone is still locked: the
  // knob's place shows the pad now, and the watcher heard no unlock.
  phone.CtlOk({"wait-frames", "12", "5000"});
  EXPECT_NE(KnobPicture().rgb, rest.rgb);
  EXPECT_FALSE(Unlocked()) << phone.CtlOk({"trace", "dump", "--kind", "post"});
  EXPECT_NE(phone.CtlOk({"windows"}).find("visible foreground"), std::string::npos) << phone.CtlOk({"windows"});
  // The stored digits of an earlier installation open it.
  for (const char* digit : {"1", "2", "3", "4"}) phone.CtlOk({"key", digit});
  ExpectUnlocked();
}

INSTANTIATE_TEST_SUITE_P(Phones, SlideToUnlock, ::testing::Values("wvga", "qvga", "wvga-landscape"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
