// The per-folder attribute tables: records set, changed and dropped one after another come
// back as the last change left them, the file stays within a bound of its records, and
// changes made to the file by others (a replaced table, one rewritten in place, a line still
// being written) are seen as they stand.
#include <gtest/gtest.h>

#include <stdlib.h>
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
