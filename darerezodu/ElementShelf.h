#pragma once
// Copies of elements kept in one document of their own, made as the first
// copy is put there: the copies live on without the documents they came
// from, and many small ones share the document's pages.
#include "framework/Ref.h"
#include "framework/Xml.h"

class ElementShelf {
public:
  // The element's copy, after those put there before.
  fw::XmlNode Put(const fw::XmlNode& element);

private:
  fw::Ref<fw::XmlDocument> mDocument;
  fw::XmlNode mRoot;
};
