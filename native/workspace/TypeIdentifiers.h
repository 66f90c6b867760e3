#pragma once
// Uniform type identifiers on the desktop's shared MIME database: the globs,
// subclasses, aliases and comments under mime/ in $XDG_DATA_HOME and each
// folder of $XDG_DATA_DIRS (earlier folders win), read once per process (or
// again after Reload).
//
// Identifiers map to MIME types through a table of the public ones
// ("public.plain-text" = text/plain, "public.folder" = inode/directory, …);
// every other MIME type "type/subtype" is the identifier
// "org.freedesktop.mime.type.subtype", and back (media types hold no dot).
// Conformance follows the database's subclasses and aliases, plus the roots:
// every text/* type conforms to public.text, every image/* to public.image,
// everything but a folder to public.data, and everything to public.item.
#include <string>

namespace native::workspace {

// The identifier of a MIME type, and the MIME type of an identifier ("" for
// an identifier that names none, such as the roots public.text and public.item).
std::string IdentifierForMimeType(const std::string& mimeType);
std::string MimeTypeForIdentifier(const std::string& identifier);

// The identifier of a file by its name's glob; "public.data" when none matches.
std::string IdentifierForFileName(const std::string& fileName);
bool ConformsTo(const std::string& identifier, const std::string& parent);
// The type's comment in `language` ("de_CH", then "de"), else the plain
// one; "" when the database has none.
std::string Description(const std::string& identifier, const std::string& language);
// The extension of the type's highest-weight "*.ext" glob, without the dot; "".
std::string PreferredExtension(const std::string& identifier);
// Whether a file named "x.extension" would be of a type that conforms to `identifier`.
bool ExtensionIsValidFor(const std::string& extension, const std::string& identifier);

// IdentifierForFileName for the C layers, as a new C string (free it).
extern "C" char* LWTypeIdentifierForFileName(const char* fileName);

// Forgets the database read so far (tests that point XDG_DATA_DIRS elsewhere).
void Reload();

} // namespace native::workspace
