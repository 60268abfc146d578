// The phone's personal store: the dates its commands take, its file kept across a new start
// of the device (and a file that cannot be read refused until cleared), the answers of bad
// commands, the items as `pim list` shows them, and the shell's task counts that follow it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "device/core.h"
#include "device/folder_setup.h"
#include "device/pim_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_device.h"
#include "wire/values.h"

namespace {

using testing_support::TestDevice;

// A day counted in steps of 100 nanoseconds: 86,400 seconds times 10,000,000. The store test uses
// multiples of it as the bounds of an all-day appointment.
constexpr uint64_t kDay = 864000000000ull;

TEST(PimTimes, TheCommandsDatesAndTheirErrors) {
  uint64_t today = 0;
  // A full date does not depend on the current day, so 0 serves as "today" here. The result then
  // becomes the fixed "today" of the table below, which keeps the relative cases independent of
  // the clock.
  ASSERT_TRUE(device::ParsePimTime("2026-12-27", 0, &today));
  EXPECT_EQ(device::FormatPimTime(today), "2026-12-27T00:00");
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  };
  // The relative rows cross a boundary on purpose: 27 days before 27 December is 30 November, and
  // 5 days after it is 1 January of the next year. 29 February is taken in 2024, a leap year, and
  // refused in 2025. 23:59 is the latest time taken, 24:00 is refused, and so is anything left
  // over after a complete date or time.
  const Case cases[] = {
      {"2026-12-27T09:05", true, "2026-12-27T09:05"}, {"today", true, "2026-12-27T00:00"},
      {"today+1T23:59", true, "2026-12-28T23:59"},    {"today-27", true, "2026-11-30T00:00"},
      {"today+5", true, "2027-01-01T00:00"},          {"2024-02-29", true, "2024-02-29T00:00"},
      {"2025-02-29", false, ""},                      {"2026-13-01", false, ""},
      {"2026-12-27T24:00", false, ""},                {"2026-12-27T", false, ""},
      {"today+", false, ""},                          {"todayx", false, ""},
      {"tomorrow", false, ""},                        {"", false, ""},
      {"2026-12-27T09:05x", false, ""},
  };
  for (const Case& c : cases) {
    uint64_t t = 0;
    EXPECT_EQ(device::ParsePimTime(c.text, today, &t), c.ok) << c.text;
    // After a refusal only the return value counts, so the time is not looked at.
    if (c.ok) {
      EXPECT_EQ(device::FormatPimTime(t), c.shown) << c.text;
    }
  }
}

TEST(PimStoreFile, TextsWithTabsAndNewlinesComeBackAsTheyWere) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char folder[] = "/tmp/kelo-pim-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/pim";
  device::PimStore store;
  wire::PimAppointmentFields a;
  a.id = 7;
  a.start = 3 * kDay;
  a.end = 4 * kDay;
  a.allDay = true;
  a.recurrence = wire::kPimRecursYearly;
  // The file keeps one item per line with tabs between the fields, so a tab, a newline or a
  // backslash in a text has to be escaped on saving and restored on loading. The accented letter
  // in the location checks text beyond ASCII.
  a.subject = u"Tab\there\\ and\nnew line";
  a.location = u"Caf\u00e9";
  store.appointments.push_back(a);
  wire::PimTaskFields t;
  t.id = 9;
  t.due = wire::kPimNoDate;
  t.subject = u"Task";
  t.importance = 2;
  store.tasks.push_back(t);
  // The counter stands above both ids in use, 7 and 9, and is saved with the items so that a later
  // item does not take an id again.
  store.nextId = 10;
  ASSERT_TRUE(device::SavePimStore(file, store));
  device::PimStore back;
  std::string error;
  ASSERT_TRUE(device::LoadPimStore(file, &back, &error)) << error;
  ASSERT_EQ(back.appointments.size(), 1u);
  EXPECT_EQ(back.appointments[0].subject, a.subject);
  EXPECT_EQ(back.appointments[0].location, a.location);
  EXPECT_EQ(back.appointments[0].recurrence, wire::kPimRecursYearly);
  EXPECT_TRUE(back.appointments[0].allDay);
  ASSERT_EQ(back.tasks.size(), 1u);
  EXPECT_EQ(back.tasks[0].due, wire::kPimNoDate);
  EXPECT_EQ(back.tasks[0].importance, 2u);
  EXPECT_EQ(back.nextId, 10u);

  // The saved file has three lines, the counter, the appointment and the task, so the bad line is
  // the fourth and the error has to say so. A raw newline from the subject would shift that count.
  // The stream is a temporary that closes at the end of the statement, so the line is on disk
  // before the load.
  std::ofstream(file, std::ios::app) << "appointment\t1\tnot a number\n";
  EXPECT_FALSE(device::LoadPimStore(file, &back, &error));
  EXPECT_NE(error.find("line 4"), std::string::npos) << error;
  // The earlier load left one appointment in this store. A failed load must leave neither that one
  // nor the lines read before the bad one.
  EXPECT_TRUE(back.appointments.empty());
}

class PimArea : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a phone
  // that did not start. Each test gets a fresh fixture and phone, which is why the ids start at 1
  // every time.
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  TestDevice phone;
};

TEST_F(PimArea, BadCommandsAreRefusedWithoutChangingTheStore) {
  const std::vector<std::vector<std::string>> bad = {
      {"pim"},
      {"pim", "appointment", "add", "today"},
      {"pim", "appointment", "add", "later", "today", "X"},
      {"pim", "appointment", "add", "today+1", "today", "Ends before it starts"},
      {"pim", "appointment", "add", "today", "today+1", "X", "--repeat", "monthly"},
      {"pim", "appointment", "add", "today", "today+1", "X", "--location"},
      {"pim", "appointment", "change", "99", "--subject", "Y"},
      {"pim", "appointment", "delete", "abc"},
      {"pim", "task", "add", "X", "--importance", "urgent"},
      {"pim", "task", "add", "X", "--due", "soon"},
      {"pim", "task", "change", "1", "--complete", "maybe"},
  };
  for (const auto& args : bad) EXPECT_FALSE(phone.Ctl(args).ok) << args.size();
  // An empty list shows that no refused command left a half-made item behind.
  EXPECT_EQ(phone.CtlOk({"pim", "list"}), "");
}

TEST_F(PimArea, ItemsAreListedChangedAndDeleted) {
  // The reply to an add is the new item's id. Appointments and tasks draw from one counter, so the
  // task added next gets 2 and not 1.
  EXPECT_EQ(phone.CtlOk({"pim", "appointment", "add", "2026-12-24", "2026-12-27", "Holiday", "--all-day", "--repeat",
                         "yearly"}),
            "1");
  EXPECT_EQ(phone.CtlOk({"pim", "task", "add", "Buy milk", "--due", "2026-12-28", "--importance", "high"}), "2");
  EXPECT_EQ(phone.CtlOk({"pim", "list"}),
            "appointment 1 2026-12-24T00:00 2026-12-27T00:00 all-day repeat=yearly \"Holiday\"\n"
            "task 2 due=2026-12-28 high open \"Buy milk\"");
  // A change touches only the options it names: the subject and both dates stay as they were. In
  // the list the word all-day vanishes when off, while repeat is still shown as none, and a
  // location appears only once it is set.
  phone.CtlOk({"pim", "appointment", "change", "1", "--location", "Home", "--all-day", "off", "--repeat", "none"});
  phone.CtlOk({"pim", "task", "change", "2", "--complete", "on", "--due", "none"});
  EXPECT_EQ(phone.CtlOk({"pim", "list"}),
            "appointment 1 2026-12-24T00:00 2026-12-27T00:00 repeat=none \"Holiday\" at \"Home\"\n"
            "task 2 due=none high complete \"Buy milk\"");
  phone.CtlOk({"pim", "appointment", "delete", "1"});
  EXPECT_EQ(phone.CtlOk({"pim", "list"}), "task 2 due=none high complete \"Buy milk\"");
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "pim"}).find("deleted 1 calendar"), std::string::npos);
}

// Of the three tasks, two are open, so Active is 2. Only one of those is due today, so Due Today
// is 1: the completed task counts in neither, although its date is today.
TEST_F(PimArea, TheShellsTaskCountsFollowTheStore) {
  phone.CtlOk({"pim", "task", "add", "Today", "--due", "today"});
  phone.CtlOk({"pim", "task", "add", "Later", "--due", "today+3"});
  phone.CtlOk({"pim", "task", "add", "Done", "--due", "today", "--complete"});
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Tasks", "Active"}), "dword 0x00000002 2");
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Tasks", "Due Today"}), "dword 0x00000001 1");
  phone.CtlOk({"pim", "clear"});
  // Clearing the store sets the count to zero; the value itself stays in the registry.
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Tasks", "Active"}), "dword 0x00000000 0");
}

TEST(PimAreaFile, TheStoreOutlastsTheDeviceAndABrokenFileIsRefusedUntilCleared) {
  const std::string root = testing_support::MakeTempFolder("pim");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
  {
    // Each block ends its device before the next one opens the same folder, so what the next one
    // knows can only come from the files.
    device::DeviceCore core(device::DeviceFolder{root}, true);
    ASSERT_TRUE(core.ok()) << core.error();
    EXPECT_EQ(core.RunCommandNow({"pim", "task", "add", "Kept"}).text, "1");
  }
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    EXPECT_EQ(core.RunCommandNow({"pim", "list"}).text, "task 1 due=none normal open \"Kept\"");
    // The id 2 shows that the counter came back with the items; starting again at 1 would collide
    // with the kept task.
    EXPECT_EQ(core.RunCommandNow({"pim", "task", "add", "Next"}).text, "2");
  }
  // The line is added while no device runs. It lacks most fields of a task, and one such line
  // makes the whole store unreadable instead of being skipped.
  std::ofstream(root + "/pim", std::ios::app) << "task\tbroken\n";
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    const device::CtlResult refused = core.RunCommandNow({"pim", "list"});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.text.find("cannot be read"), std::string::npos) << refused.text;
    // Clearing is accepted although the file cannot be read, and it gives up the tasks saved
    // earlier. After it the list is empty and adding works again.
    EXPECT_TRUE(core.RunCommandNow({"pim", "clear"}).ok);
    EXPECT_EQ(core.RunCommandNow({"pim", "list"}).text, "");
    EXPECT_TRUE(core.RunCommandNow({"pim", "task", "add", "After"}).ok);
  }
  testing_support::RemoveFolder(root);
}

}  // namespace

namespace {

TEST_F(PimArea, ContactsWithTheirNumbersAndPicturesAreKeptAndListed) {
  const std::string picture = phone.root() + "/face.png";
  std::ofstream(picture, std::ios::binary) << "not checked here";
  EXPECT_EQ(phone.CtlOk({"pim", "contact", "add", "Anna Berg", "--phone", "mobile:+491701112233", "--phone",
                         "work:030 555", "--picture", picture}),
            "1");
  EXPECT_EQ(phone.CtlOk({"pim", "contact", "add", "No Number"}), "2");
  EXPECT_EQ(phone.CtlOk({"pim", "list"}),
            "contact 1 \"Anna Berg\" mobile:+491701112233 work:030 555 picture\ncontact 2 \"No Number\"");
  device::PimStore store;
  std::string error;
  ASSERT_TRUE(device::LoadPimStore(phone.root() + "/pim", &store, &error)) << error;
  ASSERT_EQ(store.contacts.size(), 2u);
  // The store holds only a file name made from the contact's id and the extension of the given
  // picture. The bytes are copied into the phone's own folder unchecked, so the contact does not
  // depend on the original file.
  EXPECT_EQ(store.contacts[0].picture, "1.png");
  std::ifstream copy(phone.root() + "/pim-pictures/1.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "not checked here");

  // A number needs both a label and a colon, so "mobile" and ":123" fail. Several phone options
  // are fine, as Anna's two numbers show, but a second address is refused.
  const std::vector<std::vector<std::string>> bad = {
      {"pim", "contact", "add"},
      {"pim", "contact", "add", "X", "--phone", "mobile"},
      {"pim", "contact", "add", "X", "--phone", ":123"},
      {"pim", "contact", "add", "X", "--phone"},
      {"pim", "contact", "add", "X", "--picture", phone.root() + "/missing.png"},
      {"pim", "contact", "add", "X", "--nickname", "x"},
      {"pim", "contact", "add", "X", "--email", ""},
      {"pim", "contact", "add", "X", "--fileas", ""},
      {"pim", "contact", "add", "X", "--email", "a@b", "--email", "c@d"},
      {"pim", "contact", "delete", "9"},
  };
  for (const auto& args : bad) EXPECT_FALSE(phone.Ctl(args).ok) << args.back();
  // Deleting a contact also removes its copied picture, and the other contact keeps its id 2.
  EXPECT_TRUE(phone.Ctl({"pim", "contact", "delete", "1"}).ok);
  EXPECT_EQ(phone.CtlOk({"pim", "list"}), "contact 2 \"No Number\"");
  EXPECT_FALSE(std::ifstream(phone.root() + "/pim-pictures/1.png").good());
}

TEST(PimContactFile, AContactLineWithoutAddressAndFileAsStillReads) {
  const std::string root = testing_support::MakeTempFolder("pim-file");
  ASSERT_FALSE(root.empty());
  const std::string file = root + "/pim";
  // After the count come that many pairs of label and number, then the address and the file-as
  // name, both or neither. Anna's line ends after her one pair; Bo's count is 0, so his two extra
  // fields follow at once.
  std::ofstream(file) << "next\t3\ncontact\t1\tAnna\t\t1\tmobile\t0170\n"
                         "contact\t2\tBo\t\t0\tbo@example.org\tLind, Bo\n";
  device::PimStore store;
  std::string error;
  ASSERT_TRUE(device::LoadPimStore(file, &store, &error)) << error;
  ASSERT_EQ(store.contacts.size(), 2u);
  EXPECT_TRUE(store.contacts[0].email.empty());
  // Without a file-as name of its own, a contact is filed under its name.
  EXPECT_EQ(device::FileAsOf(store.contacts[0]), u"Anna");
  EXPECT_EQ(store.contacts[1].email, u"bo@example.org");
  EXPECT_EQ(device::FileAsOf(store.contacts[1]), u"Lind, Bo");
  // Opening the stream again empties the file first. One field after the numbers is neither of the
  // two accepted forms, so the load fails.
  std::ofstream(file) << "contact\t1\tAnna\t\t0\tone-field-only\n";
  EXPECT_FALSE(device::LoadPimStore(file, &store, &error));
  testing_support::RemoveFolder(root);
}

TEST(PimContactNumbers, DigitsMatchOnTheirLastEight) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool match;
  };
  // Only digits are compared. The first pair becomes 491701112233 and 01701112233, which share the
  // last eight, 01112233. Numbers with fewer digits must be equal as a whole, so 030555 and 30555
  // differ. Texts without a digit never match, even when they are the same.
  const Case cases[] = {
      {u"+49 170 1112233", u"01701112233", true}, {u"030-555", u"030555", true},
      {u"030555", u"30555", false},               {u"", u"", false},
      {u"unknown", u"unknown", false},            {u"+491701112233", u"+491701112234", false},
  };
  for (const Case& c : cases) EXPECT_EQ(device::PhoneNumbersMatch(c.a, c.b), c.match);
}

TEST(SimArea, ThePhoneBooksCommandsAndTheirErrors) {
  TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  EXPECT_TRUE(phone.Ctl({"sim", "add", "1", "612345678", "Office"}).ok);
  EXPECT_TRUE(phone.Ctl({"sim", "add", "500", "1", "Last"}).ok);
  // Places run from 1 to 500, so 0 and 501 lie just outside. Place 2 is still empty, so deleting
  // it fails.
  const std::vector<std::vector<std::string>> bad = {
      {"sim", "add", "0", "1", "X"},   {"sim", "add", "501", "1", "X"}, {"sim", "add", "x", "1", "X"},
      {"sim", "add", "1", "1"},        {"sim", "delete", "2"},          {"sim", "eject"},
      {"sim", "add", "2", std::string(257, '1'), "X"},
  };
  for (const auto& args : bad) EXPECT_FALSE(phone.Ctl(args).ok) << args.size();
  EXPECT_TRUE(phone.Ctl({"sim", "delete", "1"}).ok);
  EXPECT_TRUE(phone.Ctl({"sim", "absent"}).ok);
  EXPECT_TRUE(phone.Ctl({"sim", "present"}).ok);
  EXPECT_TRUE(phone.Ctl({"sim", "clear"}).ok);
  // Place 500 was filled above and never deleted singly, so this refusal shows that it is empty
  // after the clear.
  EXPECT_FALSE(phone.Ctl({"sim", "delete", "500"}).ok);
}

}  // namespace
