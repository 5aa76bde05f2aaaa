/*
 * Gives tests a window even on a machine without a screen. An existing display is tried first;
 * failing that, a private Xvfb server is started as a child process and the environment is pointed
 * at it before the window is opened again. The object owns that child and ends it in its
 * destructor, so it has to outlive the window.
 */
#include "tests/engine/backend/TestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace backendtest {

TestDisplay::~TestDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Reaps the child, which would otherwise stay as a zombie.
    waitpid(pid, &status, 0);
}

bool TestDisplay::startPrivate(std::string* why) {
    int fds[2];
    if (pipe(fds) != 0) {
        if (why) *why = "pipe() failed";
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        if (why) *why = "fork() failed";
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    // With the parent's write end closed, read() reports the end of the pipe as soon as the child
    // dies, so a missing Xvfb does not cost the full 20 seconds.
    close(fds[1]);
    pid = child;

    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool isDone = false;
    while (!isDone && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Wakes every 200 ms to check the deadline again.
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') {
            isDone = !number.empty();
        } else {
            number += c;
        }
    }
    close(fds[0]);
    if (!isDone) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // Keeps the destructor from signalling a process already reaped.
        pid = -1;
        if (why) *why = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return true;
}

engine::sdl::Window* TestDisplay::openWindow(const engine::sdl::WindowConfig& config,
                                                std::string* why) {
    engine::sdl::Window* window = nullptr;
    if (std::getenv("DISPLAY")) window = engine::sdl::Window::open(config, why);
    if (window) return window;
    std::string xvfbWhy;
    if (startPrivate(&xvfbWhy)) return engine::sdl::Window::open(config, why);
    *why += (why->empty() ? "" : "; ") + xvfbWhy;
    return nullptr;
}

}  // namespace backendtest
