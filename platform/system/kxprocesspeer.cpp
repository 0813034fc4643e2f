/*
 * Answers from /proc which user and process hold a given TCP socket. tcpSocket() finds the
 * connection's row in the kernel's tables and takes the user id and inode from it; holderOf() then
 * looks for that inode among the descriptors of candidate processes, such as those listed by
 * processTree(). No state is kept between calls: each reads /proc anew, so an answer is a snapshot
 * and processes may come and go meanwhile. What cannot be read yields an empty or "not found"
 * result.
 */
#include "system/kxprocesspeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

#include <unistd.h>

namespace KXProcessPeer {

namespace {

// The tables print each 32-bit word of an address as the host reads it from memory: the bytes
// of the word, in memory order, are the address bytes in network order.
bool wordBytes(const QByteArray &hex, quint8 *bytes)
{
    bool ok = false;
    const quint32 word = hex.toUInt(&ok, 16);
    if (!ok)
        return false;
    // On a little-endian machine "0100007F" becomes the number 0x0100007F, whose bytes in memory
    // are 7F 00 00 01, that is 127.0.0.1. Copying the memory instead of shifting keeps this right
    // for either byte order.
    std::memcpy(bytes, &word, 4);
    return true;
}

bool sameAddress(const QHostAddress &a, const QHostAddress &b)
{
    bool aIs4 = false;
    bool bIs4 = false;
    const quint32 a4 = a.toIPv4Address(&aIs4);
    const quint32 b4 = b.toIPv4Address(&bIs4);
    if (aIs4 || bIs4)
        return aIs4 && bIs4 && a4 == b4;
    return a.isEqual(b, QHostAddress::StrictConversion);
}

TcpEnd searchTable(const QString &table, const QHostAddress &address, quint16 port, const QHostAddress &remoteAddress,
                   quint16 remotePort)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.readLine(); // the header
    while (!file.atEnd()) {
        // The columns are padded with blanks; simplified() reduces each run to one, so the field
        // numbers hold for every row.
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 10)
            continue;
        QHostAddress ownAddress;
        QHostAddress otherAddress;
        quint16 ownPort = 0;
        quint16 otherPort = 0;
        if (!parseTableAddress(fields.at(1), &ownAddress, &ownPort)
            || !parseTableAddress(fields.at(2), &otherAddress, &otherPort))
            continue;
        // The order of the ends matters: on loopback both sockets of a connection are listed, and
        // swapping the ends would pick the other one.
        if (ownPort != port || otherPort != remotePort || !sameAddress(ownAddress, address)
            || !sameAddress(otherAddress, remoteAddress))
            continue;
        bool uidOk = false;
        bool inodeOk = false;
        TcpEnd end;
        end.uid = uid_t(fields.at(7).toULong(&uidOk));
        end.inode = fields.at(9).toULongLong(&inodeOk);
        // A connection in TIME_WAIT is listed with user 0 and inode 0; without the inode check it
        // would pass for a socket of root.
        end.found = uidOk && inodeOk && end.inode != 0;
        if (end.found)
            return end;
    }
    return {};
}

// The parent's process id, or -1 when the process has gone since /proc was listed or its line
// cannot be split.
pid_t parentOf(const QString &pidText)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pidText));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The program name is in parentheses and may itself hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    // From "42 (a) b) S 7 ..." this leaves "S 7 ...": the state comes first, the parent, 7,
    // second.
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    return rest.size() > 1 ? pid_t(rest.at(1).toLong()) : -1;
}

} // namespace

bool parseTableAddress(const QByteArray &column, QHostAddress *address, quint16 *port)
{
    const qsizetype colon = column.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArray hex = column.left(colon);
    bool portOk = false;
    *port = quint16(column.mid(colon + 1).toUInt(&portOk, 16));
    if (!portOk)
        return false;
    if (hex.size() == 8) {
        quint8 bytes[4];
        if (!wordBytes(hex, bytes))
            return false;
        *address = QHostAddress((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8)
                                | quint32(bytes[3]));
        return true;
    }
    if (hex.size() == 32) {
        quint8 bytes[16];
        // The byte order applies within each word of eight digits, so the four words are converted
        // one by one and keep their order.
        for (int i = 0; i < 4; ++i) {
            if (!wordBytes(hex.mid(i * 8, 8), bytes + i * 4))
                return false;
        }
        *address = QHostAddress(bytes);
        return true;
    }
    return false;
}

TcpEnd tcpSocket(const QHostAddress &address, quint16 port, const QHostAddress &remoteAddress, quint16 remotePort)
{
    const TcpEnd v4 = searchTable(QStringLiteral("/proc/net/tcp"), address, port, remoteAddress, remotePort);
    if (v4.found)
        return v4;
    // An IPv6 socket that carries IPv4 traffic is listed only here, under its mapped address.
    return searchTable(QStringLiteral("/proc/net/tcp6"), address, port, remoteAddress, remotePort);
}

QList<pid_t> processTree(pid_t root)
{
    if (root <= 0 || !QFileInfo::exists(QStringLiteral("/proc/%1").arg(root)))
        return {};
    // One pass over /proc records the children of every parent, so the walk below reads no more
    // files.
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toLong(&numeric));
        if (!numeric)
            continue;
        const pid_t parent = parentOf(entry);
        if (parent > 0)
            children.insert(parent, pid);
    }
    QList<pid_t> tree{root};
    // The list is both the result and the queue: children are appended while it is walked, so
    // nearer generations come first.
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const QList<pid_t> below = children.values(tree.at(i));
        for (pid_t child : below) {
            // Process ids can be reused during the scan and make the records form a loop; skipping
            // known ids makes the walk end.
            if (!tree.contains(child))
                tree.append(child);
        }
    }
    return tree;
}

bool holdsSocket(pid_t pid, quint64 inode)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + ']';
    // Links to sockets lead to no real file, and QDir lists such entries only with QDir::System. A
    // folder that may not be read gives an empty list, hence false.
    const QStringList descriptors = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    char target[64];
    for (const QString &descriptor : descriptors) {
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + descriptor);
        // readlink() adds no closing zero and returns -1 on failure, so the length is compared
        // first. The longest wanted text has 29 characters, so a target cut off at 63 can never
        // match.
        const ssize_t size = ::readlink(link.constData(), target, sizeof(target) - 1);
        if (size == wanted.size() && std::memcmp(target, wanted.constData(), size_t(size)) == 0)
            return true;
    }
    return false;
}

pid_t holderOf(quint64 inode, const QList<pid_t> &candidates)
{
    // Forked processes can share a socket; the order of the candidates decides which one is named.
    for (pid_t pid : candidates) {
        if (holdsSocket(pid, inode))
            return pid;
    }
    return 0;
}

QString programName(pid_t pid)
{
    // When the program's file has been removed or replaced, the kernel appends " (deleted)" to the
    // link, and that becomes part of the name.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

} // namespace KXProcessPeer
