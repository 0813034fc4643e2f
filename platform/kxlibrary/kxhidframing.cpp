#include "kxlibrary/kxhidframing.h"

#include <QHash>
#include <QStack>

#include <algorithm>
#include <limits>

namespace KXHidFraming {

QList<QByteArray> splitIntoReports(const QByteArray &data, int reportLength, int subtractLength, quint8 reportId)
{
    QList<QByteArray> reports;
    const int room = reportLength - qMax(0, subtractLength);
    if (data.isEmpty() || reportLength <= 0 || room <= 0)
        return reports;

    reports.reserve((data.size() + room - 1) / room);
    for (qsizetype offset = 0; offset < data.size(); offset += room) {
        QByteArray report(1 + reportLength, '\0');
        report[0] = char(reportId);
        const qsizetype count = qMin<qsizetype>(room, data.size() - offset);
        std::copy_n(data.constData() + offset, count, report.data() + 1);
        reports.append(report);
    }
    return reports;
}

int outputReportLength(const QByteArray &descriptor, quint8 reportId)
{
    struct Globals
    {
        quint32 reportSize = 0;
        quint32 reportCount = 0;
        quint8 reportId = 0;
    };
    Globals globals;
    QStack<Globals> pushed;
    QHash<quint8, quint64> outputBits;

    const auto *bytes = reinterpret_cast<const quint8 *>(descriptor.constData());
    const qsizetype size = descriptor.size();
    qsizetype i = 0;
    while (i < size) {
        const quint8 prefix = bytes[i];
        if (prefix == 0xFE) {
            // Long item: its data size follows, then its tag; no report layout in it.
            if (i + 1 >= size)
                return -1;
            i += 3 + bytes[i + 1];
            continue;
        }
        const int dataSize = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (i + 1 + dataSize > size)
            return -1;
        quint32 value = 0;
        for (int b = 0; b < dataSize; ++b)
            value |= quint32(bytes[i + 1 + b]) << (8 * b);
        const int type = (prefix >> 2) & 0x03;
        const int tag = prefix >> 4;

        if (type == 1) { // global
            switch (tag) {
            case 7: globals.reportSize = value; break;
            case 8: globals.reportId = quint8(value); break;
            case 9: globals.reportCount = value; break;
            case 10: pushed.push(globals); break;
            case 11:
                if (!pushed.isEmpty())
                    globals = pushed.pop();
                break;
            default: break;
            }
        } else if (type == 0 && tag == 9) { // main: Output
            outputBits[globals.reportId] += quint64(globals.reportSize) * globals.reportCount;
        }
        i += 1 + dataSize;
    }

    const auto it = outputBits.constFind(reportId);
    if (it == outputBits.constEnd() || it.value() == 0)
        return -1;
    const quint64 length = (it.value() + 7) / 8;
    return length > quint64(std::numeric_limits<int>::max()) ? -1 : int(length);
}

} // namespace KXHidFraming
