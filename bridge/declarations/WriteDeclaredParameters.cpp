// Writes the rows of the send layer's table of the arguments the kit types
// as texts or as data (bridge/DeclaredArguments.cpp includes them): for
// every selector that some declaration of the kit's headers gives an
// argument typed NSString * (or a name for it) or NSData *, each
// declaration of the selector, with the arguments it types so, one bit
// each, texts first, then data; a selector's rows follow each other.
// Declarations that type none stay in, so that the class nearest a receiver
// decides.
//   kit_declared_parameters <output file>
#include <array>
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
  // By selector, each declarer's declaration: the bits of its texts and of its data.
  using Declarer = std::tuple<std::string, bool, bool>; // name, protocol, class method
  using Bits = std::array<uint32_t, 2>;
  std::map<std::string, std::map<Declarer, Bits>> bySelector;
  std::set<std::string> declaring;
  for (const kit::MethodDeclaration& method : declarations.methods) {
    Bits bits{};
    for (size_t index = 0; index < method.types.size() && index < 32; ++index) {
      if (kit::IsTextType(method.types[index], declarations.textTypes)) bits[0] |= uint32_t{1} << index;
      if (kit::IsDataType(method.types[index])) bits[1] |= uint32_t{1} << index;
    }
    if (method.declarer.empty()) continue;
    Bits& ofDeclarer = bySelector[method.selector][{method.declarer, method.inProtocol, method.classMethod}];
    ofDeclarer[0] |= bits[0];
    ofDeclarer[1] |= bits[1];
    if (bits != Bits{}) declaring.insert(method.selector);
  }
  std::ostringstream rows;
  rows << "// Written by kit_declared_parameters from the kit's headers.\n";
  for (const std::string& selector : declaring)
    for (const auto& [declarer, bits] : bySelector[selector])
      rows << "{\"" << selector << "\", \"" << std::get<0>(declarer) << "\", "
           << (std::get<1>(declarer) ? "true" : "false") << ", " << (std::get<2>(declarer) ? "true" : "false")
           << ", {0x" << std::hex << bits[0] << ", 0x" << bits[1] << std::dec << "}},\n";
  std::ifstream existing(argv[1]);
  std::stringstream before;
  before << existing.rdbuf();
  if (before.str() == rows.str()) return 0;
  std::ofstream(argv[1], std::ios::trunc) << rows.str();
  return 0;
}
