// Settings domains in forms GNUstep's defaults read whole, each holding the
// user's setting ("Other User Setting" = "keep me").
#pragma once

#include <cstdio>
#include <string>

// Beside `count` small entries of the old form: 1.38 MB for 60,000.
inline std::string DomainOfSmallEntries(int count) {
  std::string text = "{\n    \"Other User Setting\" = \"keep me\";\n";
  for (int entry = 0; entry < count; ++entry) {
    char line[40];
    std::snprintf(line, sizeof line, "    \"k%06d\" = \"v%06d\";\n", entry, entry);
    text += line;
  }
  return text + "}\n";
}

// Binary lists, beside what the property-list reader of the program's own
// files refuses.

// Beside an integer key (7 = "x").
inline std::string BinaryDomainWithAnIntegerKey() {
  return std::string("bplist00\xD2\x01\x02\x03\x04_\x10\x12Other User Setting\x10\x07Wkeep meQx\x08\x0D\x22$,"
                     "\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00"
                     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00.",
                     83);
}

// Beside a UID (Link = UID 5).
inline std::string BinaryDomainWithAUID() {
  return std::string("bplist00\xD2\x01\x02\x03\x04_\x10\x12Other User SettingTLinkWkeep me\x80\x05\x08\x0D\x22'/"
                     "\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00"
                     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                     "1",
                     86);
}

// In GNUstep's serialized form (NSSerializer's), beside a number (n = 5).
inline std::string SerializedDomain() {
  return std::string("\x00\x05\x00\x00\x00\x02\x01\x00\x00\x00\x02n\x00\x09@\x14\x00\x00\x00\x00\x00\x00\x01\x00\x00"
                     "\x00\x13Other User Setting\x00\x01\x00\x00\x00\x08keep me\x00",
                     59);
}
