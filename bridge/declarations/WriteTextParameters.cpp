// Writes the rows of the send layer's table of the arguments the kit types
// as texts (bridge/TextArguments.cpp includes them): for every selector that
// some declaration of the kit's headers gives an argument typed NSString *
// (or a name for it), each declaration of the selector, with the arguments
// it types so, one bit each; a selector's rows follow each other.
// Declarations that type none stay in, so that the class nearest a receiver
// decides.
//   kit_text_parameters <output file>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "bridge/declarations/KitDeclarations.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  const kit::Declarations declarations = kit::ReadDeclarations(kit::KitHeaderFolders());
  // By selector, each declarer's declaration: the texts' bits.
  using Declarer = std::tuple<std::string, bool, bool>; // name, protocol, class method
  std::map<std::string, std::map<Declarer, uint32_t>> bySelector;
  std::set<std::string> withTexts;
  for (const kit::MethodDeclaration& method : declarations.methods) {
    uint32_t texts = 0;
    for (size_t index = 0; index < method.types.size() && index < 32; ++index)
      if (kit::IsTextType(method.types[index], declarations.textTypes)) texts |= uint32_t{1} << index;
    if (method.declarer.empty()) continue;
    bySelector[method.selector][{method.declarer, method.inProtocol, method.classMethod}] |= texts;
    if (texts != 0) withTexts.insert(method.selector);
  }
  std::ostringstream rows;
  rows << "// Written by kit_text_parameters from the kit's headers.\n";
  for (const std::string& selector : withTexts)
    for (const auto& [declarer, texts] : bySelector[selector])
      rows << "{\"" << selector << "\", \"" << std::get<0>(declarer) << "\", "
           << (std::get<1>(declarer) ? "true" : "false") << ", " << (std::get<2>(declarer) ? "true" : "false") << ", 0x"
           << std::hex << texts << std::dec << "},\n";
  std::ifstream existing(argv[1]);
  std::stringstream before;
  before << existing.rdbuf();
  if (before.str() == rows.str()) return 0;
  std::ofstream(argv[1], std::ios::trunc) << rows.str();
  return 0;
}
