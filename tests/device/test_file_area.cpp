// The device's file commands: ls, push, pull, rm and attr, over the device's own tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/link/device_link.h"
#include "tests/support/test_device.h"

namespace {

class FileAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device_.ok()) << device_.error();
    host_ = testing_support::MakeTempFolder("file-area-host");
    // The test process's own tree is elsewhere: the commands must not use it.
    platform::link::SetHostRootForTests(host_);
  }
  void TearDown() override { testing_support::RemoveFolder(host_); }

  void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The error code of a failing command ("CODE text").
  std::string ErrorCode(const std::vector<std::string>& args) {
    device::CtlResult r = device_.Ctl(args);
    EXPECT_FALSE(r.ok) << r.text;
    return r.text.substr(0, r.text.find(' '));
  }

  testing_support::TestDevice device_{"wvga", u"\\Program Files\\Kelo\\kelo.exe", false};
  std::string host_;
};

TEST_F(FileAreaTest, PushListPullAndRemove) {
  WriteFile(host_ + "/bg.png", "picture bytes");
  EXPECT_EQ(device_.CtlOk({"push", host_ + "/bg.png", "\\Program Files\\Kelo\\gfx\\BG.png"}),
            "\\Program Files\\Kelo\\gfx\\BG.png");
  EXPECT_EQ(ReadFile(device_.fs() + "/Program Files/Kelo/gfx/BG.png"), "picture bytes");
  // Into an existing folder (any case): under the host file's name.
  device_.CtlOk({"push", host_ + "/bg.png", "\\program files\\kelo"});
  EXPECT_EQ(ReadFile(device_.fs() + "/Program Files/Kelo/bg.png"), "picture bytes");
  // Replacing keeps the spelling the entry has.
  WriteFile(host_ + "/new.png", "new");
  device_.CtlOk({"push", host_ + "/new.png", "\\PROGRAM FILES\\KELO\\GFX\\bg.PNG"});
  EXPECT_EQ(ReadFile(device_.fs() + "/Program Files/Kelo/gfx/BG.png"), "new");

  EXPECT_EQ(device_.CtlOk({"ls", "\\Program Files\\Kelo\\gfx"}), "BG.png\t3\ta");
  std::string listing = device_.CtlOk({"ls", "\\Program Files\\Kelo"});
  EXPECT_NE(listing.find("bg.png\t13\ta"), std::string::npos) << listing;
  EXPECT_NE(listing.find("gfx\td\t-"), std::string::npos) << listing;
  EXPECT_LT(listing.find("bg.png"), listing.find("gfx")) << listing;
  EXPECT_EQ(device_.CtlOk({"ls", "\\Program Files\\Kelo\\*.PNG"}), "bg.png\t13\ta");
  EXPECT_EQ(device_.CtlOk({"ls", "\\program files\\kelo\\gfx\\bg.png"}), "BG.png\t3\ta");

  device_.CtlOk({"pull", "\\program files\\kelo\\gfx\\bg.png", host_ + "/out.png"});
  EXPECT_EQ(ReadFile(host_ + "/out.png"), "new");

  device_.CtlOk({"rm", "\\Program Files\\Kelo\\gfx"});
  EXPECT_FALSE(std::filesystem::exists(device_.fs() + "/Program Files/Kelo/gfx"));
  device_.CtlOk({"rm", "\\Program Files\\Kelo\\BG.PNG"});
  EXPECT_FALSE(std::filesystem::exists(device_.fs() + "/Program Files/Kelo/bg.png"));
  // Nothing went to the test process's own tree.
  EXPECT_FALSE(std::filesystem::exists(host_ + "/fs"));
}

// A program copied onto the phone (a build of the system on a storage card) runs there as it
// runs on the host; a picture does not become a program.
TEST_F(FileAreaTest, APushedProgramRunsAndAPushedFileIsNoProgram) {
  std::filesystem::copy_file("/bin/true", host_ + "/tool.exe");
  std::filesystem::permissions(host_ + "/tool.exe", std::filesystem::perms(0755));
  WriteFile(host_ + "/bg.png", "picture bytes");
  device_.CtlOk({"push", host_ + "/tool.exe", "\\Storage Card\\tool.exe"});
  device_.CtlOk({"push", host_ + "/bg.png", "\\Storage Card\\bg.png"});
  struct stat st;
  ASSERT_EQ(stat((device_.fs() + "/Storage Card/bg.png").c_str(), &st), 0);
  EXPECT_FALSE(st.st_mode & 0111);

  // Started, the program runs on the host and ends; a file that is no program of the host
  // would stay listed as an outside program that never ends.
  std::string started = device_.CtlOk({"run", "\\Storage Card\\tool.exe"});
  std::string id = started.substr(started.find('=') + 1);
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    std::string list = device_.CtlOk({"proc", "list"});
    ended = list.find(id + " \\Storage Card\\tool.exe") == std::string::npos;
    if (!ended) usleep(10000);
  }
  EXPECT_TRUE(ended) << device_.CtlOk({"proc", "list"});
}

TEST_F(FileAreaTest, AttributesAreShownAndChanged) {
  WriteFile(device_.fs() + "/Temp/a.txt", "a");
  EXPECT_EQ(device_.CtlOk({"attr", "\\temp\\A.TXT", "+h", "+r"}), "rha");
  EXPECT_EQ(device_.CtlOk({"ls", "\\Temp"}), "a.txt\t1\trha");
  struct stat st;
  ASSERT_EQ(stat((device_.fs() + "/Temp/a.txt").c_str(), &st), 0);
  EXPECT_FALSE(st.st_mode & 0222);
  // The attribute table is not among the entries.
  EXPECT_EQ(device_.CtlOk({"ls", "\\Temp\\*"}), "a.txt\t1\trha");
  EXPECT_EQ(device_.CtlOk({"attr", "\\Temp\\a.txt", "-r", "-h", "-a"}), "-");
  EXPECT_EQ(device_.CtlOk({"attr", "\\Temp", "+h"}), "h");
  // rm takes read-only files too.
  device_.CtlOk({"attr", "\\Temp\\a.txt", "+r"});
  device_.CtlOk({"rm", "\\Temp\\a.txt"});
  EXPECT_FALSE(std::filesystem::exists(device_.fs() + "/Temp/a.txt"));
}

TEST_F(FileAreaTest, FailuresCarryTheirCodes) {
  EXPECT_EQ(ErrorCode({"ls", "\\nothing"}), "2");
  EXPECT_EQ(ErrorCode({"ls", "\\nothing\\x"}), "3");
  EXPECT_EQ(ErrorCode({"ls", "\\" + std::string(300, 'x')}), "206");
  EXPECT_EQ(ErrorCode({"ls"}), "87");
  EXPECT_EQ(ErrorCode({"pull", "\\nothing", host_ + "/x"}), "2");
  EXPECT_EQ(ErrorCode({"pull", "\\Windows", host_ + "/x"}), "5");
  EXPECT_EQ(ErrorCode({"push", host_ + "/missing", "\\x"}), "2");
  EXPECT_EQ(ErrorCode({"rm", "\\nothing"}), "2");
  EXPECT_EQ(ErrorCode({"rm", "\\"}), "5");
  EXPECT_EQ(ErrorCode({"attr", "\\Windows", "+q"}), "87");
  EXPECT_EQ(ErrorCode({"attr", "\\nothing", "+h"}), "2");
  WriteFile(host_ + "/f", "f");
  EXPECT_EQ(ErrorCode({"push", host_ + "/f", "\\.kelo-attrs"}), "5");
  // An empty folder lists as nothing.
  EXPECT_EQ(device_.CtlOk({"ls", "\\Temp"}), "");
}

}  // namespace
