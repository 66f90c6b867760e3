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
//    display it does not have.
#include <cairo.h>


#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"
#include "native/coregraphics/CoreGraphics.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// The record of -[NSAffineTransform transformStruct].
struct TransformMatrix {
  double m11, m12, m21, m22, tX, tY;
};

// The address of an instance variable of the object's class; nullptr when it has none.
template <class T> T* InstanceVariable(id object, const char* name) {
  Ivar ivar = object ? class_getInstanceVariable(ObjectClass(object), name) : nullptr;
  return ivar ? reinterpret_cast<T*>(reinterpret_cast<char*>(object) + ivar_getOffset(ivar)) : nullptr;
}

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

NSSize SurfaceSize(id self, SEL) {
  cairo_surface_t** surface = InstanceVariable<cairo_surface_t*>(self, "_surface");
  if (!surface || !*surface) return {};
  return {double(cairo_image_surface_get_width(*surface)), double(cairo_image_surface_get_height(*surface))};
}

// The back end's surface class, holding one of our image surfaces; nil when
// the back end is not the cairo one.
Class PictureSurfaceClass() {
  static ClassOnce cls;
  return cls.Get([]() -> Class {
    Class base = objc_getClass("CairoSurface");
    if (!base) return nullptr;
    Class made = objc_allocateClassPair(base, "LorewrightPictureSurface", 0);
    class_addMethod(made, sel_registerName("size"), AsIMP(&SurfaceSize), "{_NSSize=dd}@:");
    objc_registerClassPair(made);
    return made;
  });
}

void FlushNothing(id, SEL) {}

// The class of the contexts over our surfaces: the back end's context class
// with a flushGraphics that does nothing, as there is no display to flush.
Class PictureContextClass(Class backEndContext) {
  static ClassOnce cls;
  return cls.Get([&]() -> Class {
    Class made = objc_allocateClassPair(backEndContext, "LorewrightPictureContext", 0);
    class_addMethod(made, sel_registerName("flushGraphics"), AsIMP(&FlushNothing), "v@:");
    objc_registerClassPair(made);
    return made;
  });
}

id ContextWithPort(id, SEL, void* port, unsigned char) {
  return Guarded<id>([&]() -> id {
    if (!port || CFGetTypeID(port) != CGContextGetTypeID()) return nullptr;
    cairo_surface_t* target = LWCGContextGetSurface(static_cast<CGContextRef>(port));
    Class surfaceClass = PictureSurfaceClass();
    if (!target || !surfaceClass) return nullptr;
    id context = Send<id>(objc_getClass("NSGraphicsContext"), "graphicsContextWithAttributes:",
                          Send<id>(objc_getClass("NSDictionary"), "dictionary"));
    id gstate = SendIfResponds<id>(context, "currentGState");
    id surface = Send<id>(NSObject::Allocate(surfaceClass), "init");
    cairo_surface_t** held = InstanceVariable<cairo_surface_t*>(surface, "_surface");
    if (!gstate || !held) {
      ReleaseQuietly(surface);
      return nullptr;
    }
    // The back end's surface destroys what it holds when it goes.
    *held = cairo_surface_reference(target);
    Send<void>(gstate, "GSSetSurface:::", surface, 0, cairo_image_surface_get_height(target));
    ReleaseQuietly(surface);
    object_setClass(context, PictureContextClass(ObjectClass(context)));
    return context;
  });
}

// The runtime does not carry a replaced implementation into the dispatch
// tables of subclasses that have inherited it, so the instance methods go
// on GSContext (the base of the back end's contexts) as its own too.
const Shim kGraphicsContextShims[] = {
    {"NSGraphicsContext", "graphicsPort", "^v@:", AsIMP(&ContextGraphicsPort), false, true},
    {"NSGraphicsContext", "CGContext", "^v@:", AsIMP(&ContextGraphicsPort), false, true},
    {"GSContext", "graphicsPort", "^v@:", AsIMP(&ContextGraphicsPort)},
    {"GSContext", "CGContext", "^v@:", AsIMP(&ContextGraphicsPort)},
    {"NSGraphicsContext", "graphicsContextWithGraphicsPort:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true, true},
    {"NSGraphicsContext", "graphicsContextWithCGContext:flipped:", "@@:^vC", AsIMP(&ContextWithPort), true},
};

} // namespace

std::span<const Shim> GraphicsContextShims() { return kGraphicsContextShims; }

} // namespace Cocoa::Shims
