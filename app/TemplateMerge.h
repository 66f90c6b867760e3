#pragma once
// Crosses the templates of an item-template file with the base items of a
// darerezodu: every pair that passes the tests becomes a merged item of a
// new items darerezodu; matching base items without a value are only
// reported. Neither the templates nor the items are changed.
#include "app/BaseItem.h"
#include "app/ItemTemplate.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "framework/Xml.h"

#include <string>
#include <vector>

class TemplateMerge {
public:
  // Starts an output darerezodu without items.
  TemplateMerge();

  // Every template of the document with every base item among `items`, in
  // that order. A document whose root element has no children holds no
  // templates; that is logged as "no xroot". No document at all raises
  // NilObjectException, nothing merged.
  void MergeTemplates(const fw::Ref<fw::XmlDocument>& templates, const std::vector<fw::XmlNode>& items);
  // One template with every base item among `items`.
  void MergeTemplate(const ItemTemplate& itemTemplate, const std::vector<fw::XmlNode>& items);

  const fw::Ref<fw::XmlDocument>& Output() const { return mOutput; }
  const fw::XmlNode& OutputRoot() const { return mRoot; }
  // Names of matching base items without a value, each once, first first.
  const std::vector<std::string>& Skipped() const { return mSkipped; }
  // The text the main window shows after a merge: the skipped names.
  std::string Report() const;
  // Lays the output out with two-space indentation and writes it.
  void Save(const fw::FolderItem& file);

  // Whether the template applies to the base item, and how the pair ends.
  enum class Outcome { NoMatch, Excluded, Merge, SkipWithoutValue };
  static Outcome Decide(const ItemTemplate& itemTemplate, const BaseItem& base);

private:
  fw::Ref<fw::XmlDocument> mOutput;
  fw::XmlNode mRoot;
  std::vector<std::string> mSkipped;
};
