// Every selector the attributed-string, text-value and text-view wrappers
// send, checked against GNUstep's classes with the platform shims installed:
// a typo fails here, and so does a selector the platform loses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appkit/AppKitWrappers.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/testing/PooledTest.h"

namespace Cocoa {
namespace {

// One row of the expectation table: a class, the side of it to ask, and the selectors it must
// answer. A class whose instance and class methods are both sent needs two rows, as
// NSAttributedString has.
struct ClassSelectors {
  // Looked up by name at run time, both to allocate an instance and to find the class object, and
  // printed with a failing selector.
  const char* className;
  // True when the selectors are sent to the class itself. The lookup then goes to the metaclass,
  // since asking the class would only find instance methods.
  bool classMethods;
  // Full selector names, colons included. "setWidth:type:forLayer:" and
  // "setWidth:type:forLayer:edge:" are two different selectors, and a dropped colon names yet
  // another one.
  std::vector<std::string> selectors;
};

// Kept by hand: nothing here derives the list from the wrappers, so a wrapper that starts sending
// a new selector needs an entry added, or the test will pass without checking it. The rows hold
// plain text, so building the table makes no runtime calls; names become selectors only inside the
// test. Inherited methods count as found, so a selector may be listed under a subclass even when a
// superclass implements it.
const ClassSelectors kSent[] = {
    {"NSAttributedString", false,
     {"initWithAttributedString:", "initWithString:", "initWithString:attributes:",
      "initWithData:options:documentAttributes:error:", "initWithDocFormat:documentAttributes:",
      "initWithHTML:documentAttributes:", "initWithHTML:options:documentAttributes:",
      "initWithHTML:baseURL:documentAttributes:", "initWithRTF:documentAttributes:",
      "initWithRTFD:documentAttributes:", "initWithRTFDFileWrapper:documentAttributes:",
      "initWithURL:documentAttributes:", "initWithURL:options:documentAttributes:error:",
      "initWithPath:documentAttributes:", "length", "string", "attribute:atIndex:effectiveRange:",
      "attributedSubstringFromRange:", "isEqualToAttributedString:", "attributesAtIndex:effectiveRange:",
      "attributesAtIndex:longestEffectiveRange:inRange:", "attribute:atIndex:longestEffectiveRange:inRange:",
      "fontAttributesInRange:", "rulerAttributesInRange:", "URLAtIndex:effectiveRange:", "containsAttachments",
      "doubleClickAtIndex:", "nextWordFromIndex:forward:", "lineBreakBeforeIndex:withinRange:",
      "lineBreakByHyphenatingBeforeIndex:withinRange:", "rangeOfTextBlock:atIndex:", "rangeOfTextTable:atIndex:",
      "itemNumberInTextList:atIndex:", "size", "boundingRectWithSize:options:", "drawAtPoint:", "drawInRect:",
      "drawWithRect:options:", "dataFromRange:documentAttributes:error:",
      "fileWrapperFromRange:documentAttributes:error:", "docFormatFromRange:documentAttributes:",
      "RTFFromRange:documentAttributes:", "RTFDFromRange:documentAttributes:",
      "RTFDFileWrapperFromRange:documentAttributes:"}},
    {"NSAttributedString", true, {"attributedStringWithAttachment:", "textTypes", "textUnfilteredTypes"}},
    {"NSMutableAttributedString", false,
     {"init", "addAttribute:value:range:", "appendAttributedString:", "beginEditing", "deleteCharactersInRange:",
      "endEditing", "fixAttributesInRange:", "insertAttributedString:atIndex:", "removeAttribute:range:",
      "replaceCharactersInRange:withAttributedString:", "replaceCharactersInRange:withString:",
      "setAttributedString:", "setAttributes:range:", "subscriptRange:", "superscriptRange:", "unscriptRange:",
      "mutableString"}},
    {"NSParagraphStyle", true, {"defaultParagraphStyle"}},
    {"NSMutableParagraphStyle", false, {"lineBreakMode", "setLineBreakMode:"}},
    {"NSTextAttachment", false,
     {"initWithFileWrapper:", "fileWrapper", "setFileWrapper:", "attachmentCell", "setAttachmentCell:"}},
    {"NSFileWrapper", false,
     {"initRegularFileWithContents:", "initDirectoryWithFileWrappers:", "initSymbolicLinkWithDestinationURL:",
      "initWithURL:options:error:", "addFileWrapper:", "addRegularFileWithContents:preferredFilename:",
      "fileWrappers", "keyForFileWrapper:", "matchesContentsOfURL:", "readFromURL:options:error:",
      "regularFileContents", "removeFileWrapper:", "serializedRepresentation", "symbolicLinkDestinationURL",
      "writeToURL:options:originalContentsURL:error:", "fileAttributes", "setFileAttributes:", "filename",
      "setFilename:", "isDirectory", "isRegularFile", "isSymbolicLink", "preferredFilename",
      "setPreferredFilename:"}},
    {"NSTextBlock", false,
     {"init", "setBorderColor:", "borderColorForEdge:", "setBorderColor:forEdge:",
      "boundsRectForContentRect:inRect:textContainer:characterRange:", "contentWidth", "setContentWidth:type:",
      "contentWidthValueType", "drawBackgroundWithFrame:inView:characterRange:layoutManager:",
      "rectForLayoutAtPoint:inRect:textContainer:characterRange:", "valueForDimension:",
      "setValue:type:forDimension:", "valueTypeForDimension:", "widthForLayer:edge:",
      "setWidth:type:forLayer:edge:", "setWidth:type:forLayer:", "widthValueTypeForLayer:edge:",
      "backgroundColor", "setBackgroundColor:", "verticalAlignment", "setVerticalAlignment:"}},
    {"NSTextTable", false,
     {"boundsRectForBlock:contentRect:inRect:textContainer:characterRange:",
      "rectForBlock:layoutAtPoint:inRect:textContainer:characterRange:",
      "drawBackgroundForBlock:withFrame:inView:characterRange:layoutManager:", "collapsesBorders",
      "setCollapsesBorders:", "hidesEmptyCells", "setHidesEmptyCells:", "layoutAlgorithm", "setLayoutAlgorithm:",
      "numberOfColumns", "setNumberOfColumns:"}},
    {"NSTextTableBlock", false,
     {"initWithTable:startingRow:rowSpan:startingColumn:columnSpan:", "columnSpan", "rowSpan", "startingColumn",
      "startingRow", "table"}},
    {"NSTextList", false,
     {"initWithMarkerFormat:options:", "markerForItemNumber:", "listOptions", "markerFormat", "startingItemNumber",
      "setStartingItemNumber:"}},
    {"NSTextView", false,
     {"alignCenter:", "alignLeft:", "alignRight:", "changeFont:", "checkSpelling:", "copy:", "copyFont:",
      "copyRuler:", "cut:", "delete:", "paste:", "pasteFont:", "pasteRuler:", "selectAll:", "showGuessPanel:",
      "subscript:", "superscript:", "toggleRuler:", "underline:", "unscript:", "sizeToFit", "readRTFDFromFile:",
      "writeRTFDToFile:atomically:", "replaceCharactersInRange:withRTF:", "replaceCharactersInRange:withRTFD:",
      "replaceCharactersInRange:withString:", "RTFFromRange:", "RTFDFromRange:", "scrollRangeToVisible:",
      "setFont:range:", "setTextColor:range:", "alignment", "setAlignment:", "backgroundColor",
      "setBackgroundColor:", "baseWritingDirection", "setBaseWritingDirection:", "drawsBackground",
      "setDrawsBackground:", "isEditable", "setEditable:", "isFieldEditor", "setFieldEditor:", "font", "setFont:",
      "isHorizontallyResizable", "setHorizontallyResizable:", "importsGraphics", "setImportsGraphics:", "maxSize",
      "setMaxSize:", "minSize", "setMinSize:", "isRichText", "setRichText:", "isRulerVisible", "isSelectable",
      "setSelectable:", "selectedRange", "setSelectedRange:", "string", "setString:", "textColor", "setTextColor:",
      "usesFontPanel", "setUsesFontPanel:", "isVerticallyResizable", "setVerticallyResizable:",
      "breakUndoCoalescing", "complete:", "startSpeaking:", "stopSpeaking:", "selectedRanges",
      "setSelectedRanges:", "selectionGranularity", "setSelectionGranularity:", "textContainer",
      "setTextContainer:", "textStorage", "typingAttributes", "setTypingAttributes:"}},
    {"NSTextStorage", false,
     {"addLayoutManager:", "removeLayoutManager:", "ensureAttributesAreFixedInRange:", "editedRange",
      "fixesAttributesLazily", "layoutManagers"}},
    {"NSLayoutManager", false,
     {"init", "addTextContainer:", "insertTextContainer:atIndex:", "removeTextContainerAtIndex:",
      "replaceTextStorage:", "showsControlCharacters", "setShowsControlCharacters:", "showsInvisibleCharacters",
      "setShowsInvisibleCharacters:", "textContainers", "textStorage"}},
    {"NSTextContainer", false,
     {"initWithContainerSize:", "containsPoint:", "isSimpleRectangularTextContainer",
      "lineFragmentRectForProposedRect:sweepDirection:movementDirection:remainingRect:", "replaceLayoutManager:",
      "containerSize", "setContainerSize:", "heightTracksTextView", "setHeightTracksTextView:", "layoutManager",
      "setLayoutManager:", "lineFragmentPadding", "setLineFragmentPadding:", "textView", "setTextView:",
      "widthTracksTextView", "setWidthTracksTextView:"}},
};

using TextSelectorTest = PooledTest;

// Walks the table and asks the Objective-C runtime whether each class has a method for each name.
// None of the listed selectors is sent, so the test needs no valid arguments, but it also says
// nothing about argument types, return types or behaviour.
TEST_F(TextSelectorTest, EverySentSelectorIsImplemented) {
  // Runs before the first allocation or class lookup, so that the rows are checked against the
  // classes as they stand after registration.
  RegisterAppKitWrappers();
  // Every row gets its own instance, allocated at the top and released at the bottom, including
  // the class-method rows that never look at it.
  for (const ClassSelectors& entry : kSent) {
    // The class clusters allocate a concrete subclass.
    id instance = NSObject::Allocate(entry.className);
    // The class of a class object is its metaclass, where class methods live, so "textTypes" is
    // looked for there. For instance methods the class comes from the allocated object and not
    // from the name, because the object of a cluster such as NSAttributedString may belong to a
    // subclass that holds the implementations.
    Class cls = entry.classMethods ? ObjectClass(AsId(NSClassFromString(entry.className))) : ObjectClass(instance);
    // The expectation does not stop the test, so one run reports every missing selector. An ASSERT
    // here would return at the first one and skip the release below.
    for (const std::string& selector : entry.selectors) {
      // Registering a name gives a selector whether or not any class implements it, so a misspelt
      // name passes that step and is caught only by the lookup in the class. That lookup searches
      // superclasses too, but it does not count messages an object would merely forward. The class
      // and selector names are printed because the failed condition alone shows neither.
      EXPECT_TRUE(class_respondsToSelector(cls, sel_registerName(selector.c_str())))
          << entry.className << " " << selector;
    }
    // Balances the allocation above. The instance was never initialised, as only its class was
    // needed; a test that wants to call the listed methods would have to run an initialiser first.
    Cocoa::Send<void>(instance, "release");
  }
}

} // namespace
} // namespace Cocoa
