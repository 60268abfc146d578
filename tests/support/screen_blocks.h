// The device's shared system and screen blocks, laid out in a temporary folder
// and mapped by this test process as the device would publish them, without a
// device process: for tests of the display calls and the Display. The profile
// switches are set through system() after construction; module markers under
// fs/Windows make GX.dll and ddraw.dll loadable.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/link/device_link.h"
#include "wire/shared_memory.h"

namespace testing_support {

struct ScreenBlocksOptions {
  int nativeWidth = 4;
  int nativeHeight = 3;
  uint32_t pixelFormat = 1;  // 1 RGB565, 2 RGB555
  uint32_t orientation = 0;
  int dpi = 96;
  bool gx = true;
  bool ddraw = true;
};

class ScreenBlocks {
 public:
  explicit ScreenBlocks(const ScreenBlocksOptions& o = {}) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelo-screen-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return;
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/run");
    std::filesystem::create_directories(root_ + "/fs/Windows");
    if (o.gx) std::ofstream(root_ + "/fs/Windows/GX.dll").put('\n');
    if (o.ddraw) std::ofstream(root_ + "/fs/Windows/ddraw.dll").put('\n');

    std::vector<uint8_t> system(sizeof(wire::SystemBlock), 0);
    uint32_t head[2] = {wire::kSystemBlockMagic, static_cast<uint32_t>(sizeof(wire::SystemBlock))};
    std::memcpy(system.data(), head, sizeof head);
    Write(root_ + "/run/system", system);

    size_t pixels = static_cast<size_t>(o.nativeWidth) * o.nativeHeight;
    std::vector<uint8_t> screen(wire::kScreenPixelOffset + pixels * 2, 0);
    uint32_t screenHead[4] = {wire::kScreenBlockMagic, static_cast<uint32_t>(o.nativeWidth),
                              static_cast<uint32_t>(o.nativeHeight), o.pixelFormat};  // the header's first fields
    std::memcpy(screen.data(), screenHead, sizeof screenHead);
    Write(root_ + "/run/screen", screen);

    platform::link::ConnectTo(root_, u"\\Program Files\\Kelo\\kelo.exe");  // no socket: blocks only
    sys_ = platform::link::MutableSystem();
    header_ = platform::link::Screen();
    if (!sys_ || !header_) return;
    sys_->dpi = o.dpi;
    sys_->nativeWidth = o.nativeWidth;
    sys_->nativeHeight = o.nativeHeight;
    sys_->pixelFormat = static_cast<wire::PixelFormat>(o.pixelFormat);
    sys_->platformType = wire::PlatformType::TouchPhone;
    sys_->osMajor = 5;
    sys_->osMinor = 2;
    sys_->osBuild = 21234;
    sys_->totalPhysical = 128u << 20;
    sys_->availPhysical = 32u << 20;
    sys_->taskBarHeight = 26;
    SetText(sys_->platformText, 64, u"PocketPC");
    sys_->gxPresent = o.gx ? 1 : 0;
    sys_->displayPowerEscape = 1;
    header_->orientation = static_cast<wire::Orientation>(o.orientation);
    header_->displayPower = wire::DisplayPower::On;
  }
  ~ScreenBlocks() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  ScreenBlocks(const ScreenBlocks&) = delete;
  ScreenBlocks& operator=(const ScreenBlocks&) = delete;

  bool ok() const { return sys_ && header_; }
  const std::string& root() const { return root_; }
  wire::SystemBlock* system() { return sys_; }
  wire::ScreenHeader* header() { return header_; }
  uint16_t* pixels() { return platform::link::ScreenPixels(); }
  int nativeWidth() const { return static_cast<int>(header_->nativeWidth); }
  int nativeHeight() const { return static_cast<int>(header_->nativeHeight); }
  uint16_t Native(int col, int row) { return pixels()[static_cast<size_t>(row) * nativeWidth() + col]; }
  // Every native pixel numbered by its index (1, 2, 3, ...).
  void NumberPixels() {
    for (int i = 0; i < nativeWidth() * nativeHeight(); ++i) pixels()[i] = static_cast<uint16_t>(i + 1);
  }
  void SetOem(const std::u16string& text) { SetText(sys_->oemText, 128, text); }

 private:
  static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void SetText(char16_t* field, size_t capacity, const std::u16string& text) {
    std::memset(field, 0, capacity * 2);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1) * 2);
  }
  std::string root_;
  wire::SystemBlock* sys_ = nullptr;
  wire::ScreenHeader* header_ = nullptr;
};

// The native (column, row) of the seen pixel (x, y) for an orientation code, Wn x Hn native.
inline void SeenToNative(uint32_t code, int wn, int hn, int x, int y, int* col, int* row) {
  switch (code) {
    case 1: *col = y; *row = hn - 1 - x; break;
    case 2: *col = wn - 1 - x; *row = hn - 1 - y; break;
    case 4: *col = wn - 1 - y; *row = x; break;
    default: *col = x; *row = y; break;
  }
}

}  // namespace testing_support
