// A renderer that checks how the SVG walk pairs its hook calls, shared by the
// SVG harness and the hostile-input tests: every SaveState is matched by a
// RestoreState, layers and masks open inside a state (the root's layer aside)
// and close inside it in reverse order,
// and a path is ended by one PaintPath or ClipToPath before anything else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/svg/SvgRendererBase.h"

namespace fuzzcheck {

class TPairCheckingSvgRenderer : public lumora::TLumoraSvgRendererBase {
 public:
  ~TPairCheckingSvgRenderer() override { Clear(); }

  // The first fault seen since the last Reset, or null; also checks that
  // nothing is left open.
  const char* Fault() const {
    if (FirstFault != nullptr) return FirstFault;
    if (!Open.empty()) return "a state, layer or mask left open";
    if (PathOpen) return "a path left without paint or clip";
    return nullptr;
  }
  void Reset() {
    Open.clear();
    PathOpen = false;
    FirstFault = nullptr;
    Calls = 0;
  }

  void MoveTo(float, float) override { PathStep(); }
  void LineTo(float, float) override { PathStep(); }
  void CubicTo(float, float, float, float, float, float) override { PathStep(); }
  void ClosePath() override { PathStep(); }
  void SaveState() override { Push('S'); }
  void RestoreState() override { Pop('S', "RestoreState without its SaveState"); }
  void ConcatTransform(const lumora::TLumoraSvgMatrix&) override { Other(); }
  void PaintPath(const lumora::TLumoraSvgState&) override { EndPath(); }
  void BeginLayer(float) override { Push('L'); }
  void EndLayer() override { Pop('L', "EndLayer out of order"); }
  void ClipToPath(bool = false) override { EndPath(); }
  void BeginMask(const std::string&, float, float, float, float) override { Push('M'); }
  void EndMask() override { Pop('M', "EndMask out of order"); }
  float MeasureText(const std::string& text, const lumora::TLumoraSvgState&) override {
    Other();
    return static_cast<float>(text.size());
  }
  void DrawTextRun(const std::string&, float, float, const lumora::TLumoraSvgState&) override {
    Other();
  }
  void DrawImage(const std::string&, float, float, float, float) override { Other(); }

  int64_t Calls = 0;

 private:
  void Note(const char* fault) {
    if (FirstFault == nullptr) FirstFault = fault;
  }
  void Other() {
    ++Calls;
    if (PathOpen) Note("a hook call inside an unfinished path");
  }
  void PathStep() {
    ++Calls;
    PathOpen = true;
  }
  void EndPath() {
    ++Calls;
    PathOpen = false;
  }
  void Push(char kind) {
    // The root's opacity layer encloses the whole drawing, opened before any
    // other call; every other layer or mask opens inside a SaveState.
    const bool rootLayer = kind == 'L' && Calls == 0;
    Other();
    if (kind != 'S' && Open.empty() && !rootLayer) Note("a layer or mask outside any SaveState");
    Open.push_back(kind);
  }
  void Pop(char kind, const char* fault) {
    Other();
    if (Open.empty() || Open.back() != kind) {
      Note(fault);
      return;
    }
    Open.pop_back();
  }

  std::vector<char> Open;
  bool PathOpen = false;
  const char* FirstFault = nullptr;
};

}  // namespace fuzzcheck
