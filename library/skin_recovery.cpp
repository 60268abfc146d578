// The skin folder moved back from a load's staging folder.
#include "library/skin_recovery.h"

#include "library/log_file.h"
#include "platform/files/files.h"
#include "platform/text/format.h"

namespace {

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// Walks the names upwards and stops at the first one that is free. With "old" and "old2" present,
// n = 3 finds nothing and `last` is "old2"; a gap in the numbers ends the search.
std::u16string SkinSetAside(const std::u16string& installFolder) {
  const std::u16string base = platform::Format(u"%s\\%s\\%s", installFolder, kSkinStagingName, kSkinAsideName);
  std::u16string last;
  for (int n = 1; n < 100; ++n) {
    const std::u16string name = n == 1 ? base : platform::Format(u"%s%d", base, n);
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    last = name;
  }
  // When the last name is a plain file the result is empty; the search does not fall back to an
  // earlier folder.
  return IsFolder(last) ? last : u"";
}

bool RestoreSkinFolder(const std::u16string& installFolder) {
  const std::u16string skin = installFolder + u"\\gfx";
  // Anything already called gfx, file or folder, ends the restore here, before the staging folder
  // is searched.
  if (GetFileAttributesW(skin.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const std::u16string aside = SkinSetAside(installFolder);
  if (aside.empty()) return false;
  const bool moved = MoveFileW(aside.c_str(), skin.c_str()) != FALSE;
  if (moved)
    LogPrintf(u"Skin folder restored from %s", aside.c_str());
  else
    LogPrintf(u"Skin folder not restored from %s", aside.c_str());
  return moved;
}
