#pragma once
// Runs a piece of a test as an ordinary user. A process running as root ignores file
// modes, so a case about a read-only file or an unwritable folder proves nothing there:
// when the suite runs as root the body runs in a child process as user "nobody",
// otherwise in a child as the current user. The body reports back in its return value:
// empty when all held, else what failed (gtest assertions do not cross a fork).
// On Windows no user passes over a read-only attribute, so the body runs in place.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32

namespace quelm::test {

inline bool runningAsRoot() {
    return false;
}

inline std::string runAsOrdinaryUser(const std::function<std::string()>& body,
                                     const std::vector<std::filesystem::path>& = {}) {
    return body();
}

} // namespace quelm::test

#else

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelm::test {

// The account with no privileges and no files of its own on Debian-like systems.
inline constexpr uid_t kNobodyId = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// `handOver` lists paths (folders, files) the ordinary user must own: chowned when root.
inline std::string runAsOrdinaryUser(const std::function<std::string()>& body,
                                     const std::vector<std::filesystem::path>& handOver = {}) {
    if (runningAsRoot()) {
        for (const auto& path : handOver) {
            if (::lchown(path.c_str(), kNobodyId, kNobodyId) != 0) {
                return "could not hand " + path.string() + " to the ordinary user";
            }
        }
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no fork";
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string outcome;
        if (runningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 ||
                                ::setuid(kNobodyId) != 0)) {
            outcome = "could not become the ordinary user";
        } else {
            outcome = body();
        }
        const char* p = outcome.data();
        std::size_t left = outcome.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeEnds[1], p, left);
            if (n <= 0) {
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the ordinary user's part ended abnormally" +
               (outcome.empty() ? "" : ": " + outcome);
    }
    return outcome;
}

} // namespace quelm::test

#endif
