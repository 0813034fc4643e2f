#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>

// A fixed list of model keys. Keys are compared exactly: letter case, blanks at either end, dashes
// and the en dash all count, since products differ by nothing more.
class ModelKeyList
{
public:
    ModelKeyList(std::initializer_list<const char16_t *> keys);

    bool contains(const QString &model) const { return m_index.contains(model); }
    // The keys in the order in which the list names them.
    const QStringList &keys() const { return m_keys; }

private:
    QStringList m_keys;
    QSet<QString> m_index;
};
