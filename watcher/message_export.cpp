// MapiRunAction and the three operations on a store's newest unread message.
#include "watcher/message_export.h"

#include "platform/kernel/errors.h"
#include "platform/mapi/mapi.h"
#include "platform/registry/registry.h"

namespace {

constexpr size_t kMaxTextUnits = 254;

SizedSPropTagArray(5, kExportColumns) = {
    5, {PR_SENDER_NAME, PR_SUBJECT, PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS, PR_SENDER_EMAIL_ADDRESS}};
SizedSPropTagArray(2, kEntryColumns) = {2, {PR_MESSAGE_FLAGS, PR_ENTRYID}};
SizedSPropTagArray(2, kStoreColumns) = {2, {PR_DISPLAY_NAME, PR_ENTRYID}};

bool SameText(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

bool IsUnread(const SPropValue& flags) {
  return flags.ulPropTag == PR_MESSAGE_FLAGS && (flags.Value.ul & MSGFLAG_READ) == 0;
}

// The inbox's contents table, sorted newest first, with the columns set; null on any failure.
IMAPITable* OpenInbox(IMsgStore* store, LPSPropTagArray columns, HRESULT* result) {
  ULONG size = 0;
  LPENTRYID entry = nullptr;
  IUnknown* object = nullptr;
  IMAPITable* table = nullptr;
  HRESULT hr = store->GetReceiveFolder(nullptr, MAPI_UNICODE, &size, &entry, nullptr);
  if (SUCCEEDED(hr)) hr = store->OpenEntry(size, entry, nullptr, 0, nullptr, &object);
  if (SUCCEEDED(hr)) hr = static_cast<IMAPIFolder*>(object)->GetContentsTable(MAPI_UNICODE, &table);
  if (SUCCEEDED(hr)) {
    SSortOrderSet order = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
    hr = table->SortTable(&order, 0);
  }
  if (SUCCEEDED(hr)) hr = table->SetColumns(columns, 0);
  if (FAILED(hr) && table) {
    table->Release();
    table = nullptr;
  }
  if (object) object->Release();
  MAPIFreeBuffer(entry);
  *result = hr;
  return table;
}

// The next row of the table (one at a time); null at the end or on a failure.
LPSRowSet NextRow(IMAPITable* table) {
  LPSRowSet rows = nullptr;
  if (FAILED(table->QueryRows(1, 0, &rows)) || !rows) return nullptr;
  if (rows->cRows == 0) {
    FreeProws(rows);
    return nullptr;
  }
  return rows;
}

// The value's text cut to 254 units, or empty when the column carries another tag.
void CutText(const SPropValue& v, ULONG tag, WCHAR (&out)[kMaxTextUnits + 1]) {
  out[0] = 0;
  if (v.ulPropTag != tag || !v.Value.lpszW) return;
  size_t n = 0;
  for (; n < kMaxTextUnits && v.Value.lpszW[n]; ++n) out[n] = v.Value.lpszW[n];
  out[n] = 0;
}

void SetText(HKEY key, const WCHAR* name, const WCHAR* text) {
  DWORD units = 0;
  while (text[units]) ++units;
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (units + 1) * sizeof(WCHAR));
}

void WritePreview(const WCHAR* keyPath, const WCHAR* storeName, const SPropValue* row, bool emailKey) {
  WCHAR sender[kMaxTextUnits + 1], subject[kMaxTextUnits + 1];
  CutText(row[0], PR_SENDER_NAME, sender);
  CutText(row[1], PR_SUBJECT, subject);
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS)
    return;
  if (emailKey) SetText(key, u"Account", storeName);
  SetText(key, u"Sender", sender);
  SetText(key, u"Subject", subject);
  RegSetValueExW(key, u"Time", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&row[2].Value.ft), sizeof(FILETIME));
  if (emailKey && row[4].ulPropTag == PR_SENDER_EMAIL_ADDRESS) {
    WCHAR address[kMaxTextUnits + 1];
    CutText(row[4], PR_SENDER_EMAIL_ADDRESS, address);
    SetText(key, u"Email", address);
  }
  RegFlushKey(key);
  RegCloseKey(key);
}

// Runs `use` on the flags and entry identifier of the newest unread message; its result.
template <typename Use>
HRESULT OnNewestUnread(IMsgStore* store, Use use) {
  HRESULT hr = S_OK;
  IMAPITable* table = OpenInbox(store, reinterpret_cast<LPSPropTagArray>(&kEntryColumns), &hr);
  if (!table) return hr;
  while (LPSRowSet rows = NextRow(table)) {
    const SPropValue* v = rows->aRow[0].lpProps;
    const bool found = IsUnread(v[0]) && v[1].ulPropTag == PR_ENTRYID;
    if (found) hr = use(v[0].Value.ul, v[1].Value.bin.cb, reinterpret_cast<LPENTRYID>(v[1].Value.bin.lpb));
    FreeProws(rows);
    if (found) break;
  }
  table->Release();
  return hr;
}

}  // namespace

HRESULT MapiRunAction(const WCHAR* storeName, int action) {
  IMAPISession* session = nullptr;
  HRESULT hr = MAPILogonEx(0, nullptr, nullptr, 0, &session);
  if (SUCCEEDED(hr) && session) {
    RunOnNamedStore(session, storeName, action);
    session->Logoff(0, 0, 0);
    session->Release();
  }
  return hr;
}

void RunOnMessageOfType(WPARAM type, int action) {
  WCHAR name[MAX_PATH] = {};
  if (type == 2) name[0] = u'S', name[1] = u'M', name[2] = u'S';
  else if (type == 3) name[0] = u'M', name[1] = u'M', name[2] = u'S';
  else if (type == 4) RegistryGetString(HKEY_CURRENT_USER, kMessagePreviewKey, u"Account", name, MAX_PATH);
  MapiRunAction(name, action);
}

void RunOnNamedStore(IMAPISession* session, const WCHAR* storeName, int action) {
  IMAPITable* stores = nullptr;
  if (FAILED(session->GetMsgStoresTable(0, &stores)) || !stores) return;
  if (SUCCEEDED(stores->SetColumns(reinterpret_cast<LPSPropTagArray>(&kStoreColumns), 0))) {
    while (LPSRowSet rows = NextRow(stores)) {
      const SPropValue* v = rows->aRow[0].lpProps;
      bool stop = false;
      if (v[0].ulPropTag == PR_DISPLAY_NAME && v[1].ulPropTag == PR_ENTRYID && SameText(v[0].Value.lpszW, storeName)) {
        IMsgStore* store = nullptr;
        if (FAILED(session->OpenMsgStore(0, v[1].Value.bin.cb, reinterpret_cast<LPENTRYID>(v[1].Value.bin.lpb),
                                         nullptr, 0, &store)) ||
            !store) {
          stop = true;
        } else {
          if (action == kExportNewest) ExportNewestMessage(store, storeName);
          else if (action == kDisplayNewest) DisplayNewestUnread(store);
          else if (action == kMarkNewestRead) MarkNewestRead(store);
          store->Release();
        }
      }
      FreeProws(rows);
      if (stop) break;
    }
  }
  stores->Release();
}

void ExportNewestMessage(IMsgStore* store, const WCHAR* storeName) {
  HRESULT hr = S_OK;
  IMAPITable* table = OpenInbox(store, reinterpret_cast<LPSPropTagArray>(&kExportColumns), &hr);
  if (!table) return;
  const bool sms = SameText(storeName, u"SMS"), mms = SameText(storeName, u"MMS");
  const WCHAR* keyPath = sms ? kSmsPreviewKey : mms ? kMmsPreviewKey : kMessagePreviewKey;
  RegDeleteKeyW(HKEY_CURRENT_USER, keyPath);
  while (LPSRowSet rows = NextRow(table)) {
    const SPropValue* v = rows->aRow[0].lpProps;
    const bool found = IsUnread(v[3]) && v[2].ulPropTag == PR_MESSAGE_DELIVERY_TIME;
    if (found) WritePreview(keyPath, storeName, v, !sms && !mms);
    FreeProws(rows);
    if (found) break;
  }
  table->Release();
}

HRESULT DisplayNewestUnread(IMsgStore* store) {
  return OnNewestUnread(store, [](ULONG, ULONG size, LPENTRYID entry) { return MailDisplayMessage(size, entry); });
}

HRESULT MarkNewestRead(IMsgStore* store) {
  return OnNewestUnread(store, [store](ULONG flags, ULONG size, LPENTRYID entry) {
    void* buffer = nullptr;
    HRESULT hr = MAPIAllocateBuffer(sizeof(SPropValue), &buffer);
    if (FAILED(hr)) return hr;
    auto* value = static_cast<SPropValue*>(buffer);
    value->ulPropTag = PR_MESSAGE_FLAGS;
    value->Value.ul = flags | MSGFLAG_READ;  // the message's other flags (an attachment) kept
    IUnknown* object = nullptr;
    hr = store->OpenEntry(size, entry, nullptr, 0, nullptr, &object);
    if (SUCCEEDED(hr) && object) {
      hr = static_cast<IMessage*>(object)->SetProps(1, value, nullptr);
      object->Release();
    }
    MAPIFreeBuffer(buffer);
    return hr;
  });
}
