// The newest unread message of a store exported for Kelo's preview, shown and marked read:
// the newer of two, the next after marking it read, an older unread one behind a read one,
// a message with only other flags set counted as unread, the e-mail record's account and
// address, the exact store name, texts cut to 254 characters, and no record without an
// unread message.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/message_export.h"

namespace {

using watcher_tests::WatcherPhone;

std::string Text(const WCHAR* key, const WCHAR* name) {
  WCHAR text[400] = {};
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, key, name, text, 400))) return "<none>";
  return base::Utf16ToUtf8(text);
}

bool KeyExists(const WCHAR* key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

class MessageExport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  WatcherPhone phone;
};

TEST_F(MessageExport, TheNewerOfTwoUnreadThenTheOlderOnceTheNewerIsMarkedRead) {
  phone.CtlOk({"sms", "Anna", "First"});
  // The minute between the two messages gives them different times, so which one is newest does
  // not hang on a tie.
  phone.CtlOk({"time", "advance", "60000"});
  const std::string second = phone.CtlOk({"sms", "Ben", "Second"});
  ASSERT_EQ(MapiRunAction(u"SMS", kExportNewest), S_OK);
  EXPECT_EQ(Text(kSmsPreviewKey, u"Sender"), "Ben");
  EXPECT_EQ(Text(kSmsPreviewKey, u"Subject"), "Second");
  EXPECT_EQ(Text(kSmsPreviewKey, u"Account"), "<none>");

  MapiRunAction(u"SMS", kMarkNewestRead);
  // The space after 0x1 matters: without it the search would also accept flags such as 0x10 or
  // 0x11.
  EXPECT_NE(phone.CtlOk({"msg", "list"}).find(second + " \"SMS\" flags=0x1 "), std::string::npos);
  MapiRunAction(u"SMS", kExportNewest);
  EXPECT_EQ(Text(kSmsPreviewKey, u"Sender"), "Anna");

  MapiRunAction(u"SMS", kMarkNewestRead);
  MapiRunAction(u"SMS", kExportNewest);
  // With both messages read, the export has to remove the whole key; otherwise Anna's record from
  // the export before would still be there.
  EXPECT_FALSE(KeyExists(kSmsPreviewKey));
}

TEST_F(MessageExport, OtherFlagsLeaveAMessageUnreadAndMarkingItReadKeepsThem) {
  phone.CtlOk({"mms", "Carl", "Older"});
  phone.CtlOk({"time", "advance", "60000"});
  const std::string newer = phone.CtlOk({"mms", "Dana", "Newer"});
  phone.CtlOk({"msg", "read", newer});
  const std::string attached = phone.CtlOk({"mms", "Eve", "With a picture"});
  // Sets a bit other than the read bit 0x1. A check for flags equal to 0 would pass over Eve's
  // message, and marking it read must add to the bits: 0x10 | 0x1 = 0x11.
  phone.CtlOk({"msg", "flag", attached, "0x10"});
  MapiRunAction(u"MMS", kExportNewest);
  EXPECT_EQ(Text(kMmsPreviewKey, u"Sender"), "Eve");

  MapiRunAction(u"MMS", kMarkNewestRead);
  EXPECT_NE(phone.CtlOk({"msg", "list"}).find(attached + " \"MMS\" flags=0x11 "), std::string::npos);
  MapiRunAction(u"MMS", kExportNewest);
  EXPECT_EQ(Text(kMmsPreviewKey, u"Sender"), "Carl");  // behind the read one
}

TEST_F(MessageExport, TheEmailRecordNamesItsAccountAndTheAddressOnlyWhenThereIsOne) {
  phone.CtlOk({"store", "add", "Work"});
  // A second store that differs only in case, so a lookup that ignores case could pick the wrong
  // one.
  phone.CtlOk({"store", "add", "work"});
  phone.CtlOk({"mail", "Work", "Dana", "Budget", "--email", "dana@example.org"});
  phone.CtlOk({"mail", "work", "Other", "Wrong case"});
  MapiRunAction(u"Work", kExportNewest);
  EXPECT_EQ(Text(kMessagePreviewKey, u"Account"), "Work");
  EXPECT_EQ(Text(kMessagePreviewKey, u"Sender"), "Dana");
  EXPECT_EQ(Text(kMessagePreviewKey, u"Email"), "dana@example.org");

  phone.CtlOk({"time", "advance", "60000"});
  phone.CtlOk({"mail", "Work", "Fay", "No address"});
  MapiRunAction(u"Work", kExportNewest);
  EXPECT_EQ(Text(kMessagePreviewKey, u"Sender"), "Fay");
  // Dana's address was written to this same key earlier, so the export must remove the old Email
  // value when the new message has none.
  EXPECT_EQ(Text(kMessagePreviewKey, u"Email"), "<none>");

  // No store of that name: the record is left as it was.
  MapiRunAction(u"WORK", kExportNewest);
  EXPECT_EQ(Text(kMessagePreviewKey, u"Sender"), "Fay");
}

TEST_F(MessageExport, ALongSubjectIsCutTo254CharactersAndTheTimeIsKept) {
  phone.CtlOk({"sms", "Anna", std::string(300, 'x')});
  MapiRunAction(u"SMS", kExportNewest);
  EXPECT_EQ(Text(kSmsPreviewKey, u"Subject"), std::string(254, 'x'));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSmsPreviewKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  FILETIME ft{};
  // The size goes in as the room in ft and comes back as the number of bytes stored, which is
  // checked below.
  DWORD type = 0, size = sizeof ft;
  EXPECT_EQ(RegQueryValueExW(key, u"Time", nullptr, &type, reinterpret_cast<BYTE*>(&ft), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 8u);
  // The high half counts steps of 2^32 × 100 ns, about 429 seconds since 1601, so a real date
  // never leaves it at 0.
  EXPECT_GT(ft.dwHighDateTime, 0u);
}

TEST_F(MessageExport, OpeningShowsTheNewestUnreadMessageAndMarkReadByTypeLowersTheCount) {
  phone.CtlOk({"sms", "Anna", "Old"});
  phone.CtlOk({"time", "advance", "60000"});
  const std::string newest = phone.CtlOk({"sms", "Ben", "New"});
  RunOnMessageOfType(2, kDisplayNewest);
  EXPECT_NE(phone.Trace("message").find("display " + newest), std::string::npos) << phone.Trace("message");
  RunOnMessageOfType(2, kMarkNewestRead);
  // Two unread messages less the one marked read leaves 1.
  EXPECT_EQ(phone.CtlOk({"reg", "get", "HKCU\\System\\State\\Messages\\SMS\\Unread", "Count"}), "dword 0x00000001 1");
}

}  // namespace
