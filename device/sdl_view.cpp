// The SDL2 window of the phone.
#include "device/sdl_view.h"

#include <cstdlib>
#include <vector>

#include "device/core.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

#ifdef KELO_HAVE_SDL
#include <SDL.h>
#endif

namespace device {

#ifdef KELO_HAVE_SDL
namespace {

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
        case SDL_KEYUP: {
          uint32_t vk = 0;
          switch (e.key.keysym.sym) {
            case SDLK_LEFT: vk = 0x25; break;
            case SDLK_UP: vk = 0x26; break;
            case SDLK_RIGHT: vk = 0x27; break;
            case SDLK_DOWN: vk = 0x28; break;
            case SDLK_RETURN: vk = 0x0D; break;
            case SDLK_F3: vk = static_cast<uint32_t>(wire::SystemKey::Talk); break;
            case SDLK_F4: vk = static_cast<uint32_t>(wire::SystemKey::End); break;
            case SDLK_PAGEUP: vk = static_cast<uint32_t>(wire::SystemKey::VolumeUp); break;
            case SDLK_PAGEDOWN: vk = static_cast<uint32_t>(wire::SystemKey::VolumeDown); break;
            case SDLK_ESCAPE: vk = static_cast<uint32_t>(wire::SystemKey::Power); break;
            default: break;
          }
          if (vk && !e.key.repeat) core_.windows().Key(vk, e.type == SDL_KEYDOWN);
          break;
        }
        default:
          break;
      }
    }
    Paint();
    return true;
  }

 private:
  void Paint() {
    ScreenMemory& s = core_.screen();
    uint32_t count = s.header()->presentCount.load();
    int w = s.width(), h = s.height();
    bool power = s.header()->displayPower.load() == wire::DisplayPower::On;
    if (count == lastCount_ && w == texW_ && h == texH_ && power == lastPower_ && ++idle_ < 30) return;
    idle_ = 0;
    lastCount_ = count;
    lastPower_ = power;
    if (w != texW_ || h != texH_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
      texW_ = w;
      texH_ = h;
      SDL_SetWindowSize(window_, w, h);
    }
    SDL_GetWindowSize(window_, &winW_, &winH_);
    std::vector<uint8_t> rgb;
    int rw, rh;
    s.Rgb(&rgb, &rw, &rh, false);
    if (!power) std::fill(rgb.begin(), rgb.end(), 0);  // the viewer blanks; the memory keeps its content
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), rw * 3);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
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
