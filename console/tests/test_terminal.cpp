// Runs queuesim on a pseudo-terminal: the key wait takes one key without Enter, treats Ctrl+C
// as a key, and leaves the terminal settings as it found them.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);
const std::string prompt = "Press any key to continue . . . ";

bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
        && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program started on the slave side of a fresh pseudo-terminal, as its controlling terminal.
class TerminalRun {
public:
    explicit TerminalRun(const char* program)
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return;
        tcgetattr(m_slave, &m_before);
        m_pid = fork();
        if (m_pid == 0) {
            close(m_master);
            setsid();
            ioctl(m_slave, TIOCSCTTY, 0);
            dup2(m_slave, STDIN_FILENO);
            dup2(m_slave, STDOUT_FILENO);
            dup2(m_slave, STDERR_FILENO);
            if (m_slave > STDERR_FILENO)
                close(m_slave);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }

    ~TerminalRun()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0)
            close(m_master);
        if (m_slave >= 0)
            close(m_slave);
    }

    bool started() const { return m_pid > 0; }
    const termios& before() const { return m_before; }
    const std::string& output() const { return m_output; }

    termios current() const
    {
        termios now {};
        tcgetattr(m_slave, &now);
        return now;
    }

    // Collects output until it ends with the text; false when that does not happen in time.
    bool waitForOutputEnding(const std::string& tail)
    {
        const auto deadline = Clock::now() + patience;
        while (Clock::now() < deadline) {
            drain(50);
            if (m_output.size() >= tail.size() && m_output.compare(m_output.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }

    // Waits until the terminal has line editing turned off, i.e. a single key is awaited.
    bool waitForRawMode()
    {
        const auto deadline = Clock::now() + patience;
        while (Clock::now() < deadline) {
            if ((current().c_lflag & ICANON) == 0)
                return true;
            drain(10);
        }
        return false;
    }

    bool stillRunning()
    {
        int status = 0;
        return waitpid(m_pid, &status, WNOHANG) == 0;
    }

    void type(const std::string& keys) { ASSERT_EQ(write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    // Waits for the end of the program; returns the wait status, or -1 after the time is up.
    int waitForExit()
    {
        const auto deadline = Clock::now() + patience;
        while (Clock::now() < deadline) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_reaped = true;
                drain(0);
                return status;
            }
            drain(10);
        }
        return -1;
    }

private:
    void drain(int timeoutMs)
    {
        pollfd pfd {m_master, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0)
            return;
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                return;
            m_output.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int m_master = -1;
    int m_slave = -1;
    pid_t m_pid = -1;
    bool m_reaped = false;
    termios m_before {};
    std::string m_output;
};

class KeyWait : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyWait, OneKeyWithoutEnterEndsTheProgramAndRestoresTheTerminal)
{
    TerminalRun run(QUEUESIM_PATH);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForOutputEnding(prompt)) << run.output();
    ASSERT_TRUE(run.waitForRawMode());
    EXPECT_EQ(run.current().c_lflag & (ECHO | ISIG), 0u);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(run.stillRunning());

    run.type(GetParam());
    const int status = run.waitForExit();
    ASSERT_NE(status, -1) << "the program did not end after one key";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The key is not echoed; the prompt line is ended.
    EXPECT_TRUE(run.output().ends_with(prompt + "\r\n")) << run.output();
    EXPECT_TRUE(sameSettings(run.current(), run.before()));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWait, ::testing::Values(std::string("x"), std::string("\x03")),
                         [](const auto& info) { return info.param == "x" ? std::string("Letter") : std::string("CtrlC"); });

} // namespace
