// The newest unread message of a message store, for Kelo: exported as a preview record,
// shown by the messaging program, or marked read. Each call logs on to the stores, works
// and logs off; everything runs on the watcher's window thread.
//
// The preview records are HKCU keys, deleted before each export and written only while the
// store has an unread message: `Software\Dovra\Kelo\SMS` (store "SMS"), `...\MMS` (store
// "MMS") and `...\Message` (any other store: an e-mail account), with "Sender", "Subject"
// and "Time" (a UTC FILETIME), the Message key also "Account" first and "Email" last.
// A message is unread while its read flag is clear, whatever its other flags.
#pragma once

#include "platform/kernel/types.h"

inline constexpr int kExportNewest = 0;
inline constexpr int kDisplayNewest = 1;
inline constexpr int kMarkNewestRead = 2;

inline constexpr const WCHAR* kSmsPreviewKey = u"Software\\Dovra\\Kelo\\SMS";
inline constexpr const WCHAR* kMmsPreviewKey = u"Software\\Dovra\\Kelo\\MMS";
inline constexpr const WCHAR* kMessagePreviewKey = u"Software\\Dovra\\Kelo\\Message";

struct IMAPISession;
struct IMsgStore;

// Logs on, runs the action on every store of that display name (exact comparison), logs
// off; the logon's result.
HRESULT MapiRunAction(const WCHAR* storeName, int action);
// WM_OpenMessage (action 1) and WM_MarkReadMessage (action 2): the store by the type, 2 "SMS",
// 3 "MMS", 4 the account of the e-mail preview record ("Account"), any other type none.
void RunOnMessageOfType(WPARAM type, int action);
void RunOnNamedStore(IMAPISession* session, const WCHAR* storeName, int action);
void ExportNewestMessage(IMsgStore* store, const WCHAR* storeName);
HRESULT DisplayNewestUnread(IMsgStore* store);
HRESULT MarkNewestRead(IMsgStore* store);
