// The phone's emergency call list as both the lock screen's dialer and the watcher read it:
// zero-ended entries closed by an empty one, within a buffer of a given number of characters.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// Calls `visit(entry, entryChars)` for each entry of `list` in order. The walk ends at the
// empty entry or at the buffer's end; an entry that the buffer's end cuts is not visited,
// since it may be part of a longer number.
template <class Visit>
void ForEachEmergencyEntry(const WCHAR* list, size_t listChars, Visit&& visit) {
  if (!list) return;
  size_t at = 0;
  while (at < listChars && list[at]) {
    size_t entryChars = 0;
    while (at + entryChars < listChars && list[at + entryChars]) ++entryChars;
    if (at + entryChars == listChars) return;
    visit(list + at, entryChars);
    at += entryChars + 1;
  }
}

// True when `number` (zero-ended, not empty) equals one entry of `list` exactly.
bool EmergencyListHas(const WCHAR* list, size_t listChars, const WCHAR* number);
