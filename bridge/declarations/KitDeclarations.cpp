/*
 * Reads Objective-C headers as text, without a compiler. ReadDeclarations strips the comments from
 * each header and hands the rest to ReadHeader, which goes line by line, remembers the class or
 * protocol it is in, and passes methods to ParseMethod and properties to AddProperty. Argument
 * types are stored as written; PlainType reduces them only when IsTextType, IsDataType or
 * IsCollectionType asks. A typedef found in a late header therefore still counts for methods read
 * earlier, provided callers judge types after the whole reading.
 */
#include "bridge/declarations/KitDeclarations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace kit {

namespace {

// The cast matters: std::isalnum is undefined for negative values, which a plain char above 127
// may have.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string WithoutComments(const std::string& text) {
  std::string kept;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "/*") == 0) {
      const size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
      kept += ' ';
    } else if (text.compare(at, 2, "//") == 0) {
      // The newline itself is kept, since ReadHeader recognises declarations by the line they
      // begin.
      at = text.find('\n', at);
      if (at == std::string::npos) at = text.size();
    } else {
      kept += text[at++];
    }
  }
  return kept;
}

size_t SkipSpace(std::string_view text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Gives an empty view when no word starts at `at`. `at` may equal the text's size but not exceed
// it, or substr throws.
std::string_view WordAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return text.substr(at, end - at);
}

// The end of the parenthesised part that begins at `open`, past its ')'.
size_t PastParentheses(std::string_view text, size_t open) {
  // Counting the depth lets a type such as "(void (*)(id))" end at its last parenthesis, not its
  // first. Without a closing one the part runs to the end of the text.
  int depth = 0;
  for (size_t at = open; at < text.size(); ++at) {
    if (text[at] == '(') ++depth;
    if (text[at] == ')' && --depth == 0) return at + 1;
  }
  return text.size();
}

// What an "@interface" or "@protocol" line declares methods of: the class
// (GS_GENERIC_CLASS(NSArray, T) is NSArray), or a protocol that is not only
// named ahead ("@protocol A;"); empty when it declares none.
std::string DeclarerOf(std::string_view line, size_t keyword, bool protocol) {
  // 9 and 10 are the lengths of "@protocol" and "@interface". For a category, "@interface NSString
  // (Extras)", the word stops before the parenthesis, so its methods go to NSString.
  size_t at = SkipSpace(line, keyword + (protocol ? 9 : 10));
  std::string_view word = WordAt(line, at);
  if (!protocol && word == "GS_GENERIC_CLASS") {
    at = SkipSpace(line, at + word.size() + 1);
    return std::string(WordAt(line, at));
  }
  if (protocol) {
    size_t after = SkipSpace(line, at + word.size());
    // Steps over the list of adopted protocols, so "@protocol A <B>" is judged by what comes after
    // the '>'.
    if (after < line.size() && line[after] == '<') after = SkipSpace(line, line.find('>', after) + 1);
    if (after < line.size() && (line[after] == ';' || line[after] == ',')) return "";
  }
  return std::string(word);
}

// The names the text defines for NSString *.
void AddTextTypes(const std::string& text, std::set<std::string>& textTypes) {
  static const std::regex typedefOfText(R"(typedef\s+NSString\s*\*\s*(\w+)\s*;)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), typedefOfText); it != std::sregex_iterator(); ++it)
    textTypes.insert((*it)[1].str());
}

// The accessors a property declares ("@property (copy) NSString *title;"):
// its getter, and its setter unless it is read only, which takes its type.
void AddProperty(std::string_view property, const std::string& declarer, bool inProtocol,
                 std::vector<MethodDeclaration>& methods) {
  size_t at = SkipSpace(property, 0);
  std::string getter, setter;
  bool readOnly = false;
  if (at < property.size() && property[at] == '(') {
    const size_t end = PastParentheses(property, at);
    static const std::regex attribute(R"(\s*(\w+)\s*(=\s*([\w:]+))?\s*,?)");
    // `end` lies past the ')', so taking 2 off the length leaves just the text between the
    // parentheses.
    const std::string attributes(property.substr(at + 1, end - at - 2));
    for (auto it = std::sregex_iterator(attributes.begin(), attributes.end(), attribute); it != std::sregex_iterator();
         ++it) {
      if ((*it)[1] == "readonly") readOnly = true;
      if ((*it)[1] == "getter") getter = (*it)[3];
      if ((*it)[1] == "setter") setter = (*it)[3];
    }
    at = end;
  }
  // The name is the last word and the type is everything between the attributes and it: "(copy)
  // NSString *title" gives "title" and " NSString *". Both scans stop at `at`, so they cannot run
  // back into the attributes.
  size_t nameEnd = property.size();
  while (nameEnd > at && !IsWordCharacter(property[nameEnd - 1])) --nameEnd;
  size_t nameStart = nameEnd;
  while (nameStart > at && IsWordCharacter(property[nameStart - 1])) --nameStart;
  const std::string name(property.substr(nameStart, nameEnd - nameStart));
  if (name.empty()) return;
  const std::string type(property.substr(at, nameStart - at));
  methods.push_back({getter.empty() ? name : getter, declarer, inProtocol, false, {}});
  if (!readOnly) {
    // "title" becomes "setTitle:". A setter named in the attributes is taken as written, with its
    // colon.
    if (setter.empty()) setter = "set" + std::string(1, char(std::toupper(static_cast<unsigned char>(name[0])))) +
                                 name.substr(1) + ":";
    methods.push_back({setter, declarer, inProtocol, false, {type}});
  }
}

// `declarer` and `inProtocol` carry over from line to line and are stamped on each method found,
// so the lines must be read in order.
void ReadHeader(const std::string& text, Declarations& declarations) {
  AddTextTypes(text, declarations.textTypes);
  std::string declarer;
  bool inProtocol = false;
  for (size_t line = 0; line < text.size();) {
    size_t lineEnd = text.find('\n', line);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const std::string_view content(text.data() + line, lineEnd - line);
    const size_t first = content.find_first_not_of(" \t");
    if (first != std::string_view::npos && (content[first] == '-' || content[first] == '+')) {
      // The declaration may span several lines, so its end is sought in the whole text rather than
      // in this line.
      const size_t start = line + first, end = text.find_first_of(";{", start);
      if (end == std::string::npos) break;
      MethodDeclaration method = ParseMethod(std::string_view(text).substr(start + 1, end - start - 1));
      // Drops a line that merely starts with a sign, such as "- 1;", whose first word begins with
      // a digit.
      if (!method.selector.empty() &&
          (std::isalpha(static_cast<unsigned char>(method.selector[0])) || method.selector[0] == '_')) {
        method.declarer = declarer;
        method.inProtocol = inProtocol;
        method.classMethod = content[first] == '+';
        declarations.methods.push_back(std::move(method));
      }
      // Reading resumes on the line after the one where the declaration ended, so its continuation
      // lines are not read as declarations themselves.
      lineEnd = text.find('\n', end);
      if (lineEnd == std::string::npos) break;
    } else if (content.compare(first == std::string_view::npos ? 0 : first, 9, "@property") == 0) {
      const size_t start = line + first + 9, end = text.find(';', start);
      if (end == std::string::npos) break;
      AddProperty(std::string_view(text).substr(start, end - start), declarer, inProtocol, declarations.methods);
      lineEnd = text.find('\n', end);
      if (lineEnd == std::string::npos) break;
    } else if (const size_t interface = content.find("@interface"); interface != std::string_view::npos) {
      declarer = DeclarerOf(content, interface, false);
      // "@protocol(" is an expression naming a protocol, not a declaration, and is passed over.
      inProtocol = false;
    } else if (const size_t protocol = content.find("@protocol");
               protocol != std::string_view::npos && (protocol + 9 >= content.size() || content[protocol + 9] != '(')) {
      // A protocol that is only named ahead leaves the current declarer as it was.
      if (std::string named = DeclarerOf(content, protocol, true); !named.empty()) {
        declarer = std::move(named);
        inProtocol = true;
      }
    } else if (content.find("@end") != std::string_view::npos) {
      // Methods found outside any declaration get an empty declarer, which the programs writing
      // the tables skip.
      declarer.clear();
      inProtocol = false;
    }
    line = lineEnd + 1;
  }
}

} // namespace

// Expects the text after the '-' or '+'; with the sign still there no word is found and the
// selector stays empty. "(void) setValue: (id)v forKey: (NSString*)k" goes round the loop twice,
// adding "setValue:" with "id", then "forKey:" with "NSString*". The caller fills in the declarer
// and whether it is a class method.
MethodDeclaration ParseMethod(std::string_view declaration) {
  MethodDeclaration method;
  size_t at = SkipSpace(declaration, 0);
  if (at < declaration.size() && declaration[at] == '(') at = PastParentheses(declaration, at);
  // Keywords (a keyword may be a bare colon), each with the type in
  // parentheses after its colon and the argument's name; a word before the
  // first keyword is an attribute, and what follows the last (an attribute,
  // ", ...") is no part.
  for (;;) {
    at = SkipSpace(declaration, at);
    std::string_view word;
    // A bare colon counts as a keyword only after a first one: "move:(int)x :(int)y" gives
    // "move::".
    if (at >= declaration.size() || declaration[at] != ':' || method.selector.empty()) {
      word = WordAt(declaration, at);
      if (word.empty()) break;
      const size_t colon = SkipSpace(declaration, at + word.size());
      if (colon >= declaration.size() || declaration[colon] != ':') {
        // A word without a colon, before any keyword, is either an attribute or the whole
        // selector. It is an attribute when the next word has a colon: in "ATTR setX:(int)x" the
        // loop starts again at "setX". Otherwise, as with "count", it is the selector.
        if (method.selector.empty()) {
          const size_t next = colon;
          const std::string_view following = WordAt(declaration, next);
          const size_t after = SkipSpace(declaration, next + following.size());
          if (!following.empty() && after < declaration.size() && declaration[after] == ':') {
            at = next;
            continue;
          }
          method.selector = word;
        }
        break;
      }
      at = colon;
    }
    method.selector += std::string(word) + ":";
    at = SkipSpace(declaration, at + 1);
    // Objective-C takes an argument without a written type as id.
    std::string type = "id";
    if (at < declaration.size() && declaration[at] == '(') {
      const size_t end = PastParentheses(declaration, at);
      type = std::string(declaration.substr(at + 1, end - at - 2));
      at = end;
    }
    method.types.push_back(std::move(type));
    at = SkipSpace(declaration, at);
    // Steps over the argument's name, so the next round starts at the following keyword.
    at += WordAt(declaration, at).size();
  }
  at = SkipSpace(declaration, at);
  // Variadic only if the "..." is the first thing after the comma, as in "format:(NSString*)f,
  // ...".
  method.variadic = !method.types.empty() && declaration.substr(at).starts_with(",") &&
                    SkipSpace(declaration, at + 1) == declaration.find("...", at);
  return method;
}

Declarations ReadDeclarations(const std::vector<std::string>& folders) {
  Declarations declarations;
  for (const std::string& folder : folders) {
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".h") headers.push_back(entry.path());
    // A directory is listed in no particular order; sorting makes the result the same from run to
    // run. Subfolders are not entered, and a folder that cannot be opened throws.
    std::sort(headers.begin(), headers.end());
    for (const auto& header : headers) {
      std::ifstream file(header);
      ReadHeader(WithoutComments(std::string(std::istreambuf_iterator<char>(file), {})), declarations);
    }
  }
  return declarations;
}

// Builds the type up again piece by piece, leaving out qualifiers and whatever stands in angle
// brackets: "id<NSCopying>" becomes "id", and "const NSString * _Nonnull" becomes "NSString*".
std::string PlainType(std::string_view type) {
  static const std::set<std::string, std::less<>> kQualifiers = {
      "const",    "nullable", "nonnull",  "_Nullable", "_Nonnull", "__nullable", "__nonnull", "null_unspecified",
      "_Null_unspecified", "__kindof", "in", "out", "inout", "bycopy", "byref", "oneway", "__covariant"};
  std::string plain;
  for (size_t at = 0; at < type.size();) {
    const char c = type[at];
    if (IsWordCharacter(c)) {
      const std::string_view word = WordAt(type, at);
      at += word.size();
      if (word == "GS_GENERIC_CLASS" && at < type.size() && type[at] == '(') {
        const size_t end = PastParentheses(type, at);
        const size_t inside = SkipSpace(type, at + 1);
        plain += WordAt(type, inside);
        at = end;
      } else if (!kQualifiers.count(word)) {
        // Two words in a row keep one space, so "unsigned  int" gives "unsigned int" rather than a
        // joined word.
        if (!plain.empty() && IsWordCharacter(plain.back())) plain += ' ';
        plain += word;
      }
    } else if (c == '<') {
      // Nested brackets are counted, so "NSDictionary<id, NSArray<id> *> *" is skipped up to the
      // outer '>' and gives "NSDictionary*".
      int depth = 0;
      for (; at < type.size(); ++at) {
        if (type[at] == '<') ++depth;
        if (type[at] == '>' && --depth == 0) break;
      }
      ++at;
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) plain += c;
      ++at;
    }
  }
  return plain;
}

// The names in `textTypes` stand without a star, so a typedef matches as itself but not as a
// pointer to it. "NSString**", an out parameter, is no text either.
bool IsTextType(std::string_view type, const std::set<std::string>& textTypes) {
  const std::string plain = PlainType(type);
  return plain == "NSString*" || plain == "NSMutableString*" || textTypes.count(plain) != 0;
}

bool IsDataType(std::string_view type) {
  const std::string plain = PlainType(type);
  return plain == "NSData*" || plain == "NSMutableData*";
}

bool IsCollectionType(std::string_view type) {
  // The whole reduced type must match, star included: "NSArray**" and "id" are not collections
  // here.
  static const std::set<std::string, std::less<>> kCollections = {
      "NSArray*",        "NSMutableArray*",      "NSSet*",        "NSMutableSet*",
      "NSCountedSet*",   "NSOrderedSet*",        "NSMutableOrderedSet*", "NSDictionary*",
      "NSMutableDictionary*", "NSHashTable*",    "NSMapTable*",   "NSPointerArray*"};
  return kCollections.count(PlainType(type)) != 0;
}

} // namespace kit
