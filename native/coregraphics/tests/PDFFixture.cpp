/*
 * Cairo streams a plain PDF into a string; qpdf then reopens those bytes, turns one page and
 * writes the finished file to memory, encrypted if a password is given.
 */
#include "native/coregraphics/tests/PDFFixture.h"

#include <cairo-pdf.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string PDFFixture(const char* userPassword) {
  std::string drawn;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &drawn, 200, 100);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  // The paint comes before the loop, so it colours the first page only; the other two stay blank.
  for (int page = 0; page < 3; page++) cairo_show_page(cr);
  cairo_destroy(cr);
  // The surface writes the end of the PDF when it is destroyed, so `drawn` is complete only after
  // this.
  cairo_surface_destroy(surface);

  QPDF pdf;
  pdf.processMemoryFile("fixture", drawn.data(), drawn.size());
  // 450 is 360 + 90.
  QPDFPageDocumentHelper(pdf).getAllPages()[1].getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(450));
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setStaticID(true); // writes an /ID
  if (userPassword != nullptr)
    writer.setR6EncryptionParameters(userPassword, "owner", true, false, true, true, true, true, qpdf_r3p_full, true);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

