#pragma once
// What the XML layer lets in and out: a file's bytes, in whatever encoding
// it declares, become UTF-8 for the parser, and nothing leaves the writer
// that is not a character XML can hold.
#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// A file's text as UTF-8 of characters XML can hold.
struct DecodedXml {
  std::string text;
  // Bytes that were no character of the file's encoding, and characters
  // XML cannot hold (control characters but tab, line feed and carriage
  // return; U+FFFE, U+FFFF): each became U+FFFD.
  size_t replaced = 0;
};

// The encoding comes from the byte-order mark, else from the first bytes
// (UTF-16 and UTF-32 without a mark), else from the XML declaration; without
// one it is UTF-8. A declaration that does not read the same in the encoding
// it names is not believed (an "UTF-16" declaration in one-byte text): the
// file is read as UTF-8, like one declaring US-ASCII. Raises
// XmlEncodingException when the declared encoding is not known.
DecodedXml DecodeXml(std::string bytes);

// A text or attribute value as the parser decoded it, with every character
// XML cannot hold as U+FFFD, each counted in `replaced`; none when it holds
// none. A reference to a surrogate or to a number past U+10FFFF, which the
// parser writes as one ill-formed sequence, is one character.
std::optional<std::string> ReplacedNonXmlCharacters(std::string_view decoded, size_t& replaced);

// Whether the name is a name in XML 1.0 (fifth edition): pugixml lets any
// character past ASCII into a name, which XML readers refuse.
bool IsXmlName(std::string_view name);

// Passes pugixml's output on to another writer, with every byte sequence
// that is not UTF-8 of a character XML can hold written as U+FFFD. A
// character split between two pieces is put together first; Finish() ends
// the output (a character left incomplete is written as U+FFFD).
class XmlCharacterWriter : public pugi::xml_writer {
public:
  explicit XmlCharacterWriter(pugi::xml_writer& out) : mOut(out) {}
  void write(const void* data, size_t size) override;
  void Finish();

private:
  void Pass(std::string_view bytes, bool final);

  pugi::xml_writer& mOut;
  // The start of a character that the next piece completes (at most 3 bytes).
  std::string mCarry;
};

} // namespace fw
