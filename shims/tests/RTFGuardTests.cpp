#include "shims/RTFGuard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Cocoa::Shims {
namespace {

TEST(RTFGuard, FieldsOfTheShapeTheConverterExpectsAreRead) {
  for (const std::string& rtf : std::initializer_list<std::string>{
           R"({\rtf1\ansi {\b bold} text\par})",
           R"({\rtf1{\field{\*\fldinst HYPERLINK "http://example.org"}{\fldrslt link}}})",
           R"({\rtf1{\field{\*\fldinst{HYPERLINK "x"}}{\fldrslt{\ul link}}}})",             // groups as instruction
           R"({\rtf1{\field\fldedit{\*\fldinst {\b HYPERLINK "x"}{\i y}}{\fldrslt y}}})",  // a modifier
           R"({\rtf1{\field{\*\fldinst {\rtlch\insrsid1 HYPERLINK "x" }{\rtlch {\*\datafield 00d0}}}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst {\b {\i \'e9}}}{\fldrslt y}}})",                 // one group of any kind
           "{\\rtf1{\\field\r\n{\\*\\fldinst x} {\\fldrslt y}\r\n}}",                      // blanks between the parts
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt{\field{\*\fldinst y}{\fldrslt z}}}}})",  // a field in a result
           R"({\rtf1{\field{\fldinst5 x}{\fldrslt}}})",
           R"({\rtf1 {\fldrslt y}\'e9\u233?})",
           std::string("{\\rtf1 x}\n\0", 12),                                              // blanks after the end
       }) {
    SCOPED_TRACE(rtf);
    EXPECT_TRUE(RTFConverterCanRead(rtf));
  }
}

// Each of these crashed GNUstep's converter, or is refused for the same
// reason as one that did.
TEST(RTFGuard, MalformedFieldsAndGroupsAreRefused) {
  for (const std::string& rtf : std::initializer_list<std::string>{
           R"({\rtf1{\field{\*\f-dinst x}{\fldrslt y}}})",        // the instruction is no instruction
           R"({\rtf1{\field{\*\foo x}{\fldrslt y}}})",
           R"({\rtf1{\field{x}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst}{\fldrslt}}})",            // an empty instruction
           R"({\rtf1{\field{\*\fldinst }{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst x\b}{\fldrslt y}}})",      // control words and symbols in it
           R"({\rtf1{\field{\*\fldinst \b x}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst x\\y}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst x\'e9}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst\fldinst x}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\*\fldinst x}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst {\b y} z}{\fldrslt y}}})",  // groups, then text
           R"({\rtf1{\field{\*\fldinst x {\b y}}{\fldrslt y}}})",  // text, then groups
           R"({\rtf1{\field{\*\fldinst{\field{\*\fldinst x}{\fldrslt y}}}{\fldrslt y}}})", // a field inside
           R"({\rtf1{\field{\*\fldinst {x}{y}{z}}{\fldrslt y}}})",        // more than two groups
           R"({\rtf1{\field{\*\fldinst {\b }{\i x}}{\fldrslt y}}})",      // the first of two without text
           R"({\rtf1{\field{\*\fldinst {\b x \i}{y}}{\fldrslt y}}})",     // ... with a word after its text
           R"({\rtf1{\field{\*\fldinst {\b x\'e9}{y}}{\fldrslt y}}})",    // ... with a symbol
           R"({\rtf1{\field{\*\fldinst {\*\foo x}{y}}{\fldrslt y}}})",    // ... starred
           R"({\rtf1{\field{\*\fldinst {\ansi x}{y}}{\fldrslt y}}})",     // ... with a word of the grammar
           R"({\rtf1{\field{\*\fldinst {\b x}{\b {x}{y}}}{\fldrslt y}}})", // a group holding two
           R"({\rtf1{\field{\*\fldinst x}}})",                     // no result
           R"({\rtf1{\field{\fldrslt y}}})",                       // no instruction
           R"({\rtf1{\field{\fldrslt y}{\*\fldinst x}}})",         // in the wrong order
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt y}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt y}z}})",
           R"({\rtf1{\field\b{\*\fldinst x}{\fldrslt y}}})",
           R"({\rtf1 x\field y})",                                 // a field word that opens no group
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt y})",           // groups left open
           R"({\rtf1 x}})",                                        // closed once too often
           R"({\rtf1 x}{\rtf1 y})",
           R"({\rtf1 x\'e})",                                      // an escape that could swallow a brace
           "{\\rtf1 x\\",
           "plain text",
           "",
       }) {
    SCOPED_TRACE(rtf);
    EXPECT_FALSE(RTFConverterCanRead(rtf));
  }
}

} // namespace
} // namespace Cocoa::Shims
