/*
 * Keeps the keys twice: a list for their order, a set for quick lookups.
 */
#include "devicemodel/modelkeylist.h"

ModelKeyList::ModelKeyList(std::initializer_list<const char16_t *> keys)
{
    m_keys.reserve(qsizetype(keys.size()));
    for (const char16_t *key : keys)
        m_keys.append(QString::fromUtf16(key));
    m_index = QSet<QString>(m_keys.cbegin(), m_keys.cend());
}
