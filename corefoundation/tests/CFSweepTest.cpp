// Every CoreFoundation wrapper member that takes an object, called with Nil,
// and every one that takes an index, count, length or range, called with -1
// and with a value past 32 bits, on real native objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/MemberSweep.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFAttributedString.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFPreferences.h"
#include "corefoundation/CFPropertyList.h"
#include "corefoundation/CFRunLoop.h"
#include "corefoundation/CFSocket.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/ExportedData.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"

namespace CoreFoundation {
namespace {

using Cocoa::Answers;
using Cocoa::kMinusOne;
using Cocoa::kPast32Bits;
using Cocoa::kSweptIndexes;
using Cocoa::Raises;
using Cocoa::RunSweep;
using Cocoa::SendsNil;
using Cocoa::SweepRow;

class CFSweepTest : public Cocoa::PooledTest {};

fw::Ref<CFType> SweptText(const char* text) { return fw::New<CFString>(text); }

// One row per swept index value: `what` names the call with "N" for the index.
template <class E, class Call> void AddIndexRows(std::vector<SweepRow>& rows, const std::string& what, Call call) {
  for (int64_t index : kSweptIndexes)
    rows.push_back(Raises<E>(what + "(" + std::to_string(index) + ")", [call, index] { call(index); }));
}

TEST_F(CFSweepTest, Collections) {
  auto array = fw::New<CFMutableArray>(int64_t(0));
  array->Append(SweptText("a"));
  array->Append(SweptText("b"));
  auto dictionary = fw::New<CFMutableDictionary>();
  dictionary->SetValue(SweptText("k"), SweptText("v"));
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("CFArray(Nil element)", [] { CFArray({SweptText("a"), nullptr}); }),
      Answers("CFMutableArray::Append(Nil)", [&] {
        array->Append(nullptr);
        EXPECT_EQ(array->Count(), 2);
      }),
      Answers("CFArray::StringValuesOf(nil)", [] { EXPECT_TRUE(CFArray::StringValuesOf(nullptr).empty()); }),
      Raises<fw::NilObjectException>("CFArray::CreateFromPListFile(Nil)", [] { CFArray::CreateFromPListFile(nullptr); }),
      Raises<fw::NilObjectException>("CFDictionary(Nil key)", [] { CFDictionary({nullptr}, {SweptText("v")}); }),
      Raises<fw::OutOfBoundsException>("CFDictionary(keys and values of different lengths)",
                                       [] { CFDictionary({SweptText("k")}, {}); }),
      Answers("CFDictionary(Nil)", [] { EXPECT_FALSE(CFDictionary(fw::Ref<CFDictionary>())); }),
      Answers("CFMutableDictionary(Nil)", [] { EXPECT_FALSE(CFMutableDictionary(fw::Ref<CFDictionary>())); }),
      Answers("CFMutableDictionary(Nil Dictionary)",
              [] { EXPECT_EQ(CFMutableDictionary(fw::Ref<fw::Dictionary>()).Count(), 0); }),
      Answers("CFDictionary::CreateFromDictionary(Nil)",
              [] { EXPECT_EQ(CFDictionary::CreateFromDictionary(nullptr), nullptr); }),
      Answers("CFDictionary::Value(Nil)", [&] { EXPECT_EQ(dictionary->Value(nullptr), nullptr); }),
      Answers("CFDictionary::Lookup(Nil, Nil)", [&] { EXPECT_EQ(dictionary->Lookup(nullptr, nullptr), nullptr); }),
      Answers("CFDictionary::HasKey(Nil)", [&] { EXPECT_FALSE(dictionary->HasKey(nullptr)); }),
      Answers("CFDictionary::HasValue(Nil)", [&] { EXPECT_FALSE(dictionary->HasValue(nullptr)); }),
      Answers("CFMutableDictionary::SetValue(Nil, Nil)", [&] {
        dictionary->SetValue(nullptr, SweptText("v"));
        dictionary->SetValue(SweptText("k"), nullptr);
        EXPECT_EQ(dictionary->Count(), 1);
        EXPECT_EQ(dictionary->Value(SweptText("k"))->VariantValue().StringValue(), "v");
      }),
      Answers("CFMutableDictionary::Remove(Nil)", [&] {
        dictionary->Remove(nullptr);
        EXPECT_EQ(dictionary->Count(), 1);
      }),
  };
  AddIndexRows<fw::OutOfBoundsException>(rows, "CFArray::Value", [&](int64_t i) { array->Value(i); });
  AddIndexRows<fw::OutOfBoundsException>(rows, "CFArray::CFValue", [&](int64_t i) { array->CFValue(i); });
  AddIndexRows<fw::OutOfBoundsException>(rows, "CFArray::CFStringRefValue",
                                         [&](int64_t i) { array->CFStringRefValue(i); });
  AddIndexRows<fw::OutOfBoundsException>(rows, "CFMutableArray::SetValue",
                                         [&](int64_t i) { array->SetValue(i, SweptText("c")); });
  for (int64_t capacity : kSweptIndexes)
    rows.push_back(Answers("CFMutableArray(capacity " + std::to_string(capacity) + ")", [capacity] {
      CFMutableArray grown(capacity);
      for (const char* text : {"x", "y", "z"}) grown.Append(SweptText(text));
      EXPECT_EQ(grown.StringValues(), (std::vector<std::string>{"x", "y", "z"}));
    }));
  RunSweep(rows);
  EXPECT_EQ(array->StringValues(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CFSweepTest, Values) {
  auto text = fw::New<CFMutableString>(std::string_view("Spell book"));
  auto data = fw::New<CFMutableData>();
  data->Append(std::string_view("abcd"));
  const char bytes[] = "xy";
  std::vector<SweepRow> rows = {
      Answers("CFType::Equals(nullptr)", [&] { EXPECT_FALSE(text->Equals(nullptr)); }),
      Answers("CFType::Compare(nullptr)", [&] { EXPECT_EQ(text->CFType::Compare(nullptr), 1); }),
      Answers("CFType::TypeDescription(2^64-1)", [] { CFType::TypeDescription(uint64_t(kMinusOne)); }),
      Raises<fw::NilObjectException>("CFType::CreateFromPListFile(Nil)", [] { CFType::CreateFromPListFile(nullptr, 0); }),
      Answers("CFString::Compare(nullptr)", [&] { EXPECT_EQ(text->Compare(static_cast<const CFString*>(nullptr)), 1); }),
      Answers("CFString::StringCompareWithOptions(null)", [&] { text->StringCompareWithOptions(CFStringRef(), 0); }),
      Answers("CFString::StringFindWithOptions(null)",
              [&] { EXPECT_EQ(text->StringFindWithOptions(CFStringRef(), 0, {}), (CFRange{0, 0})); }),
      Answers("CFString::CreateArrayWithFindResults(null)",
              [&] { EXPECT_EQ(text->CreateArrayWithFindResults(CFStringRef(), 0, {}), nullptr); }),
      Answers("CFMutableString::InsertString(null)", [&] {
        text->InsertString(CFStringRef(), 0);
        EXPECT_EQ(text->StringValue(), "Spell book");
      }),
      Answers("CFMutableString::TrimString(null)", [&] {
        text->TrimString(CFStringRef());
        EXPECT_EQ(text->StringValue(), "Spell book");
      }),
      Answers("CFNumber::Compare(nullptr)",
              [] { EXPECT_EQ(CFNumber(fw::Variant(int64_t(1))).Compare(static_cast<const CFNumber*>(nullptr)), 1); }),
      Answers("CFDate(Nil)", [] { EXPECT_GT(CFDate(fw::Ref<fw::Date>()).AbsoluteTime(), 0); }),
      Answers("CFDate::FromDate(Nil)", [] { EXPECT_FALSE(*CFDate::FromDate(nullptr)); }),
      Answers("CFDate::Compare(nullptr)", [] { EXPECT_EQ(CFDate(5.0).Compare(static_cast<const CFDate*>(nullptr)), 1); }),
      Answers("CFDate::Subtract(empty)", [] { EXPECT_EQ(CFDate(5.0).Subtract(CFDate(CFTypeRef{}, false)), 0); }),
      Answers("CFBoolean::Compare(nullptr)",
              [] { EXPECT_EQ(CFBoolean::GetTrue()->Compare(static_cast<const CFBoolean*>(nullptr)), 1); }),
      Answers("CFBoolean::Get(null)", [] { EXPECT_FALSE(CFBoolean::Get(CFTypeRef{})->BooleanValue()); }),
      Answers("CFAttributedString(Nil attributes)",
              [] { EXPECT_EQ(CFAttributedString("rune", nullptr).GetString(), "rune"); }),
      Answers("CFData(Nil)", [] { EXPECT_FALSE(CFData(fw::Ref<fw::MemoryBlock>())); }),
      Answers("CFMutableData(Nil)", [] { EXPECT_EQ(CFMutableData(fw::Ref<CFData>()).Length(), 0); }),
      Answers("CFMutableData::Append(null)", [&] {
        data->Append(nullptr, 2);
        EXPECT_EQ(data->Length(), 4);
      }),
      Answers("CFTypeFromVariant(Nil)", [] { EXPECT_FALSE(*CFTypeFromVariant(fw::Variant())); }),
      Answers("NotRetainedStringValue(nil)", [] { EXPECT_EQ(NotRetainedStringValue(nullptr), ""); }),
      Answers("RetainedStringValue(nil)", [] { EXPECT_EQ(RetainedStringValue(nullptr), ""); }),
  };
  for (int64_t index : kSweptIndexes) {
    const std::string n = "(" + std::to_string(index) + ")";
    for (CFRange range : {CFRange{index, 1}, CFRange{0, index}}) {
      const std::string r = "({" + std::to_string(range.location) + ", " + std::to_string(range.length) + "})";
      // A range outside the string finds nothing.
      rows.push_back(Answers("CFString::StringFindWithOptions" + r, [&, range] {
        EXPECT_EQ(text->StringFindWithOptions("book", 0, range), (CFRange{0, 0}));
      }));
      rows.push_back(Answers("CFString::CreateArrayWithFindResults" + r, [&, range] {
        EXPECT_EQ(text->CreateArrayWithFindResults("book", 0, range), nullptr);
      }));
    }
    // An index outside the string inserts nothing.
    rows.push_back(Answers("CFMutableString::InsertString" + n, [&, index] { text->InsertString("x", index); }));
    rows.push_back(Answers("CFMutableString(capacity " + std::to_string(index) + ")", [index] {
      CFMutableString grown(index);
      grown.Append("rune");
      EXPECT_EQ(grown.StringValue(), "rune");
    }));
    rows.push_back(Raises<fw::OutOfBoundsException>("CFMutableData::Delete(start " + std::to_string(index) + ")",
                                                    [&, index] { data->Delete(index, 1); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("CFMutableData::Delete(length " + std::to_string(index) + ")",
                                                    [&, index] { data->Delete(0, index); }));
    rows.push_back(Raises<fw::OutOfBoundsException>("CFMutableData::Replace(start " + std::to_string(index) + ")",
                                                    [&, index] { data->Replace(index, 1, bytes, 2); }));
  }
  // The length of bytes given by pointer is the caller's to know: only a
  // negative one can be refused.
  rows.push_back(Raises<fw::OutOfBoundsException>("CFMutableData::Append(bytes, length -1)",
                                                  [&] { data->Append(bytes, kMinusOne); }));
  rows.push_back(Raises<fw::OutOfBoundsException>("CFMutableData::Replace(newLength -1)",
                                                  [&] { data->Replace(0, 1, bytes, kMinusOne); }));
  RunSweep(rows);
  EXPECT_EQ(text->StringValue(), "Spell book");
  EXPECT_EQ(data->Data()->ToString(), "abcd");
}

TEST_F(CFSweepTest, PropertyListsLocationsAndStreams) {
  auto url = CFURL::CreateFromPOSIXPath("/tmp", true);
  auto block = fw::New<fw::MemoryBlock>(std::string_view("property"));
  std::string errorText;
  bool stale = false;
  std::vector<SweepRow> rows = {
      Raises<fw::NilObjectException>("NewCFPropertyList(Nil data)",
                                     [&] { NewCFPropertyList(fw::Ref<CFData>(), Immutable, errorText); }),
      Raises<fw::NilObjectException>("Write(Nil stream)", [&] { Write(CFString("x"), nullptr, XMLFormat, errorText); }),
      SendsNil("CFURL(Nil base)", [] { EXPECT_EQ(CFURL(fw::Ref<CFURL>(), "file:///tmp/").StringValue(), "file:///tmp/"); }),
      Answers("CFURL(Nil item)", [] { EXPECT_FALSE(CFURL(fw::Ref<fw::FolderItem>(), false)); }),
      Raises<fw::NilObjectException>("CFURL::CreateFromFSRef(Nil)", [] { CFURL::CreateFromFSRef(nullptr); }),
      Answers("CFURL::CreateBookmarkData(Nil)",
              [] { EXPECT_EQ(CFURL::CreateBookmarkData(nullptr, 0, {}, nullptr), nullptr); }),
      Answers("CFURL::CreateBookmarkDataFromFile(Nil)",
              [] { EXPECT_EQ(CFURL::CreateBookmarkDataFromFile(nullptr), nullptr); }),
      Raises<fw::NilObjectException>("CFURL::CreateByResolvingBookmarkData(Nil)", [&] {
        CFURL::CreateByResolvingBookmarkData(nullptr, stale, 0, {}, nullptr);
      }),
      Raises<fw::NilObjectException>("CFURL::ResolveAlias on an empty URL",
                                     [] { CFURL(fw::Ref<fw::FolderItem>(), false).ResolveAlias(0); }),
      Answers("CFBundle::NewCFBundleFromURL(Nil)", [] { EXPECT_EQ(CFBundle::NewCFBundleFromURL(nullptr), nullptr); }),
      Answers("CFBundle::NewCFBundlesFromFolder(Nil)", [] {
        auto bundles = CFBundle::NewCFBundlesFromFolder(nullptr);
        ASSERT_NE(bundles, nullptr);
        EXPECT_EQ(bundles->Count(), 0);
      }),
      Raises<fw::NilObjectException>("RequiredBundle(Nil)", [] { RequiredBundle(nullptr); }),
      Answers("CFRunLoop::AddSource(Nil)", [] {
        auto loop = CFRunLoop::Current();
        loop->AddSource(nullptr);
        loop->RemoveSource(nullptr);
        EXPECT_FALSE(loop->ContainsSource(nullptr));
      }),
      SendsNil("CFPreferences::SetValue(Nil)", [] {
        CFPreferences::SetValue("SweepKey", fw::New<CFString>("x"));
        CFPreferences::SetValue("SweepKey", nullptr);
        EXPECT_EQ(CFPreferences::Value("SweepKey"), nullptr);
      }),
      Raises<fw::NilObjectException>("CFReadStream(Nil URL)", [] { CFReadStream(fw::Ref<CFURL>()); }),
      Raises<fw::NilObjectException>("CFReadStream(Nil block)", [] { CFReadStream(fw::Ref<fw::MemoryBlock>()); }),
      Raises<fw::NilObjectException>("CFWriteStream(Nil URL)", [] { CFWriteStream(fw::Ref<CFURL>(), false); }),
      Raises<fw::NilObjectException>("CFWriteStream(Nil block)", [] { CFWriteStream(fw::Ref<fw::MemoryBlock>()); }),
      Raises<fw::NilObjectException>("CFReadStream::SetProperty(Nil)", [&] {
        CFReadStream(block).SetProperty(CFStream::kPropertyFileCurrentOffset(), nullptr);
      }),
      Raises<fw::NilObjectException>("CFWriteStream::SetProperty(Nil)", [&] {
        CFWriteStream(block).SetProperty(CFStream::kPropertyFileCurrentOffset(), nullptr);
      }),
      Raises<fw::NilObjectException>("CFStream::NewBoundPairFromSocket(Nil)", [] {
        fw::Ref<CFReadStream> in;
        fw::Ref<CFWriteStream> out;
        CFStream::NewBoundPairFromSocket(nullptr, in, out);
      }),
      Raises<fw::NilObjectException>("CFSocketSignature(null record)", [] { CFSocketSignature(static_cast<const void*>(nullptr)); }),
      Raises<fw::NilObjectException>("CFSocketSignature()::address", [] { CFSocketSignature().address(); }),
      Raises<fw::NilObjectException>("CFSocketSignature(Nil address)::address", [] { CFSocketSignature(1, 1, 0, nullptr).address(); }),
  };
  for (int64_t index : kSweptIndexes) {
    const std::string n = "(" + std::to_string(index) + ")";
    rows.push_back(Answers("NewCFPropertyList(mutability " + std::to_string(index) + ")", [&, index] {
      auto list = NewCFPropertyList("(a, b)", index, errorText);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->VariantValue().ArrayValue().size(), 2u);
    }));
    rows.push_back(Answers("Write(format " + std::to_string(index) + ")", [&, index] {
      auto out = fw::New<CFWriteStream>(fw::New<fw::MemoryBlock>(int64_t(256)));
      ASSERT_TRUE(out->Open());
      EXPECT_FALSE(Write(CFString("x"), out, index, errorText));
    }));
    rows.push_back(Answers("CFStream::NewBoundPairFromHostAddress(port " + std::to_string(index) + ")", [index] {
      fw::Ref<CFReadStream> in;
      fw::Ref<CFWriteStream> out;
      CFStream::NewBoundPairFromHostAddress("localhost", index, in, out);
      ASSERT_NE(in, nullptr);
      EXPECT_FALSE(in->Open() && in->IsOpen() && !in->HadError() && in->HasDataAvailable());
    }));
    rows.push_back(Answers("CFReadStream::Read" + n, [&, index] {
      CFReadStream in(block);
      ASSERT_TRUE(in.Open());
      std::string bytes;
      EXPECT_EQ(in.Read(index, bytes) ? bytes : "", index < 0 ? "p" : "property");
    }));
    rows.push_back(Answers("CFSocketSignature(numbers " + std::to_string(index) + ")", [index] {
      CFSocketSignature signature(index, index, index, nullptr);
      EXPECT_EQ(signature.protocolFamily(), int32_t(index));
      EXPECT_EQ(signature.socketType(), int32_t(index));
      EXPECT_EQ(signature.protocol(), int32_t(index));
    }));
  }
  RunSweep(rows);
}

} // namespace
} // namespace CoreFoundation
