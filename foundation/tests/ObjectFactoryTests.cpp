/*
 * Checks how a variant is turned into a native object, looking at the wrapper's C++ type, the
 * number's encoding and the values read back. Wrappers pass through unchanged, dictionaries and
 * arrays are converted with their contents, and colours have their transparency turned into
 * opacity. Input that has no native counterpart either gives a null reference or raises, depending
 * on its kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>

#include "bridge/testing/PooledTest.h"
#include "foundation/DictionaryCaseSensitive.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "foundation/ObjectFactory.h"
#include "framework/Date.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {
namespace {

using ObjectFactoryTest = PooledTest;

// The native class's name, e.g. "NSBoolNumber".
std::string NativeClassName(const fw::Ref<NSObject>& object) {
  // Asks the runtime for the actual class, which may be a private subclass of the public one. The
  // object must not be null.
  return class_getName(ObjectClass(object->Id()));
}

TEST_F(ObjectFactoryTest, ValuesBecomeTheirNativeObjects) {
  struct Case {
    fw::Variant value;
    const std::type_info& wrapper;
    std::string objcType; // for numbers
  };
  const Case cases[] = {
      {fw::Variant(), typeid(NSNull), ""},
      {fw::Variant(true), typeid(NSNumber), NSNumber(true).GetObjcType()},
      // Both integer widths make the number of the 64-bit value.
      {fw::Variant(int32_t(7)), typeid(NSNumber), NSNumber(int64_t(7)).GetObjcType()},
      {fw::Variant(int64_t(7)), typeid(NSNumber), NSNumber(int64_t(7)).GetObjcType()},
      {fw::Variant(2.5), typeid(NSNumber), "d"},
      {fw::Variant("text"), typeid(NSString), ""},
      {fw::Variant(fw::New<fw::Date>()), typeid(NSDate), ""},
      {fw::Variant(fw::New<fw::MemoryBlock>(std::string_view("xyz"))), typeid(NSData), ""},
      {fw::Variant::Array(fw::Variant::TypeString, {"a"}), typeid(NSArray), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrapper.name());
    fw::Ref<NSObject> native = NSObjectFromVariant(c.value);
    ASSERT_TRUE(IsValid(native));
    // Dereferencing makes typeid report the dynamic type, so this sees the concrete wrapper behind
    // the NSObject reference.
    EXPECT_EQ(typeid(*native), c.wrapper);
    if (!c.objcType.empty()) {
      // Expected encodings for Booleans and integers were read from numbers made directly, so the
      // table does not depend on which letter the native library picks.
      EXPECT_EQ(std::dynamic_pointer_cast<NSNumber>(native)->GetObjcType(), c.objcType);
    }
  }
  EXPECT_EQ(std::dynamic_pointer_cast<NSNumber>(NSObjectFromVariant(int32_t(7)))->Int64Value(), 7);
  auto wrapper = NSString::CreateWithString("same");
  // Compares references: a variant that already holds a wrapper must give back that very wrapper,
  // not a copy.
  EXPECT_EQ(NSObjectFromVariant(wrapper), wrapper);
}

TEST_F(ObjectFactoryTest, DictionariesOfArraysBecomeNativeDictionariesOfArrays) {
  auto dictionary = fw::New<fw::Dictionary>();
  // The nested array is the point here: it has to become a native array inside the native
  // dictionary and come back as an array of two elements.
  dictionary->SetValue("list", fw::Variant::Array(fw::Variant::TypeInt64, {int64_t(1), int64_t(2)}));
  auto native = std::dynamic_pointer_cast<NSDictionary>(NSObjectFromVariant(dictionary));
  ASSERT_TRUE(IsValid(native));
  auto back = native->ToDictionaryCaseSensitive();
  ASSERT_TRUE(back->Value("list").IsArray());
  EXPECT_EQ(back->Value("list").ArrayValue().size(), 2u);
}

TEST_F(ObjectFactoryTest, UnsupportedObjectsGiveNilAndOtherKindsRaise) {
  EXPECT_FALSE(NSObjectFromVariant(fw::Variant(fw::New<fw::Object>())));
  // A single-precision variant raises, although the double 2.5 above converts; a plain framework
  // object only gives null.
  EXPECT_THROW(NSObjectFromVariant(fw::Variant(1.5f)), fw::TypeMismatchException);
}

// The colour's opacity comes from its transparency byte: 0 is opaque.
TEST_F(ObjectFactoryTest, ColoursKeepTheirOpacity) {
  struct Case {
    uint8_t transparency;
    double alpha;
  };
  // Opacity is (255 - transparency) / 255, so 128 gives 127 / 255, about 0.498, and not one half.
  for (const Case& c : {Case{0, 1.0}, Case{128, 127.0 / 255.0}, Case{255, 0.0}}) {
    SCOPED_TRACE(int(c.transparency));
    fw::Ref<NSObject> colour = NSObjectFromVariant(fw::Color{255, 128, 0, c.transparency});
    ASSERT_TRUE(IsValid(colour));
    EXPECT_NE(NativeClassName(colour).find("Color"), std::string::npos);
    EXPECT_NEAR(Send<double>(colour->Id(), "alphaComponent"), c.alpha, 1e-6);
    EXPECT_NEAR(Send<double>(colour->Id(), "redComponent"), 1.0, 1e-6);
    EXPECT_NEAR(Send<double>(colour->Id(), "greenComponent"), 128.0 / 255.0, 1e-6);
  }
}

} // namespace
} // namespace Cocoa
