/*
 * Turns the mangled routine names of an exception's stack into readable signature lines.
 * CleanStack hands each entry to CleanMangledFunction, which splits it at "%" into the member
 * name, the result codes and the parameter codes. ParseParams decodes the two code fields into
 * type texts, and marker characters in the member name become words such as "Extends" or "Shared".
 * An entry that yields an empty text is dropped from the result. No state is kept between calls.
 */
#include "diagnostics/StackText.h"

#include "framework/Text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Helpers {

namespace {

// The runtime's own start-up frames: registering the application object,
// the start-up routines and the event loop.
constexpr std::array<std::string_view, 5> kStartupFrames{
    "fw.Application.Register%%o<fw.Application>",
    "Startup.NewAppInstance%%",
    "Startup.Main%%",
    "main%%",
    "fw.Application.Run%%",
};

// A character that is no digit counts as 0, so a malformed width yields "Int0" and parsing goes
// on.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A position past the end is ignored. CleanMangledFunction relies on this when it has no
// parameters.
void Prefix(std::vector<std::string>& texts, size_t position, std::string_view prefix) {
  if (position < texts.size()) texts[position].insert(0, prefix);
}

// Deletes every `marker` from the text; answers whether there was one.
bool TakeMarker(std::string& text, char marker) {
  return std::erase(text, marker) > 0;
}

} // namespace

// Reads one character at a time; the state says what the last code letter still waits for.
// "i4sA1o<Foo>" gives Int32, String and Foo(). Unknown letters are skipped, and a code cut off at
// the end of the text adds nothing.
std::vector<std::string> ParseParams(std::string_view codes) {
  enum class State { Base, SignedWidth, UnsignedWidth, ClassName, FloatWidth, ArrayDimension };
  struct ArrayMark {
    size_t position;
    int dimensions;
  };
  std::vector<std::string> texts;
  std::string className;
  std::vector<ArrayMark> arrayMarks;
  std::vector<size_t> byRefMarks;
  State state = State::Base;
  for (char c : codes) {
    switch (state) {
    case State::Base:
      switch (c) {
      case 'i': state = State::SignedWidth; break;
      case 'u': state = State::UnsignedWidth; break;
      case 'o': state = State::ClassName; break;
      case 'f': state = State::FloatWidth; break;
      case 'A': state = State::ArrayDimension; break;
      case 'b': texts.emplace_back("Boolean"); break;
      case 's': texts.emplace_back("String"); break;
      case 'c': texts.emplace_back("Color"); break;
      // The mark stands before its type, so the current size is the index the next text will take.
      case '&': byRefMarks.push_back(texts.size()); break;
      default: break;
      }
      break;
    case State::ClassName:
      if (c == '>') {
        texts.push_back(std::move(className));
        // A moved-from string has no guaranteed content, so it is emptied before the next class
        // name is gathered.
        className.clear();
        state = State::Base;
      } else if (c != '<') {
        className += c;
      }
      break;
    case State::SignedWidth:
      texts.push_back("Int" + std::to_string(DigitValue(c) * 8));
      state = State::Base;
      break;
    case State::UnsignedWidth:
      texts.push_back("UInt" + std::to_string(DigitValue(c) * 8));
      state = State::Base;
      break;
    case State::FloatWidth:
      // Any width other than 4 or 8 adds no text.
      if (c == '4') texts.emplace_back("Single");
      if (c == '8') texts.emplace_back("Double");
      state = State::Base;
      break;
    case State::ArrayDimension:
      // The digit is the number of dimensions: 1 adds "()" and 2 adds "(,)". The suffix has to
      // wait until the type itself has been read.
      arrayMarks.push_back({texts.size(), DigitValue(c)});
      state = State::Base;
      break;
    }
  }
  // A mark whose position no text took has nothing to change.
  for (const ArrayMark& mark : arrayMarks)
    if (mark.position < texts.size())
      texts[mark.position] += "(" + std::string(static_cast<size_t>(std::max(mark.dimensions - 1, 0)), ',') + ")";
  for (size_t position : byRefMarks) Prefix(texts, position, "ByRef ");
  return texts;
}

std::string CleanMangledFunction(std::string_view routine) {
  if (std::find(kStartupFrames.begin(), kStartupFrames.end(), routine) != kStartupFrames.end()) return {};
  const std::vector<std::string> fields = fw::Split(routine, "%", fw::Case::Sensitive);
  if (fields.size() < 3) return {};
  std::string member = fields[0];
  std::optional<std::string> result;
  if (const std::vector<std::string> results = ParseParams(fields[1]); !results.empty()) result = results.back();
  std::vector<std::string> parameters = ParseParams(fields[2]);
  // With "$" the first parameter stays and is labelled "Extends". Otherwise it is dropped when it
  // equals the member's text before the first dot: "Foo.Bar%%o<Foo>i8" becomes "Sub
  // Foo.Bar(Int64)".
  if (TakeMarker(member, '$')) {
    Prefix(parameters, 0, "Extends ");
  } else if (!parameters.empty() && member.substr(0, member.find('.')) == parameters.front()) {
    // The object parameter of a method of a top-level class.
    parameters.erase(parameters.begin());
  }
  // With no parameter left these markers find nothing to change.
  const size_t last = parameters.size() - 1;
  // For an empty list `last` has wrapped round to the largest size_t, which Prefix turns away. The
  // markers must leave the name before the line is built from it.
  if (TakeMarker(member, '=')) Prefix(parameters, last, "Assigns ");
  if (TakeMarker(member, '*')) Prefix(parameters, last, "ParamArray ");
  std::string kind = result ? "Function" : "Sub";
  if (TakeMarker(member, '#'))
    kind = "Event " + kind;
  else if (TakeMarker(member, '!'))
    kind = "Shared " + kind;
  std::string line = kind + " " + member + "(" + fw::Join(parameters, ", ") + ")";
  if (result) line += " As " + *result;
  return line;
}

std::vector<std::string> CleanStack(const fw::RuntimeException* error) {
  std::vector<std::string> lines;
  if (!error) return lines;
  for (const std::string& routine : error->Stack())
    if (std::string line = CleanMangledFunction(routine); !line.empty()) lines.push_back(std::move(line));
  return lines;
}

} // namespace Helpers
