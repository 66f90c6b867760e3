/*
 * Checks ParseSignature, which reads an Objective-C type encoding into the kind and size of the
 * result and of each argument, or raises TypeMismatchException when it cannot.
 */
#include <gtest/gtest.h>

#include "bridge/MethodSignature.h"
#include "framework/Exceptions.h"

namespace Cocoa::detail {
namespace {

using K = NativeType::Kind;

TEST(MethodSignature, ReadsResultAndArgumentsWithTheirSizes) {
  struct Case {
    const char* encoding;
    K result;
    uint32_t resultSize;
    std::vector<std::pair<K, uint32_t>> arguments;
  };
  // self and _cmd are required but not listed among the arguments, and the frame offsets between
  // the types are skipped. Sizes follow C layout: {CMTime=qiIq} is 8 + 4 + 4 + 8 = 24 bytes. void
  // counts as 1.
  const Case cases[] = {
      {"v@:", K::Void, 1, {}},
      {"d16@0:8", K::Double, 8, {}},
      {"@48@0:8@16I24i28f32", K::Object, 8, {{K::Object, 8}, {K::Unsigned, 4}, {K::Signed, 4}, {K::Float, 4}}},
      {"{_NSRect={_NSPoint=dd}{_NSSize=dd}}@:", K::Struct, 32, {}},
      {"{_NSRange=QQ}@:{_NSRange=QQ}", K::Struct, 16, {{K::Struct, 16}}},
      {"Vv@:^{Foo=i[4c]}r*[4i]#:", K::Void, 1, {{K::Pointer, 8}, {K::CString, 8}, {K::Pointer, 8}, {K::Pointer, 8}, {K::Pointer, 8}}},
      {"@\"NSString\"@:q", K::Object, 8, {{K::Signed, 8}}},
      {"v24@0:8@?16", K::Void, 1, {{K::Object, 8}}},
      {"{Six=[6d]}@:C", K::Struct, 48, {{K::Unsigned, 1}}},
      {"{CMTime=qiIq}@:", K::Struct, 24, {}},
  };
  for (const Case& c : cases) {
    auto signature = ParseSignature(c.encoding);
    EXPECT_EQ(c.result, signature->result.kind) << c.encoding;
    EXPECT_EQ(c.resultSize, signature->result.Size()) << c.encoding;
    ASSERT_EQ(c.arguments.size(), signature->arguments.size()) << c.encoding;
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(c.arguments[i].first, signature->arguments[i].kind) << c.encoding << " #" << i;
      EXPECT_EQ(c.arguments[i].second, signature->arguments[i].Size()) << c.encoding << " #" << i;
    }
  }
}

TEST(MethodSignature, RefusesEncodingsWithoutACCounterpart) {
  // Among these are a union, a long double, a bit-field, a missing selector, a structure without
  // members and one left unclosed.
  for (const char* encoding : {"(u=id)@:", "D@:", "v@:b3", "v@", "{Empty=}@:", "{Open@:", "v@:%"})
    EXPECT_THROW(ParseSignature(encoding), fw::TypeMismatchException) << encoding;
}

} // namespace
} // namespace Cocoa::detail
