#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/SoftFunctions.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "framework/tests/FileSizeLimit.h"
#include "framework/tests/NestedValues.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

class CFPropertyListWriteTest : public Cocoa::PooledTest {
protected:
  static fw::Ref<CFDictionary> Sample(int entries = 2) {
    std::vector<fw::Ref<CFType>> keys, values;
    for (int i = 0; i < entries; ++i) {
      keys.push_back(fw::New<CFString>("key" + std::to_string(i)));
      values.push_back(fw::New<CFArray>(std::vector<fw::Ref<CFType>>{fw::New<CFString>("text"), fw::New<CFNumber>(i)}));
    }
    return fw::New<CFDictionary>(keys, values);
  }
  std::string Contents(const std::string& name) const {
    std::ifstream file(mFolder.Path(name), std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
  }
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(mFolder.Path()), {}));
  }
  // The block an open memory stream received from Write (zeros after the bytes).
  static std::string WrittenBytes(const CFPropertyList& propertyList, int64_t format) {
    auto block = fw::New<fw::MemoryBlock>(4096);
    auto stream = fw::New<CFWriteStream>(block);
    EXPECT_TRUE(stream->Open());
    std::string error;
    EXPECT_TRUE(Write(propertyList, stream, format, error)) << error;
    return block->StringValue(0, block->Size());
  }

  testing::ScopedTemporaryFolder mFolder;
};

TEST_F(CFPropertyListWriteTest, FilesRoundTripInBothFormats) {
  for (bool asXML : {true, false}) {
    SCOPED_TRACE(asXML ? "XML" : "binary");
    auto original = Sample();
    const CFPropertyList& propertyList = *original;
    ASSERT_TRUE(propertyList.WriteToFile(mFolder.Item("sample.plist"), asXML));
    EXPECT_EQ(Contents("sample.plist").rfind(asXML ? "<?xml" : "bplist", 0), 0u);
    auto read = CFDictionary::CreateFromPListFile(mFolder.Item("sample.plist"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Equals(original.get()));
    EXPECT_EQ(EntryCount(), 1u);
  }
}

// A new file gets the permissions of any new file; a replaced one keeps its own.
TEST_F(CFPropertyListWriteTest, NewFilesFollowTheUmaskReplacedFilesKeepTheirMode) {
  const mode_t previous = ::umask(022);
  for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
    ::umask(mask);
    const std::string name = "new-" + std::to_string(mask) + ".plist";
    ASSERT_TRUE(Sample()->WriteToFile(mFolder.Item(name), true));
    EXPECT_EQ(std::filesystem::status(mFolder.Path(name)).permissions(),
              std::filesystem::perms(0666 & ~mask)) << std::oct << mask;
  }
  ::umask(previous);
  mFolder.WriteFile("kept.plist", "old");
  std::filesystem::permissions(mFolder.Path("kept.plist"), std::filesystem::perms(0640));
  ASSERT_TRUE(Sample()->WriteToFile(mFolder.Item("kept.plist"), false));
  EXPECT_EQ(std::filesystem::status(mFolder.Path("kept.plist")).permissions(), std::filesystem::perms(0640));
}

TEST_F(CFPropertyListWriteTest, WrapperThatIsNoPropertyListWritesNothing) {
  auto url = fw::New<CFURL>("http://example.org/");
  EXPECT_THROW(url->WriteToFile(mFolder.Item("url.plist"), true), fw::IllegalCastException);
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(CFPropertyListWriteTest, WriteNeedsAnOpenStream) {
  auto stream = fw::New<CFWriteStream>(fw::New<fw::MemoryBlock>(64));
  std::string error;
  EXPECT_FALSE(Write(*Sample(), stream, XMLFormat, error));
  EXPECT_NE(error, "");
}

TEST_F(CFPropertyListWriteTest, OlderWriterWritesTheSameBytes) {
  auto sample = Sample();
  std::string newer = WrittenBytes(*sample, BinaryFormat);
  Cocoa::SoftFunctions::Unregister("CFPropertyListWrite", "Carbon.framework");
  ForgetPropertyListWriter();
  std::string older = WrittenBytes(*sample, BinaryFormat);
  Cocoa::SoftFunctions::Register("CFPropertyListWrite", "Carbon.framework",
                                 reinterpret_cast<void*>(&::CFPropertyListWrite));
  ForgetPropertyListWriter();
  EXPECT_EQ(older, newer);
  EXPECT_EQ(newer.rfind("bplist", 0), 0u);
}

TEST_F(CFPropertyListWriteTest, FailedWriteLeavesTheOldFileAsItWas) {
  std::string old = "old contents that must survive";
  mFolder.WriteFile("kept.plist", old);
  {
    fw::testing_support::ScopedFileSizeLimit limit(64);
    EXPECT_FALSE(Sample(200)->WriteToFile(mFolder.Item("kept.plist"), true));
  }
  EXPECT_EQ(Contents("kept.plist"), old);
  EXPECT_EQ(EntryCount(), 1u);
}

// Each reader counts the levels it enters, the leaf among them and, in XML,
// the <plist> element around the root: the deepest list its reader reads
// back is written and read back whole; one level more is refused, the old
// file left as it was and no new one made. (GNUstep's binary writer takes
// seconds over 511 nested dictionaries: arrays show that form.)
TEST_F(CFPropertyListWriteTest, TheDeepestListItsReaderReadsBackIsWrittenAndNoDeeper) {
  using fw::testing_support::NestedValues;
  Cocoa::NestedCollections natives;
  const std::function<fw::Ref<CFType>(int)> arrays = [&](int levels) {
    return fw::New<CFArray>(CFTypeRef{natives.Arrays(levels)}, false);
  };
  const std::function<fw::Ref<CFType>(int)> dictionaries = [&](int levels) {
    return fw::New<CFDictionary>(CFTypeRef{natives.Dictionaries(levels)}, false);
  };
  const struct {
    const char* name;
    bool asXML;
    int deepest;
    const std::function<fw::Ref<CFType>(int)>& nested;
  } forms[] = {{"XML arrays", true, 510, arrays},
               {"XML dictionaries", true, 510, dictionaries},
               {"binary arrays", false, 511, arrays}};
  for (const auto& [name, asXML, deepest, nested] : forms) {
    SCOPED_TRACE(name);
    for (const int levels : {1, 3, deepest}) {
      SCOPED_TRACE(levels);
      ASSERT_TRUE(nested(levels)->WriteToFile(mFolder.Item("deep.plist"), asXML));
      auto read = CFType::CreateFromPListFile(mFolder.Item("deep.plist"), Immutable);
      ASSERT_TRUE(read);
      EXPECT_EQ(NestedValues::Depth(read->VariantValue()), levels);
    }
    const std::string old = Contents("deep.plist");
    EXPECT_FALSE(nested(deepest + 1)->WriteToFile(mFolder.Item("deep.plist"), asXML));
    EXPECT_FALSE(nested(deepest + 1)->WriteToFile(mFolder.Item("new.plist"), asXML));
    EXPECT_EQ(Contents("deep.plist"), old);
    EXPECT_EQ(EntryCount(), 1u);
  }
}

} // namespace
} // namespace CoreFoundation
