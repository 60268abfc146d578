// The fault list and the fault command.
#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/faults.h"

namespace device {
namespace {

// '*' stands for any run of characters; letters compare without case.
bool Matches(const std::u16string& pattern, size_t p, const std::u16string& text, size_t t) {
  while (p < pattern.size()) {
    if (pattern[p] == u'*') {
      // Tries each length for the star's run, from empty up to all that is left, and so includes
      // rest == text.size(): "ab*" against "ab" recurses with p = 3 and t = 2, which matches.
      for (size_t rest = t; rest <= text.size(); ++rest)
        if (Matches(pattern, p + 1, text, rest)) return true;
      return false;
    }
    if (t >= text.size() || base::FoldLower(pattern[p]) != base::FoldLower(text[t])) return false;
    ++p;
    ++t;
  }
  // The pattern has to cover the whole text: "ab" against "abc" stops at t = 2 of 3 and fails.
  return t == text.size();
}

const char* const kUsage = "usage: fault add NAME [PATTERN] | fault list | fault clear";

}  // namespace

void Faults::Declare(const std::string& name, const std::string& meaning) { known_[name] = meaning; }

// With the default empty subject, only an empty pattern or one made of stars matches; a fault
// added with a narrower pattern stays inactive for such a call.
bool Faults::Active(const std::string& name, const std::string& subject) const {
  std::u16string text = base::Utf8ToUtf16(subject);
  for (const auto& [added, pattern] : added_)
    if (added == name && Matches(base::Utf8ToUtf16(pattern), 0, text, 0)) return true;
  return false;
}

std::string Faults::Add(const std::string& name, const std::string& pattern) {
  // A name has to be declared before it can be added; the refusal lists the declared names in the
  // map's sorted order.
  if (known_.count(name) == 0) {
    std::string names;
    for (const auto& [known, meaning] : known_) names += (names.empty() ? "" : ", ") + known;
    return "unknown fault '" + name + "' (the phone plays: " + names + ")";
  }
  added_.emplace_back(name, pattern);
  return {};
}

std::string Faults::List() const {
  std::string out;
  for (const auto& [name, pattern] : added_) out += (out.empty() ? "" : "\n") + name + " " + pattern;
  return out;
}

void InstallFaultArea(DeviceCore& core) {
  Faults& faults = core.Keep<Faults>();
  core.AddCommand("fault", [&faults](const Args& a) {
    if (a.size() == 2 && a[1] == "list") return CtlResult::Ok(faults.List());
    if (a.size() == 2 && a[1] == "clear") {
      faults.Clear();
      return CtlResult::Ok();
    }
    if ((a.size() == 3 || a.size() == 4) && a[1] == "add") {
      // Without a PATTERN the star stands in, which matches every subject, the empty one included.
      std::string error = faults.Add(a[2], a.size() == 4 ? a[3] : "*");
      return error.empty() ? CtlResult::Ok() : CtlResult::Error(error);
    }
    return CtlResult::Error(kUsage);
  });
}

}  // namespace device
