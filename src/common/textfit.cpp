#include "common/textfit.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

// The greedy breaking of `text` into lines no wider than `width`: each line takes as much as
// fits, ending at its last blank when it has one; a word wider than the box is cut.
QStringList brokenLines(const QFontMetrics &metrics, const QString &text, int width)
{
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            lines << rest;
            break;
        }
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        const qsizetype blank = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
        const qsizetype end = blank > 0 ? blank : fits;
        lines << rest.left(end).trimmed();
        rest = rest.mid(end).trimmed();
    }
    return lines;
}

} // namespace

namespace TextFit {

QString inLines(const QFontMetrics &metrics, const QString &text, int width, int lines)
{
    const QString whole = text.trimmed();
    if (whole.isEmpty() || width <= 0)
        return whole;
    const int most = qMax(1, lines);
    QStringList broken = brokenLines(metrics, whole, width);
    if (broken.size() <= most)
        return broken.join(QLatin1Char('\n'));
    // Characters go from the middle, one at a time, until the rest fits.
    const QChar ellipsis(0x2026);
    for (qsizetype kept = whole.size() - 1; kept > 0; --kept) {
        const QString shortened = whole.left(kept - kept / 2).trimmed() + ellipsis + whole.right(kept / 2).trimmed();
        broken = brokenLines(metrics, shortened, width);
        if (broken.size() <= most)
            return broken.join(QLatin1Char('\n'));
    }
    return QString(ellipsis);
}

int linesIn(const QFontMetrics &metrics, int height)
{
    return qMax(1, height / qMax(1, metrics.lineSpacing()));
}

} // namespace TextFit
