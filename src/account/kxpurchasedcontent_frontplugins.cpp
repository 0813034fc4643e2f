#include "account/kxpurchasedcontent.h"

#include "account/kxhttprequest.h"
#include "account/kxuser.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

// A scene can need plugins of its own ("frontPlugin"). The account asks which of them the user
// owns, offers the owned ones that are missing for download, and then offers the content site's
// cart for the rest.

namespace {

QString withoutLastSuffix(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

bool frontPluginInstalled(const QString &downloadAddress)
{
    const QString fileName = KXPurchasedContent::targetFileName(downloadAddress);
    if (fileName.isEmpty())
        return false;
    const QString folder = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + withoutLastSuffix(fileName);
    return !Utilities::getManifestJsonData(folder).value(QStringLiteral("Version")).toString().isEmpty();
}

} // namespace

QString KXPurchasedContent::loginPathFor(const QString &editionKey)
{
    if (editionKey == QLatin1String("Krezi-Gelzal807"))
        return QStringLiteral("/login_prikvid");
    if (editionKey == QLatin1String("Q-Vreplal"))
        return QStringLiteral("/login_qVreplal");
    if (editionKey == QLatin1String("ZETOLXostol"))
        return QStringLiteral("/login_ZETOL");
    return QStringLiteral("/login");
}

QString KXPurchasedContent::cartAddress(const QStringList &productIds, const QString &token)
{
    const QString editionKey = KXCoreConfiguration::getSoftwareUUID();
    QString site = CustomSoftwareInfoFetcher::getInfo(editionKey).siteUrl;
    if (site.isEmpty())
        return QString();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // Every value percent-encoded on its own, so no value can change another's place.
    auto encoded = [](const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QStringList encodedIds;
    for (const QString &id : productIds)
        encodedIds << encoded(id);
    return site + loginPathFor(editionKey) + QStringLiteral("?software=Kexora&client=")
           + encoded(KXCoreConfiguration::getSoftwareUrl()) + QStringLiteral("&page=home&frontPluginIds=")
           + encodedIds.join(QLatin1Char(',')) + QStringLiteral("&event=addCart&token=") + encoded(token);
}

void KXPurchasedContent::checkFrontPlugins(KXUser *user, const QJsonObject &product)
{
    if (!user)
        return;
    const QString frontPlugin = product.value(QStringLiteral("frontPlugin")).toString();
    emit user->sigPrintLog(QStringLiteral("   --  ") + frontPlugin + QStringLiteral(">>") + frontPlugin
                           + QStringLiteral("frontPluginList:size ==> ")
                           + QString::number(frontPlugin.split(QLatin1Char(';')).size()));
    QStringList ids = frontPlugin.split(QLatin1Char(';'));
    for (QString &id : ids)
        id = QString::fromLatin1(QUrl::toPercentEncoding(id));
    const QString path = QStringLiteral("/user/productInfo/getBatch?productIds=") + ids.join(QLatin1Char(','));
    if (QPointer<KXHttpRequest> request = user->createHttpRequest())
        request->getHttpRequest(user->requestToken(), path);
}

void KXPurchasedContent::onFrontPluginBatch(KXUser *user, const QString &productId, const QJsonArray &data)
{
    Q_UNUSED(productId)
    if (!user)
        return;
    QStringList allIds;
    QStringList notOwned;
    QList<QJsonObject> missing;
    for (const QJsonValue &value : data) {
        const QJsonObject element = value.toObject();
        const QString id = element.value(QStringLiteral("id")).toString();
        allIds << id;
        if (element.value(QStringLiteral("owned")).toString() == QLatin1String("0"))
            notOwned << id;
        else if (!frontPluginInstalled(element.value(QStringLiteral("download")).toString()))
            missing << element;
    }

    if (!missing.isEmpty()) {
        UiPrompts::Request ask;
        ask.kind = UiPrompts::Kind::Information;
        ask.text = QStringLiteral("该场景有前置插件，是否下载已获得的插件 ？");
        ask.buttons = QMessageBox::Yes | QMessageBox::No;
        const auto answer = UiPrompts::message(ask, {{int(QMessageBox::Yes), QStringLiteral("下载已获得的插件")},
                                                     {int(QMessageBox::No), QStringLiteral("取消")}});
        if (answer == QMessageBox::Yes) {
            // One after another on this thread: the downloads share the account's table and
            // its notices, and each runs its own nested loop.
            QPointer<KXUser> guarded(user);
            for (const QJsonObject &element : std::as_const(missing)) {
                QTimer::singleShot(0, this, [this, guarded, element] {
                    if (guarded)
                        startDownload(guarded, QStringLiteral("getKexoraPlugin"),
                                      element.value(QStringLiteral("id")).toString(),
                                      element.value(QStringLiteral("name")).toString(),
                                      element.value(QStringLiteral("download")).toString(), false);
                });
            }
        }
    }

    if (notOwned.isEmpty())
        return;
    QPointer<KXUser> guarded(user);
    QTimer::singleShot(500, this, [guarded, allIds] {
        if (!guarded)
            return;
        UiPrompts::Request ask;
        ask.kind = UiPrompts::Kind::Information;
        ask.text = QStringLiteral("存在未获得的插件， 是否前往plavud中 下载 ？");
        ask.buttons = QMessageBox::Yes | QMessageBox::No;
        const auto answer = UiPrompts::message(ask, {{int(QMessageBox::Yes), QStringLiteral("前往Plavud")},
                                                     {int(QMessageBox::No), QStringLiteral("取消")}});
        if (answer != QMessageBox::Yes)
            return;
        const QString address = cartAddress(allIds, guarded->storedToken());
        if (!address.isEmpty())
            Utilities::openWebUrl(address);
    });
}
