/*
 * Covers splitting a URL into its components, putting them back together, and resolving a
 * reference against a base. Both sides are parsed before resolving, and the result is compared as
 * text, so separators count as much as the components themselves.
 */
#include <gtest/gtest.h>

#include "render/foundation/Url.h"

namespace lumora {
namespace {

// A scheme needs at least one character before the colon and no slash ahead of it, so "dir/a:b" is
// all path while "C:" gives scheme C. The fragment starts at the first #, so a later ? belongs to
// it.
TEST(Url, ParseSplitsTheFiveComponents) {
  struct Case {
    std::string text, scheme, authority, path, query, fragment;
  } cases[] = {
      {"s://h/dir/page.html?x=1#top", "s", "h", "/dir/page.html", "x=1", "top"},
      {"C:\\dir\\a.png", "C", "", "\\dir\\a.png", "", ""},
      {"dir/a:b", "", "", "dir/a:b", "", ""},
      {"p#frag?x", "", "", "p", "", "frag?x"},
      {"//", "", "", "", "", ""},
      {"//host:80?q", "", "host:80", "", "q", ""},
      {":nothing", "", "", ":nothing", "", ""},
      {"1+a.b-c:rest", "1+a.b-c", "", "rest", "", ""},
      {"mailto:x@y", "mailto", "", "x@y", "", ""},
  };
  for (const Case& c : cases) {
    const TLumoraUrl url = TLumoraUrl::Parse(c.text);
    EXPECT_EQ(url.Url, c.text);
    EXPECT_EQ(url.Scheme, c.scheme) << c.text;
    EXPECT_EQ(url.Authority, c.authority) << c.text;
    EXPECT_EQ(url.Path, c.path) << c.text;
    EXPECT_EQ(url.Query, c.query) << c.text;
    EXPECT_EQ(url.Fragment, c.fragment) << c.text;
  }
}

// Dot segments are kept as written. A bare "?" parses to an empty query, so the base query stays,
// and the base fragment is dropped in each case.
TEST(Url, ResolveAgainstABase) {
  struct Case {
    std::string base, reference, expected;
  } cases[] = {
      {"s://h/dir/page.html", "a.png", "s://h/dir/a.png"},
      {"s://h/dir/page.html", "../b.png", "s://h/dir/../b.png"},
      {"s://h", "a.png", "s://h/a.png"},
      {"s://h/p?q#f", "", "s://h/p?q"},
      {"s://h/p?q#f", "#g", "s://h/p?q#g"},
      {"s://h/p?q#f", "?r", "s://h/p?r"},
      {"s://h/p?q#f", "?", "s://h/p?q"},
      {"s://h/p", "//other/x", "s://other/x"},
      {"s://h/a/b", "/c?d", "s://h/c?d"},
      {"s://h/a/b", "t://x/y", "t://x/y"},
      {"page.html", "a.png", "./a.png"},
  };
  for (const Case& c : cases) {
    const TLumoraUrl resolved =
        ResolveUrl(TLumoraUrl::Parse(c.base), TLumoraUrl::Parse(c.reference));
    EXPECT_EQ(resolved.Url, c.expected) << c.base << " + " << c.reference;
  }
}

TEST(Url, PathHelpersAndBuild) {
  // Build adds no slash between authority and path; the caller supplies it.
  EXPECT_EQ(TLumoraUrl::Build("s", "h", "p", "", "").Url, "s://hp");
  EXPECT_EQ(TLumoraUrl::Build("", "", "/p", "q", "f").Url, "/p?q#f");
  // An empty path has the directory ".", which is why "page.html" with "a.png" resolves to
  // "./a.png".
  EXPECT_EQ(UrlDirectory(""), ".");
  EXPECT_EQ(UrlDirectory("/a/b"), "/a/");
  EXPECT_EQ(JoinUrlPath("a", "b"), "a/b");
  EXPECT_EQ(JoinUrlPath("a/", "b"), "a/b");
  EXPECT_EQ(JoinUrlPath("", "b"), "b");
  EXPECT_EQ(MergeUrlPath("/x/y", "/z"), "/z");
  EXPECT_TRUE(TLumoraUrl::Parse("s://h").HasAuthority());
  EXPECT_FALSE(TLumoraUrl::Parse("s://h").HasPath());
}

}  // namespace
}  // namespace lumora
