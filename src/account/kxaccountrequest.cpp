#include "account/kxaccountrequest.h"

#include "account/kxuser.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

KXAccountRequest KXAccountRequest::parse(const QString &arguments)
{
    KXAccountRequest request;
    const int scheme = arguments.indexOf(QLatin1String("://"));
    const int question = arguments.indexOf(QLatin1Char('?'), scheme < 0 ? 0 : scheme);
    if (scheme < 0 || question < 0)
        return request;
    const QStringList items = arguments.mid(question + 1).split(QLatin1Char('&'));
    auto value = [](const QString &item, int prefix) { return QUrl::fromPercentEncoding(item.mid(prefix).toUtf8()); };
    for (const QString &item : items) {
        if (item.startsWith(QLatin1String("event=")))
            request.event = value(item, 6);
        else if (item.startsWith(QLatin1String("token=")))
            request.token = value(item, 6);
        else if (item.startsWith(QLatin1String("productID=")))
            request.productId = value(item, 10);
    }
    return request;
}

namespace {

using ProductSlot = void (KXUser::*)(const QString &, const QString &);

// The store's product events and the request slot each calls.
const QHash<QString, ProductSlot> &productSlots()
{
    static const QHash<QString, ProductSlot> products = {
        {QStringLiteral("getKexoraPlugin"), &KXUser::onGetPlugin},
        {QStringLiteral("downloadKexoraPlugin"), &KXUser::onGetPlugin},
        {QStringLiteral("getTakivPlugin"), &KXUser::onGetTakivPlugin},
        {QStringLiteral("downloadTakivPlugin"), &KXUser::onGetTakivPlugin},
        {QStringLiteral("getKexoraIcon"), &KXUser::onGetIconPack},
        {QStringLiteral("downloadKexoraIcon"), &KXUser::onGetIconPack},
        {QStringLiteral("getTakivIcon"), &KXUser::onGetTakivIconPack},
        {QStringLiteral("downloadTakivIcon"), &KXUser::onGetTakivIconPack},
        {QStringLiteral("getKexoraScene"), &KXUser::onGetScene},
        {QStringLiteral("downloadKexoraScene"), &KXUser::onGetScene},
        {QStringLiteral("getTakivScene"), &KXUser::onGetTakivScene},
        {QStringLiteral("downloadTakivScene"), &KXUser::onGetTakivScene},
        {QStringLiteral("getKexoraNumberKeycap"), &KXUser::onGetNumberKeycap},
        {QStringLiteral("downloadKexoraNumberKeycap"), &KXUser::onGetNumberKeycap},
        {QStringLiteral("getTakivKeycapSkin"), &KXUser::onGetYiflan8Keycap},
        {QStringLiteral("downloadTakivKeycapSkin"), &KXUser::onGetYiflan8Keycap},
        {QStringLiteral("getKexoraAnimatedBackground"), &KXUser::onGetAnimatedBackground},
        {QStringLiteral("downloadKexoraAnimatedBackground"), &KXUser::onGetAnimatedBackground},
        {QStringLiteral("getKexoraBundle"), &KXUser::onGetKXbundle},
        {QStringLiteral("downloadKexoraBundle"), &KXUser::onGetKXbundle},
    };
    return products;
}

} // namespace

bool KXAccountRequest::asksForProduct() const
{
    // The slots send nothing without a token.
    return !token.isEmpty() && productSlots().contains(event);
}

bool KXAccountRequest::dispatch(KXUser *user) const
{
    if (!user || event.isEmpty())
        return false;
    if (event == QLatin1String("login")) {
        user->loginWidthToken(token);
        return true;
    }
    const auto slot = productSlots().constFind(event);
    if (slot == productSlots().constEnd())
        return false;
    (user->*slot.value())(token, productId);
    return true;
}
