// Start-up cost of the real program beyond its one-second splash wait,
// against its floor: a bare Qt program that maps one 800 x 555 window
// titled "Kelvaro" (bin/startup_floor). Each figure is the time from exec to
// the moment a window named "Kelvaro" is mapped.
//
//   bin/startup_bench [--runs N]      (needs an X display, e.g. under xvfb-run)
//
// The two programs run in turn, N times each, in the same run; the program
// starts beside this benchmark with the Kelvaro.mdb the build puts there.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string windowName(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return name;
}

// Milliseconds from exec until a window named "Kelvaro" is mapped.
double timeToWindow(Display* d, const std::string& program) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (bool shown = false; !shown;) {
        XEvent e;
        XNextEvent(d, &e);
        // The event names the top-level window; its name is set on it before it maps.
        if (e.type == MapNotify && windowName(d, e.xmap.window) == "Kelvaro") shown = true;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    usleep(200000);
    return ms;
}

struct Figures {
    double median, best, worst;
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    std::string self(argv[0]);
    std::string dir = self.substr(0, self.rfind('/') + 1);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    std::vector<double> program, floor;
    for (int r = 0; r < runs; ++r) {
        floor.push_back(timeToWindow(d, dir + "startup_floor"));
        program.push_back(timeToWindow(d, dir + "VardelData") - 1000.0);
    }
    Figures p = figuresOf(program), f = figuresOf(floor);
    std::printf("start-up to the mapped main window, %d runs each (median, best, worst):\n", runs);
    std::printf("  program, beyond its 1000 ms wait: %6.1f ms %6.1f ms %6.1f ms\n", p.median, p.best, p.worst);
    std::printf("  floor (bare Qt window):           %6.1f ms %6.1f ms %6.1f ms\n", f.median, f.best, f.worst);
    std::printf("  ratio of the medians: %.2f (goal: at most 1.5)\n", p.median / f.median);
    XCloseDisplay(d);
    return 0;
}
