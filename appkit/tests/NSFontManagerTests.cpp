/*
 * Checks the font manager wrapper: lookup, conversion, lists, collections, and the selection and
 * enabled state. Separately constructed wrappers all stand for one native manager, so state set
 * through one is seen through another and can outlast the test that set it. Fonts come from
 * GetFont or NSFont, go through a conversion, and are then judged by name, size, weight or traits.
 * The expectations rest on the DejaVu Sans family with its regular and bold faces, and on DejaVu
 * Sans Mono.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "appkit/NSFontManager.h"
#include "appkit/tests/FontTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

using NSFontManagerTest = FontTest;

bool Contains(const std::vector<std::string>& values, const std::string& value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

TEST_F(NSFontManagerTest, OneSharedWrapperAndOneReferencePerConstructor) {
  auto shared = NSFontManager::SharedManager();
  ASSERT_TRUE(IsValid(shared));
  // SharedManager returns the very same wrapper each time, while the constructor below makes a new
  // wrapper around the same native manager.
  EXPECT_EQ(shared, NSFontManager::SharedManager());
  // The count is taken as a baseline because the shared manager may have other holders. If it is 3
  // here, it must be 5 while both wrappers live and 3 again once the block ends.
  const uint64_t before = RetainCount(shared->Id());
  {
    auto first = fw::New<NSFontManager>();
    auto second = fw::New<NSFontManager>();
    EXPECT_EQ(shared->Id(), first->Id());
    EXPECT_EQ(shared->Id(), second->Id());
    EXPECT_EQ(before + 2, RetainCount(shared->Id()));
  }
  EXPECT_EQ(before, RetainCount(shared->Id()));
}

// What arrives and comes back through the members whose native signatures
// are narrower than the wrapper's: float sizes, int weights, 32-bit masks.
TEST_F(NSFontManagerTest, NarrowNativeSignaturesCarryTheValues) {
  NSFontManager manager;
  auto regular = manager.GetFont("DejaVu Sans", 12, false, false);
  ASSERT_TRUE(IsValid(regular));
  EXPECT_DOUBLE_EQ(12, regular->PointSize());
  // 17.5 is exact in a float, so it survives the narrowing. A size such as 17.1 would come back as
  // about 17.1000004 and fail this comparison.
  EXPECT_DOUBLE_EQ(17.5, manager.ConvertFontToSize(regular, 17.5)->PointSize());
  EXPECT_DOUBLE_EQ(30, manager.GetFontFromFamily("DejaVu Sans", NSFontManager::BoldTrait, 30)->PointSize());
  auto bold = manager.GetFont("DejaVu Sans", 12, true, false);
  EXPECT_EQ(NSFontManager::RegularWeight, manager.WeightOfFont(regular));
  EXPECT_GT(manager.WeightOfFont(bold), NSFontManager::RegularWeight);
  // The mask 3 keeps just the bold and italic bits, so other traits that a font reports do not
  // disturb the result.
  EXPECT_EQ(NSFontManager::BoldTrait, manager.TraitsOfFont(bold) & 3);
  EXPECT_EQ(0u, manager.TraitsOfFont(regular) & 3);
  EXPECT_TRUE(manager.FontHasTraits("DejaVuSans-Bold", NSFontManager::BoldTrait));
  EXPECT_FALSE(manager.FontHasTraits("DejaVuSans", NSFontManager::BoldTrait));
  // Taking italic away from the bold italic font must leave bold in place, which the match with
  // the plain bold font's name shows.
  EXPECT_EQ(bold->FontName(), manager.ConvertFontToNotHaveTrait(
                                            manager.GetFont("DejaVu Sans", 12, true, true), NSFontManager::ItalicTrait)
                                  ->FontName());
}

TEST_F(NSFontManagerTest, GetFont) {
  NSFontManager manager;
  const struct {
    const char* name;
    double size;
    bool bold, italic;
    double expectedSize;
    // Only bold and italic are compared, through the mask 3 in the loop.
    uint32_t expectedTraits;
  } cases[] = {
      {"system", 12, true, false, 12, NSFontManager::BoldTrait},
      {"System", 14, false, false, 14, 0},
      {"SmallSystem", 30, false, false, NSFont::SmallSystemFontSize(), 0},
      {"smallsystem", 30, true, false, NSFont::SmallSystemFontSize(), NSFontManager::BoldTrait},
      {"System", 12, false, true, 12, NSFontManager::ItalicTrait},
      {"DejaVu Sans", 12, true, true, 12, NSFontManager::BoldTrait | NSFontManager::ItalicTrait},
      {"DejaVu Sans", 9, false, false, 9, 0},
  };
  // The system names are matched whatever their case, and still honour bold and italic.
  // "SmallSystem" ignores the size asked for: a request for 30 gives SmallSystemFontSize(), while
  // "System" at 14 gives 14.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.bold << c.italic);
    auto font = manager.GetFont(c.name, c.size, c.bold, c.italic);
    ASSERT_TRUE(IsValid(font));
    EXPECT_DOUBLE_EQ(c.expectedSize, font->PointSize());
    EXPECT_EQ(c.expectedTraits, manager.TraitsOfFont(font) & 3);
  }
  auto unknown = manager.GetFont("Lorewright No Such Family", 12, false, false);
  // There are two ways of having no font: an unknown family gives a wrapper without an object,
  // while converting a null font gives a null reference. Callers of GetFont therefore need
  // IsValid, as a null check would let the unknown family through.
  ASSERT_NE(nullptr, unknown);
  EXPECT_FALSE(IsValid(unknown));
  EXPECT_EQ(nullptr, manager.ConvertFontToHaveTrait(nullptr, NSFontManager::BoldTrait));
}

TEST_F(NSFontManagerTest, Lists) {
  NSFontManager manager;
  EXPECT_TRUE(Contains(manager.AvailableFontFamilies(), "DejaVu Sans"));
  EXPECT_TRUE(Contains(manager.AvailableFonts(), "DejaVuSans-Bold"));
  EXPECT_TRUE(Contains(manager.AvailableFonts(NSFontManager::BoldTrait), "DejaVuSans-Bold"));
  // The trait works as a filter: the regular face is left out, though the bold face of the same
  // family is listed.
  EXPECT_FALSE(Contains(manager.AvailableFonts(NSFontManager::BoldTrait), "DejaVuSans"));
  const auto members = manager.AvailableMembersOfFontFamily("DejaVu Sans");
  EXPECT_TRUE(Contains(members, "DejaVuSans"));
  EXPECT_TRUE(Contains(members, "DejaVuSans-Bold"));
  // Unknown names give empty lists, with no exception.
  EXPECT_TRUE(manager.AvailableMembersOfFontFamily("Lorewright No Such Family").empty());
  EXPECT_TRUE(manager.FontDescriptorsInCollection("Lorewright No Such Collection").empty());
}

TEST_F(NSFontManagerTest, Collections) {
  NSFontManager manager;
  ASSERT_TRUE(manager.AddCollection("Lorewright Test Collection", 0));
  EXPECT_TRUE(Contains(manager.CollectionNames(), "Lorewright Test Collection"));
  auto descriptor = NSFontDescriptor::FontDescriptorWithName("DejaVuSans", 12);
  manager.AddFontDescriptors({descriptor}, "Lorewright Test Collection");
  const auto descriptors = manager.FontDescriptorsInCollection("Lorewright Test Collection");
  // ASSERT stops the test before descriptors[0] is read from an empty list.
  ASSERT_EQ(1u, descriptors.size());
  // The collection hands back the same native descriptor that was added, not an equal copy.
  EXPECT_EQ(descriptor->Id(), descriptors[0]->Id());
  manager.RemoveFontDescriptor(descriptor, "Lorewright Test Collection");
  EXPECT_TRUE(manager.FontDescriptorsInCollection("Lorewright Test Collection").empty());
  EXPECT_TRUE(manager.RemoveCollection("Lorewright Test Collection"));
  // An empty list is refused with the same exception as a list holding a null descriptor. The
  // collection has already been removed by this point.
  EXPECT_THROW(manager.AddFontDescriptors({}, "Lorewright Test Collection"), fw::NilObjectException);
  EXPECT_THROW(manager.AddFontDescriptors({nullptr}, "Lorewright Test Collection"), fw::NilObjectException);
}

TEST_F(NSFontManagerTest, SelectionAndState) {
  NSFontManager manager;
  auto font = NSFont::FontWithName("DejaVuSans-Bold", 15);
  manager.SetSelectedFont(font, true);
  EXPECT_EQ(font->Id(), manager.SelectedFont()->Id());
  EXPECT_TRUE(manager.IsMultiple());
  // The second argument is what IsMultiple() reports, so setting the same font again with false
  // must clear it.
  manager.SetSelectedFont(font, false);
  EXPECT_FALSE(manager.IsMultiple());
  // Only the presence of some text is checked, as the wording can vary with the user's language.
  EXPECT_FALSE(manager.LocalizedName("DejaVu Sans", "").empty());
  EXPECT_FALSE(manager.LocalizedName("DejaVu Sans", "Bold").empty());
}

// The flag reads as last set, through any wrapper of the one manager.
TEST_F(NSFontManagerTest, EnabledReadsAsLastSet) {
  NSFontManager manager;
  // Whatever the flag held before, the second and third rounds each flip it, so a setter that did
  // nothing could not pass. The shared manager is left enabled at the end.
  for (const bool enabled : {true, false, true}) {
    manager.SetEnabled(enabled);
    EXPECT_EQ(manager.Enabled(), enabled);
    EXPECT_EQ(NSFontManager::SharedManager()->Enabled(), enabled);
  }
}

TEST_F(NSFontManagerTest, Conversions) {
  NSFontManager manager;
  auto font = NSFont::FontWithName("DejaVuSans", 12);
  // The face is given by its full font name, unlike FontDescriptorWithFace, which takes "Bold"
  // alone.
  EXPECT_EQ("DejaVuSans-Bold", manager.ConvertFontToFace(font, "DejaVuSans-Bold")->FontName());
  EXPECT_EQ("DejaVu Sans Mono", manager.ConvertFontToFamily(font, "DejaVu Sans Mono")->FamilyName());
  // Passing true asks for a heavier font. The comparison is strict, so it needs a heavier face to
  // move to, and the family has one in DejaVuSans-Bold.
  EXPECT_GT(manager.WeightOfFont(manager.ConvertWeight(font, true)), manager.WeightOfFont(font));
}

} // namespace
} // namespace Cocoa
