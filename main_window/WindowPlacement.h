#pragma once

// Where the editor, the new-list window and the modules window go when they
// are shown beside the main window.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tintwell {

// The editor and the new-list window live in other units (the editor in
// another library); the main window finds them by their form names, so it
// needs nothing of them beyond being windows.
inline constexpr const char* kEditorFormName = "EditListForm";
inline constexpr const char* kNewListFormName = "NewListForm";

// The top-level window of that object name, or nullptr while there is none.
QWidget* TopLevelForm(const char* formName);

// Whether a rectangle of `size` at `topLeft` (a window's title or grip) lies
// at least partly on one of the screens' available areas. Any stored place
// is safe to ask about, however far off it lies.
bool ReachesAScreen(const QPoint& topLeft, const QSize& size);
// The same against given areas: the screens' available ones are ScreenAreas(),
// the primary screen's first.
QList<QRect> ScreenAreas();
bool ReachesAnArea(const QPoint& topLeft, const QSize& size, const QList<QRect>& areas);

// Where a window whose stored top-left corner is `stored` opens, its title or
// grip of size `grip` within reach on the screens' available `areas` (the
// primary screen's first): the stored place when it reaches one, else the
// default place `fallback`, counted from the primary screen's corner when
// nothing lies at the desktop's origin. With no screens known, `stored`.
QPoint ReachablePlace(const QPoint& stored, const QPoint& fallback, const QSize& grip,
                      const QList<QRect>& areas);

// The top-left corner for a window's frame of size `placed` beside the main
// window's frame `main`, on the main window's `screen` (its available area):
// tops aligned, 2 px to the right, or 6 px to the left when it would pass the
// screen's right edge. With `keepOnScreen` a window that would pass the bottom
// edge is lifted to the screen's bottom less its own height less 70. Where
// neither side has room it takes the roomier one; the window always ends
// wholly on the screen.
QPoint PlaceBesidePosition(const QRect& main, const QSize& placed, const QRect& screen,
                           bool keepOnScreen);

// `topLeft` moved as little as needed for a frame of size `frame` to lie
// fully inside `area`; a frame larger than the area keeps its top-left corner
// inside it, so the title bar stays within reach.
QPoint KeptOnArea(const QPoint& topLeft, const QSize& frame, const QRect& area);

// The frame the desktop puts around a window, or the closest guess before it
// is first shown: a titled owner's frame, else a generous one.
QMargins ExpectedFrameMargins(const QWidget& window, const QWidget* owner);

// The top-left corner of a window's frame of size `frame`: centred on the
// owner's frame `owner`, then moved as little as needed to lie fully inside
// `area`. A frame larger than the area keeps its top-left corner inside it,
// so the title bar stays within reach.
QPoint CentredOnOwner(const QRect& owner, const QSize& frame, const QRect& area);

// From now on, each time the dialog is shown it opens centred on its owner's
// window and fully on the screen that window is on.
void OpenOverOwner(QWidget& dialog);

}  // namespace tintwell
