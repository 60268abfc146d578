// The choose request: the start path a running chooser works out for a request of the
// settings program, from the request's configuration value or its default.
#pragma once

#include "messages/choose_requests.h"
#include "platform/kernel/types.h"

// The request's start path into `path` (MAX_PATH units): the configuration value, or when it
// is empty the request's default; empty for a number above 6, and for a value or a default
// that does not fit.
void ReadChooseRequestPath(WPARAM request, WCHAR* path);
// WM_ChooseItem: the start path parsed, the window shown and the start armed.
void OnChooseItem(WPARAM request);
