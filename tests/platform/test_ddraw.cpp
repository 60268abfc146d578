// DirectDraw over the screen memory: creation by profile, capabilities, the
// primary surface's pitches per orientation, presents, and lost surfaces.
#include <gtest/gtest.h>

#include "platform/display/direct_draw.h"
#include "tests/support/screen_blocks.h"

using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

// An IDirectDraw with its cooperative level set and a system-memory primary surface.
struct Primary {
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* surface = nullptr;
  HRESULT created = E_FAIL;
  // An early return leaves created at E_FAIL, so a test that asserts on created also stops when
  // DirectDrawCreate itself failed.
  Primary() {
    if (FAILED(DirectDrawCreate(nullptr, &dd, nullptr))) return;
    // This must come before CreateSurface, which otherwise answers DDERR_NOCOOPERATIVELEVELSET.
    dd->SetCooperativeLevel(nullptr, 0);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY;
    created = dd->CreateSurface(&desc, &surface, nullptr);
  }
  // The surface goes before the object that made it, and the null checks cover a constructor that
  // stopped halfway.
  ~Primary() {
    if (surface) surface->Release();
    if (dd) dd->Release();
  }
};

// Locks the whole surface and returns the filled description, with the result code in hr. After a
// success the caller owes one Unlock, because a second lock before it is refused as busy.
DDSURFACEDESC LockWhole(IDirectDrawSurface* s, HRESULT* hr) {
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  *hr = s->Lock(nullptr, &desc, 8, nullptr);
  return desc;
}

}  // namespace

TEST(DirectDraw, AbsentByProfile) {
  ScreenBlocks blocks;
  blocks.system()->directDraw = wire::DirectDraw::Absent;
  // Starts as a non-null value so that the null check proves the failed call cleared it.
  IDirectDraw* dd = reinterpret_cast<IDirectDraw*>(1);
  EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DDERR_NODIRECTDRAWHW);
  EXPECT_EQ(dd, nullptr);
}

TEST(DirectDraw, CapsAndVideoMemory) {
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3});
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  DDCAPS caps{};
  caps.dwSize = sizeof caps;
  ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
  EXPECT_EQ(caps.ddsCaps.dwCaps, static_cast<DWORD>(DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY));
  // GetCaps reads the system block at each call, so the new figure shows without creating another
  // object.
  blocks.system()->videoMemory = 10;  // less than the 24 bytes of the screen
  ASSERT_EQ(dd->GetCaps(&caps, nullptr), DD_OK);
  EXPECT_TRUE(caps.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
  EXPECT_EQ(caps.dwVidMemFree, 10u);

  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
  IDirectDrawSurface* s = nullptr;
  // Memory is too short here as well, yet the missing cooperative level is what gets reported, so
  // that check comes first.
  EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  dd->SetCooperativeLevel(nullptr, 0);
  EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DDERR_OUTOFVIDEOMEMORY);
  // Exactly enough: 4 * 3 pixels at 2 bytes each is 24.
  blocks.system()->videoMemory = 24;
  ASSERT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;  // off-screen surfaces are not made
  EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_INVALIDCAPS);
  s->Release();
  // A count of 0 shows that the released surface left no reference behind on the object.
  EXPECT_EQ(dd->Release(), 0u);
}

TEST(DirectDraw, PitchesFollowTheOrientationAndDrawUpright) {
  struct Case {
    uint32_t code;
    // Both pitches are in bytes: lXPitch steps one pixel right and lPitch one row down. A native
    // row is 4 pixels, or 8 bytes, so code 1 moves right by climbing a native row (-8) and down by
    // moving one native pixel (2).
    LONG xPitch, yPitch;
    // The native pixel where the surface's (0, 0) lies. Code 1 climbs rows, so it starts in the
    // last one, row 2; code 4 moves left as y grows, so it starts in column 3.
    int originCol, originRow;
  } cases[] = {
      {0, 2, 8, 0, 0}, {1, -8, 2, 0, 2}, {2, 2, 8, 0, 0}, {4, 8, -2, 3, 0},
  };
  for (const Case& c : cases) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, c.code});
    Primary p;
    ASSERT_EQ(p.created, DD_OK);
    HRESULT hr;
    DDSURFACEDESC d = LockWhole(p.surface, &hr);
    ASSERT_EQ(hr, DD_OK);
    EXPECT_EQ(d.lXPitch, c.xPitch) << c.code;
    EXPECT_EQ(d.lPitch, c.yPitch) << c.code;
    EXPECT_EQ(d.lpSurface, blocks.pixels() + c.originRow * 4 + c.originCol) << c.code;
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 16u);
    bool turned = c.code == 1 || c.code == 4;
    EXPECT_EQ(d.dwWidth, turned ? 3u : 4u);
    EXPECT_EQ(d.dwHeight, turned ? 4u : 3u);
    // Writing (x, y) through the pitches: at 90 and 270 degrees that is the seen pixel (x, y).
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x)
        *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + static_cast<ptrdiff_t>(x) * d.lXPitch +
                                     static_cast<ptrdiff_t>(y) * d.lPitch) = static_cast<uint16_t>(10 * y + x + 1);
    // Read before Unlock, since it is the unlock that presents the frame and raises the count by
    // one.
    uint32_t frames = blocks.header()->presentCount;
    EXPECT_EQ(p.surface->Unlock(nullptr), DD_OK);
    EXPECT_EQ(blocks.header()->presentCount, frames + 1);
    if (turned) {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) {
          int col, row;
          // For code 1, seen (2, 3) holds 10 * 3 + 2 + 1 = 33. Its byte offset is 16 + 2 * -8 + 3
          // * 2 = 6, which is native column 3, row 0.
          testing_support::SeenToNative(c.code, 4, 3, x, y, &col, &row);
          EXPECT_EQ(blocks.Native(col, row), 10 * y + x + 1) << c.code;
        }
    } else {
      // The last pixel, x = 3 and y = 2, was written as 10 * 2 + 3 + 1 = 24.
      EXPECT_EQ(blocks.Native(3, 2), 24);  // native layout at 0 and 180
    }
  }
}

TEST(DirectDraw, OneAddressForTheSurfacesLife) {
  ScreenBlocks blocks;
  Primary p;
  ASSERT_EQ(p.created, DD_OK);
  HRESULT hr;
  void* first = LockWhole(p.surface, &hr).lpSurface;
  p.surface->Unlock(nullptr);
  blocks.header()->surfaceLost = 1;
  p.dd->RestoreAllSurfaces();
  void* again = LockWhole(p.surface, &hr).lpSurface;
  EXPECT_EQ(hr, DD_OK);
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, blocks.pixels());
  // The lock taken for again is still held, so this one is refused and hands out no address.
  EXPECT_EQ(LockWhole(p.surface, &hr).lpSurface, nullptr);
  EXPECT_EQ(hr, DDERR_SURFACEBUSY);
  p.surface->Unlock(nullptr);
  // The refused lock added nothing to undo, so the single Unlock above already ended the only
  // lock.
  EXPECT_EQ(p.surface->Unlock(nullptr), DDERR_NOTLOCKED);
}

TEST(DirectDraw, LostUntilRestored) {
  ScreenBlocks blocks;
  Primary p;
  ASSERT_EQ(p.created, DD_OK);
  blocks.header()->surfaceLost = 1;  // as `display lose-surface` does
  HRESULT hr;
  LockWhole(p.surface, &hr);
  EXPECT_EQ(hr, static_cast<HRESULT>(0x887601C2u));
  EXPECT_EQ(p.surface->IsLost(), DDERR_SURFACELOST);
  // Asked twice because asking must not clear the lost state; it lasts until a restore.
  EXPECT_EQ(p.surface->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(p.surface->Restore(), DD_OK);
  EXPECT_EQ(p.surface->IsLost(), DD_OK);
  blocks.header()->surfaceLost = 1;
  EXPECT_EQ(p.dd->RestoreAllSurfaces(), DD_OK);
  LockWhole(p.surface, &hr);
  EXPECT_EQ(hr, DD_OK);
  p.surface->Unlock(nullptr);
}

TEST(DirectDraw, PartialLockAndBadDescriptions) {
  ScreenBlocks blocks;
  Primary p;
  ASSERT_EQ(p.created, DD_OK);
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  // Right and bottom are exclusive, so this is two pixels of row 2 from column 1, and the address
  // is pixel 2 * 4 + 1 = 9. A bottom equal to the height is still inside.
  RECT r{1, 2, 3, 3};
  ASSERT_EQ(p.surface->Lock(&r, &d, 0, nullptr), DD_OK);
  EXPECT_EQ(d.lpSurface, blocks.pixels() + 2 * 4 + 1);
  p.surface->Unlock(nullptr);
  // A right edge of 5 passes the 4-pixel width.
  RECT outside{0, 0, 5, 1};
  EXPECT_EQ(p.surface->Lock(&outside, &d, 0, nullptr), DDERR_INVALIDRECT);
  // dwSize must match the structure, or the lock is refused whatever the rectangle.
  d.dwSize = 100;
  EXPECT_EQ(p.surface->Lock(nullptr, &d, 0, nullptr), DDERR_INVALIDPARAMS);
}
