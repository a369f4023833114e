// Every bound the engine holds hostile input to, in one place so the whole
// list can be read at once. Past a bound the input is cut or refused: never
// a crash, a hang or memory out of proportion to the input. Ordinary pages
// stay far inside all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace lumora {

// Fuzz builds (LUMORA_FUZZ_BOUNDS, set by TINTWELL_FUZZ) hold the bounds that
// decide how much work one small input may cause far lower: under the
// sanitizers a fan-out input that uses up a product bound takes seconds, and
// the harnesses then run an input a second. The paths past each bound are
// still reached, only sooner. Everything else takes the product's value.
#ifdef LUMORA_FUZZ_BOUNDS
inline constexpr bool kFuzzBounds = true;
#else
inline constexpr bool kFuzzBounds = false;
#endif
template <typename T>
constexpr T ProductOrFuzzBound(T product, T fuzz) {
  return kFuzzBounds ? fuzz : product;
}

// --- Files ---

// A local file is read up to this many bytes, so a device or a huge file
// cannot take the process's memory.
inline constexpr uint64_t kMaxLocalFileBytes = uint64_t{256} * 1024 * 1024;

// A style sheet read from a file or fetched is refused past this size,
// before it is read or parsed: its parsed rules hold a few times its size,
// and a page's sheets are far smaller.
inline constexpr uint64_t kMaxStyleSheetBytes = kMaxLocalFileBytes;

// --- HTML parsing ---

// Positions in the input are int32_t; the room left over keeps their
// arithmetic from overflowing.
inline constexpr size_t kMaxHtmlInputBytes = std::numeric_limits<int32_t>::max() - 16;
// Elements deeper than this are not nested further, which protects every
// stage that walks the tree.
inline constexpr int kMaxHtmlNesting = 512;
// A longer list of active formatting elements loses its oldest entries, so
// walks over it stay short.
inline constexpr size_t kMaxActiveFormatting = 512;
// A token handed between insertion modes more often than this is dropped: the
// nesting bound bends the rules enough that it might otherwise go round for ever.
inline constexpr int kMaxTokenReprocessing = kMaxHtmlNesting + 64;
// Re-opened formatting elements may take this many bytes of copies per parse,
// plus kMaxCloneBytesPerInputByte for each input byte; then they are dropped,
// so a few bytes cannot copy hundreds of elements again and again.
inline constexpr int64_t kMaxCloneBytes = int64_t{16} << 20;
inline constexpr int64_t kMaxCloneBytesPerInputByte = 16;

// --- XML ---

// Elements nested deeper than this are dropped with their content.
inline constexpr int32_t kMaxXmlDepth = 1000;

// --- SVG ---

// DOCTYPE entities may lengthen an SVG text by at most this many bytes, and
// only this many declarations are applied (real files declare a dozen
// namespaces), so a billion-laughs document stops early and the passes over
// the text stay few. References past the bound stay as written.
inline constexpr int64_t kMaxSvgEntityGrowthBytes =
    ProductOrFuzzBound(int64_t{4} << 20, int64_t{64} << 10);
inline constexpr size_t kMaxSvgEntityDeclarations = 64;
// use elements open one inside another beyond this draw nothing (a use met
// again inside its own content draws nothing at any depth).
inline constexpr int32_t kMaxSvgUseDepth = 10;
// One render visits at most a floor of elements plus an allowance per element
// of the document, so use elements that fan out (ten uses of ten uses ...)
// cannot multiply the work; past it the rest is not drawn.
inline constexpr int64_t kMaxSvgRenderVisits =
    ProductOrFuzzBound(int64_t{1} << 16, int64_t{1} << 10);
inline constexpr int64_t kMaxSvgRenderVisitsPerElement = ProductOrFuzzBound(int64_t{8}, int64_t{2});
// The walk recurses per element, use content included; deeper elements are
// not drawn, which keeps the stack small (the XML reader nests 1000 deep).
inline constexpr int32_t kMaxSvgWalkDepth = 1024;
// Gradient and pattern templates are followed this many steps at most, and
// never back to one already in the chain.
inline constexpr int32_t kMaxSvgTemplateChain = 10;
// The image search of a pattern goes this many elements deep, and the
// searches of one document, which follow use elements that can fan out,
// together visit at most this many elements.
inline constexpr int32_t kMaxSvgImageSearchDepth = 10;
inline constexpr int64_t kMaxSvgImageSearchSteps =
    ProductOrFuzzBound(int64_t{1} << 18, int64_t{1} << 12);
// A renderer keeps this many fonts of different descriptions for its texts;
// past them the oldest is let go, so a drawing of ever new sizes holds a few
// fonts, not one per text.
inline constexpr size_t kMaxSvgFonts = 64;
// Path data keeps at most this many commands, and number lists and path data
// at most this many numbers; the rest of the text is dropped, so a few bytes
// per item cannot grow into records many times their size.
inline constexpr size_t kMaxSvgPathCommands = size_t{1} << 20;
inline constexpr size_t kMaxSvgListValues = size_t{1} << 22;
// An element's style text takes no further rule texts past this many bytes,
// so a long class list naming one big rule cannot multiply the rule's text.
inline constexpr size_t kMaxSvgElementStyleBytes = size_t{64} * 1024;
// Pattern contents drawn one inside another (a pattern whose content fills
// with the pattern) stop at this depth; deeper fills use the pattern's image.
inline constexpr int32_t kMaxSvgPatternDepth = 3;
// A pattern tile rendered offscreen has at most this many device pixels a
// side (a larger tile is stretched); tile-by-tile drawing draws at most this
// many tiles, and repeating gradients lay out at most this many periods.
inline constexpr int32_t kMaxSvgPatternTileSide = 4096;
inline constexpr int64_t kMaxSvgPatternTiles = 100000;
inline constexpr int64_t kMaxSvgGradientPeriods = 256;
// Path data and point lists take one visit of the render budget per this
// many numbers, and each render gets one visit more per this many bytes of
// the document: every path drawn once always fits, while one large path used
// by many elements (through use, or as a clip path) cannot multiply its cost.
inline constexpr size_t kSvgPathNumbersPerVisit = 16;
// tspans nested deeper than this inside one text are not laid out, which
// keeps the layout's recursion short.
inline constexpr int32_t kMaxSvgTspanDepth = 64;
// SVG documents drawn as images inside one another nest this many deep, the
// drawing one included, and at most this many files are read to check one
// reference; a chain that comes back to a document on it, or that goes
// deeper or wider, is not drawn.
inline constexpr int32_t kMaxSvgImageNesting = 8;
inline constexpr int32_t kMaxSvgImageChainFiles = 32;
// An inline svg copies the fill and stroke values its style rules give into
// its text as attributes. One rule's megabyte value would be repeated for
// every element it matches, so the copies may add at most this many times
// the bytes of the rest of the text; past that the svg is not drawn.
inline constexpr size_t kMaxInlineSvgStyleCopyRatio = 32;

// --- Markdown ---

// Containers (quotes, lists, items) deeper than this are not opened; the
// bound also keeps the per-line recursion shallow.
inline constexpr int kMaxMarkdownContainerDepth = 100;
// Links nested deeper than this inside link texts stay plain text.
inline constexpr int kMaxMarkdownBracketDepth = 32;
// A table whose short rows would need more filled-in cells than this ends, so
// a few bytes per row cannot grow into an enormous tree.
inline constexpr int64_t kMaxMarkdownFilledTableCells = 65536;
// Constructs are looked for in this many bytes of one text, the rest is plain
// text, so inline entry numbers fit in 32 bits.
inline constexpr size_t kMaxMarkdownScannedBytes = size_t{1} << 31;
// Link destination scans over one text may read this many bytes plus twice
// the text, so failed link attempts cannot rescan the same bytes without end.
inline constexpr size_t kMaxMarkdownDestinationScanBytes = 65536;

// --- CSS ---

// Deeper functions and blocks are consumed without being built, so nesting
// cannot exhaust the stack of the recursive consumers.
inline constexpr int kMaxCssNesting = 256;
// A var() substitution longer than this many tokens (nested ones counted) or
// this many bytes of token text is invalid, so nested variables cannot
// multiply memory. A custom property whose value would pass either bound is
// invalid too. The bytes stop a few long strings repeated through var()
// within the token bound; 1 MiB is far above any real value (a large inline
// data: image included) while one element's substituted value stays small.
inline constexpr int32_t kMaxVarSubstitutionTokens = 65536;
inline constexpr int64_t kMaxVarSubstitutionBytes = int64_t{1} << 20;
// Past this many repeated references to shared media lists in one sheet,
// nested @media rules are dropped, keeping memory and evaluation in
// proportion to the sheet.
inline constexpr size_t kMaxRepeatedMediaLists = size_t{1} << 20;
// Media conditions longer than this are not kept as sharing keys, so a hostile
// one does not keep a copy of itself for the life of the sheet.
inline constexpr size_t kMaxMediaKeyBytes = 1024;
// repeat() never makes a grid template longer than this many tracks.
inline constexpr int32_t kMaxGridRepeatTracks = 10000;

// --- Style and elements ---

// Matching recurses along a selector and into :is(), :not() and "of" lists,
// so one top-level match nests at most this deep;
inline constexpr int kMaxMatchNesting = 2048;
// and a whole restyle takes at most a floor of steps plus an allowance per
// element, far above what real pages spend (a handful per rule tried), so
// only hostile selectors run out; past either a step answers "no match".
inline constexpr int64_t kMaxMatchStepsPerRestyle = int64_t{1} << 24;
inline constexpr int64_t kMaxMatchStepsPerElement = 1024;
// A complex selector of more compounds can never match (matching nests one
// level per compound, and trees are far shallower), so the parser keeps only
// this many and marks it as matching nothing: its memory stays in proportion
// to its text.
inline constexpr size_t kMaxSelectorCompounds = 1024;
// A styling walk remembers each sheet's merged, ordered rule list per kind
// of element (tag, id and classes) for at most this many kinds and this
// many rule references in all; when either is reached it starts afresh.
inline constexpr size_t kMaxCandidateLists = 4096;
inline constexpr size_t kMaxCandidateRefs = size_t{1} << 18;
// attr() and long strings repeat a page's text once per run, so one ::before
// or ::after holds at most this many runs
inline constexpr size_t kMaxGeneratedRuns = 4096;
// and none are generated once the document holds this many elements.
inline constexpr int32_t kMaxDocumentElementsForGenerated = 1 << 21;
// All the generated text (strings, attr(), counter() and counters()) that a
// document's ::before and ::after elements hold at once. One attr() can
// repeat a megabyte attribute in every use, so the runs' text is bounded as
// a whole: 16 MiB is many times the text of any real page's generated
// content, and keeps a hostile page's runs in the tens of megabytes.
inline constexpr size_t kMaxGeneratedTextBytes = size_t{16} << 20;
// A document keeps the read form of at most this many "content" values of
// at most this many bytes each (a page's rules give a handful); longer ones
// are read at each use.
inline constexpr size_t kMaxContentCacheEntries = 64;
inline constexpr size_t kMaxContentCacheValueBytes = 512;
// One styling walk remembers at most this many computed styles for cousins
// to take over, and at most this many bytes of them (each entry holds its
// style and the parent's alive); when either is reached it starts afresh.
// A page's repeated parts need a few hundred.
inline constexpr size_t kMaxStyleCacheEntries = 2048;
inline constexpr size_t kMaxStyleCacheBytes = size_t{4} << 20;
// Styles made from another one (a text run's from its parent's, a hidden
// element's from its own) a document keeps for reuse, each holding its
// source alive; when reached it starts afresh.
inline constexpr size_t kMaxDerivedStyles = 1024;

// --- Form fields ---

// A text field's value holds at most this many bytes: typing, pasting and the
// value attribute are cut there, so the value, its undo copy and their int32
// offsets stay bounded whatever the clipboard holds.
inline constexpr int32_t kMaxTextFieldBytes = 64 * 1024 * 1024;
// A larger maxlength counts as this; the value could never reach it anyway.
inline constexpr int32_t kMaxTextFieldMaxLength = kMaxTextFieldBytes;
// Larger size, cols and rows values count as these, so a field's width and
// height stay finite numbers of characters and lines.
inline constexpr int32_t kMaxTextFieldColumns = 10000;
inline constexpr int32_t kMaxTextFieldRows = 10000;

// --- Layout ---

// Used lengths (sizes, margins, paddings, borders, offsets) lie within
// +-this many px, as in browsers: far past any real page, while the sums of
// a deep tree of them stay finite floats, so no box is ever infinite or NaN.
inline constexpr float kMaxLayoutLength = 33554432.0f;  // 2^25

// A length brought within the layout bound; NaN counts as 0.
constexpr float ClampLayoutLength(float value) {
  if (!(value == value)) return 0;
  return value > kMaxLayoutLength ? kMaxLayoutLength
                                  : (value < -kMaxLayoutLength ? -kMaxLayoutLength : value);
}
// A used width or height: within the bound and never negative.
constexpr float ClampLayoutSize(float value) { return value > 0 ? ClampLayoutLength(value) : 0; }

// Boxes deeper than this in the render tree, anonymous boxes included, are
// dropped with their content, so layout and painting recurse no deeper than
// the element nesting allows.
inline constexpr int32_t kMaxLayoutDepth = kMaxHtmlNesting;

// Larger colspan values count as this, so one cell cannot widen a table
// without end.
inline constexpr int32_t kMaxColSpan = 1000;
// Larger rowspan values count as this, the most rows a row group can hold.
inline constexpr int32_t kMaxRowSpan = 65534;
// Larger <col span> and <colgroup span> values count as this.
inline constexpr int32_t kMaxColElementSpan = 1000;
// Grid line numbers are clamped to +-this, so one placement cannot make
// millions of tracks.
inline constexpr int32_t kMaxGridLine = 1000;
// A table's grid holds at most this many cells, so spans cannot multiply into
// a grid out of proportion to the markup.
inline constexpr int64_t kMaxTableCells = 1000000;
// A nest of tables lays its tables out at most this many times per layout
// pass, plus an allowance per table in the nest; past it a table measured
// again answers from its nearest kept measure. Cells are measured twice
// before their final layout, so without a bound nested tables would cost
// three times as much per level. Real pages stay far inside it.
inline constexpr int64_t kMaxTableLayoutsPerPass = 4096;
inline constexpr int64_t kMaxTableLayoutsPerNestedTable = 16;
// A grid container's grid holds at most this many cells, for the same reason.
inline constexpr int64_t kMaxGridCells = 1000000;
// Automatic placement of one grid looks at this many cells at most; past it
// the remaining items go below the grid, so spans cannot make the search
// for free cells quadratic.
inline constexpr int64_t kMaxGridPlacementChecks = int64_t{1} << 26;

// --- Painting ---

// Gradient colour points stop repeating at this many, so a tiny period cannot
// run away.
inline constexpr size_t kMaxGradientColorPoints = 4096;
// Elements nest up to kMaxHtmlNesting deep and each may save a few canvas
// states while it paints; past this saves are only counted, so restores stay
// paired.
inline constexpr int32_t kMaxCanvasStateDepth = 4096;
// A box beside floats is laid out again at most this many times while the
// room narrows down its height; past it the box goes below every float.
inline constexpr int32_t kMaxFloatAvoidingLayouts = 64;
// All the boxes beside floats of one page, nested ones included, lay out
// again at most this many items for each item the page lays out once, plus
// the fixed allowance below (room for every small page); past it a box beside
// floats goes below every float. A layout again lays out the box's subtree
// again, so without a budget for the page the work multiplies with each level
// of nesting.
inline constexpr int64_t kMaxFloatAvoidingRelayoutRatio = 8;
inline constexpr int64_t kFloatAvoidingRelayoutAllowance =
    ProductOrFuzzBound(int64_t{1} << 16, int64_t{1} << 10);
// Larger tile grids of a repeated background image are not drawn.
inline constexpr int64_t kMaxImageTiles = int64_t{1} << 20;
// A repeated gradient's tile painted into an image has at most this many
// device pixels a side (a larger one is stretched), so a huge tile cannot
// allocate an image out of proportion to the page.
inline constexpr int32_t kMaxGradientTileSide = 4096;
// Self-crossing fills take points at most this many device pixels from the
// origin: their rows are counted in 1/64 pixel in 32 bits. A path reaching
// further goes to Qt's fill, which clips it to the device first.
inline constexpr double kMaxCrossingFillCoordinate = double(1 << 24);
// Paths reaching further than this many device pixels out of the device are
// cut to it in double precision before a rasterizer sees them: Qt's own
// clipping of points far off (1e30 px) takes minutes, and its dashes lose
// their phase along a segment a million pixels long. Coordinates of size M
// place the edges near the device to within M * 2^-52 px. Clips, borders and
// box fills are cut the same way (Qt's clip loses an outline some 1e9 px
// off), and a tiled image's anchor further off moves to its tile near the
// clip (Qt samples a brush with a far origin in too few bits).
inline constexpr double kFarPathMargin = double(1 << 14);
// A curve cut to the device is halved at most this deep, and a path's curves
// into at most this many pieces in all; past them a piece goes as its chord
// (a curve reaching 1e38 px needs some 120 halvings to come near a pixel, so
// its pieces near the device are then chords a little off it).
inline constexpr int kMaxCurveSplitDepth = 64;
inline constexpr int kMaxCurvePiecesPerPath = 1 << 20;
// One paint's strokes dash at most this many steps of work in all
// (TLumoraDashBudget in render/drawing/PathDasher.h prices the walk of a
// dash or open gap at a step and the drawing of a dash at 2 steps, or 64
// and its width in device pixels for a pen wider than a pixel); past them
// the rest of every stroke is drawn undashed at its pattern's duty cycle.
// A step costs at most some 30 ns, so the budget is about a second of the
// dearest dashing, what the landing before drew dash for dash in that time:
// an ordinary drawing stays far below it (300 lines 2,000 px long dashed
// 2 px on and 2 off take 600,000 steps), while a pattern much denser than
// its picture can show stops there.
inline constexpr double kMaxDashStepsPerPaint = double(1 << 25);
// Canvas groups (opacity, masks) nested deeper than this paint into the group
// below, so nesting cannot allocate an image per level.
inline constexpr int32_t kMaxCanvasGroupDepth = 32;
// Fonts larger than this many pixels are made at this size.
inline constexpr float kMaxFontSize = 4096;
// Text lines wider than this many pixels are laid out still, only not wrapped.
inline constexpr double kMaxTextLineWidth = 1000000;
// The layout tables of a font a page loads are read at most this many
// 16-bit values in all, so offsets that send many records to one large part
// cannot multiply the work (a few milliseconds; common faces read some 2,000
// values); past it the font's words are laid out whole.
inline constexpr int64_t kMaxFontLayoutTableReads =
    ProductOrFuzzBound(int64_t{1} << 20, int64_t{1} << 16);
// Faces whose reading of the layout tables a canvas keeps for its other
// sizes and styles, and the table bytes it keeps with them at most.
inline constexpr size_t kMaxFacesWithPairwiseGlyphs = 16;
inline constexpr size_t kMaxPairwiseGlyphTableBytes = size_t{32} << 20;

// --- Images ---

// Decoded images, canvas targets and offscreen bitmaps are at most this many
// pixels a side and this many pixels in all, whatever a file declares.
inline constexpr int64_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;
// A PNG file that needs every channel is held whole while its filtered rows
// take at most this many bytes (a 1024 x 16384 page in RGB) and packed in
// one call of a whole-buffer compressor, smaller files than zlib's in about
// half its time; larger pictures stream through zlib a band at a time. A
// grey or indexed picture, one byte a pixel, is always held whole.
inline constexpr size_t kMaxPngOneCallBytes =
    ProductOrFuzzBound(size_t{64} << 20, size_t{256} << 10);
// An animation keeps at most this many frames
inline constexpr size_t kMaxAnimationFrames = 4096;
// and this many bytes of pixels for all its frames together.
inline constexpr uint64_t kMaxAnimationBytes = uint64_t{512} * 1024 * 1024;
// Largest image file or stream a canvas reads in order to decode it.
inline constexpr size_t kMaxImageFileBytes = size_t{256} * 1024 * 1024;
// A progressive JPEG may repeat its scans without end, each a pass over the
// whole image; real files have at most a few dozen.
inline constexpr int kMaxJpegScans = 500;
// Scans times pixels a JPEG may cost, counted as the scans are read: a file
// at the pixel bound gets 32 scans (a pass of 64 Mpx takes about 20 ms), a
// photograph of a few megapixels the whole scan bound.
inline constexpr int64_t kMaxJpegScanPixels = kMaxImagePixels * 32;
// Decoded image pixels one page or document may hold (animation frames
// included), charged from each image's declared size before it is decoded,
// an animation's frames as many as are left room for, no more then decoded:
// one image at the pixel bound and half as much again (384 MiB of pixels;
// a page of eight at the bound would hold 2 GiB), or some forty full-HD
// photographs, or eight from a 12-Mpx camera.
inline constexpr int64_t kMaxPageImagePixels = kMaxImagePixels * 3 / 2;

// True for a positive size within the side and area bounds.
constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

}  // namespace lumora
