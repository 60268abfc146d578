// The PIN pad of the settings program, in process: a new code entered twice turns the lock on
// and stays in memory until Save, which writes only its protected form; a second entry that
// differs starts over; the code in force (either stored form) turns the lock off and a wrong
// one keeps the pad with its red band until Cancel, which changes nothing; Backspace removes
// one digit or, held, all; a release on another key or beside the pad types nothing, the
// pad's left and top edges belonging to its keys; the phone's keys type, delete and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/pin_hash.h"
#include "platform/input/virtual_keys.h"
#include "settings/layout/special_pages.h"
#include "settings/pad/password_pad.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/config_values.h"
#include "settings/store/save_settings.h"
#include "settings/touch/page_rows.h"
#include "settings/touch/pen_handlers.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"
#include "tests/support/settings/settings_screen_phone.h"
#include "tests/support/stored_pins.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kGeneralPage = 0;

class PasswordPad : public ::testing::Test {
 protected:
  PasswordPad() : phone("wvga", 0) {}
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }

  // The program started with the lock on and `stored` as SavedPassword (none: the lock off).
  void Start(const std::vector<BYTE>& stored = {}) {
    if (!stored.empty()) {
      phone.Set("PasswordLock", "binary", "01");
      phone.Set("SavedPassword", "binary", stored_pins::Hex(stored));
    }
    phone.StartScreens();
    phone.ShowPage(kGeneralPage);
  }
  // A press, `heldMs` of the phone's time, and the release (at another point when given).
  void Tap(int32_t x, int32_t y, int heldMs = 50) { TapTo(x, y, x, y, heldMs); }
  void TapTo(int32_t x, int32_t y, int32_t rx, int32_t ry, int heldMs = 50) {
    CheckPress(x, y);
    phone.device().CtlOk({"time", "advance", std::to_string(heldMs)});
    OnPenUp(rx, ry);
  }
  // The Password Lock row, held long enough for a row: the pad opens.
  void OpenPad() {
    const ItemPosition lock = SettingsItems.passwordLock;
    int32_t top = FirstPageRowTop();
    for (int i = 0; i < lock.item; ++i) top += PageRowAdvance(SettingsItems.items[lock.page][i].kind);
    Tap(SettingsState.ScreenWidth / 2, top + SettingsSkin.Switch.height / 2, 200);
    ASSERT_EQ(SettingsState.UiState, State_Password);
  }
  int32_t KeyW() { return SpecialPages.KeySlot.width; }
  int32_t KeyH() { return SpecialPages.KeySlot.height; }
  int32_t PadLeft() { return (SettingsState.ScreenWidth - 3 * KeyW()) / 2; }
  int32_t PadTop() { return SettingsState.ScreenHeight - 4 * KeyH(); }
  // The centre of the key with this code.
  POINT KeyOf(BYTE code) {
    int position = 0;
    while (kPadMap[position] != code) ++position;
    return POINT{PadLeft() + (position % 3) * KeyW() + KeyW() / 2,
                 SettingsState.ScreenHeight - (position / 3 + 1) * KeyH() + KeyH() / 2};
  }
  void TapKey(BYTE code, int heldMs = 50) {
    const POINT p = KeyOf(code);
    Tap(p.x, p.y, heldMs);
  }
  void Type(const char* digits) {
    for (const char* d = digits; *d; ++d) TapKey(static_cast<BYTE>(*d - '0'));
  }
  std::string Entered() {
    std::string out;
    for (BYTE b : SpecialPages.EnteredCode)
      if (b) out.push_back(static_cast<char>(b));
    return out;
  }
  int32_t LockItem() { return ItemAt(SettingsItems.passwordLock).value; }
  std::vector<BYTE> CodeInMemory() {
    return std::vector<BYTE>(ConfigValues.SavedPassword, ConfigValues.SavedPassword + ConfigValues.SavedPasswordSize);
  }
  std::vector<BYTE> Stored() {
    return stored_pins::FromRegAnswer(phone.device().Ctl({"reg", "get", kKey, "SavedPassword"}).text);
  }
  bool StoredAtAll() { return phone.device().Ctl({"reg", "get", kKey, "SavedPassword"}).ok; }

  SettingsScreenPhone phone;
};

TEST_F(PasswordPad, ANewCodeTypedTwiceTurnsTheLockOnAndSaveWritesOnlyItsProtectedForm) {
  Start();
  ASSERT_EQ(LockItem(), 0);
  OpenPad();
  EXPECT_EQ(SpecialPages.PadStep, 1);
  Type("2580");
  // The fourth digit runs the step at once: the same code is asked for again.
  EXPECT_EQ(SettingsState.UiState, State_Password);
  EXPECT_EQ(SpecialPages.PadStep, 2);
  EXPECT_EQ(Entered(), "");
  Type("2580");
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(LockItem(), 1);
  EXPECT_EQ(CodeInMemory(), stored_pins::Bytes("2580"));
  EXPECT_FALSE(StoredAtAll()) << "the PIN reached the key before Save";

  SaveAllSettings();
  const std::vector<BYTE> stored = Stored();
  EXPECT_EQ(StoredPinFormOf(stored.data(), stored.size()), StoredPinForm::Hash);
  EXPECT_TRUE(VerifyPin(stored.data(), stored.size(), "2580"));
  EXPECT_FALSE(VerifyPin(stored.data(), stored.size(), "2581"));
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKey, "PasswordLock"}), "binary 01");
}

TEST_F(PasswordPad, ASecondEntryThatDiffersStartsTheNewCodeOver) {
  Start();
  OpenPad();
  Type("1234");
  Type("4321");
  EXPECT_EQ(SettingsState.UiState, State_Password);
  EXPECT_EQ(SpecialPages.PadStep, 1);
  EXPECT_EQ(SpecialPages.WrongCode, 0);
  EXPECT_EQ(LockItem(), 0);
  Type("4321");
  Type("4321");
  EXPECT_EQ(LockItem(), 1);
  EXPECT_EQ(CodeInMemory(), stored_pins::Bytes("4321"));
}

// The code in force, in either of its stored forms.
class CodeInForce : public PasswordPad, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<BYTE> Form() { return GetParam() ? stored_pins::HashOf("2580") : stored_pins::Bytes("2580"); }
};

TEST_P(CodeInForce, TurnsTheLockOffAndAWrongCodeKeepsThePadUntilCancelChangesNothing) {
  const std::vector<BYTE> stored = Form();
  Start(stored);
  ASSERT_EQ(LockItem(), 1);
  OpenPad();
  EXPECT_EQ(SpecialPages.PadStep, 0);
  Type("2581");
  EXPECT_EQ(SettingsState.UiState, State_Password);
  EXPECT_EQ(SpecialPages.WrongCode, 1);
  EXPECT_EQ(SpecialPages.PadStep, 0);
  Type("0000");  // no limit on the attempts
  EXPECT_EQ(SpecialPages.WrongCode, 1);
  TapKey(kPadCancel);
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(LockItem(), 1);
  EXPECT_EQ(CodeInMemory(), stored);

  OpenPad();
  Type("2580");
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(LockItem(), 0);
  EXPECT_EQ(ConfigValues.SavedPasswordSize, 0u);
  EXPECT_EQ(Stored(), stored) << "the key changed before Save";
  SaveAllSettings();
  EXPECT_FALSE(StoredAtAll());
  EXPECT_EQ(phone.device().CtlOk({"reg", "get", kKey, "PasswordLock"}), "binary 00");
}

INSTANTIATE_TEST_SUITE_P(StoredForms, CodeInForce, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hash" : "Digits"; });

TEST_F(PasswordPad, TheLockTurnedOnAndOffInOneRunNeedsTheCodeJustEntered) {
  Start();
  OpenPad();
  Type("1357");
  Type("1357");
  ASSERT_EQ(LockItem(), 1);
  OpenPad();
  EXPECT_EQ(SpecialPages.PadStep, 0);
  Type("2468");
  EXPECT_EQ(LockItem(), 1);
  EXPECT_EQ(SpecialPages.WrongCode, 1);
  Type("1357");
  EXPECT_EQ(LockItem(), 0);
}

TEST_F(PasswordPad, BackspaceRemovesTheLastDigitOrHeldPast250MsEveryDigit) {
  Start();
  OpenPad();
  TapKey(kPadBackspace);  // nothing to remove
  EXPECT_EQ(Entered(), "");
  Type("123");
  TapKey(kPadBackspace, 100);
  EXPECT_EQ(Entered(), "12");
  TapKey(kPadBackspace, 300);
  EXPECT_EQ(Entered(), "");
  EXPECT_EQ(SettingsState.UiState, State_Password);
}

TEST_F(PasswordPad, AReleaseOnAnotherKeyOrBesideThePadTypesNothing) {
  Start();
  OpenPad();
  const POINT five = KeyOf(5), six = KeyOf(6);
  CheckPress(five.x, five.y);
  EXPECT_EQ(SpecialPages.PadPressed[7], 1);  // position 7 holds the 5
  phone.device().CtlOk({"time", "advance", "50"});
  OnPenUp(six.x, six.y);
  EXPECT_EQ(Entered(), "");
  TapTo(five.x, five.y, five.x, PadTop() - 1);
  EXPECT_EQ(Entered(), "");
  for (BYTE pressed : SpecialPages.PadPressed) EXPECT_EQ(pressed, 0);
}

// The pad's boxes include their left and top edges and exclude the right edge, on the press
// and the release alike.
TEST_F(PasswordPad, ThePadsLeftAndTopEdgesBelongToItsKeys) {
  Start();
  OpenPad();
  struct EdgeCase {
    const char* what;
    int32_t dx, dy;  // from the pad's left-top corner
    bool types;
  };
  const int32_t right = 3 * KeyW();
  const EdgeCase cases[] = {
      {"the left-top corner", 0, 0, true},     {"left of the pad", -1, 0, false}, {"above the pad", 0, -1, false},
      {"the right edge", right, 0, false},     {"just inside it", right - 1, 0, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t x = PadLeft() + c.dx, y = PadTop() + c.dy;
    Tap(x, y);
    // The top row holds 1 2 3: its left key types 1, its right key 3.
    const std::string expected = !c.types ? "" : c.dx == 0 ? "1" : "3";
    EXPECT_EQ(Entered(), expected);
    TapKey(kPadBackspace, 300);
  }
}

TEST_F(PasswordPad, ThePhonesKeysTypeDeleteAndCancel) {
  Start();
  OpenPad();
  struct KeyCase {
    const char* what;
    WPARAM key;
    const char* entered;  // after the key, from "12"
  };
  const KeyCase cases[] = {
      {"the number row's 1", '1', "121"}, {"the keypad's 1", VK_NUMPAD0 + 1, "121"}, {"backspace", VK_BACK, "1"},
      {"clear", VK_CLEAR, "1"},           {"a letter", 'A', "12"},            {"return", VK_RETURN, "12"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEnteredDigits();
    Type("12");
    PadKeyDown(c.key);
    PadKeyUp(c.key);
    EXPECT_EQ(Entered(), c.entered);
  }
  PadKeyDown(VK_CANCEL);
  PadKeyUp(VK_CANCEL);
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(LockItem(), 0);
}

}  // namespace
