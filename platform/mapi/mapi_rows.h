// The rows of the layer's message tables as they are held before a program reads them: each
// row a list of properties, turned into one MAPI buffer per row for QueryRows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/mapi.h"

namespace platform::mapi {

struct Property {
  ULONG tag = 0;
  ULONG number = 0;  // PT_LONG
  uint64_t time = 0;  // PT_SYSTIME
  std::u16string text;  // PT_UNICODE
  std::vector<uint8_t> bytes;  // PT_BINARY
};
using PropertyRow = std::vector<Property>;

// The entry identifier of an object of the stores: a folder (an inbox, by its store's number),
// a message or a store, by its number.
enum class EntryKind : uint8_t { Store = 1, Inbox = 2, Message = 3 };
std::vector<uint8_t> MakeEntryId(EntryKind kind, uint32_t number);
// False for an identifier of another form or kind.
bool ReadEntryId(ULONG size, const ENTRYID* id, EntryKind kind, uint32_t* number);

// A table over the rows (taken as they are).
IMAPITable* NewTable(std::vector<PropertyRow> rows);

}  // namespace platform::mapi
