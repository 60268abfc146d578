// IsSmartphonePlatform over the system's platform type text.
#include "library/platform_type.h"

#include "platform/sysinfo.h"
#include "platform/wstring.h"

bool IsSmartphonePlatform() {
  WCHAR text[32] = {};  // 64 bytes
  if (!SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof text, text, 0)) return false;
  text[31] = 0;
  return _wcsicmp(text, u"Smartphone") == 0;
}
