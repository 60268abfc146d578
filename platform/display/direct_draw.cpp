// DirectDraw objects over the device's screen memory. The lost state is the
// device's (the screen header's flag that `display lose-surface` sets), so it is
// seen by every surface of every program until one restores it.
#include "platform/display/direct_draw.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/display/screen_view.h"
#include "platform/kernel/com_object.h"
#include "platform/link/device_link.h"

namespace {

// Gives a program COM-style objects for writing straight into the shared screen pixels.
// DirectDrawCreate hands out a DirectDraw only if the device's profile has it and a screen is
// mapped; SetCooperativeLevel must then come before CreateSurface, which makes the one
// PrimarySurface that object may have at a time. Lock works out a fresh Layout from the current
// screen view and marks the surface busy; Unlock clears the mark and counts a presented frame. The
// surface holds a reference on its DirectDraw and tells it when it dies, so that another primary
// can be made.
bool SurfaceLost() {
  wire::ScreenHeader* h = platform::link::Screen();
  return h && h->surfaceLost.load() != 0;
}

void ClearLost() {
  if (wire::ScreenHeader* h = platform::link::Screen()) h->surfaceLost = 0;
}

// The surface's layout now: size and pitches as the primary surface reports them, and
// the address of its pixel (0, 0).
struct Layout {
  DWORD width;
  DWORD height;
  LONG xPitch;
  LONG yPitch;
  uint8_t* origin;
};

// Turns the view into an origin and two signed byte steps, so that pixel (x, y) lies at origin + x
// * xPitch + y * yPitch. For a 240 x 320 screen at 90 degrees the size is 320 x 240, xPitch -480,
// yPitch 2 and the origin base + 319 * 480, the start of the last native row.
Layout CurrentLayout(const platform::screen::ScreenView& v) {
  auto* base = reinterpret_cast<uint8_t*>(v.pixels);
  LONG wn = v.nativeWidth, hn = v.nativeHeight;
  switch (v.orientation) {
    case wire::Orientation::Turned90:  // turned: x runs up the native columns from the bottom row
      return {static_cast<DWORD>(hn), static_cast<DWORD>(wn), -2 * wn, 2,
              base + static_cast<ptrdiff_t>(hn - 1) * wn * 2};
    // With 240 native columns the origin is base + 478 and yPitch -2, so the seen row 239 ends up
    // at native column 0.
    case wire::Orientation::Turned270:  // turned: x runs down the native rows from the right column
      return {static_cast<DWORD>(hn), static_cast<DWORD>(wn), 2 * wn, -2, base + static_cast<ptrdiff_t>(wn - 1) * 2};
    default:  // 0 and 180: the native layout
      return {static_cast<DWORD>(wn), static_cast<DWORD>(hn), 2, 2 * wn, base};
  }
}

class DirectDraw;

class PrimarySurface final : public platform::com::Object<IDirectDrawSurface> {
 public:
  PrimarySurface(DirectDraw* owner, DWORD caps);
  PrimarySurface(const PrimarySurface&) = delete;
  PrimarySurface& operator=(const PrimarySurface&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IDirectDrawSurface || iid == IID_IUnknown) {
      *object = static_cast<IDirectDrawSurface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD, HANDLE) override {
    // The size is checked before anything is written, because the whole structure is overwritten
    // below.
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
    if (SurfaceLost()) return DDERR_SURFACELOST;
    platform::screen::ScreenView view;
    if (!platform::screen::Current(&view)) return DDERR_GENERIC;
    Layout layout = CurrentLayout(view);
    uint8_t* origin = layout.origin;
    if (rect) {
      // Right and bottom are exclusive: on a surface 320 wide, right may be 320 but not 321. The
      // casts to DWORD come after the tests that make right and bottom greater than a non-negative
      // left and top.
      if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
          static_cast<DWORD>(rect->right) > layout.width || static_cast<DWORD>(rect->bottom) > layout.height)
        return DDERR_INVALIDRECT;
      // At 90 degrees on a 240 x 320 screen, left 10 and top 5 move the origin by 10 * -480 + 5 *
      // 2 = -4790 bytes.
      origin += static_cast<ptrdiff_t>(rect->left) * layout.xPitch + static_cast<ptrdiff_t>(rect->top) * layout.yPitch;
    }
    {
      // The mark is set after the last check that can fail, so a failed Lock needs no Unlock. One
      // lock covers the whole surface, even when two rectangles do not overlap.
      std::lock_guard<std::mutex> g(m_);
      if (locked_) return DDERR_SURFACEBUSY;
      locked_ = true;
    }
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_XPITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
    desc->dwWidth = layout.width;
    desc->dwHeight = layout.height;
    desc->lXPitch = layout.xPitch;
    desc->lPitch = layout.yPitch;
    // Points at the rectangle's first pixel, while dwWidth and dwHeight still give the whole
    // surface. Either pitch can be negative, so addresses can run below this pointer.
    desc->lpSurface = origin;
    desc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc->ddpfPixelFormat.dwRGBBitCount = 16;
    bool is555 = view.format == wire::PixelFormat::Rgb555;
    // Rgb555 has five bits per colour and leaves the top bit out of the masks; Rgb565 gives green
    // a sixth bit.
    desc->ddpfPixelFormat.dwRBitMask = is555 ? 0x7C00 : 0xF800;
    desc->ddpfPixelFormat.dwGBitMask = is555 ? 0x03E0 : 0x07E0;
    desc->ddpfPixelFormat.dwBBitMask = 0x001F;
    desc->ddsCaps.dwCaps = caps_;
    return DD_OK;
  }

  HRESULT Unlock(RECT*) override {
    {
      std::lock_guard<std::mutex> g(m_);
      // An Unlock without a Lock stops here and counts no frame.
      if (!locked_) return DDERR_NOTLOCKED;
      locked_ = false;
    }
    // Called with m_ released, since while frames are being recorded this waits for the device to
    // keep the frame.
    platform::screen::CountPresent();
    return DD_OK;
  }

  HRESULT IsLost() override { return SurfaceLost() ? DDERR_SURFACELOST : DD_OK; }
  HRESULT Restore() override {
    // Clears the shared flag, so it restores the surfaces of other programs too.
    ClearLost();
    return DD_OK;
  }

 private:
  ~PrimarySurface();
  // A counted reference, taken in the constructor and released in the destructor.
  DirectDraw* owner_;
  DWORD caps_;
  std::mutex m_;
  bool locked_ = false;
};

class DirectDraw final : public platform::com::Object<IDirectDraw> {
 public:
  DirectDraw() = default;
  DirectDraw(const DirectDraw&) = delete;
  DirectDraw& operator=(const DirectDraw&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IDirectDraw || iid == IID_IUnknown) {
      *object = static_cast<IDirectDraw*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT SetCooperativeLevel(HWND hwnd, DWORD) override {
    std::lock_guard<std::mutex> g(m_);
    window_ = hwnd;
    // Any window and level are accepted; what matters later is that the call was made, and nothing
    // clears this again.
    cooperative_ = true;
    return DD_OK;
  }

  HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override {
    // Both sizes are checked before either structure is written, so a wrong second one leaves the
    // first untouched.
    if ((!driverCaps && !emulationCaps) || (driverCaps && driverCaps->dwSize != sizeof(DDCAPS)) ||
        (emulationCaps && emulationCaps->dwSize != sizeof(DDCAPS)))
      return DDERR_INVALIDPARAMS;
    const wire::SystemBlock* sys = platform::link::System();
    DWORD video = sys ? sys->videoMemory : 0;
    for (DDCAPS* caps : {driverCaps, emulationCaps}) {
      if (!caps) continue;
      std::memset(caps, 0, sizeof *caps);
      caps->dwSize = sizeof(DDCAPS);
      caps->dwVidMemTotal = video;
      caps->dwVidMemFree = video;
      caps->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY | (video ? DDSCAPS_VIDEOMEMORY : 0);
    }
    return DD_OK;
  }

  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, IUnknown* outer) override {
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC) || !(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    DWORD caps = desc->ddsCaps.dwCaps;
    DWORD memory = caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY);
    // A primary surface is required, with at most one memory kind named; naming both is refused.
    if (!(caps & DDSCAPS_PRIMARYSURFACE) || memory == (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY))
      return DDERR_INVALIDCAPS;
    {
      std::lock_guard<std::mutex> g(m_);
      if (!cooperative_) return DDERR_NOCOOPERATIVELEVELSET;
    }
    platform::screen::ScreenView view;
    if (!platform::screen::Current(&view)) return DDERR_GENERIC;
    if (memory == DDSCAPS_VIDEOMEMORY) {
      const wire::SystemBlock* sys = platform::link::System();
      // Two bytes per pixel: 240 x 320 needs 153600 bytes. The factors are widened first so that
      // the product is formed in 64 bits.
      uint64_t needed = uint64_t{2} * static_cast<uint64_t>(view.nativeWidth) * static_cast<uint64_t>(view.nativeHeight);
      if (!sys || sys->videoMemory < needed) return DDERR_OUTOFVIDEOMEMORY;
    }
    {
      std::lock_guard<std::mutex> g(m_);
      // Test and claim happen under one lock, so two threads cannot both create a primary. The
      // claim comes before the allocation and is given back by PrimaryGone if that fails.
      if (primaryAlive_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
      primaryAlive_ = true;
    }
    // When the caller names no memory kind, system memory is recorded, and Lock later reports it
    // in ddsCaps.
    auto* created = new (std::nothrow) PrimarySurface(this, caps | (memory ? 0 : DDSCAPS_SYSTEMMEMORY));
    if (!created) {
      PrimaryGone();
      return E_OUTOFMEMORY;
    }
    *surface = created;
    return DD_OK;
  }

  HRESULT RestoreAllSurfaces() override {
    ClearLost();
    return DD_OK;
  }

  void PrimaryGone() {
    std::lock_guard<std::mutex> g(m_);
    primaryAlive_ = false;
  }

 private:
  ~DirectDraw() = default;
  std::mutex m_;
  HWND window_ = nullptr;
  bool cooperative_ = false;
  bool primaryAlive_ = false;
};

// A surface keeps its DirectDraw object alive, as the platform's surfaces do.
PrimarySurface::PrimarySurface(DirectDraw* owner, DWORD caps) : owner_(owner), caps_(caps) { owner_->AddRef(); }

PrimarySurface::~PrimarySurface() {
  // Must come before Release, which may drop the last reference and destroy the owner.
  owner_->PrimaryGone();
  owner_->Release();
}

}  // namespace

HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** directDraw, IUnknown* outer) {
  if (!directDraw) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (guid) return DDERR_INVALIDDIRECTDRAWGUID;
  const wire::SystemBlock* sys = platform::link::System();
  platform::screen::ScreenView view;
  // The null test on sys comes first, as the profile is read through it.
  if (!sys || sys->directDraw == wire::DirectDraw::Absent || !platform::screen::Current(&view))
    return DDERR_NODIRECTDRAWHW;
  auto* created = new (std::nothrow) DirectDraw();
  if (!created) return E_OUTOFMEMORY;
  *directDraw = created;
  return DD_OK;
}
