// Which local files a page may have the native container read: only a page
// the host loaded from a local folder reads any, never under /proc, /sys or
// /dev, and with the host's narrowing only inside its own folder tree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "render/support/ResourceFixtures.h"

namespace lumora {
namespace {

using testing::TRecordingCanvas;
using testing::TTempFolder;

namespace fs = std::filesystem;

// A page folder with a style sheet and a picture, a folder beside it with
// others, and links out of the page folder.
class ContainerLocalReads : public ::testing::Test {
 protected:
  ContainerLocalReads() {
    fs::create_directories(Page.Path + "/css");
    Page.Write("css/site.css", "p {}");
    Picture = Page.Write("pic.png", "raster");
    Canvas.AddImageFile(Picture, 4, 3);
    Secret = Outside.Write("secret.css", "secret {}");
    OutsidePicture = Outside.Write("pic.png", "raster");
    Canvas.AddImageFile(OutsidePicture, 2, 2);
    fs::create_symlink(Secret, Page.Path + "/link.css");
    fs::create_symlink("/proc/self/environ", Page.Path + "/environ.css");
    fs::create_symlink("/proc/self", Page.Path + "/self");
  }

  // The style sheet text the page gets for url; empty when it read nothing.
  std::string Import(const std::string& url, const std::string& base) {
    std::string text, baseUrl = base;
    Container.ClearCssCache();
    Container.ImportCss(text, url, baseUrl);
    return text;
  }
  TLumoraImageHandle Image(const std::string& src, const std::string& base) {
    Container.ClearCssCache();
    Container.ImageCache.clear();
    return Container.LoadImageCore(src, base);
  }

  TTempFolder Page, Outside;
  std::string Picture, Secret, OutsidePicture;
  TRecordingCanvas Canvas;
  TLumoraNativeContainer Container{Canvas};
};

TEST_F(ContainerLocalReads, ALocalPageReadsLocalFilesButNoSystemFiles) {
  const std::string up = "../" + fs::path(Outside.Path).filename().string() + "/secret.css";
  const struct {
    std::string Url, Base;
    bool Anywhere, InPageFolder;  // read by default, and when narrowed to the page's folder
  } cases[] = {
      {"css/site.css", "", true, true},
      {Page.Path + "/css/../css/site.css", "", true, true},
      {Secret, "", true, false},
      {up, "", true, false},
      {"link.css", "", true, false},       // a link inside leading outside
      {"environ.css", "", false, false},   // a link leading into /proc
      {"self/environ", "", false, false},  // a linked folder leading into /proc
      {"/proc/self/environ", "", false, false},
      {"/proc/self/status", "", false, false},
      {"../../../../../../../../proc/self/environ", "", false, false},
      {"/dev/null", "", false, false},
      {"/sys/kernel/uevent_seqnum", "", false, false},
  };
  Container.SetPageLocation(Page.Path);
  for (const bool narrowed : {false, true}) {
    Container.LocalReadsInPageFolder = narrowed;
    for (const auto& c : cases) {
      const bool read = narrowed ? c.InPageFolder : c.Anywhere;
      EXPECT_EQ(Import(c.Url, c.Base).empty(), !read) << c.Url << (narrowed ? " narrowed" : "");
    }
  }
  EXPECT_EQ(Import("link.css", ""), "");
  Container.LocalReadsInPageFolder = false;
  EXPECT_EQ(Import("link.css", ""), "secret {}\n");

  // Images follow the same rule, and the canvas is never asked to open
  // what the page may not read.
  Container.LocalReadsInPageFolder = true;
  EXPECT_NE(Image("pic.png", ""), 0u);
  EXPECT_EQ(Image(OutsidePicture, ""), 0u);
  EXPECT_EQ(Canvas.Log.Named({"LoadImageFile"}),
            std::vector<std::string>{"LoadImageFile " + Picture});
  Container.LocalReadsInPageFolder = false;
  EXPECT_NE(Image(OutsidePicture, ""), 0u);
}

TEST_F(ContainerLocalReads, PagesFromStringsAndTheWebReadNoLocalFile) {
  for (const std::string& location :
       std::vector<std::string>{"", "https://site.example/docs/", "http://site.example/"}) {
    Container.SetPageLocation(location);
    EXPECT_EQ(Container.BaseUrl, location);
    // A local base given with the reference changes nothing, nor does a
    // <base> in the page that names a folder.
    EXPECT_EQ(Import("css/site.css", Page.Path), "") << location;
    EXPECT_EQ(Import(Secret, Page.Path), "") << location;
    EXPECT_EQ(Image("pic.png", Page.Path), 0u) << location;
    Container.SetBaseUrl(Page.Path);
    EXPECT_EQ(Import("css/site.css", ""), "") << location;
    EXPECT_EQ(Image(Picture, ""), 0u) << location;
  }
  EXPECT_TRUE(Canvas.Log.Named({"LoadImageFile"}).empty());

  // Resources that are no local files still load.
  Container.AddResource("icon", TRecordingCanvas::FakeRasterBytes(5, 5));
  EXPECT_NE(Image("@icon", ""), 0u);
  EXPECT_NE(Image("data:,IMG%202x2", ""), 0u);
}

TEST_F(ContainerLocalReads, EachResourceThatCannotBeHadIsNotedOnceWithWhy) {
  ASSERT_EQ(mkfifo((Page.Path + "/pipe.png").c_str(), 0600), 0);
  Page.Write("text.png", "no picture");
  Container.SetPageLocation(Page.Path);
  Container.LocalReadsInPageFolder = true;
  std::vector<std::string> heard;
  Container.OnLoadFailure = [&](TLumoraNativeContainer*, const TLumoraLoadFailure& failure) {
    heard.push_back(failure.Kind + " " + failure.Url + ": " + failure.Reason);
  };
  std::string text, base;
  for (int twice = 0; twice < 2; ++twice) {
    for (const char* sheet : {"missing.css", "environ.css", "css/site.css"}) {
      base.clear();
      Container.ImportCss(text, sheet, base);
    }
    for (const std::string& image :
         {std::string("pipe.png"), std::string("text.png"), OutsidePicture, std::string("#absent"),
          std::string("https://site.example/a.png")})
      Container.LoadImageCore(image, "");
  }
  const std::string page = Page.Path + "/";
  const std::vector<std::string> expected{
      "style sheet " + page + "missing.css: no such file",
      "style sheet " + page + "environ.css: refused: a file of the system",
      "image " + page + "pipe.png: refused: not a readable regular file within the size cap",
      "image " + page + "text.png: not an image that can be decoded",
      "image " + OutsidePicture + ": outside the page's folder",
      "image #absent: no such named image",
      "image https://site.example/a.png: the page fetches nothing from the network",
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(Container.LoadFailures.size(), expected.size());

  // New HTML starts the list afresh; a page from a string reads no file.
  Container.ClearCssCache();
  EXPECT_TRUE(Container.LoadFailures.empty());
  Container.SetPageLocation("");
  Container.LoadImageCore("text.png", "");
  ASSERT_EQ(Container.LoadFailures.size(), 1u);
  EXPECT_EQ(Container.LoadFailures[0].Reason, "the page reads no local files");
}

}  // namespace
}  // namespace lumora
