/*
 * These tests check both directions of the XML encoding layer: bytes of many encodings loaded
 * through LoadFileContents into a document, and values set by a program written out through
 * ToString or XmlCharacterWriter. In either direction, what XML cannot hold must come out as
 * U+FFFD, and a load also counts the replacements. An encoding name that is not known ends the
 * load with an XmlEncodingException instead. HoldsOnlyXmlCharacters judges saved output through
 * ICU, independently of the code under test.
 */
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Xml.h"
#include "framework/XmlEncoding.h"

#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <string>

namespace fw {
namespace {

using namespace std::string_literals;

// ToString of a document begins with this, line end included; ToString of a single node does not.
constexpr std::string_view kUTF8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Whether the bytes are UTF-8 of characters XML 1.0 can hold.
bool HoldsOnlyXmlCharacters(std::string_view text) {
  for (int32_t i = 0; i < int32_t(text.size());) {
    UChar32 c;
    // U8_NEXT moves i past the sequence it reads, so the loop header has no increment, and it sets
    // c negative for ill-formed bytes, encoded surrogates among them.
    U8_NEXT(text.data(), i, int32_t(text.size()), c);
    // U+FFFE and U+FFFF are well-formed UTF-8, so the sign of c does not catch them and they are
    // tested by value.
    if (c < 0 || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      return false;
    }
  }
  return true;
}

// Stands in for pugixml's output target and appends each piece, so results can be compared however
// the output was cut.
class CollectingWriter : public pugi::xml_writer {
public:
  void write(const void* data, size_t size) override {
    Written.append(static_cast<const char*>(data), size);
  }
  std::string Written;
};

// Every file's text reaches the document as UTF-8, whatever encoding the
// file is in, and each byte that is no character of it becomes U+FFFD.
TEST(XmlEncodingTest, FilesAreDecodedFromTheirEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text; // of the root element
    // Counts the U+FFFD put in, not the bytes lost: the lone UTF-16 surrogate takes two bytes and
    // counts as 1.
    size_t replaced;
  };
  const std::string cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
  // Literals with the s suffix keep their embedded NULs, which a plain char pointer would end at.
  // "\xFF" "b" is split because b is a hex digit and would extend the escape.
  const Case cases[] = {
      {"windows-1252", cp1252 + "<r>\x93q\x94 \x80</r>", "\u201Cq\u201D \u20AC", 0},
      {"ISO-8859-8, undefined byte", "<?xml version=\"1.0\" encoding=\"ISO-8859-8\"?><r>a\xA1</r>",
       "a\uFFFD", 1},
      {"ISO-8859-15", "<?xml version='1.0' encoding='ISO-8859-15'?><r>\xA4</r>", "\u20AC", 0},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding = \"latin1\" ?><r>\xE9</r>", "\u00E9", 0},
      {"Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x93\xFA</r>", "\u65E5", 0},
      {"UTF-16BE without a mark", "\0<\0r\0>\0\xE9\0<\0/\0r\0>"s, "\u00E9", 0},
      {"UTF-16LE, lone surrogate", "\xFF\xFE<\0r\0>\0\x00\xD8x\0<\0/\0r\0>\0"s, "\uFFFDx", 1},
      {"UTF-32LE", "<\0\0\0r\0\0\0>\0\0\0\x00\xF6\x01\0<\0\0\0/\0\0\0r\0\0\0>\0\0\0"s,
       "\U0001F600", 0},
      {"UTF-8 with a mark", "\xEF\xBB\xBF<r>\xC3\xA9</r>", "\u00E9", 0},
      {"undeclared, not UTF-8", "<r>a\xFF" "b\xC3</r>", "a\uFFFDb\uFFFD", 2},
      {"a control character", "<r>a\x01z</r>", "a\uFFFDz", 1},
      {"declared UTF-16 in one-byte text", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xA9</r>",
       "\u00E9", 0},
      {"declared US-ASCII", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><r>\xC3\xA9</r>", "\u00E9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto document = New<XmlDocument>();
    document->LoadFileContents(c.bytes);
    EXPECT_EQ(document->DocumentElement().FirstChild().Value(), c.text);
    EXPECT_EQ(document->ReplacedCharacters(), c.replaced);
    const std::string saved = document->ToString();
    EXPECT_TRUE(HoldsOnlyXmlCharacters(saved)) << saved;
    // Saved text must be a fixed point: loading and saving it again changes nothing, so
    // replacements happen once.
    EXPECT_EQ(XmlDocument::FromText(saved)->ToString(), saved);
  }
}

TEST(XmlEncodingTest, AnUnknownEncodingIsNamed) {
  // An empty name counts as a declared but unknown encoding, not as a missing declaration.
  for (const char* encoding : {"x-klingon", ""}) {
    auto document = New<XmlDocument>();
    try {
      document->LoadFileContents("<?xml version=\"1.0\" encoding=\""s + encoding + "\"?><r/>");
      ADD_FAILURE() << "no exception";
    } catch (const XmlEncodingException& error) {
      EXPECT_EQ(error.Message(),
                "The file declares the unknown encoding \""s + encoding + "\".");
    }
  }
  // Read from a file, the sentence names it.
  const auto file = FolderItem::FromNativePath("/nowhere/f.xml");
  try {
    // The contents are passed in directly; the file serves to name the source in the message.
    New<XmlDocument>()->LoadFileContents("<?xml version=\"1.0\" encoding=\"x-klingon\"?><r/>", file.get());
    ADD_FAILURE() << "no exception";
  } catch (const XmlEncodingException& error) {
    EXPECT_EQ(error.Message(), "The file declares the unknown encoding \"x-klingon\" in \"/nowhere/f.xml\".");
  }
}

// Values set by the program may hold anything; what is written is UTF-8 of
// characters XML can hold all the same. A name must be one the reader
// takes: one that is no UTF-8 is refused.
TEST(XmlEncodingTest, WhatIsWrittenIsUTF8OfXmlCharacters) {
  auto document = New<XmlDocument>();
  EXPECT_THROW(document->CreateElement("r\xFF"), XmlException);
  XmlNode root = document->AppendChild(document->CreateElement("r"));
  // An overlong form, an encoded surrogate and a value past U+10FFFF: no prefix of these is valid,
  // so each byte is replaced by itself, giving 2, 3 and 4 marks.
  root.SetAttribute("a", "\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80");
  // E2 82 is the valid start of a three-byte character cut short, so the two bytes together give
  // one U+FFFD.
  root.AppendChild(document->CreateTextNode("\xC3\xA9\xE2\x82"));
  // Both are well-formed UTF-8 but not XML characters, so each character gives one mark, though
  // U+FFFF takes three bytes.
  root.AppendChild(document->CreateComment("\x01\xEF\xBF\xBF"));
  root.AppendChild(document->CreateCDataSection("\xF0\x9F\x98\x80\xBF"));
  const std::string replacement = "\uFFFD";
  const std::string expected =
      "<r a=\"" + replacement + replacement + "|" + replacement + replacement +
      replacement + "|" + replacement + replacement + replacement + replacement + "\">\u00E9" +
      replacement + "<!--" + replacement + replacement + "--><![CDATA[\U0001F600" + replacement +
      "]]></r>";
  EXPECT_EQ(document->ToString(), std::string(kUTF8Declaration) + expected);
  EXPECT_EQ(root.ToString(), expected);
}

// pugixml hands its output on in pieces that may split a character.
TEST(XmlEncodingTest, TheWriterGivesTheSameBytesWhateverThePieces) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC\xFF\xE2\x82z\xC3\x01\xEF\xBF\xBF\xF0\x9F";
  CollectingWriter whole;
  XmlCharacterWriter wholeWriter(whole);
  wholeWriter.write(text.data(), text.size());
  // The text ends in F0 9F, an unfinished character; only Finish tells the writer that no more
  // bytes will complete it.
  wholeWriter.Finish();
  EXPECT_EQ(whole.Written, "a\u00E9\U0001F600\u20AC\uFFFD\uFFFDz\uFFFD\uFFFD\uFFFD\uFFFD");
  // Sizes 1 to 4 put the cuts at different places within the multi-byte characters; at size 4 the
  // first cut falls after the first byte of U+1F600.
  for (size_t piece = 1; piece < 5; ++piece) {
    CollectingWriter pieces;
    XmlCharacterWriter writer(pieces);
    for (size_t at = 0; at < text.size(); at += piece) {
      // substr shortens the last piece: the 21 bytes at size 4 make five full pieces and one of a
      // single byte.
      const std::string_view part = std::string_view(text).substr(at, piece);
      writer.write(part.data(), part.size());
    }
    writer.Finish();
    EXPECT_EQ(pieces.Written, whole.Written) << piece;
  }
}

} // namespace
} // namespace fw
