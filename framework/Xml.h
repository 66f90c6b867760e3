#pragma once
// The framework's XML document model, on pugixml.
//
// An XmlDocument is always held through a Ref (create it with fw::New). An
// XmlNode is a small value handle: it shares ownership of its document, so
// nodes stay valid after every other reference to the document is gone. A
// default-constructed XmlNode is Nil; asking a Nil node anything but IsNil()
// raises NilObjectException. Two handles of the same node compare equal.
//
// Nodes removed from their parent, and nodes created but not yet inserted,
// stay in their document (unattached, Parent() is Nil) until it is destroyed,
// so no handle ever dangles.
//
// Threads: a document and its nodes are used by one thread at a time, but
// for the copies AppendCopyOf defers. A document holding them may be read,
// changed, written or let go on one thread while the documents of their
// sources change or go on others: before a source changes, its thread makes
// the copies of it apart (the holder's thread puts them in its tree), and
// whoever reads a source for a copy (the writer, the threads that edit
// copies) holds the holder's guard of its deferred copies for that copy
// alone. FinishEdits may be called on any thread.
#include "framework/Ref.h"
#include "framework/SharedMutex.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class FolderItem;
class XmlDocument;

enum class XmlNodeType : int {
  Nil = 0,
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
};

// A line end and `unit` repeated `level` times (at most kDeepestIndentation
// times): what a layout puts in front of an element `level` levels down.
constexpr int64_t kDeepestIndentation = 64;
std::string IndentationLead(int64_t level, std::string_view unit);

class XmlNode {
public:
  XmlNode() = default;

  bool IsNil() const { return !mDocument; }
  explicit operator bool() const { return !IsNil(); }
  bool operator==(const XmlNode& other) const;
  // Equal for handles of the same node.
  size_t Hash() const { return mNode.hash_value() ^ (mAttribute.hash_value() << 1); }

  // Element: its tag; text "#text"; comment "#comment"; CDATA
  // "#cdata-section"; processing instruction: its target; document
  // "#document"; attribute: its name.
  std::string Name() const;
  XmlNodeType Type() const;
  // Text, comment, CDATA and processing-instruction content, or an
  // attribute's value; "" for elements and documents, where setting it has
  // no effect.
  std::string Value() const;
  void SetValue(std::string_view value);

  XmlNode Parent() const;
  Ref<XmlDocument> OwnerDocument() const;

  size_t ChildCount() const;
  // Raises OutOfBoundsException when index >= ChildCount().
  XmlNode Child(size_t index) const;
  std::vector<XmlNode> Children() const;
  XmlNode FirstChild() const;
  XmlNode LastChild() const;
  XmlNode NextSibling() const;
  XmlNode PreviousSibling() const;

  // Attributes of an element, in document order. GetAttribute gives "" for a
  // missing one; SetAttribute appends a new attribute at the end.
  size_t AttributeCount() const;
  XmlNode AttributeNode(size_t index) const;
  bool HasAttribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value);
  void RemoveAttribute(std::string_view name);

  // A new empty element appended as the last child, and returned. A name a
  // strict reader would refuse there (ChildNameFault in XmlStrictReading.h:
  // no XML name, or a namespace prefix not declared around it) raises
  // XmlException, and nothing is made.
  XmlNode AppendElement(std::string_view name);
  // The child must belong to the same document (see XmlDocument::ImportNode);
  // it is moved from wherever it is. Each returns the inserted child.
  XmlNode AppendChild(const XmlNode& child);
  XmlNode InsertBefore(const XmlNode& newChild, const XmlNode& referenceChild);
  // A new text node put straight before the reference child (at the end
  // when it is Nil); returned. The same as creating the node and inserting
  // it, without the check that an insertion is not a cycle, which walks up
  // to the root: laying out a deep tree would cost the square of its depth.
  XmlNode InsertTextBefore(std::string_view text, const XmlNode& referenceChild);
  // Detaches the child and returns it; it stays usable.
  XmlNode RemoveChild(const XmlNode& child);

  // An unattached copy in the same document.
  XmlNode Clone(bool deep) const;

  // A change to a copy (AppendCopyOf). It may put another element in the
  // reference, which is copied in the copy's place. It must change nothing
  // but the copy, nor look at the document the copy is made for. A document
  // written on several threads (XmlDocument::SetEditingThreads) runs it on
  // them at once, each time on a copy in a document of its own.
  using Edit = std::function<void(XmlNode& copy)>;

  // Appends a deep copy of a node of any document as this element's last
  // child. The copy is made when this document is next read or changed
  // other than by more copies (or at once, within one document); before the
  // source's document changes, the source is copied apart for it. A document
  // that is only written writes the source's nodes as they were, without
  // copying them. With an edit
  // (which many copies may share), the copy is changed by it as it is made;
  // a document that is only written makes each edited copy apart, edits and
  // writes it, and lets it go, so that it never holds them all.
  void AppendCopyOf(const XmlNode& source, std::shared_ptr<const Edit> edit = nullptr);

  // Lays the tree out in place: before every child element a line end and
  // `unit` repeated depth + 1 times; after the last one a line end and the
  // element's own indentation. Elements holding only text stay on one line,
  // and one that holds text beside elements (a text that is not only
  // whitespace, or CDATA) stays exactly as it is, with all it holds.
  // Whitespace already in the tree is kept. Indentation stops growing
  // kDeepestIndentation levels down, so deep nesting lays out to a size
  // linear in the input.
  void Indent(int64_t depth, std::string_view unit);

  // This node written as XML, raw (no re-indenting), UTF-8.
  std::string ToString() const;

private:
  friend class XmlDocument;
  XmlNode(Ref<XmlDocument> document, pugi::xml_node node, pugi::xml_attribute attribute = {});

  const XmlDocument& Document() const;
  pugi::xml_node RequireNode() const;
  // RequireNode for a change to this node: documents holding deferred copies
  // of a subtree that holds it make them first.
  pugi::xml_node RequireChangeableNode() const;
  // Raises unless `child` may be moved under `node` (this node's own).
  void CheckMovable(pugi::xml_node node, const XmlNode& child) const;
  XmlNode Wrap(pugi::xml_node node) const;

  Ref<XmlDocument> mDocument;
  pugi::xml_node mNode;
  pugi::xml_attribute mAttribute;
};

class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Convenience: a new document parsed from text or from a file.
  static Ref<XmlDocument> FromText(std::string_view text, bool preserveWhitespace = false);
  static Ref<XmlDocument> FromFile(const FolderItem& file, bool preserveWhitespace = false);

  // Off (the default): a text node of only whitespace is dropped on parsing
  // unless it is its element's only child or its element holds text (then
  // it is part of that text). On: every such node is kept.
  bool PreserveWhitespace() const { return mPreserveWhitespace; }
  void SetPreserveWhitespace(bool preserve) { mPreserveWhitespace = preserve; }

  // Replace the document's content. Comments and processing instructions are
  // kept; the XML declaration and any DOCTYPE are not; no DTD or external
  // entity is ever loaded, so a reference to any entity but XML's five is
  // refused. Raises XmlException ("<reason> at line <n>") on malformed XML,
  // namespace errors included (see ReadStrictly in XmlStrictReading.h),
  // IOException when the file cannot be read (or is not a regular file). An
  // element using a namespace prefix declared on an element around it is
  // given the declaration itself.
  void LoadXml(std::string_view text);
  void LoadXml(const FolderItem& file);
  // As LoadXml for a file whose bytes were already read: they are decoded
  // from the file's encoding into UTF-8 (see DecodeXml in XmlEncoding.h),
  // parsed in place and kept by the document, whose names and texts point
  // into them. Raises XmlEncodingException for an encoding that is not
  // known. An error names `source` when given. `stopPoint`, when given, is
  // called before decoding, before parsing, within the parse as it takes
  // memory for its nodes (every 32 KB of them) and every few thousand nodes
  // of the walks after it: what it throws ends the load there (a load of a
  // large file at the program's end), the document as it was.
  void LoadFileContents(std::string contents, const FolderItem* source = nullptr,
                        const std::function<void()>& stopPoint = {});
  // Of the file last loaded: its bytes that were no character of its
  // encoding, and characters XML cannot hold, each read as U+FFFD. 0 after
  // LoadXml of a text.
  size_t ReplacedCharacters() const { return mReplacedCharacters; }

  // The document node (type Document); the tree hangs from it.
  XmlNode Node();
  // The first element child of the document, even after a comment or PI.
  XmlNode DocumentElement();
  size_t ChildCount();
  XmlNode Child(size_t index);
  XmlNode FirstChild();
  XmlNode LastChild();
  XmlNode AppendChild(const XmlNode& child);

  // New unattached nodes of this document. An element's name, and an
  // attribute's (XmlNode::SetAttribute), is one a strict reader takes where
  // its namespace prefix is declared (NameFault in XmlStrictReading.h), a
  // processing instruction's target one without a colon; another raises
  // XmlException. A NUL in a value, which XML cannot hold, is kept as
  // U+FFFD, as the writer keeps other such characters.
  XmlNode CreateElement(std::string_view name);
  XmlNode CreateTextNode(std::string_view text);
  XmlNode CreateComment(std::string_view text);
  XmlNode CreateCDataSection(std::string_view text);
  XmlNode CreateProcessingInstruction(std::string_view target, std::string_view data);
  // An unattached copy in this document of a node of any document.
  XmlNode ImportNode(const XmlNode& node, bool deep);

  // Lays the first child out as XmlNode::Indent does at depth 0 and puts a
  // line end in front of it; does nothing for an empty document. The layout
  // is applied as the document is written, so a document that is only
  // written never holds the whitespace nodes; anything else that reads or
  // changes the document puts them into the tree first.
  void Indent(std::string_view unit);

  // The threads that write the document: the writing thread, and others
  // that make, edit and write the edited copies of AppendCopyOf ahead of
  // it, a few each; 1 (the default): the writing thread makes each as it
  // reaches it. The bytes written are the same.
  void SetEditingThreads(unsigned threads) { mEditingThreads = std::max(threads, 1u); }
  // Makes the edited copies still deferred now, apart from the tree (they are
  // written, or put in it, as the others are): no edit is called after. For
  // the owner of the edits before they go; while it runs, whoever writes or
  // reads the document waits for it.
  void FinishEdits();

  // A counter this document adds one to before each change to it, so that
  // whoever keeps what it read from its nodes learns when that may no longer
  // hold. A counter given again is counted once; one let go is dropped.
  void CountChangesIn(const std::shared_ptr<std::atomic<uint64_t>>& counter);

  // `<?xml version="1.0" encoding="UTF-8"?>`, a line feed, then every node
  // of the document as it is. Bytes in names and values that are not UTF-8
  // of a character XML can hold are written as U+FFFD.
  std::string ToString() const;
  // Writes the bytes of ToString() to the file, atomically.
  void SaveXml(const FolderItem& file) const;

private:
  friend class XmlNode;
  // The bytes of ToString(), in pieces.
  void WriteTo(pugi::xml_writer& writer) const;
  // Makes the copies asked for by AppendCopyOf, then puts the whitespace
  // nodes of a layout asked for by Indent into the tree.
  void ApplyDeferred();
  // Called before `changed` changes (any node, when Nil): documents holding
  // deferred copies of a subtree that holds it make all their copies of this
  // document's nodes apart now.
  void BeforeChange(pugi::xml_node changed);
  // Copies the sources of the deferred copies that are nodes of `source`
  // into a document of their own, which the copies then read instead.
  void CopySourcesOf(const XmlDocument& source);
  // Records that `borrower` holds a deferred copy of the subtree at `root`.
  void Lend(pugi::xml_node root, const Ref<XmlDocument>& borrower);
  // A parsed tree and the bytes it was parsed from in place, if any.
  struct Tree;
  unsigned ParseOptions(std::string_view text) const;
  // Makes the parsed tree the document's content, or raises XmlException
  // (naming `source` when the text came from a file). The walks call
  // `stopPoint`, when given (see LoadFileContents).
  void Adopt(std::unique_ptr<Tree> tree, const pugi::xml_parse_result& result, unsigned options,
             std::string_view text, const FolderItem* source = nullptr, const std::function<void()>& stopPoint = {});
  bool IsHidden(pugi::xml_node node) const { return node == mDetached; }
  pugi::xml_node DetachedNodes();
  // A new unattached node of a kind that holds a value.
  XmlNode CreateWithValue(pugi::xml_node_type type, std::string_view value);

  // Documents replaced by LoadXml stay alive: handles may still point in.
  std::vector<std::unique_ptr<Tree>> mRetired;
  std::unique_ptr<Tree> mDocument;
  pugi::xml_node mDetached;
  bool mPreserveWhitespace = false;
  size_t mReplacedCharacters = 0;
  // The unit of a layout asked for and not yet in the tree.
  std::optional<std::string> mPendingIndentation;
  // Copies asked for and not yet made, in order; the source keeps its
  // document alive.
  struct DeferredCopy {
    pugi::xml_node parent;
    XmlNode source;
    std::shared_ptr<const XmlNode::Edit> edit;
  };
  // Runs the edit on a copy made in this document; a node it puts in the
  // reference is copied in the copy's place.
  void EditInPlace(pugi::xml_node copy, const XmlNode::Edit& edit);
  // The deferred copy, edited, in a document of its own.
  static XmlNode MakeEditedCopy(const DeferredCopy& copy);
  // The deferred copy at `index`, edited as MakeEditedCopy does, under the
  // guard; none when it has no edit.
  std::optional<XmlNode> EditedCopyAt(size_t index) const;
  // The list is changed only by this document's own thread, under the
  // guard; other threads change the sources and edits of its copies under
  // it (CopySourcesOf, FinishEdits), and read them under it shared.
  std::vector<DeferredCopy> mDeferredCopies;
  mutable SharedMutex mDeferredGuard;
  unsigned mEditingThreads = 1;
  // The documents holding deferred copies of this one's nodes (kept by this
  // document's own thread, as the source). A lent subtree never holds
  // deferred work: lending makes the source's deferred work first, and
  // deferring work inside a lent subtree (or a layout of the whole
  // document) makes its borrowers copy it apart first.
  std::vector<std::weak_ptr<XmlDocument>> mBorrowers;
  // The roots of the subtrees they copy.
  std::set<pugi::xml_node> mLent;
  std::vector<std::weak_ptr<std::atomic<uint64_t>>> mChangeCounters;
};

} // namespace fw

template <> struct std::hash<fw::XmlNode> {
  size_t operator()(const fw::XmlNode& node) const noexcept { return node.Hash(); }
};
