// The per-folder attribute tables: records set, changed and dropped one after another come
// back as the last change left them, the file stays within a bound of its records, and
// changes made to the file by others (a replaced table, one rewritten in place, a line still
// being written) are seen as they stand.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/files/attribute_table.h"

namespace {

class AttributeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/kelo-attr-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string TableText() const {
    std::ifstream in(folder_ + "/.kelo-attrs");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Set(const std::string& name, uint32_t bits, uint64_t creation) {
    ASSERT_EQ(base::UpdateAttrRecord(folder_, name,
                                     [&](std::optional<base::AttrRecord>& r) {
                                       r = base::AttrRecord{bits, creation != 0, creation};
                                     }),
              0u);
  }
  void Drop(const std::string& name) {
    ASSERT_EQ(base::UpdateAttrRecord(folder_, name, [](std::optional<base::AttrRecord>& r) { r.reset(); }), 0u);
  }
  std::string folder_;
};

bool Same(const base::AttrTable& a, const base::AttrTable& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, r] : a) {
    auto it = b.find(name);
    if (it == b.end() || it->second.bits != r.bits || it->second.hasCreation != r.hasCreation ||
        it->second.creation != r.creation)
      return false;
  }
  return true;
}

}  // namespace

TEST_F(AttributeTable, ChangesOneAfterAnotherLeaveTheLastStateInABoundedFile) {
  base::AttrTable want;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    Set(name, 0x20, 1000 + uint64_t(i));
    want[name] = base::AttrRecord{0x20, true, 1000 + uint64_t(i)};
  }
  // Each record changed twice and every third dropped: superseded lines pile up until the
  // table is written anew.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 3000; ++i) {
      const std::string name = "f" + std::to_string(i) + ".txt";
      if (round == 1 && i % 3 == 0) {
        Drop(name);
        want.erase(name);
      } else {
        Set(name, 0x22, 5000 + uint64_t(i * 7 + round));
        want[name] = base::AttrRecord{0x22, true, 5000 + uint64_t(i * 7 + round)};
      }
    }
  EXPECT_TRUE(Same(base::ReadAttrTable(folder_), want));
  base::AttrRecord r;
  EXPECT_FALSE(base::FindAttrRecord(folder_, "f3.txt", &r));
  ASSERT_TRUE(base::FindAttrRecord(folder_, "f4.txt", &r));
  EXPECT_EQ(r.creation, 5000u + 4 * 7 + 1);
  const std::string text = TableText();
  const size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
  EXPECT_LE(lines, 1 + 2 * want.size() + 64 + 1);
  // Every record dropped: no table is left.
  for (const auto& [name, record] : base::ReadAttrTable(folder_)) Drop(name);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/.kelo-attrs"));
  EXPECT_TRUE(base::ReadAttrTable(folder_).empty());
}

TEST_F(AttributeTable, ChangesByOthersAreSeenAsTheyStand) {
  Set("a.txt", 2, 0);
  Set("b.txt", 4, 77);
  base::AttrRecord r;
  ASSERT_TRUE(base::FindAttrRecord(folder_, "a.txt", &r));
  // Replaced by another writer.
  {
    std::ofstream out(folder_ + "/.kelo-attrs.tmp");
    out << "kelo-attrs 1\n6 - c.txt\n";
  }
  std::filesystem::rename(folder_ + "/.kelo-attrs.tmp", folder_ + "/.kelo-attrs");
  EXPECT_FALSE(base::FindAttrRecord(folder_, "a.txt", &r));
  ASSERT_TRUE(base::FindAttrRecord(folder_, "c.txt", &r));
  EXPECT_EQ(r.bits, 6u);
  // Rewritten in place, longer than before.
  {
    std::ofstream out(folder_ + "/.kelo-attrs", std::ios::trunc);
    out << "kelo-attrs 1\n2 - d.txt\n2 - e.txt\n2 - f.txt\n";
  }
  EXPECT_FALSE(base::FindAttrRecord(folder_, "c.txt", &r));
  EXPECT_EQ(base::ReadAttrTable(folder_).size(), 3u);
  // A line still being written is not taken until its newline is there.
  {
    std::ofstream out(folder_ + "/.kelo-attrs", std::ios::app);
    out << "4 1f g.t";
  }
  EXPECT_FALSE(base::FindAttrRecord(folder_, "g.t", &r));
  {
    std::ofstream out(folder_ + "/.kelo-attrs", std::ios::app);
    out << "xt\n- - d.txt\n";
  }
  ASSERT_TRUE(base::FindAttrRecord(folder_, "g.txt", &r));
  EXPECT_EQ(r.creation, 0x1fu);
  EXPECT_FALSE(base::FindAttrRecord(folder_, "d.txt", &r));
  // Removed by another program.
  std::filesystem::remove(folder_ + "/.kelo-attrs");
  EXPECT_FALSE(base::FindAttrRecord(folder_, "e.txt", &r));
}

namespace {

// The table as another process reads it: its file's lines applied in order.
base::AttrTable ParseTableFile(const std::string& path) {
  base::AttrTable table;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string bits, creation, name;
    if (!(fields >> bits >> creation) || !std::getline(fields >> std::ws, name) || bits == "kelo-attrs") continue;
    if (bits == "-") {
      table.erase(name);
      continue;
    }
    base::AttrRecord r{uint32_t(std::stoul(bits, nullptr, 16)), creation != "-",
                       creation != "-" ? std::stoull(creation, nullptr, 16) : 0};
    table[name] = r;
  }
  return table;
}

}  // namespace

// Changes made while the writes are held: this process reads them at once, the table's file
// is not touched until the last hold goes, and then holds every change of each folder
// (changes others made to other entries meanwhile kept), in the table's own format.
TEST_F(AttributeTable, HeldChangesAreReadAtOnceAndWrittenOncePerFolder) {
  const std::string other = folder_ + "/sub";
  std::filesystem::create_directory(other);
  Set("kept.txt", 0x22, 11);
  Set("changed.txt", 0x20, 12);
  Set("dropped.txt", 0x24, 13);
  const std::string before = TableText();
  base::HoldAttrTableWrites();
  base::HoldAttrTableWrites();  // holds nest
  base::AttrTable want = base::ReadAttrTable(folder_);
  for (int i = 0; i < 500; ++i) {
    const std::string name = "n" + std::to_string(i) + ".png";
    Set(name, 0x20, 1000 + uint64_t(i));
    want[name] = base::AttrRecord{0x20, true, 1000 + uint64_t(i)};
  }
  Set("changed.txt", 0x21, 99);
  want["changed.txt"] = base::AttrRecord{0x21, true, 99};
  Drop("dropped.txt");
  want.erase("dropped.txt");
  base::AttrTable wantOther;
  ASSERT_EQ(base::UpdateAttrRecord(other, "x.bin",
                                   [](std::optional<base::AttrRecord>& r) { r = base::AttrRecord{0x26, false, 0}; }),
            0u);
  wantOther["x.bin"] = base::AttrRecord{0x26, false, 0};
  base::AttrRecord r;
  ASSERT_TRUE(base::FindAttrRecord(folder_, "n7.png", &r));
  EXPECT_EQ(r.creation, 1007u);
  EXPECT_FALSE(base::FindAttrRecord(folder_, "dropped.txt", &r));
  EXPECT_TRUE(Same(base::ReadAttrTable(folder_), want));
  // Another program adds a record meanwhile.
  {
    std::ofstream out(folder_ + "/.kelo-attrs", std::ios::app);
    out << "2 - theirs.txt\n";
  }
  want["theirs.txt"] = base::AttrRecord{2, false, 0};
  EXPECT_EQ(TableText(), before + "2 - theirs.txt\n");
  EXPECT_FALSE(std::filesystem::exists(other + "/.kelo-attrs"));
  EXPECT_EQ(base::ReleaseAttrTableWrites(), 0u);
  EXPECT_EQ(TableText(), before + "2 - theirs.txt\n");  // one hold is left
  EXPECT_EQ(base::ReleaseAttrTableWrites(), 0u);
  EXPECT_TRUE(Same(ParseTableFile(folder_ + "/.kelo-attrs"), want));
  EXPECT_TRUE(Same(ParseTableFile(other + "/.kelo-attrs"), wantOther));
  EXPECT_TRUE(Same(base::ReadAttrTable(folder_), want));
  const std::string text = TableText();
  EXPECT_LE(size_t(std::count(text.begin(), text.end(), '\n')), 1 + 2 * want.size() + 64 + 1);
  // Without a hold, a change is in the file when the call returns.
  Set("after.txt", 0x20, 5);
  want["after.txt"] = base::AttrRecord{0x20, true, 5};
  EXPECT_TRUE(Same(ParseTableFile(folder_ + "/.kelo-attrs"), want));
}

// A record moved within a folder while writes are held carries the held record, a move
// without a record keeps the folder's other held changes, and a process that ends while
// holding leaves its changes in the tables.
TEST_F(AttributeTable, HeldChangesSurviveAMoveAndTheProcessEnd) {
  base::HoldAttrTableWrites();
  Set("a.txt", 0x22, 7);
  ASSERT_EQ(base::MoveAttrRecord(folder_, "a.txt", folder_, "b.txt"), 0u);
  base::AttrRecord r;
  EXPECT_FALSE(base::FindAttrRecord(folder_, "a.txt", &r));
  ASSERT_TRUE(base::FindAttrRecord(folder_, "b.txt", &r));
  EXPECT_EQ(r.creation, 7u);
  EXPECT_EQ(base::ReleaseAttrTableWrites(), 0u);
  base::AttrTable want{{"b.txt", base::AttrRecord{0x22, true, 7}}};
  EXPECT_TRUE(Same(ParseTableFile(folder_ + "/.kelo-attrs"), want));

  // A move of a name without a record, while another name's change is held, keeps that
  // change: the held change reaches the table and the move adds nothing of its own.
  base::HoldAttrTableWrites();
  Set("d.txt", 0x02, 9);
  ASSERT_EQ(base::MoveAttrRecord(folder_, "none.txt", folder_, "moved.txt"), 0u);
  ASSERT_TRUE(base::FindAttrRecord(folder_, "d.txt", &r));
  EXPECT_EQ(r.bits, 0x02u);
  EXPECT_FALSE(base::FindAttrRecord(folder_, "moved.txt", &r));
  EXPECT_EQ(base::ReleaseAttrTableWrites(), 0u);
  want["d.txt"] = base::AttrRecord{0x02, true, 9};
  EXPECT_TRUE(Same(ParseTableFile(folder_ + "/.kelo-attrs"), want));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    base::HoldAttrTableWrites();
    base::UpdateAttrRecord(folder_, "c.txt", [](std::optional<base::AttrRecord>& rec) {
      rec = base::AttrRecord{0x20, true, 42};
    });
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  want["c.txt"] = base::AttrRecord{0x20, true, 42};
  EXPECT_TRUE(Same(ParseTableFile(folder_ + "/.kelo-attrs"), want));
}
