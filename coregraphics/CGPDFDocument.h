#pragma once
// CoreGraphics::CGPDFDocument: a PDF document opened from a URL or a data
// provider; its pages, catalog, info and identifier, version, permissions
// and encryption, and unlocking with a password. An empty wrapper answers
// Nil, 0 and false and resolves nothing.
#include <cstdint>
#include <string>

#include "coregraphics/CGObject.h"
#include "coregraphics/CGPDFObjects.h"

namespace CoreFoundation {
class CFURL;
}

namespace CoreGraphics {

class CGDataProvider;
class CGPDFPage;

class CGPDFDocument : public CGObject {
public:
  CGPDFDocument(CoreFoundation::CFTypeRef ref, bool owned) : CGObject(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // Nil for an absent argument (nothing is resolved) or a document the layer cannot open.
  static fw::Ref<CGPDFDocument> Create(const fw::Ref<CoreFoundation::CFURL>& url);
  static fw::Ref<CGPDFDocument> Create(const fw::Ref<CGDataProvider>& provider);

  // Holders even of a null object, while the document holds a reference.
  virtual fw::Ref<CGPDFDictionary> Catalog() const;
  virtual fw::Ref<CGPDFArray> ID() const;
  virtual fw::Ref<CGPDFDictionary> Info() const;
  // Numbered from 1; Nil for a number the document does not have.
  virtual fw::Ref<CGPDFPage> Page(int64_t number) const;
  // The outcome is read from IsUnlocked.
  virtual void Unlock(const std::string& password);

  bool AllowsCopying() const;
  bool AllowsPrinting() const;
  bool IsEncrypted() const;
  bool IsUnlocked() const;
  int64_t MajorVersion() const;
  int64_t MinorVersion() const;
  int64_t PageCount() const;

private:
  // The version's major and minor numbers; zeros for an empty wrapper.
  std::pair<int, int> Version() const;
};

} // namespace CoreGraphics
