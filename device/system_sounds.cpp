// The seeded wave files: each a short tone of its own pitch, made here rather than carried
// as binary files.
#include "device/system_sounds.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace device {
namespace {

constexpr uint32_t kRate = 8000;

struct Sound {
  const char* name;
  double hertz;
  uint32_t ms;
};
constexpr Sound kSounds[] = {
    {"Alarm1.wav", 880, 300},
    {"Notify.wav", 660, 150},
    {"Ring1.wav", 440, 400},
};

void PutLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A RIFF wave file of unsigned 8-bit samples, faded in and out so that it does not click.
std::string WaveFile(const Sound& s) {
  const uint32_t count = kRate * s.ms / 1000;
  std::string data;
  data.reserve(count);
  const double pi = std::acos(-1.0);
  for (uint32_t i = 0; i < count; ++i) {
    const double fade = std::fmin(1.0, std::fmin(i, count - i) / 200.0);
    const double v = std::sin(2 * pi * s.hertz * i / kRate) * 100 * fade;
    data.push_back(static_cast<char>(static_cast<uint8_t>(128 + std::lround(v))));
  }
  std::string file = "RIFF";
  PutLe(&file, 36 + count, 4);
  file += "WAVEfmt ";
  PutLe(&file, 16, 4);
  PutLe(&file, 1, 2);      // PCM
  PutLe(&file, 1, 2);      // mono
  PutLe(&file, kRate, 4);  // samples per second
  PutLe(&file, kRate, 4);  // bytes per second
  PutLe(&file, 1, 2);      // block
  PutLe(&file, 8, 2);      // bits per sample
  file += "data";
  PutLe(&file, count, 4);
  return file + data;
}

}  // namespace

const std::vector<std::string>& SystemSoundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& s : kSounds) out.push_back(s.name);
    return out;
  }();
  return names;
}

bool WriteSystemSounds(const std::string& windowsFolder, std::string* error) {
  for (const auto& s : kSounds) {
    const std::filesystem::path path = std::filesystem::path(windowsFolder) / s.name;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) continue;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << WaveFile(s);
    if (!f) {
      *error = path.string() + ": cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace device
