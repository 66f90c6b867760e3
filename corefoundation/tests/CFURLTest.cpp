#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "bridge/Exceptions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "native/carbon/FileReferences.h"

namespace CoreFoundation {
namespace {

class CFURLTest : public Cocoa::PooledTest {
protected:
  testing::ScopedTemporaryFolder mFolder;
};

TEST_F(CFURLTest, RelativeURLKeepsItsTextAndResolvesAgainstItsBase) {
  auto base = fw::New<CFURL>("http://example.org/docs/index.html");
  auto relative = fw::New<CFURL>(base, "guide/intro.html?x=1");
  EXPECT_EQ(relative->RelativeURL(), "guide/intro.html?x=1");
  EXPECT_EQ(relative->StringValue(), "http://example.org/docs/guide/intro.html?x=1");
  ASSERT_TRUE(relative->BaseURL());
  EXPECT_EQ(relative->BaseURL()->StringValue(), base->StringValue());
  EXPECT_EQ(base->BaseURL(), nullptr);
}

TEST_F(CFURLTest, ComponentsOfAFullURL) {
  auto url = fw::New<CFURL>("https://ann:secret@example.org:8443/a/b?q=1%202#top");
  EXPECT_EQ(url->Scheme(), "https");
  EXPECT_EQ(url->HostName(), "example.org");
  EXPECT_EQ(url->UserName(), "ann");
  EXPECT_EQ(url->Password(), "secret");
  EXPECT_EQ(url->NetLocation(), "ann:secret@example.org:8443");
  EXPECT_EQ(url->QueryString(""), "q=1%202");
  EXPECT_EQ(url->Port(), 8443);
  EXPECT_TRUE(url->IsDecomposable());
}

// A relative URL with an empty path names its base's path: a component goes
// after it, not at the base's root.
TEST_F(CFURLTest, AComponentAppendedToARelativeURLWithoutAPathGoesAfterItsBasesPath) {
  const struct {
    const char* base;
    const char* relative;
    const char* appended;
  } cases[] = {{"http://h/dir/", "", "http://h/dir/c"},
               {"http://h/dir/", "?q", "http://h/dir/c?q"},
               {"http://h/dir/file.html", "", "http://h/dir/file.html/c"},
               {"http://h/a:b", "", "http://h/a:b/c"},
               {"http://h", "", "http://h/c"},
               {"http://h/dir/", "x", "http://h/dir/x/c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.relative);
    auto url = fw::New<CFURL>(fw::New<CFURL>(c.base), c.relative)->AppendComponent("c", false);
    EXPECT_EQ(url->StringValue(), c.appended);
    ASSERT_TRUE(url->BaseURL());
    EXPECT_EQ(url->BaseURL()->StringValue(), c.base);
  }
}

// GNUstep writes "file:x" as "file://x" when it rebuilds the text.
TEST_F(CFURLTest, NetLocationIsTheOneTheTextWrites) {
  EXPECT_EQ(fw::New<CFURL>("file:x")->NetLocation(), "");
  EXPECT_EQ(fw::New<CFURL>("file:x")->HostName(), "");
  EXPECT_FALSE(fw::New<CFURL>("file:x")->IsDecomposable());
  EXPECT_EQ(fw::New<CFURL>("file:///x")->NetLocation(), "");
  auto relative = fw::New<CFURL>(fw::New<CFURL>("http://ann@h:8/dir/"), "c");
  EXPECT_EQ(relative->NetLocation(), "ann@h:8");
  EXPECT_EQ(relative->Port(), 8);
}

TEST_F(CFURLTest, AbsoluteURLHasNoDotSegments) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/a/../../x", "http://h/x"},
      {"http://h/a/./b/../c/.?x=/../#/..", "http://h/a/c/?x=/../#/.."},
      {"http://h:80/a/..", "http://h:80/"},
      {"file:///a/../b", "file:///b"},
      {"mailto:a/../b", "mailto:a/../b"},
      {"x/../y", "x/../y"}};
  for (const auto& [text, absolute] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(fw::New<CFURL>(text)->StringValue(), absolute);
  }
  EXPECT_EQ(fw::New<CFURL>(fw::New<CFURL>("http://h/dir/sub/"), "../../x/./y")->StringValue(), "http://h/x/y");
}

TEST_F(CFURLTest, SchemeOnlyURLHasNoOtherComponentsAndNoPort) {
  auto url = fw::New<CFURL>("mailto:someone");
  EXPECT_EQ(url->Scheme(), "mailto");
  for (const std::string& component : {url->HostName(), url->UserName(), url->Password(), url->NetLocation()})
    EXPECT_EQ(component, "");
  EXPECT_EQ(url->Port(), -1);
  EXPECT_FALSE(url->IsDecomposable());
  EXPECT_EQ(fw::New<CFURL>("http://example.org/")->Port(), -1);
}

TEST_F(CFURLTest, EmptyURLsAnswerNeutrally) {
  for (const auto& url : {fw::New<CFURL>("not a url"), fw::New<CFURL>(fw::Ref<fw::FolderItem>(), true),
                          CFURL::CreateFromHFSPath("Macintosh HD:Users", false),
                          CFURL::CreateFromFSRef(fw::New<fw::MemoryBlock>(80))}) {
    EXPECT_FALSE(*url);
    for (const std::string& text : {url->StringValue(), url->RelativeURL(), url->Path(true), url->Scheme(),
                                    url->HostName(), url->UserName(), url->Password(), url->NetLocation(),
                                    url->QueryString("")})
      EXPECT_EQ(text, "");
    EXPECT_EQ(url->Port(), -1);
    EXPECT_FALSE(url->IsDecomposable());
    EXPECT_EQ(url->BaseURL(), nullptr);
    EXPECT_EQ(url->Item(), nullptr);
    EXPECT_FALSE(*url->AbsoluteURL());
    EXPECT_FALSE(*url->AppendComponent("x", false));
  }
  EXPECT_THROW(CFURL::CreateFromFSRef(nullptr), fw::NilObjectException);
}

TEST_F(CFURLTest, FSRefRecordGivesTheFileURLOfItsPath) {
  std::filesystem::create_directory(mFolder.Path("Fonts"));
  mFolder.WriteFile("notes.txt", "x");
  for (const std::string name : {"notes.txt", "Fonts"}) {
    SCOPED_TRACE(name);
    auto record = fw::New<fw::MemoryBlock>(native::carbon::FSRefRecordSize);
    native::carbon::MakePathFSRef(mFolder.Path(name), record->Data());
    auto url = CFURL::CreateFromFSRef(record);
    ASSERT_TRUE(*url);
    EXPECT_EQ(url->Path(true), mFolder.Path(name));
    EXPECT_EQ(url->Scheme(), "file");
    EXPECT_EQ(url->StringValue().back() == '/', name == "Fonts");
  }
  EXPECT_FALSE(*CFURL::CreateFromFSRef(fw::New<fw::MemoryBlock>(4)));
}

TEST_F(CFURLTest, FrameworksFolderInsideADirectory) {
  std::filesystem::create_directory(mFolder.Path("Frameworks"));
  auto frameworks = CFURL::CreateFromPOSIXPath(mFolder.Path(), true)->AppendComponent("Frameworks", true);
  ASSERT_TRUE(frameworks->Item());
  EXPECT_EQ(*frameworks->Item(), *mFolder.Item("Frameworks"));
}

TEST_F(CFURLTest, LongPathComesBackWhole) {
  std::string path = "/" + std::string(300, 'a') + "/" + std::string(300, 'b') + "/" + std::string(300, 'c') + "/" +
                     std::string(300, 'd') + ".txt";
  ASSERT_GT(path.size(), 1023u);
  EXPECT_EQ(CFURL::CreateFromPOSIXPath(path, false)->Path(false), path);
}

} // namespace
} // namespace CoreFoundation
