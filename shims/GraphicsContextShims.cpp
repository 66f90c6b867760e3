// NSGraphicsContext and CoreGraphics contexts, both ways, on GNUstep's cairo
// back end, whose contexts answer nil for a CoreGraphics context and cannot
// draw into a port of ours.
//  - graphicsPort / CGContext: a CoreGraphics context over the context's
//    live cairo_t (the _ct of its current CairoGState). GNUstep applies its
//    user transform (GSCurrentCTM) to paths itself and leaves only the device
//    flip on the cairo_t, so the CG context's base is that flip after the
//    user transform. The CG layer restores the cairo_t after every call.
//  - graphicsContextWithGraphicsPort:flipped: / graphicsContextWithCGContext:
//    flipped:: a new cairo context of AppKit's whose gstate draws into the
//    image surface of our CoreGraphics context (a picture's, say), through a
//    run-time subclass of the back end's CairoSurface holding that surface.
//    Such a context is of a run-time subclass of the back end's context
//    class whose flushGraphics does nothing: the back end's would flush a
//    display it does not have; nor does it draw to the screen, which the
//    back end's answers for every context. A flipped one has the flip in
//    its transform.
//  - graphicsContextWithBitmapImageRep:: the same over the bitmap's pixels.
// What these read and write of the back end's private make-up is checked
// when they are installed: where it differs, the port is GNUstep's own (nil)
// and no context is made over a surface of ours.
//  - Before the back end is loaded (the application object loads it), no
//    context can be made.
//  - The kit draws only into a current context: where none is, its drawing
//    raises.
#include <cairo.h>

#include <cstring>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "native/coregraphics/CoreGraphics.h"
#include "shims/ImagePixels.h"
#include "shims/ShimObjects.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// The record of -[NSAffineTransform transformStruct].
struct TransformMatrix {
  double m11, m12, m21, m22, tX, tY;
};

void* ContextGraphicsPort(id self, SEL) {
  return Guarded<void*>([&]() -> void* {
    cairo_t** live = InstanceVariable<cairo_t*>(SendIfResponds<id>(self, "currentGState"), "_ct");
    if (!live || !*live) return nullptr;
    cairo_matrix_t device, user, base;
    cairo_get_matrix(*live, &device);
    const auto ctm = Send<TransformMatrix>(Send<id>(self, "GSCurrentCTM"), "transformStruct");
    cairo_matrix_init(&user, ctm.m11, ctm.m12, ctm.m21, ctm.m22, ctm.tX, ctm.tY);
    cairo_matrix_multiply(&base, &user, &device);
    CGContextRef context =
        LWCGContextCreateWithCairo(*live, CGAffineTransform{base.xx, base.yx, base.xy, base.yy, base.x0, base.y0});
    return context ? Send<id>(reinterpret_cast<id>(context), "autorelease") : nullptr;
  });
}

// A bitmap context draws into an ARGB32 copy of the bitmap's pixels (cairo
// has no layout of GNUstep's byte-ordered samples) behind a cairo observer,
// which writes the pixels each drawing operation changed back into the bitmap.
struct BitmapWriteBack {
  id bitmap;                     // retained
  cairo_surface_t* pixels;       // referenced
  std::vector<uint32_t> written; // the pixels as last written back
};
const cairo_user_data_key_t kWriteBackKey{};

void WriteBack(cairo_surface_t*, cairo_surface_t*, void* data) {
  auto* record = static_cast<BitmapWriteBack*>(data);
  cairo_surface_flush(record->pixels);
  CopyChangedARGB32ToBitmap(cairo_image_surface_get_data(record->pixels),
                            size_t(cairo_image_surface_get_stride(record->pixels)), record->written.data(),
                            record->bitmap);
}

void DropWriteBack(void* data) {
  auto* record = static_cast<BitmapWriteBack*>(data);
  ReleaseQuietly(record->bitmap);
  cairo_surface_destroy(record->pixels);
  delete record;
}

// A new observer drawing into a copy of the bitmap's pixels; nullptr for a
// bitmap without 8-bit meshed grey or RGB samples.
cairo_surface_t* NewSurfaceOverBitmap(id bitmap) {
  if (!HasMeshedBytes(bitmap)) return nullptr;
  const auto width = Send<int64_t>(bitmap, "pixelsWide"), height = Send<int64_t>(bitmap, "pixelsHigh");
  auto* record = new BitmapWriteBack{Send<id>(bitmap, "retain"),
                                     cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)),
                                     std::vector<uint32_t>(size_t(width * height))};
  CopyBitmapToARGB32(bitmap, reinterpret_cast<uint8_t*>(record->written.data()), size_t(width) * 4);
  cairo_surface_flush(record->pixels);
  uint8_t* rows = cairo_image_surface_get_data(record->pixels);
  const auto stride = size_t(cairo_image_surface_get_stride(record->pixels));
  for (int64_t y = 0; y < height; ++y)
    std::memcpy(rows + size_t(y) * stride, record->written.data() + y * width, size_t(width) * 4);
  cairo_surface_mark_dirty(record->pixels);
  cairo_surface_t* observer = cairo_surface_create_observer(record->pixels, CAIRO_SURFACE_OBSERVER_NORMAL);
  cairo_surface_set_user_data(observer, &kWriteBackKey, record, &DropWriteBack);
  for (auto add : {&cairo_surface_observer_add_paint_callback, &cairo_surface_observer_add_mask_callback,
                   &cairo_surface_observer_add_fill_callback, &cairo_surface_observer_add_stroke_callback,
                   &cairo_surface_observer_add_glyphs_callback})
    add(observer, &WriteBack, record);
  return observer;
}

// The image surface a context draws into: the surface itself, or the copy
// behind a bitmap's observer.
cairo_surface_t* DrawnImage(cairo_surface_t* surface) {
  const auto* record = static_cast<BitmapWriteBack*>(cairo_surface_get_user_data(surface, &kWriteBackKey));
  return record ? record->pixels : surface;
}

NSSize SurfaceSize(id self, SEL) {
  cairo_surface_t** surface = InstanceVariable<cairo_surface_t*>(self, "_surface");
  if (!surface || !*surface) return {};
  cairo_surface_t* image = DrawnImage(*surface);
  return {double(cairo_image_surface_get_width(image)), double(cairo_image_surface_get_height(image))};
}

// The back end's surface class, holding one of our image surfaces; nil when
// the back end is not the cairo one.
Class PictureSurfaceClass() {
  static ClassOnce cls;
  return cls.Get([]() -> Class {
    if (!objc_getClass("CairoSurface")) return nullptr;
    return MakeDelegateClass("LorewrightPictureSurface", "CairoSurface",
                             {{"size", AsIMP(&SurfaceSize), "{_NSSize=dd}@:"}});
  });
}

void FlushNothing(id, SEL) {}
unsigned char AnswerNo(id, SEL) { return false; }

// The class of the contexts over our surfaces: the back end's context class
// with a flushGraphics that does nothing, as there is no display to flush,
// and that draws to no screen.
Class PictureContextClass(Class backEndContext) {
  static ClassOnce cls;
  return cls.Get([&]() -> Class {
    return MakeDelegateClass("LorewrightPictureContext", class_getName(backEndContext),
                             {{"flushGraphics", AsIMP(&FlushNothing), "v@:"},
                              {"isDrawingToScreen", AsIMP(&AnswerNo), "C@:"}});
  });
}

// A new context of AppKit's drawing into `surface`, which it holds from
// now on; nil when the back end is not the cairo one. Flipped, y runs down
// from the top edge, and the context says so.
id ContextOverSurface(cairo_surface_t* surface, bool flipped) {
  Class surfaceClass = PictureSurfaceClass();
  if (!surfaceClass) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  id context = Send<id>(objc_getClass("NSGraphicsContext"), "graphicsContextWithAttributes:",
                        Send<id>(objc_getClass("NSDictionary"), "dictionary"));
  id gstate = SendIfResponds<id>(context, "currentGState");
  id held = Send<id>(NSObject::Allocate(surfaceClass), "init");
  cairo_surface_t** slot = InstanceVariable<cairo_surface_t*>(held, "_surface");
  if (!gstate || !slot) {
    ReleaseQuietly(held);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The back end's surface destroys what it holds when it goes.
  *slot = surface;
  const double height = cairo_image_surface_get_height(DrawnImage(surface));
  Send<void>(gstate, "GSSetSurface:::", held, 0, int(height));
  ReleaseQuietly(held);
  object_setClass(context, PictureContextClass(ObjectClass(context)));
  if (flipped) {
    id flip = Send<id>(objc_getClass("NSAffineTransform"), "transform");
    Send<void>(flip, "translateXBy:yBy:", 0.0, height);
    Send<void>(flip, "scaleXBy:yBy:", 1.0, -1.0);
    Send<void>(context, "GSConcatCTM:", flip);
    if (auto* isFlipped = InstanceVariable<unsigned char>(context, "_isFlipped")) *isFlipped = 1;
  }
  return context;
}

id ContextWithPort(id, SEL, void* port, unsigned char flipped) {
  return Guarded<id>([&]() -> id {
    if (!port || CFGetTypeID(port) != CGContextGetTypeID()) return nullptr;
    cairo_surface_t* target = LWCGContextGetSurface(static_cast<CGContextRef>(port));
    return target ? ContextOverSurface(cairo_surface_reference(target), flipped) : nullptr;
  });
}

// GNUstep's own bitmap contexts crash at the first drawing.
id ContextWithBitmap(id, SEL, id bitmap) {
  return Guarded<id>([&]() -> id {
    cairo_surface_t* surface = bitmap ? NewSurfaceOverBitmap(bitmap) : nullptr;
    return surface ? ContextOverSurface(surface, false) : nullptr;
  });
}

IMP gContextAllocWithZone = nullptr;
thread_local int gContextsAllocating = 0;

// Until the back end is loaded, GNUstep's default context class is
// NSGraphicsContext itself, whose allocation hands itself to the default
// class: a loop that never returned. Met a second time within one
// allocation, it raises instead.
id ContextAllocWithZone(id self, SEL selector, void* zone) {
  if (gContextsAllocating > 0 && self == AsId(objc_getClass("NSGraphicsContext")))
    RaiseNatively("NSInternalInconsistencyException",
                  "No graphics context is made before the application object loads the drawing back end.");
  Counted allocating(gContextsAllocating);
  return AsFunction<id(id, SEL, void*)>(gContextAllocWithZone)(self, selector, zone);
}

// GNUstep draws through the current context's table of operators, which
// it reads without asking whether there is a context: with none, a drawing
// read through a null pointer, and a text drawn halfway left GNUstep's one
// layout of texts broken for the next draw. So each of the kit's methods that
// reaches the current context to draw into it or use its state (the callers
// of GNUstep's GSCurrentContext()) raises before GNUstep begins where no
// context is current; one member routed through another (a colour's fill,
// a swatch, a line stroked) raises in the one it reaches. It keeps the
// method it replaced.
template <Cocoa::detail::ClassName Class, Cocoa::detail::ClassName Selector, class R, class... A>
struct IntoTheCurrentContext {
  static inline IMP replaced = nullptr;
  static R Draw(id self, SEL selector, A... args) {
    RequireCurrentContext();
    return AsFunction<R(id, SEL, A...)>(replaced)(self, selector, args...);
  }
  static Shim Row(const char* encoding, bool classMethod = false) {
    return {Class.text, Selector.text, encoding, AsIMP(&Draw), classMethod, true, &replaced};
  }
};

// Where the back end differs from what these rely on, no context is made.
id NoContextWithPort(id, SEL, void*, unsigned char) { return nullptr; }
id NoContextWithBitmap(id, SEL, id) { return nullptr; }

// The back end's live cairo_t.
const PrivateDetail kLiveCairo[] = {
    {PrivateDetail::InstanceMethod, "GSContext", "currentGState", "@@:"},
    {PrivateDetail::Variable, "CairoGState", "_ct", "^{_cairo=}"},
};
// A new context's gstate drawing into a surface of ours.
const PrivateDetail kOwnSurface[] = {
    {PrivateDetail::InstanceMethod, "GSContext", "currentGState", "@@:"},
    {PrivateDetail::InstanceMethod, "CairoGState", "GSSetSurface:::", "v@:@ii"},
    {PrivateDetail::Variable, "CairoSurface", "_surface", "^{_cairo_surface=}"},
    {PrivateDetail::Variable, "NSGraphicsContext", "_isFlipped", "C"},
};

} // namespace

void RequireCurrentContext() {
  if (!Guarded<id>([] { return Send<id>(CachedClass<"NSGraphicsContext">(), "currentContext"); }))
    RaiseNatively("NSInternalInconsistencyException", "There is no current graphics context to draw into.");
}

std::span<const KindShim> DrawingEntryShims() {
  // GNUstep's views and cells draw through its theme, whose C drawing
  // functions read the current context without asking whether there is one;
  // a display locks a window's context first, so only these, called
  // directly, met none.
  static const KindShim shims[] = {
      {"NSView", "drawRect:", &RequireCurrentContext},
      {"NSCell", "drawWithFrame:inView:", &RequireCurrentContext},
      {"NSCell", "drawInteriorWithFrame:inView:", &RequireCurrentContext},
      {"NSImageRep", "draw", &RequireCurrentContext},
  };
  return shims;
}

std::span<const Shim> GraphicsContextShims() {
  const bool classMethod = true;
  static const std::vector<Shim> shims = {
      {"NSGraphicsContext", "graphicsPort", "^v@:", AsIMP(&ContextGraphicsPort), false, true, nullptr, kLiveCairo},
      {"NSGraphicsContext", "CGContext", "^v@:", AsIMP(&ContextGraphicsPort), false, true, nullptr, kLiveCairo},
      {"NSGraphicsContext", "graphicsContextWithGraphicsPort:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true, true,
       nullptr, kOwnSurface, AsIMP(&NoContextWithPort)},
      {"NSGraphicsContext", "graphicsContextWithCGContext:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true, false,
       nullptr, kOwnSurface, AsIMP(&NoContextWithPort)},
      {"NSGraphicsContext", "graphicsContextWithBitmapImageRep:", "@@:@", AsIMP(&ContextWithBitmap), true, true,
       nullptr, kOwnSurface, AsIMP(&NoContextWithBitmap)},
      {"NSGraphicsContext", "allocWithZone:", "@@:" LW_ZONE, AsIMP(&ContextAllocWithZone), true, true,
       &gContextAllocWithZone},
      // Each class that implements the method itself: GNUstep's colours set
      // themselves in the classes of their colour spaces.
      IntoTheCurrentContext<"NSBezierPath", "fill", void>::Row("v@:"),
      IntoTheCurrentContext<"NSBezierPath", "stroke", void>::Row("v@:"),
      IntoTheCurrentContext<"NSBezierPath", "addClip", void>::Row("v@:"),
      IntoTheCurrentContext<"NSBezierPath", "setClip", void>::Row("v@:"),
      IntoTheCurrentContext<"NSBezierPath", "appendBezierPathWithPackedGlyphs:", void, const char*>::Row(
          "v@:r*"),
      IntoTheCurrentContext<"NSBezierPath", "fillRect:", void, NSRect>::Row("v@:" LW_RECT, classMethod),
      IntoTheCurrentContext<"NSBezierPath", "strokeRect:", void, NSRect>::Row("v@:" LW_RECT, classMethod),
      IntoTheCurrentContext<"NSBezierPath", "clipRect:", void, NSRect>::Row("v@:" LW_RECT, classMethod),
      // A default is also the current context's.
      IntoTheCurrentContext<"NSBezierPath", "setDefaultFlatness:", void, double>::Row("v@:d", classMethod),
      IntoTheCurrentContext<"NSBezierPath", "setDefaultLineWidth:", void, double>::Row("v@:d", classMethod),
      IntoTheCurrentContext<"NSBezierPath", "setDefaultMiterLimit:", void, double>::Row("v@:d", classMethod),
      IntoTheCurrentContext<"NSBezierPath", "setDefaultLineCapStyle:", void, uint32_t>::Row("v@:I",
                                                                                             classMethod),
      IntoTheCurrentContext<"NSBezierPath", "setDefaultLineJoinStyle:", void, uint32_t>::Row("v@:I",
                                                                                              classMethod),
      IntoTheCurrentContext<"GSRGBColor", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"GSRGBColor", "setFill", void>::Row("v@:"),
      IntoTheCurrentContext<"GSRGBColor", "setStroke", void>::Row("v@:"),
      IntoTheCurrentContext<"GSWhiteColor", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"GSDeviceCMYKColor", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"GSPatternColor", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"NSAffineTransform", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"NSAffineTransform", "concat", void>::Row("v@:"),
      IntoTheCurrentContext<"NSFont", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"NSImage", "drawInRect:fromRect:operation:fraction:respectFlipped:hints:", void,
                            NSRect, NSRect, uint64_t, double, unsigned char, id>::Row("v@:" LW_RECT LW_RECT
                                                                                   "QdC@"),
      IntoTheCurrentContext<"NSImage", "compositeToPoint:fromRect:operation:fraction:", void, NSPoint, NSRect,
                            uint64_t, double>::Row("v@:" LW_POINT LW_RECT "Qd"),
      IntoTheCurrentContext<"NSImage", "drawRepresentation:inRect:", unsigned char, id, NSRect>::Row(
          "C@:@" LW_RECT),
      IntoTheCurrentContext<"NSImageRep", "drawAtPoint:", unsigned char, NSPoint>::Row("C@:" LW_POINT),
      IntoTheCurrentContext<"NSImageRep", "drawInRect:", unsigned char, NSRect>::Row("C@:" LW_RECT),
      IntoTheCurrentContext<"NSImageRep", "drawInRect:fromRect:operation:fraction:respectFlipped:hints:",
                            unsigned char, NSRect, NSRect, uint64_t, double, unsigned char, id>::Row(
          "C@:" LW_RECT LW_RECT "QdC@"),
      IntoTheCurrentContext<"NSCustomImageRep", "drawAtPoint:", unsigned char, NSPoint>::Row("C@:" LW_POINT),
      IntoTheCurrentContext<"NSCustomImageRep", "drawInRect:", unsigned char, NSRect>::Row("C@:" LW_RECT),
      // A shadow is the current context's state.
      IntoTheCurrentContext<"NSShadow", "set", void>::Row("v@:"),
      IntoTheCurrentContext<"NSGradient", "drawFromPoint:toPoint:options:", void, NSPoint, NSPoint, uint64_t>::Row(
          "v@:" LW_POINT LW_POINT "Q"),
      IntoTheCurrentContext<"NSGradient", "drawFromCenter:radius:toCenter:radius:options:", void, NSPoint, double,
                            NSPoint, double, uint64_t>::Row("v@:" LW_POINT "d" LW_POINT "dQ"),
      IntoTheCurrentContext<"NSLayoutManager", "drawGlyphsForGlyphRange:atPoint:", void, NSRange,
                            NSPoint>::Row("v@:" LW_RANGE LW_POINT),
      IntoTheCurrentContext<"NSLayoutManager", "drawBackgroundForGlyphRange:atPoint:", void, NSRange,
                            NSPoint>::Row("v@:" LW_RANGE LW_POINT),
      // A text's layout is the kit's one for every text drawn.
      IntoTheCurrentContext<"NSString", "drawAtPoint:withAttributes:", void, NSPoint, id>::Row("v@:" LW_POINT
                                                                                              "@"),
      IntoTheCurrentContext<"NSString", "drawInRect:withAttributes:", void, NSRect, id>::Row("v@:" LW_RECT "@"),
      IntoTheCurrentContext<"NSString", "drawWithRect:options:attributes:", void, NSRect, uint32_t, id>::Row(
          "v@:" LW_RECT "I@"),
      IntoTheCurrentContext<"NSAttributedString", "drawAtPoint:", void, NSPoint>::Row("v@:" LW_POINT),
      IntoTheCurrentContext<"NSAttributedString", "drawInRect:", void, NSRect>::Row("v@:" LW_RECT),
      IntoTheCurrentContext<"NSAttributedString", "drawWithRect:options:", void, NSRect, uint32_t>::Row(
          "v@:" LW_RECT "I"),
  };
  return shims;
}

} // namespace Cocoa::Shims
