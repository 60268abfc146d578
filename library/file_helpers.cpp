// File-name tests over the platform's file attributes.
#include "library/file_helpers.h"

#include "platform/files/files.h"
#include "platform/text/wide_strings.h"

namespace {

// `extension` is a dot and three lower-case ASCII letters; each letter matches itself or
// its ASCII capital, nothing else.
bool EndsWithExtension(const WCHAR* name, const char16_t* extension) {
  if (!name) return false;
  size_t length = wcslen(name);
  if (length < 4) return false;
  const WCHAR* tail = name + length - 4;
  for (size_t i = 0; i < 4; ++i) {
    char16_t want = extension[i];
    bool letter = want >= u'a' && want <= u'z';
    if (tail[i] != want && !(letter && tail[i] == want - (u'a' - u'A'))) return false;
  }
  return true;
}

}  // namespace

bool IsPlainName(const WCHAR* name, size_t length) {
  if (!name || length == 0) return false;
  for (size_t i = 0; i < length; ++i)
    if (name[i] == u'\\' || name[i] == u'/' || name[i] == u':') return false;
  if (name[0] == u'.' && (length == 1 || (length == 2 && name[1] == u'.'))) return false;
  return true;
}

bool FileExists(const WCHAR* name) {
  if (!name || !name[0]) return false;
  return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

bool EndsWithJpg(const WCHAR* name) { return EndsWithExtension(name, u".jpg"); }
bool EndsWithPng(const WCHAR* name) { return EndsWithExtension(name, u".png"); }
bool EndsWithBmp(const WCHAR* name) { return EndsWithExtension(name, u".bmp"); }
bool EndsWithGif(const WCHAR* name) { return EndsWithExtension(name, u".gif"); }
