// The emergency dialer's key tones: each dial key's keypad pair, the tone buffer's exact
// bytes, every key played once through the phone's tone driver at half the master volume,
// each tone waited for, characters that are no dial keys, a phone without the driver and a
// driver that never reports the end of a tone.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/key_tones.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

TEST(DtmfKeys, EachDialKeyHasItsKeypadPair) {
  struct Case {
    WCHAR key;
    WORD high;
    WORD low;
  };
  const Case keys[] = {
      {u'1', 1209, 697}, {u'2', 1336, 697}, {u'3', 1477, 697}, {u'4', 1209, 770}, {u'5', 1336, 770},
      {u'6', 1477, 770}, {u'7', 1209, 852}, {u'8', 1336, 852}, {u'9', 1477, 852}, {u'w', 1209, 941},
      {u'0', 1336, 941}, {u'x', 1477, 941},
  };
  for (const Case& c : keys) {
    WORD high = 0, low = 0;
    ASSERT_TRUE(DtmfFrequencies(c.key, &high, &low)) << static_cast<char>(c.key);
    EXPECT_EQ(high, c.high) << static_cast<char>(c.key);
    EXPECT_EQ(low, c.low) << static_cast<char>(c.key);
  }
  // Kelo sends the star and hash keys as 'w' and 'x'; the signs themselves are no keys.
  for (WCHAR other : {u'*', u'#', u'W', u'X', u'a', u' ', u'\0'}) {
    WORD high = 0, low = 0;
    EXPECT_FALSE(DtmfFrequencies(other, &high, &low)) << static_cast<int>(other);
  }
}

TEST(DtmfKeys, TheToneBufferIsTheDriversFormatAndFourRecords) {
  ToneFormat format = MakeToneFormat();
  const BYTE expected[28] = {
      0x00, 0x30, 0x01, 0x00,              // tag 0x3000, one channel
      0x00, 0x00, 0x00, 0x00,              // samples per second 0
      0x00, 0x00, 0x00, 0x00,              // bytes per second 0
      0x08, 0x00, 0x00, 0x00, 0x0A, 0x00,  // block align 8, bits 0, 10 bytes follow
      0x00, 0x00,                          // a 16-bit 0
      0xA0, 0x86, 0x01, 0x00,              // 100000
      0x0A, 0x00, 0x00, 0x00,              // 10
  };
  static_assert(sizeof(ToneFormat) == sizeof expected);
  EXPECT_EQ(std::memcmp(&format, expected, sizeof expected), 0);
  DWORD records[kToneRecordWords];
  BuildToneRecords(1477, 941, records);
  const DWORD words[kToneRecordWords] = {0, 0x207F05C5, 0, 0x207F03AD, 5, 0x307F05C5, 0, 0x307F03AD};
  EXPECT_EQ(std::memcmp(records, words, sizeof words), 0);
}

// The tone lines of `ctl sounds`: "high=H low=L" and the line's phone tick.
struct ToneLine {
  unsigned tick;
  std::string pair;
  std::string volume;
};
std::vector<ToneLine> Tones(const WatcherPhone& phone) {
  std::vector<ToneLine> out;
  std::istringstream lines(phone.CtlOk({"sounds"}));
  for (std::string line; std::getline(lines, line);) {
    size_t tone = line.find(" tone ");  // then the program that played it
    if (tone == std::string::npos) continue;
    size_t pair = line.find(" high=", tone) + 1;
    size_t ms = line.find(" ms=");
    out.push_back({static_cast<unsigned>(std::stoul(line)), line.substr(pair, ms - pair),
                   line.substr(line.find("volume=") + 7)});
  }
  return out;
}

class KeyTones : public ::testing::Test {
 protected:
  explicit KeyTones(const std::string& profileLines = "") : phone(watcher_tests::kWatcherImage, profileLines) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    Watcher.ToneDoneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override { CloseHandle(Watcher.ToneDoneEvent.exchange(nullptr)); }
  WatcherPhone phone;
};

TEST_F(KeyTones, EveryDialKeyPlaysItsPairOnceEachAfterTheOneBefore) {
  phone.CtlOk({"volume", "0x8000C000"});
  const std::u16string keys = u"0123456789wx";
  for (WCHAR key : keys) EXPECT_EQ(PlayDtmfTone(key), 0) << static_cast<char>(key);
  const char* pairs[] = {"high=1336 low=941", "high=1209 low=697", "high=1336 low=697", "high=1477 low=697",
                         "high=1209 low=770", "high=1336 low=770", "high=1477 low=770", "high=1209 low=852",
                         "high=1336 low=852", "high=1477 low=852", "high=1209 low=941", "high=1477 low=941"};
  std::vector<ToneLine> tones = Tones(phone);
  ASSERT_EQ(tones.size(), keys.size()) << phone.CtlOk({"sounds"});
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].pair, pairs[i]) << i;
    // Half the master volume of one channel, on both.
    EXPECT_EQ(tones[i].volume, "0x60006000") << i;
    // Each tone waited for the end of the one before.
    if (i > 0) {
      EXPECT_GE(tones[i].tick - tones[i - 1].tick, kKeyToneMs) << i;
    }
  }
  EXPECT_EQ(phone.CtlOk({"volume"}), "0x8000C000");  // the tones leave the master volume
}

TEST_F(KeyTones, ACharacterThatIsNoDialKeyPlaysNothing) {
  EXPECT_EQ(PlayDtmfTone(u'*'), '*');
  EXPECT_EQ(PlayDtmfTone(u'#'), '#');
  EXPECT_EQ(PlayDtmfTone(u'a'), 'a');
  EXPECT_TRUE(Tones(phone).empty());
}

TEST_F(KeyTones, AToneTheDriverNeverEndsIsGivenUpAfterItsBound) {
  phone.CtlOk({"fault", "add", "tone.stuck", "pexo2.EXE"});
  const std::string before = phone.CtlOk({"boot-time"});
  EXPECT_EQ(PlayDtmfTone(u'5'), -1);
  const std::string after = phone.CtlOk({"boot-time"});
  auto tick = [](const std::string& t) { return std::stoul(t.substr(t.find("tick=") + 5)); };
  EXPECT_GE(tick(after) - tick(before), kKeyToneMs + kToneWaitSlackMs);
  // The device was given back: the next tone plays.
  phone.CtlOk({"fault", "clear"});
  EXPECT_EQ(PlayDtmfTone(u'6'), 0);
  EXPECT_EQ(Tones(phone).size(), 2u);
}

TEST_F(KeyTones, OnlyTheDriversDoneMessageEndsTheWait) {
  ResetEvent(Watcher.ToneDoneEvent);
  ToneDoneCallback(nullptr, WOM_OPEN, 0, 0, 0);
  ToneDoneCallback(nullptr, WOM_CLOSE, 0, 0, 0);
  EXPECT_EQ(WaitForSingleObject(Watcher.ToneDoneEvent, 0), WAIT_TIMEOUT);
  ToneDoneCallback(nullptr, WOM_DONE, 0, 0, 0);
  EXPECT_EQ(WaitForSingleObject(Watcher.ToneDoneEvent, 0), WAIT_OBJECT_0);
}

// Kelo's emergency dialer posts each key to the watcher's window; a key from another
// program plays nothing.
TEST(KeyTonesFromKelo, TheWatcherWindowPlaysTheKeysKeloPosts) {
  struct Sender {
    const char16_t* image;
    bool plays;
  };
  for (const Sender& sender : {Sender{u"\\Program Files\\Kelo\\kelo.exe", true},
                               Sender{u"\\Program Files\\Test\\peer.exe", false}}) {
    WatcherPhone phone(sender.image);
    ASSERT_TRUE(phone.ok()) << phone.error();
    HWND watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(Watcher.ToneDoneEvent.load(), nullptr);
    for (WCHAR key : {u'9', u'w', u'#'}) ASSERT_TRUE(PostMessageW(watcher, WM_PlayDtmf, key, 0));
    platform::PumpPendingMessages();
    std::vector<ToneLine> tones = Tones(phone);
    if (sender.plays) {
      ASSERT_EQ(tones.size(), 2u) << phone.CtlOk({"sounds"});
      EXPECT_EQ(tones[0].pair, "high=1477 low=852");
      EXPECT_EQ(tones[1].pair, "high=1209 low=941");
    } else {
      EXPECT_TRUE(tones.empty()) << phone.CtlOk({"sounds"});
    }
    DestroyWindow(watcher);
  }
}

class KeyTonesWithoutDriver : public KeyTones {
 protected:
  KeyTonesWithoutDriver() : KeyTones("tone-driver = absent\n") {}
};

TEST_F(KeyTonesWithoutDriver, NoToneAndNoWait) {
  const std::string before = phone.CtlOk({"boot-time"});
  EXPECT_EQ(PlayDtmfTone(u'1'), -1);
  EXPECT_EQ(PlayDualTone(1209, 697), -1);
  const std::string after = phone.CtlOk({"boot-time"});
  auto tick = [](const std::string& t) { return std::stoul(t.substr(t.find("tick=") + 5)); };
  EXPECT_LT(tick(after) - tick(before), kToneWaitSlackMs);  // no tone was waited for
  EXPECT_TRUE(Tones(phone).empty());
}

}  // namespace
