// Recorded frames: a frame recorded after another gives the pixels of drawing it whole, on
// every turn and format, whatever changed between them, while drawing only where it changed;
// anything that breaks the back buffer's link to the last frame makes the frame draw whole;
// writes in the middle of a frame come out as drawing at once gives them; and the fingerprint
// tells changed, moved and reordered bytes apart.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library/brush.h"
#include "library/frame_recording.h"
#include "tests/library/blit_fixtures.h"

using blit_fixtures::Screen;
using blit_fixtures::TestSurface;

namespace {

constexpr int kWidth = 37, kHeight = 41;

// The layers of a small lock-screen-like frame, and what a frame draws with them.
struct Layers {
  TestSurface background, band, sprite, badge, text;
  Brush brush{};
  explicit Layers(bool rgb555) {
    blit_fixtures::FillRandom(&background.s, kWidth, kHeight, false, rgb555, 3);
    blit_fixtures::FillRandom(&band.s, 1, 10, false, rgb555, 4);
    blit_fixtures::FillRandom(&sprite.s, 9, 7, true, rgb555, 5);
    blit_fixtures::FillRandom(&badge.s, 6, 5, false, rgb555, 6);
    blit_fixtures::FillRandom(&text.s, 11, 4, false, rgb555, 7);
    InitBrush(&brush);
    SetBrushColor(&brush, 0x1234);
  }
};

struct Scene {
  int spriteX = 3, spriteY = 4;
  uint8_t badgeOpacity = 20;
  int bandY = 28;
  uint8_t brightness = 32;  // of the wallpaper
  bool textShown = true, lineShown = false;
  uint16_t brushColour = 0x1234;
};

void DrawScene(Layers* l, Display* d, const Scene& s) {
  const BackgroundBand band{&l->band.s, 0, s.bandY, kWidth, 13};
  CopyToBackBufferUnderParts(&l->background.s, d, s.brightness, &band, 1);
  BlitSurface(&l->sprite.s, d, s.spriteX, s.spriteY, BLEND_KEYED_ALPHA, 24);
  BlitSurface(&l->badge.s, d, 20, 6, SourceRect{1, 0, 4, 0}, BLEND_KEYED, s.badgeOpacity);
  if (s.textShown) BlitSurface(&l->text.s, d, 14, 30, BLEND_ALL, 13);
  BlitSurfacePart(&l->band.s, d, 2, 15, 20, 6, BLEND_ALL, 19);
  SetBrushColor(&l->brush, s.brushColour);
  SelectDrawObject(d, &l->brush.header);
  FillRectangle(d, 25, 20, 33, 26, 17);
  if (s.lineShown) DrawHorizontalLine(d, 4, 36, 30, 36, 0x0F0F, 21);
}

// The scene drawn at once from random pixels.
std::vector<uint16_t> DrawnAtOnce(Screen* screen, Layers* l, const Scene& s, bool rgb555) {
  blit_fixtures::FillBackBufferRandom(screen, rgb555, 11);
  DrawScene(l, &screen->d, s);
  return screen->Buffer();
}

void DrawRecorded(FrameRecording* r, Screen* screen, Layers* l, const Scene& s) {
  BeginRecordedFrame(r, &screen->d);
  DrawScene(l, &screen->d, s);
  EndRecordedFrame(r);
}

struct Change {
  const char* name;
  std::function<void(Layers*, Scene*, Display*)> apply;
  bool partial;  // drawn again in part, not whole
};

}  // namespace

TEST(FrameRecording, AFrameAfterAnotherGivesThePixelsOfDrawingItWholeDrawingOnlyWhatChanged) {
  const Change changes[] = {
      {"a sprite moved", [](Layers*, Scene* s, Display*) { s->spriteX = 12, s->spriteY = 9; }, true},
      {"a sprite moved partly off the screen",
       [](Layers*, Scene* s, Display*) { s->spriteX = -4, s->spriteY = -2; }, true},
      {"an opacity changed", [](Layers*, Scene* s, Display*) { s->badgeOpacity = 32; }, true},
      {"a layer left out", [](Layers*, Scene* s, Display*) { s->textShown = false; }, true},
      {"a layer added", [](Layers*, Scene* s, Display*) { s->lineShown = true; }, true},
      {"the brush's colour changed", [](Layers*, Scene* s, Display*) { s->brushColour = 0xF00F; }, true},
      {"a pixel of a layer written straight into its buffer",
       [](Layers* l, Scene*, Display*) { l->badge.s.pixels[2] ^= 0x0821; }, true},
      {"an alpha value of a layer written straight into its buffer",
       [](Layers* l, Scene*, Display*) {
         Surface& s = l->sprite.s;
         size_t i = 1;
         while (s.pixels[i] == s.pixels[0]) ++i;  // a pixel that is drawn
         s.alpha[i] = s.alpha[i] == 0 ? 32 : 0;
       },
       true},
      {"a layer drawn into by the library",
       [](Layers* l, Scene*, Display* d) {
         TestSurface dot;
         blit_fixtures::FillRandom(&dot.s, 2, 2, false, false, 12);
         BlitSurfaceToSurface(&l->text.s, d, &dot.s, 3, 1, SRCCOPY, 32);
       },
       true},
      {"the colour key of a layer changed", [](Layers* l, Scene*, Display*) { l->badge.s.pixels[0] ^= 0x0001; },
       true},
      {"a band under the layers moved", [](Layers*, Scene* s, Display*) { s->bandY = 25; }, false},
      {"the wallpaper changed",
       [](Layers* l, Scene*, Display*) { l->background.s.pixels[kWidth * 40 + 36] ^= 0x0210; }, false},
  };
  for (uint32_t format : {1u, 2u})
    for (uint32_t code : {0u, 1u, 2u, 4u})
      for (uint8_t brightness : {uint8_t(32), uint8_t(20)})
        for (const Change& change : changes) {
          const bool rgb555 = format == 2;
          const std::string where = std::string(change.name) + ", format " + std::to_string(format) + ", turn " +
                                    std::to_string(code) + ", brightness " + std::to_string(brightness);
          // The frames are recorded on one screen and drawn at once on the other.
          Screen screen(kWidth, kHeight, code, format), reference(kWidth, kHeight, code, format);
          Layers layers(rgb555);
          Scene scene;
          scene.brightness = brightness;
          FrameRecording recording;
          DrawRecorded(&recording, &screen, &layers, scene);
          EXPECT_TRUE(recording.drewWhole) << where;
          const std::vector<uint16_t> first = screen.Buffer();
          ASSERT_EQ(first, DrawnAtOnce(&reference, &layers, scene, rgb555)) << where;

          // The same frame again draws nothing.
          DrawRecorded(&recording, &screen, &layers, scene);
          EXPECT_FALSE(recording.drewWhole) << where;
          EXPECT_TRUE(recording.redrawn.empty()) << where;
          ASSERT_EQ(screen.Buffer(), first) << where;

          change.apply(&layers, &scene, &screen.d);
          DrawRecorded(&recording, &screen, &layers, scene);
          const std::vector<uint16_t> recorded = screen.Buffer();
          EXPECT_EQ(recording.drewWhole, !change.partial) << where;
          EXPECT_EQ(recording.redrawn.empty(), !change.partial) << where;
          EXPECT_NE(recorded, first) << where;
          ASSERT_EQ(recorded, DrawnAtOnce(&reference, &layers, scene, rgb555)) << where;
        }
}

TEST(FrameRecording, DrawingBetweenFramesOrATurnMakesTheNextFrameDrawWhole) {
  const std::pair<const char*, std::function<void(Layers*, Display*)>> between[] = {
      {"a fill of the back buffer", [](Layers*, Display* d) { FillBackBuffer(d, 0x55); }},
      {"a blit", [](Layers* l, Display* d) { BlitSurface(&l->text.s, d, 2, 2, BLEND_ALL, 32); }},
      {"a line", [](Layers*, Display* d) { DrawHorizontalLine(d, 0, 5, 30, 5, 0xFFFF, 32); }},
      {"a darkened back buffer", [](Layers*, Display* d) { DarkenBackBuffer(d, 16); }},
      {"the same turn set again", [](Layers*, Display* d) { ApplyOrientation(d, d->rotation); }},
  };
  for (const auto& [name, draw] : between) {
    Screen screen(kWidth, kHeight, 0, 1);
    Layers layers(false);
    Scene scene;
    FrameRecording recording;
    DrawRecorded(&recording, &screen, &layers, scene);
    const std::vector<uint16_t> frame = screen.Buffer();
    draw(&layers, &screen.d);
    DrawRecorded(&recording, &screen, &layers, scene);
    EXPECT_TRUE(recording.drewWhole) << name;
    EXPECT_EQ(screen.Buffer(), frame) << name;
  }
  // Forgetting the last frame does the same.
  Screen screen(kWidth, kHeight, 0, 1);
  Layers layers(false);
  FrameRecording recording;
  DrawRecorded(&recording, &screen, &layers, Scene{});
  ForgetRecordedFrame(&recording);
  DrawRecorded(&recording, &screen, &layers, Scene{});
  EXPECT_TRUE(recording.drewWhole);
}

TEST(FrameRecording, FramesThatDifferEverywherePauseTheRecordingUntilTheScreenComesToRest) {
  Screen screen(kWidth, kHeight, 1, 1), reference(kWidth, kHeight, 1, 1);
  Layers layers(false);
  Scene scene;
  FrameRecording recording;
  std::vector<bool> paused, whole;
  // 20 frames whose wallpaper changes, then 12 at rest.
  for (int frame = 0; frame < 32; ++frame) {
    if (frame < 20) layers.background.s.pixels[frame] ^= 0x0210;
    DrawRecorded(&recording, &screen, &layers, scene);
    paused.push_back(recording.paused);
    whole.push_back(recording.drewWhole);
    ASSERT_EQ(screen.Buffer(), DrawnAtOnce(&reference, &layers, scene, false)) << "frame " << frame;
  }
  // Two frames kept and drawn whole, six paused, two kept, ...
  const auto kept = [](int frame) { return frame < 2 || (frame - 2) % 8 >= 6; };
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_EQ(paused[frame], !kept(frame)) << "frame " << frame;
    EXPECT_TRUE(whole[frame]) << "frame " << frame;
  }
  // At rest: the pause runs out (frames 18 to 23), two frames are kept (24, 25), and the
  // second of them is the same as the first, so that nothing is paused or drawn whole after.
  for (int frame = 20; frame < 32; ++frame) {
    EXPECT_EQ(paused[frame], frame < 24) << "frame " << frame;
    EXPECT_EQ(whole[frame], frame < 25) << "frame " << frame;
  }
}

TEST(FrameRecording, WritesInTheMiddleOfAFrameComeOutAsDrawingAtOnceGivesThem) {
  // Each frame draws a layer, changes it or the back buffer, and draws it again.
  const std::pair<const char*, std::function<void(Layers*, Display*)>> middles[] = {
      {"the layer refilled by the library",
       [](Layers* l, Display* d) { CreateFilledSurface(&l->badge.s, d, 6, 5, 0x3C, 0, 0); }},
      {"the layer drawn into",
       [](Layers* l, Display* d) { BlitSurfaceToSurface(&l->badge.s, d, &l->text.s, 0, 0, SRCCOPY, 32); }},
      {"the layer's alpha made from its key", [](Layers* l, Display*) { MakeColorKeyAlpha(&l->badge.s, 12); }},
      {"the back buffer filled", [](Layers*, Display* d) { FillBackBuffer(d, 0x21); }},
      {"the back buffer greyed", [](Layers*, Display* d) { GreyBackBuffer(d); }},
  };
  for (uint32_t code : {0u, 1u})
    for (const auto& [name, middle] : middles) {
      const auto frame = [&, &middle = middle](Layers* l, Display* d) {
        CopyToBackBuffer(&l->background.s, d, 32);
        BlitSurface(&l->badge.s, d, 4, 4, BLEND_KEYED, 32);
        middle(l, d);
        BlitSurface(&l->badge.s, d, 15, 20, BLEND_ALL, 20);
        BlitSurface(&l->sprite.s, d, 7, 9, BLEND_KEYED_ALPHA, 32);
      };
      Screen screen(kWidth, kHeight, code, 1);
      Layers atOnce(false);
      frame(&atOnce, &screen.d);
      const std::vector<uint16_t> expected = screen.Buffer();

      // A recorded frame of the same layers first, so that the back buffer holds one.
      Layers recorded(false);
      FrameRecording recording;
      BeginRecordedFrame(&recording, &screen.d);
      CopyToBackBuffer(&recorded.background.s, &screen.d, 32);
      BlitSurface(&recorded.badge.s, &screen.d, 4, 4, BLEND_KEYED, 32);
      EndRecordedFrame(&recording);
      BeginRecordedFrame(&recording, &screen.d);
      frame(&recorded, &screen.d);
      EndRecordedFrame(&recording);
      EXPECT_TRUE(recording.interrupted) << name;
      EXPECT_FALSE(recording.shownValid) << name;
      ASSERT_EQ(screen.Buffer(), expected) << name << ", turn " << code;
    }
}

TEST(FrameRecording, FingerprintTellsChangedMovedAndReorderedBytesApart) {
  std::vector<uint8_t> bytes(4096);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + (i >> 7));
  const auto of = [](const std::vector<uint8_t>& b, size_t runs = 1) {
    Fingerprint f(7);
    const size_t run = b.size() / runs;
    for (size_t i = 0; i < runs; ++i) f.Add(b.data() + i * run, i + 1 == runs ? b.size() - i * run : run);
    return f.Value();
  };
  const uint64_t base = of(bytes);
  EXPECT_EQ(base, of(bytes));
  // One bit flipped anywhere: in a whole stripe, in the last bytes, at either end.
  for (size_t at : {size_t(0), size_t(31), size_t(32), size_t(1000), size_t(4095)})
    for (int bit : {0, 7}) {
      std::vector<uint8_t> b = bytes;
      b[at] ^= uint8_t(1 << bit);
      EXPECT_NE(of(b), base) << "byte " << at << " bit " << bit;
    }
  // Two stripes swapped, near and far apart; two runs swapped.
  for (const auto& [a, c] : {std::pair<size_t, size_t>{0, 1}, {3, 17}, {5, 100}}) {
    std::vector<uint8_t> b = bytes;
    std::swap_ranges(b.begin() + ptrdiff_t(a * 32), b.begin() + ptrdiff_t(a * 32 + 32), b.begin() + ptrdiff_t(c * 32));
    EXPECT_NE(of(b), base) << "stripes " << a << " and " << c;
  }
  std::vector<uint8_t> halves(bytes.begin() + 2048, bytes.end());
  halves.insert(halves.end(), bytes.begin(), bytes.begin() + 2048);
  EXPECT_NE(of(halves, 2), of(bytes, 2));
  // The same bytes in other runs, and a zero more at the end.
  EXPECT_NE(of(bytes, 3), base);
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_NE(of(longer), base);
  // The seed counts.
  Fingerprint other(8);
  other.Add(bytes.data(), bytes.size());
  EXPECT_NE(other.Value(), base);
}

TEST(FrameRecording, APixelWrittenAnywhereInTheAreaABlitOfAWideSurfaceReadsIsSeen) {
  // Areas of a surface wider than the screen: narrow ones (their rows taken one by one), and
  // ones whose rows leave small gaps between them (taken as one run from first to last pixel).
  constexpr int kSourceWidth = 280, kSourceHeight = 6;
  struct Area {
    int srcX, width;
  };
  struct Written {
    const char* what;
    int row, column;  // column -1: the area's last, -2: its middle
    bool alpha;       // the alpha value written, else the colour
  };
  const Written writes[] = {
      {"the colour of the first pixel", 0, 0, false},
      {"the alpha of the first pixel", 0, 0, true},
      {"the colour of the last pixel", kSourceHeight - 1, -1, false},
      {"the alpha of the last pixel", kSourceHeight - 1, -1, true},
      {"the colour of the middle of the last row", kSourceHeight - 1, -2, false},
      {"the alpha of the middle of the last row", kSourceHeight - 1, -2, true},
  };
  for (const Area area : {Area{250, 8}, Area{0, 30}, Area{100, 26}})
    for (uint32_t code : {0u, 1u})
      for (const Written& write : writes) {
        const int x = write.column == -1 ? area.width - 1 : write.column == -2 ? area.width / 2 : write.column;
        const std::string where = std::string(write.what) + " of " + std::to_string(area.width) + " from " +
                                  std::to_string(area.srcX) + ", turn " + std::to_string(code);
        Screen screen(kWidth, kHeight, code, 1), reference(kWidth, kHeight, code, 1);
        TestSurface background, wide;
        blit_fixtures::FillRandom(&background.s, kWidth, kHeight, false, false, 3);
        blit_fixtures::FillRandom(&wide.s, kSourceWidth, kSourceHeight, true, false, 8);
        const size_t at = size_t(write.row) * kSourceWidth + size_t(area.srcX + x);
        wide.s.alpha[at] = 20;  // half drawn: its colour and its alpha both show
        const auto draw = [&](Display* d) {
          CopyToBackBuffer(&background.s, d, 32);
          BlitSurface(&wide.s, d, 4, 9, SourceRect{area.srcX, 0, area.width, kSourceHeight}, BLEND_ALL, 32);
        };
        FrameRecording recording;
        for (int frame = 0; frame < 2; ++frame) {
          BeginRecordedFrame(&recording, &screen.d);
          draw(&screen.d);
          EndRecordedFrame(&recording);
        }
        const std::vector<uint16_t> before = screen.Buffer();
        if (write.alpha)
          wide.s.alpha[at] = 8;
        else
          wide.s.pixels[at] ^= 0x8410;
        BeginRecordedFrame(&recording, &screen.d);
        draw(&screen.d);
        EndRecordedFrame(&recording);
        draw(&reference.d);
        EXPECT_FALSE(recording.drewWhole) << where;
        EXPECT_NE(screen.Buffer(), before) << where;
        ASSERT_EQ(screen.Buffer(), reference.Buffer()) << where;
      }
}
