/*
 * Tells file types apart by the end of the name alone, without opening the file; the tests here
 * share one comparison that ignores case.
 */
#include "chooser/paths/file_tests.h"

#include "library/file_helpers.h"
#include "platform/text/wide_strings.h"

bool EndsWithNoCase(const WCHAR* name, const WCHAR* ending) {
  if (!name) return false;
  size_t length = wcslen(name), size = wcslen(ending);
  // Has to come before the subtraction below, which is unsigned and would otherwise point outside
  // the name.
  if (length < size) return false;
  return _wcsicmp(name + length - size, ending) == 0;
}

bool IsWavFile(const WCHAR* name) { return EndsWithNoCase(name, u".wav"); }
bool IsThemeFile(const WCHAR* name) { return EndsWithNoCase(name, u".kelo"); }
bool IsExeFile(const WCHAR* name) { return EndsWithNoCase(name, u".exe"); }
bool IsExecPattern(const WCHAR* name) { return EndsWithNoCase(name, u".exec"); }
bool IsJpegFile(const WCHAR* name) { return EndsWithNoCase(name, u".jpeg"); }

bool IsPictureFile(const WCHAR* name) {
  return EndsWithBmp(name) || EndsWithJpg(name) || IsJpegFile(name) || EndsWithPng(name) || EndsWithGif(name);
}
