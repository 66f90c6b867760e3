// lorewright-smoke: parses an XML file and writes it back to stdout, so the
// framework can be tried before the main window exists.
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Xml.h"

#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cout << "Lorewright framework " LOREWRIGHT_VERSION "\n"
              << "Usage: lorewright-smoke <file.xml>   parse the file and print it again\n";
    return 0;
  }
  try {
    const fw::FolderItem file(argv[1]);
    std::cout << fw::XmlDocument::FromFile(file, true)->ToString() << "\n";
    return 0;
  } catch (const fw::RuntimeException& error) {
    std::cerr << argv[1] << ": " << error.Message() << "\n";
    return 1;
  }
}
