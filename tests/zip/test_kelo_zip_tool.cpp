// kelo-zip, the command-line front end: create, list and extract on host folders,
// with and without a password, and its failures (exit status 1 with the library's text and
// what it found).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/test_device.h"
#include "tests/zip/raw_zip.h"
#include "tests/zip/zip_fixture.h"

namespace zip_test {
namespace {

// Runs the built kelo-zip program through the shell and judges it by exit status, printed text and
// the files it leaves. SetUp makes a temporary folder with a small source tree under src, and
// TearDown removes it, so no test sees another's files. Run starts the tool inside that folder,
// which lets the tests use short relative paths; Write and Read reach the same folder directly.
// Archives also travel to and from unzip, zip and Python's zipfile, so the tool is not measured
// only against itself.
class KeloZipTool : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing_support::MakeTempFolder("kelo-zip-tool");
    ASSERT_FALSE(folder_.empty());
    // The environment variable wins over the path compiled in. The path should be absolute: the
    // exists check resolves it from the test's own working folder, but Run changes folder before
    // it starts the tool.
    const char* build = std::getenv("KELO_BUILD_DIR");
    tool_ = std::string(build ? build : KELO_BUILD_DIR) + "/bin/kelo-zip";
    ASSERT_TRUE(std::filesystem::exists(tool_)) << tool_;
    // The tree mixes noise, repeatable text, a nested folder and an empty file. ExpectSameTree
    // lists these four files by name, so a change here must be made there too.
    Write("src/gfx/bg.png", NoiseBytes(20000, 21));
    Write("src/gfx/clock/0.png", NoiseBytes(900, 22));
    Write("src/theme.reg", TextBytes(5000));
    Write("src/empty.txt", {});
  }
  void TearDown() override { testing_support::RemoveFolder(folder_); }

  // The parent folders are made first because an ofstream does not create them. Binary mode keeps
  // the bytes as given, and an existing file is replaced.
  void Write(const std::string& path, const Bytes& data) {
    std::filesystem::path full = folder_ + "/" + path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  // A file that cannot be opened reads as no bytes, just like an empty one, so tests that ask
  // whether a file is there use std::filesystem::exists.
  Bytes Read(const std::string& path) {
    std::ifstream in(folder_ + "/" + path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs kelo-zip in the test folder.
  int Run(const std::string& arguments, std::string* output = nullptr) {
    // The arguments reach the shell unquoted, so a test must quote or escape blanks and
    // backslashes itself. The status is the tool's own once the cd has succeeded.
    return RunCommand("cd " + Quote(folder_) + " && " + Quote(tool_) + " " + arguments, output);
  }
  // Takes the folder that stands for src, hence "out/src" after extracting to "out". Comparing
  // inside EXPECT_TRUE makes a mismatch print the path and not the file's bytes.
  void ExpectSameTree(const std::string& extracted) {
    for (const char* name : {"gfx/bg.png", "gfx/clock/0.png", "theme.reg", "empty.txt"})
      EXPECT_TRUE(Read(extracted + "/" + name) == Read(std::string("src/") + name)) << extracted << " " << name;
  }

  std::string folder_;
  std::string tool_;
};

TEST_F(KeloZipTool, CreateListExtract) {
  std::string output;
  // The four backslashes are two for the shell, which hands the tool src\empty.txt with one. The
  // listing below must show it as src/empty.txt.
  ASSERT_EQ(Run("create theme.kelo src/gfx src/theme.reg src\\\\empty.txt", &output), 0) << output;
  ASSERT_EQ(Run("list theme.kelo", &output), 0) << output;
  // Items are stored under the paths as given, with "/" separators.
  for (const char* name : {" src/gfx/\n", " src/gfx/clock/\n", " src/gfx/bg.png\n", " src/gfx/clock/0.png\n",
                           " src/theme.reg\n", " src/empty.txt\n"})
    EXPECT_NE(output.find(name), std::string::npos) << name << output;
  // This is the size of bg.png, 20000 bytes as SetUp wrote it, padded on the left by at least five
  // spaces.
  EXPECT_NE(output.find("     20000 "), std::string::npos) << output;
  ASSERT_EQ(Run("extract theme.kelo out", &output), 0) << output;
  ExpectSameTree("out/src");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/out/src/gfx/clock"));
  // Debian's unzip agrees.
  EXPECT_EQ(RunCommand("unzip -t " + Quote(folder_ + "/theme.kelo"), &output), 0) << output;
}

TEST_F(KeloZipTool, Password) {
  std::string output;
  // The single quotes keep the password with its blank one shell word; without them "word" would
  // become an argument of its own.
  ASSERT_EQ(Run("create --password 'pass word' p.zip src", &output), 0) << output;
  EXPECT_EQ(Run("extract p.zip nopass", &output), 1);
  EXPECT_NE(output.find("Correct password required"), std::string::npos) << output;
  // The first "wrong" is the password and the last is the target folder, which is why the check
  // below looks under /wrong.
  EXPECT_EQ(Run("extract --password wrong p.zip wrong", &output), 1);
  EXPECT_NE(output.find("Correct password required"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/wrong/src/theme.reg"));
  ASSERT_EQ(Run("extract --password 'pass word' p.zip right", &output), 0) << output;
  ExpectSameTree("right/src");
  EXPECT_EQ(RunCommand("unzip -t -P 'pass word' " + Quote(folder_ + "/p.zip"), &output), 0) << output;
}

TEST_F(KeloZipTool, Failures) {
  std::string output;
  EXPECT_EQ(Run("list missing.zip", &output), 1);
  EXPECT_NE(output.find("Couldn't create/open file"), std::string::npos) << output;
  EXPECT_EQ(Run("", &output), 1);
  EXPECT_NE(output.find("usage: kelo-zip"), std::string::npos) << output;
  EXPECT_EQ(Run("extract only-one-argument.zip", &output), 1);
  EXPECT_EQ(Run("create a.zip missing-file", &output), 1);
  // With several inputs possible, the message has to name the one that failed, not only the result
  // text.
  EXPECT_NE(output.find("missing-file: Couldn't create/open file"), std::string::npos) << output;
  EXPECT_EQ(Run("frobnicate a.zip", &output), 1);

  // Damaged data: the result text, and no half-written file left.
  ASSERT_EQ(Run("create good.zip src/theme.reg", &output), 0) << output;
  Bytes bytes = Read("good.zip");
  // good.zip has one item, so its local header starts at offset 0: 30 fixed bytes, then the 13 of
  // "src/theme.reg". The sum 30 + 13 + 17 is 60, so the loop changes bytes 70 to 99 and leaves
  // header and name alone. XOR with a nonzero value alters each byte it touches.
  for (size_t i = 30 + 13 + 17 + 10; i < 30 + 13 + 17 + 40; ++i) bytes[i] ^= 0x33;
  Write("bad.zip", bytes);
  EXPECT_EQ(Run("extract bad.zip badout", &output), 1);
  EXPECT_NE(output.find("Zip-bug: an internal error during flation"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/badout/src/theme.reg"));
}

TEST_F(KeloZipTool, LyingArchivesAreRefusedWithWhatWasFound) {
  std::string output;
  // The second entry points at the first one's stream. Both are called a.bin, so the one exists
  // check below covers them both.
  Write("shared.zip", BuildRawZip({{.name = "a.bin", .data = Bytes(100000, 0), .deflate = true},
                                   {.name = "a.bin", .sharesItem = 0}}));
  EXPECT_EQ(Run("extract shared.zip sharedout", &output), 1);
  EXPECT_NE(output.find("kelo-zip: a.bin: Zipfile is corrupt or not a zipfile (item 0 overlaps the data of item 1)"),
            std::string::npos)
      << output;
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/sharedout/a.bin"));
  Bytes text = TextBytes(50000);
  // The declared size is 50000 - 49000 = 1000 bytes, and the CRC-32 matches just those, so the
  // surplus data alone give the item away.
  Write("lie.zip", BuildRawZip({{.name = "lie.txt", .data = text, .deflate = true,
                                 .uncompressedSizeDelta = -49000, .crcOfDeclaredSize = true}}));
  EXPECT_EQ(Run("extract lie.zip lieout", &output), 1);
  EXPECT_NE(output.find("kelo-zip: lie.txt: Zip-bug: an internal error during flation (the data run on past the "
                        "declared size of 1000 bytes)"),
            std::string::npos)
      << output;
  // The library may leave up to the declared size on disk, as HostileArchives allows; the tool
  // must leave no file at all.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/lieout/lie.txt"));
}

// Paths are host paths: of two host folders whose names differ only by case, the one
// spelled is read and written (the device's lookup would take the first in unit order),
// and a folder reached through a host link is no folder, as on the device.
TEST_F(KeloZipTool, HostPathsAreTakenAsTheyAreSpelled) {
  std::string output;
  // This needs a host file system that tells case apart; elsewhere both names would be one folder
  // and the second create would write to the first archive's path.
  std::filesystem::create_directories(folder_ + "/Work");
  std::filesystem::create_directories(folder_ + "/work");
  ASSERT_EQ(Run("create Work/t.kelo src/theme.reg", &output), 0) << output;
  // The two archives hold different items, so the listing shows which one was opened: theme.reg is
  // only in Work, gfx only in work.
  ASSERT_EQ(Run("create work/t.kelo src/gfx", &output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/Work/t.kelo"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/work/t.kelo"));
  ASSERT_EQ(Run("list work/t.kelo", &output), 0) << output;
  EXPECT_NE(output.find(" src/gfx/bg.png\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("theme.reg"), std::string::npos) << output;
  ASSERT_EQ(Run("extract work/t.kelo work/out", &output), 0) << output;
  EXPECT_TRUE(Read("work/out/src/gfx/bg.png") == Read("src/gfx/bg.png"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/Work/out"));

  std::filesystem::create_directory_symlink(folder_ + "/work", folder_ + "/link");
  EXPECT_EQ(Run("extract Work/t.kelo link/out", &output), 1) << output;
  // work/out is already there from the extraction above, so the check looks for theme.reg, which
  // only Work/t.kelo holds. It could get there only through the link.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/work/out/src/theme.reg"));
}

TEST_F(KeloZipTool, ClimbingNamesLandInTheFolder) {
  std::string output;
  // Python writes names as given, climbing ones included.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + " && python3 -c " +
                           Quote("import zipfile\n"
                                 "with zipfile.ZipFile('slip.zip', 'w') as z:\n"
                                 "    z.writestr('../../escape.txt', 'x')\n"
                                 "    z.writestr('/etc/absolute.txt', 'y')\n"),
                       &output),
            0)
      << output;
  // Status 0 shows that such names are mapped into the target and not refused: "../../escape.txt"
  // becomes jail/escape.txt and "/etc/absolute.txt" becomes jail/etc/absolute.txt.
  ASSERT_EQ(Run("extract slip.zip jail", &output), 0) << output;
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/jail/escape.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/jail/etc/absolute.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/escape.txt"));
  // Taken literally, jail/../../escape.txt is a file beside the test folder, so the parent is
  // checked as well.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_).parent_path() / "escape.txt"));
}

}  // namespace
}  // namespace zip_test

namespace zip_test {
namespace {

// Names in Latin, Japanese and emoji travel both ways between kelo-zip, Info-ZIP and
// Python's zipfile, and an extracted tree is the source tree exactly (no side files).
TEST_F(KeloZipTool, NamesInEveryScriptRoundTripWithInfoZipAndPython) {
  // The names are UTF-8 bytes in hex escapes. An escape swallows every hex digit after it, so a
  // new name with a letter from a to f right behind one needs its literal split there.
  const char* names[] = {"caf\xC3\xA9.txt", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "\xF0\x9F\x98\x80.txt",
                         "sub/na\xC3\xAFve \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.txt"};
  for (const char* name : names) Write(std::string("names/") + name, TextBytes(300));
  std::string output;
  // diff -r also fails on files found in only one of the trees, so an extra side file is caught as
  // well as a missing or changed one.
  auto same = [&](const std::string& tree) {
    EXPECT_EQ(RunCommand("cd " + Quote(folder_) + " && diff -r names " + Quote(tree), &output), 0) << tree << output;
  };
  // kelo-zip writes; Info-ZIP and Python read.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + "/names && " + Quote(tool_) + " create ../ours.zip .", &output), 0)
      << output;
  // ours.zip was packed as "." from inside names, so its items carry no "names/" prefix and the
  // result compares directly with names. It lies one level up, outside the tree being compared.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + " && unzip -q ours.zip -d by-unzip", &output), 0) << output;
  same("by-unzip");
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + " && python3 -c " +
                           Quote("import zipfile\nzipfile.ZipFile('ours.zip').extractall('by-python')\n"),
                       &output),
            0)
      << output;
  same("by-python");
  // Info-ZIP and Python write; kelo-zip reads.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + "/names && zip -qr ../infozip.zip .", &output), 0) << output;
  // Only files are written here, without entries for folders, so the extraction must create "sub"
  // from the path of the file in it.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + " && python3 -c " +
                           Quote("import zipfile, os\n"
                                 "with zipfile.ZipFile('python.zip', 'w') as z:\n"
                                 "    for root, dirs, files in os.walk('names'):\n"
                                 "        for f in files:\n"
                                 "            p = os.path.join(root, f)\n"
                                 "            z.write(p, os.path.relpath(p, 'names'))\n"),
                       &output),
            0)
      << output;
  ASSERT_EQ(Run("extract infozip.zip from-infozip", &output), 0) << output;
  same("from-infozip");
  ASSERT_EQ(Run("extract python.zip from-python", &output), 0) << output;
  same("from-python");
  ASSERT_EQ(Run("extract ours.zip from-ours", &output), 0) << output;
  same("from-ours");
}

TEST_F(KeloZipTool, WhatCannotBeReadSaysWhy) {
  std::string output;
  // Both archives are well formed and differ from readable ones in their compression method, so
  // the message must name that method and not call the file corrupt.
  ASSERT_EQ(RunCommand("cd " + Quote(folder_) + " && python3 -c " +
                           Quote("import zipfile\n"
                                 "for name, method in (('bz.zip', zipfile.ZIP_BZIP2), ('lz.zip', zipfile.ZIP_LZMA)):\n"
                                 "    with zipfile.ZipFile(name, 'w', compression=method) as z:\n"
                                 "        z.writestr('a.txt', 'hello ' * 100)\n"),
                       &output),
            0)
      << output;
  EXPECT_EQ(Run("extract bz.zip bz", &output), 1);
  EXPECT_NE(output.find("a.txt: compressed with bzip2, which kelo-zip cannot read"), std::string::npos) << output;
  EXPECT_EQ(Run("extract lz.zip lz", &output), 1);
  EXPECT_NE(output.find("compressed with LZMA, which kelo-zip cannot read"), std::string::npos) << output;
  Write("text.zip", TextBytes(400));
  EXPECT_EQ(Run("list text.zip", &output), 1);
  EXPECT_NE(output.find("text.zip: not a zip archive"), std::string::npos) << output;
  // Asked for, the usage text is a success with status 0; the call without arguments in Failures
  // prints it too, but with status 1.
  EXPECT_EQ(Run("--help", &output), 0);
  EXPECT_NE(output.find("usage: kelo-zip"), std::string::npos) << output;
}

}  // namespace
}  // namespace zip_test
