/*
 * Puts the process's shared native font manager behind a C++ interface for listing, converting and
 * building fonts. SharedManager obtains the native object once, and the default constructor makes
 * further wrappers around that same object. List queries turn native arrays into string vectors,
 * some checking each element's class and others reading leniently. Conversions and family lookups
 * send a font or family name and wrap the answer, with a few methods returning a wrapper even for
 * nil. The enabled flag is process-wide state kept beside the native one, so it is shared by all
 * wrappers.
 */
#include "appkit/NSFontManager.h"

#include "appkit/NSFont.h"
#include "appkit/NSFontDescriptor.h"
#include "bridge/NativeString.h"
#include "foundation/NSArray.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <optional>

namespace Cocoa {

namespace {

// Gives the default constructor a native object or an exception, never a missing reference. The id
// stays valid after the local reference goes, because SharedManager's static keeps its wrapper for
// the life of the process.
id SharedManagerId() {
  fw::Ref<NSFontManager> shared = NSFontManager::SharedManager();
  if (!shared) throw fw::NilObjectException("There is no shared font manager");
  return shared->Id();
}

// GNUstep keeps the enabled flag in the font panel, and answers NO while
// there is none: the flag as last set, for the process's one manager.
std::optional<bool>& EnabledAsSet() {
  // Empty until SetEnabled has run once; that third state tells Enabled to ask the native manager
  // instead.
  static std::optional<bool> enabled;
  return enabled;
}

} // namespace

// The object is shared and not newly allocated, so false marks it as borrowed. SharedManager
// builds its wrapper with the inherited constructor, not this one, so the two do not call each
// other endlessly.
NSFontManager::NSFontManager() : NSObject(SharedManagerId(), false) {}

fw::Ref<NSFontManager> NSFontManager::SharedManager() {
  static bool tried = false;
  // Never destroyed: it lives as long as the process, and releasing it
  // during exit would reach GNUstep after it has gone.
  static fw::Ref<NSFontManager>* shared = new fw::Ref<NSFontManager>();
  if (tried) return *shared;
  // Set before the message is sent, so that if the send throws, later calls return the still Nil
  // reference and do not try again.
  tried = true;
  id manager = Cocoa::Send<id>(NSClassFromString("NSFontManager"), "sharedFontManager");
  *shared = fw::New<NSFontManager>(manager, false);
  return *shared;
}

// The strict reading of a list: a Nil array throws, and so does an element that is not a native
// string. NSArray::StringsOf, used by the filtered AvailableFonts overloads, is the lenient one
// and gives an empty vector for nil.
std::vector<std::string> NSFontManager::GetStringValues(const fw::Ref<NSArray>& array) {
  if (!array) throw fw::NilObjectException();
  return array->StringValues();
}

std::vector<std::string> NSFontManager::StringValuesOf(const char* selector) const {
  return GetStringValues(fw::New<NSArray>(Send<id>(selector), false));
}

bool NSFontManager::AddCollection(std::string_view name, int64_t options) const {
  return Send<bool>("addCollection:options:", name, options);
}

void NSFontManager::AddFontDescriptors(const std::vector<fw::Ref<NSFontDescriptor>>& descriptors,
                                       std::string_view collection) const {
  // CreateWithObjects takes base-class references, and a vector of derived ones does not convert
  // as a whole, so the elements are converted one by one.
  const std::vector<fw::Ref<NSObject>> objects(descriptors.begin(), descriptors.end());
  fw::Ref<NSArray> array = NSArray::CreateWithObjects(objects);
  // Tested before the send, so a list that yields no array throws and leaves the collection
  // untouched.
  if (!array) throw fw::NilObjectException("No font descriptors to add");
  Send<void>("addFontDescriptors:toCollection:", array->Id(), collection);
}

std::vector<std::string> NSFontManager::AvailableFontFamilies() const {
  return StringValuesOf("availableFontFamilies");
}
std::vector<std::string> NSFontManager::AvailableFonts() const { return StringValuesOf("availableFonts"); }
std::vector<std::string> NSFontManager::AvailableFonts(const fw::Ref<NSFontDescriptor>& descriptor) const {
  return NSArray::StringsOf(Send<id>("availableFontNamesMatchingFontDescriptor:", IdOf(descriptor)));
}
std::vector<std::string> NSFontManager::AvailableFonts(uint32_t traits) const {
  return NSArray::StringsOf(Send<id>("availableFontNamesWithTraits:", uint64_t(traits)));
}

// Each member comes as an array (font name, face, weight, traits): its font
// name is the member's string.
std::vector<std::string> NSFontManager::AvailableMembersOfFontFamily(std::string_view family) const {
  id members = Send<id>("availableMembersOfFontFamily:", family);
  std::vector<std::string> names;
  for (const fw::Ref<NSObject>& member : fw::New<NSArray>(members, false)->ToObjectArray()) {
    id name = member->Id();
    // A member such as (Helvetica-Bold, Bold, 9, 2) is replaced by its first element, giving
    // Helvetica-Bold; a member that is already a string is kept. The count is checked first
    // because objectAtIndex: raises on an empty array.
    if (InheritsFromClass(name, "NSArray"))
      name = Cocoa::Send<uint64_t>(name, "count") ? Cocoa::Send<id>(name, "objectAtIndex:", uint64_t(0)) : nullptr;
    // One member without a string name fails the whole call, and the names gathered so far are
    // dropped.
    if (!InheritsFromClass(name, "NSString")) throw fw::TypeMismatchException();
    names.push_back(StringFromNative(name));
  }
  return names;
}

std::vector<std::string> NSFontManager::CollectionNames() const { return StringValuesOf("collectionNames"); }

fw::Ref<NSFont> NSFontManager::ConvertFontToFace(const fw::Ref<NSFont>& font, std::string_view face) const {
  return WrapBorrowed<NSFont>(Send<id>("convertFont:toFace:", IdOf(font), face));
}
fw::Ref<NSFont> NSFontManager::ConvertFontToFamily(const fw::Ref<NSFont>& font, std::string_view family) const {
  return WrapBorrowed<NSFont>(Send<id>("convertFont:toFamily:", IdOf(font), family));
}
// Differs from the other conversions in two ways: a Nil font returns at once, and the answer is
// wrapped even when it is nil. A non-Nil result therefore does not prove that there is a native
// font inside.
fw::Ref<NSFont> NSFontManager::ConvertFontToHaveTrait(const fw::Ref<NSFont>& font, int64_t trait) const {
  if (!font) return nullptr;
  return fw::New<NSFont>(Send<id>("convertFont:toHaveTrait:", font->Id(), trait), false);
}
fw::Ref<NSFont> NSFontManager::ConvertFontToNotHaveTrait(const fw::Ref<NSFont>& font, uint32_t trait) const {
  return WrapBorrowed<NSFont>(Send<id>("convertFont:toNotHaveTrait:", IdOf(font), uint64_t(trait)));
}
fw::Ref<NSFont> NSFontManager::ConvertFontToSize(const fw::Ref<NSFont>& font, double size) const {
  return WrapBorrowed<NSFont>(Send<id>("convertFont:toSize:", IdOf(font), size));
}
// The selector takes the direction before the font, the reverse of this method's parameters.
fw::Ref<NSFont> NSFontManager::ConvertWeight(const fw::Ref<NSFont>& font, bool up) const {
  return WrapBorrowed<NSFont>(Send<id>("convertWeight:ofFont:", up, IdOf(font)));
}

std::vector<fw::Ref<NSFontDescriptor>> NSFontManager::FontDescriptorsInCollection(std::string_view name) const {
  return NSFontDescriptor::DescriptorsOfArray(Send<id>("fontDescriptorsInCollection:", name));
}

bool NSFontManager::FontHasTraits(std::string_view fontName, uint32_t traits) const {
  return Send<bool>("fontNamed:hasTraits:", fontName, uint64_t(traits));
}

// The system font factories offer regular and bold but no italic, so italic is added afterwards by
// conversion. A Nil font passes through that step as Nil.
fw::Ref<NSFont> NSFontManager::SystemFont(double size, bool bold, bool italic) {
  fw::Ref<NSFont> font = bold ? NSFont::BoldSystemFontOfSize(size) : NSFont::SystemFontOfSize(size);
  if (italic) font = ConvertFontToHaveTrait(font, ItalicTrait);
  return font;
}

fw::Ref<NSFont> NSFontManager::GetFont(std::string_view name, double size, bool bold, bool italic) {
  // The two reserved names are caught before the family lookup, so a family really called System
  // cannot be reached here; GetFontFromFamily sends its name unchanged.
  if (fw::Equals(name, "System")) return SystemFont(size, bold, italic);
  if (fw::Equals(name, "SmallSystem")) return SystemFont(NSFont::SmallSystemFontSize(), bold, italic);
  // Bold and italic together give 2 | 1 = 3, and neither gives 0. The weight sent stays at 5 in
  // each case, so boldness is asked for by the trait bit alone.
  const uint32_t traits = (bold ? BoldTrait : 0) | (italic ? ItalicTrait : 0);
  return fw::New<NSFont>(Send<id>("fontWithFamily:traits:weight:size:", name, traits, RegularWeight, size), false);
}

fw::Ref<NSFont> NSFontManager::GetFontFromFamily(std::string_view family, int64_t traits, double size) const {
  return WrapBorrowed<NSFont>(Send<id>("fontWithFamily:traits:weight:size:", family, traits, RegularWeight, size));
}

bool NSFontManager::IsMultiple() const { return Send<bool>("isMultiple"); }

std::string NSFontManager::LocalizedName(std::string_view family, std::string_view face) const {
  // An empty face needs its own call, since passing the empty view on would send a string object
  // where nil is meant.
  if (face.empty()) return Send<std::string>("localizedNameForFamily:face:", family, nullptr);
  return Send<std::string>("localizedNameForFamily:face:", family, face);
}

bool NSFontManager::RemoveCollection(std::string_view name) const { return Send<bool>("removeCollection:", name); }

void NSFontManager::RemoveFontDescriptor(const fw::Ref<NSFontDescriptor>& descriptor,
                                         std::string_view collection) const {
  Send<void>("removeFontDescriptor:fromCollection:", IdOf(descriptor), collection);
}

fw::Ref<NSFont> NSFontManager::SelectedFont() const { return WrapBorrowed<NSFont>(Send<id>("selectedFont")); }
void NSFontManager::SetSelectedFont(const fw::Ref<NSFont>& font, bool isMultiple) const {
  Send<void>("setSelectedFont:isMultiple:", IdOf(font), isMultiple);
}
// The native mask is 64 bits wide; the cast keeps the low 32 bits, the width used for traits
// throughout this class.
uint32_t NSFontManager::TraitsOfFont(const fw::Ref<NSFont>& font) const {
  return uint32_t(Send<uint64_t>("traitsOfFont:", IdOf(font)));
}
int64_t NSFontManager::WeightOfFont(const fw::Ref<NSFont>& font) const {
  return Send<int64_t>("weightOfFont:", IdOf(font));
}
bool NSFontManager::Enabled() const {
  // Once a value has been set through this class it wins over the native answer, so a change made
  // directly on the native manager no longer shows here.
  if (const std::optional<bool> enabled = EnabledAsSet()) return *enabled;
  return Send<bool>("isEnabled");
}
void NSFontManager::SetEnabled(bool value) const {
  Send<void>("setEnabled:", value);
  // Stored after the send, so a send that throws leaves the remembered value as it was.
  EnabledAsSet() = value;
}

} // namespace Cocoa
