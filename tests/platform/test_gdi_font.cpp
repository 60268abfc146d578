// Font objects: the LOGFONT kept, the face resolved through fontconfig, the weight
// classes, selection into a DC and deletion.
#include "platform/gdi/fonts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/text/wide_strings.h"

namespace {

using platform::gdi::FindFont;
using platform::gdi::Font;
using platform::gdi::FontFile;

LOGFONTW Tahoma(LONG height, LONG weight) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfCharSet = DEFAULT_CHARSET;
  f.lfOutPrecision = OUT_RASTER_PRECIS;
  wcscpy(f.lfFaceName, u"Tahoma");
  return f;
}

bool HostFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(GdiFont, KeepsTheLogFontAndResolvesTheFace) {
  LOGFONTW asked = Tahoma(-18, FW_NORMAL);
  asked.lfItalic = 0;
  asked.lfQuality = NONANTIALIASED_QUALITY;
  HFONT font = CreateFontIndirectW(&asked);
  ASSERT_NE(font, nullptr);
  std::shared_ptr<Font> object = FindFont(font);
  ASSERT_TRUE(object);
  EXPECT_EQ(std::memcmp(&object->logFont, &asked, sizeof asked), 0);
  EXPECT_TRUE(HostFileExists(object->file.path)) << object->file.path;
  EXPECT_FALSE(object->bold());
  // "Tahoma" stands for the configured sans-serif, whatever fontconfig would give for the name.
  FontFile sans;
  ASSERT_TRUE(platform::gdi::ResolveFontFile(u"", FW_NORMAL, false, &sans));
  EXPECT_EQ(object->file.path, sans.path);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(FindFont(font));
}

TEST(GdiFont, WeightsFromSemiboldUpAreBold) {
  struct Case {
    LONG weight;
    LONG effective;
    bool bold;
  };
  const Case cases[] = {{FW_DONTCARE, FW_NORMAL, false}, {FW_THIN, FW_LIGHT, false}, {FW_LIGHT, FW_LIGHT, false},
                        {FW_NORMAL, FW_NORMAL, false},    {FW_MEDIUM, FW_MEDIUM, false}, {599, 599, false},
                        {FW_SEMIBOLD, FW_SEMIBOLD, true}, {FW_BOLD, FW_BOLD, true},     {FW_HEAVY, FW_BOLD, true},
                        {-5, FW_LIGHT, false}};
  for (const Case& c : cases) {
    LOGFONTW f = Tahoma(-12, c.weight);
    HFONT font = CreateFontIndirectW(&f);
    ASSERT_NE(font, nullptr) << c.weight;
    std::shared_ptr<Font> object = FindFont(font);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->weight(), c.effective) << c.weight;
    EXPECT_EQ(object->bold(), c.bold) << c.weight;
    EXPECT_EQ(object->logFont.lfWeight, c.weight);  // kept as given
    DeleteObject(font);
  }
  // The bold face is a file of its own where the machine has one; it always resolves.
  FontFile regular, bold;
  ASSERT_TRUE(platform::gdi::ResolveFontFile(u"Tahoma", FW_NORMAL, false, &regular));
  ASSERT_TRUE(platform::gdi::ResolveFontFile(u"TAHOMA", FW_BOLD, false, &bold));
  EXPECT_TRUE(HostFileExists(bold.path));
}

TEST(GdiFont, FaceNamesAreCutAndTerminated) {
  LOGFONTW f{};
  for (WCHAR& c : f.lfFaceName) c = u'x';  // no terminator at all
  HFONT font = CreateFontIndirectW(&f);
  ASSERT_NE(font, nullptr);
  std::shared_ptr<Font> object = FindFont(font);
  ASSERT_TRUE(object);
  EXPECT_EQ(wcslen(object->logFont.lfFaceName), static_cast<size_t>(LF_FACESIZE - 1));
  EXPECT_FALSE(object->file.path.empty());  // an unknown face falls back to a font of the machine
  DeleteObject(font);
}

TEST(GdiFont, NullLogFontFails) {
  SetLastError(0);
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(GdiFont, SelectsIntoADcAndLivesWhileSelected) {
  LOGFONTW f = Tahoma(-20, FW_BOLD);
  HFONT font = CreateFontIndirectW(&f);
  ASSERT_NE(font, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(SelectObject(dc, font), nullptr);  // no font was selected before
  HFONT other = CreateFontIndirectW(&f);
  EXPECT_EQ(SelectObject(dc, other), font);
  EXPECT_EQ(SelectObject(dc, font), other);
  EXPECT_TRUE(DeleteObject(other));
  EXPECT_TRUE(DeleteObject(font));  // the handle goes; the DC still holds the object
  EXPECT_FALSE(FindFont(font));
  EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
