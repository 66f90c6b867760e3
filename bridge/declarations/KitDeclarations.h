#pragma once
// The methods the kit's headers declare, read from the headers themselves:
// each one's selector, the class or protocol declaring it, and the types it
// gives its arguments. The build lists from them the arguments the kit types
// as texts or as data, which the send layer looks at; the test of the send
// layer's table reads them to find the selectors that walk what they are
// handed.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The folders of GNUstep's headers that declare what the wrappers send.
inline const std::vector<std::string>& KitHeaderFolders() {
  static const std::vector<std::string> folders = {"/usr/include/GNUstep/Foundation", "/usr/include/GNUstep/AppKit",
                                                   "/usr/include/GNUstep/GNUstepBase"};
  return folders;
}

struct MethodDeclaration {
  std::string selector;
  std::string declarer;           // the class (a category's class) or the protocol
  bool inProtocol = false;
  bool classMethod = false;
  std::vector<std::string> types; // of the arguments, as written, one for each keyword
  bool variadic = false;          // more arguments follow the last keyword's (", ...")
};

// What the headers of the folders declare: every method (a declaration
// begins a line with '-' or '+' and ends at ';' or '{'), and the names
// they define for a text (typedefs of NSString *).
struct Declarations {
  std::vector<MethodDeclaration> methods;
  std::set<std::string> textTypes;
};
Declarations ReadDeclarations(const std::vector<std::string>& folders);

// The selector of a method declaration ("- (void) setValue: (id)v forKey: (NSString*)k"):
// the words before the colons, or the one word; and the argument types.
MethodDeclaration ParseMethod(std::string_view declaration);

// A type as it is meant: without qualifiers, generic arguments or spaces
// ("nullable NSArray<NSString *> *" is "NSArray*", "GS_GENERIC_CLASS(NSSet, T)*" "NSSet*").
std::string PlainType(std::string_view type);

// Whether the type is a text: NSString *, NSMutableString * or a name the
// headers define for NSString *.
bool IsTextType(std::string_view type, const std::set<std::string>& textTypes);

// Whether the type is data: NSData * or NSMutableData *.
bool IsDataType(std::string_view type);

// Whether the type is a collection GNUstep may walk: an array, a set, an
// ordered set, a dictionary, a hash or map table, a pointer array.
bool IsCollectionType(std::string_view type);

} // namespace kit
