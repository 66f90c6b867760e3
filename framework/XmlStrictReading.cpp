#include "framework/XmlStrictReading.h"

#include "framework/XmlEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <tuple>
#include <unordered_map>

namespace fw {

namespace {

// Any number past U+10FFFF: a reference's digits are added up to it at most.
constexpr uint32_t kPastUnicode = 0x110000;

bool IsXmlCharacter(uint32_t code) {
  return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code < kPastUnicode);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The digit's value, -1 for a byte that is no digit.
int DigitValue(char c, bool hex) {
  if (IsAsciiDigit(c)) return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// A byte of an entity's name: ASCII as XML names have it, and every byte
// past ASCII.
bool IsEntityNameByte(char c, bool first) {
  const bool letter = IsAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
  return letter || (!first && (IsAsciiDigit(c) || c == '-' || c == '.'));
}

enum class ReferenceKind {
  Predefined, // &amp; &lt; &gt; &quot; &apos;
  Character,
  Entity,     // any other &name;
  Broken,     // "&#" that begins no character reference
  Ampersand,  // an '&' that begins no reference, which pugixml keeps as text
};

struct Reference {
  ReferenceKind kind;
  size_t length; // from the '&'
  uint32_t code = 0; // of a character reference, kPastUnicode for any number past U+10FFFF
};

// The reference that the '&' at `at` begins, read as XML reads it. pugixml
// decodes what this reads as a predefined entity or a character reference,
// and keeps the rest as text.
Reference ReadReference(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    const bool hex = i + 1 < text.size() && text[i + 1] == 'x';
    i += hex ? 2 : 1;
    const size_t digits = i;
    uint32_t code = 0;
    for (int digit = 0; i < text.size() && (digit = DigitValue(text[i], hex)) >= 0; ++i) {
      code = std::min(code * (hex ? 16 : 10) + static_cast<uint32_t>(digit), kPastUnicode);
    }
    if (i == digits || i == text.size() || text[i] != ';') return {ReferenceKind::Broken, i - at};
    return {ReferenceKind::Character, i + 1 - at, code};
  }
  const size_t name = i;
  while (i < text.size() && IsEntityNameByte(text[i], i == name)) ++i;
  if (i == name || i == text.size() || text[i] != ';') return {ReferenceKind::Ampersand, 1};
  static constexpr std::string_view kPredefined[] = {"amp", "lt", "gt", "quot", "apos"};
  const bool predefined =
      std::find(std::begin(kPredefined), std::end(kPredefined), text.substr(name, i - name)) != std::end(kPredefined);
  return {predefined ? ReferenceKind::Predefined : ReferenceKind::Entity, i + 1 - at};
}

// A broken reference as the user wrote it: up to its ';', or to the first
// byte that cannot be part of it, and a few bytes at most.
std::string_view ShownReference(std::string_view text, size_t at) {
  constexpr size_t kLongest = 16;
  const std::string_view rest = text.substr(at, kLongest);
  const size_t end = rest.find_first_of(" \t\r\n<&\"';", 1);
  return end != std::string_view::npos && rest[end] == ';' ? rest.substr(0, end + 1) : rest.substr(0, end);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

template <class Item> void KeepXmlCharacters(Item item, size_t& replaced) {
  if (const std::optional<std::string> kept = ReplacedNonXmlCharacters(item.value(), replaced)) {
    if (!item.set_value(kept->data(), kept->size())) throw std::bad_alloc();
  }
}

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

std::string NotANamespaceName(std::string_view name) { return Quoted(name) + " is not a name XML namespaces allow"; }

std::string UndeclaredPrefix(std::string_view prefix, std::string_view name) {
  return "The namespace prefix " + Quoted(prefix) + " of " + Quoted(name) + " is not declared";
}

// What ReadStrictly asks of a document whose names may use namespaces. One
// walk, in document order: a declaration is in force from its element
// down. Each prefix has its own stack of bindings, so that the work grows
// with the document and not with the prefixes in force.
std::optional<XmlProblem> SettleNamespaces(pugi::xml_node root, StopPoints& stopPoints) {
  struct Settler : pugi::xml_tree_walker {
    explicit Settler(StopPoints& stopPoints) : stopPoints(stopPoints) {}
    StopPoints& stopPoints;
    struct Binding {
      int depth;
      std::string_view prefix;
      std::string_view name;
      size_t givenTo = 0; // the last element given this declaration
    };
    std::unordered_map<std::string_view, std::vector<Binding>> bindings;
    // The prefixes declared by the elements around this one, innermost last.
    std::vector<std::pair<int, std::string_view>> declared;
    size_t elements = 0; // counts the elements walked
    std::optional<XmlProblem> problem;

    bool Refuse(std::string what, pugi::xml_node node) {
      problem.emplace(XmlProblem{std::move(what), node.offset_debug()});
      return false;
    }

    // What is wrong with a namespace declaration, or nothing: the prefix it
    // binds is then in force. Namespace names are not judged further:
    // namespace-aware readers take any text for one.
    std::optional<std::string> Declare(std::string_view name, std::string_view value) {
      const bool reserved = value == kXmlNamespace || value == kXmlnsNamespace;
      if (name == "xmlns") { // the default namespace, which unprefixed names need not declare
        if (reserved) return "The namespace " + Quoted(value) + " is reserved";
        return std::nullopt;
      }
      const std::string_view prefix = name.substr(std::string_view("xmlns:").size());
      if (prefix == "xmlns") return "The namespace prefix \"xmlns\" cannot be declared";
      if (prefix == "xml") {
        if (value != kXmlNamespace) return "The namespace prefix \"xml\" cannot be bound to another namespace";
        return std::nullopt;
      }
      if (value.empty()) return "The namespace prefix " + Quoted(prefix) + " is declared empty";
      if (reserved) return "The namespace " + Quoted(value) + " is reserved";
      bindings[prefix].push_back({depth(), prefix, value});
      declared.emplace_back(depth(), prefix);
      return std::nullopt;
    }

    Binding* Bound(std::string_view prefix) {
      const auto found = bindings.find(prefix);
      return found == bindings.end() || found->second.empty() ? nullptr : &found->second.back();
    }

    bool for_each(pugi::xml_node& node) override {
      stopPoints.Pass();
      if (node.type() != pugi::node_element) return true;
      ++elements;
      while (!declared.empty() && declared.back().first >= depth()) {
        bindings[declared.back().second].pop_back();
        declared.pop_back();
      }
      const std::optional<PrefixedName> element = SplitName(node.name());
      if (!element) return Refuse(NotANamespaceName(node.name()), node);
      for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        if (!SplitName(name)) return Refuse(NotANamespaceName(name), node);
        if (name != "xmlns" && !name.starts_with("xmlns:")) continue;
        if (std::optional<std::string> wrong = Declare(name, attribute.value())) return Refuse(*wrong, node);
      }
      // The prefixes this element uses that an element around it declares,
      // and its prefixed attributes as namespaces read them.
      std::vector<const Binding*> inherited;
      std::vector<std::tuple<std::string_view, std::string_view, std::string_view>> attributes;
      const auto use = [&](std::string_view prefix, std::string_view name) -> std::optional<std::string_view> {
        if (prefix == "xml") return kXmlNamespace;
        Binding* binding = Bound(prefix);
        if (!binding) {
          Refuse(UndeclaredPrefix(prefix, name), node);
          return std::nullopt;
        }
        if (binding->depth < depth() && binding->givenTo != elements) {
          binding->givenTo = elements;
          inherited.push_back(binding);
        }
        return binding->name;
      };
      if (!element->prefix.empty() && !use(element->prefix, node.name())) return false;
      for (const pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view name = attribute.name();
        const PrefixedName split = *SplitName(name);
        if (split.prefix.empty() || split.prefix == "xmlns") continue;
        const std::optional<std::string_view> space = use(split.prefix, name);
        if (!space) return false;
        attributes.emplace_back(*space, split.local, name);
      }
      std::sort(attributes.begin(), attributes.end());
      const auto same = std::adjacent_find(attributes.begin(), attributes.end(), [](const auto& a, const auto& b) {
        return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
      });
      if (same != attributes.end()) {
        return Refuse("Attributes " + Quoted(std::get<2>(*same)) + " and " + Quoted(std::get<2>(*std::next(same))) +
                          " are the same attribute",
                      node);
      }
      for (const Binding* binding : inherited) {
        pugi::xml_attribute declaration = node.append_attribute(("xmlns:" + std::string(binding->prefix)).c_str());
        if (!declaration || !declaration.set_value(binding->name.data(), binding->name.size())) throw std::bad_alloc();
      }
      return true;
    }
  } settler(stopPoints);
  root.traverse(settler);
  return settler.problem;
}

} // namespace

ReferencesInText ScanReferences(std::string_view text) {
  ReferencesInText found;
  for (size_t at = text.find('&'); at != std::string_view::npos && !(found.toCheck && found.toNonXmlCharacters);
       at = text.find('&', at + 1)) {
    const Reference reference = ReadReference(text, at);
    if (reference.kind == ReferenceKind::Character) {
      found.toCheck = found.toCheck || reference.code == 0 || reference.code == kPastUnicode;
      found.toNonXmlCharacters = found.toNonXmlCharacters || !IsXmlCharacter(reference.code);
    } else if (reference.kind == ReferenceKind::Entity || reference.kind == ReferenceKind::Broken) {
      found.toCheck = true;
    }
  }
  return found;
}

CheckedReferences CheckReferences(std::string_view text) {
  CheckedReferences checked;
  // Parsed in place and nothing decoded: every value stands in the copy
  // where it stands in the text.
  std::string copy(text);
  pugi::xml_document literal;
  if (!literal.load_buffer_inplace(copy.data(), copy.size(), pugi::parse_minimal, pugi::encoding_utf8)) {
    return checked;
  }
  struct Finder : pugi::xml_tree_walker {
    Finder(const char* base, bool declaresEntities, CheckedReferences& checked)
        : base(base), declaresEntities(declaresEntities), checked(checked) {}
    const char* base;
    bool declaresEntities;
    CheckedReferences& checked;

    void Look(const char* value) {
      const std::string_view text(value);
      for (size_t at = text.find('&'); at != std::string_view::npos && !checked.problem; at = text.find('&', at + 1)) {
        const Reference reference = ReadReference(text, at);
        const ptrdiff_t offset = value + at - base;
        if (reference.kind == ReferenceKind::Character && reference.code == 0) {
          checked.problem.emplace(XmlProblem{"A character reference to NUL is not allowed in XML", offset});
        } else if (reference.kind == ReferenceKind::Character && reference.code == kPastUnicode) {
          checked.pastUnicode.push_back({static_cast<size_t>(offset), reference.length});
        } else if (reference.kind == ReferenceKind::Entity) {
          checked.problem.emplace(XmlProblem{"The entity " + Quoted(text.substr(at + 1, reference.length - 2)) +
                                                 " is not defined" + (declaresEntities ? " (a DOCTYPE is not read)" : ""),
                                             offset});
        } else if (reference.kind == ReferenceKind::Broken) {
          checked.problem.emplace(XmlProblem{Quoted(ShownReference(text, at)) + " is not a character reference", offset});
        }
      }
    }
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_pcdata) Look(node.value());
      for (const pugi::xml_attribute attribute : node.attributes()) Look(attribute.value());
      return !checked.problem;
    }
  } finder(copy.data(), text.find("<!DOCTYPE") != std::string_view::npos, checked);
  literal.traverse(finder);
  return checked;
}

void CapReferencesPastUnicode(std::string& text, const std::vector<ReferenceSpan>& spans) {
  // The shortest such reference, "&#1114112;", is as long as "&#x110000;".
  constexpr std::string_view kCapped = "110000;";
  for (const auto& [offset, length] : spans) {
    text.replace(offset, length, "&#x" + std::string(length - 3 - kCapped.size(), '0') + std::string(kCapped));
  }
}

std::optional<PrefixedName> SplitName(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return PrefixedName{{}, name};
  const PrefixedName split{name.substr(0, colon), name.substr(colon + 1)};
  const auto plain = [](std::string_view part) { return part.find(':') == std::string_view::npos && IsXmlName(part); };
  if (!plain(split.prefix) || !plain(split.local)) return std::nullopt;
  return split;
}

std::optional<std::string> NameFault(std::string_view name, bool target) {
  if (!IsXmlName(name)) return Quoted(name) + " is not an XML name";
  if (target ? name.find(':') != std::string_view::npos : !SplitName(name)) return NotANamespaceName(name);
  return std::nullopt;
}

std::optional<std::string> ChildNameFault(pugi::xml_node parent, std::string_view name) {
  if (std::optional<std::string> fault = NameFault(name)) return fault;
  const std::string_view prefix = SplitName(name)->prefix;
  if (prefix.empty() || prefix == "xml") return std::nullopt;
  const std::string declaration = "xmlns:" + std::string(prefix);
  for (pugi::xml_node element = parent; element.type() == pugi::node_element; element = element.parent()) {
    if (const pugi::xml_attribute declared = element.attribute(declaration.c_str()))
      return *declared.value() != '\0' ? std::nullopt : std::optional(UndeclaredPrefix(prefix, name));
  }
  return UndeclaredPrefix(prefix, name);
}

size_t ReplaceReferencedNonXmlCharacters(pugi::xml_node root) {
  struct Replacer : pugi::xml_tree_walker {
    size_t replaced = 0;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_pcdata) KeepXmlCharacters(node, replaced);
      for (pugi::xml_attribute attribute : node.attributes()) KeepXmlCharacters(attribute, replaced);
      return true;
    }
  } replacer;
  root.traverse(replacer);
  return replacer.replaced;
}

std::optional<XmlProblem> ReadStrictly(pugi::xml_node root, const std::function<void()>& stopPoint) {
  struct Checker : pugi::xml_tree_walker {
    explicit Checker(StopPoints& stopPoints) : stopPoints(stopPoints) {}
    StopPoints& stopPoints;
    std::optional<XmlProblem> problem;
    // A name holds a colon, or an attribute declares the default namespace.
    bool mayUseNamespaces = false;
    bool Refuse(std::string what, ptrdiff_t offset) {
      problem.emplace(XmlProblem{std::move(what), offset});
      return false;
    }
    bool for_each(pugi::xml_node& node) override {
      stopPoints.Pass();
      if (node.type() != pugi::node_element && node.type() != pugi::node_pi) return true;
      const char* name = node.name();
      if (std::optional<std::string> fault = NameFault(name, node.type() == pugi::node_pi))
        return Refuse(std::move(*fault), node.offset_debug());
      if (node.type() == pugi::node_pi) return true;
      mayUseNamespaces = mayUseNamespaces || std::strchr(name, ':') != nullptr;
      size_t count = 0;
      for (pugi::xml_attribute attribute : node.attributes()) {
        if (std::optional<std::string> fault = NameFault(attribute.name()))
          return Refuse(std::move(*fault), node.offset_debug());
        mayUseNamespaces =
            mayUseNamespaces || std::strchr(attribute.name(), ':') || std::strcmp(attribute.name(), "xmlns") == 0;
        ++count;
      }
      if (count < 2) return true;
      std::vector<std::string_view> names;
      names.reserve(count);
      for (pugi::xml_attribute attribute : node.attributes()) names.emplace_back(attribute.name());
      std::sort(names.begin(), names.end());
      const auto twice = std::adjacent_find(names.begin(), names.end());
      if (twice == names.end()) return true;
      return Refuse("Attribute " + Quoted(*twice) + " given twice", node.offset_debug());
    }
  };
  StopPoints stopPoints(stopPoint);
  stopPoints.Pass(); // before the walk: the parse took a while
  Checker checker(stopPoints);
  root.traverse(checker);
  if (checker.problem || !checker.mayUseNamespaces) return checker.problem;
  return SettleNamespaces(root, stopPoints);
}

} // namespace fw
