/*
 * Builds a table in which each entry pairs a closure that draws with a predicate that judges the
 * pixels afterwards. The caller supplies the bitmap, the context and the Pixels; nothing here
 * makes a context or checks for the raise. The small factories before the table make blue
 * subjects, so that ink from the subject can be told from the red set beforehand. Clips,
 * transforms and colours are left as an entry set them, so each entry needs a fresh context.
 */
#pragma once
// Every drawing member of the wrappers that reaches the current context, and
// the kit's drawing that only a send reaches, as one drawing each: into an
// 8 × 8 bitmap whose context is current, after a red fill and stroke colour,
// each does what `drawn` tells of its pixels; with no current context each
// raises.
#include <functional>
#include <vector>

#include "appkit/NSAffineTransform.h"
#include "appkit/NSBezierPath.h"
#include "appkit/NSColor.h"
#include "appkit/NSColorspace.h"
#include "appkit/NSFont.h"
#include "appkit/NSImage.h"
#include "appkit/NSImageRep.h"
#include "appkit/NSTextBlock.h"
#include "appkit/NSTextTable.h"
#include "appkit/NSView.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/testing/RecordingDouble.h"
#include "gui/Picture.h"

namespace Cocoa::DrawingEntries {

// Whether the pixel at x, y (y up from the bottom, as the context draws) has
// ink, and whether that ink is the red set before the drawing.
struct Pixels {
  // The predicates use the two together: ink that is not red came from the drawing's own colour,
  // while red ink shows that the colour set beforehand was used.
  std::function<bool(int64_t x, int64_t y)> inked, red;
};

// `draw` can be run more than once, with a context and without: the closures hold their captures
// by value and make most of their objects anew on each run. `name` is not owned and has to outlive
// the entry, as the literals in All do.
struct Entry {
  const char* name;
  std::function<void()> draw;
  std::function<bool(const Pixels&)> drawn;
};

// A 4 × 4 image, all blue.
inline fw::Ref<NSImage> BlueImage() {
  auto picture = fw::New<fw::Picture>(4, 4);
  for (int64_t y = 0; y < 4; ++y)
    for (int64_t x = 0; x < 4; ++x) picture->SetPixel(x, y, fw::Color::RGB(0, 0, 255));
  return NSImage::CreateWithPicture(picture);
}

inline fw::Ref<NSAffineTransform> Translation(double x) {
  auto transform = NSAffineTransform::Create();
  transform->Translate(x, 0);
  return transform;
}

// A new view of the kit's class, 8 × 8.
inline fw::Ref<NSView> KitView(const char* className) {
  // The reference from alloc and init is not autoreleased here, unlike the one in BlueGradient; it
  // is handed to the wrapper together with `true`.
  id view = Send<id>(Send<id>(NSClassFromString(className), "alloc"), "initWithFrame:", NSRect{{0, 0}, {8, 8}});
  return fw::New<NSView>(view, true);
}

// A box of a class made at run time, after the shims, drawing as its
// superclass does.
inline void DrawAsBox(id self, SEL selector, NSRect rect) {
  using Draw = void (*)(id, SEL, NSRect);
  // The implementation is taken from NSBox itself, because sending drawRect: to self would come
  // back here without end. It is looked up at each draw, so it is the one NSBox has at that
  // moment.
  reinterpret_cast<Draw>(class_getMethodImplementation(CachedClass<"NSBox">(), selector))(self, selector, rect);
}
inline fw::Ref<NSView> RunTimeBox() {
  // The class name can be registered only once in the process, hence the static. The type string
  // spells out NSRect as a point and a size of two doubles each.
  static Class box =
      MakeDelegateClass("LWTestRunTimeBox", "NSBox",
                        {{"drawRect:", RecordingDouble::Implementation(&DrawAsBox),
                          "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}"}});
  return fw::New<NSView>(Send<id>(Send<id>(box, "alloc"), "initWithFrame:", NSRect{{0, 0}, {8, 8}}), true);
}

// A blue gradient.
inline id BlueGradient() {
  // Both ends have the same colour, so a painted pixel is blue wherever it lies along the gradient
  // and no predicate depends on the blending.
  id blue = Send<id>(CachedClass<"NSColor">(), "blueColor");
  return Send<id>(Send<id>(Send<id>(CachedClass<"NSGradient">(), "alloc"), "initWithStartingColor:endingColor:", blue,
                           blue),
                  "autorelease");
}

// An 8 × 8 representation whose delegate fills it blue, where a context is
// current: it draws nothing else, so only the representation's draw can
// refuse a drawing with none.
inline void FillBlue(id, SEL, id) {
  if (!Send<id>(CachedClass<"NSGraphicsContext">(), "currentContext")) return;
  Send<void>(Send<id>(CachedClass<"NSColor">(), "blueColor"), "set");
  Send<void>(CachedClass<"NSBezierPath">(), "fillRect:", NSRect{{0, 0}, {8, 8}});
}
inline fw::Ref<NSImageRep> BlueCustomRepresentation() {
  // The method takes one object besides self and the selector, the representation being drawn,
  // which FillBlue ignores.
  static Class drawer = MakeDelegateClass("LWTestBlueDrawer", "NSObject",
                                          {{"drawBlue:", RecordingDouble::Implementation(&FillBlue), "v@:@"}});
  id delegate = Send<id>(Send<id>(Send<id>(drawer, "alloc"), "init"), "autorelease");
  auto representation = fw::New<NSImageRep>(
      Send<id>(Send<id>(CachedClass<"NSCustomImageRep">(), "alloc"), "initWithDrawSelector:delegate:",
               SelectorNamed("drawBlue:"), delegate),
      true);
  // The size matches the 8 × 8 rectangle that FillBlue fills.
  representation->SetSize({8, 8});
  return representation;
}

inline std::vector<Entry> All() {
  using Path = NSBezierPath;
  // The square's edges run through pixel centres: its left edge at x = 1.5, stroked one unit wide,
  // covers 1 to 2, which is exactly column 1. On whole coordinates the line would spread over two
  // columns at partial strength.
  const NSRect leftHalf{{0, 0}, {4, 8}}, whole{{0, 0}, {8, 8}}, square{{1.5, 1.5}, {5, 5}};
  // The left half covers columns 0 to 3; the samples 1 and 6 keep clear of the border at x = 4,
  // where smoothing could leave partial ink.
  const auto onlyLeftHalf = [](const Pixels& p) { return p.inked(1, 3) && !p.inked(6, 3); };
  // Pixel (1, 4) lies on the stroked left edge and (4, 4) inside the square, so a fill in place of
  // a stroke fails.
  const auto squareEdge = [](const Pixels& p) { return p.inked(1, 4) && !p.inked(4, 4); };
  // Another colour than the red set before filled the whole bitmap.
  const auto recoloured = [](const Pixels& p) { return p.inked(3, 3) && !p.red(3, 3); };
  // The colour is made while the table is built and held by the closure, so making it is not part
  // of the drawing under test. Setting a colour leaves no ink, hence the fill after it.
  const auto colouredBy = [whole](fw::Ref<NSColor> color) {
    return [color, whole] {
      color->SetColor();
      Path::fillRect(whole);
    };
  };
  const auto over = NSImage::NSComposite(2);
  const NSRect imageRect{{0, 0}, {4, 4}};
  // The 4 × 4 image at the origin covers columns and rows 0 to 3: (1, 1) lies inside it and (6, 6)
  // outside in both directions. Ink that is not red shows that the image's own pixels arrived.
  const auto imageInked = [](const Pixels& p) { return p.inked(1, 1) && !p.red(1, 1) && !p.inked(6, 6); };
  const auto firstRepresentation = [] { return BlueImage()->Representations().at(0); };
  const auto blockWithBackground = [] {
    auto block = fw::New<NSTextBlock>();
    block->SetBackgroundColor(NSColor::ColorWithRGB(0, 0, 1, 1));
    return block;
  };
  // A default set to the value it has: the call alone is what is seen.
  const auto unchanged = [](const Pixels&) { return true; };
  // For drawings whose look the theme decides: it shows that something reached the bitmap, not
  // what or where.
  const auto anyInk = [](const Pixels& p) {
    for (int64_t y = 0; y < 8; ++y)
      for (int64_t x = 0; x < 8; ++x)
        if (p.inked(x, y)) return true;
    return false;
  };
  // GNUstep's views and cells draw through its theme's C drawing functions.
  const auto viewDrawn = [whole](const char* className) {
    // The view is made inside the closure and asked to draw directly, without a window or a focus
    // lock, so its drawing goes to the context that is current.
    return [className, whole] { KitView(className)->DrawRect(whole); };
  };
  return {
      {"a path filled", [leftHalf] { Path::bezierPathWithRect(leftHalf)->fill(); }, onlyLeftHalf},
      {"a path stroked", [square] { Path::bezierPathWithRect(square)->stroke(); }, squareEdge},
      {"a path added to the clip",
       [leftHalf, whole] {
         // A clip leaves no ink by itself; filling the whole bitmap afterwards makes it visible,
         // as only columns 0 to 3 take the colour.
         Path::bezierPathWithRect(leftHalf)->addClip();
         Path::fillRect(whole);
       },
       onlyLeftHalf},
      {"a path made the clip",
       [leftHalf, whole] {
         // This replaces the clip where addClip narrows it. With a clip that starts as the whole
         // bitmap both leave the left half, so one predicate serves both.
         Path::bezierPathWithRect(leftHalf)->setClip();
         Path::fillRect(whole);
       },
       onlyLeftHalf},
      {"a rectangle filled", [leftHalf] { Path::fillRect(leftHalf); }, onlyLeftHalf},
      {"a rectangle stroked", [square] { Path::strokeRect(square); }, squareEdge},
      {"a rectangle clipped",
       [leftHalf, whole] {
         Path::clipRect(leftHalf);
         Path::fillRect(whole);
       },
       onlyLeftHalf},
      {"a line stroked", [] { Path::strokeLine({0, 4.5}, {8, 4.5}); },
       [](const Pixels& p) { return p.inked(3, 4) && !p.inked(3, 2); }},
      {"the default line width",
       [] {
         // Three units wide around y = 4.5, the line covers 3 to 6, that is rows 3, 4 and 5. At a
         // width of 1 only row 4 would have ink, so rows 3 and 5 prove that the default was used.
         Path::SetDefaultLineWidth(3);
         Path::strokeLine({0, 4.5}, {8, 4.5});
         // The default belongs to the class, not to the context, so a fresh context would not
         // reset it and later strokes would come out wide.
         Path::SetDefaultLineWidth(1);
       },
       [](const Pixels& p) { return p.inked(3, 3) && p.inked(3, 5) && !p.inked(3, 1); }},
      {"the default flatness", [] { Path::SetDefaultFlatness(Path::defaultFlatness()); }, unchanged},
      {"the default miter limit", [] { Path::SetDefaultMiterLimit(Path::defaultMiterLimit()); }, unchanged},
      {"the default line cap", [] { Path::SetDefaultLineCapStyle(Path::defaultLineCapStyle()); }, unchanged},
      {"the default line join", [] { Path::SetDefaultLineJoinStyle(Path::defaultLineJoinStyle()); }, unchanged},
      // Each kind of colour the kit keeps: it sets itself in its own class.
      {"an RGB colour set", colouredBy(NSColor::ColorWithRGB(0, 0, 1, 1)), recoloured},
      {"a calibrated RGB colour set", colouredBy(NSColor::ColorWithRGBACalibrated(0, 0, 1, 1)), recoloured},
      {"an HSB colour set", colouredBy(NSColor::colorWithHSB(2.0 / 3, 1, 1, 1)), recoloured},
      {"a grey set", colouredBy(NSColor::ColorWithWA(0.5, 1)), recoloured},
      {"a CMYK colour set", colouredBy(NSColor::colorWithCMYK(1, 0, 0, 0, 1)), recoloured},
      {"a catalog colour set", colouredBy(NSColor::CatalogColor("System", "controlColor")), recoloured},
      {"a colour of a colour space set",
       colouredBy(NSColor::ColorspaceColor(NSColorspace::DeviceRGBColorSpace(), {0, 0, 1, 1})), recoloured},
      {"a pattern colour set", colouredBy(NSColor::PatternImageColor(BlueImage())), recoloured},
      {"an RGB fill colour",
       [whole] {
         // Changes the fill colour alone, so it takes a fill to show it; a stroke would still be
         // red. The stroke colour's entry is the mirror image and strokes.
         NSColor::ColorWithRGB(0, 0, 1, 1)->SetFillColor();
         Path::fillRect(whole);
       },
       recoloured},
      {"a grey fill colour",
       [whole] {
         NSColor::ColorWithWA(0.5, 1)->SetFillColor();
         Path::fillRect(whole);
       },
       recoloured},
      {"an RGB stroke colour",
       [square] {
         NSColor::ColorWithRGB(0, 0, 1, 1)->SetStrokeColor();
         Path::strokeRect(square);
       },
       [](const Pixels& p) { return p.inked(1, 4) && !p.red(1, 4); }},
      {"an RGB swatch", [leftHalf] { NSColor::ColorWithRGB(0, 0, 1, 1)->DrawSwatchInRect(leftHalf); },
       [](const Pixels& p) { return p.inked(1, 3) && !p.red(1, 3) && !p.inked(6, 3); }},
      {"a pattern swatch", [leftHalf] { NSColor::PatternImageColor(BlueImage())->DrawSwatchInRect(leftHalf); },
       [](const Pixels& p) { return p.inked(1, 3) && !p.red(1, 3) && !p.inked(6, 3); }},
      {"a transform concatenated",
       [] {
         // Moved by 4, the rectangle from x = 0 to 2 lands on columns 4 and 5. Ink at (5, 3) shows
         // the move, and none at (1, 3) shows that nothing was drawn in the old place.
         Translation(4)->Concat();
         Path::fillRect({{0, 0}, {2, 8}});
       },
       [](const Pixels& p) { return p.inked(5, 3) && !p.inked(1, 3); }},
      {"a transform set",
       [] {
         // Set replaces the current transform where Concat adds to it; in a context that starts
         // untransformed both give the same pixels.
         Translation(4)->Set();
         Path::fillRect({{0, 0}, {2, 8}});
       },
       [](const Pixels& p) { return p.inked(5, 3) && !p.inked(1, 3); }},
      {"a font set", [] { NSFont::SystemFontOfSize(12)->Set(); }, [](const Pixels& p) { return !p.inked(3, 3); }},
      {"an image drawn at a point", [over] { BlueImage()->Draw(NSPoint{0, 0}, over, 1.0); }, imageInked},
      {"an image's part drawn at a point",
       [over, imageRect] { BlueImage()->Draw(NSPoint{0, 0}, imageRect, over, 1.0); }, imageInked},
      {"an image drawn into a rectangle", [over, imageRect] { BlueImage()->Draw(imageRect, imageRect, over, 1.0); },
       imageInked},
      {"an image drawn into a rectangle with hints",
       [over, imageRect] { BlueImage()->Draw(imageRect, imageRect, over, 1.0, false, nullptr); }, imageInked},
      {"a representation drawn", [firstRepresentation] { firstRepresentation()->Draw(); }, imageInked},
      {"a representation drawn at a point", [firstRepresentation] { firstRepresentation()->Draw(NSPoint{0, 0}); },
       imageInked},
      {"a representation drawn into a rectangle",
       [firstRepresentation, imageRect] { firstRepresentation()->Draw(imageRect); }, imageInked},
      {"a representation's part drawn into a rectangle",
       [firstRepresentation, over, imageRect] {
         firstRepresentation()->Draw(imageRect, imageRect, over, 1.0, false, nullptr);
       },
       imageInked},
      {"a text block's background",
       [blockWithBackground, leftHalf] { blockWithBackground()->DrawBackground(leftHalf, nullptr, {0, 1}, nullptr); },
       [](const Pixels& p) { return p.inked(1, 3) && !p.red(1, 3) && !p.inked(6, 3); }},
      {"a box drawn", viewDrawn("NSBox"), anyInk},
      {"a box of a class made at run time drawn", [whole] { RunTimeBox()->DrawRect(whole); }, anyInk},
      {"a text field drawn", viewDrawn("NSTextField"), anyInk},
      // Without tabs, which would not fit, its line border is the view's edge.
      {"a tab view drawn",
       [whole] {
         auto view = KitView("NSTabView");
         // Has to come before the draw, which reads the type. The predicate then looks at columns
         // 0 and 7, the outermost of the eight, and at an empty middle.
         Send<void>(view->Id(), "setTabViewType:", uint64_t(5));
         view->DrawRect(whole);
       },
       [](const Pixels& p) { return p.inked(0, 3) && p.inked(7, 3) && !p.inked(3, 3); }},
      {"a progress indicator drawn", viewDrawn("NSProgressIndicator"), anyInk},
      {"a colour well drawn", viewDrawn("NSColorWell"), anyInk},
      {"a button drawn", viewDrawn("NSButton"), anyInk},
      {"a cell drawn",
       [whole] {
         id cell = Send<id>(Send<id>(Send<id>(CachedClass<"NSTableHeaderCell">(), "alloc"), "initTextCell:",
                                     std::string("")),
                            "autorelease");
         // The cell draws in the current context and gets the view only as an argument. The
         // temporary wrapper lives to the end of this statement, so the view outlasts the send.
         Send<void>(cell, "drawWithFrame:inView:", whole, KitView("NSView")->Id());
       },
       anyInk},
      {"a linear gradient drawn",
       [] { Send<void>(BlueGradient(), "drawFromPoint:toPoint:options:", NSPoint{0, 0}, NSPoint{8, 0}, uint64_t(0)); },
       recoloured},
      {"a radial gradient drawn",
       [] {
         // The circles share the centre (4, 4) and grow from radius 0 to 4. The centre of pixel
         // (3, 3) is about 0.7 away and so well inside, while the corners, almost 5 away, stay
         // unpainted; the predicate must not sample them.
         Send<void>(BlueGradient(), "drawFromCenter:radius:toCenter:radius:options:", NSPoint{4, 4}, 0.0,
                    NSPoint{4, 4}, 4.0, uint64_t(0));
       },
       recoloured},
      // GNUstep's back end draws no shadow: the call alone is what is seen.
      {"a shadow set",
       [] {
         // The shadow is autoreleased, so the caller needs an autorelease pool around the draw.
         id shadow = Send<id>(Send<id>(Send<id>(CachedClass<"NSShadow">(), "alloc"), "init"), "autorelease");
         Send<void>(shadow, "set");
       },
       unchanged},
      {"a custom representation drawn", [] { BlueCustomRepresentation()->Draw(); }, recoloured},
      // GNUstep reads no PostScript: an EPS draws nothing.
      {"an EPS representation drawn",
       [] {
         // The program would fill the whole 8 × 8 box, so a back end that did read PostScript
         // would leave ink at (3, 3) and fail the predicate. dataWithBytes:length: copies the
         // bytes, so the local string need not outlive the call.
         const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 8 8\n0 0 8 8 rectfill\n%%EOF\n";
         id data = Send<id>(CachedClass<"NSData">(), "dataWithBytes:length:", static_cast<const void*>(eps.data()),
                            uint64_t(eps.size()));
         id representation = Send<id>(Send<id>(CachedClass<"NSEPSImageRep">(), "alloc"), "initWithData:", data);
         fw::New<NSImageRep>(representation, true)->Draw();
       },
       [](const Pixels& p) { return !p.inked(3, 3); }},
  };
}

} // namespace Cocoa::DrawingEntries
