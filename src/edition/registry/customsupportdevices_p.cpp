#include "edition/registry/customsupportdevices_p.h"

namespace KXSupportSets {

QMultiHash<int, int> makePairs(std::initializer_list<VendorProducts> vendors)
{
    QMultiHash<int, int> pairs;
    for (const VendorProducts &vendor : vendors) {
        for (int productId : vendor.productIds)
            pairs.insert(vendor.vendorId, productId);
    }
    return pairs;
}

QSet<QString> makeNames(std::initializer_list<QStringView> names)
{
    QSet<QString> set;
    for (QStringView name : names)
        set.insert(name.toString());
    return set;
}

bool registerFactory(const char *supportKey, const QSharedPointer<CustomSupportDevicesFactoryBase> &factory)
{
    SupportDevicesFactoryRegistry::instance().registerFactory(QString::fromUtf8(supportKey), factory);
    return true;
}

} // namespace KXSupportSets
