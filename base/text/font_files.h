// The font files that text is drawn from: a face name ("Tahoma" stands for the configured
// sans-serif, DejaVu Sans by default), a weight and a slant resolved through fontconfig.
#pragma once

#include <cstdint>
#include <string>

namespace base::text {

// The weights of the system's fonts (the LOGFONT weight scale).
constexpr int32_t kWeightDontCare = 0;
constexpr int32_t kWeightLight = 300;
constexpr int32_t kWeightNormal = 400;
constexpr int32_t kWeightSemibold = 600;
constexpr int32_t kWeightBold = 700;

// The weight a font is drawn with: "don't care" is normal, the rest is kept within light to
// bold (the range the system uses); bold from semibold up.
int32_t EffectiveFontWeight(int32_t weight);

// The font file chosen for a face, weight and slant.
struct FontFile {
  std::string path;  // host path
  int faceIndex = 0;  // the face inside a collection file
  bool boldFace = false;    // the file's own weight is bold (else bold is made from the regular outlines)
  bool italicFace = false;  // the file's own style is slanted (else italics are slanted outlines)
};

// Resolves a face name through fontconfig ("Tahoma", and an empty name, ask for the
// configured sans-serif); answers are kept, so a face is matched once per process.
// False when no font file can be found.
bool ResolveFontFile(const std::u16string& faceName, int32_t weight, bool italic, FontFile* out);

}  // namespace base::text
