#include "darerezodu/XMLExtensions.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>
#include <string>

namespace XMLExtensions {

namespace {

// Indentation stops growing below this many levels: real content nests a
// handful deep, and a document nesting thousands of elements would
// otherwise lay out to a size that grows with the square of its depth.
constexpr int64_t kDeepestIndentation = 64;

std::string Lead(int64_t count, std::string_view unit) {
  std::string lead(fw::EndOfLine);
  for (int64_t i = 0; i < std::min(count, kDeepestIndentation); ++i) lead += unit;
  return lead;
}

// The lead of every level a layout reaches, each built once: a document has
// a few levels and many elements on each. A deque, so that a lead handed out
// stays in place while deeper ones are added.
class Leads {
public:
  explicit Leads(std::string_view unit) : mUnit(unit) {}

  const std::string& At(int64_t level) {
    const auto index = static_cast<size_t>(std::clamp<int64_t>(level, 0, kDeepestIndentation));
    while (mLeads.size() <= index) mLeads.push_back(Lead(int64_t(mLeads.size()), mUnit));
    return mLeads[index];
  }

private:
  std::string_view mUnit;
  std::deque<std::string> mLeads;
};

std::optional<std::string> Text(const fw::Variant& value) {
  switch (value.VarType()) {
  case fw::Variant::TypeInt32:
  case fw::Variant::TypeInt64: return fw::Str(value.Int64Value());
  case fw::Variant::TypeDouble: return fw::Str(value.DoubleValue());
  case fw::Variant::TypeString: return value.StringValue();
  case fw::Variant::TypeBoolean: return value.BooleanValue() ? "True" : "False";
  default: return std::nullopt;
  }
}

} // namespace

fw::XmlNode AppendNewChild(const fw::XmlNode& parent, std::string_view name) {
  fw::XmlNode parentNode = parent;
  return parentNode.AppendChild(parent.OwnerDocument()->CreateElement(name));
}

void AppendSimpleChild(const fw::XmlNode& parent, std::string_view name, const fw::Variant& value) {
  fw::XmlNode element = AppendNewChild(parent, name);
  if (const std::optional<std::string> text = Text(value)) {
    element.AppendChild(parent.OwnerDocument()->CreateTextNode(*text));
  }
}

void Indent(const fw::XmlNode& node, int64_t depth, std::string_view unit) {
  // A walk with a list of its own, not recursion: a document may nest far
  // deeper than the stack reaches. Each element's layout is its own, so the
  // order in which elements are visited does not matter.
  Leads leads(unit);
  std::vector<std::pair<fw::XmlNode, int64_t>> pending{{node, depth}};
  while (!pending.empty()) {
    auto [parent, level] = std::move(pending.back());
    pending.pop_back();
    const std::string& lead = leads.At(level);
    const std::string& childLead = leads.At(level + 1);
    bool hasElementChild = false;
    for (fw::XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
      if (child.Type() != fw::XmlNodeType::Element) continue;
      parent.InsertTextBefore(childLead, child);
      pending.emplace_back(child, level + 1);
      hasElementChild = true;
    }
    if (hasElementChild) parent.InsertTextBefore(lead, fw::XmlNode());
  }
}

void IndentNode(const fw::XmlNode& node, int64_t count, std::string_view unit) {
  fw::XmlNode parent = node.Parent();
  if (parent.IsNil()) throw fw::NilObjectException("The node has no parent.");
  parent.InsertBefore(node.OwnerDocument()->CreateTextNode(Lead(count, unit)), node);
}

void IndentDocument(const fw::Ref<fw::XmlDocument>& document, std::string_view unit) {
  if (!document || document->ChildCount() == 0) return;
  const fw::XmlNode root = document->FirstChild();
  Indent(root, 0, unit);
  IndentNode(root, 0, unit);
}

} // namespace XMLExtensions
