#pragma once
// Cocoa::NSTextAttachment: a native text attachment, the file or image an
// attributed string embeds, with its file wrapper and attachment cell.
#include "bridge/NSObject.h"

namespace Cocoa {

class NSFileWrapper;

class NSTextAttachment : public NSObject {
public:
  using NSObject::NSObject;
  // NilObjectException for Nil, before anything is allocated.
  explicit NSTextAttachment(const fw::Ref<NSFileWrapper>& fileWrapper);

  // A new wrapper on every read; Nil for a nil answer.
  fw::Ref<NSFileWrapper> FileWrapper() const;
  // An absent file wrapper is sent as nil.
  void SetFileWrapper(const fw::Ref<NSFileWrapper>& fileWrapper) const;
  // The native cell, neither wrapped nor retained.
  id AttachmentCell() const;
  void SetAttachmentCell(id cell) const;
};

} // namespace Cocoa
