// Start-up cost of the real program beyond its one-second splash wait: the
// time from exec to the moment the main window ("Kelvaro") is mapped.
//
//   bin/startup_bench [--runs N]      (needs an X display, e.g. under xvfb-run)
//
// Each run copies nothing: it starts bin/VardelData beside this benchmark
// (with the Kelvaro.mdb the build puts there), waits for the main window's
// MapNotify on the root window, then ends the program.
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

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    std::string self(argv[0]);
    std::string program = self.substr(0, self.rfind('/') + 1) + "VardelData";
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool shown = false;
        while (!shown) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                // The event names the top-level window; its name may be set on it.
                if (windowName(d, e.xmap.window) == "Kelvaro") shown = true;
            }
        }
        auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count() - 1000.0);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        usleep(200000);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("start-up beyond the 1000 ms wait, %d runs: median %.1f ms, best %.1f ms, worst %.1f ms (goal < 150 ms)\n",
                runs, ms[ms.size() / 2], ms.front(), ms.back());
    XCloseDisplay(d);
    return 0;
}
