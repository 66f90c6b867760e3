#include "shims/RTFGuard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace Cocoa::Shims {
namespace {

bool Readable(const std::string& rtf) { return RTFForTheConverter(rtf).has_value(); }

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
           "{\\rtf1{\\field{\\*\\fldinst {\\b\\af" + std::string(63, '5') + " x}{y}}{\\fldrslt y}}}", // the longest number
           "{\\rtf1\\fs" + std::string(100, '2') + " x}",                    // a longer one outside fields
       }) {
    SCOPED_TRACE(rtf);
    EXPECT_EQ(RTFForTheConverter(rtf), rtf);
  }
}

// Shapes of a whole file the converter reads as its one group reach it as that group.
TEST(RTFGuard, HarmlessShapesOfAFileAreGivenAsTheGroupAlone) {
  struct Case {
    std::string file, group;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"\n{\\rtf1\\ansi hello}", "{\\rtf1\\ansi hello}"},                 // a blank line before it
           {" \r\n\t{\\rtf1 x}", "{\\rtf1 x}"},
           {"{\\rtf1\\ansi {\\b bold} text", "{\\rtf1\\ansi {\\b bold} text}"},     // cut off before its braces
           {"{\\rtf1{\\field{\\*\\fldinst x}{\\fldrslt y", "{\\rtf1{\\field{\\*\\fldinst x}{\\fldrslt y}}}"},
           {"{\\rtf1 x}}", "{\\rtf1 x}"},                                     // closed once too often
           {"{\\rtf1 x}}\r\n}", "{\\rtf1 x}"},
           {"{\\rtf1 x}\x1a", "{\\rtf1 x}"},                                   // a DOS end-of-file byte
           {"{\\rtf1 x}\r\n\x1a", "{\\rtf1 x}"},
           {"{\\rtf1 x\x1a", "{\\rtf1 x}"},
           {std::string("{\\rtf1 x}\n\0", 12), "{\\rtf1 x}"},                 // blanks after the end
       }) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(RTFForTheConverter(c.file), c.group);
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
           R"({\rtf1{\field{\*\fldinst{\fldinst {y}{z}}}{\fldrslt y}}})",               // an instruction inside
           R"({\rtf1{\field{\*\fldinst{HYPERLINK "x"}{\fldinst {\re y}{z}}}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst{HYPERLINK "x"}{\fldrslt y}}{\fldrslt y}}})",      // a result inside
           R"({\rtf1{\field{\*\fldinst {x}{y}{z}}{\fldrslt y}}})",        // more than two groups
           R"({\rtf1{\field{\*\fldinst {\b }{\i x}}{\fldrslt y}}})",      // the first of two without text
           R"({\rtf1{\field{\*\fldinst {\b x \i}{y}}{\fldrslt y}}})",     // ... with a word after its text
           R"({\rtf1{\field{\*\fldinst {\b x\'e9}{y}}{\fldrslt y}}})",    // ... with a symbol
           R"({\rtf1{\field{\*\fldinst {\*\foo x}{y}}{\fldrslt y}}})",    // ... starred
           R"({\rtf1{\field{\*\fldinst {\ansi x}{y}}{\fldrslt y}}})",     // ... with a word of the grammar
           R"({\rtf1{\field{\*\fldinst {\b x}{\b {x}{y}}}{\fldrslt y}}})", // a group holding two
           // ... with a number too long for the converter, whose rest is text before a word
           "{\\rtf1{\\field{\\*\\fldinst {\\af" + std::string(64, '5') + " \\b x}{y}}{\\fldrslt y}}}",
           "{\\rtf1{\\field{\\*\\fldinst {\\af-" + std::string(63, '5') + " \\b x}{y}}{\\fldrslt y}}}",
           R"({\rtf1{\field{\*\fldinst x}}})",                     // no result
           R"({\rtf1{\field{\fldrslt y}}})",                       // no instruction
           R"({\rtf1{\field{\fldrslt y}{\*\fldinst x}}})",         // in the wrong order
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt y}{\fldrslt y}}})",
           R"({\rtf1{\field{\*\fldinst x}{\fldrslt y}z}})",
           R"({\rtf1{\field\b{\*\fldinst x}{\fldrslt y}}})",
           R"({\rtf1 x\field y})",                                 // a field word that opens no group
           R"({\rtf1{\field{\*\fldinst x})",                      // cut off before the result
           R"({\rtf1{\field{\*\fldinst HYPERLINK)",
           "\n{\\rtf1{\\field{x}{\\fldrslt y}}}\x1a",                       // a harmless shape around a bad field
           R"({\rtf1 x}{\rtf1 y})",                               // more after the end
           R"({\rtf1 x} y)",
           R"({\rtf1 x\'e})",                                      // an escape that could swallow a brace
           "{\\rtf1 x\\",
           "plain text",
           "",
       }) {
    SCOPED_TRACE(rtf);
    EXPECT_FALSE(Readable(rtf));
  }
}

} // namespace
} // namespace Cocoa::Shims
