/*
 * Exercises the NSBundle wrapper against real bundle folders written to a temporary directory. The
 * fixture makes one root folder for the suite and rewrites Spells.bundle in it before each test;
 * tests that need other information or code add sibling bundles under their own names. Most tests
 * wrap a folder by its path and compare the path, URL and file forms of the same answer with one
 * another and with the files on disk. Others use a recording class to see which messages are sent,
 * or copy in compiled code to check executables and loading. Code loading runs in a child process,
 * since it cannot be repeated within one.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appkit/NSBundle.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "bridge/testing/ScopedSystemVersion.h"
#include "corefoundation/CFError.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace Cocoa {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream does not create them. An existing file is
// truncated, so writing the same fixture before each test leaves the same contents. The stream is
// a temporary that closes at the end of its statement, so the text is on disk when the function
// returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Spells.bundle: an info file, two spells in a subfolder, an image, and
// English and German strings.
class NSBundleTest : public PooledTest {
protected:
  // GNUstep keeps a bundle once made for its path for the life of the
  // process: one fixture folder for all tests.
  static void SetUpTestSuite() {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "lorewright-bundle-XXXXXX").string();
    Root() = mkdtemp(pattern.data());
  }
  static void TearDownTestSuite() { fs::remove_all(Root()); }
  // The path lives in a function-local static because the suite's static set-up fills it before
  // any fixture object exists. Each fixture then copies it into mRoot.
  static fs::path& Root() {
    static fs::path root;
    return root;
  }

  // No registration: the wrapper installs its own stand-ins.
  void SetUp() override {
    PooledTest::SetUp();
    mRoot = Root();
    mBundle = mRoot / "Spells.bundle";
    Write(mBundle / "Resources/Info-gnustep.plist",
          "{ CFBundleIdentifier = \"org.lorewright.spells\"; CFBundleDevelopmentRegion = English; }");
    Write(mBundle / "Resources/Spells/fireball.xml", "<spell/>");
    Write(mBundle / "Resources/Spells/shield.xml", "<spell/>");
    Write(mBundle / "Resources/rune.png", "png");
    Write(mBundle / "Resources/English.lproj/Localizable.strings", "\"Cast\" = \"Cast\";");
    Write(mBundle / "Resources/German.lproj/Localizable.strings", "\"Cast\" = \"Wirken\";");
  }

  // Each call makes a new wrapper for the same path, so tests compare what two wrappers answer and
  // not the wrappers themselves.
  fw::Ref<NSBundle> Spells() const { return fw::New<NSBundle>(mBundle.string()); }

  // A bundle of code whose principal class is LorewrightBundlePrincipal;
  // its executable is missing until a test puts it there.
  fs::path LoadableBundle(const std::string& name) const {
    // The name serves both as folder and as executable: "Hollow" gives Hollow.bundle whose
    // NSExecutable is Hollow. A test that supplies the code must therefore put it at that name
    // directly inside the returned folder.
    const fs::path bundle = mRoot / (name + ".bundle");
    Write(bundle / "Resources/Info-gnustep.plist",
          "{ NSExecutable = " + name + "; NSPrincipalClass = LorewrightBundlePrincipal; }");
    return bundle;
  }

  fs::path mRoot;
  fs::path mBundle;
};

// Covers the ways to obtain a bundle and what each does with nothing to wrap. A missing folder or
// a nil URL gives a wrapper that is not valid, a nil folder item raises, and the LoadFrom
// functions answer nil.
TEST_F(NSBundleTest, ConstructorsAndFinders) {
  EXPECT_EQ(Spells()->BundleIdentifier(), "org.lorewright.spells");
  EXPECT_FALSE(IsValid(fw::New<NSBundle>((mRoot / "missing").string())));
  EXPECT_FALSE(IsValid(fw::New<NSBundle>(fw::Ref<NSURL>())));
  EXPECT_EQ(fw::New<NSBundle>(fw::New<fw::FolderItem>(mBundle.string()))->BundlePath(), mBundle.string());
  try {
    fw::New<NSBundle>(fw::Ref<fw::FolderItem>());
    // Reached only when the constructor did not throw; without it a silent success would pass the
    // test.
    FAIL() << "a Nil folder item must raise";
  } catch (const fw::NilObjectException& error) {
    EXPECT_STREQ(error.what(), "NSBundle.Constructor: Folderitem is Nil");
  }
  EXPECT_EQ(NSBundle::LoadFromFile(nullptr), nullptr);
  EXPECT_EQ(NSBundle::LoadFromPath(mBundle.string())->BundleIdentifier(), "org.lorewright.spells");
  EXPECT_EQ(NSBundle::LoadFromClass("NoSuchLorewrightClass"), nullptr);
  // NSObject and NSString come from the same library, so their bundles must compare equal although
  // they were looked up separately.
  EXPECT_EQ(NSBundle::LoadFromClass("NSObject")->Compare(NSBundle::LoadFromClass("NSString").get()), 0);
  auto first = NSBundle::MainBundle(), second = NSBundle::MainBundle();
  // Comparing the references tests wrapper identity, while Compare tests the native bundle behind
  // them: two calls give two wrappers of one bundle.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Compare(second.get()), 0);
  EXPECT_FALSE(NSBundle::AllBundles().empty());
  EXPECT_FALSE(Spells()->NSLoadedClasses().empty());
  // The spells bundle holds no code, yet it lists the same classes as the main bundle, so the list
  // does not depend on the bundle asked.
  EXPECT_EQ(Spells()->NSLoadedClasses(), first->NSLoadedClasses());
  EXPECT_EQ(Spells()->ObjectForInfoDictionaryKey("NoSuchKey"), nullptr);
  EXPECT_NE(Spells()->InfoDictionary(), nullptr);
}

TEST_F(NSBundleTest, GatesTurnedOffGiveNilWithoutASend) {
  // The second string of each pair is the Objective-C type encoding: "@@:" returns an object and
  // takes only the receiver and the selector.
  RecordingDouble bundle("LorewrightRecordingBundle", {{"bundleURL", "@@:"}, {"resourceURL", "@@:"},
                                                       {"appStoreReceiptURL", "@@:"}, {"executableURL", "@@:"}});
  auto wrapper = fw::New<NSBundle>(bundle.NewInstance(), true);
  // Declared after the wrapper is made and in force to the end of the test, so each call below
  // sees 10.5.
  ScopedSystemVersion leopard("10.5");
  EXPECT_EQ(NSBundle::MainBundle(), nullptr);
  EXPECT_FALSE(IsValid(fw::New<NSBundle>(fw::New<NSURL>(nullptr, false))));
  EXPECT_EQ(wrapper->BundleURL(), nullptr);
  EXPECT_EQ(wrapper->ResourcesDirectory(), nullptr);
  EXPECT_EQ(wrapper->AppStoreReceiptDirectory(), nullptr);
  // The empty record shows that the nils above came from the version gate and not from the
  // double's own answers.
  EXPECT_TRUE(bundle.Sent().empty());
  // ExecutableURL is not gated at 10.5, so its message does go out. That also proves the double
  // records, which gives the empty record above its meaning.
  EXPECT_EQ(wrapper->ExecutableURL(), nullptr);
  EXPECT_EQ(bundle.Sent(), std::vector<std::string>{"executableURL"});
}

TEST_F(NSBundleTest, LocationsInEveryForm) {
  auto bundle = Spells();
  EXPECT_EQ(bundle->BundleURL()->StringValue(), bundle->BundleDirectory()->URLPath());
  EXPECT_EQ(bundle->BundleDirectory()->NativePath(), mBundle.string());
  EXPECT_EQ(bundle->ResourcesDirectory()->NativePath(), (mBundle / "Resources").string());
  EXPECT_EQ(bundle->ResourcePath(), (mBundle / "Resources").string());
  // GNUstep has no such folders: the stand-ins answer nothing.
  EXPECT_EQ(bundle->SharedFrameworksPath(), "");
  EXPECT_EQ(bundle->SharedSupportURL(), nullptr);
  EXPECT_EQ(bundle->SharedSupportDirectory(), nullptr);
  EXPECT_EQ(bundle->AppStoreReceiptDirectory(), nullptr);
}

// The using declarations stand in a public section so that the test can call the ungated forms
// directly; the inherited constructors let fw::New build the subclass from a path.
class UngatedBundle : public NSBundle {
public:
  using NSBundle::BundleDirectoryUngated;
  using NSBundle::NSBundle;
  using NSBundle::ResourcesDirectoryUngated;
};

// Compares both routes to each folder on one object, so a change to either route alone shows up as
// a different path.
TEST_F(NSBundleTest, UngatedDirectoriesAgreeWithTheGatedOnes) {
  auto bundle = fw::New<UngatedBundle>(mBundle.string());
  EXPECT_EQ(bundle->BundleDirectoryUngated()->NativePath(), bundle->BundleDirectory()->NativePath());
  EXPECT_EQ(bundle->ResourcesDirectoryUngated()->NativePath(), bundle->ResourcesDirectory()->NativePath());
}

TEST_F(NSBundleTest, ResourcesFoundAndNotFoundInEachForm) {
  auto bundle = Spells();
  const std::string fireball = (mBundle / "Resources/Spells/fireball.xml").string();
  EXPECT_EQ(bundle->PathForResource("fireball", "xml", "Spells"), fireball);
  // Plain concatenation matches the URL as long as the path has no character that a URL must
  // escape; fixture file names should keep to that.
  EXPECT_EQ(bundle->URLForResource("fireball", "xml", "Spells")->StringValue(), "file://" + fireball);
  EXPECT_EQ(bundle->FileForResource("fireball", "xml", "Spells")->NativePath(), fireball);
  EXPECT_EQ(bundle->PathForResource("rune", "png"), (mBundle / "Resources/rune.png").string());
  // The image form is given no extension and must still find rune.png.
  EXPECT_EQ(bundle->FileForImageResource("rune")->NativePath(), (mBundle / "Resources/rune.png").string());
  // The class form searches the very folder it is given, so the path already includes
  // Resources/Spells and no subfolder is passed.
  EXPECT_EQ(NSBundle::PathForResourceInBundlePath("fireball", "xml", (mBundle / "Resources/Spells").string()), fireball);

  // Each form has its own way to say "not found": an empty string for a path, nil for a URL or
  // file, and an empty vector for the lists.
  EXPECT_EQ(bundle->PathForResource("meteor", "xml", "Spells"), "");
  EXPECT_EQ(bundle->URLForResource("meteor", "xml"), nullptr);
  EXPECT_EQ(bundle->FileForResource("meteor", "xml"), nullptr);
  EXPECT_EQ(bundle->URLForImageResource("meteor"), nullptr);
  EXPECT_TRUE(bundle->PathsForResources("json", "Spells").empty());
  EXPECT_TRUE(bundle->URLsForResources("json", "Spells").empty());
  EXPECT_TRUE(bundle->FilesForResources("json", "Spells").empty());
}

// The expected names are not spelled out, because the order in which a folder is listed is not
// fixed. The test checks instead that the three lists agree position by position.
TEST_F(NSBundleTest, ResourceListsKeepTheNativeOrder) {
  auto bundle = Spells();
  const std::vector<std::string> paths = bundle->PathsForResources("xml", "Spells");
  const auto urls = bundle->URLsForResources("xml", "Spells");
  const auto files = bundle->FilesForResources("xml", "Spells");
  // These are assertions and not expectations because the loop indexes all three vectors by the
  // size of the first; a shorter list would be read past its end.
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_EQ(urls.size(), paths.size());
  ASSERT_EQ(files.size(), urls.size());
  for (size_t index = 0; index < paths.size(); ++index) {
    EXPECT_EQ(urls[index]->StringValue(), "file://" + paths[index]);
    EXPECT_EQ(files[index]->NativePath(), paths[index]);
  }
  EXPECT_EQ(NSBundle::URLsForResources("xml", "Spells", bundle->BundleURL()).size(), 2u);
  EXPECT_TRUE(NSBundle::URLsForResources("xml", "Spells", fw::Ref<NSURL>()).empty());
}

// Lists only the shield for the two-argument form; `using` keeps the other
// forms, the class form included, callable on the subclass.
class ShieldsOnlyBundle : public NSBundle {
public:
  using NSBundle::NSBundle;
  using NSBundle::URLsForResources;
  // Starts from the inherited list and drops each URL without "shield" in it, so the two spells of
  // the fixture become one.
  std::vector<fw::Ref<NSURL>> URLsForResources(const std::string& type, const std::string& subfolder) const override {
    auto urls = NSBundle::URLsForResources(type, subfolder);
    std::erase_if(urls, [](const fw::Ref<NSURL>& url) { return url->StringValue().find("shield") == std::string::npos; });
    return urls;
  }
};

// FilesForResources must build its list from the virtual two-argument URL list, so the override
// reduces it to one file. The localization form and the class form do not pass through the
// override and still give both spells.
TEST_F(NSBundleTest, AnOverriddenURLListGovernsTheFileListAndLeavesTheOtherFormsAlone) {
  auto bundle = fw::New<ShieldsOnlyBundle>(mBundle.string());
  const auto files = bundle->FilesForResources("xml", "Spells");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->NativePath(), (mBundle / "Resources/Spells/shield.xml").string());
  // The explicit std::string selects the overload that takes a localization, as opposed to the one
  // that takes a bundle URL.
  EXPECT_EQ(bundle->URLsForResources("xml", "Spells", std::string("English")).size(), 2u);
  EXPECT_EQ(ShieldsOnlyBundle::URLsForResources("xml", "Spells", bundle->BundleURL()).size(), 2u);
}

TEST_F(NSBundleTest, Localizations) {
  auto bundle = Spells();
  std::vector<std::string> localizations = bundle->Localizations();
  // Sorted first because the order of the localizations is not part of what is checked.
  std::sort(localizations.begin(), localizations.end());
  EXPECT_EQ(localizations, (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(bundle->LocalizedString("Cast", "", ""), "Cast");
  // A key without an entry gives the fallback passed as the second argument.
  EXPECT_EQ(bundle->LocalizedString("Missing", "Fallback", ""), "Fallback");
  EXPECT_EQ(bundle->LocalizedString("Missing", "", ""), "Missing");
  EXPECT_EQ(NSBundle::PreferredLocalizations({"German"}), std::vector<std::string>{"German"});
  EXPECT_EQ(NSBundle::PreferredLocalizations({"English", "German"}, {"German"}), std::vector<std::string>{"German"});
  EXPECT_NO_THROW(NSBundle::PreferredLocalizations(std::vector<std::string>{}));
  EXPECT_EQ(bundle->ContextHelp("Cast"), nullptr);
}

// The region the bundle's information names; "" where it names none.
TEST_F(NSBundleTest, DevelopmentLocalizationIsTheRegionTheInformationNames) {
  EXPECT_EQ(Spells()->DevelopmentLocalization(), "English");
  // A separate folder is needed: rewriting the information of Spells.bundle would not reach the
  // native bundle already kept for that path.
  Write(mRoot / "Plain.bundle/Resources/Info-gnustep.plist", "{ CFBundleIdentifier = \"org.lorewright.plain\"; }");
  const auto plain = fw::New<NSBundle>((mRoot / "Plain.bundle").string());
  ASSERT_TRUE(IsValid(plain));
  EXPECT_EQ(plain->DevelopmentLocalization(), "");
}

// The information is read as far as the other readers read (GNUstep's own
// reading of a file nested 100,000 deep ended the process): such a file is
// no information. A region or identifier that is no text names none.
TEST_F(NSBundleTest, InformationIsReadWithinTheNestingBoundAndItsTextsAreTexts) {
  // Puts the same value under both keys, so one case tests the region and the identifier together.
  const auto xml = [](const std::string& value) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>CFBundleDevelopmentRegion</key>" + value +
           "<key>CFBundleIdentifier</key>" + value + "</dict></plist>\n";
  };
  // Opens all levels and then closes them: a depth of 2 with round brackets gives "(())". The text
  // is built in loops, so making the input needs no deep recursion itself.
  const auto nested = [](int depth, const char* open, const char* close) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += open;
    for (int level = 0; level < depth; ++level) text += close;
    return text;
  };
  const auto deepOldStyle = [&](int depth) {
    return "{ CFBundleIdentifier = org.lorewright.deep; CFBundleDevelopmentRegion = German; Deep = " +
           nested(depth, "(", ")") + "; }";
  };
  // The field text is the expected region, empty where none is named, and read says whether an
  // information dictionary is expected at all. The two differ for a number or an array, where the
  // dictionary is read but its value is not a text.
  struct Case {
    std::string name, information, text;
    bool read;
    std::string file = "Info-gnustep.plist";
  };
  const Case cases[] = {
      {"a text", xml("<string>German</string>"), "German", true},
      {"a number", xml("<integer>3</integer>"), "", true},
      {"an array", xml("<array><string>German</string></array>"), "", true},
      {"a dictionary", xml("<dict/>"), "", true},
      {"data", xml("<data>AAEC</data>"), "", true},
      {"100 deep", deepOldStyle(100), "German", true},
      {"100,000 deep", deepOldStyle(100000), "", false},
      {"100,000 deep in XML", xml(nested(100000, "<array>", "</array>")), "", false},
      {"100 deep, as Info.plist", deepOldStyle(100), "German", true, "Info.plist"},
      {"100,000 deep, as Info.plist", deepOldStyle(100000), "", false, "Info.plist"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The running number gives each case its own folder, Information1.bundle and so on, so no case
    // is answered from a bundle kept for an earlier one.
    const fs::path folder = mRoot / ("Information" + std::to_string(++number) + ".bundle");
    Write(folder / "Resources" / c.file, c.information);
    const auto bundle = fw::New<NSBundle>(folder.string());
    ASSERT_TRUE(IsValid(bundle));
    EXPECT_EQ(bundle->DevelopmentLocalization(), c.text);
    const std::string identifier = bundle->BundleIdentifier();
    // Only emptiness is compared, since the old-style cases name org.lorewright.deep as identifier
    // but German as region.
    EXPECT_EQ(identifier.empty(), c.text.empty());
    EXPECT_EQ(IsValid(bundle->InfoDictionary()), c.read);
    EXPECT_EQ(IsValid(bundle->LocalizedInfoDictionary()), c.read);
    // The raw lookup follows read and not text: for the integer 3 the key has an object, although
    // BundleIdentifier answers an empty string.
    EXPECT_EQ(bundle->ObjectForInfoDictionaryKey("CFBundleIdentifier") != nullptr, c.read);
    // The native bundle object is handed to the CoreFoundation functions as it is, to check that
    // they agree with the wrapper on what was read.
    const auto native = reinterpret_cast<CFBundleRef>(bundle->Id());
    EXPECT_EQ(CFBundleGetIdentifier(native) != nullptr, !c.text.empty());
    EXPECT_EQ(CFBundleGetInfoDictionary(native) != nullptr, c.read);
  }
}

// The architecture of this program's machine, as the kit numbers it.
constexpr auto kThisArchitecture =
#if defined(__aarch64__)
    NSBundle::NSBundleExecutableArchitecture::ARM64;
#else
    // Chosen for any target that does not define __aarch64__.
    NSBundle::NSBundleExecutableArchitecture::X86_64;
#endif

// Unwraps the number objects into plain integers, so that whole lists can be compared with one
// EXPECT_EQ.
std::vector<int64_t> Architectures(const NSBundle& bundle) {
  std::vector<int64_t> numbers;
  for (const auto& number : bundle.ExecutableArchitectures()) numbers.push_back(number->Int64Value());
  return numbers;
}

// Bundles without code, one naming code that is missing, an ordinary folder,
// and one with its executable and an auxiliary one.
TEST_F(NSBundleTest, ExecutablesAreFilesThatExistOrNothing) {
  // An empty folder with no information file; it must still give a valid bundle, as must the
  // ordinary folder photos.d below.
  fs::create_directories(mRoot / "Bare.bundle");
  fs::create_directories(mRoot / "photos.d");
  Write(mRoot / "Absent.bundle/Resources/Info-gnustep.plist", "{ NSExecutable = Absent; }");
  Write(mRoot / "Coded.bundle/Resources/Info-gnustep.plist", "{ NSExecutable = Coded; }");
  // The macro is the path of the compiled test code. Without overwrite_existing, copy_file would
  // throw if the file were already there.
  fs::copy_file(LOREWRIGHT_TEST_BUNDLE_CODE, mRoot / "Coded.bundle/Coded", fs::copy_options::overwrite_existing);
  // Written as a plain file without execute permission, and still expected below: the lookup of an
  // auxiliary executable goes by the file's existence and not by its mode.
  Write(mRoot / "Coded.bundle/helper", "#!/bin/sh\n");
  const struct {
    std::string bundle;
    std::string executable, helper; // "" for none
  } rows[] = {
      {"Bare.bundle", "", ""},
      {"Spells.bundle", "", ""},
      {"Absent.bundle", "", ""},
      {"photos.d", "", ""},
      {"Coded.bundle", "Coded.bundle/Coded", "Coded.bundle/helper"},
  };
  for (const auto& row : rows) {
    auto bundle = fw::New<NSBundle>((mRoot / row.bundle).string());
    ASSERT_TRUE(IsValid(bundle)) << row.bundle;
    const std::string executable = row.executable.empty() ? "" : (mRoot / row.executable).string();
    const std::string helper = row.helper.empty() ? "" : (mRoot / row.helper).string();
    auto url = bundle->ExecutableURL();
    // A nil URL is mapped to an empty string, so rows with and without an executable share one
    // comparison and nil is never dereferenced.
    EXPECT_EQ(url ? url->StringValue() : "", executable.empty() ? "" : "file://" + executable) << row.bundle;
    auto file = bundle->ExecutableFile();
    EXPECT_EQ(file ? file->NativePath() : "", executable) << row.bundle;
    EXPECT_EQ(Architectures(*bundle),
              executable.empty() ? std::vector<int64_t>{} : std::vector<int64_t>{int64_t(kThisArchitecture)})
        << row.bundle;
    EXPECT_EQ(bundle->PathForAuxiliaryExecutable("helper"), helper) << row.bundle;
    auto helperURL = bundle->URLForAuxiliaryExecutable("helper");
    EXPECT_EQ(helperURL ? helperURL->StringValue() : "", helper.empty() ? "" : "file://" + helper) << row.bundle;
    auto helperFile = bundle->FileForAuxiliaryExecutable("helper");
    EXPECT_EQ(helperFile ? helperFile->NativePath() : "", helper) << row.bundle;
    EXPECT_EQ(bundle->PathForAuxiliaryExecutable("Resources"), "") << row.bundle; // a folder is no executable
    // The explicit length of 8 keeps the NUL and the x in the name. Cut at the NUL it would read
    // "helper", which exists in Coded.bundle, so an empty answer there shows that the name is not
    // shortened.
    EXPECT_EQ(bundle->PathForAuxiliaryExecutable(std::string("helper\0x", 8)), "") << row.bundle;
  }
  EXPECT_EQ(Architectures(*NSBundle::MainBundle()), std::vector<int64_t>{int64_t(kThisArchitecture)});
}

// Hollow.bundle names an executable that is never written, so both the preflight and the load must
// fail, each with its own error.
TEST_F(NSBundleTest, AMissingExecutableFailsWithAnError) {
  auto bundle = fw::New<NSBundle>(LoadableBundle("Hollow").string());
  fw::Ref<CoreFoundation::CFError> error;
  EXPECT_FALSE(bundle->PreflightAndReturnError(error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Code(), 4);
  // Cleared so that the checks after the load cannot pass on the error left by the preflight.
  error = nullptr;
  EXPECT_FALSE(bundle->LoadAndReturnError(error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Domain(), "NSCocoaErrorDomain");
  EXPECT_EQ(error->Code(), 4);
  EXPECT_NE(error->Description().find("Hollow"), std::string::npos) << error->Description();
  EXPECT_FALSE(bundle->IsLoaded());
}

TEST_F(NSBundleTest, AnExecutableThatWillNotLoadFailsWithAnError) {
  const fs::path folder = LoadableBundle("Broken");
  Write(folder / "Broken", "not a shared object");
  auto bundle = fw::New<NSBundle>(folder.string());
  fw::Ref<CoreFoundation::CFError> error;
  // The preflight succeeds because the named file exists; that its contents are no shared object
  // comes out only when it is loaded. In the Hollow case the preflight already fails.
  EXPECT_TRUE(bundle->PreflightAndReturnError(error));
  EXPECT_FALSE(bundle->LoadAndReturnError(error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Code(), 3587);
  EXPECT_FALSE(bundle->IsLoaded());
}

// Loads a bundle of code and checks the bundle before and after.
void LoadTheBundleCode(const fs::path& folder) {
  // The file name has to match the NSExecutable of the folder passed in, so the caller must have
  // made it with LoadableBundle("Loadable").
  fs::copy_file(LOREWRIGHT_TEST_BUNDLE_CODE, folder / "Loadable", fs::copy_options::overwrite_existing);
  auto bundle = fw::New<NSBundle>(folder.string());
  fw::Ref<CoreFoundation::CFError> error;
  EXPECT_TRUE(bundle->PreflightAndReturnError(error));
  EXPECT_FALSE(bundle->IsLoaded());
  // Holds only while the code has never been loaded in this process, which is why the caller runs
  // this function in a child.
  EXPECT_EQ(NSClassFromString("LorewrightBundlePrincipal"), nullptr);
  EXPECT_TRUE(bundle->LoadAndReturnError(error));
  EXPECT_EQ(error, nullptr);
  EXPECT_TRUE(bundle->IsLoaded());
  // Loading a bundle that is already loaded counts as success.
  EXPECT_TRUE(bundle->Load());
  Class principal = bundle->LoadClass("LorewrightBundlePrincipal");
  // A failed ASSERT returns from this function only, not from the test, so the caller has to ask
  // HasFailure afterwards.
  ASSERT_NE(principal, nullptr);
  EXPECT_EQ(bundle->PrincipalClass(), principal);
  // Sending a message to the class shows that its code can run, beyond the name being registered.
  EXPECT_EQ(Send<int64_t>(principal, "answer"), 42);
  // NSObject exists in the process but does not come from this bundle, so LoadClass must not
  // answer it.
  EXPECT_EQ(bundle->LoadClass("NSObject"), nullptr);
}

// Code loads once per process: the loading runs in a fresh copy of this
// program (gtest starts it again for this test alone), so the test holds
// however often and in whatever order the tests run. The copy's suite never
// ends: it removes the fixture folder it made itself.
TEST_F(NSBundleTest, ALoadableBundleLoadsItsCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations in the child do not reach the parent by themselves. The child turns them
  // into exit status 1, and the parent accepts only 0. The folder is removed before std::exit
  // because the suite's tear-down does not run in the child.
  EXPECT_EXIT(
      {
        LoadTheBundleCode(LoadableBundle("Loadable"));
        const int status = ::testing::Test::HasFailure() ? 1 : 0;
        fs::remove_all(Root());
        std::exit(status);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Cocoa
