// The skin folder given back after a theme load that stopped between its two moves (the
// phone lost power or the settings program was ended): the load moves the skin folder aside
// into its staging folder before it moves the staged skin in, so for that moment the install
// folder holds no skin folder and the lock screen could not start.
#pragma once

#include <string>

// The staging folder of the install folder a theme load unpacks into, and the base name under
// it that the old skin folder is moved to ("old", else "old2" ... when an earlier load left a
// file there that could not be deleted).
inline constexpr const char16_t* kSkinStagingName = u"theme.load";
inline constexpr const char16_t* kSkinAsideName = u"old";

// The old skin folder a load set aside under the staging folder, by its full path: the last
// of "old", "old2", ... that exists, since a load takes the first free one. Empty when none.
std::u16string SkinSetAside(const std::u16string& installFolder);
// With no skin folder in `installFolder` and an old skin set aside, that old skin moved back
// as the skin folder. True when it was moved back.
bool RestoreSkinFolder(const std::u16string& installFolder);
