// The texts that name the program, its version and its maker: the about line (written to
// the log at start and shown at the bottom of the main list), the freeware notice and the
// disclaimer of the first-run notice and the About page.
#pragma once

inline constexpr const char16_t* kSettingsVersion = u"KeloSettings 1.0";
inline constexpr const char16_t* kSettingsMaker = u"Dovra";
inline constexpr const char16_t* kMakerWebAddress = u"www.dovra.net";

inline constexpr const char16_t* kFreewareCaption = u"FREEWARE LICENSE";
inline constexpr const char16_t* kFreewareNotice =
    u"Kelo, Pexo2, KeloSettings and KeloC are freeware by Dovra. You may use, copy and hand them on freely, "
    u"but you may not sell them or take money for them.";
inline constexpr const char16_t* kDisclaimerCaption = u"DISCLAIMER";
inline constexpr const char16_t* kDisclaimerNotice =
    u"This software is provided as it is, without warranty of any kind. Dovra is not liable for any damage or loss "
    u"of data that comes from using it. Use it at your own risk.";
