// The GDI objects of a process and their handle tables: bitmaps, brushes and the
// device contexts that select them. Fonts (the text area) become one more kind
// of object and one more slot of a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/pixel_convert.h"
#include "platform/kernel/types.h"

namespace platform::gdi {

enum class ObjectKind : uint8_t { Bitmap = 0, Brush = 1, Font = 2 };
constexpr size_t kObjectKinds = 3;

class GdiObject {
 public:
  explicit GdiObject(ObjectKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ObjectKind kind() const { return kind_; }
  bool stock = false;        // never deleted
  HGDIOBJ handle = nullptr;  // its handle in the table, set by AddObject

 private:
  ObjectKind kind_;
};

// Pixel memory of a bitmap: rows of `stride` bytes, stored top row first unless bottomUp.
class Bitmap final : public GdiObject {
 public:
  // Zero-filled; null memory when the size is refused or memory runs out.
  static std::shared_ptr<Bitmap> Create(int width, int height, PixelLayout layout, bool dib, bool bottomUp);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelLayout layout() const { return layout_; }
  bool dib() const { return dib_; }
  size_t stride() const { return stride_; }
  size_t bytes() const { return stride_ * static_cast<size_t>(height_); }
  uint8_t* memory() { return memory_.get(); }
  // Row y counted from the top of the picture.
  uint8_t* Row(int y) {
    size_t r = bottomUp_ ? static_cast<size_t>(height_ - 1 - y) : static_cast<size_t>(y);
    return memory_.get() + r * stride_;
  }

  Bitmap(int width, int height, PixelLayout layout, bool dib, bool bottomUp, size_t stride,
         std::unique_ptr<uint8_t[]> memory);

 private:
  int width_;
  int height_;
  PixelLayout layout_;
  bool dib_;
  bool bottomUp_;
  size_t stride_;
  std::unique_ptr<uint8_t[]> memory_;
};

class Brush final : public GdiObject {
 public:
  Brush(COLORREF colour, bool hollow) : GdiObject(ObjectKind::Brush), colour(colour), hollow(hollow) {}
  COLORREF colour;
  bool hollow;  // NULL_BRUSH: fills nothing
};

enum class DcType : uint8_t { Screen, Window, Memory };

struct DeviceContext {
  DcType type = DcType::Memory;
  HWND window = nullptr;
  std::shared_ptr<GdiObject> selected[kObjectKinds];
  // Text state, used by the text calls.
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backgroundColour = RGB(255, 255, 255);
  int backgroundMode = 2;  // OPAQUE
};

// ---- tables ----
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);
template <typename T>
std::shared_ptr<T> FindObjectAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(FindObject(handle));
}
// Removes a handle; the object lives on while a DC holds it. False for unknown handles.
bool RemoveObject(HGDIOBJ handle);

HDC AddDc(std::shared_ptr<DeviceContext> dc);
std::shared_ptr<DeviceContext> FindDc(HDC hdc);
bool RemoveDc(HDC hdc);
// The DC's selected object of a kind, read under the table's lock.
std::shared_ptr<GdiObject> SelectedObject(const DeviceContext& dc, ObjectKind kind);
// Selects `object` into the DC and gives back the one it replaces.
std::shared_ptr<GdiObject> SelectIntoDc(DeviceContext& dc, std::shared_ptr<GdiObject> object);

// The 1 x 1 bitmap a new memory DC starts with.
std::shared_ptr<GdiObject> DefaultBitmap();
std::shared_ptr<GdiObject> StockObject(int index);

}  // namespace platform::gdi
