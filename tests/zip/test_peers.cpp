// Real peers: archives this library writes pass Debian's unzip -t and open with
// Python's zipfile, with and without a password; archives written by Debian's zip
// (also with -P, and streamed with data descriptors) and by Python's zipfile are
// listed and extracted correctly by this library.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

// The tree every peer test packs: folders, pictures that do not shrink, texts that
// do, an empty file and an item stored for its suffix.
const std::vector<std::pair<std::string, Bytes>>& SourceTree() {
  static const std::vector<std::pair<std::string, Bytes>> tree = {
      {"gfx/bg.png", NoiseBytes(90000, 11)},
      {"gfx/clock/0.png", NoiseBytes(4000, 12)},
      {"gfx/clock/1.png", NoiseBytes(4100, 13)},
      {"theme.reg", TextBytes(12000)},
      {"lang.ini", TextBytes(70000)},
      {"empty.txt", {}},
      {"pack.zip", NoiseBytes(3000, 14)},
  };
  return tree;
}

class Peers : public ZipTest {
 protected:
  void SetUp() override {
    ZipTest::SetUp();
    for (const char* tool : {"zip", "unzip", "python3"}) {
      std::string where;
      ASSERT_EQ(RunCommand(std::string("command -v ") + tool, &where), 0)
          << tool << " is needed for the peer tests (Debian packages zip, unzip, python3)";
    }
    for (const auto& [name, data] : SourceTree()) WriteHostFile("\\src\\" + name, data);
  }

  // Our archive of the source tree, through a file or through a pipe.
  void WriteOurArchive(const std::string& devicePath, const char* password, bool throughPipe) {
    ArchiveHandle archive = nullptr;
    PipeOutput pipe;
    if (throughPipe)
      archive = CreateArchiveOnHandle(pipe.handle(), password);
    else
      archive = CreateArchiveFile(Wide(devicePath).c_str(), password);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(AddFolderToArchive(archive, u"gfx"), ArchiveSuccess);
    ASSERT_EQ(AddFolderToArchive(archive, u"gfx\\clock"), ArchiveSuccess);
    for (const auto& [name, data] : SourceTree())
      ASSERT_EQ(AddFileToArchive(archive, Wide(name).c_str(), Wide("\\src\\" + name).c_str()), ArchiveSuccess) << name;
    ASSERT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
    if (throughPipe) WriteHostFile(devicePath, pipe.Finish());
  }

  // Extracts every item with the library under `folder` by its safe name and checks
  // that the tree came out whole.
  void ExtractAndCompare(const std::string& archivePath, const char* password, const std::string& folder) {
    ArchiveHandle archive = OpenArchiveFile(Wide(archivePath).c_str(), password);
    ASSERT_NE(archive, nullptr) << archivePath << " " << LastReadResult.load();
    ASSERT_EQ(SetExtractFolder(archive, Wide(folder).c_str()), ArchiveSuccess);
    ArchiveItemInfo info;
    ASSERT_EQ(GetArchiveItemInfo(archive, -1, &info), ArchiveSuccess);
    int32_t count = info.index;
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_EQ(GetArchiveItemInfo(archive, i, &info), ArchiveSuccess);
      names.push_back(Narrow(info.name));
      EXPECT_EQ(ExtractItemToFile(archive, i, info.name), ArchiveSuccess) << archivePath << " " << names.back();
    }
    EXPECT_EQ(CloseArchiveReader(archive), ArchiveSuccess);
    for (const auto& [name, data] : SourceTree()) {
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << archivePath << " " << name;
      EXPECT_TRUE(ReadHostFile(folder + "\\" + name) == data) << archivePath << " " << name;
    }
  }

  // Runs a Python program with the arguments given; its exit status and output.
  int Python(const std::string& program, const std::vector<std::string>& arguments, std::string* output) {
    std::string command = "python3 -c " + Quote(program);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    return RunCommand(command, output);
  }

  // Compares the tree that a peer extracted into the device folder `folder`.
  void CompareExtractedTree(const std::string& folder) {
    for (const auto& [name, data] : SourceTree())
      EXPECT_TRUE(ReadHostFile(folder + "\\" + name) == data) << folder << " " << name;
  }
};

const char kPythonExtract[] = R"(
import sys, zipfile
path, target = sys.argv[1], sys.argv[2]
password = sys.argv[3].encode('latin-1') if len(sys.argv) > 3 else None
with zipfile.ZipFile(path) as archive:
    bad = archive.testzip() if password is None else None
    if bad is not None:
        sys.exit('bad item ' + bad)
    archive.extractall(target, pwd=password)
    for info in archive.infolist():
        print(info.filename, info.flag_bits, info.compress_type)
)";

TEST_F(Peers, OurArchivesPassUnzipAndPython) {
  struct Case {
    const char* password;
    bool throughPipe;
  };
  const Case cases[] = {{nullptr, false}, {nullptr, true}, {"s3cret", false}, {"s3cret", true}};
  int n = 0;
  for (const Case& c : cases) {
    std::string archive = "\\ours" + std::to_string(n) + ".zip";
    WriteOurArchive(archive, c.password, c.throughPipe);
    std::string what = std::string(c.password ? "password" : "plain") + (c.throughPipe ? " pipe" : " file");
    std::string output;
    std::string passwordOption = c.password ? std::string(" -P ") + c.password : "";
    EXPECT_EQ(RunCommand("unzip -t" + passwordOption + " " + Quote(Host(archive)), &output), 0) << what << output;
    EXPECT_NE(output.find("No errors detected"), std::string::npos) << what << output;
    std::string unzipped = "\\unzip" + std::to_string(n);
    EXPECT_EQ(RunCommand("unzip -q" + passwordOption + " " + Quote(Host(archive)) + " -d " + Quote(Host(unzipped)), &output),
              0)
        << what << output;
    CompareExtractedTree(unzipped);
    std::string extracted = "\\python" + std::to_string(n);
    std::vector<std::string> arguments = {Host(archive), Host(extracted)};
    if (c.password) arguments.push_back(c.password);
    EXPECT_EQ(Python(kPythonExtract, arguments, &output), 0) << what << output;
    CompareExtractedTree(extracted);
    EXPECT_TRUE(std::filesystem::is_directory(Host(extracted + "\\gfx\\clock"))) << what;
    ++n;
  }
}

TEST_F(Peers, ArchivesOfDebianZip) {
  std::string src = Quote(Host("\\src"));
  struct Case {
    const char* what;
    std::string command;
    const char* password;
  };
  const Case cases[] = {
      {"deflated", "cd " + src + " && zip -q -r " + Quote(Host("\\z1.zip")) + " gfx theme.reg lang.ini empty.txt pack.zip", nullptr},
      {"stored", "cd " + src + " && zip -q -0 -r " + Quote(Host("\\z2.zip")) + " .", nullptr},
      {"best", "cd " + src + " && zip -q -9 -r " + Quote(Host("\\z3.zip")) + " .", nullptr},
      {"password", "cd " + src + " && zip -q -r -P pass " + Quote(Host("\\z4.zip")) + " .", "pass"},
      // Written to a pipe, zip follows each item with a data descriptor.
      {"streamed", "cd " + src + " && zip -q -r - . | cat > " + Quote(Host("\\z5.zip")), nullptr},
      {"streamed password", "cd " + src + " && zip -q -r -P pass - . | cat > " + Quote(Host("\\z6.zip")), "pass"},
  };
  int n = 1;
  for (const Case& c : cases) {
    std::string output;
    ASSERT_EQ(RunCommand(c.command, &output), 0) << c.what << output;
    std::string archive = "\\z" + std::to_string(n) + ".zip";
    ExtractAndCompare(archive, c.password, "\\out" + std::to_string(n));
    if (c.password) {
      // The format's check byte lets one wrong password in 256 through (zip draws a random
      // header each run); such a password then fails on the data. So several wrong passwords
      // are tried: every one is refused, and the check byte catches nearly all of them.
      int caughtByCheck = 0;
      for (const char* password : {"wrong", "pass1", "Pass", "ssap", "x"}) {
        ArchiveHandle wrong = OpenArchiveFile(Wide(archive).c_str(), password);
        ASSERT_NE(wrong, nullptr);
        int32_t index = -1;
        ASSERT_EQ(LocateArchiveItem(wrong, u"theme.reg", true, &index, nullptr), ArchiveSuccess);
        uint8_t piece[64];
        ArchiveResult result = ExtractItemToMemory(wrong, index, piece, sizeof piece);
        EXPECT_TRUE(result == ArchivePasswordRequired || result == ArchiveFlationFailed)
            << c.what << " " << password << " gave " << result;
        if (result == ArchivePasswordRequired) ++caughtByCheck;
        CloseArchiveReader(wrong);
      }
      EXPECT_GE(caughtByCheck, 3) << c.what;
    }
    ++n;
  }
}

const char kPythonWrite[] = R"(
import sys, os, zipfile
source, target, mode = sys.argv[1], sys.argv[2], sys.argv[3]
compression = zipfile.ZIP_STORED if mode == 'stored' else zipfile.ZIP_DEFLATED
def write(out):
    with zipfile.ZipFile(out, 'w', compression=compression) as archive:
        archive.mkdir('gfx')
        archive.writestr('gfx/clock/', b'')
        for folder, _, files in sorted(os.walk(source)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                archive.write(path, os.path.relpath(path, source))
if mode == 'stream':
    write(sys.stdout.buffer)
else:
    write(target)
)";

TEST_F(Peers, ArchivesOfPythonZipfile) {
  int n = 1;
  for (const char* mode : {"deflated", "stored", "stream"}) {
    std::string archive = "\\py" + std::to_string(n) + ".zip";
    std::string output;
    std::string command = "python3 -c " + Quote(kPythonWrite) + " " + Quote(Host("\\src")) + " " + Quote(Host(archive)) +
                          " " + mode;
    if (std::string(mode) == "stream") command += " | cat > " + Quote(Host(archive));
    ASSERT_EQ(RunCommand(command, &output), 0) << mode << output;
    ExtractAndCompare(archive, nullptr, "\\pyout" + std::to_string(n));
    EXPECT_TRUE(std::filesystem::is_directory(Host("\\pyout" + std::to_string(n) + "\\gfx\\clock"))) << mode;
    ++n;
  }
}

}  // namespace
}  // namespace zip_test
