// Screen control commands: snapshots, single pixels, turning the screen, a lost
// DirectDraw surface and waiting for presented frames; the power key's display switch.
#include <memory>

#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/message_box_view.h"
#include "device/profile.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {

void InstallScreenArea(DeviceCore& core) {
  ScreenMemory& screen = core.screen();
  // Waiting message boxes are drawn over the screen.
  auto boxView = std::make_shared<MessageBoxView>(screen, core.profile().dpi);
  core.windows().SetMessageBoxObserver([boxView](const MessageBoxRecord& box, bool open) {
    if (open) boxView->Show(box);
    else boxView->Hide(box.id);
  });
  // The power key switches the display off and on again (the memory keeps its content).
  core.windows().SetSystemKeyHandler([&core, &screen](uint32_t vk, bool down) {
    if (vk != 0xDF || !down) return;
    bool on = screen.header()->displayPower.load() == 0;
    screen.header()->displayPower = on ? 1u : 0u;
    JournalEntry e;
    e.tick = core.Tick();
    e.kind = "display-power";
    e.text = on ? "on" : "off";
    core.journal().Add(e);
  });
  core.AddCommand("screenshot", [&screen](const Args& a) {
    if (a.size() < 2 || a.size() > 3 || (a.size() == 3 && a[2] != "--native"))
      return CtlResult::Error("usage: screenshot FILE.png [--native]");
    std::string error;
    if (!screen.WritePng(a[1], a.size() == 3, &error)) return CtlResult::Error(error);
    bool native = a.size() == 3;
    return CtlResult::Ok(std::to_string(native ? screen.nativeWidth() : screen.width()) + "x" +
                         std::to_string(native ? screen.nativeHeight() : screen.height()));
  });
  core.AddCommand("pixel", [&screen](const Args& a) {
    int32_t x, y;
    if (a.size() != 3 || !ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Error("usage: pixel X Y");
    uint8_t rgb[3];
    if (!screen.Pixel(x, y, rgb)) return CtlResult::Error("outside the screen");
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return CtlResult::Ok(b);
  });
  core.AddCommand("rotate", [&core, &screen](const Args& a) {
    uint32_t deg;
    if (a.size() != 2 || !ParseU32(a[1], &deg) || (deg != 0 && deg != 90 && deg != 180 && deg != 270))
      return CtlResult::Error("usage: rotate 0|90|180|270");
    uint32_t code = deg == 90 ? 1 : deg == 180 ? 2 : deg == 270 ? 4 : 0;
    auto size = [&screen] { return std::to_string(screen.width()) + "x" + std::to_string(screen.height()); };
    // A turn to the orientation the screen already has changes nothing and tells no one.
    if (screen.header()->orientation.load() == code) return CtlResult::Ok(size());
    int oldW = screen.width(), oldH = screen.height();
    screen.header()->orientation = code;
    JournalEntry e;
    e.tick = core.Tick();
    e.kind = "rotate";
    e.text = std::to_string(deg);
    core.journal().Add(e);
    core.windows().ScreenTurned(oldW, oldH, screen.width(), screen.height());
    return CtlResult::Ok(size());
  });
  core.AddCommand("display", [&screen](const Args& a) {
    if (a.size() == 2 && a[1] == "lose-surface") {
      screen.header()->surfaceLost = 1;
      return CtlResult::Ok();
    }
    if (a.size() == 2 && a[1] == "power")
      return CtlResult::Ok(screen.header()->displayPower.load() ? "on" : "off");
    return CtlResult::Error("usage: display lose-surface|power");
  });
  core.AddCommand("frames", [&screen](const Args&) {
    return CtlResult::Ok(std::to_string(screen.header()->presentCount.load()));
  });
  core.AddDeferredCommand("wait-frames", [&core, &screen](const Args& a, CtlResult* immediate) -> CtlPoll {
    uint32_t n = 1, ms = 5000;
    if (a.size() >= 2 && !ParseU32(a[1], &n)) {
      *immediate = CtlResult::Error("usage: wait-frames N [MS]");
      return nullptr;
    }
    if (a.size() >= 3 && !ParseU32(a[2], &ms)) {
      *immediate = CtlResult::Error("usage: wait-frames N [MS]");
      return nullptr;
    }
    uint32_t target = screen.header()->presentCount.load() + n;
    uint32_t deadline = core.Tick() + ms;
    return [&core, &screen, target, deadline](CtlResult* out) {
      uint32_t now = screen.header()->presentCount.load();
      if (static_cast<int32_t>(now - target) >= 0) {
        *out = CtlResult::Ok(std::to_string(now));
        return true;
      }
      if (static_cast<int32_t>(core.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for frames");
        return true;
      }
      return false;
    };
  });
}

}  // namespace device
