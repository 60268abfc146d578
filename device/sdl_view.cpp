// The SDL2 window of the phone: the screen turned for the viewer, the mouse as the finger,
// the keyboard by the key map (desktop_keys.h, shown by F1), the display's power in the
// title.
#include "device/sdl_view.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/text/draw_text_format.h"
#include "base/utf.h"
#include "device/core.h"
#include "device/desktop_keys.h"
#include "device/key_names.h"
#include "device/profile.h"
#include "device/screen_canvas.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

#ifdef KELO_HAVE_SDL
#include <SDL.h>
#endif

namespace device {

#ifdef KELO_HAVE_SDL
namespace {

constexpr Colour kOffText{90, 90, 90};
constexpr Colour kMapTitle{255, 255, 255};
constexpr Colour kMapText{220, 226, 236};

class SdlWindowView : public SdlView {
 public:
  explicit SdlWindowView(DeviceCore& core) : core_(core) {}
  ~SdlWindowView() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Init() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    ScreenMemory& s = core_.screen();
    window_ = SDL_CreateWindow("Kelo phone", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width(), s.height(),
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    return renderer_ != nullptr;
  }

  bool Update() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return false;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            down_ = true;
            core_.windows().Touch(wire::WindowMessage::LeftButtonDown,
                                  e.button.x * core_.screen().width() / std::max(1, winW_),
                                  e.button.y * core_.screen().height() / std::max(1, winH_));
          }
          break;
        case SDL_MOUSEMOTION:
          if (down_)
            core_.windows().Touch(wire::WindowMessage::MouseMove,
                                  e.motion.x * core_.screen().width() / std::max(1, winW_),
                                  e.motion.y * core_.screen().height() / std::max(1, winH_));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && down_) {
            down_ = false;
            core_.windows().Touch(wire::WindowMessage::LeftButtonUp,
                                  e.button.x * core_.screen().width() / std::max(1, winW_),
                                  e.button.y * core_.screen().height() / std::max(1, winH_));
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!e.key.repeat) KeyboardKey(e.key, e.type == SDL_KEYDOWN);  // the phone repeats held keys itself
          break;
        default:
          break;
      }
    }
    Paint();
    return true;
  }

 private:
  // A key of the keyboard: the phone's key the map gives it (desktop_keys.h), F1 the map.
  void KeyboardKey(const SDL_KeyboardEvent& key, bool down) {
    std::string name = SDL_GetKeyName(key.keysym.sym);
    const DesktopKey* mapped = (key.keysym.mod & KMOD_SHIFT) ? DesktopKeyFor("Shift+" + name) : nullptr;
    if (!mapped) mapped = DesktopKeyFor(name);
    if (!mapped) return;
    if (!*mapped->phone) {
      if (down) {
        showKeyMap_ = !showKeyMap_;
        force_ = true;
      }
      return;
    }
    // A key held while shift went away ends as the key it began as.
    uint32_t vk;
    if (down) {
      if (!KeyCode(mapped->phone, &vk)) return;
      held_[key.keysym.scancode] = vk;
    } else {
      auto it = held_.find(key.keysym.scancode);
      if (it == held_.end()) return;
      vk = it->second;
      held_.erase(it);
    }
    core_.windows().Key(vk, down);
  }

  void Paint() {
    ScreenMemory& s = core_.screen();
    uint32_t count = s.header()->presentCount.load();
    int w = s.width(), h = s.height();
    bool power = s.header()->displayPower.load() == wire::DisplayPower::On;
    if (!force_ && count == lastCount_ && w == texW_ && h == texH_ && power == lastPower_ && ++idle_ < 30) return;
    idle_ = 0;
    force_ = false;
    lastCount_ = count;
    if (power != lastPower_ || title_.empty()) {
      // A display that is off is told apart from a screen that shows black.
      title_ = std::string("Kelo phone (") + core_.profile().name + ")" + (power ? "" : " - display off") +
               " - F1 keys";
      SDL_SetWindowTitle(window_, title_.c_str());
    }
    lastPower_ = power;
    if (w != texW_ || h != texH_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
      texW_ = w;
      texH_ = h;
      SDL_SetWindowSize(window_, w, h);
    }
    SDL_GetWindowSize(window_, &winW_, &winH_);
    // The screen as the viewer sees it; the memory keeps its content while the display is off.
    ScreenCanvas canvas(w, h);
    int scale = core_.profile().dpi >= 192 ? 2 : 1;
    if (power) {
      canvas.TakeFromScreen(s);
    } else {
      canvas.Text(u"display off", {0, h / 2 - 10 * scale, w, h / 2 + 10 * scale},
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, 10 * scale, false, kOffText);
    }
    if (showKeyMap_) DrawKeyMap(&canvas, scale);
    SDL_UpdateTexture(texture_, nullptr, canvas.Rgb(), w * 3);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // The key map over the dimmed screen, one row a key, in three columns.
  void DrawKeyMap(ScreenCanvas* canvas, int scale) {
    canvas->Dim(20);
    std::vector<DesktopKeyRow> rows = DesktopKeyRows();
    int w = canvas->width(), h = canvas->height();
    int line = std::max(8, std::min(12 * scale, (h - 8 * scale) / static_cast<int>(rows.size() + 2)));
    int font = line * 5 / 6, left = 4 * scale;
    int y = 4 * scale;
    const uint32_t format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    canvas->Text(u"Keys of the phone (F1 closes)", {left, y, w, y + line}, format, font, true, kMapTitle);
    y += line + line / 2;
    int phoneColumn = w * 30 / 100, whatColumn = w * 55 / 100;
    for (const DesktopKeyRow& row : rows) {
      canvas->Text(base::Utf8ToUtf16(row.desktop), {left, y, phoneColumn - 2, y + line}, format, font, false, kMapText);
      canvas->Text(base::Utf8ToUtf16(row.phone), {phoneColumn, y, whatColumn - 2, y + line}, format, font, true,
                   kMapTitle);
      canvas->Text(base::Utf8ToUtf16(row.what), {whatColumn, y, w - 2, y + line}, format, font, false, kMapText);
      y += line;
    }
  }

  DeviceCore& core_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0, winW_ = 1, winH_ = 1;
  uint32_t lastCount_ = 0xFFFFFFFFu;
  bool lastPower_ = true;
  bool down_ = false;
  int idle_ = 0;
  bool force_ = false;       // repaint on the next turn (the key map went on or off)
  bool showKeyMap_ = false;  // F1: the key map over the screen
  std::string title_;
  std::map<int, uint32_t> held_;  // keyboard scan code -> the phone key it pressed
};

}  // namespace
#endif

std::unique_ptr<SdlView> SdlView::Open(DeviceCore& core) {
#ifdef KELO_HAVE_SDL
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) return nullptr;
  auto view = std::make_unique<SdlWindowView>(core);
  if (!view->Init()) return nullptr;
  return view;
#else
  (void)core;
  return nullptr;
#endif
}

}  // namespace device
