// The phone's speaker: WAV files play for their length and are listed by `sounds`, a file
// that cannot play gives the default sound unless the caller refused it, SND_NOSTOP does
// not cut a sound that still plays, beeps and stops are listed too.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/sound/sound.h"
#include "tests/support/test_device.h"

namespace {

// Builds small WAV files byte by byte, puts them in the phone's Windows folder and checks the
// sound calls twice, by what they return and by the entries `sounds` lists afterwards. Numbers are
// appended low byte first, as WAV headers need them, and Wav joins them into a whole file whose
// length in time is its data bytes divided by its bytes per second. Entries pile up until `sounds
// clear`, so most checks search for one entry instead of comparing the whole list.
void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}

// A PCM WAV of `dataBytes` bytes at `bytesPerSecond`, with an odd-sized chunk before the
// format chunk when `extraChunk` (chunks are padded to even sizes).
std::string Wav(uint32_t bytesPerSecond, uint32_t dataBytes, bool extraChunk = false) {
  std::string body = "WAVE";
  if (extraChunk) {
    body += "LIST";
    Put32(&body, 3);
    body += "abc";
    // The pad byte is not counted in the chunk's size of 3. A reader that moves on by 3 instead of
    // 4 lands on this zero and misses the format chunk.
    body.push_back('\0');
  }
  body += "fmt ";
  // The size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  Put32(&body, 16);
  Put16(&body, 1);                   // PCM
  Put16(&body, 1);                   // mono
  Put32(&body, bytesPerSecond / 2);  // samples per second, 16 bit
  Put32(&body, bytesPerSecond);
  // Bytes per sample frame: one channel of 16 bits.
  Put16(&body, 2);
  Put16(&body, 16);
  body += "data";
  Put32(&body, dataBytes);
  body.append(dataBytes, '\0');
  std::string file = "RIFF";
  // The RIFF size leaves out its own 8 bytes of tag and size but counts "WAVE": for 8000 data
  // bytes without the extra chunk it is 4 + 24 + 8 + 8000 = 8036.
  Put32(&file, static_cast<uint32_t>(body.size()));
  return file + body;
}

class SoundArea : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the phone is asked to play it.
    std::ofstream(phone.fs() + "/Windows/" + name, std::ios::binary) << bytes;
  }
  testing_support::TestDevice phone;
};

TEST(WavDuration, FromTheHeader) {
  struct Case {
    std::string bytes;
    bool ok;
    DWORD ms;
  };
  testing_support::TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // Length is data bytes * 1000 / bytes per second: 8000 at 16000 gives 500 ms, and 1 byte gives
  // 0.0625 ms, which must become 1 and not 0.
  const Case cases[] = {
      {Wav(16000, 8000), true, 500},
      {Wav(16000, 8000, true), true, 500},
      {Wav(16000, 1), true, 1},  // rounded up
      {Wav(0, 100), false, 0},   // no rate: no length
      {"RIFF\4\0\0\0WAVE", false, 0},
      {"not a sound file", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    // Every case reuses the same file, so it is truncated first and a shorter case keeps no bytes
    // of a longer one.
    std::ofstream(phone.fs() + "/Windows/t.wav", std::ios::binary | std::ios::trunc) << c.bytes;
    DWORD ms = 0;
    EXPECT_EQ(platform::WavDurationMs(u"\\Windows\\t.wav", &ms), c.ok) << c.bytes.size();
    if (c.ok) {
      EXPECT_EQ(ms, c.ms);
    }
  }
  DWORD ms = 0;
  EXPECT_FALSE(platform::WavDurationMs(u"\\Windows\\missing.wav", &ms));
}

TEST_F(SoundArea, PlaysAreListedWithTheirFileFlagsAndLength) {
  Write("unlock.wav", Wav(16000, 16000));
  // SND_ASYNC (1) and SND_NODEFAULT (2) make the flags=0x3 looked for below, and 16000 bytes at
  // 16000 a second make ms=1000.
  EXPECT_TRUE(sndPlaySoundW(u"\\Windows\\unlock.wav", SND_ASYNC | SND_NODEFAULT));
  std::string list = phone.CtlOk({"sounds"});
  EXPECT_NE(list.find(" play kelo.exe \\Windows\\unlock.wav flags=0x3 ms=1000"), std::string::npos) << list;
  // A null name plays nothing and stops the current sound, which gets an entry of its own.
  EXPECT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_TRUE(MessageBeep(MB_OKCANCEL));
  list = phone.CtlOk({"sounds"});
  EXPECT_NE(list.find(" stop kelo.exe"), std::string::npos) << list;
  EXPECT_NE(list.find(" beep kelo.exe type=1"), std::string::npos) << list;
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "sound"}).find("play \\Windows\\unlock.wav"), std::string::npos);
  phone.CtlOk({"sounds", "clear"});
  EXPECT_EQ(phone.CtlOk({"sounds"}), "");
}

TEST_F(SoundArea, ANewPhoneHasSoundsOfItsOwnInWindowsThatPlay) {
  const struct {
    const char16_t* path;
    const char* name;
    const char* ms;
  } seeded[] = {
      {u"\\Windows\\Alarm1.wav", "Alarm1.wav", "ms=300"},
      {u"\\Windows\\Notify.wav", "Notify.wav", "ms=150"},
      {u"\\Windows\\Ring1.wav", "Ring1.wav", "ms=400"},
  };
  const std::string listing = phone.CtlOk({"ls", "\\Windows\\*.wav"});
  for (const auto& s : seeded) {
    EXPECT_NE(listing.find(s.name), std::string::npos) << listing;
    // Without SND_NOSTOP each sound may cut the one before, so the loop need not wait for any to
    // end.
    EXPECT_TRUE(sndPlaySoundW(s.path, SND_ASYNC | SND_NODEFAULT)) << s.name;
    const std::string list = phone.CtlOk({"sounds"});
    EXPECT_NE(list.find(std::string(" play kelo.exe \\Windows\\") + s.name + " flags=0x3 " + s.ms), std::string::npos)
        << list;
  }
}

TEST_F(SoundArea, AFileThatCannotPlayFailsAndGivesTheDefaultSoundUnlessRefused) {
  Write("broken.wav", "RIFF");
  EXPECT_FALSE(sndPlaySoundW(u"\\Windows\\missing.wav", SND_ASYNC | SND_NODEFAULT));
  EXPECT_EQ(phone.CtlOk({"sounds"}), "");
  // The call reports failure even though the default sound is given: the result speaks of the
  // named file only.
  EXPECT_FALSE(sndPlaySoundW(u"\\Windows\\broken.wav", SND_ASYNC));
  std::string list = phone.CtlOk({"sounds"});
  EXPECT_NE(list.find(" default kelo.exe \\Windows\\broken.wav flags=0x1"), std::string::npos) << list;
  EXPECT_EQ(list.find(" play "), std::string::npos) << list;
}

TEST_F(SoundArea, NoStopLeavesASoundThatStillPlays) {
  // 60000 bytes at 1000 a second, long enough to be still playing through all the calls below, so
  // the outcome does not hang on timing.
  Write("long.wav", Wav(1000, 60000));  // a minute
  Write("short.wav", Wav(16000, 16));
  ASSERT_TRUE(sndPlaySoundW(u"\\Windows\\long.wav", SND_ASYNC));
  EXPECT_FALSE(sndPlaySoundW(u"\\Windows\\short.wav", SND_ASYNC | SND_NOSTOP));
  // Without SND_NOSTOP the new sound cuts the old one.
  EXPECT_TRUE(sndPlaySoundW(u"\\Windows\\short.wav", SND_ASYNC));
  std::string list = phone.CtlOk({"sounds"});
  // 0x11 is SND_ASYNC (1) with SND_NOSTOP (0x10); the refused try is listed although it made no
  // sound.
  EXPECT_NE(list.find(" refused kelo.exe \\Windows\\short.wav flags=0x11"), std::string::npos) << list;
  // A stopped sound no longer holds the speaker.
  ASSERT_TRUE(sndPlaySoundW(u"\\Windows\\long.wav", SND_ASYNC));
  // The minute is far from over, so only this stop can free the speaker for the SND_NOSTOP play
  // that follows.
  ASSERT_TRUE(sndPlaySoundW(nullptr, 0));
  EXPECT_TRUE(sndPlaySoundW(u"\\Windows\\short.wav", SND_ASYNC | SND_NOSTOP));
}

}  // namespace
