#include "account/kxuser.h"

#include "common/downloader.h"
#include "account/kxcontentinstaller.h"
#include "account/kxhttprequest.h"
#include "account/kxsigninreceiver.h"
#include "common/kxsecretstore.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/providers/customsoftwareinfofetcher.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

#include <memory>

namespace {

const QString userInfoPath = QStringLiteral("/user/info");
const QString ownedProductsPath = QStringLiteral("/client/order/product");
const QString productPath = QStringLiteral("/user/productInfo/get/");
const QString batchPath = QStringLiteral("/user/productInfo/getBatch");
const QString getAllTag = QStringLiteral("getAll");

QString installationIdentifier()
{
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(Utilities::getRandomString(8, true, false), Utilities::getRandomString(4, true, false),
             Utilities::getRandomString(4, true, false), Utilities::getRandomString(4, true, false),
             Utilities::getRandomString(12, true, false));
}

QJsonObject parseObject(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString fileNameOf(const QString &address)
{
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withoutLastSuffix(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

bool isPluginTag(const QString &tag)
{
    return tag == QLatin1String("getKexoraPlugin") || tag == QLatin1String("getTakivPlugin");
}

} // namespace

KXUser::KXUser(QObject *parent)
    : QObject(parent)
    , m_receiver(new KXSignInReceiver(this))
{
    // The account button passes such a token on (and tells the plugins); without a button the
    // account takes it itself.
    connect(m_receiver, &KXSignInReceiver::tokenReceived, this, [this](const QString &token) {
        if (isSignalConnected(QMetaMethod::fromSignal(&KXUser::sigWebPageToken)))
            emit sigWebPageToken(token);
        else
            setToken(QPointer<QWebSocket>(), token);
    });
}

KXUser::~KXUser()
{
    for (const QPointer<KXHttpRequest> &request : std::as_const(m_requests)) {
        if (request)
            request->deleteLater();
    }
}

QString KXUser::requestToken() const
{
    return Utilities::decipherUserToken(m_token);
}

void KXUser::initUser()
{
    KXNativeSettings native;
    if (!native.contains(QStringLiteral("KXW")))
        native.setValue(QStringLiteral("KXW"), installationIdentifier());
    if (!native.contains(QStringLiteral("KXW_timestamp")))
        native.setValue(QStringLiteral("KXW_timestamp"), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (!native.contains(QStringLiteral("system_coefficient")))
        native.setValue(QStringLiteral("system_coefficient"), installationIdentifier());
    native.setValue(QStringLiteral("last_started_software_version"), Utilities::getSoftwareVersion());
    native.sync();

    Utilities::makeFoldersSafely(Utilities::getKexoraAccountPath());
    m_token = Utilities::getUserToken();
    m_accountInfo = parseObject(Utilities::getLocalUserInfo());

    if (!Downloader().checkIsNetworkOnline())
        return;
    sendRequestPair(m_token);
}

void KXUser::takeKeptSignIn()
{
    if (!m_token.isEmpty())
        return;
    m_token = Utilities::getUserToken();
    if (m_token.isEmpty())
        return;
    qInfo() << "Account: the kept sign-in can be read again";
    if (Downloader().checkIsNetworkOnline())
        sendRequestPair(m_token);
}

void KXUser::sendRequestPair(const QString &token)
{
    // Without an account service the account stays signed out and nothing is sent.
    if (!KXHttpRequest::isAccountServiceConfigured())
        return;
    const QString deciphered = Utilities::decipherUserToken(token);
    if (QPointer<KXHttpRequest> info = createHttpRequest()) {
        m_carriedTokens.insert(m_requests.key(info), token);
        info->getHttpRequest(deciphered, userInfoPath);
    }
    if (QPointer<KXHttpRequest> owned = createHttpRequest()) {
        m_carriedTokens.insert(m_requests.key(owned), token);
        owned->postHttpRequest(deciphered, ownedProductsPath, getAllTag, QString());
    }
}

QPointer<KXHttpRequest> KXUser::createHttpRequest()
{
    QString key;
    do {
        key = Utilities::getRandomString(32, true, true);
    } while (m_requests.contains(key));

    auto *request = new KXHttpRequest;
    m_requests.insert(key, request);
    connect(request, &KXHttpRequest::onHttpRequestReturn, this,
            [this, key](const QString &address, const QString &type, const QString &id, const QString &data) {
                onReply(key, address, type, id, data);
            });
    connect(request, &KXHttpRequest::onHttpRequestReturnError, this,
            [this, key](const QString &, QNetworkReply::NetworkError, const QString &) { dropRequest(key); });
    return request;
}

void KXUser::dropRequest(const QString &key)
{
    m_carriedTokens.remove(key);
    const QPointer<KXHttpRequest> request = m_requests.take(key);
    if (request)
        request->deleteLater();
}

void KXUser::loginWidthToken(const QString &token)
{
    if (token.isEmpty())
        return;
    m_token = token;
    m_accountInfo = parseObject(Utilities::getLocalUserInfo());
    if (!Downloader().checkIsNetworkOnline())
        return;
    sendRequestPair(token);
}

void KXUser::setToken(QPointer<QWebSocket> connection, const QString &token)
{
    m_webSocket = connection;
    m_token = token;
    if (token.isEmpty())
        return;
    if (!Downloader().checkIsNetworkOnline())
        return;
    sendRequestPair(token);
}

void KXUser::saveToken()
{
    // A write that fails waits with the other changes and is told at once; this is a store
    // that could not take the token at all.
    if (!Utilities::saveUserToken(m_token))
        qWarning() << "Account: the sign-in could not be kept; it lasts until the program ends";
}

void KXUser::updateLoginState(bool isLogin, const QJsonObject &accountInfo)
{
    m_isLogin = isLogin;
    m_accountInfo = accountInfo;
    if (!isLogin)
        m_token.clear();
    saveToken();
    Utilities::makeFoldersSafely(Utilities::getKexoraAccountPath());
    Utilities::saveLocalUserInfo(QString::fromUtf8(QJsonDocument(accountInfo).toJson(QJsonDocument::Compact)));
}

void KXUser::logout()
{
    emit sigUpdateLoginState(false, QJsonObject());
}

void KXUser::createUser()
{
    const QString url = CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("register"),
                                                                  KXCoreConfiguration::getSoftwareUUID());
    if (url.isEmpty()) {
        qInfo() << "Account: the content site is not configured";
        emit sigAccountSiteMissing();
        return;
    }
    Utilities::openWebUrl(url);
}

void KXUser::login()
{
    const QString page = CustomSoftwareInfoFetcher::buildPlavudUrl(QStringLiteral("login"),
                                                                   KXCoreConfiguration::getSoftwareUUID());
    if (page.isEmpty()) {
        qInfo() << "Account: the content site is not configured";
        emit sigAccountSiteMissing();
        return;
    }
    QUrl url(page);
    QUrlQuery query(url);
    // The page sends the browser back to our loopback receiver with the token and this state.
    if (m_receiver->start()) {
        query.removeAllQueryItems(QStringLiteral("redirect_uri"));
        query.addQueryItem(QStringLiteral("redirect_uri"),
                           QString::fromLatin1(QUrl::toPercentEncoding(m_receiver->redirectUrl().toString())));
        query.addQueryItem(QStringLiteral("state"), m_receiver->state());
        url.setQuery(query);
    }
    Utilities::openWebUrl(url.toString(QUrl::FullyEncoded));
}

QString KXUser::accountPageUrl() const
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString site = CustomSoftwareInfoFetcher::getInfo(editionId).siteUrl;
    if (site.isEmpty())
        return QString();
    QString lang = Utilities::getLanguageString(editionId);
    if (lang == QLatin1String("zh_CN"))
        lang = QStringLiteral("zh");
    const QString token = m_isLogin ? m_token : QString();
    return site + QStringLiteral("login?software=Kexora&client=")
           + QString::fromLatin1(QUrl::toPercentEncoding(KXCoreConfiguration::getSoftwareUrl()))
           + QStringLiteral("&lang=") + QString::fromLatin1(QUrl::toPercentEncoding(lang))
           + QStringLiteral("&page=userInfo&token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
}

void KXUser::viewUserInfo()
{
    const QString url = accountPageUrl();
    if (!url.isEmpty())
        Utilities::openWebUrl(url);
}

void KXUser::signOutLocally()
{
    m_webSocket.clear();
    m_token.clear();
    m_isLogin = false;
    m_accountInfo = QJsonObject();
}

void KXUser::signOutAfterFailure(const QString &carried, bool refused)
{
    // A failure of a token that a newer sign-in has replaced meanwhile says nothing of that one.
    if (carried != m_token)
        return;
    signOutLocally();
    if (!refused || carried.isEmpty())
        return;
    qInfo() << "Account: the account service refused the sign-in; it is forgotten";
    // Out of the store too, so that neither the site addresses nor the next start use it again.
    if (Utilities::getUserToken() == carried && !Utilities::saveUserToken(QString()))
        qWarning() << "Account: the refused sign-in could not be removed from the secrets store";
}

QWidget *KXUser::tellLostSignIn(QWidget *parent, const LostSecretNote &also)
{
    const KXSecretStore::Loss loss = KXSecretStore::untoldLoss();
    if (loss.isEmpty())
        return nullptr;
    // Whoever never signed in is not told they are signed out: when the names of what was lost
    // are not known, the account record says whether a sign-in was kept.
    const bool signIn = loss.names.contains(Utilities::userTokenSecretName())
                        || (loss.namesUnknown && !parseObject(Utilities::getLocalUserInfo()).isEmpty());
    const bool other = !also.secret.isEmpty()
                       && (loss.names.contains(also.secret) || (loss.namesUnknown && also.toldWhenUnknown));
    LanguageUtilities *language = LanguageUtilities::instance();
    QStringList text{language->getTranslation(QStringLiteral("SecretsLost"),
                                              QStringLiteral("程序保存的密码和密钥无法读取，已经丢失。"))};
    if (signIn)
        text << language->getTranslation(QStringLiteral("SignInLostDamagedSecrets"),
                                         QStringLiteral("您的登录信息也在其中，因此您已退出登录。请重新登录。"));
    if (other)
        text << also.text;
    if (!loss.kept.isEmpty()) {
        QStringList places;
        for (const QString &kept : loss.kept)
            places << QDir::toNativeSeparators(kept);
        text << language
                    ->getTranslation(QStringLiteral("DamagedSecretsKeptAs"),
                                     QStringLiteral("无法读取的内容保存为“%1”。"))
                    .arg(places.join(QStringLiteral("”, “")));
    }
    // Told once the user can see the box, or has answered it: a start that ends before leaves
    // the telling to the next one.
    const auto told = std::make_shared<bool>(false);
    const auto markTold = [told, loss, signIn, other, secret = also.secret] {
        if (*told)
            return;
        *told = true;
        KXSecretStore::lossTold(loss);
        qWarning().noquote() << QStringLiteral("Told the user that secrets the store could not read are lost (the "
                                               "sign-in among them: %1%2)")
                                    .arg(signIn ? QStringLiteral("yes") : QStringLiteral("no"),
                                         secret.isEmpty()
                                             ? QString()
                                             : QStringLiteral("; %1 among them: %2")
                                                   .arg(secret, other ? QStringLiteral("yes") : QStringLiteral("no")));
    };
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Warning;
    request.parent = parent;
    request.title = language->getTranslation(QStringLiteral("Account"), QStringLiteral("账户"));
    request.text = text.join(QLatin1Char(' '));
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    QHash<int, QString> buttonTexts;
    std::function<void()> open;
    if (other && also.open) {
        request.buttons |= QMessageBox::Open;
        buttonTexts.insert(QMessageBox::Open, also.buttonText);
        open = also.open;
    }
    QMessageBox *box = UiPrompts::messageLater(request, buttonTexts,
                                               [open, markTold](QMessageBox::StandardButton button) {
                                                   markTold();
                                                   if (open && button == QMessageBox::Open)
                                                       open();
                                               });
    UiPrompts::whenSeen(box, markTold);
    return box;
}

// ---- Product requests ----------------------------------------------------------------------------

void KXUser::requestProduct(const QString &tag, const QString &logLine, const QString &token, const QString &productId)
{
    if (token.isEmpty())
        return;
    // The id comes from outside: it may name one product and nothing else of the path.
    const QString path = productPath + QString::fromLatin1(QUrl::toPercentEncoding(productId));
    if (token != m_token || !m_isLogin)
        loginWidthToken(token);
    if (!logLine.isEmpty())
        emit sigPrintLog(logLine);
    if (QPointer<KXHttpRequest> request = createHttpRequest())
        request->getHttpRequest(path, tag, productId);
}

void KXUser::onGetPlugin(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraPlugin"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("getKexoraPlugin== 开始下载插件"),
                                                                      QStringLiteral(
                                                                          "getKexoraPlugin== downloading the plugin")),
                   token, productId);
}

void KXUser::onGetTakivPlugin(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getTakivPlugin"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("getTakivPlugin== 开始下载插件"),
                                                                      QStringLiteral(
                                                                          "getTakivPlugin== downloading the plugin")),
                   token, productId);
}

void KXUser::onGetIconPack(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraIcon"), QString(), token, productId);
}

void KXUser::onGetTakivIconPack(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getTakivIcon"), QString(), token, productId);
}

void KXUser::onGetScene(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraScene"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("开始下载场景:"),
                                                                      QStringLiteral("Downloading the scene: "))
                       + productId,
                   token, productId);
}

void KXUser::onGetTakivScene(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getTakivScene"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("开始下载场景:"),
                                                                      QStringLiteral("Downloading the scene: "))
                       + productId,
                   token, productId);
}

void KXUser::onGetNumberKeycap(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraNumberKeycap"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("开始下载数字键帽:"),
                                                                      QStringLiteral("Downloading the keycap pack: "))
                       + productId,
                   token, productId);
}

void KXUser::onGetYiflan8Keycap(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getTakivKeycapSkin"),
                   LanguageUtilities::instance()->inInterfaceLanguage(
                       QStringLiteral("开始下载 Yiflan8 键帽:"), QStringLiteral("Downloading the Yiflan8 keycaps: "))
                       + productId,
                   token, productId);
}

void KXUser::onGetAnimatedBackground(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraAnimatedBackground"),
                   LanguageUtilities::instance()->inInterfaceLanguage(
                       QStringLiteral("开始下载Zatrek77pro动态背景:"),
                       QStringLiteral("Downloading the Zatrek77pro animated background: "))
                       + productId,
                   token, productId);
}

void KXUser::onGetKXbundle(const QString &token, const QString &productId)
{
    requestProduct(QStringLiteral("getKexoraBundle"),
                   LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("开始下载 整合包:"),
                                                                      QStringLiteral("Downloading the bundle: "))
                       + productId,
                   token, productId);
}

// ---- Replies -------------------------------------------------------------------------------------

void KXUser::onReply(const QString &key, const QString &interfaceAddress, const QString &requestType,
                     const QString &protuctID, const QString &requestData)
{
    // A request that failed in transport was dropped by its error handler: nothing changes.
    if (!m_requests.contains(key))
        return;
    const QJsonObject reply = parseObject(requestData);
    const int code = reply.value(QStringLiteral("code")).toInt(0);
    // Replies carry account data: the log gets the path, the tag and the code only.
    emit sigPrintLog(interfaceAddress + QStringLiteral("  ") + requestType + QStringLiteral("  ")
                     + QString::number(code) + QStringLiteral("  onHttpRequestReturn ==>"));

    const bool accountRequest = interfaceAddress == userInfoPath || requestType == getAllTag;
    if (code != 200) {
        // Only the requests that carry the token say anything about the sign-in. Code 401 is the
        // service's word that it no longer takes the token; any other failure (its own trouble,
        // a page that is no answer of it) signs out for this run only.
        if (accountRequest)
            signOutAfterFailure(m_carriedTokens.value(key), code == 401);
    } else if (interfaceAddress == userInfoPath) {
        emit sigUpdateLoginState(true, reply.value(QStringLiteral("data")).toObject());
    } else if (requestType == getAllTag) {
        const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
        // One download per product: both plugin families install into the same folder.
        tryToUpdate(data.value(QStringLiteral("Kexora Plugins")).toArray(), Utilities::getKexoraPluginsPath(),
                    QStringLiteral("getKexoraPlugin"));
        tryToUpdate(data.value(QStringLiteral("Kexora Icons")).toArray(), Utilities::getKexoraIconsPath(),
                    QStringLiteral("getKexoraIcon"));
    } else if (interfaceAddress.contains(productPath)) {
        handleSingleProduct(requestType, protuctID, reply.value(QStringLiteral("data")).toObject());
    } else if (interfaceAddress.contains(batchPath)) {
        if (m_installer)
            m_installer->onFrontPluginBatch(this, protuctID, reply.value(QStringLiteral("data")).toArray());
    }
    // Told after the answer was acted on, whatever it said: a download it asked for has begun.
    if (interfaceAddress.contains(productPath))
        emit sigProductAnswered(protuctID);
    dropRequest(key);
}

QString KXUser::installedFolderFor(const QString &tag, const QString &fileName)
{
    if (isPluginTag(tag))
        return Utilities::getKexoraPluginsPath() + QLatin1Char('/') + fileName;
    if (tag == QLatin1String("getKexoraIcon") || tag == QLatin1String("getTakivIcon"))
        return Utilities::getKexoraIconsPath() + QLatin1Char('/')
               + Utilities::modifySuffix(fileName, QStringLiteral("kxIconPack"));
    if (tag == QLatin1String("getKexoraNumberKeycap") || tag == QLatin1String("getTakivKeycapSkin"))
        return Utilities::getKexoraNumberkeypadPath() + QLatin1Char('/') + fileName;
    return QString();
}

QString KXUser::installedFolder(const QString &tag, const QString &downloadAddress) const
{
    if (m_installer) {
        const QString folder = m_installer->installedFolder(tag, downloadAddress);
        if (!folder.isNull())
            return folder;
    }
    return installedFolderFor(tag, fileNameOf(downloadAddress));
}

void KXUser::notifyInstalled(QString title, const QString &message, const QString &name)
{
    title.replace(QStringLiteral("%1"), name);
    emit sigCreateTmpNotification(title, message, QPixmap(QStringLiteral(":/images/information.png")), 1500);
}

void KXUser::handleSingleProduct(const QString &tag, const QString &requestedId, const QJsonObject &data)
{
    if (data.value(QStringLiteral("id")).toString() != requestedId)
        return;
    const QString version = data.value(QStringLiteral("version")).toString();
    const QString address = data.value(QStringLiteral("download")).toString();
    const QString name = data.value(QStringLiteral("name")).toString();
    const QString fileName = fileNameOf(address);
    emit sigPrintLog(QUrl(address).toString(QUrl::RemoveQuery));

    const bool alwaysDownload = tag == QLatin1String("getKexoraScene") || tag == QLatin1String("getTakivScene")
                                || tag == QLatin1String("getKexoraAnimatedBackground")
                                || tag == QLatin1String("getKexoraBundle");
    if (alwaysDownload) {
        startDownload(tag, requestedId, name, address, false);
        if ((tag == QLatin1String("getKexoraScene") || tag == QLatin1String("getTakivScene")) && m_installer)
            m_installer->checkFrontPlugins(this, data);
        return;
    }
    const QString folder = installedFolder(tag, address);
    if (folder.isEmpty()) {
        // A pack whose file is of no kind it could be installed as: the user hears of it.
        if (!installedFolderFor(tag, fileName).isNull()) {
            qWarning().noquote() << "Purchased content" << requestedId << "not installed:" << fileName
                                 << "is no item of its kind";
            LanguageUtilities *language = LanguageUtilities::instance();
            const QString title = language
                                      ->getTranslation(QStringLiteral("InstallFailed"),
                                                       QStringLiteral("“%1”安装失败。"))
                                      .replace(QStringLiteral("%1"), name);
            emit sigCreateNotification(title,
                                       language->getTranslation(QStringLiteral("PurchasedContentOfAnotherKind"),
                                                                QStringLiteral("下载的文件与所购内容的类型不符。")),
                                       QPixmap(QStringLiteral(":/images/error.png")), 3000);
        }
        return;
    }
    const QString installed = Utilities::getManifestJsonData(folder).value(QStringLiteral("Version")).toString();
    if (installed.isEmpty() || Utilities::haveNewVersion(installed, version)) {
        startDownload(tag, requestedId, name, address, false);
        return;
    }

    LanguageUtilities *language = LanguageUtilities::instance();
    if (isPluginTag(tag)) {
        notifyInstalled(language->getTranslation(QStringLiteral("PluginHasBeenInstalled"),
                                                 QStringLiteral("“%1”插件已经安装。")),
                        language->getTranslation(QStringLiteral("YouCanFindThisPluginInTheActionList"),
                                                 QStringLiteral("您可以在操作列表中找到此插件。")),
                        name);
        QString pluginName = fileName;
        pluginName.replace(QRegularExpression(QStringLiteral("KXPlugin"), QRegularExpression::CaseInsensitiveOption),
                           QStringLiteral("kxPlugin"));
        if (m_installer)
            m_installer->deletePluginCacheData(pluginName);
        emit sigUpdatePlugin(pluginName, Utilities::getKexoraPluginsPath());
    } else if (tag == QLatin1String("getKexoraIcon") || tag == QLatin1String("getTakivIcon")) {
        notifyInstalled(language->getTranslation(QStringLiteral("IconPackHasBeenInstalled"),
                                                 QStringLiteral("“%1”图标包已经安装。")),
                        language->getTranslation(QStringLiteral("YouCanFindThisIconPackInTheIconLibrary"),
                                                 QStringLiteral("您可以在图标库中找到此图标包。")),
                        name);
    } else if (tag == QLatin1String("getKexoraNumberKeycap")) {
        notifyInstalled(language->getTranslation(QStringLiteral("CapPackHasBeenInstalled"),
                                                 QStringLiteral("“%1”数字键帽包已经安装。")),
                        language->getTranslation(QStringLiteral("YouCanFindThisCapPackInTheCapLibrary"),
                                                 QStringLiteral("您可以在数字键帽库中找到此数字键帽包。")),
                        name);
    } else if (tag == QLatin1String("getTakivKeycapSkin")) {
        notifyInstalled(language->getTranslation(QStringLiteral("CapPackHasBeenInstalled"),
                                                 QStringLiteral("“%1” Yiflan8 键帽包已经安装。")),
                        language->getTranslation(QStringLiteral("YouCanFindThisCapPackInTheCapLibrary"),
                                                 QStringLiteral("您可以在 Yiflan8 键帽库中找到此 Yiflan8 键帽包。")),
                        name);
    }
}

void KXUser::tryToUpdate(const QJsonArray &products, const QString &installFolder, const QString &tag)
{
    for (const QJsonValue &value : products) {
        const QJsonObject product = value.toObject();
        const QString id = product.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            continue;
        const QString address = product.value(QStringLiteral("download")).toString();
        const QString version = product.value(QStringLiteral("version")).toString();
        const QString folder = installFolder + QLatin1Char('/') + withoutLastSuffix(fileNameOf(address));
        if (!QFileInfo(folder).isDir())
            continue;
        const QString installed = Utilities::getManifestJsonData(folder).value(QStringLiteral("Version")).toString();
        if (!installed.isEmpty() && !Utilities::haveNewVersion(installed, version))
            continue;
        startDownload(tag, id, product.value(QStringLiteral("name")).toString(), address, true);
    }
}

// ---- Downloads (handed to the installer) ---------------------------------------------------------

void KXUser::startDownload(const QString &tag, const QString &productId, QString name, const QString &downloadAddress,
                           bool isUpdate)
{
    if (!m_installer) {
        qInfo() << "Account: no installer for purchased content;" << tag << productId << "not fetched";
        return;
    }
    m_installer->startDownload(this, tag, productId, name, downloadAddress, isUpdate);
}

void KXUser::onCancelDownload(const QString &productID, const QString &downloadFile)
{
    if (m_installer)
        m_installer->cancelDownload(this, productID, downloadFile);
}

void KXUser::cancelAllDownloads()
{
    if (m_installer)
        m_installer->cancelAllDownloads(this);
}
