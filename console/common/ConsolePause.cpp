#include "console/common/ConsolePause.h"

#include <cerrno>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace tavik::console {

namespace {

// Reads one byte from the terminal on fd 0 with line editing, echo and signal keys off.
// Returns false when the terminal could not be switched (nothing was read then).
bool readOneKeyRaw()
{
    termios saved {};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;

    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved); // a partial change must not stay behind
        return false;
    }

    unsigned char key = 0;
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, &key, 1);
    } while (got < 0 && errno == EINTR);
    // got == 0 (hang-up) or an error ends the wait like a key does.

    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return true;
}

} // namespace

int consolePause()
{
    std::fputs("Press any key to continue . . . ", stdout);
    std::fflush(stdout);

    if (!(isatty(STDIN_FILENO) && readOneKeyRaw()))
        std::getchar(); // end of input counts as the key

    std::fputs("\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace tavik::console
