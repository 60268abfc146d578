// Who may send what to the settings window: its rows of the message table through the one
// accept function. The settings program's rows carry no handle checks.
#pragma once

#include "library/message_accept.h"
#include "platform/windows/window.h"

bool AcceptSettingsMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender);
