// The time and memory a view's PDF and EPS of a rectangle take: a view of
// 200 × 100 points in a shown window, asked for square rectangles around it
// of growing sides (2,000, 5,000, 20,000 and 1,000,000 points by default),
// each document's bytes, seconds and the process's peak resident size after
// it; then its bitmaps for caching the display of 32,767 × 20 (the widest
// there is) and 8,388,608 × 20 (none). Needs a display and a sandboxed home,
// as the display tests do:
//
//   source scripts/isolated-env; start_sandbox_daemons
//   xvfb-run -a build/bench/view_document_bench [side...]
#include "app/Startup.h"
#include "appkit/NSBitmapImageRep.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/AutoreleasePool.h"
#include "foundation/NSData.h"
#include "gui/Application.h"

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

long PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Runs `make`, then prints what `describe` says of its result, the seconds
// it took and the peak resident size after it.
template <class Make, class Describe> void Measure(const std::string& what, Make make, Describe describe) {
  Cocoa::AutoreleasePool turn;
  const auto start = std::chrono::steady_clock::now();
  const auto made = make();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << what << ": " << describe(made) << ", " << std::fixed << std::setprecision(4) << seconds << " s, peak "
            << PeakResidentMB() << " MB\n";
}

template <class Document> void MeasureDocument(const char* kind, double side, Document document) {
  std::ostringstream what;
  what << std::fixed << std::setprecision(0) << kind << " of " << side << " x " << side;
  Measure(
      what.str(), [&] { return document(Cocoa::NSRect{{-side / 2, -side / 2}, {side, side}}); },
      [](const auto& data) { return std::to_string(data ? data->Length() : 0) + " bytes"; });
}

} // namespace

int main(int argc, char** argv) {
  std::vector<double> sides;
  for (int arg = 1; arg < argc; ++arg) sides.push_back(std::atof(argv[arg]));
  if (sides.empty()) sides = {2000, 5000, 20000, 1e6};
  Cocoa::AutoreleasePool pool;
  Startup::EarlyStartup();
  fw::Application::Current()->Initialize([] {});
  auto view = fw::New<Cocoa::NSView>(Cocoa::NSRect{{0, 0}, {200, 100}});
  auto window = fw::New<Cocoa::NSWindow>(Cocoa::NSRect{{100, 100}, {200, 100}}, 15u,
                                         Cocoa::NSWindow::NSBackingStoreType::Buffered, false);
  window->SetContentView(view);
  window->OrderFront();
  window->Display();
  std::cout << "start: peak " << PeakResidentMB() << " MB\n";
  for (const double side : sides) {
    MeasureDocument("PDF", side, [&](const Cocoa::NSRect& rect) { return view->DataWithPDFInsideRect(rect); });
    MeasureDocument("EPS", side, [&](const Cocoa::NSRect& rect) { return view->DataWithEPSInsideRect(rect); });
  }
  for (const double width : {32767.0, 8388608.0}) {
    Measure(
        "Bitmap for caching " + std::to_string(int64_t(width)) + " x 20",
        [&] { return view->BitmapImageRepForCachingDisplayInRect(Cocoa::NSRect{{0, 0}, {width, 20}}); },
        [](const auto& bitmap) {
          return Cocoa::IsValid(bitmap) ? std::to_string(bitmap->PixelsWide()) + " x " +
                                              std::to_string(bitmap->PixelsHigh()) + " pixels"
                                        : std::string("none");
        });
  }
  window->Close();
  return 0;
}
