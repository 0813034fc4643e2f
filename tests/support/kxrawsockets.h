#pragma once

#include <QFile>
#include <QString>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Plain local-socket clients for the tests of our listeners: what a misbehaving program does
// without Qt's help.
namespace KXRawSockets {

// A raw client of the socket at an encoded path: connected (the listener may not have taken it
// yet), or -1. Async-signal-safe, for a forked child.
inline int connectRaw(const QByteArray &name)
{
    sockaddr_un address{};
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int connectRaw(const QString &path)
{
    return connectRaw(QFile::encodeName(path));
}

inline bool isSocketFile(const QString &path)
{
    struct stat info
    {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace KXRawSockets
