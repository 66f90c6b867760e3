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
//    context can be made, and a text is drawn only into a current context.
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

IMP gDrawStringAtPoint = nullptr, gDrawStringInRect = nullptr, gDrawStringWithRect = nullptr;
IMP gDrawAttributedAtPoint = nullptr, gDrawAttributedInRect = nullptr, gDrawAttributedWithRect = nullptr;

// GNUstep lays out every text it draws in one text storage of its own. With
// no back end its fonts raised halfway through and left that storage broken:
// the next draw read through a null pointer. A text is drawn only into a
// current context; without one the draw raises before GNUstep begins.
template <IMP* Original, class... Geometry>
void DrawnIntoTheCurrentContext(id self, SEL selector, Geometry... geometry) {
  if (!Guarded<id>([] { return Send<id>(objc_getClass("NSGraphicsContext"), "currentContext"); }))
    RaiseNatively("NSInternalInconsistencyException", "There is no current graphics context to draw the text into.");
  AsFunction<void(id, SEL, Geometry...)>(*Original)(self, selector, geometry...);
}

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

// The runtime does not carry a replaced implementation into the dispatch
// tables of subclasses that have inherited it, so the instance methods go
// on GSContext (the base of the back end's contexts) as its own too.
const Shim kGraphicsContextShims[] = {
    {"NSGraphicsContext", "graphicsPort", "^v@:", AsIMP(&ContextGraphicsPort), false, true, nullptr, kLiveCairo},
    {"NSGraphicsContext", "CGContext", "^v@:", AsIMP(&ContextGraphicsPort), false, true, nullptr, kLiveCairo},
    {"GSContext", "graphicsPort", "^v@:", AsIMP(&ContextGraphicsPort), false, false, nullptr, kLiveCairo},
    {"GSContext", "CGContext", "^v@:", AsIMP(&ContextGraphicsPort), false, false, nullptr, kLiveCairo},
    {"NSGraphicsContext", "graphicsContextWithGraphicsPort:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true, true,
     nullptr, kOwnSurface, AsIMP(&NoContextWithPort)},
    {"NSGraphicsContext", "graphicsContextWithCGContext:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true, false,
     nullptr, kOwnSurface, AsIMP(&NoContextWithPort)},
    {"NSGraphicsContext", "graphicsContextWithBitmapImageRep:", "@@:@", AsIMP(&ContextWithBitmap), true, true,
     nullptr, kOwnSurface, AsIMP(&NoContextWithBitmap)},
    {"NSGraphicsContext", "allocWithZone:", "@@:" LW_ZONE, AsIMP(&ContextAllocWithZone), true, true,
     &gContextAllocWithZone},
    {"NSString", "drawAtPoint:withAttributes:", "v@:" LW_POINT "@",
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawStringAtPoint, NSPoint, id>), false, true, &gDrawStringAtPoint},
    {"NSString", "drawInRect:withAttributes:", "v@:" LW_RECT "@",
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawStringInRect, NSRect, id>), false, true, &gDrawStringInRect},
    {"NSString", "drawWithRect:options:attributes:", "v@:" LW_RECT "I@",
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawStringWithRect, NSRect, uint32_t, id>), false, true,
     &gDrawStringWithRect},
    {"NSAttributedString", "drawAtPoint:", "v@:" LW_POINT,
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawAttributedAtPoint, NSPoint>), false, true, &gDrawAttributedAtPoint},
    {"NSAttributedString", "drawInRect:", "v@:" LW_RECT,
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawAttributedInRect, NSRect>), false, true, &gDrawAttributedInRect},
    {"NSAttributedString", "drawWithRect:options:", "v@:" LW_RECT "I",
     AsIMP(&DrawnIntoTheCurrentContext<&gDrawAttributedWithRect, NSRect, uint32_t>), false, true,
     &gDrawAttributedWithRect},
};

} // namespace

std::span<const Shim> GraphicsContextShims() { return kGraphicsContextShims; }

} // namespace Cocoa::Shims
