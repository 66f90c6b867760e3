#pragma once
// What other programs make of a file we write: libxml2 reads it as a strict,
// namespace-aware XML 1.0 parser does, refusing what pugixml would let
// through.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// "" when the text is well-formed XML, namespaces included, else the
// reader's first error. A document nested deeper than the reader goes (2,048
// levels) is taken as well-formed: that is the reader's limit, not a fault of
// the text. libxml2 also judges namespace names as URIs, which the XML
// namespaces recommendation leaves to the application and other readers do
// not: that complaint alone is no error.
inline std::string StrictXmlError(std::string_view text) {
  if (text.size() > size_t(INT_MAX)) return "too large";
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), &xmlFreeParserCtxt);
  if (!context) return "no parser";
  // The first namespace error that is not about a name's URI syntax.
  struct NamespaceErrors {
    bool found = false;
    std::string message;
    int line = 0;
  } namespaceErrors;
  xmlSetStructuredErrorFunc(&namespaceErrors, [](void* data, xmlErrorPtr error) {
    auto& errors = *static_cast<NamespaceErrors*>(data);
    if (errors.found || error->domain != XML_FROM_NAMESPACE || error->level < XML_ERR_ERROR ||
        error->code == XML_WAR_NS_URI || error->code == XML_WAR_NS_URI_RELATIVE)
      return;
    errors = {true, error->message ? error->message : "", error->line};
  });
  const xmlDocPtr document = xmlCtxtReadMemory(context.get(), text.data(), int(text.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  const auto trimmed = [](const std::string& message) { return message.substr(0, message.find_last_not_of('\n') + 1); };
  if (document) {
    xmlFreeDoc(document);
    // A namespace error is no fatal one: the reader goes on, and may warn after it.
    if (!namespaceErrors.found) return {};
    if (namespaceErrors.message.empty()) return "namespace error";
    return "namespace error: " + trimmed(namespaceErrors.message) + " at line " + std::to_string(namespaceErrors.line);
  }
  const xmlError* error = xmlCtxtGetLastError(context.get());
  const std::string message = error && error->message ? error->message : "";
  if (message.empty()) return "refused";
  if (error->code == XML_ERR_INTERNAL_ERROR && message.find("Excessive depth") != std::string::npos) return {};
  return trimmed(message) + " at line " + std::to_string(error->line);
}
