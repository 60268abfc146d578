// GDI fonts: LOGFONTW and CreateFontIndirectW. A font object remembers the
// LOGFONT it was made from and the font file that its face resolves to through
// fontconfig ("Tahoma" resolves to the configured sans-serif, DejaVu Sans by
// default; base/text/font_files.h). Selecting, deleting and the DC's font slot are
// the generic object calls of gdi.h; drawing text with the font belongs to the text calls.
#pragma once

#include <memory>
#include <string>

#include "base/text/font_files.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/types.h"

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
static_assert(FW_SEMIBOLD == base::text::kWeightSemibold && FW_BOLD == base::text::kWeightBold);

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1

#define OUT_DEFAULT_PRECIS 0
#define OUT_RASTER_PRECIS 6

#define CLIP_DEFAULT_PRECIS 0

#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0

struct LOGFONTW {
  LONG lfHeight;  // negative: the character height; positive: the cell height; 0: a default size
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;  // FW_DONTCARE counts as FW_NORMAL
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;

// A font for the LOGFONT (the face name is read up to its terminator or LF_FACESIZE - 1
// units). NULL with ERROR_INVALID_PARAMETER for a null LOGFONT, with ERROR_FILE_NOT_FOUND
// when fontconfig finds no font file at all. Delete it with DeleteObject.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);

namespace platform::gdi {

using base::text::EffectiveFontWeight;
using base::text::FontFile;
using base::text::ResolveFontFile;

class Font final : public GdiObject {
 public:
  Font(const LOGFONTW& logFont, FontFile file) : GdiObject(ObjectKind::Font), logFont(logFont), file(std::move(file)) {}
  LOGFONTW logFont;  // as the caller gave it, the face name terminated
  FontFile file;
  LONG weight() const { return EffectiveFontWeight(logFont.lfWeight); }
  bool bold() const { return weight() >= FW_SEMIBOLD; }
};

// The font object of a handle; null for another kind of object or an unknown handle.
std::shared_ptr<Font> FindFont(HGDIOBJ handle);

}  // namespace platform::gdi
