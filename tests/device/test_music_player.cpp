// The music player's stand-in: a start of fenu.exe opens its "Fenu" window, which takes the
// player's commands into its registry values and ends the player on WM_CLOSE.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/test_device.h"
#include "tests/support/text_count.h"

namespace {

// Drives the player in two ways, by messages posted to its window and by the music command, and
// reads the outcome from the registry values under one key. Status is 0 while playing and 1 when
// paused or stopped. A posted message is handled some time after the post returns, so the first
// test waits with Becomes, while the music command's results are read at once with Value.
const std::string kFenuKey = "HKCU\\Software\\Dovra\\Fenu";

// Turns a failed lookup into "absent", so a value not yet published compares like any other text;
// a value that exists but is empty reads "sz0" instead.
std::string Value(const testing_support::TestDevice& phone, const char* name) {
  auto r = phone.Ctl({"reg", "get", kFenuKey, name});
  return r.ok ? r.text : "absent";
}

// Polls until the whole answer equals want and gives false if it never does in the time Eventually
// allows.
bool Becomes(const testing_support::TestDevice& phone, const char* name, const std::string& want) {
  return testing_support::Eventually([&] { return Value(phone, name) == want; });
}

TEST(MusicPlayer, ItsWindowTakesTheCommandsAndCloseEndsIt) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::ofstream(phone.HostPath("\\Program Files\\Kelo\\fenu.exe")) << "";
  std::string started = phone.CtlOk({"run", "\\Program Files\\Kelo\\fenu.exe"});
  phone.CtlOk({"wait-window", "Fenu", "2000"});
  // Opening the window publishes no Status, so the 0 awaited next must come from the first
  // command.
  EXPECT_EQ(Value(phone, "Status"), "absent");
  // Play, pause, next, volume (clamped to 100).
  phone.CtlOk({"post", "Fenu", "0x111", "301", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000000 0")) << Value(phone, "Status");
  // 301 toggles: sent while playing it pauses, so Status goes 0, then 1.
  phone.CtlOk({"post", "Fenu", "0x111", "301", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000001 1")) << Value(phone, "Status");
  // Sent while paused, so the return to 0 shows that next also resumes play.
  phone.CtlOk({"post", "Fenu", "0x111", "302", "0"});
  EXPECT_TRUE(Becomes(phone, "Status", "dword 0x00000000 0")) << Value(phone, "Status");
  phone.CtlOk({"post", "Fenu", "0x111", "304", "55"});
  EXPECT_TRUE(Becomes(phone, "MusicVolume", "dword 0x00000037 55")) << Value(phone, "MusicVolume");
  phone.CtlOk({"post", "Fenu", "0x111", "304", "400"});
  EXPECT_TRUE(Becomes(phone, "MusicVolume", "dword 0x00000064 100")) << Value(phone, "MusicVolume");
  std::string music = phone.CtlOk({"trace", "dump", "--kind", "music"});
  EXPECT_NE(music.find("play"), std::string::npos) << music;
  EXPECT_NE(music.find("pause"), std::string::npos) << music;
  EXPECT_NE(music.find("next"), std::string::npos) << music;
  // WM_CLOSE ends the player and its window.
  phone.CtlOk({"post", "Fenu", "0x10", "0", "0"});
  // The window's end has to be awaited before the process list is read, since the post does not
  // wait for the close.
  phone.CtlOk({"wait-window", "Fenu", "2000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"proc", "list"}).find("fenu.exe"), std::string::npos);
}

TEST(MusicPlayer, PlayStartsThePlayerAndPublishesTheTitleWithItsValues) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // No fenu.exe is written and no run is given first: the command brings up the player by itself.
  EXPECT_EQ(phone.CtlOk({"music", "play", "Night Train", "--artist", "The Band", "--album", "Roads", "--picture",
                         "\\My Documents\\cover.jpg"}),
            "playing Night Train");
  phone.CtlOk({"wait-window", "Fenu", "2000"});
  EXPECT_NE(phone.CtlOk({"proc", "list"}).find("fenu.exe"), std::string::npos);
  EXPECT_EQ(Value(phone, "CurrentTitle"), "sz0 Night Train");
  EXPECT_EQ(Value(phone, "CurrentArtist"), "sz0 The Band");
  EXPECT_EQ(Value(phone, "CurrentAlbumName"), "sz0 Roads");
  // CurrentAlbum holds the picture's path; the album's name is in CurrentAlbumName.
  EXPECT_EQ(Value(phone, "CurrentAlbum"), "sz0 \\My Documents\\cover.jpg");
  EXPECT_EQ(Value(phone, "Status"), "dword 0x00000000 0");
  // A second title plays in the same player; what it leaves out is empty.
  phone.CtlOk({"music", "play", "Second"});
  EXPECT_EQ(Value(phone, "CurrentArtist"), "sz0");
  EXPECT_EQ(Value(phone, "CurrentAlbum"), "sz0");
  EXPECT_EQ(testing_support::Count(phone.CtlOk({"proc", "list"}), "fenu.exe"), 1);
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "music"}).find("play Second"), std::string::npos);
}

TEST(MusicPlayer, PauseStopNextPrevAndVolumeChangeWhatThePlayerPublishes) {
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // All four texts are filled so that their emptying by stop can be seen.
  phone.CtlOk({"music", "play", "Song", "--artist", "A", "--album", "B", "--picture", "\\cover.png"});
  // The steps share one phone and depend on their order: next and prev each follow a pause, so a 0
  // proves that play started again. Volume goes up to 255 here, where the window's command stops
  // at 100.
  struct Step {
    std::vector<std::string> command;
    const char* value;
    std::string want;
  } steps[] = {
      {{"music", "pause"}, "Status", "dword 0x00000001 1"},
      {{"music", "next"}, "Status", "dword 0x00000000 0"},
      {{"music", "pause"}, "Status", "dword 0x00000001 1"},
      {{"music", "prev"}, "Status", "dword 0x00000000 0"},
      {{"music", "volume", "40"}, "MusicVolume", "dword 0x00000028 40"},
      {{"music", "volume", "255"}, "MusicVolume", "dword 0x000000FF 255"},
      {{"music", "stop"}, "Status", "dword 0x00000001 1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command.back());
    phone.CtlOk(s.command);
    EXPECT_EQ(Value(phone, s.value), s.want);
  }
  // Stopped: the texts are empty and the player still runs.
  for (const char* name : {"CurrentTitle", "CurrentArtist", "CurrentAlbumName", "CurrentAlbum"})
    EXPECT_EQ(Value(phone, name), "sz0") << name;
  EXPECT_NE(phone.CtlOk({"proc", "list"}).find("fenu.exe"), std::string::npos);
  // Wrong command lines are refused with the usage.
  for (std::vector<std::string> bad : {std::vector<std::string>{"music", "volume", "256"},
                                       {"music", "volume", "-1"},
                                       {"music", "play"},
                                       {"music", "play", "T", "--artist"},
                                       {"music", "play", "T", "--colour", "red"},
                                       {"music", "louder"}}) {
    auto r = phone.Ctl(bad);
    EXPECT_FALSE(r.ok) << bad.back();
    EXPECT_NE(r.text.find("usage: music"), std::string::npos) << r.text;
  }
}

}  // namespace
