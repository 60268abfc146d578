// EmergencyListHas: an exact match of one entry of the emergency call list.
#include "library/emergency_call_list.h"

#include <cstring>

bool EmergencyListHas(const WCHAR* list, size_t listChars, const WCHAR* number) {
  if (!number || !number[0]) return false;
  size_t numberChars = 0;
  while (number[numberChars]) ++numberChars;
  bool found = false;
  ForEachEmergencyEntry(list, listChars, [&](const WCHAR* entry, size_t entryChars) {
    if (entryChars == numberChars && std::memcmp(entry, number, entryChars * sizeof(WCHAR)) == 0) found = true;
  });
  return found;
}
