// The phone's call log: calls logged by the calllog command with their kinds, names, labels
// and times, every emulated call logged when it ends (an incoming call never answered as
// missed, as the phone counts it), the log outlasting the device, a broken file refused and
// never written over, and command lines that fit no form refused without a change.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/core.h"
#include "device/folder_setup.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// A line break at the very end adds no empty line, and empty text gives an empty vector, so size()
// counts the calls listed. A call whose name holds a line break would be split in two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Each test gets a fixture of its own, so its log starts empty and its ids start at 1.
class CallLogArea : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    // With the zone at 0 local time equals UTC, so a time given to a command can be compared as it
    // stands with the utc= field.
    phone.CtlOk({"time", "zone", "0"});
    phone.CtlOk({"time", "set-local", "2026-12-24T18:30"});
  }
  TestDevice phone;
};

TEST_F(CallLogArea, AddedCallsAreListedWithTheirKindsAndTexts) {
  // The set date is 2026-12-24, so today-1T23:59 becomes 2026-12-23T23:59.
  EXPECT_EQ(phone.CtlOk({"calllog", "add", "+4670123", "--name", "Ada", "--label", "Mobile", "--time",
                         "today-1T23:59"}),
            "1");
  EXPECT_EQ(phone.CtlOk({"calllog", "add", ""}), "2");  // withheld: no number
  EXPECT_EQ(phone.CtlOk({"calllog", "add", "555", "--answered", "--time", "2026-12-20T08:00"}), "3");
  EXPECT_EQ(phone.CtlOk({"calllog", "add", "556", "--outgoing"}), "4");
  EXPECT_EQ(phone.CtlOk({"calllog", "add", "557", "--no-flags"}), "5");
  const std::vector<std::string> lines = Lines(phone.CtlOk({"calllog", "list"}));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1 missed utc=2026-12-23T23:59:00.000 number=\"+4670123\" name=\"Ada\" label=\"Mobile\"");
  // No --time was given, so the call takes the device's clock. The 29 characters compared end at
  // the minute, which leaves out the seconds.
  EXPECT_EQ(lines[1].substr(0, 29), "2 missed utc=2026-12-24T18:30");
  EXPECT_NE(lines[1].find(" number=- name=- label=-"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].substr(0, 37), "3 answered utc=2026-12-20T08:00:00.00");
  EXPECT_EQ(lines[3].substr(0, 10), "4 outgoing");
  EXPECT_EQ(lines[4].substr(0, 10), "5 no-flags");
  phone.CtlOk({"calllog", "clear"});
  EXPECT_EQ(phone.CtlOk({"calllog", "list"}), "");
}

TEST_F(CallLogArea, TheTimeIsLocalAndStoredInUtc) {
  // The zone is the number of minutes added to local time to reach UTC: 10:00 with -60 is stored
  // as 09:00.
  phone.CtlOk({"time", "zone", "-60"});  // an hour east of UTC
  phone.CtlOk({"calllog", "add", "555", "--time", "2026-12-24T10:00"});
  EXPECT_NE(phone.CtlOk({"calllog", "list"}).find("utc=2026-12-24T09:00:00.000"), std::string::npos);
}

TEST_F(CallLogArea, EveryEmulatedCallIsLoggedWhenItEnds) {
  // The contact must exist before the call ends for the log to find its name; the work: kind of
  // the number comes back as the label "Work".
  phone.CtlOk({"pim", "contact", "add", "Bo Berg", "--phone", "work:5550100"});
  phone.CtlOk({"call", "incoming", "5550100"});
  phone.CtlOk({"call", "end"});  // never answered: missed
  phone.CtlOk({"call", "incoming", "5550199"});
  phone.CtlOk({"call", "reject"});  // refused: missed as well
  phone.CtlOk({"call", "incoming", "5550111"});
  phone.CtlOk({"call", "answer"});
  phone.CtlOk({"call", "end"});
  phone.CtlOk({"call", "incoming", "5550122", "--withheld"});
  phone.CtlOk({"call", "end"});
  phone.CtlOk({"call", "data"});
  phone.CtlOk({"call", "end"});  // a data call is no call of the log
  const std::vector<std::string> lines = Lines(phone.CtlOk({"calllog", "list"}));
  // Five calls were made, but the data call leaves no line.
  ASSERT_EQ(lines.size(), 4u) << phone.CtlOk({"calllog", "list"});
  EXPECT_NE(lines[0].find("missed utc=2026-12-24T18:30"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("number=\"5550100\" name=\"Bo Berg\" label=\"Work\""), std::string::npos) << lines[0];
  // 5550199 belongs to no contact, so name and label are both "-".
  EXPECT_NE(lines[1].find("missed"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("name=- label=-"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("answered"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("missed utc=2026-12-24T18:30"), std::string::npos) << lines[3];
  // The number passed with --withheld must not reach the log.
  EXPECT_NE(lines[3].find("number=- name=- label=-"), std::string::npos) << lines[3];
  // The two unanswered calls and the refused one make 3; the answered call and the data call add
  // nothing.
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Phone", "Missed Call Count"}), "dword 0x00000003 3");
}

TEST_F(CallLogArea, CommandLinesThatFitNoFormChangeNothing) {
  // An add with no number at all is refused, unlike an add with an empty number, which logs a
  // withheld call. Two kinds in one command are refused too.
  const std::vector<std::vector<std::string>> bad = {
      {"calllog"},
      {"calllog", "add"},
      {"calllog", "add", "555", "--name"},
      {"calllog", "add", "555", "--missed", "--answered"},
      {"calllog", "add", "555", "--answered", "--no-flags"},
      {"calllog", "add", "555", "--time", "yesterday"},
      {"calllog", "add", "555", "--colour", "red"},
      {"calllog", "list", "all"},
  };
  for (const auto& line : bad) EXPECT_FALSE(phone.Ctl(line).ok) << line.size() << " " << line.back();
  // The log was empty at the start, so an empty list shows that no refused add left a call behind.
  EXPECT_EQ(phone.CtlOk({"calllog", "list"}), "");
}

// This test closes and reopens a device over one folder, so it builds each DeviceCore itself
// instead of using the fixture.
TEST(CallLogFile, TheLogOutlastsTheDeviceAndABrokenFileIsRefused) {
  const std::string root = testing_support::MakeTempFolder("calllog");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
  {
    // The block destroys this core before the next one opens the same folder, so what the second
    // lists must come from the file.
    device::DeviceCore core(device::DeviceFolder{root}, true);
    ASSERT_TRUE(core.ok()) << core.error();
    EXPECT_TRUE(
        core.RunCommandNow({"calllog", "add", "555", "--name", "Tabs\tand\nlines", "--time", "2026-01-02T03:04"}).ok);
    EXPECT_TRUE(core.RunCommandNow({"calllog", "add", "", "--no-flags"}).ok);
  }
  std::string kept;
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    kept = core.RunCommandNow({"calllog", "list"}).text;
    // Only the date is compared: no zone is set here, and the UTC hour depends on it.
    EXPECT_NE(kept.find("1 missed utc=2026-01-02T"), std::string::npos) << kept;
    EXPECT_NE(kept.find("name=\"Tabs\tand\nlines\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("2 no-flags"), std::string::npos) << kept;
    // Two calls were read back, so the next id is 3, not 1 again.
    EXPECT_EQ(core.RunCommandNow({"calllog", "add", "556"}).text, "3");  // ids go on
  }
  // The bad record goes after three good ones, and the temporary stream closes at the end of the
  // statement, so the file is complete before it is read below.
  std::ofstream(root + "/calllog", std::ios::app) << "call\tbroken\n";
  std::string before;
  {
    std::ifstream in(root + "/calllog");
    before.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    const device::CtlResult refused = core.RunCommandNow({"calllog", "add", "557"});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.text.find("cannot be read"), std::string::npos) << refused.text;
    // One broken record refuses the whole file: not even the three good calls before it are
    // listed.
    EXPECT_EQ(core.RunCommandNow({"calllog", "list"}).text, "");
  }
  std::ifstream in(root + "/calllog");
  // Read after the core is gone, so a write on opening, on the refused add or on closing would
  // show as a difference.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  testing_support::RemoveFolder(root);
}

}  // namespace
