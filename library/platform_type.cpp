// IsSmartphonePlatform over the system's platform type text.
#include "library/platform_type.h"

#include "platform/kernel/system_info.h"
#include "platform/text/wide_strings.h"

bool IsSmartphonePlatform() {
  WCHAR text[32] = {};  // 64 bytes
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof text, text, 0)) return false;
  text[31] = 0;
  return _wcsicmp(text, u"Smartphone") == 0;
}
