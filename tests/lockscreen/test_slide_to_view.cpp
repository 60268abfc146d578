// The slide-to-view targets on an in-process phone with a stand-in watcher: what each
// target starts (the program and its one parameter string, from the phone's trace), the
// user's view-slot programs in place of the built-in targets, the watcher asked to open a
// message with `LockNotification`, and the quoting of the values the messaging program gets,
// read back as the messaging program splits its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "lockscreen/screens/slide_to_view.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "platform/text/utf.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/text_count.h"

namespace {

const std::string kSlots = "HKCU\\Software\\Dovra\\Kelo\\QxVEXE";

TEST(QuoteArgument, QuotesAreRemovedAndATrailingBackslashRunIsDoubled) {
  struct {
    const char16_t* value;
    const char16_t* quoted;
  } cases[] = {
      {u"SMS", u"\"SMS\""},
      {u"", u"\"\""},
      {u"say \"hi\"", u"\"say hi\""},
      {u"\"\"\"", u"\"\""},
      {u"C:\\path\\", u"\"C:\\path\\\\\""},
      {u"end\\\\", u"\"end\\\\\\\\\""},
      {u"a\\b", u"\"a\\b\""},          // a backslash inside stays as it is
      {u"tail\\\"", u"\"tail\\\\\""},  // the quote goes and the backslash before it ends the value
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuoteArgument(c.value), c.quoted) << platform::Utf16ToUtf8(c.value);
}

class SlideToView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    LockSettings.LockNotification = 0;
    dev().CtlOk({"trace", "clear"});
  }
  testing_support::TestDevice& dev() { return phone.device(); }
  // The programs started since the trace was cleared, a line each.
  std::string Starts() { return dev().CtlOk({"trace", "dump", "--kind", "start"}); }
  void Program(const std::string& devicePath) { std::ofstream(dev().HostPath(devicePath)) << ""; }

  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(SlideToView, EachBuiltInTargetStartsItsProgramWithItsArguments) {
  dev().CtlOk({"reg", "set", "HKCU\\System\\State\\Messages", "Last Received Account", "sz", "Work"});
  dev().CtlOk({"reg", "set", "HKLM\\Software\\Apps\\WebIS FlexMail 4", "InstallDir", "sz", "\\Program Files\\Flex"});
  dev().CtlOk({"reg", "set", "HKLM\\Services\\Windows Live\\Paths", "AppLauncher", "sz", "\\Windows\\live.exe"});
  std::filesystem::create_directories(dev().HostPath("\\Program Files\\Flex"));
  Program("\\Program Files\\Flex\\flexmail.exe");
  Program("\\Windows\\live.exe");
  struct {
    const char* what;
    std::function<void()> open;
    const char* started;  // the trace's start entry
  } cases[] = {
      {"SMS", [] { OpenMessaging(2); }, "tmail.exe \"-service \"SMS\" -open \"inbox\"\" show=1"},
      {"MMS", [] { OpenMessaging(3); }, "tmail.exe \"-service \"MMS\" -open \"inbox\"\" show=1"},
      {"e-mail", [] { OpenMessaging(4); }, "tmail.exe \"-service \"Work\" -open \"inbox\"\" show=1"},
      {"voicemail", [] { OpenPhone(); }, "cprog.exe \"\" show=1"},
      {"tasks", [] { OpenTasks(); }, "tasks.exe \"\" show=1"},
      {"FlexMail", [] { OpenFlexMail(); }, "\\Program Files\\Flex\\flexmail.exe \"\" show=1"},
      {"Windows Live", [] { OpenWindowsLive(); }, "\\Windows\\live.exe \"\" show=1"},
  };
  for (const auto& c : cases) {
    dev().CtlOk({"trace", "clear"});
    c.open();
    EXPECT_NE(Starts().find(c.started), std::string::npos) << c.what << "\n" << Starts();
    EXPECT_EQ(Starts().find("failed"), std::string::npos) << c.what << "\n" << Starts();
  }
}

TEST_F(SlideToView, WithoutTheirValuesTheOutsideTargetsOpenNothing) {
  OpenMessaging(4);  // no "Last Received Account"
  OpenFlexMail();
  OpenWindowsLive();
  EXPECT_EQ(Starts(), "");
}

TEST_F(SlideToView, WithLockNotificationTheWatcherOpensTheMessage) {
  LockSettings.LockNotification = 1;
  OpenMessaging(4);
  EXPECT_NE(dev().CtlOk({"received", "Pexo2"}).find("post 0x8058 0x4 0x0 from kelo.exe"), std::string::npos)
      << dev().CtlOk({"received", "Pexo2"});
  EXPECT_EQ(Starts().find("tmail.exe"), std::string::npos) << Starts();
}

TEST_F(SlideToView, TheSlotsProgramTakesThePlaceOfTheBuiltInTarget) {
  Program("\\Windows\\mine.exe");
  dev().CtlOk({"reg", "set", kSlots, "2File", "sz", "\\Windows\\mine.exe"});
  dev().CtlOk({"reg", "set", kSlots, "2Parameters", "sz", ""});
  dev().CtlOk({"reg", "set", kSlots, "8File", "sz", "\\Windows\\mine.exe"});
  dev().CtlOk({"reg", "set", kSlots, "8Parameters", "sz", "/list \"today\""});
  OpenMessaging(2);
  OpenSMSInbox();
  OpenTasks();
  const std::string starts = Starts();
  EXPECT_EQ(testing_support::Count(starts, "\\Windows\\mine.exe \"\" show=1"), 2) << starts;
  EXPECT_NE(starts.find("\\Windows\\mine.exe \"/list \"today\"\" show=1"), std::string::npos) << starts;
  EXPECT_EQ(starts.find("tmail.exe"), std::string::npos) << starts;
  EXPECT_EQ(starts.find("tasks.exe"), std::string::npos) << starts;
}

TEST_F(SlideToView, ASlotProgramThatCannotStartStillKeepsTheBuiltInTargetAway) {
  dev().CtlOk({"reg", "set", kSlots, "1File", "sz", "\\Windows\\gone.exe"});
  EXPECT_TRUE(RunQxVExe(1));
  OpenPhone();
  EXPECT_NE(Starts().find("gone.exe"), std::string::npos) << Starts();
  EXPECT_EQ(Starts().find("cprog.exe"), std::string::npos) << Starts();
  EXPECT_FALSE(RunQxVExe(5));  // an empty slot
}

TEST_F(SlideToView, TheBusySmsReplyKeepsEachValueOneArgument) {
  // A number with quotes and a text with quotes that ends in a backslash: the messaging
  // program gets the number and the text as one argument each, the quotes gone.
  dev().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "IncomingNumber", "sz", "+49 \"151\" 77\\"});
  const std::u16string body = u"Busy \"now\" -to 999 \\";
  body.copy(LangTexts.BusySMSBody, body.size());
  LangTexts.BusySMSBody[body.size()] = 0;
  SendBusySmsReply();
  const std::string sent = dev().CtlOk({"trace", "dump", "--kind", "sms-sent"});
  EXPECT_NE(sent.find("to [+49 151 77\\] body [Busy now -to 999 \\]"), std::string::npos) << sent;
  EXPECT_EQ(testing_support::Count(sent, "sms-sent"), 1) << sent;
}

TEST_F(SlideToView, NoBusySmsReplyWithoutTheCallersNumber) {
  SendBusySmsReply();
  EXPECT_EQ(Starts(), "");
}

}  // namespace
