// The built lorewright binary itself, started under the X server of the test
// run, with a fresh home, with no window manager and under openbox.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "app/tests/WindowManagerEnd.h"
#include "gui/tests/Bells.h"
#include "settings/tests/LoopbackHTTPServer.h"
#include "settings/tests/StoredDomainForms.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(20);

// Polls until `done` answers true or the patience runs out.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience) {
  const auto deadline = Clock::now() + patience;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A started program; ended by SIGKILL if the test leaves it running.
class Process {
public:
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& changes,
          const fs::path& output) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      const std::string line = *entry;
      const auto equals = line.find('=');
      environment[line.substr(0, equals)] = line.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
      if (value) environment[name] = *value;
      else environment.erase(name);
    }
    std::vector<std::string> lines;
    for (const auto& [name, value] : environment) lines.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& line : lines) envp.push_back(line.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = argv;
    std::vector<char*> args;
    for (auto& argument : arguments) args.push_back(argument.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int error = posix_spawnp(&mPid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) mPid = -1;
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (mPid > 0 && !mStatus) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
  }

  pid_t Pid() const { return mPid; }
  bool Started() const { return mPid > 0; }

  // The exit status once it ended (128 + the signal that ended it), nothing
  // while it runs.
  std::optional<int> Ended() {
    int status = 0;
    if (!mStatus && waitpid(mPid, &status, WNOHANG) == mPid)
      mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return mStatus;
  }
  std::optional<int> WaitForEnd(std::chrono::milliseconds patience = kPatience) {
    WaitFor([this] { return Ended().has_value(); }, patience);
    return mStatus;
  }

  // Whether its main thread is waiting in the kernel (asleep) right now.
  bool Asleep() const {
    const std::string stat = ReadFile("/proc/" + std::to_string(mPid) + "/task/" + std::to_string(mPid) + "/stat");
    const auto state = stat.rfind(')');
    return state != std::string::npos && stat.substr(state + 1, 3) == " S ";
  }

  // How often its main thread has waited and been woken (its voluntary
  // context switches): still while nothing calls on it.
  long Wakeups() const {
    std::istringstream status(ReadFile("/proc/" + std::to_string(mPid) + "/task/" + std::to_string(mPid) + "/status"));
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(line.find(':') + 1));
    return -1;
  }

private:
  pid_t mPid = -1;
  std::optional<int> mStatus;
};

// The test run's X server, seen from the test.
class Display {
public:
  Display() : mDisplay(XOpenDisplay(nullptr)) {
    // Windows of other clients may go at any time: a request about one that
    // went answers nothing instead of ending the test.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~Display() {
    if (mDisplay) XCloseDisplay(mDisplay);
  }
  bool Open() const { return mDisplay != nullptr; }

  // A viewable window of lorewright's named `title`, anywhere in the tree (a
  // window manager reparents it into its frame). GNUstep sets no
  // _NET_WM_PID; the display tests run one at a time.
  Window Find(const std::string& title) const { return Find(DefaultRootWindow(mDisplay), title); }

  Window Focus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDisplay, &focus, &revert);
    return focus;
  }
  bool HasFocus(Window window) const { return Focus() == window; }

  // A window of lorewright's on the screen.
  bool Shown(Window window) const {
    XWindowAttributes attributes;
    XClassHint hint = {};
    if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable ||
        !XGetClassHint(mDisplay, window, &hint))
      return false;
    const bool ours = std::string(hint.res_name) == "lorewright";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ours;
  }

  // Whether the window manager keeps the window iconified (WM_STATE iconic).
  bool Iconic(Window window) const {
    const Atom state = XInternAtom(mDisplay, "WM_STATE", False);
    return Property(window, "WM_STATE", state) == std::optional<unsigned long>(IconicState);
  }

  // The root's check window names itself while a manager runs; an ended
  // one may leave the root's property behind.
  bool ManagerRunning() const {
    const auto check = Property(DefaultRootWindow(mDisplay), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check && Property(*check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
  }

  void EndManager(pid_t manager) { app_testing::EndWindowManager(mDisplay, manager); }
  void ForgetManager() { app_testing::ForgetWindowManager(mDisplay); }

  // What the server was sent is taken, and a moment passes.
  void Moment() {
    XSync(mDisplay, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // A key pressed and released, with Control or Shift held if asked, as a
  // keyboard would: each change a moment after the one before, never all
  // at one instant.
  void Key(KeySym key, bool withControl = false, bool withShift = false) {
    std::vector<KeySym> held;
    if (withControl) held.push_back(XK_Control_L);
    if (withShift) held.push_back(XK_Shift_L);
    Chord(key, held);
  }
  // A key pressed and released with the `held` keys down around it.
  void Chord(KeySym key, const std::vector<KeySym>& held) {
    const auto change = [this](KeySym changed, bool down) {
      XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, changed), down, CurrentTime);
      Moment();
    };
    for (const KeySym modifier : held) change(modifier, true);
    change(key, true);
    change(key, false);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) change(*modifier, false);
  }

  // Alt+Tab as a hand does it: Alt held until the window manager shows its
  // window switcher (openbox's), then let go, and the switcher brings the
  // next window. Let go at once, Alt could be up before the window manager
  // took the keyboard for the switcher, which then stayed open.
  void AltTab() {
    const auto change = [this](KeySym changed, bool down) {
      XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, changed), down, CurrentTime);
      Moment();
    };
    change(XK_Alt_L, true);
    change(XK_Tab, true);
    change(XK_Tab, false);
    WaitFor([&] { return ShownOfClass(DefaultRootWindow(mDisplay), "OPENBOX_FOCUS_CYCLE_POPUP"); });
    change(XK_Alt_L, false);
  }

  // Text typed as a user types it, a key at a time; Shift is held down
  // around each character that needs it a moment before and after its key.
  void Type(const std::string& text) {
    const std::map<char, KeySym> named = {
        {'/', XK_slash}, {'.', XK_period}, {'-', XK_minus}, {'_', XK_underscore}, {' ', XK_space}};
    const KeyCode shift = XKeysymToKeycode(mDisplay, XK_Shift_L);
    const auto pause = [this] {
      XSync(mDisplay, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    for (const char character : text) {
      const auto found = named.find(character);
      const bool shifted = std::isupper(static_cast<unsigned char>(character)) || character == '_';
      const KeySym key = found != named.end() ? found->second : XStringToKeysym(std::string(1, character).c_str());
      const KeyCode code = XKeysymToKeycode(mDisplay, key);
      if (shifted) XTestFakeKeyEvent(mDisplay, shift, True, CurrentTime), pause();
      XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
      XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
      if (shifted) pause(), XTestFakeKeyEvent(mDisplay, shift, False, CurrentTime);
      pause();
    }
  }

  // Makes what `input` sends while the server is held for this display
  // alone: the program takes it all in, in order, before it can show a
  // window or take the keyboard.
  void Held(const std::function<void()>& input) {
    XGrabServer(mDisplay);
    input();
    XUngrabServer(mDisplay);
    XSync(mDisplay, False);
  }

  // A quick left click at a point of the window: the pointer there, then
  // the button pressed and released, each a moment after the one before, as
  // a hand does it.
  void Click(Window window, int x, int y) {
    Point(window, x, y);
    ClickHere();
  }
  // The pointer moved to a point of the window.
  void Point(Window window, int x, int y) {
    Window child = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &left, &top, &child);
    XTestFakeMotionEvent(mDisplay, -1, left, top, CurrentTime);
    Moment();
  }
  // The button pressed and released where the pointer is.
  void ClickHere() {
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    Moment();
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
    Moment();
  }

  // Where the window's top-left corner lies on the screen.
  std::pair<int, int> Position(Window window) const {
    Window child = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &left, &top, &child);
    return {left, top};
  }

  // Asks for the window to move, as a program may: a window manager places
  // its frame there.
  void Move(Window window, int left, int top) {
    XMoveWindow(mDisplay, window, left, top);
    XFlush(mDisplay);
  }

  int Height(Window window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(mDisplay, window, &attributes) ? attributes.height : 0;
  }

  // The pixels of a rectangle of the window, row by row; empty when it cannot be read.
  std::vector<unsigned long> Pixels(Window window, int x, int y, int width, int height) const {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(mDisplay, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) pixels.push_back(XGetPixel(image, column, row));
    XDestroyImage(image);
    return pixels;
  }

  // Whether the open menu `menu` draws the item at a point of `window` (which
  // the menu covers there) chosen: GNUstep paints the chosen item's row
  // white, and no other row of a menu.
  bool DrawsChosen(Window menu, Window window, int x, int y) const {
    Window child = 0;
    int left = 0, top = 0;
    XWindowAttributes attributes;
    if (!XTranslateCoordinates(mDisplay, window, menu, x, y, &left, &top, &child) ||
        !XGetWindowAttributes(mDisplay, menu, &attributes) || top < 0 || top >= attributes.height)
      return false;
    const auto row = Pixels(menu, 0, top, attributes.width, 1);
    const auto white =
        std::count_if(row.begin(), row.end(), [](unsigned long pixel) { return (pixel & 0xffffff) == 0xffffff; });
    return 2 * size_t(white) > row.size();
  }

  // The windows of lorewright's on the screen (menus among them).
  std::vector<Window> ShownWindows() const {
    std::vector<Window> shown;
    CollectShown(DefaultRootWindow(mDisplay), shown);
    return shown;
  }
  int ShownCount() const { return int(ShownWindows().size()); }

  // Whether `upper` stands in front of `lower`: the tree lists siblings
  // bottom first, so the shown windows come in the stacking order.
  bool StandsAbove(Window upper, Window lower) const {
    const auto shown = ShownWindows();
    const auto up = std::find(shown.begin(), shown.end(), upper), low = std::find(shown.begin(), shown.end(), lower);
    return up != shown.end() && low != shown.end() && up > low;
  }

  // Whether the window shows black (text of an enabled control) within the
  // rectangle of its own coordinates; negative ones count from the right or
  // bottom edge.
  bool ShowsBlack(Window window, int left, int top, int right, int bottom) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(mDisplay, window, &attributes)) return false;
    const auto edge = [](int at, int size) { return at < 0 ? size + at : at; };
    left = edge(left, attributes.width), right = edge(right, attributes.width);
    top = edge(top, attributes.height), bottom = edge(bottom, attributes.height);
    XImage* image = XGetImage(mDisplay, window, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes,
                              ZPixmap);
    if (!image) return false;
    bool black = false;
    for (int y = 0; y < bottom - top && !black; ++y)
      for (int x = 0; x < right - left && !black; ++x) black = (XGetPixel(image, x, y) & 0xffffff) < 0x303030;
    XDestroyImage(image);
    return black;
  }

  // What a click on the close box asks for: a running window manager is
  // asked to close the window (as a pager would), which tells the window
  // with WM_DELETE_WINDOW; without one the window is told itself.
  void RequestClose(Window window) {
    if (ManagerRunning()) return AskManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2); // 2: from a pager
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
  }

  // A window of the test's own, another application's, shown and brought
  // to the front by the running window manager, which gives it the keyboard.
  Window ShowOtherApplication() {
    const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 200, 100, 0, 0, 0);
    XStoreName(mDisplay, window, "Another application");
    XMapWindow(mDisplay, window);
    XSync(mDisplay, False);
    WaitFor([&] {
      XWindowAttributes attributes;
      return XGetWindowAttributes(mDisplay, window, &attributes) && attributes.map_state == IsViewable;
    });
    Activate(window);
    return window;
  }
  // The other application closes its window.
  void Destroy(Window window) {
    XDestroyWindow(mDisplay, window);
    XSync(mDisplay, False);
  }
  // The window manager's own window (EWMH's check window), where it parks
  // the keyboard between two clients' windows; 0 without a window manager.
  Window ManagersOwnWindow() const {
    return Property(DefaultRootWindow(mDisplay), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).value_or(0);
  }
  // Moves the keyboard to the window, as the window manager does.
  void GiveKeyboard(Window window) {
    XSetInputFocus(mDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(mDisplay, False);
  }

  // What the window's iconify button and a taskbar ask the running window
  // manager for (ICCCM's WM_CHANGE_STATE to the iconic state).
  void Minimise(Window window) { AskManager(window, "WM_CHANGE_STATE", IconicState, 0); }
  // What the window manager's window list asks for: the window in front again.
  void Activate(Window window) { AskManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime); }

  // Returns once the running window manager has handled every request sent
  // to it before: it answers one more, about a window of the test's own.
  void Settle() {
    const Window probe = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
    AskManager(probe, "_NET_REQUEST_FRAME_EXTENTS", 0, 0);
    WaitFor([&] { return Property(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).has_value(); });
    XDestroyWindow(mDisplay, probe);
    XSync(mDisplay, False);
  }

  // Returns once the program has read what the X server sent it before:
  // it answers a ping of the window manager's (_NET_WM_PING) to its window
  // as it reads it, after the rest. False when no answer came.
  bool Answered(Window window) {
    const Atom ping = XInternAtom(mDisplay, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(mDisplay);
    XWindowAttributes attributes;
    XGetWindowAttributes(mDisplay, root, &attributes);
    XSelectInput(mDisplay, root, attributes.your_event_mask | SubstructureNotifyMask);
    const long stamp = ++mPings;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
    bool answered = false;
    WaitFor([&] {
      while (!answered && XPending(mDisplay) > 0) {
        XEvent pong;
        XNextEvent(mDisplay, &pong);
        answered = pong.type == ClientMessage && pong.xclient.data.l[0] == static_cast<long>(ping) &&
                   pong.xclient.data.l[1] == stamp;
      }
      return answered;
    });
    return answered;
  }

  // The window's _NET_WM_ICON: width, height and the ARGB pixels, row by
  // row, of the first icon it holds; empty without one.
  std::vector<unsigned long> Icon(Window window) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> icon;
    if (XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 2) {
      // Xlib hands 32-bit items as longs.
      const auto* items = reinterpret_cast<unsigned long*>(data);
      const unsigned long size = 2 + items[0] * items[1];
      if (size <= count) icon.assign(items, items + size);
    }
    if (data) XFree(data);
    return icon;
  }

private:
  // A request about the window to the window manager, as a pager sends it.
  void AskManager(Window window, const char* request, long first, long second) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    event.xclient.message_type = XInternAtom(mDisplay, request, False);
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(mDisplay);
  }

  std::optional<unsigned long> Property(Window window, const char* name, Atom type) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, name, False), 0, 1, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
      value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
  }

  // Whether a window of that class is on the screen among the children of `parent`.
  bool ShownOfClass(Window parent, const std::string& name) const {
    Window root = 0, above = 0, *children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (XQueryTree(mDisplay, parent, &root, &above, &children, &count)) {
      for (unsigned int index = 0; index < count && !shown; ++index) {
        XWindowAttributes attributes;
        XClassHint hint = {};
        if (XGetWindowAttributes(mDisplay, children[index], &attributes) && attributes.map_state == IsViewable &&
            XGetClassHint(mDisplay, children[index], &hint)) {
          shown = name == hint.res_name;
          XFree(hint.res_name);
          XFree(hint.res_class);
        }
      }
      if (children) XFree(children);
    }
    return shown;
  }

  void CollectShown(Window window, std::vector<Window>& shown) const {
    if (Shown(window)) shown.push_back(window);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int number = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &number)) {
      for (unsigned int index = 0; index < number; ++index) CollectShown(children[index], shown);
      if (children) XFree(children);
    }
  }

  Window Find(Window window, const std::string& title) const {
    XTextProperty name = {};
    const bool found = Shown(window) && XGetWMName(mDisplay, window, &name) && name.value &&
                       title == reinterpret_cast<const char*>(name.value);
    if (name.value) XFree(name.value);
    if (found) return window;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window inside = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
      for (unsigned int index = 0; index < count && !inside; ++index) inside = Find(children[index], title);
      if (children) XFree(children);
    }
    return inside;
  }

  ::Display* mDisplay;
  long mPings = 0;
};

// A fresh home and GNUstep configuration for every test: the user's first
// start. The daemons of the run stay reachable (their names live in TEMP).
class BinarySession : public ::testing::Test {
protected:
  // Whether openbox manages the windows.
  virtual bool UnderWindowManager() const = 0;

  void SetUp() override {
    const char* temp = std::getenv("TEMP");
    std::string pattern = (fs::path(temp ? temp : "/tmp") / "lorewright-binary.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mFolder = pattern;
    fs::create_directories(mFolder / "home");
    fs::create_directories(mFolder / "defaults");
    const char* config = std::getenv("GNUSTEP_CONFIG_FILE");
    std::istringstream base(ReadFile(config ? config : "/etc/GNUstep/GNUstep.conf"));
    std::ofstream ours(mFolder / "GNUstep.conf");
    for (std::string line; std::getline(base, line);)
      if (!line.starts_with("GNUSTEP_USER_DEFAULTS_DIR=") && !line.starts_with("GNUSTEP_USER_DIR="))
        ours << line << '\n';
    ours << "GNUSTEP_USER_DEFAULTS_DIR=" << (mFolder / "defaults").string() << '\n'
         << "GNUSTEP_USER_DIR=" << (mFolder / "home" / "GNUstep").string() << '\n';
    ours.close();

    ASSERT_TRUE(mDisplay.Open());
    ASSERT_FALSE(mDisplay.ManagerRunning()) << "another window manager runs on this display";
    // A display as a fresh server has it, whatever ran on it before.
    mDisplay.ForgetManager();
    if (UnderWindowManager()) {
      mManager.emplace(std::vector<std::string>{"openbox", "--sm-disable"}, Environment(), mFolder / "openbox.log");
      ASSERT_TRUE(mManager->Started()) << "openbox could not be started";
      ASSERT_TRUE(WaitFor([this] { return mDisplay.ManagerRunning(); })) << ReadFile(mFolder / "openbox.log");
    }
  }

  void TearDown() override {
    if (mManager) {
      mDisplay.EndManager(mManager->Pid());
      mManager->WaitForEnd();
      WaitFor([this] { return !mDisplay.ManagerRunning(); });
      mDisplay.ForgetManager();
    }
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
  }

  std::map<std::string, std::optional<std::string>> Environment() const {
    const fs::path home = mFolder / "home";
    // No update feed: Help > Check for Updates answers at once, from no network.
    return {{"HOME", home.string()},
            {"LOREWRIGHT_UPDATE_URL", ""},
            {"GNUSTEP_CONFIG_FILE", (mFolder / "GNUstep.conf").string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()},
            {"XDG_DATA_HOME", (home / ".local" / "share").string()}};
  }

  // Starts lorewright (through `through`, a program that starts it, where
  // given) and waits for its main window to have the keyboard, as long as
  // `patience`.
  void Launch(std::vector<std::string> through = {}, std::chrono::milliseconds patience = kPatience) {
    through.push_back(LOREWRIGHT_BINARY);
    mApplication.emplace(through, Environment(), Output());
    ASSERT_TRUE(mApplication->Started());
    ASSERT_TRUE(mDisplay.Open());
    mWindow = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
          mWindow = mDisplay.Find("Lorewright");
          return mWindow != 0 || mApplication->Ended();
        },
        patience));
    ASSERT_NE(mWindow, 0u) << "no main window; the output:\n" << ReadFile(Output());
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }, patience))
        << "the main window never took the keyboard";
  }

  // Moves the main window away from where it opened and waits until it is there.
  void MoveWindowAway(std::pair<int, int>& moved) {
    const auto opened = mDisplay.Position(mWindow);
    mDisplay.Move(mWindow, opened.first - 200, opened.second - 150);
    ASSERT_TRUE(WaitFor([&] {
      moved = mDisplay.Position(mWindow);
      return moved != opened;
    })) << "the window did not move";
  }

  // Starts lorewright again and expects its window where it was moved to.
  void ExpectLaunchAt(const std::pair<int, int>& moved, const std::vector<std::string>& through = {},
                     std::chrono::milliseconds patience = kPatience) {
    ASSERT_NO_FATAL_FAILURE(Launch(through, patience));
    std::pair<int, int> reopened;
    EXPECT_TRUE(WaitFor([&] {
      reopened = mDisplay.Position(mWindow);
      return reopened == moved;
    })) << "opened at " << reopened.first << "," << reopened.second << ", moved to " << moved.first << ","
        << moved.second;
  }

  fs::path Output() const { return mFolder / "output.txt"; }
  fs::path Preferences() const { return mFolder / "defaults" / "lorewright.plist"; }

  // The main window's content, as its layout places the controls: GNUstep
  // draws the menu bar inside the window, above the content (400 high).
  int ContentTop() const { return mDisplay.Height(mWindow) - 400; }
  void ClickContent(int x, int y) { mDisplay.Click(mWindow, x, ContentTop() + y); }
  // A click into the log, once the log has taken it (its caret shows): a
  // window manager may hand a click on after keys pressed later.
  void ClickIntoTheLog() {
    const auto before = LogPixels();
    ClickContent(480, 180);
    ASSERT_TRUE(WaitFor([&] { return LogPixels() != before; })) << "the click never reached the log";
  }
  std::vector<unsigned long> LogPixels() const { return mDisplay.Pixels(mWindow, 280, ContentTop() + 21, 400, 327); }
  void ClickListSubclasses() { ClickContent(144, 222); }

  // How many lines of text the log shows: bands of rows with dark pixels,
  // leaving out the rules, rows and columns dark for more than half their
  // length (its border, its scroll bar's edges).
  int LogTextLines() const {
    constexpr int width = 400, height = 327;
    const auto pixels = LogPixels();
    if (pixels.size() != size_t(width * height)) return 0;
    std::vector<bool> dark(pixels.size());
    std::vector<int> inRow(height), inColumn(width);
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const unsigned long pixel = pixels[size_t(row * width + column)];
        const bool isDark = ((pixel >> 16) & 0xff) < 0x60 && ((pixel >> 8) & 0xff) < 0x60 && (pixel & 0xff) < 0x60;
        dark[size_t(row * width + column)] = isDark;
        inRow[size_t(row)] += isDark;
        inColumn[size_t(column)] += isDark;
      }
    }
    int lines = 0;
    bool inLine = false;
    for (int row = 0; row < height; ++row) {
      bool text = false;
      for (int column = 0; column < width && !text && inRow[size_t(row)] <= width / 2; ++column)
        text = inColumn[size_t(column)] <= height / 2 && dark[size_t(row * width + column)];
      if (text && !inLine) ++lines;
      inLine = text;
    }
    return lines;
  }

  // Waits until the log shows something else than `before`, and holds it.
  ::testing::AssertionResult LogChanged(const std::vector<unsigned long>& before) {
    const bool changed = WaitFor([&] {
      const auto now = LogPixels();
      if (now == before) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return LogPixels() == now;
    });
    if (changed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the log never changed; the output:\n" << ReadFile(Output());
  }

  // Waits until the log shows `lines` lines of text, and holds them.
  ::testing::AssertionResult LogShowsLines(int lines) {
    int shown = 0;
    const bool held = WaitFor([&] {
      const auto now = LogPixels();
      shown = LogTextLines();
      if (shown != lines) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return LogPixels() == now;
    });
    if (held) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown << " lines of text in the log, not " << lines << "; the output:\n"
                                         << ReadFile(Output());
  }

  // The window of ours, other than those given, that takes the keyboard:
  // GNUstep's panels and alerts have no title of their own on X.
  Window NextFocus(const std::vector<Window>& others) {
    Window focus = 0;
    WaitFor([&] {
      focus = mDisplay.Focus();
      return std::find(others.begin(), others.end(), focus) == others.end() && mDisplay.Shown(focus);
    });
    return std::find(others.begin(), others.end(), focus) == others.end() ? focus : 0;
  }

  // In the file panel that has the keyboard: the file's folder typed first
  // (the panel goes there), then its name in place of it, and Return.
  void Choose(const fs::path& file) {
    mDisplay.Type(file.parent_path().string() + "/");
    mDisplay.Key(XK_a, true);
    mDisplay.Type(file.filename().string());
    mDisplay.Key(XK_Return);
  }

  // Load Collection (the default button) through its panel, and its answer
  // in the log: the header and the file's name, the two lines of a load
  // that brings every entry (as the tests' collections do). What the log
  // shows as the panel goes, before the load has ended, is no answer.
  void LoadCollection(const fs::path& file) {
    mDisplay.Key(XK_Return);
    const Window panel = NextFocus({mWindow});
    ASSERT_NE(panel, 0u) << "no Load panel; the output:\n" << ReadFile(Output());
    Choose(file);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel); })) << "the Load panel stayed";
    ASSERT_TRUE(LogShowsLines(2));
  }

  // A click on Save Darerezodu, on from start-up: its caption (the button
  // is anchored bottom right) black, not grey, once the window has the
  // keyboard back.
  void ClickSave() {
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow) && mDisplay.ShowsBlack(mWindow, -146, -35, -45, -24); }))
        << "Save is off";
    ClickContent(605, 370);
  }

  // Save Darerezodu into `file`, a new one, through its panel.
  void Save(const fs::path& file) {
    ASSERT_NO_FATAL_FAILURE(ClickSave());
    const Window panel = NextFocus({mWindow});
    ASSERT_NE(panel, 0u) << "no Save panel; the output:\n" << ReadFile(Output());
    Choose(file);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(file) && !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); }))
        << "no save; the output:\n" << ReadFile(Output());
  }

  // An item of a menu of the bar chosen by a click, as a hand does: the
  // menu opened first by a click on its title, `titleLeft` points across the
  // bar, then the item at `left`, `top` of the content once the menu shows.
  void ClickMenuItem(int titleLeft, int left, int top) { ClickMenuItemOf(mWindow, titleLeft, left, top); }
  void ClickFileMenuItem(int top) { ClickMenuItem(17, 34, top); }
  // The same in the menu bar GNUstep draws in `window` (as high as the main window's).
  void ClickMenuItemOf(Window window, int titleLeft, int left, int top) {
    const Window menu = OpenMenuOf(window, titleLeft);
    ASSERT_NE(menu, 0u) << "the menu did not open";
    ASSERT_NO_FATAL_FAILURE(ClickInMenu(menu, window, left, ContentTop() + top));
  }
  // Opens the menu whose title lies `titleLeft` points across the bar in
  // `window`, and answers the menu's own window once it shows its items;
  // 0 when no menu opened.
  Window OpenMenuOf(Window window, int titleLeft) {
    const auto before = mDisplay.ShownWindows();
    mDisplay.Click(window, titleLeft, ContentTop() / 2);
    Window menu = 0;
    WaitFor([&] {
      for (const Window shown : mDisplay.ShownWindows())
        if (std::find(before.begin(), before.end(), shown) == before.end() && mDisplay.ShowsBlack(shown, 0, 0, -1, -1))
          menu = shown;
      return menu != 0;
    });
    return menu;
  }
  // A click on the open menu `menu` at a point of `window` (which the menu
  // covers there): the pointer there first, and the button once the menu
  // has drawn the item under it chosen. GNUstep's menu looks where the
  // pointer is now and then as it tracks, not at a click: a click that came
  // before it had looked was lost, or chose the item seen last. (A change
  // of the menu's pixels is no sign: it draws its items one by one.)
  void ClickInMenu(Window menu, Window window, int x, int y) {
    mDisplay.Point(window, x, y);
    ASSERT_TRUE(WaitFor([&] { return mDisplay.DrawsChosen(menu, window, x, y); }))
        << "the menu did not choose the item under the pointer";
    mDisplay.ClickHere();
  }
  // Help > About, Help > Preferences, Help > Check for Updates.
  void ClickHelpMenuItem(Window window, int top) { ClickMenuItemOf(window, 173, 200, top); }
  static constexpr int kAboutItem = 10, kPreferencesItem = 34, kCheckForUpdatesItem = 60;

  // A collection of `entries` content files, each with an item.
  fs::path WriteCollection(const std::string& name, int entries) {
    const fs::path folder = mFolder / name;
    fs::create_directories(folder / "entries");
    std::ofstream collection(folder / "collection.xml");
    collection << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection>\n";
    for (int entry = 0; entry < entries; ++entry) {
      const std::string file = "entries/e" + std::to_string(entry) + ".xml";
      std::ofstream(folder / file) << "<compendium><item><name>Item " << entry << "</name><type>M</type>"
                                   << "<text>Entry " << entry << ".</text></item></compendium>\n";
      collection << "<doc href=\"" << file << "\"/>\n";
    }
    collection << "</collection>\n";
    return folder / "collection.xml";
  }

  // Whether the process still holds its files: it has not begun to end
  // (which lets them go before the X server learns of it).
  bool HoldsFiles() const {
    std::error_code ignored;
    return fs::directory_iterator("/proc/" + std::to_string(mApplication->Pid()) + "/fd", ignored) !=
           fs::directory_iterator();
  }

  // Whether the process has a file of `folder` open.
  bool HasOpenIn(const fs::path& folder) const {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(mApplication->Pid()) + "/fd", ignored))
      if (fs::read_symlink(entry.path(), ignored).string().starts_with(folder.string())) return true;
    return false;
  }

  fs::path mFolder;
  Display mDisplay;
  std::optional<Process> mManager;
  std::optional<Process> mApplication;
  Window mWindow = 0; // the main window, once launched
};

class LorewrightBinary : public BinarySession, public ::testing::WithParamInterface<bool> {
protected:
  bool UnderWindowManager() const override { return GetParam(); }
};

TEST_P(LorewrightBinary, ControlQEndsItWithStatusZeroAndNoNoise) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(ReadFile(Output()).find("autorelease"), std::string::npos) << ReadFile(Output());
}

// A file panel leaves objects behind that GNUstep lets go of while the
// process ends; every way out still ends it quietly.
TEST_P(LorewrightBinary, AfterAFilePanelEveryWayOutEndsItWithStatusZeroAndNoNoise) {
  const std::vector<std::pair<std::string, std::function<void()>>> waysOut = {
      {"Ctrl+Q", [this] { mDisplay.Key(XK_q, true); }},
      {"SIGTERM", [this] { kill(mApplication->Pid(), SIGTERM); }},
      {"close box", [this] { mDisplay.RequestClose(mWindow); }},
  };
  for (const auto& [name, leave] : waysOut) {
    SCOPED_TRACE(name);
    std::error_code ignored;
    fs::remove(Output(), ignored);
    ASSERT_NO_FATAL_FAILURE(Launch());
    mDisplay.Key(XK_Return); // "Load Collection or XML File" is the default button
    // GNUstep's open panel has no title on X: it is the window of ours
    // that takes the keyboard.
    Window panel = 0;
    ASSERT_TRUE(WaitFor([&] {
      panel = mDisplay.Focus();
      return panel != mWindow && mDisplay.Shown(panel);
    })) << "no file panel; the output:\n"
        << ReadFile(Output());
    mDisplay.Key(XK_Escape);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); }))
        << "the file panel stayed or the main window did not take the keyboard back";
    leave();
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_EQ(ReadFile(Output()).find("autorelease"), std::string::npos) << ReadFile(Output());
  }
}

// Without a mouse: a path typed into the open panel's Name field and
// Return load the file; the save panel takes a typed name the same way.
TEST_P(LorewrightBinary, ATypedPathAndReturnLoadTheFile) {
  if (!GetParam())
    GTEST_SKIP() << "once, under a window manager as a user has one: GNUstep takes its time over each typed key";
  // The save panel opens in the home folder: the fresh home has no Documents.
  const fs::path content = mFolder / "Typed Content.xml", saved = mFolder / "home" / "saved.xml";
  std::ofstream(content) << "<compendium><item><name>Typed Path Sword</name></item></compendium>";
  const std::string open = "Choose a File";
  const std::string save = "Choose where you want to save the darerezodu file.";
  // The panel follows each folder of the path as it is typed, which under
  // load takes a while: every wait is long.
  const auto patience = std::chrono::seconds(90);
  const auto hasKeyboard = [this](const std::string& title) {
    return WaitFor([&] {
      const Window panel = mDisplay.Find(title);
      return panel != 0 && mDisplay.HasFocus(panel);
    });
  };
  ASSERT_NO_FATAL_FAILURE(Launch());
  const auto before = LogPixels();
  mDisplay.Key(XK_Return); // "Load Collection or XML File" is the default button
  ASSERT_TRUE(hasKeyboard(open)) << "no open panel; the output:\n" << ReadFile(Output());
  mDisplay.Type(content.string());
  mDisplay.Key(XK_Return);
  // The answer: the panel goes, and the log names the file once it has loaded.
  ASSERT_TRUE(WaitFor(
      [&] { return mDisplay.Find(open) == 0 && mDisplay.HasFocus(mWindow) && LogPixels() != before; }, patience))
      << "nothing was loaded; the output:\n" << ReadFile(Output());
  mDisplay.Key(XK_Tab, false, true); // back from the default button to Save
  mDisplay.Key(XK_space);
  ASSERT_TRUE(hasKeyboard(save)) << "no save panel; the output:\n" << ReadFile(Output());
  mDisplay.Type(saved.filename().string());
  mDisplay.Key(XK_Return);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(saved).find("<name>Typed Path Sword</name>") != std::string::npos; },
                      patience))
      << "nothing was saved; the output:\n" << ReadFile(Output());
  ASSERT_TRUE(WaitFor([&] { return mDisplay.Find(save) == 0 && mDisplay.HasFocus(mWindow); }));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

TEST_P(LorewrightBinary, TerminationSignalsEndItAsQuitDoesAndThePreferencesAreWritten) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    std::error_code ignored;
    fs::remove(Preferences(), ignored);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_EQ(kill(mApplication->Pid(), signal), 0);
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_NE(ReadFile(Preferences()).find("NSWindow Frame wndMain"), std::string::npos);
    EXPECT_EQ(ReadFile(Output()).find("autorelease"), std::string::npos) << ReadFile(Output());
  }
}

// The desktop shows our icon (a quill over a page on a blue square), not
// GNUstep's; its points are read at fractions of the side it has.
TEST_P(LorewrightBinary, TheMainWindowCarriesOurIconForTheDesktop) {
  if (!GetParam()) GTEST_SKIP() << "GNUstep hands its icon only to a window manager";
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::vector<unsigned long> icon;
  ASSERT_TRUE(WaitFor([&] {
    icon = mDisplay.Icon(mDisplay.Find("Lorewright"));
    return !icon.empty();
  })) << "no _NET_WM_ICON";
  const unsigned long width = icon[0], height = icon[1];
  EXPECT_GE(width, 48u);
  EXPECT_EQ(width, height);
  struct Point {
    double x, y;
    uint32_t rgb;
  };
  // The blue square's edge, the blank page, a line of writing, the quill.
  for (const auto& point : {Point{0.08, 0.5, 0x2e4a7d}, Point{0.3, 0.75, 0xf4ecd8}, Point{0.4, 0.375, 0xa8987a},
                            Point{0.75, 0.3, 0xd9653b}}) {
    const uint32_t argb = uint32_t(icon[2 + size_t(point.y * height) * width + size_t(point.x * width)]);
    const auto near = [&](int shift) {
      return std::abs(int((argb >> shift) & 0xff) - int((point.rgb >> shift) & 0xff)) <= 12;
    };
    EXPECT_TRUE((argb >> 24) == 0xff && near(16) && near(8) && near(0))
        << width << " × " << height << std::hex << " at (" << point.x << ", " << point.y << ") 0x" << argb << ", not 0x" << point.rgb;
  }
}

// Idle means waiting for events: once started, its main thread comes to a
// spell of two seconds without a wake-up, and is asleep (a run loop turning
// without waiting never sleeps; one that polls wakes up on and on).
TEST_P(LorewrightBinary, IdleItSleepsUntilAnEventComes) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  long before = 0, after = 0;
  bool asleep = false;
  EXPECT_TRUE(WaitFor([&] {
    before = mApplication->Wakeups();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    after = mApplication->Wakeups();
    asleep = mApplication->Asleep();
    return after == before && asleep;
  })) << after - before << " wake-ups in the last 2 s" << (asleep ? "" : ", and awake") << "; the output:\n"
      << ReadFile(Output());
}

// The close box ends the program, and the window goes with it: where the
// user had moved it, it opens at the next start.
TEST_P(LorewrightBinary, MovedThenClosedByItsCloseBoxItOpensThereAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  // The window hears of its move before it hears of the close request.
  mDisplay.RequestClose(mWindow);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// Idle, nothing wakes it: after Select All in the log and Tab out of it the
// log draws no caret, and nothing of it ticks on.
TEST_P(LorewrightBinary, AfterSelectAllInTheLogAndTabOutNothingWakesIt) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(ClickIntoTheLog());
  mDisplay.Key(XK_a, true);
  mDisplay.Key(XK_Tab);
  long before = 0, after = 0;
  EXPECT_TRUE(WaitFor([&] {
    before = mApplication->Wakeups();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    after = mApplication->Wakeups();
    return after == before;
  })) << after - before << " wake-ups in the last 2 s; the output:\n" << ReadFile(Output());
}

// Typing never kills it: capitals and lower case into the log and into the
// Load and Save panels' name fields; and the typing changes nothing a save
// writes.
TEST_P(LorewrightBinary, TypingIntoTheLogAndThePanelsNameFieldsKillsNothing) {
  const fs::path collection = WriteCollection("typed", 3);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(collection));
  const fs::path before = mFolder / "My Compendium For Fight Club Level Twenty.xml";
  ASSERT_NO_FATAL_FAILURE(Save(before));
  ASSERT_NO_FATAL_FAILURE(ClickIntoTheLog());
  for (int round = 0; round < 6; ++round) mDisplay.Type("The QUICK Brown Fox JUMPS over the LAZY Dog ");
  const fs::path after = mFolder / "After Typing Three Hundred Letters Into The Log.xml";
  ASSERT_NO_FATAL_FAILURE(Save(after));
  EXPECT_FALSE(mApplication->Ended()) << ReadFile(Output());
  EXPECT_EQ(ReadFile(before), ReadFile(after));
  EXPECT_NE(ReadFile(after).find("Item 2"), std::string::npos);
}

// Return typed into the log is a line break there; with the keyboard
// elsewhere it still presses the default button, Load.
TEST_P(LorewrightBinary, ReturnInTheLogBreaksTheLineAndElsewherePressesLoad) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  const int shown = mDisplay.ShownCount();
  ASSERT_NO_FATAL_FAILURE(ClickIntoTheLog());
  mDisplay.Key(XK_a, true); // Select All: the typing replaces the help text
  mDisplay.Type("Line one");
  mDisplay.Key(XK_Return);
  mDisplay.Type("Line two");
  // The answer: the log shows the two lines, one below the other.
  EXPECT_TRUE(WaitFor([&] { return LogTextLines() == 2; }))
      << LogTextLines() << " lines of text in the log; the output:\n" << ReadFile(Output());
  EXPECT_EQ(mDisplay.ShownCount(), shown) << "a window opened";
  EXPECT_TRUE(mDisplay.HasFocus(mWindow));

  mDisplay.Key(XK_Tab); // on to the next control
  mDisplay.Key(XK_Return);
  const std::string open = "Choose a File";
  Window panel = 0;
  ASSERT_TRUE(WaitFor([&] {
    panel = mDisplay.Find(open);
    return panel != 0 && mDisplay.HasFocus(panel);
  })) << "no Load panel; the output:\n" << ReadFile(Output());
  mDisplay.Key(XK_Escape);
  ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); }))
      << "the Load panel stayed";
  // The part of the log the panel covered is drawn again once it has gone.
  EXPECT_TRUE(LogShowsLines(2));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// Keys pressed right after a click into the log go into the log, also when
// another window had the keyboard: the click makes the main window key and
// gives the log the keyboard at once (it only made the window key, and
// Select All and the typing went to Load, the window's own first control).
// Without a window manager, where the click itself makes the window key;
// the twin is the same click with the main window key.
TEST_P(LorewrightBinary, KeysPressedRightAfterAClickIntoTheLogGoThere) {
  if (GetParam())
    GTEST_SKIP() << "a window manager makes the window key before it hands the click on, and may hand it on after "
                    "keys pressed later";
  ASSERT_NO_FATAL_FAILURE(Launch());
  // About first: the main window's own first control has its keyboard then.
  for (const bool fromAbout : {true, false}) {
    SCOPED_TRACE(fromAbout ? "About had the keyboard" : "the main window had the keyboard");
    if (fromAbout) {
      ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(mWindow, kAboutItem));
      ASSERT_TRUE(WaitFor([&] {
        const Window about = mDisplay.Find("About");
        return about != 0 && mDisplay.HasFocus(about);
      })) << "no About window; the output:\n" << ReadFile(Output());
    }
    ClickContent(660, 100); // into the log, beside About
    mDisplay.Key(XK_a, true);
    mDisplay.Type(fromAbout ? "AfterAbout" : "AtOnce");
    EXPECT_TRUE(WaitFor([&] { return LogTextLines() == 1; }))
        << LogTextLines() << " lines of text in the log; the output:\n" << ReadFile(Output());
    EXPECT_TRUE(mDisplay.HasFocus(mWindow));
  }
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// Every click reaches its control: the first after start-up, and the first
// after a menu closed with Escape.
TEST_P(LorewrightBinary, TheFirstClickAfterStartUpAndAfterAMenuClosedWithEscapeActs) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  auto before = LogPixels();
  ClickListSubclasses(); // with nothing loaded it says so in place of the log's text
  EXPECT_TRUE(LogChanged(before));
  // Something else in the log, for the next click to replace.
  before = LogPixels();
  ASSERT_NO_FATAL_FAILURE(ClickIntoTheLog());
  mDisplay.Type("Notes");
  ASSERT_TRUE(LogChanged(before));

  const int shown = mDisplay.ShownCount();
  mDisplay.Click(mWindow, 17, ContentTop() / 2); // the File menu
  ASSERT_TRUE(WaitFor([&] { return mDisplay.ShownCount() > shown; })) << "the File menu did not open";
  mDisplay.Key(XK_Escape);
  ASSERT_TRUE(WaitFor([&] { return mDisplay.ShownCount() == shown; })) << "Escape left the menu open";
  before = LogPixels();
  ClickListSubclasses();
  EXPECT_TRUE(LogChanged(before));
}

// A quick click leaves nothing waiting for its release: Ctrl+Q and SIGTERM
// right after it end the program.
TEST_P(LorewrightBinary, AfterAQuickClickControlQAndSigtermEndItWithStatusZero) {
  const std::vector<std::pair<std::string, std::function<void()>>> waysOut = {
      {"Ctrl+Q", [this] { mDisplay.Key(XK_q, true); }},
      {"SIGTERM", [this] { kill(mApplication->Pid(), SIGTERM); }},
  };
  for (const auto& [name, leave] : waysOut) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ClickContent(480, 180); // into the log
    leave();
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  }
}

// What the user is in the middle of when the program is told to end, and
// how it is told; `moment`: how long into the load it is told. TypedPanel:
// the Load panel still at the path just typed into it, of a file beside a
// folder of 20,000 whose name begins the file's. CrowdedPanel: the Load
// panel opening in a home folder of 20,000 files, which it reads as it
// opens. EnteredPanel: the Load panel at the path just typed of a folder of
// 20,000 files, which it reads as the last "/" enters it. AltF4: Alt+F4, through the window manager, on the window that has
// the keyboard, and again on the next one as a dialog it ended goes, until
// the main window's ends it.
enum class Situation { LoadPanel, ReplaceAlert, LongLoad, TypedPanel, CrowdedPanel, EnteredPanel };
enum class WayOut { Sigterm, Sigint, Sighup, ControlQ, FileQuit, FileClose, CloseBox, AltF4 };
struct Ending {
  Situation situation;
  WayOut way;
  std::chrono::milliseconds moment{0};
};

std::string NameOf(const Ending& ending) {
  static const char* const kSituations[] = {"LoadPanel",    "ReplaceAlert", "LongLoad",
                                            "TypedPanel",   "CrowdedPanel", "EnteredPanel"};
  static const char* const kWays[] = {"Sigterm",  "Sigint",    "Sighup",   "ControlQ",
                                      "FileQuit", "FileClose", "CloseBox", "AltF4"};
  return std::string(kSituations[int(ending.situation)]) + "_" + kWays[int(ending.way)] +
         (ending.moment.count() ? "_" + std::to_string(ending.moment.count()) + "ms" : "");
}

void PrintTo(const Ending& ending, std::ostream* out) { *out << NameOf(ending); }

// The end runs the same without a window manager; the starts cost enough once.
class LorewrightEnd : public BinarySession, public ::testing::WithParamInterface<Ending> {
protected:
  bool UnderWindowManager() const override { return true; }
};

// The end comes at once (well within this on a machine under load): the
// dialog is ended as if cancelled, the load at its next stop point.
constexpr auto kEndsWithin = std::chrono::seconds(5);

// Each termination signal ends it with status 0 while a dialog waits for
// the user and while a long load runs: the dialog as if cancelled, the load
// at once; a file it was to replace stays as it was. Ctrl+Q, File > Quit,
// File > Close and the close box end a long load as a signal does, and
// quietly. The window goes with the program, never before it: nothing of
// the end outlives it, when the display may go with it (a session ending).
TEST_P(LorewrightEnd, EndsItWithStatusZeroAtOnce) {
  const Ending ending = GetParam();
  const fs::path existing = mFolder / "existing.xml";
  const std::string kept = "<compendium/>\n";
  std::ofstream(existing) << kept;
  ASSERT_NO_FATAL_FAILURE(Launch());
  switch (ending.situation) {
  case Situation::LoadPanel:
    mDisplay.Key(XK_Return);
    ASSERT_NE(NextFocus({mWindow}), 0u) << "no Load panel";
    break;
  case Situation::ReplaceAlert: {
    ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
    ASSERT_NO_FATAL_FAILURE(ClickSave());
    const Window panel = NextFocus({mWindow});
    ASSERT_NE(panel, 0u) << "no Save panel";
    Choose(existing);
    ASSERT_NE(NextFocus({mWindow, panel}), 0u) << "no alert";
    break;
  }
  case Situation::LongLoad: {
    // Large enough that the load still runs when the test looks at the files it has open.
    const fs::path large = WriteCollection("large", 20000);
    mDisplay.Key(XK_Return);
    ASSERT_NE(NextFocus({mWindow}), 0u) << "no Load panel";
    Choose(large);
    ASSERT_TRUE(WaitFor([&] { return HasOpenIn(large.parent_path() / "entries"); })) << "no load";
    std::this_thread::sleep_for(ending.moment);
    break;
  }
  case Situation::TypedPanel: {
    const fs::path beside = WriteCollection("large", 20000).parent_path() / "entries.xml";
    std::ofstream(beside) << "<compendium/>\n";
    mDisplay.Key(XK_Return);
    ASSERT_NE(NextFocus({mWindow}), 0u) << "no Load panel";
    mDisplay.Type(beside.string()); // and at once the way out, the keys perhaps still waiting
    break;
  }
  case Situation::CrowdedPanel:
    for (int entry = 0; entry < 20000; ++entry)
      std::ofstream(mFolder / "home" / ("e" + std::to_string(entry) + ".xml")) << "<compendium/>\n";
    mDisplay.Key(XK_Return); // and at once the way out, the panel perhaps still reading
    break;
  case Situation::EnteredPanel: {
    const fs::path crowded = WriteCollection("large", 20000).parent_path() / "entries";
    mDisplay.Key(XK_Return);
    ASSERT_NE(NextFocus({mWindow}), 0u) << "no Load panel";
    mDisplay.Type(crowded.string() + "/"); // and at once the way out, the panel perhaps still reading
    break;
  }
  }
  fw::testing::Bells bells;
  switch (ending.way) {
  case WayOut::Sigterm: ASSERT_EQ(kill(mApplication->Pid(), SIGTERM), 0); break;
  case WayOut::Sigint: ASSERT_EQ(kill(mApplication->Pid(), SIGINT), 0); break;
  case WayOut::Sighup: ASSERT_EQ(kill(mApplication->Pid(), SIGHUP), 0); break;
  case WayOut::ControlQ: mDisplay.Key(XK_q, true); break;
  case WayOut::FileQuit: ASSERT_NO_FATAL_FAILURE(ClickFileMenuItem(80)); break; // under Print…
  case WayOut::FileClose: mDisplay.Key(XK_w, true); break;
  case WayOut::CloseBox: mDisplay.RequestClose(mWindow); break;
  case WayOut::AltF4:
    // A dialog it ends gives the keyboard back to the window below it.
    for (Window focus = mDisplay.Focus(); focus != mWindow;) {
      mDisplay.Chord(XK_F4, {XK_Alt_L});
      focus = NextFocus({focus});
      ASSERT_NE(focus, 0u) << "Alt+F4 left the dialog as it was; the output:\n" << ReadFile(Output());
    }
    mDisplay.Chord(XK_F4, {XK_Alt_L});
    break;
  }
  const auto asked = Clock::now();
  bool windowWentFirst = false;
  WaitFor([&] {
    if (mApplication->Ended()) return true;
    if (!mDisplay.Shown(mWindow) && HoldsFiles()) windowWentFirst = true;
    return false;
  });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_LT(took, kEndsWithin) << "the end took " << took.count() << " ms";
  EXPECT_FALSE(windowWentFirst) << "the window went while the program still ran";
  EXPECT_EQ(bells.Rung(), 0) << "it beeped";
  const std::string output = ReadFile(Output());
  EXPECT_EQ(output.find("XIO"), std::string::npos) << output;
  EXPECT_EQ(output.find("X connection"), std::string::npos) << output;
  EXPECT_EQ(ReadFile(existing), kept);
}

std::vector<Ending> Endings() {
  std::vector<Ending> endings;
  for (const Situation situation : {Situation::LoadPanel, Situation::ReplaceAlert, Situation::LongLoad})
    for (const WayOut way : {WayOut::Sigterm, WayOut::Sigint, WayOut::Sighup, WayOut::AltF4})
      endings.push_back({situation, way});
  for (const WayOut way : {WayOut::ControlQ, WayOut::FileQuit, WayOut::FileClose})
    endings.push_back({Situation::LongLoad, way});
  // The panel once held the main thread for seconds at the key that named
  // the folder, and Alt+F4 on it ended the program through Xlib's I/O error.
  for (const WayOut way : {WayOut::Sigterm, WayOut::ControlQ, WayOut::AltF4})
    endings.push_back({Situation::TypedPanel, way});
  // A panel that reads a crowded folder holds no way out: it reads it at
  // once, and the main window's close box and a shortcut pressed as the
  // panel opens reach past it.
  for (const Situation situation : {Situation::CrowdedPanel, Situation::EnteredPanel})
    for (const WayOut way : {WayOut::Sigterm, WayOut::ControlQ, WayOut::CloseBox})
      endings.push_back({situation, way});
  // The close box at several moments of the load: it once ended the
  // program through Xlib's I/O error in one run of four.
  for (const int moment : {0, 250, 500, 750, 1000})
    endings.push_back({Situation::LongLoad, WayOut::CloseBox, std::chrono::milliseconds(moment)});
  return endings;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LorewrightEnd, ::testing::ValuesIn(Endings()),
                         [](const auto& info) { return NameOf(info.param); });

// A termination signal while the Load panel reads a folder of 200,000 files
// as it opens, the main thread held there past the second the end waits
// for it: the end still stores the settings, the window's new place among
// them.
class LorewrightHugeFolder : public BinarySession {
protected:
  bool UnderWindowManager() const override { return true; }
};

TEST_F(LorewrightHugeFolder, ASignalWhileThePanelReadsItKeepsTheWindowsPlace) {
  const fs::path home = mFolder / "home";
  for (int entry = 0; entry < 200000; ++entry) {
    const int file = open((home / ("e" + std::to_string(entry) + ".xml")).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    close(file);
  }
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_Return); // the Load panel, which opens in the home folder
  // The panel reads the folder while it holds it open.
  const auto readsHome = [&] {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(mApplication->Pid()) + "/fd", ignored))
      if (fs::read_symlink(entry.path(), ignored) == home) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(readsHome)) << "the panel never read the home folder; the output:\n" << ReadFile(Output());
  ASSERT_EQ(kill(mApplication->Pid(), SIGTERM), 0);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The windows Ctrl+W (File > Close) may meet in front of the main window,
// each as a user brings it there.
enum class Front {
  FindPanel,
  LoadCollectionPanel,
  LoadFolderPanel,
  MergePanel,
  SavePanel,
  ReplaceAlert,
  ErrorAlert,
  HelpAlert
};

std::string NameOf(Front front) {
  static const char* const kNames[] = {"FindPanel", "LoadCollectionPanel", "LoadFolderPanel", "MergePanel",
                                       "SavePanel", "ReplaceAlert",        "ErrorAlert",      "HelpAlert"};
  return kNames[int(front)];
}

// Each window in front of the main window as a user brings it there.
class DialogSession : public BinarySession {
protected:
  bool UnderWindowManager() const override { return true; }

  void SetUp() override {
    BinarySession::SetUp();
    std::ofstream(Existing()) << kKept;
  }

  // A file the Save panel is told to replace ("Replace it?"), which stays as it is.
  fs::path Existing() const { return mFolder / "existing.xml"; }
  static constexpr const char* kKept = "<compendium/>\n";

  // Brings the window in front and answers it (0 where none came), with the
  // windows below it, the main window last. The error alert is Save with
  // nothing loaded; the rest want a darerezodu.
  Window BringInFront(Front front, std::vector<Window>& below) {
    below = {mWindow};
    switch (front) {
    case Front::FindPanel:
      ClickIntoTheLog();
      if (HasFatalFailure()) return 0;
      mDisplay.Key(XK_f, true);
      break;
    case Front::LoadCollectionPanel: mDisplay.Key(XK_Return); break; // the default button
    case Front::LoadFolderPanel: ClickContent(144, 142); break;
    case Front::MergePanel: ClickContent(144, 94); break;
    case Front::SavePanel:
    case Front::ErrorAlert: ClickSave(); break;
    // Help > Check for Updates (under About and Preferences), which with no
    // feed says so in an alert.
    case Front::HelpAlert: ClickHelpMenuItem(mWindow, kCheckForUpdatesItem); break;
    case Front::ReplaceAlert: {
      ClickSave();
      const Window panel = NextFocus({mWindow});
      if (panel == 0) return 0;
      Choose(Existing());
      below.insert(below.begin(), panel);
      break;
    }
    }
    if (HasFatalFailure()) return 0;
    const Window dialog = NextFocus(below);
    if (front == Front::HelpAlert && dialog != mDisplay.Find("Alert")) return 0;
    return dialog;
  }

  // Ctrl+W on each window in turn, from the dialog down to the one above
  // the main window: each gives the keyboard to the one below it.
  void CloseEachWithControlW(Window dialog, const std::vector<Window>& below) {
    std::vector<Window> closing = {dialog};
    closing.insert(closing.end(), below.begin(), below.end() - 1);
    for (size_t index = 0; index < closing.size(); ++index) {
      const Window next = index + 1 < closing.size() ? closing[index + 1] : mWindow;
      mDisplay.Key(XK_w, true);
      ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(closing[index]) && mDisplay.HasFocus(next); }))
          << "Ctrl+W left the window in front or ended more; the output:\n" << ReadFile(Output());
    }
  }

  // Whether the log, once the dialogs have gone, shows what it showed before
  // they came (`before`), or nothing after Merge, which empties it as it
  // asks for its panel. Both are read while no window covers the log: what
  // X gives of a part another window covers is not what the log shows.
  ::testing::AssertionResult LogAsBefore(Front front, const std::vector<unsigned long>& before) {
    if (front == Front::MergePanel) return LogShowsLines(0);
    if (WaitFor([&] { return LogPixels() == before; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the log changed";
  }

  // Opens the window titled `title` as a user does and answers it once it
  // has the keyboard: the find panel by Ctrl+F in the log, Preferences and
  // About from the main window's Help menu, the report window ("Report This
  // Error") by Report Error in the error dialog of a malformed template
  // merged.
  void Open(const std::string& title, Window& window) {
    if (title == "Find") {
      ASSERT_NO_FATAL_FAILURE(ClickIntoTheLog());
      mDisplay.Key(XK_f, true);
    } else if (title == "Report This Error") {
      const fs::path malformed = mFolder / "malformed.xml";
      std::ofstream(malformed) << "<templates><itemtemplate><name>";
      ClickContent(144, 94); // Merge with Templates
      const Window panel = NextFocus({mWindow});
      ASSERT_NE(panel, 0u) << "no Merge panel; the output:\n" << ReadFile(Output());
      Choose(malformed);
      ASSERT_NE(NextFocus({mWindow, panel}), 0u) << "no error dialog; the output:\n" << ReadFile(Output());
      mDisplay.Key(XK_Tab); // from OK to "Report Error"
      mDisplay.Key(XK_space);
    } else {
      ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(mWindow, title == "Preferences" ? kPreferencesItem : kAboutItem));
    }
    ASSERT_TRUE(WaitFor([&] {
      window = mDisplay.Find(title);
      return window != 0 && mDisplay.HasFocus(window);
    })) << "no " << title << " window" << (window ? " with the keyboard" : "") << "; the output:\n"
        << ReadFile(Output());
    ASSERT_NO_FATAL_FAILURE(Settled(window));
  }

  // Returns once the window manager has handled all it was asked and the
  // program has read all it was sent about `window` (the window manager's
  // offer of the keyboard as it showed the window among it): read later,
  // after another application took the keyboard, that offer made the
  // program active again.
  void Settled(Window window) {
    mDisplay.Settle();
    ASSERT_TRUE(mDisplay.Answered(window)) << "the program did not answer; the output:\n" << ReadFile(Output());
  }

  // The darerezodu saved whole, and the file the dialogs were told to replace as it was.
  void ExpectTheWorkWhole() {
    EXPECT_EQ(ReadFile(Existing()), kKept);
    const fs::path saved = mFolder / "after.xml";
    ASSERT_NO_FATAL_FAILURE(Save(saved));
    EXPECT_NE(ReadFile(saved).find("Item 1"), std::string::npos) << "the darerezodu is not whole";
  }
};

class LorewrightCloseKey : public DialogSession, public ::testing::WithParamInterface<Front> {};

// Ctrl+W closes the window in front only: a panel or an alert as Escape
// ends it, cancelled, quietly; the program goes on with its darerezodu and
// its log as they were. With the main window in front, it ends the program.
TEST_P(LorewrightCloseKey, ControlWClosesTheFrontWindowOnly) {
  const Front front = GetParam();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(WaitFor([&] { return LogTextLines() > 0; })) << "the log never showed its text";
  const bool loaded = front != Front::ErrorAlert;
  if (loaded) {
    ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  }
  const auto log = LogPixels();
  std::vector<Window> below;
  const Window dialog = BringInFront(front, below);
  ASSERT_NE(dialog, 0u) << "nothing came in front; the output:\n" << ReadFile(Output());
  fw::testing::Bells bells;
  ASSERT_NO_FATAL_FAILURE(CloseEachWithControlW(dialog, below));
  EXPECT_FALSE(mApplication->Ended()) << ReadFile(Output());
  EXPECT_EQ(bells.Rung(), 0) << "it beeped";
  // The log as it was (with the keyboard in it, as under the find panel,
  // its caret comes and goes).
  if (front != Front::FindPanel) {
    EXPECT_TRUE(LogAsBefore(front, log));
  }
  if (loaded) {
    ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  } else {
    EXPECT_EQ(ReadFile(Existing()), kKept);
  }
  mDisplay.Key(XK_w, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LorewrightCloseKey,
                         ::testing::Values(Front::FindPanel, Front::LoadCollectionPanel, Front::LoadFolderPanel,
                                           Front::MergePanel, Front::SavePanel, Front::ReplaceAlert,
                                           Front::ErrorAlert, Front::HelpAlert),
                         [](const auto& info) { return NameOf(info.param); });

// A key of the README's table as a user presses it.
struct TableKey {
  KeySym key;
  std::vector<KeySym> held;
};

// Every command of the README's table but Close and Quit. Alt+Esc (Complete)
// is left out: openbox keeps it for itself and lowers the window.
const std::vector<TableKey>& CommandKeys() {
  static const std::vector<TableKey> keys = {
      {XK_p, {XK_Control_L, XK_Shift_L}}, // Ctrl+Shift+P
      {XK_p, {XK_Control_L}}, // Ctrl+P
      {XK_z, {XK_Control_L}}, // Ctrl+Z
      {XK_z, {XK_Control_L, XK_Shift_L}}, // Ctrl+Shift+Z
      {XK_x, {XK_Control_L}}, // Ctrl+X
      {XK_c, {XK_Control_L}}, // Ctrl+C
      {XK_v, {XK_Control_L}}, // Ctrl+V
      {XK_v, {XK_Control_L, XK_Shift_L, XK_Alt_L}}, // Ctrl+Shift+Alt+V
      {XK_a, {XK_Control_L}}, // Ctrl+A
      {XK_k, {XK_Control_L}}, // Ctrl+K
      {XK_f, {XK_Control_L}}, // Ctrl+F
      {XK_g, {XK_Control_L}}, // Ctrl+G
      {XK_g, {XK_Control_L, XK_Shift_L}}, // Ctrl+Shift+G
      {XK_e, {XK_Control_L}}, // Ctrl+E
      {XK_j, {XK_Control_L}}, // Ctrl+J
      {XK_l, {XK_Control_L}}, // Ctrl+L
      {XK_semicolon, {XK_Control_L, XK_Shift_L}}, // Ctrl+:
      {XK_semicolon, {XK_Control_L}}, // Ctrl+;
      {XK_m, {XK_Control_L}}, // Ctrl+M
  };
  return keys;
}

class LorewrightModalKeys : public DialogSession {};

// With a file panel or an alert in front, every command of the README's
// keys acts on it or not at all: nothing of the main window's (Print's
// "No printer is set up.", the page layout panel, the find panel, an edit
// of the log) happens behind it, and the dialog stays until Ctrl+W closes
// it. Ctrl+Q with one in front ends the program. One start for them all.
TEST_F(LorewrightModalKeys, EveryCommandKeyActsOnTheModalWindowOrNotAtAll) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(WaitFor([&] { return LogTextLines() > 0; })) << "the log never showed its text";
  for (const Front front : {Front::ErrorAlert, Front::LoadCollectionPanel, Front::LoadFolderPanel, Front::MergePanel,
                            Front::SavePanel, Front::ReplaceAlert, Front::HelpAlert}) {
    SCOPED_TRACE(NameOf(front));
    if (front == Front::LoadCollectionPanel) {
      ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
    }
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
    const int shown = mDisplay.ShownCount(); // menus among them
    const auto log = LogPixels();
    std::vector<Window> below;
    const Window dialog = BringInFront(front, below);
    ASSERT_NE(dialog, 0u) << "nothing came in front; the output:\n" << ReadFile(Output());
    for (const TableKey& key : CommandKeys()) mDisplay.Chord(key.key, key.held);
    // Ctrl+W comes after them all: what they did is done once it has acted.
    ASSERT_NO_FATAL_FAILURE(CloseEachWithControlW(dialog, below));
    EXPECT_EQ(mDisplay.ShownCount(), shown) << "a window stayed or came";
    EXPECT_TRUE(LogAsBefore(front, log));
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  std::vector<Window> below;
  ASSERT_NE(BringInFront(Front::HelpAlert, below), 0u) << ReadFile(Output());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// Escape closes the find panel, as Ctrl+W and its close box do; the
// program goes on.
TEST_F(LorewrightModalKeys, EscapeClosesTheFindPanel) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::vector<Window> below;
  const Window panel = BringInFront(Front::FindPanel, below);
  ASSERT_NE(panel, 0u) << "no find panel; the output:\n" << ReadFile(Output());
  mDisplay.Key(XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); }))
      << "Escape left the find panel";
  EXPECT_FALSE(mApplication->Ended()) << ReadFile(Output());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// A key pressed after a panel was asked for is the panel's, also before
// the panel has the keyboard: Ctrl+W closes the panel, not the main window.
// The keys that ask for it, Ctrl+W and the keys after are all taken in
// before the program can show anything (the server is held while they are
// made; keys alone, since the window manager holds a click back until it has
// seen it). The keys after act on the main window once the panel has gone:
// Space turns "Remove [2024] Tags", which Shift+Tab from Save reaches, on
// and off (a push button is off while Save ends).
TEST_F(LorewrightModalKeys, ControlWPressedAsAPanelIsAskedForClosesThePanel) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
  const int shown = mDisplay.ShownCount();
  const auto box = [&] { return mDisplay.Pixels(mWindow, 303, ContentTop() + 360, 20, 20); };
  const std::pair<Front, std::function<void()>> asks[] = {
      // Shift+Tab from the default button reaches Save.
      {Front::SavePanel, [&] { mDisplay.Key(XK_Tab, false, true), mDisplay.Key(XK_space); }},
      {Front::LoadCollectionPanel, [&] { mDisplay.Key(XK_Return); }}, // the default button
  };
  for (const auto& [front, ask] : asks) {
    SCOPED_TRACE(NameOf(front));
    const auto before = box();
    mDisplay.Held([&] {
      ask();
      mDisplay.Key(XK_w, true);
      if (front == Front::SavePanel) mDisplay.Key(XK_Tab, false, true);
      mDisplay.Key(XK_space);
    });
    EXPECT_TRUE(WaitFor([&] { return box() != before; })) << "the box stayed as it was";
    EXPECT_TRUE(WaitFor([&] { return mDisplay.ShownCount() == shown && mDisplay.HasFocus(mWindow); }))
        << "a panel stayed";
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// A window that has the keyboard as a dialog opens over it has it back as
// the dialog ends, however it ends: the find panel (GNUstep gave the
// keyboard to the main window behind it, and Ctrl+W, meant for the panel,
// ended the program), Preferences and About. Each then closes with Ctrl+W
// (the find panel with Escape too) and gives the keyboard to the main
// window; the twin of each row is the same window without a dialog. A
// dialog asked for by a click on the main window (Save Darerezodu, its
// Help menu) leaves the keyboard there, with the window it came over still
// shown for a click (beside its controls or into its field) to give it
// back; also where Load Folder's panel was asked for and cancelled before,
// and a click into the find panel's middle after a word typed into its
// field leaves the keyboard there. The work stays whole. One start for them
// all.
TEST_F(LorewrightModalKeys, ADialogGivesTheKeyboardBackToTheWindowThatHadIt) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  const TableKey escape{XK_Escape, {}}, controlW{XK_w, {XK_Control_L}};
  // How the dialog is asked for: Print's alert, Page Setup, Check for
  // Updates' alert in the window's own menu bar (the find panel and About
  // have none), the Save panel or Check for Updates' alert by a click on
  // the main window.
  enum class Ask { Nothing, Print, PageSetup, UpdatesInItsMenu, SaveInTheMainWindow, UpdatesInTheMainWindow };
  struct Row {
    const char* name;
    const char* holder;    // the title of the window that has the keyboard
    Ask ask;               // the dialog asked for over it, ended by `ends`
    TableKey ends, closes; // `closes` closes the holder
    // Where the click that gives it back goes: beside the find panel's
    // controls, into its field, or into its field and then its middle,
    // with a word typed into the field after it.
    enum class Click { Beside, IntoTheField, ThenTheMiddle } click = Click::Beside;
    bool folderPanelFirst = false; // Load Folder's panel asked for and cancelled before the holder opens
  };
  const Row rows[] = {
      {"find panel, Ctrl+W", "Find", Ask::Nothing, escape, controlW},
      {"find panel, Escape", "Find", Ask::Nothing, escape, escape},
      {"Print's alert over the find panel, Escape, Ctrl+W", "Find", Ask::Print, escape, controlW},
      {"Print's alert over the find panel, Ctrl+W, Escape", "Find", Ask::Print, controlW, escape},
      {"Page Setup over the find panel, Escape, Escape", "Find", Ask::PageSetup, escape, escape},
      {"Page Setup over the find panel, Ctrl+W, Ctrl+W", "Find", Ask::PageSetup, controlW, controlW},
      {"Save clicked beside the find panel, Escape, Ctrl+W", "Find", Ask::SaveInTheMainWindow, escape, controlW},
      {"Check for Updates beside the find panel, Ctrl+W, Escape", "Find", Ask::UpdatesInTheMainWindow, controlW,
       escape},
      {"Save clicked beside the find panel, Escape, a click into its field, Ctrl+W", "Find",
       Ask::SaveInTheMainWindow, escape, controlW, Row::Click::IntoTheField},
      {"Check for Updates beside the find panel, Escape, a click into its field, Ctrl+W", "Find",
       Ask::UpdatesInTheMainWindow, escape, controlW, Row::Click::IntoTheField},
      {"Choose a Folder cancelled, Save clicked beside the find panel, Escape, a click into its middle, Ctrl+W",
       "Find", Ask::SaveInTheMainWindow, escape, controlW, Row::Click::ThenTheMiddle, true},
      {"Choose a Folder cancelled, Check for Updates beside the find panel, Escape, a click into its middle, "
       "Ctrl+W",
       "Find", Ask::UpdatesInTheMainWindow, escape, controlW, Row::Click::ThenTheMiddle, true},
      {"Preferences", "Preferences", Ask::Nothing, escape, controlW},
      {"Print's alert over Preferences", "Preferences", Ask::Print, escape, controlW},
      {"Page Setup over Preferences", "Preferences", Ask::PageSetup, controlW, controlW},
      {"Check for Updates in Preferences' menu, Escape", "Preferences", Ask::UpdatesInItsMenu, escape, controlW},
      {"Check for Updates in Preferences' menu, Ctrl+W", "Preferences", Ask::UpdatesInItsMenu, controlW, controlW},
      {"About", "About", Ask::Nothing, escape, controlW},
      {"Print's alert over About", "About", Ask::Print, controlW, controlW},
      {"Page Setup over About", "About", Ask::PageSetup, escape, controlW},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
    if (row.folderPanelFirst) {
      ClickContent(144, 142); // Load Folder of XML Files
      const Window panel = NextFocus({mWindow});
      ASSERT_NE(panel, 0u) << "no folder panel; the output:\n" << ReadFile(Output());
      mDisplay.Key(XK_Escape);
      ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); }));
    }
    Window holder = 0;
    ASSERT_NO_FATAL_FAILURE(Open(row.holder, holder));
    if (row.ask != Ask::Nothing) {
      switch (row.ask) {
      case Ask::Print: mDisplay.Key(XK_p, true); break;
      case Ask::PageSetup: mDisplay.Key(XK_p, true, true); break;
      case Ask::UpdatesInItsMenu: ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(holder, kCheckForUpdatesItem)); break;
      case Ask::UpdatesInTheMainWindow:
        ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(mWindow, kCheckForUpdatesItem));
        break;
      case Ask::SaveInTheMainWindow: ClickContent(605, 370); break;
      case Ask::Nothing: break;
      }
      const bool mainWindowClicked = row.ask == Ask::SaveInTheMainWindow || row.ask == Ask::UpdatesInTheMainWindow;
      const Window dialog = NextFocus({mWindow, holder});
      ASSERT_NE(dialog, 0u) << "no dialog; the output:\n" << ReadFile(Output());
      mDisplay.Chord(row.ends.key, row.ends.held);
      const Window keyboard = mainWindowClicked ? mWindow : holder;
      ASSERT_TRUE(WaitFor([&] {
        return !mDisplay.Shown(dialog) && mDisplay.Shown(holder) && mDisplay.HasFocus(keyboard);
      })) << "the keyboard did not go back to the window that had it";
      if (mainWindowClicked) {
        // Beside its controls, or into its field, where the main window
        // does not cover it, and a word typed there; then into its middle
        // (it is 430 by 164), once in front.
        const auto click = [&](int left, int top) {
          mDisplay.Click(holder, left, top);
          ASSERT_NO_FATAL_FAILURE(Settled(holder));
          ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(holder); })) << "a click did not give the keyboard back";
        };
        if (row.click == Row::Click::Beside) {
          ASSERT_NO_FATAL_FAILURE(click(20, 100));
        } else {
          ASSERT_NO_FATAL_FAILURE(click(120, 20));
        }
        if (row.click == Row::Click::ThenTheMiddle) {
          const auto field = [&] { return mDisplay.Pixels(holder, 100, 14, 60, 14); };
          const auto before = field();
          mDisplay.Type("Item");
          EXPECT_TRUE(WaitFor([&] { return field() != before; })) << "the word typed did not reach the find panel";
          ASSERT_TRUE(WaitFor([&] { return mDisplay.StandsAbove(holder, mWindow); })) << "the find panel stayed behind";
          ASSERT_NO_FATAL_FAILURE(click(215, 82));
        }
      }
    }
    mDisplay.Chord(row.closes.key, row.closes.held);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(holder) && mDisplay.HasFocus(mWindow); }))
        << "the window stayed or more closed; the output:\n" << ReadFile(Output());
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The error report (Merge with a malformed template, then "Report Error")
// runs a modal session: Find is off there, its description takes no find
// command (a find panel over it took no key, and nothing closed it), and
// Escape and Ctrl+W after Ctrl+F end the report. The twin: Ctrl+F in the
// log brings the find panel, which Escape closes. The work stays whole.
TEST_F(LorewrightModalKeys, FindIsOffInTheReportWindowWhichEscapeAndControlWEnd) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  for (const bool controlW : {false, true}) {
    SCOPED_TRACE(controlW ? "Ctrl+W" : "Escape");
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
    const int shown = mDisplay.ShownCount();
    Window report = 0;
    ASSERT_NO_FATAL_FAILURE(Open("Report This Error", report));
    mDisplay.Key(XK_f, true);
    mDisplay.Type("typed");
    mDisplay.Key(controlW ? XK_w : XK_Escape, controlW);
    // Ctrl+F came first: a find panel it brought would be on the screen now.
    EXPECT_TRUE(WaitFor([&] {
      return !mDisplay.Shown(report) && mDisplay.HasFocus(mWindow) && mDisplay.ShownCount() == shown;
    })) << "the report stayed or a window came; the output:\n" << ReadFile(Output());
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  std::vector<Window> below;
  const Window find = BringInFront(Front::FindPanel, below);
  ASSERT_NE(find, 0u) << "no find panel; the output:\n" << ReadFile(Output());
  EXPECT_EQ(find, mDisplay.Find("Find"));
  mDisplay.Key(XK_Escape);
  ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(find) && mDisplay.HasFocus(mWindow); }))
      << "Escape left the find panel";
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// A dialog goes with the window it was opened over, and stays on the screen
// with it: that window minimised while the dialog runs (as its iconify
// button or a taskbar asks the window manager), or the dialog itself where
// it has an iconify button (Page Setup, the report window), leaves both
// shown and the dialog with the keyboard (the window manager took the
// dialog along, and nothing on the screen took a key). Escape then ends the
// dialog and Ctrl+W closes the window; the work is kept. The twin of each:
// the window without a dialog goes to the window manager's list, which
// brings it back. One start for them all.
TEST_F(LorewrightModalKeys, AWindowWithADialogOverItStaysOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  enum class Ask { Nothing, Print, PageSetup, UpdatesInItsMenu };
  struct Row {
    const char* name;
    const char* holder;   // the window minimised, or the one the dialog is opened over
    Ask ask;              // the dialog asked for over it
    bool dialogMinimised; // the dialog, not the holder
  };
  const Row rows[] = {
      {"the find panel alone", "Find", Ask::Nothing, false},
      {"Preferences alone", "Preferences", Ask::Nothing, false},
      {"Print's alert over the find panel", "Find", Ask::Print, false},
      {"Page Setup over the find panel", "Find", Ask::PageSetup, false},
      {"Print's alert over Preferences", "Preferences", Ask::Print, false},
      {"Check for Updates in Preferences' menu", "Preferences", Ask::UpdatesInItsMenu, false},
      {"Page Setup over Preferences, itself minimised", "Preferences", Ask::PageSetup, true},
      {"the report window, itself minimised", "Report This Error", Ask::Nothing, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
    Window holder = 0, dialog = 0;
    ASSERT_NO_FATAL_FAILURE(Open(row.holder, holder));
    switch (row.ask) {
    case Ask::Print: mDisplay.Key(XK_p, true); break;
    case Ask::PageSetup: mDisplay.Key(XK_p, true, true); break;
    case Ask::UpdatesInItsMenu: ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(holder, kCheckForUpdatesItem)); break;
    case Ask::Nothing: break;
    }
    if (row.ask != Ask::Nothing) {
      dialog = NextFocus({mWindow, holder});
      ASSERT_NE(dialog, 0u) << "no dialog; the output:\n" << ReadFile(Output());
    }
    // The report window runs a modal session of its own.
    const Window modal = dialog ? dialog : std::string(row.holder) == "Report This Error" ? holder : 0;
    mDisplay.Minimise(row.dialogMinimised ? dialog : holder);
    mDisplay.Settle();
    if (!modal) {
      ASSERT_TRUE(WaitFor([&] { return mDisplay.Iconic(holder); })) << "the window was not minimised";
      // The program has heard of it (and asked to be minimised in turn) once
      // a menu opens for a click that came after.
      const Window menu = OpenMenuOf(mWindow, 17);
      ASSERT_NE(menu, 0u) << "the File menu did not open";
      mDisplay.Click(mWindow, 17, ContentTop() / 2);
      ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(menu); })) << "a click on its title left the menu open";
      mDisplay.Settle();
      mDisplay.Activate(holder);
      ASSERT_TRUE(WaitFor([&] { return mDisplay.Shown(holder); }))
          << "the window manager's list did not bring the window back";
      mDisplay.RequestClose(holder);
    } else {
      ASSERT_TRUE(WaitFor([&] { return mDisplay.Shown(holder) && mDisplay.Shown(modal) && mDisplay.HasFocus(modal); }))
          << "a window went off the screen, or the dialog lost the keyboard";
      mDisplay.Key(XK_Escape);
      ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(modal) && mDisplay.HasFocus(dialog ? holder : mWindow); }))
          << "Escape did not end the dialog";
      if (dialog) mDisplay.Key(XK_w, true);
    }
    ASSERT_TRUE(WaitFor([&] {
      return !mDisplay.Shown(holder) && !mDisplay.Iconic(holder) && mDisplay.HasFocus(mWindow);
    })) << "the window stayed; the output:\n" << ReadFile(Output());
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The window that had the keyboard as another application took it has it
// back as the program comes back, however it comes back: the other
// application's window closing, Alt+Tab, the window manager's list (a
// pager's request for the main window; the find panel, hidden while
// another application has the keyboard, is not in the list). The find
// panel came back on the screen with the keyboard on the main window, and
// Ctrl+W, meant for the panel, ended the program. A click on a window of
// the program gives that one the keyboard, as the user chose: on the main
// window, and then on the find panel, shown again. Each row's window then
// closes with Ctrl+W and the program runs on; the twins are Preferences,
// which stays on the screen and which the window manager gave the keyboard
// back before. The keyboard also goes from the window manager's own window
// (where it parks it) straight to the other application: the program goes
// inactive all the same, and the find panel hides. The work is whole at
// the end. One start for them all.
TEST_F(LorewrightModalKeys, TheWindowThatHadTheKeyboardHasItBackAsTheProgramComesBack) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  enum class Way { OtherWindowCloses, AltTab, WindowList, ClickOnTheMainWindow, ClickOnIt };
  struct Row {
    const char* name;
    const char* holder; // the window that has the keyboard as the other application takes it
    Way back;
    bool parked = false; // the keyboard goes to the other application from the window manager's own window
  };
  const Row rows[] = {
      {"find panel, the other window closes", "Find", Way::OtherWindowCloses},
      {"find panel, Alt+Tab", "Find", Way::AltTab},
      {"find panel, the window manager's list", "Find", Way::WindowList},
      {"find panel, a click on the main window, then on the panel", "Find", Way::ClickOnTheMainWindow},
      {"find panel, from the window manager's window, Alt+Tab", "Find", Way::AltTab, true},
      {"Preferences, the other window closes", "Preferences", Way::OtherWindowCloses},
      {"Preferences, Alt+Tab", "Preferences", Way::AltTab},
      {"Preferences, the window manager's list", "Preferences", Way::WindowList},
      {"Preferences, a click on it", "Preferences", Way::ClickOnIt},
  };
  const auto hides = [](const Row& row) { return std::string(row.holder) == "Find"; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
    Window holder = 0;
    ASSERT_NO_FATAL_FAILURE(Open(row.holder, holder));
    if (hides(row)) mDisplay.Type("Item");
    if (row.parked) {
      const Window parking = mDisplay.ManagersOwnWindow();
      mDisplay.GiveKeyboard(parking);
      ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(parking); }));
    }
    const Window other = mDisplay.ShowOtherApplication();
    // The find panel hides as the program goes inactive.
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(other) && mDisplay.Shown(holder) != hides(row); }))
        << "the other application did not take the keyboard, or the program stayed active";
    switch (row.back) {
    case Way::OtherWindowCloses: mDisplay.Destroy(other); break;
    case Way::AltTab: mDisplay.AltTab(); break;
    case Way::WindowList: mDisplay.Activate(mWindow); break;
    case Way::ClickOnTheMainWindow: ClickContent(20, 380); break; // beside the controls
    case Way::ClickOnIt: mDisplay.Click(holder, 20, 100); break;
    }
    if (row.back == Way::ClickOnTheMainWindow) {
      ASSERT_TRUE(WaitFor([&] { return mDisplay.Shown(holder) && mDisplay.HasFocus(mWindow); }))
          << "the click did not give the main window the keyboard, or the panel stayed hidden";
      mDisplay.Click(holder, 20, 100); // beside its controls, where the main window does not cover it
    }
    ASSERT_TRUE(WaitFor([&] { return mDisplay.Shown(holder) && mDisplay.HasFocus(holder); }))
        << "the window did not have the keyboard back; the output:\n" << ReadFile(Output());
    ASSERT_NO_FATAL_FAILURE(Settled(holder));
    ASSERT_TRUE(mDisplay.HasFocus(holder)) << "the window lost the keyboard again";
    // Given back by the program as it comes back, the window comes in front.
    if (row.back != Way::ClickOnTheMainWindow) {
      EXPECT_TRUE(WaitFor([&] { return mDisplay.StandsAbove(holder, mWindow); }))
          << "the window with the keyboard stands behind the main window";
    }
    mDisplay.Key(XK_w, true);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(holder) && mDisplay.HasFocus(mWindow); }))
        << "Ctrl+W left the window or closed more; the output:\n" << ReadFile(Output());
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
    if (row.back != Way::OtherWindowCloses) mDisplay.Destroy(other);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The Window menu of the main window, its entries at its bottom.
class LorewrightWindowMenu : public DialogSession {
protected:
  static constexpr int kWindowMenuTitle = 128;

  // The Window menu's height, open, then closed again with Escape.
  int WindowMenuHeight() {
    const Window menu = OpenMenuOf(mWindow, kWindowMenuTitle);
    EXPECT_NE(menu, 0u) << "the Window menu did not open";
    const int height = mDisplay.Height(menu);
    mDisplay.Key(XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return !mDisplay.Shown(menu); })) << "Escape left the Window menu open";
    return height;
  }

  // Chooses the entry `index` of the menu's last `entries` entries, each `entry` high.
  void ChooseEntry(int index, int entries, int entry) {
    const Window menu = OpenMenuOf(mWindow, kWindowMenuTitle);
    ASSERT_NE(menu, 0u) << "the Window menu did not open";
    ASSERT_NO_FATAL_FAILURE(ClickEntry(menu, index, entries, entry));
  }
  void ClickEntry(Window menu, int index, int entries, int entry) {
    ASSERT_NO_FATAL_FAILURE(ClickInMenu(menu, menu, 30, mDisplay.Height(menu) - (entries - index) * entry + entry / 2));
  }
};

// The Window menu lists each open window once and drops a closed one: with
// Preferences, About, the find panel and the report window each opened and
// closed twice (Ctrl+W, and the close box), it lists the main window alone,
// and choosing each entry leaves the program running with the work whole
// (an entry stayed for each opening, and choosing the first ended the
// program once the next opening had let its window go). The twin: an open
// Preferences window is listed, and its entry brings it back.
TEST_F(LorewrightWindowMenu, ListsEachOpenWindowOnceAndNoEntryEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LoadCollection(WriteCollection("small", 2)));
  const int alone = WindowMenuHeight();
  Window preferences = 0;
  ASSERT_NO_FATAL_FAILURE(Open("Preferences", preferences));
  ClickContent(20, 380); // beside the controls: the main window in front of Preferences
  ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow); }));
  // The click taken before the menu's: Preferences, no longer key, waits to
  // be redrawn until then, and the menu leaves such a window for a later tracking.
  ASSERT_NO_FATAL_FAILURE(Settled(mWindow));
  const int entry = WindowMenuHeight() - alone;
  ASSERT_GT(entry, 0) << "the open Preferences window is not listed";
  ASSERT_NO_FATAL_FAILURE(ChooseEntry(1, 2, entry));
  ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(preferences); })) << "its entry did not bring Preferences back";
  mDisplay.Key(XK_w, true);
  ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(preferences) && mDisplay.HasFocus(mWindow); }));

  for (const char* title : {"Preferences", "About", "Find", "Report This Error"}) {
    for (const bool closeBox : {false, true}) {
      SCOPED_TRACE(std::string(title) + (closeBox ? ", the close box" : ", Ctrl+W"));
      Window window = 0;
      ASSERT_NO_FATAL_FAILURE(Open(title, window));
      if (closeBox) mDisplay.RequestClose(window);
      else mDisplay.Key(XK_w, true);
      ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(window) && mDisplay.HasFocus(mWindow); }))
          << "the window stayed; the output:\n" << ReadFile(Output());
    }
  }
  const int listed = WindowMenuHeight();
  EXPECT_EQ(listed, alone) << "closed windows are listed";
  const int entries = 1 + (listed - alone) / entry;
  for (int index = 0; index < entries; ++index) {
    SCOPED_TRACE(index);
    ASSERT_NO_FATAL_FAILURE(ChooseEntry(index, entries, entry));
    ASSERT_TRUE(WaitFor([&] { return mDisplay.HasFocus(mWindow) || mApplication->Ended(); }));
    ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  }
  ASSERT_NO_FATAL_FAILURE(ExpectTheWorkWhole());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// While the report window runs its modal session, the main window's entry
// in its Window menu ("Lorewright") is off, drawn grey beside the report
// window's own: chosen, it leaves the keyboard with the report window (it
// took the keyboard to the main window, and Escape and Return went
// nowhere), which Escape then closes; the program runs on. The twin, an
// entry chosen with no session, is the Preferences entry above.
TEST_F(LorewrightWindowMenu, TheMainWindowsEntryLeavesTheKeyboardWithTheReportWindow) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  const int alone = WindowMenuHeight();
  Window report = 0;
  ASSERT_NO_FATAL_FAILURE(Open("Report This Error", report));
  const Window menu = OpenMenuOf(report, kWindowMenuTitle);
  ASSERT_NE(menu, 0u) << "the report window's Window menu did not open";
  // Listed below the main window's entry: the report window's.
  const int entry = mDisplay.Height(menu) - alone;
  ASSERT_GT(entry, 0) << "the report window is not listed";
  const auto entryDrawnOn = [&](int index) {
    const int top = mDisplay.Height(menu) - (2 - index) * entry;
    return mDisplay.ShowsBlack(menu, 20, top + 3, 120, top + entry - 3);
  };
  ASSERT_TRUE(WaitFor([&] { return entryDrawnOn(1); })) << "the report window's entry is not drawn on";
  EXPECT_FALSE(entryDrawnOn(0)) << "the main window's entry is drawn on";
  ASSERT_NO_FATAL_FAILURE(ClickEntry(menu, 0, 2, entry));
  // An Escape while the menu is open would close the menu.
  ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(menu); })) << "the menu stayed open";
  mDisplay.Key(XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return !mDisplay.Shown(report) && mDisplay.HasFocus(mWindow); }))
      << "Escape did not close the report window; the output:\n" << ReadFile(Output());
  ASSERT_FALSE(mApplication->Ended()) << ReadFile(Output());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The stored settings are input like any file: GNUstep's defaults would
// keep nothing of a domain for one text that is no UTF-8 or a form they do
// not take (and then write the rest over it at the end), crash at every
// start on a value nested too deeply, and hold the end while they read and
// write a huge one. What they read whole, whatever its size, is theirs.
struct StoredDomain {
  const char* name;
  // Made as its test runs: gtest copies every row's parameter again and
  // again as the binary starts, also to run another test, and a copy of
  // the 64 MB domain in each cost seconds at every start.
  std::string (*contents)();
  bool readable;    // else it is kept aside whole
  bool whole = false; // GNUstep reads it whole: it is left as it is, no copy kept
};

void PrintTo(const StoredDomain& domain, std::ostream* out) { *out << domain.name; }

const std::string kDomainHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                "    <key>Other User Setting</key>\n    <string>keep me</string>\n";
const std::string kDomainTail = "</dict>\n</plist>\n";
const std::string kFrame = "    <key>NSWindow Frame wndMain</key>\n    <string>400 300 700 400 0 0 1280 1024 </string>\n";

std::vector<StoredDomain> StoredDomains() {
  return {
      {"NotUTF8",
       [] { return kDomainHead + "    <key>Bad</key>\n    <string>\xFF\xFE\xC3\x28</string>\n" + kDomainTail; }, true},
      {"Deep",
       [] {
         return "{\n    \"Other User Setting\" = \"keep me\";\n    Deep = " + std::string(100000, '(') +
                std::string(100000, ')') + ";\n}\n";
       },
       true},
      {"Huge",
       [] {
         return kDomainHead + "    <key>Huge</key>\n    <string>" + std::string(64 << 20, 'x') + "</string>\n" +
                kDomainTail;
       },
       true},
      {"CutShort", [] { return kDomainHead + "    <key>Cut</key>\n    <data>\x01\x00\xFF"; }, true},
      {"ByteOrderMark", [] { return "\xEF\xBB\xBF" + kDomainHead + kDomainTail; }, true},
      {"SecondEmptyPlist", [] { return kDomainHead + kDomainTail + "<plist><dict/></plist>\n"; }, true},
      {"StringsFile", [] { return std::string("\"Other User Setting\" = \"keep me\";\n"); }, true},
      {"HexInteger", [] { return kDomainHead + "    <key>Number</key>\n    <integer>0x10</integer>\n" + kDomainTail; },
       true, true},
      {"ManySmallEntries", [] { return DomainOfSmallEntries(60000); }, true, true},
      {"CommentBetweenEntries",
       [] {
         return kDomainHead + "<!--" + std::string(2 << 20, ' ') +
                "-->\n    <key>Other</key>\n    <string>v</string>\n" + kDomainTail;
       },
       true, true},
      // GNUstep reads it, but cannot write it at the end: mended.
      {"BinaryIntegerKey", &BinaryDomainWithAnIntegerKey, true},
      {"BinaryUID", &BinaryDomainWithAUID, true, true},
      {"GNUstepSerialized", &SerializedDomain, true, true},
      {"NotADictionary",
       [] { return std::string("<plist version=\"1.0\"><array><string>keep me</string></array></plist>\n"); }, false},
      // Damage as people make it: a merge's conflict block, an editor that
      // stopped writing after a "<" (GNUstep's reader says memory ran out).
      {"MergeConflict",
       [] {
         return kDomainHead + "<<<<<<< HEAD\n" + kFrame + "=======\n" + kFrame + ">>>>>>> dotfiles\n" + kDomainTail;
       },
       true},
      {"CutAfterALessThan", [] { return kDomainHead + kFrame + "    <"; }, true},
  };
}

class LorewrightSettings : public BinarySession {
protected:
  bool UnderWindowManager() const override { return false; }
  fs::path KeptAside() const { return Preferences().string() + ".corrupt"; }
  // GNUstep's lock of the defaults: a folder there while a run reads or
  // writes them, which GNUstep waits for until it is 20 s old.
  fs::path DefaultsLock() const { return mFolder / "defaults" / ".lck" / ".GNUstepDefaults.lck"; }

  // Starts lorewright with GNUstep's lock of the defaults held by another
  // run of it (the test holds the file each run holds while it runs), and
  // waits until it has looked at the lock.
  void StartWhileAnotherRunHoldsTheLock() {
    fs::create_directories(DefaultsLock());
    mOtherRun = open((DefaultsLock().parent_path() / "lorewright.running").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(mOtherRun, 0);
    ASSERT_EQ(flock(mOtherRun, LOCK_SH), 0);
    mApplication.emplace(std::vector<std::string>{LOREWRIGHT_BINARY}, Environment(), Output());
    ASSERT_TRUE(mApplication->Started());
    ASSERT_TRUE(WaitFor([&] { return HasOpenIn(DefaultsLock().parent_path()); })) << ReadFile(Output());
  }
  void TearDown() override {
    if (mOtherRun >= 0) close(mOtherRun);
    BinarySession::TearDown();
  }

  int mOtherRun = -1;
};

// A lock of the defaults that a run left as it ended (killed while it wrote
// them) holds the next start no longer than none: GNUstep neither waits for
// it nor breaks it.
TEST_F(LorewrightSettings, ALockOfTheDefaultsThatAnEndedRunLeftHoldsNoStart) {
  fs::create_directories(DefaultsLock());
  ASSERT_NO_FATAL_FAILURE(Launch());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(ReadFile(Output()).find("file lock"), std::string::npos) << ReadFile(Output());
  EXPECT_NE(ReadFile(Preferences()).find("NSWindow Frame wndMain"), std::string::npos);
}

// One another run may hold is waited for: the start goes on once that run
// lets it go, and nothing broke it.
TEST_F(LorewrightSettings, ALockOfTheDefaultsAnotherRunMayHoldIsWaitedFor) {
  ASSERT_NO_FATAL_FAILURE(StartWhileAnotherRunHoldsTheLock());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(fs::exists(DefaultsLock())) << "the lock was broken";
  EXPECT_EQ(mDisplay.Find("Lorewright"), 0u) << "it started under the lock";
  fs::remove(DefaultsLock());
  ASSERT_TRUE(WaitFor([&] { return mDisplay.Find("Lorewright") != 0; })) << ReadFile(Output());
  kill(mApplication->Pid(), SIGTERM);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(ReadFile(Output()).find("file lock"), std::string::npos) << ReadFile(Output());
}

// A termination signal ends the start at once with status 0, also while it
// waits for the defaults' lock.
TEST_F(LorewrightSettings, ASignalEndsTheStartAtOnceAlsoWhileItWaitsForTheDefaultsLock) {
  ASSERT_NO_FATAL_FAILURE(StartWhileAnotherRunHoldsTheLock());
  ASSERT_EQ(kill(mApplication->Pid(), SIGTERM), 0);
  const auto asked = Clock::now();
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  EXPECT_LT(took, kEndsWithin) << "the end took " << took.count() << " ms";
}

class LorewrightStoredSettings : public LorewrightSettings, public ::testing::WithParamInterface<StoredDomain> {};

// Whatever the domain holds, the window opens and every way out ends the
// program with status 0 (GNUstep holds no end over it); the user's other
// settings stay on disk, and the file as it was is kept aside beside it.
TEST_P(LorewrightStoredSettings, ItStartsEndsAndKeepsTheOtherSettings) {
  const StoredDomain& domain = GetParam();
  const std::string contents = domain.contents();
  const std::vector<std::pair<std::string, std::function<void()>>> waysOut = {
      {"SIGTERM", [this] { kill(mApplication->Pid(), SIGTERM); }},
      {"Ctrl+Q", [this] { mDisplay.Key(XK_q, true); }},
  };
  for (const auto& [name, leave] : waysOut) {
    SCOPED_TRACE(name);
    std::error_code ignored;
    fs::remove(KeptAside(), ignored);
    std::ofstream(Preferences(), std::ios::binary) << contents;
    ASSERT_NO_FATAL_FAILURE(Launch());
    leave();
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    if (domain.whole) EXPECT_FALSE(fs::exists(KeptAside())) << "a domain GNUstep reads whole was kept aside";
    else EXPECT_TRUE(ReadFile(KeptAside()) == contents) << "the domain was not kept aside as it was";
    const std::string stored = ReadFile(Preferences());
    EXPECT_EQ(stored.find("keep me") != std::string::npos, domain.readable) << stored.substr(0, 1000);
    EXPECT_NE(stored.find("NSWindow Frame wndMain"), std::string::npos) << stored.substr(0, 1000);
    EXPECT_EQ(ReadFile(Output()).find("problem synchronising"), std::string::npos) << ReadFile(Output());
  }
}

// Two starts: the window appears each time, within the launch's patience
// (no start is held for the domain, as by a lock GNUstep waits for), the place the user gave it at the first is read
// at the second, and nothing outside the defaults folder is touched.
TEST_P(LorewrightStoredSettings, TheWindowAppearsAndTheUsersSettingIsReadAtTheNextStart) {
  const StoredDomain& domain = GetParam();
  const fs::path outside = mFolder / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "other.plist") << "{ Other = program; }";
  std::ofstream(Preferences(), std::ios::binary) << domain.contents();
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(ReadFile(Preferences()).find("keep me") != std::string::npos, domain.readable);
  EXPECT_EQ(ReadFile(outside / "other.plist"), "{ Other = program; }");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Domains, LorewrightStoredSettings, ::testing::ValuesIn(StoredDomains()),
                         [](const auto& info) { return std::string(info.param.name); });

// A termination signal as the start mends a huge domain (its copy just
// kept aside) leaves the domain in its place: it is only ever replaced by
// one atomic write.
TEST_F(LorewrightSettings, ASignalDuringAMendLeavesTheDomainInPlace) {
  const std::string huge = StoredDomains().at(2).contents();
  std::ofstream(Preferences(), std::ios::binary) << huge;
  mApplication.emplace(std::vector<std::string>{LOREWRIGHT_BINARY}, Environment(), Output());
  ASSERT_TRUE(mApplication->Started());
  ASSERT_TRUE(WaitFor([&] { return fs::exists(KeptAside()); })) << ReadFile(Output());
  kill(mApplication->Pid(), SIGTERM);
  mApplication->WaitForEnd();
  EXPECT_NE(ReadFile(Preferences()).find("keep me"), std::string::npos) << "no domain was left";
  EXPECT_TRUE(ReadFile(KeptAside()) == huge);
}

// The domain is a link to the user's own file in a folder of dotfiles: every
// write of the settings, the start's mend and the end of a run's, replaces
// that file in its own folder, whatever bytes the folder's name holds, and
// leaves the link; the file keeps its mode (GNUstep gives its own 0600). One
// that holds a text that is no UTF-8 is mended through the link, the file's
// bytes copied under the first free name beside it (beside an earlier mend's
// copy too); one read whole is left as it is, with no copy.
TEST_F(LorewrightSettings, ALinkedDomainStaysALinkThroughEveryWriteAndItsBytesAreKept) {
  const std::string notUTF8 = StoredDomains().at(0).contents();
  const struct {
    const char* name;
    std::string contents, earlier;
    fs::path copy;
    std::string folder;
  } cases[] = {
      {"read whole", kDomainHead + "</dict>\n</plist>\n", "", "", "mine"},
      {"mended", notUTF8, "", KeptAside(), "mine"},
      {"mended beside an earlier copy", notUTF8, "an earlier mend's", KeptAside().string() + "-1", "mine"},
      {"read whole, in a folder whose name is no UTF-8", kDomainHead + "</dict>\n</plist>\n", "", "", "caf\xE9"},
      {"mended, in a folder whose name is no UTF-8", notUTF8, "", KeptAside(), "caf\xE9"},
  };
  constexpr auto kUsersMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read;
  for (const auto& [name, contents, earlier, copy, folder] : cases) {
    SCOPED_TRACE(name);
    const fs::path mine = mFolder / "dot" / folder / "lorewright.plist";
    for (const auto& entry : fs::directory_iterator(mFolder / "defaults")) fs::remove_all(entry);
    fs::remove_all(mFolder / "dot");
    fs::create_directories(mine.parent_path());
    std::ofstream(mine, std::ios::binary) << contents;
    fs::permissions(mine, kUsersMode);
    fs::create_symlink(mine, Preferences());
    if (!earlier.empty()) std::ofstream(KeptAside(), std::ios::binary) << earlier;
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::pair<int, int> moved;
    ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_TRUE(fs::is_symlink(Preferences())) << "the link was replaced";
    if (copy.empty()) {
      EXPECT_FALSE(fs::exists(KeptAside())) << "a domain read whole was copied";
    } else {
      EXPECT_FALSE(fs::is_symlink(copy));
      EXPECT_TRUE(ReadFile(copy) == contents) << "the original bytes were not kept";
    }
    if (!earlier.empty()) {
      EXPECT_EQ(ReadFile(KeptAside()), earlier);
    }
    const std::string stored = ReadFile(mine);
    EXPECT_NE(stored.find("keep me"), std::string::npos);
    EXPECT_NE(stored.find("NSWindow Frame wndMain"), std::string::npos) << "the end's write missed the file";
    EXPECT_EQ(stored.find("\xFF"), std::string::npos) << "the file the link leads to was not mended";
    EXPECT_EQ(int(fs::status(mine).permissions()), int(kUsersMode)) << "the file's mode changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(mine.parent_path()), fs::directory_iterator()), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
    mDisplay.Key(XK_q, true);
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_TRUE(fs::is_symlink(Preferences()));
    EXPECT_NE(ReadFile(mine).find("keep me"), std::string::npos);
  }
}

// The names made in a folder, as the kernel tells them (inotify): a
// temporary file shows there under its name, however briefly it had one.
class NamesMadeIn {
public:
  explicit NamesMadeIn(const fs::path& folder) : mNotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (mNotify >= 0 && inotify_add_watch(mNotify, folder.c_str(), IN_CREATE) < 0) {
      close(mNotify);
      mNotify = -1;
    }
  }
  ~NamesMadeIn() {
    if (mNotify >= 0) close(mNotify);
  }
  NamesMadeIn(const NamesMadeIn&) = delete;
  NamesMadeIn& operator=(const NamesMadeIn&) = delete;

  bool Watching() const { return mNotify >= 0; }
  // The names made since the last look, in their order.
  std::vector<std::string> Made() {
    std::vector<std::string> names;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(mNotify, events, sizeof events)) > 0;) {
      for (const char* next = events; next < events + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(next);
        if (event->len > 0) names.emplace_back(event->name);
        next += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

private:
  int mNotify;
};

// The end of a run writes the settings through the link by the program's
// own atomic write: the names made beside the user's file are its
// temporary files', the writer's process id in them, and none stays. A run killed before
// that file took the user's file's place leaves it there, the settings in
// it: the next start removes it, and leaves one a running writer may still
// put in place.
TEST_F(LorewrightSettings, ATemporaryFileAKilledRunLeftBesideTheLinkedFileGoesAtTheNextStart) {
  const fs::path mine = mFolder / "dot" / "lorewright.plist";
  fs::create_directories(mine.parent_path());
  std::ofstream(mine) << kDomainHead << "</dict>\n</plist>\n";
  fs::create_symlink(mine, Preferences());
  NamesMadeIn made(mine.parent_path());
  ASSERT_TRUE(made.Watching());
  ASSERT_NO_FATAL_FAILURE(Launch());
  const pid_t ended = mApplication->Pid();
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  const std::vector<std::string> names = made.Made();
  ASSERT_FALSE(names.empty()) << "nothing was written beside the user's file";
  for (const std::string& name : names) {
    EXPECT_TRUE(name.starts_with(".lorewright.plist." + std::to_string(ended) + "-") && name.ends_with(".tmp")) << name;
    EXPECT_FALSE(fs::exists(mine.parent_path() / name)) << name;
  }
  // What the killed run left, and what a running writer holds.
  const fs::path left = mine.parent_path() / names.front();
  const fs::path held = mine.parent_path() / (".lorewright.plist." + std::to_string(getpid()) + "-0.tmp");
  fs::copy_file(mine, left);
  fs::copy_file(mine, held);
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  EXPECT_FALSE(fs::exists(left)) << "the start left what the killed run left";
  EXPECT_TRUE(fs::exists(held)) << "the start removed a running writer's file";
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_TRUE(fs::is_symlink(Preferences()));
  EXPECT_NE(ReadFile(mine).find("keep me"), std::string::npos);
}

// The file panels' disk button (beside Home) has GNUstep list the volumes,
// which stores the kinds of file system it leaves out in the program's
// domain, for good: none is stored, pressed once or again, and the user's
// own choice stored there stays.
TEST_F(LorewrightSettings, AFilePanelsDiskButtonStoresNothingInTheSettings) {
  const std::string users =
      "    <key>GSReservedMountNames</key>\n    <array>\n        <string>mine</string>\n    </array>\n";
  for (const bool usersOwn : {false, true}) {
    SCOPED_TRACE(usersOwn ? "the user's own stored" : "none stored");
    for (const auto& entry : fs::directory_iterator(mFolder / "defaults")) fs::remove_all(entry);
    if (usersOwn) std::ofstream(Preferences()) << kDomainHead << users << "</dict>\n</plist>\n";
    ASSERT_NO_FATAL_FAILURE(Launch());
    mDisplay.Key(XK_Return); // the Load panel
    const Window panel = NextFocus({mWindow});
    ASSERT_NE(panel, 0u) << "no Load panel; the output:\n" << ReadFile(Output());
    for (int press = 0; press < 2; ++press) mDisplay.Click(panel, 167, mDisplay.Height(panel) - 19);
    mDisplay.Key(XK_Escape);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(panel) && mDisplay.HasFocus(mWindow); })) << "the panel stayed";
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    const std::string stored = ReadFile(Preferences());
    EXPECT_EQ(stored.find("GSReservedMountNames") != std::string::npos, usersOwn) << stored;
    EXPECT_EQ(stored.find("<string>mine</string>") != std::string::npos, usersOwn) << stored;
  }
}

// The Preferences toolbar's configuration the settings keep, of another
// kind than GNUstep's (a text; a dictionary whose values are of other
// classes than its keys hold) is none, or left without those values:
// Help > Preferences opens the window (GNUstep raised at each opening, and
// said the program was unstable), and the setting stays as the user left
// it. The twin: one as GNUstep writes it.
TEST_F(LorewrightSettings, PreferencesOpenWhateverToolbarConfigurationTheSettingsKeep) {
  const struct {
    const char* name;
    std::string configuration;
  } rows[] = {
      {"GNUstep's kinds", "<dict><key>displayMode</key><integer>1</integer><key>isVisible</key><true/>"
                          "<key>items</key><array><string>PrefsGeneral</string><string>PrefsAdvanced</string>"
                          "</array><key>sizeMode</key><integer>0</integer></dict>"},
      {"a text", "<string>PrefsGeneral</string>"},
      {"values of other classes", "<dict><key>displayMode</key><array><integer>1</integer></array><key>isVisible"
                                  "</key><array/><key>items</key><string>PrefsGeneral</string><key>sizeMode</key>"
                                  "<string>small</string></dict>"},
  };
  for (const auto& [name, configuration] : rows) {
    SCOPED_TRACE(name);
    std::ofstream(Preferences()) << kDomainHead << "    <key>NSToolbar Config PreferencesToolbar</key>" << configuration
                                 << "\n</dict>\n</plist>\n";
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(ClickHelpMenuItem(mWindow, kPreferencesItem));
    ASSERT_TRUE(WaitFor([&] {
      const Window preferences = mDisplay.Find("Preferences");
      return preferences != 0 && mDisplay.HasFocus(preferences);
    })) << "no Preferences window; the output:\n" << ReadFile(Output());
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_EQ(ReadFile(Output()).find("does not recognize"), std::string::npos) << ReadFile(Output());
    EXPECT_NE(ReadFile(Preferences()).find("<key>NSToolbar Config PreferencesToolbar</key>"), std::string::npos)
        << ReadFile(Preferences());
  }
}

// A mend that finds no room (the program may write no more than 16 bytes
// into a file, as on a full disk) leaves the domain where GNUstep reads it:
// the start reads the user's settings, here the window's place, beside a
// value past 1 MB, and the next start, room given back, mends it.
TEST_F(LorewrightSettings, AMendWithoutRoomLeavesTheDomainForTheStartAndTheNextMendsIt) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  std::string stored = ReadFile(Preferences());
  const auto end = stored.rfind("</dict>");
  ASSERT_NE(end, std::string::npos) << stored;
  stored.insert(end, "    <key>Huge</key>\n    <string>" + std::string(2 << 20, 'x') + "</string>\n");
  std::ofstream(Preferences(), std::ios::binary) << stored;
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved, {"prlimit", "--fsize=16", "--"}));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0));
  EXPECT_TRUE(ReadFile(Preferences()) == stored) << "the domain is not as it was";
  EXPECT_TRUE(ReadFile(KeptAside()) == stored) << "no copy was kept";
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(ReadFile(Preferences()).find("xxxx"), std::string::npos) << "the domain was not mended";
}

// GNUstep reads a domain of a million small entries, but its writer
// overflows the stack with it at the end (SIGSEGV, nothing stored): one past
// the most a domain may hold is mended at the start, its copy kept, and the
// end stores it with the window's new place. The mend left room for what
// the run wrote: the second start, reading a domain within the bound, mends
// nothing (no second copy) and places the window. GNUstep's own reading and
// writing of so many entries takes seconds, and more on a loaded machine:
// the window is waited for as long as the test may run.
TEST_F(LorewrightSettings, ADomainPastTheMostEntriesIsMendedAndStoredAtTheEnd) {
  constexpr auto kSlowPatience = std::chrono::seconds(100);
  const std::string contents = DomainOfSmallEntries(270000);
  std::ofstream(Preferences(), std::ios::binary) << contents;
  ASSERT_NO_FATAL_FAILURE(Launch({}, kSlowPatience));
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(kSlowPatience), std::optional<int>(0)) << ReadFile(Output()).substr(0, 2000);
  EXPECT_TRUE(ReadFile(KeptAside()) == contents) << "the domain was not kept aside as it was";
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved, {}, kSlowPatience));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(kSlowPatience), std::optional<int>(0)) << ReadFile(Output()).substr(0, 2000);
  EXPECT_FALSE(fs::exists(KeptAside().string() + "-1")) << "the second start mended the domain again";
  EXPECT_NE(ReadFile(Preferences()).find("keep me"), std::string::npos);
}

// What the start keeps is measured as GNUstep writes it back at the end of
// the run (in XML, where an old-form list of short texts grows tenfold): a
// list of 500,000 (1 MB in the file, 10 MB written) is dropped at the first
// start, its copy kept, and the second, reading GNUstep's write, drops
// nothing more; its twin of 45,000 (900 KB written) is kept by both.
TEST_F(LorewrightSettings, WhatTheStartKeepsTheNextStartKeepsAfterGNUstepsWrite) {
  for (const auto& [count, kept] : std::vector<std::pair<int, bool>>{{500000, false}, {45000, true}}) {
    SCOPED_TRACE(count);
    for (const auto& entry : fs::directory_iterator(mFolder / "defaults")) fs::remove_all(entry);
    std::string items = "a";
    for (int item = 1; item < count; ++item) items += ",a";
    std::ofstream(Preferences()) << "{\n    \"Other User Setting\" = \"keep me\";\n    Items = (" << items << ");\n}\n";
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::pair<int, int> moved;
    ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_EQ(fs::exists(KeptAside()), !kept);
    const std::string written = ReadFile(Preferences());
    EXPECT_EQ(written.find("<key>Items</key>") != std::string::npos, kept);
    ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_FALSE(fs::exists(KeptAside().string() + "-1")) << "the second start dropped more";
    EXPECT_EQ(ReadFile(Preferences()).find("<key>Items</key>") != std::string::npos, kept);
    EXPECT_NE(ReadFile(Preferences()).find("keep me"), std::string::npos);
  }
}

// GNUstep's defaults read a text in a CDATA section as none, and wrote that
// back at the end of a run that changed a setting: the start mends such a
// domain, its copy kept aside, and the text stays through the run as that of
// its plain twin (read whole, left as it is) does.
TEST_F(LorewrightSettings, ATextInACDATASectionIsKeptThroughARunThatChangesASetting) {
  for (const auto& [value, mended] :
       std::vector<std::pair<std::string, bool>>{{"<![CDATA[keep <me>]]>", true}, {"keep &lt;me&gt;", false}}) {
    SCOPED_TRACE(value);
    for (const auto& entry : fs::directory_iterator(mFolder / "defaults")) fs::remove_all(entry);
    const std::string contents = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                 "    <key>Other User Setting</key>\n    <string>" +
                                 value + "</string>\n</dict>\n</plist>\n";
    std::ofstream(Preferences(), std::ios::binary) << contents;
    ASSERT_NO_FATAL_FAILURE(Launch());
    std::pair<int, int> moved;
    ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
    mDisplay.Key(XK_q, true);
    ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    const std::string stored = ReadFile(Preferences());
    EXPECT_NE(stored.find("<key>Other User Setting</key>\n    <string>keep &lt;me&gt;</string>"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("NSWindow Frame wndMain"), std::string::npos) << stored;
    EXPECT_EQ(fs::exists(KeptAside()), mended);
    if (mended) {
      EXPECT_EQ(ReadFile(KeptAside()), contents);
    }
  }
}

// The update feed the environment names is held to the build setting's
// rule, HTTPS only: Help > Check for Updates with a plain-HTTP address on
// this machine, whose feed would announce a required update, asks nothing
// of it and says why in its alert (the text: AppSettings' tests).
TEST_F(LorewrightSettings, CheckForUpdatesAsksNoFeedOverPlainHTTP) {
  settings_testing::LoopbackHTTPServer feed(
      200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Version</key>"
           "<string>999.0</string><key>Required</key><true/><key>URL</key><string>https://example.org/get</string>"
           "</dict></plist>\n");
  ASSERT_NO_FATAL_FAILURE(Launch({"env", "LOREWRIGHT_UPDATE_URL=" + feed.URL()}));
  ASSERT_NO_FATAL_FAILURE(ClickMenuItem(173, 200, 60)); // Help > Check for Updates
  const Window alert = NextFocus({mWindow});
  ASSERT_NE(alert, 0u) << "no alert; the output:\n" << ReadFile(Output());
  EXPECT_EQ(feed.Requests(), 0) << "the feed was asked over plain HTTP";
  mDisplay.Key(XK_Escape);
  ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(alert) && mDisplay.HasFocus(mWindow); }));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_EQ(feed.Requests(), 0);
}

// The lock folder beside the domains is a link to another folder: nothing
// of the program's is made or removed through it.
TEST_F(LorewrightSettings, ALockFolderThatIsALinkIsLeftAlone) {
  const fs::path elsewhere = mFolder / "elsewhere";
  fs::create_directories(elsewhere / "kept");
  fs::create_directory_symlink(elsewhere, mFolder / "defaults" / ".lck");
  ASSERT_NO_FATAL_FAILURE(Launch());
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  EXPECT_FALSE(fs::exists(elsewhere / "lorewright.running")) << "a file was made through the link";
  EXPECT_TRUE(fs::is_directory(elsewhere / "kept"));
  EXPECT_TRUE(fs::is_symlink(mFolder / "defaults" / ".lck"));
}

// A lock of the defaults of another form than GNUstep's own empty folder
// (one holding a file, a link to an empty folder elsewhere) is not removed,
// nor anything through it.
TEST_F(LorewrightSettings, OnlyALockOfGNUstepsOwnFormIsRemoved) {
  const fs::path elsewhere = mFolder / "elsewhere";
  const std::vector<std::pair<std::string, std::function<void()>>> forms = {
      {"a folder holding a file",
       [&] {
         fs::create_directories(DefaultsLock());
         std::ofstream(DefaultsLock() / "kept") << "not GNUstep's";
       }},
      {"a link to an empty folder",
       [&] {
         fs::create_directories(elsewhere);
         fs::create_directories(DefaultsLock().parent_path());
         fs::create_directory_symlink(elsewhere, DefaultsLock());
       }},
  };
  for (const auto& [name, make] : forms) {
    SCOPED_TRACE(name);
    std::error_code ignored;
    fs::remove_all(DefaultsLock().parent_path(), ignored);
    make();
    mApplication.emplace(std::vector<std::string>{LOREWRIGHT_BINARY}, Environment(), Output());
    ASSERT_TRUE(mApplication->Started());
    ASSERT_TRUE(WaitFor([&] { return HasOpenIn(DefaultsLock().parent_path()); })) << ReadFile(Output());
    kill(mApplication->Pid(), SIGTERM);
    EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
    EXPECT_TRUE(fs::exists(fs::symlink_status(DefaultsLock()))) << "the lock was removed";
    EXPECT_TRUE(fs::is_symlink(DefaultsLock()) || ReadFile(DefaultsLock() / "kept") == "not GNUstep's");
  }
  EXPECT_TRUE(fs::is_directory(elsewhere));
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// The values kept are the ones GNUstep reads at the start: the frame saved
// beside a text that is no UTF-8 still places the window.
TEST_F(LorewrightSettings, AFrameSavedBesideATextThatIsNoUTF8StillPlacesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::pair<int, int> moved;
  ASSERT_NO_FATAL_FAILURE(MoveWindowAway(moved));
  mDisplay.Key(XK_q, true);
  ASSERT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
  std::string stored = ReadFile(Preferences());
  const auto end = stored.rfind("</dict>");
  ASSERT_NE(end, std::string::npos) << stored;
  stored.insert(end, "    <key>Bad</key>\n    <string>\xFF\xFE\xC3\x28</string>\n");
  std::ofstream(Preferences(), std::ios::binary) << stored;
  ASSERT_NO_FATAL_FAILURE(ExpectLaunchAt(moved));
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

// The jobs GNUstep's stand-in printer writes: into the temporary folder, in
// a folder of the user's there (TEMP, or /tmp).
void CollectPrintJobs(const fs::path& folder, bool usersFolders, std::vector<fs::path>& jobs) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("GSCUPSPrintJob-")) jobs.push_back(entry.path());
    else if (usersFolders && name.starts_with("GNUstepSecure")) CollectPrintJobs(entry.path(), false, jobs);
  }
}
std::vector<fs::path> PrintJobs() {
  std::vector<fs::path> jobs;
  const char* temp = std::getenv("TEMP");
  if (temp) CollectPrintJobs(temp, true, jobs);
  CollectPrintJobs("/tmp", true, jobs);
  return jobs;
}

// Without a printer set up (the test machines run no print server), File >
// Print…, by its key or a click on the menu, says so in an alert and prints
// nothing: no print panel, no job for GNUstep's stand-in printer.
TEST_P(LorewrightBinary, PrintWithoutAPrinterSaysSoAndPrintsNothing) {
  const auto jobsBefore = PrintJobs();
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"Ctrl+P", [this] { mDisplay.Key(XK_p, true); }},
      {"File > Print…", [this] { ClickFileMenuItem(54); }}, // under Close and Page Setup…
  };
  ASSERT_NO_FATAL_FAILURE(Launch());
  for (const auto& [name, choose] : ways) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(choose());
    const Window alert = NextFocus({mWindow});
    ASSERT_NE(alert, 0u) << "nothing answered; the output:\n" << ReadFile(Output());
    EXPECT_EQ(alert, mDisplay.Find("Alert")) << "not the alert";
    EXPECT_EQ(mDisplay.Find("Print Panel"), 0u) << "the print panel opened";
    mDisplay.Key(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return !mDisplay.Shown(alert) && mDisplay.HasFocus(mWindow); })) << "the alert stayed";
  }
  EXPECT_EQ(PrintJobs(), jobsBefore);
  mDisplay.Key(XK_q, true);
  EXPECT_EQ(mApplication->WaitForEnd(), std::optional<int>(0)) << ReadFile(Output());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, LorewrightBinary, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

TEST(LorewrightBinaryWithoutDisplay, ExitsOneAtOnceWithItsMessage) {
  const fs::path output = fs::temp_directory_path() / ("lorewright-nodisplay-" + std::to_string(getpid()) + ".txt");
  {
    Process application({LOREWRIGHT_BINARY}, {{"DISPLAY", std::nullopt}}, output);
    ASSERT_TRUE(application.Started());
    EXPECT_EQ(application.WaitForEnd(), std::optional<int>(1));
  }
  EXPECT_NE(ReadFile(output).find("Lorewright needs a graphical display (is DISPLAY set?)"), std::string::npos)
      << ReadFile(output);
  fs::remove(output);
}

} // namespace
