// Drawing contexts on cairo: paths, painting, clipping, state and transforms.
#include <algorithm>
#include <cmath>

#include "native/coregraphics/CGBitmap.h"
#include "native/coregraphics/CGContextState.h"

namespace lwcg {

namespace {

// Takes the path in device space by dropping to the identity matrix first, so later changes of the
// transform do not move the stored points. The cairo_t is left with the identity matrix. Callers
// run this inside a Scope, whose cairo_restore brings the old matrix back.
SharedPath CopyDevicePath(cairo_t* cr) {
  cairo_identity_matrix(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  // An empty path is reported as null, so the rest of the code can test Context::path as a pointer
  // to learn whether there is a path at all. The cairo_path_t must still be destroyed in this
  // case.
  if (path->status != CAIRO_STATUS_SUCCESS || path->num_data == 0) {
    cairo_path_destroy(path);
    return nullptr;
  }
  return SharedPath(path, cairo_path_destroy);
}

// The table is indexed by the numeric value of the mode, so its order has to follow CGBlendMode
// exactly. Mode 17, copy, picks CAIRO_OPERATOR_SOURCE, for example. An entry added or dropped in
// the middle would shift each mode after it.
cairo_operator_t BlendOperator(CGBlendMode mode) {
  static const cairo_operator_t kOperators[] = {
      CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,     CAIRO_OPERATOR_SCREEN,
      CAIRO_OPERATOR_OVERLAY,     CAIRO_OPERATOR_DARKEN,       CAIRO_OPERATOR_LIGHTEN,
      CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,   CAIRO_OPERATOR_SOFT_LIGHT,
      CAIRO_OPERATOR_HARD_LIGHT,  CAIRO_OPERATOR_DIFFERENCE,   CAIRO_OPERATOR_EXCLUSION,
      CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
      CAIRO_OPERATOR_HSL_LUMINOSITY, CAIRO_OPERATOR_CLEAR,     CAIRO_OPERATOR_SOURCE,
      CAIRO_OPERATOR_IN,          CAIRO_OPERATOR_OUT,          CAIRO_OPERATOR_ATOP,
      CAIRO_OPERATOR_DEST_OVER,   CAIRO_OPERATOR_DEST_IN,      CAIRO_OPERATOR_DEST_OUT,
      CAIRO_OPERATOR_DEST_ATOP,   CAIRO_OPERATOR_XOR,
      CAIRO_OPERATOR_OVER, // plus-darker has no cairo operator
      CAIRO_OPERATOR_ADD,
  };
  // A value outside the table draws with plain OVER instead of reading past its end.
  return mode >= 0 && static_cast<size_t>(mode) < std::size(kOperators) ? kOperators[mode] : CAIRO_OPERATOR_OVER;
}

} // namespace

// Takes a reference of its own on the cairo_t, which the destructor gives back. The creator keeps
// its own reference and has to release it separately.
Context::Context(cairo_t* context, const cairo_matrix_t& baseMatrix) : cr(cairo_reference(context)), base(baseMatrix) {}
Context::~Context() { cairo_destroy(cr); }

// Sets up the cairo_t for one call: stored clips, the stored path if the use asks for it, the full
// matrix and the line settings. All of it is undone in the destructor, so nothing but the Context
// carries drawing state from one call to the next.
Scope::Scope(Context& context, PathUse use, bool clipped) : mContext(context), mUse(use) {
  cairo_t* cr = context.cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // cairo_save does not cover the current path, so whatever path the cairo_t already holds is
  // copied here, in device space, and put back by the destructor.
  mFoundPath = cairo_copy_path(cr);
  cairo_new_path(cr);
  if (clipped) {
    // Clips are stored as device paths and replayed under the identity matrix. Each cairo_clip
    // intersects with the region so far and empties the path, so the clips cannot run into each
    // other or into the path appended below.
    for (const ClipPath& clip : context.state.clips) {
      cairo_append_path(cr, clip.path.get());
      cairo_set_fill_rule(cr, clip.rule);
      cairo_clip(cr);
    }
  }
  // The stored path is in device space and must go in before the full matrix is set, or it would
  // be transformed a second time. The uses not listed here start with an empty path.
  if ((use == PathUse::kRead || use == PathUse::kEdit || use == PathUse::kPaint) && context.path)
    cairo_append_path(cr, context.path.get());
  cairo_matrix_t full = context.Full();
  // Setting a singular matrix puts a cairo_t into an error state that it never leaves. Such a
  // transform, a scale by 0 for instance, is kept away from cairo, and callers have to ask
  // Drawable() before they use user space coordinates.
  mDrawable = IsInvertible(full);
  if (mDrawable) cairo_set_matrix(cr, &full);
  const GState& s = context.state;
  cairo_set_line_width(cr, s.lineWidth);
  cairo_set_line_cap(cr, s.cap);
  cairo_set_line_join(cr, s.join);
  cairo_set_miter_limit(cr, s.miterLimit);
  cairo_set_dash(cr, s.dash.data(), static_cast<int>(s.dash.size()), s.dashPhase);
  cairo_set_tolerance(cr, s.tolerance);
  // Smoothing needs both flags. allowsAntialiasing belongs to the context and survives a restore
  // of the graphics state, while shouldAntialias is saved and restored with it.
  cairo_set_antialias(cr, context.allowsAntialiasing && s.shouldAntialias ? CAIRO_ANTIALIAS_DEFAULT
                                                                           : CAIRO_ANTIALIAS_NONE);
}

// The order matters: the edited path is taken from the cairo_t first, then the path found at the
// start is put back, and cairo_restore comes last.
Scope::~Scope() {
  cairo_t* cr = mContext.cr;
  // Only an edit writes the path back. If the transform was singular the edit did not run, and the
  // stored path stays as it was.
  if (mUse == PathUse::kEdit && mDrawable) mContext.path = CopyDevicePath(cr);
  // Painting uses up the current path, also when the call draws geometry of its own and even when
  // nothing could be drawn. kRead and kAside leave it alone.
  if (mUse == PathUse::kPaint || mUse == PathUse::kOwn) mContext.path.reset();
  cairo_new_path(cr);
  // mFoundPath was copied in device space, so it has to be appended under the identity matrix too.
  cairo_identity_matrix(cr);
  if (mFoundPath->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, mFoundPath);
  cairo_path_destroy(mFoundPath);
  cairo_restore(cr);
}

// Must run with the drawing matrix already set, since the tile's matrix is worked out against it
// and cairo fixes a source to the user space in force when it is set.
void SetSource(const Context& context, const Paint& paint) {
  cairo_t* cr = context.cr;
  if (!paint.tile) {
    cairo_set_source_rgba(cr, paint.color.r, paint.color.g, paint.color.b, paint.color.a);
    return;
  }
  // The tile sits in default user space, moved by the phase; cairo wants user space to tile.
  cairo_matrix_t phase;
  cairo_matrix_init_translate(&phase, context.state.patternPhase.width, context.state.patternPhase.height);
  // Built as tile to device, through the pattern's matrix, the phase and the base, and then
  // inverted. The current transform is left out, so tiles keep their place when it changes.
  cairo_matrix_t deviceToTile = Multiply(Multiply(paint.tileToDefault, phase), context.base);
  cairo_matrix_invert(&deviceToTile);
  cairo_matrix_t userToDevice;
  cairo_get_matrix(cr, &userToDevice);
  // The user matrix cancels against the one cairo applies itself. With a scale of 2, a phase of 5
  // and all else identity, user x 10 is device 20 and reads the tile at 15. The pattern's matrix
  // is rewritten on each use because the transform may have changed since the last one.
  cairo_matrix_t userToTile = Multiply(userToDevice, deviceToTile);
  cairo_pattern_set_matrix(paint.tile.get(), &userToTile);
  cairo_set_source(cr, paint.tile.get());
}

// Runs paint so that shadow, alpha, masks and blend mode apply to its result as a whole. Each
// mask, and an alpha below 1, gets a group of its own. The blend mode is used only in the step
// that reaches the target.
void Composite(Context& context, const std::function<void()>& paint) {
  cairo_t* cr = context.cr;
  const GState& s = context.state;
  std::function<void()> draw = paint;
  // The lambda calls paint and not draw, since draw is the very function being replaced and would
  // call itself.
  if (CastsShadow(s)) draw = [&] { PaintWithShadow(context, paint); };
  bool faded = s.alpha < 1;
  size_t groups = s.masks.size() + (faded ? 1 : 0);
  if (groups == 0) {
    // With no alpha and no masks there is nothing to gather first, so the drawing blends straight
    // onto the target.
    cairo_set_operator(cr, s.blend);
    draw();
    return;
  }
  // All groups are opened before anything is drawn, because each pop below paints its result into
  // the group around it. Two masks and an alpha of 0.5 make three groups: the alpha lands in the
  // second, the last mask in the first, and the first mask on the target.
  for (size_t i = 0; i < groups; i++) cairo_push_group(cr);
  // A new group inherits the operator in force, which may be the blend mode left by an earlier
  // Composite in the same Scope, as when a path is filled and then stroked.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  draw();
  // Innermost first: the alpha, then each mask; the last step blends onto the target.
  size_t remaining = groups;
  if (faded) {
    // Popping a group also restores the cairo state saved when it was pushed, so the operator has
    // to be set after the pop.
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, --remaining == 0 ? s.blend : CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, s.alpha);
  }
  for (auto mask = s.masks.rbegin(); mask != s.masks.rend(); ++mask) {
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, --remaining == 0 ? s.blend : CAIRO_OPERATOR_OVER);
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    // deviceToMask expects device coordinates. The popped group is already fixed as the source, so
    // changing the matrix now moves only the mask.
    cairo_identity_matrix(cr);
    cairo_pattern_t* coverage = cairo_pattern_create_for_surface(mask->coverage.get());
    cairo_pattern_set_matrix(coverage, &mask->deviceToMask);
    cairo_pattern_set_filter(coverage, mask->filter);
    // Padding repeats the mask's border pixels, so filtering does not fade its edges. What it
    // would add outside the mask is cut off by the clip that CGContextClipToMask stores along with
    // the mask.
    cairo_pattern_set_extend(coverage, CAIRO_EXTEND_PAD);
    cairo_mask(cr, coverage);
    cairo_pattern_destroy(coverage);
    // The caller may go on drawing in the same Scope: a stroke that follows a fill needs the user
    // matrix for its line width and its source.
    cairo_set_matrix(cr, &userToDevice);
  }
}

} // namespace lwcg

using namespace lwcg;

namespace {

Context* ContextOf(CGContextRef c) { return Get<Context>(c); }

// cairo cuts an arc into pieces by its radius on the device and searches
// longer the larger that is: for 1e50 pixels it takes seconds, for more no
// end. An arc of a radius far beyond any surface (cairo's coordinates end at
// 2^23 pixels) adds nothing either.
bool RadiusFitsTheDevice(cairo_t* cr, double radius) {
  constexpr double kFarthest = 1e15;
  // The longer of the two transformed radii decides, so a scale on one axis counts as well. With a
  // scale of 2, a radius of 5e14 just passes and 6e14 does not.
  double ux = radius, uy = 0, vx = 0, vy = radius;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  return std::max(std::hypot(ux, uy), std::hypot(vx, vy)) <= kFarthest;
}

// Runs an edit of the current path.
template <class F> void EditPath(CGContextRef c, F edit) {
  if (Context* context = ContextOf(c)) {
    Scope scope(*context, PathUse::kEdit, false);
    if (scope.Drawable()) edit(scope.cr());
  }
}

// Paints geometry (the current path or the call's own) with the fill or stroke paint.
enum class Painting { kFill, kEOFill, kStroke, kFillStroke, kEOFillStroke };

// Fill and stroke are two separate Composite calls, so each gets its own alpha and shadow. At
// alpha 0.5 the fill shows through the inner half of the stroke.
void PaintPath(Context& context, cairo_t* cr, Painting painting) {
  bool fills = painting != Painting::kStroke, strokes = painting == Painting::kStroke ||
                                                         painting == Painting::kFillStroke ||
                                                         painting == Painting::kEOFillStroke;
  bool evenOdd = painting == Painting::kEOFill || painting == Painting::kEOFillStroke;
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  if (fills)
    Composite(context, [&] {
      SetSource(context, context.state.fill);
      // The path is preserved because the stroke after it needs the same one. The Scope clears it
      // in the end.
      cairo_fill_preserve(cr);
    });
  if (strokes)
    Composite(context, [&] {
      SetSource(context, context.state.stroke);
      cairo_stroke_preserve(cr);
    });
}

void PaintCurrentPath(CGContextRef c, Painting painting) {
  if (Context* context = ContextOf(c)) {
    Scope scope(*context, PathUse::kPaint, true);
    if (scope.Drawable()) PaintPath(*context, scope.cr(), painting);
  }
}

// Paints geometry of the call's own; the current path is cleared.
template <class F> void PaintOwn(CGContextRef c, Painting painting, F geometry) {
  if (Context* context = ContextOf(c)) {
    Scope scope(*context, PathUse::kOwn, true);
    // Leaving early still clears the current path, since that happens in the Scope's destructor.
    if (!scope.Drawable()) return;
    geometry(scope.cr());
    PaintPath(*context, scope.cr(), painting);
  }
}

// Negative sizes are passed on unchanged. One negative side reverses the direction of the outline,
// which counts where rectangles overlap under the winding rule.
void AddRectangle(cairo_t* cr, CGRect r) { cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height); }

// Draws a unit circle under a matrix that moves and stretches it. A rectangle at (10, 20) of size
// 40 by 30 gives the centre (30, 35) and the scales 20 and 15.
void AddEllipse(cairo_t* cr, CGRect r) {
  // A side of 0 would make the scale below singular and put the cairo_t into its lasting error
  // state.
  if (r.size.width == 0 || r.size.height == 0) return;
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
  cairo_scale(cr, r.size.width / 2, r.size.height / 2);
  // Without a new sub-path, cairo would draw a line from the current point to the start of the
  // circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The old matrix must be back before any stroke, or the pen would be stretched along with the
  // circle.
  cairo_set_matrix(cr, &saved);
}

// Stores the clip in the graphics state and leaves applying it to later Scopes. With kPaint the
// current path becomes the clip and is then cleared; with kAside the geometry supplies it and the
// current path stays.
void AddClip(CGContextRef c, cairo_fill_rule_t rule, PathUse use, const std::function<void(cairo_t*)>& geometry) {
  Context* context = ContextOf(c);
  if (context == nullptr) return;
  Scope scope(*context, use, false);
  if (geometry) geometry(scope.cr());
  SharedPath path = scope.Drawable() ? CopyDevicePath(scope.cr()) : nullptr;
  if (!path) { // clipping to nothing
    // An empty path is stored as a real entry and not skipped: replaying it calls cairo_clip with
    // nothing in the path, which shuts out all later drawing.
    cairo_path_t* empty = cairo_copy_path(scope.cr());
    path = SharedPath(empty, cairo_path_destroy);
  }
  context->state.clips.push_back({path, rule});
}

CGRect CGRectFromCairoExtents(double x1, double y1, double x2, double y2) { return NormalisedRect(x1, y1, x2, y2); }

cairo_filter_t Filter(CGInterpolationQuality quality, bool interpolate) {
  // An image that asks for no interpolation overrides the quality set on the context.
  if (!interpolate) return CAIRO_FILTER_NEAREST;
  switch (quality) {
  case kCGInterpolationNone: return CAIRO_FILTER_NEAREST;
  case kCGInterpolationLow: return CAIRO_FILTER_FAST;
  case kCGInterpolationHigh: return CAIRO_FILTER_BEST;
  default: return CAIRO_FILTER_GOOD;
  }
}

// Image pixels (top row first) onto rect in user space; false for an empty rect.
bool ImageToUser(CGRect rect, const Image& image, cairo_matrix_t* userToImage) {
  CGRect r = NormalisedRect(rect.origin.x, rect.origin.y, rect.origin.x + rect.size.width,
                            rect.origin.y + rect.size.height);
  // The y scale is negative because image rows run down while user space runs up. A 100 by 50
  // image in a rectangle at (10, 20) of size 200 by 100 maps pixel (0, 0) to (10, 120) and (100,
  // 50) to (210, 20).
  cairo_matrix_init(userToImage, r.size.width / static_cast<double>(image.width), 0, 0,
                    -r.size.height / static_cast<double>(image.height), r.origin.x, r.origin.y + r.size.height);
  if (!IsInvertible(*userToImage)) return false;
  cairo_matrix_invert(userToImage);
  return true;
}

// The fill or the stroke paint of the state.
using PaintSlot = Paint GState::*;

// Replaces the whole Paint, so a pattern tile set earlier is dropped along with the old colour.
void SetRGBPaint(CGContextRef c, PaintSlot slot, RGBA color) {
  if (Context* context = ContextOf(c)) context->state.*slot = Paint{color, nullptr, {}};
}

void SetColorPaint(CGContextRef c, PaintSlot slot, CGColorRef color) {
  Color* value = Get<Color>(color);
  if (value != nullptr) SetRGBPaint(c, slot, ToRGBA(*Get<ColorSpace>(value->space.get()), value->components.data()));
}

void SetPatternPaint(CGContextRef c, PaintSlot slot, CGPatternRef pattern, const CGFloat* components) {
  Context* context = ContextOf(c);
  Pattern* p = Get<Pattern>(pattern);
  if (context != nullptr && p != nullptr && components != nullptr)
    context->state.*slot = PatternPaint(*context, *p, components);
}

} // namespace

extern "C" {

// Only the stored copy needs clearing, because the cairo_t holds the path just while a Scope is
// alive.
void CGContextBeginPath(CGContextRef c) {
  if (Context* context = ContextOf(c)) context->path.reset();
}

void CGContextMoveToPoint(CGContextRef c, CGFloat x, CGFloat y) {
  // cairo keeps path points in fixed point, which cannot hold NaN or infinity. The call is dropped
  // before a Scope opens, and the path stays as it was.
  if (!IsFinite(x, y)) return;
  EditPath(c, [&](cairo_t* cr) { cairo_move_to(cr, x, y); });
}

void CGContextAddLineToPoint(CGContextRef c, CGFloat x, CGFloat y) {
  if (!IsFinite(x, y)) return;
  // Without a current point cairo treats this as a move, so the first line of a path only sets its
  // start.
  EditPath(c, [&](cairo_t* cr) { cairo_line_to(cr, x, y); });
}

void CGContextAddCurveToPoint(CGContextRef c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y) {
  if (!IsFinite(cp1x, cp1y, cp2x, cp2y, x, y)) return;
  EditPath(c, [&](cairo_t* cr) { cairo_curve_to(cr, cp1x, cp1y, cp2x, cp2y, x, y); });
}

// cairo has only cubic curves, so the quadratic one is raised to a cubic whose control points lie
// two thirds of the way from each end to the given one. From (0, 0) by (3, 3) to (6, 0) they are
// (2, 2) and (4, 2).
void CGContextAddQuadCurveToPoint(CGContextRef c, CGFloat cpx, CGFloat cpy, CGFloat x, CGFloat y) {
  if (!IsFinite(cpx, cpy, x, y)) return;
  EditPath(c, [&](cairo_t* cr) {
    // Without a current point the curve starts at its control point, which is also where cairo
    // would begin it.
    double x0 = cpx, y0 = cpy;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3.0 * (cpx - x0), y0 + 2.0 / 3.0 * (cpy - y0), x + 2.0 / 3.0 * (cpx - x),
                   y + 2.0 / 3.0 * (cpy - y), x, y);
  });
}

// The difference of the angles is checked too, since two finite angles can overflow it: 1e308
// minus -1e308 is infinite.
void CGContextAddArc(CGContextRef c, CGFloat x, CGFloat y, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                     int clockwise) {
  // cairo asserts on an angle that is no number and turns an infinite angle
  // or radius round without end.
  if (!IsFinite(x, y, radius, startAngle, endAngle, endAngle - startAngle)) return;
  // Angles grow counter-clockwise in y-up space, as cairo's do in its own.
  EditPath(c, [&](cairo_t* cr) {
    // An arc that is too large adds nothing and leaves the rest of the path intact.
    if (radius > 0 && !RadiusFitsTheDevice(cr, radius)) return;
    (clockwise ? cairo_arc_negative : cairo_arc)(cr, x, y, radius, startAngle, endAngle);
  });
}

// Rounds the corner at (x1, y1) between the current point and the direction of (x2, y2). The path
// ends where the arc touches the second leg, not at (x2, y2).
void CGContextAddArcToPoint(CGContextRef c, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius) {
  if (!IsFinite(x1, y1, x2, y2, radius)) return;
  EditPath(c, [&](cairo_t* cr) {
    // With no current point the path starts at the corner. The first leg then has length 0, and
    // the branch below adds just a line to that same point.
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, x1, y1);
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by), cross = ax * by - ay * bx;
    // Legs that are parallel, or have no length, give no corner to round, and the tangent and sine
    // below would come out near 0 or without bound. The limit scales with both lengths, so it does
    // not depend on the size of the drawing.
    if (radius <= 0 || la == 0 || lb == 0 || std::fabs(cross) < 1e-12 * la * lb) {
      cairo_line_to(cr, x1, y1);
      return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)); // between the two legs
    // From (0, 0) around (10, 0) towards (10, 10) with radius 2, the angle is 90 degrees and both
    // tangent points lie 2 from the corner, at (8, 0) and (10, 2). The centre lies 2.83 along the
    // bisector, at (8, 2).
    double tangent = radius / std::tan(angle / 2), toCentre = radius / std::sin(angle / 2);
    double mx = ax + bx, my = ay + by, lm = std::hypot(mx, my);
    double cx = x1 + mx / lm * toCentre, cy = y1 + my / lm * toCentre;
    double tx1 = x1 + ax * tangent, ty1 = y1 + ay * tangent, tx2 = x1 + bx * tangent, ty2 = y1 + by * tangent;
    double a1 = std::atan2(ty1 - cy, tx1 - cx), a2 = std::atan2(ty2 - cy, tx2 - cx);
    // Folds the difference into half a turn either way, so the arc takes the short side: from 170
    // to -170 degrees it becomes +20 and not -340. The sign then chooses the direction.
    double sweep = std::remainder(a2 - a1, 2 * M_PI);
    // Legs too long for doubles leave no arc to draw.
    if (!IsFinite(tx1, ty1, cx, cy, a1, sweep) || !RadiusFitsTheDevice(cr, radius)) return;
    cairo_line_to(cr, tx1, ty1);
    (sweep > 0 ? cairo_arc : cairo_arc_negative)(cr, cx, cy, radius, a1, a1 + sweep);
  });
}

void CGContextAddRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  EditPath(c, [&](cairo_t* cr) { AddRectangle(cr, rect); });
}

// One bad rectangle drops the whole call. All of them are added in a single Scope, so the path is
// copied out and back only once.
void CGContextAddRects(CGContextRef c, const CGRect* rects, size_t count) {
  if (rects == nullptr || !AllFinite(rects, count)) return;
  EditPath(c, [&](cairo_t* cr) {
    for (size_t i = 0; i < count; i++) AddRectangle(cr, rects[i]);
  });
}

void CGContextAddLines(CGContextRef c, const CGPoint* points, size_t count) {
  if (points == nullptr || count == 0 || !AllFinite(points, count)) return;
  EditPath(c, [&](cairo_t* cr) {
    // Starts a sub-path of its own, not joined to what was there before. A single point only moves
    // the current point.
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < count; i++) cairo_line_to(cr, points[i].x, points[i].y);
  });
}

void CGContextAddEllipseInRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  EditPath(c, [&](cairo_t* cr) { AddEllipse(cr, rect); });
}

void CGContextAddPath(CGContextRef c, CGPathRef path) {
  const Path* p = Get<Path>(path);
  if (p == nullptr) return;
  EditPath(c, [&](cairo_t* cr) { p->AppendTo(cr); });
}

void CGContextClosePath(CGContextRef c) {
  EditPath(c, [](cairo_t* cr) { cairo_close_path(cr); });
}

void CGContextReplacePathWithStrokedPath(CGContextRef c) {
  if (Context* context = ContextOf(c)) EditPath(c, [&](cairo_t* cr) { ReplaceWithStrokeOutline(cr, context->state); });
}

// A null test is enough, because CopyDevicePath stores null for a path without elements.
bool CGContextIsPathEmpty(CGContextRef c) {
  Context* context = ContextOf(c);
  return context == nullptr || !context->path;
}

// The stored point is converted back with the transform in force now, so the answer changes if the
// transform has changed since the point was added. No path, no context or a singular transform
// gives (0, 0).
CGPoint CGContextGetPathCurrentPoint(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr) return {0, 0};
  Scope scope(*context, PathUse::kRead, false);
  CGPoint point{0, 0};
  if (scope.Drawable() && cairo_has_current_point(scope.cr())) cairo_get_current_point(scope.cr(), &point.x, &point.y);
  return point;
}

CGRect CGContextGetPathBoundingBox(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr || !context->path) return NullRect();
  Scope scope(*context, PathUse::kRead, false);
  if (!scope.Drawable()) return NullRect();
  double x1, y1, x2, y2;
  cairo_path_extents(scope.cr(), &x1, &y1, &x2, &y2);
  return CGRectFromCairoExtents(x1, y1, x2, y2);
}

bool CGContextPathContainsPoint(CGContextRef c, CGPoint point, CGPathDrawingMode mode) {
  Context* context = ContextOf(c);
  if (context == nullptr || !context->path || mode < kCGPathFill || mode > kCGPathEOFillStroke || !IsFinite(point))
    return false;
  Scope scope(*context, PathUse::kRead, false);
  if (!scope.Drawable()) return false;
  cairo_t* cr = scope.cr();
  bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // The stroke is tested in the three modes that stroke, with the line settings the Scope took
  // from the state. The fill is tested in all modes but the pure stroke.
  bool inStroke = mode != kCGPathFill && mode != kCGPathEOFill && cairo_in_stroke(cr, point.x, point.y);
  return inStroke || (mode != kCGPathStroke && cairo_in_fill(cr, point.x, point.y));
}

void CGContextDrawPath(CGContextRef c, CGPathDrawingMode mode) {
  // The range check is what makes the cast to Painting valid.
  if (mode < kCGPathFill || mode > kCGPathEOFillStroke) return;
  PaintCurrentPath(c, static_cast<Painting>(mode));
}

void CGContextFillPath(CGContextRef c) { PaintCurrentPath(c, Painting::kFill); }
void CGContextEOFillPath(CGContextRef c) { PaintCurrentPath(c, Painting::kEOFill); }
void CGContextStrokePath(CGContextRef c) { PaintCurrentPath(c, Painting::kStroke); }

void CGContextFillRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  PaintOwn(c, Painting::kFill, [&](cairo_t* cr) { AddRectangle(cr, rect); });
}

// The rectangles form one path filled in one go, so an overlap is not painted twice when the
// colour is translucent. A count of 0 paints nothing but still clears the current path.
void CGContextFillRects(CGContextRef c, const CGRect* rects, size_t count) {
  if ((rects == nullptr && count > 0) || !AllFinite(rects, count)) return;
  PaintOwn(c, Painting::kFill, [&](cairo_t* cr) {
    for (size_t i = 0; i < count; i++) AddRectangle(cr, rects[i]);
  });
}

void CGContextStrokeRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  PaintOwn(c, Painting::kStroke, [&](cairo_t* cr) { AddRectangle(cr, rect); });
}

void CGContextStrokeRectWithWidth(CGContextRef c, CGRect rect, CGFloat width) {
  if (!IsFinite(rect, width)) return;
  PaintOwn(c, Painting::kStroke, [&](cairo_t* cr) {
    // Overrides the width the Scope set from the state. It ends with the Scope and does not change
    // the state's own line width.
    cairo_set_line_width(cr, width);
    AddRectangle(cr, rect);
  });
}

// Goes around Composite, so alpha, masks, shadow and blend mode have no effect here, while the
// stored clips still limit the area. The current path is kept.
void CGContextClearRect(CGContextRef c, CGRect rect) {
  Context* context = ContextOf(c);
  if (context == nullptr || !IsFinite(rect)) return;
  Scope scope(*context, PathUse::kAside, true);
  if (!scope.Drawable()) return;
  AddRectangle(scope.cr(), rect);
  cairo_set_operator(scope.cr(), CAIRO_OPERATOR_CLEAR);
  cairo_fill(scope.cr());
}

void CGContextFillEllipseInRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  PaintOwn(c, Painting::kFill, [&](cairo_t* cr) { AddEllipse(cr, rect); });
}

void CGContextStrokeEllipseInRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  PaintOwn(c, Painting::kStroke, [&](cairo_t* cr) { AddEllipse(cr, rect); });
}

void CGContextStrokeLineSegments(CGContextRef c, const CGPoint* points, size_t count) {
  if ((points == nullptr && count > 0) || !AllFinite(points, count)) return;
  PaintOwn(c, Painting::kStroke, [&](cairo_t* cr) {
    // Points are taken in pairs and an odd one at the end is ignored: 5 points give 2 segments.
    // Comparing i + 1 with count avoids the wrap that count - 1 would have at 0.
    for (size_t i = 0; i + 1 < count; i += 2) {
      cairo_move_to(cr, points[i].x, points[i].y);
      cairo_line_to(cr, points[i + 1].x, points[i + 1].y);
    }
  });
}

void CGContextDrawImage(CGContextRef c, CGRect rect, CGImageRef image) {
  Context* context = ContextOf(c);
  Image* i = Get<Image>(image);
  if (context == nullptr || i == nullptr || !IsFinite(rect)) return;
  Scope scope(*context, PathUse::kAside, true);
  cairo_matrix_t userToImage;
  // Both checks come before the pattern is created, so leaving here has nothing to release.
  if (!scope.Drawable() || !ImageToUser(rect, *i, &userToImage)) return;
  cairo_t* cr = scope.cr();
  SharedSurface surface = i->Surface();
  cairo_pattern_t* pixels = cairo_pattern_create_for_surface(surface.get());
  cairo_pattern_set_matrix(pixels, &userToImage);
  cairo_pattern_set_filter(pixels, Filter(context->state.interpolation, i->interpolate));
  // Padding keeps the filter from mixing the image's border with transparent pixels. It also
  // extends the image without end, which is why the rectangle is clipped to below.
  cairo_pattern_set_extend(pixels, CAIRO_EXTEND_PAD);
  AddRectangle(cr, rect);
  // Clipping empties the path and lasts until the Scope ends, so it also holds for the groups
  // Composite opens.
  cairo_clip(cr);
  Composite(*context, [&] {
    if (IsImageMask(*i)) { // a mask paints the fill through its coverage
      SetSource(*context, context->state.fill);
      cairo_mask(cr, pixels);
    } else {
      cairo_set_source(cr, pixels);
      cairo_paint(cr);
    }
  });
  cairo_pattern_destroy(pixels);
}

void CGContextDrawShading(CGContextRef c, CGShadingRef shading) {
  Context* context = ContextOf(c);
  Shading* s = Get<Shading>(shading);
  if (context == nullptr || s == nullptr) return;
  Scope scope(*context, PathUse::kAside, true);
  if (!scope.Drawable()) return;
  SharedPattern gradient = s->NewPattern();
  Composite(*context, [&] {
    cairo_set_source(scope.cr(), gradient.get());
    // Paints the whole clipped area, so only the stored clips and the gradient itself bound the
    // shading.
    cairo_paint(scope.cr());
  });
}

void CGContextClip(CGContextRef c) { AddClip(c, CAIRO_FILL_RULE_WINDING, PathUse::kPaint, nullptr); }
void CGContextEOClip(CGContextRef c) { AddClip(c, CAIRO_FILL_RULE_EVEN_ODD, PathUse::kPaint, nullptr); }

void CGContextClipToRect(CGContextRef c, CGRect rect) {
  if (!IsFinite(rect)) return;
  AddClip(c, CAIRO_FILL_RULE_WINDING, PathUse::kAside, [&](cairo_t* cr) { AddRectangle(cr, rect); });
}

// The rectangles are one path under the winding rule, so the clip is their union. A count of 0
// with a valid pointer leaves that path empty and clips everything away.
void CGContextClipToRects(CGContextRef c, const CGRect* rects, size_t count) {
  if (rects == nullptr || !AllFinite(rects, count)) return;
  AddClip(c, CAIRO_FILL_RULE_WINDING, PathUse::kAside, [&](cairo_t* cr) {
    for (size_t i = 0; i < count; i++) AddRectangle(cr, rects[i]);
  });
}

// Adds two things to the state, a mask and a clip to its rectangle. The transform has to be
// invertible because the mask is stored relative to the device.
void CGContextClipToMask(CGContextRef c, CGRect rect, CGImageRef mask) {
  Context* context = ContextOf(c);
  Image* m = Get<Image>(mask);
  cairo_matrix_t userToImage;
  if (context == nullptr || m == nullptr || !IsFinite(rect) || !IsInvertible(context->Full()) ||
      !ImageToUser(rect, *m, &userToImage))
    return;
  // An image mask's coverage is its alpha; a grey image's is its value.
  SharedSurface pixels = m->Surface();
  SharedSurface coverage = pixels;
  if (!IsImageMask(*m)) {
    coverage = AdoptSurface(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(m->width),
                                                       static_cast<int>(m->height)));
    // cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
    cairo_surface_flush(coverage.get());
    for (size_t y = 0; y < m->height; y++) {
      // Rows are found by stride and not by width, since cairo pads them: an A8 row 5 pixels wide
      // takes 8 bytes.
      auto* in = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pixels.get()) +
                                                   y * static_cast<size_t>(cairo_image_surface_get_stride(pixels.get())));
      uint8_t* out = cairo_image_surface_get_data(coverage.get()) +
                     y * static_cast<size_t>(cairo_image_surface_get_stride(coverage.get()));
      // In a grey pixel the colour channels are equal, so the lowest byte alone gives the
      // coverage.
      for (size_t x = 0; x < m->width; x++) out[x] = static_cast<uint8_t>(in[x] & 0xFF);
    }
    cairo_surface_mark_dirty(coverage.get());
  }
  // Device coordinates pin the mask to where the rectangle lies now, whatever happens to the
  // transform later. They go through user space to image pixels.
  cairo_matrix_t deviceToUser = context->Full();
  cairo_matrix_invert(&deviceToUser);
  context->state.masks.push_back(
      {coverage, Multiply(deviceToUser, userToImage), Filter(context->state.interpolation, m->interpolate)});
  CGContextClipToRect(c, rect); // nothing paints outside the mask's rectangle
}

CGRect CGContextGetClipBoundingBox(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr) return NullRect();
  Scope scope(*context, PathUse::kAside, true);
  if (!scope.Drawable()) return NullRect();
  double x1, y1, x2, y2;
  cairo_clip_extents(scope.cr(), &x1, &y1, &x2, &y2);
  return CGRectFromCairoExtents(x1, y1, x2, y2);
}

// Copies only the graphics state. The current path and allowsAntialiasing sit in the Context
// itself and are not saved.
void CGContextSaveGState(CGContextRef c) {
  if (Context* context = ContextOf(c)) context->saved.push_back(context->state);
}

void CGContextRestoreGState(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr || context->saved.empty()) return;
  // If two states were saved before a layer began, the layer's own save made it three and that
  // number was recorded. A restore at size 3 is refused, while one at size 4 undoes a save made
  // inside the layer.
  if (!context->layers.empty() && context->saved.size() <= context->layers.back()) return; // the layer's own
  context->state = std::move(context->saved.back());
  context->saved.pop_back();
}

void CGContextSetAlpha(CGContextRef c, CGFloat alpha) {
  if (Context* context = ContextOf(c); context != nullptr && IsFinite(alpha))
    context->state.alpha = std::clamp(alpha, 0.0, 1.0);
}

void CGContextSetBlendMode(CGContextRef c, CGBlendMode mode) {
  if (Context* context = ContextOf(c)) context->state.blend = BlendOperator(mode);
}

void CGContextSetFlatness(CGContextRef c, CGFloat flatness) {
  // NaN fails the comparison, and zero or less is ignored, so the last valid tolerance stays.
  if (Context* context = ContextOf(c); context != nullptr && flatness > 0 && IsFinite(flatness))
    context->state.tolerance = flatness;
}

void CGContextSetLineCap(CGContextRef c, CGLineCap cap) {
  if (Context* context = ContextOf(c); context != nullptr && cap >= kCGLineCapButt && cap <= kCGLineCapSquare)
    context->state.cap = static_cast<cairo_line_cap_t>(cap);
}

void CGContextSetLineJoin(CGContextRef c, CGLineJoin join) {
  if (Context* context = ContextOf(c); context != nullptr && join >= kCGLineJoinMiter && join <= kCGLineJoinBevel)
    context->state.join = static_cast<cairo_line_join_t>(join);
}

void CGContextSetLineWidth(CGContextRef c, CGFloat width) {
  if (Context* context = ContextOf(c); context != nullptr && width >= 0 && IsFinite(width))
    context->state.lineWidth = width;
}

void CGContextSetMiterLimit(CGContextRef c, CGFloat limit) {
  if (Context* context = ContextOf(c); context != nullptr && IsFinite(limit)) context->state.miterLimit = limit;
}

void CGContextSetLineDash(CGContextRef c, CGFloat phase, const CGFloat* lengths, size_t count) {
  Context* context = ContextOf(c);
  if (context == nullptr || !IsFinite(phase) || !AllFinite(lengths, count)) return;
  std::vector<double> dash;
  if (lengths != nullptr) dash.assign(lengths, lengths + count);
  // cairo refuses negative lengths and all-zero patterns; both draw solid here.
  bool usable = std::none_of(dash.begin(), dash.end(), [](double d) { return !(d >= 0); }) &&
                std::any_of(dash.begin(), dash.end(), [](double d) { return d > 0; });
  context->state.dash = usable ? dash : std::vector<double>();
  context->state.dashPhase = phase;
}

void CGContextSetRenderingIntent(CGContextRef c, CGColorRenderingIntent intent) {
  if (Context* context = ContextOf(c);
      context != nullptr && intent >= kCGRenderingIntentDefault && intent <= kCGRenderingIntentSaturation)
    context->state.intent = intent;
}

void CGContextSetAllowsAntialiasing(CGContextRef c, bool allows) {
  if (Context* context = ContextOf(c)) context->allowsAntialiasing = allows;
}

void CGContextSetShouldAntialias(CGContextRef c, bool should) {
  if (Context* context = ContextOf(c)) context->state.shouldAntialias = should;
}

void CGContextSetShouldSmoothFonts(CGContextRef c, bool should) {
  if (Context* context = ContextOf(c)) context->state.smoothFonts = should;
}

// The default shadow is black at one third opacity. The state keeps its own reference to the
// colour, so both objects created here are released at once.
void CGContextSetShadow(CGContextRef c, CGSize offset, CGFloat blur) {
  CGFloat black[] = {0, 0, 0, 1.0 / 3.0};
  CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
  CGColorRef color = CGColorCreate(space, black);
  CGContextSetShadowWithColor(c, offset, blur, color);
  CFRelease(color);
  CFRelease(space);
}

void CGContextSetShadowWithColor(CGContextRef c, CGSize offset, CGFloat blur, CGColorRef color) {
  Context* context = ContextOf(c);
  if (context == nullptr || !IsFinite(offset, blur)) return;
  context->state.shadowOffset = offset;
  context->state.shadowBlur = blur;
  context->state.shadowColor = Retained<CGColorRef>(color);
}

CGInterpolationQuality CGContextGetInterpolationQuality(CGContextRef c) {
  Context* context = ContextOf(c);
  return context != nullptr ? context->state.interpolation : kCGInterpolationDefault;
}

void CGContextSetInterpolationQuality(CGContextRef c, CGInterpolationQuality quality) {
  if (Context* context = ContextOf(c);
      context != nullptr && quality >= kCGInterpolationDefault && quality <= kCGInterpolationMedium)
    context->state.interpolation = quality;
}

// The new transform applies before the existing one. After a translation by 10 and then a scale of
// 2, x 1 becomes 2 and then 12. A singular result is stored as well, and Scopes then draw nothing
// until an earlier state is restored.
void CGContextConcatCTM(CGContextRef c, CGAffineTransform transform) {
  if (Context* context = ContextOf(c); context != nullptr && IsFinite(transform))
    context->state.ctm = Multiply(ToCairo(transform), context->state.ctm);
}

// Leaves out the base matrix, so callers do not see the flip to cairo's y-down pixels.
CGAffineTransform CGContextGetCTM(CGContextRef c) {
  Context* context = ContextOf(c);
  return context != nullptr ? FromCairo(context->state.ctm) : CGAffineTransform{1, 0, 0, 1, 0, 0};
}

// An infinite angle or NaN gives a matrix that is not finite, which CGContextConcatCTM then
// ignores.
void CGContextRotateCTM(CGContextRef c, CGFloat angle) {
  cairo_matrix_t m;
  cairo_matrix_init_rotate(&m, angle);
  CGContextConcatCTM(c, FromCairo(m));
}

void CGContextScaleCTM(CGContextRef c, CGFloat sx, CGFloat sy) { CGContextConcatCTM(c, {sx, 0, 0, sy, 0, 0}); }
void CGContextTranslateCTM(CGContextRef c, CGFloat tx, CGFloat ty) { CGContextConcatCTM(c, {1, 0, 0, 1, tx, ty}); }

// Stops at the context's default space: the base matrix is not applied, so the result is not in
// cairo's pixel coordinates.
CGRect CGContextConvertRectToDeviceSpace(CGContextRef c, CGRect rect) {
  Context* context = ContextOf(c);
  return context != nullptr ? TransformedBounds(context->state.ctm, rect) : rect;
}

CGRect CGContextConvertRectToUserSpace(CGContextRef c, CGRect rect) {
  Context* context = ContextOf(c);
  // A singular transform cannot be undone, so the rectangle is returned unchanged.
  if (context == nullptr || !IsInvertible(context->state.ctm)) return rect;
  cairo_matrix_t inverse = context->state.ctm;
  cairo_matrix_invert(&inverse);
  return TransformedBounds(inverse, rect);
}

void CGContextSetRGBFillColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
  if (!IsFinite(red, green, blue, alpha)) return;
  SetRGBPaint(c, &GState::fill, {red, green, blue, alpha});
}

void CGContextSetRGBStrokeColor(CGContextRef c, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
  if (!IsFinite(red, green, blue, alpha)) return;
  SetRGBPaint(c, &GState::stroke, {red, green, blue, alpha});
}

void CGContextSetFillColorWithColor(CGContextRef c, CGColorRef color) { SetColorPaint(c, &GState::fill, color); }
void CGContextSetStrokeColorWithColor(CGContextRef c, CGColorRef color) { SetColorPaint(c, &GState::stroke, color); }

void CGContextSetFillPattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components) {
  SetPatternPaint(c, &GState::fill, pattern, components);
}

void CGContextSetStrokePattern(CGContextRef c, CGPatternRef pattern, const CGFloat* components) {
  SetPatternPaint(c, &GState::stroke, pattern, components);
}

// The phase is read when painting, so it also moves patterns that were set before this call.
void CGContextSetPatternPhase(CGContextRef c, CGSize phase) {
  if (Context* context = ContextOf(c); context != nullptr && IsFinite(phase)) context->state.patternPhase = phase;
}

void CGContextBeginTransparencyLayer(CGContextRef c, CFDictionaryRef) {
  Context* context = ContextOf(c);
  if (context == nullptr) return;
  context->saved.push_back(context->state);
  // Recorded after the push, so the number counts the layer's own entry. Restore and the end of
  // the layer both rely on that.
  context->layers.push_back(context->saved.size());
  // Inside the layer everything draws plainly; alpha, masks, blend and shadow apply when it ends.
  context->state.alpha = 1;
  context->state.masks.clear();
  context->state.blend = CAIRO_OPERATOR_OVER;
  context->state.shadowColor = {};
  // The group stays open between calls and later Scopes nest inside it. The stored clips are kept
  // in the state, so they go on limiting what is drawn into the layer.
  cairo_push_group(context->cr);
}

void CGContextEndTransparencyLayer(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr || context->layers.empty()) return;
  // Drops states saved inside the layer and never restored. With 5 saved and 3 recorded, two go.
  // It cannot grow the list, since CGContextRestoreGState never goes below the recorded size.
  context->saved.resize(context->layers.back());
  context->layers.pop_back();
  // The outer state has to be back before Composite runs, because its alpha, masks, blend and
  // shadow are what the finished layer is drawn with.
  context->state = std::move(context->saved.back());
  context->saved.pop_back();
  // The group must be popped before the Scope opens: both save and restore the cairo state, and
  // these pairs have to nest.
  SharedPattern layer = AdoptPattern(cairo_pop_group(context->cr));
  // The group kept the cairo_t's own matrix; it is painted in device space.
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_pattern_set_matrix(layer.get(), &identity);
  Scope scope(*context, PathUse::kAside, true);
  cairo_identity_matrix(scope.cr());
  Composite(*context, [&] {
    cairo_set_source(scope.cr(), layer.get());
    cairo_paint(scope.cr());
  });
}

void CGContextFlush(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr) return;
  // Drawing still pending in cairo has to reach the pixels before the bitmap is flushed.
  cairo_surface_flush(cairo_get_target(context->cr));
  if (context->bitmap) context->bitmap->Flush();
}

CGContextRef LWCGContextCreateWithSurface(struct _cairo_surface* surface) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
    return nullptr;
  cairo_t* cr = cairo_create(surface);
  cairo_matrix_t flip;
  // Puts the origin at the bottom left with y going up. On a surface 100 pixels high, user (10,
  // 20) lands on pixel (10, 80).
  cairo_matrix_init(&flip, 1, 0, 0, -1, 0, cairo_image_surface_get_height(surface));
  CGContextRef context = Make<CGContextRef>(new Context(cr, flip));
  // The Context holds its own reference by now, so the one from cairo_create is given back.
  cairo_destroy(cr);
  return context;
}

// The base must be invertible because placing pattern tiles and masks inverts matrices that
// contain it. The caller keeps its own reference to cr.
CGContextRef LWCGContextCreateWithCairo(struct _cairo* cr, CGAffineTransform base) {
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !IsInvertible(ToCairo(base))) return nullptr;
  return Make<CGContextRef>(new Context(cr, ToCairo(base)));
}

// The surface is returned without a new reference, so a caller who needs it beyond the context's
// life has to take one. A target that is not an image surface gives null.
struct _cairo_surface* LWCGContextGetSurface(CGContextRef c) {
  Context* context = ContextOf(c);
  if (context == nullptr) return nullptr;
  cairo_surface_t* target = cairo_get_target(context->cr);
  return cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE ? target : nullptr;
}

} // extern "C"
