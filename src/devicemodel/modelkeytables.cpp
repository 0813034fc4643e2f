/*
 * Searches or copies a constant key list: lookups scan the view in place, while the conversions
 * build containers whose strings no longer depend on the table.
 */
#include "devicemodel/modelkeytables.h"

#include <algorithm>

namespace KXModelTables {

bool KeyList::contains(QStringView key) const
{
    return std::find(begin(), end(), key) != end();
}

QStringList KeyList::toStringList() const
{
    QStringList list;
    list.reserve(count);
    for (const QStringView key : *this)
        list.append(key.toString());
    return list;
}

QSet<QString> KeyList::toSet() const
{
    QSet<QString> set;
    set.reserve(count);
    for (const QStringView key : *this)
        set.insert(key.toString());
    return set;
}

} // namespace KXModelTables
