// FindMatchingContact and the contact items it gives: the device's store searched by phone
// number, e-mail address or file-as name, the contact's display name and its picture as a stream over a copy of the file.
#include <cstring>

#include "platform/kernel/com_object.h"
#include "platform/kernel/memory.h"
#include "platform/link/device_link.h"
#include "platform/pim/contacts.h"

namespace {

// Any kind not listed, an unknown one included, counts as another telephone number.
CEPROPID PropertyOfKind(const std::u16string& kind) {
  if (kind == u"email") return PIMPR_EMAIL1_ADDRESS;
  if (kind == u"fileas") return PIMPR_FILEAS;
  if (kind == u"mobile") return PIMPR_MOBILE_TELEPHONE_NUMBER;
  if (kind == u"work") return PIMPR_BUSINESS_TELEPHONE_NUMBER;
  if (kind == u"home") return PIMPR_HOME_TELEPHONE_NUMBER;
  return PIMPR_OTHER_TELEPHONE_NUMBER;
}

class Contact final : public platform::com::Object<IItem, IContact> {
 public:
  explicit Contact(wire::PimContactMatchAnswer found) : found_(std::move(found)) {}

  // IItem and IContact are separate bases of one object, so each id needs its own cast to give the
  // right pointer. Both share one reference count, which is raised for the caller.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IItem) {
      *object = static_cast<IItem*>(this);
    } else if (iid == IID_IContact) {
      *object = static_cast<IContact*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return Object::AddRef(); }
  ULONG Release() override { return Object::Release(); }

  HRESULT get_FileAs(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocString(found_.name.c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT OpenProperty(CEPROPID property, DWORD, IStream** stream) override {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    // The picture is the only property served, and a contact without one fails the same way as an
    // unknown property.
    if (property != PIMPR_PICTURE || found_.picture.empty()) return E_FAIL;
    // Each call copies the picture, so streams are independent of each other and of the contact.
    // LMEM_FIXED makes the handle a plain pointer that memcpy can write to.
    HLOCAL block = LocalAlloc(LMEM_FIXED, found_.picture.size());
    if (!block) return E_OUTOFMEMORY;
    std::memcpy(block, found_.picture.data(), found_.picture.size());
    HRESULT hr = CreateStreamOnHGlobal(block, TRUE, stream);
    // TRUE hands the block to the stream, which frees it on its last release. If no stream was
    // made, the block still belongs to this method.
    if (FAILED(hr)) LocalFree(block);
    return hr;
  }

 private:
  wire::PimContactMatchAnswer found_;
};

}  // namespace

HRESULT FindMatchingContact(IPOutlookApp* app, const WCHAR* text, DWORD kind, IItem** item, CEPROPID* matched) {
  if (!app || !text || !item) return E_POINTER;
  *item = nullptr;
  if (matched) *matched = 0;
  // Unknown bits are dropped: 0x9 searches by phone only, while 0x8 leaves nothing and fails
  // without asking the device.
  const DWORD kinds = kind & (FMCF_FINDPHONE | FMCF_FINDEMAIL | FMCF_FINDFILEAS);
  if (kinds == 0) return E_FAIL;
  wire::PimContactMatchAnswer answer;
  if (!platform::link::Call(wire::PimContactMatchRequest{text, kinds}, &answer) || !answer.found) return E_FAIL;
  // The kind must be read before the answer is moved into the contact on the next line.
  if (matched) *matched = PropertyOfKind(answer.kind);
  *item = new Contact(std::move(answer));
  return S_OK;
}
