// The chooser's file-type tests: the end of a name compared with letters in either case and
// the dot exactly; a name shorter than the extension does not match.
#pragma once

#include "platform/kernel/types.h"

bool EndsWithNoCase(const WCHAR* name, const WCHAR* ending);
bool IsWavFile(const WCHAR* name);      // ".wav"
bool IsThemeFile(const WCHAR* name);    // ".kelo"
bool IsExeFile(const WCHAR* name);      // ".exe"
bool IsExecPattern(const WCHAR* name);  // ".exec"
bool IsJpegFile(const WCHAR* name);     // ".jpeg"
// ".bmp", ".jpg", ".jpeg", ".png" or ".gif".
bool IsPictureFile(const WCHAR* name);
