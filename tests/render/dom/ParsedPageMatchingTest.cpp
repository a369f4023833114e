// Selectors matched against a parsed page: for each selector, exactly the
// expected elements of the page, in document order.
#include <gtest/gtest.h>

#include <string>

#include "DomTestSupport.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

using testing::ById;
using testing::SelectIds;

// The expected id lists are read off this markup, so adding, moving or renaming an element can
// change many rows at once. The table is written without a tbody; the one the parser adds has no
// id and shows in the expected lists under its tag name. The spaces between the li elements must
// not shift their positions: li4 stays the fourth child of ul.
const char* const PageHtml = R"html(<!DOCTYPE html>
<html id=html lang=en>
<head id=head><title id=title>Fixture</title></head>
<body id=body class="page">
  <header id=top class="bar dark">
    <h1 id=h1 class="title">Title</h1>
    <nav id=nav>
      <a id=a1 href="/home" class="link current">Home</a>
      <a id=a2 href="https://example.org/x.pdf" class="link" hreflang="en-GB">PDF</a>
      <a id=a3 class="link ext" title="external link">Ext</a>
    </nav>
  </header>
  <main id=main>
    <section id=s1 class="card" data-kind="news">
      <h2 id=h2a>One</h2>
      <p id=p1 class="lead">Lead <em id=em1>text</em></p>
      <p id=p2>Body <strong id=st1>bold</strong> and <em id=em2>more</em></p>
    </section>
    <section id=s2 class="card wide" data-kind="sport-news">
      <h2 id=h2b>Two</h2>
      <ul id=ul>
        <li id=li1>a</li> <li id=li2 class="odd">b</li> <li id=li3>c</li>
        <li id=li4 class="odd">d</li> <li id=li5>e</li>
      </ul>
      <p id=p3>After list</p>
    </section>
    <table id=table>
      <tr id=tr1><td id=td1>1</td><td id=td2>2</td></tr>
      <tr id=tr2><td id=td3>3</td><td id=td4 class=last>4</td></tr>
    </table>
    <form id=form>
      <input id=in1 type=TEXT name=q>
      <input id=in2 type=checkbox checked>
      <label id=lab for=in1>Query</label>
    </form>
  </main>
  <footer id=foot><p id=p4>Footer</p></footer>
</body>
</html>)html";

class ParsedPageMatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = testing::BuildPage(Document, PageHtml);
    // A fatal failure here also keeps the test body from running, so the body can use Root without
    // a check of its own.
    ASSERT_NE(Root, nullptr);
    // The state the document and the element classes would set.
    ById(Document, "a1")->OnMouseOver();
    // The mouse call above reaches the ancestors too, which is why :hover lists html, body, top
    // and nav beside a1. These two flags are set on one element each, so :focus finds in1 alone.
    ById(Document, "in1")->SetPseudoClass(psid_focus, true);
    ById(Document, "in2")->SetPseudoClass(psid_checked, true);
  }

  TLumoraDocument Document;
  TLumoraHtmlTag* Root = nullptr;
};

TEST_F(ParsedPageMatchingTest, EachSelectorFindsExactlyTheExpectedElements) {
  // The markup spells out 40 elements, from html to p4, before the added tbody. A tree cut short
  // stops the test here instead of failing row after row.
  ASSERT_GE(Document.ElementCount(), 40);
  struct TCase {
    const char* Selector;
    const char* Ids;
  };
  // Ids are parted by one space, and an empty string means that nothing matches. In
  // li:nth-child(2n of .odd) only li2 and li4 are counted, so the second of them, li4, is the
  // answer. h2 + p gives p1 alone because ul stands between h2b and p3.
  const TCase cases[] = {
      {"p", "p1 p2 p3 p4"},
      {".card", "s1 s2"},
      {".CARD", "s1 s2"},
      {"#main", "main"},
      {"section.card.wide", "s2"},
      {"main p", "p1 p2 p3"},
      {"section > p", "p1 p2 p3"},
      {"body > p", ""},
      {"h2 + p", "p1"},
      {"h2 ~ p", "p1 p2 p3"},
      {"h2 + ul + p", "p3"},
      {"li:nth-child(odd)", "li1 li3 li5"},
      {"li:nth-child(2n of .odd)", "li4"},
      {"li:nth-last-child(2)", "li4"},
      {"li:first-child", "li1"},
      {"section :last-child", "em1 p2 em2 li5 p3"},
      {"em:only-of-type", "em1 em2"},
      {"a[href]", "a1 a2"},
      {"a[href^=https]", "a2"},
      {"a[href$=\".pdf\"]", "a2"},
      {"a[title~=external]", "a3"},
      {"a[hreflang|=en]", "a2"},
      {"[data-kind*=news]", "s1 s2"},
      {"[data-kind=news]", "s1"},
      {"input[type=text]", "in1"},
      {"a:hover", "a1"},
      {":hover", "html body top nav a1"},
      {"nav:hover > a", "a1 a2 a3"},
      {":focus", "in1"},
      {"input:checked", "in2"},
      {":root", "html"},
      {":not(section) > p", "p4"},
      {":is(header, footer) :is(h1, p)", "h1 p4"},
      {"tr:nth-of-type(2) td:last-of-type", "td4"},
      {"table td.last", "td4"},
      {"table > tr", ""},  // the parser put the rows in a tbody
      {"table > tbody > tr", "tr1 tr2"},
      {"main > :nth-child(3)", "table"},
      {"ul li.odd ~ li", "li3 li4 li5"},
      {"head title", "title"},
      {".page section:nth-of-type(2) h2", "h2b"},
      {"body :only-child", "em1 tbody p4"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SelectIds(*Root, c.Selector), c.Ids) << c.Selector;
}

}  // namespace
}  // namespace lumora
