/*
 * Gives tests scratch folders and files, guards for process-wide state, and a way to run a program
 * and collect its output. The guards for environment, current folder and message boxes remember
 * the old state and put it back when destroyed, so guards of one kind have to end in the reverse
 * order of their start. ScopedSettings builds on TempDir and ScopedEnv. Run forks, feeds and
 * drains the child in one poll loop, then waits for it.
 */
#include "support/TestSupport.h"

#include "platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pvtest {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pvtest-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern must be a writable buffer.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write access first so that tests of unwritable folders clean up.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ListFolder(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied now, since setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedCwd::ScopedCwd(const std::string& path) : old_(fs::current_path().string()) { fs::current_path(path); }
ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    fs::current_path(old_, ec);
}

pv::MsgAnswer RecordingMessageBoxes::show(const std::string& title, const std::string& text, pv::MsgIcon icon,
                                          pv::MsgButtons buttons) {
    shown.push_back({title, text, icon, buttons});
    return answer.value_or(pv::FirstAnswer(buttons));
}

// boxes_ is declared before previous_, so it exists when setMessageBoxes installs it and returns
// the one before.
ScopedMessageBoxes::ScopedMessageBoxes()
    : boxes_(std::make_shared<RecordingMessageBoxes>()), previous_(pv::setMessageBoxes(boxes_)) {}
ScopedMessageBoxes::~ScopedMessageBoxes() { pv::setMessageBoxes(previous_); }

// The body runs after dir_ and env_ are built and, in the destructor, before they go, so both
// calls happen while the variable points at the temporary folder.
ScopedSettings::ScopedSettings() : env_("XDG_CONFIG_HOME", dir_.path()) { pv::setSettingsStore(nullptr); }
ScopedSettings::~ScopedSettings() { pv::setSettingsStore(nullptr); }

namespace {
// Reads what is there; closes the descriptor and sets it to -1 at end of file.
void drain(int& fd, std::string& into) {
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        ::close(fd);
        fd = -1;
    }
}
} // namespace

RunResult Run(const std::vector<std::string>& argv, const std::string& input,
              const std::map<std::string, std::string>& env) {
    int in[2], out[2], err[2];
    if (::pipe(in) || ::pipe(out) || ::pipe(err)) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // Left open, in[1] would keep the child's own input from ever reaching end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execv needs a null at the end and takes args[0] as a path, without a search in PATH. It
        // returns only on failure, which then shows as status 127.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading early must not end the test
    // Writes must not block: with a large input the child could be stuck writing output nobody
    // reads while this side is stuck writing input.
    int toChild = in[1], fromOut = out[0], fromErr = err[0];
    ::fcntl(toChild, F_SETFL, O_NONBLOCK);
    if (input.empty()) ::close(toChild), toChild = -1;

    RunResult result;
    size_t written = 0;
    while (fromOut >= 0 || fromErr >= 0) {
        // poll skips negative descriptors, so a closed stream drops out.
        pollfd fds[3] = {{fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}, {toChild, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) break;
        // Any event counts, as a hang-up may come without POLLIN and drain has to run to meet the
        // end of file.
        if (fds[0].revents) drain(fromOut, result.out);
        if (fds[1].revents) drain(fromErr, result.err);
        if (toChild >= 0 && fds[2].revents) {
            ssize_t n = ::write(toChild, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // Closing gives the child its end of file. A write error such as EPIPE ends the input
            // too, while the outputs are still read.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) ::close(toChild), toChild = -1;
        }
    }
    if (toChild >= 0) ::close(toChild);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal's number, as in shells: 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace pvtest
