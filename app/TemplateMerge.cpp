/*
 * Pairs each template with each base item and sorts the pair into one of four outcomes. The
 * constructor sets up the output root that every merge builds into; MergeTemplates reads the
 * templates one at a time and hands each to MergeTemplate, which asks Decide about every item that
 * is not magic. Output and skipped names gather over all calls on the same object, so Report and
 * Save cover everything merged so far.
 */
#include "app/TemplateMerge.h"

#include "app/MergedItem.h"
#include "darerezodu/ArrayExtensions.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/XMLExtensions.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <algorithm>
#include <functional>

namespace {

// An entry that holds nothing but blanks never hits: a stray comma in a
// template would otherwise make it apply to every base item.
bool AnyEntry(const std::vector<std::string>& entries, const std::function<bool(const std::string&)>& hits) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& entry) { return !fw::Trim(entry).empty() && hits(entry); });
}

bool Contains(const std::string& text, const std::string& entry) { return fw::InStr(text, entry) > 0; }

// The tests of one list entry against a base item; an empty field is never hit.
bool NameHit(const std::string& entry, const BaseItem& base) {
  return !base.Name.empty() && fw::Equals(fw::Trim(entry), base.Name);
}
// An entry may name the item or be just a part of its proficiency: "Martial" hits an item whose
// proficiency is "Martial, Longsword".
bool MatchHit(const std::string& entry, const BaseItem& base) {
  return NameHit(entry, base) || (!base.Proficiency.empty() && Contains(base.Proficiency, entry));
}
bool TypeHit(const std::string& entry, const BaseItem& base) {
  return !base.Type.empty() && fw::Equals(entry, base.Type);
}
bool PropertyHit(const std::string& entry, const BaseItem& base) {
  return !base.Property.empty() && Contains(base.Property, entry);
}

} // namespace

TemplateMerge::TemplateMerge() : mOutput(fw::New<fw::XmlDocument>()) {
  mOutput->SetPreserveWhitespace(true);
  // mRoot is a node inside mOutput, so what is built under it is what Save writes.
  mRoot = mOutput->AppendChild(mOutput->CreateElement("darerezodu"));
  mRoot.SetAttribute("version", "5");
  mRoot.SetAttribute("auto_indent", "NO");
}

void TemplateMerge::MergeTemplates(const fw::Ref<fw::XmlDocument>& templates, const std::vector<fw::XmlNode>& items) {
  if (!templates) throw fw::NilObjectException("No template document to merge");
  // The root element, also when a comment or processing instruction (a
  // licence header, say) stands in front of it.
  const fw::XmlNode root = templates->DocumentElement();
  if (!root || !root.FirstChild()) {
    Helpers::Log("no xroot", 0);
    return;
  }
  for (const fw::XmlNode& node : root.Children()) {
    if (ItemTemplate::IsTemplate(node)) MergeTemplate(ItemTemplate::Read(node), items);
  }
}

void TemplateMerge::MergeTemplate(const ItemTemplate& itemTemplate, const std::vector<fw::XmlNode>& items) {
  for (const fw::XmlNode& item : items) {
    if (BaseItem::IsMagic(item)) continue;
    const BaseItem base = BaseItem::Read(item);
    switch (Decide(itemTemplate, base)) {
    case Outcome::Merge:
      MergedItem::Build(mRoot, itemTemplate, base);
      break;
    case Outcome::SkipWithoutValue:
      // Several templates can match the same item, and the check keeps its name from being listed
      // again; different items that share a name also share one entry.
      if (!ArrayExtensions::Contains(mSkipped, base.Name)) mSkipped.push_back(base.Name);
      break;
    case Outcome::NoMatch:
    case Outcome::Excluded: break;
    }
  }
}

TemplateMerge::Outcome TemplateMerge::Decide(const ItemTemplate& itemTemplate, const BaseItem& base) {
  const auto test = [&](bool (*hits)(const std::string&, const BaseItem&)) {
    return [&base, hits](const std::string& entry) { return hits(entry, base); };
  };
  // Exclusion comes first and beats any match: with "Dagger" in Excludes and "M" in Types, a
  // Dagger of type "M" ends as Excluded.
  if (AnyEntry(itemTemplate.Excludes, test(NameHit))) return Outcome::Excluded;
  // One hit in any of the three lists is enough; a template whose three lists are empty matches
  // nothing.
  const bool matches = AnyEntry(itemTemplate.Matches, test(MatchHit)) || AnyEntry(itemTemplate.Types, test(TypeHit)) ||
                       AnyEntry(itemTemplate.Properties, test(PropertyHit));
  if (!matches) return Outcome::NoMatch;
  // The value is looked at last, so an item without one is reported only if a template would have
  // applied to it.
  return base.Value.empty() ? Outcome::SkipWithoutValue : Outcome::Merge;
}

std::string TemplateMerge::Report() const {
  const std::string eol(fw::EndOfLine);
  std::string report = "Skipped matched items without value:" + eol + eol;
  for (const std::string& name : mSkipped) report += name + eol;
  return report;
}

void TemplateMerge::Save(const fw::FolderItem& file) {
  XMLExtensions::Indent(mRoot, 0, "  ");
  mOutput->SaveXml(file);
}
