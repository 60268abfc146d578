// The staged skin put in place of the skin folder as a whole: the skin folder is set aside in
// one move, the staged one moved in, and what the theme does not replace goes back into it
// from the old one. Until the caller deletes what stays aside, every step can be undone,
// last first, so that a swap that fails half-way leaves the old skin as it was.
//
// What goes back is what a load keeps: the folders other than the clock folders (their
// files too, except the ones the theme brings anew) and the folders inside the clock
// folders. What stays aside is what a load deletes: the files directly in the skin folder
// and in the clock folders, and the old files the theme replaces. Where a kept old entry
// and a staged one of the same name differ in kind (a file and a folder), the old one is
// kept and the staged one set aside with the entries that were not placed.
#pragma once

#include <string>
#include <vector>

struct SkinSwap {
  std::u16string skin;      // the skin folder ("...\gfx")
  std::u16string staged;    // the staged skin that takes its place
  std::u16string aside;     // where the old skin goes (a free name beside the staged skin)
  std::u16string unplaced;  // where staged entries go that an old kept entry stands in for
  std::vector<std::u16string> clockFolders;  // the clock folders after the load, plain names
  // What was done, in order: a move from `from` to `to`, or a folder made at `to` (no `from`).
  struct Step {
    std::u16string from;
    std::u16string to;
  };
  std::vector<Step> steps;
  // The old skin's files that stay aside, by folder (the old skin folder's own first), as
  // the swap found them: the files to delete once the swap stands.
  struct AsideFiles {
    std::u16string folder;
    std::vector<std::u16string> files;
  };
  std::vector<AsideFiles> asideFiles;
};

// Puts the staged skin in place (a skin folder that is not there is no failure). False when
// a step failed (the skin folder is a file, a move was refused): everything done is then
// undone. True leaves the old skin's rest in `aside`, to be deleted.
bool SwapInSkin(SkinSwap* swap);
// Undoes the steps of a swap, last first: the old skin in place and the staged skin back
// where it was staged. False when a step could not be undone (the others are still tried).
bool UndoSkinSwap(SkinSwap* swap);
// What a swap that was cut short (the phone lost power) left of the old skin in `aside` put
// back into the skin folder: what a load keeps, that is every folder and the files inside
// them, where the skin folder holds nothing of that name. The files directly in `aside` stay
// there, to be deleted with it. The clock folders are not known here: their old files come
// back too where the theme brings none of that name, rather than being lost.
void PutBackSetAside(const std::u16string& aside, const std::u16string& skin);
