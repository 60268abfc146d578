// The phone's speaker: every sound a program plays, stops or beeps is kept in a list, so
// tests hear what was played, and a sound plays for its file's length, so that a program's
// "do not cut a sound that still plays" (SND_NOSTOP) is honoured.
//
// Requests: SoundPlay (protocol.h). Control:
//   sounds          the list, one sound a line: TICK KIND PROGRAM [PATH] [flags=0xF] [ms=N] [type=N]
//                   KIND is play, stop, beep, default (the system sound for a file that cannot
//                   play) or refused (SND_NOSTOP while the program's sound still played)
//   sounds clear    forgets the list
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "base/utf.h"

namespace device {
namespace {

constexpr uint8_t kSoundPlay = 1;
constexpr uint8_t kSoundStop = 2;
constexpr uint8_t kSoundBeep = 3;
constexpr uint8_t kSoundDefault = 4;
constexpr uint32_t kNoStop = 0x0010;
// A program that beeps for ever must not fill the device's memory.
constexpr size_t kListCapacity = 10000;

struct Speaker {
  std::deque<std::string> played;          // the newest kListCapacity lines
  std::map<uint32_t, uint32_t> playingUntil;  // per program: the tick its sound ends
};

std::string ProgramName(const Session& s) {
  std::string image = base::Utf16ToUtf8(s.image);
  size_t slash = image.find_last_of('\\');
  return slash == std::string::npos ? image : image.substr(slash + 1);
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

}  // namespace

void InstallSoundArea(DeviceCore& core) {
  auto speaker = std::make_shared<Speaker>();
  core.OnRequest(wire::Op::SoundPlay, [&core, speaker](Session& from, uint32_t seq, wire::WireReader& in) {
    uint8_t kind = in.u8();
    std::u16string path = in.str16();
    uint32_t flags = in.u32();
    uint32_t durationMs = in.u32();
    uint32_t beepType = in.u32();
    if (in.failed()) return;
    const uint32_t now = core.Tick();
    bool ok = true;
    std::string name;
    std::string fields;
    switch (kind) {
      case kSoundPlay: {
        auto playing = speaker->playingUntil.find(from.processId);
        bool stillPlaying = playing != speaker->playingUntil.end() && static_cast<int32_t>(playing->second - now) > 0;
        ok = !((flags & kNoStop) && stillPlaying);
        if (ok) speaker->playingUntil[from.processId] = now + durationMs;
        name = ok ? "play" : "refused";
        fields = " " + base::Utf16ToUtf8(path) + " flags=" + HexFlags(flags) + " ms=" + std::to_string(durationMs);
        break;
      }
      case kSoundStop:
        speaker->playingUntil.erase(from.processId);
        name = "stop";
        break;
      case kSoundBeep:
        name = "beep";
        fields = " type=" + std::to_string(beepType);
        break;
      case kSoundDefault:
        name = "default";
        fields = " " + base::Utf16ToUtf8(path) + " flags=" + HexFlags(flags);
        break;
      default:
        ok = false;
        break;
    }
    if (!name.empty()) {
      speaker->played.push_back(std::to_string(now) + " " + name + " " + ProgramName(from) + fields);
      if (speaker->played.size() > kListCapacity) speaker->played.pop_front();
      JournalEntry j;
      j.tick = now;
      j.kind = "sound";
      j.from = base::Utf16ToUtf8(from.image);
      j.text = name + fields;
      core.journal().Add(j);
    }
    wire::WireWriter w;
    w.u8(ok ? 1 : 0);
    core.Reply(from, seq, w);
  });
  core.AddCommand("sounds", [speaker](const Args& a) {
    if (a.size() == 2 && a[1] == "clear") {
      speaker->played.clear();
      return CtlResult::Ok();
    }
    if (a.size() != 1) return CtlResult::Error("usage: sounds [clear]");
    std::string out;
    for (const auto& line : speaker->played) out += line + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  });
}

}  // namespace device
