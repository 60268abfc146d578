// Packing and unpacking with kelo-zip (the zip archive library's tool) against Debian's zip
// at level 8 (the level the library deflates at) and unzip, run directly as programs on the
// same trees in the same run, with no shell between. Each side is timed as its process's
// CPU time (user and system, from wait4), so that a machine busy with other work slows
// neither; the counter "ratio" is kelo-zip's time over the reference program's, goal at most
// 1. The trees: the default skin as the build lays it out, 200 large files (20 MB), and one
// folder of 1 000, 10 000 and 65 535 small items, where "us_per_item" shows that extraction
// takes time in proportion to the items. "UnpackOnPhone" extracts the same archives through
// the library inside this process with the attribute tables kept, as a program on the phone
// does (each file with its creation time in its folder's table), timed as this process's CPU
// time against the same unzip run. "UnpackOver/Skin" extracts the skin over its extraction
// before, as installing it again does.
#include <benchmark/benchmark.h>

#include "bench/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "zip/archive.h"


namespace {

namespace fs = std::filesystem;

// A folder that holds a tree to pack (tree/), the archives and what is unpacked; removed at
// the end of the run.
struct Workspace {
  std::string folder;
  ~Workspace() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
};

Workspace& Space() {
  static Workspace space;
  if (space.folder.empty()) {
    char folder[] = "/tmp/kelo-zip-bench-XXXXXX";
    if (mkdtemp(folder) != nullptr) space.folder = folder;
  }
  return space;
}


bool HasProgram(const char* name) { return RunProgram({name, "-h"}, "/") >= 0; }

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that deflate about as pictures and texts do: runs of a pattern with noise in them.
std::string Contents(size_t length, uint32_t seed) {
  std::string bytes(length, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < length; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = char((i / 7 % 50) + (state >> 30));
  }
  return bytes;
}

// The trees, made once each under tree-<name>/: the item paths are relative to it.
enum class Tree { Skin, Large, Items1000, Items10000, Items65535 };

std::string TreeFolder(Tree tree) {
  static const char* const names[] = {"skin", "large", "items1000", "items10000", "items65535"};
  const std::string folder = Space().folder + "/tree-" + names[int(tree)];
  if (fs::exists(folder)) return folder;
  switch (tree) {
    case Tree::Skin: {
      // The default skin's pictures and texts as the build lays out the install content.
      fs::create_directories(folder);
      std::error_code ec;
      fs::copy(KELO_CONTENT_DIR "/gfx", folder + "/gfx", fs::copy_options::recursive, ec);
      fs::copy_file(KELO_CONTENT_DIR "/lang.ini", folder + "/lang.ini", ec);
      if (ec) return "";
      break;
    }
    case Tree::Large:
      for (int i = 0; i < 200; ++i)
        WriteFile(folder + "/big/part" + std::to_string(i) + ".bin", Contents(100 * 1024, uint32_t(i)));
      break;
    default: {
      const int items = tree == Tree::Items1000 ? 1000 : tree == Tree::Items10000 ? 10000 : 65535;
      fs::create_directories(folder + "/many");
      for (int i = 0; i < items; ++i)
        std::ofstream(folder + "/many/item" + std::to_string(i) + ".txt") << "item " << i << "\n";
      break;
    }
  }
  return folder;
}

int ItemsOf(Tree tree) {
  int items = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TreeFolder(tree)))
    if (entry.is_regular_file()) ++items;
  return items;
}

std::string TopOf(Tree tree) {
  switch (tree) {
    case Tree::Skin: return ".";
    case Tree::Large: return "big";
    default: return "many";
  }
}

// Runs the two, ours first every other time: the file system's work after the trees were
// removed falls on each alike.
template <typename Mine, typename Reference>
void Alternate(bool* oursFirst, Mine mine, Reference reference, double* mineTime, double* referenceTime) {
  if (*oursFirst) {
    *mineTime = mine();
    *referenceTime = reference();
  } else {
    *referenceTime = reference();
    *mineTime = mine();
  }
  *oursFirst = !*oursFirst;
}

void Report(benchmark::State& state, double ours, double theirs, const char* reference) {
  if (theirs > 0) state.counters["ratio"] = ours / theirs;
  state.counters[reference] = benchmark::Counter(theirs * 1e3, benchmark::Counter::kAvgIterations);
}

void Pack(benchmark::State& state, Tree tree) {
  const std::string folder = TreeFolder(tree), space = Space().folder;
  if (folder.empty() || !HasProgram("zip")) {
    state.SkipWithError("no tree or no zip program");
    return;
  }
  double ours = 0, theirs = 0;
  bool first = true;
  for (auto _ : state) {
    fs::remove(space + "/ours.zip");
    fs::remove(space + "/theirs.zip");
    const auto mineRun = [&] { return RunProgram({KELO_ZIP_TOOL, "create", space + "/ours.zip", TopOf(tree)}, folder); };
    const auto referenceRun = [&] {
      return RunProgram({"zip", "-q", "-8", "-r", space + "/theirs.zip", TopOf(tree)}, folder);
    };
    double mine = 0, reference = 0;
    Alternate(&first, mineRun, referenceRun, &mine, &reference);
    if (mine < 0 || reference < 0) {
      state.SkipWithError("packing failed");
      break;
    }
    ours += mine;
    theirs += reference;
    state.SetIterationTime(mine);
  }
  Report(state, ours, theirs, "zip_ms");
}

// Extracts the archive into `out` through the library in this process, device paths being
// host paths and the attribute tables kept; the process's CPU time it took, or -1.
double ExtractOnPhone(const std::string& archivePath, const std::string& out) {
  static const bool rooted = [] {
    platform::link::SetHostRootForTests("/", true);
    return true;
  }();
  (void)rooted;
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  ArchiveHandle archive = OpenArchiveFile(platform::Utf8ToUtf16(archivePath).c_str(), nullptr);
  if (archive == nullptr) return -1;
  bool ok = SetExtractFolder(archive, platform::Utf8ToUtf16(out).c_str()) == ArchiveSuccess;
  ArchiveItemInfo info;
  GetArchiveItemInfo(archive, -1, &info);
  const int32_t count = info.index;
  for (int32_t i = 0; ok && i < count; ++i) {
    ok = GetArchiveItemInfo(archive, i, &info) == ArchiveSuccess;
    if (ok && info.name[0] != 0) ok = ExtractItemToFile(archive, i, info.name) == ArchiveSuccess;
  }
  ok = CloseArchiveReader(archive) == ArchiveSuccess && ok;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  if (!ok) return -1;
  return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// over: every extraction after the first goes over the files of the one before (a skin
// installed again), with the wall times' ratio as well ("wall_ratio"): the host's file
// system's work on files rewritten over others is partly done outside the process.
void Unpack(benchmark::State& state, Tree tree, bool onPhone, bool over = false) {
  const std::string folder = TreeFolder(tree), space = Space().folder;
  // The archive is zip's, so that both sides read the same bytes.
  fs::remove(space + "/theirs.zip");
  if (folder.empty() || !HasProgram("unzip") ||
      RunProgram({"zip", "-q", "-8", "-r", space + "/theirs.zip", TopOf(tree)}, folder) < 0) {
    state.SkipWithError("no archive or no unzip program");
    return;
  }
  const int items = ItemsOf(tree);
  double ours = 0, theirs = 0, oursWall = 0, theirsWall = 0;
  bool first = true;
  std::error_code ignored;
  fs::remove_all(space + "/out-ours", ignored);
  fs::remove_all(space + "/out-theirs", ignored);
  if (over &&
      (RunProgram({KELO_ZIP_TOOL, "extract", space + "/theirs.zip", space + "/out-ours"}, space) < 0 ||
       RunProgram({"unzip", "-q", "-o", space + "/theirs.zip", "-d", space + "/out-theirs"}, space) < 0)) {
    state.SkipWithError("unpacking failed");
    return;
  }
  for (auto _ : state) {
    if (!over) {
      fs::remove_all(space + "/out-ours", ignored);
      fs::remove_all(space + "/out-theirs", ignored);
    }
    double wall = 0;
    const auto mineRun = [&] {
      if (onPhone) return ExtractOnPhone(space + "/theirs.zip", space + "/out-ours");
      const double cpu = RunProgram({KELO_ZIP_TOOL, "extract", space + "/theirs.zip", space + "/out-ours"}, space, &wall);
      oursWall += wall;
      return cpu;
    };
    const auto referenceRun = [&] {
      const double cpu =
          RunProgram({"unzip", "-q", "-o", space + "/theirs.zip", "-d", space + "/out-theirs"}, space, &wall);
      theirsWall += wall;
      return cpu;
    };
    double mine = 0, reference = 0;
    Alternate(&first, mineRun, referenceRun, &mine, &reference);
    if (mine < 0 || reference < 0) {
      state.SkipWithError("unpacking failed");
      break;
    }
    ours += mine;
    theirs += reference;
    state.SetIterationTime(mine);
  }
  Report(state, ours, theirs, "unzip_ms");
  if (over && theirsWall > 0) state.counters["wall_ratio"] = oursWall / theirsWall;
  state.counters["items"] = items;
  state.counters["us_per_item"] = benchmark::Counter(ours * 1e6 / items, benchmark::Counter::kAvgIterations);
}

const bool kRegistered = [] {
  const struct {
    const char* name;
    Tree tree;
    bool pack;
    int iterations;  // 0: as many as the library picks
  } cases[] = {
      {"Skin", Tree::Skin, true, 0},
      {"LargeFiles", Tree::Large, true, 0},
      {"Items/1000", Tree::Items1000, false, 0},
      {"Items/10000", Tree::Items10000, false, 3},
      {"Items/65535", Tree::Items65535, false, 1},
  };
  for (const auto& c : cases) {
    const Tree tree = c.tree;
    std::vector<benchmark::internal::Benchmark*> added;
    if (c.pack)
      added.push_back(benchmark::RegisterBenchmark((std::string("Pack/") + c.name).c_str(),
                                                   [tree](benchmark::State& s) { Pack(s, tree); }));
    added.push_back(benchmark::RegisterBenchmark((std::string("Unpack/") + c.name).c_str(),
                                                 [tree](benchmark::State& s) { Unpack(s, tree, false); }));
    if (tree != Tree::Large)
      added.push_back(benchmark::RegisterBenchmark((std::string("UnpackOnPhone/") + c.name).c_str(),
                                                   [tree](benchmark::State& s) { Unpack(s, tree, true); }));
    if (tree == Tree::Skin)
      added.push_back(benchmark::RegisterBenchmark("UnpackOver/Skin",
                                                   [tree](benchmark::State& s) { Unpack(s, tree, false, true); }));
    for (auto* b : added) {
      b->UseManualTime()->Unit(benchmark::kMillisecond);
      if (c.iterations) b->Iterations(c.iterations);
    }
  }
  return true;
}();

}  // namespace
