// The phone's home program's window "Manila" (class "Manila", no title), which the user can
// close and open again. It opens in front of the desktop, as the home program's screen does.
// Closing sends it WM_DESTROY, and it goes once that message has been handled, so a program
// holding its procedure sees the close first. Trace kind "home": "Manila opened" or
// "Manila closed".
//
//   manila open    the home window opens (nothing when it is open)
//   manila close   the home window closes (nothing when it is closed)
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr const char16_t* kManila = u"Manila";
constexpr uint32_t kWmDestroy = 0x0002;

class ManilaArea {
 public:
  explicit ManilaArea(DeviceCore& core) : core_(core), ws_(core.windows()) {}

  CtlResult Manila(const Args& a) {
    if (a[1] == "open") return Open();
    if (a[1] == "close") return Close();
    return CtlResult::Usage("manila open|close");
  }

  // A close the window took is carried out after its delivery.
  void Turn() {
    if (!closing_) return;
    closing_ = false;
    ws_.Destroy(window_);
    window_ = 0;
    Trace("Manila closed");
  }

 private:
  CtlResult Open() {
    if (window_ && ws_.Find(window_)) return CtlResult::Ok();
    window_ = ws_.CreateStub(kManila, u"", 0, true);
    ws_.SetStandIn(window_, [this](uint32_t msg, uint32_t, int32_t) {
      if (msg == kWmDestroy) closing_ = true;
    });
    ws_.SetForeground(window_);
    Trace("Manila opened");
    return CtlResult::Ok();
  }

  CtlResult Close() {
    if (!window_ || !ws_.Find(window_)) return CtlResult::Ok();
    ws_.Notify(window_, kWmDestroy, 0, 0);
    return CtlResult::Ok();
  }

  void Trace(const std::string& text) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "home";
    e.from = "device";
    e.text = text;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  WindowServer& ws_;
  uint32_t window_ = 0;
  bool closing_ = false;
};

}  // namespace

void InstallManilaArea(DeviceCore& core) {
  ManilaArea& area = core.Keep<ManilaArea>(core);
  core.AddCommand({"manila", {"open", "close"}, "the home program's window opens; it closes"}, area,
                  &ManilaArea::Manila);
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
