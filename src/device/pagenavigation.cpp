/*
 * Turns page moves into list positions without changing any state.
 */
#include "device/pagenavigation.h"


namespace PageNavigation {

int steppedIndex(const QJsonArray &pages, const QString &current, int step)
{
    const int count = int(pages.size());
    if (count == 0)
        return -1;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        if (pages.at(i).toString() == current) {
            index = i;
            break;
        }
    }
    // The remainder keeps the sign, hence the added count: from index 0 of 5, step -1 gives (-1 +
    // 5) % 5 = 4.
    return ((index + step) % count + count) % count;
}

int numberedIndex(const QJsonArray &pages, int page)
{
    return page >= 1 && page <= pages.size() ? page - 1 : -1;
}

} // namespace PageNavigation
