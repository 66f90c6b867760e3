#pragma once
// A drawing context: a cairo_t, a base matrix from y-up default user space to
// the cairo_t's own user space, and our own graphics state. The state lives
// here, not in the cairo_t: each call puts it on the cairo_t inside
// cairo_save/cairo_restore, so a borrowed cairo_t is left as it was found.
#include <functional>

#include "native/coregraphics/CGInternal.h"

namespace lwcg {

// What fills or strokes: a colour, or a pattern's tile.
struct Paint {
  RGBA color;
  SharedPattern tile;
  cairo_matrix_t tileToDefault{}; // tile pixels to default user space
};

struct ClipPath {
  SharedPath path; // device space
  cairo_fill_rule_t rule;
};

struct ClipMask {
  SharedSurface coverage; // alpha lets through; padded beyond its edges, which a clip path bounds
  cairo_matrix_t deviceToMask;
  cairo_filter_t filter;
};

struct GState {
  cairo_matrix_t ctm{1, 0, 0, 1, 0, 0}; // user space to default user space
  double lineWidth = 1, miterLimit = 10, tolerance = 0.1, dashPhase = 0;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
  std::vector<double> dash;
  cairo_operator_t blend = CAIRO_OPERATOR_OVER;
  double alpha = 1;
  Paint fill, stroke;
  bool shouldAntialias = true, smoothFonts = true;
  CGInterpolationQuality interpolation = kCGInterpolationDefault;
  CGColorRenderingIntent intent = 0; // stored only
  Retained<CGFontRef> font;
  double fontSize = 12;
  CGSize shadowOffset{}; // default user space
  double shadowBlur = 0;
  Retained<CGColorRef> shadowColor; // none casts no shadow
  CGSize patternPhase{};
  std::vector<ClipPath> clips;
  std::vector<ClipMask> masks;
};

struct Bitmap;

struct Context {
  static CFTypeID TypeID() { return Types().context; }
  Context(cairo_t* cr, const cairo_matrix_t& base);
  ~Context();
  cairo_matrix_t Full() const { return Multiply(state.ctm, base); }

  cairo_t* cr;
  cairo_matrix_t base;
  GState state;
  std::vector<GState> saved;
  std::vector<size_t> layers; // saved-state depth at each open transparency layer
  SharedPath path;            // current path, device space; null when empty
  bool allowsAntialiasing = true;
  cairo_matrix_t textMatrix{1, 0, 0, 1, 0, 0}; // not part of the graphics state
  std::unique_ptr<Bitmap> bitmap;
};

// One call's use of the cairo_t. The current path is put on it when the call
// reads it; afterwards the path is kept, stored back or cleared.
enum class PathUse {
  kRead,  // reads the current path
  kEdit,  // changes it
  kPaint, // paints it, which consumes it
  kOwn,   // paints its own geometry and clears the current path
  kAside, // neither reads nor changes it
};

class Scope {
public:
  Scope(Context& context, PathUse use, bool clipped);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  // False when the CTM cannot be inverted: nothing is drawn then.
  bool Drawable() const { return mDrawable; }
  cairo_t* cr() const { return mContext.cr; }

private:
  Context& mContext;
  PathUse mUse;
  bool mDrawable;
  cairo_path_t* mFoundPath; // the cairo_t's own, put back afterwards
};

// Puts a paint on cr as its source, for cr's current matrix.
void SetSource(const Context& context, const Paint& paint);
// Runs draw (which sets its source and paints) with the state's alpha, clip
// masks and blend mode.
void Composite(Context& context, const std::function<void()>& draw);

// Whether painting casts a shadow: a shadow colour that is not clear.
bool CastsShadow(const GState& state);
// Runs draw (which paints with cr's operator) inside a group, then paints its
// shadow and it with that operator.
void PaintWithShadow(const Context& context, const std::function<void()>& draw);

// Replaces cr's current path (in cr's user space) with the outline that
// stroking it with the state's line attributes covers, for the nonzero rule.
void ReplaceWithStrokeOutline(cairo_t* cr, const GState& state);

// A pattern's paint for the context: its tile, coloured from components when
// the pattern is uncoloured.
Paint PatternPaint(const Context& context, Pattern& pattern, const CGFloat* components);

} // namespace lwcg
