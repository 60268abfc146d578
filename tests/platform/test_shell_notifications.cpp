// Class identifiers from their text, and the removal of a shown notification (its registry
// record under HKLM System\State\Shell\Notifications).
#include <gtest/gtest.h>

#include "platform/shell/notifications.h"
#include "tests/support/test_device.h"

namespace {

TEST(ClassIdText, ParsesOnlyTheBracedForm) {
  CLSID c{};
  ASSERT_EQ(CLSIDFromString(u"{A877D65B-239C-47a7-9304-0D347F580408}", &c), S_OK);
  EXPECT_EQ(c.Data1, 0xA877D65Bu);
  EXPECT_EQ(c.Data2, 0x239C);
  EXPECT_EQ(c.Data3, 0x47A7);
  const uint8_t tail[8] = {0x93, 0x04, 0x0D, 0x34, 0x7F, 0x58, 0x04, 0x08};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.Data4[i], tail[i]) << i;
  WCHAR text[39];
  platform::FormatClassId(c, text);
  EXPECT_EQ(std::u16string(text), u"{A877D65B-239C-47A7-9304-0D347F580408}");

  const char16_t* bad[] = {
      u"",
      u"A877D65B-239C-47a7-9304-0D347F580408",     // no braces
      u"{A877D65B-239C-47a7-9304-0D347F58040}",    // a digit short
      u"{A877D65B-239C-47a7-9304-0D347F5804080}",  // a digit too many
      u"{A877D65B-239C-47a7-93040-D347F580408}",   // the dash in the wrong place
      u"{A877D65G-239C-47a7-9304-0D347F580408}",   // not a hex digit
      u"{A877D65B-239C-47a7-9304-0D347F580408}x",  // text after the brace
  };
  for (const char16_t* text : bad) {
    c.Data1 = 1;
    EXPECT_EQ(CLSIDFromString(text, &c), CO_E_CLASSSTRING);
    EXPECT_EQ(c.Data1, 0u);
  }
  EXPECT_EQ(CLSIDFromString(nullptr, &c), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(u"{A877D65B-239C-47a7-9304-0D347F580408}", nullptr), E_INVALIDARG);
}

TEST(ShellNotifications, RemovingANotificationRemovesItsRecord) {
  testing_support::TestDevice dev;
  ASSERT_TRUE(dev.ok()) << dev.error();
  const std::string key = "HKLM\\System\\State\\Shell\\Notifications\\{A877D65B-239C-47A7-9304-0D347F580408}\\7";
  dev.CtlOk({"reg", "set", key, "Title", "sz", "a message"});
  CLSID c{};
  ASSERT_EQ(CLSIDFromString(u"{a877d65b-239c-47a7-9304-0d347f580408}", &c), S_OK);
  EXPECT_EQ(SHNotificationRemove(&c, 8), E_FAIL);  // no such notification
  EXPECT_EQ(SHNotificationRemove(&c, 7), S_OK);
  EXPECT_FALSE(dev.Ctl({"reg", "get", key, "Title"}).ok);
  EXPECT_EQ(SHNotificationRemove(&c, 7), E_FAIL);  // gone
  EXPECT_EQ(SHNotificationRemove(nullptr, 7), E_INVALIDARG);
  std::string trace = dev.CtlOk({"trace", "dump", "--kind", "notification-remove"});
  EXPECT_NE(trace.find("{A877D65B-239C-47A7-9304-0D347F580408} 7"), std::string::npos) << trace;
}

}  // namespace
