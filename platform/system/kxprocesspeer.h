#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <sys/types.h>

// Who is at the other end of a local connection, as the kernel sees it: the user and the
// process that hold the other end of a loopback TCP connection (from the socket tables in
// /proc/net/tcp and /proc/net/tcp6, then the file descriptors under /proc/<pid>/fd), and the
// process tree below a process. Only what this user may read is found: a process of another
// user shows its user id in the tables but never its descriptors.
namespace KXProcessPeer {

struct TcpEnd
{
    bool found = false;
    uid_t uid = 0;
    quint64 inode = 0;
};

// The kernel's record of the socket whose own end is (address, port) and whose other end is
// (remoteAddress, remotePort): for a connection accepted by a server, the client's socket is the
// one whose own end is the accepted socket's peer. IPv4 addresses match their IPv6-mapped form.
TcpEnd tcpSocket(const QHostAddress &address, quint16 port, const QHostAddress &remoteAddress, quint16 remotePort);

// The process and every process below it (children, their children, ...); empty when the
// process does not exist.
QList<pid_t> processTree(pid_t root);

// Whether the process holds a descriptor of the socket.
bool holdsSocket(pid_t pid, quint64 inode);

// The first process of the list that holds the socket, else 0.
pid_t holderOf(quint64 inode, const QList<pid_t> &candidates);

// The file name of the program the process runs; empty when it cannot be read.
QString programName(pid_t pid);

// Parses one address column of the tables ("0100007F:1F90", or 32 hex digits and a port for
// IPv6). False for anything else.
bool parseTableAddress(const QByteArray &column, QHostAddress *address, quint16 *port);

} // namespace KXProcessPeer
