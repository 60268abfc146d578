// The process's GDI handle tables, stock objects, brushes and bitmaps.
#include "platform/gdi/objects.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"

namespace platform::gdi {
namespace {

// Bitmaps above this many pixels are refused rather than attempted.
constexpr int64_t kMaxBitmapPixels = int64_t{64} << 20;

// Owns the GDI objects and device contexts behind their handles. One mutex guards both tables, the
// handle counter and the selection slots of the DCs, but not pixel memory. Lookups return shared
// pointers, so something found stays usable after its handle is removed. The public calls further
// down check arguments, set the last error and use these functions without holding the lock
// themselves.
struct Tables {
  std::mutex m;
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  std::unordered_map<uintptr_t, std::shared_ptr<DeviceContext>> dcs;
  // GDI handles are multiples of 4 in a range of their own, never reused during a run.
  uintptr_t next = 0x20000000;
};

Tables& T() {
  static auto* t = new Tables();  // never destroyed: static destructors may still draw
  return *t;
}

// The stock mark is set before AddObject publishes the handle, so DeleteObject cannot find the
// object unmarked.
std::shared_ptr<GdiObject> MakeStock(std::shared_ptr<GdiObject> object) {
  object->stock = true;
  AddObject(object);
  return object;
}

}  // namespace

Bitmap::Bitmap(int width, int height, PixelLayout layout, bool dib, bool bottomUp, size_t stride,
               std::unique_ptr<uint8_t[]> memory)
    : GdiObject(ObjectKind::Bitmap),
      width_(width),
      height_(height),
      layout_(layout),
      dib_(dib),
      bottomUp_(bottomUp),
      stride_(stride),
      memory_(std::move(memory)) {}

// Returns null for a size that is not positive, for too many pixels and when the allocation fails;
// callers choose the error code.
std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, PixelLayout layout, bool dib, bool bottomUp) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before multiplying, since 65536 x 65536 overflows an int. 8192 x 8192 is exactly the
  // limit and passes.
  if (static_cast<int64_t>(width) * height > kMaxBitmapPixels) return nullptr;
  // A 24-bit DIB row of 3 pixels has 72 bits: (72 + 31) / 32 = 3 units of 4 bytes, a stride of 12.
  // A packed 16-bit row of 3 pixels takes 6 bytes.
  size_t bitsPerPixel = layout == PixelLayout::Bgr24 ? 24 : 16;
  // DIB rows are padded to 4 bytes; device bitmaps of 16 bits are packed.
  size_t stride = dib ? (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4
                      : static_cast<size_t>(width) * bitsPerPixel / 8;
  size_t bytes = stride * static_cast<size_t>(height);
  // Zero-filled by the trailing parentheses; nothrow turns a failed allocation into null instead
  // of an exception.
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes]());
  if (!memory) return nullptr;
  return std::make_shared<Bitmap>(width, height, layout, dib, bottomUp, stride, std::move(memory));
}

// Takes the lock itself, and std::mutex is not recursive, so it must not be called with the lock
// held. The same goes for the other table functions.
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
  if (!object) return nullptr;
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  uintptr_t h = t.next;
  t.next += 4;
  // The object carries its own handle so that SelectObject and GetStockObject can return it
  // without searching the table.
  object->handle = reinterpret_cast<HGDIOBJ>(h);
  t.objects[h] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveObject(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> keep;  // destroyed outside the lock
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return false;
  keep = std::move(it->second);
  t.objects.erase(it);
  return true;
}

// Draws from the same counter as AddObject, so a DC and an object never have equal handles.
HDC AddDc(std::shared_ptr<DeviceContext> dc) {
  if (!dc) return nullptr;
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  uintptr_t h = t.next;
  t.next += 4;
  t.dcs[h] = std::move(dc);
  return reinterpret_cast<HDC>(h);
}

std::shared_ptr<DeviceContext> FindDc(HDC hdc) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
  return it == t.dcs.end() ? nullptr : it->second;
}

bool RemoveDc(HDC hdc) {
  // Declared before the guard and so destroyed after the unlock. The DC may hold the last
  // reference to objects already deleted by handle, and those go with it.
  std::shared_ptr<DeviceContext> keep;
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
  if (it == t.dcs.end()) return false;
  keep = std::move(it->second);
  t.dcs.erase(it);
  return true;
}

// Copies the pointer under the lock because SelectIntoDc may swap the slot from another thread;
// the copy keeps the object alive while it is used.
std::shared_ptr<GdiObject> SelectedObject(const DeviceContext& dc, ObjectKind kind) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  return dc.selected[static_cast<size_t>(kind)];
}

// The object's kind picks the slot, so `object` must not be null. The previous object goes to the
// caller, which means that a last reference is dropped after the lock is released.
std::shared_ptr<GdiObject> SelectIntoDc(DeviceContext& dc, std::shared_ptr<GdiObject> object) {
  Tables& t = T();
  std::lock_guard<std::mutex> g(t.m);
  std::shared_ptr<GdiObject>& slot = dc.selected[static_cast<size_t>(object->kind())];
  std::shared_ptr<GdiObject> previous = std::move(slot);
  slot = std::move(object);
  return previous;
}

// Made on the first call and then shared: memory DCs that still have it selected draw on the same
// single pixel.
std::shared_ptr<GdiObject> DefaultBitmap() {
  static std::shared_ptr<GdiObject> bitmap =
      MakeStock(Bitmap::Create(1, 1, PixelLayout::Rgb565, false, false));
  return bitmap;
}

// The order of the array must follow the brush constants, as the index is used directly:
// GRAY_BRUSH is 2 and picks the third entry.
std::shared_ptr<GdiObject> StockObject(int index) {
  static const std::shared_ptr<GdiObject> brushes[] = {
      MakeStock(std::make_shared<Brush>(RGB(255, 255, 255), false)),
      MakeStock(std::make_shared<Brush>(RGB(192, 192, 192), false)),
      MakeStock(std::make_shared<Brush>(RGB(128, 128, 128), false)),
      MakeStock(std::make_shared<Brush>(RGB(64, 64, 64), false)),
      MakeStock(std::make_shared<Brush>(RGB(0, 0, 0), false)),
      MakeStock(std::make_shared<Brush>(RGB(0, 0, 0), true)),
  };
  if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
  return brushes[index];
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) {
  std::shared_ptr<GdiObject> object = StockObject(index);
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return object->handle;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  // Only the low 24 bits are kept as the colour; the top byte is cleared.
  return static_cast<HBRUSH>(AddObject(std::make_shared<Brush>(colour & 0x00FFFFFFu, false)));
}

BOOL DeleteObject(HGDIOBJ object) {
  std::shared_ptr<GdiObject> found = FindObject(object);
  if (!found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Deleting a stock object reports success but leaves it in the table, since it is shared across
  // DCs.
  if (found->stock) return TRUE;
  // Drops only the table's reference. `found` still holds one, so the object is destroyed on
  // return unless a DC has it selected or another caller is using it.
  RemoveObject(object);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  std::shared_ptr<DeviceContext> dc = FindDc(hdc);
  std::shared_ptr<GdiObject> found = FindObject(object);
  if (!dc || !found) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Window and screen DCs draw on the screen memory, so a bitmap in their slot would have no
  // effect.
  if (found->kind() == ObjectKind::Bitmap && dc->type != DcType::Memory) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<GdiObject> previous = SelectIntoDc(*dc, std::move(found));
  // Null here means that the slot was empty; no error is set in that case.
  return previous ? previous->handle : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || bitsPerPixel != 16) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<Bitmap> bitmap = Bitmap::Create(width, height, PixelLayout::Rgb565, false, false);
  if (!bitmap) {
    // Create returns null for different reasons, so the size is tested again. A bitmap over the
    // pixel limit is reported as out of memory.
    SetLastError(width <= 0 || height <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // `bits` must hold the full bitmap, as no length is passed: width x 2 x height bytes.
  if (bits) std::memcpy(bitmap->memory(), bits, bitmap->bytes());
  return static_cast<HBITMAP>(AddObject(bitmap));
}

LONG SetBitmapBits(HBITMAP handle, DWORD bytes, const void* bits) {
  std::shared_ptr<Bitmap> bitmap = FindObjectAs<Bitmap>(handle);
  if (!bitmap || !bits) {
    SetLastError(bitmap ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  // Cut to the bitmap's size: 100 bytes offered to a 3 x 2 bitmap copy 12. With fewer bytes, the
  // rest of the bitmap keeps its content.
  size_t n = bytes < bitmap->bytes() ? bytes : bitmap->bytes();
  std::memcpy(bitmap->memory(), bits, n);
  return static_cast<LONG>(n);
}

LONG GetBitmapBits(HBITMAP handle, LONG bytes, LPVOID bits) {
  std::shared_ptr<Bitmap> bitmap = FindObjectAs<Bitmap>(handle);
  // A negative count must be refused before the cast below, which would turn it into a huge size
  // and copy the whole bitmap.
  if (!bitmap || !bits || bytes < 0) {
    SetLastError(bitmap ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  size_t n = static_cast<size_t>(bytes) < bitmap->bytes() ? static_cast<size_t>(bytes) : bitmap->bytes();
  std::memcpy(bits, bitmap->memory(), n);
  return static_cast<LONG>(n);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that a caller who ignores the return value finds null after a failure.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN is refused because negating it for a top-down height would overflow an int.
  if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      (h.biBitCount != 16 && h.biBitCount != 24) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool bottomUp = h.biHeight > 0;
  // The sign gives only the row order: -5 means 5 rows, top-down.
  int height = bottomUp ? h.biHeight : -h.biHeight;
  PixelLayout layout = h.biBitCount == 16 ? PixelLayout::Rgb555 : PixelLayout::Bgr24;
  std::shared_ptr<Bitmap> bitmap = Bitmap::Create(h.biWidth, height, layout, true, bottomUp);
  if (!bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Points into memory owned by the bitmap object, so the caller must not free it. For a bottom-up
  // DIB it starts with the lowest row of the picture.
  if (bits) *bits = bitmap->memory();
  return static_cast<HBITMAP>(AddObject(bitmap));
}
