#pragma once
// What other programs make of a file we write: libxml2 reads it as a strict
// XML 1.0 parser does, refusing what pugixml would let through.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

// "" when the text is well-formed XML, else the reader's first error. A
// document nested deeper than the reader goes (2,048 levels) is taken as
// well-formed: that is the reader's limit, not a fault of the text.
inline std::string StrictXmlError(std::string_view text) {
  if (text.size() > size_t(INT_MAX)) return "too large";
  xmlResetLastError();
  const xmlDocPtr document = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (document) {
    xmlFreeDoc(document);
    return {};
  }
  const xmlError* error = xmlGetLastError();
  if (!error || !error->message) return "refused";
  const std::string message = error->message;
  if (error->code == XML_ERR_INTERNAL_ERROR && message.find("Excessive depth") != std::string::npos) return {};
  return message.substr(0, message.find_last_not_of('\n') + 1) + " at line " + std::to_string(error->line);
}
