// The factory: the wrapper class for a reference's type.
#include "corefoundation/CFArray.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFType.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/CFUUID.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

fw::Ref<CFType> CFType::NewObject(CFTypeRef ref, bool owned, int64_t mutability) {
  // The default constructor is protected, so the empty wrapper is made with a plain new inside
  // this member.
  if (ref.ref == nullptr) return fw::Ref<CFType>(new CFType());
  uint64_t type = CFGetTypeID(ref.ref);
  // Containers become mutable for either mutable code, but data and strings only for
  // MutableContainersAndLeaves: with code 1 an array gives CFMutableArray and a string CFString.
  // The code picks only the wrapper class; the native object is not converted.
  if (type == CFArray::ClassID())
    return mutability != Immutable ? fw::New<CFMutableArray>(ref, owned) : fw::New<CFArray>(ref, owned);
  // The owned flag has no part here, as the native Booleans are constants of the process and need
  // no counting.
  if (type == CFBoolean::ClassID()) return CFBoolean::Get(ref);
  if (type == CFBundle::ClassID()) return fw::New<CFBundle>(ref, owned);
  if (type == CFData::ClassID())
    return mutability == MutableContainersAndLeaves ? fw::New<CFMutableData>(ref, owned) : fw::New<CFData>(ref, owned);
  if (type == CFDate::ClassID()) return fw::New<CFDate>(ref, owned);
  if (type == CFDictionary::ClassID())
    return mutability != Immutable ? fw::New<CFMutableDictionary>(ref, owned) : fw::New<CFDictionary>(ref, owned);
  if (type == CFNumber::ClassID()) return fw::New<CFNumber>(ref, owned);
  if (type == CFString::ClassID())
    return mutability == MutableContainersAndLeaves ? fw::New<CFMutableString>(ref, owned)
                                                     : fw::New<CFString>(ref, owned);
  if (type == CFURL::ClassID()) return fw::New<CFURL>(ref, owned);
  if (type == CFNull::ClassID()) return fw::New<CFNull>(ref, owned);
  if (type == CFUUID::ClassID()) return fw::New<CFUUID>(ref, owned);
  fw::Ref<CFType> plain(new CFType());
  // The checked constructor would refuse this type, so the reference is adopted directly, still
  // retained when borrowed.
  plain->AdoptNoVerify(ref, owned);
  return plain;
}

fw::Ref<CFType> CFType::FromHandle(int64_t handle) {
  // The number must be the address of a live native object, as its type is read at once; 0 gives
  // an empty CFType.
  return NewObject(CFTypeRef{reinterpret_cast<const void*>(static_cast<intptr_t>(handle))}, false, Immutable);
}

} // namespace CoreFoundation
