#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "bridge/Exceptions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/CarbonBundle.h"
#include "corefoundation/Frameworks.h"
#include "corefoundation/ModuleFunctions.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/tests/ProcessLimits.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

namespace fs = std::filesystem;

class CFBundleTest : public Cocoa::PooledTest {};

// A registered variable that holds a number no object lies at.
void RegisterStrayWord() {
  // Static, because the registration receives the variable's address and a lookup reads it after
  // this function has returned. Two tests register it, each time with the same address. The value
  // 0x10 lies in the lowest page, which a Linux process does not normally have mapped, so
  // following it as an object would crash.
  static const void* const stray = reinterpret_cast<const void*>(0x10);
  LWCFRegisterDataSymbol("kLoreStrayWord", &stray);
}

// From here on the system calls fail with EPERM, as under a container's
// seccomp profile that denies them; false when no filter can be installed.
bool RefuseSystemCalls(std::initializer_list<long> calls) {
  // The architecture is looked at first, because call numbers mean different calls on different
  // ones. On x86-64 the jump skips one statement, the early allow, and loads the call number;
  // elsewhere it falls through to that allow and nothing is refused.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  // Two statements for a call: on a match control falls into the return with EPERM, otherwise it
  // skips that one statement and reaches the next pair. One refused call thus gives a program of 4
  // + 2 + 1 = 7 statements.
  for (long call : calls) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
  }
  // Calls that matched no pair are let through. The kernel also rejects a filter whose last
  // statement is not a return.
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  // This holds a bare pointer into the vector, so the vector must stay alive and unchanged until
  // the prctl call below has copied the program.
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // The order matters: without no_new_privs a process lacking privileges may not install a filter.
  // Both settings last for the rest of the process's life, so this belongs in a child and not in
  // the test program itself.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The process reads eight bytes of its own memory, which would succeed were the call allowed.
// Testing for EPERM tells the filter's refusal from other failures, such as a kernel without the
// call.
bool ReadingAcrossProcessesIsRefused() {
  char word[8] = {};
  iovec local{word, sizeof word}, remote{word, sizeof word};
  return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == -1 && errno == EPERM;
}

TEST_F(CFBundleTest, SystemBundlesAreFoundByIdentifier) {
  auto core = CFBundle::NewCFBundleFromID("com.apple.CoreFoundation");
  ASSERT_TRUE(IsValid(core));
  EXPECT_EQ(core->Identifier(), "com.apple.CoreFoundation");
  EXPECT_EQ(CFBundle::NewCFBundleFromID("com.example.nothing"), nullptr);
  // Two calls give two wrapper objects, so the references differ, while Compare looks at the
  // native bundle and finds them equal.
  auto first = Carbon::Bundle(), second = Carbon::Bundle();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Compare(second.get()), 0);
  EXPECT_EQ(Bundle()->Identifier(), "com.apple.CoreFoundation");
}

TEST_F(CFBundleTest, ExportedStringsAreRetainedForTheHolderOrEmpty) {
  auto cocoa = CFBundle::NewCFBundleFromID("com.apple.Cocoa");
  EXPECT_EQ(cocoa->StringPointerRetained("NSCocoaErrorDomain").Text(), "NSCocoaErrorDomain");
  // An unknown name still gives a holder of a real native string, an empty one, so callers can
  // pass it on without a test for nil.
  CFStringRef missing = cocoa->StringPointerRetained("NSNoSuchLoreConstant");
  EXPECT_NE(missing.Get(), nullptr);
  EXPECT_EQ(missing.Text(), "");
  // CFRetain belongs to CoreFoundation, yet the lookup through the Cocoa bundle finds it as well.
  EXPECT_NE(cocoa->FunctionPointerForName("CFRetain"), nullptr);
}

// A wrapper without a reference answers most questions with nil, false or an empty text.
// FolderItemValue and Resource are the exceptions: they raise.
TEST_F(CFBundleTest, AnEmptyBundleAnswersNeutrally) {
  CFBundle empty(CFTypeRef{}, true);
  EXPECT_EQ(empty.DataPointerNotRetained("kCFNull"), nullptr);
  EXPECT_EQ(empty.FunctionPointerForName("CFRetain"), nullptr);
  EXPECT_EQ(empty.StringPointerRetained("NSCocoaErrorDomain").Text(), "");
  EXPECT_EQ(empty.Identifier(), "");
  EXPECT_EQ(empty.InfoDictionary(), nullptr);
  EXPECT_EQ(empty.URL(), nullptr);
  EXPECT_EQ(empty.FrameworksDirectory(), nullptr);
  EXPECT_FALSE(empty.Load());
  EXPECT_THROW(empty.FolderItemValue(), fw::NilObjectException);
  EXPECT_THROW(empty.Resource("a", "b", "c"), fw::RuntimeException);
  EXPECT_EQ(CFBundle::NewCFBundleFromURL(nullptr), nullptr);
  // The result for a nil folder is a wrapper that exists but holds no reference, hence the two
  // checks: the Ref is set, the object it points to converts to false.
  auto none = CFBundle::NewCFBundlesFromFolder(nullptr);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST_F(CFBundleTest, TheApplicationBundleIsMadeOnce) {
  auto application = CFBundle::Application();
  ASSERT_TRUE(IsValid(application));
  // Equal references mean the same wrapper object, unlike Bundle(), which makes a new one at every
  // call.
  EXPECT_EQ(CFBundle::Application(), application);
  EXPECT_TRUE(application->FolderItemValue());
}

// A bundle folder with an Info file, in a temporary folder of its own.
class BundleFolder {
public:
  // The process id keeps test programs that run at the same time out of each other's folder. A
  // second BundleFolder in the same process would share it, and the first destructor would remove
  // it for both.
  BundleFolder() : mRoot(fs::temp_directory_path() / ("lore-bundle-" + std::to_string(::getpid()))) {
    fs::create_directories(Path() / "Resources");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a bundle is opened on the folder. The Resources folder has to exist by then, as a
    // stream does not create folders.
    std::ofstream(Path() / "Resources" / "Info-gnustep.plist")
        << "{ CFBundleIdentifier = \"com.lore.test\"; NSExecutable = \"Missing\"; }";
  }
  ~BundleFolder() { fs::remove_all(mRoot); }
  fs::path Root() const { return mRoot; }
  fs::path Path() const { return mRoot / "Lore.bundle"; }

private:
  fs::path mRoot;
};

TEST_F(CFBundleTest, BundlesAtURLsAnswerTheirInformation) {
  BundleFolder folder;
  // The flag marks the path as a folder.
  auto bundle = CFBundle::NewCFBundleFromURL(CFURL::CreateFromPOSIXPath(folder.Path().string(), true));
  ASSERT_TRUE(IsValid(bundle));
  EXPECT_EQ(bundle->Identifier(), "com.lore.test");
  // The value arrives as the general wrapper type; the cast gives nil, and the next check fails,
  // if it is not a string.
  auto value = std::dynamic_pointer_cast<CFString>(bundle->InfoDictionaryValue("CFBundleIdentifier"));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->StringValue(), "com.lore.test");
  EXPECT_EQ(bundle->InfoDictionaryValue("NoSuchKey"), nullptr);
  // At least the two keys written by BundleFolder; the library may add entries of its own.
  EXPECT_GE(bundle->InfoDictionary()->Count(), 2);
  EXPECT_EQ(bundle->FolderItemValue()->NativePath(), folder.Path().string());
  EXPECT_THROW(bundle->Load(), MacOSError); // its executable is missing

  // The root holds Lore.bundle and nothing else, so one bundle is expected. A path where no folder
  // lies gives nil in the check after it, not an empty wrapper.
  auto all = CFBundle::NewCFBundlesFromFolder(CFURL::CreateFromPOSIXPath(folder.Root().string(), true));
  EXPECT_EQ(all->Count(), 1);
  EXPECT_EQ(CFBundle::NewCFBundleFromURL(CFURL::CreateFromPOSIXPath((folder.Root() / "none").string(), true)), nullptr);
}

// Folders a caller hands over as bundles: without code, naming code that is
// missing or a name holding a NUL, an ordinary folder, and one with its executable.
class OddBundles {
public:
  // Makes six folders side by side, a number the tests count on. Info creates the bundle's folder,
  // so it must run before an executable is copied into that bundle.
  OddBundles() {
    fs::create_directories(Path("Empty.bundle"));
    fs::create_directories(Path("photos.d"));
    Info("Resources.bundle", "{ CFBundleIdentifier = \"com.lore.resources\"; }");
    Info("Missing.bundle", "{ NSExecutable = \"Gone\"; }");
    Info("Code.bundle", "{ NSExecutable = \"Code\"; }");
    fs::copy_file(LOREKIT_EXECUTABLE, Path("Code.bundle/Code"));
    // The doubled backslash writes the escape \000 into the file as text, and the property list
    // reader turns it into a NUL inside the name.
    Info("Nul.bundle", "{ NSExecutable = \"Code\\000junk\"; }"); // names no file, not "Code"
    // The file Code is really there, so code that stopped reading the name at the NUL would find
    // it and the test would notice.
    fs::copy_file(LOREKIT_EXECUTABLE, Path("Nul.bundle/Code"));
  }
  std::string Path(const std::string& name = "") const { return mFolder.Path(name); }

private:
  // Creates the bundle's folder along with Resources, then writes the information file from which
  // the library reads the bundle's keys.
  void Info(const std::string& bundle, const std::string& text) const {
    fs::create_directories(Path(bundle + "/Resources"));
    mFolder.WriteFile(bundle + "/Resources/Info-gnustep.plist", text);
  }
  testing::ScopedTemporaryFolder mFolder;
};

// A folder counts as a bundle even when it has no information or no code, so each row first
// expects a valid bundle and then looks at the executable alone.
TEST_F(CFBundleTest, TheExecutableIsAFileThatExistsOrNil) {
  OddBundles folder;
  const struct {
    const char* bundle;
    const char* executable; // "" for none
  } rows[] = {
      {"Empty.bundle", ""},
      {"Resources.bundle", ""},
      {"Missing.bundle", ""},
      {"Nul.bundle", ""},
      {"photos.d", ""},
      {"Code.bundle", "Code.bundle/Code"},
  };
  for (const auto& row : rows) {
    auto bundle = CFBundle::NewCFBundleFromURL(CFURL::CreateFromPOSIXPath(folder.Path(row.bundle), true));
    ASSERT_TRUE(IsValid(bundle)) << row.bundle;
    auto executable = bundle->ExecutableFile();
    // Nil and a row's "" both become an empty text here, so one comparison serves the rows with an
    // executable and those without.
    EXPECT_EQ(executable ? executable->Item()->NativePath() : "", *row.executable ? folder.Path(row.executable) : "")
        << row.bundle;
  }
  // Every folder with an extension is handed out, the ordinary one too.
  auto all = CFBundle::NewCFBundlesFromFolder(CFURL::CreateFromPOSIXPath(folder.Path(), true));
  // An assertion that ends the test, since the loop below would count over the wrong set of
  // folders.
  ASSERT_EQ(all->Count(), 6);
  int withCode = 0;
  // The array keeps its own count on the elements, so they are wrapped with false, as references
  // that are borrowed. Of the six folders, Code.bundle alone adds 1 to the sum.
  for (int64_t i = 0; i < all->Count(); i++)
    withCode += CFBundle(CFTypeRef{all->Value(i)}, false).ExecutableFile() != nullptr;
  EXPECT_EQ(withCode, 1);
}

// A URL of another scheme names no local folder, whatever its path.
TEST_F(CFBundleTest, OnlyFileURLsNameBundles) {
  OddBundles folder;
  for (const std::string scheme : {"https://localhost", "http://example.org", "ftp://localhost", "x-lore:"}) {
    EXPECT_EQ(CFBundle::NewCFBundleFromURL(fw::New<CFURL>(scheme + folder.Path("Code.bundle"))), nullptr) << scheme;
    // A folder URL of a foreign scheme gives an array with no elements, whereas the single bundle
    // above is nil.
    auto all = CFBundle::NewCFBundlesFromFolder(fw::New<CFURL>(scheme + folder.Path()));
    ASSERT_TRUE(all) << scheme;
    EXPECT_EQ(all->Count(), 0) << scheme;
  }
  // The same path under the file scheme opens, which shows that the refusals above come from the
  // scheme and not from the folder.
  EXPECT_TRUE(IsValid(CFBundle::NewCFBundleFromURL(fw::New<CFURL>("file://" + folder.Path("Code.bundle")))));
}

TEST_F(CFBundleTest, URLsAppendComponentsAndNameFolderItems) {
  auto url = CFURL::CreateFromPOSIXPath("/tmp", true)->AppendComponent("Frameworks", true);
  // Passing true for a folder puts the slash at the end of the URL; the native path in the next
  // check has none.
  EXPECT_EQ(url->StringValue(), "file:///tmp/Frameworks/");
  EXPECT_EQ(url->Item()->NativePath(), "/tmp/Frameworks");
  CFURL empty(CFTypeRef{}, true);
  EXPECT_EQ(empty.StringValue(), "");
  EXPECT_EQ(empty.Item(), nullptr);
  // Appending to an empty URL returns a wrapper without a reference, not a nil Ref, so the result
  // can be dereferenced.
  EXPECT_FALSE(*empty.AppendComponent("x", false));
}

TEST_F(CFBundleTest, StringConstantsComeFromCocoaOrAreEmpty) {
  EXPECT_EQ(Cocoa::StringConstant("NSCocoaErrorDomain"), "NSCocoaErrorDomain");
  // Only checked for having some text, unlike the constant above, whose text is compared with its
  // name.
  EXPECT_NE(Cocoa::StringConstant("NSMachErrorDomain"), "");
  EXPECT_EQ(Cocoa::StringConstant("NSNoSuchLoreConstant"), "");
  // Names every process exports that are no string constants: functions, a
  // thread-local, variables holding other things or smaller than a pointer.
  for (const char* name : {"open", "close", "errno", "environ", "stdout", "daylight", "program_invocation_name"})
    EXPECT_EQ(Cocoa::StringConstant(name), "") << name;
  auto cocoa = CFBundle::NewCFBundleFromID("com.apple.Cocoa");
  // The two lookups are kept apart: close is a function, so asking for it as data gives nil, while
  // asking for it as a function finds it.
  EXPECT_EQ(cocoa->DataPointerNotRetained("close"), nullptr);
  EXPECT_NE(cocoa->FunctionPointerForName("close"), nullptr);
  // Our own registered data that is no string.
  auto core = CFBundle::NewCFBundleFromID("com.apple.CoreFoundation");
  // This symbol is a structure of callbacks, so the word at its address is no reference to a
  // string.
  EXPECT_EQ(core->StringPointerRetained("kCFTypeArrayCallBacks").Text(), "");
  RegisterStrayWord();
  EXPECT_EQ(core->StringPointerRetained("kLoreStrayWord").Text(), "");
  // A name holding a NUL names no symbol, not the one before the NUL.
  const std::string withNul("NSCocoaErrorDomain\0junk", 23);
  // The length 23 covers the 18 letters of the constant's name, the NUL and the four letters of
  // junk. Without a length the text would end at the NUL and the test would ask for the ordinary
  // name.
  EXPECT_EQ(Cocoa::StringConstant(withNul), "");
  EXPECT_EQ(cocoa->DataPointerNotRetained(withNul), nullptr);
  // Here the NUL is the last of the six characters; even with nothing after it the name is
  // refused.
  EXPECT_EQ(cocoa->FunctionPointerForName(std::string("close\0", 6)), nullptr);
}

// A sandbox may refuse process_vm_readv: the constants read as anywhere else.
TEST_F(CFBundleTest, StringConstantsReadAsUsualWhereReadingAcrossProcessesIsRefused) {
  // Registered before the child starts, so the child finds the symbol too.
  RegisterStrayWord();
  fw::testing_support::InChild([] { return RefuseSystemCalls({SYS_process_vm_readv}); }, [] {
    // Shows that the filter is in force; without it the checks below would pass without having
    // tested the other way of reading.
    ASSERT_TRUE(ReadingAcrossProcessesIsRefused());
    EXPECT_EQ(Cocoa::StringConstant("NSCocoaErrorDomain"), "NSCocoaErrorDomain");
    EXPECT_EQ(Cocoa::StringConstant("NSDefaultRunLoopMode"), "NSDefaultRunLoopMode");
    EXPECT_EQ(CFConstant("kCFStreamPropertyAppendToFile").Text(), "kCFStreamPropertyAppendToFile");
    // Accepting real constants is half of the work: variables that hold something else must still
    // be refused when the usual call is not available.
    for (const char* name : {"environ", "stdout", "program_invocation_name"})
      EXPECT_EQ(Cocoa::StringConstant(name), "") << name;
    EXPECT_EQ(Bundle()->StringPointerRetained("kLoreStrayWord").Text(), "");
  });
}

// Where no word can be read safely a string cannot be told from any other
// value: the constants read empty, and one line of the log says why.
TEST_F(CFBundleTest, WhereNothingCanReadAWordSafelyOneLineSaysWhyConstantsAreEmpty) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers tell readable memory through pipes of their own, which the check refuses";
#endif
  // Read here first: the native objects' first use makes a run-loop pipe,
  // which the child could not make once pipes are refused.
  ASSERT_EQ(Cocoa::StringConstant("NSCocoaErrorDomain"), "NSCocoaErrorDomain");
  // Made in the parent, so the log outlives the child and can be read after it.
  testing::ScopedTemporaryFolder folder;
  const std::string log = folder.Path("stderr.log");
  fw::testing_support::InChild(
      [&] {
        // Standard error is sent to the file before the calls are refused, so the line the child
        // logs ends up where the parent can count it.
        const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        return file >= 0 && ::dup2(file, STDERR_FILENO) == STDERR_FILENO &&
               RefuseSystemCalls({SYS_process_vm_readv, SYS_pipe, SYS_pipe2});
      },
      [] {
        int ends[2];
        // Both ways are tried first, to be sure that neither works when the constants are read.
        ASSERT_TRUE(ReadingAcrossProcessesIsRefused());
        ASSERT_EQ(::pipe2(ends, 0), -1);
        // These constants exist and read normally elsewhere. Two are read so that the count below
        // can tell a line for the process from a line for each constant.
        EXPECT_EQ(Cocoa::StringConstant("NSCocoaErrorDomain"), "");
        EXPECT_EQ(Cocoa::StringConstant("NSDefaultRunLoopMode"), "");
      });
  // Without the child's checks there is no log worth counting.
  if (IsSkipped()) return;
  std::ifstream written(log);
  int lines = 0;
  for (std::string line; std::getline(written, line);)
    lines += line.find("Exported string constants read as empty") != std::string::npos;
  // Other output on standard error is ignored, as only lines with this message are counted.
  EXPECT_EQ(lines, 1);
}

TEST_F(CFBundleTest, AFrameworkThatIsNowhereIsNotLoaded) {
  EXPECT_EQ(Cocoa::LoadFramework("LoreNoSuchKit", false), nullptr);
  EXPECT_EQ(Cocoa::LoadFramework("LoreNoSuchKit.FRAMEWORK", true), nullptr);
  try {
    // Where LoadFramework answers nil, RequireFramework raises. The message names the framework
    // with its extension although the caller left it out.
    Cocoa::RequireFramework("LoreNoSuchKit");
    // Without this line a call that raised nothing would pass the test.
    FAIL() << "no exception";
  } catch (const MacOSError& e) {
    EXPECT_EQ(e.ErrorNumber(), 100002);
    EXPECT_EQ(e.Message(), "Library not found: LoreNoSuchKit.framework");
  }
}

// At namespace scope, so the registered function can count without capturing anything that ends
// with the test.
int gStandInLoads = 0;

TEST_F(CFBundleTest, AStandInFrameworkIsFoundUnderAnySpellingOfItsName) {
  Cocoa::RegisterStandInFramework("LoreStandIn", [] { ++gStandInLoads; });
  for (const char* name : {"LoreStandIn", "lorestandin", "LoreStandIn.FRAMEWORK", "LORESTANDIN.framework"}) {
    // Taken anew for each spelling: every call runs the registered function again, so four
    // spellings add 4. Comparing with the count before also holds when the test is repeated in one
    // process.
    const int loads = gStandInLoads;
    EXPECT_NO_THROW(Cocoa::RequireFramework(name)) << name;
    EXPECT_EQ(gStandInLoads, loads + 1) << name;
  }
}

// LoreKit.framework in the test program's private frameworks folder, for the length of a test.
class PrivateFramework {
public:
  PrivateFramework() {
    fs::path frameworks = fs::path(CFBundle::Application()->FrameworksDirectory()->Item()->NativePath()) / "LoreKit.framework";
    // Climbs to the topmost folder that does not exist yet, so that the destructor removes what
    // the test made and nothing above it. If /app exists but /app/Frameworks does not, mFolder
    // goes from /app/Frameworks/LoreKit.framework to /app/Frameworks and stops there. This must
    // come before the folders are created, or the climb would end at once.
    for (mFolder = frameworks; !fs::exists(mFolder.parent_path());) mFolder = mFolder.parent_path();
    fs::create_directories(frameworks / "Resources");
    fs::create_directories(frameworks / "Versions" / "Current"); // where GNUstep looks for a framework's executable
    std::ofstream(frameworks / "Resources" / "Info-gnustep.plist") << "{ NSExecutable = \"LoreKit\"; }";
    // Overwriting lets the copy succeed over a file left behind by a run that was cut short.
    fs::copy_file(LOREKIT_EXECUTABLE, frameworks / "Versions" / "Current" / "LoreKit", fs::copy_options::overwrite_existing);
  }
  ~PrivateFramework() { fs::remove_all(mFolder); }

private:
  fs::path mFolder; // what the test created
};

TEST_F(CFBundleTest, AFrameworkIsLoadedOnceAndServesItsConstants) {
  PrivateFramework lorekit;
  // The list is kept for the process: an earlier run may have loaded LoreKit.
  const auto loreKit = [] {
    // Bound by reference: the iterator returned must point into the real list, and with a copy it
    // would dangle.
    auto& loaded = Cocoa::LoadedFrameworks();
    return std::find_if(loaded.begin(), loaded.end(),
                        [](const auto& bundle) { return bundle->FolderItemValue()->Name() == "LoreKit.framework"; });
  };
  // When the test is repeated in one process LoreKit is listed already and RequireFramework adds
  // nothing, so the expected growth is 0 instead of 1.
  const bool loadedBefore = loreKit() != Cocoa::LoadedFrameworks().end();
  const size_t loaded = Cocoa::LoadedFrameworks().size();
  Cocoa::RequireFramework("LoreKit");
  // Ends the test on failure, because the code below dereferences the iterator for LoreKit without
  // comparing it with the end.
  ASSERT_EQ(Cocoa::LoadedFrameworks().size(), loaded + (loadedBefore ? 0 : 1));
  // The extension and the case of the letters do not matter: both spellings find the entry already
  // listed, and the size stays.
  Cocoa::RequireFramework("LoreKit.framework");
  Cocoa::RequireFramework("lorekit");
  EXPECT_EQ(Cocoa::LoadedFrameworks().size(), loaded + (loadedBefore ? 0 : 1));
  // The lookup gives the address of the exported variable, not the string, so one more dereference
  // is needed to reach the reference.
  auto* greeting = static_cast<const void* const*>((*loreKit())->DataPointerNotRetained("LoreKitGreeting"));
  ASSERT_NE(greeting, nullptr);
  int64_t count = CFGetRetainCount(*greeting);
  EXPECT_EQ(Cocoa::StringConstant("LoreKitGreeting"), "Hello from LoreKit");
  EXPECT_EQ(CFGetRetainCount(*greeting), count); // the holder's count went back, the constant's stayed
  // LoreKit exports a symbol with the name of Cocoa's constant but another text. Asked directly,
  // its bundle gives its own; the search by name in the next check gives Cocoa's.
  EXPECT_EQ((*loreKit())->StringPointerRetained("NSCocoaErrorDomain").Text(), "LoreKitErrorDomain");
  EXPECT_EQ(Cocoa::StringConstant("NSCocoaErrorDomain"), "NSCocoaErrorDomain"); // Cocoa's comes first

  // Counted again, since the calls above may have added LoreKit. LoadFramework then appends a
  // second entry for the same framework.
  const size_t required = Cocoa::LoadedFrameworks().size();
  auto again = Cocoa::LoadFramework("LoreKit.framework", false); // LoadFramework does not consult the list
  ASSERT_TRUE(IsValid(again));
  EXPECT_EQ(Cocoa::LoadedFrameworks().size(), required + 1);
}

} // namespace
} // namespace CoreFoundation
