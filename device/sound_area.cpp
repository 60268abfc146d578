// The phone's speaker: every sound a program plays, stops or beeps is kept in a list, so
// tests hear what was played, and a sound plays for its file's length, so that a program's
// "do not cut a sound that still plays" (SND_NOSTOP) is honoured.
//
// The tone-generating wave driver (waveOut with format tag 0x3000) plays a buffer of tone
// records: two 32-bit words each, the low 16 bits of a record's second word a frequency, the
// first record's the high and the second record's the low frequency of the pair. A buffer
// plays for kToneMs of phone time (after the buffers queued before it); the program then
// hears WOM_DONE. The master volume is kept here; an open device has its own volume.
//
// Requests: SoundPlay, WaveOpen, WaveWrite, WaveReset, WaveClose, WaveVolume (wire/messages.h).
// Control:
//   sounds          the list, one sound a line: TICK KIND PROGRAM [PATH] [flags=0xF] [ms=N] [type=N]
//                   KIND is play, stop, beep, default (the system sound for a file that cannot
//                   play), refused (SND_NOSTOP while the program's sound still played) or tone
//                   (a tone buffer: TICK tone PROGRAM high=HZ low=HZ ms=N volume=0xRRRRLLLL)
//   sounds clear    forgets the list
//   volume [V]      the master volume (left in the low word, right in the high word), or sets it
// Faults: tone.stuck PATTERN (the driver never reports a buffer played of a program whose file
// name, such as Pexo2.exe, matches).
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/fault_table.h"
#include "device/journal.h"
#include "device/profile.h"

namespace device {
namespace {

using wire::SoundKind;
// A program that beeps for ever must not fill the device's memory.
constexpr size_t kListCapacity = 10000;
// How long the tone driver plays a buffer of tone records.
constexpr uint32_t kToneMs = 150;
constexpr uint16_t kToneFormatTag = 0x3000;
constexpr size_t kToneFormatExtra = 10;
constexpr size_t kToneRecordBytes = 8;
constexpr uint32_t kFullVolume = 0xFFFFFFFFu;
// Driver results (platform/sound/wave_out.h).
constexpr uint32_t kNoError = 0;
constexpr uint32_t kUnknownDevice = 5;
constexpr uint32_t kNoDriver = 6;
constexpr uint32_t kBadArgument = 11;
constexpr uint32_t kBadFormat = 32;
constexpr uint32_t kStillPlaying = 33;
// The fault of a tone driver that never reports a buffer played.
constexpr const char* kToneStuck = "tone.stuck";

struct Speaker {
  std::deque<std::string> played;          // the newest kListCapacity lines
  std::map<uint32_t, uint32_t> playingUntil;  // per program: the tick its sound ends
};

// An open device of the tone driver.
struct WaveDevice {
  uint32_t process = 0;
  uint32_t volume = kFullVolume;
  uint32_t queuedUntil = 0;  // the tick at which its last queued buffer ends
};
// A buffer that plays; its end is reported at `endTick`.
struct ToneBuffer {
  uint32_t device = 0;
  uint32_t buffer = 0;
  uint32_t endTick = 0;
  bool stuck = false;  // tone.stuck: never reported
};

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

std::string Hex8(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

char HexDigit(uint32_t v) { return "0123456789ABCDEF"[v & 0xF]; }

std::string HexFlags(uint32_t flags) {
  std::string out;
  do {
    out.insert(out.begin(), HexDigit(flags));
    flags >>= 4;
  } while (flags);
  return "0x" + out;
}

// The speaker as the programs and the `sounds` command see it.
class SoundArea {
 public:
  explicit SoundArea(DeviceCore& core) : core_(core), faults_(DeviceFaults(core)) { faults_.Offer(kToneStuck); }

  wire::SoundPlayAnswer OnSoundPlay(Session& from, const wire::SoundPlayRequest& r) {
    const uint32_t now = core_.Tick();
    bool ok = true;
    std::string name;
    std::string fields;
    switch (r.kind) {
      case SoundKind::Play: {
        auto playing = speaker_.playingUntil.find(from.processId);
        bool stillPlaying = playing != speaker_.playingUntil.end() && static_cast<int32_t>(playing->second - now) > 0;
        ok = !((r.flags & wire::kSoundNoStop) && stillPlaying);
        if (ok) speaker_.playingUntil[from.processId] = now + r.durationMs;
        name = ok ? "play" : "refused";
        fields =
            " " + base::Utf16ToUtf8(r.path) + " flags=" + HexFlags(r.flags) + " ms=" + std::to_string(r.durationMs);
        break;
      }
      case SoundKind::Stop:
        speaker_.playingUntil.erase(from.processId);
        name = "stop";
        break;
      case SoundKind::Beep:
        name = "beep";
        fields = " type=" + std::to_string(r.beepType);
        break;
      case SoundKind::Default:
        name = "default";
        fields = " " + base::Utf16ToUtf8(r.path) + " flags=" + HexFlags(r.flags);
        break;
      default:
        ok = false;
        break;
    }
    if (!name.empty()) Record(from, now, name, fields);
    return {ok};
  }

  wire::WaveOpenAnswer OnWaveOpen(Session& from, const wire::WaveOpenRequest& r) {
    if (!core_.profile().toneDriver) return {kNoDriver, 0};
    if (r.formatTag != kToneFormatTag || r.extra.size() != kToneFormatExtra) return {kBadFormat, 0};
    uint32_t id = nextDevice_++;
    WaveDevice device;
    device.process = from.processId;
    devices_[id] = device;
    return {kNoError, id};
  }

  wire::WaveWriteAnswer OnWaveWrite(Session& from, const wire::WaveWriteRequest& r) {
    WaveDevice* device = DeviceOf(from, r.device);
    if (!device) return {kUnknownDevice};
    if (r.data.size() < 2 * kToneRecordBytes || r.data.size() % kToneRecordBytes != 0) return {kBadArgument};
    const uint32_t high = Le32(r.data, 4) & 0xFFFF;
    const uint32_t low = Le32(r.data, kToneRecordBytes + 4) & 0xFFFF;
    const uint32_t now = core_.Tick();
    // A buffer queued behind one that still plays starts when that one ends.
    const uint32_t start = static_cast<int32_t>(device->queuedUntil - now) > 0 ? device->queuedUntil : now;
    device->queuedUntil = start + kToneMs;
    playing_.push_back({r.device, r.buffer, device->queuedUntil, faults_.Fails(kToneStuck, base::Utf8ToUtf16(ProgramName(from.image)))});
    Record(from, now, "tone",
           " high=" + std::to_string(high) + " low=" + std::to_string(low) + " ms=" + std::to_string(kToneMs) +
               " volume=" + Hex8(device->volume));
    return {kNoError};
  }

  wire::WaveResetAnswer OnWaveReset(Session& from, const wire::WaveResetRequest& r) {
    WaveDevice* device = DeviceOf(from, r.device);
    if (!device) return {kUnknownDevice};
    std::erase_if(playing_, [&r](const ToneBuffer& b) { return b.device == r.device; });
    device->queuedUntil = core_.Tick();
    return {kNoError};
  }

  wire::WaveCloseAnswer OnWaveClose(Session& from, const wire::WaveCloseRequest& r) {
    if (!DeviceOf(from, r.device)) return {kUnknownDevice};
    for (const ToneBuffer& b : playing_)
      if (b.device == r.device) return {kStillPlaying};
    devices_.erase(r.device);
    return {kNoError};
  }

  wire::WaveVolumeAnswer OnWaveVolume(Session& from, const wire::WaveVolumeRequest& r) {
    uint32_t* volume = &masterVolume_;
    if (r.device != 0) {
      WaveDevice* device = DeviceOf(from, r.device);
      if (!device) return {kUnknownDevice, 0};
      volume = &device->volume;
    }
    if (r.set) *volume = r.volume;
    return {kNoError, *volume};
  }

  // Buffers that have played are reported to their programs.
  void ReportPlayed() {
    const uint32_t now = core_.Tick();
    for (auto it = playing_.begin(); it != playing_.end();) {
      if (it->stuck || static_cast<int32_t>(now - it->endTick) < 0) {
        ++it;
        continue;
      }
      auto device = devices_.find(it->device);
      if (device != devices_.end())
        if (Session* to = core_.SessionOf(device->second.process)) core_.SendEvent(*to, wire::WaveDoneEvent{it->device, it->buffer});
      it = playing_.erase(it);
    }
  }

  // A program that ended leaves its devices behind.
  void DropDevicesOf(const Session& ended) {
    for (auto it = devices_.begin(); it != devices_.end();) {
      if (it->second.process != ended.processId) {
        ++it;
        continue;
      }
      const uint32_t id = it->first;
      std::erase_if(playing_, [id](const ToneBuffer& b) { return b.device == id; });
      it = devices_.erase(it);
    }
  }

  CtlResult Volume(const Args& a) {
    uint32_t volume = 0;
    if (a.size() == 2) {
      if (!ParseU32(a[1], &volume)) return CtlResult::Usage("V is a number, not " + a[1]);
      masterVolume_ = volume;
    }
    return CtlResult::Ok(Hex8(masterVolume_));
  }

  CtlResult Sounds(const Args& a) {
    if (a.size() == 2) {
      speaker_.played.clear();
      return CtlResult::Ok();
    }
    std::string out;
    for (const auto& line : speaker_.played) out += line + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

 private:
  void Record(const Session& from, uint32_t tick, const std::string& kind, const std::string& fields) {
    speaker_.played.push_back(std::to_string(tick) + " " + kind + " " + ProgramName(from.image) + fields);
    if (speaker_.played.size() > kListCapacity) speaker_.played.pop_front();
    JournalEntry j;
    j.tick = tick;
    j.kind = "sound";
    j.from = base::Utf16ToUtf8(from.image);
    j.text = kind + fields;
    core_.journal().Add(j);
  }

  WaveDevice* DeviceOf(const Session& from, uint32_t id) {
    auto it = devices_.find(id);
    return it == devices_.end() || it->second.process != from.processId ? nullptr : &it->second;
  }

  DeviceCore& core_;
  FaultTable& faults_;
  Speaker speaker_;
  std::map<uint32_t, WaveDevice> devices_;
  uint32_t nextDevice_ = 1;
  std::vector<ToneBuffer> playing_;
  uint32_t masterVolume_ = kFullVolume;
};

}  // namespace

void InstallSoundArea(DeviceCore& core) {
  SoundArea& area = core.Keep<SoundArea>(core);
  core.Serve(area, &SoundArea::OnSoundPlay);
  core.Serve(area, &SoundArea::OnWaveOpen);
  core.Serve(area, &SoundArea::OnWaveWrite);
  core.Serve(area, &SoundArea::OnWaveReset);
  core.Serve(area, &SoundArea::OnWaveClose);
  core.Serve(area, &SoundArea::OnWaveVolume);
  core.OnTurn([&area] { area.ReportPlayed(); });
  core.OnSessionEnded([&area](Session& s) { area.DropDevicesOf(s); });
  core.AddCommand({"sounds", {"[clear]"}, "every sound the programs played, stopped or beeped, and every tone"}, area,
                  &SoundArea::Sounds);
  core.AddCommand({"volume", {"[V]"}, "the master wave volume (left in the low word, right in the high word)"}, area,
                  &SoundArea::Volume);
}

}  // namespace device
