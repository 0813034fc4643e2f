#include "update/versionrules.h"

#include <QStringList>

namespace VersionRules {

namespace {

// Part n (0-based) of a version: parts one to three as 32-bit, part four as 64-bit numbers.
qint64 partOf(const QStringList &parts, int n)
{
    if (n >= parts.size())
        return 0;
    bool ok = false;
    const qint64 value = n < 3 ? qint64(parts.at(n).toInt(&ok, 10)) : parts.at(n).toLongLong(&ok, 10);
    return ok ? value : 0;
}

// The first differing part (1-based) and which side is greater; 0 when all four are equal.
int firstDifference(const QString &a, const QString &b, bool *aGreater)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int n = 0; n < 4; ++n) {
        const qint64 x = partOf(pa, n);
        const qint64 y = partOf(pb, n);
        if (x != y) {
            *aGreater = x > y;
            return n + 1;
        }
    }
    return 0;
}

} // namespace

QString currentApplicationVersion()
{
    return QStringLiteral("3.10.200.0420");
}

bool needToUpdate(const QString &version, const QString &current)
{
    return needToUpdate3(version, current, 4);
}

bool needToUpdate2(const QString &version, const QString &current)
{
    return needToUpdate3(version, current, 2);
}

bool needToUpdate3(const QString &a, const QString &b, int parts)
{
    if (a.isEmpty())
        return false;
    bool aGreater = false;
    const int at = firstDifference(a, b, &aGreater);
    return at != 0 && aGreater && at <= parts;
}

bool needToUpdateFirmware(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return false;
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int n : {2, 3}) {
        const qint64 x = partOf(pa, n);
        const qint64 y = partOf(pb, n);
        if (x != y)
            return x > y;
    }
    return false;
}

int parseField(const QString &part, QString *suffix)
{
    int digits = 0;
    while (digits < part.size() && part.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const int number = part.left(digits).toInt(&ok);
    if (suffix)
        *suffix = part.mid(digits);
    return ok ? number : 0;
}

int compareVersion(const QString &a, const QString &b)
{
    auto strip = [](QString text) {
        text = text.trimmed();
        if (text.startsWith(QLatin1Char('V')) || text.startsWith(QLatin1Char('v')))
            text.remove(0, 1);
        return text.split(QLatin1Char('.'));
    };
    const QStringList pa = strip(a);
    const QStringList pb = strip(b);
    const int count = qMax(pa.size(), pb.size());
    for (int n = 0; n < count; ++n) {
        QString sa;
        QString sb;
        const int x = parseField(pa.value(n), &sa);
        const int y = parseField(pb.value(n), &sb);
        if (x != y)
            return x < y ? -1 : 1;
        const int bySuffix = QString::localeAwareCompare(sa, sb);
        if (bySuffix != 0)
            return bySuffix < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace VersionRules
