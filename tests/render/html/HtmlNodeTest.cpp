#include <gtest/gtest.h>

#include "render/html/HtmlNode.h"

// Nodes made with new are freed by the class's destroying delete, which
// hands them to the global delete; GCC 12 takes that pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace lumora {
namespace {

std::unique_ptr<TLumoraHtmlNode> Element(const char* name) {
  auto node = std::make_unique<TLumoraHtmlNode>(hnElement);
  node->TagName = name;
  return node;
}

std::string ChildNames(const TLumoraHtmlNode& node) {
  std::string names;
  for (const auto& child : node.Children) names += child->TagName;
  return names;
}

TEST(HtmlNode, AppendAndInsertKeepParentLinks) {
  TLumoraHtmlNode root(hnDocument);
  TLumoraHtmlNode* a = root.AppendChild(Element("a"));
  TLumoraHtmlNode* b = root.AppendChild(Element("b"));
  root.AppendChild(b);  // already last: no change
  EXPECT_EQ(ChildNames(root), "ab");
  root.AppendChild(a);  // earlier child moves to the end
  EXPECT_EQ(ChildNames(root), "ba");

  TLumoraHtmlNode other(hnElement);
  TLumoraHtmlNode* stranger = other.AppendChild(Element("s"));
  root.InsertBefore(Element("c"), a);
  root.InsertBefore(Element("d"), stranger);  // not our child: appended
  EXPECT_EQ(ChildNames(root), "bcad");

  // Moving between parents detaches from the old one.
  TLumoraHtmlNode* moved = other.AppendChild(a);
  EXPECT_EQ(moved->Parent, &other);
  EXPECT_EQ(ChildNames(root), "bcd");
  EXPECT_EQ(ChildNames(other), "sa");

  // A node is never put inside itself or its own descendant.
  TLumoraHtmlNode* inner = b->AppendChild(Element("i"));
  inner->AppendChild(b);
  EXPECT_EQ(b->Parent, &root);
  EXPECT_TRUE(inner->Children.empty());
}

TEST(HtmlNode, RemoveAndReparent) {
  TLumoraHtmlNode root(hnDocument);
  TLumoraHtmlNode* a = root.AppendChild(Element("a"));
  a->AppendChild(Element("x"));
  a->AppendChild(Element("y"));
  TLumoraHtmlNode* b = root.AppendChild(Element("b"));

  b->ReparentChildren(a);
  EXPECT_EQ(ChildNames(*b), "xy");
  EXPECT_TRUE(a->Children.empty());
  EXPECT_EQ(b->Children[0]->Parent, b);
  b->ReparentChildren(b);
  b->ReparentChildren(nullptr);
  EXPECT_EQ(ChildNames(*b), "xy");

  std::unique_ptr<TLumoraHtmlNode> taken = root.RemoveChild(a);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Parent, nullptr);
  EXPECT_EQ(ChildNames(root), "b");
  TLumoraHtmlNode loose(hnElement);
  loose.Parent = &root;
  EXPECT_FALSE(root.RemoveChild(&loose));
  EXPECT_EQ(loose.Parent, nullptr);
}

TEST(HtmlNode, AttributesAndClone) {
  TLumoraHtmlNode root(hnDocument);
  TLumoraHtmlNode* p = root.AppendChild(Element("p"));
  p->Attributes = {{"id", "x"}, {"hidden", ""}};
  p->AppendChild(Element("span"));
  EXPECT_EQ(p->GetAttribute("id"), "x");
  EXPECT_EQ(p->GetAttribute("ID"), "");
  EXPECT_EQ(p->GetAttribute("title"), "");
  EXPECT_TRUE(p->HasAttribute("hidden"));
  EXPECT_FALSE(p->HasAttribute("title"));

  auto clone = p->CloneNode();
  EXPECT_EQ(clone->TagName, "p");
  EXPECT_EQ(clone->Attributes, p->Attributes);
  EXPECT_TRUE(clone->Children.empty());
  EXPECT_EQ(clone->Parent, nullptr);
  EXPECT_EQ(p->Parent, &root);
  EXPECT_EQ(ChildNames(*p), "span");
}

TEST(HtmlNode, DeepTreeIsFreedWithoutRecursion) {
  auto root = std::make_unique<TLumoraHtmlNode>(hnDocument);
  TLumoraHtmlNode* at = root.get();
  for (int i = 0; i < 300000; ++i) at = at->AppendChild(Element("div"));
  root.reset();  // would overflow the stack if each level recursed
}

TEST(HtmlNode, DocumentFreesPoolAndHeapNodesOnceEach) {
  // Pool nodes under a node made with new, a node made with new under pool
  // nodes, and a pool node freed early: the sanitizers catch a double or
  // missed free.
  auto document = std::make_unique<TLumoraHtmlDocumentNode>();
  TLumoraHtmlNode* html = document->AppendChild(document->NewNode(hnElement));
  TLumoraHtmlNode* pooled = html->AppendChild(document->NewNode(hnElement));
  pooled->TagName = "pooled-element-with-a-long-name";
  pooled->AppendChild(document->NewNode(hnText))->Text = std::string(100, 'x');
  TLumoraHtmlNode* heap = html->AppendChild(Element("heap"));
  heap->AppendChild(pooled);  // a pool subtree now hangs below a node made with new
  heap->AppendChild(document->NewNode(hnComment))->Text = std::string(50, 'c');
  auto early = document->NewNode(hnElement);
  early->AppendChild(Element("inner"));
  html->AppendChild(std::move(early));
  std::unique_ptr<TLumoraHtmlNode> removed = html->RemoveChild(html->Children.back().get());
  removed.reset();
  // A child whose slot comes before its parent's.
  auto first = document->NewNode(hnText);
  first->Text = std::string(60, 'f');
  auto parent = document->NewNode(hnElement);
  parent->TagName = "parent";
  parent->AppendChild(std::move(first));
  html->AppendChild(std::move(parent));
  EXPECT_EQ(ChildNames(*html), "heapparent");
  EXPECT_EQ(ChildNames(*heap), "pooled-element-with-a-long-name");
  document.reset();
}

TEST(HtmlNode, StringsCopyAndAppend) {
  TLumoraHtmlDocumentNode document;
  TLumoraHtmlString pooled;
  pooled.AssignPooled(document.Pool(), "ab");
  std::string expected = "ab";
  // Appends in place while the room lasts and move to more room after.
  for (int i = 0; i < 200; ++i) {
    const std::string piece(static_cast<size_t>(i % 7), static_cast<char>('a' + i % 26));
    pooled.AppendPooled(document.Pool(), piece);
    expected += piece;
  }
  EXPECT_EQ(pooled, expected);

  TLumoraHtmlString copy = pooled;  // an own copy, apart from the pool
  pooled.AppendPooled(document.Pool(), "z");
  EXPECT_EQ(copy, expected);
  copy = copy.View().substr(1, 3);  // from its own characters
  EXPECT_EQ(copy, expected.substr(1, 3));
  TLumoraHtmlString shared;
  shared.AssignStatic("table");
  TLumoraHtmlString sharedCopy = shared;
  EXPECT_EQ(sharedCopy.data(), shared.data());
  EXPECT_TRUE(TLumoraHtmlString().empty());
}

TEST(HtmlNode, PoolChildListsInsertEraseAndMove) {
  auto document = std::make_unique<TLumoraHtmlDocumentNode>();
  TLumoraHtmlNode* from = document->AppendChild(document->NewNode(hnElement));
  TLumoraHtmlNode* to = document->AppendChild(document->NewNode(hnElement));
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    from->AppendChild(document->NewNode(hnElement))->TagName = name;
  }
  from->InsertBefore(Element("x"), from->Children[2].get());
  from->RemoveChild(from->Children[0].get());  // detached, freed on return
  EXPECT_EQ(ChildNames(*from), "bxcde");
  // Children moved on again and again: each emptied list gives its array
  // back for the next.
  for (int round = 0; round < 100; ++round) {
    to->ReparentChildren(from);
    from->ReparentChildren(to);
  }
  EXPECT_EQ(ChildNames(*from), "bxcde");
  EXPECT_TRUE(to->Children.empty());
  for (const auto& child : from->Children) EXPECT_EQ(child->Parent, from);
}

TEST(HtmlNode, IsOneOf) {
  EXPECT_TRUE(IsOneOf("td", {"th", "td"}));
  EXPECT_FALSE(IsOneOf("TD", {"th", "td"}));
  EXPECT_FALSE(IsOneOf("t", {}));
}

}  // namespace
}  // namespace lumora
