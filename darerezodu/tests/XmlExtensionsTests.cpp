/*
 * Checks the XML helpers on small documents parsed from text, first the lookup of fields by name,
 * then appending children, then indentation. Changes are mostly judged by the serialised text,
 * which shows order, escaping and layout at once; child counts cover what the text alone leaves
 * open. Field lookups take a null node as one without fields, while Children and the appending
 * helpers throw on it. Each test parses its own documents, because the helpers change them in
 * place.
 */
#include "darerezodu/XMLExtensions.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "darerezodu/tests/TestSupport.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace ZoXMLExtensions;

TEST(ZoXMLExtensions, ValueOfNodeWithNameTakesTheFirstFilledField) {
  // Only direct children count, so the name inside the feature is not found. A comment splits a
  // field's text into two nodes, and the value is the first of them: "before".
  const struct {
    const char* xml;
    const char* field;
    const char* expected;
  } cases[] = {
      {"<spell><name/><name>Fireball</name></spell>", "name", "Fireball"},
      {"<item><NAME>Rope</NAME></item>", "name", "Rope"},
      {"<class><autolevel><feature><name>Deep</name></feature></autolevel></class>", "name", ""},
      {"<spell><text>before<!--c-->after</text></spell>", "text", "before"},
      {"<spell><classes>Wizard</classes></spell>", "class", ""},
      {"<spell/>", "name", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueOfNodeWithName(Element(c.xml), c.field), c.expected) << c.xml;
  }
  EXPECT_EQ(ValueOfNodeWithName(fw::XmlNode(), "name"), "");
}

TEST(ZoXMLExtensions, IsNamedIgnoresCase) {
  // Names must match in full, neither being a mere start of the other. U+212A is the Kelvin sign,
  // which Unicode case folding turns into a plain k.
  const struct {
    const char* xml;
    const char* name;
    bool named;
  } cases[] = {
      {"<item/>", "ITEM", true},        {"<class/>", "classes", false},
      {"<\u00C4rger/>", "\u00E4RGER", true}, {"<\u212A/>", "k", true},
      {"<spell/>", "spel", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNamed(Element(c.xml), c.name), c.named) << c.xml;
}

TEST(ZoXMLExtensions, HasNodeWithNameCountsEmptyFields) {
  const fw::XmlNode spell = Element("<spell><name/><Level>3</Level></spell>");
  // Presence is enough here: the same empty name would give "" from ValueOfNodeWithName, so the
  // two answers together tell an empty field from an absent one.
  EXPECT_TRUE(HasNodeWithName(spell, "name"));
  EXPECT_TRUE(HasNodeWithName(spell, "level"));
  EXPECT_FALSE(HasNodeWithName(spell, "classes"));
  EXPECT_FALSE(HasNodeWithName(fw::XmlNode(), "name"));
}

TEST(ZoXMLExtensions, SetValueOfNodeWithNameWritesEveryFilledField) {
  const fw::XmlNode spell =
      Element("<spell><classes>A</classes><name/><classes>B</classes></spell>");
  SetValueOfNodeWithName(spell, "CLASSES", "C");
  // The empty name stays empty: the setter replaces text that is there and does not fill in blank
  // fields.
  SetValueOfNodeWithName(spell, "name", "X");
  SetValueOfNodeWithName(fw::XmlNode(), "name", "X");
  EXPECT_EQ(spell.ToString(), "<spell><classes>C</classes><name/><classes>C</classes></spell>");
}

TEST(ZoXMLExtensions, ChildrenAndNodesWithName) {
  const fw::XmlNode node = Element("<a>\n  <b>1</b>\n  <c/>\n  <B>2</B>\n</a>");
  // Whitespace between elements is dropped on parsing unless preserved.
  const fw::XmlNode laidOut =
      fw::XmlDocument::FromText("<a>\n  <b>1</b>\n  <c/>\n  <B>2</B>\n</a>", true)
          ->DocumentElement();
  // Three elements and the four runs of whitespace around them make seven nodes; the default parse
  // below keeps the three elements only.
  EXPECT_EQ(Children(laidOut).size(), 7u);
  EXPECT_EQ(Children(node).size(), 3u);
  EXPECT_EQ(NodesWithName(laidOut, "b").size(), 2u);
  EXPECT_TRUE(NodesWithName(fw::XmlNode(), "b").empty());
  EXPECT_THROW(Children(fw::XmlNode()), fw::NilObjectException);
}

TEST(XMLExtensions, AppendSimpleChildByKind) {
  const fw::XmlNode root = Element("<r/>");
  XMLExtensions::AppendSimpleChild(root, "i", int32_t(-42));
  XMLExtensions::AppendSimpleChild(root, "b", true);
  XMLExtensions::AppendSimpleChild(root, "s", std::string("a&b"));
  XMLExtensions::AppendSimpleChild(root, "d", 1.5);
  XMLExtensions::AppendSimpleChild(root, "none", fw::Variant());
  XMLExtensions::AppendSimpleChild(root, "empty", std::string());
  EXPECT_EQ(root.ToString(),
            "<r><i>-42</i><b>True</b><s>a&amp;b</s><d>1.5</d><none/><empty></empty></r>");
  // An empty string leaves an empty text node in its element and a null Variant leaves none, which
  // is why one is written as a tag pair and the other as a single tag.
  EXPECT_EQ(root.LastChild().ChildCount(), 1u);
  EXPECT_EQ(root.Child(4).ChildCount(), 0u);
  EXPECT_THROW(XMLExtensions::AppendNewChild(fw::XmlNode(), "x"), fw::NilObjectException);
}

// A name the program's own reader refuses would leave the saved document
// unreadable, its good entries with it: it is refused and nothing is
// appended. That is a name XML does not allow, and one whose namespace
// prefix no element around declares. Names XML allows, past ASCII and with
// a declared prefix, are taken, and the document reads back.
TEST(XMLExtensions, AppendNewChildTakesOnlyNamesItsReaderTakes) {
  const fw::XmlNode root = Element("<r><s xmlns:dz=\"urn:dz\"/></r>");
  // The length is passed with "a\0b" because a string built from the literal alone would end at
  // the NUL. In the last name of this row, 0xC3 opens a two-byte character but 0x28 cannot
  // continue it, so the name is not valid UTF-8.
  const std::vector<std::string> names{"",  "a b", "1x", "-x", "a<b", "a&b", std::string("a\0b", 3), "Caf\xC3\x28",
                                       "a:b", "a:b:c", ":a", "xmlns:a"};
  for (const std::string& name : names) {
    EXPECT_THROW(XMLExtensions::AppendNewChild(root, name), fw::XmlException) << name;
    EXPECT_THROW(XMLExtensions::AppendSimpleChild(root, name, std::string("v")), fw::XmlException) << name;
  }
  // The prefix dz is declared on the child s, not on the root, so the name is refused here and
  // taken below, where s is the parent.
  EXPECT_THROW(XMLExtensions::AppendNewChild(root, "dz:item"), fw::XmlException);
  EXPECT_EQ(root.ChildCount(), 1u);
  // The prefix xml is bound by the namespaces standard itself and needs no declaration.
  for (const char* name : {"x", "_x1", "x-y.z", "\u00C4rger", "xml:x"}) XMLExtensions::AppendNewChild(root, name);
  XMLExtensions::AppendSimpleChild(root.FirstChild(), "dz:item", std::string("v"));
  const std::string written = root.OwnerDocument()->ToString();
  EXPECT_EQ(root.ToString(),
            "<r><s xmlns:dz=\"urn:dz\"><dz:item>v</dz:item></s><x/><_x1/><x-y.z/><\u00C4rger/><xml:x/></r>");
  // Six children: s and the five names appended to the root; dz:item sits inside s.
  EXPECT_EQ(fw::XmlDocument::FromText(written)->DocumentElement().ChildCount(), 6u);
}

// A text is taken whole: a NUL, which XML cannot hold, is kept as U+FFFD,
// and what follows it stays.
TEST(XMLExtensions, AppendSimpleChildKeepsATextWholeAcrossANul) {
  const fw::XmlNode root = Element("<r/>");
  // Nine bytes: four, the NUL and four more. Without the length the string would end at "Fire" and
  // the test would prove nothing.
  XMLExtensions::AppendSimpleChild(root, "text", std::string("Fire\0bolt", 9));
  XMLExtensions::AppendSimpleChild(root, "name", std::string("Firebolt"));
  EXPECT_EQ(root.ToString(), "<r><text>Fire\uFFFDbolt</text><name>Firebolt</name></r>");
}

TEST(XMLExtensions, IndentLaysOutElementsOnly) {
  const fw::Ref<fw::XmlDocument> document = fw::XmlDocument::FromText(
      "<root><item><name>A</name></item><item><!--c--><name>B</name></item></root>");
  XMLExtensions::IndentDocument(document, "  ");
  // A comment gets no line of its own: it stays right behind its item's tag, and the name after it
  // is laid out as usual.
  EXPECT_EQ(document->ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n"
                                  "<root>\n"
                                  "  <item>\n    <name>A</name>\n  </item>\n"
                                  "  <item><!--c-->\n    <name>B</name>\n  </item>\n"
                                  "</root>");
}

// Indentation stops growing 64 levels down: a depth past that, up to the
// largest, lays out as 64 does.
TEST(XMLExtensions, IndentAtTheLargestDepthLaysOutAsTheDeepest) {
  // The child would sit one level below the root's depth, at 65, but the limit puts it at 64,
  // level with the closing tag. At the largest depth that added level would overflow if it were
  // not limited first.
  const std::string deepest = std::string("<r>\n") + std::string(64, ' ') + "<a/>\n" + std::string(64, ' ') + "</r>";
  for (int64_t depth : {int64_t{64}, int64_t{65}, std::numeric_limits<int64_t>::max()}) {
    // Indent inserts whitespace into the tree, so each depth needs a fresh document.
    const fw::XmlNode root = Element("<r><a/></r>");
    XMLExtensions::Indent(root, depth, " ");
    EXPECT_EQ(root.ToString(), deepest) << depth;
  }
}

TEST(XMLExtensions, IndentKeepsExistingWhitespaceAndLeavesTextOnlyRoots) {
  const fw::Ref<fw::XmlDocument> laidOut = fw::XmlDocument::FromText("<r>\n<a/></r>", true);
  XMLExtensions::Indent(laidOut->DocumentElement(), 0, "  ");
  // The line end already there is kept and a new one is added behind it, hence the blank line:
  // indenting a document that is already laid out adds to its whitespace.
  EXPECT_EQ(laidOut->DocumentElement().ToString(), "<r>\n\n  <a/>\n</r>");

  const fw::Ref<fw::XmlDocument> textOnly = fw::XmlDocument::FromText("<r>text</r>");
  XMLExtensions::IndentDocument(textOnly, "  ");
  // The document gains a node beside its root even though the root's own content is left alone.
  EXPECT_EQ(textOnly->ChildCount(), 2u);
  EXPECT_EQ(textOnly->DocumentElement().ToString(), "<r>text</r>");

  // A document without a root and a null reference are both accepted and do nothing.
  XMLExtensions::IndentDocument(fw::New<fw::XmlDocument>(), "  ");
  XMLExtensions::IndentDocument(nullptr, "  ");
  // The new element was never appended, so it has no parent to hold the whitespace around it.
  EXPECT_THROW(
      XMLExtensions::IndentNode(Element("<r/>").OwnerDocument()->CreateElement("x"), 0, " "),
      fw::NilObjectException);
}
