#pragma once
// A picture: width × height pixels with alpha on a cairo image surface
// (premultiplied ARGB32), its pixels read and written as framework colours,
// its CoreGraphics image, and the drawing surface over it.
#include <cstdint>

#include "framework/Color.h"
#include "framework/Object.h"
#include "framework/Ref.h"

struct _cairo_surface;
struct CGContext;

namespace fw {

class Graphics;
class MemoryBlock;

class Picture : public Object {
public:
  // Handle kinds.
  static constexpr int CGImageHandle = 0;

  // Transparent pixels; InvalidArgumentException for a side below 1 or a
  // picture cairo cannot hold.
  Picture(int64_t width, int64_t height);
  ~Picture() override;
  // The picture that encoded image bytes (PNG) describe; Nil for bytes that
  // do not decode.
  static Ref<Picture> FromData(const MemoryBlock& data);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int64_t Width() const { return mWidth; }
  int64_t Height() const { return mHeight; }
  // Pixels counted from the top-left; OutOfBoundsException outside the picture.
  Color Pixel(int64_t x, int64_t y) const;
  void SetPixel(int64_t x, int64_t y, Color color);

  // CGImageHandle: a new CoreGraphics image of the pixels, owned by the
  // caller (CGImageRelease). Other kinds: nullptr.
  void* CopyOSHandle(int kind) const;
  // The drawing surface, made on first use and kept with the picture.
  Ref<fw::Graphics> Graphics();
  _cairo_surface* Surface() const { return mSurface; }

private:
  uint32_t* Row(int64_t y) const;
  uint32_t& At(int64_t x, int64_t y) const;

  int64_t mWidth;
  int64_t mHeight;
  _cairo_surface* mSurface;
  Ref<fw::Graphics> mGraphics;
};

// The drawing surface of a picture.
class Graphics : public Object {
public:
  // Handle kinds.
  static constexpr int CGContextHandle = 5;

  // Draws into `surface`, which must outlive it.
  explicit Graphics(_cairo_surface* surface);
  ~Graphics() override;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // CGContextHandle: the surface's CoreGraphics context (y-up), owned by the
  // graphics and valid while it lives. Other kinds: nullptr.
  void* Handle(int kind) const;
  // The surface's size in pixels.
  double Width() const;
  double Height() const;

  // Draws the source rectangle of `picture` (pixels from its top-left) into
  // the destination rectangle (from the surface's top-left), scaled to fit
  // it. A Nil picture or an empty rectangle draws nothing.
  virtual void DrawPicture(const Ref<Picture>& picture, double x, double y, double width, double height,
                           double sourceX, double sourceY, double sourceWidth, double sourceHeight);

private:
  _cairo_surface* mSurface;
  CGContext* mContext;
};

} // namespace fw
