// Golden screenshots compared with a tolerance.
#include "tests/support/screen_golden.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tests/support/png_read.h"

namespace screen_golden {
namespace {

// A pixel differs when one of its channels is off by more than this (a 16-bit pixel's
// channels are 8 and 4 steps of 8 bits apart).
constexpr int kChannelTolerance = 24;

}  // namespace

std::string GoldenPath(const std::string& folder, const std::string& name) {
  return std::string(KELO_SOURCE_DIR) + "/" + folder + "/" + name;
}

// The golden picture is either rewritten or compared, and each failure comes back as a text, so a
// caller only has to test for an empty result.
std::string CompareScreenshot(const std::string& screenshot, const std::string& folder, const std::string& name,
                              double differingShare) {
  const std::string golden = GoldenPath(folder, name);
  const char* update = std::getenv("KELO_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the golden picture; an unset variable or any other value,
  // "0" included, compares.
  if (update && std::strcmp(update, "1") == 0) {
    std::error_code ec;
    std::filesystem::copy_file(screenshot, golden, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? "cannot write " + golden : "";
  }
  testing_support::RgbImage seen, want;
  if (!testing_support::ReadPng(screenshot, &seen)) return "cannot read the screenshot " + screenshot;
  if (!testing_support::ReadPng(golden, &want)) return "cannot read " + golden;
  // The loops below read both pictures at the same coordinates, so the sizes must be equal before
  // any pixel is looked at.
  if (seen.width != want.width || seen.height != want.height)
    return "size " + std::to_string(seen.width) + "x" + std::to_string(seen.height) + ", golden " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  long differing = 0;
  std::string first;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) {
      const uint8_t* a = seen.At(x, y);
      const uint8_t* b = want.At(x, y);
      bool off = false;
      for (int c = 0; c < 3; ++c) off = off || std::abs(int{a[c]} - int{b[c]}) > kChannelTolerance;
      if (!off) continue;
      // Rows are walked from the top and each from the left, so the place reported is the topmost
      // differing pixel, and the leftmost in its row.
      if (differing++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
    }
  // The cast drops the fraction: a 240x320 screen at 0.002 gives 153.6, so 153 pixels may differ
  // and the 154th fails.
  const long allowed = static_cast<long>(differingShare * seen.width * seen.height);
  if (differing > allowed)
    return std::to_string(differing) + " pixels differ from " + name + " (at most " + std::to_string(allowed) +
           ")" + first;
  return "";
}

}  // namespace screen_golden
