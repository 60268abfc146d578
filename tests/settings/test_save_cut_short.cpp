// A Save cut short by failing registry writes: each value is either as it was or as saved,
// never half of each, and a key that cannot be made writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/save_settings.h"
#include "tests/settings/store_phone.h"

namespace {

using settings_tests::kConfigKey;
using settings_tests::StorePhone;

class SaveCutShortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.EmptyKey();
  }
  void TearDown() override { phone.CtlOk({"fault", "clear"}); }
  StorePhone phone;
};

// The store's rows are the values: each is given a form, A before and B for the Save.
void SetEveryValue(BYTE byte, DWORD number) {
  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].form == ValueForm::Byte) ConfigValues.*rows[i].byte = byte;
    if (rows[i].form == ValueForm::Dword) ConfigValues.*rows[i].dword = number;
  }
  ConfigValues.PasswordLock = 0;
}

bool Matches(const std::string& name, const std::string& prefix) { return name.rfind(prefix, 0) == 0; }

TEST_F(SaveCutShortTest, EveryValueIsEitherAsItWasOrAsSaved) {
  LoadAllSettings();
  SetEveryValue(1, 1000);
  SaveAllSettings();  // form A everywhere

  // The writes of every value whose name begins with "Show" fail part-way through the Save.
  phone.CtlOk({"fault", "add", "registry.write", std::string(kConfigKey) + "\\show*"});
  SetEveryValue(2, 2000);
  SaveAllSettings();

  size_t count = 0;
  const ConfigRow* rows = ConfigRows(&count);
  int failed = 0;
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].form == ValueForm::Led) continue;
    std::string name(rows[i].name, rows[i].name + std::char_traits<char16_t>::length(rows[i].name));
    bool cut = Matches(name, "Show");
    failed += cut;
    bool dword = rows[i].form == ValueForm::Dword;
    std::string before = dword ? "dword 0x000003E8 1000" : "binary 01";
    std::string after = dword ? "dword 0x000007D0 2000" : "binary 02";
    if (name == "PasswordLock") before = after = "binary 00";
    EXPECT_EQ(phone.Get(name), cut ? before : after) << name;
  }
  EXPECT_EQ(failed, 11);
  EXPECT_EQ(phone.CtlOk({"fault", "list"}), "registry.write " + std::string(kConfigKey) + "\\show* hits 11");
}

TEST_F(SaveCutShortTest, AKeyThatCannotBeMadeWritesNothing) {
  phone.DeleteKey();
  phone.CtlOk({"fault", "add", "registry.write", kConfigKey});
  LoadAllSettings();
  SaveAllSettings();
  EXPECT_EQ(phone.device().Ctl({"reg", "list", kConfigKey}).ok, false);
  // An existing key opens without a write: the same fault leaves the values' writes alone.
  phone.EmptyKey();
  SaveAllSettings();
  EXPECT_EQ(phone.Get("Autostart"), "binary 01");
}

TEST_F(SaveCutShortTest, FaultCommandsRefuseWhatTheyCannotPlay) {
  auto r = phone.device().Ctl({"fault", "add", "registry.read", "*"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "unknown fault kind 'registry.read' (registry.write, registry.notify, tone.stuck)");
  EXPECT_FALSE(phone.device().Ctl({"fault", "add", "registry.write"}).ok);
  EXPECT_EQ(phone.CtlOk({"fault", "list"}), "");
}

}  // namespace
