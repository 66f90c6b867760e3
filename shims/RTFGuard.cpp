#include "shims/RTFGuard.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Cocoa::Shims {

namespace {

// The converter's view of the bytes: groups, control words (letters, an
// optional number, one blank eaten), control symbols and text. Line ends are
// no text. \bin and \uc have no special reading in the converter, nor here.
struct Token {
  enum Kind { Open, Close, Word, Symbol, Text, LineEnd, End, Bad } kind;
  std::string_view name; // the word, or the symbol's character
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The converter keeps at most this many characters of a control word's
// number, its sign included.
constexpr size_t kLongestParameter = 63;

class Lexer {
public:
  explicit Lexer(std::string_view rtf) : mText(rtf) {}

  // Where the next token starts.
  size_t Position() const { return mAt; }

  Token Next() {
    if (mAt >= mText.size()) return {Token::End, {}};
    const char c = mText[mAt];
    if (c != '\\') {
      ++mAt;
      if (c == '{') return {Token::Open, {}};
      if (c == '}') return {Token::Close, {}};
      if (c == '\r' || c == '\n') return {Token::LineEnd, {}};
      return {Token::Text, mText.substr(mAt - 1, 1)};
    }
    if (mAt + 1 >= mText.size()) return {Token::Bad, {}};
    if (!IsLetter(mText[mAt + 1])) return Symbol();
    size_t end = mAt + 1;
    while (end < mText.size() && IsLetter(mText[end])) ++end;
    const std::string_view name = mText.substr(mAt + 1, end - mAt - 1);
    const size_t parameter = end;
    if (end + 1 < mText.size() && mText[end] == '-' && IsDigit(mText[end + 1])) ++end;
    while (end < mText.size() && IsDigit(mText[end]) && end - parameter < kLongestParameter) ++end;
    // Digits past the converter's longest parameter are text to it, and the blank after them too.
    const bool cut = end < mText.size() && IsDigit(mText[end]);
    if (!cut && end < mText.size() && mText[end] == ' ') ++end;
    mAt = end;
    return {Token::Word, name};
  }

private:
  // \'hh takes two hexadecimal digits; anything else there could swallow a
  // brace, so both readers would no longer agree on the groups.
  Token Symbol() {
    const std::string_view name = mText.substr(mAt + 1, 1);
    mAt += 2;
    if (name != "'") return {Token::Symbol, name};
    if (mAt + 2 > mText.size() || !std::isxdigit(static_cast<unsigned char>(mText[mAt])) ||
        !std::isxdigit(static_cast<unsigned char>(mText[mAt + 1])))
      return {Token::Bad, {}};
    mAt += 2;
    return {Token::Symbol, name};
  }

  std::string_view mText;
  size_t mAt = 0;
};

// A group, known by its first control word (after an optional \*).
struct Group {
  enum Kind { Unknown, Plain, Field, Instruction, Result } kind = Unknown;
  bool starred = false;
  bool inInstruction = false; // inside a field instruction, where no field may start
  // Field: which of its two groups were read. Instruction: what its body
  // holds so far: nothing, text, or groups.
  bool hasInstruction = false, hasResult = false;
  enum Body { Empty, Text, Groups } body = Empty;
  int childGroups = 0;
  // Inside an instruction: whether the group is ordinary words, then plain
  // text and nothing else; an instruction's first of two groups must be.
  bool simple = true, hasText = false;
  bool firstGroupSimple = false; // of an instruction
};

bool IsFieldWord(std::string_view name) { return name == "field" || name == "fldinst" || name == "fldrslt"; }

bool IsFieldModifier(std::string_view name) {
  return name == "fldedit" || name == "fldlock" || name == "flddirty" || name == "fldpriv";
}

// The words the converter's grammar gives a role of their own outside
// formatting (character sets, tables, destinations, fields). Any of them in
// the first of an instruction's two groups crashes it.
bool IsConverterKeyword(std::string_view name) {
  static constexpr std::string_view kKeywords[] = {
      "ansi", "ansicpg", "blue", "colortbl", "cpg", "emspace", "enspace", "fbidi", "fcharset", "fdecor",
      "field", "filename", "fldalt", "flddirty", "fldedit", "fldinst", "fldlock", "fldpriv", "fldrslt",
      "fmodern", "fnil", "fonttbl", "footer", "footerf", "footerl", "footerr", "footnote", "fprq", "froman",
      "fscript", "fswiss", "ftech", "fttruetype", "green", "header", "headerf", "headerl", "headerr",
      "height", "info", "linkFilename", "linkMarkername", "mac", "markername", "NeXTGraphic", "NeXTHelpLink",
      "NeXTHelpMarker", "pc", "pca", "pict", "red", "rtf", "stylesheet", "width"};
  return std::ranges::find(kKeywords, name) != std::end(kKeywords);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsEndOfFileByte(char c) { return c == '\0' || c == '\x1a'; }

class Checker {
public:
  // The group from its opening brace to its closing one, and how many
  // closing braces the text lacks; nothing when it is refused.
  std::optional<std::pair<std::string_view, size_t>> Run(std::string_view rtf) {
    if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
    Lexer lexer(rtf);
    size_t groupEnd = 0;
    for (;;) {
      const Token token = lexer.Next();
      if (token.kind == Token::Bad) return std::nullopt;
      if (token.kind == Token::End) break;
      if (mClosed) {
        if (!IsTrailing(token)) return std::nullopt;
        continue;
      }
      if (!Take(token)) return std::nullopt;
      groupEnd = lexer.Position();
    }
    // A text cut off inside the group: its groups are closed as they stand.
    size_t missing = 0;
    for (; !mClosed; ++missing)
      if (!Close()) return std::nullopt;
    return std::pair(rtf.substr(0, groupEnd), missing);
  }

private:
  // What may follow the group: blanks, line ends, NUL and DOS end-of-file
  // bytes, and closing braces once too many.
  static bool IsTrailing(const Token& token) {
    return token.kind == Token::LineEnd || token.kind == Token::Close ||
           (token.kind == Token::Text && (IsBlank(token.name[0]) || IsEndOfFileByte(token.name[0])));
  }

  bool Take(const Token& token) {
    if (token.kind == Token::Open) return Open();
    if (token.kind == Token::Close) return Close();
    Group& group = mGroups.back();
    if (group.inInstruction) NoteInInstruction(group, token);
    if (group.kind == Group::Unknown) {
      if (token.kind == Token::LineEnd) return true;
      if (token.kind == Token::Symbol && token.name == "*" && !group.starred) {
        group.starred = true;
        return true;
      }
      return Classify(token);
    }
    switch (group.kind) {
    case Group::Field: return InField(group, token);
    case Group::Instruction: return InInstruction(group, token);
    default: return !(token.kind == Token::Word && IsFieldWord(token.name));
    }
  }

  bool Open() {
    Group child;
    if (!mGroups.empty()) {
      Group& parent = mGroups.back();
      if (parent.kind == Group::Unknown) parent.kind = Group::Plain;
      // The converter survives an instruction of at most two groups, the
      // first simple, and in them no group holding two others.
      ++parent.childGroups;
      if (parent.kind == Group::Instruction) {
        if (parent.body == Group::Text || parent.childGroups > 2) return false;
        if (parent.childGroups == 2 && !parent.firstGroupSimple) return false;
        parent.body = Group::Groups;
      } else if (parent.inInstruction) {
        if (parent.childGroups > 1) return false;
        parent.simple = false;
      }
      child.inInstruction = parent.inInstruction || parent.kind == Group::Instruction;
    }
    mGroups.push_back(child);
    return true;
  }

  bool Close() {
    const Group group = mGroups.back();
    mGroups.pop_back();
    if (group.kind == Group::Field && !(group.hasInstruction && group.hasResult)) return false;
    if (group.kind == Group::Instruction && group.body == Group::Empty) return false;
    if (mGroups.empty()) {
      mClosed = true;
      return true;
    }
    Group& parent = mGroups.back();
    if (parent.kind == Group::Instruction && parent.childGroups == 1)
      parent.firstGroupSimple = group.simple && group.hasText;
    if (parent.kind != Group::Field) return true;
    // A field's groups are its instruction, then its result.
    if (group.kind == Group::Instruction && !parent.hasInstruction) parent.hasInstruction = true;
    else if (group.kind == Group::Result && parent.hasInstruction && !parent.hasResult) parent.hasResult = true;
    else return false;
    return true;
  }

  // The group's first word tells its kind; text, symbols or line ends there
  // make it a plain group.
  bool Classify(const Token& token) {
    Group& group = mGroups.back();
    group.kind = Group::Plain;
    if (token.kind == Token::Word) {
      if (token.name == "field") group.kind = Group::Field;
      else if (token.name == "fldinst") group.kind = Group::Instruction;
      else if (token.name == "fldrslt") group.kind = Group::Result;
    }
    // A field, an instruction or a result inside an instruction leaves the
    // converter adding a field it cannot build.
    if (group.kind != Group::Plain && group.inInstruction) return false;
    if (mGroups.size() > 1 && mGroups[mGroups.size() - 2].kind == Group::Field) {
      const Group& field = mGroups[mGroups.size() - 2];
      if (group.kind == Group::Instruction) return !field.hasInstruction;
      if (group.kind == Group::Result) return field.hasInstruction && !field.hasResult;
      return false;
    }
    return true;
  }

  static bool InField(const Group& field, const Token& token) {
    if (token.kind == Token::LineEnd || (token.kind == Token::Text && token.name == " ")) return true;
    return token.kind == Token::Word && !field.hasInstruction && IsFieldModifier(token.name);
  }

  static void NoteInInstruction(Group& group, const Token& token) {
    if (token.kind == Token::Text) group.hasText = true;
    else if (token.kind == Token::Symbol || (token.kind == Token::Word && (group.hasText || IsConverterKeyword(token.name))))
      group.simple = false;
  }

  static bool InInstruction(Group& instruction, const Token& token) {
    if (token.kind == Token::LineEnd) return true;
    if (token.kind != Token::Text || instruction.body == Group::Groups) return false;
    instruction.body = Group::Text;
    return true;
  }

  std::vector<Group> mGroups;
  bool mClosed = false;
};

} // namespace

std::optional<std::string> RTFForTheConverter(std::string_view rtf) {
  while (!rtf.empty() && IsBlank(rtf.front())) rtf.remove_prefix(1);
  while (!rtf.empty() && IsEndOfFileByte(rtf.back())) rtf.remove_suffix(1);
  const auto group = Checker().Run(rtf);
  if (!group) return std::nullopt;
  std::string normal(group->first);
  normal.append(group->second, '}');
  return normal;
}

} // namespace Cocoa::Shims
