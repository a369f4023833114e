/*
 * Checks how image references in SVG documents become files, URLs, data URIs or nothing, first by
 * calling ResolveSvgImageRef with tables of cases and then by drawing whole documents. The fixture
 * gives each test a folder of real files, since the local cases depend on what exists on disk.
 * Tests write documents there, load one with its path as location, render it and compare the image
 * and mask lines of the recorded log. The later tests use this path to show that an image whose
 * document leads back to one being drawn, or nests too deep, is left out.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordingSvgRenderer.h"
#include "render/foundation/Limits.h"
#include "render/svg/SvgImageRefs.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using Kind = TLumoraSvgImageRefKind;

// An empty location leaves a relative reference with nothing to resolve against, so "a.png" gives
// None, while data: and https: references need no location. The scheme is matched whatever its
// case and after a leading space, yet Text returns the reference unchanged, space included.
TEST(SvgImageRefs, ReferencesThatNeedNoFiles) {
  struct Case {
    const char* Href;
    const char* Location;
    Kind Expected;
    const char* Text;
  };
  const Case cases[] = {
      {"", "/x/doc.svg", Kind::None, ""},
      {"#part", "/x/doc.svg", Kind::None, ""},
      {"?query", "/x/doc.svg", Kind::None, ""},
      {"//host/a.png", "/x/doc.svg", Kind::None, ""},
      {"a.png", "", Kind::None, ""},
      {" DATA:image/png;base64,AA", "", Kind::DataUri, " DATA:image/png;base64,AA"},
      {"https://example.org/a.png", "", Kind::Url, "https://example.org/a.png"},
      {"img/a.png", "http://example.org/doc/page.svg", Kind::Url,
       "http://example.org/doc/img/a.png"},
      {"/a.png", "http://example.org/doc/page.svg", Kind::Url, "http://example.org/a.png"},
  };
  for (const Case& c : cases) {
    const TLumoraSvgImageRef ref = ResolveSvgImageRef(c.Href, c.Location);
    EXPECT_EQ(ref.Kind, c.Expected) << c.Href;
    EXPECT_EQ(ref.Text, c.Text) << c.Href;
  }
}

class SvgImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run side by side out of each other's
    // folders.
    Dir = fs::path(::testing::TempDir()) /
          ("svg-image-refs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run could otherwise add stray files.
    fs::remove_all(Dir);
    fs::create_directories(Dir / "sub");
    // This must follow create_directories, as fs::canonical fails on a path that does not exist.
    // It takes symbolic links out of Dir, and Path() builds the expected texts from it.
    Dir = fs::canonical(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string Path(const std::string& name) const { return (Dir / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // renderer reads it. An existing file is replaced, which the nesting test relies on; the
    // parent folder must already exist.
    std::ofstream(Dir / name, std::ios::binary) << text;
  }
  // An SVG document drawing an image for each reference.
  static std::string SvgWithImages(const std::vector<std::string>& hrefs) {
    // References go into single-quoted attributes without escaping, so they must not contain a
    // single quote, "&" or "<".
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg'>";
    for (const std::string& href : hrefs)
      text += "<image href='" + href + "' width='10' height='10'/>";
    return text + "</svg>";
  }
  void WriteSvg(const std::string& name, const std::vector<std::string>& hrefs) const {
    Write(name, SvgWithImages(hrefs));
  }
  // The DrawImage lines of the document file `name` drawn from its location.
  std::string DrawnImages(const std::string& name,
                          const std::vector<std::string>& outer = {}) const {
    svgtest::TRecordingSvgRenderer r;
    // `outer` names the documents this one is being drawn inside, outermost context that the file
    // itself cannot show.
    r.SetDocumentLocation(Path(name), outer);
    std::ifstream in(Dir / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A distinct text keeps a failed load from passing as a document that draws no images.
    if (!r.LoadText(text)) return "not loaded";
    r.Render();
    std::string images;
    // rfind with position 0 is a prefix test. BeginMask lines are kept because a mask's image is
    // logged there and not as a DrawImage.
    for (const std::string& line : r.Log)
      if (line.rfind("DrawImage ", 0) == 0 || line.rfind("BeginMask ", 0) == 0)
        images += line + "\n";
    return images;
  }

  fs::path Dir;
};

TEST_F(SvgImageFiles, LocalReferencesResolveAgainstTheDocument) {
  Write("pic.png", "png bytes");
  Write("pic two.png", "png bytes");
  Write("sub/doc.svg", "");
  // A pipe exists but is not a regular file, and opening one for reading can block until a writer
  // appears, so the reference to it must give None.
  ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
  const std::string base = Path("sub/doc.svg");
  struct Case {
    std::string Href;
    Kind Expected;
    std::string Text;
  };
  // The second case starts in sub, so the path goes up, down into sub and up again, ending at "pic
  // two.png" once %20 is decoded and #frag dropped. ".." names an existing folder, which is still
  // not a file to read.
  const Case cases[] = {
      {"../pic.png", Kind::LocalFile, Path("pic.png")},
      {"../sub/../pic%20two.png#frag", Kind::LocalFile, Path("pic two.png")},
      {Path("pic.png"), Kind::LocalFile, Path("pic.png")},
      {"file://" + Path("pic.png"), Kind::LocalFile, Path("pic.png")},
      {"../missing.png", Kind::None, ""},
      {"..", Kind::None, ""},
      {"../pipe.png", Kind::None, ""},
      {"/dev/zero", Kind::None, ""},
      {"/proc/self/environ", Kind::None, ""},
  };
  for (const Case& c : cases) {
    const TLumoraSvgImageRef ref = ResolveSvgImageRef(c.Href, base);
    EXPECT_EQ(ref.Kind, c.Expected) << c.Href;
    EXPECT_EQ(ref.Text, c.Text) << c.Href;
  }
  // A file: location works like a path.
  EXPECT_EQ(ResolveSvgImageRef("../pic.png", "file://" + base).Text, Path("pic.png"));

  // As with pages, a document that is not local reads no local file, and a
  // read folder narrows the reads to the files below it.
  Write("sub/in.png", "png bytes");
  EXPECT_EQ(ResolveSvgImageRef(Path("pic.png"), "").Kind, Kind::None);
  EXPECT_EQ(ResolveSvgImageRef("file://" + Path("pic.png"), "").Kind, Kind::None);
  // The same reference resolved above without the third argument; only the read folder rules it
  // out here.
  EXPECT_EQ(ResolveSvgImageRef("../pic.png", base, Path("sub")).Kind, Kind::None);
  EXPECT_EQ(ResolveSvgImageRef(Path("pic.png"), base, Path("sub")).Kind, Kind::None);
  EXPECT_EQ(ResolveSvgImageRef("in.png", base, Path("sub")).Text, Path("sub/in.png"));
}

TEST_F(SvgImageFiles, ImagesAndMasksReceiveResolvedReferences) {
  Write("pic.png", "png bytes");
  Write("doc.svg",
        "<svg xmlns='http://www.w3.org/2000/svg'><mask id='m'><image href='pic.png' width='2' "
        "height='3'/></mask><image href='pic.png' x='1' width='4' height='5'/>"
        "<image href='missing.png' width='4' height='5'/><g mask='url(#m)'/></svg>");
  // The numbers are x, y, width and height, with 0 for a position not given. The image inside the
  // mask shows up only when the last group applies the mask, hence its place after the DrawImage.
  EXPECT_EQ(DrawnImages("doc.svg"), "DrawImage " + Path("pic.png") + " 1 0 4 5\nBeginMask " +
                                        Path("pic.png") + " 0 0 2 3\n");

  // A pattern's image comes resolved the same way.
  svgtest::TRecordingSvgRenderer patterns;
  patterns.SetDocumentLocation(Path("doc.svg"));
  ASSERT_TRUE(patterns.LoadText(
      "<svg><pattern id='p' width='1' height='1'><image href='pic.png'/></pattern>"
      "<pattern id='q' width='1' height='1'><image href='missing.png'/></pattern></svg>"));
  TLumoraSvgPatternInfo info;
  EXPECT_TRUE(patterns.GetPatternInfo("p", info));
  EXPECT_EQ(info.ImageHref, Path("pic.png"));
  // `info` still holds the path from "p", so the empty result also shows that the field is
  // overwritten. A missing image does not make the pattern unusable.
  EXPECT_TRUE(patterns.GetPatternInfo("q", info));
  EXPECT_EQ(info.ImageHref, "");

  // Without a location relative references are not read at all.
  svgtest::TRecordingSvgRenderer r;
  ASSERT_TRUE(r.LoadText("<svg><image href='pic.png' width='4' height='5'/></svg>"));
  EXPECT_EQ(r.Render(), "");
}

TEST_F(SvgImageFiles, ChainsBackToADocumentDrawNothing) {
  Write("pic.png", "png bytes");
  // "./self.svg?x" names the same file as "self.svg", so both are dropped and only the picture
  // remains.
  WriteSvg("self.svg", {"self.svg", "./self.svg?x", "pic.png"});
  WriteSvg("a.svg", {"b.svg"});
  WriteSvg("b.svg", {"sub/c.svg"});
  WriteSvg("sub/c.svg", {"../a.svg"});
  WriteSvg("leaf.svg", {"pic.png"});
  // Naming leaf twice is repetition, not a loop: both must be drawn, so a check that merely
  // remembers documents already seen would fail here.
  WriteSvg("fine.svg", {"leaf.svg", "leaf.svg", "pic.png"});
  // d leads to a loop between e and f that never comes back to d.
  WriteSvg("d.svg", {"e.svg"});
  WriteSvg("e.svg", {"f.svg"});
  WriteSvg("f.svg", {"e.svg"});

  EXPECT_EQ(DrawnImages("self.svg"), "DrawImage " + Path("pic.png") + " 0 0 10 10\n");
  EXPECT_EQ(DrawnImages("a.svg"), "");
  EXPECT_EQ(DrawnImages("fine.svg"), "DrawImage " + Path("leaf.svg") + " 0 0 10 10\nDrawImage " +
                                         Path("leaf.svg") + " 0 0 10 10\nDrawImage " +
                                         Path("pic.png") + " 0 0 10 10\n");
  EXPECT_EQ(DrawnImages("d.svg"), "");
  // Drawn as an image inside a, leaf is fine; b is not, as it leads to a.
  WriteSvg("g.svg", {"leaf.svg", "b.svg"});
  EXPECT_EQ(DrawnImages("g.svg", {Path("a.svg")}),
            "DrawImage " + Path("leaf.svg") + " 0 0 10 10\n");
}

TEST_F(SvgImageFiles, DataDocumentsAreFollowed) {
  // A data: SVG has no location, but an absolute reference inside it still
  // leads back.
  const std::string back = "data:image/svg+xml,%3Csvg%3E%3Cimage href='" + Path("a.svg") +
                           "' width='1' height='1'/%3E%3C/svg%3E";
  const std::string harmless =
      "data:image/svg+xml,%3Csvg%3E%3Cimage href='x.png' width='1' "
      "height='1'/%3E%3C/svg%3E";
  // The data URIs contain single quotes, so this document needs double-quoted attributes and
  // cannot come from WriteSvg.
  Write("a.svg", "<svg xmlns='http://www.w3.org/2000/svg'><image href=\"" + back +
                     "\" width='1' height='1'/><image href=\"" + harmless +
                     "\" width='1' height='1'/></svg>");
  EXPECT_EQ(DrawnImages("a.svg"), "DrawImage " + harmless + " 0 0 1 1\n");
}

TEST_F(SvgImageFiles, LongChainsStopAtTheNestingBound) {
  // link0 -> link1 -> ... each a document deeper; the last draws a picture.
  Write("pic.png", "png bytes");
  // A length of 3 gives link0 -> link1 -> link2 -> pic.png. A longer second call rewrites the
  // earlier files, so the former last link then points to a further document.
  auto chain = [&](int length) {
    for (int i = 0; i < length; ++i)
      WriteSvg("link" + std::to_string(i) + ".svg",
               {i + 1 < length ? "link" + std::to_string(i + 1) + ".svg" : "pic.png"});
  };
  // The drawing document is the first level.
  chain(kMaxSvgImageNesting - 1);
  WriteSvg("top.svg", {"link0.svg"});
  EXPECT_EQ(DrawnImages("top.svg"), "DrawImage " + Path("link0.svg") + " 0 0 10 10\n");
  // One more document exceeds the bound, and the whole image is dropped at the top, not just the
  // deepest link.
  chain(kMaxSvgImageNesting);
  EXPECT_EQ(DrawnImages("top.svg"), "");
}

}  // namespace
}  // namespace lumora
