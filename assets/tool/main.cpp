// kelo-skin-tool: draws the default install content of the system.
//   kelo-skin-tool gfx OUTDIR SCALE      every skin picture into OUTDIR (1 or 2 pixels per unit)
//   kelo-skin-tool lang SOURCE.txt OUT   a texts file: UTF-8 "key=value" lines in, UTF-16 LE
//                                        with a byte-order mark and CR LF lines out
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/tool/skin_set.h"
#include "base/utf.h"

namespace {

int WriteLang(const char* source, const char* target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kelo-skin-tool: %s: %s\n", source, std::strerror(errno));
    return 1;
  }
  std::u16string text;
  text.push_back(0xFEFF);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines starting with '#' are notes of the source only; the shipped file has entries alone.
    if (line.empty() || line[0] == '#') continue;
    if (line.find('=') == std::string::npos) {
      std::fprintf(stderr, "kelo-skin-tool: %s:%d: not a key=value line\n", source, number);
      return 1;
    }
    if (!base::DecodeUtf8(line, true, &text)) {
      std::fprintf(stderr, "kelo-skin-tool: %s:%d: not UTF-8\n", source, number);
      return 1;
    }
    text += u"\r\n";
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  for (char16_t c : text) {
    out.put(static_cast<char>(c & 0xFF));
    out.put(static_cast<char>(c >> 8));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "kelo-skin-tool: %s: cannot write\n", target);
    return 1;
  }
  return 0;
}

int WriteGfx(const char* folder, const char* scaleText) {
  double scale = std::atof(scaleText);
  if (scale != 1 && scale != 2) {
    std::fprintf(stderr, "kelo-skin-tool: scale must be 1 or 2\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  skin::SkinOutput out{folder, scale};
  skin::DrawLockScreenImages(out);
  skin::DrawCallImages(out);
  skin::DrawPadImages(out);
  skin::DrawMediaImages(out);
  skin::DrawSettingsImages(out);
  skin::DrawChooserImages(out);
  skin::DrawClockFolders(out);
  skin::DrawWeatherIcons(out);
  return out.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "gfx") == 0) return WriteGfx(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "lang") == 0) return WriteLang(argv[2], argv[3]);
  std::fprintf(stderr, "usage: kelo-skin-tool gfx OUTDIR SCALE | lang SOURCE.txt OUT.ini\n");
  return 2;
}

namespace skin {

void SkinOutput::Png(const Canvas& canvas, const std::string& name) {
  std::filesystem::path p = std::filesystem::path(gfx) / name;
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  if (!canvas.SavePng(p.string())) {
    std::fprintf(stderr, "kelo-skin-tool: cannot write %s\n", p.c_str());
    ++failures;
  }
}

void SkinOutput::Jpeg(const Canvas& canvas, const std::string& name) {
  std::filesystem::path p = std::filesystem::path(gfx) / name;
  if (!canvas.SaveJpeg(p.string(), 90)) {
    std::fprintf(stderr, "kelo-skin-tool: cannot write %s\n", p.c_str());
    ++failures;
  }
}

}  // namespace skin
