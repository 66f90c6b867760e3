#include "app/TemplateMerge.h"

#include "app/MergedItem.h"
#include "darerezodu/ArrayExtensions.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/XMLExtensions.h"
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

} // namespace

TemplateMerge::TemplateMerge() : mOutput(fw::New<fw::XmlDocument>()) {
  mOutput->SetPreserveWhitespace(true);
  mRoot = mOutput->AppendChild(mOutput->CreateElement("darerezodu"));
  mRoot.SetAttribute("version", "5");
  mRoot.SetAttribute("auto_indent", "NO");
}

void TemplateMerge::MergeTemplates(const fw::Ref<fw::XmlDocument>& templates, const std::vector<fw::XmlNode>& items) {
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
      ++mMerged;
      break;
    case Outcome::SkipWithoutValue:
      if (!ArrayExtensions::Contains(mSkipped, base.Name)) mSkipped.push_back(base.Name);
      break;
    case Outcome::NoMatch:
    case Outcome::Excluded: break;
    }
  }
}

TemplateMerge::Outcome TemplateMerge::Decide(const ItemTemplate& itemTemplate, const BaseItem& base) {
  auto namesBase = [&](const std::string& entry) { return fw::Equals(fw::Trim(entry), base.Name); };
  if (!base.Name.empty() && AnyEntry(itemTemplate.Excludes, namesBase)) return Outcome::Excluded;
  const bool matches =
      (!base.Name.empty() && AnyEntry(itemTemplate.Matches, namesBase)) ||
      (!base.Proficiency.empty() &&
       AnyEntry(itemTemplate.Matches, [&](const std::string& entry) { return Contains(base.Proficiency, entry); })) ||
      (!base.Type.empty() &&
       AnyEntry(itemTemplate.Types, [&](const std::string& entry) { return fw::Equals(entry, base.Type); })) ||
      (!base.Property.empty() &&
       AnyEntry(itemTemplate.Properties, [&](const std::string& entry) { return Contains(base.Property, entry); }));
  if (!matches) return Outcome::NoMatch;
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
