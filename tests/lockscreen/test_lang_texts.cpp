// Kelo's texts: the table of keys read from lang.ini with its defaults, capacities and
// settings, the texts rendered right away, the owner line and the caller slider's captions.
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "library/surface_transforms.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/private_messages.h"
#include "messages/message_numbers.h"
#include "platform/text/utf.h"
#include "tests/lockscreen/skin_fixture.h"

namespace {

using skin_fixture::SkinTest;

// Runs the text loader against a skin folder and registry of the test's own and checks what it
// leaves in the globals LangTexts, Panels and ScreenLayout. A test first writes lang.ini or the
// owner's registry values and sets the switches in LockSettings, then calls LoadLangTexts, because
// the loader looks at the switches to decide what to read and render. Texts are compared as UTF-8,
// while rendered surfaces are judged by width and alpha plane, where a width of 0 means nothing
// was rendered. The last test leaves the loader out and checks the built lang.ini directly against
// kLangEntries.
std::string Text(const WCHAR* w) { return platform::Utf16ToUtf8(w); }

class LangTextsTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    // Without this a file already in the folder would supply texts, and the test of the defaults
    // would not see them.
    std::filesystem::remove(kelo + "/lang.ini");
    LangTexts = {};
    // The surfaces are globals and outlive a test. Releasing them here is what lets a later width
    // of 0 prove that the load rendered nothing, rather than show a picture kept from the test
    // before.
    for (Surface* s : {&Panels.LastCallLabel, &Panels.BusySmsSendLabel, &Panels.BusySmsCancelLabel, &Panels.OwnerLine,
                       &Panels.AnswerCaption, &Panels.IgnoreCaption})
      ReleaseSurface(s, true);
    for (Surface& s : Panels.VolumeLabels) ReleaseSurface(&s, true);
    for (int i = 0; i < kGlintFrameCount; ++i) {
      ReleaseSurface(&Panels.AnswerGlint[i], true);
      ReleaseSurface(&Panels.IgnoreGlint[i], true);
    }
  }
  // Writes lang.ini as UTF-16 LE with a byte-order mark and CR LF lines.
  void WriteLang(const std::u16string& lines) {
    std::ofstream f(kelo + "/lang.ini", std::ios::binary | std::ios::trunc);
    f.write("\xFF\xFE", 2);
    // Low byte first, to match the byte-order mark. The units are written as they come, so the
    // caller supplies each CR LF itself.
    for (char16_t c : lines) {
      f.put(static_cast<char>(c & 0xFF));
      f.put(static_cast<char>(c >> 8));
    }
  }
  // Deletes the whole key first, so that a null argument leaves its value absent instead of
  // keeping the one set by the previous case.
  void SetOwner(const char* name, const char* telephone) {
    device().Ctl({"reg", "delete", "HKCU\\ControlPanel\\Owner"});
    if (name) device().CtlOk({"reg", "set", "HKCU\\ControlPanel\\Owner", "Name", "sz", name});
    if (telephone) device().CtlOk({"reg", "set", "HKCU\\ControlPanel\\Owner", "Telephone", "sz", telephone});
  }
  // Counts from frame 1, since frame 0 carries no alpha plane; the highest result is therefore
  // kGlintFrameCount - 1.
  static int FramesWithAlpha(const Surface* frames) {
    int n = 0;
    for (int i = 1; i < kGlintFrameCount; ++i) n += frames[i].alphaBytes > 0;
    return n;
  }
};

TEST_F(LangTextsTest, WithoutAFileEveryTextIsItsEnglishDefault) {
  // These switches must be on: with one off its keys are not read and their buffers stay empty, so
  // the comparison of every entry with its default would fail.
  LockSettings.CallerID = 1;
  LockSettings.SendBusySMS = 1;
  LockSettings.VolumeControl = 1;
  LoadLangTexts();
  for (const LangEntry& e : kLangEntries) EXPECT_EQ(Text(e.buffer), Text(e.defaultText)) << Text(e.key);
  EXPECT_EQ(Text(LangTexts.BusySMSBody), "I'm busy right now. I'll call you back later.");
  EXPECT_EQ(Text(LangTexts.Owner), "Owner:");
}

TEST_F(LangTextsTest, TheTableHoldsEveryKeyWithItsCapacity) {
  struct Capacity {
    const char16_t* key;
    UINT capacity;
  } expected[] = {{u"s_In=", 10},        {u"s_Unknown=", 20},   {u"s_EnterPw=", 30},  {u"s_BusySMSBody=", 260},
                  {u"s_Send=", 10},      {u"s_HoldCall=", 20},  {u"s_Volume=", 30},   {u"s_Owner=", 30},
                  {u"s_Cancel=", 10},    {u"s_QxPOText=", 30},  {u"s_Ignore=", 10},   {u"s_Yesterday=", 10}};
  for (const Capacity& c : expected) {
    bool found = false;
    for (const LangEntry& e : kLangEntries)
      if (std::u16string(e.key) == c.key) {
        found = true;
        EXPECT_EQ(e.capacity, c.capacity) << Text(c.key);
      }
    EXPECT_TRUE(found) << Text(c.key);
  }
  EXPECT_EQ(std::u16string(kLangEntries[0].key), u"s_In=");
  EXPECT_EQ(std::u16string(kLangEntries[kLangEntryCount - 1].key), u"s_Owner=");
}

TEST_F(LangTextsTest, ValuesFromTheFileAreCutAndSettingsChooseWhatIsRead) {
  WriteLang(
      u"[Kelo]\r\n"
      u"s_Cancel=1234567890123456789012345678901234567890\r\n"
      u"s_Days=Tage\r\n"
      u"s_Day=Tag\r\n"
      u"note: s_Busy=besetzt\r\n"
      u"s_LastCall=Letzter Anruf\r\n"
      u"s_Vibrate=Vibration\r\n"
      u"s_QxUText=zum Entsperren schieben\r\n");
  LockSettings.CallerID = 0;
  LockSettings.VolumeControl = 0;
  LoadLangTexts();
  // The capacity of 10 includes the terminator, so 9 of the 40 digits remain.
  EXPECT_EQ(Text(LangTexts.Cancel), "123456789");
  // s_Days stands before s_Day in the file. The "=" belongs to the key, so "s_Day=" does not match
  // inside "s_Days=Tage".
  EXPECT_EQ(Text(LangTexts.Day), "Tag");
  EXPECT_EQ(Text(LangTexts.Days), "Tage");
  // The key is found in the middle of its line, after "note: ", and the value is what follows it.
  EXPECT_EQ(Text(LangTexts.Busy), "besetzt");
  EXPECT_EQ(Text(LangTexts.QxUText), "zum Entsperren schieben");
  // The file has no line for this key, so the default stands.
  EXPECT_EQ(Text(LangTexts.Minute), "minute");
  // CallerID and VolumeControl off: their keys are not read and nothing is rendered.
  EXPECT_EQ(Text(LangTexts.LastCall), "");
  EXPECT_EQ(Text(LangTexts.Vibrate), "");
  EXPECT_EQ(Panels.LastCallLabel.width, 0);
  EXPECT_EQ(Panels.VolumeLabels[0].width, 0);
  EXPECT_EQ(Panels.AnswerCaption.width, 0);

  LockSettings.CallerID = 1;
  LockSettings.VolumeControl = 1;
  LoadLangTexts();
  EXPECT_EQ(Text(LangTexts.LastCall), "Letzter Anruf");
  EXPECT_EQ(Text(LangTexts.Vibrate), "Vibration");
  EXPECT_GT(Panels.LastCallLabel.width, 0);
  for (const Surface& label : Panels.VolumeLabels) EXPECT_GT(label.width, 0);
  // SendBusySMS off: the offer's texts stay unread and unrendered.
  EXPECT_EQ(Text(LangTexts.Send), "");
  EXPECT_EQ(Panels.BusySmsSendLabel.width, 0);
}

TEST_F(LangTextsTest, TheOwnerLineStandsInTheBottomRightCorner) {
  LockSettings.ShowOwnerInfo = 1;
  struct Case {
    const char* name;
    const char* telephone;
    const char* line;
  } cases[] = {
      {"Ada Example", "+44 20 7946 0000", "Ada Example (+44 20 7946 0000)"},
      {"Ada Example", nullptr, "Ada Example"},
      {nullptr, "0123", " (0123)"},  // the texts then read "Owner:", a blank, " (0123)"
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetOwner(c.name, c.telephone);
    LoadLangTexts();
    EXPECT_EQ(Text(Panels.OwnerLineText), c.line);
    if (c.line[0]) {
      EXPECT_GT(Panels.OwnerLine.width, 0);
    } else {
      EXPECT_EQ(Panels.OwnerLine.width, 0);
    }
    // With no owner the width is 0, and the line's place is then the screen's edge itself: ownerX
    // equals screenWidth.
    EXPECT_EQ(ScreenLayout.ownerX, ScreenLayout.screenWidth - Panels.OwnerLine.width);
    EXPECT_EQ(ScreenLayout.ownerY, ScreenLayout.screenHeight - Panels.OwnerLine.height);
  }
  // The longest name and telephone the registry reads fit the line whole.
  std::string name(60, 'N'), phone(40, '9');
  SetOwner(name.c_str(), phone.c_str());
  ReadOwnerInfo();
  // The name is cut from 60 to 49 characters and the telephone from 40 to 29; with the blank and
  // the brackets the line is 49 + 2 + 29 + 1 = 81 characters long.
  EXPECT_EQ(Text(Panels.OwnerLineText), std::string(49, 'N') + " (" + std::string(29, '9') + ")");
  // The watcher's notice of changed owner details reads them again at once.
  int longWidth = Panels.OwnerLine.width;
  SetOwner("Bo", nullptr);
  EXPECT_TRUE(HandleLockPrivateMessage(WM_ChangeOwnerInfo, 0, 0));
  EXPECT_EQ(Text(Panels.OwnerLineText), "Bo");
  EXPECT_GT(Panels.OwnerLine.width, 0);
  EXPECT_LT(Panels.OwnerLine.width, longWidth);
  EXPECT_EQ(ScreenLayout.ownerX, ScreenLayout.screenWidth - Panels.OwnerLine.width);
}

TEST_F(LangTextsTest, TheCallerSliderCaptions) {
  LockSettings.CallerID = 1;
  LockSettings.Slide2Answer = 1;
  LockSettings.Slide2End = 0;
  LoadLangTexts();
  // One-way: the slide-to-answer caption and its frames, no ignore text.
  EXPECT_GT(Panels.AnswerCaption.width, 0);
  EXPECT_EQ(Panels.AnswerGlint[0].width, Panels.AnswerCaption.width);
  EXPECT_EQ(Panels.AnswerGlint[0].alphaBytes, 0u);  // frame 0 has no alpha plane
  EXPECT_GT(FramesWithAlpha(Panels.AnswerGlint), 20);
  EXPECT_EQ(Panels.IgnoreCaption.width, 0);
  EXPECT_EQ(FramesWithAlpha(Panels.IgnoreGlint), 0);
  int oneWayWidth = Panels.AnswerCaption.width;

  // Two-way: "answer" at the left end with its glint leftwards, "ignore" at the right.
  LockSettings.Slide2End = 1;
  LoadLangTexts();
  EXPECT_GT(Panels.IgnoreCaption.width, 0);
  EXPECT_LT(Panels.AnswerCaption.width, oneWayWidth);
  EXPECT_GT(FramesWithAlpha(Panels.IgnoreGlint), 20);
  // Leftward: frame 1's band starts at the text's end and stays empty; frame 2's starts left of it.
  EXPECT_EQ(Panels.AnswerGlint[1].alphaBytes, 0u);
  // Has to stop the test on failure, as the lines below index this frame's alpha plane.
  ASSERT_GT(Panels.AnswerGlint[2].alphaBytes, 0u);
  int w = Panels.AnswerGlint[0].width;
  // For a caption 90 pixels wide the band starts at 90 - 90 / 18 = 85: column 84 is still clear
  // and column 85 shows. Both indexes are below the width, so they lie in the top row.
  int start = w - w / 18;
  EXPECT_EQ(Panels.AnswerGlint[2].alpha[start - 1], 0);
  EXPECT_GT(Panels.AnswerGlint[2].alpha[start], 0);
  LockSettings.Slide2Answer = 0;
  LockSettings.Slide2End = 0;
}

TEST_F(LangTextsTest, TheShippedFileMentionsEveryKeyOnItsOwnLineFirst) {
  // lang.ini of this build: each key of the table is found on the line it heads.
  std::ifstream f(skin_fixture::BuildContent() + "/lang.ini", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::u16string text;
  // Starts after the byte-order mark, and i + 1 keeps an odd last byte from being read as half a
  // unit. The bytes are widened as unsigned, or a low byte of 0x80 and above would set the high
  // byte's bits too.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  std::vector<std::u16string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(u"\r\n", at);
    ASSERT_NE(end, std::u16string::npos) << "every line ends with CR LF";
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  for (const LangEntry& e : kLangEntries) {
    std::u16string key = e.key;
    // lines.size() stands for "not found" and also keeps the loop going, so the search ends at the
    // first line that holds the key.
    size_t first = lines.size();
    for (size_t i = 0; i < lines.size() && first == lines.size(); ++i)
      if (lines[i].find(key) != std::u16string::npos) first = i;
    ASSERT_LT(first, lines.size()) << Text(e.key);
    // rfind from position 0 can match only at the start of the line, so this asks whether the line
    // begins with the key.
    EXPECT_EQ(lines[first].rfind(key, 0), 0u) << Text(e.key) << " first appears inside " << Text(lines[first].c_str());
    EXPECT_EQ(lines[first].substr(key.size()), std::u16string(e.defaultText)) << Text(e.key);
  }
  // No key of the whole file is found first inside another line.
  for (size_t i = 0; i < lines.size(); ++i) {
    // In a line without "=" find gives npos, and npos + 1 wraps to 0. The key is then empty and is
    // found in every earlier line, so a blank or stray line after the first fails here.
    std::u16string key = lines[i].substr(0, lines[i].find(u'=') + 1);
    for (size_t j = 0; j < i; ++j) EXPECT_EQ(lines[j].find(key), std::u16string::npos) << Text(key.c_str());
  }
}

}  // namespace
