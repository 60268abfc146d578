// The exceptions list in process: a table of slot fillings and what the user does on the
// screen (a program the chooser names, an entry tapped and its delete confirmed), with the
// slots and the rows they leave. A program already listed is not added again, a delete frees
// only the entry's whole name (letters in either case), a full list takes nothing, and a
// missing slot is neither shown nor filled.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "library/scale_pixels.h"
#include "platform/text/utf.h"
#include "settings/layout/settings_layout.h"
#include "settings/lists/exceptions_list.h"
#include "settings/lists/text_list.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/touch/pen_handlers.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
const std::string kExceptions = kKey + "\\Exceptions";
constexpr const char* kMissing = "<missing>";

// What the user does: "+name" the chooser names a program, "-N" row N is tapped and its
// delete confirmed.
struct ExceptionsCase {
  const char* name;
  std::map<int, std::string> slots;  // the other slots are empty; kMissing deletes one
  std::vector<std::string> steps;
  std::map<int, std::string> after;  // the slots that differ from empty afterwards
  std::vector<std::string> rows;
};

std::map<int, std::string> Defaults() {
  return {{0, "iexplore.exe"}, {1, "VoiceCommander.exe"}, {2, "AlarmPopup.exe"},
          {3, "SDDialer.exe"}, {4, "HTCAlbum.exe"},       {5, "wmplayer.exe"}};
}

std::map<int, std::string> With(std::map<int, std::string> slots, int slot, const std::string& value) {
  slots[slot] = value;
  return slots;
}

std::map<int, std::string> Full() {
  std::map<int, std::string> slots;
  for (int i = 0; i < kExceptionSlots; ++i) slots[i] = "p" + std::to_string(i) + ".exe";
  return slots;
}

std::vector<std::string> RowsOf(const std::map<int, std::string>& slots) {
  std::vector<std::string> rows;
  for (const auto& [slot, value] : slots)
    if (!value.empty() && value != kMissing) rows.push_back(value);
  return rows;
}

const ExceptionsCase kCases[] = {
    {"AProgramPickedTwiceIsListedOnce", Defaults(), {"+nav.exe", "+nav.exe"}, With(Defaults(), 6, "nav.exe"),
     RowsOf(With(Defaults(), 6, "nav.exe"))},
    {"ANameListedInOtherLettersIsNotAdded", With(Defaults(), 6, "Nav.exe"), {"+NAV.EXE"},
     With(Defaults(), 6, "Nav.exe"), RowsOf(With(Defaults(), 6, "Nav.exe"))},
    {"ADeletedSlotIsTheNextAddsSlot", Defaults(), {"-3", "+nav.exe"}, With(Defaults(), 3, "nav.exe"),
     RowsOf(With(Defaults(), 3, "nav.exe"))},
    {"ADeleteByANameThatBeginsAnotherFreesOnlyItsOwn",
     {{0, "NAV.exe.bak"}, {1, "nav.exe"}},
     {"-1"},
     {{0, "NAV.exe.bak"}},
     {"NAV.exe.bak"}},
    {"ADeleteFreesTheFirstSlotOfTheWholeNameInAnyLetters",
     {{0, "NAV.EXE"}, {1, "maps.exe"}, {2, "nav.exe"}},
     {"-2"},
     {{1, "maps.exe"}, {2, "nav.exe"}},
     {"maps.exe", "nav.exe"}},
    {"AFullListTakesNoMore", Full(), {"+nav.exe"}, Full(), RowsOf(Full())},
    {"AMissingSlotIsNeitherShownNorFilled",
     {{0, "a.exe"}, {1, kMissing}},
     {"+nav.exe"},
     {{0, "a.exe"}, {1, kMissing}, {2, "nav.exe"}},
     {"a.exe", "nav.exe"}},
    {"NoProgramNamedAddsNothing", Defaults(), {"+"}, Defaults(), RowsOf(Defaults())},
};

class ExceptionsList : public ::testing::TestWithParam<ExceptionsCase> {
 protected:
  ExceptionsList() : phone("wvga", 0) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.StartScreens();
  }
  void SetSlots(const std::map<int, std::string>& slots) {
    for (int i = 0; i < kExceptionSlots; ++i) {
      const auto found = slots.find(i);
      const std::string value = found == slots.end() ? "" : found->second;
      if (value == kMissing) phone.device().Ctl({"reg", "delete", kExceptions, SlotName(i)});
      else phone.device().CtlOk({"reg", "set", kExceptions, SlotName(i), "sz", value});
    }
  }
  static std::string SlotName(int i) { return (i < 10 ? "ExceptionEXE0" : "ExceptionEXE") + std::to_string(i); }
  std::string Slot(int i) {
    auto r = phone.device().Ctl({"reg", "get", kExceptions, SlotName(i)});
    if (!r.ok) return kMissing;
    // "sz" alone for an empty text, "sz VALUE" (or "sz0 VALUE" with a terminator) else.
    const size_t space = r.text.find(' ');
    return space == std::string::npos ? "" : r.text.substr(space + 1);
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const TextListItem& item : SettingsTextList.items) rows.push_back(platform::Utf16ToUtf8(item.value));
    return rows;
  }
  void Tap(int32_t x, int32_t y) {
    CheckPress(x, y);
    phone.device().CtlOk({"time", "advance", "200"});
    OnPenUp(x, y);
  }
  // The list's row n, tapped, and the dialog's Yes.
  void DeleteRow(int n) {
    const int32_t top = SettingsLayout.StatusBarHeight + ScalePixels(40);
    Tap(SettingsState.ScreenWidth / 2, top + n * ScalePixels(30) + ScalePixels(15));
    Tap(SettingsLayout.DialogLeftX + SettingsSkin.ButtonFrameWidth / 2,
        SettingsLayout.ListBottom + SettingsSkin.ButtonHeight / 2);
  }
  SettingsScreenPhone phone;
};

TEST_P(ExceptionsList, TheSlotsAndRowsFollowWhatTheUserDoes) {
  const ExceptionsCase& c = GetParam();
  SetSlots(c.slots);
  BuildExceptionList();
  SettingsState.UiState = State_Exception;
  for (const std::string& step : c.steps) {
    if (step[0] == '+') {
      phone.device().CtlOk({"reg", "set", kKey, "TempExceptionEXE", "sz", step.substr(1)});
      AddException();
    } else {
      DeleteRow(std::stoi(step.substr(1)));
    }
  }
  for (int i = 0; i < kExceptionSlots; ++i) {
    const auto found = c.after.find(i);
    EXPECT_EQ(Slot(i), found == c.after.end() ? "" : found->second) << SlotName(i);
  }
  EXPECT_EQ(Rows(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExceptionsList, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExceptionsCase>& info) { return info.param.name; });

}  // namespace
