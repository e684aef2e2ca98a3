// Starts a program on the X display in DISPLAY and reports what its top-level windows do, as
// seen by another client of the server: when each is mapped, unmapped and destroyed, counted in
// milliseconds from just before the program is started. A window manager would reparent the
// windows, so run it on a display without one (Xvfb). Used by the one-window test and the
// start-up benchmark.
//
//   x_map_watch [--for MS] [--pixel X,Y [--until RRGGBB]] -- PROGRAM [ARGUMENT...]
//
// Watches until MS milliseconds (3000 unless told) after the first mapping; with --until, longer
// if need be (two minutes at most), until the colour at X,Y inside the window that stays is
// RRGGBB (the page a web view shows, say). Then, with --pixel, it reads the colour at X,Y inside
// that window, ends the program (its whole process group) and prints:
//   map MS ID WIDTHxHEIGHT     for every mapping of a top-level window (override-redirect
//   unmap MS ID                 windows such as menus and tool tips are left out)
//   destroy MS ID
//   first MS ID                the first window mapped
//   stays MS ID                the last mapping of a window still mapped at the end
//   pixel RRGGBB               the colour read with --pixel
// Exits 0 when a window stayed, 1 when none did, 2 on a usage or display problem.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Mapping {
  double at;
  Window window;
};

int usage(const char* message) {
  std::fprintf(stderr,
               "x_map_watch: %s\n"
               "usage: x_map_watch [--for MS] [--pixel X,Y [--until RRGGBB]] -- PROGRAM ...\n",
               message);
  return 2;
}

// The last mapping of a window that is still mapped.
std::optional<Mapping> lastStanding(const std::vector<Mapping>& mappings,
                                    const std::vector<Window>& mapped) {
  std::optional<Mapping> stays;
  for (const Mapping& mapping : mappings)
    if (std::find(mapped.begin(), mapped.end(), mapping.window) != mapped.end()) stays = mapping;
  return stays;
}

std::optional<unsigned long> colorAt(Display* display, Window window, std::pair<int, int> place) {
  XImage* image = XGetImage(display, window, place.first, place.second, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  const unsigned long color = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return color;
}

// Any X error (a window gone between its event and a request about it) is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  double watchMs = 3000;
  std::optional<std::pair<int, int>> pixel;
  std::optional<unsigned long> until;
  int at = 1;
  for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
    if (std::strcmp(argv[at], "--for") == 0 && at + 1 < argc) {
      watchMs = std::atof(argv[++at]);
    } else if (std::strcmp(argv[at], "--pixel") == 0 && at + 1 < argc) {
      int x = 0;
      int y = 0;
      if (std::sscanf(argv[++at], "%d,%d", &x, &y) != 2) return usage("--pixel takes X,Y");
      pixel = {x, y};
    } else if (std::strcmp(argv[at], "--until") == 0 && at + 1 < argc) {
      until = std::strtoul(argv[++at], nullptr, 16);
    } else {
      return usage((std::string("unknown option ") + argv[at]).c_str());
    }
  }
  if (at + 1 >= argc) return usage("no program to start");
  if (until && !pixel) return usage("--until needs --pixel");
  char** program = argv + at + 1;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return usage("cannot open the display in DISPLAY");
  XSetErrorHandler(ignoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowMs();
  const pid_t child = fork();
  if (child < 0) return usage("cannot fork");
  setpgid(child, child);
  if (child == 0) {
    // A group of its own, so that the program's helper processes end with it.
    setpgid(0, 0);
    close(ConnectionNumber(display));
    execvp(program[0], program);
    std::fprintf(stderr, "x_map_watch: cannot start %s: %s\n", program[0], std::strerror(errno));
    _exit(127);
  }

  std::vector<Mapping> mappings;
  std::vector<Window> mapped;  // top-level windows mapped now
  std::optional<double> deadline;
  const double giveUp = start + 120000;
  double nextLook = 0;
  bool exited = false;
  while (true) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      const double when = nowMs() - start;
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        const Window window = event.xmap.window;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        std::printf("map %.1f 0x%lx %dx%d\n", when, window, attributes.width, attributes.height);
        mappings.push_back({when, window});
        mapped.push_back(window);
        if (!deadline) deadline = nowMs() + watchMs;
      } else if (event.type == UnmapNotify && event.xunmap.event == root) {
        std::erase(mapped, event.xunmap.window);
        std::printf("unmap %.1f 0x%lx\n", when, event.xunmap.window);
      } else if (event.type == DestroyNotify && event.xdestroywindow.event == root) {
        std::erase(mapped, event.xdestroywindow.window);
        std::printf("destroy %.1f 0x%lx\n", when, event.xdestroywindow.window);
      }
    }
    const double now = nowMs();
    if (now >= giveUp) break;
    if (deadline && now >= *deadline) {
      if (!until) break;
      if (now >= nextLook) {
        nextLook = now + 100;
        const std::optional<Mapping> stays = lastStanding(mappings, mapped);
        if (stays && colorAt(display, stays->window, *pixel) == until) break;
      }
    }
    if (!exited && waitpid(child, nullptr, WNOHANG) == child) {
      exited = true;
      std::fprintf(stderr, "x_map_watch: the program ended by itself\n");
      if (!deadline) break;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 20);
  }

  const std::optional<Mapping> stays = lastStanding(mappings, mapped);
  if (!mappings.empty())
    std::printf("first %.1f 0x%lx\n", mappings.front().at, mappings.front().window);
  if (stays) {
    std::printf("stays %.1f 0x%lx\n", stays->at, stays->window);
    if (pixel)
      if (const std::optional<unsigned long> color = colorAt(display, stays->window, *pixel))
        std::printf("pixel %06lx\n", *color);
  }
  std::fflush(stdout);
  if (!exited) {
    kill(-child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  XCloseDisplay(display);
  return stays ? 0 : 1;
}
