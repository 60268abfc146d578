// Contact pictures: the personal store searched for a contact (by phone number,
// e-mail address or file-as name) and its picture property decoded from the
// stream it opens. Without a store, a match or a picture the result is false,
// and the callers draw their own picture.
#include "library/image_loading.h"
#include "platform/files/files.h"
#include "platform/kernel/com.h"
#include "platform/kernel/modules.h"
#include "platform/pim/contacts.h"
#include "library/frame_recording.h"

namespace {

// The search and the decode; COM is started and ended around it for this call alone.
bool LoadPictureOfContact(Surface* surface, const Display* display, const WCHAR* text, uint32_t kind, int32_t boxW,
                          int32_t boxH, uint8_t longerSide) {
  if (!text) return false;
  HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(com)) return false;
  bool ok = false;
  void* created = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created)) &&
      created) {
    auto* app = static_cast<IPOutlookApp*>(created);
    if (SUCCEEDED(app->Logon(0))) {
      HMODULE store = LoadLibraryW(u"pimstore.dll");
      auto find = store ? reinterpret_cast<FindMatchingContactProc>(GetProcAddressW(store, MAKEINTRESOURCEW(10)))
                        : nullptr;
      IItem* item = nullptr;
      CEPROPID matched = 0;
      if (find && SUCCEEDED(find(app, text, kind, &item, &matched)) && item) {
        IStream* stream = nullptr;
        uint32_t size = 0;
        if (SUCCEEDED(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, &stream)) && stream &&
            SUCCEEDED(GetStreamSize(stream, &size)) && size > 0)
          ok = SUCCEEDED(DecodeStreamImage(surface, display, stream, &boxW, &boxH, longerSide));
        if (stream) stream->Release();
        item->Release();
      }
      if (store) FreeLibrary(store);
      app->Logoff();
    }
    app->Release();
  }
  CoUninitialize();
  if (!ok) surface->width = surface->height = 0;
  return ok;
}

}  // namespace

bool LoadContactPicture(Surface* surface, const Display* display, int32_t sizeMode, const WCHAR* number,
                        int32_t size) {
  NoteSurfaceWrite(surface);
  int32_t boxW, boxH;
  if (sizeMode == 2) {
    boxW = boxH = size;
  } else {
    uint8_t code = QueryDisplayOrientation();
    bool turned = code == 1 || code == 4;
    int32_t w = display->screenWidth, h = display->screenHeight;
    if (sizeMode == 3) {
      w /= 2;
      h /= 2;
    }
    boxW = turned ? h : w;
    boxH = turned ? w : h;
  }
  return LoadPictureOfContact(surface, display, number, CONTACT_BY_PHONE, boxW, boxH, 0);
}

bool LoadContactPictureSized(Surface* surface, const Display* display, const WCHAR* text, int32_t size,
                             uint32_t kind) {
  NoteSurfaceWrite(surface);
  return LoadPictureOfContact(surface, display, text, kind, size, size, 1);
}
