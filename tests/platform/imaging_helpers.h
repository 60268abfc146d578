// Helpers of the Imaging API tests: a factory, streams over test bytes, the
// natural pixels of an image, and a guard that restores the device limits.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/imaging/imaging_factory.h"
#include "platform/imaging/imaging_types.h"
#include "platform/imaging/limits.h"
#include "platform/imaging/objects.h"
#include "platform/imaging/stream.h"
#include "tests/support/picture_files.h"

namespace imaging_helpers {

// Releases an interface at the end of a scope.
template <typename T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* q) : p(q) {}
  ~Ref() {
    if (p) p->Release();
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T** out() { return &p; }
  T* operator->() const { return p; }
  T* get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// A factory for each test; at the end every image, bitmap and decoder it made is gone.
class ImagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = platform::imaging::LiveImagingObjects();
    void* f = nullptr;
    ASSERT_EQ(platform::imaging::CreateImagingFactory(IID_IImagingFactory, &f), S_OK);
    factory_ = static_cast<IImagingFactory*>(f);
  }
  void TearDown() override {
    factory_->Release();
    EXPECT_EQ(platform::imaging::LiveImagingObjects(), live_) << "references left";
  }
  IImagingFactory* factory_ = nullptr;
  int live_ = 0;
};

// A stream over a copy of the bytes, at position 0.
inline IStream* StreamOf(const picture_files::Bytes& bytes) {
  IStream* s = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s), S_OK);
  ULONG written = 0;
  EXPECT_EQ(s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  LARGE_INTEGER zero{};
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  return s;
}

inline HRESULT ImageOf(IImagingFactory* f, const picture_files::Bytes& bytes, IImage** image) {
  Ref<IStream> s(StreamOf(bytes));
  return f->CreateImageFromStream(s.get(), image);
}

// The image rendered at (w, h) (0, 0: natural) in 32-bit ARGB, row after row.
inline HRESULT PixelsOf(IImagingFactory* f, IImage* image, UINT w, UINT h, std::vector<uint32_t>* out,
                        UINT* outW = nullptr, UINT* outH = nullptr) {
  Ref<IBitmapImage> b;
  HRESULT hr = f->CreateBitmapFromImage(image, w, h, PixelFormat32bppARGB, InterpolationHintDefault, b.out());
  if (FAILED(hr)) return hr;
  SIZE size{};
  b->GetSize(&size);
  BitmapData data{};
  hr = b->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data);
  if (FAILED(hr)) return hr;
  out->assign(size_t(size.cx) * size.cy, 0);
  for (LONG y = 0; y < size.cy; ++y)
    std::memcpy(out->data() + size_t(y) * size.cx, static_cast<uint8_t*>(data.Scan0) + y * data.Stride, size.cx * 4);
  b->UnlockBits(&data);
  if (outW) *outW = UINT(size.cx);
  if (outH) *outH = UINT(size.cy);
  return S_OK;
}

// The pixels of a rule over w x h.
inline std::vector<uint32_t> RulePixels(int w, int h, const picture_files::PixelRule& rule) {
  std::vector<uint32_t> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(rule(x, y));
  return v;
}

// The largest difference of one channel between two pixel lists of the same length.
inline int MaxChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int s = 0; s < 32; s += 8) {
      int d = std::abs(int((a[i] >> s) & 255) - int((b[i] >> s) & 255));
      worst = std::max(worst, d);
    }
  return a.size() == b.size() ? worst : 256;
}

// Restores the pixel limit and the E_PENDING count at the end of a test.
struct LimitsGuard {
  uint64_t limit = platform::imaging::PixelLimit();
  uint32_t pending = platform::imaging::DecodePendingCount();
  ~LimitsGuard() {
    platform::imaging::SetPixelLimit(limit);
    platform::imaging::SetDecodePendingCount(pending);
  }
};

}  // namespace imaging_helpers
