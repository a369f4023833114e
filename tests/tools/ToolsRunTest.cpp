// Runs the built tools as a user would, in a folder of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/tools/ToolTestFolder.h"

namespace tintwell::tools {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status = -1;  // -1 when the tool had to be killed
  std::string Out, Err;
};

using testing::FileContents;

class ToolsRun : public ::testing::Test {
 protected:
  // Runs the tool in Folder with standard input empty; a tool still running
  // after the time limit is killed, so a tool that blocks fails instead of
  // hanging the test. Files it writes may grow to fileBytes, past which a
  // write fails as on a full disk. Standard output goes to standardOutput
  // when one is named (its bytes are then not kept).
  TRun Run(const std::string& tool, const std::vector<std::string>& args,
           rlim_t fileBytes = RLIM_INFINITY, const char* standardOutput = nullptr) const {
    const std::string program = std::string(TINTWELL_TOOLS_DIR) + "/" + tool;
    const fs::path out = Folder / ".out", err = Folder / ".err";
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(Folder.c_str()) != 0) _exit(127);
      const int input = open("/dev/null", O_RDONLY);
      const int output =
          open(standardOutput ? standardOutput : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(input, 0);
      dup2(output, 1);
      dup2(errors, 2);
      if (fileBytes != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileBytes, fileBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
      }
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    TRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        run.Status = -1;
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status != -1 && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    run.Out = FileContents(out);
    run.Err = FileContents(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  testing::TToolTestFolder Scratch{"tools_run"};
  const fs::path& Folder = Scratch.Path;
};

const char* const kTools[] = {
    "html-tree",   "html-style",         "md2html",     "page-resources", "canvas-demo",
    "grab_screen", "notation_roundtrip", "svg2png",     "html2png",       "mdview",
    "htmlview",    "layout-nests",       "layout-boxes"};

TEST_F(ToolsRun, EveryToolAnswersHelpAndRefusesUnknownOptions) {
  for (const std::string tool : kTools) {
    const TRun help = Run(tool, {"--help"});
    EXPECT_EQ(help.Status, 0) << tool;
    EXPECT_TRUE(help.Out.starts_with("usage: " + tool)) << tool << ": " << help.Out;
    EXPECT_EQ(help.Err, "") << tool;

    const TRun bogus = Run(tool, {"--bogus"});
    EXPECT_EQ(bogus.Status, 2) << tool;
    EXPECT_TRUE(bogus.Err.starts_with(tool + ": unknown option --bogus\nusage: " + tool))
        << tool << ": " << bogus.Err;
    EXPECT_EQ(bogus.Out, "") << tool;
  }
  // Nothing was written under the names of the options.
  EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(ToolsRun, ReadingToolsSayWhyAFileCannotBeRead) {
  ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
  fs::create_directories(Folder / "folder");
  const struct {
    std::string Name, Why;
  } inputs[] = {
      {"missing.html", "no such file"},
      {"folder", "is a folder"},
      {"pipe", "is not a regular file"},  // at once: a FIFO is never waited on
      {"/dev/zero", "is not a regular file"},
  };
  for (const std::string tool :
       {"html-tree", "html-style", "md2html", "page-resources", "mdview", "htmlview"}) {
    for (const auto& input : inputs) {
      const TRun run = Run(tool, {input.Name});
      EXPECT_EQ(run.Status, 1) << tool << " " << input.Name;
      EXPECT_EQ(run.Err, tool + ": cannot read " + input.Name + ": " + input.Why + "\n");
    }
  }
  std::ofstream(Folder / "page.html") << "<p>hi";
  const TRun tree = Run("html-tree", {"page.html"});
  EXPECT_EQ(tree.Status, 0);
  EXPECT_NE(tree.Out.find("<p>"), std::string::npos) << tree.Out;
}

// Width and height from a PNG file's header; 0 x 0 for no PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1A\n")) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(ToolsRun, Html2PngRendersPagesAndSaysWhyItCannot) {
  std::ofstream(Folder / "page.html")
      << "<body style='margin:0'><div style='height:50px; background:#f00'></div>";
  const TRun full = Run("html2png", {"--width", "100", "page.html", "full.png"});
  ASSERT_EQ(full.Status, 0) << full.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "full.png")), std::make_pair(100u, 50u));
  const TRun cut =
      Run("html2png", {"--width=30", "--height=20", "--scale=2", "page.html", "cut.png"});
  ASSERT_EQ(cut.Status, 0) << cut.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "cut.png")), std::make_pair(60u, 40u));
  EXPECT_EQ(cut.Err.find("html2png: the picture is cut"), std::string::npos) << cut.Err;
  // A page taller than a picture may be is cut, and the run says so.
  std::ofstream(Folder / "tall.html") << "<body style='margin:0'><div style='height:20000px'>";
  const TRun tall = Run("html2png", {"--width", "10", "tall.html", "tall.png"});
  ASSERT_EQ(tall.Status, 0) << tall.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "tall.png")), std::make_pair(10u, 16384u));
  EXPECT_NE(
      tall.Err.find("html2png: the picture is cut to 10 x 16384 device pixels of the 10 x "
                    "20000 asked for: pictures have at most 16384 pixels a side and 64 Mpx\n"),
      std::string::npos)
      << tall.Err;
  // A page whose content lies wholly above its top is shown as a window
  // shows it, at the viewport's height; one of hostile lengths is cut at
  // the image bound.
  std::ofstream(Folder / "above.html") << "<body style='margin:-1e9px'>text</body>";
  const TRun above = Run("html2png", {"--width", "100", "above.html", "above.png"});
  ASSERT_EQ(above.Status, 0) << above.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "above.png")), std::make_pair(100u, 600u));
  std::ofstream(Folder / "huge.html") << "<body style='margin:1e38px; padding:1e38px'>text</body>";
  const TRun huge = Run("html2png", {"--width", "100", "huge.html", "huge.png"});
  ASSERT_EQ(huge.Status, 0) << huge.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "huge.png")), std::make_pair(100u, 16384u));

  ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
  fs::create_directories(Folder / "folder");
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  } refusals[] = {
      {{"missing.html", "x.png"}, 1, "html2png: cannot read missing.html: no such file\n"},
      {{"pipe", "x.png"}, 1, "html2png: cannot read pipe: is not a regular file\n"},
      {{"folder", "x.png"}, 1, "html2png: cannot read folder: is a folder\n"},
      {{"page.html", "folder"}, 1, "html2png: cannot write folder: is a folder\n"},
      {{"--width", "0", "page.html", "x.png"}, 2, "html2png: the width"},
      {{"--scale", "9", "page.html", "x.png"}, 2, "html2png: the scale"},
      {{"page.html"}, 2, "html2png: too few arguments"},
  };
  for (const auto& refusal : refusals) {
    const TRun run = Run("html2png", refusal.Args);
    EXPECT_EQ(run.Status, refusal.Status) << refusal.Args[0];
    // Qt may say something of its own once the page was read.
    EXPECT_NE(run.Err.find(refusal.Err), std::string::npos) << run.Err;
  }
  EXPECT_FALSE(fs::exists(Folder / "x.png"));
}

// Bytes the view would not show are refused by every tool that reads text,
// before any parsing or font look-up, in one line, with nothing written.
TEST_F(ToolsRun, ToolsRefuseBinaryContentInOneLine) {
  std::ofstream(Folder / "program", std::ios::binary) << std::string(
      "\x7F"
      "ELF\x02\x01\x01\0\0\0<p>text</p>",
      17);
  const struct {
    std::string Tool, Verb;
    std::vector<std::string> Args;
  } tools[] = {
      {"html2png", "render", {"program", "out.png"}},
      {"svg2png", "render", {"program", "out.png"}},
      {"html-layout", "lay out", {"program"}},
      {"html-style", "style", {"program"}},
      {"html-tree", "parse", {"program"}},
      {"md2html", "convert", {"program"}},
      {"page-resources", "load", {"program"}},
      {"htmlview", "show", {"--grab", "out.png", "program"}},
      {"mdview", "show", {"--grab", "out.png", "program"}},
  };
  for (const auto& tool : tools) {
    const TRun run = Run(tool.Tool, tool.Args);
    EXPECT_EQ(run.Status, 1) << tool.Tool;
    EXPECT_EQ(run.Err,
              tool.Tool + ": cannot " + tool.Verb + " program: binary content, not text\n");
    EXPECT_EQ(run.Out, "");
  }
  EXPECT_FALSE(fs::exists(Folder / "out.png"));
}

// Every number option is checked against the range its tool's --help gives,
// and a bad one is refused in the same words.
TEST_F(ToolsRun, NumberOptionsAreRefusedInTheWordsOfTheirHelp) {
  std::ofstream(Folder / "page.html") << "<p>hi";
  std::ofstream(Folder / "drawing.svg") << "<svg viewBox='0 0 30 20'/>";
  const struct {
    std::string Tool, Option, Value, Range;
    std::vector<std::string> Operands;
  } cases[] = {
      {"md2html", "options", "200", "a whole number from 0 to 127", {"page.html"}},
      {"svg2png", "width", "100000", "a whole number from 1 to 16384", {"drawing.svg", "o.png"}},
      {"svg2png", "height", "wide", "a whole number from 1 to 16384", {"drawing.svg", "o.png"}},
      {"html2png", "width", "0", "a number above 0 and at most 16384", {"page.html", "o.png"}},
      {"html2png", "scale", "9", "a number above 0 and at most 8", {"page.html", "o.png"}},
      {"htmlview", "width", "16385", "a whole number from 1 to 16384", {"page.html"}},
      {"mdview", "height", "0", "a whole number from 1 to 16384", {"page.html"}},
      {"html-layout", "font-size", "-1", "a number above 0 and at most 1000000", {"page.html"}},
      {"html-style", "width", "x", "a number above 0 and at most 1000000", {"page.html"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--" + c.Option, c.Value};
    args.insert(args.end(), c.Operands.begin(), c.Operands.end());
    const TRun run = Run(c.Tool, args);
    EXPECT_EQ(run.Status, 2) << c.Tool << " " << c.Option;
    std::string spoken = c.Option;
    std::replace(spoken.begin(), spoken.end(), '-', ' ');
    EXPECT_TRUE(run.Err.starts_with(c.Tool + ": the " + spoken + " must be " + c.Range + ", not " +
                                    c.Value + "\nusage: "))
        << run.Err;
    const TRun help = Run(c.Tool, {"--help"});
    EXPECT_NE(help.Out.find("  --" + c.Option + ": " + c.Range), std::string::npos) << help.Out;
  }
  const TRun demo = Run("canvas-demo", {"demo.png", "9"});
  EXPECT_EQ(demo.Status, 2);
  EXPECT_TRUE(demo.Err.starts_with(
      "canvas-demo: the scale must be a number above 0 and at most 8, not 9\n"))
      << demo.Err;
  EXPECT_FALSE(fs::exists(Folder / "o.png"));
}

TEST_F(ToolsRun, Html2PngDrawsInlineSvgAndSvgImages) {
  // deep.svg shows blue.svg by a relative reference, which resolves next to
  // deep.svg, not next to the page.
  fs::create_directories(Folder / "art");
  std::ofstream(Folder / "art/blue.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
         "<rect width='10' height='10' fill='#00f'/></svg>";
  std::ofstream(Folder / "art/deep.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
         "<image href='blue.svg' width='20' height='20'/></svg>";
  std::ofstream(Folder / "page.html")
      << "<body style='margin:0; color:#f0f'>"
         "<div style='height:20px'><svg width='60' height='20'>"
         "<rect width='20' height='20' fill='#0f0'/>"
         "<circle cx='30' cy='10' r='10' fill='currentColor'/>"
         "<image href='art/blue.svg' x='40' width='20' height='20'/></svg></div>"
         "<div style='width:20px; height:20px; background:url(art/deep.svg)'></div>"
         "<div style='height:20px'><img src='art/deep.svg'></div>";
  const TRun run = Run("html2png", {"--width", "60", "--height", "60", "page.html", "out.png"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const QImage picture(QString::fromStdString((Folder / "out.png").string()));
  ASSERT_EQ(picture.size(), QSize(60, 60));
  const struct {
    int X, Y;
    QRgb Colour;
  } probes[] = {
      {10, 10, qRgb(0, 255, 0)},    // the inline svg's rect
      {30, 10, qRgb(255, 0, 255)},  // its circle in the element's colour
      {50, 10, qRgb(0, 0, 255)},    // an image in it, relative to the page
      {10, 30, qRgb(0, 0, 255)},    // the SVG image inside the SVG background
      {30, 30, qRgb(255, 255, 255)}, {10, 50, qRgb(0, 0, 255)},  // the same file as an img
      {30, 50, qRgb(255, 255, 255)},
  };
  for (const auto& probe : probes)
    EXPECT_EQ(picture.pixel(probe.X, probe.Y), probe.Colour) << probe.X << "," << probe.Y;
}

TEST_F(ToolsRun, PageResourcesReachLocalFilesAnywhereButSystemOnes) {
  fs::create_directories(Folder / "page/css");
  std::ofstream(Folder / "page/css/site.css") << "p {}";
  std::ofstream(Folder / "outside.css") << "q {}";
  fs::create_symlink("/proc/self/environ", Folder / "page/environ.css");
  std::ofstream(Folder / "page/index.html")
      << "<link rel=stylesheet href='css/site.css'><link rel=stylesheet href='../outside.css'>"
         "<link rel=stylesheet href='environ.css'><link rel=stylesheet href='/proc/self/status'>";
  const std::string page = (Folder / "page").string();
  const std::string system = ": refused: a file of the system\n";
  const TRun anywhere = Run("page-resources", {"page/index.html"});
  EXPECT_EQ(anywhere.Status, 1) << anywhere.Err;
  EXPECT_EQ(anywhere.Out, "style sheet /proc/self/status" + system + "style sheet " + page +
                              "/../outside.css: read\nstyle sheet " + page +
                              "/css/site.css: read\nstyle sheet " + page + "/environ.css" + system);
  const TRun narrowed = Run("page-resources", {"--page-folder-only", "page/index.html"});
  EXPECT_EQ(narrowed.Status, 1) << narrowed.Err;
  EXPECT_EQ(narrowed.Out, "style sheet /proc/self/status" + system + "style sheet " + page +
                              "/../outside.css: outside the page's folder\nstyle sheet " + page +
                              "/css/site.css: read\nstyle sheet " + page + "/environ.css" + system);
}

// Each resource a page names that cannot be had is said in one line, once,
// by the tools that show pages; page-resources lists it with the others.
TEST_F(ToolsRun, ResourcesThatCannotBeReadAreSaidOnceEach) {
  fs::create_directories(Folder / "site/pages");
  fs::create_directories(Folder / "site/img");
  std::ofstream(Folder / "site/img/blue.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'/>";
  std::ofstream(Folder / "site/img/text.png") << "no picture";
  std::ofstream(Folder / "site/pages/index.html")
      << "<link rel=stylesheet href='../css/missing.css'>"
         "<style>@font-face { font-family: Gone; src: url(gone.ttf) } p { font-family: Gone }"
         "</style><p>text</p><img src='../img/missing.png'><img src='../img/missing.png'>"
         "<img src='../img/text.png'><img src='../img/blue.svg'>";
  const std::string pages = (Folder / "site/pages").string();
  const std::string failures[] = {
      "style sheet " + pages + "/../css/missing.css: no such file\n",
      "image " + pages + "/../img/missing.png: no such file\n",
      "image " + pages + "/../img/text.png: not an image that can be decoded\n",
      "font " + pages + "/gone.ttf: no such file\n",
  };
  const TRun png = Run("html2png", {"--width", "40", "site/pages/index.html", "out.png"});
  const TRun view = Run("htmlview", {"--grab", "view.png", "site/pages/index.html"});
  for (const auto& [tool, run] : {std::pair{"html2png", png}, std::pair{"htmlview", view}}) {
    EXPECT_EQ(run.Status, 0) << tool << ": " << run.Err;
    for (const std::string& failure : failures) {
      const std::string line = std::string(tool) + ": cannot read " + failure;
      const size_t at = run.Err.find(line);
      EXPECT_NE(at, std::string::npos) << line << "\n" << run.Err;
      EXPECT_EQ(run.Err.find(line, at + 1), std::string::npos) << line;  // said once
    }
    EXPECT_EQ(run.Err.find("blue.svg"), std::string::npos) << run.Err;
  }
  const TRun listed = Run("page-resources", {"site/pages/index.html"});
  EXPECT_EQ(listed.Status, 1);
  EXPECT_EQ(listed.Out, failures[3] + "image " + pages + "/../img/blue.svg: 20x10\n" + failures[1] +
                            failures[2] + failures[0]);
}

// A PNG whose chunk is longer than the format allows and a JPEG without
// an image: each tool says once, in its own words, which image it could not
// read, and nothing else reaches standard error from the decoders; the
// picture is drawn without them.
TEST_F(ToolsRun, ImagesThatCannotBeDecodedAreSaidOnceInTheToolsWords) {
  const std::string png(
      "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0"
      "\xa9\xf1\x9e\x7e\xff\xff\xff\xffIDAT",
      41);
  std::ofstream(Folder / "bad.png", std::ios::binary) << png;
  std::ofstream(Folder / "bad.jpg", std::ios::binary)
      << std::string("\xff\xd8\xff\xdb\0\x43\0", 7) << std::string(20, '\x10');
  std::ofstream(Folder / "page.html") << "<p>x<img src=bad.png><img src=bad.jpg><img src=bad.png>";
  std::ofstream(Folder / "drawing.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
         "<rect width='20' height='20' fill='green'/><image href='bad.png' width='10' height='10'/>"
         "<image href='bad.jpg' width='10' height='10'/><image href='bad.png' width='5' "
         "height='5'/></svg>";
  const std::string folder = Folder.string();
  const auto lines = [&](const std::string& tool) {
    return tool + ": cannot read image " + folder + "/bad.png: not an image that can be decoded\n" +
           tool + ": cannot read image " + folder + "/bad.jpg: not an image that can be decoded\n";
  };
  const TRun page = Run("html2png", {"--width", "40", "page.html", "page.png"});
  EXPECT_EQ(page.Status, 0);
  EXPECT_EQ(page.Err, lines("html2png"));
  const TRun view = Run("htmlview", {"--grab", "view.png", "page.html"});
  EXPECT_EQ(view.Status, 0);
  EXPECT_EQ(view.Err, lines("htmlview"));
  const TRun drawing = Run("svg2png", {"drawing.svg", "drawing.png"});
  EXPECT_EQ(drawing.Status, 0);
  EXPECT_EQ(drawing.Err, lines("svg2png"));
  const QImage picture(QString::fromStdString((Folder / "drawing.png").string()));
  ASSERT_EQ(picture.size(), QSize(20, 20));
  EXPECT_EQ(picture.pixel(2, 2), qRgb(0, 128, 0));
}

// Letters of scripts that no installed font shapes are drawn as boxes, as
// browsers draw them, without a word from the toolkit about every font.
TEST_F(ToolsRun, PagesInScriptsNoFontShapesRenderQuietly) {
  const std::string letters = "\xe0\xb4\x85 \xe0\xb2\x85";  // Malayalam and Kannada
  std::ofstream(Folder / "scripts.html") << "<p>" << letters << "</p><pre>" << letters << "</pre>";
  std::ofstream(Folder / "scripts.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><text y='15'>" << letters
      << "</text></svg>";
  const struct {
    std::string Tool;
    std::vector<std::string> Args;
  } runs[] = {
      {"html2png", {"--width", "100", "scripts.html", "out.png"}},
      {"htmlview", {"--grab", "out.png", "scripts.html"}},
      {"svg2png", {"scripts.svg", "out.png"}},
      {"page-resources", {"scripts.html"}},
  };
  for (const auto& run : runs) {
    const TRun done = Run(run.Tool, run.Args);
    EXPECT_EQ(done.Status, 0) << run.Tool;
    EXPECT_EQ(done.Err, "") << run.Tool;
  }
}

// Element names are read in any case, by the test that decides whether
// fonts are set up as by the drawing itself.
TEST_F(ToolsRun, Svg2PngDrawsTextWhateverTheCaseOfItsElementNames) {
  const auto drawing = [](const std::string& content) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='30'>" + content + "</svg>";
  };
  const std::string words = " x='2' y='24' font-size='24'>XX</";
  std::ofstream(Folder / "lower.svg") << drawing("<text" + words + "text>");
  std::ofstream(Folder / "upper.svg") << drawing("<TEXT" + words + "TEXT>");
  std::ofstream(Folder / "mixed.svg") << drawing("<g><Text" + words + "Text></g>");
  std::ofstream(Folder / "image.svg")
      << drawing("<Image href='lower.svg' width='60' height='30'/>");
  const auto draw = [&](const std::string& name) {
    const TRun run = Run("svg2png", {name + ".svg", name + ".png"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    return QImage(QString::fromStdString((Folder / (name + ".png")).string()));
  };
  const QImage lower = draw("lower");
  int inked = 0;
  for (int y = 0; y < lower.height(); ++y)
    for (int x = 0; x < lower.width(); ++x) inked += qAlpha(lower.pixel(x, y)) > 0;
  EXPECT_GT(inked, 100);
  for (const char* name : {"upper", "mixed", "image"}) EXPECT_TRUE(draw(name) == lower) << name;
}

// A generated site: pages in one folder, their shared sheet and pictures in
// folders beside it, and no <style> element in the page.
TEST_F(ToolsRun, PagesDrawWithTheSheetsTheyLinkFromFoldersBesideThem) {
  fs::create_directories(Folder / "site/pages");
  fs::create_directories(Folder / "site/css");
  fs::create_directories(Folder / "site/img");
  std::ofstream(Folder / "site/img/blue.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
         "<rect width='20' height='20' fill='#00f'/></svg>";
  std::ofstream(Folder / "site/css/site.css")
      << "body { margin: 0 } div { height: 20px; background: #0f0 }"
         ".art { background: url(../img/blue.svg) }";
  std::ofstream(Folder / "site/pages/index.html")
      << "<!DOCTYPE html><link rel=stylesheet href='../css/site.css'>"
         "<div></div><div class=art></div><img src='../img/blue.svg'>";
  const TRun png =
      Run("html2png", {"--width", "40", "--height", "60", "site/pages/index.html", "out.png"});
  ASSERT_EQ(png.Status, 0) << png.Err;
  const TRun view = Run("htmlview", {"--grab", "view.png", "site/pages/index.html"});
  ASSERT_EQ(view.Status, 0) << view.Err;
  for (const char* name : {"out.png", "view.png"}) {
    const QImage picture(QString::fromStdString((Folder / name).string()));
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_EQ(picture.pixel(10, 10), qRgb(0, 255, 0)) << name;  // the linked sheet's rule
    EXPECT_EQ(picture.pixel(10, 30), qRgb(0, 0, 255)) << name;  // its background, ../img
    EXPECT_EQ(picture.pixel(10, 50), qRgb(0, 0, 255)) << name;  // the page's image, ../img
  }
}

TEST_F(ToolsRun, CanvasDemoWritesOnlyRegularFilesAndWholly) {
  const TRun made = Run("canvas-demo", {"demo.png"});
  ASSERT_EQ(made.Status, 0) << made.Err;
  EXPECT_TRUE(FileContents(Folder / "demo.png").starts_with("\x89PNG\r\n\x1A\n"));

  ASSERT_EQ(mkfifo((Folder / "pipe.png").c_str(), 0600), 0);
  fs::create_directories(Folder / "folder.png");
  const struct {
    std::string Name, Why;
  } outputs[] = {
      {"pipe.png", "is not a regular file"},  // at once, not blocked on a reader
      {"folder.png", "is a folder"},
      {"/dev/null", "is not a regular file"},
      {"gone/demo.png", "its folder does not exist"},
  };
  for (const auto& output : outputs) {
    const TRun run = Run("canvas-demo", {output.Name});
    EXPECT_EQ(run.Status, 1) << output.Name;
    EXPECT_EQ(run.Err, "canvas-demo: cannot write " + output.Name + ": " + output.Why + "\n");
  }
  // Only the first picture and the two refused names are there: no temporary file stayed.
  EXPECT_EQ(Scratch.EntryCount(), 3u);
}

TEST_F(ToolsRun, Svg2PngRendersAtTheDocumentsSizeOrSaysWhyInOneLine) {
  std::ofstream(Folder / "drawing.svg") << "<svg viewBox='0 0 30 20'><rect width='5' "
                                           "height='5'/></svg>";
  std::ofstream(Folder / "page.svg") << "<html><p>no drawing</p></html>";
  const struct {
    std::vector<std::string> Args;
    std::pair<uint32_t, uint32_t> Size;
  } sized[] = {
      {{"drawing.svg", "own.png"}, {30, 20}},
      {{"--width", "60", "drawing.svg", "wide.png"}, {60, 40}},
      {{"--height=10", "drawing.svg", "low.png"}, {15, 10}},
      {{"--width", "7", "--height", "9", "drawing.svg", "both.png"}, {7, 9}},
  };
  for (const auto& c : sized) {
    const TRun run = Run("svg2png", c.Args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(PngSize(FileContents(Folder / c.Args.back())), c.Size) << c.Args.back();
  }
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } refused[] = {
      {{"page.svg", "out.png"}, "svg2png: cannot render page.svg: not an SVG document\n"},
      {{"missing.svg", "out.png"}, "svg2png: cannot read missing.svg: no such file\n"},
      {{"drawing.svg", "gone/out.png"},
       "svg2png: cannot write gone/out.png: its folder does not exist\n"},
      {{"--width", "16384", "drawing.svg", "out.png"},
       "svg2png: cannot render drawing.svg: the picture would be 16384 x 10923 pixels: "
       "pictures have at most 16384 pixels a side and 64 Mpx\n"},
  };
  for (const auto& c : refused) {
    const TRun run = Run("svg2png", c.Args);
    EXPECT_EQ(run.Status, 1) << c.Args[0];
    EXPECT_TRUE(run.Err.ends_with(c.Err)) << run.Err;
  }
  EXPECT_FALSE(fs::exists(Folder / "out.png"));
}

// A file that cannot take the picture (a full disk, a device, a folder that
// is not there) ends the tool with one line that says so, status 1, and the
// file that was there before whole; the sanitizers see nothing left behind.
TEST_F(ToolsRun, PictureToolsSayWhyThePictureCannotBeWritten) {
  std::ofstream(Folder / "drawing.svg") << "<svg viewBox='0 0 300 200'><circle r='90' "
                                           "fill='teal' fill-opacity='.5'/></svg>";
  std::ofstream(Folder / "page.html")
      << "<body style='background:linear-gradient(teal,tan)'><p>A page of its own words.</p>";
  const struct {
    const char* Tool;
    const char* Input;
    const char* Output;
    rlim_t FileBytes;
    const char* Why;
  } cases[] = {
      {"html2png", "page.html", "out.png", 1000, "file too large"},
      {"svg2png", "drawing.svg", "out.png", 1000, "file too large"},
      {"html2png", "page.html", "/dev/full", RLIM_INFINITY, "is not a regular file"},
      {"svg2png", "drawing.svg", "/dev/full", RLIM_INFINITY, "is not a regular file"},
      {"html2png", "page.html", "gone/out.png", RLIM_INFINITY, "its folder does not exist"},
  };
  const std::string old = "the picture of an earlier run";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Tool) + " " + c.Output);
    std::ofstream(Folder / "out.png") << old;
    const TRun run =
        c.Tool == std::string("html2png")
            ? Run(c.Tool, {"--width", "800", "--height", "2000", c.Input, c.Output}, c.FileBytes)
            : Run(c.Tool, {"--width", "2000", c.Input, c.Output}, c.FileBytes);
    EXPECT_EQ(run.Status, 1);
    const std::string line =
        std::string(c.Tool) + ": cannot write " + c.Output + ": " + c.Why + "\n";
    // Qt may say something of its own once the page was read.
    EXPECT_TRUE(run.Err.ends_with(line)) << run.Err;
    EXPECT_EQ(run.Err.find(c.Tool), run.Err.size() - line.size()) << run.Err;
    EXPECT_EQ(FileContents(Folder / "out.png"), old);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 3);
}

// A picture with no pixel that is not opaque is written as RGB, any other as
// RGBA: an HTML page on its white page always, a drawing by what it covers.
// A drawing of a linked photograph starts no application (no fonts are
// needed): under a platform that does not exist, which an application could
// not start on, it is still drawn. A linked .svg file may hold text and
// starts one.
TEST_F(ToolsRun, Svg2PngDrawsALinkedPictureWithoutAnApplication) {
  std::ofstream(Folder / "square.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='8' "
         "height='8'><rect width='8' height='8' fill='red'/></svg>";
  ASSERT_EQ(Run("svg2png", {"square.svg", "photo.png"}).Status, 0);
  const std::string linking =
      "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
      "<image width='8' height='8' href='";
  std::ofstream(Folder / "photo.svg") << linking << "photo.png'/></svg>";
  std::ofstream(Folder / "drawing.svg") << linking << "square.svg'/></svg>";
  const char* was = std::getenv("QT_QPA_PLATFORM");
  const std::string saved = was ? was : "";
  setenv("QT_QPA_PLATFORM", "none-such", 1);
  const TRun photo = Run("svg2png", {"photo.svg", "out.png"});
  const TRun drawing = Run("svg2png", {"drawing.svg", "out2.png"});
  if (was)
    setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
  else
    unsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(photo.Status, 0) << photo.Err;
  EXPECT_EQ(FileContents(Folder / "out.png"), FileContents(Folder / "photo.png"));
  EXPECT_NE(drawing.Status, 0);
}

TEST_F(ToolsRun, OpaquePicturesAreWrittenWithoutAlpha) {
  std::ofstream(Folder / "page.html") << "<p style='opacity:.5'>Words over the page.";
  std::ofstream(Folder / "covered.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
         "<rect width='40' height='30' fill='navy'/><circle r='9' fill='teal' "
         "fill-opacity='.5'/></svg>";
  std::ofstream(Folder / "corner.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
         "<rect width='40' height='29.5' fill='navy'/></svg>";
  const struct {
    const char* Tool;
    const char* Input;
    bool Alpha;
  } cases[] = {
      {"html2png", "page.html", false},
      {"svg2png", "covered.svg", false},
      {"svg2png", "corner.svg", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    const TRun run = Run(c.Tool, {c.Input, "out.png"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string png = FileContents(Folder / "out.png");
    ASSERT_GT(png.size(), 25u);
    // Alpha comes as a channel (grey and alpha 4, RGBA 6) or, for a
    // palette, as the alpha of its entries (tRNS).
    const bool alpha = png[25] == 4 || png[25] == 6 || png.find("tRNS") != std::string::npos;
    EXPECT_EQ(alpha, c.Alpha) << "colour type " << int(png[25]);
  }
}

TEST_F(ToolsRun, ViewWindowsPaintTheirFileOrSayWhyNot) {
  std::ofstream(Folder / "page.md") << "# Title\n\nText.\n";
  std::ofstream(Folder / "page.html") << "<p>hi";
  std::ofstream(Folder / "binary.html") << std::string("<p>\x01</p>");
  for (const auto& [tool, file] :
       {std::pair{"mdview", "page.md"}, std::pair{"htmlview", "page.html"}}) {
    const TRun run = Run(tool, {"--grab", "view.png", file});
    EXPECT_EQ(run.Status, 0) << tool << ": " << run.Err;
    EXPECT_EQ(PngSize(FileContents(Folder / "view.png")),
              (std::pair<uint32_t, uint32_t>{800, 600}));
    fs::remove(Folder / "view.png");
    const TRun sized = Run(tool, {"--width", "320", "--height=200", "--grab", "view.png", file});
    EXPECT_EQ(sized.Status, 0) << tool << ": " << sized.Err;
    EXPECT_EQ(PngSize(FileContents(Folder / "view.png")),
              (std::pair<uint32_t, uint32_t>{320, 200}));
    fs::remove(Folder / "view.png");
    // An unwritable picture is refused with the reason.
    const TRun unwritable = Run(tool, {"--grab", "gone/view.png", file});
    EXPECT_EQ(unwritable.Status, 1) << tool;
    EXPECT_TRUE(unwritable.Err.ends_with(
        std::string(tool) + ": cannot write gone/view.png: its folder does not exist\n"))
        << unwritable.Err;
  }
  const TRun binary = Run("htmlview", {"--grab", "view.png", "binary.html"});
  EXPECT_EQ(binary.Status, 1);
  EXPECT_EQ(binary.Err, "htmlview: cannot show binary.html: binary content, not text\n");
  EXPECT_FALSE(fs::exists(Folder / "view.png"));
}

// Output that cannot be written (a full disk) is said in one line, status 1,
// whatever else the tool had to say.
TEST_F(ToolsRun, TextToolsSayWhenStandardOutputCannotBeWritten) {
  std::ofstream(Folder / "page.md") << "# Title\n\nText.\n";
  // page-resources has a line to write only for what the page names.
  std::ofstream(Folder / "page.html")
      << "<!DOCTYPE html><link rel=stylesheet href=sheet.css><p>A page of its own words.";
  std::ofstream(Folder / "sheet.css") << "p { color: teal }";
  const struct {
    const char* Tool;
    const char* Input;
  } cases[] = {{"md2html", "page.md"},
               {"html-tree", "page.html"},
               {"html-layout", "page.html"},
               {"html-style", "page.html"},
               {"page-resources", "page.html"}};
  for (const auto& c : cases) {
    const TRun run = Run(c.Tool, {c.Input}, RLIM_INFINITY, "/dev/full");
    EXPECT_EQ(run.Status, 1) << c.Tool;
    const std::string line =
        std::string(c.Tool) + ": cannot write standard output: no space left on device\n";
    EXPECT_TRUE(run.Err.ends_with(line)) << run.Err;
    EXPECT_EQ(run.Err.find(c.Tool), run.Err.size() - line.size()) << run.Err;
  }
}

// Files saved with a UTF-8 byte-order mark read as they do without it: the
// page leaves quirks mode and draws the same picture, the Markdown's first
// heading stays one.
TEST_F(ToolsRun, FilesWithAByteOrderMarkReadAsWithout) {
  const fs::path fixtures = fs::path(TINTWELL_SOURCE_DIR) / "tests/byte-order-mark";
  const std::string page = FileContents(fixtures / "page.html");
  ASSERT_TRUE(page.starts_with("\xEF\xBB\xBF"));
  std::ofstream(Folder / "marked.html", std::ios::binary) << page;
  std::ofstream(Folder / "plain.html", std::ios::binary) << page.substr(3);

  const TRun tree = Run("html-tree", {"marked.html"});
  EXPECT_EQ(tree.Status, 0) << tree.Err;
  EXPECT_TRUE(tree.Out.starts_with("#document (no-quirks)\n")) << tree.Out;
  EXPECT_EQ(tree.Out, Run("html-tree", {"plain.html"}).Out);

  ASSERT_EQ(
      Run("html2png", {"--width", "200", "--height", "60", "marked.html", "marked.png"}).Status, 0);
  ASSERT_EQ(Run("html2png", {"--width", "200", "--height", "60", "plain.html", "plain.png"}).Status,
            0);
  const QImage marked(QString::fromStdString((Folder / "marked.png").string()));
  ASSERT_FALSE(marked.isNull());
  EXPECT_EQ(marked, QImage(QString::fromStdString((Folder / "plain.png").string())));

  const TRun markdown = Run("md2html", {(fixtures / "title.md").string()});
  EXPECT_EQ(markdown.Status, 0) << markdown.Err;
  EXPECT_EQ(markdown.Out, "<h1 id=\"title\">Title</h1>\r\n<p>Text.</p>\r\n");
}

// A file cut off inside an element is refused in one line that names the
// element, rather than drawn as what came before the cut.
TEST_F(ToolsRun, Svg2PngRefusesAFileCutOffInsideAnElement) {
  const std::string icon =
      "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
      "height=\"16\">\n  <g fill=\"teal\">\n    <rect width=\"8\" height=\"8\"/>\n  </g>\n</svg>\n";
  const struct {
    std::string Cut;
    const char* Element;
  } cuts[] = {
      {icon.substr(0, icon.find("height=\"8\"")), "rect"},
      {icon.substr(0, icon.find("  </g>")), "g"},
      {icon.substr(0, icon.find("</g>") + 3), "g"},
      {icon.substr(0, icon.find("</svg>")), "svg"},
      {icon.substr(0, icon.find("height=\"16\"")), "svg"},
  };
  for (const auto& c : cuts) {
    std::ofstream(Folder / "cut.svg", std::ios::binary) << c.Cut;
    const TRun run = Run("svg2png", {"cut.svg", "out.png"});
    EXPECT_EQ(run.Status, 1) << c.Cut;
    EXPECT_EQ(run.Err, "svg2png: cannot render cut.svg: the file ends inside the <" +
                           std::string(c.Element) + "> element\n")
        << c.Cut;
    EXPECT_FALSE(fs::exists(Folder / "out.png"));
  }
  std::ofstream(Folder / "whole.svg", std::ios::binary) << icon;
  const TRun whole = Run("svg2png", {"whole.svg", "out.png"});
  EXPECT_EQ(whole.Status, 0) << whole.Err;
  EXPECT_EQ(PngSize(FileContents(Folder / "out.png")), (std::pair<uint32_t, uint32_t>{16, 16}));
}

}  // namespace
}  // namespace tintwell::tools
