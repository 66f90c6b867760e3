/*
 * Checks the bundle functions against three sources: identifiers answered without a folder on
 * disk, folders made under the temporary directory, and the running program. Lookups by identifier
 * and the main bundle are borrowed and stay unreleased, while bundles, URLs and arrays from Create
 * and Copy calls go into Owned holders. Symbol lookups are tried with good names, unknown names,
 * names holding a NUL and objects that are no text, so a null answer is always set against a name
 * that is found. The folder test builds its own tree and removes it at the end.
 */
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class CFBundleTest : public CFTest {};

// The temporary text lives to the end of the return statement, which covers the lookup. The bundle
// comes back borrowed under the Get rule, so callers must not release it.
CFBundleRef BundleWithID(const char* identifier) {
  return CFBundleGetBundleWithIdentifier(static_cast<CFStringRef>(Owned(Str(identifier)).get()));
}

TEST_F(CFBundleTest, PseudoBundlesAreSharedAndNamed) {
  for (const char* identifier : {"com.apple.CoreFoundation", "com.apple.Carbon", "com.apple.Cocoa"}) {
    SCOPED_TRACE(identifier);
    CFBundleRef bundle = BundleWithID(identifier);
    ASSERT_NE(bundle, nullptr);
    // The second lookup has to give the very same pointer: callers hold these bundles without a
    // count of their own.
    EXPECT_EQ(BundleWithID(identifier), bundle);
    EXPECT_EQ(CFGetTypeID(bundle), CFBundleGetTypeID());
    EXPECT_EQ(Text(CFBundleGetIdentifier(bundle)), identifier);
    // No folder lies behind these identifiers, so there is no URL to copy and nothing to release.
    EXPECT_EQ(CFBundleCopyBundleURL(bundle), nullptr);
    // Loading succeeds here although there is no bundle folder, and a null error pointer is
    // accepted. A real folder without an executable fails instead, as the folder test below shows.
    EXPECT_TRUE(CFBundleLoadExecutableAndReturnError(bundle, nullptr));
  }
  EXPECT_EQ(BundleWithID("com.example.nothing"), nullptr);
}

TEST_F(CFBundleTest, ConstantsAreFoundByNameOrNotAtAll) {
  // Constants are compared by pointer, so two lookups of one name must yield one object.
  EXPECT_EQ(Constant("kCFBooleanTrue"), Constant("kCFBooleanTrue"));
  EXPECT_NE(Constant("kCFNull"), nullptr);
  // This symbol is a struct of callbacks and not an object, so only its address is checked.
  EXPECT_NE(DataSymbol("com.apple.Carbon", "kCFTypeArrayCallBacks"), nullptr);
  EXPECT_EQ(DataSymbol("com.apple.CoreFoundation", "kCFNoSuchConstant"), nullptr);

  // A data symbol is the address of the variable, not its value, hence the pointer to a
  // CFStringRef that is read through once below.
  auto* cocoa = static_cast<CFStringRef*>(DataSymbol("com.apple.Cocoa", "NSCocoaErrorDomain"));
  ASSERT_NE(cocoa, nullptr);
  EXPECT_EQ(Text(*cocoa), "NSCocoaErrorDomain");
  auto* mach = static_cast<CFStringRef*>(DataSymbol("com.apple.Cocoa", "NSMachErrorDomain"));
  ASSERT_NE(mach, nullptr); // GNUstep spells it NSMACHErrorDomain
  EXPECT_EQ(DataSymbol("com.apple.Cocoa", "NSNoSuchConstantName"), nullptr);
}

// Its C string would end at the NUL and name "NSCocoaErrorDomain".
TEST_F(CFBundleTest, ANameHoldingANulNamesNoSymbol) {
  // The array holds 18 letters, the NUL, 4 more letters and the closing zero, 24 bytes in all.
  // Passing the size less one hands over 23 bytes with the inner NUL among them; strlen would stop
  // at 18.
  static const uint8_t name[] = "NSCocoaErrorDomain\0junk";
  Owned symbol(CFStringCreateWithBytes(nullptr, name, sizeof name - 1, kCFStringEncodingUTF8, false));
  // Proves that the NUL survived creation. A string cut to 18 characters would be the plain name,
  // and the lookups below would test nothing.
  ASSERT_EQ(CFStringGetLength(static_cast<CFStringRef>(symbol.get())), CFIndex(sizeof name - 1));
  for (const char* identifier : {"com.apple.Cocoa", "com.apple.CoreFoundation"}) {
    CFBundleRef bundle = BundleWithID(identifier);
    EXPECT_EQ(CFBundleGetDataPointerForName(bundle, static_cast<CFStringRef>(symbol.get())), nullptr) << identifier;
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, static_cast<CFStringRef>(symbol.get())), nullptr) << identifier;
  }
  // The name without the tail is still found, so the null answers above come from the NUL and not
  // from a missing symbol.
  EXPECT_NE(DataSymbol("com.apple.Cocoa", "NSCocoaErrorDomain"), nullptr);
}

// GNUstep raises when a number is read as text: the functions answer nothing instead.
TEST_F(CFBundleTest, WhatIsNoTextNamesNoBundleAndNoSymbol) {
  Owned number(TestCreateFoundationNumberWithLongLong(7));
  auto notText = static_cast<CFStringRef>(number.get());
  // An object that is no text counts as holding a NUL, so this one check turns away both sorts of
  // unusable name.
  EXPECT_TRUE(LWCFStringHoldsNUL(notText));
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(notText), nullptr);
  for (const char* identifier : {"com.apple.Cocoa", "com.apple.CoreFoundation"}) {
    EXPECT_EQ(CFBundleGetDataPointerForName(BundleWithID(identifier), notText), nullptr) << identifier;
    EXPECT_EQ(CFBundleGetFunctionPointerForName(BundleWithID(identifier), notText), nullptr) << identifier;
  }
  EXPECT_EQ(CFBundleGetDataPointerForName(CFBundleGetMainBundle(), notText), nullptr);
}

TEST_F(CFBundleTest, RegisteredSymbolsAreServedByTheCoreFoundationAndCarbonBundles) {
  // Static, because the lookup hands back this very address: a local would leave the registered
  // name pointing at a dead stack slot once the test returns.
  static const double value = 42;
  LWCFRegisterDataSymbol("kLoreTestValue", &value);
  EXPECT_EQ(DataSymbol("com.apple.CoreFoundation", "kLoreTestValue"), &value);
  EXPECT_EQ(DataSymbol("com.apple.Carbon", "kLoreTestValue"), &value);
  // The Cocoa bundle does not serve registered names, so a symbol meant for it cannot be supplied
  // this way.
  EXPECT_EQ(DataSymbol("com.apple.Cocoa", "kLoreTestValue"), nullptr);
}

TEST_F(CFBundleTest, FunctionsAreFoundThroughThePseudoBundles) {
  Owned name(Str("CFRetain")), missing(Str("CFNoSuchFunction"));
  CFBundleRef bundle = BundleWithID("com.apple.CoreFoundation");
  // The address must equal that of the function this program calls directly, not merely be
  // non-null.
  EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, static_cast<CFStringRef>(name.get())), reinterpret_cast<void*>(&CFRetain));
  EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, static_cast<CFStringRef>(missing.get())), nullptr);
}

TEST_F(CFBundleTest, BundlesComeFromFoldersAndNotFromNothing) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("lore-bundles-" + std::to_string(::getpid()));
  // Four entries are made, and two of them count as bundles: A.framework and B.bundle. The folder
  // without an extension and the text file must be passed over.
  fs::create_directories(folder / "A.framework");
  fs::create_directories(folder / "B.bundle");
  fs::create_directories(folder / "plain");
  std::ofstream(folder / "C.txt") << "x";

  // The caller says whether the path is a directory, so a URL can also be made for a folder that
  // does not exist, as is done at the end of this test. The result is an Owned temporary that
  // lasts through the call it is passed to.
  auto url = [](const fs::path& path, bool isDirectory) {
    return Owned(CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(Owned(Str(path.c_str())).get()),
                                               kCFURLPOSIXPathStyle, isDirectory));
  };
  // A null type takes bundles of either extension, giving 2; asking for "framework" below leaves
  // 1.
  Owned all(CFBundleCreateBundlesFromDirectory(nullptr, static_cast<CFURLRef>(url(folder, true).get()), nullptr));
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(all.get())), 2);
  Owned frameworks(CFBundleCreateBundlesFromDirectory(nullptr, static_cast<CFURLRef>(url(folder, true).get()),
                                                      static_cast<CFStringRef>(Owned(Str("framework")).get())));
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(frameworks.get())), 1);

  Owned bundle(CFBundleCreate(nullptr, static_cast<CFURLRef>(url(folder / "A.framework", true).get())));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(CFGetTypeID(bundle.get()), CFBundleGetTypeID());
  // The holder gives out a const pointer while CFBundleRef is not const, so the cast only restores
  // the type the functions take.
  auto ref = const_cast<CFBundleRef>(static_cast<const __CFBundle*>(bundle.get()));
  Owned bundleURL(CFBundleCopyBundleURL(ref));
  EXPECT_EQ(Text(Owned(CFURLCopyFileSystemPath(static_cast<CFURLRef>(bundleURL.get()), kCFURLPOSIXPathStyle)).get()),
            (folder / "A.framework").string());
  EXPECT_EQ(CFBundleCopyExecutableURL(ref), nullptr); // it has no executable
  EXPECT_EQ(CFBundleCopyExecutableArchitectures(ref), nullptr);
  // Starts null so that the check after the call proves the call filled it in.
  CFErrorRef error = nullptr;
  EXPECT_FALSE(CFBundleLoadExecutableAndReturnError(ref, &error));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(CFErrorGetCode(error), 4);
  EXPECT_EQ(Text(CFErrorGetDomain(error)), "NSCocoaErrorDomain");
  // The error is handed over with exactly one count, which the caller owns and must release.
  EXPECT_EQ(CFGetRetainCount(error), 1);
  CFRelease(error);

  EXPECT_EQ(CFBundleCreate(nullptr, static_cast<CFURLRef>(url(folder / "missing.framework", true).get())), nullptr);
  EXPECT_EQ(CFBundleCreate(nullptr, nullptr), nullptr);
  fs::remove_all(folder);
}

TEST_F(CFBundleTest, TheMainBundleIsABundle) {
  CFBundleRef main = CFBundleGetMainBundle();
  ASSERT_NE(main, nullptr);
  // The main bundle is borrowed too, and each call has to answer with the same object.
  EXPECT_EQ(CFBundleGetMainBundle(), main);
  EXPECT_EQ(CFGetTypeID(main), CFBundleGetTypeID());
  // This program is its executable, of this machine's architecture.
  Owned executable(CFBundleCopyExecutableURL(main));
  ASSERT_NE(executable, nullptr);
  EXPECT_EQ(Text(Owned(CFURLCopyFileSystemPath(static_cast<CFURLRef>(executable.get()), kCFURLPOSIXPathStyle)).get()),
            std::filesystem::read_symlink("/proc/self/exe").string());
  Owned architectures(CFBundleCopyExecutableArchitectures(main));
  ASSERT_NE(architectures, nullptr);
  ASSERT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(architectures.get())), 1);
  // Starts at zero so that a failed read cannot pass for the expected value.
  int32_t architecture = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(architectures.get()), 0)),
                   kCFNumberSInt32Type, &architecture);
#if defined(__x86_64__)
  EXPECT_EQ(architecture, 0x01000007);
#elif defined(__aarch64__)
  EXPECT_EQ(architecture, 0x0100000c);
#endif
}

} // namespace
