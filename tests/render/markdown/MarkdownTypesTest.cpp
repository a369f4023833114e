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
    tip->AddChild(std::move(child));
    tip = next;
  }
  root.reset();  // would overflow the stack if each level recursed
}

}  // namespace
}  // namespace lumora
