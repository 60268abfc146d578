// The per-thread last error of the platform's calls; the codes are the base library's.
#pragma once

#include "base/error_codes.h"
#include "platform/kernel/types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
