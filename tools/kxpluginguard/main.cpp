// kxpluginguard <pid>: waits for a plugin's process to end, then ends what is left of its process
// group (the programs the plugin started itself). The application starts one per plugin; it runs
// apart from the application, so it also does its work when the application was killed and the
// kernel ended the plugin.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    char *end = nullptr;
    const long value = std::strtol(argv[1], &end, 10);
    if (!end || *end != '\0' || value <= 1 || value > INT_MAX)
        return 2;
    const pid_t plugin = pid_t(value);
    // Out of the application's session: a Ctrl+C meant for the application does not end the guard.
    ::setsid();
    const int handle = int(::syscall(SYS_pidfd_open, plugin, 0));
    if (handle >= 0) {
        pollfd ended{handle, POLLIN, 0};
        while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
        }
    } else if (errno != ESRCH) {
        // No process handles on this kernel: look every fifth of a second.
        while (::kill(plugin, 0) == 0 || errno == EPERM)
            ::usleep(200000);
    }
    // The plugin leads its group (the application made it so before it started).
    ::kill(-plugin, SIGKILL);
    return 0;
}
