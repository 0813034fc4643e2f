/*
 * Builds a zip archive in memory in a single pass: each entry's local header, name and data go to
 * one buffer while its central directory record collects in a second, which is appended at the end
 * together with the closing record. Names and link marks are written unchecked, exactly as the
 * caller gives them.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

// Writes a zip archive with stored (uncompressed) entries exactly as named, so a test can make
// packages that no well-behaved packer would: names with "..", absolute names, links.
namespace ZipTestWriter {

struct Entry
{
    QString name;
    QByteArray data;
    bool symlink = false; // the data is the link's target
};

// The CRC-32 that zip uses, computed bit by bit. The subtraction yields all ones when the lowest
// bit is set and zero otherwise, so the polynomial is mixed in only for a set bit. Empty data
// gives 0.
inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Zip fields are little-endian, so the bytes are converted whatever the order of the host.
inline void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline QByteArray archive(const QList<Entry> &entries)
{
    QByteArray out;
    QByteArray central;
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const quint32 crc = crc32(entry.data);
        // Taken before the header is written, because the central record must point at its start.
        // The first entry is at 0; with a 13-byte name and n bytes of data, the next begins at 30
        // + 13 + n.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0);      // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        // Stored data has equal compressed and uncompressed sizes, so the same number is written
        // twice.
        put32(out, quint32(entry.data.size()));
        put32(out, quint32(entry.data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += entry.data;

        put32(central, 0x02014b50);
        put16(central, 0x0314); // made on Unix, so the mode bits count
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(entry.data.size()));
        put32(central, quint32(entry.data.size()));
        put16(central, quint16(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The Unix mode sits in the upper 16 bits: 0120777 marks a symbolic link, 0100644 a
        // regular file.
        put32(central, (entry.symlink ? 0120777u : 0100644u) << 16);
        put32(central, offset);
        central += name;
    }
    // Must be read before the directory is appended, as the closing record needs its start.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

} // namespace ZipTestWriter
