#pragma once
// CoreFoundation::CFType: the base of every wrapper of a CoreFoundation
// reference. A wrapper holds one reference and owns exactly one count on it:
// adopted with `owned` true it takes over the caller's count (Create/Copy
// results), with `owned` false it retains a borrowed one (Get results,
// collection values, constants). The destructor gives the count back.
//
// Every class checks the type of what it adopts. The check cannot ask a
// virtual function from the base constructor, so each subclass passes its own
// ClassID() to the protected constructor:
//   CFString(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
//
// Empty wrappers (holding no reference) are valid values: their members
// answer 0, "", nil or false without calling the system.
//
// Shared wrappers that live for the whole process (the Booleans, the special
// numbers, the application bundle, the loaded frameworks) are never
// destroyed: releasing GNUstep objects from static destructors at exit can
// deadlock GNUstep's own teardown.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/FolderItem.h"
#include "framework/Object.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFPropertyList;

// One native reference as it crosses the wrappers' interfaces; nil is nullptr.
struct CFTypeRef {
  const void* ref = nullptr;
  bool operator==(const CFTypeRef&) const = default;
};

// Location and length, in the layout of the system's range record.
struct CFRange {
  int64_t location = 0;
  int64_t length = 0;
  bool operator==(const CFRange&) const = default;
};

// Mutability codes shared by the factory and the property-list parser.
enum Mutability : int64_t { Immutable = 0, MutableContainers = 1, MutableContainersAndLeaves = 2 };

class CFType : public fw::Object {
public:
  // CFType itself wraps no particular type: a non-nil reference fails the
  // type check (TypeMismatchException). Plain wrappers come from NewObject.
  CFType(CFTypeRef ref, bool owned);
  CFType(const CFType&) = delete;
  CFType& operator=(const CFType&) = delete;
  ~CFType() override;

  CFTypeRef Handle() const { return mRef; }
  // The reference as a pointer (the null wrapper answers the system's null).
  virtual const void* Reference() const { return mRef.ref; }
  // The validity test: true when the wrapper holds a reference.
  explicit operator bool() const { return mRef.ref != nullptr; }
  bool IsNULL() const { return mRef.ref == nullptr; }

  // The native object's description; "" for an empty wrapper.
  // InvalidArgumentException for an object that reaches itself or nests too
  // deep (Cocoa::RefuseEndless), here and in Show.
  std::string Description() const;
  // Contents equality; two empty wrappers (or an empty one and null) are
  // equal. InvalidArgumentException for two distinct objects that each reach
  // themselves or nest too deep and are alike all the way down
  // (Cocoa::RefuseEndlessComparison).
  virtual bool Equals(const CFType* other) const;
  // By reference value: 0 for the same object; against null, 1 when this
  // wrapper holds a reference, else 0.
  virtual int64_t Compare(const CFType* other) const;
  virtual uint64_t Hash() const;
  virtual int64_t RefCount() const;
  // A hand-made Release must balance a hand-made Retain.
  virtual void Retain();
  virtual void Release();
  // Prints the description on the standard error stream.
  virtual void Show() const;
  virtual uint64_t TypeID() const;
  // The value as a framework value; Nil where the kind has none.
  virtual fw::Variant VariantValue() const { return {}; }

  // The system's name of a type id ("CFString"); "" for 0.
  static std::string TypeDescription(uint64_t typeID);

  // The factory: the wrapper class of the reference's type (a plain CFType
  // for kinds without one); an empty CFType for nil. Booleans answer the
  // shared wrapper of their value.
  static fw::Ref<CFType> NewObject(CFTypeRef ref, bool owned, int64_t mutability);
  // A borrowed wrapper of the immutable class for a reference given as a number.
  static fw::Ref<CFType> FromHandle(int64_t handle);

  // The property list in the text's bytes or the file's (CFPropertyList.h),
  // its wrapper made with the mutability code; Nil when they hold none. A
  // file that cannot be read raises the framework's exception.
  static fw::Ref<CFPropertyList> CreateFromPListString(std::string_view text, int64_t mutability);
  static fw::Ref<CFPropertyList> CreateFromPListFile(const fw::Ref<fw::FolderItem>& file, int64_t mutability);

  // Writes the property list to the file as XML or binary (CFPropertyList.h);
  // false when the file cannot be written, and then the old file is left as
  // it was. IllegalCastException for a wrapper that is no property list.
  virtual bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const;

protected:
  CFType() = default;
  // Adopts after checking that the reference has the expected type id.
  CFType(CFTypeRef ref, bool owned, uint64_t expectedTypeID);
  // The reference, for an edit: a mutable class may hold an immutable object
  // (both share one type id), which raises TypeMismatchException rather than
  // reach the system.
  void* MutableReference() const;

private:
  void AdoptNoVerify(CFTypeRef ref, bool owned);
  static CFTypeRef VerifyType(CFTypeRef ref, uint64_t expectedTypeID);

  CFTypeRef mRef;
};

// The comparison with Nil: the wrapper exists and holds a reference.
inline bool IsValid(const CFType* wrapper) { return wrapper != nullptr && static_cast<bool>(*wrapper); }
template <class T> bool IsValid(const fw::Ref<T>& wrapper) { return IsValid(wrapper.get()); }

// The reference a wrapper stands for; nil for Nil or a wrapper without one.
inline const void* ReferenceOf(const fw::Ref<CFType>& wrapper) { return wrapper ? wrapper->Reference() : nullptr; }

} // namespace CoreFoundation
