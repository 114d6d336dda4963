// quelm-time-to-map: starts a program on the X display and prints, once its
// first top-level window is mapped, the program's process id and the
// milliseconds from its start to that moment:
//
//   quelm-time-to-map PROGRAM [ARGUMENTS...]      prints "PID MILLISECONDS"
//
// It listens on the root window before it starts the program, so the map is
// seen as an event, not found by polling; the window is the program's by its
// _NET_WM_PID. Then it waits for the program, passes it the stop signals it
// gets (not one ignored at start), and exits with the program's status. Meant
// for a bare X server with no window manager (bench/desktop_figures.sh), where
// a top-level window is a child of the root window itself.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitFailure = 1;
constexpr int kExitCannotRun = 127;
constexpr int kFirstSignalStatus = 128;
// How often it looks whether the program ended before it showed a window.
constexpr long kExitCheckMicroseconds = 100'000;

volatile std::sig_atomic_t childPid = 0;

void passSignal(int signal) {
    if (childPid > 0) {
        kill(static_cast<pid_t>(childPid), signal);
    }
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Held back from before the fork until the program's id is known, so none is lost.
void passStopSignals(const sigset_t& signals) {
    struct sigaction action {};
    action.sa_handler = passSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        // One ignored at start (nohup) stays ignored, here and in the program.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaction(signal, &action, nullptr);
        }
    }
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

// A window may be gone before its property is read; that is no reason to stop.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

long windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<const long*>(data); // Xlib hands 32-bit items as longs
        }
        XFree(data);
    }
    return pid;
}

int exitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return kFirstSignalStatus + WTERMSIG(status);
}

// True once a top-level window of the program is mapped; false if the program ended first.
bool waitForMap(Display* display, pid_t pid, Atom pidAtom, int& status) {
    const int connection = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window, pidAtom) == pid) {
                return true;
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return false;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval timeout{0, kExitCheckMicroseconds};
        select(connection + 1, &readable, nullptr, nullptr, &timeout);
    }
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return kExitFailure;
        }
    }
    return exitStatus(status);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: quelm-time-to-map PROGRAM [ARGUMENTS...]\n", stderr);
        return kExitFailure;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("quelm-time-to-map: cannot open the X display (is DISPLAY set?)\n", stderr);
        return kExitFailure;
    }
    XSetErrorHandler(ignoreXError);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    // The program does not inherit this connection.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const sigset_t signals = stopSignals();
    passStopSignals(signals);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("quelm-time-to-map: fork");
        return kExitFailure;
    }
    if (pid == 0) {
        sigprocmask(SIG_UNBLOCK, &signals, nullptr); // handlers go back to default at exec
        execvp(argv[1], argv + 1);
        std::perror("quelm-time-to-map: exec");
        std::_Exit(kExitCannotRun);
    }
    childPid = pid;
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);

    int status = 0;
    if (!waitForMap(display, pid, pidAtom, status)) {
        std::fprintf(stderr, "quelm-time-to-map: %s ended before it mapped a window\n", argv[1]);
        return exitStatus(status);
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start);
    XCloseDisplay(display);
    std::printf("%d %.1f\n", static_cast<int>(pid), elapsed.count());
    std::fflush(stdout);
    return waitForExit(pid);
}
