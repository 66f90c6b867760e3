// The send layer's table of graph-walking selectors comes from the kit's own
// headers: every selector GNUstep's Foundation, AppKit and GNUstepBase
// declare whose name says it describes, compares, hashes, sorts, filters,
// arranges, codes by key, archives, serializes, adds to a collection,
// performs or takes attributes has a row, or is named below with the reason
// it walks no graph a caller hands it. Parsed at test time, so the test tracks the installed kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/ConversionGuard.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa {
namespace {

constexpr const char* kHeaders[] = {"/usr/include/GNUstep/Foundation", "/usr/include/GNUstep/AppKit",
                                    "/usr/include/GNUstep/GNUstepBase"};

// Words of the selectors that walk what they are handed, matched without
// regard to case.
constexpr std::string_view kGraphWords[] = {
    "description", "isEqual",     "compare",        "hash",           "sort",          "filter",
    "predicate",   "forKey",      "keyPath",        "archive",        "encode",        "serialize",
    "JSON",        "propertyList", "perform",       "countForObject", "indexOfObject", "containsObject",
    "removeObject", "commonWith", "intersect",      "union",          "minus",         "subset",
    "withArray",   "insertObject", "member:",       "addObject",      "arrange",       "RepresentedObject",
    "attributes",
};

// Selectors with those words that need no row. An entry ending in '*' names
// the selectors it begins, one beginning with '*' those it ends.
struct Exemption {
  const char* reason;
  std::vector<std::string_view> selectors;
};

const std::vector<Exemption>& Exemptions() {
  static const std::vector<Exemption> exemptions = {
      {"reads bytes of a stream, a coder, an archive or a binary property list, which no scan bounds yet (the "
       "README names the readers that are bounded)",
       {"JSONObjectWithStream:options:error:", "propertyListWithStream:options:format:error:", "decode*", "_decode*",
        "deserialize*", "unarchiveObjectWith*", "resetUnarchiverWithData:atIndex:", "initWithSerializedRepresentation:",
        "initWithBase64Encoded*"}},
      {"encodes or serializes plain values (numbers, bytes, structures, a class's name), no object",
       {"encodeBool:forKey:", "encodeBytes:length:", "encodeBytes:length:forKey:", "encodeClassName:intoClassName:",
        "encodeDouble:forKey:", "encodeFloat:forKey:", "encodeInt32:forKey:", "encodeInt64:forKey:",
        "encodeInt:forKey:", "encodeInteger:forKey:", "encodePoint:", "encodePoint:forKey:", "encodeRect:",
        "encodeRect:forKey:", "encodeSize:", "encodeSize:forKey:", "encodeDataObject:", "encodePortObject:",
        "serializeAlignedBytesLength:", "serializeInt*", "serializeTypeTag*", "serializeHeaderAt:version:classes:objects:pointers:",
        "serializeDataAt:ofObjCType:context:", "serializeObjectAt:ofObjCType:intoData:", "serializedRepresentation",
        "base64Encoded*", "encodeBase64*", "uuencodeInto:name:mode:"}},
      {"an archiver's or unarchiver's own state, class names or a delegate's callback, sent by the kit",
       {"archiver*", "unarchiver*", "classForArchiver", "classForKeyedArchiver", "classForKeyedUnarchiver",
        "classNameDecodedForArchiveClassName:", "classNameEncodedForTrueClassName:", "replacementObjectForArchiver:",
        "replacementObjectForKeyedArchiver:", "resetArchiver"}},
      {"answers a text of the receiver's own, or sets one: nothing handed is described",
       {"classDescription", "classDescriptionForClass:", "invalidateClassDescriptionCache",
        "registerClassDescription:forClass:", "descriptionWithCalendarFormat*", "localizedDescription",
        "localizedAdditionalDescription", "sessionDescription", "setSessionDescription:", "taskDescription",
        "setTaskDescription:", "percentEncoded*", "setPercentEncoded*", "minusSign", "setMinusSign:", "keyPath",
        "handleFailureIn*", "getObjectValue:forString:errorDescription:", "isPartialStringValid*", "descriptionData",
        "initWithDescriptionData:", "selectionWithDescriptionData:", "descriptionFromType:", "typeFromDescription:",
        "deviceDescription", "typeDescription", "localizedDescriptionForType:",
        "getFileSystemInfoForPath:isRemovable:isWritable:isUnmountable:description:type:",
        "control:didFailToFormatString:errorDescription:", "control:didFailToValidatePartialString:errorDescription:"}},
      {"compares texts, numbers, dates, data, hosts, time zones, index sets, intervals or option bits: no collection",
       {"compare:options:", "compare:options:range:", "compare:options:range:locale:",
        "caseInsensitiveCompare:", "localizedCompare:", "localizedCaseInsensitiveCompare:", "isEqualToData:",
        "isEqualToDate:", "isEqualToDateInterval:", "isEqualToHost:", "isEqualToIndexSet:", "isEqualToNumber:",
        "isEqualToString:", "isEqualToTimeZone:", "intersectionWithDateInterval:", "intersectsDateInterval:",
        "intersectsIndexesInRange:", "characterIsMember:", "longCharacterIsMember:",
        "formIntersectionWithCharacterSet:", "formUnionWithCharacterSet:", "panel:compareFilename:with:caseSensitive:",
        "intersectsOptions:"}},
      {"a collection's hash is its count: GNUstep descends into no member", {"hash"}},
      {"makes a hash table or names a table's functions: what is added to one, or compared, is looked at by the "
       "add's or the comparison's row",
       {"hashFunction", "setHashFunction:", "isEqualFunction", "setIsEqualFunction:", "descriptionFunction",
        "setDescriptionFunction:", "hashTable*", "weakObjectsHashTable", "autoreleaseCountForObject:"}},
      {"'has' before a word beginning with 'h' (has horizontal, has hidden), or a ruler's hash marks: no hash",
       {"hasHorizontalRuler", "hasHorizontalScroller", "setHasHorizontalRuler:", "setHasHorizontalScroller:",
        "isHiddenOrHasHiddenAncestor", "contentSizeForFrameSize:hasHorizontalScroller:hasVerticalScroller:borderType:",
        "frameSizeForContentSize:hasHorizontalScroller:hasVerticalScroller:borderType:",
        "drawHashMarksAndLabelsInRect:", "invalidateHashMarks"}},
      {"an action of the receiver's own (a click, a key, a close, a drag, a segue): no selector is performed on what "
       "a caller hands",
       {"accessibilityPerform*", "perform", "performAction:", "performActionFor*", "performActionWithHighlighting*",
        "performClick*", "performClose:", "performDragOperation:", "performFileOperation:source:destination:files:tag:",
        "performFindPanelAction:", "performKeyEquivalent:", "performMiniaturize:", "performMnemonic:",
        "performSegueWithIdentifier:sender:", "shouldPerformSegueWithIdentifier:sender:",
        "segueWithIdentifier:source:destination:performHandler:", "performZoom:", "makeWindowsPerform:inOrder:",
        "arrangeInFront:"}},
      {"keeps or answers an object, a flag or the objects arranged, comparing none: a sort or a filter happens in "
       "the sends that have rows",
       {"initWithRepresentedObject:", "treeNodeWithRepresentedObject:", "representedObject", "setRepresentedObject:",
        "newItemForRepresentedObject:", "arrangedObjects", "setArrangedObjects:", "automaticallyRearrangesObjects",
        "setAutomaticallyRearrangesObjects:", "filterPredicate", "fetchPredicate", "setFetchPredicate:",
        "clearsFilterPredicateOnInsertion", "setClearsFilterPredicateOnInsertion:"}},
      {"names the key paths a controller or editor keeps: texts",
       {"childrenKeyPath", "childrenKeyPathForNode:", "setChildrenKeyPath:", "countKeyPath", "countKeyPathForNode:",
        "setCountKeyPath:", "leafKeyPath", "leafKeyPathForNode:", "setLeafKeyPath:", "criteriaKeyPath",
        "setCriteriaKeyPath:", "displayValuesKeyPath", "setDisplayValuesKeyPath:", "rowTypeKeyPath",
        "setRowTypeKeyPath:", "subrowsKeyPath", "setSubrowsKeyPath:", "keyPathsForValuesAffectingPreview"}},
      {"filters file or pasteboard types, or reads a pasteboard's own data: texts and bytes",
       {"*UnfilteredFileTypes", "*UnfilteredPasteboardTypes", "*UnfilteredTypes", "pasteboardByFiltering*",
        "typesFilterableTo:", "propertyListForType:", "pasteboardPropertyListForType:",
        "initWithPasteboardPropertyList:ofType:"}},
      {"a MIME or XML document's own parts, subsets and encodings, or a glyph's: texts and bytes",
       {"encodeDocument:", "encodePart:to:", "binarySerializer", "smtp7bitSerializer", "glyphIsEncoded:",
        "externalSubset:externalID:systemID:", "internalSubset:externalID:systemID:", "hasExternalSubset",
        "hasInternalSubset"}},
      {"by index or identity: compares nothing",
       {"indexOfObjectIdenticalTo:", "indexOfObjectIdenticalTo:inRange:", "removeObjectIdenticalTo:",
        "removeObjectAtArrangedObjectIndex*", "removeObjectsAtArrangedObjectIndex*",
        "removeObjectIdenticalTo:inRange:", "removeObjectAtIndex:", "removeObjectsAtIndexes:",
        "removeObjectsFromIndices:numIndices:", "removeObjectsInRange:", "arrayWithArray:",
        "cancelPerformSelectorsWithTarget:", "cancelPreviousPerformRequestsWithTarget:"}},
      {"compares, sorts or tests only by the caller's block or function",
       {"indexOfObject:inSortedRange:options:usingComparator:", "indexOfObjectAtIndexes:options:passingTest:",
        "indexOfObjectPassingTest:", "indexOfObjectWithOptions:passingTest:", "keysSortedByValueUsingComparator:",
        "keysSortedByValueWithOptions:usingComparator:", "sortRange:options:usingComparator:", "sortUsingComparator:",
        "sortUsingFunction:context:", "sortWithOptions:usingComparator:", "sortedArrayUsingComparator:",
        "sortedArrayUsingFunction:context:", "sortedArrayUsingFunction:context:hint:",
        "sortedArrayWithOptions:usingComparator:", "sortedArrayHint", "predicateWithBlock:",
        "sortSubviewsUsingFunction:context:",
        "performActivityWithOptions:reason:usingBlock:", "performAsCurrentWithPendingUnitCount:usingBlock:",
        "performExpiringActivityWithReason:usingBlock:",
        "URLSession:task:willPerformHTTPRedirection:newRequest:completionHandler:"}},
      {"builds or reads a predicate or sort descriptor: the sort or filter that uses it is looked at",
       {"andPredicateWithSubpredicates:", "orPredicateWithSubpredicates:", "notPredicateWithSubpredicate:",
        "initWithType:subpredicates:", "subpredicates", "compoundPredicateType", "comparisonPredicateModifier",
        "predicateOperatorType", "predicate", "setPredicate:", "predicateWithFormat:", "predicateWithFormat:argumentArray:",
        "predicateWithFormat:arguments:", "predicateWithLeftExpression:rightExpression:customSelector:",
        "predicateWithLeftExpression:rightExpression:modifier:type:options:", "predicateWithSubstitutionVariables:",
        "predicateWithValue:", "expressionForKeyPath:", "sortDescriptorWithKey:ascending:",
        "sortDescriptorWithKey:ascending:comparator:", "sortDescriptorWithKey:ascending:selector:",
        "reversedSortDescriptor", "sortDescriptors", "predicateWithSubpredicates:",
        "displayableSubpredicatesOfPredicate:", "predicateForRow:", "reloadPredicate", "matchForPredicate:",
        "ruleEditor:predicatePartsForCriterion:withDisplayValue:inRow:",
        "templatesWithAttributeKeyPaths:inEntityDescription:", "sortDescriptorPrototype", "setSortDescriptorPrototype:",
        "outlineView:sortDescriptorsDidChange:", "tableView:sortDescriptorsDidChange:",
        "drawSortIndicatorWithFrame:inView:ascending:priority:", "sortIndicatorRectForBounds:"}},
      {"reads or stores a value by a text key, which is all that is compared",
       {"arrayForKey:", "boolForKey:", "dataForKey:", "dictionaryForKey:", "doubleForKey:", "floatForKey:",
        "integerForKey:", "longLongForKey:", "stringArrayForKey:", "stringForKey:",
        "setBool:forKey:", "setData:forKey:", "setDouble:forKey:", "setFloat:forKey:",
        "setInteger:forKey:", "setLongLong:forKey:", "setString:forKey:", "containsValueForKey:",
        "propertyForKey:", "propertyForKey:inRequest:", "propertyForKeyIfAvailable:", "setProperty:forKey:",
        "setProperty:forKey:inRequest:", "writeProperty:forKey:", "setUserInfoObject:forKey:",
        "getResourceValue:forKey:error:", "localizedStringForKey:value:table:", "displayNameForKey:value:",
        "dictionaryWithObject:forKey:", "unableToSetNilForKey:", "*ForKey:inTable:", "setColor:forKey:",
        "contextHelpForKey:", "parameterForKey:", "setParameter:forKey:"}},
      {"observes or announces a change of the receiver's key: no value is compared or described",
       {"addObserver:forKeyPath:options:context:", "addObserver:toObjectsAtIndexes:forKeyPath:options:context:",
        "removeObserver:forKeyPath:", "removeObserver:fromObjectsAtIndexes:forKeyPath:",
        "observeValueForKeyPath:ofObject:change:context:", "automaticallyNotifiesObserversForKey:",
        "keyPathsForValuesAffectingValueForKey:", "willChangeValueForKey:", "didChangeValueForKey:",
        "willChangeValueForKey:withSetMutation:usingObjects:", "didChangeValueForKey:withSetMutation:usingObjects:",
        "willChange:valuesAtIndexes:forKey:", "didChange:valuesAtIndexes:forKey:",
        "bind:toObject:withKeyPath:options:"}},
      {"answers attributes of the receiver's own, of a file, a voice or a layout, or sets a flag or fixes a range of "
       "its own: takes no attributes",
       {"_nonAutoreleasedTypingAttributes", "allowsEditingTextAttributes", "setAllowsEditingTextAttributes:",
        "attributes", "attributesAtIndex:effectiveRange:", "attributesAtIndex:longestEffectiveRange:inRange:",
        "attributesForVoice:", "attributesOfFileSystemForPath:error:", "attributesOfItemAtPath:error:",
        "defaultTypingAttributes", "directoryAttributes", "ensureAttributesAreFixedInRange:", "fileAttributes",
        "fileAttributesAtPath:traverseLink:", "fileSystemAttributesAtPath:", "fixAttributesInRange:",
        "fixesAttributesLazily", "fontAttributes", "fontAttributesInRange:", "groupingAttributes",
        "invalidateAttributesInRange:", "layoutAttributes*", "linkTextAttributes", "markedTextAttributes",
        "observedPresentedItemUbiquityAttributes", "rulerAttributesInRange:", "selectedTextAttributes",
        "temporaryAttributesAtCharacterIndex:*", "textAttributesFor*", "typingAttributes",
        "validAttributesForMarkedText", "valueListAttributes", "fileAttributesToWriteTo*"}},
      {"hands back a document's attributes through a pointer the reader fills",
       {"initWithData:options:documentAttributes:error:", "initWithDocFormat:documentAttributes:", "initWithHTML:*",
        "initWithPath:documentAttributes:", "initWithRTF:documentAttributes:", "initWithRTFD:documentAttributes:",
        "initWithRTFDFileWrapper:documentAttributes:", "initWithURL:documentAttributes:",
        "initWithURL:options:documentAttributes:error:", "readFromData:options:documentAttributes:*",
        "readFromURL:options:documentAttributes:*"}},
      {"reads attributes by key as plain values (a document's or a file's texts, numbers, sizes and dates, a "
       "graphics context's, a font's, the font panel's selection, the look of a text view's selection and "
       "links), compared with no other text's: a graph raises or is left unread (tried)",
       {"RTFFromRange:documentAttributes:", "RTFDFromRange:documentAttributes:",
        "RTFDFileWrapperFromRange:documentAttributes:", "dataFromRange:documentAttributes:error:",
        "docFormatFromRange:documentAttributes:", "fileWrapperFromRange:documentAttributes:error:",
        "createDirectoryAtPath:attributes:", "createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
        "createDirectoryAtURL:withIntermediateDirectories:attributes:error:", "createFileAtPath:contents:attributes:",
        "changeFileAttributes:atPath:", "setFileAttributes:", "graphicsContextWithAttributes:",
        "fontDescriptorByAddingAttributes:", "fontDescriptorWithFontAttributes:", "initWithFontAttributes:",
        "convertAttributes:", "setSelectedAttributes:isMultiple:", "setSelectedTextAttributes:",
        "setLinkTextAttributes:"}},
      {"XML attributes or metadata attribute names: nodes and texts, whose text is read (a graph raises)",
       {"setAttributes:", "setAttributesAsDictionary:", "setAttributesWithDictionary:",
        "elementWithName:children:attributes:", "startElement:attributes:",
        "startElement:prefix:href:attributes:namespaces:", "valuesForAttributes:", "setGroupingAttributes:",
        "setValueListAttributes:"}},
      {"a delegate's or presenter's callback, an action of the receiver's own, or a graphics library's attribute "
       "list: sent by the kit, or no dictionary",
       {"textView:shouldChangeTypingAttributes:toAttributes:", "textViewDidChangeTypingAttributes:",
        "parser:didStartElement:namespaceURI:qualifiedName:attributes:", "itemAtURL:didChangeUbiquityAttributes:",
        "presentedItemDidChangeUbiquityAttributes:", "changeAttributes:", "setUpFieldEditorAttributes:",
        "copyAttributesFromContext:withMask:", "initWithAttributes:"}},
      {"lists files: the keys are texts",
       {"contentsOfDirectoryAtURL:includingPropertiesForKeys:options:error:",
        "enumeratorAtURL:includingPropertiesForKeys:options:errorHandler:",
        "completePathIntoString:caseSensitive:matchesIntoArray:filterTypes:"}},
  };
  return exemptions;
}

// The reason the selector needs no row; none when it is not exempt.
const char* ExemptionOf(std::string_view selector) {
  for (const Exemption& exemption : Exemptions())
    for (std::string_view named : exemption.selectors) {
      const bool prefix = named.ends_with('*'), suffix = named.starts_with('*');
      const bool matches = prefix   ? selector.starts_with(named.substr(0, named.size() - 1))
                           : suffix ? selector.ends_with(named.substr(1))
                                    : selector == named;
      if (matches) return exemption.reason;
    }
  return nullptr;
}

std::string WithoutComments(const std::string& text) {
  std::string kept;
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "/*") == 0) {
      const size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
      kept += ' ';
    } else if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
      if (at == std::string::npos) at = text.size();
    } else {
      kept += text[at++];
    }
  }
  return kept;
}

// The selector of a method declaration ("- (void) setValue: (id)v forKey: (NSString*)k"):
// its parenthesised types gone, the words before the colons, or the one word.
std::string SelectorOf(std::string declaration) {
  for (size_t open; (open = declaration.find('(')) != std::string::npos;) {
    size_t close = open, depth = 0;
    for (; close < declaration.size(); ++close) {
      if (declaration[close] == '(') ++depth;
      if (declaration[close] == ')' && --depth == 0) break;
    }
    declaration.replace(open, close - open + 1, " ");
  }
  std::string selector;
  static const std::regex keyword(R"((\w+)\s*:)");
  for (auto it = std::sregex_iterator(declaration.begin(), declaration.end(), keyword); it != std::sregex_iterator(); ++it)
    selector += (*it)[1].str() + ":";
  if (!selector.empty()) return selector;
  std::smatch word;
  std::regex_search(declaration, word, std::regex(R"(\w+)"));
  return word.str();
}

// Every selector the kit's Foundation headers declare: each declaration
// begins a line with '-' or '+' and ends at ';' or '{'.
std::set<std::string> DeclaredSelectors() {
  std::set<std::string> selectors;
  for (const char* headers : kHeaders)
  for (const auto& entry : std::filesystem::directory_iterator(headers)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream file(entry.path());
    const std::string text = WithoutComments(std::string(std::istreambuf_iterator<char>(file), {}));
    for (size_t line = 0; line < text.size(); line = text.find('\n', line) + 1) {
      const size_t first = text.find_first_not_of(" \t", line);
      if (first == std::string::npos || (text[first] != '-' && text[first] != '+')) {
        if (text.find('\n', line) == std::string::npos) break;
        continue;
      }
      const size_t end = text.find_first_of(";{", first);
      if (end == std::string::npos) break;
      const std::string selector = SelectorOf(text.substr(first + 1, end - first - 1));
      if (!selector.empty() && (std::isalpha(static_cast<unsigned char>(selector[0])) || selector[0] == '_'))
        selectors.insert(selector);
      if (text.find('\n', line) == std::string::npos) break;
    }
  }
  return selectors;
}

bool HasGraphWord(const std::string& selector) {
  const auto lower = [](std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    return folded;
  };
  const std::string folded = lower(selector);
  return std::any_of(std::begin(kGraphWords), std::end(kGraphWords),
                     [&](std::string_view word) { return folded.find(lower(word)) != std::string::npos; });
}

TEST(GuardedSelectorsTest, EverySelectorOfTheKitThatWalksAGraphHasARowOrAReason) {
  for (const char* headers : kHeaders) ASSERT_TRUE(std::filesystem::is_directory(headers)) << headers;
  const std::set<std::string> declared = DeclaredSelectors();
  // The parse sees the kit's declarations (a few thousand), among them
  // those the table was first made from.
  ASSERT_GT(declared.size(), 2000u);
  for (const char* known : {"setValue:forKey:", "filteredSetUsingPredicate:", "performSelector:target:argument:order:modes:",
                            "archivedDataWithRootObject:", "description", "indexOfItemWithRepresentedObject:",
                            "rearrangeObjects", "unionHashTable:"})
    EXPECT_TRUE(declared.count(known)) << known;
  size_t walking = 0;
  for (const std::string& selector : declared) {
    if (!HasGraphWord(selector)) continue;
    ++walking;
    const bool guarded = detail::IsGuarded(sel_registerName(selector.c_str()));
    const char* reason = ExemptionOf(selector);
    EXPECT_TRUE(guarded || reason) << selector << " walks what it is handed: it needs a row, or a reason it does not";
    EXPECT_FALSE(guarded && reason) << selector << " has a row and a reason it needs none: " << reason;
  }
  EXPECT_GT(walking, 300u);
}

} // namespace
} // namespace Cocoa
