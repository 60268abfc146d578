// File-name tests: whether a file exists, whether a text from outside is one plain name
// that may go into a path, and the picture extensions that the wallpaper scan and the image
// loader look for.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// True when the name is not empty (nor null) and its attributes can be read: a file or a
// folder exists there.
bool FileExists(const WCHAR* name);

// True for the first `length` characters of `name` as one plain name of a folder or file: not
// empty, no '\\', '/' or ':' in it, and neither "." nor "..". A text that is not plain would
// name another place than the folder it is put into.
bool IsPlainName(const WCHAR* name, size_t length);

// True when the name's last four characters are a dot and the three letters, each letter in
// either case; a name shorter than four characters (or null) is false.
bool EndsWithJpg(const WCHAR* name);  // ".jpg" (".jpeg" is not)
bool EndsWithPng(const WCHAR* name);
bool EndsWithBmp(const WCHAR* name);
bool EndsWithGif(const WCHAR* name);
