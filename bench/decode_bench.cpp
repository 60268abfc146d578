// Picture loading against the bare decoders, timed in alternating batches of the
// same run: the default skin (every PNG of the gfx folder that the build draws)
// and the default wallpaper of a 480 x 800 phone, loaded with LoadSurface, and the
// same bytes decoded by libpng and libjpeg-turbo alone (counter x_decoder: the
// load's time over the bare decoder's).
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bare_decoders.h"
#include "bench/bench_support.h"
#include "library/image_loading.h"
#include "library/imaging_factory.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"

using namespace bench_support;

namespace {

using Bytes = std::string;

struct Picture {
  std::u16string name;  // on the phone
  Bytes bytes;
};

// The build's install content on a phone folder of its own: the skin of normal resolution and
// the wallpaper of the high-resolution set (480 x 800).
struct Files {
  std::string root;
  std::vector<Picture> skin;
  Picture wallpaper;
  bool complete = false;

  Files() {
    char folder[] = "/tmp/kelo-bench-XXXXXX";
    root = mkdtemp(folder);
    std::filesystem::create_directories(root + "/fs");
    platform::link::SetHostRootForTests(root);
    const std::filesystem::path content = KELO_CONTENT_DIR;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content / "gfx", ec)) {
      if (entry.path().extension() != ".png") continue;
      const std::string file = entry.path().filename().string();
      skin.push_back(Picture{u"\\" + platform::Utf8ToUtf16(file), Copy(entry.path(), file)});
    }
    std::sort(skin.begin(), skin.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    const std::filesystem::path hires = std::filesystem::path(KELO_CONTENT_DIR "-hires") / "gfx" / "wallpaper.jpg";
    wallpaper = Picture{u"\\wallpaper.jpg", Copy(hires, "wallpaper.jpg")};
    complete = !skin.empty() && !wallpaper.bytes.empty();
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The file's bytes, also put on the phone under `name`.
  Bytes Copy(const std::filesystem::path& from, const std::string& name) const {
    std::ifstream in(from, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(root + "/fs/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// The files, or none once the benchmark is skipped for want of them.
const Files* ReadyFiles(benchmark::State& state, const char* missing) {
  const Files& files = TheFiles();
  if (files.complete) return &files;
  state.SkipWithError(missing);
  return nullptr;
}

// What the loads go to: a 480 x 800 Display with the imaging factory and one surface,
// and whether every load so far succeeded.
struct LoadTarget {
  Display d = MakeDisplay(480, 800);
  Surface s;
  bool allLoaded = true;
  LoadTarget() {
    d.imagingFactory = GetImagingFactory();
    ConstructSurface(&s);
  }
  ~LoadTarget() {
    DestroySurface(&s);
    FreeDisplay(&d);
  }
  LoadTarget(const LoadTarget&) = delete;
  LoadTarget& operator=(const LoadTarget&) = delete;
  void Load(const Picture& p) { allLoaded = LoadSurface(&s, &d, p.name.c_str(), SCALE_NATURAL, 0, 0, 0) && allLoaded; }
};

void LoadSkin(benchmark::State& state) {
  const Files* files = ReadyFiles(state, "the build's default skin is missing");
  if (!files) return;
  LoadTarget target;
  std::vector<uint8_t> bare;
  RunAgainst(
      state,
      [&] {
        for (const Picture& p : files->skin) target.Load(p);
      },
      {{"x_decoder", [&] {
          for (const Picture& p : files->skin) BarePng(p.bytes, &bare);
        }}});
  if (!target.allLoaded) state.SkipWithError("a skin picture did not load");
  state.counters["pictures"] = double(files->skin.size());
}

void LoadWallpaper(benchmark::State& state) {
  const Files* files = ReadyFiles(state, "the build's default wallpaper is missing");
  if (!files) return;
  LoadTarget target;
  std::vector<uint8_t> bare;
  RunAgainst(state, [&] { target.Load(files->wallpaper); },
             {{"x_decoder", [&] { BareJpeg(files->wallpaper.bytes, &bare); }}});
  if (!target.allLoaded || target.s.width != 480 || target.s.height != 800)
    state.SkipWithError("the wallpaper did not load at 480 x 800");
}

}  // namespace

BENCHMARK(LoadSkin)->Name("Load/default_skin_png")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadWallpaper)->Name("Load/default_wallpaper_480x800_jpeg")->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
