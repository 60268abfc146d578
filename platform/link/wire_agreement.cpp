// The phone's own numbers that the programs pass to the platform's calls and that cross to
// the device unchanged: checked here, once, against the wire's named values, which the
// device reads (wire/values.h).
#include "platform/input/virtual_keys.h"
#include "platform/kernel/events.h"
#include "platform/led/led.h"
#include "platform/registry/registry.h"
#include "platform/sound/sound.h"
#include "platform/windows/message_box.h"
#include "platform/windows/window.h"
#include "wire/values.h"

namespace {

// Scoped enums don't convert to integers by themselves, so U brings an enum value and a platform
// macro to the same unsigned 32-bit type before they are compared. It is constexpr because
// static_assert needs its result while compiling; nothing here runs in the program.
template <typename Value>
constexpr uint32_t U(Value v) {
  return static_cast<uint32_t>(v);
}

using wire::WindowMessage;
// Each message is paired by name, so two swapped numbers stop the build as surely as one wrong
// number. A further message that crosses unchanged needs its own pair here.
static_assert(WM_SIZE == U(WindowMessage::Size) && WM_ACTIVATE == U(WindowMessage::Activate) &&
              WM_SETFOCUS == U(WindowMessage::SetFocus) && WM_KILLFOCUS == U(WindowMessage::KillFocus) &&
              WM_CLOSE == U(WindowMessage::Close) && WM_SETTINGCHANGE == U(WindowMessage::SettingChange) &&
              WM_WINDOWPOSCHANGED == U(WindowMessage::WindowPosChanged) && WM_KEYDOWN == U(WindowMessage::KeyDown) &&
              WM_KEYUP == U(WindowMessage::KeyUp) && WM_MOUSEMOVE == U(WindowMessage::MouseMove) &&
              WM_LBUTTONDOWN == U(WindowMessage::LeftButtonDown) && WM_LBUTTONUP == U(WindowMessage::LeftButtonUp));

// WS_EX_TOPMOST belongs to the extended style word, the other two to the plain one, so equal bits
// across the two words would be no conflict.
static_assert(U(WS_VISIBLE) == wire::kStyleVisible && U(WS_DISABLED) == wire::kStyleDisabled &&
              U(WS_EX_TOPMOST) == wire::kExStyleTopmost);
// Compared as int rather than through U, since Win32's window-long indexes are negative numbers.
static_assert(GWL_STYLE == static_cast<int>(wire::WindowLong::Style) &&
              GWL_EXSTYLE == static_cast<int>(wire::WindowLong::ExStyle));
using wire::ShowCommand;
static_assert(SW_HIDE == static_cast<int>(ShowCommand::Hide) &&
              SW_SHOWNORMAL == static_cast<int>(ShowCommand::ShowNormal) &&
              SW_SHOWMINIMIZED == static_cast<int>(ShowCommand::ShowMinimized) &&
              SW_MAXIMIZE == static_cast<int>(ShowCommand::Maximize) &&
              SW_SHOWNOACTIVATE == static_cast<int>(ShowCommand::ShowNoActivate) &&
              SW_SHOW == static_cast<int>(ShowCommand::Show) &&
              SW_MINIMIZE == static_cast<int>(ShowCommand::Minimize) &&
              SW_SHOWNA == static_cast<int>(ShowCommand::ShowNa) &&
              SW_RESTORE == static_cast<int>(ShowCommand::Restore));
// These are bits combined in one flags word, so every bit must agree by itself.
static_assert(SWP_NOSIZE == wire::kPosNoSize && SWP_NOMOVE == wire::kPosNoMove && SWP_NOZORDER == wire::kPosNoZOrder &&
              SWP_SHOWWINDOW == wire::kPosShowWindow && SWP_HIDEWINDOW == wire::kPosHideWindow);

using wire::SystemKey;
// The two sides name these keys differently: the program sees a function key where the device
// means a phone button, such as VK_F3 for Talk. This pairing ties them together.
static_assert(VK_LWIN == U(SystemKey::Home) && VK_F3 == U(SystemKey::Talk) && VK_F4 == U(SystemKey::End) &&
              VK_F6 == U(SystemKey::VolumeUp) && VK_F7 == U(SystemKey::VolumeDown) &&
              VK_PROCESSKEY == U(SystemKey::ProcessKey));

// A swapped pair would still be a valid action, setting an event where a reset was asked, so a
// range check could not catch it.
static_assert(EVENT_PULSE == U(wire::EventAction::Pulse) && EVENT_RESET == U(wire::EventAction::Reset) &&
              EVENT_SET == U(wire::EventAction::Set));
static_assert(NLED_OFF == static_cast<int>(wire::LedState::Off) && NLED_ON == static_cast<int>(wire::LedState::On) &&
              NLED_BLINK == static_cast<int>(wire::LedState::Blink));
static_assert(SND_NOSTOP == wire::kSoundNoStop);
// The type tells how a value's bytes are to be read, so a mismatch would turn text into a number
// or raw bytes.
static_assert(REG_NONE == wire::RegistryType::None && REG_SZ == wire::RegistryType::Sz &&
              REG_EXPAND_SZ == wire::RegistryType::ExpandSz && REG_BINARY == wire::RegistryType::Binary &&
              REG_DWORD == wire::RegistryType::Dword && REG_MULTI_SZ == wire::RegistryType::MultiSz);

using wire::MessageBoxButton;
// The button sets are alternatives numbered within one field, not bits to combine.
static_assert(MB_OK == U(wire::MessageBoxType::Ok) && MB_OKCANCEL == U(wire::MessageBoxType::OkCancel) &&
              MB_ABORTRETRYIGNORE == U(wire::MessageBoxType::AbortRetryIgnore) &&
              MB_YESNOCANCEL == U(wire::MessageBoxType::YesNoCancel) && MB_YESNO == U(wire::MessageBoxType::YesNo) &&
              MB_RETRYCANCEL == U(wire::MessageBoxType::RetryCancel));
// The field holds the default button counted from zero: the second button is 1, the third 2. With
// Win32's 0x100 for MB_DEFBUTTON2 the shift has to be 8, and 2 << 8 gives 0x200.
static_assert(MB_DEFBUTTON2 == 1u << wire::kMessageBoxDefaultButtonShift &&
              MB_DEFBUTTON3 == 2u << wire::kMessageBoxDefaultButtonShift);
// Programs compare these with the result of a message box, so a mismatch would report a button the
// user did not press.
static_assert(IDOK == U(MessageBoxButton::Ok) && IDCANCEL == U(MessageBoxButton::Cancel) &&
              IDABORT == U(MessageBoxButton::Abort) && IDRETRY == U(MessageBoxButton::Retry) &&
              IDIGNORE == U(MessageBoxButton::Ignore) && IDYES == U(MessageBoxButton::Yes) &&
              IDNO == U(MessageBoxButton::No));

}  // namespace
