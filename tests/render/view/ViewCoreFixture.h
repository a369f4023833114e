// A view core on the recording canvas with a host the test drives: client
// size, scale factor and clock are plain fields, and repaints and copies are
// counted.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "render/view/HtmlViewCore.h"
#include "tests/render/support/RecordingCanvas.h"

namespace lumora::testing {

// A page of exactly the height, with no margins, and a target element
// whose content box starts at targetTop.
inline std::string TallPage(int height, int targetTop = 300) {
  return "<html><body style='margin:0'><div style='height:" + std::to_string(targetTop) +
         "px'>first</div><div id='target' style='height:" + std::to_string(height - targetTop) +
         "px'>second</div></body></html>";
}

class ViewCoreTest : public ::testing::Test {
 protected:
  TRecordingCanvas Canvas;
  TLumoraHtmlViewCore Core{&Canvas};
  float ClientWidth = 400, ClientHeight = 500, ScaleFactor = 1;
  uint64_t Now = 1000;
  int Repaints = 0, ScrollChanges = 0, Parses = 0;
  std::string Copied;
  std::vector<std::string> AnchorClicks;

  ViewCoreTest() {
    Core.HostInvalidate = [this] { ++Repaints; };
    Core.HostGetClientWidth = [this] { return ClientWidth; };
    Core.HostGetClientHeight = [this] { return ClientHeight; };
    Core.HostGetScaleFactor = [this] { return ScaleFactor; };
    Core.HostGetTickCount = [this] { return Now; };
    Core.HostCopyToClipboard = [this](const std::string& text) { Copied = text; };
    Core.OnScrollChanged = [this](void*) { ++ScrollChanges; };
    Core.OnBeforeParse = [this](void*) { ++Parses; };
    Core.OnAnchorClick = [this](void*, const std::string& url) { AnchorClicks.push_back(url); };
    Core.GetScrollbarSettings().Mode = TLumoraScrollbarMode::sbmAlwaysVisible;
  }

  // Paints the whole client area; layout happens here.
  void Paint() {
    TLumoraPosition clip;
    clip.Create(0, 0, ClientWidth, ClientHeight);
    Core.Paint(0, clip);
  }

  void Load(const std::string& html) {
    Core.SetHtml(html, "");
    Paint();
  }

  void ScrollTo(float y) { Core.SetScrollY(Core.ClampScroll(y)); }

  std::vector<std::string> CallsNamed(std::string_view name) const {
    std::vector<std::string> calls;
    for (const std::string& call : Canvas.Log.Calls)
      if (call.rfind(name, 0) == 0) calls.push_back(call);
    return calls;
  }
};

}  // namespace lumora::testing
