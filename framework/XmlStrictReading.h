#pragma once
// What pugixml's parse takes that a strict, namespace-aware XML reader does
// not. The parse stays pugixml's: these look at the text before it where
// the parse would lose what they need (references), and at the tree after
// it, and answer what such a reader refuses, or make the tree read as it
// would.
#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Calls a walk's stop point, when it has one, at its first node and every
// few thousand after: a file of millions of nodes takes seconds to walk.
class StopPoints {
public:
  explicit StopPoints(const std::function<void()>& stopPoint) : mStopPoint(stopPoint) {}
  void Pass() {
    constexpr size_t kNodesBetweenStopPoints = 4096;
    if (mStopPoint && mNodes++ % kNodesBetweenStopPoints == 0) mStopPoint();
  }

private:
  const std::function<void()>& mStopPoint;
  size_t mNodes = 0;
};

// A name as XML namespaces read it: a prefix, a colon and a local part, each
// an XML name without a colon, or such a name alone (no prefix).
struct PrefixedName {
  std::string_view prefix; // empty when there is none
  std::string_view local;
};
// None for a name namespaces do not allow.
std::optional<PrefixedName> SplitName(std::string_view name);

// Why a strict, namespace-aware reader refuses the name of an element or an
// attribute (a processing instruction's target, when `target`) wherever it
// stands: no XML name, or none namespaces allow (two colons, an empty part;
// any colon in a target). None when it takes it where its prefix is
// declared. The reader and the writers of names (XmlDocument, XmlNode)
// judge by it.
std::optional<std::string> NameFault(std::string_view name, bool target = false);
// Why a strict reader refuses an element of this name as a child of
// `parent`: NameFault, or a prefix ("xml" apart) that neither the parent nor
// an element around it declares. None when it takes it.
std::optional<std::string> ChildNameFault(pugi::xml_node parent, std::string_view name);

// What XML refuses, and the offset in the parsed text where it stands.
struct XmlProblem {
  std::string what;
  ptrdiff_t offset;
};

// What a text's references call for, told from its bytes alone (some may
// stand in comments, CDATA sections or processing instructions, where they
// are plain text).
struct ReferencesInText {
  // One to NUL or to a number past U+10FFFF, one to an entity other than
  // XML's five, or "&#" that begins no character reference: CheckReferences
  // must look.
  bool toCheck = false;
  // A character reference to a character XML cannot hold:
  // ReplaceReferencedNonXmlCharacters must look.
  bool toNonXmlCharacters = false;
};
ReferencesInText ScanReferences(std::string_view text);

// The bytes of a character reference in a text.
struct ReferenceSpan {
  size_t offset;
  size_t length;
};

struct CheckedReferences {
  // The first reference XML refuses.
  std::optional<XmlProblem> problem;
  // References to numbers past U+10FFFF, which pugixml adds up in 32 bits:
  // "&#4294967361;" would read as "A".
  std::vector<ReferenceSpan> pastUnicode;
};

// The references in the text's character data and attribute values, where
// the parse decodes them; found by parsing it once more without decoding.
// XML refuses one to NUL (it has no such character, and a parsed text would
// end there), one to an entity other than its five (only a DTD could define
// it, and none is read) and "&#" that begins no character reference;
// pugixml would keep the last two as text. Nothing is found in a text that
// does not parse: the parse itself tells what is wrong.
CheckedReferences CheckReferences(std::string_view text);

// Writes each reference as one of the same length to U+110000, which the
// parse reads as a sequence that ReplaceReferencedNonXmlCharacters counts as
// one character XML cannot hold.
void CapReferencesPastUnicode(std::string& text, const std::vector<ReferenceSpan>& spans);

// After the parse: in texts and attribute values, where references were
// decoded, each character XML cannot hold (a control character, U+FFFE,
// U+FFFF, a surrogate, a number past U+10FFFF) becomes U+FFFD, which a
// strict reader takes where it refuses the reference written back. Answers
// how many did.
size_t ReplaceReferencedNonXmlCharacters(pugi::xml_node root);

// After the parse, what XML and XML namespaces refuse: a name holding
// characters XML names cannot, an attribute given twice, a colon in a
// processing instruction's target, a name with more than one colon or an
// empty part, a namespace prefix used where it is not declared, two
// attributes that are one once their prefixes are read, a prefix declared
// empty, and a reserved prefix or namespace declared otherwise than XML has
// it; nothing when all is well. A namespace's name may be any text, as
// namespace-aware readers take it. Each element that uses a prefix declared
// on an element around it is given the declaration itself, so that a copy
// of it taken anywhere still reads (a document refused may hold a few such
// declarations: it is dropped). `stopPoint`, when given, is called as the
// reading begins and every few thousand nodes after: what it throws ends
// the reading there.
std::optional<XmlProblem> ReadStrictly(pugi::xml_node root, const std::function<void()>& stopPoint = {});

} // namespace fw
