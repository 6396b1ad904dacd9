// Starts a program and reports, in microseconds, when its first top-level window was
// mapped on the X server and when the process ended: "MAPPED ENDED".
// Usage: startup_watch PROGRAM [ARGS...]
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    // Asked for before the fork, and XSync waits until the server has handled it. Otherwise a
    // quick child could map its window before the events were switched on.
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    auto us = [&] { return long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count()); };
    long mapped = -1;
    int status = 0;
    while (mapped < 0) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            // Override-redirect windows, such as menus and tooltips, don't count as the program's
            // window.
            if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0)
                mapped = us();
        }
        // A child that ends without a window is reaped here. mapped then stays -1, which skips the
        // second waitpid below, and status already holds the exit code.
        if (mapped >= 0 || waitpid(pid, &status, WNOHANG) == pid)
            break;
        const int fd = ConnectionNumber(dpy);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        // Wakes at once for an X event, and after 1 ms at the latest to check whether the child
        // has ended.
        timeval tv{0, 1000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    if (mapped >= 0)
        waitpid(pid, &status, 0);
    std::printf("%ld %ld\n", mapped, us());
    XCloseDisplay(dpy);
    return mapped >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
