#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/tests/FileSizeLimit.h"
#include "framework/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <thread>
#include <vector>


namespace fw {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::vector<std::string> Names(const XmlNode& node) {
  std::vector<std::string> names;
  for (const XmlNode& child : node.Children()) names.push_back(child.Name());
  return names;
}

// The message of the XmlException that refuses the text, read from the
// file when one is given; "" when it loads.
std::string RefusalOf(std::string_view xml, const FolderItem* file = nullptr) {
  try {
    if (file) {
      New<XmlDocument>()->LoadFileContents(std::string(xml), file);
    } else {
      XmlDocument::FromText(xml);
    }
    return "";
  } catch (const XmlException& error) {
    return error.Message();
  }
}

TEST(XmlTest, NamesTypesAndValuesOfEveryKindOfNode) {
  auto doc = XmlDocument::FromText(
      "<?keep this?><r a='1'>text<!--note--><![CDATA[<raw>]]><e/></r>");
  struct Case {
    XmlNode node;
    const char* name;
    XmlNodeType type;
    const char* value;
  };
  const XmlNode root = doc->DocumentElement();
  const std::vector<Case> cases = {
      {doc->Node(), "#document", XmlNodeType::Document, ""},
      {doc->FirstChild(), "keep", XmlNodeType::ProcessingInstruction, "this"},
      {root, "r", XmlNodeType::Element, ""},
      {root.AttributeNode(0), "a", XmlNodeType::Attribute, "1"},
      {root.Child(0), "#text", XmlNodeType::Text, "text"},
      {root.Child(1), "#comment", XmlNodeType::Comment, "note"},
      {root.Child(2), "#cdata-section", XmlNodeType::CData, "<raw>"},
      {root.Child(3), "e", XmlNodeType::Element, ""},
      {doc->CreateTextNode("t"), "#text", XmlNodeType::Text, "t"},
      {doc->CreateComment("c"), "#comment", XmlNodeType::Comment, "c"},
      {doc->CreateCDataSection("<d>"), "#cdata-section", XmlNodeType::CData, "<d>"},
      {doc->CreateProcessingInstruction("pi", "p"), "pi", XmlNodeType::ProcessingInstruction, "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.node.Name(), c.name);
    EXPECT_EQ(c.node.Type(), c.type);
    EXPECT_EQ(c.node.Value(), c.value);
  }
}

TEST(XmlTest, WhitespaceRules) {
  struct Case {
    const char* xml;
    bool preserve;
    std::vector<std::string> rootChildren;
  };
  const std::vector<Case> cases = {
      {"<r>\n  <a/>\n  <b/>\n</r>", false, {"a", "b"}},
      {"<r>\n  <a/>\n  <b/>\n</r>", true, {"#text", "a", "#text", "b", "#text"}},
      {"<r><a> </a></r>", false, {"a"}},
      // In an element holding text, whitespace between elements is text.
      {"<r> x <a/> </r>", false, {"#text", "a", "#text"}},
      {"<r>x <a/> <b/></r>", false, {"#text", "a", "#text", "b"}},
      {"<r><a/> <b>x</b> <!--c--> </r>", false, {"a", "b", "#comment"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto doc = XmlDocument::FromText(c.xml, c.preserve);
    EXPECT_EQ(Names(doc->DocumentElement()), c.rootChildren);
  }
  // A whitespace-only text that is its element's only child is kept.
  auto doc = XmlDocument::FromText("<r><a> </a></r>");
  EXPECT_EQ(doc->DocumentElement().FirstChild().FirstChild().Value(), " ");
}

// Whitespace outside the root element is not part of the document.
TEST(XmlTest, RoundTripIsByteExact) {
  const std::string fixture = std::string(kDeclaration) +
                              "<!-- leading comment --><?style href=\"a.css\"?>"
                              "<root z=\"1\" a=\"2\" m=\"&quot;q&quot; &amp; &lt;\">\n"
                              "  <item>Tom &amp; Jerry &lt;3 &gt;</item>\n"
                              "  <text><![CDATA[if (a < b) & c]]></text>\n"
                              "  <empty/>\n"
                              "  <é lang=\"fr\">déjà vu</é>\n"
                              "</root>";
  auto doc = XmlDocument::FromText(fixture, true);
  EXPECT_EQ(doc->ToString(), fixture);
  std::vector<std::string> attributes;
  const XmlNode root = doc->DocumentElement();
  for (size_t i = 0; i < root.AttributeCount(); ++i) attributes.push_back(root.AttributeNode(i).Name());
  EXPECT_EQ(attributes, (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_EQ(root.GetAttribute("m"), "\"q\" & <");
}

// An entity only the DTD defines is refused, its file never read.
TEST(XmlTest, NeverExpandsExternalEntities) {
  const std::string xml = "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
                          "<r>&xxe;</r>";
  EXPECT_EQ(RefusalOf(xml), "The entity \"xxe\" is not defined (a DOCTYPE is not read) at line 1");
}

TEST(XmlTest, RootIsTheFirstElementAfterACommentOrPI) {
  auto doc = XmlDocument::FromText("<!-- c --><?pi x?><root/>");
  EXPECT_EQ(doc->FirstChild().Name(), "#comment");
  EXPECT_EQ(doc->DocumentElement().Name(), "root");
  EXPECT_EQ(doc->ChildCount(), 3u);
}

TEST(XmlTest, NodesOutliveTheirDocumentsHandle) {
  XmlNode item;
  {
    auto doc = XmlDocument::FromText("<r><item><name>Club</name></item></r>");
    item = doc->DocumentElement().FirstChild();
  }
  EXPECT_EQ(item.FirstChild().FirstChild().Value(), "Club");
  EXPECT_EQ(item.OwnerDocument()->DocumentElement(), item.Parent());
}

TEST(XmlTest, ParseErrorCarriesTheLine) {
  try {
    XmlDocument::FromText("<r>\n<a>\n</b>\n</r>");
    FAIL() << "no exception";
  } catch (const XmlException& error) {
    EXPECT_NE(error.Message().find("line 3"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("mismatch"), std::string::npos) << error.Message();
  }
}

TEST(XmlTest, ParseErrorOfAFileNamesTheFile) {
  char pattern[] = "/tmp/fwb-xml.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const auto file = FolderItem::FromNativePath(pattern)->Child("templates.xml");
  file->WriteAllText("<r>\n</b>");
  try {
    XmlDocument::FromFile(*file);
    ADD_FAILURE() << "no exception";
  } catch (const XmlException& error) {
    EXPECT_EQ(error.Message(), "Start-end tags mismatch at line 2 in \"" + file->NativePath() + "\"");
  }
  file->Remove();
  file->Parent()->Remove();
}

// A parsed text would end at the NUL ("a.xml&#0;x" would read as "a.xml"),
// and XML has no such character: the document is refused. In comments and
// CDATA sections the reference is plain text.
TEST(XmlTest, CharacterReferencesToNulAreRefused) {
  for (const char* xml : {"<r a=\"a.xml&#0;x\"/>", "<r>a&#x00;b</r>", "<r><b c=\"&#000;\"/></r>"}) {
    EXPECT_THROW(XmlDocument::FromText(xml), XmlException) << xml;
  }
  for (const char* xml : {"<r><!-- &#0; --></r>", "<r><![CDATA[&#0;]]></r>", "<r>&#10;&#x30;</r>"}) {
    EXPECT_NO_THROW(XmlDocument::FromText(xml)) << xml;
  }
}

TEST(XmlTest, FileContentsAreParsedInPlace) {
  auto document = New<XmlDocument>();
  std::string contents = "<r a=\"1\">t&amp;u<b/></r>";
  document->LoadFileContents(std::move(contents));
  const XmlNode root = document->DocumentElement();
  EXPECT_EQ(root.GetAttribute("a"), "1");
  EXPECT_EQ(root.FirstChild().Value(), "t&u");
  EXPECT_THROW(document->LoadFileContents("<r><a&#0;/>"), XmlException);
  EXPECT_THROW(document->LoadFileContents("<r a=\"&#0;\"/>"), XmlException);
  EXPECT_EQ(root.GetAttribute("a"), "1"); // a failed load keeps the content
}

// A file's load looks at its stop point before decoding, before the parse,
// within the parse (as it takes memory for its nodes) and on the walks after
// it (the namespace walk among them); what the stop point throws ends the
// load there and the document keeps its content.
TEST(XmlTest, ALoadOfFileContentsEndsAtAStopPointThatThrowsAndKeepsTheContent) {
  struct Stopped {};
  std::string large = "<r xmlns:p=\"urn:p\">";
  for (int element = 0; element < 20000; ++element) large += "<e/>";
  large += "<p:e/></r>";
  // Unfinished: a parse that reached its end would refuse it.
  const std::string unfinished = large.substr(0, large.size() - 4);
  const auto count = [](const std::string& contents) {
    size_t points = 0;
    try {
      New<XmlDocument>()->LoadFileContents(contents, nullptr, [&points] { ++points; });
    } catch (const XmlException&) {
    }
    return points;
  };
  const size_t points = count(large), uptoTheParsesEnd = count(unfinished);
  EXPECT_GT(uptoTheParsesEnd, 3u) << "no stop point within the parse";
  EXPECT_GT(points, uptoTheParsesEnd + 1) << "no stop point within the walks";
  const struct {
    std::string contents;
    size_t stopAt;
  } cases[] = {
      {"<r><unclosed></r>", 1},         // before decoding
      {"<r><unclosed></r>", 2},         // before the parse, which would refuse it
      {unfinished, 3},                  // as the parse takes its first memory
      {unfinished, uptoTheParsesEnd},   // the last time it does
      {large, points},                  // the last, in the namespace walk
  };
  for (const auto& [contents, stopAt] : cases) {
    SCOPED_TRACE(stopAt);
    auto document = XmlDocument::FromText("<old/>");
    size_t calls = 0;
    EXPECT_THROW(document->LoadFileContents(contents, nullptr,
                                            [&] {
                                              if (++calls == stopAt) throw Stopped();
                                            }),
                 Stopped);
    EXPECT_EQ(document->ToString(), std::string(kDeclaration) + "<old/>");
  }
  // A parse that ended at its stop point leaves the next one whole.
  EXPECT_EQ(count(large), points);
}

TEST(XmlTest, BuildingATreeAndEditingIt) {
  auto doc = New<XmlDocument>();
  XmlNode root = doc->AppendChild(doc->CreateElement("darerezodu"));
  root.SetAttribute("version", "5");
  root.SetAttribute("auto_indent", "NO");
  XmlNode second = root.AppendChild(doc->CreateElement("b"));
  XmlNode first = root.InsertBefore(doc->CreateElement("a"), second);
  first.AppendChild(doc->CreateTextNode("x & y"));
  second.AppendChild(doc->CreateTextNode(""));
  root.AppendChild(doc->CreateComment("end"));
  doc->Node().InsertBefore(doc->CreateTextNode("\n"), root);

  EXPECT_EQ(doc->ToString(), std::string(kDeclaration) +
                                 "\n<darerezodu version=\"5\" auto_indent=\"NO\"><a>x &amp; y</a>"
                                 "<b></b><!--end--></darerezodu>");
  EXPECT_EQ(first.NextSibling(), second);
  EXPECT_EQ(second.PreviousSibling(), first);
  EXPECT_EQ(root.LastChild().Type(), XmlNodeType::Comment);

  XmlNode removed = root.RemoveChild(first);
  EXPECT_TRUE(removed.Parent().IsNil());
  EXPECT_EQ(removed.ToString(), "<a>x &amp; y</a>");
  EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "#comment"}));
  root.RemoveAttribute("version");
  EXPECT_EQ(root.AttributeCount(), 1u);
  EXPECT_EQ(doc->ChildCount(), 2u); // the line feed and the root; unattached nodes never show
}

// A layout is written straight from the tree when the document is only
// written, and put into the tree when anything looks at it: both give the
// same bytes, whatever the tree holds and however deep it nests.
TEST(XmlTest, LayoutWrittenFromTheTreeEqualsTheLayoutInIt) {
  std::string deep;
  for (int level = 0; level < kDeepestIndentation + 6; ++level) deep += "<d l=\"" + std::to_string(level) + "\">";
  for (int level = 0; level < kDeepestIndentation + 6; ++level) deep += "</d>";
  const std::string text = "<r a=\"x&amp;&quot;&#9;&lt;\"><i><n>t&amp;</n><![CDATA[c]]><?p d?>\n<e/></i>"
                           "<!--c--><i>text<x><y/></x></i>" + deep + "</r><!--after-->";
  for (const bool preserve : {false, true}) {
    const auto written = XmlDocument::FromText(text, preserve);
    written->Indent("\t");
    const auto inTree = XmlDocument::FromText(text, preserve);
    inTree->Indent("\t");
    EXPECT_EQ(inTree->ChildCount(), 3u); // the line end, the root, the comment
    EXPECT_EQ(written->ToString(), inTree->ToString());
  }

  const auto twice = XmlDocument::FromText("<r><a/></r>");
  twice->Indent(" ");
  twice->Indent(" ");
  // The second layout takes the first's line end for the document's first child.
  EXPECT_EQ(twice->ToString(), std::string(kDeclaration) + "\n\n<r>\n <a/>\n</r>");

  const auto created = New<XmlDocument>();
  XmlNode root = created->AppendChild(created->CreateElement("r"));
  XmlNode element = root.AppendChild(created->CreateElement("a"));
  element.SetAttribute("b", "\"");
  element.AppendChild(created->CreateElement("e"));
  created->Indent(" ");
  EXPECT_EQ(created->ToString(), std::string(kDeclaration) +
                                     "\n<r>\n <a b=\"&quot;\">\n  <e/>\n </a>\n</r>");
  element.SetAttribute("b", "&");
  EXPECT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(created->ToString(), std::string(kDeclaration) +
                                     "\n<r>\n <a b=\"&amp;\">\n  <e/>\n </a>\n</r>");
}

// An element holding text is laid out as it stands, with all it holds, so a
// laid-out document read and laid out again gives the same bytes.
TEST(XmlTest, MixedContentIsLaidOutAsItStands) {
  const std::string text = "<r><e><text>Roll <i>twice</i> <b>now</b> and keep.</text><n>x</n></e>"
                           "<t>a <b><i>x</i> <u>y</u></b></t><c><![CDATA[1 < 2]]><i>y</i></c></r>";
  const std::string expected = std::string(kDeclaration) +
                               "\n<r>\n  <e>\n    <text>Roll <i>twice</i> <b>now</b> and keep.</text>\n"
                               "    <n>x</n>\n  </e>\n  <t>a <b><i>x</i> <u>y</u></b></t>\n"
                               "  <c><![CDATA[1 < 2]]><i>y</i></c>\n</r>";
  std::string saved = text;
  for (int cycle = 0; cycle < 3; ++cycle) {
    const auto written = XmlDocument::FromText(saved);
    written->Indent("  ");
    const auto inTree = XmlDocument::FromText(saved);
    inTree->Indent("  ");
    inTree->ChildCount();
    EXPECT_EQ(inTree->ToString(), expected) << cycle;
    saved = written->ToString();
    EXPECT_EQ(saved, expected) << cycle;
  }
}

// A copy of another document's node is made only when needed: a document
// that is only written writes the source as it is, and the source's document
// makes the copies before it changes.
TEST(XmlTest, CopiesOfNodesOfOtherDocumentsAreMadeWhenNeeded) {
  const auto source = XmlDocument::FromText("<s><a x=\"1\"><n>t</n><b/></a><c>u</c></s>");
  XmlNode a = source->DocumentElement().FirstChild();
  XmlNode c = a.NextSibling();
  const auto build = [&] {
    auto target = New<XmlDocument>();
    XmlNode root = target->AppendChild(target->CreateElement("r"));
    root.AppendCopyOf(a);
    root.AppendCopyOf(c);
    target->Indent(" ");
    return target;
  };
  const std::string expected =
      std::string(kDeclaration) + "\n<r>\n <a x=\"1\">\n  <n>t</n>\n  <b/>\n </a>\n <c>u</c>\n</r>";
  const auto written = build();
  EXPECT_EQ(written->ToString(), expected);
  const auto read = build();
  EXPECT_EQ(read->DocumentElement().ChildCount(), 5u);
  EXPECT_EQ(read->ToString(), expected);

  a.SetAttribute("x", "2");
  c.FirstChild().SetValue("v");
  a.RemoveChild(a.LastChild());
  EXPECT_EQ(written->ToString(), expected);
  EXPECT_EQ(build()->ToString(), std::string(kDeclaration) +
                                     "\n<r>\n <a x=\"2\">\n  <n>t</n>\n </a>\n <c>v</c>\n</r>");

  // Moving a node out of a copied subtree changes that subtree too.
  const auto moved = XmlDocument::FromText("<s><a><b/></a><z/></s>");
  const auto borrower = New<XmlDocument>();
  borrower->AppendChild(borrower->CreateElement("r")).AppendCopyOf(moved->DocumentElement().FirstChild());
  moved->DocumentElement().LastChild().AppendChild(moved->DocumentElement().FirstChild().FirstChild());
  EXPECT_EQ(borrower->ToString(), std::string(kDeclaration) + "<r><a><b/></a></r>");

  XmlNode holder = written->CreateElement("h");
  holder.AppendCopyOf(XmlDocument::FromText("<gone>kept</gone>")->DocumentElement());
  holder.AppendCopyOf(holder.OwnerDocument()->CreateTextNode("same document"));
  EXPECT_EQ(holder.ToString(), "<h><gone>kept</gone>same document</h>");
  EXPECT_THROW(holder.FirstChild().FirstChild().AppendCopyOf(a), UnsupportedOperationException);
  EXPECT_THROW(holder.AppendCopyOf(source->Node()), InvalidArgumentException);
  EXPECT_THROW(holder.AppendCopyOf(XmlNode()), NilObjectException);
}

// An edited copy is made apart as the document is written, one at a time:
// written or read, the document holds the same, and the source stays as it
// was. An edit may put another element in the copy's place.
TEST(XmlTest, EditedCopiesAreMadeOneAtATimeAsTheDocumentIsWritten) {
  const auto source = XmlDocument::FromText("<s><a><n>t</n><x/></a><b><n>u</n></b><c>v</c></s>");
  const std::vector<XmlNode> entries = source->DocumentElement().Children();
  std::vector<Ref<XmlDocument>> edited; // the documents the edits saw
  const auto edit = std::make_shared<const XmlNode::Edit>([&edited](XmlNode& copy) {
    edited.push_back(copy.OwnerDocument());
    if (copy.Name() == "b") {
      copy = XmlDocument::FromText("<other>w</other>")->DocumentElement();
      return;
    }
    if (const XmlNode last = copy.LastChild()) copy.RemoveChild(last);
    copy.SetAttribute("edited", "yes");
  });
  const auto build = [&] {
    auto target = New<XmlDocument>();
    XmlNode root = target->AppendChild(target->CreateElement("r"));
    root.AppendCopyOf(entries[0], edit);
    root.AppendCopyOf(entries[1], edit);
    root.AppendCopyOf(entries[2]);
    target->Indent(" ");
    return target;
  };
  const std::string expected = std::string(kDeclaration) +
                               "\n<r>\n <a edited=\"yes\">\n  <n>t</n>\n </a>\n <other>w</other>\n <c>v</c>\n</r>";
  const auto written = build();
  EXPECT_EQ(written->ToString(), expected);
  ASSERT_EQ(edited.size(), 2u);
  EXPECT_NE(edited[0], edited[1]);
  EXPECT_NE(edited[0], written);
  EXPECT_EQ(edited[0].use_count(), 1) << "the edited copy outlived its writing";
  EXPECT_EQ(written->ToString(), expected); // edited again, alike
  edited.clear();
  const auto read = build();
  EXPECT_EQ(read->DocumentElement().FirstChild().NextSibling().GetAttribute("edited"), "yes");
  EXPECT_EQ(edited, (std::vector<Ref<XmlDocument>>{read, read}));
  EXPECT_EQ(read->ToString(), expected);
  EXPECT_EQ(source->ToString(), std::string(kDeclaration) + "<s><a><n>t</n><x/></a><b><n>u</n></b><c>v</c></s>");

  // Within one document the copy is made, and edited, at once.
  XmlNode holder = read->CreateElement("h");
  holder.AppendCopyOf(holder.OwnerDocument()->CreateElement("e"), edit);
  EXPECT_EQ(holder.ToString(), "<h><e edited=\"yes\"/></h>");
}

// Edited copies made ahead of the writer on several threads are written as
// one thread writes them, and let go once written. Once the edits are
// finished, none runs again, and the document still writes the same.
TEST(XmlTest, EditedCopiesMadeOnSeveralThreadsAreWrittenAlike) {
  std::string text = "<s>";
  for (int i = 0; i < 60; ++i) text += "<e i=\"" + std::to_string(i) + "\"><n>t</n><x/></e>";
  const auto source = XmlDocument::FromText(text + "</s>");
  std::mutex mutex;
  std::vector<std::weak_ptr<XmlDocument>> edited;
  const auto edit = std::make_shared<const XmlNode::Edit>([&](XmlNode& copy) {
    {
      const std::lock_guard lock(mutex);
      edited.push_back(copy.OwnerDocument());
    }
    if (copy.GetAttribute("i").ends_with('0')) {
      copy = XmlDocument::FromText("<other>" + copy.GetAttribute("i") + "</other>")->DocumentElement();
      return;
    }
    copy.RemoveChild(copy.LastChild());
    copy.SetAttribute("edited", "yes");
  });
  const auto build = [&](unsigned threads) {
    auto target = New<XmlDocument>();
    target->SetEditingThreads(threads);
    XmlNode root = target->AppendChild(target->CreateElement("r"));
    XmlNode inner = root.AppendChild(target->CreateElement("inner"));
    for (const XmlNode& entry : source->DocumentElement().Children()) {
      (entry.GetAttribute("i").ends_with('7') ? inner : root).AppendCopyOf(entry, edit);
      if (entry.GetAttribute("i").ends_with('5')) root.AppendCopyOf(entry);
    }
    target->Indent(" ");
    return target;
  };
  const std::string expected = build(1)->ToString();
  EXPECT_NE(expected.find("\n <e i=\"1\" edited=\"yes\">\n  <n>t</n>\n </e>\n"), std::string::npos);
  EXPECT_NE(expected.find("\n  <e i=\"7\" edited=\"yes\">"), std::string::npos);
  EXPECT_NE(expected.find("\n <other>20</other>\n"), std::string::npos);
  const auto written = build(4);
  for (int writing = 0; writing < 2; ++writing) EXPECT_EQ(written->ToString(), expected);
  EXPECT_EQ(edited.size(), 3 * 60u);
  EXPECT_TRUE(std::all_of(edited.begin(), edited.end(), [](const auto& copy) { return copy.expired(); }))
      << "an edited copy outlived its writing";
  EXPECT_EQ(source->ToString(), std::string(kDeclaration) + text + "</s>");

  const auto finished = build(4);
  finished->FinishEdits();
  edited.clear();
  EXPECT_EQ(finished->ToString(), expected);
  ASSERT_TRUE(finished->DocumentElement());
  EXPECT_EQ(finished->ToString(), expected);
  EXPECT_TRUE(edited.empty());
}

// The sources' thread changes them, one document after another, and then
// finishes the edits, while another thread writes a document holding copies
// of them, again and again, and reads another: each stays as it was when
// the copies were asked for.
TEST(XmlTest, DocumentsHoldingCopiesAreReadAndWrittenOnAnotherThreadWhileTheSourcesChange) {
  std::vector<Ref<XmlDocument>> sources;
  for (int i = 0; i < 40; ++i) {
    std::string text = "<s>";
    for (int entry = 0; entry < 5; ++entry) text += "<e><n>" + std::to_string(i) + "." + std::to_string(entry) + "</n></e>";
    sources.push_back(XmlDocument::FromText(text + "</s>"));
  }
  const auto edit = std::make_shared<const XmlNode::Edit>([](XmlNode& copy) { copy.SetAttribute("edited", "yes"); });
  const auto build = [&] {
    auto target = New<XmlDocument>();
    target->SetEditingThreads(4);
    XmlNode root = target->AppendChild(target->CreateElement("r"));
    for (const Ref<XmlDocument>& source : sources) {
      for (const XmlNode& entry : source->DocumentElement().Children()) {
        root.AppendCopyOf(entry, entry.FirstChild().FirstChild().Value().ends_with('0') ? nullptr : edit);
      }
    }
    target->Indent(" ");
    return target;
  };
  const auto written = build();
  const auto read = build();
  const std::string expected = written->ToString();
  EXPECT_NE(expected.find("\n <e edited=\"yes\">\n  <n>39.4</n>\n </e>\n"), std::string::npos);

  std::atomic<bool> sourcesDone = false;
  std::atomic<size_t> writings = 0;
  size_t differing = 0;
  std::thread other([&] {
    for (bool last = false; !last;) {
      last = sourcesDone;
      if (written->ToString() != expected) ++differing;
      if (++writings == 1) read->DocumentElement(); // puts the copies in its tree
    }
  });
  while (writings == 0) std::this_thread::yield();
  for (const Ref<XmlDocument>& source : sources) {
    XmlNode entry = source->DocumentElement().FirstChild();
    entry.FirstChild().FirstChild().SetValue("changed");
    entry.RemoveChild(entry.FirstChild());
  }
  written->FinishEdits();
  sourcesDone = true;
  other.join();
  EXPECT_EQ(differing, 0u) << "of " << writings << " writings";
  EXPECT_EQ(read->ToString(), expected);
  ASSERT_TRUE(written->DocumentElement());
  EXPECT_EQ(written->ToString(), expected);
}

// pugixml takes names that are no XML names and an attribute given twice;
// XML readers refuse both, so the document is refused as malformed.
TEST(XmlTest, WhatXmlForbidsIsRefused) {
  const std::pair<const char*, const char*> refused[] = {
      {"<r>\n<a x=\"1\" y=\"2\" x=\"3\"/></r>", "Attribute \"x\" given twice at line 2"},
      {"<r><n\xC3\x97m/></r>", "\"n\xC3\x97m\" is not an XML name at line 1"},
      {"<r><a \xC3\x97=\"1\"/></r>", "\"\xC3\x97\" is not an XML name at line 1"},
      {"<r><?p\xC3\x97 x?></r>", "\"p\xC3\x97\" is not an XML name at line 1"},
  };
  for (const auto& [xml, message] : refused) EXPECT_EQ(RefusalOf(xml), message) << xml;
  for (const char* xml : {"<r><n\xC2\xB7" "a \xC3\xA9t\xC3\xA9=\"1\" xmlns:a=\"urn:a\" a:b=\"2\"/></r>", "<r><\xE5\x90\x8D/></r>"}) {
    EXPECT_NO_THROW(XmlDocument::FromText(xml)) << xml;
  }
}

// What a namespace-aware reader refuses, and would refuse in the saved file.
TEST(XmlTest, WhatXmlNamespacesForbidIsRefused) {
  const std::pair<const char*, const char*> refused[] = {
      {"<r>\n<p:name/></r>", "The namespace prefix \"p\" of \"p:name\" is not declared at line 2"},
      {"<r><a:b:c/></r>", "\"a:b:c\" is not a name XML namespaces allow at line 1"},
      {"<r xmlns:p=\"u\" xmlns:q=\"u\" p:a=\"1\" q:a=\"2\"/>", "Attributes \"p:a\" and \"q:a\" are the same attribute at line 1"},
      {"<r p:a=\"1\"/>", "The namespace prefix \"p\" of \"p:a\" is not declared at line 1"},
      {"<r><x xmlns:p=\"u\"/><p:a/></r>", "The namespace prefix \"p\" of \"p:a\" is not declared at line 1"},
      {"<r><xmlns:a/></r>", "The namespace prefix \"xmlns\" of \"xmlns:a\" is not declared at line 1"},
      {"<r><:a/></r>", "\":a\" is not a name XML namespaces allow at line 1"},
      {"<r xmlns:a=\"u\" a:=\"1\"/>", "\"a:\" is not a name XML namespaces allow at line 1"},
      {"<r xmlns:a=\"u\"><a:1b/></r>", "\"a:1b\" is not a name XML namespaces allow at line 1"},
      {"<r><?a:b x?></r>", "\"a:b\" is not a name XML namespaces allow at line 1"},
      {"<r xmlns:p=\"\"/>", "The namespace prefix \"p\" is declared empty at line 1"},
      {"<r xmlns:xml=\"u\"/>", "The namespace prefix \"xml\" cannot be bound to another namespace at line 1"},
      {"<r xmlns:xmlns=\"u\"/>", "The namespace prefix \"xmlns\" cannot be declared at line 1"},
      {"<r xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>",
       "The namespace \"http://www.w3.org/XML/1998/namespace\" is reserved at line 1"},
      {"<r xmlns=\"http://www.w3.org/2000/xmlns/\"/>", "The namespace \"http://www.w3.org/2000/xmlns/\" is reserved at line 1"},
  };
  for (const auto& [xml, message] : refused) EXPECT_EQ(RefusalOf(xml), message) << xml;
  for (const char* xml : {"<r xml:lang=\"en\"><xml:a/><xmlns/></r>", "<r xmlns:p=\"u\" a=\"1\" p:a=\"2\"/>",
                          "<r xmlns=\"u\"><a xmlns=\"\"/></r>", "<p:r xmlns:p=\"u\" xmlns:q=\"v\" p:a=\"1\" q:a=\"2\"/>",
                          "<r xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" xmlnsa=\"1\"/>",
                          "<r xmlns:a=\"http://u@[::1]:80/a;b?c=d#e\" xmlns:b=\"urn:isbn:0451450523\" xmlns:c=\"../c/%41\"/>",
                          // Namespace-aware readers take any text for a namespace's name.
                          "<r xmlns:a=\"http://example.org/?x=1&amp;y=2\" a:b=\"1\"/>", "<r xmlns:p=\"urn:x\xEF\xBF\xBD\"/>",
                          "<r xmlns=\"my namespace\"/>", "<r xmlns:p=\"http://host:port/\"/>", "<r xmlns:p=\"a#b#c\"/>",
                          "<r xmlns:p=\"1a:b\"/>", "<r xmlns:p=\"%4g\"/>"}) {
    EXPECT_EQ(RefusalOf(xml), "") << xml;
  }
}

// A name the reader refuses is refused when a program writes it, with the
// reader's words: a document is never built that its own reader cannot load.
// A prefix is judged where the element is put: where no element around
// declares it, and only there, it is refused.
TEST(XmlTest, TheWritersRefuseTheNamesTheReaderRefuses) {
  auto document = XmlDocument::FromText("<r xmlns:p=\"urn:p\"><s/></r>");
  XmlNode root = document->DocumentElement();
  const std::pair<std::string, std::string> refused[] = {
      {"", "\"\" is not an XML name."},
      {"a b", "\"a b\" is not an XML name."},
      {"1x", "\"1x\" is not an XML name."},
      {std::string("a\0b", 3), "\"" + std::string("a\0b", 3) + "\" is not an XML name."},
      {"n\xC3\x97m", "\"n\xC3\x97m\" is not an XML name."},
      {"a:b:c", "\"a:b:c\" is not a name XML namespaces allow."},
      {":a", "\":a\" is not a name XML namespaces allow."},
      {"a:1b", "\"a:1b\" is not a name XML namespaces allow."},
  };
  const auto refusal = [](const std::function<void()>& write) {
    try {
      write();
      return std::string();
    } catch (const XmlException& error) {
      return error.Message();
    }
  };
  for (const auto& [name, message] : refused) {
    EXPECT_EQ(refusal([&] { document->CreateElement(name); }), message) << name;
    EXPECT_EQ(refusal([&] { root.SetAttribute(name, "v"); }), message) << name;
    EXPECT_EQ(refusal([&] { root.AppendElement(name); }), message) << name;
    EXPECT_EQ(refusal([&] { document->CreateProcessingInstruction(name, "v"); }), message) << name;
  }
  EXPECT_EQ(refusal([&] { document->CreateProcessingInstruction("a:b", "v"); }),
            "\"a:b\" is not a name XML namespaces allow.");
  XmlNode other = root.FirstChild();
  other.SetAttribute("xmlns:q", "urn:q");
  EXPECT_EQ(refusal([&] { document->DocumentElement().AppendElement("q:a"); }),
            "The namespace prefix \"q\" of \"q:a\" is not declared.");
  EXPECT_EQ(refusal([&] { document->Node().AppendElement("p:a"); }),
            "The namespace prefix \"p\" of \"p:a\" is not declared.");
  EXPECT_EQ(refusal([&] { other.AppendElement("xmlns:a"); }),
            "The namespace prefix \"xmlns\" of \"xmlns:a\" is not declared.");
  // What was refused left nothing behind; the names the reader takes are taken.
  EXPECT_EQ(root.ToString(), "<r xmlns:p=\"urn:p\"><s xmlns:q=\"urn:q\"/></r>");
  other.AppendElement("p:a").SetAttribute("q:b", "1");
  other.AppendElement("q:c");
  root.AppendElement("xml:d").SetAttribute("xml:lang", "en");
  root.AppendElement("\xC3\x84rger").AppendChild(document->CreateProcessingInstruction("pi", "v"));
  root.AppendChild(document->CreateElement("p:e"));
  const std::string written = document->ToString();
  EXPECT_EQ(XmlDocument::FromText(written)->DocumentElement().ChildCount(), 4u) << written;
}

// XML has no NUL: one in a value is kept as U+FFFD, and what follows it stays.
TEST(XmlTest, ANulInAValueIsKeptAsAReplacementCharacter) {
  auto document = New<XmlDocument>();
  XmlNode root = document->AppendChild(document->CreateElement("r"));
  const std::string withNul("a\0b", 3);
  root.SetAttribute("a", withNul);
  root.AppendChild(document->CreateTextNode(withNul));
  root.AppendChild(document->CreateComment(withNul));
  XmlNode text = root.AppendChild(document->CreateTextNode("x"));
  text.SetValue(withNul + withNul);
  EXPECT_EQ(root.GetAttribute("a"), "a\uFFFDb");
  EXPECT_EQ(root.FirstChild().Value(), "a\uFFFDb");
  EXPECT_EQ(text.Value(), "a\uFFFDba\uFFFDb");
  const std::string expected = "<r a=\"a\uFFFDb\">a\uFFFDb<!--a\uFFFDb-->a\uFFFDba\uFFFDb</r>";
  EXPECT_EQ(root.ToString(), expected);
  EXPECT_EQ(XmlDocument::FromText(document->ToString())->DocumentElement().ToString(), expected);
  root.AppendChild(document->CreateTextNode("plain"));
  EXPECT_EQ(root.LastChild().Value(), "plain");
}

// The darerezodu is made of copies of elements: one that uses a prefix
// declared around it declares it itself, and reads wherever it is copied.
TEST(XmlTest, AnElementDeclaresThePrefixesItUses) {
  auto document = XmlDocument::FromText(
      "<r xmlns:p=\"urn:p\"><p:a p:x=\"1\"><p:b/><c/></p:a><d xmlns:p=\"urn:q\"><e p:y=\"2\"/></d>"
      "<f xmlns:p=\"urn:p\" p:z=\"3\"/></r>");
  const std::string expected = std::string(kDeclaration) +
      "<r xmlns:p=\"urn:p\"><p:a p:x=\"1\" xmlns:p=\"urn:p\"><p:b xmlns:p=\"urn:p\"/><c/></p:a>"
      "<d xmlns:p=\"urn:q\"><e p:y=\"2\" xmlns:p=\"urn:q\"/></d><f xmlns:p=\"urn:p\" p:z=\"3\"/></r>";
  EXPECT_EQ(document->ToString(), expected);
  auto copy = XmlDocument::FromText("<s/>");
  copy->DocumentElement().AppendChild(copy->ImportNode(document->DocumentElement().FirstChild().FirstChild(), true));
  EXPECT_EQ(copy->ToString(), std::string(kDeclaration) + "<s><p:b xmlns:p=\"urn:p\"/></s>");
  EXPECT_EQ(XmlDocument::FromText(expected)->ToString(), expected);
}

// Only XML's five entities are defined: no DTD is read. A reference that
// pugixml would keep as text would change the text without a word.
TEST(XmlTest, ReferencesToOtherEntitiesAreRefused) {
  const std::pair<const char*, const char*> refused[] = {
      {"<r>\nA&nbsp;B</r>", "The entity \"nbsp\" is not defined at line 2"},
      {"<!DOCTYPE compendium [<!ENTITY dash \"\xE2\x80\x94\">]>\n<compendium><name>A&dash;B</name></compendium>",
       "The entity \"dash\" is not defined (a DOCTYPE is not read) at line 2"},
      {"<r><a b=\"x&copy;\"/></r>", "The entity \"copy\" is not defined at line 1"},
      {"<r>&AMP;</r>", "The entity \"AMP\" is not defined at line 1"},
      {"<r>&#X41;</r>", "\"&#X41;\" is not a character reference at line 1"},
      {"<r>\r\n\r\na&#65 b</r>", "\"&#65\" is not a character reference at line 3"},
      {"<r a=\"&#;\"/>", "\"&#;\" is not a character reference at line 1"},
      {"<r>&#x1G;</r>", "\"&#x1G;\" is not a character reference at line 1"},
  };
  for (const auto& [xml, message] : refused) EXPECT_EQ(RefusalOf(xml), message) << xml;
  // Read from a file, the message names it.
  EXPECT_EQ(RefusalOf("<r>&nbsp;</r>", FolderItem::FromNativePath("/nowhere/f.xml").get()),
            "The entity \"nbsp\" is not defined at line 1 in \"/nowhere/f.xml\"");
  // XML's own, references in comments, CDATA sections and processing
  // instructions, and an ampersand that begins no reference.
  auto document = XmlDocument::FromText(
      "<r a=\"&lt;&gt;&amp;&quot;&apos;&#x41;\">R&D &amp; &nbsp <!-- &nbsp; &#X41; --><![CDATA[&dash;]]><?p &x;?></r>");
  EXPECT_EQ(document->DocumentElement().GetAttribute("a"), "<>&\"'A");
  EXPECT_EQ(document->DocumentElement().FirstChild().Value(), "R&D & &nbsp ");
  EXPECT_EQ(document->ToString(), std::string(kDeclaration) +
      "<r a=\"&lt;>&amp;&quot;'A\">R&amp;D &amp; &amp;nbsp <!-- &nbsp; &#X41; --><![CDATA[&dash;]]><?p &x;?></r>");
}

// pugixml adds a reference's digits up in 32 bits: "&#4294967361;" would
// read as "A". Any number past U+10FFFF is no character: U+FFFD, counted.
TEST(XmlTest, ReferencesPastUnicodeAreReplacedNotWrapped) {
  auto document = New<XmlDocument>();
  document->LoadFileContents("<r a=\"&#x100000041;\">a&#4294967361;b&#x100000041;c&#x500000;d&#0000000000000065;"
                             "e&#1114112;<!--&#4294967361;--></r>");
  const XmlNode root = document->DocumentElement();
  EXPECT_EQ(root.GetAttribute("a"), "\uFFFD");
  EXPECT_EQ(root.FirstChild().Value(), "a\uFFFDb\uFFFDc\uFFFDdAe\uFFFD");
  EXPECT_EQ(document->ReplacedCharacters(), 5u);
  EXPECT_EQ(document->ToString(), std::string(kDeclaration) +
      "<r a=\"\uFFFD\">a\uFFFDb\uFFFDc\uFFFDdAe\uFFFD<!--&#4294967361;--></r>");
  // A text loaded as it is keeps no wrapped character either.
  const std::string written = XmlDocument::FromText("<r>a&#4294967361;b&#x4010000;c</r>")->ToString();
  EXPECT_EQ(written.find_first_not_of("abc<>/r\uFFFD", kDeclaration.size()), std::string::npos) << written;
}

// A reference to a character XML cannot hold would be written back as a
// reference strict readers refuse: a file's becomes U+FFFD, counted.
TEST(XmlTest, ReferencesToCharactersXmlCannotHoldAreReplaced) {
  auto document = New<XmlDocument>();
  document->LoadFileContents("<r a=\"&#1;\">&#x1B;&#9;&#xD800;&#xDFFF;&#xFFFE;&#x110000;&#x41;<!--&#1;--></r>");
  const XmlNode root = document->DocumentElement();
  EXPECT_EQ(root.GetAttribute("a"), "\uFFFD");
  EXPECT_EQ(root.FirstChild().Value(), "\uFFFD\t\uFFFD\uFFFD\uFFFD\uFFFDA");
  EXPECT_EQ(document->ReplacedCharacters(), 6u);
  EXPECT_EQ(document->ToString(),
            std::string(kDeclaration) + "<r a=\"\uFFFD\">\uFFFD\t\uFFFD\uFFFD\uFFFD\uFFFDA<!--&#1;--></r>");
}

TEST(XmlTest, ImportCopiesBetweenDocuments) {
  auto source = XmlDocument::FromText("<r><spell level=\"1\"><name>Shield</name></spell></r>");
  auto target = XmlDocument::FromText("<compendium/>");
  const XmlNode spell = source->DocumentElement().FirstChild();

  EXPECT_THROW(target->DocumentElement().AppendChild(spell), XmlException);
  XmlNode deep = target->DocumentElement().AppendChild(target->ImportNode(spell, true));
  XmlNode shallow = spell.OwnerDocument()->ImportNode(spell, false);
  deep.FirstChild().FirstChild().SetValue("Mage Armor");

  EXPECT_EQ(target->ToString(), std::string(kDeclaration) +
                                    "<compendium><spell level=\"1\"><name>Mage Armor</name></spell>"
                                    "</compendium>");
  EXPECT_EQ(spell.ToString(), "<spell level=\"1\"><name>Shield</name></spell>");
  EXPECT_EQ(shallow.ToString(), "<spell level=\"1\"/>");
}

TEST(XmlTest, FilesInUtf16AreReadAndSavedAsUtf8) {
  char pattern[] = "/tmp/fwb-xml.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const auto file = FolderItem::FromNativePath(pattern)->Child("utf16.xml");
  // "<r>é</r>" in UTF-16 little endian with a byte-order mark.
  file->WriteAllBytes({0xFF, 0xFE, '<', 0, 'r', 0, '>', 0, 0xE9, 0, '<', 0, '/', 0, 'r', 0, '>', 0});
  auto doc = XmlDocument::FromFile(*file);
  doc->SaveXml(*file);
  EXPECT_EQ(file->ReadAllText(), std::string(kDeclaration) + "<r>\xC3\xA9</r>");
  file->Remove();
  file->Parent()->Remove();
}

TEST(XmlTest, SaveWritesToStringBytesAndAFailedSaveKeepsTheOldFile) {
  char pattern[] = "/tmp/fwb-xml.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const auto folder = FolderItem::FromNativePath(pattern);
  const auto file = folder->Child("large.xml");
  // Many times pugixml's output buffer, so the file is written in pieces.
  auto doc = XmlDocument::FromText("<?pi data?><!--c--><r/>");
  XmlNode root = doc->DocumentElement();
  for (int i = 0; i < 2000; ++i) {
    XmlNode spell = root.AppendChild(doc->CreateElement("spell"));
    spell.SetAttribute("n", std::to_string(i));
    spell.AppendChild(doc->CreateTextNode("Fire & <ice> \xC3\xA9"));
  }
  doc->SaveXml(*file);
  EXPECT_EQ(file->ReadAllText(), doc->ToString());

  file->WriteAllText("old content");
  // A file-size limit makes the save fail half-way, even for root.
  {
    testing_support::ScopedFileSizeLimit limit(50000);
    try {
      doc->SaveXml(*file);
      ADD_FAILURE() << "no exception";
    } catch (const IOException& error) {
      EXPECT_EQ(error.ErrorNumber(), EFBIG);
    }
  }
  EXPECT_EQ(file->ReadAllText(), "old content");
  EXPECT_EQ(folder->Count(), 1u); // no temporary file left behind
  file->Remove();
  folder->Remove();
}

TEST(XmlTest, NodesFromBeforeALoadCannotMoveIntoTheNewContent) {
  auto doc = XmlDocument::FromText("<old><a/></old>");
  XmlNode old = doc->DocumentElement();
  doc->LoadXml("<new/>");
  EXPECT_THROW(doc->DocumentElement().AppendChild(old.FirstChild()), XmlException);
  EXPECT_THROW(old.AppendChild(doc->CreateElement("b")), XmlException);
  EXPECT_THROW(old.RemoveChild(old.FirstChild()), XmlException);
  EXPECT_EQ(old.ToString(), "<old><a/></old>");
  EXPECT_EQ(doc->ToString(), std::string(kDeclaration) + "<new/>");
}

TEST(XmlTest, NilAndOutOfRangeAccessRaise) {
  XmlNode nil;
  EXPECT_THROW(nil.Name(), NilObjectException);
  EXPECT_THROW(nil.ChildCount(), NilObjectException);
  auto doc = XmlDocument::FromText("<r><a/></r>");
  EXPECT_THROW(doc->DocumentElement().Child(1), OutOfBoundsException);
  XmlNode a = doc->DocumentElement().FirstChild();
  EXPECT_THROW(a.AppendChild(doc->DocumentElement()), XmlException); // its own ancestor
  EXPECT_TRUE(a.FirstChild().IsNil());
}

} // namespace
} // namespace fw
