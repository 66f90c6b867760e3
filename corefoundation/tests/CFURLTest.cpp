#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
