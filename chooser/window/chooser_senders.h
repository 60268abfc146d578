// Who may send what to the chooser's window: its rows of the message table through the one
// accept function. The chooser's rows carry no handle checks.
#pragma once

#include "library/message_accept.h"
#include "platform/windows/window.h"

bool AcceptChooserMessage(UINT msg, WPARAM wParam, LPARAM lParam, const platform::MessageSender& sender);
