// GIF frames side by side with their delays, picture streams, pictures decoded
// from streams, and contact pictures from the personal store (none on the
// device yet, and a stand-in store registered by the test).
#include <gtest/gtest.h>

#include <map>

#include "platform/imaging/limits.h"
#include "platform/kernel/com.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/modules.h"
#include "platform/pim/contacts.h"
#include "tests/library/image_fixtures.h"

using namespace image_fixtures;
using namespace picture_files;

namespace {

// Three 100 x 80 frames, each one flat colour over the whole screen, delays 10, 25, 40.
Bytes ThreeFrames() {
  // Frame k is filled with palette index k, so it shows the k-th colour passed to MakeGif. The
  // delay is 10 + 15 * k, giving 10, 25 and 40, all different so that a mixed-up frame order
  // shows.
  std::vector<GifFrame> frames(3);
  for (int k = 0; k < 3; ++k)
    frames[k] = GifFrame{0, 0, 100, 80, std::vector<uint8_t>(8000, uint8_t(k)), 10 + 15 * k, 1, -1, false};
  return MakeGif(100, 80, {0xFF0000, 0x00FF00, 0x0000FF}, frames);
}

}  // namespace

TEST(GifFrames, AllFramesSideBySideWithDelays) {
  Phone phone;
  const std::u16string name = phone.Put("anim.gif", ThreeFrames());
  // The pending count is a setting shared by the whole process, so its old value is saved here and
  // put back right after the load. Otherwise later tests would inherit the delay.
  uint64_t pending = platform::imaging::DecodePendingCount();
  platform::imaging::SetDecodePendingCount(3);  // the decoder asks to be called again first
  TestSurface t;
  int32_t count = 0;
  ASSERT_TRUE(LoadGifFrames(&t.s, &phone.d, name.c_str(), 0, &count));
  platform::imaging::SetDecodePendingCount(static_cast<uint32_t>(pending));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(t.s.width, 300);
  EXPECT_EQ(t.s.height, 80);
  EXPECT_EQ(t.s.alphaBytes, 0u);
  const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int k = 0; k < 3; ++k) {
    // The frames sit in one 300-pixel-wide row, so frame k starts at column k * 100. The first
    // check reads its top left pixel, the second its bottom right: for k = 2 that is 79 * 300 +
    // 299 = 23999, the last of the 24000 pixels.
    EXPECT_EQ(t.s.pixels[k * 100], phone.Pack(colours[k])) << k;
    EXPECT_EQ(t.s.pixels[79 * 300 + k * 100 + 99], phone.Pack(colours[k])) << k;
  }
  // Frame numbers count from 1 here, as in the single-frame load below; 0 as the frame number of a
  // load means all frames.
  EXPECT_EQ(GetGifFrameDelay(&t.s, 1), 10);
  EXPECT_EQ(GetGifFrameDelay(&t.s, 2), 25);
  EXPECT_EQ(GetGifFrameDelay(&t.s, 3), 40);
}

TEST(GifFrames, OneFrameByItsNumber) {
  Phone phone;
  const std::u16string name = phone.Put("anim.gif", ThreeFrames());
  // A number beyond the last frame falls back to the first: 9 of 3 gives red. The count reports
  // the frames in the file, not the one frame loaded.
  struct Case {
    int first;
    uint32_t colour;
  } cases[] = {{1, 0xFFFF0000u}, {2, 0xFF00FF00u}, {3, 0xFF0000FFu}, {9, 0xFFFF0000u}};
  for (const Case& c : cases) {
    TestSurface t;
    int32_t count = 0;
    ASSERT_TRUE(LoadGifFrames(&t.s, &phone.d, name.c_str(), c.first, &count)) << c.first;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(t.s.width, 100) << c.first;
    EXPECT_EQ(t.s.pixels[0], phone.Pack(c.colour)) << c.first;
    EXPECT_EQ(GetGifFrameDelay(&t.s, 2), 25);  // the delays of the whole picture
  }
}

TEST(GifFrames, OtherPicturesAndStillGifs) {
  Phone phone;
  const std::u16string jpg = phone.Put("still.jpg", MakeJpeg(JpegSpec{30, 20}, [](int, int) { return 0xFF808080u; }));
  TestSurface t;
  int32_t count = 0;
  ASSERT_TRUE(LoadGifFrames(&t.s, &phone.d, jpg.c_str(), 0, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(t.s.width, 30);
  EXPECT_EQ(t.s.frameDelays, nullptr);
  // A GIF of one frame without a graphic control block has no delays and still loads.
  std::vector<GifFrame> one(1);
  // The four indices are the 2 x 2 pixels row by row, so pixel 1 has index 1, which is white in
  // the two-colour palette.
  one[0] = GifFrame{0, 0, 2, 2, {0, 1, 1, 0}, -1, 0, -1, false};
  const std::u16string still = phone.Put("still.gif", MakeGif(2, 2, {0x000000, 0xFFFFFF}, one));
  ASSERT_TRUE(LoadGifFrames(&t.s, &phone.d, still.c_str(), 0, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(t.s.width, 2);
  EXPECT_EQ(t.s.frameDelays, nullptr);
  EXPECT_EQ(GetGifFrameDelay(&t.s, 1), 0);
  EXPECT_EQ(t.s.pixels[1], phone.Pack(0xFFFFFFFFu));
  // Missing and damaged files fail with an empty surface.
  const std::u16string cut = phone.Put("cut.gif", ThreeFrames().substr(0, 300));
  // Each failing name follows a successful load, so the zero width shows that the failure cleared
  // the old picture and not that the surface was empty all along.
  for (const WCHAR* name : {u"\\none.gif", cut.c_str(), static_cast<const WCHAR*>(nullptr)}) {
    ASSERT_TRUE(LoadGifFrames(&t.s, &phone.d, jpg.c_str(), 0, &count));
    EXPECT_FALSE(LoadGifFrames(&t.s, &phone.d, name, 0, &count));
    EXPECT_EQ(t.s.width, 0);
    EXPECT_EQ(t.s.frameDelays, nullptr);
  }
}

TEST(PictureStreams, ReadFileToStreamAndItsSize) {
  Phone phone;
  const std::u16string name = phone.Put("data.bin", "0123456789");
  IStream* stream = nullptr;
  ASSERT_EQ(ReadFileToStream(name.c_str(), &stream), S_OK);
  ASSERT_NE(stream, nullptr);
  uint32_t size = 0;
  ASSERT_EQ(GetStreamSize(stream, &size), S_OK);
  EXPECT_EQ(size, 10u);
  char buffer[16] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(buffer, 16, &read), S_OK);  // back at the start after the size
  EXPECT_EQ(std::string(buffer, read), "0123456789");
  HGLOBAL block = nullptr;
  // The block must be fetched while the stream still exists. Releasing the stream leaves the block
  // allocated, so the caller has to free it.
  ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  stream->Release();
  EXPECT_EQ(LocalSize(block), 10u);  // the block outlives the stream
  LocalFree(block);
  // A file that cannot be opened: 0 and no stream.
  EXPECT_EQ(ReadFileToStream(u"\\missing.bin", &stream), 0);
  // The variable still held the released stream's pointer, so this shows that the call itself
  // resets it on failure.
  EXPECT_EQ(stream, nullptr);
  // An empty file cannot be mapped: a negative result.
  const std::u16string empty = phone.Put("empty.bin", "");
  // Callers can tell three outcomes apart: 0 with a stream is success, 0 without one means the
  // file did not open, and a negative value is a later failure.
  EXPECT_LT(ReadFileToStream(empty.c_str(), &stream), 0);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(GetStreamSize(nullptr, &size), E_FAIL);
}

TEST(PictureStreams, DecodeStreamImage) {
  Phone phone;
  auto rule = [](int x, int y) { return Gradient(x, y, 40, 20); };
  const std::u16string name = phone.Put("pic.png", MakePng(PngSpec{40, 20}, rule));
  IStream* stream = nullptr;
  ASSERT_EQ(ReadFileToStream(name.c_str(), &stream), S_OK);
  TestSurface t;
  // The box is passed by pointer. Fitting 40 x 20 into 20 x 20 is limited by the width, which
  // gives 20 x 10.
  int32_t boxW = 20, boxH = 20;
  ASSERT_EQ(DecodeStreamImage(&t.s, &phone.d, stream, &boxW, &boxH, 0), S_OK);  // fitted
  EXPECT_EQ(t.s.width, 20);
  EXPECT_EQ(t.s.height, 10);
  LARGE_INTEGER zero{};
  // Decoding reads from the stream's current position, so it is rewound for the second decode to
  // start at the first byte of the PNG.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(DecodeStreamImage(&t.s, &phone.d, stream, &boxW, &boxH, 1), S_OK);  // shorter side to 20
  EXPECT_EQ(t.s.width, 40);
  EXPECT_EQ(t.s.height, 20);
  EXPECT_EQ(t.s.pixels[0], phone.Pack(rule(0, 0)));
  // A missing stream or box pointer returns 0, the same number as S_OK, so the result alone does
  // not show that nothing was decoded.
  EXPECT_EQ(DecodeStreamImage(&t.s, &phone.d, nullptr, &boxW, &boxH, 0), 0);
  EXPECT_EQ(DecodeStreamImage(&t.s, &phone.d, stream, nullptr, &boxH, 0), 0);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  stream->Release();
  LocalFree(block);
  // A damaged picture fails, whatever its header said, and leaves no size.
  Bytes damaged = MakePng(PngSpec{40, 20}, rule);
  damaged.resize(damaged.size() / 2);
  const std::u16string bad = phone.Put("bad.png", damaged);
  ASSERT_EQ(ReadFileToStream(bad.c_str(), &stream), S_OK);
  EXPECT_TRUE(FAILED(DecodeStreamImage(&t.s, &phone.d, stream, &boxW, &boxH, 0)));
  EXPECT_EQ(t.s.width, 0);
  GetHGlobalFromStream(stream, &block);
  stream->Release();
  LocalFree(block);
}

// ---- contact pictures ----

namespace {

// A stand-in for the personal store: one application, contacts by text with optional pictures.
struct StandInStore {
  // The creator callbacks and Find are plain functions without captures, so they reach the live
  // store through this one pointer. Only one store can therefore be active at a time.
  static StandInStore*& Current() {
    static StandInStore* s = nullptr;
    return s;
  }
  // The application is a member of the store, so the reference counts are fixed numbers and
  // Release never deletes it. The two counters let a test check that logons and logoffs match.
  struct App final : IPOutlookApp {
    int logons = 0, logoffs = 0;
    HRESULT QueryInterface(REFIID iid, void** o) override {
      *o = this;
      return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT Logon(LONG) override { return ++logons, S_OK; }
    HRESULT Logoff() override { return ++logoffs, S_OK; }
  } app;
  struct Item final : IItem {
    Bytes picture;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Each call hands out a fresh copy of the picture. TRUE makes the stream own the block and
    // free it on its last release, so callers free nothing. An empty picture counts as a missing
    // property.
    HRESULT OpenProperty(CEPROPID property, DWORD, IStream** stream) override {
      if (property != PIMPR_PICTURE || picture.empty()) return E_FAIL;
      HLOCAL block = LocalAlloc(LMEM_MOVEABLE, picture.size());
      std::memcpy(block, picture.data(), picture.size());
      return CreateStreamOnHGlobal(block, TRUE, stream);
    }
  };
  // Find hands out pointers to these items. Map nodes do not move when others are added, so the
  // pointers stay valid until the entry is erased or the store goes.
  std::map<std::u16string, Item> contacts;
  std::vector<DWORD> kinds;

  // Registers the class creator, the module and its export, so the code under test finds the store
  // through its usual lookups. The object has to live as long as the loads that use it.
  StandInStore() {
    Current() = this;
    platform::com::RegisterClassCreator(CLSID_Application, [](REFIID, void** o) -> HRESULT {
      *o = &Current()->app;
      return S_OK;
    });
    platform::modules::RegisterModule(u"pimstore.dll", [] { return true; });
    platform::modules::RegisterOrdinal(u"pimstore.dll", 10, platform::modules::AsExport(&Find));
  }
  // Makes the class and the module unavailable again, so other tests see a device without a store.
  // The creator that dereferences Current() is replaced before the pointer is cleared.
  ~StandInStore() {
    platform::com::RegisterClassCreator(CLSID_Application, [](REFIID, void** o) -> HRESULT {
      *o = nullptr;
      return REGDB_E_CLASSNOTREG;
    });
    platform::modules::RegisterModule(u"pimstore.dll", [] { return false; });
    Current() = nullptr;
  }
  static HRESULT Find(IPOutlookApp*, const WCHAR* text, DWORD kind, IItem** item, CEPROPID* matched) {
    StandInStore* s = Current();
    // The kind is noted before the lookup, so searches that find nothing are recorded too.
    s->kinds.push_back(kind);
    auto it = s->contacts.find(text);
    if (it == s->contacts.end()) return E_FAIL;
    *item = &it->second;
    *matched = 0;
    return S_OK;
  }
};

}  // namespace

TEST(ContactPictures, WithoutAStoreNothingIsFound) {
  Phone phone;
  TestSurface t;
  // Starts from a 5 x 5 surface so that the zero widths below prove that a failed load empties it.
  ASSERT_TRUE(CreateFilledSurface(&t.s, &phone.d, 5, 5, 0, 0, 0));
  EXPECT_FALSE(LoadContactPicture(&t.s, &phone.d, 2, u"+15550100", 64));
  EXPECT_EQ(t.s.width, 0);
  EXPECT_FALSE(LoadContactPictureSized(&t.s, &phone.d, u"someone@example.org", 48, CONTACT_BY_EMAIL));
  EXPECT_EQ(t.s.width, 0);
}

TEST(ContactPictures, FromTheStoreInTheBoxOfTheSizeMode) {
  Phone phone;  // 240 x 320
  StandInStore store;
  auto rule = [](int x, int y) { return Gradient(x, y, 200, 100); };
  store.contacts[u"+15550100"].picture = MakeJpeg(JpegSpec{200, 100}, rule);
  store.contacts[u"Doe, Jane"].picture = MakePng(PngSpec{200, 100}, rule);
  // Indexing alone inserts the item with an empty picture: Find succeeds, and it is OpenProperty
  // that then fails.
  store.contacts[u"nobody@example.org"];  // a contact without a picture
  struct Case {
    int sizeMode, size, wantW, wantH;
  } cases[] = {{2, 64, 64, 32}, {3, 0, 120, 60}, {1, 0, 240, 120}};
  for (const Case& c : cases) {
    TestSurface t;
    ASSERT_TRUE(LoadContactPicture(&t.s, &phone.d, c.sizeMode, u"+15550100", c.size)) << c.sizeMode;
    EXPECT_EQ(t.s.width, c.wantW) << c.sizeMode;
    EXPECT_EQ(t.s.height, c.wantH) << c.sizeMode;
  }
  EXPECT_EQ(store.kinds.back(), CONTACT_BY_PHONE);
  TestSurface t;
  ASSERT_TRUE(LoadContactPictureSized(&t.s, &phone.d, u"Doe, Jane", 50, CONTACT_BY_FILE_AS));
  EXPECT_EQ(store.kinds.back(), CONTACT_BY_FILE_AS);
  EXPECT_EQ(t.s.width, 100);  // the shorter side becomes 50, to be cropped square by the panels
  EXPECT_EQ(t.s.height, 50);
  EXPECT_FALSE(LoadContactPictureSized(&t.s, &phone.d, u"nobody@example.org", 50, CONTACT_BY_EMAIL));
  EXPECT_EQ(t.s.width, 0);
  EXPECT_FALSE(LoadContactPictureSized(&t.s, &phone.d, u"unknown", 50, CONTACT_BY_EMAIL));
  // Checked after two failed lookups, so the pairing covers the paths where no contact or no
  // picture was found.
  EXPECT_EQ(store.app.logons, store.app.logoffs);  // every logon is paired
  // A damaged picture in the store is no picture.
  store.contacts[u"broken"].picture = "\x89PNG\r\n\x1A\n....";
  // The bytes start with a valid PNG signature but no real chunk follows, so the failure comes
  // from decoding and not from the lookup.
  EXPECT_FALSE(LoadContactPictureSized(&t.s, &phone.d, u"broken", 50, CONTACT_BY_FILE_AS));
}
