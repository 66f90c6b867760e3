#include "framework/Xml.h"

#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Text.h"
#include "framework/ThreadPool.h"
#include "framework/XmlEncoding.h"
#include "framework/XmlStrictReading.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace fw {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class StringWriter : public pugi::xml_writer {
public:
  explicit StringWriter(std::string& out) : mOut(out) {}
  void write(const void* data, size_t size) override {
    mOut.append(static_cast<const char*>(data), size);
  }

private:
  std::string& mOut;
};

// Hands pugixml's output straight on to a file being written.
class PieceWriterAdapter : public pugi::xml_writer {
public:
  explicit PieceWriterAdapter(const FolderItem::PieceWriter& write) : mWrite(write) {}
  void write(const void* data, size_t size) override {
    mWrite(static_cast<const char*>(data), size);
  }

private:
  const FolderItem::PieceWriter& mWrite;
};

void Print(pugi::xml_node node, pugi::xml_writer& writer) {
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

void Print(pugi::xml_node node, std::string& out) {
  StringWriter writer(out);
  XmlCharacterWriter characters(writer);
  Print(node, characters);
  characters.Finish();
}

std::string Text(std::string_view text) { return std::string(text); }

// pugixml parses a document in one call that takes no callback; what it
// does all along is take pages of memory for the nodes (32 KB each) through
// the allocation function it is given. A parse with a stop point asks it as
// each page is taken: what the stop point throws is kept, the page refused,
// and the parse ends as out of memory would end it, cleanly; the exception
// then takes the failure's place. One parse at a time on each thread.
class ParseStopPoints {
public:
  explicit ParseStopPoints(const std::function<void()>& stopPoint)
      : mStopPoint(stopPoint), mOuter(std::exchange(tParse, this)) {}
  ~ParseStopPoints() { tParse = mOuter; }
  ParseStopPoints(const ParseStopPoints&) = delete;
  ParseStopPoints& operator=(const ParseStopPoints&) = delete;

  // Once the parse has returned: raises what the stop point threw, if it did.
  void RaiseStop() const {
    if (mStopped) std::rethrow_exception(mStopped);
  }

  static void* Allocate(size_t size) {
    if (ParseStopPoints* parse = tParse; parse && parse->mStopPoint) {
      if (!parse->mStopped) {
        try {
          parse->mStopPoint();
        } catch (...) {
          parse->mStopped = std::current_exception();
        }
      }
      if (parse->mStopped) return nullptr;
    }
    return std::malloc(size);
  }

private:
  static thread_local ParseStopPoints* tParse;
  const std::function<void()>& mStopPoint;
  ParseStopPoints* mOuter;
  std::exception_ptr mStopped;
};

thread_local ParseStopPoints* ParseStopPoints::tParse = nullptr;

// pugixml's own functions are malloc and free as well, so memory taken
// before this is installed is given back alike.
[[maybe_unused]] const bool kParseStopPointsInstalled = [] {
  pugi::set_memory_management_functions(&ParseStopPoints::Allocate, &std::free);
  return true;
}();

// The lead of every level a layout reaches, each built once: a document has
// a few levels and many elements on each. A deque, so that a lead handed out
// stays in place while deeper ones are added.
class Leads {
public:
  explicit Leads(std::string_view unit) : mUnit(unit) {}

  const std::string& At(int64_t level) {
    const auto index = static_cast<size_t>(std::clamp<int64_t>(level, 0, kDeepestIndentation));
    while (mLeads.size() <= index) {
      mLeads.push_back(IndentationLead(static_cast<int64_t>(mLeads.size()), mUnit));
    }
    return mLeads[index];
  }

private:
  std::string_view mUnit;
  std::deque<std::string> mLeads;
};

// pugixml answers a null node, or false, when it runs out of memory.
pugi::xml_node Made(pugi::xml_node node) {
  if (!node) throw std::bad_alloc();
  return node;
}

// A node's or attribute's value. XML has no NUL, and pugixml would end the
// value at one: it is kept as U+FFFD, as the writer keeps every other
// character XML cannot hold, so that what follows it stays.
template <class Item> void SetText(Item item, std::string_view text) {
  constexpr std::string_view kNul("\0", 1);
  const bool stored = text.find(kNul) == std::string_view::npos
                          ? item.set_value(text.data(), text.size())
                          : item.set_value(ReplaceAll(text, kNul, "\uFFFD", Case::Sensitive).c_str());
  if (!stored) throw std::bad_alloc();
}

// A name a strict reader takes (NameFault), or XmlException.
std::string CheckedName(std::string_view name, bool target = false) {
  if (std::optional<std::string> fault = NameFault(name, target)) throw XmlException(*fault + ".");
  return std::string(name);
}

// Stops at the first other character: a long text is not measured first.
bool IsWhitespace(const char* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

// A CDATA section, or a text that is not only whitespace.
bool IsText(pugi::xml_node node) {
  return node.type() == pugi::node_cdata ||
         (node.type() == pugi::node_pcdata && !IsWhitespace(node.value()));
}

// An element holding text (mixed content, when it holds elements too): a
// layout would add to its text, so it is written as it stands.
bool HoldsText(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (IsText(child)) return true;
  }
  return false;
}

// Whether text may stand beside markup in the same element: text before a
// start tag, comment or processing instruction, or after an end tag. Only
// then may whitespace between two tags be text, which the parse must keep.
// A quick look at the bytes around each "<": it may answer yes for
// markup-like text in a comment, which costs only the longer parse.
bool MayHoldMixedContent(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r";
  const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (size_t at = text.find('<', start); at != text.npos; at = text.find('<', at + 1)) {
    if (text.substr(at + 1, 1) == "/") {
      at = text.find('>', at);
      if (at == text.npos) return false;
      const size_t next = text.find_first_not_of(kSpace, at + 1);
      if (next != text.npos && text[next] != '<') return true;
    } else if (at > start) {
      const size_t before = text.find_last_not_of(kSpace, at - 1);
      if (before != text.npos && before >= start && text[before] != '>') return true;
    }
  }
  return false;
}

// After a parse that kept every whitespace text: drops those between
// elements, as the parse does by default, but keeps them in an element
// that holds text and everywhere inside it, and where one is its element's
// only child.
void DropLayoutWhitespace(pugi::xml_node document, StopPoints& stopPoints) {
  std::vector<std::pair<pugi::xml_node, bool>> pending{{document, false}};
  while (!pending.empty()) {
    stopPoints.Pass();
    auto [element, inText] = pending.back();
    pending.pop_back();
    inText = inText || HoldsText(element);
    const bool keep = inText || element.first_child() == element.last_child();
    for (pugi::xml_node child = element.first_child(); child;) {
      const pugi::xml_node next = child.next_sibling();
      if (child.type() == pugi::node_element) {
        pending.emplace_back(child, inText);
      } else if (!keep && child.type() == pugi::node_pcdata) {
        element.remove_child(child);
      }
      child = next;
    }
  }
}

// The layout of XmlNode::Indent. A walk with a list of its own, not
// recursion: a document may nest far deeper than the stack reaches. Each
// element's layout is its own, so the order of the visits does not matter.
// `hidden` (the document's holder of unattached nodes) is passed over.
void IndentTree(pugi::xml_node node, int64_t depth, std::string_view unit, pugi::xml_node hidden) {
  Leads leads(unit);
  // Deeper than the deepest indentation lays out as it; the levels below
  // then count up without overflowing.
  std::vector<std::pair<pugi::xml_node, int64_t>> pending{{node, std::min(depth, kDeepestIndentation)}};
  while (!pending.empty()) {
    auto [parent, level] = pending.back();
    pending.pop_back();
    if (HoldsText(parent)) continue;
    bool hasElementChild = false;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element || child == hidden) continue;
      SetText(parent.insert_child_before(pugi::node_pcdata, child), leads.At(level + 1));
      pending.emplace_back(child, level + 1);
      hasElementChild = true;
    }
    if (hasElementChild) SetText(parent.append_child(pugi::node_pcdata), leads.At(level));
  }
}

bool HasElementChild(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

struct Tags {
  std::string start;
  std::string end;
};

// The tags that Print writes around an element's children.
Tags TagsOf(pugi::xml_node element) {
  const std::string_view name = element.name();
  if (!name.empty() && !element.first_attribute()) {
    return {"<" + std::string(name) + ">", "</" + std::string(name) + ">"};
  }
  // pugixml writes them itself, with its escaping of attribute values and
  // its name for a nameless element: "<name></name>" for an element holding
  // an empty text, then the same with the attributes.
  pugi::xml_document scratch;
  pugi::xml_node copy = scratch.append_child(element.name());
  copy.append_child(pugi::node_pcdata);
  std::string bare;
  Print(copy, bare);
  Tags tags{{}, bare.substr((bare.size() - 1) / 2)};
  for (pugi::xml_attribute attribute : element.attributes()) copy.append_copy(attribute);
  Print(copy, tags.start);
  tags.start.resize(tags.start.size() - tags.end.size());
  return tags;
}

struct NodeHash {
  size_t operator()(const pugi::xml_node& node) const { return node.hash_value(); }
};

// A child that a deferred copy will add: the copy's place among the
// document's deferred copies, and what its source was as the writing began.
struct AddedChild {
  size_t copy;
  bool text;
  bool element;
  bool edited;
};

// The children that a document's deferred copies will add, by parent, and
// every element holding such a parent (or being one): a subtree without
// them is written by pugixml alone.
struct AddedChildren {
  std::unordered_map<pugi::xml_node, std::vector<AddedChild>, NodeHash> byParent;
  std::unordered_set<pugi::xml_node, NodeHash> holders;

  const std::vector<AddedChild>* Of(pugi::xml_node parent) const {
    const auto found = byParent.find(parent);
    return found == byParent.end() ? nullptr : &found->second;
  }
};

// Where PrintTree writes a node: its level, whether an element holding it
// holds text (it is then written as it stands), and the layout's unit, if
// any.
struct Place {
  int64_t level = 0;
  bool inText = false;
  std::optional<std::string_view> unit;

  bool operator==(const Place&) const = default;
};

// Whether the element's children are written as they stand: it or an
// element holding it (`inText`) holds text, or a copy adds text to it.
bool InText(pugi::xml_node element, bool inText, const std::vector<AddedChild>* added) {
  return inText || HoldsText(element) ||
         (added && std::any_of(added->begin(), added->end(), [](const AddedChild& child) { return child.text; }));
}

// The children the deferred copies add under `top`, a child of the
// document: each parent's, with where they are written, in the order
// PrintTree reaches them (an element's after all it holds of its own).
using AddedInOrder = std::vector<std::pair<const std::vector<AddedChild>*, Place>>;
AddedInOrder InWritingOrder(pugi::xml_node top, std::optional<std::string_view> unit, const AddedChildren& added) {
  AddedInOrder order;
  struct Pending {
    pugi::xml_node element;
    Place place; // of its children
    bool visited; // its children's subtrees are in the order
  };
  std::vector<Pending> pending;
  if (added.holders.contains(top)) pending.push_back({top, {1, InText(top, false, added.Of(top)), unit}, false});
  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    if (next.visited) {
      if (const std::vector<AddedChild>* children = added.Of(next.element)) order.emplace_back(children, next.place);
      continue;
    }
    pending.push_back({next.element, next.place, true});
    const size_t first = pending.size();
    for (pugi::xml_node child = next.element.first_child(); child; child = child.next_sibling()) {
      if (!added.holders.contains(child)) continue;
      const Place inner{next.place.level + 1, InText(child, next.place.inText, added.Of(child)), unit};
      pending.push_back({child, inner, false});
    }
    std::reverse(pending.begin() + std::ptrdiff_t(first), pending.end());
  }
  return order;
}

// An edited copy as written ahead of the writer (without the layout's lead
// in front of it): its bytes, and whether it is an element.
struct WrittenCopy {
  std::string text;
  bool element;
};

// Writes edited copies on a pool of threads ahead of the writer, in the
// order it takes them, a few a thread: only their texts wait.
class CopiesAhead {
public:
  using Write = std::function<std::optional<WrittenCopy>(size_t copy, const Place& place)>;

  CopiesAhead(AddedInOrder order, unsigned threads, Write write)
      : mOrder(std::move(order)), mWrite(std::move(write)), mPool(threads) {
    Fill();
  }

  // The copy at `copy`, edited and written at `place`; none when it is no
  // longer edited.
  std::optional<WrittenCopy> Take(size_t copy, const Place& place) {
    Fill();
    if (mAhead.empty() || mAhead.front().first != std::pair(copy, place)) return mWrite(copy, place);
    std::future<std::optional<WrittenCopy>> written = std::move(mAhead.front().second);
    mAhead.pop_front();
    return written.get();
  }

private:
  static constexpr size_t kAheadPerThread = 8;

  struct WriteOne {
    const Write* write;
    std::pair<size_t, Place> copy;
    std::optional<WrittenCopy> operator()() const { return (*write)(copy.first, copy.second); }
  };

  // Handed over half a window at a time: the idle threads are woken once
  // for many copies.
  void Fill() {
    const size_t window = kAheadPerThread * mPool.Size();
    if (mAhead.size() > window / 2) return;
    std::vector<WriteOne> batch;
    while (mAhead.size() + batch.size() < window && mParent < mOrder.size()) {
      const auto& [children, place] = mOrder[mParent];
      if (mChild == children->size()) {
        ++mParent;
        mChild = 0;
      } else if (const AddedChild& child = (*children)[mChild++]; child.edited) {
        batch.push_back({&mWrite, {child.copy, place}});
      }
    }
    std::vector<std::future<std::optional<WrittenCopy>>> written = mPool.SubmitAll(batch);
    for (size_t i = 0; i < written.size(); ++i) mAhead.emplace_back(batch[i].copy, std::move(written[i]));
  }

  AddedInOrder mOrder;
  size_t mParent = 0; // the next child to look at
  size_t mChild = 0;
  Write mWrite;
  std::deque<std::pair<std::pair<size_t, Place>, std::future<std::optional<WrittenCopy>>>> mAhead;
  ThreadPool mPool; // ends first, waiting for the copies being written
};

// A deferred copy as the writer reaches it: an edited one written, or the
// node of its source and the guard of the deferred copies, held until it
// is written.
struct CopyToWrite {
  std::optional<WrittenCopy> written;
  pugi::xml_node node;
  std::shared_lock<SharedMutex> guard;
};

// Writes the node as Print would once the deferred copies are made and, with
// a unit, after IndentTree(node, 0, unit, {}): the same bytes, without
// changing the tree. `place` is where the node stands (level 0, not in
// text, for a child of the document). `reach` gives each added child as it
// is reached, with where it is written; it is let go once written.
// Iterative, like the layout itself.
void PrintTree(pugi::xml_node node, const Place& place, const AddedChildren& added,
               const std::function<CopyToWrite(const AddedChild&, const Place&)>& reach, pugi::xml_writer& writer) {
  const auto write = [&writer](std::string_view text) { writer.write(text.data(), text.size()); };
  const std::optional<std::string_view> unit = place.unit;
  struct Open {
    pugi::xml_node next; // the child to write next, before the added ones
    const std::vector<AddedChild>* added;
    size_t nextAdded;
    int64_t level;
    bool laidOut;
    bool inText;
    std::string end;
    CopyToWrite copy; // when it is an added child
  };
  Leads leads(unit.value_or(""));
  std::vector<Open> open;
  const auto begin = [&](pugi::xml_node element, int64_t level, bool inText, CopyToWrite copy) {
    const std::vector<AddedChild>* extra = added.Of(element);
    inText = InText(element, inText, extra);
    const bool laidOut =
        unit && !inText &&
        (HasElementChild(element) ||
         (extra && std::any_of(extra->begin(), extra->end(), [](const AddedChild& child) { return child.element; })));
    if (element.type() != pugi::node_element || (!laidOut && !added.holders.contains(element))) {
      Print(element, writer);
      return;
    }
    Tags tags = TagsOf(element);
    write(tags.start);
    open.push_back({element.first_child(), extra, 0, level, laidOut, inText, std::move(tags.end), std::move(copy)});
  };
  begin(node, place.level, place.inText, {});
  while (!open.empty()) {
    Open& top = open.back();
    const int64_t level = top.level + 1;
    pugi::xml_node child = top.next;
    CopyToWrite copy;
    if (child) {
      top.next = child.next_sibling();
    } else if (top.added && top.nextAdded < top.added->size()) {
      copy = reach((*top.added)[top.nextAdded++], {level, top.inText, unit});
      if (copy.written) {
        if (top.laidOut && copy.written->element) write(leads.At(level));
        write(copy.written->text);
        continue;
      }
      child = copy.node;
    } else {
      if (top.laidOut) write(leads.At(top.level));
      write(top.end);
      open.pop_back();
      continue;
    }
    if (child.type() != pugi::node_element) {
      Print(child, writer);
      continue;
    }
    if (top.laidOut) write(leads.At(level));
    begin(child, level, top.inText, std::move(copy));
  }
}

int64_t LineOf(std::string_view text, ptrdiff_t offset) {
  offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
  return 1 + std::count(text.begin(), text.begin() + offset, '\n');
}

// "<reason> at line <n>", and the file when the text came from one.
[[noreturn]] void RefuseAsNotXml(const XmlProblem& problem, std::string_view text, const FolderItem* source) {
  throw XmlException(problem.what + " at line " + std::to_string(LineOf(text, problem.offset)) +
                     (source ? " in \"" + source->NativePath() + "\"" : ""));
}

// Before the parse, which decodes references and loses what they were:
// refuses a text holding one XML refuses; answers the references past
// U+10FFFF, to be capped (see CapReferencesPastUnicode).
std::vector<ReferenceSpan> ReferencesToCap(std::string_view text, const FolderItem* source) {
  CheckedReferences checked = CheckReferences(text);
  if (checked.problem) RefuseAsNotXml(*checked.problem, text, source);
  return std::move(checked.pastUnicode);
}

} // namespace

std::string IndentationLead(int64_t level, std::string_view unit) {
  std::string lead(EndOfLine);
  for (int64_t i = 0; i < std::min(level, kDeepestIndentation); ++i) lead += unit;
  return lead;
}

// ---- XmlNode ----------------------------------------------------------------

XmlNode::XmlNode(Ref<XmlDocument> document, pugi::xml_node node, pugi::xml_attribute attribute)
    : mDocument(std::move(document)), mNode(node), mAttribute(attribute) {
  if (!mNode) mDocument.reset();
}

bool XmlNode::operator==(const XmlNode& other) const {
  return mNode == other.mNode && mAttribute == other.mAttribute;
}

const XmlDocument& XmlNode::Document() const {
  if (!mDocument) throw NilObjectException("The XML node is Nil.");
  // Every look at the tree sees what was asked for as it would be in place.
  mDocument->ApplyDeferred();
  return *mDocument;
}

pugi::xml_node XmlNode::RequireNode() const {
  Document();
  return mAttribute ? pugi::xml_node() : mNode;
}

pugi::xml_node XmlNode::RequireChangeableNode() const {
  const pugi::xml_node node = RequireNode();
  mDocument->BeforeChange(mNode);
  return node;
}

XmlNode XmlNode::Wrap(pugi::xml_node node) const {
  if (!node || Document().IsHidden(node)) return {};
  return XmlNode(mDocument, node);
}

std::string XmlNode::Name() const {
  Document();
  if (mAttribute) return mAttribute.name();
  switch (mNode.type()) {
  case pugi::node_pcdata: return "#text";
  case pugi::node_cdata: return "#cdata-section";
  case pugi::node_comment: return "#comment";
  case pugi::node_document: return "#document";
  default: return mNode.name();
  }
}

XmlNodeType XmlNode::Type() const {
  Document();
  if (mAttribute) return XmlNodeType::Attribute;
  switch (mNode.type()) {
  case pugi::node_element: return XmlNodeType::Element;
  case pugi::node_pcdata: return XmlNodeType::Text;
  case pugi::node_cdata: return XmlNodeType::CData;
  case pugi::node_pi: return XmlNodeType::ProcessingInstruction;
  case pugi::node_comment: return XmlNodeType::Comment;
  case pugi::node_document: return XmlNodeType::Document;
  default: return XmlNodeType::Nil;
  }
}

std::string XmlNode::Value() const {
  Document();
  if (mAttribute) return mAttribute.value();
  switch (mNode.type()) {
  case pugi::node_element:
  case pugi::node_document: return {};
  default: return mNode.value();
  }
}

void XmlNode::SetValue(std::string_view value) {
  RequireChangeableNode();
  if (mAttribute) return SetText(mAttribute, value);
  switch (mNode.type()) {
  case pugi::node_element:
  case pugi::node_document: return; // as in the DOM: no effect
  default: SetText(mNode, value);
  }
}

XmlNode XmlNode::Parent() const {
  if (RequireNode().type() == pugi::node_null) return {};
  return Wrap(mNode.parent());
}

Ref<XmlDocument> XmlNode::OwnerDocument() const {
  Document();
  return mDocument;
}

XmlNode XmlNode::FirstChild() const {
  pugi::xml_node child = RequireNode().first_child();
  while (child && Document().IsHidden(child)) child = child.next_sibling();
  return Wrap(child);
}

XmlNode XmlNode::LastChild() const { return Wrap(RequireNode().last_child()); }

XmlNode XmlNode::NextSibling() const {
  pugi::xml_node sibling = RequireNode().next_sibling();
  while (sibling && Document().IsHidden(sibling)) sibling = sibling.next_sibling();
  return Wrap(sibling);
}

XmlNode XmlNode::PreviousSibling() const { return Wrap(RequireNode().previous_sibling()); }

size_t XmlNode::ChildCount() const {
  size_t count = 0;
  for (XmlNode child = FirstChild(); child; child = child.NextSibling()) ++count;
  return count;
}

XmlNode XmlNode::Child(size_t index) const {
  size_t i = 0;
  for (XmlNode child = FirstChild(); child; child = child.NextSibling(), ++i) {
    if (i == index) return child;
  }
  throw OutOfBoundsException("XML child index " + std::to_string(index) + " is out of bounds.");
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> children;
  for (XmlNode child = FirstChild(); child; child = child.NextSibling()) children.push_back(child);
  return children;
}

size_t XmlNode::AttributeCount() const {
  pugi::xml_node node = RequireNode();
  return static_cast<size_t>(std::distance(node.attributes_begin(), node.attributes_end()));
}

XmlNode XmlNode::AttributeNode(size_t index) const {
  size_t i = 0;
  for (pugi::xml_attribute attribute : RequireNode().attributes()) {
    if (i++ == index) return XmlNode(mDocument, mNode, attribute);
  }
  throw OutOfBoundsException("XML attribute index " + std::to_string(index) + " is out of bounds.");
}

bool XmlNode::HasAttribute(std::string_view name) const {
  return static_cast<bool>(RequireNode().attribute(Text(name).c_str()));
}

std::string XmlNode::GetAttribute(std::string_view name) const {
  return RequireNode().attribute(Text(name).c_str()).value();
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
  pugi::xml_node node = RequireChangeableNode();
  if (node.type() != pugi::node_element) {
    throw UnsupportedOperationException("Only an XML element has attributes.");
  }
  std::string key = CheckedName(name);
  pugi::xml_attribute attribute = node.attribute(key.c_str());
  if (!attribute) attribute = node.append_attribute(key.c_str());
  SetText(attribute, value);
}

void XmlNode::RemoveAttribute(std::string_view name) {
  RequireChangeableNode().remove_attribute(Text(name).c_str());
}

void XmlNode::CheckMovable(pugi::xml_node node, const XmlNode& child) const {
  if (!node) throw UnsupportedOperationException("An XML attribute has no children.");
  const pugi::xml_node childNode = child.RequireNode();
  if (!childNode || childNode.type() == pugi::node_document) {
    throw InvalidArgumentException("Only an element, text, CDATA, comment or processing "
                                   "instruction node can be inserted.");
  }
  // Comparing the documents is cheaper than finding both roots. A node from
  // before a LoadXml passes here, but pugixml's own move check turns it down.
  if (child.mDocument != mDocument) {
    throw XmlException("The node belongs to another XML document; import it first.");
  }
}

XmlNode XmlNode::AppendElement(std::string_view name) {
  if (std::optional<std::string> fault = ChildNameFault(RequireNode(), name)) throw XmlException(*fault + ".");
  return AppendChild(mDocument->CreateElement(name));
}

XmlNode XmlNode::AppendChild(const XmlNode& child) {
  pugi::xml_node node = RequireChangeableNode();
  if (child.IsNil()) throw NilObjectException("The XML node to append is Nil.");
  CheckMovable(node, child);
  mDocument->BeforeChange(child.mNode.parent());
  if (!node.append_move(child.mNode)) {
    throw XmlException("A " + child.Name() + " node cannot be appended to a " + Name() + " node.");
  }
  return child;
}

XmlNode XmlNode::InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild) {
  if (referenceChild.IsNil()) return AppendChild(newChild);
  pugi::xml_node node = RequireChangeableNode();
  if (newChild.IsNil()) throw NilObjectException("The XML node to insert is Nil.");
  CheckMovable(node, newChild);
  mDocument->BeforeChange(newChild.mNode.parent());
  if (referenceChild.mNode.parent() != node || referenceChild.mAttribute) {
    throw InvalidArgumentException("The reference node is not a child of this node.");
  }
  if (newChild == referenceChild) return newChild;
  if (!node.insert_move_before(newChild.mNode, referenceChild.mNode)) {
    throw XmlException("A " + newChild.Name() + " node cannot be inserted into a " + Name() +
                       " node.");
  }
  return newChild;
}

XmlNode XmlNode::InsertTextBefore(std::string_view text, const XmlNode& referenceChild) {
  pugi::xml_node node = RequireChangeableNode();
  if (!node) throw UnsupportedOperationException("An XML attribute has no children.");
  pugi::xml_node inserted;
  if (referenceChild.IsNil()) {
    inserted = node.append_child(pugi::node_pcdata);
  } else {
    if (referenceChild.mNode.parent() != node || referenceChild.mAttribute) {
      throw InvalidArgumentException("The reference node is not a child of this node.");
    }
    inserted = node.insert_child_before(pugi::node_pcdata, referenceChild.mNode);
  }
  if (!inserted) throw XmlException("A text node cannot be inserted into a " + Name() + " node.");
  SetText(inserted, text);
  return Wrap(inserted);
}

XmlNode XmlNode::RemoveChild(const XmlNode& child) {
  pugi::xml_node node = RequireChangeableNode();
  if (child.IsNil()) throw NilObjectException("The XML node to remove is Nil.");
  if (child.mAttribute || child.mNode.parent() != node || !node) {
    throw InvalidArgumentException("The node is not a child of this node.");
  }
  // A parent from before a LoadXml has no place for detached nodes; its
  // children stay where they are.
  if (!mDocument->DetachedNodes().append_move(child.mNode)) {
    throw XmlException("The node belongs to a document replaced by LoadXml.");
  }
  return child;
}

XmlNode XmlNode::Clone(bool deep) const {
  Document();
  return mDocument->ImportNode(*this, deep);
}

void XmlNode::Indent(int64_t depth, std::string_view unit) {
  const pugi::xml_node node = RequireNode();
  mDocument->BeforeChange({}); // the whole subtree changes, lent parts of it too
  IndentTree(node, depth, unit, mDocument->mDetached);
}

void XmlNode::AppendCopyOf(const XmlNode& source, std::shared_ptr<const Edit> edit) {
  // This node is checked without RequireNode, which would make the copies
  // asked for before.
  if (!mDocument) throw NilObjectException("The XML node is Nil.");
  if (mAttribute || mNode.type() != pugi::node_element) {
    throw UnsupportedOperationException("Only an XML element takes copies of nodes.");
  }
  if (source.IsNil()) throw NilObjectException("The XML node to copy is Nil.");
  const pugi::xml_node sourceNode = source.RequireNode();
  if (!sourceNode || sourceNode.type() == pugi::node_document) {
    throw InvalidArgumentException("Only an element, text, CDATA, comment or processing "
                                   "instruction node can be copied.");
  }
  if (source.mDocument == mDocument) {
    const XmlNode copy = AppendChild(mDocument->ImportNode(source, true));
    if (edit) mDocument->EditInPlace(copy.mNode, *edit);
    return;
  }
  XmlDocument& document = *mDocument;
  if (document.mPendingIndentation) document.ApplyDeferred(); // the layout came first
  document.BeforeChange(mNode);
  {
    const std::unique_lock guard(document.mDeferredGuard);
    document.mDeferredCopies.push_back({mNode, source, std::move(edit)});
  }
  source.mDocument->Lend(sourceNode, mDocument);
}

std::string XmlNode::ToString() const {
  Document();
  std::string out;
  if (mAttribute) {
    pugi::xml_document scratch;
    pugi::xml_node holder = scratch.append_child("a");
    holder.append_copy(mAttribute);
    Print(holder, out);
    // "<a name="value"/>" → name="value"
    return out.substr(3, out.size() - 5);
  }
  Print(mNode, out);
  return out;
}

// ---- XmlDocument -------------------------------------------------------------

struct XmlDocument::Tree : pugi::xml_document {
  std::string source;
};

XmlDocument::XmlDocument() : mDocument(std::make_unique<Tree>()) {}

XmlDocument::~XmlDocument() = default;

Ref<XmlDocument> XmlDocument::FromText(std::string_view text, bool preserveWhitespace) {
  auto document = New<XmlDocument>();
  document->SetPreserveWhitespace(preserveWhitespace);
  document->LoadXml(text);
  return document;
}

Ref<XmlDocument> XmlDocument::FromFile(const FolderItem& file, bool preserveWhitespace) {
  auto document = New<XmlDocument>();
  document->SetPreserveWhitespace(preserveWhitespace);
  document->LoadXml(file);
  return document;
}

// No parse_doctype: a DOCTYPE is skipped unread, and pugixml never loads
// DTDs or external entities; a reference to any entity but XML's five is
// refused before the parse (see CheckReferences).
// Whitespace between elements is parsed where it may be text (see
// MayHoldMixedContent) and dropped again where it is not.
unsigned XmlDocument::ParseOptions(std::string_view text) const {
  unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
  const bool keepWhitespace = mPreserveWhitespace || MayHoldMixedContent(text);
  return options | (keepWhitespace ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single);
}

void XmlDocument::LoadXml(std::string_view text) {
  std::string capped;
  if (ScanReferences(text).toCheck) {
    if (const std::vector<ReferenceSpan> spans = ReferencesToCap(text, nullptr); !spans.empty()) {
      capped = text;
      CapReferencesPastUnicode(capped, spans);
      text = capped;
    }
  }
  auto tree = std::make_unique<Tree>();
  const unsigned options = ParseOptions(text);
  const pugi::xml_parse_result result =
      tree->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  Adopt(std::move(tree), result, options, text);
  mReplacedCharacters = 0;
}

void XmlDocument::LoadXml(const FolderItem& file) { LoadFileContents(file.ReadAllText(), &file); }

void XmlDocument::LoadFileContents(std::string contents, const FolderItem* source,
                                   const std::function<void()>& stopPoint) {
  const std::string inFile = source ? " in \"" + source->NativePath() + "\"" : "";
  // Decoding and parsing each take a while in a large file.
  if (stopPoint) stopPoint();
  DecodedXml decoded;
  try {
    decoded = DecodeXml(std::move(contents));
  } catch (XmlException& error) {
    // The file's name goes inside the sentence, before its full stop.
    std::string message = error.Message();
    if (source && message.ends_with('.')) message.pop_back();
    error.SetMessage(message + inFile + (source ? "." : ""));
    throw;
  }
  if (stopPoint) stopPoint();
  auto tree = std::make_unique<Tree>();
  tree->source = std::move(decoded.text);
  const ReferencesInText references = ScanReferences(tree->source);
  if (references.toCheck) CapReferencesPastUnicode(tree->source, ReferencesToCap(tree->source, source));
  const unsigned options = ParseOptions(tree->source);
  pugi::xml_parse_result result;
  {
    const ParseStopPoints stopPoints(stopPoint);
    result = tree->load_buffer_inplace(tree->source.data(), tree->source.size(), options, pugi::encoding_utf8);
    stopPoints.RaiseStop();
  }
  // The parse has rewritten what it read (decoded references, joined CR LF),
  // so the error's line is counted in the rewritten bytes: near enough.
  const std::string_view text = tree->source;
  Adopt(std::move(tree), result, options, text, source, stopPoint);
  mReplacedCharacters =
      decoded.replaced + (references.toNonXmlCharacters ? ReplaceReferencedNonXmlCharacters(*mDocument) : 0);
}

void XmlDocument::Adopt(std::unique_ptr<Tree> tree, const pugi::xml_parse_result& result, unsigned options,
                        std::string_view text, const FolderItem* source, const std::function<void()>& stopPoint) {
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) RefuseAsNotXml({result.description(), result.offset}, text, source);
  if (const std::optional<XmlProblem> problem = ReadStrictly(*tree, stopPoint)) RefuseAsNotXml(*problem, text, source);
  if (!mPreserveWhitespace && (options & pugi::parse_ws_pcdata)) {
    StopPoints stopPoints(stopPoint);
    DropLayoutWhitespace(*tree, stopPoints);
  }
  ApplyDeferred(); // for the handles that stay in the old tree
  BeforeChange({});
  if (!mDocument->empty() || mDetached) mRetired.push_back(std::move(mDocument));
  mDocument = std::move(tree);
  mDetached = {};
}

XmlNode XmlDocument::Node() { return XmlNode(shared_from_this(), *mDocument); }

XmlNode XmlDocument::DocumentElement() {
  for (XmlNode child = FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == XmlNodeType::Element) return child;
  }
  return {};
}

size_t XmlDocument::ChildCount() { return Node().ChildCount(); }
XmlNode XmlDocument::Child(size_t index) { return Node().Child(index); }
XmlNode XmlDocument::FirstChild() { return Node().FirstChild(); }
XmlNode XmlDocument::LastChild() { return Node().LastChild(); }
XmlNode XmlDocument::AppendChild(const XmlNode& child) { return Node().AppendChild(child); }

pugi::xml_node XmlDocument::DetachedNodes() {
  if (!mDetached) mDetached = Made(mDocument->prepend_child(pugi::node_element));
  return mDetached;
}

XmlNode XmlDocument::CreateElement(std::string_view name) {
  pugi::xml_node node = Made(DetachedNodes().append_child(CheckedName(name).c_str()));
  return XmlNode(shared_from_this(), node);
}

XmlNode XmlDocument::CreateWithValue(pugi::xml_node_type type, std::string_view value) {
  pugi::xml_node node = Made(DetachedNodes().append_child(type));
  SetText(node, value);
  return XmlNode(shared_from_this(), node);
}

XmlNode XmlDocument::CreateTextNode(std::string_view text) {
  return CreateWithValue(pugi::node_pcdata, text);
}

XmlNode XmlDocument::CreateComment(std::string_view text) {
  return CreateWithValue(pugi::node_comment, text);
}

XmlNode XmlDocument::CreateCDataSection(std::string_view text) {
  return CreateWithValue(pugi::node_cdata, text);
}

XmlNode XmlDocument::CreateProcessingInstruction(std::string_view target, std::string_view data) {
  const std::string name = CheckedName(target, true);
  XmlNode node = CreateWithValue(pugi::node_pi, data);
  node.mNode.set_name(name.c_str());
  return node;
}

XmlNode XmlDocument::ImportNode(const XmlNode& node, bool deep) {
  pugi::xml_node source = node.RequireNode();
  if (!source || source.type() == pugi::node_document) {
    throw InvalidArgumentException("Only an element, text, CDATA, comment or processing "
                                   "instruction node can be imported.");
  }
  pugi::xml_node copy;
  if (deep || source.type() != pugi::node_element) {
    copy = Made(DetachedNodes().append_copy(source));
  } else {
    copy = Made(DetachedNodes().append_child(source.name()));
    for (pugi::xml_attribute attribute : source.attributes()) {
      if (!copy.append_copy(attribute)) throw std::bad_alloc();
    }
  }
  return XmlNode(shared_from_this(), copy);
}

void XmlDocument::Indent(std::string_view unit) {
  if (mPendingIndentation) ApplyDeferred(); // a second layout adds to the first
  BeforeChange({});
  for (pugi::xml_node child : mDocument->children()) {
    if (!IsHidden(child)) {
      mPendingIndentation = std::string(unit);
      return;
    }
  }
}

void XmlDocument::Lend(pugi::xml_node root, const Ref<XmlDocument>& borrower) {
  std::erase_if(mBorrowers, [](const std::weak_ptr<XmlDocument>& known) { return known.expired(); });
  if (mBorrowers.empty()) mLent.clear(); // of borrowers gone
  const bool known = std::any_of(mBorrowers.begin(), mBorrowers.end(), [&](const auto& other) {
    return other.lock() == borrower;
  });
  if (!known) mBorrowers.push_back(borrower);
  mLent.insert(root);
}

void XmlDocument::CountChangesIn(const std::shared_ptr<std::atomic<uint64_t>>& counter) {
  std::erase_if(mChangeCounters, [](const auto& known) { return known.expired(); });
  const bool known = std::any_of(mChangeCounters.begin(), mChangeCounters.end(),
                                 [&](const auto& other) { return other.lock() == counter; });
  if (!known) mChangeCounters.push_back(counter);
}

void XmlDocument::BeforeChange(pugi::xml_node changed) {
  for (const std::weak_ptr<std::atomic<uint64_t>>& known : mChangeCounters) {
    if (const auto counter = known.lock()) counter->fetch_add(1, std::memory_order_relaxed);
  }
  if (mBorrowers.empty()) return;
  // A change outside every lent subtree leaves the copies as they would be.
  if (changed) {
    pugi::xml_node lent = changed;
    while (lent && !mLent.contains(lent)) lent = lent.parent();
    if (!lent) return;
  }
  mLent.clear();
  // Copied apart, not into the borrowers' trees: another thread may be
  // reading or writing them.
  for (const std::weak_ptr<XmlDocument>& known : std::exchange(mBorrowers, {})) {
    if (const Ref<XmlDocument> borrower = known.lock()) borrower->CopySourcesOf(*this);
  }
}

void XmlDocument::CopySourcesOf(const XmlDocument& source) {
  const std::unique_lock guard(mDeferredGuard);
  Ref<XmlDocument> copies;
  for (DeferredCopy& copy : mDeferredCopies) {
    if (copy.source.mDocument.get() != &source) continue;
    if (!copies) copies = New<XmlDocument>();
    copy.source = XmlNode(copies, Made(copies->DetachedNodes().append_copy(copy.source.mNode)));
  }
}

void XmlDocument::FinishEdits() {
  const std::unique_lock guard(mDeferredGuard);
  for (DeferredCopy& copy : mDeferredCopies) {
    if (!copy.edit) continue;
    try {
      copy.source = MakeEditedCopy(copy);
    } catch (...) {
      // The copies left are kept as their sources stand.
      for (DeferredCopy& left : mDeferredCopies) left.edit = nullptr;
      throw;
    }
    copy.edit = nullptr;
  }
}

void XmlDocument::ApplyDeferred() {
  if (mDeferredCopies.empty() && !mPendingIndentation) return; // on every look at a node
  // Taken first: an edit looks at the tree, which must not start the work again.
  const std::optional<std::string> unit = std::exchange(mPendingIndentation, std::nullopt);
  if (!mDeferredCopies.empty()) {
    // Held while the sources are read and the edits run: their threads wait.
    const std::unique_lock guard(mDeferredGuard);
    std::vector<DeferredCopy> copies = std::exchange(mDeferredCopies, {});
    for (DeferredCopy& copy : copies) {
      const pugi::xml_node made = Made(copy.parent.append_copy(copy.source.mNode));
      if (copy.edit) EditInPlace(made, *copy.edit);
    }
  }
  if (!unit) return;
  for (pugi::xml_node child : mDocument->children()) {
    if (IsHidden(child)) continue;
    IndentTree(child, 0, *unit, mDetached);
    SetText(mDocument->insert_child_before(pugi::node_pcdata, child), IndentationLead(0, *unit));
    return;
  }
}

void XmlDocument::EditInPlace(pugi::xml_node copy, const XmlNode::Edit& edit) {
  const XmlNode made(shared_from_this(), copy);
  XmlNode edited = made;
  edit(edited);
  if (edited == made) return;
  // Another node put in the reference takes the copy's place.
  Made(copy.parent().insert_copy_before(edited.RequireNode(), copy));
  if (!DetachedNodes().append_move(copy)) throw std::bad_alloc();
}

XmlNode XmlDocument::MakeEditedCopy(const DeferredCopy& copy) {
  // Copied from the source's tree alone: its document may be read on other
  // threads at the same time, and its own deferred work is none of the copy's.
  const Ref<XmlDocument> holder = New<XmlDocument>();
  XmlNode edited(holder, Made(holder->DetachedNodes().append_copy(copy.source.mNode)));
  (*copy.edit)(edited);
  edited.RequireNode(); // with its own document's work done
  return edited;
}

std::optional<XmlNode> XmlDocument::EditedCopyAt(size_t index) const {
  const std::shared_lock guard(mDeferredGuard);
  const DeferredCopy& copy = mDeferredCopies[index];
  if (!copy.edit) return std::nullopt;
  return MakeEditedCopy(copy);
}

void XmlDocument::WriteTo(pugi::xml_writer& out) const {
  // Whatever the tree holds, what is written under the declaration is UTF-8.
  XmlCharacterWriter writer(out);
  writer.write(kDeclaration.data(), kDeclaration.size());
  AddedChildren added;
  bool anyEdited = false;
  {
    const std::shared_lock guard(mDeferredGuard);
    for (size_t i = 0; i < mDeferredCopies.size(); ++i) {
      const DeferredCopy& copy = mDeferredCopies[i];
      const pugi::xml_node source = copy.source.mNode;
      const bool edited = copy.edit != nullptr;
      added.byParent[copy.parent].push_back({i, IsText(source), source.type() == pugi::node_element, edited});
      anyEdited = anyEdited || edited;
      for (pugi::xml_node holder = copy.parent; holder; holder = holder.parent()) {
        if (!added.holders.insert(holder).second) break;
      }
    }
  }
  const std::optional<std::string_view> unit =
      mPendingIndentation ? std::optional<std::string_view>(*mPendingIndentation) : std::nullopt;
  std::vector<std::pair<pugi::xml_node, Place>> tops; // laid out: the first
  for (pugi::xml_node child : mDocument->children()) {
    if (!IsHidden(child)) tops.push_back({child, {0, false, tops.empty() ? unit : std::nullopt}});
  }
  // An edited copy is made apart, edited and written to a text, and let go.
  const auto writeEdited = [this](size_t copy, const Place& place) -> std::optional<WrittenCopy> {
    const std::optional<XmlNode> edited = EditedCopyAt(copy);
    if (!edited) return std::nullopt;
    WrittenCopy written{{}, edited->mNode.type() == pugi::node_element};
    StringWriter text(written.text);
    PrintTree(edited->mNode, place, {}, nullptr, text);
    return written;
  };
  std::optional<CopiesAhead> ahead;
  if (anyEdited && mEditingThreads > 1) {
    AddedInOrder order;
    for (const auto& [top, place] : tops) {
      const AddedInOrder under = InWritingOrder(top, place.unit, added);
      order.insert(order.end(), under.begin(), under.end());
    }
    // The writing thread is one of them.
    ahead.emplace(std::move(order), mEditingThreads - 1, writeEdited);
  }
  const auto reach = [&](const AddedChild& child, const Place& place) -> CopyToWrite {
    if (child.edited) {
      if (std::optional<WrittenCopy> written = ahead ? ahead->Take(child.copy, place) : writeEdited(child.copy, place)) {
        return {std::move(written), {}, {}};
      }
    }
    std::shared_lock guard(mDeferredGuard);
    return {std::nullopt, mDeferredCopies[child.copy].source.mNode, std::move(guard)};
  };
  for (const auto& [top, place] : tops) {
    if (place.unit) {
      const std::string lead = IndentationLead(0, *place.unit);
      writer.write(lead.data(), lead.size());
    }
    PrintTree(top, place, added, reach, writer);
  }
  writer.Finish();
}

std::string XmlDocument::ToString() const {
  std::string out;
  StringWriter writer(out);
  WriteTo(writer);
  return out;
}

void XmlDocument::SaveXml(const FolderItem& file) const {
  // Streamed: a large document is never held as one text in memory.
  file.WriteAtomically([this](const FolderItem::PieceWriter& write) {
    PieceWriterAdapter writer(write);
    WriteTo(writer);
  });
}

} // namespace fw
