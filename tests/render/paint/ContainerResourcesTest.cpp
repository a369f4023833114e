/*
 * Tests how the native container turns references in a page into images, fonts and style sheets. A
 * reference is resolved against its base or the page location, its bytes come from a file, the
 * fetch callback, a named entry or a data: URI, and the result goes to a recording canvas or into
 * a text cache. The fixture serves web content from a map and counts the requests, so the tests
 * can tell a cached answer from a repeated load. Local files need SetPageLocation with the folder
 * first. The early tests check the URL, sniffing, line and file helpers on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/encode.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/foundation/LocalFile.h"
#include "render/paint/ContainerResources.h"
#include "render/paint/NativeContainer.h"
#include "render/support/HeapBytes.h"
#include "render/support/RecordingCanvas.h"
#include "render/support/ResourceFixtures.h"

namespace lumora {
namespace {

using testing::GifBytes;
using testing::HeldBytes;
using testing::TRecordingCanvas;
using testing::TrueTypeBytes;
using testing::TTempFolder;

// Encodes three bytes at a time into four characters. A single "A" becomes "QQ==": two characters
// carry its 8 bits and two signs pad the group.
std::string Base64(const std::string& bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    // Bytes past the end count as zero. The cast to uint8_t keeps a negative char from setting the
    // upper bits of the group.
    for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < count ? uint8_t(bytes[i + k]) : 0u);
    // A group of count bytes needs count + 1 characters, and the rest become padding.
    for (size_t k = 0; k < 4; ++k) out += k <= count ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// A container on a recording canvas whose fetch callback serves Served and
// counts every request.
class ContainerResources : public ::testing::Test {
 protected:
  ContainerResources() {
    Container.OnFetchUrl = [this](TLumoraNativeContainer*, const std::string& url,
                                  TMemoryStream& stream, bool& success) {
      // Counted before the lookup, so requests for URLs that are not served show up in Fetches as
      // well.
      ++Fetches[url];
      auto found = Served.find(url);
      // Returning without touching success is how the callback reports a failed fetch.
      if (found == Served.end()) return;
      stream.Write(found->second.data(), found->second.size());
      success = true;
    };
  }

  // Asking for the size makes the container load the image. A width of 0 is how the tests
  // recognise a failed load.
  TLumoraSize SizeOf(const std::string& src, const std::string& base = "") {
    TLumoraSize size;
    Container.GetImageSize(src, base, size);
    return size;
  }
  size_t CallCount(std::string_view name) { return Canvas.Log.Named({name}).size(); }

  TRecordingCanvas Canvas;
  // Built on Canvas and declared after it, so it is destroyed first, while the canvas can still
  // take back its images.
  TLumoraNativeContainer Container{Canvas};
  std::map<std::string, std::string> Served;
  std::map<std::string, int> Fetches;
};

TEST(ContainerUrls, HttpUrlsArePlainLowerCaseSchemes) {
  EXPECT_TRUE(IsHttpUrl("http://a"));
  EXPECT_TRUE(IsHttpUrl("https://a"));
  // A scheme with nothing after it is not enough, and the comparison is case-sensitive.
  EXPECT_FALSE(IsHttpUrl("http://"));
  EXPECT_FALSE(IsHttpUrl("HTTP://a"));
  EXPECT_FALSE(IsHttpUrl("ftp://a"));
  EXPECT_FALSE(IsHttpUrl("/http://a"));
}

TEST(ContainerUrls, PercentDecodeLeavesLoneSigns) {
  EXPECT_EQ(PercentDecode("a%20b%4A%4a"), "a bJJ");
  EXPECT_EQ(PercentDecode("100%"), "100%");
  EXPECT_EQ(PercentDecode("%4"), "%4");
  EXPECT_EQ(PercentDecode("%zz%2"), "%zz%2");
  // The first sign is not followed by two hex digits and stays, after which decoding resumes at
  // the second: %41 is "A", giving "%A".
  EXPECT_EQ(PercentDecode("%%41"), "%A");
}

TEST(ContainerUrls, ResolvesAgainstLocalAndHttpBases) {
  TRecordingCanvas canvas;
  TLumoraNativeContainer container(canvas);
  // With a local base, or none, a plain path is percent-decoded, because it names a file. With an
  // http base the escapes stay, because the result is still a URL. A reference starting with two
  // slashes takes the scheme of an http base and https otherwise, and one with its own scheme is
  // returned unchanged.
  const struct {
    std::string Url, Base, Expected;
  } cases[] = {
      {"my%20pic.png", "/home/u/docs", "/home/u/docs/my pic.png"},
      {"my%20pic.png", "/home/u/docs/", "/home/u/docs/my pic.png"},
      {"my%20pic.png", "", "my pic.png"},
      {"/abs/x%41.png", "/home/u", "/abs/xA.png"},
      {"100%.png", "/d", "/d/100%.png"},
      {"//cdn.example/x.png", "/home/u", "https://cdn.example/x.png"},
      {"//cdn.example/x.png", "", "https://cdn.example/x.png"},
      {"http://other/y.png", "/home/u", "http://other/y.png"},
      {"file:///z.png", "https://a/", "file:///z.png"},
      {"img/c.png", "https://example.com/a/b.html", "https://example.com/a/img/c.png"},
      {"/root.png", "https://example.com/a/b.html", "https://example.com/root.png"},
      {"//cdn/x.png", "http://example.com/a/", "http://cdn/x.png"},
      {"x%20y.png", "https://example.com/", "https://example.com/x%20y.png"},
      {"?q=1", "https://example.com/a/b", "https://example.com/a/b?q=1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(container.GetAbsoluteUrl(c.Url, c.Base), c.Expected) << c.Url << " on " << c.Base;

  // BaseUrl stands in when the base argument is empty. A base that is given wins over it, as the
  // /local case shows.
  container.BaseUrl = "https://site.example/docs/";
  EXPECT_EQ(container.GetAbsoluteUrl("a.png", ""), "https://site.example/docs/a.png");
  EXPECT_EQ(container.GetAbsoluteUrl("a.png", "/local"), "/local/a.png");
  // Names and data: URIs are keys in their own right, so the base must not be joined to them.
  EXPECT_EQ(container.GetAbsoluteImageUrl("#logo", "/x"), "#logo");
  EXPECT_EQ(container.GetAbsoluteImageUrl("@icon", "/x"), "@icon");
  EXPECT_EQ(container.GetAbsoluteImageUrl("data:,", "/x"), "data:,");
  // Too short to be a name or a data: URI.
  EXPECT_EQ(container.GetAbsoluteImageUrl("#", "/x"), "/x/#");
  EXPECT_EQ(container.GetAbsoluteImageUrl("data:", "/x"), "/x/data:");
}

TEST(ContainerStreams, SniffsSvgAndWebPAndKeepsThePosition) {
  // The RIFF cases pass their length because they contain zero bytes that would otherwise end the
  // string. WebP needs all 12 header bytes, so the same header cut to 11 is sniOther.
  const struct {
    std::string Bytes;
    TLumoraSniffedImage Format;
  } cases[] = {
      {"<svg xmlns='x'/>", sniSvg},
      {"<?xml version='1.0'?>", sniSvg},
      {"\xEF\xBB\xBF<svg/>", sniSvg},
      {"\xEF\xBB\xBF<", sniSvg},
      {"<sv", sniOther},
      {"<html><svg>", sniOther},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), sniWebP},
      {std::string("RIFF\x10\0\0\0WEBP", 12), sniWebP},
      {std::string("RIFF\x10\0\0\0WEB", 11), sniOther},
      {std::string("RIFF\x10\0\0\0WAVE", 12), sniOther},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.Bytes);
    stream.Seek(0);
    EXPECT_EQ(SniffImageFormat(stream), c.Format) << c.Bytes;
    // The decoder reads the same stream next, so sniffing has to put the position back to the
    // start.
    EXPECT_EQ(stream.Position(), 0u);
  }
}

TEST(ContainerStreams, StyleSheetTextHasOneLineFeedPerLine) {
  EXPECT_EQ(LinesToText(""), "");
  EXPECT_EQ(LinesToText("a"), "a\n");
  // CR LF, a lone CR and a lone LF each end one line. A line feed at the very end closes the last
  // line and does not open an empty one.
  EXPECT_EQ(LinesToText("a\r\nb\rc\n"), "a\nb\nc\n");
  EXPECT_EQ(LinesToText("\xEF\xBB\xBF"
                        "p{}"),
            "p{}\n");
  EXPECT_EQ(LinesToText("\n\n"), "\n\n");
}

TEST(LocalFile, ReadsRegularFilesOnlyAndWithinTheCap) {
  TTempFolder folder;
  const std::string path = folder.Write("a.txt", "12345");
  std::string bytes;
  EXPECT_TRUE(ReadLocalFile(path, bytes));
  EXPECT_EQ(bytes, "12345");
  EXPECT_TRUE(ReadLocalFile(path, bytes, 5));
  // The cap is inclusive: 5 bytes pass a cap of 5 and fail a cap of 4. A failed read also empties
  // the string, which still held "12345" from the read before.
  EXPECT_FALSE(ReadLocalFile(path, bytes, 4));
  EXPECT_EQ(bytes, "");
  // An empty file is a success with no bytes, so callers must look at the return value and not at
  // the string.
  EXPECT_TRUE(ReadLocalFile(folder.Write("empty", ""), bytes));
  EXPECT_EQ(bytes, "");

  const std::string fifo = folder.Path + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The last name has a zero byte after the path of an existing file. Passed on as a C string it
  // would be cut there and open a.txt, so it has to be refused.
  for (const std::string& name :
       {fifo, folder.Path, std::string("/dev/zero"), folder.Path + "/missing", std::string(),
        path + std::string(1, '\0') + "x"})
    EXPECT_FALSE(ReadLocalFile(name, bytes)) << name;

  TLumoraLocalFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.Size(), 5u);
  char head[3];
  EXPECT_EQ(file.ReadPrefix(head, sizeof head), 3u);
  EXPECT_EQ(std::string(head, 3), "123");
}

TEST_F(ContainerResources, EveryKindOfReferenceLoadsOnce) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  const std::string still = folder.Write("still file.png", "any raster");
  Canvas.AddImageFile(still, 8, 6);
  folder.Write("anim.gif", GifBytes(3));
  // FakeRasterBytes makes content that the recording canvas decodes as a raster of the given size,
  // so a size is enough to tell which source was loaded.
  Served["https://example.com/img/web.png"] = TRecordingCanvas::FakeRasterBytes(5, 4);
  Served["https://cdn.example/proto.png"] = TRecordingCanvas::FakeRasterBytes(3, 2);
  Container.AddNamedImage("#named",
                          std::make_unique<TMemoryStream>(TRecordingCanvas::FakeRasterBytes(7, 7)));
  Container.AddResource("res", TRecordingCanvas::FakeRasterBytes(9, 1));
  const std::string data = "data:image/x;base64," + Base64(TRecordingCanvas::FakeRasterBytes(2, 2));

  const struct {
    std::string Src, Base;
    float Width, Height;
  } cases[] = {
      {"still%20file.png", folder.Path, 8, 6},
      {"anim.gif", folder.Path, 1, 1},
      {"img/web.png", "https://example.com/page.html", 5, 4},
      {"//cdn.example/proto.png", folder.Path, 3, 2},
      {"#named", "", 7, 7},
      {"@res", "", 9, 1},
      {data, "", 2, 2},
      {"data:,IMG%203x3", "", 3, 3},
  };
  // The second round must be answered from the caches, or the call counts after the loop would
  // double.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      const TLumoraSize size = SizeOf(c.Src, c.Base);
      EXPECT_EQ(size.Width, c.Width) << c.Src;
      EXPECT_EQ(size.Height, c.Height) << c.Src;
    }
  }
  EXPECT_EQ(Fetches, (std::map<std::string, int>{{"https://cdn.example/proto.png", 1},
                                                 {"https://example.com/img/web.png", 1}}));
  // The GIF is a local file too, but its frames arrive through CreateImage, so just the still file
  // is counted here.
  EXPECT_EQ(CallCount("LoadImageFile"), 1u);
  // Two fetched images, the named one, the resource and two data: URIs make six.
  EXPECT_EQ(CallCount("LoadImageStream"), 6u);  // all but the files
  EXPECT_EQ(CallCount("CreateImage"), 3u);      // the animation's frames
  // A named stream is handed over once. After loading, the image is cached and the entry is gone.
  EXPECT_TRUE(Container.NamedImages.empty());
  // One still file, three animation frames and six streams make ten.
  EXPECT_EQ(Canvas.LiveImageCount(), 10u);
}

TEST_F(ContainerResources, ThreeFrameGifBecomesAnAnimation) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  const std::string path = folder.Write("anim.gif", GifBytes(3));
  std::vector<std::string> animated;
  Container.OnImageAnimated = [&](TLumoraNativeContainer*, const std::string& url,
                                  TLumoraAnimatedImage* animation) {
    animated.push_back(url + " " + std::to_string(animation->FrameCount()));
  };
  // The cursor does no work here. Its address is compared below to show that StartAnimation
  // returns what the callback gave it.
  TLumoraAnimationCursor cursor(nullptr, nullptr, 0);
  TLumoraAnimatedImage* started = nullptr;
  Container.OnStartAnimation = [&](TLumoraNativeContainer*, TLumoraElement*,
                                   TLumoraAnimatedImage* animation) {
    started = animation;
    return &cursor;
  };

  const TLumoraImageHandle image = Container.LoadImageCore("anim.gif", folder.Path);
  ASSERT_NE(image, 0u);
  EXPECT_EQ(animated, std::vector<std::string>{path + " 3"});
  ASSERT_EQ(Container.AnimationCache.count(path), 1u);
  TLumoraAnimatedImage* animation = Container.GetAnimatedImage("anim.gif", folder.Path);
  ASSERT_NE(animation, nullptr);
  // The handle returned for an animated file is that of its first frame, so code that knows
  // nothing of animations can still draw it.
  EXPECT_EQ(animation->Frames[0].Image, image);
  EXPECT_EQ(animation->Frames[0].Delay, 100);
  // The animation cache alone holds the frames. An entry in the image cache as well would give one
  // handle two holders.
  EXPECT_TRUE(Container.ImageCache.empty());
  EXPECT_EQ(Container.StartAnimation(nullptr, animation), &cursor);
  EXPECT_EQ(started, animation);
  // The absolute path without a base resolves to the same key, so the cached animation answers and
  // the callback is not called a second time.
  EXPECT_EQ(Container.LoadImageCore(path, ""), image);
  EXPECT_EQ(animated.size(), 1u);

  // A single frame stays a still image.
  folder.Write("still.gif", GifBytes(1));
  const TLumoraImageHandle still = Container.LoadImageCore("still.gif", folder.Path);
  ASSERT_NE(still, 0u);
  EXPECT_EQ(Container.ImageCache.at(folder.Path + "/still.gif"), still);
  EXPECT_EQ(Container.GetAnimatedImage("still.gif", folder.Path), nullptr);
  // Three frames of the animation plus the one still image.
  EXPECT_EQ(Canvas.LiveImageCount(), 4u);
}

TEST_F(ContainerResources, AnimationsFromStreamsNeedAName) {
  // The URL keys the animation; a resource has none and keeps one frame.
  Container.AddResource("spin", GifBytes(3));
  const TLumoraImageHandle resource = Container.LoadImageCore("@spin", "");
  ASSERT_NE(resource, 0u);
  EXPECT_TRUE(Container.AnimationCache.empty());
  EXPECT_EQ(Canvas.LiveImageCount(), 1u);

  Container.AddNamedImage("#spin", std::make_unique<TMemoryStream>(GifBytes(2)));
  ASSERT_NE(Container.LoadImageCore("#spin", ""), 0u);
  EXPECT_NE(Container.GetAnimatedImage("#spin", ""), nullptr);
  const std::string data = "data:image/gif;base64," + Base64(GifBytes(3));
  ASSERT_NE(Container.LoadImageCore(data, ""), 0u);
  // A data: URI is its own key, so a different base still finds the same animation.
  EXPECT_NE(Container.GetAnimatedImage(data, "/elsewhere"), nullptr);
}

TEST_F(ContainerResources, SvgDecidesAlone) {
  Served["https://a.example/ok.svg"] = "<svg xmlns='http://www.w3.org/2000/svg'></svg>";
  // This broken SVG contains "IMG 4x4", text in the form the recording canvas takes for a raster.
  // A width of 0 therefore shows that no raster decoder was tried after the SVG loader refused it.
  Served["https://a.example/bad.svg"] = "<svg IMG 4x4";
  const TLumoraSize ok = SizeOf("https://a.example/ok.svg");
  EXPECT_EQ(ok.Width, 30);
  EXPECT_EQ(SizeOf("https://a.example/bad.svg").Width, 0);
  // A fetched document is told where it came from; a data: URI has no place.
  const std::string data = "data:image/svg+xml,%3Csvg%3E%3C/svg%3E";
  EXPECT_EQ(SizeOf(data).Width, 30);
  EXPECT_EQ(Canvas.Log.Named({"LoadSvgImage"}),
            (std::vector<std::string>{"LoadSvgImage https://a.example/ok.svg",
                                      "LoadSvgImage https://a.example/bad.svg", "LoadSvgImage"}));
  // Once the bytes are recognised as SVG, the SVG loader's answer is final, for failures too.
  EXPECT_EQ(CallCount("LoadImageStream"), 0u);
}

TEST_F(ContainerResources, UndecodableStreamsTryTheFallbackReader) {
  class TTwoPixels : public TLumoraDecodedImage {
   public:
    int32_t Width() const override { return 2; }
    int32_t Height() const override { return 1; }
    TLumoraRgba64 Pixel(int32_t, int32_t) const override { return {65535, 0, 0, 65535}; }
  };
  Served["https://a.example/odd.bin"] = "odd format";
  // The header marks this as WebP but the data cannot be decoded, so it takes the WebP path and
  // fails there.
  Served["https://a.example/webp"] = std::string("RIFF\x10\0\0\0WEBPVP8 junk", 20);
  EXPECT_EQ(SizeOf("https://a.example/odd.bin").Width, 0);
  EXPECT_EQ(SizeOf("https://a.example/webp").Width, 0);
  EXPECT_EQ(CallCount("CreateImage"), 0u);

  class TReader : public TLumoraImageReader {
   public:
    std::unique_ptr<TLumoraDecodedImage> Read(TLumoraStream& stream) override {
      char first = 0;
      // Reading an "o" first also proves that the stream was rewound after the canvas had tried
      // it.
      if (stream.Read(&first, 1) != 1 || first != 'o') return nullptr;
      return std::make_unique<TTwoPixels>();
    }
  };
  Container.FallbackReader = std::make_unique<TReader>();
  // A new URL is needed because the failure of odd.bin is remembered, and asking for it again
  // would not reach the reader.
  Served["https://a.example/odd2.bin"] = "odd format";
  EXPECT_EQ(SizeOf("https://a.example/odd2.bin").Width, 2);
  // Two pixels at 4 bytes each give the stride of 8, so the 16-bit channels of the reader were
  // reduced to 8 bits.
  EXPECT_EQ(Canvas.Log.Named({"CreateImage"}), std::vector<std::string>{"CreateImage 2 1 8"});
}

TEST_F(ContainerResources, WebPStreamsDecodeWhenTheCanvasCannot) {
  const uint8_t bgra[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255};
  uint8_t* encoded = nullptr;
  const size_t size = WebPEncodeLosslessBGRA(bgra, 3, 1, 12, &encoded);
  ASSERT_GT(size, 0u);
  Served["https://a.example/x.webp"].assign(reinterpret_cast<const char*>(encoded), size);
  WebPFree(encoded);
  EXPECT_EQ(SizeOf("https://a.example/x.webp").Width, 3);
  // The canvas is asked first. After it declines, the decoded pixels go to CreateImage as 3 x 4 =
  // 12 bytes a row.
  EXPECT_EQ(Canvas.Log.Named({"LoadImageStream", "CreateImage"}),
            (std::vector<std::string>{"LoadImageStream", "CreateImage 3 1 12"}));
}

TEST_F(ContainerResources, FailedLoadsAreRememberedUntilNewHtml) {
  EXPECT_EQ(SizeOf("https://a.example/missing.png").Width, 0);
  EXPECT_EQ(SizeOf("https://a.example/missing.png").Width, 0);
  TLumoraBackgroundLayer layer;
  layer.OriginBox.Create(0, 0, 5, 5);
  // Drawing shares the memory of failed loads with the size query, so three uses so far have cost
  // one request.
  Container.DrawImage(0, layer, "https://a.example/missing.png", "", 0);
  EXPECT_EQ(Fetches["https://a.example/missing.png"], 1);
  // Clearing the style sheet cache, as for new HTML, also forgets failed images, so the next use
  // fetches again.
  Container.ClearCssCache();
  SizeOf("https://a.example/missing.png");
  EXPECT_EQ(Fetches["https://a.example/missing.png"], 2);

  // A name supplied after a failed use loads.
  EXPECT_EQ(SizeOf("#late").Width, 0);
  // Adding the name must lift the failure remembered for it, or the image would stay missing until
  // the next page.
  Container.AddNamedImage("#late",
                          std::make_unique<TMemoryStream>(TRecordingCanvas::FakeRasterBytes(4, 4)));
  EXPECT_EQ(SizeOf("#late").Width, 4);

  // Without a callback http is never opened as a file.
  Container.OnFetchUrl = nullptr;
  EXPECT_EQ(SizeOf("https://a.example/other.png").Width, 0);
  EXPECT_EQ(CallCount("LoadImageFile"), 0u);
}

TEST_F(ContainerResources, DevicesAndFifosAreNoImages) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  const std::string fifo = folder.Path + "/pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(SizeOf("pipe.png", folder.Path).Width, 0);
  EXPECT_EQ(SizeOf("/dev/zero").Width, 0);
  EXPECT_EQ(SizeOf(folder.Path).Width, 0);
  // The %00 decodes to a zero byte inside the file name, which is refused before it can cut the
  // path short.
  EXPECT_EQ(SizeOf("a%00b.png", folder.Path).Width, 0);
  // All four names are turned down by the container itself, so the canvas is not asked to open a
  // FIFO, device or folder.
  EXPECT_EQ(CallCount("LoadImageFile"), 0u);
}

TEST_F(ContainerResources, ExtentReportsTheRatioOfVectorImages) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  const std::string path = folder.Write("v.svg", "<svg/>");
  // Width and height 0 with a ratio of 1.5 describe an image that has proportions but no size of
  // its own.
  Canvas.AddImageFile(path, 0, 0, 1.5f);
  TLumoraImageExtent extent;
  Container.GetImageExtent(path, "", extent);
  EXPECT_FALSE(extent.HasWidth || extent.HasHeight);
  EXPECT_EQ(extent.Ratio, 1.5f);
  // The same extent is passed again on purpose: a missing image must reset the old ratio of 1.5 to
  // 0.
  Container.GetImageExtent("/nothing/here.png", "", extent);
  EXPECT_FALSE(extent.HasWidth || extent.HasHeight);
  EXPECT_EQ(extent.Ratio, 0);
}

// Documents are above this folder; the tests stand a font source in for one.
class TFaceSource : public TLumoraFontSource {
 public:
  uint64_t GetFont(const TLumoraFontDescription&, TLumoraFontMetrics& metrics) override {
    metrics = TLumoraFontMetrics();
    return 0;
  }
  // The registry is a member, so the pointer is valid as long as this source lives.
  TLumoraFontFaceRegistry* GetFontFaces() override { return &Faces; }

  TLumoraFontFaceRegistry Faces;
};

class ContainerWebFonts : public ContainerResources {
 protected:
  TLumoraFontFaceEntry& Face(const std::string& family, std::vector<TLumoraFontFaceSrc> sources,
                             const std::string& base = "") {
    auto entry = std::make_unique<TLumoraFontFaceEntry>();
    entry->Family = family;
    entry->Sources = std::move(sources);
    entry->BaseUrl = base;
    Document.Faces.Entries.push_back(std::move(entry));
    // The entries are held by pointer, so this reference stays good when later faces make the
    // vector grow.
    return *Document.Faces.Entries.back();
  }
  // The family the canvas was asked for.
  std::string FamilyFor(const std::string& family) {
    TLumoraFontDescription description;
    description.Family = family;
    description.Size = 10;
    TLumoraFontMetrics metrics;
    Container.CreateFont(description, &Document, metrics);
    const std::string call = Canvas.Log.Named({"CreateFont"}).back();
    // Cuts the 11 characters of "CreateFont " from the front and the size from the back. Searching
    // from the end for the space keeps families of several words whole: "CreateFont Local Face 10"
    // gives "Local Face".
    return call.substr(11, call.rfind(' ') - 11);
  }

  TFaceSource Document;
};

TEST_F(ContainerWebFonts, LoadsTrueTypeFromFilesAndFetches) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  folder.Write("local.ttf", TrueTypeBytes("Local Face"));
  Served["https://fonts.example/f/remote.ttf"] = TrueTypeBytes("Remote Face");
  TLumoraFontFaceEntry& local = Face("Mine", {{"local.ttf", ""}}, folder.Path);
  TLumoraFontFaceEntry& remote =
      Face("Theirs", {{"f/remote.ttf", "truetype"}}, "https://fonts.example/");

  // Matching ignores quotes and case. The canvas is then asked for the name found in the font
  // data, not for the one the page uses.
  EXPECT_EQ(FamilyFor("'mine', serif"), "Local Face");
  EXPECT_TRUE(local.Loaded);
  EXPECT_NE(local.FontDataHandle, 0u);
  // Faces load when a family list first needs them, so the remote one has not been fetched yet.
  EXPECT_FALSE(remote.Loaded);
  EXPECT_EQ(FamilyFor("Unknown, \"Theirs\""), "Remote Face");
  EXPECT_TRUE(remote.Loaded);
  EXPECT_EQ(Fetches.size(), 1u);
  EXPECT_EQ(FamilyFor("Theirs"), "Remote Face");
  // Two faces were used three times, but their data was loaded once each.
  EXPECT_EQ(CallCount("LoadFontData"), 2u);

  Container.UnloadFontFace(remote.FontDataHandle);
  EXPECT_EQ(Canvas.LiveFontDataCount(), 1u);
  // A document without faces, and no document at all, change nothing.
  TFaceSource none;
  TLumoraFontMetrics metrics;
  TLumoraFontDescription description;
  description.Family = "Mine";
  description.Size = 10;
  Container.CreateFont(description, &none, metrics);
  Container.CreateFont(description, nullptr, metrics);
  // With no document there is no registry to search, so the family reaches the canvas as written.
  EXPECT_EQ(Canvas.Log.Named({"CreateFont"}).back(), "CreateFont Mine 10");
}

TEST_F(ContainerWebFonts, FirstLoadedFaceDecides) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  folder.Write("a.ttf", TrueTypeBytes("Face A"));
  folder.Write("b.ttf", TrueTypeBytes("Face B"));
  Face("A", {{"a.ttf", ""}}, folder.Path);
  TLumoraFontFaceEntry& second = Face("B", {{"b.ttf", ""}}, folder.Path);
  EXPECT_EQ(FamilyFor("A, B"), "Face A");
  // The search stops at the first face that loads. B is neither loaded nor failed and can still be
  // tried later.
  EXPECT_FALSE(second.Loaded);
  EXPECT_FALSE(second.LoadFailed);
  EXPECT_EQ(CallCount("LoadFontData"), 1u);
}

TEST_F(ContainerWebFonts, SkipsOtherFormatsAndMarksFailures) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  folder.Write("f.woff2", TrueTypeBytes("Woff Face"));
  folder.Write("junk.ttf", "not a font");
  folder.Write("good.ttf", TrueTypeBytes("Good Face"));
  // The four sources fail in different ways: a format that is not loaded, data the canvas refuses,
  // a missing file and a failed fetch. The face counts as failed after the last of them.
  TLumoraFontFaceEntry& failing = Face("Gone",
                                       {{"f.woff2", "woff2"},
                                        {"junk.ttf", ""},
                                        {"missing.ttf", ""},
                                        {"https://fonts.example/nothing.ttf", "truetype"}},
                                       folder.Path);
  TLumoraFontFaceEntry& later = Face("gone", {{"good.ttf", "truetype"}}, folder.Path);

  // The second face of the same family is tried after the first fails.
  EXPECT_EQ(FamilyFor("Gone"), "Good Face");
  EXPECT_TRUE(failing.LoadFailed);
  EXPECT_FALSE(failing.Loaded);
  EXPECT_TRUE(later.Loaded);
  // Just two loads reach the canvas: the 10 bytes of "not a font" and the good file. The woff2
  // source is passed over by its format, although its bytes would load.
  EXPECT_EQ(
      Canvas.Log.Named({"LoadFontData"}),
      (std::vector<std::string>{
          "LoadFontData 10", "LoadFontData " + std::to_string(TrueTypeBytes("Good Face").size())}));

  // Puts the second face into the failed state by hand, so that no face is left for the family and
  // the list goes through unchanged.
  later.Loaded = false;
  later.LoadFailed = true;
  EXPECT_EQ(FamilyFor("Gone, serif"), "Gone, serif");
  // The face that failed is not tried again on the second lookup, so its URL is requested once.
  EXPECT_EQ(Fetches["https://fonts.example/nothing.ttf"], 1);
}

TEST_F(ContainerResources, ImportsStyleSheetsOnce) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  folder.Write("site.css", "p {}\r\nh1 {}");
  folder.Write("empty.css", "");
  Served["https://example.com/css/main.css?v=2"] = "a {}";

  // The base goes in as the place to resolve from and comes out as the folder of the sheet, from
  // which the sheet's own references resolve.
  std::string text, base = folder.Path;
  Container.ImportCss(text, "site.css", base);
  EXPECT_EQ(text, "p {}\nh1 {}\n");
  EXPECT_EQ(base, folder.Path + "/");

  base = folder.Path;
  Container.ImportCss(text, "missing.css", base);
  EXPECT_EQ(text, "");
  // A failed import empties the text but leaves the base as it was.
  EXPECT_EQ(base, folder.Path);

  Container.ImportCss(text, "empty.css", base);
  EXPECT_EQ(text, "");
  // The text of an empty sheet looks like a failure, so the cache entry is what shows that the
  // file was read.
  EXPECT_EQ(Container.CssCache.count(folder.Path + "/empty.css"), 1u);

  base = "https://example.com/index.html";
  Container.ImportCss(text, "css/main.css?v=2", base);
  EXPECT_EQ(text, "a {}\n");
  // The query and the file name are both dropped from the new base.
  EXPECT_EQ(base, "https://example.com/css/");
  base = "https://example.com/";
  Container.ImportCss(text, "css/main.css?v=2", base);
  // A sheet answered from the cache must still set the base, although nothing is fetched.
  EXPECT_EQ(base, "https://example.com/css/");
  EXPECT_EQ(Fetches["https://example.com/css/main.css?v=2"], 1);

  // A failed fetch is not cached.
  base = "https://example.com/";
  Container.ImportCss(text, "gone.css", base);
  Container.ImportCss(text, "gone.css", base);
  EXPECT_EQ(text, "");
  EXPECT_EQ(base, "https://example.com/");
  // Unlike failed images, a failed style sheet is requested again on the next import.
  EXPECT_EQ(Fetches["https://example.com/gone.css"], 2);

  Container.ClearCssCache();
  EXPECT_TRUE(Container.CssCache.empty());
}

// A style sheet past the cap is refused by its size, before any of it is
// read or parsed: a sparse file of that size takes no disk and, were it
// read, gigabytes of memory.
TEST_F(ContainerResources, RefusesStyleSheetsPastTheCapUnread) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  folder.Write("huge.css", "");
  // One byte over the cap is the smallest size that must be refused. Growing the file by resizing
  // avoids writing its content.
  std::filesystem::resize_file(folder.Path + "/huge.css", kMaxStyleSheetBytes + 1);
  std::string text, base = folder.Path;
  Container.ImportCss(text, "huge.css", base);
  EXPECT_EQ(text, "");
  EXPECT_EQ(base, folder.Path);
  // The parsing entry point refuses the file as well, with null instead of an empty sheet.
  EXPECT_EQ(Container.ImportStylesheet(nullptr, "huge.css", "", 0), nullptr);
}

// A large sheet's text stands in memory once however many parsed sheets
// read from it: the cache that spares reading it again and the sheets whose
// blocks wait to be read share it, for the local and the fetched path.
TEST_F(ContainerResources, HoldsALinkedSheetsTextOnce) {
  TTempFolder folder;
  Container.SetPageLocation(folder.Path);
  // One block that waits to be read keeps the text, which is mostly a
  // comment inside it, so the rules add next to nothing.
  const size_t textBytes = size_t{4} << 20;
  const std::string sheet = "p { color: red; /*" + std::string(textBytes, 'x') + "*/ }";
  folder.Write("big.css", sheet);
  Served["https://example.com/big.css"] = sheet;
  for (const char* url : {"big.css", "https://example.com/big.css"}) {
    SCOPED_TRACE(url);
    // Cleared before the starting figure is taken, so the sheet cached in the previous round does
    // not count towards it.
    Container.ClearCssCache();
    const size_t before = HeldBytes();
    std::vector<std::shared_ptr<TLumoraLinkedSheet>> parsed;
    // Each media attribute and quirks mode is a sheet of its own.
    for (const char* media : {"", "screen", "print"})
      parsed.push_back(Container.ImportStylesheet(nullptr, url, media, 0));
    // The 1 in the last argument, where the others have 0, makes this a fourth parsed sheet of the
    // same text.
    parsed.push_back(Container.ImportStylesheet(nullptr, url, "", 1));
    for (const auto& linked : parsed) {
      ASSERT_NE(linked, nullptr);
      // The rule may be parsed already or still waiting. Either way the two counts add up to one.
      ASSERT_EQ(linked->Sheet.Selectors.size() + linked->Sheet.WaitingCount(), 1u);
    }
    // Four sheets and the cache may hold 5 MiB for a text of 4 MiB. One more copy of the text
    // would bring that to 8 MiB.
    EXPECT_LT(HeldBytes() - before, textBytes + textBytes / 4);
  }
}

TEST(ContainerLifetime, FreesEveryImageItLoaded) {
  TRecordingCanvas canvas;
  {
    // The inner block ends the container before the canvas, which must outlive it to show that the
    // images were freed.
    TLumoraNativeContainer container(canvas);
    container.AddResource("a", TRecordingCanvas::FakeRasterBytes(1, 1));
    container.AddNamedImage("#anim", std::make_unique<TMemoryStream>(GifBytes(3)));
    // This stream is not asked for, so its three frames are not created: one resource and three
    // frames make the 4 live images.
    container.AddNamedImage("#unused", std::make_unique<TMemoryStream>(GifBytes(3)));
    ASSERT_NE(container.LoadImageCore("@a", ""), 0u);
    ASSERT_NE(container.LoadImageCore("#anim", ""), 0u);
    EXPECT_EQ(canvas.LiveImageCount(), 4u);
  }
  EXPECT_EQ(canvas.LiveImageCount(), 0u);
}

}  // namespace
}  // namespace lumora
