#pragma once

#include "kxlibrary/kxvirtualdevice.h"

#include <QByteArray>
#include <QList>

namespace KXTest {

// The keyboard ("KEY") reports a virtual keypad received, in order, with their times.
inline QList<KXVirtualLogEntry> keyReportEntries(const KXVirtualDevice &pad)
{
    QList<KXVirtualLogEntry> reports;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (entry.record.data.startsWith(QByteArray("CRT\0\0KEY", 8)))
            reports.append(entry);
    }
    return reports;
}

inline QList<QByteArray> keyReports(const KXVirtualDevice &pad)
{
    QList<QByteArray> reports;
    for (const KXVirtualLogEntry &entry : keyReportEntries(pad))
        reports.append(entry.record.data);
    return reports;
}

// The keyboard report of the keys held: the modifier bits and one key.
inline QByteArray keyReport(quint8 modifiers, quint8 key)
{
    QByteArray bytes("CRT\0\0KEY", 8);
    bytes.resize(18, '\0');
    bytes[10] = char(modifiers);
    bytes[12] = char(key);
    return bytes;
}

} // namespace KXTest
