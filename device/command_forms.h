// The forms of the control commands: how each is called, written once in the table that
// dispatches them, and read from there by `ctl help`, by the usage texts of wrong command
// lines and by the check that refuses a line of the wrong length before its command runs.
//
// A form is the words after the command's name: a word in capitals stands for a value (X,
// KEY, FILE.png), a word in small letters is written as it stands and a|b|c offers a choice
// of such words, [...] may be left out, and a word ending in ... takes one or more values
// ([WORD...] none or more).
#pragma once

#include <string>
#include <vector>

namespace device {

struct CommandSpec {
  std::string name;
  std::vector<std::string> forms;  // one per way of calling it; {""} for a command without arguments
  std::string summary;             // what it does, in a line
};

// Whether the words after the name fit one of the forms: their number, and the first word
// where a form begins with words written as they stand.
bool FitsAForm(const CommandSpec& spec, const std::vector<std::string>& args);
// "usage: NAME FORM", one line per form.
std::string UsageText(const CommandSpec& spec);
// The one-line refusal of a command line that fits no form, with the parameter error's code
// first as every control error has it: "87 WHY; usage: NAME FORM | NAME FORM".
std::string RefusalText(const CommandSpec& spec, const std::string& why);
// The commands' forms and summaries, one line per form, in the order given.
std::string HelpText(const std::vector<const CommandSpec*>& specs);

}  // namespace device
