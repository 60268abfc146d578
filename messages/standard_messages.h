// The standard window messages that a window of the four programs takes only from where
// they belong, by their kind: input (touch, mouse, keys, characters) only from the phone
// itself; the window's life cycle only from the phone or the window's own program; focus
// and activation from those and from the senders that the receiver's row of the message
// table names. The one accept function (library/message_accept.h) drops any other before
// the window procedure. Key presses a program makes through the platform's key calls reach
// the windows as the phone's input.
#pragma once

#include <cstddef>

#include "platform/windows/window.h"

enum class StandardKind {
  Input,      // only from the phone
  LifeCycle,  // from the phone or the window's own program
  Focus,      // as the life cycle, and from the senders a row of the receiver names
};

struct StandardMessage {
  UINT number;
  const char16_t* name;
  StandardKind kind;
};

#define KELO_STANDARD_MESSAGE(constant, kind) \
  StandardMessage { constant, u"" #constant, StandardKind::kind }

inline constexpr StandardMessage kStandardMessages[] = {
    // ---- input ----
    KELO_STANDARD_MESSAGE(WM_KEYDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_KEYUP, Input),
    KELO_STANDARD_MESSAGE(WM_CHAR, Input),
    KELO_STANDARD_MESSAGE(WM_DEADCHAR, Input),
    KELO_STANDARD_MESSAGE(WM_SYSKEYDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_SYSKEYUP, Input),
    KELO_STANDARD_MESSAGE(WM_SYSCHAR, Input),
    KELO_STANDARD_MESSAGE(WM_SYSDEADCHAR, Input),
    KELO_STANDARD_MESSAGE(WM_IME_CHAR, Input),
    KELO_STANDARD_MESSAGE(WM_IME_KEYDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_IME_KEYUP, Input),
    KELO_STANDARD_MESSAGE(WM_MOUSEMOVE, Input),
    KELO_STANDARD_MESSAGE(WM_LBUTTONDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_LBUTTONUP, Input),
    KELO_STANDARD_MESSAGE(WM_LBUTTONDBLCLK, Input),
    KELO_STANDARD_MESSAGE(WM_RBUTTONDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_RBUTTONUP, Input),
    KELO_STANDARD_MESSAGE(WM_RBUTTONDBLCLK, Input),
    KELO_STANDARD_MESSAGE(WM_MBUTTONDOWN, Input),
    KELO_STANDARD_MESSAGE(WM_MBUTTONUP, Input),
    KELO_STANDARD_MESSAGE(WM_MBUTTONDBLCLK, Input),
    KELO_STANDARD_MESSAGE(WM_MOUSEWHEEL, Input),
    // ---- the window's life cycle ----
    KELO_STANDARD_MESSAGE(WM_CREATE, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_DESTROY, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_NCDESTROY, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_KILLFOCUS, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_WINDOWPOSCHANGING, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_WINDOWPOSCHANGED, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_SIZE, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_MOVE, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_SHOWWINDOW, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_PAINT, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_ERASEBKGND, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_TIMER, LifeCycle),
    KELO_STANDARD_MESSAGE(WM_QUIT, LifeCycle),
    // ---- focus and activation ----
    KELO_STANDARD_MESSAGE(WM_SETFOCUS, Focus),
    KELO_STANDARD_MESSAGE(WM_ACTIVATE, Focus),
};

#undef KELO_STANDARD_MESSAGE

// The entry of a standard message; null for any other number (WM_CLOSE, whose senders the
// rows name, included).
constexpr const StandardMessage* FindStandardMessage(UINT number) {
  for (const StandardMessage& m : kStandardMessages)
    if (m.number == number) return &m;
  return nullptr;
}
