// The missed-call panel on the in-process phone, read from the phone's call log: three missed
// calls (a contact with its label and picture, a withheld caller, a number without a name)
// newest first with their "when" texts (the time today, "Yesterday", the date); a table of
// logs and counts (none, the most the panel shows, more with "...", a record without flags
// counted as missed while answered and outgoing calls are skipped); a call log that cannot
// be opened (no panel, the slider still views the call history); a held touch dismissing
// it with the phone's count reset; the close.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "library/scale_pixels.h"
#include "lockscreen/input/dismiss_notify.h"
#include "lockscreen/input/tap_lock_screen.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/missed_call_panel.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/text.h"
#include "platform/time/clock.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/picture_files.h"

namespace {

using lock_screen_phone::LockScreenPhone;

int32_t S(int32_t n) { return ScalePixels(n); }

int32_t NeededHeight(uint32_t count) {
  const int32_t rows = static_cast<int32_t>(std::min<uint32_t>(count, kMostMissedCallRows));
  return (S(14) + S(5)) * 2 * rows + S(20) + (count > kMostMissedCallRows ? S(14) / 2 : 0);
}

class MissedCallPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    phone_ = std::make_unique<LockScreenPhone>("wvga", 0);
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    saved_ = LockSettings;
    LockSettings.TextShadow = 0;
    LoadLangTexts();
    LockState.ScreenState = Screen_Locked;
    LockState.CallLogVolume = {};
    Ctl({"time", "zone", "0"});
    Ctl({"time", "set-local", "2026-12-24T18:30"});
  }
  void TearDown() override {
    MissedCall2Normal();
    LockSettings = saved_;
  }
  std::string Ctl(const std::vector<std::string>& args) { return phone_->device().CtlOk(args); }
  // The panel loaded for `count`, and the texts drawn into it in order (each once: a text is
  // measured before it is drawn).
  std::vector<std::string> Load(uint32_t count, bool* result) {
    platform::StartDrawTextRecording();
    *result = LoadMissedCallPanel(count);
    platform::StopDrawTextRecording();
    std::vector<std::string> texts;
    for (const auto& call : platform::RecordedDrawTexts()) {
      const std::string text = base::Utf16ToUtf8(call.text);
      if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    return texts;
  }
  static std::string Yesterday() { return base::Utf16ToUtf8(LangTexts.Yesterday); }
  static std::string Unknown() { return base::Utf16ToUtf8(LangTexts.Unknown); }

  std::unique_ptr<LockScreenPhone> phone_;
  LockSettingsValues saved_;
};

TEST_F(MissedCallPanel, ThreeMissedCallsNewestFirstWithWhoAndWhen) {
  picture_files::PngSpec spec;
  spec.width = 40;
  spec.height = 40;
  const std::string picture = phone_->device().root() + "/ada.png";
  // Red, with a blue left edge: the box keys out the colour of the picture's first pixel.
  std::ofstream(picture, std::ios::binary)
      << picture_files::MakePng(spec, [](int x, int) { return x < 4 ? 0xFF0000FFu : 0xFFFF0000u; });
  Ctl({"pim", "contact", "add", "Ada Lindqvist", "--phone", "mobile:+46701234567", "--picture", picture});
  Ctl({"calllog", "add", "5550199", "--time", "2026-12-20T09:15"});
  Ctl({"calllog", "add", "+46701234567", "--name", "Ada Lindqvist", "--label", "Mobile", "--time", "todayT00:01"});
  Ctl({"calllog", "add", "", "--time", "today-1T23:59"});
  bool ok = false;
  const std::vector<std::string> texts = Load(3, &ok);
  ASSERT_TRUE(ok);
  // Each row: its "when" text, then who called.
  const std::vector<std::string> expected = {"12:01a", "Ada Lindqvist Mobile", Yesterday(), Unknown(),
                                             "12/20/2026", "5550199"};
  EXPECT_EQ(texts, expected);
  EXPECT_GE(Panels.PanelBox.height, NeededHeight(3));
  EXPECT_EQ(LockState.ScreenState, Screen_MissedCalls);
  EXPECT_EQ(LockState.SliderAction, Action_CallHistory);
  EXPECT_EQ(Panels.PanelOpacity, 2);
  // The contact's red picture at the right of the first row.
  const int32_t p = 2 * S(14) + S(8);
  const int32_t x = Panels.PanelBox.width - p - S(8) + p / 2, y = S(10) + p / 2;
  EXPECT_EQ(Panels.PanelBox.pixels[y * Panels.PanelBox.width + x], 0xF800);
}

TEST_F(MissedCallPanel, TheRowsFollowTheCountAndSkipAnsweredAndOutgoingCalls) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> calls;  // calllog add's arguments after NUMBER
    uint32_t count;
    std::vector<std::string> callers;  // who called, in the panel's order
    bool dots;
  };
  auto missed = [](int n) {
    std::vector<std::vector<std::string>> calls;
    for (int i = 1; i <= n; ++i)
      calls.push_back({"55500" + std::to_string(i), "--time", "today-2T1" + std::to_string(i) + ":00"});
    return calls;
  };
  const std::vector<Case> cases = {
      {"no entries", {}, 2, {}, false},
      {"the most", missed(5), 5, {"555005", "555004", "555003", "555002", "555001"}, false},
      {"more than the most", missed(7), 7, {"555007", "555006", "555005", "555004", "555003"}, true},
      {"fewer in the log than counted", missed(2), 4, {"555002", "555001"}, false},
      {"answered, outgoing and without flags",
       {{"555001", "--time", "today-2T10:00"},
        {"555002", "--answered", "--time", "today-2T11:00"},
        {"555003", "--no-flags", "--time", "today-2T12:00"},
        {"555004", "--outgoing", "--time", "today-2T13:00"}},
       2,
       {"555003", "555001"},
       false},
  };
  for (const Case& c : cases) {
    Ctl({"calllog", "clear"});
    for (const auto& call : c.calls) {
      std::vector<std::string> line = {"calllog", "add"};
      line.insert(line.end(), call.begin(), call.end());
      Ctl(line);
    }
    bool ok = false;
    const std::vector<std::string> texts = Load(c.count, &ok);
    ASSERT_TRUE(ok) << c.what;
    std::vector<std::string> callers;
    for (size_t i = 1; i < texts.size(); i += 2)
      if (texts[i] != "...") callers.push_back(texts[i]);
    EXPECT_EQ(callers, c.callers) << c.what;
    EXPECT_EQ(!texts.empty() && texts.back() == "...", c.dots) << c.what;
    EXPECT_GE(Panels.PanelBox.height, NeededHeight(c.count)) << c.what;
    EXPECT_EQ(LockState.ScreenState, Screen_MissedCalls) << c.what;
    MissedCall2Normal();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked) << c.what;
    EXPECT_EQ(LockState.SliderAction, Action_Unlock) << c.what;
    EXPECT_EQ(Panels.PanelBox.height, 0) << c.what;
  }
}

TEST_F(MissedCallPanel, ACallLogThatCannotBeOpenedShowsNoPanelYetTheSliderStillViews) {
  Ctl({"calllog", "add", "5550100"});
  LockState.CallLogVolume = {99, 0, 0, 0};  // a volume the phone no longer has
  bool ok = true;
  const std::vector<std::string> texts = Load(1, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Panels.PanelOpacity, 0);
  // The box stays loaded and grown until the next panel or unload.
  EXPECT_GE(Panels.PanelBox.height, NeededHeight(1));

  // The tap on the counter still sets "slide to view": the slider opens the call history.
  Kept.UnreadCounters[kCounterMissedCalls].count = 1;
  LockState.SliderAction = Action_Unlock;
  UnreadAction(kCounterMissedCalls);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(LockState.SliderAction, Action_CallHistory);
  Kept.UnreadCounters[kCounterMissedCalls].count = 0;
  LockState.SliderAction = Action_Unlock;
}

TEST_F(MissedCallPanel, TheYesterdayRuleFollowsTheLocalDay) {
  Ctl({"time", "zone", "-60"});  // an hour east of UTC: local midnight is 23:00 UTC
  Ctl({"time", "set-local", "2026-12-24T08:00"});
  struct Case {
    FILETIME utc;
    std::string when;
  };
  auto utc = [](int day, int hour, int minute) {
    SYSTEMTIME st{2026, 12, 0, static_cast<WORD>(day), static_cast<WORD>(hour), static_cast<WORD>(minute), 0, 0};
    FILETIME f{};
    SystemTimeToFileTime(&st, &f);
    return f;
  };
  SYSTEMTIME now{2026, 12, 0, 24, 0, 0, 0, 0};
  DATE today = 0;
  SystemTimeToVariantTime(&now, &today);
  const Case cases[] = {{utc(23, 22, 59), Yesterday()},  // 23:59 local yesterday
                        {utc(23, 23, 1), "12:01a"},      // 00:01 local today
                        {utc(22, 22, 0), "12/22/2026"}};
  for (const Case& c : cases) {
    WCHAR when[50] = {};
    FormatMissedCallWhen(c.utc, today, when);
    EXPECT_EQ(base::Utf16ToUtf8(when), c.when);
  }
}

TEST_F(MissedCallPanel, AHeldTouchDismissesThePanelAndResetsThePhonesCount) {
  Ctl({"set-state", "HKCU\\System\\State\\Phone", "Missed Call Count", "dword", "1"});
  Ctl({"calllog", "add", "5550100"});
  bool ok = false;
  Load(1, &ok);
  ASSERT_TRUE(ok);
  Touch.PressX = Touch.TouchX = 100;
  Touch.PressY = Touch.TouchY = 300;
  Touch.PressTick = GetTickCount() - 1000;
  DismissNotify();
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Ctl({"reg", "get", "HKCU\\System\\State\\Phone", "Missed Call Count"}), "dword 0x00000000 0");
}

}  // namespace
