#pragma once
// Cocoa::NSAttributedString: a native immutable attributed string. Made from
// text, attributes, another attributed string, a CoreFoundation attributed
// string or a document; read as text, by attribute and by text position;
// measured, drawn and written as a document. AppKit's exported attribute,
// document and option keys are its shared getters.
//
// Attribute names follow one rule (AttributeKey), for reading, adding and
// removing alike: a name of the form "NS…AttributeName" (letter case ignored)
// stands for the exported constant of that name and reads as its value; any
// other name, and one whose constant the system does not export, is the key
// itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"

namespace CoreFoundation {
class CFAttributedString;
}

namespace Cocoa {

class NSData;
class NSDictionary;
class NSError;
class NSFileWrapper;
class NSTextAttachment;
class NSTextBlock;
class NSTextList;
class NSTextTable;
class NSURL;

// AppKit's attribute names, document attributes, document options, document
// types, layout-section keys and underline names: each a shared getter of the
// same name answering the address of the exported variable (nil where the
// system exports none).
#define LOREWRIGHT_ATTRIBUTED_STRING_KEYS(X)                                                                  \
  X(NSAttachmentAttributeName) X(NSBackgroundColorAttributeName) X(NSBaselineOffsetAttributeName)              \
  X(NSCharacterShapeAttributeName) X(NSCursorAttributeName) X(NSExpansionAttributeName)                        \
  X(NSFontAttributeName) X(NSForegroundColorAttributeName) X(NSGlyphInfoAttributeName) X(NSKernAttributeName)  \
  X(NSLigatureAttributeName) X(NSLinkAttributeName) X(NSMarkedClauseSegmentAttributeName)                      \
  X(NSObliquenessAttributeName) X(NSParagraphStyleAttributeName) X(NSShadowAttributeName)                      \
  X(NSSpellingStateAttributeName) X(NSStrikethroughColorAttributeName) X(NSStrikethroughStyleAttributeName)    \
  X(NSStrokeColorAttributeName) X(NSStrokeWidthAttributeName) X(NSSuperscriptAttributeName)                    \
  X(NSToolTipAttributeName) X(NSUnderlineColorAttributeName) X(NSUnderlineStyleAttributeName)                  \
  X(NSVerticalGlyphFormAttributeName) X(NSWritingDirectionAttributeName)                                       \
  X(NSAuthorDocumentAttribute) X(NSBackgroundColorDocumentAttribute) X(NSBottomMarginDocumentAttribute)        \
  X(NSCategoryDocumentAttribute) X(NSCharacterEncodingDocumentAttribute) X(NSCocoaVersionDocumentAttribute)    \
  X(NSCommentDocumentAttribute) X(NSCompanyDocumentAttribute) X(NSConvertedDocumentAttribute)                  \
  X(NSCopyrightDocumentAttribute) X(NSCreationTimeDocumentAttribute) X(NSDefaultTabIntervalDocumentAttribute)  \
  X(NSDocumentTypeDocumentAttribute) X(NSEditorDocumentAttribute) X(NSExcludedElementsDocumentAttribute)       \
  X(NSFileTypeDocumentAttribute) X(NSHyphenationFactorDocumentAttribute) X(NSKeywordsDocumentAttribute)        \
  X(NSLeftMarginDocumentAttribute) X(NSManagerDocumentAttribute) X(NSModificationTimeDocumentAttribute)        \
  X(NSPaperSizeDocumentAttribute) X(NSPrefixSpacesDocumentAttribute) X(NSReadOnlyDocumentAttribute)            \
  X(NSRightMarginDocumentAttribute) X(NSSubjectDocumentAttribute) X(NSTextEncodingNameDocumentAttribute)       \
  X(NSTitleDocumentAttribute) X(NSTopMarginDocumentAttribute) X(NSViewModeDocumentAttribute)                   \
  X(NSViewSizeDocumentAttribute) X(NSViewZoomDocumentAttribute)                                                \
  X(NSBaseURLDocumentOption) X(NSCharacterEncodingDocumentOption) X(NSDefaultAttributesDocumentOption)         \
  X(NSDocumentTypeDocumentOption) X(NSFileTypeDocumentOption) X(NSTextEncodingNameDocumentOption)              \
  X(NSTextSizeMultiplierDocumentOption) X(NSTimeoutDocumentOption) X(NSWebPreferencesDocumentOption)           \
  X(NSWebResourceLoadDelegateDocumentOption)                                                                   \
  X(NSDocFormatTextDocumentType) X(NSHTMLTextDocumentType) X(NSMacSimpleTextDocumentType)                      \
  X(NSOfficeOpenXMLTextDocumentType) X(NSOpenDocumentTextDocumentType) X(NSPlainTextDocumentType)              \
  X(NSRTFDTextDocumentType) X(NSRTFTextDocumentType) X(NSWebArchiveTextDocumentType)                           \
  X(NSWordMLTextDocumentType)                                                                                  \
  X(NSTextLayoutSectionOrientation) X(NSTextLayoutSectionRange) X(NSTextLayoutSectionsAttribute)               \
  X(NSUnderlinePatternDash) X(NSUnderlinePatternDashDot) X(NSUnderlinePatternDashDotDot)                       \
  X(NSUnderlinePatternDot) X(NSUnderlinePatternSolid) X(NSUnderlineStyleDouble) X(NSUnderlineStyleNone)        \
  X(NSUnderlineStyleSingle) X(NSUnderlineStyleThick)

class NSAttributedString : public NSObject {
public:
  using NSObject::NSObject;
  // Shares the CoreFoundation object (one native object, a reference each);
  // NilObjectException for Nil.
  explicit NSAttributedString(const fw::Ref<CoreFoundation::CFAttributedString>& string);
  // The constructors that allocate make a native "NSAttributedString", also
  // for subclasses; an initialiser answering nil leaves an empty wrapper.
  // An absent other is sent as nil.
  explicit NSAttributedString(const fw::Ref<NSAttributedString>& other);
  explicit NSAttributedString(std::string_view text);
  // NilObjectException for Nil attributes, before anything is allocated.
  NSAttributedString(std::string_view text, const fw::Ref<NSDictionary>& attributes);
  // A document of the type the options name (or the reader finds). The
  // variables are replaced only by what the reader hands back; the native
  // error starts at nil whatever `error` holds.
  NSAttributedString(const fw::Ref<NSData>& data, const fw::Ref<NSDictionary>& options,
                     fw::Ref<NSDictionary>& documentAttributes, fw::Ref<NSError>& error);

  static Class ClassRef();
  static fw::Ref<NSAttributedString> CreateFromString_NoAttributes(std::string_view text);
  static fw::Ref<NSAttributedString> CreateFromString_WithAttributes(std::string_view text,
                                                                     const fw::Ref<NSDictionary>& attributes);
  // Nil when the class answers nil; an absent attachment is sent as nil.
  static fw::Ref<NSAttributedString> CreateFromAttachment(const fw::Ref<NSTextAttachment>& attachment);

  // Document import: Nil when the reader answers nil. `documentAttributes`
  // goes in as the reader's starting value and is replaced only by a non-nil
  // answer. Absent sources, options and URLs are sent as nil.
  static fw::Ref<NSAttributedString> CreateFromDocFormat(const fw::Ref<NSData>& data,
                                                         fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromHTML(const fw::Ref<NSData>& data,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromHTML(const fw::Ref<NSData>& data, const fw::Ref<NSDictionary>& options,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromHTML(const fw::Ref<NSData>& data, const fw::Ref<NSURL>& baseURL,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromRTF(const fw::Ref<NSData>& data,
                                                   fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromRTFD(const fw::Ref<NSData>& data,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromRTFD(const fw::Ref<NSFileWrapper>& wrapper,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  static fw::Ref<NSAttributedString> CreateFromURL(const fw::Ref<NSURL>& url,
                                                   fw::Ref<NSDictionary>& documentAttributes);
  // The reader's error is not handed back.
  static fw::Ref<NSAttributedString> CreateFromURL(const fw::Ref<NSURL>& url, const fw::Ref<NSDictionary>& options,
                                                   fw::Ref<NSDictionary>& documentAttributes);
  // Nil, with nothing sent, for a Nil file.
  static fw::Ref<NSAttributedString> CreateFromFile(const fw::Ref<fw::FolderItem>& file,
                                                    fw::Ref<NSDictionary>& documentAttributes);
  // Without document attributes; NilObjectException for Nil data, before
  // anything is allocated. An absent base URL reads without one.
  static fw::Ref<NSAttributedString> CreateFromHTML(const fw::Ref<NSData>& data, const fw::Ref<NSURL>& baseURL);
  static fw::Ref<NSAttributedString> CreateFromRTF(const fw::Ref<NSData>& data);
  static fw::Ref<NSAttributedString> CreateFromRTFD(const fw::Ref<NSData>& data);
  // The document types the text system reads; empty for a nil answer.
  static std::vector<std::string> TextTypes();
  static std::vector<std::string> TextUnfilteredTypes();

#define LOREWRIGHT_DECLARE_KEY(name) static void* name();
  LOREWRIGHT_ATTRIBUTED_STRING_KEYS(LOREWRIGHT_DECLARE_KEY)
#undef LOREWRIGHT_DECLARE_KEY

  // The native count's low 32 bits.
  uint32_t Length() const;
  std::string StringValue() const;

  // The value under the name's key (see AttributeKey) wrapped by the factory
  // (plain objects too); Nil where there is none. The native call writes the
  // value's range into `effectiveRange`.
  virtual fw::Variant AttributeAtIndex(std::string_view name, int64_t index, NSRange& effectiveRange) const;
  // Always a wrapper, empty when the native answer is nil.
  virtual fw::Ref<NSAttributedString> AttributedSubstringFromRange(const NSRange& range) const;
  // Nil for a nil answer; Nil without a message before 10.5.
  virtual fw::Ref<NSAttributedString> Substring(const NSRange& range) const;
  // An absent other is sent as nil.
  virtual bool IsEqual(const fw::Ref<NSAttributedString>& other) const;
  // This string followed by `other`, attributes fixed over the whole, in a
  // new NSMutableAttributedString; neither operand changes.
  // NilObjectException for Nil.
  virtual fw::Ref<NSAttributedString> Operator_Add(const fw::Ref<NSAttributedString>& other) const;

  // Attributes at a position. The native call writes the effective range
  // into the caller's variable. Nil for a nil answer.
  // Overloads: a subclass overriding one adds `using NSAttributedString::StringAttributes;` to keep the others.
  virtual fw::Ref<NSDictionary> StringAttributes(uint32_t index, NSRange& effectiveRange) const;
  virtual fw::Ref<NSDictionary> StringAttributes(uint32_t index, NSRange& longestEffectiveRange,
                                                 const NSRange& rangeLimit) const;
  // Always a wrapper, empty when the native answer is nil.
  virtual fw::Ref<NSDictionary> AttributesAtIndex_LongestEffectiveRange(int64_t index,
                                                                        NSRange& longestEffectiveRange,
                                                                        const NSRange& rangeLimit) const;
  // The value object itself, not retained; the name is the key unchanged.
  // Overloads: a subclass overriding one adds `using NSAttributedString::StringAttribute;` to keep the others.
  virtual id StringAttribute(std::string_view name, uint32_t index, NSRange& effectiveRange) const;
  virtual id StringAttribute(std::string_view name, uint32_t index, NSRange& longestEffectiveRange,
                             const NSRange& rangeLimit) const;
  virtual fw::Ref<NSDictionary> FontAttributes(const NSRange& range) const;
  virtual fw::Ref<NSDictionary> RulerAttributes(const NSRange& range) const;
  // The link at the position as a URL (a link given as text becomes one).
  virtual fw::Ref<NSURL> GetURL(uint32_t index, NSRange& effectiveRange) const;
  virtual bool ContainsAttachments() const;

  // Text positions; 32-bit results are the native value's low 32 bits.
  virtual NSRange DoubleClickRange(uint32_t index) const;
  virtual uint32_t NextWord(uint32_t index, bool forward) const;
  virtual uint32_t PreviousLineBreak(uint32_t index, const NSRange& within) const;
  virtual uint32_t PreviousHyphenation(uint32_t index, const NSRange& within) const;
  // Absent blocks, tables and lists are sent as nil.
  virtual NSRange BlockRange(const fw::Ref<NSTextBlock>& block, uint32_t index) const;
  virtual NSRange TableRange(const fw::Ref<NSTextTable>& table, uint32_t index) const;
  virtual int64_t ListIndex(const fw::Ref<NSTextList>& list, uint32_t index) const;

  // Measuring and drawing in the current graphics context; the options are
  // the platform's string-drawing option bits.
  virtual NSSize Size() const;
  virtual NSRect BoundingRect(const NSSize& size, int64_t options) const;
  // Overloads: a subclass overriding one adds `using NSAttributedString::Draw;` to keep the others.
  virtual void Draw(const NSPoint& point) const;
  virtual void Draw(const NSRect& rect) const;
  virtual void Draw(const NSRect& rect, int64_t options) const;

  // Document export of a range: Nil when the writer answers nil. Absent
  // document attributes are sent as nil; `error` is replaced only by an
  // error the writer hands back.
  virtual fw::Ref<NSData> Data(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes,
                               fw::Ref<NSError>& error) const;
  virtual fw::Ref<NSFileWrapper> FileWrapper(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes,
                                             fw::Ref<NSError>& error) const;
  virtual fw::Ref<NSData> DocFormat(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes) const;
  virtual fw::Ref<NSData> RTF(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes) const;
  virtual fw::Ref<NSData> RTFD(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes) const;
  virtual fw::Ref<NSFileWrapper> RTFDFileWrapper(const NSRange& range,
                                                 const fw::Ref<NSDictionary>& documentAttributes) const;

protected:
  // The address of the exported variable of that name in "com.apple.Cocoa";
  // nil when it exports none. NilObjectException when that bundle is missing.
  static void* ResolveSymbol(const std::string& symbolName);
  // The attribute-name rule.
  static bool IsAttributeConstantName(std::string_view name);
  static std::string AttributeKey(std::string_view name);
};

} // namespace Cocoa
