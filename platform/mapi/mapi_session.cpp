// The logon session, the stores, their inboxes and messages, reading the device's stores.
#include <cstring>

#include "platform/kernel/com_object.h"
#include "platform/link/device_link.h"
#include "platform/mapi/mapi_rows.h"

namespace platform::mapi {
namespace {

// Text and Binary fill Property by position (tag, number, time, text, bytes), so a change to the
// order of its fields must be followed here and in the rows built below.
Property Text(ULONG tag, const std::u16string& text) { return {tag, 0, 0, text, {}}; }
Property Binary(ULONG tag, std::vector<uint8_t> bytes) { return {tag, 0, 0, {}, std::move(bytes)}; }

// Shared by the QueryInterface of every class here: whatever interface is asked for, the caller's
// pointer is cleared and no reference is handed out.
HRESULT NoInterface(void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

// Holds just the message's number; its properties are read through the inbox's contents table
// instead.
class Message final : public com::Object<IMessage> {
 public:
  explicit Message(uint32_t id) : id_(id) {}
  HRESULT QueryInterface(REFIID, void** object) override { return NoInterface(object); }

  // Values are applied one by one, each with its own round trip to the device. A failure at the
  // second leaves the first stored, and `problems` stays null, so the result alone tells of it. A
  // count of zero succeeds without a call.
  HRESULT SetProps(ULONG count, LPSPropValue values, SPropProblemArray** problems) override {
    if (problems) *problems = nullptr;
    if (count != 0 && !values) return E_INVALIDARG;
    for (ULONG i = 0; i < count; ++i) {
      if (values[i].ulPropTag != PR_MESSAGE_FLAGS) return E_INVALIDARG;
      wire::MessageFlagsAnswer answer;
      // A lost device, a malformed answer and a refusal by the device all end in the same error.
      if (!link::Call(wire::MessageFlagsRequest{id_, values[i].Value.ul}, &answer) || !answer.ok)
        return MAPI_E_NOT_FOUND;
    }
    return S_OK;
  }

 private:
  uint32_t id_;
};

class Inbox final : public com::Object<IMAPIFolder> {
 public:
  // The number is that of the store, which also identifies its inbox.
  explicit Inbox(uint32_t store) : store_(store) {}
  HRESULT QueryInterface(REFIID, void** object) override { return NoInterface(object); }

  HRESULT GetContentsTable(ULONG, IMAPITable** table) override {
    if (!table) return E_INVALIDARG;
    *table = nullptr;
    wire::MessageInboxAnswer answer;
    // The whole inbox comes in one answer; later changes on the device don't reach the table made
    // from it.
    if (!link::Call(wire::MessageInboxRequest{store_}, &answer) || !answer.ok) return MAPI_E_NOT_FOUND;
    std::vector<PropertyRow> rows;
    for (const wire::StoredMessage& m : answer.messages) {
      // The entry identifier in each row is what a program passes back to OpenEntry or
      // MailDisplayMessage to reach the message.
      PropertyRow row{Text(PR_SENDER_NAME, m.sender), Text(PR_SUBJECT, m.subject),
                      Property{PR_MESSAGE_DELIVERY_TIME, 0, m.deliveryTime, {}, {}},
                      Property{PR_MESSAGE_FLAGS, m.flags, 0, {}, {}},
                      Binary(PR_ENTRYID, MakeEntryId(EntryKind::Message, m.id))};
      // Without an address the property is left out rather than stored empty, so the column comes
      // back as an error: tag 0x0C1F000A instead of 0x0C1F001F, with MAPI_E_NOT_FOUND.
      if (m.address) row.push_back(Text(PR_SENDER_EMAIL_ADDRESS, *m.address));
      rows.push_back(std::move(row));
    }
    *table = NewTable(std::move(rows));
    return S_OK;
  }

 private:
  uint32_t store_;
};

class Store final : public com::Object<IMsgStore> {
 public:
  explicit Store(uint32_t id) : id_(id) {}
  HRESULT QueryInterface(REFIID, void** object) override { return NoInterface(object); }

  // Answered without the device, as the identifier follows from the store's number. The message
  // class is ignored: every class has the same inbox.
  HRESULT GetReceiveFolder(const WCHAR*, ULONG, ULONG* size, LPENTRYID* entryId, LPWSTR* explicitClass) override {
    if (!size || !entryId) return E_INVALIDARG;
    if (explicitClass) *explicitClass = nullptr;
    std::vector<uint8_t> id = MakeEntryId(EntryKind::Inbox, id_);
    void* buffer = nullptr;
    // Size and pointer are written only after the allocation succeeds, so on failure the caller
    // has nothing to free.
    if (MAPIAllocateBuffer(static_cast<ULONG>(id.size()), &buffer) != S_OK) return MAPI_E_NOT_ENOUGH_MEMORY;
    std::memcpy(buffer, id.data(), id.size());
    *size = static_cast<ULONG>(id.size());
    *entryId = static_cast<LPENTRYID>(buffer);
    return S_OK;
  }

  // The kind within the identifier decides which object is made, and `objectType` tells the caller
  // what the IUnknown really is. It is written only on success.
  HRESULT OpenEntry(ULONG size, LPENTRYID entryId, const IID*, ULONG, ULONG* objectType, IUnknown** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    uint32_t number = 0;
    // The inbox must be this store's own: store 2 given the inbox of store 1 falls through both
    // checks to MAPI_E_INVALID_ENTRYID.
    if (ReadEntryId(size, entryId, EntryKind::Inbox, &number) && number == id_) {
      if (objectType) *objectType = MAPI_FOLDER;
      *object = new Inbox(number);
      return S_OK;
    }
    // No lookup on the device happens here; a number it doesn't know can fail only in a later call
    // such as SetProps.
    if (ReadEntryId(size, entryId, EntryKind::Message, &number)) {
      if (objectType) *objectType = MAPI_MESSAGE;
      *object = new Message(number);
      return S_OK;
    }
    return MAPI_E_INVALID_ENTRYID;
  }

 private:
  uint32_t id_;
};

class Session final : public com::Object<IMAPISession> {
 public:
  HRESULT QueryInterface(REFIID, void** object) override { return NoInterface(object); }

  // A device without stores gives an empty table and S_OK; E_FAIL means that no usable answer
  // came.
  HRESULT GetMsgStoresTable(ULONG, IMAPITable** table) override {
    if (!table) return E_INVALIDARG;
    *table = nullptr;
    wire::MessageStoresAnswer answer;
    if (!link::Call(wire::MessageStoresRequest{}, &answer)) return E_FAIL;
    std::vector<PropertyRow> rows;
    for (const wire::MessageStoreEntry& s : answer.stores)
      rows.push_back({Text(PR_DISPLAY_NAME, s.name), Binary(PR_ENTRYID, MakeEntryId(EntryKind::Store, s.id))});
    *table = NewTable(std::move(rows));
    return S_OK;
  }

  HRESULT OpenMsgStore(ULONG_PTR, ULONG size, LPENTRYID entryId, const IID*, ULONG, IMsgStore** store) override {
    if (!store) return E_INVALIDARG;
    *store = nullptr;
    uint32_t number = 0;
    // Only the identifier's form and kind are checked; the device first sees the number when the
    // inbox's contents are asked for.
    if (!ReadEntryId(size, entryId, EntryKind::Store, &number)) return MAPI_E_INVALID_ENTRYID;
    *store = new Store(number);
    return S_OK;
  }

  // The session holds no state, and stores or messages opened through it carry their own numbers,
  // so there is nothing to end.
  HRESULT Logoff(ULONG_PTR, ULONG, ULONG) override { return S_OK; }
};

}  // namespace
}  // namespace platform::mapi

// Profile and password are ignored and the device isn't contacted, so a logon succeeds even
// without one; GetMsgStoresTable is then the first to fail.
HRESULT MAPILogonEx(ULONG_PTR, LPWSTR, LPWSTR, ULONG, IMAPISession** session) {
  if (!session) return E_INVALIDARG;
  *session = new platform::mapi::Session();
  return S_OK;
}

// Needs no session, just a message's entry identifier; one of a store or an inbox is refused
// before the device is asked.
HRESULT MailDisplayMessage(ULONG size, LPENTRYID entryId) {
  uint32_t number = 0;
  if (!platform::mapi::ReadEntryId(size, entryId, platform::mapi::EntryKind::Message, &number)) return E_INVALIDARG;
  wire::MessageDisplayAnswer answer;
  if (!platform::link::Call(wire::MessageDisplayRequest{number}, &answer) || !answer.ok) return MAPI_E_NOT_FOUND;
  return S_OK;
}
