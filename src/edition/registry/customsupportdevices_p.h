#pragma once

// Definitions of the supported-device sets: one macro row per set in supportset_table.cpp defines
// its create operations, its factory and the factory's registration before main.

#include "edition/registry/customsupportdevices.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QStringView>
#include <initializer_list>

namespace KXSupportSets {

struct VendorProducts
{
    int vendorId;
    std::initializer_list<int> productIds;
};

QMultiHash<int, int> makePairs(std::initializer_list<VendorProducts> vendors);
QSet<QString> makeNames(std::initializer_list<QStringView> names);
bool registerFactory(const char *supportKey, const QSharedPointer<CustomSupportDevicesFactoryBase> &factory);

// Adds each partner's own shared names (never what the partner takes from its partners).
template <typename... Partners>
void uniteSharedNames(QSet<QString> &names)
{
    (names.unite(Partners().sharedNamesSet()), ...);
}

template <typename Partner>
void insertSharedPairs(QMultiHash<int, int> &pairs)
{
    const QMultiHash<int, int> partnerPairs = Partner().sharedHashMap();
    for (auto it = partnerPairs.cbegin(); it != partnerPairs.cend(); ++it)
        pairs.insert(it.key(), it.value());
}

} // namespace KXSupportSets

#define KX_SUPPORT_LIST(...) __VA_ARGS__

#define KX_SUPPORT_SET_FACTORY(Class, SupportKey) \
    QSharedPointer<CustomSupportDevicesBase> Class##Factory::CreateInstance() \
    { \
        QSharedPointer<Class> set = QSharedPointer<Class>::create(); \
        set->init(); \
        return set; \
    } \
    [[maybe_unused]] static const bool kxRegistered##Class = \
        KXSupportSets::registerFactory(SupportKey, QSharedPointer<Class##Factory>::create());

// A set that supports nothing.
#define KX_EMPTY_SUPPORT_SET(Class, SupportKey) \
    void Class::createHashMap() \
    { \
        m_deviceSupportedMap = QMultiHash<int, int>(); \
    } \
    void Class::createNameSet() \
    { \
        m_deviceNameSet = QSet<QString>(); \
    } \
    KX_SUPPORT_SET_FACTORY(Class, SupportKey)

// Pairs as ({vendor, {product, ...}}, ...), names as (u"name", ...).
#define KX_LITERAL_SUPPORT_SET(Class, SupportKey, Pairs, Names) \
    void Class::createHashMap() \
    { \
        m_deviceSupportedMap = KXSupportSets::makePairs({KX_SUPPORT_LIST Pairs}); \
    } \
    void Class::createNameSet() \
    { \
        m_deviceNameSet = KXSupportSets::makeNames({KX_SUPPORT_LIST Names}); \
    } \
    KX_SUPPORT_SET_FACTORY(Class, SupportKey)

// Own shared contents, plus the shared pairs of HashPartner and the shared names of each class
// in NamePartners, given as (ClassA, ClassB).
#define KX_COMPOSITE_SUPPORT_SET(Class, SupportKey, Pairs, Names, HashPartner, NamePartners) \
    QMultiHash<int, int> Class::sharedHashMap() const \
    { \
        static const QMultiHash<int, int> pairs = KXSupportSets::makePairs({KX_SUPPORT_LIST Pairs}); \
        return pairs; \
    } \
    QSet<QString> Class::sharedNamesSet() const \
    { \
        static const QSet<QString> names = KXSupportSets::makeNames({KX_SUPPORT_LIST Names}); \
        return names; \
    } \
    void Class::createHashMap() \
    { \
        m_deviceSupportedMap = sharedHashMap(); \
        KXSupportSets::insertSharedPairs<HashPartner>(m_deviceSupportedMap); \
    } \
    void Class::createNameSet() \
    { \
        m_deviceNameSet = sharedNamesSet(); \
        KXSupportSets::uniteSharedNames<KX_SUPPORT_LIST NamePartners>(m_deviceNameSet); \
    } \
    KX_SUPPORT_SET_FACTORY(Class, SupportKey)
