// The send layer's table of graph-walking selectors comes from the kit's own
// headers: every selector GNUstep's Foundation, AppKit and GNUstepBase
// declare whose name says it describes, compares, hashes, sorts, filters,
// arranges, codes by key, archives, serializes, adds to a collection,
// performs, or takes attributes, an owner, an object value to show or a
// tool tip, or that takes a collection or a dictionary, has a row, or is
// named below with the reason it walks no graph a caller hands it; every
// argument they type as a text or as data is looked at as one, and so is
// every argument a method this process adds types so in its own encoding;
// every variadic method they declare is one whose further arguments the
// send layer knows. Parsed at test time, so the test tracks the installed
// kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/ConversionGuard.h"
#include "bridge/DeclaredArguments.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/declarations/KitDeclarations.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

// Words of the selectors that walk what they are handed, matched without
// regard to case.
constexpr std::string_view kGraphWords[] = {
    "description", "isEqual",     "compare",        "hash",           "sort",          "filter",
    "predicate",   "forKey",      "keyPath",        "archive",        "encode",        "serialize",
    "JSON",        "propertyList", "perform",       "countForObject", "indexOfObject", "containsObject",
    "removeObject", "commonWith", "intersect",      "union",          "minus",         "subset",
    "withArray",   "insertObject", "member:",       "addObject",      "arrange",       "RepresentedObject",
    "attributes",  "owner:",      "ObjectValue",    "toolTip",
};

// Selectors with those words that need no row. An entry ending in '*' names
// the selectors it begins, one beginning with '*' those it ends.
struct Exemption {
  // The reason belongs to the whole group of selectors beside it, so a selector goes in a group
  // only when that sentence is true of it. ExemptionOf hands back this very pointer, and the test
  // uses a non-null pointer to mean "exempt" and prints the text when a row and a reason collide.
  // It is therefore never left null, and it points at a string literal, which lives as long as the
  // process.
  const char* reason;
  // The views point at string literals and own nothing; text built at run time would leave them
  // dangling. A name is the full selector with its colons, compared with regard to case. A star
  // counts only as the first or last character: in the middle it is compared as a plain character
  // and matches no selector.
  std::vector<std::string_view> selectors;
};

// The list is searched from the selectors the headers declare, so a name here that the installed
// kit does not declare fails nothing. A name that covers a selector with a row does fail, which is
// why the patterns are kept narrow: "encodeBase64*" and "serializeInt*" leave other encoding and
// serializing selectors to be judged on their own, and a bare "perform" covers that one selector
// and not "performSelector:target:argument:order:modes:".
const std::vector<Exemption>& Exemptions() {
  // Built on the first call and kept for the process. ExemptionOf comes here for each selector
  // that is examined, so without the static every one of those lookups would build all the vectors
  // again, and the reference returned below would refer to a local that is gone.
  static const std::vector<Exemption> exemptions = {
      {"reads bytes of a stream, a coder, an archive or a binary property list, which no scan bounds yet (the "
       "README names the readers that are bounded)",
       {"JSONObjectWithStream:options:error:", "propertyListWithStream:options:format:error:", "decode*", "_decode*",
        "deserialize*", "unarchiveObjectWith*", "resetUnarchiverWithData:atIndex:", "initWithSerializedRepresentation:",
        "initWithBase64Encoded*"}},
      {"encodes or serializes plain values (numbers, bytes, structures, a class's name), no object; a key that is "
       "no text is refused, as every argument the kit takes as a text",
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
        "handleFailureIn*", "getObjectValue:forString:errorDescription:", "getObjectValue:forString:range:error:",
        "isPartialStringValid*", "descriptionData",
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
        "clearsFilterPredicateOnInsertion", "setClearsFilterPredicateOnInsertion:", "objectValue", "objectValues",
        "objectValueOfSelectedItem", "itemObjectValueAtIndex:", "nonretainedObjectValue", "hasValidObjectValue"}},
      {"compares it with the items a combo box keeps, each looked at as it was added: a comparison with an object "
       "that ends, ends",
       {"indexOfItemWithObjectValue:", "removeItemWithObjectValue:", "selectItemWithObjectValue:"}},
      {"a tool tip's text (taken only as a text), its colours and font, a flag, or the removal of tips by tag",
       {"toolTip", "setToolTip:", "setToolTip:forCell:", "setToolTip:forSegment:", "toolTipForCell:",
        "toolTipForSegment:", "headerToolTip", "setHeaderToolTip:", "allowsToolTipsWhenApplicationIsInactive",
        "setAllowsToolTipsWhenApplicationIsInactive:", "removeToolTip:", "removeAllToolTips", "toolTipColor",
        "toolTipTextColor", "toolTipsFontOfSize:"}},
      {"keeps an owner to send events to, or to connect a nib's outlets to (a tracking rectangle's, a nib's, a window "
       "controller's, a dock tile's): describes none (a tracking rectangle's and a dock tile's tried)",
       {"addTrackingRect:owner:userData:assumeInside:", "initWithWindowNibName:owner:", "initWithWindowNibPath:owner:",
        "instantiateNibWithOwner:topLevelObjects:", "instantiateWithOwner:topLevelObjects:", "loadNibNamed:owner:",
        "setOwner:"}},
      {"a formatter's text of a value: it reads the value as what it formats (a number, a date, a count of bytes), "
       "describing none (tried)",
       {"stringForObjectValue:", "editingStringForObjectValue:"}},
      {"names the key paths a controller or editor keeps: texts",
       {"childrenKeyPath", "childrenKeyPathForNode:", "setChildrenKeyPath:", "countKeyPath", "countKeyPathForNode:",
        "setCountKeyPath:", "leafKeyPath", "leafKeyPathForNode:", "setLeafKeyPath:", "criteriaKeyPath",
        "setCriteriaKeyPath:", "displayValuesKeyPath", "setDisplayValuesKeyPath:", "rowTypeKeyPath",
        "setRowTypeKeyPath:", "subrowsKeyPath", "setSubrowsKeyPath:", "keyPathsForValuesAffectingPreview"}},
      {"names the types a class reads or a filter makes, or filters data, a file or a pasteboard into a new one: "
       "texts, and bytes kept as they are",
       {"*UnfilteredFileTypes", "*UnfilteredPasteboardTypes", "*UnfilteredTypes", "pasteboardByFiltering*",
        "typesFilterableTo:"}},
      {"reads a pasteboard's or an item's data as a list, or an item's list for a pasteboard through that read: "
       "the pasteboard's shims hand GNUstep's readers only data nested within 512 levels whose counts lie within it",
       {"propertyListForType:", "pasteboardPropertyListForType:"}},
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
      {"keeps what it is handed (a property; the items, symbols, options or information it holds), copies it, or "
       "reads it by index or by the keys it knows, comparing and describing none of its members: a later look at "
       "what it keeps is a send with a row of its own",
       {"activateConstraints:", "addFontDescriptors:toCollection:", "addRepresentations:",
        "addSelectionIndexPaths:", "addSpeechDictionary:", "arrayByAddingObjectsFromArray:",
        "constraintsWithVisualFormat:options:metrics:views:", "deactivateConstraints:",
        "endDocumentPages:documentFonts:", "enqueueNotification:postingStyle:coalesceMask:forModes:",
        "errorWithDomain:code:userInfo:", "exceptionWithName:reason:userInfo:", "expressionForFunction:arguments:",
        "expressionValueWithObject:context:", "initLinkedToSourceSelection:managedBy:supportingTypes:",
        "initWithCompoundTypes:", "initWithContextInfo:", "initWithDefaults:initialValues:",
        "initWithDomain:code:userInfo:", "initWithDominantScript:languageMap:", "initWithFontDescriptors:options:",
        "initWithLeftExpressions:rightExpressionAttributeType:modifier:operators:options:",
        "initWithLeftExpressions:rightExpressions:modifier:operators:options:", "initWithName:reason:userInfo:",
        "initWithOrderedSet:", "initWithOrderedSet:copyItems:", "initWithOrderedSet:range:copyItems:",
        "initWithParent:userInfo:", "initWithPrimaryString:alternativeStrings:", "initWithRect:options:owner:userInfo:",
        "initWithResponse:data:userInfo:storagePolicy:", "initWithSendPort:receivePort:components:",
        "initWithTagSchemes:options:", "initWithTextAlignment:location:options:",
        "initWithURL:statusCode:HTTPVersion:headerFields:", "initWithViewAnimations:", "moveNodes:toIndexPath:",
        "notificationWithName:object:userInfo:", "orderedSetWithSet:copyItems:",
        "orthographyWithDominantScript:languageMap:", "parseMethod:params:", "parseResponse:params:",
        "removeSelectionIndexPaths:", "replaceObjectsAtIndexes:withObjects:",
        "replaceObjectsInRange:withObjectsFromArray:", "replaceObjectsInRange:withObjectsFromArray:range:",
        "sendBeforeDate:components:from:reserved:", "sendBeforeDate:msgid:components:from:reserved:",
        "setAllHTTPHeaderFields:", "setAllowedFileTypes:", "setAllowedInputSourceLocales:", "setAllowedTypes:",
        "setArray:", "setAttachments:", "setBackgroundColors:", "setChannelMapping:", "setCommands:",
        "setConfigurationFromDictionary:", "setCriteria:andDisplayValues:forRowAtIndex:",
        "setCustomPlacementConstraints:", "setDataProvider:forTypes:", "setEraSymbols:", "setExclusionDescriptors:",
        "setFormattingDictionary:", "setHTTPAdditionalHeaders:", "setInitialValues:", "setInputItems:",
        "setLongEraSymbols:", "setMonthSymbols:", "setPathComponentCells:", "setPreferredFontNames:",
        "setQuarterSymbols:", "setQueryItems:", "setRowTemplates:", "setRunLoopModes:", "setSearchItemURLs:",
        "setScheduledNotifications:", "setSearchList:", "setSearchScopes:", "setSelectionIndexPaths:", "setSet:",
        "setShortMonthSymbols:", "setShortQuarterSymbols:", "setShortStandaloneMonthSymbols:",
        "setShortStandaloneQuarterSymbols:", "setShortStandaloneWeekdaySymbols:", "setShortWeekdaySymbols:",
        "setSplitViewItems:", "setStandaloneMonthSymbols:", "setStandaloneQuarterSymbols:",
        "setStandaloneWeekdaySymbols:", "setSubitems:", "setTabViewItems:", "setTextBlocks:", "setTextLists:",
        "setUserInfo:", "setVeryShortMonthSymbols:", "setVeryShortStandaloneMonthSymbols:",
        "setVeryShortStandaloneWeekdaySymbols:", "setVeryShortWeekdaySymbols:", "setViewAnimations:",
        "setWeekdaySymbols:", "sslSetOptions:", "takeStoredValuesFromDictionary:", "takeValuesFromDictionary:"}},
      {"reads each member or value it is handed as what it must be (a text, number, value, view, cell, colour, "
       "image, event, descriptor, cookie, XML node, port or file), compared only with texts and values of its own: "
       "one of another kind raises, or is passed over",
       {"CGImageForProposedRect:context:hints:", "DPSshfill:", "TIFFRepresentationOfImageRepsInArray:",
        "TIFFRepresentationOfImageRepsInArray:usingCompression:factor:", "addColumnWithCells:", "addColumnWithViews:",
        "addHeader:value:parameters:", "addItemsWithTitles:", "addOperations:waitUntilFinished:", "addRowWithCells:",
        "addRowWithViews:", "beginForDirectory:file:types:modelessDelegate:didEndSelector:contextInfo:",
        "beginOpenPanel:forTypes:completionHandler:",
        "beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
        "bestMatchFromAppearancesWithNames:", "bestRepresentationForDevice:",
        "bestRepresentationForRect:context:hints:", "checkTextInRange:types:options:",
        "colorUsingColorSpaceName:device:", "completeRequestReturningItems:completionHandler:",
        "compressWithPrioritizedCompressionOptions:",
        "configurePersistentStoreCoordinatorForURL:ofType:modelConfiguration:storeOptions:error:",
        "contentSizeOf:excluding:", "cookieWithProperties:", "cookiesWithResponseHeaderFields:forURL:",
        "coordinateAccessWithIntents:queue:byAccessor:", "dataFromTXTRecordDictionary:",
        "dateWithNaturalLanguageString:locale:", "dateWithString:calendarFormat:locale:",
        "decimalNumberWithString:locale:", "dragImageForRows:event:dragImageOffset:",
        "dragImageForRowsWithIndexes:tableColumns:event:offset:",
        "dragPromisedFilesOfTypes:fromRect:source:slideBack:event:",
        "drawInRect:fromRect:operation:fraction:respectFlipped:hints:", "fileURLWithPathComponents:",
        "fontCollectionWithDescriptors:", "gridViewWithViews:", "handleKeyboardEvents:client:",
        "headerWithName:value:parameters:", "iconForFiles:", "initDirectoryWithFileWrappers:", "initWithColors:",
        "initWithColors:atLocations:colorSpace:", "initWithCompressionOptions:", "initWithFormat:locale:",
        "initWithFormat:locale:arguments:", "initWithName:value:parameters:",
        "initWithOptions:direction:transport:push:pull:", "initWithProperties:",
        "initWithString:calendarFormat:locale:", "initWithString:locale:", "insertChildren:atIndex:",
        "insertColumn:withCells:", "insertColumnAtIndex:withViews:", "insertRow:withCells:",
        "insertRowAtIndex:withViews:", "instantiateNibWithExternalNameTable:",
        "instantiateNibWithExternalNameTable:withZone:", "interpretKeyEvents:",
        "loadItemForTypeIdentifier:options:completionHandler:", "loadNibFile:externalNameTable:withZone:",
        "loadPreviewImageWithOptions:completionHandler:", "localeIdentifierFromComponents:",
        "makeHeader:value:parameters:", "matchingDescriptorsForFamily:options:", "matchingDescriptorsWithOptions:",
        "matchingFontDescriptorWithMandatoryKeys:", "matchingFontDescriptorsWithMandatoryKeys:",
        "minimumSizeWithPrioritizedCompressionOptions:", "objectByApplyingXSLT:arguments:error:",
        "objectByApplyingXSLTAtURL:arguments:error:", "objectByApplyingXSLTString:arguments:error:",
        "objectsForXQuery:constants:error:",
        "openURLs:withAppBundleIdentifier:options:additionalEventParamDescriptor:launchIdentifiers:",
        "orderFrontStandardAboutPanelWithOptions:", "orderFrontStandardInfoPanelWithOptions:", "pathWithComponents:",
        "pathsMatchingExtensions:", "preferredLocalizationsFromArray:",
        "preferredLocalizationsFromArray:forPreferences:",
        "preferredPasteboardTypeFromArray:restrictedToTypesFromArray:",
        "prepareForReadingItemsAtURLs:options:writingItemsAtURLs:options:error:byAccessor:",
        "printDocumentWithSettings:showPrintPanel:delegate:didPrintSelector:contextInfo:",
        "printOperationWithSettings:error:",
        "registerUnitWithName:abbreviation:unitToPointsConversionFactor:stepUpCycle:stepDownCycle:",
        "representationOfImageRepsInArray:usingType:properties:", "representationUsingType:properties:",
        "requestHeaderFieldsWithCookies:", "runModalForDirectory:file:types:",
        "runModalForDirectory:file:types:relativeToWindow:", "runModalForTypes:", "runModalOpenPanel:forTypes:",
        "sessionWithOptions:direction:transport:push:pull:", "setChildren:",
        "setClasses:forSelector:argumentIndex:ofReply:", "setCookies:forURL:mainDocumentURL:",
        "setHeader:value:parameters:", "setLocale:", "setMarkers:", "setNamespaces:", "setParameters:", "setPathItems:",
        "setProgressMarks:", "setSelectedRanges:", "setSelectedRanges:affinity:stillSelecting:", "setSubviews:",
        "setUserLanguages:", "shouldChangeTextInRanges:replacementStrings:",
        "shouldReplaceCharactersInRanges:withStrings:", "sizeInBytesExcluding:", "sizeOfContentExcluding:",
        "stringsByAppendingPaths:", "xsltTransform:params:", "xsltTransformFile:stylesheet:params:",
        "xsltTransformXml:stylesheet:params:"}},
      {"a callback the kit sends to a delegate, data source, client or application object: it runs the caller's "
       "own code, and GNUstep implements none of it",
       {"addAnnotations:range:", "application:openFiles:", "application:printFiles:",
        "application:printFiles:withSettings:showPrintPanels:", "authenticateComponents:withData:",
        "authenticationDataForComponents:", "control:textView:completions:forPartialWordRange:indexOfSelectedItem:",
        "fileManager:shouldProceedAfterError:", "netService:didNotMonitor:forRecordType:", "netService:didNotPublish:",
        "netService:didNotResolve:", "netService:didUpdateAddresses:", "netServiceBrowser:didNotSearch:",
        "outlineView:namesOfPromisedFilesDroppedAtDestination:forDraggedItems:", "outlineView:writeItems:toPasteboard:",
        "setAnnotations:range:", "setReadableTypeIdentifiersForItemProvider:",
        "setWritableTypeIdentifiersForItemProvider:", "tableView:writeRows:toPasteboard:",
        "textView:completions:forPartialWordRange:indexOfSelectedItem:",
        "textView:shouldChangeTextInRanges:replacementStrings:",
        "textView:willChangeSelectionFromCharacterRanges:toCharacterRanges:", "pasteboardChangedOwner:",
        "textView:willDisplayToolTip:forCharacterAtIndex:",
        "tableView:toolTipForCell:rect:tableColumn:row:mouseLocation:"}},
      {"a data source's question or answer of a value, which the kit sends to the caller's object or to a list of "
       "its own that answers from the items it keeps",
       {"comboBox:objectValueForItemAtIndex:", "comboBoxCell:objectValueForItemAtIndex:",
        "outlineView:objectValueForTableColumn:byItem:", "outlineView:setObjectValue:forTableColumn:byItem:",
        "tableView:objectValueForTableColumn:row:", "tableView:setObjectValue:forTableColumn:row:"}},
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
      {"reads or stores a value by a text key, which is all that is compared (a key that is no text is refused, as "
       "every argument the kit takes as a text)",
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
  // Linear search in the order the table is written, and the first match gives the reason. A
  // selector covered by two entries is still exempt once, but the message shows the reason of the
  // earlier group, so a broad pattern near the top can hide a more exact entry further down.
  for (const Exemption& exemption : Exemptions())
    for (std::string_view named : exemption.selectors) {
      // A star at the end is looked at first, so a name with a star at both ends would be taken as
      // a prefix whose first character is a literal star, and would match no selector. There is
      // thus no way to write "contains"; such a family is listed by its beginnings or its ends.
      const bool prefix = named.ends_with('*'), suffix = named.starts_with('*');
      // The star is cut off before comparing. "performClick*" has 13 characters, so the first 12,
      // "performClick", must begin the selector, and "performClick:" matches. "*ForKey:inTable:"
      // loses its first character, so any selector ending in "ForKey:inTable:" matches, while
      // "stringForKey:" does not and needs its own entry. A name without a star must be equal:
      // "hash" does not cover "hashFunction".
      const bool matches = prefix   ? selector.starts_with(named.substr(0, named.size() - 1))
                           : suffix ? selector.ends_with(named.substr(1))
                                    : selector == named;
      if (matches) return exemption.reason;
    }
  // Null is the answer for "no reason found", which the caller tests as false. An empty string
  // here would count as a reason, and every selector without a row would pass.
  return nullptr;
}

// Every selector the kit's headers declare, and whether a declaration of
// it takes a collection or a dictionary (kit::IsCollectionType).
std::map<std::string, bool> DeclaredSelectors(const kit::Declarations& declarations) {
  // Keyed by the selector's name alone: a class method, an instance method and a protocol's method
  // of the same name share one entry, because a row or an exemption is looked up by selector and
  // not by class. The map is ordered, so failures come out in alphabetical order.
  std::map<std::string, bool> selectors;
  // A new key starts as false, and the |= can only raise it. If one class types an argument as a
  // collection and another types the same selector's argument as a plain object, the entry ends
  // true whichever is read first; a plain assignment would let the last declaration win. A method
  // without arguments has no types, so it adds false, but it is still entered, which lets the word
  // check see selectors such as "description".
  for (const kit::MethodDeclaration& method : declarations.methods)
    selectors[method.selector] |= std::any_of(method.types.begin(), method.types.end(), kit::IsCollectionType);
  return selectors;
}

// The word may stand anywhere in the selector, even across two words of it. That errs towards
// asking too much: "hasHorizontalRuler" folds to "hashorizontalruler", which holds "hash", and
// "minusSign" holds "minus". Such chance hits are answered with an exemption instead of a finer
// match here. The words that end in a colon are narrower, since they match only where an argument
// follows: "owner:" is found in "setOwner:" but not in a selector that merely mentions an owner.
bool HasGraphWord(const std::string& selector) {
  // Both sides go through this fold, because the words themselves carry capitals: "keyPath" must
  // meet "childrenKeyPath", and "JSON" would be found in no selector that had been folded alone.
  const auto lower = [](std::string_view text) {
    std::string folded(text);
    // The parameter is an unsigned char because std::tolower is undefined for a negative value
    // other than EOF, which a plain char can hold where char is signed.
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    return folded;
  };
  const std::string folded = lower(selector);
  // One hit is enough, and which word hit is not reported: the failure message only tells a
  // selector caught by its words from one caught by its argument types.
  return std::any_of(std::begin(kGraphWords), std::end(kGraphWords),
                     [&](std::string_view word) { return folded.find(lower(word)) != std::string::npos; });
}

// Each selector that has a graph word or takes a collection must have exactly one of two things: a
// row in the send layer's table or a reason in Exemptions. After a kit update that declares new
// selectors, this is the test that names them; settle each by reading what the kit does with the
// argument, then add a row or put the selector in the group whose reason is true of it.
TEST(GuardedSelectorsTest, EverySelectorOfTheKitThatWalksAGraphHasARowOrAReason) {
  // A missing folder ends the test at once and names the path. Without this, wrongly configured
  // header paths would show up later as a puzzling shortage of declarations.
  for (const std::string& headers : kit::KitHeaderFolders())
    ASSERT_TRUE(std::filesystem::is_directory(headers)) << headers;
  // The declarations are reduced to a map right away, so the loop below looks at each selector
  // once however many classes declare it, and a missing row is reported once.
  const std::map<std::string, bool> declared = DeclaredSelectors(kit::ReadDeclarations(kit::KitHeaderFolders()));
  // The parse sees the kit's declarations (a few thousand), among them
  // those the table was first made from.
  ASSERT_GT(declared.size(), 2000u);
  // These samples cover different shapes: no argument ("description"), one argument, and several
  // parts that the parser must join with their colons, up to the five of
  // "performSelector:target:argument:order:modes:". EXPECT is used so that all the missing ones
  // are listed in one run.
  for (const char* known : {"setValue:forKey:", "filteredSetUsingPredicate:", "performSelector:target:argument:order:modes:",
                            "archivedDataWithRootObject:", "description", "indexOfItemWithRepresentedObject:",
                            "rearrangeObjects", "unionHashTable:"})
    EXPECT_TRUE(declared.count(known)) << known;
  // Counted so that the loop cannot pass by examining nothing: if the word match or the collection
  // test stopped matching, every expectation inside would simply be skipped.
  size_t walking = 0, takingCollections = 0;
  for (const auto& [selector, takesCollection] : declared) {
    // Either ground suffices. "setSubviews:" holds none of the words, so only the type of its
    // argument can bring it here, while "description" takes nothing and comes in by its word. A
    // selector with neither is passed over and needs no entry.
    if (!HasGraphWord(selector) && !takesCollection) continue;
    ++walking;
    // The bool adds 1 or 0. A selector that has a graph word and also takes a collection counts in
    // both totals, so this one is never larger than walking.
    takingCollections += takesCollection;
    // sel_registerName registers a name the runtime does not know yet, so a selector that is only
    // declared, with no class in this process implementing it, can be asked about as well.
    const bool guarded = detail::IsGuarded(sel_registerName(selector.c_str()));
    const char* reason = ExemptionOf(selector);
    // Fails when neither is there, that is, for a selector nobody has decided on. The message says
    // which ground brought the selector in, with the collection named first when both apply.
    EXPECT_TRUE(guarded || reason) << selector << (takesCollection ? " takes a collection" : " walks what it is handed")
                                   << ": it needs a row, or a reason it does not";
    // Fails when both are there. A selector given a row must lose its exemption, also when it is a
    // starred entry that covers it, or the table would go on claiming that the row is not needed.
    // The reason is streamed only on failure, and failure here means that it is not null.
    EXPECT_FALSE(guarded && reason) << selector << " has a row and a reason it needs none: " << reason;
  }
  EXPECT_GT(walking, 300u);
  // Needed beside the total above, because the words alone could carry that one past its floor. If
  // kit::IsCollectionType came to recognise nothing, for instance after the headers changed how
  // they spell a type, this count would drop to 0 and show it.
  EXPECT_GT(takingCollections, 300u);
}

// Every variadic method the headers declare is one whose use of the
// arguments past its declared ones the send layer knows (a format's, a
// list's, a coder's).
TEST(GuardedSelectorsTest, EveryVariadicMethodOfTheKitIsKnown) {
  size_t variadic = 0;
  // The loop runs over a data member of the temporary that ReadDeclarations returns. Binding the
  // range to that member keeps the whole temporary alive until the loop ends; were methods
  // replaced by a function returning a reference, the vector could be gone before the first pass.
  for (const kit::MethodDeclaration& method : kit::ReadDeclarations(kit::KitHeaderFolders()).methods) {
    if (!method.variadic) continue;
    ++variadic;
    // Asked by selector alone, so one answer has to serve every class that declares it. The
    // declarer is in the message because the same selector may be reported once for each class,
    // and the declaration to read is that class's.
    EXPECT_TRUE(detail::KnowsVariadic(sel_registerName(method.selector.c_str())))
        << method.declarer << " " << method.selector << " is variadic: the send layer needs to know its arguments";
  }
  // This counts declarations and not distinct selectors: one name declared variadic by two classes
  // adds 2. The floor catches a parser that no longer notices the "...", in which case the loop
  // would check nothing and pass.
  EXPECT_GE(variadic, 20u);
  // A fixed declaration, independent of the installed headers. The "..." has to be found although
  // an attribute macro follows it, and the macro's own "(1,2)" must not be mistaken for more of
  // the argument list.
  EXPECT_TRUE(kit::ParseMethod(" (id) stringWithFormat: (NSString*)format, ... NS_FORMAT_FUNCTION(1,2)").variadic);
  // The opposite case: two keyword arguments and no "...". A parser that called every method
  // variadic would satisfy the line above but not this one.
  EXPECT_FALSE(kit::ParseMethod(" (void) setObject: (id)object forKey: (id)key").variadic);
}

// Every argument the headers type as a text (NSString * or a name for it)
// or as data (NSData *) is one the send layer refuses any other object for,
// by the declaring class (each class of the kit this process has) and the
// classes below it that declare the selector no other way.
TEST(GuardedSelectorsTest, EveryArgumentTheKitTypesAsATextOrAsDataIsLookedAtAsOne) {
  // Kept whole, unlike in the tests above, because textTypes is needed along with the methods: it
  // lets kit::IsTextType recognise the other names the headers use for a text.
  const kit::Declarations declarations = kit::ReadDeclarations(kit::KitHeaderFolders());
  size_t texts = 0, data = 0;
  for (const kit::MethodDeclaration& method : declarations.methods) {
    // Null for two reasons, both skipped below: a protocol's method belongs to no single class
    // whose ruling could be asked, and objc_getClass answers null for a class that the headers
    // declare but this process does not have.
    const Class cls = method.inProtocol ? nullptr : objc_getClass(method.declarer.c_str());
    if (cls == nullptr) continue;
    // The index counts from 0 over the declared arguments, leaving out the receiver and the
    // selector that every method also gets. In "setObject:forKey:" the object is 0 and the key is
    // 1. Only the failure message adds 1, for reading.
    for (size_t index = 0; index < method.types.size(); ++index) {
      // The text test comes first and decides; the data test is asked only for what is no text. An
      // argument that is neither is skipped without an expectation, so this loop does not show
      // that the send layer leaves such arguments alone. The hand-picked cases after the loop do
      // that for a few.
      const bool text = kit::IsTextType(method.types[index], declarations.textTypes);
      if (!text && !kit::IsDataType(method.types[index])) continue;
      // Both operands are variables of the same type, so the conditional yields the variable
      // itself, and the increment lands on the counter chosen and not on a copy.
      ++(text ? texts : data);
      // The method's kind is passed on because a class method and an instance method may share a
      // selector and type their arguments differently. An argument the send layer has no ruling
      // for comes back as nullopt, which equals neither value and so fails here.
      EXPECT_EQ(detail::DeclaredClassOf(cls, method.classMethod, sel_registerName(method.selector.c_str()), index),
                text ? detail::Declared::Text : detail::Declared::Data)
          << method.declarer << " " << method.selector << " argument " << index + 1 << " ("
          << method.types[index] << ")";
    }
  }
  // Most of the kit's named things are texts, so the two floors are far apart. They are separate
  // so that losing one kind, say because data types were no longer recognised, is not covered by
  // the large number of the other.
  EXPECT_GT(texts, 1000u);
  EXPECT_GT(data, 50u);
  // The nearest declaration decides: a dictionary's key and a notification's
  // object are any object, a distributed one's and the defaults' keys texts.
  const auto declared = [](const char* cls, const char* selector, size_t argument) {
    // Asks about instance methods only (the false), with the argument counted from 0. Class
    // methods are asked about by calling DeclaredClassOf directly, as for NSExpression below.
    return detail::DeclaredClassOf(objc_getClass(cls), false, sel_registerName(selector), argument);
  };
  // The key of a plain dictionary must stay open: programs use numbers and other objects as keys,
  // and a ruling of Text here would make the send layer refuse them.
  EXPECT_EQ(declared("GSMutableDictionary", "setObject:forKey:", 1), std::nullopt);
  EXPECT_EQ(declared("NSMutableDictionary", "setObject:forKey:", 0), std::nullopt);
  // Same selector and same argument as the dictionary's key above, but the other answer: the
  // ruling goes by class and selector together, and one made for a selector alone would be wrong
  // for one of the two.
  EXPECT_EQ(declared("NSUserDefaults", "setObject:forKey:", 1), detail::Declared::Text);
  EXPECT_EQ(declared("NSUserDefaults", "setObject:forKey:", 0), std::nullopt);
  EXPECT_EQ(declared("NSNotificationCenter", "postNotificationName:object:", 1), std::nullopt);
  // The distributed center is a subclass of NSNotificationCenter and declares the method again
  // with a narrower type. Its own declaration has to win over the inherited one, which leaves
  // argument 1 open as the line above shows.
  EXPECT_EQ(declared("NSDistributedNotificationCenter", "postNotificationName:object:", 1), detail::Declared::Text);
  // The ruling has to reach a concrete class of the kit by way of the classes above it, since what
  // a caller holds is usually an instance of such a class and not of the one in the headers.
  EXPECT_EQ(declared("GSMutableArray", "valueForKey:", 0), detail::Declared::Text);
  // The selector is declared as a class method, so this asks with true. The same question with
  // false, next, must find nothing: a ruling that ignored the method's kind would answer Text to
  // both.
  EXPECT_EQ(detail::DeclaredClassOf(objc_getClass("NSExpression"), true, sel_registerName("expressionForKeyPath:"), 0),
            detail::Declared::Text);
  EXPECT_EQ(detail::DeclaredClassOf(objc_getClass("NSExpression"), false, sel_registerName("expressionForKeyPath:"), 0),
            std::nullopt);
  // Data where a file wrapper keeps it as its contents; the name beside it
  // is a text.
  EXPECT_EQ(declared("NSFileWrapper", "initRegularFileWithContents:", 0), detail::Declared::Data);
  EXPECT_EQ(declared("NSFileWrapper", "addRegularFileWithContents:preferredFilename:", 0), detail::Declared::Data);
  // One selector with two rulings: argument 0 is data and argument 1 a text. A ruling kept for the
  // whole selector, or an index off by one, would fail on this pair.
  EXPECT_EQ(declared("NSFileWrapper", "addRegularFileWithContents:preferredFilename:", 1), detail::Declared::Text);
}

// A method this process adds to the kit (a shim) types a text or data in
// its own encoding (@"NSString", @"NSData"): any other object is refused
// there, for its class and the classes below it, as where the headers type
// a text or data; a text or data passes, and so does any object where the
// encoding types an object.
class AddedMethodsTest : public PooledTest {};

// Checks the ruling twice, first by asking DeclaredClassOf and then by real sends, since the
// answer is of use only if the send acts on it before the method's code runs.
TEST_F(AddedMethodsTest, TheirEncodingsTypeTheirTextsAndData) {
  // In the encodings, q is the 64-bit integer returned, the first @ the receiver, the colon the
  // selector, and what follows the argument. @"NSString" carries a class name and is what makes a
  // ruling possible; the bare @ of "countOf:" says only "an object". The class is made once and
  // kept static because the runtime knows one class per name, so a repeated run of the test uses
  // the same one.
  static const Class cls = MakeDelegateClass(
      "LorewrightTextTaker", "NSObject",
      {{"lengthOfText:", RecordingDouble::Implementation(+[](id, SEL, id text) { return Send<int64_t>(text, "length"); }),
        "q@:@\"NSString\""},
       {"lengthOfData:",
        RecordingDouble::Implementation(+[](id, SEL, id data) { return Send<int64_t>(data, "length"); }),
        "q@:@\"NSData\""},
       {"countOf:", RecordingDouble::Implementation(+[](id, SEL, id object) { return Send<int64_t>(object, "count"); }),
        "q@:@"}});
  // Adds no methods of its own, so whatever is answered for it must come from the class above.
  static const Class below = MakeDelegateClass("LorewrightTextTakerBelow", "LorewrightTextTaker", {});
  for (const Class receiver : {cls, below}) {
    EXPECT_EQ(detail::DeclaredClassOf(receiver, false, sel_registerName("lengthOfText:"), 0), detail::Declared::Text);
    EXPECT_EQ(detail::DeclaredClassOf(receiver, false, sel_registerName("lengthOfData:"), 0), detail::Declared::Data);
  }
  // A bare @ must give no ruling. Reading it as a text or data would make the send layer refuse
  // objects the method is meant to take, as the array sent further down.
  EXPECT_EQ(detail::DeclaredClassOf(cls, false, sel_registerName("countOf:"), 0), std::nullopt);
  // The C string "x" stands where an object is expected and is turned into a text on the way, as
  // the send of "abc" to "lengthOfText:" below also relies on.
  id array = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", "x");
  id text = Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "ab");
  // The cast passes the literal as a plain address; as a const char* it could be taken for a text,
  // as "x" is above. The length is 4, leaving out the literal's closing zero byte, and it is the 4
  // expected from "lengthOfData:" below.
  id data = Send<id>(CachedClass<"NSData">(), "dataWithBytes:length:", static_cast<const void*>("abcd"), uint64_t(4));
  // The sends run on both classes because the check starts from the receiver's own class: a check
  // that looked only at the methods that class itself adds would let everything through for the
  // one below.
  for (const Class receiver : {cls, below}) {
    id taker = Send<id>(Send<id>(NSObject::Allocate(receiver), "init"), "autorelease");
    EXPECT_THROW(Send<int64_t>(taker, "lengthOfText:", array), fw::InvalidArgumentException);
    // The telling case for a text: NSData answers "length" too, so if the argument reached the
    // method the send would return 4 and nothing would fail. Only a check of the argument's class
    // can raise here.
    EXPECT_THROW(Send<int64_t>(taker, "lengthOfText:", data), fw::InvalidArgumentException);
    // Both forms of a text pass, a C string and an NSString. Their lengths differ, 3 and 2, so a
    // result shows which of the two arrived.
    EXPECT_EQ(Send<int64_t>(taker, "lengthOfText:", "abc"), 3);
    EXPECT_EQ(Send<int64_t>(taker, "lengthOfText:", text), 2);
    EXPECT_THROW(Send<int64_t>(taker, "lengthOfData:", array), fw::InvalidArgumentException);
    // The mirror image: a text also answers "length" and would give 2 if it were let through as
    // data.
    EXPECT_THROW(Send<int64_t>(taker, "lengthOfData:", text), fw::InvalidArgumentException);
    // A C string becomes a text and not data, so it is refused here although the same argument
    // passes for "lengthOfText:". Bytes have to be wrapped in an NSData first.
    EXPECT_THROW(Send<int64_t>(taker, "lengthOfData:", "abc"), fw::InvalidArgumentException);
    EXPECT_EQ(Send<int64_t>(taker, "lengthOfData:", data), 4);
    // The very array refused twice above passes here and is counted as 1, which shows that the
    // refusals come from the argument's declared type and not from the array or the receiver.
    EXPECT_EQ(Send<int64_t>(taker, "countOf:", array), 1);
  }
}

} // namespace
} // namespace Cocoa
