/*
 * Assembles a merged item field by field, directly under the output root. Build first splits the
 * base name, because both the new name and the detail depend on the parts, then writes the
 * mechanics and finally the text, modifiers and rolls. The description passes through three
 * stages: the base lines are joined, the sources are merged, and the template text is inserted.
 * The number of text fields in the base item decides whether the result is one text element or one
 * for each line.
 */
#include "app/MergedItem.h"

#include "darerezodu/StringExtension.h"
#include "darerezodu/XMLExtensions.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

#include <string>
#include <vector>

namespace MergedItem {

namespace {

using XMLExtensions::AppendSimpleChild;
using ZoXMLExtensions::ValueOfNodeWithName;

const std::string kEOL(fw::EndOfLine);
const std::string kParagraph = kEOL + kEOL;
// Starts a further line inside a text, indented by two tabs.
const std::string kContinuation = kEOL + "\t\t";

// In order of precedence: the first one the text holds takes the template text.
const char* const kPropertyLabels[] = {"Ammunition:", "Finesse:", "Light:",   "Thrown:",     "Heavy:",
                                       "Reach:",      "Range:",   "Loading:", "Two-Handed:", "Versatile:"};

// Takes `part` out of the text and closes up the doubled blank it leaves.
void RemovePart(std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  if (part.empty() || at == std::string::npos) return;
  text.erase(at, part.size());
  // Taking "(Old)" out of "Sword (Old) Red" leaves two blanks in the middle, and one goes here.
  // Blanks at either end are left to the caller's Trim.
  if (at > 0 && at < text.size() && text[at - 1] == ' ' && text[at] == ' ') text.erase(at, 1);
}

struct NameParts {
  // The first parenthesised part, a blank and the first bracketed part.
  std::string Suffix;
  // The base name without them.
  std::string Stripped;
};

NameParts SplitName(const std::string& baseName) {
  const std::string parenthesised = StringExtension::MarkedPart(baseName, "(", ")", true);
  const std::string bracketed = StringExtension::MarkedPart(baseName, "[", "]", true);
  NameParts parts;
  // "Chain (Steel) [2024]" gives the suffix "(Steel) [2024]" and the stripped name "Chain". When
  // one part is missing, Trim removes the joining blank.
  parts.Suffix = fw::Trim(parenthesised + " " + bracketed);
  if (parts.Suffix.empty() || fw::InStr(baseName, parts.Suffix) > 0) {
    parts.Stripped = fw::Trim(fw::Replace(baseName, parts.Suffix, ""));
  } else {
    // The parts stand apart or the other way round: taking out the suffix as
    // a whole would leave them in, and the merged name would carry them twice.
    parts.Stripped = baseName;
    // "Chain [2024] (Steel)" comes here: its suffix is also "(Steel) [2024]", which the name does
    // not contain in that order, so each part is taken out by itself and "Chain" remains.
    RemovePart(parts.Stripped, parenthesised);
    RemovePart(parts.Stripped, bracketed);
    parts.Stripped = fw::Trim(parts.Stripped);
  }
  return parts;
}

std::string MergedDetail(const std::string& prefix, const std::string& baseDetail, const std::string& templateDetail) {
  // "uncommon" contains "common" and must be tested first; otherwise a template detail of "rare"
  // would turn it into "unrare". A detail with neither word is extended: "simple" becomes "simple,
  // rare".
  if (fw::InStr(baseDetail, "uncommon") > 0) return prefix + fw::ReplaceAll(baseDetail, "uncommon", templateDetail);
  if (fw::InStr(baseDetail, "common") > 0) return prefix + fw::ReplaceAll(baseDetail, "common", templateDetail);
  if (baseDetail.empty()) return prefix + templateDetail;
  return prefix + baseDetail + ", " + templateDetail;
}

// The base item's description, empty text fields giving empty lines.
std::string BaseText(const std::vector<fw::XmlNode>& texts) {
  std::string text;
  for (const fw::XmlNode& line : texts) {
    if (line.ChildCount() > 0) text += line.FirstChild().Value();
    text += kEOL;
  }
  return fw::Trim(text);
}

// Moves the base item's Source line (from the first "Source:" to the end)
// to the end, the template's sources first.
std::string MergeSources(std::string text, const std::string& templateSource, bool singleText) {
  // InStr counts from 1 and gives 0 when nothing is found, hence the test for greater than 0.
  const int64_t sourceAt = fw::InStr(text, "Source:");
  const std::string sourceLine = sourceAt > 0 ? fw::Trim(fw::Mid(text, sourceAt)) : "";
  // Sources are combined when both sides have some. Otherwise the text stays as it is, and a
  // template source alone is not added.
  if (sourceLine.empty() || templateSource.empty()) return text;
  text = fw::Replace(text, sourceLine, "");
  const std::string baseSources = fw::Trim(fw::Replace(sourceLine, "Source:", ""));
  if (singleText) {
    return text + "Source:\t" + fw::ReplaceAll(templateSource, ",", "," + kContinuation) + "," + kContinuation +
           baseSources;
  }
  // The inner replacement reduces ", " to "," so that the outer one cannot double the blank.
  // Template sources "A,B" or "A, B" and the base's "C" both give "Source: A, B, C".
  return text + "Source: " + fw::ReplaceAll(fw::ReplaceAll(templateSource, ", ", ","), ",", ", ") + ", " + baseSources;
}

std::string PlaceTemplateText(const std::string& text, const std::string& templateText) {
  // The order of the label list decides, not the order in the text: with "Heavy:" standing before
  // "Light:", the template text still goes in front of "Light:". Without a label it follows the
  // first paragraph, and without a paragraph break it leads the text.
  for (const char* label : kPropertyLabels) {
    if (fw::InStr(text, label) > 0) return fw::Replace(text, label, templateText + kParagraph + label);
  }
  if (fw::InStr(text, kParagraph) > 0) return fw::Replace(text, kParagraph, kParagraph + templateText + kParagraph);
  return templateText + kParagraph + text;
}

void AppendText(const fw::XmlNode& item, const ItemTemplate& itemTemplate, const BaseItem& base) {
  const std::vector<fw::XmlNode> texts = ZoXMLExtensions::NodesWithName(base.Element, "text");
  const bool singleText = texts.size() == 1;
  const std::string templateText = fw::Trim(fw::Join(itemTemplate.TextLines, kContinuation));
  // Sources are merged before the template text goes in, so a "Source:" within the template text
  // is not taken for the base item's.
  std::string text = MergeSources(BaseText(texts), itemTemplate.Source, singleText);
  text = PlaceTemplateText(text, templateText);
  if (singleText) {
    AppendSimpleChild(item, "text", text);
    return;
  }
  for (const std::string& line : fw::Split(text, kEOL)) {
    // A blank line becomes an element without a value, which keeps the paragraph breaks in place.
    AppendSimpleChild(item, "text", line.empty() ? fw::Variant() : fw::Variant(line));
  }
}

// A copy of the template's modifier, its "Weapon" made melee or ranged.
void AppendModifier(const fw::XmlNode& item, const fw::XmlNode& modifier, const BaseItem& base) {
  // A node belongs to one document, so the modifier is imported, with its children, before it is
  // appended. The temporary handle made from the const item refers to the same element.
  fw::XmlNode copy = fw::XmlNode(item).AppendChild(item.OwnerDocument()->ImportNode(modifier, true));
  std::string kind;
  // A type M item that has a range gets no kind and keeps the word "Weapon"; type R becomes
  // "Ranged" whatever its range.
  if (fw::Equals(base.Type, "M") && ValueOfNodeWithName(base.Element, "range").empty()) kind = "Melee";
  else if (fw::Equals(base.Type, "R")) kind = "Ranged";
  fw::XmlNode content = copy.FirstChild();
  if (!kind.empty() && content) content.SetValue(fw::Replace(content.Value(), "Weapon", kind));
}

void AppendCopies(const fw::XmlNode& item, const std::vector<fw::XmlNode>& elements) {
  for (const fw::XmlNode& element : elements) {
    fw::XmlNode(item).AppendChild(item.OwnerDocument()->ImportNode(element, true));
  }
}

} // namespace

fw::XmlNode Build(const fw::XmlNode& outputRoot, const ItemTemplate& itemTemplate, const BaseItem& base) {
  const fw::XmlNode item = XMLExtensions::AppendNewChild(outputRoot, "item");
  const fw::XmlNode& baseElement = base.Element;

  const NameParts name = SplitName(base.Name);
  const bool namesBase = fw::InStr(itemTemplate.Name, "%name%") > 0;
  // The detail names the base item when the template's name does not. For "Longsword [2024]", the
  // template "%name% +1" gives the name "Longsword +1 [2024]" and no prefix, while "Flame Tongue"
  // gives "Flame Tongue [2024]" and a detail starting with "longsword, ".
  const std::string detailPrefix = namesBase ? "" : fw::Lowercase(name.Stripped) + ", ";
  AppendSimpleChild(item, "name", fw::Trim(fw::Replace(itemTemplate.Name, "%name%", name.Stripped) + " " + name.Suffix));
  AppendSimpleChild(item, "detail", MergedDetail(detailPrefix, base.Detail, itemTemplate.Detail));

  AppendSimpleChild(item, "type", base.Type);
  // A template without a magic field counts as magic too; "No" is what suppresses the element.
  if (!fw::Equals(itemTemplate.Magic, "No")) AppendSimpleChild(item, "magic", "YES");
  AppendSimpleChild(item, "weight", ValueOfNodeWithName(baseElement, "weight"));
  const std::string property = ValueOfNodeWithName(baseElement, "property");
  AppendSimpleChild(item, "property", fw::Trim(property).empty() ? fw::Variant() : fw::Variant(property));
  const std::string dmg1 = ValueOfNodeWithName(baseElement, "dmg1");
  // The second damage value is written just when there is a first.
  if (!dmg1.empty()) {
    AppendSimpleChild(item, "dmg1", dmg1);
    const std::string dmg2 = ValueOfNodeWithName(baseElement, "dmg2");
    if (!dmg2.empty()) AppendSimpleChild(item, "dmg2", dmg2);
  }
  // These fields are left out when empty, unlike weight and property above, which are written in
  // either case.
  for (const char* field : {"dmgType", "range", "ac", "strength", "stealth"}) {
    const std::string value = ValueOfNodeWithName(baseElement, field);
    if (!value.empty()) AppendSimpleChild(item, field, value);
  }

  AppendText(item, itemTemplate, base);
  for (const fw::XmlNode& modifier : itemTemplate.Modifiers) AppendModifier(item, modifier, base);
  // The base item's rolls come before the template's.
  AppendCopies(item, ZoXMLExtensions::NodesWithName(baseElement, "roll"));
  AppendCopies(item, itemTemplate.Rolls);
  return item;
}

} // namespace MergedItem
