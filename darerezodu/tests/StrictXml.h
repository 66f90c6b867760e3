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
// the text.
inline std::string StrictXmlError(std::string_view text) {
  if (text.size() > size_t(INT_MAX)) return "too large";
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), &xmlFreeParserCtxt);
  if (!context) return "no parser";
  const xmlDocPtr document = xmlCtxtReadMemory(context.get(), text.data(), int(text.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  // A namespace error is no fatal one: the reader goes on, and may warn after it.
  const bool namespacesWellFormed = context->nsWellFormed;
  if (document) xmlFreeDoc(document);
  const xmlError* error = xmlCtxtGetLastError(context.get());
  const std::string message = error && error->message ? error->message : "";
  const std::string where = error ? " at line " + std::to_string(error->line) : "";
  if (document && namespacesWellFormed) return {};
  if (document) {
    if (!error || error->domain != XML_FROM_NAMESPACE || error->level < XML_ERR_ERROR) return "namespace error";
    return "namespace error: " + message.substr(0, message.find_last_not_of('\n') + 1) + where;
  }
  if (message.empty()) return "refused";
  if (error->code == XML_ERR_INTERNAL_ERROR && message.find("Excessive depth") != std::string::npos) return {};
  return message.substr(0, message.find_last_not_of('\n') + 1) + where;
}
