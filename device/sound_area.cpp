// The phone's speaker: every sound a program plays, stops or beeps is kept in a list, so
// tests hear what was played, and a sound plays for its file's length, so that a program's
// "do not cut a sound that still plays" (SND_NOSTOP) is honoured.
//
// Requests: SoundPlay (wire/messages.h). Control:
//   sounds          the list, one sound a line: TICK KIND PROGRAM [PATH] [flags=0xF] [ms=N] [type=N]
//                   KIND is play, stop, beep, default (the system sound for a file that cannot
//                   play) or refused (SND_NOSTOP while the program's sound still played)
//   sounds clear    forgets the list
#include <deque>
#include <map>
#include <string>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"

namespace device {
namespace {

using wire::SoundKind;
// A program that beeps for ever must not fill the device's memory.
constexpr size_t kListCapacity = 10000;

struct Speaker {
  std::deque<std::string> played;          // the newest kListCapacity lines
  std::map<uint32_t, uint32_t> playingUntil;  // per program: the tick its sound ends
};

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
  explicit SoundArea(DeviceCore& core) : core_(core) {}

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
    if (!name.empty()) {
      speaker_.played.push_back(std::to_string(now) + " " + name + " " + ProgramName(from.image) + fields);
      if (speaker_.played.size() > kListCapacity) speaker_.played.pop_front();
      JournalEntry j;
      j.tick = now;
      j.kind = "sound";
      j.from = base::Utf16ToUtf8(from.image);
      j.text = name + fields;
      core_.journal().Add(j);
    }
    return {ok};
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
  DeviceCore& core_;
  Speaker speaker_;
};

}  // namespace

void InstallSoundArea(DeviceCore& core) {
  SoundArea& area = core.Keep<SoundArea>(core);
  core.Serve(area, &SoundArea::OnSoundPlay);
  core.AddCommand({"sounds", {"[clear]"}, "every sound the programs played, stopped or beeped"}, area,
                  &SoundArea::Sounds);
}

}  // namespace device
