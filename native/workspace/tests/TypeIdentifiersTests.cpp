/*
 * Tests the mapping between identifiers, MIME types, file names and extensions against a small
 * fixture database instead of the desktop's own. The database is cached for the whole process, so
 * the fixture first redirects the XDG variables and then calls Reload, and calls it again at the
 * end to drop what was read. The expected texts, weights and subclasses therefore come from the
 * fixture's files, and a change there can alter the results here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "native/workspace/TypeIdentifiers.h"

namespace native::workspace {
namespace {

// Reads the fixture database alone.
class TypeIdentifiersTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The data home would win over the other folders, so it is pointed at a path under the fixture
    // as well. Both variables must be set before Reload, or a later read could still use the old
    // folders.
    setenv("XDG_DATA_HOME", WORKSPACE_TEST_DATA "/none", 1);
    setenv("XDG_DATA_DIRS", WORKSPACE_TEST_DATA, 1);
    Reload();
  }
  void TearDown() override { Reload(); }
};

TEST_F(TypeIdentifiersTest, IdentifiersAndMimeTypesMapBothWays) {
  // Each pair must survive both directions. Only the first dot after the prefix stands for the
  // slash: "application.vnd.oasis.opendocument.text" becomes
  // "application/vnd.oasis.opendocument.text", with its later dots kept.
  const std::pair<const char*, const char*> pairs[] = {
      {"public.plain-text", "text/plain"},
      {"public.xml", "application/xml"},
      {"public.folder", "inode/directory"},
      {"public.data", "application/octet-stream"},
      {"public.png", "image/png"},
      {"org.freedesktop.mime.application.x-lorewright-spells", "application/x-lorewright-spells"},
      {"org.freedesktop.mime.application.vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.text"},
  };
  for (const auto& [identifier, mimeType] : pairs) {
    EXPECT_EQ(identifier, IdentifierForMimeType(mimeType));
    EXPECT_EQ(mimeType, MimeTypeForIdentifier(identifier));
  }
  // This one works in one direction only, as public.xml maps back to application/xml, and so it is
  // not among the pairs.
  EXPECT_EQ("public.xml", IdentifierForMimeType("text/xml")); // an alias
  EXPECT_EQ("", MimeTypeForIdentifier("public.text"));
  // The prefix is there, but "text" alone has no subtype and so makes no MIME type.
  EXPECT_EQ("", MimeTypeForIdentifier("org.freedesktop.mime.text"));
}

TEST_F(TypeIdentifiersTest, AFileNameGetsTheTypeOfItsGlob) {
  EXPECT_EQ("public.plain-text", IdentifierForFileName("notes.TXT"));
  EXPECT_EQ("org.freedesktop.mime.application.x-lorewright-spells", IdentifierForFileName("a.spells"));
  EXPECT_EQ("org.freedesktop.mime.text.x-csrc", IdentifierForFileName("main.c"));
  EXPECT_EQ("public.data", IdentifierForFileName("main.C")); // a case-sensitive glob
  EXPECT_EQ("public.data", IdentifierForFileName("README"));
  // No file has a name longer than NAME_MAX bytes: such a name is of no type.
  EXPECT_EQ("public.plain-text", IdentifierForFileName(std::string(251, 'n') + ".txt"));
  // 251 + 4 is 255 bytes, still a possible name; 252 + 4 is 256, and the matching ".txt" no longer
  // counts.
  EXPECT_EQ("public.data", IdentifierForFileName(std::string(252, 'n') + ".txt"));
}

TEST_F(TypeIdentifiersTest, ConformanceFollowsSubclassesAliasesAndRoots) {
  struct Case {
    const char* type;
    const char* parent;
    bool conforms;
  };
  // Conformance carries through several steps: the spells type reaches public.text by way of
  // public.xml and public.plain-text. It never runs backwards, ignores the case of identifiers,
  // and is denied to an empty one even for public.item.
  const Case cases[] = {
      {"public.plain-text", "public.text", true},
      {"public.xml", "public.plain-text", true},
      {"org.freedesktop.mime.application.x-lorewright-spells", "public.xml", true},
      {"org.freedesktop.mime.application.x-lorewright-spells", "public.text", true},
      {"org.freedesktop.mime.text.x-lorewright-notes", "public.plain-text", true},
      {"public.png", "public.image", true},
      {"public.png", "public.text", false},
      {"public.png", "public.data", true},
      {"public.folder", "public.data", false},
      {"public.folder", "public.item", true},
      {"PUBLIC.XML", "public.xml", true},
      {"public.plain-text", "public.xml", false},
      {"public.data", "public.plain-text", false},
      {"", "public.item", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.conforms, ConformsTo(c.type, c.parent)) << c.type << " < " << c.parent;
}

TEST_F(TypeIdentifiersTest, DescriptionsExtensionsAndTheirValidity) {
  EXPECT_EQ("plain text document", Description("public.plain-text", ""));
  // A regional language such as "de_AT" can be served by the plain "de" comment, while "fr" below
  // ends at the comment without a language.
  EXPECT_EQ("Einfaches Textdokument", Description("public.plain-text", "de_AT"));
  EXPECT_EQ("documento de texto sem formatação", Description("public.plain-text", "pt_BR"));
  EXPECT_EQ("XML document", Description("public.xml", "fr"));
  EXPECT_EQ("", Description("public.png", ""));
  EXPECT_EQ("asc", PreferredExtension("public.plain-text")); // the highest weight
  EXPECT_EQ("", PreferredExtension("public.folder"));
  EXPECT_TRUE(ExtensionIsValidFor("xml", "public.text"));
  EXPECT_TRUE(ExtensionIsValidFor("TXT", "public.plain-text"));
  EXPECT_FALSE(ExtensionIsValidFor("png", "public.text"));
  // An empty extension is valid for nothing, not even for public.data, the type a name without a
  // matching glob gets.
  EXPECT_FALSE(ExtensionIsValidFor("", "public.data"));
}

} // namespace
} // namespace native::workspace
