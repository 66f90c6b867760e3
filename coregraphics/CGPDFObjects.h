#pragma once
// CoreGraphics::CGPDFArray and CGPDFDictionary: opaque holders of the PDF
// arrays and dictionaries a document hands out. They retain nothing: the
// document owns the objects, which are valid only while it lives.
namespace CoreGraphics {

class CGPDFArray {
public:
  explicit CGPDFArray(void* array) : mCGPDFArrayRef(array) {}
  void* Handle() const { return mCGPDFArrayRef; }

private:
  void* mCGPDFArrayRef;
};

class CGPDFDictionary {
public:
  explicit CGPDFDictionary(void* dictionary) : mCGPDFDictionaryRef(dictionary) {}
  void* Handle() const { return mCGPDFDictionaryRef; }

private:
  void* mCGPDFDictionaryRef;
};

} // namespace CoreGraphics
