/*
 * Runs the program under test in a child process and hands its output and exit code back to the
 * tests. Both ways in, blocking and non-blocking, open two files for the output and go through the
 * same spawn helper, which joins the caller's environment with the extra entries. The blocking one
 * then waits for the child, rewinds the files and reads them into the result. The other returns
 * the pid, which the caller must pass to waitForExit to collect the child.
 */
#include "tests/e2e/ProgramRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {
// A read error ends the loop just like end of file, so the caller gets whatever was read up to
// then.
std::string slurp(int fd) {
    std::string s;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, size_t(n));
    }
    return s;
}
}  // namespace

std::filesystem::path programPath() {
    return TALLYFRONT_PROGRAM;
}
std::filesystem::path sourceAssets() {
    return std::filesystem::path(TALLYFRONT_SOURCE_DIR) / "assets";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> RunResult::outLines() const {
    std::vector<std::string> lines;
    std::stringstream s(out);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

namespace {
// Starts the program writing to the two descriptors; the pid, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd, int errFd) {
    std::vector<std::string> argStore;
    argStore.push_back(programPath().string());
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argStore's strings, so argStore must be complete by now: growing it
    // later could move them.
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    // A variable given here replaces the caller's of the same name (getenv takes the first).
    std::vector<std::string> envStore;
    auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool isReplaced = false;
        // Names are compared up to the '=': a given "A=1" drops an inherited "A=2" but keeps
        // "AB=2".
        for (const auto& mine : env) isReplaced = isReplaced || nameOf(mine) == nameOf(entry);
        if (!isReplaced) envStore.push_back(std::move(entry));
    }
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}
}  // namespace

int waitForExit(pid_t pid) {
    int status = 0;
    // A failed spawn arrives here as -1, which waitpid would take as "any child", so it is turned
    // away first.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t startProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                   const std::filesystem::path& errFile) {
    int outFd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = outFd >= 0 && errFd >= 0 ? spawn(args, {}, outFd, errFd) : -1;
    // The child has its own duplicates, so closing these does not cut off its output.
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    return pid;
}

RunResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // Output goes to files: a long run would fill a pipe nobody reads while we wait.
    char outName[] = "/tmp/tallyfront-e2e-out-XXXXXX";
    char errName[] = "/tmp/tallyfront-e2e-err-XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");
    RunResult r;
    r.exitCode = waitForExit(spawn(args, env, outFd, errFd));
    // The child's duplicates share the file offset with ours, so it stands after the last byte
    // written; without the rewind slurp would read nothing.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    r.out = slurp(outFd);
    r.err = slurp(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return r;
}

}  // namespace e2e
