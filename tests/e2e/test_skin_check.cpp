// Kelo's start-up test of the skin: each missing required image is named in the message
// box, the watcher is asked to close and Kelo ends; so is a damaged one that is there but
// does not decode; with every image there it starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/text_count.h"

namespace {

namespace fs = std::filesystem;

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A PNG whose sound header announces width x height pixels, with a little data after it.
std::string PngAnnouncing(uint32_t width, uint32_t height) {
  std::string ihdr = "IHDR" + BigEndian32(width) + BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string idat = "IDAT" + std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10);
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + ihdr + BigEndian32(Crc32(ihdr)) +
         BigEndian32(10) + idat + BigEndian32(Crc32(idat)) + BigEndian32(0) + "IEND" + BigEndian32(Crc32("IEND"));
}

class SkinCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    gfx = phone.fs() + "/Program Files/Kelo/gfx";
    spare = phone.root() + "/spare";
    fs::create_directories(spare);
  }
  // Moves the named images out of the gfx folder.
  void Remove(const std::vector<std::string>& names) {
    for (const auto& n : names) fs::rename(gfx + "/" + n, spare + "/" + n);
  }
  void PutBack(const std::vector<std::string>& names) {
    for (const auto& n : names) fs::rename(spare + "/" + n, gfx + "/" + n);
  }
  std::string WaitFor(const std::vector<std::string>& command, const std::string& text) {
    std::string out;
    for (int i = 0; i < 300; ++i) {
      out = phone.CtlOk(command);
      if (out.find(text) != std::string::npos) break;
      usleep(10000);
    }
    return out;
  }
  // Kelo is run and must name `name` in the message box, ask the watcher to close and end.
  void ExpectNamedAndEnded(const std::string& name) {
    std::string expected =
        "caption=\"Kelo\" text=\"File (\\Program Files\\Kelo\\gfx\\" + name + ") is missed, please reinstall Kelo.\"";
    int shown = testing_support::Count(phone.CtlOk({"messageboxes"}), expected);
    std::string since = phone.CtlOk({"trace", "last"});
    phone.CtlOk({"run", kKelo});
    std::string boxes;
    for (int i = 0; i < 300 && testing_support::Count(boxes, expected) <= shown; ++i) {
      if (i) usleep(10000);
      boxes = phone.CtlOk({"messageboxes"});
    }
    EXPECT_EQ(testing_support::Count(boxes, expected), shown + 1) << boxes;
    std::string trace = WaitFor({"trace", "dump", "--since", since}, "ended kelo.exe");
    EXPECT_TRUE(std::regex_search(trace, std::regex("post kelo\\.exe Pexo2 \"Pexo2\" 0x[0-9A-F]+ 0x0010 0x0 0x0")))
        << trace;
    EXPECT_NE(trace.find("ended kelo.exe code=0"), std::string::npos) << trace;
    EXPECT_EQ(phone.CtlOk({"windows"}).find("class=Kelo "), std::string::npos);
  }
  testing_support::DeviceProcess phone;
  std::string gfx, spare;
};

TEST_F(SkinCheck, AMissingImageIsNamedTheWatcherClosesAndKeloEnds) {
  struct Case {
    std::vector<std::string> missing;
    std::string reported;
  } cases[] = {
      {{"topbar.png"}, "topbar.png"},
      {{"smenu.png"}, "smenu.png"},
      {{"pbutton.png"}, "pbutton.png"},  // the last of the 44: the lock screen tests it too
      {{"stbox.png", "ppressed.png"}, "stbox.png"},  // two missing: the first in table order
  };
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    Remove(c.missing);
    ExpectNamedAndEnded(c.reported);
    PutBack(c.missing);
  }
  // With every image back the lock screen starts and stays.
  std::string before = phone.CtlOk({"messageboxes"});
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), before);
}

TEST_F(SkinCheck, ADamagedKnobPictureIsNamedAsAMissingOne) {
  const std::string arrows = gfx + "/arrows.png";
  std::string good;
  {
    std::ifstream in(arrows, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 200u);
  std::string wrongMagic = good;
  wrongMagic.replace(0, 4, "GIF8");
  struct Case {
    const char* what;
    std::string bytes;  // empty: a folder in its place
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"wrong magic", wrongMagic},
      {"a folder", ""},
      {"60000x60000 in its header", PngAnnouncing(60000, 60000)},
  };
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(arrows);
    if (c.bytes.empty()) fs::create_directories(arrows);
    else std::ofstream(arrows, std::ios::binary) << c.bytes;
    ExpectNamedAndEnded("arrows.png");
    fs::remove_all(arrows);
  }
  // The sound picture back: the lock screen starts and stays.
  std::ofstream(arrows, std::ios::binary) << good;
  std::string before = phone.CtlOk({"messageboxes"});
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), before);
}

}  // namespace
