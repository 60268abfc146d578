// Reading the forms of the control commands: the number of words each form takes and the
// words it begins with, the usage texts and the help listing.
#include "device/command_forms.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>

namespace device {
namespace {

constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

// What a form asks of a command line: between `least` and `most` words, the first of them
// one of `first` when that is not empty.
struct FormShape {
  std::vector<std::string> first;
  size_t least = 0;
  size_t most = 0;
};

// "WORD..." or a "..." of its own after the word it repeats.
bool EndsInEllipsis(const std::string& word) { return word.size() >= 3 && word.compare(word.size() - 3, 3, "...") == 0; }

// A word written as it stands: no capitals and no option dashes.
bool IsLiteral(const std::string& word) {
  if (word.empty() || word[0] == '-' || word[0] == '[') return false;
  for (char c : word)
    if (std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

std::vector<std::string> Alternatives(const std::string& word) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t bar = word.find('|', start);
    out.push_back(word.substr(start, bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

// The top-level words of a form; a bracketed group is one word.
std::vector<std::string> Words(const std::string& form) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  for (char c : form) {
    if (c == ' ' && depth == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

size_t Add(size_t a, size_t b) { return a == kUnbounded || b == kUnbounded ? kUnbounded : a + b; }

// The most words a run of form words takes; nested groups count with all their words.
size_t MostWords(const std::vector<std::string>& words) {
  size_t most = 0;
  for (const std::string& w : words) {
    if (w.front() == '[') most = Add(most, MostWords(Words(w.substr(1, w.size() - 2))));
    else most = Add(most, EndsInEllipsis(w) ? kUnbounded : 1);
  }
  return most;
}

FormShape ShapeOf(const std::string& form) {
  FormShape shape;
  std::vector<std::string> words = Words(form);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.front() == '[') {
      // An optional group: none of its words, or all of them.
      std::vector<std::string> parts = Words(w.substr(1, w.size() - 2));
      shape.most = Add(shape.most, MostWords(parts));
      // "[info|state]" first: a word given there is one of those.
      if (i == 0 && parts.size() == 1 && IsLiteral(parts[0])) shape.first = Alternatives(parts[0]);
      continue;
    }
    if (i == 0 && IsLiteral(w)) shape.first = Alternatives(w);
    shape.least = Add(shape.least, 1);
    shape.most = Add(shape.most, EndsInEllipsis(w) ? kUnbounded : 1);
  }
  return shape;
}

}  // namespace

bool FitsAForm(const CommandSpec& spec, const std::vector<std::string>& args) {
  size_t count = args.empty() ? 0 : args.size() - 1;
  for (const std::string& form : spec.forms) {
    FormShape shape = ShapeOf(form);
    if (count < shape.least || count > shape.most) continue;
    if (!shape.first.empty() && count >= 1) {
      bool named = false;
      for (const std::string& word : shape.first) named = named || (count >= 1 && args[1] == word);
      if (!named) continue;
    }
    return true;
  }
  return false;
}

std::string UsageText(const CommandSpec& spec) {
  std::string out;
  for (const std::string& form : spec.forms) {
    out += out.empty() ? "usage: " : "\n       ";
    out += spec.name;
    if (!form.empty()) out += " " + form;
  }
  return out;
}

std::string RefusalText(const CommandSpec& spec, const std::string& why) {
  std::string out = "87 " + (why.empty() ? std::string() : why + "; ") + "usage:";
  for (size_t i = 0; i < spec.forms.size(); ++i)
    out += (i ? " | " : " ") + spec.name + (spec.forms[i].empty() ? "" : " " + spec.forms[i]);
  return out;
}

std::string HelpText(const std::vector<const CommandSpec*>& specs) {
  constexpr size_t kSummaryColumn = 46;
  std::string out;
  for (const CommandSpec* spec : specs) {
    for (size_t i = 0; i < spec->forms.size(); ++i) {
      std::string line = spec->name + (spec->forms[i].empty() ? "" : " " + spec->forms[i]);
      if (i == 0 && !spec->summary.empty()) {
        line.resize(std::max(line.size() + 2, kSummaryColumn), ' ');
        line += spec->summary;
      }
      if (!out.empty()) out += '\n';
      out += line;
    }
  }
  return out;
}

}  // namespace device
