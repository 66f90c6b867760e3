/*
 * Creates native attachments around a file wrapper and gives access to that wrapper and the cell.
 * The constructor insists on a file wrapper, while SetFileWrapper accepts Nil.
 */
#include "appkit/NSTextAttachment.h"

#include "appkit/NSFileWrapper.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {
// Tested before allocating: a refusal after "alloc" would leak the object.
id NewAttachment(const fw::Ref<NSFileWrapper>& fileWrapper) {
  if (!fileWrapper) throw fw::NilObjectException("The attachment's file wrapper is Nil");
  return Cocoa::Send<id>(NSObject::Allocate("NSTextAttachment"), "initWithFileWrapper:", fileWrapper->Id());
}
} // namespace

// NewAttachment runs before the base is built, so its exception leaves no half-made wrapper; true
// hands over the reference from "alloc".
NSTextAttachment::NSTextAttachment(const fw::Ref<NSFileWrapper>& fileWrapper)
    : NSObject(NewAttachment(fileWrapper), true) {}

fw::Ref<NSFileWrapper> NSTextAttachment::FileWrapper() const {
  return WrapBorrowed<NSFileWrapper>(Send<id>("fileWrapper"));
}

void NSTextAttachment::SetFileWrapper(const fw::Ref<NSFileWrapper>& fileWrapper) const {
  Send<void>("setFileWrapper:", IdOf(fileWrapper));
}

// Retain the cell to keep it beyond the attachment's life.
id NSTextAttachment::AttachmentCell() const { return Send<id>("attachmentCell"); }
void NSTextAttachment::SetAttachmentCell(id cell) const { Send<void>("setAttachmentCell:", cell); }

} // namespace Cocoa
