// The music player Fenu's stand-in: a start of a file named fenu.exe opens its window of
// class and title "Fenu", owned by that process, which takes the player's commands and
// keeps its state where the player keeps it, HKCU Software\Dovra\Fenu:
//   WM_COMMAND 301  play/pause: "Status" 0 (playing) or 1 (paused)
//   WM_COMMAND 302  next, 303 previous: playing
//   WM_COMMAND 304  volume: "MusicVolume" := lParam (0 to 100)
//   WM_COMMAND 305  volume done
//   WM_CLOSE        the player ends, and its window with it
// Every window message is also recorded as a device window's (`received Fenu`); each
// command is in the trace (kind "music").
//
// `music play TITLE [--artist A] [--album B] [--picture PATH]` plays a title as the player
// publishes it (starting the player first when it does not run): "CurrentArtist",
// "CurrentAlbumName", "CurrentAlbum" (the album picture's device path), "Status" 0 and
// then "CurrentTitle", so that a reader woken by the title finds the rest in place. `pause`
// sets "Status" 1, `next` and `prev` act as the window's commands, `stop` empties the four
// texts with "Status" 1 (the player still runs) and `volume V` sets "MusicVolume" (0 to
// 255, as the player's byte holds it).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/ctl_args.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/process_table.h"
#include "device/registry_store.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr const char16_t* kFenuWindow = u"Fenu";
constexpr const char16_t* kFenuKey = u"Software\\Dovra\\Fenu";
constexpr wire::RegistryRoot HKCU = wire::RegistryRoot::CurrentUser;
constexpr uint32_t kWmClose = 0x0010, kWmCommand = 0x0111;
constexpr uint32_t kPlayPause = 301, kNext = 302, kPrevious = 303, kVolume = 304, kVolumeDone = 305;
constexpr uint32_t kPlaying = 0, kPaused = 1;
constexpr uint32_t kMaxVolume = 100;
constexpr uint32_t kMaxPublishedVolume = 255;
constexpr const char16_t* kFenuImage = u"\\Program Files\\Kelo\\fenu.exe";

bool IsFenu(const std::u16string& image) {
  std::string name = ProgramName(image);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "fenu.exe";
}

class MusicPlayerArea {
 public:
  explicit MusicPlayerArea(DeviceCore& core) : core_(core) {}

  void Started(const ProcessRecord& r) {
    if (!IsFenu(r.image)) return;
    WindowServer& ws = core_.windows();
    uint32_t hwnd = ws.CreateStub(kFenuWindow, kFenuWindow, 0, true);
    ws.Find(hwnd)->process = r.id;
    ws.SetStandIn(hwnd, [this, hwnd, process = r.id](uint32_t msg, uint32_t wParam, int32_t lParam) {
      pending_.push_back({hwnd, process, msg, wParam, lParam});
    });
  }

  // music play|pause|stop|next|prev|volume: the player's state as it publishes it.
  CtlResult Music(const Args& a) {
    const std::string& verb = a[1];
    if (verb == "play") return Play(a);
    if (a.size() != (verb == "volume" ? 3u : 2u)) return CtlResult::Usage(verb + " takes no such arguments");
    if (verb == "pause") {
      SetDword(u"Status", kPaused);
    } else if (verb == "stop") {
      for (const char16_t* name : {u"CurrentTitle", u"CurrentArtist", u"CurrentAlbumName", u"CurrentAlbum"})
        SetString(name, "");
      SetDword(u"Status", kPaused);
    } else if (verb == "next" || verb == "prev") {
      SetDword(u"Status", kPlaying);
    } else if (verb == "volume") {
      uint32_t volume = 0;
      if (!ParseCount(a[2], &volume) || volume > kMaxPublishedVolume)
        return CtlResult::Usage("V is 0 to " + std::to_string(kMaxPublishedVolume) + ", not " + a[2]);
      SetDword(u"MusicVolume", volume);
      Trace("volume " + std::to_string(volume));
      return CtlResult::Ok("volume=" + std::to_string(volume));
    } else {
      return CtlResult::Usage("no music command " + verb);
    }
    Trace(verb);
    return CtlResult::Ok(verb);
  }

  // The commands take effect on the device's turn, after their delivery.
  void Turn() {
    std::vector<Command> due;
    due.swap(pending_);
    for (const Command& c : due) Handle(c);
  }

 private:
  struct Command {
    uint32_t hwnd, process, msg, wParam;
    int32_t lParam;
  };

  CtlResult Play(const Args& a) {
    if (a.size() < 3) return CtlResult::Usage("play takes a TITLE");
    std::string values[3];  // artist, album name, picture
    const char* options[3] = {"--artist", "--album", "--picture"};
    for (size_t i = 3; i < a.size(); i += 2) {
      size_t which = 0;
      while (which < 3 && a[i] != options[which]) ++which;
      if (which == 3 || i + 1 >= a.size()) return CtlResult::Usage(a[i] + " is not --artist A, --album B or --picture PATH");
      values[which] = a[i + 1];
    }
    EnsureRunning();
    SetString(u"CurrentArtist", values[0]);
    SetString(u"CurrentAlbumName", values[1]);
    SetString(u"CurrentAlbum", values[2]);
    SetDword(u"Status", kPlaying);
    SetString(u"CurrentTitle", a[2]);
    Trace("play " + a[2]);
    return CtlResult::Ok("playing " + a[2]);
  }

  // A title plays in a running player: its process and window come first when there are none.
  void EnsureRunning() {
    const std::u16string fenu = kFenuWindow;
    if (core_.windows().FindByName(&fenu, &fenu)) return;
    uint32_t id = core_.processes().StartStandIn(kFenuImage, u"");
    if (const ProcessRecord* r = core_.processes().Find(id)) Started(*r);
  }

  void Handle(const Command& c) {
    if (c.msg == kWmClose) {
      Trace("close");
      core_.processes().Kill(c.process);
      return;
    }
    if (c.msg != kWmCommand) return;
    switch (c.wParam & 0xFFFF) {
      case kPlayPause: {
        uint32_t status = Status() == kPlaying ? kPaused : kPlaying;
        SetDword(u"Status", status);
        Trace(status == kPlaying ? "play" : "pause");
        break;
      }
      case kNext:
      case kPrevious:
        SetDword(u"Status", kPlaying);
        Trace((c.wParam & 0xFFFF) == kNext ? "next" : "previous");
        break;
      case kVolume: {
        uint32_t volume = c.lParam < 0 ? 0 : std::min(static_cast<uint32_t>(c.lParam), kMaxVolume);
        SetDword(u"MusicVolume", volume);
        Trace("volume " + std::to_string(volume));
        break;
      }
      case kVolumeDone: Trace("volume done"); break;
      default: break;
    }
  }

  // The player's status; without one it plays nothing (paused).
  uint32_t Status() const {
    RegValue v;
    uint32_t status = kPaused;
    if (core_.registry().QueryValue(HKCU, kFenuKey, u"Status", &v) != 0 || !DwordOf(v, &status)) return kPaused;
    return status;
  }
  void SetDword(const char16_t* name, uint32_t value) {
    core_.registry().CreateKey(HKCU, kFenuKey, nullptr);
    core_.registry().SetValue(HKCU, kFenuKey, name, wire::RegistryType::Dword, DwordData(value));
  }
  void SetString(const char16_t* name, const std::string& text) {
    core_.registry().CreateKey(HKCU, kFenuKey, nullptr);
    core_.registry().SetValue(HKCU, kFenuKey, name, wire::RegistryType::Sz, TextData(base::Utf8ToUtf16(text)));
  }
  void Trace(const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "music";
    e.from = "fenu.exe";
    e.text = text;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  std::vector<Command> pending_;
};

}  // namespace

void InstallMusicPlayerArea(DeviceCore& core) {
  MusicPlayerArea& area = core.Keep<MusicPlayerArea>(core);
  core.processes().OnOutsideStart([&area](const ProcessRecord& r) { area.Started(r); });
  core.OnTurn([&area] { area.Turn(); });
  core.AddCommand({"music",
                   {"play TITLE [--artist A] [--album B] [--picture PATH]", "pause|stop|next|prev", "volume V"},
                   "the music player's title, its status and its volume as it publishes them"},
                  area, &MusicPlayerArea::Music);
}

}  // namespace device
