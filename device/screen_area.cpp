// Screen control commands: snapshots, single pixels, turning the screen, a lost
// DirectDraw surface, waiting for presented frames and recording them; and the
// message boxes drawn over the screen.
//
// Requests: FramePresented (wire/messages.h). Control:
//   frames               the count of frames presented so far
//   frames start         records every frame presented from now on (what was recorded is forgotten)
//   frames stop          ends the recording: "N" frames kept, "N (M dropped)" when it was full
//   frames list          the frames kept, one a line: "INDEX TICK PRESENTER"
//   frames save FOLDER   the frames kept as FOLDER/frame-001.png, ... (as the viewer sees them): "N"
#include <cstdio>
#include <memory>

#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/frame_recorder.h"
#include "device/journal.h"
#include "device/message_box_view.h"
#include "device/profile.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

class ScreenArea {
 public:
  explicit ScreenArea(DeviceCore& core)
      : core_(core), screen_(core.screen()), boxView_(core.screen(), core.profile().dpi), recorder_(core.screen()) {}

  // Waiting message boxes are drawn over the screen.
  void MessageBoxChanged(const MessageBoxRecord& box, bool open) {
    if (open)
      boxView_.Show(box);
    else
      boxView_.Hide(box.id);
    recorder_.Record(core_.Tick(), "device");
  }

  // A program presented a frame while the recording runs: it waits until the frame is kept.
  wire::FramePresentedAnswer OnFramePresented(Session& from, const wire::FramePresentedRequest&) {
    return {recorder_.Record(core_.Tick(), ProgramName(from.image))};
  }

  bool MessageBoxButtonAt(const MessageBoxRecord& box, int32_t x, int32_t y, wire::MessageBoxButton* button) const {
    return boxView_.ButtonAt(box.id, x, y, button);
  }

  CtlResult Screenshot(const Args& a) {
    if (a.size() == 3 && a[2] != "--native") return CtlResult::Usage("bad argument " + a[2]);
    std::string error;
    bool native = a.size() == 3;
    if (!screen_.WritePng(core_.HostPathOf(a[1]), native, &error)) return CtlResult::Error(error);
    return CtlResult::Ok(std::to_string(native ? screen_.nativeWidth() : screen_.width()) + "x" +
                         std::to_string(native ? screen_.nativeHeight() : screen_.height()));
  }

  CtlResult Pixel(const Args& a) {
    int32_t x, y;
    if (!ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Usage("X and Y are numbers");
    uint8_t rgb[3];
    if (!screen_.Pixel(x, y, rgb)) return CtlResult::Error("outside the screen");
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return CtlResult::Ok(b);
  }

  CtlResult Rotate(const Args& a) {
    uint32_t deg;
    if (!ParseCount(a[1], &deg) || (deg != 0 && deg != 90 && deg != 180 && deg != 270)) return CtlResult::Usage();
    using wire::Orientation;
    Orientation turn = deg == 90    ? Orientation::Turned90
                       : deg == 180 ? Orientation::Turned180
                       : deg == 270 ? Orientation::Turned270
                                    : Orientation::Upright;
    auto size = [this] { return std::to_string(screen_.width()) + "x" + std::to_string(screen_.height()); };
    // A turn to the orientation the screen already has changes nothing and tells no one.
    if (screen_.header()->orientation.load() == turn) return CtlResult::Ok(size());
    int oldW = screen_.width(), oldH = screen_.height();
    screen_.header()->orientation = turn;
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "rotate";
    e.text = std::to_string(deg);
    core_.journal().Add(e);
    core_.windows().ScreenTurned(oldW, oldH, screen_.width(), screen_.height());
    return CtlResult::Ok(size());
  }

  CtlResult Display(const Args& a) {
    if (a[1] == "lose-surface") {
      screen_.header()->surfaceLost = 1;
      return CtlResult::Ok();
    }
    return CtlResult::Ok(screen_.header()->displayPower.load() == wire::DisplayPower::On ? "on" : "off");
  }

  CtlResult Frames(const Args& a) {
    if (a.size() == 1) return CtlResult::Ok(std::to_string(screen_.header()->presentCount.load()));
    if (a.size() == 2 && a[1] == "start") {
      recorder_.Start();
      return CtlResult::Ok();
    }
    if (a.size() == 2 && a[1] == "stop") {
      recorder_.Stop();
      std::string kept = std::to_string(recorder_.count());
      if (recorder_.dropped() > 0) kept += " (" + std::to_string(recorder_.dropped()) + " dropped)";
      return CtlResult::Ok(kept);
    }
    if (a.size() == 2 && a[1] == "list") return CtlResult::Ok(recorder_.List());
    if (a.size() == 3 && a[1] == "save") {
      std::string error;
      if (!recorder_.Save(core_.HostPathOf(a[2]), &error)) return CtlResult::Error(error);
      return CtlResult::Ok(std::to_string(recorder_.count()));
    }
    return CtlResult::Usage();
  }

  // wait-frames N [MS]: answers when N more frames were presented (by any back-end).
  CtlPoll WaitFrames(const Args& a, CtlResult* immediate) {
    uint32_t n = 1, ms = 5000;
    if ((a.size() >= 2 && !ParseCount(a[1], &n)) || (a.size() >= 3 && !ParseCount(a[2], &ms))) {
      *immediate = CtlResult::Usage("N and MS are numbers of 0 or more");
      return nullptr;
    }
    uint32_t target = screen_.header()->presentCount.load() + n;
    uint32_t deadline = core_.Tick() + ms;
    return [this, target, deadline](CtlResult* out) {
      uint32_t now = screen_.header()->presentCount.load();
      if (static_cast<int32_t>(now - target) >= 0) {
        *out = CtlResult::Ok(std::to_string(now));
        return true;
      }
      if (static_cast<int32_t>(core_.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for frames");
        return true;
      }
      return false;
    };
  }

 private:
  DeviceCore& core_;
  ScreenMemory& screen_;
  MessageBoxView boxView_;
  FrameRecorder recorder_;
};

}  // namespace

void InstallScreenArea(DeviceCore& core) {
  ScreenArea& area = core.Keep<ScreenArea>(core);
  core.windows().SetMessageBoxObserver(
      [&area](const MessageBoxRecord& box, bool open) { area.MessageBoxChanged(box, open); });
  core.windows().SetMessageBoxHitTest(
      [&area](const MessageBoxRecord& box, int32_t x, int32_t y, wire::MessageBoxButton* button) {
        return area.MessageBoxButtonAt(box, x, y, button);
      });
  core.AddCommand({"screenshot",
                   {"FILE.png [--native]"},
                   "the screen as a PNG file, turned as the viewer sees it (or in its native rows)"},
                  area, &ScreenArea::Screenshot);
  core.AddCommand({"pixel", {"X Y"}, "one pixel of the screen as #RRGGBB"}, area, &ScreenArea::Pixel);
  core.AddCommand({"rotate", {"0|90|180|270"}, "turns the screen; full-screen windows take the new size"}, area,
                  &ScreenArea::Rotate);
  core.AddCommand({"display",
                   {"lose-surface|power"},
                   "loses the DirectDraw surface, or answers the display's power (on or off)"},
                  area, &ScreenArea::Display);
  core.Serve(area, &ScreenArea::OnFramePresented);
  core.AddCommand({"frames",
                   {"", "start|stop|list", "save FOLDER"},
                   "the frames presented so far; a recording of each frame from start on (at most 120), listed, "
                   "saved as FOLDER/frame-001.png, ..."},
                  area, &ScreenArea::Frames);
  core.AddDeferredCommand({"wait-frames", {"[N] [MS]"}, "waits for N more presented frames (1, within 5000 ms)"},
                          area, &ScreenArea::WaitFrames);
}

}  // namespace device
