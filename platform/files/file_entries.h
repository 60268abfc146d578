// The base library's file tree as the platform's file calls use it, under the platform's
// names: device paths, folder listings, attribute tables, entry information and the tree
// calls over an explicit root; and the FILETIME forms of the entries' times.
#pragma once

#include "base/files/attribute_table.h"
#include "base/files/directory_listing.h"
#include "base/files/entry_info.h"
#include "base/files/file_tree.h"
#include "platform/files/device_paths.h"
#include "platform/kernel/types.h"
#include "platform/text/utf.h"

namespace platform {

using base::AttrRecord;
using base::AttrTable;
using base::AttributeTablesKept;
using base::ComposeAttributes;
using base::CreateDirectoryIn;
using base::CreateFolderTreeIn;
using base::CreationMutex;
using base::DirEntry;
using base::DirListing;
using base::DropAttrRecord;
using base::EntryInfo;
using base::ErrorFromErrno;
using base::FileId;
using base::FileIdOf;
using base::FileTimeFromUnix;
using base::FileTimeNow;
using base::FindAttrRecord;
using base::FindEntriesIn;
using base::FindEntryNoCase;
using base::EntryPlace;
using base::FoundEntry;
using base::GetAttributesIn;
using base::IsAttributeTableHostName;
using base::IsAttributeTableName;
using base::IsValidDeviceName;
using base::JoinHostPath;
using base::kAttributeTableName;
using base::ListHostFolder;
using base::MatchesPattern;
using base::MoveAttrRecord;
using base::NoteMadeFile;
using base::ReadAttrTable;
using base::ReadEntryInfo;
using base::ReadEntryInfoAt;
using base::ReadOpenFileInfo;
using base::RemoveTreeIn;
using base::PlaceOf;
using base::ResolveExistingIn;
using base::SetAttributesIn;
using base::UnixFromFileTime;
using base::UpdateAttrRecord;

inline FILETIME ToFILETIME(uint64_t t) { return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}; }
inline uint64_t FromFILETIME(const FILETIME& t) {
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace platform
