// The phone's message stores: messages coming by the commands, the unread counts and the
// shell notifications that follow the read flag (an attachment flag alone leaves a message
// unread), the e-mail accounts added and removed, the stores outlasting the device, a file
// that cannot be read refused, and bad commands refused without a change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device/core.h"
#include "device/folder_setup.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// Puts messages into a phone's stores by command and reads the effects back from the registry and
// from msg list. A count is published in the registry under its own subkey, which Count reads as
// type, hex and decimal, so two unread messages read "dword 0x00000002 2". The fixture's tests
// each get a new phone with ids starting at 1, while the last test runs several cores in turn on
// one folder to see what the file keeps.
std::string Count(const TestDevice& phone, const std::string& sub) {
  return phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Messages\\" + sub, "Count"});
}

class MessageArea : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  TestDevice phone;
};

TEST_F(MessageArea, UnreadCountsFollowTheReadFlagNotTheOtherFlags) {
  EXPECT_EQ(phone.CtlOk({"sms", "Anna", "See you at eight"}), "1");
  EXPECT_EQ(phone.CtlOk({"sms", "Ben", "Late"}), "2");
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000002 2");
  // Ids run on across the stores: after two SMS the MMS gets 3, not 1.
  EXPECT_EQ(phone.CtlOk({"mms", "Carl", "Holiday pictures"}), "3");
  EXPECT_EQ(Count(phone, "MMS\\Unread"), "dword 0x00000001 1");

  phone.CtlOk({"msg", "flag", "1", "0x10"});  // an attachment, still unread
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000002 2");
  phone.CtlOk({"msg", "read", "1"});
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000001 1");
  phone.CtlOk({"msg", "read", "1", "0"});
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000002 2");
  // 0x11 is the attachment bit 0x10 plus the read bit 0x1; the low bit alone takes message 2 off
  // the count, 2 to 1.
  phone.CtlOk({"msg", "flag", "2", "0x11"});
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000001 1");

  phone.CtlOk({"voicemail", "3"});
  EXPECT_EQ(Count(phone, "VMail\\Total\\Unread"), "dword 0x00000003 3");
}

TEST_F(MessageArea, AnEmailNeedsItsAccountAndCountsOverAllAccounts) {
  // Must come before the store is added: the same mail is accepted once Work exists.
  EXPECT_FALSE(phone.Ctl({"mail", "Work", "Dana", "Budget"}).ok);
  phone.CtlOk({"store", "add", "Work"});
  phone.CtlOk({"store", "add", "Home"});
  const std::string first = phone.CtlOk({"mail", "Work", "Dana", "Budget", "--email", "dana@example.org"});
  phone.CtlOk({"mail", "Home", "Eve", "Dinner"});
  EXPECT_EQ(Count(phone, "TotalEmail\\Unread"), "dword 0x00000002 2");
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Messages", "Last Received Account"}), "sz0 Home");
  const std::string list = phone.CtlOk({"msg", "list"});
  EXPECT_NE(list.find(first + " \"Work\" flags=0x0 utc="), std::string::npos) << list;
  EXPECT_NE(list.find("from=\"Dana\" <dana@example.org> \"Budget\""), std::string::npos) << list;
  EXPECT_NE(list.find("from=\"Eve\" \"Dinner\""), std::string::npos) << list;

  // Removing an account takes its messages along, so the total falls from 2 to 1 and only Eve's
  // mail stays listed.
  phone.CtlOk({"store", "remove", "Work"});
  EXPECT_EQ(Count(phone, "TotalEmail\\Unread"), "dword 0x00000001 1");
  EXPECT_EQ(phone.CtlOk({"msg", "list"}).find("Budget"), std::string::npos);
}

TEST_F(MessageArea, AnUnreadMessageHasAShellNotificationUntilItIsRead) {
  const std::string id = phone.CtlOk({"sms", "Anna", "Hello"});
  // The key ends in the message's id, which is why the id is kept from the sms command.
  const std::string key =
      "HKLM\\System\\State\\Shell\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}\\" + id;
  EXPECT_EQ(phone.CtlOk({"reg", "get", key, "Title"}), "sz0 Anna");
  phone.CtlOk({"msg", "read", id});
  // Reading the message removes the entry, so the lookup itself fails; an emptied title would
  // still answer.
  EXPECT_FALSE(phone.Ctl({"reg", "get", key, "Title"}).ok);
}

TEST_F(MessageArea, BadCommandsAreRefusedWithoutAChange) {
  // The phone is new here, with no accounts added and no messages, so anything a refused command
  // left behind would show in the checks after the loop.
  const std::vector<std::vector<std::string>> bad = {
      {"sms", "Anna"},
      {"mms"},
      {"mail", "SMS", "Anna", "Not an account"},
      {"mail", "Nobody", "Anna", "No such account"},
      {"mail", "Work", "Anna", "X", "--address", "a@b"},
      {"msg", "read", "99"},
      {"msg", "read", "x"},
      {"msg", "read", "1", "2"},
      {"msg", "flag", "99", "1"},
      {"msg", "flag", "1"},
      {"voicemail", "-1"},
      {"voicemail", "many"},
      {"store", "add", "SMS"},
      {"store", "remove", "MMS"},
      {"store", "remove", "Nowhere"},
      {"store", "rename", "Work"},
  };
  for (const auto& args : bad) EXPECT_FALSE(phone.Ctl(args).ok) << args[0] << " " << args.size();
  EXPECT_EQ(phone.CtlOk({"msg", "list"}), "");
  EXPECT_EQ(Count(phone, "SMS\\Unread"), "dword 0x00000000 0");
}

TEST(MessageAreaFile, TheStoresOutlastTheDeviceAndABrokenFileIsRefused) {
  const std::string root = testing_support::MakeTempFolder("messages");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    ASSERT_TRUE(core.ok()) << core.error();
    EXPECT_TRUE(core.RunCommandNow({"store", "add", "Work"}).ok);
    // The tab and line break in the subject must survive the file, whose lines can hold tabs
    // themselves, as the one appended further down does.
    EXPECT_EQ(core.RunCommandNow({"mail", "Work", "Dana", "Tabs\tand\nlines", "--email", "d@x"}).text, "1");
    EXPECT_TRUE(core.RunCommandNow({"msg", "flag", "1", "0x10"}).ok);
  }
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    const std::string list = core.RunCommandNow({"msg", "list"}).text;
    EXPECT_NE(list.find("1 \"Work\" flags=0x10 "), std::string::npos) << list;
    EXPECT_NE(list.find("<d@x> \"Tabs\tand\nlines\""), std::string::npos) << list;
    // The next id carries on from the stored message: 2, not 1 again.
    EXPECT_EQ(core.RunCommandNow({"sms", "Anna", "Next"}).text, "2");
  }
  std::ofstream(root + "/messages", std::ios::app) << "message\tbroken\n";
  {
    device::DeviceCore core(device::DeviceFolder{root}, true);
    const device::CtlResult refused = core.RunCommandNow({"msg", "list"});
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.text.find("cannot be read"), std::string::npos) << refused.text;
  }
  testing_support::RemoveFolder(root);
}

}  // namespace
