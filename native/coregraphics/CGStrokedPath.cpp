// The outline a stroke covers, as a path of its own (cairo has no
// stroke-to-path): the path flattened and dashed, then each segment, join and
// cap as a piece of its own, all turning the same way, so that the nonzero
// rule fills their union.
#include <algorithm>
#include <cmath>

#include "native/coregraphics/CGContextState.h"

namespace lwcg {

namespace {

struct Point {
  double x, y;
};
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double Length(Point a) { return std::hypot(a.x, a.y); }
Point Unit(Point a) { return (1 / Length(a)) * a; }
Point LeftNormal(Point d) { return {-d.y, d.x}; }

struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

std::vector<Polyline> FlatSubpaths(cairo_t* cr) {
  std::vector<Polyline> subpaths;
  cairo_path_t* path = cairo_copy_path_flat(cr);
  for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& element = path->data[i];
    Point point{element.header.type == CAIRO_PATH_CLOSE_PATH ? 0 : path->data[i + 1].point.x,
                element.header.type == CAIRO_PATH_CLOSE_PATH ? 0 : path->data[i + 1].point.y};
    if (element.header.type == CAIRO_PATH_MOVE_TO) subpaths.push_back({{point}, false});
    else if (element.header.type == CAIRO_PATH_LINE_TO && !subpaths.empty()) subpaths.back().points.push_back(point);
    else if (element.header.type == CAIRO_PATH_CLOSE_PATH && !subpaths.empty()) subpaths.back().closed = true;
  }
  cairo_path_destroy(path);
  return subpaths;
}

// The dashes' "on" stretches; each subpath starts the pattern afresh at the phase.
std::vector<Polyline> Dashed(const std::vector<Polyline>& subpaths, const std::vector<double>& dash, double phase) {
  double period = 0;
  for (double d : dash) period += d;
  std::vector<Polyline> pieces;
  for (Polyline line : subpaths) {
    if (line.closed) line.points.push_back(line.points.front());
    size_t index = 0;
    double left = std::fmod(phase, period);
    if (left < 0) left += period;
    while (left >= dash[index]) left -= dash[index], index = (index + 1) % dash.size();
    left = dash[index] - left;
    bool on = index % 2 == 0, startsOn = on;
    size_t first = pieces.size();
    if (on) pieces.push_back({{line.points.front()}, false});
    for (size_t i = 0; i + 1 < line.points.size(); i++) {
      Point from = line.points[i], to = line.points[i + 1];
      double length = Length(to - from), done = 0;
      while (length - done >= left) {
        done += left;
        Point at = from + (length > 0 ? done / length : 0) * (to - from);
        if (on) pieces.back().points.push_back(at);
        else pieces.push_back({{at}, false});
        on = !on;
        index = (index + 1) % dash.size();
        left = dash[index];
      }
      left -= length - done;
      if (on) pieces.back().points.push_back(to);
    }
    // A closed subpath on at its start and end joins its last dash to its first.
    if (line.closed && startsOn && on) {
      if (pieces.size() == first + 1) {
        pieces.back().points.pop_back();
        pieces.back().closed = true;
      } else {
        Polyline& last = pieces.back();
        last.points.insert(last.points.end(), pieces[first].points.begin() + 1, pieces[first].points.end());
        pieces[first] = std::move(last);
        pieces.pop_back();
      }
    }
  }
  return pieces;
}

class Outline {
public:
  Outline(cairo_t* cr, const GState& state) : mCr(cr), mState(state), mRadius(state.lineWidth / 2) {}

  void Add(Polyline line) {
    std::vector<Point>& p = line.points;
    size_t given = p.size();
    std::vector<Point> distinct;
    for (const Point& point : p)
      if (distinct.empty() || point.x != distinct.back().x || point.y != distinct.back().y) distinct.push_back(point);
    if (line.closed && distinct.size() > 1 && distinct.back().x == distinct.front().x &&
        distinct.back().y == distinct.front().y)
      distinct.pop_back();
    p = distinct;
    if (p.size() == 1) {
      if (given > 1 || line.closed) Spot(p[0]); // a lone move paints nothing
      return;
    }
    size_t n = p.size(), segments = line.closed ? n : n - 1;
    for (size_t i = 0; i < segments; i++) {
      Point a = p[i], b = p[(i + 1) % n], normal = mRadius * LeftNormal(Unit(b - a));
      Polygon({a + normal, b + normal, b - normal, a - normal});
    }
    for (size_t i = line.closed ? 0 : 1; i < (line.closed ? n : n - 1); i++)
      Join(p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
    if (!line.closed) {
      Cap(p[0], Unit(p[0] - p[1]));
      Cap(p[n - 1], Unit(p[n - 1] - p[n - 2]));
    }
  }

private:
  // A piece turning the positive way, whichever way its corners run.
  void Polygon(std::initializer_list<Point> corners) {
    std::vector<Point> c(corners);
    double area = 0;
    for (size_t i = 0; i < c.size(); i++) area += Cross(c[i], c[(i + 1) % c.size()]);
    if (area < 0) std::reverse(c.begin(), c.end());
    cairo_move_to(mCr, c[0].x, c[0].y);
    for (size_t i = 1; i < c.size(); i++) cairo_line_to(mCr, c[i].x, c[i].y);
    cairo_close_path(mCr);
  }

  void Circle(Point centre) {
    cairo_new_sub_path(mCr);
    cairo_arc(mCr, centre.x, centre.y, mRadius, 0, 2 * M_PI);
    cairo_close_path(mCr);
  }

  // A subpath of one point: a round cap gives a disc, a square one a square.
  void Spot(Point at) {
    if (mState.cap == CAIRO_LINE_CAP_ROUND) Circle(at);
    else if (mState.cap == CAIRO_LINE_CAP_SQUARE)
      Polygon({at + Point{-mRadius, -mRadius}, at + Point{mRadius, -mRadius}, at + Point{mRadius, mRadius},
               at + Point{-mRadius, mRadius}});
  }

  // outward: the unit direction away from the line.
  void Cap(Point end, Point outward) {
    if (mState.cap == CAIRO_LINE_CAP_ROUND) Circle(end);
    else if (mState.cap == CAIRO_LINE_CAP_SQUARE) {
      Point normal = mRadius * LeftNormal(outward), ahead = mRadius * outward;
      Polygon({end + normal, end + normal + ahead, end - normal + ahead, end - normal});
    }
  }

  void Join(Point before, Point at, Point after) {
    if (mState.join == CAIRO_LINE_JOIN_ROUND) {
      Circle(at);
      return;
    }
    Point in = Unit(at - before), out = Unit(after - at);
    double turn = Cross(in, out), straight = Dot(in, out);
    if (std::fabs(turn) < 1e-12 && straight > 0) return;
    double side = turn > 0 ? -1 : 1; // the outer side of the turn
    Point n1 = side * mRadius * LeftNormal(in), n2 = side * mRadius * LeftNormal(out);
    // The miter's length over the line width is 1 / sin(half the angle between the segments).
    double halfSine = std::sqrt(std::max(0.0, (1 + straight) / 2));
    if (mState.join == CAIRO_LINE_JOIN_MITER && halfSine > 0 && 1 / halfSine <= mState.miterLimit)
      Polygon({at, at + n1, at + (1 / (1 + straight)) * (n1 + n2), at + n2});
    else Polygon({at, at + n1, at + n2});
  }

  cairo_t* mCr;
  const GState& mState;
  double mRadius;
};

} // namespace

void ReplaceWithStrokeOutline(cairo_t* cr, const GState& state) {
  std::vector<Polyline> lines = FlatSubpaths(cr);
  if (!state.dash.empty()) lines = Dashed(lines, state.dash, state.dashPhase);
  cairo_new_path(cr);
  Outline outline(cr, state);
  for (const Polyline& line : lines) outline.Add(line);
}

} // namespace lwcg
