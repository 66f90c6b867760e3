/*
 * Gathers deep copies of elements under one root, in the order of the calls.
 */
#include "darerezodu/ElementShelf.h"

fw::XmlNode ElementShelf::Put(const fw::XmlNode& element) {
  if (!mDocument) {
    const fw::Ref<fw::XmlDocument> document = fw::New<fw::XmlDocument>();
    document->SetPreserveWhitespace(true);
    mRoot = document->AppendChild(document->CreateElement("shelf"));
    // Assigned last, so a throw while building leaves the next call to start afresh.
    mDocument = document;
  }
  return mRoot.AppendChild(mDocument->ImportNode(element, true));
}
