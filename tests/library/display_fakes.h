// Stand-ins for the display driver's modules in Display tests: a ddraw.dll whose
// primary surface lies in a buffer of the test, with any pitches, recording every
// presented frame; and a GX.dll that counts key capture. Each registers itself in
// the module table for its life and puts the emulated module back afterwards.
#pragma once

#include <cstring>
#include <vector>

#include "platform/display/direct_draw.h"
#include "platform/input/key_capture.h"
#include "platform/kernel/modules.h"

namespace display_fakes {

struct SurfaceLayout {
  int width = 4;  // as the lock reports it
  int height = 3;
  LONG xPitch = 2;
  LONG yPitch = 8;
  size_t originIndex = 0;  // pixel index of (0, 0) in the buffer
};

class RecordingDirectDraw;
inline RecordingDirectDraw*& Current() {
  static RecordingDirectDraw* current = nullptr;
  return current;
}

class RecordingDirectDraw final : public IDirectDraw, public IDirectDrawSurface {
 public:
  explicit RecordingDirectDraw(const SurfaceLayout& layout, size_t bufferPixels)
      : buffer(bufferPixels, 0), layout_(layout) {
    Current() = this;
    platform::modules::RegisterModule(u"ddraw.dll", [] { return true; });
    platform::modules::RegisterExport(u"ddraw.dll", u"DirectDrawCreate", platform::modules::AsExport(&Create));
  }
  ~RecordingDirectDraw() {
    platform::modules::RegisterModule(u"ddraw.dll", nullptr);
    platform::modules::RegisterExport(u"ddraw.dll", u"DirectDrawCreate", platform::modules::AsExport(&DirectDrawCreate));
    Current() = nullptr;
  }
  RecordingDirectDraw(const RecordingDirectDraw&) = delete;
  RecordingDirectDraw& operator=(const RecordingDirectDraw&) = delete;

  std::vector<uint16_t> buffer;
  std::vector<std::vector<uint16_t>> frames;  // the buffer at each Unlock
  bool lost = false;
  int restores = 0;
  int refs = 0;

  // IUnknown (both interfaces share one count; the test owns the object).
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }

  // IDirectDraw
  HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
  HRESULT GetCaps(DDCAPS* caps, DDCAPS*) override {
    std::memset(caps, 0, sizeof *caps);
    caps->dwSize = sizeof *caps;
    caps->ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY;
    return DD_OK;
  }
  HRESULT CreateSurface(DDSURFACEDESC*, IDirectDrawSurface** surface, IUnknown*) override {
    ++refs;
    *surface = this;
    return DD_OK;
  }
  HRESULT RestoreAllSurfaces() override {
    ++restores;
    lost = false;
    return DD_OK;
  }

  // IDirectDrawSurface
  HRESULT Lock(RECT*, DDSURFACEDESC* desc, DWORD, HANDLE) override {
    if (lost) return DDERR_SURFACELOST;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwWidth = static_cast<DWORD>(layout_.width);
    desc->dwHeight = static_cast<DWORD>(layout_.height);
    desc->lXPitch = layout_.xPitch;
    desc->lPitch = layout_.yPitch;
    desc->lpSurface = buffer.data() + layout_.originIndex;
    desc->ddpfPixelFormat.dwRGBBitCount = 16;
    return DD_OK;
  }
  HRESULT Unlock(RECT*) override {
    frames.push_back(buffer);
    return DD_OK;
  }
  HRESULT IsLost() override { return lost ? DDERR_SURFACELOST : DD_OK; }
  HRESULT Restore() override {
    lost = false;
    return DD_OK;
  }

 private:
  static HRESULT Create(GUID*, IDirectDraw** out, IUnknown*) {
    RecordingDirectDraw* dd = Current();
    ++dd->refs;
    *out = dd;
    return DD_OK;
  }
  SurfaceLayout layout_;
};

// GX.dll counting GXOpenInput and GXCloseInput calls.
class CountingGx {
 public:
  CountingGx() {
    Opens() = Closes() = 0;
    platform::modules::RegisterModule(u"GX.dll", [] { return true; });
    platform::modules::RegisterExport(u"GX.dll", u"?GXOpenInput@@YAHXZ", platform::modules::AsExport(&Open));
    platform::modules::RegisterExport(u"GX.dll", u"?GXCloseInput@@YAHXZ", platform::modules::AsExport(&Close));
  }
  ~CountingGx() {
    platform::modules::RegisterModule(u"GX.dll", nullptr);
    platform::modules::RegisterExport(u"GX.dll", u"?GXOpenInput@@YAHXZ",
                                      platform::modules::AsExport(&platform::gx::GXOpenInput));
    platform::modules::RegisterExport(u"GX.dll", u"?GXCloseInput@@YAHXZ",
                                      platform::modules::AsExport(&platform::gx::GXCloseInput));
  }
  CountingGx(const CountingGx&) = delete;
  CountingGx& operator=(const CountingGx&) = delete;
  static int& Opens() {
    static int n = 0;
    return n;
  }
  static int& Closes() {
    static int n = 0;
    return n;
  }

 private:
  static int Open() { return ++Opens(), 1; }
  static int Close() { return ++Closes(), 1; }
};

}  // namespace display_fakes
