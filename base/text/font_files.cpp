// The resolution of face names to font files through fontconfig.
#include "base/text/font_files.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

#include "base/utf.h"

namespace base::text {
namespace {

// Answers already found, by folded face name, weight class and slant. fontconfig is not
// safe to call from several threads at once in every version; its calls are made under
// the same lock.
struct FontCache {
  std::mutex m;
  std::map<std::tuple<std::u16string, bool, bool>, FontFile> files;
  bool initialised = false;
};

FontCache& Cache() {
  static auto* cache = new FontCache();  // never destroyed: text may be drawn during exit
  return *cache;
}

// The fontconfig family asked for a face: the system's fonts are all "Tahoma", which the
// phone has and this machine need not; it stands for the configured sans-serif.
std::string FamilyFor(const std::u16string& faceName) {
  if (faceName.empty() || EqualsNoCase(faceName, u"Tahoma")) return "sans-serif";
  return Utf16ToUtf8(faceName);
}

bool MatchWithFontconfig(const std::string& family, bool bold, bool italic, FontFile* out) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && *file;
  if (found) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out->path = reinterpret_cast<const char*>(file);
    out->faceIndex = index;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) != FcResultMatch) weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) != FcResultMatch) slant = FC_SLANT_ROMAN;
    // fontconfig's synthetic rules raise the weight and slant of a regular file to what was
    // asked and say so with embolden and a matrix; such a file is drawn emboldened or slanted.
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) != FcResultMatch) embolden = FcFalse;
    bool slanted = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
    out->boldFace = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    out->italicFace = slant != FC_SLANT_ROMAN && !slanted;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

int32_t EffectiveFontWeight(int32_t weight) {
  if (weight == kWeightDontCare) return kWeightNormal;
  if (weight < kWeightLight) return kWeightLight;
  if (weight > kWeightBold) return kWeightBold;
  return weight;
}

bool ResolveFontFile(const std::u16string& faceName, int32_t weight, bool italic, FontFile* out) {
  bool bold = EffectiveFontWeight(weight) >= kWeightSemibold;
  auto key = std::make_tuple(FoldLower(faceName), bold, italic);
  FontCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.m);
  auto it = cache.files.find(key);
  if (it != cache.files.end()) {
    *out = it->second;
    return true;
  }
  if (!cache.initialised) {
    if (!FcInit()) return false;
    cache.initialised = true;
  }
  FontFile file;
  if (!MatchWithFontconfig(FamilyFor(faceName), bold, italic, &file)) return false;
  cache.files.emplace(key, file);
  *out = file;
  return true;
}

}  // namespace base::text
