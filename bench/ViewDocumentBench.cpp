// The time and memory a view's PDF and EPS of a rectangle take: a view of
// 200 × 100 points in a shown window, asked for square rectangles around it
// of growing sides (2,000, 5,000, 20,000 and 1,000,000 points by default),
// each document's bytes, seconds and the process's peak resident size after
// it. Needs a display and a sandboxed home, as the display tests do:
//
//   source scripts/isolated-env; start_sandbox_daemons
//   xvfb-run -a build/bench/view_document_bench [side...]
#include "app/Startup.h"
#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "bridge/AutoreleasePool.h"
#include "foundation/NSData.h"
#include "gui/Application.h"

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <vector>

#include <sys/resource.h>

namespace {

long PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

template <class Document> void Measure(const char* kind, double side, Document document) {
  Cocoa::AutoreleasePool turn;
  const auto start = std::chrono::steady_clock::now();
  const auto data = document(Cocoa::NSRect{{-side / 2, -side / 2}, {side, side}});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << std::fixed << std::setprecision(0) << kind << " of " << side << " x " << side << ": "
            << (data ? data->Length() : 0) << " bytes, " << std::setprecision(4) << seconds << " s, peak "
            << PeakResidentMB() << " MB\n";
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
    Measure("PDF", side, [&](const Cocoa::NSRect& rect) { return view->DataWithPDFInsideRect(rect); });
    Measure("EPS", side, [&](const Cocoa::NSRect& rect) { return view->DataWithEPSInsideRect(rect); });
  }
  window->Close();
  return 0;
}
