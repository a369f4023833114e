// What a line box holds, left to right: plain items that take room on the
// line (a text run, a white-space run, an atomic inline box, a line break),
// markers where an inline element starts, continues from an earlier line or
// ends, and the places of positioned boxes that were inline-level. The
// element markers carry the element's horizontal margin, padding and border,
// so the line can give the element one rectangle per line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/foundation/Types.h"

namespace lumora {

class TLumoraElement;
class TLumoraRenderItem;

enum class TLumoraLineItemKind : uint8_t { Plain, Start, Continue, End, OutOfFlow };

// Margin + padding + border of one side of a box.
float LeftInset(const TLumoraRenderItem& item);
float RightInset(const TLumoraRenderItem& item);
float TopInset(const TLumoraRenderItem& item);
float BottomInset(const TLumoraRenderItem& item);

// A plain item: the box of the render item it stands for takes the room.
class TLumoraLineBoxItem {
 public:
  explicit TLumoraLineBoxItem(TLumoraRenderItem* renderItem) : RenderItem(renderItem) {}
  virtual ~TLumoraLineBoxItem() = default;
  TLumoraLineBoxItem(const TLumoraLineBoxItem&) = delete;
  TLumoraLineBoxItem& operator=(const TLumoraLineBoxItem&) = delete;

  TLumoraRenderItem* GetRenderItem() const { return RenderItem; }
  TLumoraElement* GetElement() const;
  bool IsPlain() const { return GetType() == TLumoraLineItemKind::Plain; }

  // The extent, relative to the element's own baseline, of what lies inside
  // an inline element aligned top or bottom; it always contains 0.
  float GetExtentTop() const { return ExtentTop; }
  float GetExtentBottom() const { return ExtentBottom; }
  void ResetExtent() { ExtentTop = ExtentBottom = 0; }
  void AddExtent(float top, float bottom);

  void SetMinWidth(float width) { MinWidth = width; }

  virtual TLumoraLineItemKind GetType() const { return TLumoraLineItemKind::Plain; }
  // The record that horizontal alignment moves.
  virtual TLumoraPosition& GetPos();
  // Puts the item's outer top-left corner at (x, y).
  virtual void PlaceAt(float x, float y);
  virtual float GetWidth() const;
  virtual float GetHeight() const;
  virtual float GetTop() const;
  virtual float GetBottom() const;
  virtual float GetLeft() const;
  virtual float GetRight() const;
  virtual void ShiftY(float dy);
  virtual float GetMinWidth() const { return MinWidth; }
  virtual float GetMaxContentWidth() const;

  // Horizontal move the last finish of the line gave the item; a repeated
  // finish takes it back first, so a line is aligned once however often it
  // is finished.
  float AlignShift = 0;
  // A plain item no line break may part from the plain item before it: text
  // runs that touch, with at most inline element edges between them, where
  // their characters allow no break.
  bool JoinsPrevious = false;
  // A <wbr> stands before the item: the line may break there even where
  // white-space keeps lines whole.
  bool BreaksBefore = false;

 protected:
  TLumoraRenderItem* const RenderItem;  // not owned

 private:
  float MinWidth = 0;
  float ExtentTop = 0;
  float ExtentBottom = 0;
};

// Where an inline element starts. Pos is the marker's own box: it spans the
// element's left margin, padding and border, and Pos.X is where the
// element's content begins.
class TLumoraLbiStart : public TLumoraLineBoxItem {
 public:
  explicit TLumoraLbiStart(TLumoraRenderItem* renderItem);

  TLumoraLineItemKind GetType() const override { return TLumoraLineItemKind::Start; }
  TLumoraPosition& GetPos() override { return Pos; }
  void PlaceAt(float x, float y) override;
  float GetWidth() const override { return Pos.Width; }
  float GetHeight() const override { return Pos.Height; }
  float GetTop() const override { return Pos.Y; }
  float GetBottom() const override { return Pos.Y + Pos.Height; }
  float GetLeft() const override;
  float GetRight() const override { return Pos.X; }
  void ShiftY(float dy) override { Pos.Y += dy; }
  float GetMinWidth() const override { return GetWidth(); }
  float GetMaxContentWidth() const override { return GetMinWidth(); }

 protected:
  TLumoraLbiStart(TLumoraRenderItem* renderItem, float width);

  TLumoraPosition Pos;
};

// Where an inline element ends: the box spans its right margin, padding and
// border.
class TLumoraLbiEnd : public TLumoraLbiStart {
 public:
  explicit TLumoraLbiEnd(TLumoraRenderItem* renderItem);

  TLumoraLineItemKind GetType() const override { return TLumoraLineItemKind::End; }
  void PlaceAt(float x, float y) override { Pos.X = x, Pos.Y = y; }
  float GetLeft() const override { return Pos.X; }
  float GetRight() const override { return Pos.X + Pos.Width; }
};

// An inline element that began on an earlier line goes on here; it takes no
// room.
class TLumoraLbiContinue : public TLumoraLbiStart {
 public:
  explicit TLumoraLbiContinue(TLumoraRenderItem* renderItem);

  TLumoraLineItemKind GetType() const override { return TLumoraLineItemKind::Continue; }
  void PlaceAt(float x, float y) override { Pos.X = x, Pos.Y = y; }
  float GetWidth() const override { return 0; }
  float GetLeft() const override { return Pos.X; }
  float GetRight() const override { return Pos.X; }
};

// Where an absolutely or fixed positioned box that was inline-level stands
// among the content: it takes no room, and the line's alignment moves it as
// it moves the content beside it, so the box's static position is read here
// once the line is finished.
class TLumoraLbiOutOfFlow : public TLumoraLineBoxItem {
 public:
  explicit TLumoraLbiOutOfFlow(TLumoraRenderItem* box) : TLumoraLineBoxItem(box) {}

  TLumoraLineItemKind GetType() const override { return TLumoraLineItemKind::OutOfFlow; }
  TLumoraPosition& GetPos() override { return Pos; }
  void PlaceAt(float x, float y) override { Pos.X = x, Pos.Y = y; }
  float GetWidth() const override { return 0; }
  float GetHeight() const override { return 0; }
  float GetTop() const override { return Pos.Y; }
  float GetBottom() const override { return Pos.Y; }
  float GetLeft() const override { return Pos.X; }
  float GetRight() const override { return Pos.X; }
  void ShiftY(float dy) override { Pos.Y += dy; }
  float GetMinWidth() const override { return 0; }
  float GetMaxContentWidth() const override { return 0; }

 private:
  TLumoraPosition Pos;
};

using TLumoraLineItemList = std::vector<std::unique_ptr<TLumoraLineBoxItem>>;

}  // namespace lumora
