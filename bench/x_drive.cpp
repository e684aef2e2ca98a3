// Drives a window on the X display in DISPLAY as a user would, through the XTest extension, and
// times how long its program takes to answer: after the event it sends two _NET_WM_PING messages
// to the window, one after the answer to the other, and stops the clock at the second answer. A
// program answers a ping from its main thread, once it has handled what came before it; the
// second ping also waits for the work the event queued for later (the repaint). Run on a display
// without a window manager (Xvfb), which would answer pings itself.
//
//   x_drive [--pid PID] [--settle MS] WINDOW ACTION
//   ACTION: ping            no event, the round trip alone (the idle figure)
//           key KEYS        keys pressed together, such as ctrl+v, End or a
//           click X Y       the left button at X,Y inside WINDOW
//
// Prints "answer MS"; with --pid, also "cpu MS", the CPU time of the process's main thread from
// just before the event until MS milliseconds (200 unless told) after the answer, and "faults N",
// its page faults in that time.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int usage(const char* message) {
  std::fprintf(stderr,
               "x_drive: %s\nusage: x_drive [--pid PID] [--settle MS] WINDOW "
               "ping | key KEYS | click X Y\n",
               message);
  return 2;
}

struct ThreadUse {
  double cpuMs = 0;
  long faults = 0;
};

// The main thread's CPU time (from schedstat, in nanoseconds) and page faults (minor and major,
// from stat).
ThreadUse threadUse(long pid) {
  ThreadUse use;
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
  std::ifstream schedstat(task + "/schedstat");
  double ns = 0;
  if (schedstat >> ns) use.cpuMs = ns / 1e6;
  std::ifstream statFile(task + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // "pid (name) state ppid ...": the name may hold spaces, so count fields after its bracket.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
  // Fields 10 and 12 of stat (minflt, majflt) are 8 and 10 after the state.
  if (values.size() > 10) use.faults = std::stol(values[7]) + std::stol(values[9]);
  return use;
}

// Sends a ping to the window and waits for its answer on the root window.
bool ping(Display* display, Window window, long stamp) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = protocols;
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(pingAtom);
  message.xclient.data.l[1] = stamp;
  message.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
  const double giveUp = nowMs() + 120000;
  while (nowMs() < giveUp) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ClientMessage && event.xclient.message_type == protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == pingAtom &&
          event.xclient.data.l[1] == stamp)
        return true;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 50);
  }
  return false;
}

bool pressKeys(Display* display, const std::string& keys) {
  std::vector<KeyCode> codes;
  std::stringstream names(keys);
  for (std::string name; std::getline(names, name, '+');) {
    if (name == "ctrl") name = "Control_L";
    if (name == "shift") name = "Shift_L";
    if (name == "alt") name = "Alt_L";
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) return false;
    codes.push_back(code);
  }
  for (const KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    XTestFakeKeyEvent(display, *code, False, CurrentTime);
  return true;
}

void click(Display* display, Window window, int x, int y) {
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::optional<long> pid;
  double settleMs = 200;
  int at = 1;
  for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
    if (std::strcmp(argv[at], "--pid") == 0) {
      pid = std::atol(argv[at + 1]);
    } else if (std::strcmp(argv[at], "--settle") == 0) {
      settleMs = std::atof(argv[at + 1]);
    } else {
      return usage("unknown option");
    }
  }
  if (at + 1 >= argc) return usage("no window or action");
  const Window window = std::strtoul(argv[at], nullptr, 0);
  const std::string action = argv[at + 1];

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return usage("cannot open the display in DISPLAY");
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    return usage("the display has no XTest extension");
  // The answers to pings go to the root window, to whoever watches its substructure.
  XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask | SubstructureNotifyMask);
  XSync(display, False);

  const ThreadUse before = pid ? threadUse(*pid) : ThreadUse{};
  const double start = nowMs();
  if (action == "key" && at + 2 < argc) {
    if (!pressKeys(display, argv[at + 2])) return usage("unknown key");
  } else if (action == "click" && at + 3 < argc) {
    click(display, window, std::atoi(argv[at + 2]), std::atoi(argv[at + 3]));
  } else if (action != "ping") {
    return usage("unknown action");
  }
  XFlush(display);
  if (!ping(display, window, 1) || !ping(display, window, 2)) {
    std::fprintf(stderr, "x_drive: no answer from the window\n");
    return 1;
  }
  const double answered = nowMs();
  std::printf("answer %.1f\n", answered - start);
  if (pid) {
    usleep(static_cast<useconds_t>(settleMs * 1000));
    const ThreadUse after = threadUse(*pid);
    std::printf("cpu %.1f\nfaults %ld\n", after.cpuMs - before.cpuMs, after.faults - before.faults);
  }
  XCloseDisplay(display);
  return 0;
}
