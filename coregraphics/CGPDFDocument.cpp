/*
 * Opens PDF documents and reads their parts through C functions looked up by name. Both Create
 * overloads go through Opened, so an absent source and a failed open end alike in Nil. The queries
 * test the wrapper before they call. Ownership differs by result: an opened document is adopted, a
 * page is retained, and the catalog, identifier and info travel as bare pointers.
 */
#include "coregraphics/CGPDFDocument.h"

#include "corefoundation/CFURL.h"
#include "coregraphics/CGDataProvider.h"
#include "coregraphics/CGPDFPage.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

// The Create functions hand over a reference, so Owned adopts it. Null is tested first because
// Owned would answer a non-Nil wrapper that holds nothing.
template <class W> fw::Ref<CGPDFDocument> Opened(std::string_view function, const fw::Ref<W>& source) {
  if (!IsValid(source)) return nullptr;
  const void* document = CallFunction<const void*(const void*)>(function, source->Reference());
  return document ? Owned<CGPDFDocument>(document) : nullptr;
}

} // namespace

uint64_t CGPDFDocument::ClassID() {
  static const uint64_t id = CGPDFDocumentGetTypeID();
  return id;
}

fw::Ref<CGPDFDocument> CGPDFDocument::Create(const fw::Ref<CoreFoundation::CFURL>& url) {
  return Opened("CGPDFDocumentCreateWithURL", url);
}
fw::Ref<CGPDFDocument> CGPDFDocument::Create(const fw::Ref<CGDataProvider>& provider) {
  return Opened("CGPDFDocumentCreateWithProvider", provider);
}

fw::Ref<CGPDFDictionary> CGPDFDocument::Catalog() const {
  return *this ? fw::New<CGPDFDictionary>(Call<void*()>("CGPDFDocumentGetCatalog")) : nullptr;
}
fw::Ref<CGPDFArray> CGPDFDocument::ID() const {
  return *this ? fw::New<CGPDFArray>(Call<void*()>("CGPDFDocumentGetID")) : nullptr;
}
fw::Ref<CGPDFDictionary> CGPDFDocument::Info() const {
  return *this ? fw::New<CGPDFDictionary>(Call<void*()>("CGPDFDocumentGetInfo")) : nullptr;
}

// A negative number turns into a huge unsigned one, which no document has, so it ends in Nil too.
// The Get function gives no ownership, hence Borrowed.
fw::Ref<CGPDFPage> CGPDFDocument::Page(int64_t number) const {
  if (!*this) return nullptr;
  const void* page = Call<const void*(size_t)>("CGPDFDocumentGetPage", size_t(number));
  return page ? Borrowed<CGPDFPage>(page) : nullptr;
}

void CGPDFDocument::Unlock(const std::string& password) {
  if (*this) Call<bool(const char*)>("CGPDFDocumentUnlockWithPassword", password.c_str());
}

bool CGPDFDocument::AllowsCopying() const { return *this && Call<bool()>("CGPDFDocumentAllowsCopying"); }
bool CGPDFDocument::AllowsPrinting() const { return *this && Call<bool()>("CGPDFDocumentAllowsPrinting"); }
bool CGPDFDocument::IsEncrypted() const { return *this && Call<bool()>("CGPDFDocumentIsEncrypted"); }
bool CGPDFDocument::IsUnlocked() const { return *this && Call<bool()>("CGPDFDocumentIsUnlocked"); }

// The zeros set beforehand are the answer when no call is made. A PDF 1.4 file gives {1, 4};
// MajorVersion and MinorVersion each ask anew and keep one half.
std::pair<int, int> CGPDFDocument::Version() const {
  int major = 0, minor = 0;
  if (*this) Call<void(int*, int*)>("CGPDFDocumentGetVersion", &major, &minor);
  return {major, minor};
}
int64_t CGPDFDocument::MajorVersion() const { return Version().first; }
int64_t CGPDFDocument::MinorVersion() const { return Version().second; }

int64_t CGPDFDocument::PageCount() const { return *this ? Call<size_t()>("CGPDFDocumentGetNumberOfPages") : 0; }

} // namespace CoreGraphics
