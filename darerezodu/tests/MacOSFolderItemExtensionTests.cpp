/*
 * Checks which part of a file name is taken as its extension.
 */
#include "darerezodu/MacOSFolderItemExtension.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(MacOSFolderItemExtension, ExtensionOfTheName) {
  // A leading dot starts no extension, and a trailing one gives an empty text. "version 1.2 final"
  // has none either, although text follows its dot. Letter case is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"notes", ""},         {".profile", ""}, {".hidden.xml", "xml"},       {"Spells.XML", "XML"},
      {"archive.tar.gz", "gz"}, {"trailing.", ""}, {"version 1.2 final", ""}, {"a..b", "b"}};
  for (const auto& [name, extension] : cases) {
    EXPECT_EQ(MacOSFolderItemExtension::Extension(fw::FolderItem::FromNativePath(std::string("/tmp/") + name)),
              extension)
        << name;
  }
  EXPECT_THROW(MacOSFolderItemExtension::Extension(nullptr), fw::NilObjectException);
}
