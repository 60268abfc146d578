// The phone program's incoming-call window as the watcher finds and drives it: the title
// search with the stored title learnt, the soft-key window of the dialog's own process, the
// soft keys with and without the soft-key bar (and dropped with no soft-key window), and the
// phone keys: answer, ignore (through the line with debugging on, by the soft key without
// it and always in call waiting), end and answer in call waiting, and any other key typed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/incoming_window.h"
#include "watcher/slide_access.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

namespace {

using testing_support::Count;
using testing_support::Eventually;
using watcher_tests::WatcherPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class IncomingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
    phone.CtlOk({"reg", "set", kKey, "Seen", "binary", "01"});  // the configuration key
  }
  void SetStoredTitle(const char16_t* title) {
    std::u16string t = title;
    std::fill(std::begin(Watcher.IncomingText), std::end(Watcher.IncomingText), 0);
    std::copy(t.begin(), t.end(), Watcher.IncomingText);
  }
  std::string Stored() { return phone.CtlOk({"reg", "get", kKey, "IncomingText"}); }
  std::string Received(const char* cls) { return phone.CtlOk({"received", cls}); }

  WatcherPhone phone;
};

TEST_F(IncomingWindow, TheTitleIsSearchedAfterTheStoredOneAndLearnt) {
  struct Case {
    const char* name;
    const char16_t* stored;
    const char* window;
    const char16_t* learnt;
  } cases[] = {
      // Neither the stale title nor it with dots: the fourth search, "Phone - Incoming".
      {"a stale stored title", u"Nothing", "Phone - Incoming", u"Phone - Incoming"},
      // Found with the dots: stored with them, so that the next search tries them first.
      {"the stored title with dots", u"Phone - Incoming", "Phone - Incoming...", u"Phone - Incoming..."},
      {"the stored title itself", u"Telefon - Eingehend...", "Telefon - Eingehend...", u"Telefon - Eingehend..."},
      {"a title of another language", u"Nothing", "Телефон - входящий звонок...", u"Телефон - входящий звонок..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hwnd = phone.CtlOk({"stub-window", "Dialog", c.window});
    SetStoredTitle(c.stored);
    HWND found = FindIncomingWindow();
    EXPECT_EQ(found, FindWindowW(u"Dialog", c.learnt));
    EXPECT_EQ(std::u16string(Watcher.IncomingText), c.learnt);
    EXPECT_EQ(Stored(), "sz " + std::string(c.window));
    // The next search finds it at once by the stored title.
    EXPECT_EQ(FindIncomingWindow(), found);
    phone.CtlOk({"window", "close", "Dialog"});
    EXPECT_TRUE(Eventually([&] { return !IsWindow(found); }));
  }
  SetStoredTitle(u"Nothing");
  EXPECT_EQ(FindIncomingWindow(), nullptr);
  EXPECT_EQ(std::u16string(Watcher.IncomingText), u"Nothing");  // nothing learnt, nothing written
}

TEST_F(IncomingWindow, OnlyTheSoftKeyWindowOfTheDialogsProcessWithItsStyleIsTaken) {
  // Device-owned look-alikes: one of another process with the style, one without it.
  phone.CtlOk({"stub-window", "menu_worker", "", "--exstyle", "0x20000000"});
  phone.CtlOk({"proc", "start", "other.exe", "--window", "menu_worker", ""});
  phone.CtlOk({"call", "incoming", "5551234"});
  HWND dialog = FindWindowW(u"Dialog", u"Phone - Incoming...");
  ASSERT_NE(dialog, nullptr);
  FindMenuWorker(dialog);
  ASSERT_NE(Watcher.MenuWorker.load(), nullptr);
  DWORD dialogProcess = 0, workerProcess = 0;
  GetWindowThreadProcessId(dialog, &dialogProcess);
  GetWindowThreadProcessId(Watcher.MenuWorker, &workerProcess);
  EXPECT_EQ(workerProcess, dialogProcess);
  EXPECT_NE(GetWindowLongW(Watcher.MenuWorker, GWL_EXSTYLE) & 0x20000000, 0);
  phone.CtlOk({"call", "end"});
}

TEST_F(IncomingWindow, ASoftKeyIsWrappedInTheBarsMessagesOnlyWhenTheBarIsThere) {
  phone.CtlOk({"stub-window", "menu_worker", "", "--exstyle", "0x20000000"});
  Watcher.MenuWorker = FindWindowW(u"menu_worker", nullptr);
  SendSoftKey(2);
  EXPECT_EQ(Received("menu_worker"), "send 0x0111 0x2 0x0 from Pexo2.exe") << Received("menu_worker");
  std::string bar = phone.CtlOk({"stub-window", "MS_SOFTKEY_CE_1.0", ""});
  SendSoftKey(1);
  std::string got = Received("menu_worker");
  EXPECT_NE(got.find("send 0xC001 0x1 " + bar + " from"), std::string::npos) << got;
  EXPECT_NE(got.find("send 0x0111 0x1 " + bar + " from"), std::string::npos) << got;
  EXPECT_NE(got.find("send 0xC001 0x0 " + bar + " from"), std::string::npos) << got;
  EXPECT_LT(got.find("send 0xC001 0x1"), got.find("send 0x0111 0x1"));
  EXPECT_LT(got.find("send 0x0111 0x1"), got.find("send 0xC001 0x0"));
}

TEST_F(IncomingWindow, WithoutASoftKeyWindowTheSoftKeyGoesNowhere) {
  Watcher.MenuWorker = nullptr;
  std::string before = phone.Trace("send");
  SendSoftKey(1);
  EXPECT_EQ(phone.Trace("send"), before);
}

TEST(IncomingSkin, ASkinnedPhonesSkinWindowOfTheDialogsProcessIsFound) {
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain");
    WatcherPhone phone(watcher_tests::kWatcherImage, skinned ? "phone-skin = yes\n" : "");
    ASSERT_TRUE(phone.ok()) << phone.error();
    EXPECT_EQ(IsPhoneSkinEnabled(), skinned);
    phone.CtlOk({"stub-window", "Dialog_Other", ""});  // a window of another process
    phone.CtlOk({"call", "incoming", "5551234"});
    Watcher.IncomingDialog = FindWindowW(u"Dialog", u"Phone - Incoming...");
    ASSERT_NE(Watcher.IncomingDialog.load(), nullptr);
    FindIncomingSkin();
    EXPECT_EQ(IncomingSkin.SkinWindow, skinned ? FindWindowW(u"Dialog_Skin", u"") : nullptr);
    // Only a skin window found is taken over.
    EXPECT_EQ(IncomingSkin.SkinSavedProc.load() != nullptr, skinned);
    UnsubclassIncomingSkin();
    phone.CtlOk({"call", "end"});
  }
}

// The skin window's procedure is the watcher's while it holds it: during an incoming call the
// skin's background and paint messages hide it instead of reaching it; otherwise they pass on.
// Given back, the phone program's window gets everything itself again.
TEST(IncomingSkin, TheSkinWindowIsTakenOverHiddenWhileACallComesInAndGivenBack) {
  WatcherPhone phone(watcher_tests::kWatcherImage, "phone-skin = yes\n");
  ASSERT_TRUE(phone.ok()) << phone.error();
  Watcher.DebugOn = 1;
  phone.CtlOk({"call", "incoming", "5551234"});
  Watcher.IncomingDialog = FindWindowW(u"Dialog", u"Phone - Incoming...");
  ASSERT_NE(Watcher.IncomingDialog.load(), nullptr);
  FindIncomingSkin();
  HWND skin = FindWindowW(u"Dialog_Skin", u"");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(IncomingSkin.SkinSavedProc.load(), nullptr);
  EXPECT_EQ(IncomingSkin.SkinHookedWindow, skin);
  std::string trace = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  EXPECT_NE(trace.find("Dialog_Skin"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" held"), std::string::npos) << trace;
  auto received = [&](const std::string& what) {
    return testing_support::Count(phone.CtlOk({"received", "Dialog_Skin"}), what);
  };
  int erasesBefore = received("post 0x0014");

  // A call coming in: the skin's background is not drawn, the skin window hides.
  Watcher.Incoming = 1;
  ASSERT_TRUE(IsWindowVisible(skin));
  phone.CtlOk({"post", "Dialog_Skin", "0x14", "0", "0"});
  EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(skin); }));
  EXPECT_EQ(received("post 0x0014"), erasesBefore);

  // No call coming in: the message reaches the skin window.
  Watcher.Incoming = 0;
  phone.CtlOk({"post", "Dialog_Skin", "0x14", "0", "0"});
  EXPECT_TRUE(Eventually([&] { return received("post 0x0014") == erasesBefore + 1; }))
      << phone.CtlOk({"received", "Dialog_Skin"});

  // Given back at the watcher's exit: even during a call the skin window gets its messages.
  UnsubclassIncomingSkin();
  EXPECT_EQ(IncomingSkin.SkinSavedProc.load(), nullptr);
  trace = phone.CtlOk({"trace", "dump", "--kind", "intercept"});
  EXPECT_NE(trace.find("given back"), std::string::npos) << trace;
  Watcher.Incoming = 1;
  phone.CtlOk({"post", "Dialog_Skin", "0x14", "0", "0"});
  EXPECT_TRUE(Eventually([&] { return received("post 0x0014") == erasesBefore + 2; }))
      << phone.CtlOk({"received", "Dialog_Skin"});
  Watcher.Incoming = 0;
  Watcher.DebugOn = 0;
  phone.CtlOk({"call", "end"});
}

class PhoneKeys : public IncomingWindow {
 protected:
  void SetUp() override {
    IncomingWindow::SetUp();
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    ASSERT_NE(watcher_tests::CreateWatcherWindowHere(), nullptr);
    FindSlideWnd();
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  // Runs the watcher's messages (the line callback among them) until `done` holds.
  bool RunUntil(const std::function<bool()>& done) {
    return Eventually([&] {
      platform::PumpPendingMessages();
      return done();
    });
  }
  // An offered call with its windows known, as the offered call's look-up leaves them.
  void Offer(const char* number = "5551234") {
    phone.CtlOk({"call", Watcher.Talking ? "waiting" : "incoming", number});
    ASSERT_TRUE(RunUntil([] { return Watcher.Incoming == 1; }));
    Watcher.IncomingDialog = FindWindowW(u"Dialog", u"Phone - Incoming...");
    FindMenuWorker(Watcher.IncomingDialog);
    ASSERT_NE(Watcher.MenuWorker.load(), nullptr);
  }
  std::string Calls() { return phone.CtlOk({"call", "list"}); }
  int Drops() { return Count(phone.Trace("call"), " drop "); }
};

TEST_F(PhoneKeys, AnswerTakesTheOfferedCallBySoftKey) {
  Offer();
  PressPhoneKey(VK_F1);
  EXPECT_TRUE(RunUntil([] { return Watcher.Talking == 1; }));
  EXPECT_NE(Received("menu_worker").find("0x0111 0x1"), std::string::npos);
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Calls().empty(); }));
}

TEST_F(PhoneKeys, IgnoreDropsTheLineWithDebuggingOnAndSendsTheSoftKeyOtherwise) {
  struct Case {
    BYTE debugOn;
    int drops;
    int softKeys;
  } cases[] = {{1, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debugOn ? "debugging on" : "debugging off");
    Watcher.DebugOn = c.debugOn;
    Offer();
    int drops = Drops(), softKeys = Count(Received("menu_worker"), "0x0111 0x2");
    PressPhoneKey(VK_F2);
    EXPECT_TRUE(RunUntil([] { return Watcher.Incoming == 0; }));
    EXPECT_EQ(Drops() - drops, c.drops);
    EXPECT_EQ(Count(Received("menu_worker"), "0x0111 0x2") - softKeys, c.softKeys);
    EXPECT_TRUE(RunUntil([&] { return Calls().empty(); })) << Calls();
  }
  Watcher.DebugOn = 0;
}

TEST_F(PhoneKeys, InCallWaitingIgnoreIsTheSoftKeyNeverTheLine) {
  Watcher.DebugOn = 1;
  phone.CtlOk({"call", "incoming", "5551111"});
  phone.CtlOk({"call", "answer"});
  ASSERT_TRUE(RunUntil([] { return Watcher.Talking == 1; }));
  Offer("5552222");
  ASSERT_EQ(Watcher.CallWaiting.load(), 1);
  int drops = Drops();
  PressPhoneKey(VK_F2);
  EXPECT_TRUE(RunUntil([] { return Watcher.Incoming == 0; }));
  EXPECT_EQ(Drops(), drops);
  EXPECT_NE(Received("menu_worker").find("0x0111 0x2"), std::string::npos);
  EXPECT_EQ(Watcher.Talking.load(), 1);  // the first call goes on
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Calls().empty(); })) << Calls();
  Watcher.DebugOn = 0;
}

TEST_F(PhoneKeys, EndInCallWaitingEndsTheCallInThePhoneDialogAndAnswersTheWaitingOne) {
  std::u16string word = u"Phone";
  std::copy(word.begin(), word.end(), Watcher.PhoneTitleWord);
  phone.CtlOk({"call", "incoming", "5551111"});
  phone.CtlOk({"call", "answer"});
  ASSERT_TRUE(RunUntil([] { return Watcher.Talking == 1; }));
  Offer("5552222");
  PressPhoneKey(VK_F4);
  EXPECT_EQ(Watcher.PhoneDialog.load(), FindWindowW(u"Dialog", u"Phone"));
  // The end key ended the first call and took the waiting one: no call-state message for
  // either, and the flag cleared when the second connected.
  EXPECT_TRUE(RunUntil([&] {
    return Count(Calls(), "connected") == 1 && Calls().find("5552222") != std::string::npos &&
           Calls().find("5551111") == std::string::npos && Watcher.AnswerAfterEnd == 0;
  })) << Calls();
  EXPECT_EQ(Watcher.Talking.load(), 1);
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Calls().empty(); })) << Calls();
}

TEST_F(PhoneKeys, AnyOtherKeyIsTypedIntoTheIncomingWindowAndKeloComesBack) {
  Offer();
  PressPhoneKey('5');
  EXPECT_NE(phone.CtlOk({"received", "Dialog"}).find("post 0x0100 0x35"), std::string::npos)
      << phone.CtlOk({"received", "Dialog"});
  EXPECT_NE(Received("Kelo").find("post 0x0007 0x1 0x0"), std::string::npos);  // WM_SETFOCUS 1
  phone.CtlOk({"call", "end"});
  EXPECT_TRUE(RunUntil([&] { return Calls().empty(); }));
}

}  // namespace
