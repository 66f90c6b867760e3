// What the wrappers hand the C layer: recording stubs take the place of one
// function at a time in the soft-function registry; and what guarded members
// answer on wrappers that hold nothing, with their function taken away.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bridge/SoftFunctions.h"
#include "coregraphics/CGColor.h"
#include "coregraphics/CGFunction.h"
#include "coregraphics/tests/CoreGraphicsTesting.h"

namespace CoreGraphics {
namespace {

using namespace Testing;

// Swaps single entries of the soft-function registry to see how the wrappers use the C layer. In
// the first table a stub stands in for a function, wrapper members are run, and the text each stub
// call leaves in gCalls is compared with the expected list; gSelf lets the receiver show as a
// fixed word. In the second table the function is removed, so a member that tries to resolve it
// throws, while a guarded member of an empty wrapper answers its default. The scoped classes put
// the original back when they end, and the real objects must be built before a swap begins.
constexpr std::string_view kCarbon = "Carbon.framework";

// Stubs are plain functions with no object to write to, so calls are gathered in a global. It has
// to be cleared before each case, or the calls of the last one would be compared too.
std::vector<std::string> gCalls;
// The native reference that Text prints as "self"; it must be set after the case's objects are
// built and before the stub is called.
const void* gSelf = nullptr;

std::string Text(double value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros, so 1.0 reads "1" and 128 / 255 reads
  // "0.501961". The expected calls are written in that form.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(uint32_t value) { return std::to_string(value); }
std::string Text(size_t value) { return std::to_string(value); }
// Addresses differ from run to run, so only null and the case's receiver get a text of their own;
// any other pointer is just "ptr".
std::string Text(const void* pointer) { return pointer == nullptr ? "null" : pointer == gSelf ? "self" : "ptr"; }
// Prints the characters and not the address, so the bytes must end in a zero.
std::string Text(const char* bytes) { return "'" + std::string(bytes) + "'"; }
std::string Text(const CGPoint& p) { return "{" + Text(p.x) + "," + Text(p.y) + "}"; }
std::string Text(const CGSize& s) { return "{" + Text(s.width) + "," + Text(s.height) + "}"; }
std::string Text(const CGRect& r) {
  return "{" + Text(r.origin.x) + "," + Text(r.origin.y) + "," + Text(r.size.width) + "," + Text(r.size.height) + "}";
}
std::string Text(const CGAffineTransform& t) {
  return "{" + Text(t.a) + "," + Text(t.b) + "," + Text(t.c) + "," + Text(t.d) + "," + Text(t.tx) + "," +
         Text(t.ty) + "}";
}
// These two send typed pointers on to the const void* overload. That one is no template and so
// wins the tie, which keeps the call from coming back here; for the same reason C strings still
// reach the const char* overload.
template <class T> std::string Text(const T* pointer) { return Text(static_cast<const void*>(pointer)); }
template <class T> std::string Text(T* pointer) { return Text(static_cast<const void*>(pointer)); }
// Reads count doubles from the pointer, so the caller must know that many are there. A count of 0
// reads nothing and gives "[]".
std::string Values(const void* doubles, size_t count) {
  std::string text = "[";
  for (size_t i = 0; i < count; i++) text += (i ? "," : "") + Text(static_cast<const double*>(doubles)[i]);
  return text + "]";
}

// Lets a string literal be a template argument, so each function name makes a Stub of its own. N
// counts the closing zero, which is copied too, so value can be used as a C string.
template <size_t N> struct Name {
  constexpr Name(const char (&text)[N]) { std::copy_n(text, N, value); }
  char value[N];
};

// Notes the call as "Function(arguments)" and answers zero.
template <Name function, class Signature> struct Stub;
// Splits the signature into result and arguments so that Call has exactly those types. The address
// is passed on as void* with no type check, so the signature written in a case has to agree with
// the one the wrapper calls through.
template <Name function, class R, class... A> struct Stub<function, R(A...)> {
  static R Call(A... args) {
    std::string call = std::string(function.value) + "(";
    ((call += Text(args) + ","), ...);
    // The line above adds a comma after each argument, so the last one is taken off. A call
    // without arguments ends in "(" and is left alone.
    if (call.back() == ',') call.pop_back();
    gCalls.push_back(call + ")");
    // Gives 0, a null pointer or a zeroed struct, and is valid for void as well. For a function
    // that creates something, the wrapper sees a failure.
    return R();
  }
  static void* Address() { return reinterpret_cast<void*>(&Call); }
};

// Puts a stub in place of a registered function while it lives.
class ScopedStub {
public:
  // The original is resolved in the initialiser list, before the body registers the stub; the
  // other way round, the stub would be saved as the original. Only the name's pointer is kept, so
  // the name must outlive this object, as a literal does.
  ScopedStub(const char* function, void* stub)
      : mFunction(function), mOriginal(Cocoa::SoftFunctions::Resolve(function, kCarbon)) {
    Cocoa::SoftFunctions::Register(mFunction, kCarbon, stub);
  }
  // Runs on an exception too, so a case that throws does not leave its stub behind for the next
  // one.
  ~ScopedStub() { Cocoa::SoftFunctions::Register(mFunction, kCarbon, mOriginal); }

private:
  const char* mFunction;
  void* mOriginal;
};

// Stubs that note what a pointer argument points to.
void SetLineDash(const void* c, double phase, const void* lengths, size_t count) {
  // The lengths are turned into text during the call, so nothing depends on the pointer staying
  // valid afterwards. A null pointer is noted as such and not read.
  gCalls.push_back("CGContextSetLineDash(" + Text(c) + "," + Text(phase) + "," +
                   (lengths ? Values(lengths, count) : "null") + "," + Text(count) + ")");
}
const void* MaskingColors(const void* image, const void* components) {
  // Reads 8 values, a pair for each of the four components of an RGB colour with alpha; a shorter
  // array must not get here.
  gCalls.push_back("CGImageCreateWithMaskingColors(" + Text(image) + "," + Values(components, 8) + ")");
  return nullptr;
}
const void* FunctionCreate(void* info, size_t domainDimension, const void* domain, size_t rangeDimension,
                           const void* range, const void*) {
  // The domain is read as one pair whatever its stated dimension, which suits functions of one
  // input. The range holds a pair for each output, so 4 outputs mean 8 values.
  gCalls.push_back("CGFunctionCreate(" + Text(info) + "," + Text(domainDimension) + "," + Values(domain, 2) + "," +
                   Text(rangeDimension) + "," + Values(range, 2 * rangeDimension) + ")");
  return nullptr;
}

enum Receiver { kContext, kImage, kPage };

// Members are built in the order they are declared, so document has to stay above page, which is
// taken from it.
struct Objects {
  fw::Ref<CGBitmapContext> context = RGBContext(4, 4);
  fw::Ref<CGImage> image = SolidImage(10, 4, fw::Color::RGB(255, 0, 0));
  fw::Ref<CGPDFDocument> document = PDFDocument();
  fw::Ref<CGPDFPage> page = document->Page(2);

  const void* Reference(Receiver receiver) const {
    return receiver == kContext ? context->Reference() : receiver == kImage ? image->Reference() : page->Reference();
  }
};

// The list of calls is compared whole, in order. A call the wrapper holds back is therefore tested
// by leaving it out of the list.
struct RecordingCase {
  const char* function;
  void* stub;
  Receiver self; // the reference the calls show as "self"
  std::function<void(Objects&)> act;
  std::vector<std::string> calls;
};

class CGRecordingTest : public Cocoa::PooledTest {};

TEST_F(CGRecordingTest, MembersHandTheLayerTheirArguments) {
  const CGRect rect = CGRectMake(1, 2, 3, 4);
  const RecordingCase cases[] = {
      {"CGContextFillRect", Stub<"CGContextFillRect", void(const void*, CGRect)>::Address(), kContext,
       [&](Objects& o) { o.context->FillRect(rect); },
       {"CGContextFillRect(self,{1,2,3,4})"}},
      {"CGContextStrokeRectWithWidth", Stub<"CGContextStrokeRectWithWidth", void(const void*, CGRect, double)>::Address(), kContext,
       [&](Objects& o) {
         // Widths of 0 and -1 stop in the wrapper, so only the width of 2 is recorded.
         for (double width : {0.0, -1.0, 2.0}) o.context->StrokeRect(rect, width);
       },
       {"CGContextStrokeRectWithWidth(self,{1,2,3,4},2)"}},
      {"CGContextAddLines", Stub<"CGContextAddLines", void(const void*, const void*, size_t)>::Address(), kContext,
       [](Objects& o) {
         // An empty list of points never reaches the layer. FillRects, in the next case, does pass
         // its empty list on, as null and 0.
         o.context->AddLines({});
         o.context->AddLines({{1, 2}, {3, 4}, {5, 6}});
       },
       {"CGContextAddLines(self,ptr,3)"}},
      {"CGContextFillRects", Stub<"CGContextFillRects", void(const void*, const void*, size_t)>::Address(), kContext,
       [](Objects& o) { o.context->FillRects({}); },
       {"CGContextFillRects(self,null,0)"}},
      {"CGContextSetLineDash", reinterpret_cast<void*>(&SetLineDash), kContext,
       [](Objects& o) {
         // The count handed over is the smaller of the one asked for and the number of lengths: 5
         // becomes 2, 1 stays 1, and 3 with no lengths becomes 0 with a null pointer.
         o.context->SetLineDash(0, {4, 2}, 2);
         o.context->SetLineDash(1, {4, 2}, 5); // never past the lengths
         o.context->SetLineDash(0, {4, 2, 1}, 1);
         o.context->SetLineDash(0, {}, 3);
       },
       {"CGContextSetLineDash(self,0,[4,2],2)", "CGContextSetLineDash(self,1,[4,2],2)",
        "CGContextSetLineDash(self,0,[4],1)", "CGContextSetLineDash(self,0,null,0)"}},
      {"CGContextSetRGBFillColor",
       Stub<"CGContextSetRGBFillColor", void(const void*, double, double, double, double)>::Address(), kContext,
       [](Objects& o) {
         // The alpha comes from the second argument, 0.5, and the colour's own 200 is ignored. The
         // channels are divided by 255, so 128 becomes 0.501961.
         o.context->SetFillColor(fw::Color::RGB(255, 128, 0, 200), 0.5);
       },
       {"CGContextSetRGBFillColor(self,1,0.501961,0,0.5)"}},
      {"CGContextShowText", Stub<"CGContextShowText", void(const void*, const char*, size_t)>::Address(), kContext,
       [](Objects& o) { o.context->ShowText("abc"); },
       {"CGContextShowText(self,'abc',3)"}},
      {"CGContextSetShadowWithColor",
       Stub<"CGContextSetShadowWithColor", void(const void*, CGSize, double, const void*)>::Address(), kContext,
       [](Objects& o) {
         // A colour that holds nothing does not stop the call; it is handed over as null.
         o.context->SetShadow(CGSizeMake(1, -2), 3, Empty<CGColor>());
       },
       {"CGContextSetShadowWithColor(self,{1,-2},3,null)"}},
      {"CGContextBeginTransparencyLayer", Stub<"CGContextBeginTransparencyLayer", void(const void*, const void*)>::Address(), kContext,
       [](Objects& o) { o.context->BeginTransparencyLayer(); },
       {"CGContextBeginTransparencyLayer(self,null)"}},
      // DrawImage is unguarded: an empty context is handed over as null.
      {"CGContextDrawImage", Stub<"CGContextDrawImage", void(const void*, CGRect, const void*)>::Address(), kImage,
       [&](Objects& o) {
         Empty<CGContext>()->DrawImage(o.image, rect);
         // A nil image is dropped in the wrapper, which is why only the first call is in the list.
         o.context->DrawImage(nullptr, rect);
       },
       {"CGContextDrawImage(null,{1,2,3,4},self)"}},
      {"CGImageMaskCreate",
       Stub<"CGImageMaskCreate",
            const void*(size_t, size_t, size_t, size_t, size_t, const void*, const void*, bool)>::Address(), kImage,
       [](Objects& o) {
         // The mask is asked for at 8 bits a pixel, so 10 pixels take 10 bytes a row, although the
         // image itself is in colour. The null the stub returns shows up as a wrapper that holds
         // nothing.
         EXPECT_FALSE(IsValid(o.image->CreateMask())); // the stub made none
       },
       {"CGImageMaskCreate(10,4,8,8,10,ptr,null,false)"}},
      {"CGBitmapContextCreate",
       Stub<"CGBitmapContextCreate", const void*(void*, size_t, size_t, size_t, size_t, const void*, uint32_t)>::Address(), kContext,
       [](Objects&) {
         // Constructing the temporary is what makes the call. The 32 bits a pixel are not used for
         // the grey space: the row is 10 x 1 = 10 bytes, while the RGB context below gets 3 x 4 =
         // 12.
         CGBitmapContext(10, 4, CGColorSpace::GenericGray(), 32, 8, 0);
         CGBitmapContext(3, 2, nullptr, 32, 8, kHostARGB); // the generic RGB space
         // Sizes refused before anything is asked for.
         CGBitmapContext(-1, 4, nullptr, 32, 8, kHostARGB);
         CGBitmapContext(4, 0, nullptr, 32, 8, kHostARGB);
         CGBitmapContext(INT64_MAX / 4, 1, nullptr, 32, 8, kHostARGB);
         CGBitmapContext(4, 4, nullptr, 32, -8, kHostARGB);
       },
       // The layer allocates the pixels.
       {"CGBitmapContextCreate(null,10,4,8,10,ptr,0)", "CGBitmapContextCreate(null,3,2,8,12,ptr,8194)"}},
      {"HICreateTransformedCGImage",
       Stub<"HICreateTransformedCGImage", int32_t(const void*, uint32_t, const void*)>::Address(), kImage,
       [](Objects& o) {
         // The three members share one C function and differ only in the option they pass: 0, 1
         // and 16384. The stub reports 0 but writes no image, so the results are not looked at.
         o.image->TransformNone();
         o.image->TransformDisabled();
         o.image->TransformSelected();
       },
       {"HICreateTransformedCGImage(self,0,ptr)", "HICreateTransformedCGImage(self,1,ptr)",
        "HICreateTransformedCGImage(self,16384,ptr)"}},
      // Each colour's red, then the other's; green, blue and alpha likewise.
      {"CGImageCreateWithMaskingColors", reinterpret_cast<void*>(&MaskingColors), kImage,
       [](Objects& o) {
         auto rgb = CGColorSpace::GenericRGB();
         // Component i of the first colour goes to place 2i and that of the second to 2i + 1, so
         // the two reds, 0.1 and 0.5, come first.
         CGImage(o.image, fw::New<CGColor>(rgb, std::vector<double>{0.1, 0.2, 0.3, 1}),
                 fw::New<CGColor>(rgb, std::vector<double>{0.5, 0.6, 0.7, 0.8}));
         // Grey colours are shorter than the RGB image needs: refused before the layer.
         auto grey = fw::New<CGColor>(CGColorSpace::GenericGray(), std::vector<double>{0, 1});
         CGImage(o.image, grey, grey);
       },
       {"CGImageCreateWithMaskingColors(self,[0.1,0.5,0.2,0.6,0.3,0.7,1,0.8])"}},
      {"CGFunctionCreate", reinterpret_cast<void*>(&FunctionCreate), kContext,
       [](Objects&) {
         // The dimensions are the list lengths halved: 8 range values give 4 outputs. In the
         // second function the 3 domain values give 1 input, and the stray 9 is left out.
         CGFunction(nullptr, {0, 1}, {0, 1, 0, 1, 0, 1, 0, 1}, {});
         CGFunction(nullptr, {0, 1, 9}, {0, 1}, {});
       },
       {"CGFunctionCreate(null,1,[0,1],4,[0,1,0,1,0,1,0,1])", "CGFunctionCreate(null,1,[0,1],1,[0,1])"}},
      {"CGPDFPageGetDrawingTransform",
       Stub<"CGPDFPageGetDrawingTransform", CGAffineTransform(const void*, int32_t, CGRect, int, bool)>::Address(), kPage,
       [](Objects& o) {
         // Rotation is given in quarter turns and handed over in degrees, so 1 becomes 90 and -1
         // becomes -90.
         for (int64_t rotation : {1, -1, 0}) o.page->DrawingTransform(CGPDFBox::CropBox, CGRectMake(0, 0, 10, 20), rotation, true);
       },
       {"CGPDFPageGetDrawingTransform(self,1,{0,0,10,20},90,true)",
        "CGPDFPageGetDrawingTransform(self,1,{0,0,10,20},-90,true)",
        "CGPDFPageGetDrawingTransform(self,1,{0,0,10,20},0,true)"}},
  };
  for (const RecordingCase& c : cases) {
    // New objects for each case, built before the stub goes in. Building them calls the layer
    // itself, so under the stub it could fail or add calls to the list.
    Objects objects;
    gCalls.clear();
    gSelf = objects.Reference(c.self);
    {
      // The braces take the stub out again before the comparison, and before the objects are
      // released at the end of the round.
      ScopedStub stub(c.function, c.stub);
      c.act(objects);
    }
    EXPECT_EQ(c.calls, gCalls) << c.function;
  }
}

// Takes a registered function away while it lives.
class ScopedRemoval {
public:
  explicit ScopedRemoval(const char* function)
      : mFunction(function), mOriginal(Cocoa::SoftFunctions::Resolve(function, kCarbon)) {
    // Must come after the original is resolved in the initialiser list, since afterwards there is
    // nothing left to find.
    Cocoa::SoftFunctions::Unregister(mFunction, kCarbon);
  }
  ~ScopedRemoval() { Cocoa::SoftFunctions::Register(mFunction, kCarbon, mOriginal); }

private:
  const char* mFunction;
  void* mOriginal;
};

// Filled once with real wrappers and once with empty ones, so that the same lambda can be run on
// both.
struct Wrappers {
  fw::Ref<CGBitmapContext> context;
  fw::Ref<CGImage> image;
  fw::Ref<CGPath> path;
  fw::Ref<CGColorSpace> space;
  fw::Ref<CGPDFDocument> document;
  fw::Ref<CGPDFPage> page;
};

struct GuardCase {
  const char* function;
  // The member's answer as text ("" for a procedure).
  std::function<std::string(const Wrappers&)> ask;
  std::string answerWhenEmpty;
};

// The bit cast compiles only while the two rectangle types have the same size, and it relies on
// their fields being in the same order.
std::string Text(const Cocoa::NSRect& r) { return Text(std::bit_cast<CGRect>(r)); }
// Tells only whether there is a wrapper object; one that holds nothing still counts as "wrapper".
template <class W> std::string Presence(const fw::Ref<W>& wrapper) { return wrapper ? "wrapper" : "Nil"; }

// A guarded member of a wrapper that holds nothing answers its default
// without resolving its function; the same member of a real wrapper finds
// the function missing.
TEST_F(CGRecordingTest, GuardedMembersOfEmptyWrappersResolveNothing) {
  const CGRect rect = CGRectMake(0, 0, 1, 1);
  // The null rectangle as Text prints it: an infinite origin and a size of zero. Members that
  // answer a rectangle mostly default to it, but the conversion to device space gives all zeros.
  const std::string nullRect = "{inf,inf,0,0}";
  // The CGPathIsRect row fills its rectangle with nines beforehand, so the answer also shows that
  // the output is left untouched when the path holds nothing.
  const GuardCase cases[] = {
      {"CGContextIsPathEmpty", [](const Wrappers& w) { return Text(w.context->IsPathEmpty()); }, "false"},
      {"CGContextGetPathBoundingBox", [](const Wrappers& w) { return Text(w.context->PathBoundingBox()); }, nullRect},
      {"CGContextGetPathCurrentPoint", [](const Wrappers& w) { return Text(w.context->PathCurrentPoint()); }, "{0,0}"},
      {"CGContextPathContainsPoint",
       [](const Wrappers& w) { return Text(w.context->PathContainsPoint({0, 0}, CGPathDrawingMode::Fill)); }, "false"},
      {"CGContextGetClipBoundingBox", [](const Wrappers& w) { return Text(w.context->ClipBoundingBox()); }, nullRect},
      {"CGContextGetCTM", [](const Wrappers& w) { return Text(w.context->CTM()); }, "{1,0,0,1,0,0}"},
      {"CGContextConvertRectToDeviceSpace",
       [](const Wrappers& w) { return Text(w.context->ConvertToDeviceSpace({{1, 1}, {1, 1}})); }, "{0,0,0,0}"},
      {"CGContextFillRect", [&](const Wrappers& w) { w.context->FillRect(rect); return std::string(); }, ""},
      {"CGContextAddPath", [](const Wrappers& w) { w.context->AddPath(w.path); return std::string(); }, ""},
      {"CGContextClipToMask", [&](const Wrappers& w) { w.context->ClipToMask(rect, w.image); return std::string(); }, ""},
      {"CGBitmapContextCreateImage", [](const Wrappers& w) { return Presence(w.context->CopyImage()); }, "Nil"},
      {"CGBitmapContextGetColorSpace", [](const Wrappers& w) { return Presence(w.context->ColorSpace()); }, "Nil"},
      {"CGBitmapContextGetBitsPerComponent", [](const Wrappers& w) { return Text(size_t(w.context->BitsPerComponent())); }, "0"},
      {"CGImageGetWidth", [](const Wrappers& w) { return Text(size_t(w.image->Width())); }, "0"},
      {"CGImageIsMask", [](const Wrappers& w) { return Text(w.image->IsMask()); }, "false"},
      {"CGImageGetDataProvider", [](const Wrappers& w) { return Presence(w.image->DataProvider()); }, "Nil"},
      {"CGPathGetBoundingBox", [](const Wrappers& w) { return Text(w.path->BoundingBox()); }, nullRect},
      {"CGPathIsRect", [](const Wrappers& w) { CGRect r = CGRectMake(9, 9, 9, 9); return Text(w.path->IsRect(r)) + Text(r); },
       "false{9,9,9,9}"},
      {"CGPathContainsPoint", [](const Wrappers& w) { return Text(w.path->ContainsPoint({1, 1}, true)); }, "false"},
      {"CGColorSpaceGetNumberOfComponents", [](const Wrappers& w) { return Text(size_t(w.space->ComponentCount())); }, "0"},
      {"CGPDFDocumentGetNumberOfPages", [](const Wrappers& w) { return Text(size_t(w.document->PageCount())); }, "0"},
      {"CGPDFDocumentGetPage", [](const Wrappers& w) { return Presence(w.document->Page(1)); }, "Nil"},
      {"CGPDFDocumentGetCatalog", [](const Wrappers& w) { return Presence(w.document->Catalog()); }, "Nil"},
      {"CGPDFDocumentGetVersion", [](const Wrappers& w) { return Text(size_t(w.document->MajorVersion())); }, "0"},
      {"CGPDFDocumentIsUnlocked", [](const Wrappers& w) { return Text(w.document->IsUnlocked()); }, "false"},
      {"CGPDFDocumentUnlockWithPassword", [](const Wrappers& w) { w.document->Unlock("x"); return std::string(); }, ""},
      {"CGPDFPageGetBoxRect", [](const Wrappers& w) { return Text(w.page->BoxRect(CGPDFBox::MediaBox)); }, nullRect},
      {"CGPDFPageGetDocument", [](const Wrappers& w) { return Presence(w.page->Document()); }, "Nil"},
      {"CGPDFPageGetDrawingTransform",
       [&](const Wrappers& w) { return Text(w.page->DrawingTransform(CGPDFBox::MediaBox, rect, 0, true)); },
       "{1,0,0,1,0,0}"},
  };
  // Built while every function is still registered, and shared by all rows, since the members
  // throw before they reach the layer.
  Objects objects;
  const Wrappers real{objects.context, objects.image, RectanglesPath({CGRectMake(0, 0, 2, 2)}),
                      CGColorSpace::GenericGray(), objects.document, objects.page};
  const Wrappers empty{Empty<CGBitmapContext>(), Empty<CGImage>(), Empty<CGPath>(), Empty<CGColorSpace>(),
                       Empty<CGPDFDocument>(), Empty<CGPDFPage>()};
  for (const GuardCase& c : cases) {
    // Lasts for one round, so only the row's own function is missing when its member is asked.
    ScopedRemoval removal(c.function);
    EXPECT_EQ(c.answerWhenEmpty, c.ask(empty)) << c.function;
    // Also proves that the row names the function its member really uses. With a wrong name the
    // check on the empty wrapper would pass without testing any guard.
    EXPECT_THROW(c.ask(real), fw::FunctionNotFoundException) << c.function;
  }
}

TEST_F(CGRecordingTest, UnguardedMembersResolveEvenForEmptyWrappers) {
  ScopedRemoval removal("CGContextSetLineWidth");
  // The context holds nothing, yet the missing function is noticed, so this member looks it up
  // without checking its reference first.
  EXPECT_THROW(Empty<CGContext>()->SetLineWidth(2), fw::FunctionNotFoundException);
}

} // namespace
} // namespace CoreGraphics
