// The status bars' shared rules: the operator name's shortening, the path of its picture for
// names from outside, the signal bars' steps and the headset icon of Bluetooth's bits.
#include <gtest/gtest.h>

#include <string>

#include "library/phone_status.h"
#include "platform/text/utf.h"

namespace {

std::u16string Shortened(const char16_t* name, bool besideIcon) {
  WCHAR text[64] = {};
  std::char_traits<char16_t>::copy(text, name, std::char_traits<char16_t>::length(name));
  ShortenOperatorText(text, OperatorTextLimit(besideIcon));
  return text;
}

TEST(PhoneStatus, AnOperatorNameIsShortenedToItsLimitWithThreeDots) {
  EXPECT_EQ(Shortened(u"ABCDEFGHIJKL", false), u"ABCDEFGHIJKL");      // 12: whole
  EXPECT_EQ(Shortened(u"ABCDEFGHIJKLM", false), u"ABCDEFGHIJ...");    // 13: 10 and "..."
  EXPECT_EQ(Shortened(u"ABCDEFGHIJKLM", true), u"ABCDEFG...");        // beside the data icon: 7 and "..."
  EXPECT_EQ(Shortened(u"ABCDEFGHI", true), u"ABCDEFGHI");             // 9 beside it: whole
}

TEST(PhoneStatus, OnlyAPlainOperatorNameGivesThePathOfItsPicture) {
  WCHAR path[260] = {};
  ASSERT_TRUE(OperatorPicturePath(u"\\Program Files\\Kelo", u"KeloNet", path, 260));
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Kelo\\gfx\\operator\\KeloNet.png");
  for (const char16_t* name : {u"..", u".", u"a\\b", u"a/b", u"c:x", u""}) {
    EXPECT_FALSE(OperatorPicturePath(u"\\Program Files\\Kelo", name, path, 260)) << platform::Utf16ToUtf8(name);
    EXPECT_EQ(path[0], 0);
  }
  // A path that does not fit is no path.
  EXPECT_FALSE(OperatorPicturePath(u"\\Program Files\\Kelo", u"KeloNet", path, 20));
  EXPECT_EQ(path[0], 0);
}

TEST(PhoneStatus, TheSignalBarsStepEveryTwentyFromFifteen) {
  const struct {
    BYTE raw, bars;
  } cases[] = {{0, 0}, {14, 0}, {15, 1}, {34, 1}, {35, 2}, {74, 3}, {75, 4}, {94, 4}, {95, 5}, {100, 5}};
  for (const auto& c : cases) EXPECT_EQ(SignalBarsOf(c.raw), c.bars) << int{c.raw};
}

TEST(PhoneStatus, BluetoothsHeadsetBitsGiveTheHeadsetIcon) {
  EXPECT_EQ(BluetoothHeadsetIcon(0x10), kBluetoothHeadsetIcon);
  EXPECT_EQ(BluetoothHeadsetIcon(0x04), kBluetoothStereoIcon);
  EXPECT_EQ(BluetoothHeadsetIcon(0x14), kBluetoothStereoIcon);
  EXPECT_EQ(BluetoothHeadsetIcon(0x01), 0);
}

}  // namespace
