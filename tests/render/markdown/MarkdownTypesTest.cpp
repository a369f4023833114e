/*
 * Checks how a Markdown tree owns its nodes and texts: a parent holds its children through unique
 * pointers, Extract and Insert pass that ownership around, and a node's Literal copies, borrows or
 * takes over its bytes. Two of the node tests build a tree, let it go out of scope and then read a
 * live count kept outside it. The text tests declare their arena first, so that it outlives the
 * nodes and literals that use it.
 */
#include <gtest/gtest.h>

#include "render/markdown/MarkdownTypes.h"

namespace lumora {
namespace {

// Counts live nodes, so a test sees that each one is freed exactly once.
struct TCountedNode : TLumoraMdNode {
  explicit TCountedNode(int& live) : TLumoraMdNode(mnText), Live(live) { ++Live; }
  ~TCountedNode() override { --Live; }
  int& Live;
};

TEST(MarkdownNodeTest, NewNodeHasDefaultsAndNoChildList) {
  TLumoraMdNode node(mnList);
  EXPECT_EQ(node.ChildCount(), 0u);
  EXPECT_FALSE(node.HasChildren());
  EXPECT_EQ(node.Children, nullptr);  // reading did not create it
  EXPECT_EQ(node.Start, 1);
  EXPECT_TRUE(node.Tight);
  EXPECT_EQ(node.Align, maNone);
  // Creates the list on first use, so a non-null Children does not mean that the node has
  // children.
  node.GetChildren();
  EXPECT_NE(node.Children, nullptr);
  EXPECT_FALSE(node.HasChildren());
}

TEST(MarkdownNodeTest, ExtractKeepsNodeAliveAndReinsertedNodesAreFreedOnce) {
  int live = 0;
  {
    TLumoraMdNode document(mnDocument);
    auto paragraph = std::make_unique<TLumoraMdNode>(mnParagraph);
    paragraph->AddChild(std::make_unique<TCountedNode>(live));
    paragraph->AddChild(std::make_unique<TCountedNode>(live));
    document.AddChild(std::move(paragraph));
    EXPECT_EQ(live, 2);

    std::unique_ptr<TLumoraMdNode> moved = document.Child(0)->GetChildren().Extract(0);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(document.Child(0)->ChildCount(), 1u);
    // The paragraph moves to index 1 and still holds the other counted node, so the two are freed
    // through different parents.
    document.GetChildren().Insert(0, std::move(moved));
    EXPECT_EQ(document.GetChildren().IndexOf(document.Child(0)), 0u);
  }
  EXPECT_EQ(live, 0);
}

TEST(MarkdownNodeTest, VeryDeepTreeIsFreedWithoutRecursion) {
  auto root = std::make_unique<TLumoraMdNode>(mnDocument);
  TLumoraMdNode* tip = root.get();
  for (int i = 0; i < 300000; ++i) {
    auto child = std::make_unique<TLumoraMdNode>(mnEmphasis);
    TLumoraMdNode* next = child.get();
    // The raw pointer had to be taken before this move, which leaves child null.
    tip->AddChild(std::move(child));
    tip = next;
  }
  root.reset();  // would overflow the stack if each level recursed
}

TEST(MarkdownNodeTest, LiteralHoldsShortLongAndArenaTexts) {
  TLumoraMdArena arena;
  const std::string longest(TLumoraMdArena::kLargest + 1, 'x');  // too long for the arena
  for (TLumoraMdArena* where : {static_cast<TLumoraMdArena*>(nullptr), &arena}) {
    for (std::string_view text :
         {std::string_view(), std::string_view("eight ch"), std::string_view("longer than eight"),
          std::string_view(longest)}) {
      auto node = TLumoraMdNode::New(where, mnText);
      node->Literal.Assign(text, where);
      EXPECT_EQ(node->Literal.view(), text);
      // An empty view stays uncut, because substr(1) on it would throw std::out_of_range.
      const size_t cut = text.empty() ? 0 : 1;
      // The source lies inside the storage being replaced, so Assign must not give up the old
      // bytes before it has read them: "eight ch" has to become "ight ch".
      node->Literal.Assign(node->Literal.view().substr(cut), where);  // from its own text
      EXPECT_EQ(node->Literal.view(), text.substr(cut));
    }
  }
}

// A long text changes hands without its bytes moving; any other is copied,
// and what the giver held goes back (the sanitizer build sees a leak or a
// double free).
TEST(MarkdownNodeTest, LiteralTakesLongTextsOverWithoutCopies) {
  TLumoraMdArena arena;
  std::string text(TLumoraMdArena::kLargest + 1, 'x');
  const char* bytes = text.data();
  TLumoraMdLiteral adopted, taker;
  adopted.Adopt(std::move(text));
  EXPECT_EQ(adopted.data(), bytes);
  // Gives the taker a text of its own, so TakeFrom has something to replace.
  taker.Assign("an arena text, replaced", &arena);
  taker.TakeFrom(adopted, &arena);
  EXPECT_EQ(taker.data(), bytes);
  EXPECT_EQ(taker.size(), TLumoraMdArena::kLargest + 1);
  EXPECT_TRUE(adopted.empty());

  for (std::string_view shortText : {std::string_view("short"), std::string_view("in the arena")}) {
    TLumoraMdLiteral giver;
    giver.Assign(shortText, &arena);
    taker.TakeFrom(giver, &arena);
    EXPECT_EQ(taker.view(), shortText);
    EXPECT_TRUE(giver.empty());
  }
  std::string small = "tiny";
  taker.Adopt(std::move(small));
  EXPECT_EQ(taker.view(), "tiny");

  const std::string kept = "lent, not copied";
  // The literal points at bytes owned by kept, which is destroyed before taker, so taker's
  // destructor must leave them alone.
  taker.Lend(kept);
  EXPECT_EQ(taker.data(), kept.data());
}

TEST(MarkdownNodeTest, ArenaTreesFreeInAnyOrder) {
  int live = 0;
  {
    TLumoraMdDocument document;
    TLumoraMdArena* arena = MdNodeArena(&document);
    ASSERT_EQ(arena, &document.NodeArena);
    for (int i = 0; i < 3000; ++i) {
      auto paragraph = TLumoraMdNode::New(arena, mnParagraph);
      for (int j = 0; j < i % 7; ++j)
        paragraph->AddChild(TLumoraMdNode::New<TCountedNode>(arena, live));
      paragraph->AddChild(NewMdTextNode("some text of a paragraph", arena));
      document.AddChild(std::move(paragraph));
    }
    // Every third one goes early, so chunks empty out of order.
    for (size_t i = document.ChildCount(); i-- > 0;) {
      // Walking from the back keeps i equal to the original index, since an extraction shifts
      // later children only. Indexes 0, 3 and so on to 2997 go, which is 1000 of 3000.
      if (i % 3 == 0) document.GetChildren().Extract(i).reset();
    }
    EXPECT_EQ(document.ChildCount(), 2000u);
    EXPECT_GT(live, 0);
  }
  // Counts destructor runs: releasing the arena's memory without destroying the nodes would leave
  // live above 0.
  EXPECT_EQ(live, 0);
  EXPECT_EQ(MdNodeArena(nullptr), nullptr);
}

}  // namespace
}  // namespace lumora
