// Profile presets and the profile file.
#include "device/profile.h"

#include <fstream>

#include "base/utf.h"
#include <sstream>

namespace device {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so a profile file with CRLF line ends
// reads the same as one with LF. Text made only of these characters gives an empty string. Inner
// blanks stay: " a b \r" becomes "a b".
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  // The first search found a character to keep, so this one finds one too and e is never npos.
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Accepts a number only if it fills the whole string, so "12px" is refused. On failure *out keeps
// its old value.
bool ParseInt(const std::string& v, long long* out) {
  // Without this test an empty string would pass as 0, since strtoll stops at once on the
  // terminating zero.
  if (v.empty()) return false;
  char* end = nullptr;
  // Base 0 takes the C prefixes: "0x20" is 32 and "010" is 8. A number too large for long long is
  // clamped to the type's limit, which the range check in LoadProfile's intIn then refuses.
  long long x = std::strtoll(v.c_str(), &end, 0);
  if (*end != '\0') return false;
  *out = x;
  return true;
}

// "phone,wifi,bluetooth" (or "none"): the radios in their order.
bool ParseRadios(const std::string& value, std::vector<wire::RadioType>* out) {
  out->clear();
  if (value == "none") return true;
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    std::string word = Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (word == "phone") out->push_back(wire::RadioType::Phone);
    else if (word == "wifi") out->push_back(wire::RadioType::WiFi);
    else if (word == "bluetooth") out->push_back(wire::RadioType::Bluetooth);
    else return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// "gsensor,wheel" (either alone, or "none"): the maker's sensors the phone has.
bool ParseSensors(const std::string& value, Profile* p) {
  // Both flags are cleared first, so the value replaces the earlier setting instead of adding to
  // it: after "wheel" only the wheel is set.
  p->gsensor = p->wheel = false;
  if (value == "none") return true;
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    std::string word = Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (word == "gsensor") p->gsensor = true;
    else if (word == "wheel") p->wheel = true;
    else return false;
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

// One to 31 characters, each a digit, '*', '#' or '+'. Spaces are refused, so callers strip them
// first.
bool IsDialableNumber(const std::string& number) {
  if (number.empty() || number.size() > 31) return false;
  for (char c : number)
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+')) return false;
  return true;
}

// "112,911" (or "none"): the emergency numbers in their order.
static bool ParseEmergencyNumbers(const std::string& value, std::vector<std::string>* out) {
  out->clear();
  if (value == "none") return true;
  size_t start = 0;
  while (true) {
    size_t comma = value.find(',', start);
    std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // This also refuses an empty item, so "112," fails as a whole, while "112, 911" gives both
    // numbers.
    if (!IsDialableNumber(item)) return false;
    out->push_back(item);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The inverse of the words in ParseRadios; SaveProfile relies on the two agreeing, so a new radio
// needs its word in both.
const char* RadioWord(wire::RadioType type) {
  switch (type) {
    case wire::RadioType::Phone: return "phone";
    case wire::RadioType::WiFi: return "wifi";
    case wire::RadioType::Bluetooth: return "bluetooth";
  }
  return "?";
}

// Builds a preset from a base name and optional suffixes, which are peeled off the end until none
// is left. The profile keeps the full name as given, and fields that no suffix or base sets keep
// their Profile defaults. *out is written only on success, and error may be null.
bool ProfileFromName(const std::string& name, Profile* out, std::string* error) {
  Profile p;
  p.name = name;
  std::string rest = name;
  auto takeSuffix = [&rest](const std::string& suffix) {
    // The strict size comparison leaves at least one character, so a name that is only a suffix,
    // such as "-555", is not cut to nothing and ends as an unknown profile.
    if (rest.size() > suffix.size() && rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
      rest.erase(rest.size() - suffix.size());
      return true;
    }
    return false;
  };
  bool again = true;
  // Another pass runs after each pass that removed something, so the suffixes may come in any
  // order. With "wvga-555-landscape" the first pass takes "-landscape", the second "-555", and the
  // third finds nothing and ends the loop with "wvga".
  while (again) {
    again = false;
    if (takeSuffix("-555")) {
      p.pixelFormat = wire::PixelFormat::Rgb555;
      again = true;
    }
    if (takeSuffix("-landscape")) {
      // Only the orientation changes; the native width and height stay those of the upright panel.
      p.orientation = wire::Orientation::Turned90;
      again = true;
    }
    if (takeSuffix("-sensors")) {
      p.gsensor = p.wheel = true;
      again = true;
    }
  }
  if (rest == "wvga") {
    p.nativeWidth = 480, p.nativeHeight = 800, p.dpi = 192;
  } else if (rest == "qvga") {
    p.nativeWidth = 240, p.nativeHeight = 320, p.dpi = 96;
  } else if (rest == "vga") {
    p.nativeWidth = 480, p.nativeHeight = 640, p.dpi = 192;
  } else {
    if (error) *error = "unknown profile '" + name + "' (wvga, qvga, vga, with -555, -landscape and -sensors)";
    return false;
  }
  *out = p;
  return true;
}

// Reads "key = value" lines over a default Profile, so keys left out keep their defaults and a
// repeated key takes its last value. The first bad line ends the load with file and line number in
// *error. All values go into the local p, which is copied to *out only after the last line, so a
// failed load leaves the caller's profile as it was.
bool LoadProfile(const std::string& file, Profile* out, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = file + ": cannot be read";
    return false;
  }
  Profile p;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = Trim(line);
    // A '#' marks a comment only at the start of a line; later in a line it belongs to the value.
    if (t.empty() || t[0] == '#') continue;
    // The line is split at the first '=', so a value may itself contain '='.
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      if (error) *error = file + ":" + std::to_string(lineNo) + ": expected 'key = value'";
      return false;
    }
    std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
    long long n = 0;
    // Always returns false, so a caller can report the error and leave in one statement.
    auto bad = [&](const char* what) {
      if (error) *error = file + ":" + std::to_string(lineNo) + ": " + key + ": " + what;
      return false;
    };
    // Parses the value and stores it only when it lies within lo and hi, both included. The
    // field's type is deduced, so one helper serves fields of different types. hi is a long long
    // because the memory sizes go up to 0xFFFFFFFF, beyond an int.
    auto intIn = [&](int lo, long long hi, auto* field) {
      if (!ParseInt(value, &n) || n < lo || n > hi) return false;
      *field = static_cast<std::remove_reference_t<decltype(*field)>>(n);
      return true;
    };
    bool ok = true;
    if (key == "name") p.name = value;
    else if (key == "width") ok = intIn(16, 4096, &p.nativeWidth);
    else if (key == "height") ok = intIn(16, 4096, &p.nativeHeight);
    else if (key == "dpi") ok = intIn(48, 480, &p.dpi);
    else if (key == "format") {
      if (value == "565")
        p.pixelFormat = wire::PixelFormat::Rgb565;
      else if (value == "555")
        p.pixelFormat = wire::PixelFormat::Rgb555;
      else
        ok = false;
    } else if (key == "orientation") {
      // Only quarter turns are accepted, so the choice below may treat whatever is not 90, 180 or
      // 270 as upright.
      ok = ParseInt(value, &n) && (n == 0 || n == 90 || n == 180 || n == 270);
      using wire::Orientation;
      if (ok)
        p.orientation = n == 90    ? Orientation::Turned90
                        : n == 180 ? Orientation::Turned180
                        : n == 270 ? Orientation::Turned270
                                   : Orientation::Upright;
    } else if (key == "oem")
      p.oemText = value;
    else if (key == "platform")
      p.platformText = value;
    else if (key == "platform-type")
      ok = intIn(1, 2, &p.platformType);
    else if (key == "os-major")
      ok = intIn(0, 100, &p.osMajor);
    else if (key == "os-minor")
      ok = intIn(0, 100, &p.osMinor);
    else if (key == "os-build")
      ok = intIn(0, 1000000, &p.osBuild);
    else if (key == "total-memory")
      ok = intIn(0, 0xFFFFFFFFLL, &p.totalPhysical);
    else if (key == "free-memory")
      ok = intIn(0, 0xFFFFFFFFLL, &p.availPhysical);
    else if (key == "taskbar-height")
      ok = intIn(0, 200, &p.taskBarHeight);
    else if (key == "raw-framebuffer") {
      if (value == "works")
        p.rawFrameBuffer = wire::RawFrameBuffer::Works;
      else if (value == "fails")
        p.rawFrameBuffer = wire::RawFrameBuffer::Fails;
      else if (value == "other-format")
        p.rawFrameBuffer = wire::RawFrameBuffer::OtherFormat;
      else
        ok = false;
    } else if (key == "directdraw") {
      if (value == "present")
        p.directDraw = wire::DirectDraw::Present;
      else if (value == "absent")
        p.directDraw = wire::DirectDraw::Absent;
      else
        ok = false;
    } else if (key == "video-memory")
      ok = intIn(0, 0xFFFFFFFFLL, &p.videoMemory);
    else if (key == "gx") {
      // The field is set even for a bad word, which does no harm: the check after the chain then
      // fails and p is dropped. The other two-word keys work the same way.
      ok = value == "present" || value == "absent";
      p.gx = value == "present";
    } else if (key == "display-power-escape") {
      ok = value == "yes" || value == "no";
      p.displayPowerEscape = value == "yes";
    } else if (key == "device-lock") {
      ok = value == "yes" || value == "no";
      p.deviceLock = value == "yes";
    } else if (key == "messagebox-policy") {
      ok = value == "auto" || value == "hold" || value == "display";
      p.messageBoxPolicy = value;
    } else if (key == "leds") {
      // "none" is stored as -1, which keeps it apart from a count of 0; SaveProfile turns a
      // negative count back into "none".
      if (value == "none") p.ledCount = -1;
      else ok = intIn(0, 32, &p.ledCount);
    } else if (key == "vibrator-led") {
      // "last" is likewise stored as -1, and any other value is an LED index from 0 to 31.
      if (value == "last") p.vibratorLed = -1;
      else ok = intIn(0, 31, &p.vibratorLed);
    } else if (key == "locale") {
      // Read into a local first, since being in range is not enough: p.locale changes only for one
      // of the two accepted ids.
      int lcid = 0;
      ok = intIn(0, 0xFFFF, &lcid) && (lcid == 1033 || lcid == 1031);
      if (ok) p.locale = static_cast<uint32_t>(lcid);
    } else if (key == "phone-skin") {
      ok = value == "yes" || value == "no";
      p.phoneSkin = value == "yes";
    } else if (key == "callerid-ms") {
      ok = intIn(0, 600000, &p.callerIdMs);
    } else if (key == "tone-driver") {
      ok = value == "present" || value == "absent";
      p.toneDriver = value == "present";
    } else if (key == "radios") {
      ok = ParseRadios(value, &p.radios);
    } else if (key == "sensors") {
      ok = ParseSensors(value, &p);
    } else if (key == "emergency-numbers") {
      ok = ParseEmergencyNumbers(value, &p.emergencyNumbers);
    } else if (key == "startup") {
      // The line replaces the whole list. Items are split at ';' and trimmed, and empty ones are
      // dropped, so "a;;b;" gives a and b. An empty value is valid here and gives an empty list.
      p.startup.clear();
      size_t start = 0;
      while (start <= value.size() && !value.empty()) {
        size_t semi = value.find(';', start);
        std::string item = Trim(value.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (!item.empty()) p.startup.push_back(base::Utf8ToUtf16(item));
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    } else return bad("unknown key");
    // Every branch reports through ok, so this one check covers all known keys.
    if (!ok) return bad("bad value");
  }
  *out = p;
  return true;
}

// Writes the keys LoadProfile knows, in the words it accepts, so the file can be loaded again. A
// new key has to be added to both functions.
bool SaveProfile(const std::string& file, const Profile& p, std::string* error) {
  std::ostringstream o;
  using wire::Orientation;
  const char* orient = p.orientation == Orientation::Turned90    ? "90"
                       : p.orientation == Orientation::Turned180 ? "180"
                       : p.orientation == Orientation::Turned270 ? "270"
                                                                 : "0";
  o << "# Emulated phone profile\n"
    << "name = " << p.name << "\n"
    << "width = " << p.nativeWidth << "\n"
    << "height = " << p.nativeHeight << "\n"
    << "dpi = " << p.dpi << "\n"
    << "format = " << (p.pixelFormat == wire::PixelFormat::Rgb555 ? "555" : "565") << "\n"
    << "orientation = " << orient << "\n"
    << "oem = " << p.oemText << "\n"
    << "platform = " << p.platformText << "\n"
    << "platform-type = " << static_cast<uint32_t>(p.platformType) << "\n"
    << "os-major = " << p.osMajor << "\n"
    << "os-minor = " << p.osMinor << "\n"
    << "os-build = " << p.osBuild << "\n"
    << "total-memory = " << p.totalPhysical << "\n"
    << "free-memory = " << p.availPhysical << "\n"
    << "taskbar-height = " << p.taskBarHeight << "\n"
    << "raw-framebuffer = "
    << (p.rawFrameBuffer == wire::RawFrameBuffer::Fails         ? "fails"
        : p.rawFrameBuffer == wire::RawFrameBuffer::OtherFormat ? "other-format"
                                                                : "works")
    << "\n"
    << "directdraw = " << (p.directDraw == wire::DirectDraw::Absent ? "absent" : "present") << "\n"
    << "video-memory = " << p.videoMemory << "\n"
    << "gx = " << (p.gx ? "present" : "absent") << "\n"
    << "display-power-escape = " << (p.displayPowerEscape ? "yes" : "no") << "\n"
    << "device-lock = " << (p.deviceLock ? "yes" : "no") << "\n"
    << "messagebox-policy = " << p.messageBoxPolicy << "\n"
    << "leds = " << (p.ledCount < 0 ? std::string("none") : std::to_string(p.ledCount)) << "\n"
    << "vibrator-led = " << (p.vibratorLed < 0 ? std::string("last") : std::to_string(p.vibratorLed)) << "\n"
    << "locale = " << p.locale << "\n"
    << "tone-driver = " << (p.toneDriver ? "present" : "absent") << "\n"
    << "phone-skin = " << (p.phoneSkin ? "yes" : "no") << "\n"
    << "callerid-ms = " << p.callerIdMs << "\n";
  o << "radios = ";
  for (size_t i = 0; i < p.radios.size(); ++i) o << (i ? "," : "") << RadioWord(p.radios[i]);
  // An empty list must be written as "none", because ParseRadios refuses an empty value. The
  // emergency numbers below follow the same rule.
  if (p.radios.empty()) o << "none";
  o << "\n";
  o << "sensors = "
    << (p.gsensor && p.wheel ? "gsensor,wheel" : p.gsensor ? "gsensor" : p.wheel ? "wheel" : "none") << "\n";
  o << "emergency-numbers = ";
  for (size_t i = 0; i < p.emergencyNumbers.size(); ++i) o << (i ? "," : "") << p.emergencyNumbers[i];
  if (p.emergencyNumbers.empty()) o << "none";
  o << "\n";
  // Nothing stands for an empty list here: LoadProfile would take "none" as the name of a program
  // to start.
  o << "startup = ";
  for (size_t i = 0; i < p.startup.size(); ++i) o << (i ? ";" : "") << base::Utf16ToUtf8(p.startup[i]);
  o << "\n";
  // The text goes to a file beside the target, which is then renamed over it, so a failed write
  // leaves the old profile intact.
  std::string tmp = file + ".new";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    // The flush forces buffered text out, so an error such as a full disk shows up here, before
    // the old file is replaced.
    if (!out || !(out << o.str()) || !out.flush()) {
      if (error) *error = file + ": cannot be written";
      return false;
    }
  }
  if (std::rename(tmp.c_str(), file.c_str()) != 0) {
    if (error) *error = file + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace device
