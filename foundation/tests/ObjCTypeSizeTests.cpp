/*
 * Checks the byte size computed from an Objective-C type encoding, and that malformed or sizeless
 * encodings give no size.
 */
#include <gtest/gtest.h>

#include "foundation/ObjCTypeSize.h"

namespace Cocoa {
namespace {

TEST(ObjCTypeSize, SizesFollowTheNativeLayout) {
  struct Case {
    const char* encoding;
    int64_t size;
  };
  // Padding counts: "{x=cq}" is 1 + 7 + 8 = 16 and "[4{p=ci}]" is 4 * 8 = 32. A union takes its
  // largest member, and "qq" measures only the first type.
  for (const Case& c : {Case{"c", 1}, Case{"S", 2}, Case{"f", 4}, Case{"Q", 8}, Case{"r^v", 8}, Case{"^{x=dd}", 8},
                        Case{"{_NSRange=QQ}", 16}, Case{"{x=cq}", 16}, Case{"{x=c[3s]}", 8}, Case{"[4{p=ci}]", 32},
                        Case{"(u=cq)", 8}, Case{"qq", 8}}) {
    SCOPED_TRACE(c.encoding);
    EXPECT_EQ(SizeOfObjCType(c.encoding), c.size);
  }
}

// GNUstep aborts the process on these; they must be refused before a send.
TEST(ObjCTypeSize, MalformedEncodingsHaveNoSize) {
  for (const char* encoding : {"", "zz", "{", "{x=dd", "{x}", "[3", "^", "v", "b4", "{x=}"}) {
    SCOPED_TRACE(encoding);
    EXPECT_FALSE(SizeOfObjCType(encoding));
  }
}

} // namespace
} // namespace Cocoa
