// Packing and unpacking a theme folder of 50 skin-sized PNG pictures with the zip
// archive library, against Debian's zip and unzip on the same files in the same run.
// The counter "ratio" is the library's time over the reference program's (the
// reference includes starting its process once per archive, as a script calling it
// would). The pictures are drawn here: gradients with alpha and a little noise,
// sized as the skin's clock digits, buttons, bars and backgrounds are.
#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/link/device_link.h"
#include "zip/archive.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 50;

struct ThemeFolder {
  std::string folder;              // the temporary folder, removed at the end of the run
  std::string root;                // the device's file tree in it
  std::vector<std::string> names;  // gfx/<name>.png
  bool ok = false;
  ~ThemeFolder() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

bool WritePicture(const std::string& path, int width, int height, uint32_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = seed * 2654435761u + 7;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      uint8_t grain = static_cast<uint8_t>(state >> 29);
      p[0] = static_cast<uint8_t>(x * 255 / width + grain);
      p[1] = static_cast<uint8_t>(y * 255 / height + grain);
      p[2] = static_cast<uint8_t>((x + y + seed * 13) & 0xFF);
      p[3] = static_cast<uint8_t>(x < 4 || y < 4 || x >= width - 4 || y >= height - 4 ? 96 : 255);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// The theme folder, made once for the whole run.
const ThemeFolder& Theme() {
  static ThemeFolder theme;
  static bool made = [] {
    char folder[] = "/tmp/kelo-zip-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    theme.folder = folder;
    theme.root = theme.folder + "/fs";
    std::filesystem::create_directories(theme.root + "/theme/gfx");
    // Clock digits, buttons and bars, and a few backgrounds.
    const int sizes[][2] = {{64, 96}, {96, 128}, {240, 80}, {480, 60}, {120, 120}, {480, 320}};
    for (int i = 0; i < kPictures; ++i) {
      const int* size = sizes[i % 5];
      if (i % 10 == 9) size = sizes[5];
      std::string name = "gfx/skin" + std::to_string(i) + ".png";
      if (!WritePicture(theme.root + "/theme/" + name, size[0], size[1], static_cast<uint32_t>(i))) return false;
      theme.names.push_back(name);
    }
    platform::link::SetHostRootForTests(folder);
    theme.ok = true;
    return true;
  }();
  (void)made;
  return theme;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

bool PackWithLibrary(const ThemeFolder& theme) {
  ArchiveHandle archive = CreateArchiveFile(u"\\ours.zip", nullptr);
  if (archive == nullptr) return false;
  bool ok = true;
  for (const std::string& name : theme.names)
    ok = ok && AddFileToArchive(archive, Wide(name).c_str(), Wide("\\theme\\" + name).c_str()) == ArchiveSuccess;
  return CloseArchiveWriter(archive) == ArchiveSuccess && ok;
}

bool UnpackWithLibrary(const char16_t* archivePath) {
  ArchiveHandle archive = OpenArchiveFile(archivePath, nullptr);
  if (archive == nullptr) return false;
  bool ok = SetExtractFolder(archive, u"\\unpacked-ours") == ArchiveSuccess;
  ArchiveItemInfo info;
  GetArchiveItemInfo(archive, -1, &info);
  int32_t count = info.index;
  for (int32_t i = 0; ok && i < count; ++i)
    ok = GetArchiveItemInfo(archive, i, &info) == ArchiveSuccess && ExtractItemToFile(archive, i, info.name) == ArchiveSuccess;
  return CloseArchiveReader(archive) == ArchiveSuccess && ok;
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string PackCommand(const ThemeFolder& theme) {
  // Level 8, as the library deflates.
  return "cd '" + theme.root + "/theme' && rm -f ../theirs.zip && zip -q -8 ../theirs.zip gfx/*.png";
}

std::string UnpackCommand(const ThemeFolder& theme) {
  return "unzip -q -o '" + theme.root + "/ours.zip' -d '" + theme.root + "/unpacked-theirs'";
}

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void PackThemeFolder(benchmark::State& state) {
  const ThemeFolder& theme = Theme();
  if (!theme.ok || !Run("command -v zip >/dev/null")) {
    state.SkipWithError("no theme folder or no zip program");
    return;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool packed = PackWithLibrary(theme);
    auto t1 = Clock::now();
    bool reference = Run(PackCommand(theme));
    auto t2 = Clock::now();
    if (!packed || !reference) {
      state.SkipWithError("packing failed");
      break;
    }
    ours += Seconds(t0, t1);
    theirs += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  state.counters["zip_ms"] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
  std::error_code ec;
  state.counters["archive_kb"] = static_cast<double>(std::filesystem::file_size(theme.root + "/ours.zip", ec)) / 1024;
  state.counters["zip_archive_kb"] =
      static_cast<double>(std::filesystem::file_size(theme.root + "/theirs.zip", ec)) / 1024;
}

void UnpackThemeFolder(benchmark::State& state) {
  const ThemeFolder& theme = Theme();
  if (!theme.ok || !Run("command -v unzip >/dev/null") || !PackWithLibrary(theme)) {
    state.SkipWithError("no theme archive or no unzip program");
    return;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool unpacked = UnpackWithLibrary(u"\\ours.zip");
    auto t1 = Clock::now();
    bool reference = Run(UnpackCommand(theme));
    auto t2 = Clock::now();
    if (!unpacked || !reference) {
      state.SkipWithError("unpacking failed");
      break;
    }
    ours += Seconds(t0, t1);
    theirs += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  state.counters["unzip_ms"] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(PackThemeFolder)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackThemeFolder)->UseManualTime()->Unit(benchmark::kMillisecond);
