// The orders of the lists: names folded to lower case, a stable sort, and the descending
// order of the pictures as the exact reverse of the ascending one.
#include <algorithm>

#include "chooser/lists/chooser_lists.h"
#include "platform/text/wide_strings.h"

ChooserListValues ChooserLists;

bool CompareNames(const std::u16string& a, const std::u16string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = towlower(a[i]), y = towlower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void SortByName(std::vector<FolderEntry>* list) {
  std::stable_sort(list->begin(), list->end(),
                   [](const FolderEntry& a, const FolderEntry& b) { return CompareNames(a.path, b.path); });
}

void SortPictures(std::vector<PictureEntry>* list) {
  const bool byTime = ChooserLists.SortByTime;
  std::sort(list->begin(), list->end(), [byTime](const PictureEntry& a, const PictureEntry& b) {
    if (byTime) {
      if (a.writeTime != b.writeTime) return a.writeTime < b.writeTime;
    } else if (CompareNames(a.path, b.path) || CompareNames(b.path, a.path)) {
      return CompareNames(a.path, b.path);
    }
    return a.listed < b.listed;
  });
  if (!ChooserLists.SortAscending) std::reverse(list->begin(), list->end());
}
