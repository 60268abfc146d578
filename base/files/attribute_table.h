// The per-folder attribute table ".kelo-attrs": the attributes the host has no place for
// (hidden, system, archive) and creation times set by programs, by host name of the entry.
//
// The file is UTF-8 text: a first line "kelo-attrs 1", then lines
// "<attribute bits, hex> <creation FILETIME, hex, or -> <host name>", each setting the entry's
// record, or "- - <host name>", dropping it; a later line for an entry overrides earlier ones.
// A folder whose entries all have the default attributes has no table. Changes are made under
// an exclusive flock of the folder: one line added to the end (a last line without its
// newline is not read yet), or, when superseded lines outnumber the records, the whole table
// written to a temporary file and renamed over it. Unreadable lines are ignored. Each process
// keeps the tables it read and reads only what was added since, so that a folder's entries
// can be changed one after another in time linear in their number.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>


namespace base {

struct AttrRecord {
  uint32_t bits = 0;  // FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE as kept
  bool hasCreation = false;
  uint64_t creation = 0;  // a FILETIME as one number
};

using AttrTable = std::map<std::string, AttrRecord>;  // by the entry's host name

// The table of a host folder (empty when it has none or cannot be read).
AttrTable ReadAttrTable(const std::string& hostFolder);
// The record of one entry; false when it has none. `folderTable` false says the caller's
// lookup has just found the folder without a table: its file is then not looked at (the
// changes this process holds back still count).
bool FindAttrRecord(const std::string& hostFolder, const std::string& hostName, AttrRecord* out,
                    bool folderTable = true);
// Applies `change` to the entry's record (nullopt when it has none; set it to nullopt to drop
// the record) and writes the table back when it changed. Returns 0 or a Win32 error.
uint32_t UpdateAttrRecord(const std::string& hostFolder, const std::string& hostName,
                       const std::function<void(std::optional<AttrRecord>&)>& change);
// Carries the record of an entry that was moved or renamed to its new place (a record that was
// at the new place goes). Nothing to carry is no failure.
uint32_t MoveAttrRecord(const std::string& fromFolder, const std::string& fromName, const std::string& toFolder,
                     const std::string& toName);

// Holds this process's table changes back until the last hold is released (holds nest),
// then writes each folder's changes into its table in one go: a program that changes the
// records of many entries (an archive extracted, each file with its creation time) then
// pays one table write per folder, not a folder lock and a write per entry. While held, the
// process's own reads see its changes; other processes see them once they are written. A
// process that ends while holding writes them on its way out. Release returns 0 or the
// first Win32 error of the writes.
void HoldAttrTableWrites();
uint32_t ReleaseAttrTableWrites();

// Whether the tables are written at all. A program working on plain host folders (kelo-zip
// extracting on the host) switches them off: its folders get no side files, and the bits and
// creation times that only the tables can hold are not kept there.
void KeepAttributeTables(bool keep);
bool AttributeTablesKept();

}  // namespace base
