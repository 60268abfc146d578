// The layer's UTF-16/UTF-8 conversions and its one case mapping, under the platform's names:
// the base library's, shared with the device.
#pragma once

#include "base/utf.h"

namespace platform {

using base::CompareNoCase;
using base::EqualsNoCase;
using base::FoldLower;
using base::FoldUpper;
using base::Utf16ToUtf8;
using base::Utf8ToUtf16;

}  // namespace platform
