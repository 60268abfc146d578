// The phone's tone-generating wave driver: the formats it plays, buffers that come back
// done on a driver thread of the program, buffers that still play holding close and
// unprepare until a reset, the master volume and a device's own, a phone without the
// driver, and the faults a test asks for.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/wave_out.h"
#include "tests/support/eventually.h"
#include "tests/support/shared_device.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Eventually;

// What a device's callback heard, in order, and on which thread.
struct Heard {
  std::mutex m;
  std::vector<UINT> messages;
  std::vector<DWORD_PTR> headers;
  std::thread::id thread;
  size_t Count(UINT message) {
    std::lock_guard<std::mutex> g(m);
    size_t n = 0;
    for (UINT x : messages) n += x == message;
    return n;
  }
};

void Hear(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR header, DWORD_PTR) {
  auto* heard = reinterpret_cast<Heard*>(instance);
  std::lock_guard<std::mutex> g(heard->m);
  heard->messages.push_back(message);
  heard->headers.push_back(header);
  heard->thread = std::this_thread::get_id();
}

// The tone driver's format: tag 0x3000 and its 10 bytes.
struct Format {
  WAVEFORMATEX format{0x3000, 1, 0, 0, 8, 0, 10};
  BYTE extra[10] = {0, 0, 0xA0, 0x86, 0x01, 0x00, 10, 0, 0, 0};
};

// Four tone records of a pair of frequencies.
struct Records {
  DWORD words[8];
  Records(WORD high, WORD low) : words{0, 0x207F0000u | high, 0, 0x207F0000u | low, 5, 0x307F0000u | high, 0,
                                       0x307F0000u | low} {}
};

class ToneDriver : public testing_support::SharedDeviceTest<ToneDriver> {
 protected:
  void SetUp() override {
    SharedDeviceTest::SetUp();
    device().CtlOk({"fault", "clear"});
    device().CtlOk({"sounds", "clear"});
    device().CtlOk({"volume", "0xFFFFFFFF"});
  }
  HWAVEOUT Open(Heard* heard) {
    Format f;
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f.format, reinterpret_cast<DWORD_PTR>(&Hear),
                          reinterpret_cast<DWORD_PTR>(heard), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    return h;
  }
  // Opens a device and writes the records to it: the device, or null when it did not open.
  HWAVEOUT OpenAndWrite(Heard* heard, Records* records, WAVEHDR* header) {
    HWAVEOUT h = Open(heard);
    if (!h) return nullptr;
    *header = Header(records);
    waveOutPrepareHeader(h, header, sizeof *header);
    EXPECT_EQ(waveOutWrite(h, header, sizeof *header), MMSYSERR_NOERROR);
    return h;
  }
  static WAVEHDR Header(Records* r) {
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(r->words);
    header.dwBufferLength = sizeof r->words;
    return header;
  }
};

TEST_F(ToneDriver, OnlyTheToneFormatOpens) {
  struct Case {
    WORD tag;
    WORD extraBytes;
    UINT deviceId;
    bool withCallback;
    MMRESULT result;
  };
  const Case cases[] = {
      {0x3000, 10, WAVE_MAPPER, true, MMSYSERR_NOERROR},
      {0x3000, 10, 0, true, MMSYSERR_NOERROR},
      {1, 10, WAVE_MAPPER, true, WAVERR_BADFORMAT},  // PCM is not the tone driver's
      {0x3000, 0, WAVE_MAPPER, true, WAVERR_BADFORMAT},
      {0x3000, 10, 3, true, MMSYSERR_BADDEVICEID},
      {0x3000, 10, WAVE_MAPPER, false, MMSYSERR_INVALPARAM},  // a function callback without the function
  };
  Heard heard;
  for (const Case& c : cases) {
    Format f;
    f.format.wFormatTag = c.tag;
    f.format.cbSize = c.extraBytes;
    HWAVEOUT h = nullptr;
    MMRESULT r = waveOutOpen(&h, c.deviceId, &f.format, c.withCallback ? reinterpret_cast<DWORD_PTR>(&Hear) : 0,
                             reinterpret_cast<DWORD_PTR>(&heard), CALLBACK_FUNCTION);
    EXPECT_EQ(r, c.result) << c.tag << " " << c.extraBytes << " " << c.deviceId;
    EXPECT_EQ(h != nullptr, c.result == MMSYSERR_NOERROR);
    if (h) {
      EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
    }
  }
}

TEST_F(ToneDriver, ABufferComesBackDoneOnADriverThreadAndIsListedWithItsPair) {
  Heard heard;
  HWAVEOUT h = Open(&heard);
  ASSERT_NE(h, nullptr);
  Records records(1336, 941);
  WAVEHDR header = Header(&records);
  EXPECT_EQ(waveOutWrite(h, &header, sizeof header), WAVERR_UNPREPARED);
  ASSERT_EQ(waveOutPrepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
  // The tone plays in phone time: moving the phone's clock on ends it.
  device().CtlOk({"time", "advance", "150"});
  ASSERT_TRUE(Eventually([&] { return heard.Count(WOM_DONE) == 1; }));
  EXPECT_EQ(header.dwFlags & (WHDR_DONE | WHDR_INQUEUE | WHDR_PREPARED), WHDR_DONE | WHDR_PREPARED);
  EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
  EXPECT_EQ(header.dwFlags & WHDR_PREPARED, 0u);
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  {
    std::lock_guard<std::mutex> g(heard.m);
    EXPECT_EQ(heard.messages, (std::vector<UINT>{WOM_OPEN, WOM_DONE, WOM_CLOSE}));
    EXPECT_EQ(heard.headers[1], reinterpret_cast<DWORD_PTR>(&header));
    EXPECT_NE(heard.thread, std::this_thread::get_id());
  }
  std::string list = device().CtlOk({"sounds"});
  EXPECT_NE(list.find(" tone kelo.exe high=1336 low=941 ms=150 volume=0xFFFFFFFF"), std::string::npos) << list;
  EXPECT_EQ(testing_support::Count(list, " tone "), 1) << list;
  // A closed device is gone.
  EXPECT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_INVALHANDLE);
}

TEST_F(ToneDriver, ABufferStillPlayingHoldsUnprepareAndCloseUntilAResetGivesItBack) {
  device().CtlOk({"fault", "add", "tone.stuck", "*"});
  Heard heard;
  Records records(1209, 697);
  WAVEHDR header{};
  HWAVEOUT h = OpenAndWrite(&heard, &records, &header);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(header.dwFlags & WHDR_INQUEUE, WHDR_INQUEUE);
  EXPECT_EQ(waveOutWrite(h, &header, sizeof header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(h), WAVERR_STILLPLAYING);
  device().CtlOk({"time", "advance", "60000"});
  EXPECT_EQ(heard.Count(WOM_DONE), 0u);  // the stuck driver never reports it
  ASSERT_EQ(waveOutReset(h), MMSYSERR_NOERROR);
  EXPECT_EQ(header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  EXPECT_EQ(waveOutUnprepareHeader(h, &header, sizeof header), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  // The given-back buffer is reported before the device's close.
  std::lock_guard<std::mutex> g(heard.m);
  EXPECT_EQ(heard.messages, (std::vector<UINT>{WOM_OPEN, WOM_DONE, WOM_CLOSE}));
}

TEST_F(ToneDriver, TheMasterVolumeAndADevicesOwn) {
  device().CtlOk({"volume", "0x40008000"});
  DWORD volume = 0;
  ASSERT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0x40008000u);
  Heard heard;
  HWAVEOUT h = Open(&heard);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(waveOutSetVolume(h, 0x20002000), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutGetVolume(h, &volume), MMSYSERR_NOERROR);
  EXPECT_EQ(volume, 0x20002000u);
  EXPECT_EQ(device().CtlOk({"volume"}), "0x40008000");  // the device's own leaves the master
  Records records(1477, 852);
  WAVEHDR header = Header(&records);
  waveOutPrepareHeader(h, &header, sizeof header);
  ASSERT_EQ(waveOutWrite(h, &header, sizeof header), MMSYSERR_NOERROR);
  ASSERT_TRUE(Eventually([&] { return heard.Count(WOM_DONE) == 1; }));
  waveOutUnprepareHeader(h, &header, sizeof header);
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  std::string list = device().CtlOk({"sounds"});
  EXPECT_NE(list.find("high=1477 low=852 ms=150 volume=0x20002000"), std::string::npos) << list;
  EXPECT_FALSE(device().Ctl({"volume", "loud"}).ok);
}

TEST_F(ToneDriver, AStuckDriverHoldsOnlyTheProgramsItsPatternNames) {
  auto unknown = device().Ctl({"fault", "add", "tone.silent", "*"});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.text.find("tone.stuck"), std::string::npos) << unknown.text;
  device().CtlOk({"fault", "add", "tone.stuck", "Pexo2.exe"});
  Heard heard;
  Records records(1336, 770);
  WAVEHDR header{};
  HWAVEOUT h = OpenAndWrite(&heard, &records, &header);
  ASSERT_NE(h, nullptr);
  // This program is kelo.exe: its tone ends as ever.
  ASSERT_TRUE(Eventually([&] { return heard.Count(WOM_DONE) == 1; }));
  waveOutUnprepareHeader(h, &header, sizeof header);
  EXPECT_EQ(waveOutClose(h), MMSYSERR_NOERROR);
  EXPECT_EQ(device().CtlOk({"fault", "list"}), "tone.stuck Pexo2.exe hits 0");
}

TEST(ToneDriverAbsent, APhoneWithoutTheDriverOpensNothing) {
  testing_support::TestDevice phone("wvga", u"\\Program Files\\Kelo\\Pexo2.exe", true, "tone-driver = absent\n");
  ASSERT_TRUE(phone.ok()) << phone.error();
  Format f;
  HWAVEOUT h = nullptr;
  EXPECT_EQ(waveOutOpen(&h, WAVE_MAPPER, &f.format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(phone.CtlOk({"sounds"}), "");
}

}  // namespace
