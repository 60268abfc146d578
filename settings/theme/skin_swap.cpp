// The skin folder swapped for the staged one, with the steps kept for the undo.
#include "settings/theme/skin_swap.h"

#include "base/files/file_attributes.h"
#include "base/utf.h"
#include "platform/files/files.h"
#include "platform/text/format.h"
#include "settings/theme/theme_folders.h"

namespace {

// How an old folder's entries are dealt with: the skin folder's and a clock folder's files
// stay aside, a kept folder's come back unless the theme brings a file of that name.
enum class OldFolder { Skin, Clock, Kept };

// The attributes a folder that takes an old one's place is given, once the swap stands.
struct CarriedAttributes {
  std::u16string from;
  std::u16string to;
};

constexpr DWORD kCarriedBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;

bool IsFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Move(SkinSwap* swap, const std::u16string& from, const std::u16string& to) {
  if (!MoveFileW(from.c_str(), to.c_str())) return false;
  swap->steps.push_back({from, to});
  return true;
}

bool MakeFolder(SkinSwap* swap, const std::u16string& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr)) return false;
  swap->steps.push_back({u"", path});
  return true;
}

// A staged entry in the way of an old one that is kept: moved to the entries not placed,
// under a name of its own.
bool SetStagedEntryAside(SkinSwap* swap, const std::u16string& path) {
  if (GetFileAttributesW(swap->unplaced.c_str()) == INVALID_FILE_ATTRIBUTES && !MakeFolder(swap, swap->unplaced))
    return false;
  return Move(swap, path, platform::Format(u"%s\\%u", swap->unplaced, static_cast<unsigned>(swap->steps.size())));
}

bool IsClockFolder(const SkinSwap& swap, const std::u16string& name) {
  for (const std::u16string& clock : swap.clockFolders)
    if (base::EqualsNoCase(clock, name)) return true;
  return false;
}

// What the load keeps of the old folder `from` put back into its new place `to`.
bool PutBack(SkinSwap* swap, const std::u16string& from, const std::u16string& to, OldFolder kind,
             std::vector<CarriedAttributes>* carried) {
  FolderEntries old = EntriesInFolder(from);
  std::vector<std::u16string> replaced;
  if (kind == OldFolder::Kept) {
    for (const std::u16string& name : old.files) {
      const std::u16string source = from + u"\\" + name;
      const std::u16string target = to + u"\\" + name;
      const DWORD there = GetFileAttributesW(target.c_str());
      if (there != INVALID_FILE_ATTRIBUTES && !IsFolder(there)) {
        replaced.push_back(name);  // by the theme's file
        continue;
      }
      if (there != INVALID_FILE_ATTRIBUTES && !SetStagedEntryAside(swap, target)) return false;
      if (!Move(swap, source, target)) return false;
    }
  } else {
    replaced = std::move(old.files);
  }
  if (!replaced.empty()) swap->asideFiles.push_back({from, std::move(replaced)});
  for (const std::u16string& name : old.folders) {
    const std::u16string source = from + u"\\" + name;
    const std::u16string target = to + u"\\" + name;
    const OldFolder inner = kind == OldFolder::Skin && IsClockFolder(*swap, name) ? OldFolder::Clock : OldFolder::Kept;
    DWORD there = GetFileAttributesW(target.c_str());
    if (there != INVALID_FILE_ATTRIBUTES && !IsFolder(there)) {
      if (!SetStagedEntryAside(swap, target)) return false;
      there = INVALID_FILE_ATTRIBUTES;
    }
    if (there == INVALID_FILE_ATTRIBUTES) {
      // The theme has no such folder: a kept one comes back whole, a clock folder comes back
      // without its files.
      if (inner == OldFolder::Kept) {
        if (!Move(swap, source, target)) return false;
        continue;
      }
      if (!MakeFolder(swap, target)) return false;
    }
    if (!PutBack(swap, source, target, inner, carried)) return false;
  }
  carried->push_back({from, to});
  return true;
}

}  // namespace

bool SwapInSkin(SkinSwap* swap) {
  const DWORD old = GetFileAttributesW(swap->skin.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && !IsFolder(old)) return false;
  if (old != INVALID_FILE_ATTRIBUTES && !Move(swap, swap->skin, swap->aside)) return false;
  std::vector<CarriedAttributes> carried;
  if (!Move(swap, swap->staged, swap->skin) ||
      (old != INVALID_FILE_ATTRIBUTES && !PutBack(swap, swap->aside, swap->skin, OldFolder::Skin, &carried))) {
    UndoSkinSwap(swap);
    return false;
  }
  // Set only now: a read-only folder would refuse the entries put back into it, or its own
  // removal by an undo.
  for (const CarriedAttributes& c : carried) {
    const DWORD bits = GetFileAttributesW(c.from.c_str());
    if (bits != INVALID_FILE_ATTRIBUTES && (bits & kCarriedBits) != 0)
      SetFileAttributesW(c.to.c_str(), bits & kCarriedBits);
  }
  return true;
}

bool UndoSkinSwap(SkinSwap* swap) {
  bool undone = true;
  while (!swap->steps.empty()) {
    const SkinSwap::Step step = swap->steps.back();
    swap->steps.pop_back();
    const bool ok = step.from.empty() ? RemoveDirectoryW(step.to.c_str()) != FALSE
                                      : MoveFileW(step.to.c_str(), step.from.c_str()) != FALSE;
    undone = undone && ok;
  }
  return undone;
}

void PutBackSetAside(const std::u16string& aside, const std::u16string& skin) {
  const FolderEntries old = EntriesInFolder(aside);
  for (const std::u16string& name : old.folders) {
    const std::u16string source = aside + u"\\" + name;
    const std::u16string target = skin + u"\\" + name;
    const DWORD there = GetFileAttributesW(target.c_str());
    if (there == INVALID_FILE_ATTRIBUTES) {
      MoveFileW(source.c_str(), target.c_str());
      continue;
    }
    if (!IsFolder(there)) continue;
    PutBackSetAside(source, target);
    for (const std::u16string& file : FilesInFolder(source)) {
      const std::u16string kept = target + u"\\" + file;
      if (GetFileAttributesW(kept.c_str()) == INVALID_FILE_ATTRIBUTES)
        MoveFileW((source + u"\\" + file).c_str(), kept.c_str());
    }
  }
}
