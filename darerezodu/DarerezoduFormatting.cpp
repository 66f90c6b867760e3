// Reformatting the texts of species, monsters and spells while compiling.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/RegExExtensions.h"
#include "darerezodu/StringExtension.h"
#include "darerezodu/XMLExtensions.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

#include <optional>

namespace {

// A field's text: all its text and CDATA sections, in order. None when it
// holds anything else (an element, a comment): formatting leaves such a
// field as it is, since its text cannot be written back without it.
std::optional<std::string> TextOf(const fw::XmlNode& field) {
  for (fw::XmlNode child = field.FirstChild(); child; child = child.NextSibling()) {
    const fw::XmlNodeType type = child.Type();
    if (type != fw::XmlNodeType::Text && type != fw::XmlNodeType::CData) return std::nullopt;
  }
  return ZoXMLExtensions::TextOfField(field);
}

bool HasContent(const fw::XmlNode& node) { return !node.FirstChild().IsNil(); }

// Whether the byte may belong to a word as the pattern's \w sees it: an
// ASCII letter, digit or underscore, or any byte of a character past ASCII.
bool MayBeInWord(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte == '_';
}

// The rule "(\w+): (\w+)" → "$1:\n$2" applies only where a colon and a
// blank meet, to the words on either side. It runs on those stretches
// alone, each reaching to the ASCII characters around it that no word
// holds: no match crosses one, so the text comes out as from the rule run
// over all of it, which costs far more.
std::string BreakAfterColons(const std::string& text) {
  std::string result;
  size_t copied = 0;
  for (size_t at = text.find(": "); at != std::string::npos; at = text.find(": ", copied)) {
    size_t begin = at;
    while (begin > copied && MayBeInWord(text[begin - 1])) --begin;
    size_t end = at + 2;
    for (;;) {
      while (end < text.size() && MayBeInWord(text[end])) ++end;
      // A colon and a blank right after the word: the stretch goes on.
      if (text.compare(end, 2, ": ") != 0) break;
      end += 2;
    }
    result.append(text, copied, begin - copied);
    result += RegExExtensions::ReplaceAllRegEx(std::string_view(text).substr(begin, end - begin), "(\\w+): (\\w+)",
                                               "$1:\\n$2");
    copied = end;
  }
  return copied == 0 ? text : result.append(text, copied);
}

} // namespace

std::string Darerezodu::FormatText(const std::string& text) {
  std::string head = text;
  std::string tail;
  // The source line and everything after it stay as they are.
  const int64_t source = fw::InStr(text, "Source:");
  if (source > 0) {
    head = StringExtension::StringBetween(text, "", "Source:", false, false);
    tail = fw::Mid(text, source);
  }
  // A text without a line feed and a tab has nothing for this rule.
  if (head.find("\n\t") != std::string::npos) {
    head = RegExExtensions::ReplaceAllRegEx(head, "\\n\\t(\\w+)", "\\n\\n$1");
  }
  return BreakAfterColons(head) + tail;
}

void Darerezodu::FormatSpecies(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  fw::XmlNode previous;
  for (fw::XmlNode child = node.LastChild(); child; child = previous) {
    previous = child.PreviousSibling();
    if (child.AttributeCount() > 0 && fw::Equals(child.GetAttribute("category"), "description")) {
      // Descriptive traits go, all but the one named "Description".
      if (!fw::Equals(ZoXMLExtensions::ValueOfNodeWithName(child, "name"), "Description")) {
        node.RemoveChild(child);
      }
    } else if (ZoXMLExtensions::IsNamed(child, "trait")) {
      for (fw::XmlNode field = child.LastChild(); field; field = field.PreviousSibling()) {
        if (!HasContent(field) || !ZoXMLExtensions::IsNamed(field, "text")) continue;
        if (const std::optional<std::string> text = TextOf(field)) {
          ZoXMLExtensions::SetTextOfField(field, FormatText(*text));
        }
      }
    }
  }
}

void Darerezodu::FormatMonster(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  for (fw::XmlNode child = node.LastChild(); child; child = child.PreviousSibling()) {
    if (ZoXMLExtensions::IsNamed(child, "description")) {
      const std::optional<std::string> text = TextOf(child);
      if (HasContent(child) && text) ZoXMLExtensions::SetTextOfField(child, FormatText(*text));
      continue;
    }
    const bool isEntry = ZoXMLExtensions::IsNamed(child, "trait") ||
                         ZoXMLExtensions::IsNamed(child, "action") ||
                         ZoXMLExtensions::IsNamed(child, "legendary");
    if (!isEntry) continue;
    const std::string name = ZoXMLExtensions::ValueOfNodeWithName(child, "name");
    if (fw::Equals(name, "hit points") || fw::Equals(name, "armor class") ||
        fw::Equals(name, "proficiency bonus")) {
      continue;
    }
    for (fw::XmlNode field = child.FirstChild(); field; field = field.NextSibling()) {
      if (!ZoXMLExtensions::IsNamed(field, "text") || !HasContent(field)) continue;
      if (const std::optional<std::string> text = TextOf(field)) {
        const std::string formatted = FormatText(*text);
        ZoXMLExtensions::SetTextOfField(field, StringExtension::StartsWith(formatted, fw::EndOfLine)
                             ? formatted
                             : std::string(fw::EndOfLine) + formatted);
      }
      break;
    }
  }
}

void Darerezodu::FormatSpells(fw::XmlNode& node) {
  if (node.IsNil() || !HasContent(node)) return;
  std::string joined;
  for (fw::XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
    if (!ZoXMLExtensions::IsNamed(child, "text")) continue;
    const std::optional<std::string> text = TextOf(child);
    // The fields are joined into one: all are left when one cannot be.
    if (!text) return;
    joined += *text + std::string(fw::EndOfLine);
  }
  joined = fw::Trim(joined);

  fw::XmlNode previous;
  for (fw::XmlNode child = node.LastChild(); child; child = previous) {
    previous = child.PreviousSibling();
    if (ZoXMLExtensions::IsNamed(child, "text")) node.RemoveChild(child);
  }
  XMLExtensions::AppendSimpleChild(node, "text", FormatText(joined));
}
