// A Save killed part-way: a program saves the configuration over and over, each value
// alternately in two forms, and is killed at an arbitrary moment. Every value of the key
// then holds one whole form or the other; none is missing, cut or of another type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kLoop = "\\Program Files\\Kelo\\saveloop.exe";

// The whole forms a value may hold: form A or form B of the save loop, by kind.
bool IsWholeForm(const std::string& name, const std::string& form) {
  static const std::set<std::string> kForms = {
      "binary 01", "binary 02",                                // one-byte values
      "dword 0x000003E8 1000", "dword 0x000007D0 2000",        // four-byte numbers
      "sz A", "sz B", "sz A\\", "sz B\\",                      // texts and clock folders
  };
  if (name == "PasswordLock") return form == "binary 00";    // the loop saves without a PIN
  return kForms.count(form) == 1;
}

TEST(SaveKilled, EveryValueHoldsOneWholeFormAfterAKill) {
  testing_support::DeviceProcess phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-saveloop",
                             phone.fs() + "/Program Files/Kelo/saveloop.exe");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string started = phone.CtlOk({"run", kLoop});
    ASSERT_EQ(started.rfind("process=", 0), 0u) << started;
    std::string id = started.substr(8);
    // Both forms seen: the loop is saving, its next value write comes at any moment.
    auto autostart = [&] {
      auto r = phone.Ctl({"reg", "get", kKey, "Autostart"});  // no key before the first Save
      return r.ok ? r.text : std::string();
    };
    ASSERT_TRUE(testing_support::Eventually([&] { return autostart() == "binary 02"; }));
    ASSERT_TRUE(testing_support::Eventually([&] { return autostart() == "binary 01"; }));
    usleep(1000 * (1 + round * 3));
    phone.CtlOk({"proc", "kill", id});
    // Gone before the key is looked at: nothing writes any more.
    ASSERT_TRUE(testing_support::Eventually(
        [&] { return phone.CtlOk({"proc", "list"}).find("saveloop.exe") == std::string::npos; }));

    std::istringstream lines(phone.CtlOk({"reg", "list", kKey}));
    size_t values = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] != '"') continue;  // a sub-key
      size_t close = line.find('"', 1);
      ASSERT_NE(close, std::string::npos) << line;
      std::string name = line.substr(1, close - 1), form = line.substr(close + 2);
      EXPECT_TRUE(IsWholeForm(name, form)) << line;
      ++values;
    }
    // 80 numbers and switches and the seven texts of a Save, none lost.
    EXPECT_EQ(values, 87u);
  }
}

}  // namespace
