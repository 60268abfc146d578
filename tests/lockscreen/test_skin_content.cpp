// The default install content of this build, checked against the layout rules the
// painters rely on: every required picture in both sets, the high-resolution set exactly
// twice the size, cell counts and widths, transparent corners (the colour key), opaque
// strips, the clock folders, the weather pictures, the wallpapers, lang.ini and the pack.
// Writes a contact sheet of each set (skin-contact-sheet.png, skin-contact-sheet-hires.png)
// into the build folder for review.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <png.h>
#include <set>
#include <string>
#include <vector>

#include "lockscreen/skin/skin_files.h"
#include "platform/text/utf.h"
#include "tests/support/png_read.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadPngRgba;
using testing_support::RgbaImage;

bool WriteRgba(const std::string& file, const RgbaImage& in) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(in.width);
  image.height = static_cast<png_uint_32>(in.height);
  image.format = PNG_FORMAT_RGBA;
  image.flags = PNG_IMAGE_FLAG_FAST;  // a review picture: quick to write matters more than its size
  return png_image_write_to_file(&image, file.c_str(), 0, in.rgba.data(), 0, nullptr) != 0;
}

std::string Content(bool hires) { return std::string(KELO_BUILD_DIR) + (hires ? "/content-hires" : "/content"); }
std::string Gfx(bool hires) { return Content(hires) + "/gfx"; }

// Every PNG of a set, by its path inside gfx.
std::vector<std::string> Pictures(bool hires) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(Gfx(hires)))
    if (e.is_regular_file() && e.path().extension() == ".png")
      names.push_back(fs::relative(e.path(), Gfx(hires)).string());
  std::sort(names.begin(), names.end());
  return names;
}

class SkinContent : public ::testing::TestWithParam<bool> {
 protected:
  RgbaImage Load(const std::string& name) {
    RgbaImage image;
    EXPECT_TRUE(ReadPngRgba(Gfx(GetParam()) + "/" + name, &image)) << name;
    return image;
  }
  int scale() const { return GetParam() ? 2 : 1; }
};

TEST_P(SkinContent, EveryRequiredPictureIsThere) {
  for (const WCHAR* name : kRequiredSkinImages) {
    std::string n = platform::Utf16ToUtf8(name);
    EXPECT_TRUE(fs::is_regular_file(Gfx(GetParam()) + "/" + n)) << n;
  }
  for (const char* name : {"wallpaper.jpg", "wallpaperL.jpg"}) {
    std::ifstream f(Gfx(GetParam()) + "/" + name, std::ios::binary);
    char mark[3] = {};
    f.read(mark, 3);
    EXPECT_EQ(std::string(mark, 3), "\xFF\xD8\xFF") << name;  // a JPEG
  }
}

TEST_P(SkinContent, CornersAreTransparentAndStripsOpaque) {
  // Pictures that cover what they are drawn over: opaque everywhere, so that a strip drawn
  // with the weight of its first row is drawn evenly.
  const std::set<std::string> opaque = {"topbar.png", "sttopbar.png", "stbg.png",    "vcbg.png",
                                        "pbg.png",    "null.png",     "fnopic.png", "funknown.png"};
  for (const std::string& name : Pictures(GetParam())) {
    RgbaImage image = Load(name);
    ASSERT_GT(image.width, 0) << name;
    if (opaque.count(name)) {
      for (size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255) << name;
    } else {
      EXPECT_EQ(image.At(0, 0)[3], 0) << name << ": the colour key corner must be transparent";
    }
  }
}

TEST_P(SkinContent, CellLayoutsAndFixedSizes) {
  const int s = scale();
  struct Cells {
    const char* name;
    int cells;
  } cells[] = {{"notice.png", 9},     {"conicon.png", 7},    {"stconicon.png", 7}, {"weather/weather.png", 31},
               {"buttons.png", 4},    {"stbutton.png", 3},   {"arrows.png", 2},    {"qxearrows.png", 2},
               {"RedCircle.png", 2},  {"buttonB.png", 2},    {"buttonR.png", 2},   {"buttonD.png", 2},
               {"buttonL.png", 2},    {"buttonG.png", 2},    {"buttonLG.png", 2},  {"ptbutton.png", 2},
               {"ptbuttonL.png", 2},  {"vcbutton.png", 2},   {"stonoff.png", 2},   {"stlrL.png", 2},
               {"stlrs.png", 2},      {"stbuttonL.png", 2},  {"zoominout.png", 2}, {"sarrows.png", 2},
               {"stcharge.png", 2}};
  for (const Cells& c : cells) {
    RgbaImage image = Load(c.name);
    EXPECT_EQ(image.width % c.cells, 0) << c.name;
  }
  // The status strips: cells at fixed unit offsets up to 223, 16 units high.
  for (const char* strip : {"system.png", "stsystem.png"}) {
    RgbaImage image = Load(strip);
    EXPECT_GE(image.width, 223 * s) << strip;
    EXPECT_EQ(image.height, 16 * s) << strip;
  }
  // The slider: a 202-unit track; the knob (half of arrows.png) runs 152 units from one unit
  // inside the track's left end and ends one unit inside its right end.
  EXPECT_EQ(Load("sliden.png").width, 202 * s);
  EXPECT_EQ(Load("arrows.png").width / 2, (202 - 152 - 2) * s);
  EXPECT_EQ(Load("arrowR.png").width, 48 * s);  // the power-off knob: one cell of the same width
  // The track stands centred in the bottom area's 60 units and ends by the row of the about
  // line, 13 units above the screen's bottom; every knob, centred on it, stays inside it.
  const int trackHeight = Load("sliden.png").height;
  EXPECT_LE((60 * s - trackHeight) / 2 + trackHeight, (60 - 13) * s);
  for (const char* knob : {"arrows.png", "qxearrows.png", "arrowR.png"})
    EXPECT_LE(Load(knob).height, trackHeight) << knob;
  // The counter badge stands at (10, 17) in a notice cell: the cell holds it.
  RgbaImage notice = Load("notice.png"), badge = Load("RedCircle.png");
  EXPECT_LE(10 * s + badge.width / 2, notice.width / 9 + 2 * s);
  EXPECT_LE(17 * s + badge.height, notice.height);
  // The volume bars: four rows of one segment each.
  for (const char* bar : {"vcbar.png", "vcibar.png"}) EXPECT_EQ(Load(bar).height % 4, 0) << bar;
  // The battery gauge: two halves as wide as the body they fill.
  EXPECT_EQ(Load("batteryg.png").width, 2 * Load("battery2.png").width);
  for (const char* piece : {"battery1.png", "battery3.png", "batteryg.png", "batteryc.png"})
    EXPECT_EQ(Load(piece).height, Load("battery2.png").height) << piece;
  // The row boxes share one height; the row height is it less one.
  EXPECT_EQ(Load("stfirstbox.png").height, Load("stbox.png").height);
  EXPECT_EQ(Load("stlastbox.png").height, Load("stbox.png").height);
  // Three PIN pad keys fit the narrowest screen (240 units), and on the shortest (a
  // landscape phone's 240 units) the four rows of keys, a digit box and the pad's 40 units
  // leave the prompt its 24 units: the room left is its font height, kept in a byte.
  EXPECT_LE(3 * Load("pwkey.png").width, 240 * s);
  EXPECT_GT(240 * s - 4 * Load("pwkey.png").height - Load("pwbox.png").height - 40 * s, 24 * s);
}

// The painters grow some pictures by repeating their middle line: the panel box and the
// floating curtain downwards from row h / 2, the row boxes sideways from column w / 2. The
// lines beside the repeated one must match it, or the grown picture shows a seam.
TEST_P(SkinContent, GrownPicturesMatchBesideTheirRepeatedLine) {
  struct Grown {
    const char* name;
    bool rows;  // true: the row at h / 2 is repeated; false: the column at w / 2
  } grown[] = {{"ptbox.png", true},
               {"ftopbar.png", true},
               {"stbox.png", false},
               {"stfirstbox.png", false},
               {"stlastbox.png", false}};
  for (const Grown& g : grown) {
    RgbaImage image = Load(g.name);
    ASSERT_GT(image.width, 2) << g.name;
    ASSERT_GT(image.height, 2) << g.name;
    int worst = 0;
    int length = g.rows ? image.width : image.height;
    for (int i = 0; i < length; ++i)
      for (int side : {-1, 1}) {
        const uint8_t* line = g.rows ? image.At(i, image.height / 2) : image.At(image.width / 2, i);
        const uint8_t* beside = g.rows ? image.At(i, image.height / 2 + side) : image.At(image.width / 2 + side, i);
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(line[c] - beside[c]));
      }
    EXPECT_LE(worst, 2) << g.name;
  }
}

TEST_P(SkinContent, ClockFoldersHoldTheirPictures) {
  std::vector<std::string> digitNames = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "S", "b"};
  for (const char* folder : {"clock", "clockH", "clockD"})
    for (const std::string& n : digitNames)
      EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/" + folder + "/" + n + ".png")) << folder << "/" << n;
  for (const char* folder : {"clock", "clockH"})
    for (const char* n : {"A", "M", "P"}) EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/" + folder + "/" + n + ".png"));
  for (const char* n : {"bg", "a", "p", "D"}) EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/clockD/" + n + ".png")) << n;
  EXPECT_FALSE(fs::exists(Gfx(GetParam()) + "/clock/bg.png"));
  // The widest times fit the narrowest screen with the clock's spacing of 3 units: the
  // minute formats on every digit face, the seconds ("12:45:30 PM") on the condensed one.
  struct Row {
    const char* folder;
    std::vector<std::string> letters;
  } rows[] = {
      {"clock", {"1", "2", "C", "4", "5", "S", "P", "M"}},
      {"clockH", {"1", "2", "C", "4", "5", "S", "P", "M"}},
      {"clockH", {"1", "2", "C", "4", "5", "C", "3", "0", "S", "P", "M"}},
      {"clockD", {"1", "2", "C", "4", "5"}},
  };
  for (const Row& row : rows) {
    int total = 0;
    for (const std::string& n : row.letters)
      total += Load(std::string(row.folder) + "/" + n + ".png").width + 3 * scale();
    EXPECT_LE(total - 3 * scale(), 240 * scale()) << row.folder << " with " << row.letters.size() << " characters";
  }
  for (const char* folder : {"clockA", "clockS"}) {
    RgbaImage face = Load(std::string(folder) + "/cc.png");
    EXPECT_EQ(face.width, face.height) << folder;
    for (int i = 0; i < 15; ++i)
      for (const char* hand : {"ch", "cm"}) {
        RgbaImage h = Load(std::string(folder) + "/" + hand + std::to_string(i) + ".png");
        EXPECT_EQ(h.width, face.width);  // hands pivot on the face's centre
        EXPECT_EQ(h.height, face.height);
      }
    for (const char* n : {"ca", "cp"}) EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/" + folder + "/" + n + ".png"));
    EXPECT_FALSE(fs::exists(Gfx(GetParam()) + "/" + folder + "/0.png"));
  }
  EXPECT_FALSE(fs::exists(Gfx(GetParam()) + "/clockA/cs0.png"));
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/clockS/cs" + std::to_string(i) + ".png"));
}

TEST_P(SkinContent, WeatherPictures) {
  for (int n = 1; n <= 47; ++n) {
    EXPECT_TRUE(fs::exists(Gfx(GetParam()) + "/weather/" + std::to_string(n) + ".png")) << n;
    char name[32];
    std::snprintf(name, sizeof name, "/weather/HH_WEATHER_%02d.png", n);
    EXPECT_TRUE(fs::exists(Gfx(GetParam()) + name)) << name;
  }
  RgbaImage strip = Load("weather/weather.png");
  EXPECT_EQ(strip.width / 31, strip.height);
}

TEST(SkinContentSets, TheHighResolutionSetIsTwiceTheNormalOne) {
  std::vector<std::string> normal = Pictures(false), hires = Pictures(true);
  EXPECT_EQ(normal, hires);
  for (const std::string& name : normal) {
    RgbaImage a, b;
    ASSERT_TRUE(ReadPngRgba(Gfx(false) + "/" + name, &a)) << name;
    ASSERT_TRUE(ReadPngRgba(Gfx(true) + "/" + name, &b)) << name;
    EXPECT_EQ(b.width, 2 * a.width) << name;
    EXPECT_EQ(b.height, 2 * a.height) << name;
  }
}

TEST(SkinContentSets, TextsAndTheLanguagePack) {
  std::ifstream lang(Content(false) + "/lang.ini", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(lang)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.size() % 2, 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  std::ifstream pack(Content(false) + "/KeloLanguagePack.zip", std::ios::binary);
  std::string zip((std::istreambuf_iterator<char>(pack)), std::istreambuf_iterator<char>());
  EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
  for (const char* item : {"lang.English.ini", "lang.German.ini"})
    EXPECT_NE(zip.find(item), std::string::npos) << item;
  // The high-resolution content holds pictures only; the texts come with the normal set.
  EXPECT_FALSE(fs::exists(Content(true) + "/lang.ini"));
}

// One sheet of every picture of a set on a chequered ground, in name order.
TEST_P(SkinContent, ContactSheet) {
  const bool hires = GetParam();
  std::vector<RgbaImage> images;
  for (const std::string& name : Pictures(hires)) {
    RgbaImage image;
    if (ReadPngRgba(Gfx(hires) + "/" + name, &image)) images.push_back(std::move(image));
  }
  const int width = hires ? 2400 : 1200, gap = hires ? 8 : 4;
  int x = gap, y = gap, rowHeight = 0;
  std::vector<std::pair<int, int>> at;
  for (const RgbaImage& image : images) {
    if (x + image.width + gap > width && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    at.emplace_back(x, y);
    x += std::min(image.width, width - 2 * gap) + gap;
    rowHeight = std::max(rowHeight, image.height);
  }
  RgbaImage sheet;
  sheet.width = width;
  sheet.height = y + rowHeight + gap;
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
  for (int j = 0; j < sheet.height; ++j)
    for (int i = 0; i < sheet.width; ++i) {
      uint8_t v = ((i / 8 + j / 8) % 2) ? 70 : 96;
      uint8_t* p = &sheet.rgba[(static_cast<size_t>(j) * sheet.width + i) * 4];
      p[0] = v, p[1] = v, p[2] = static_cast<uint8_t>(v + 10), p[3] = 255;
    }
  for (size_t k = 0; k < images.size(); ++k) {
    const RgbaImage& image = images[k];
    for (int j = 0; j < image.height; ++j)
      for (int i = 0; i < image.width && at[k].first + i < width; ++i) {
        const uint8_t* s = image.At(i, j);
        uint8_t* d = &sheet.rgba[(static_cast<size_t>(at[k].second + j) * sheet.width + at[k].first + i) * 4];
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
      }
  }
  std::string file = std::string(KELO_BUILD_DIR) + (hires ? "/skin-contact-sheet-hires.png" : "/skin-contact-sheet.png");
  EXPECT_TRUE(WriteRgba(file, sheet)) << file;
  EXPECT_GT(images.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Sets, SkinContent, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "HighResolution" : "Normal"; });

}  // namespace
