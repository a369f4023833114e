// The img element: a replaced box that maps its presentational attributes to
// CSS, has the container load its source, plays an animated source through
// a cursor the host owns, and paints the image or, when there is none, its
// alternative text.
#pragma once

#include <memory>
#include <string>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraAnimationCursor;

class TLumoraElImage : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // Hands a running animation back to the container.
  ~TLumoraElImage() override;

  bool IsReplaced() const override { return true; }
  // Then loads the image and starts or keeps its animation.
  void ComputeStyles(bool recursive) override;
  // src and alt.
  void ReadAttributeState() override;
  // src and alt; width and height, hspace and vspace as CSS.
  void ParseOwnAttributes() override;
  // The image's own size, else the alternative text's, else 0 x 0; the
  // available width plays no part.
  TLumoraSize GetContentSize(float availableWidth) override;
  // The background and borders, then the image (the animation's current
  // frame while one plays) or the alternative text in the content box.
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;
  // An image box; the children get none.
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;
  std::string DumpGetName() const override { return "img src=\"" + Src + "\""; }

  // Keeps a running animation of the same source; null from the container
  // means a still image or one not loaded.
  void StartAnimation();
  void StopAnimation();

  const std::string& GetSrc() const { return Src; }
  const std::string& GetAlt() const { return Alt; }
  TLumoraAnimationCursor* GetAnimationCursor() const { return AnimationCursor; }

 private:
  void ReadSource();

  std::string Src;
  std::string Alt;
  TLumoraAnimationCursor* AnimationCursor = nullptr;  // the container's
  std::string AnimationSrc;                           // what the cursor plays
};

}  // namespace lumora
