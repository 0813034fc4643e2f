/*
 * Answers the page's JSON messages: onMessageReceived reads the module, event and payload, asks
 * the user where something would be installed, downloaded or removed, and then acts or sends a
 * cancel event. Installs go through installFlow and audio through requestAudioDownload; both check
 * the file name and queue a record with appendDownload, which starts the transfer from the event
 * loop. Removals either emit a signal for others to act on or delete the file here. The rest
 * builds what the page shows: its texts, the installed items and the service's catalogue. Replies
 * echo the module the page sent, with few exceptions.
 */
#include "store/kxstore.h"

#include "common/downloader.h"
#include "common/kxservicepolicy.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/networkclient.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "plugin/kxpluginmanager.h"
#include "store/kxstorecachehandler.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QWebSocket>

// What the store page asks over its socket, and the answers. Every install, download and
// removal is confirmed by the user first.

namespace {

const QString Version = QStringLiteral("3.10.200.0420");

// A log line of the store in the interface language, with the item's title for %1.
QString logLine(const QString &chinese, const QString &english)
{
    // The %1 is still open in the returned text; ask and askToInstall fill in the title.
    return LanguageUtilities::instance()->inInterfaceLanguage(chinese, english);
}

QString native(const QString &folder, const QString &name)
{
    // Joins without looking at the name. Callers check it with isSafeItemName first, since a name
    // such as "../x" would lead out of the folder.
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// The word for a kind of the store's items ("plugins", "icons", ...): the page's lists and the
// questions before an install name the kinds alike.
QString kindWord(const QString &kind)
{
    struct Kind
    {
        const char *kind;
        const char *key;
        const char *chinese;
    };
    // The table holds only keys and default texts, and the translation is looked up at each call,
    // so it can be static and still follow the interface language. A kind that is not listed is
    // returned as it came.
    static const Kind kinds[] = {{"plugins", "StoreKindPlugin", "插件"},
                                 {"icons", "StoreKindIconPack", "图标包"},
                                 {"scenes", "StoreKindScene", "场景"},
                                 {"sounds", "StoreKindSound", "音效"},
                                 {"music", "StoreKindMusic", "音乐"}};
    for (const Kind &entry : kinds) {
        if (kind == QLatin1String(entry.kind))
            return LanguageUtilities::instance()->getTranslation(QLatin1String(entry.key),
                                                                 QString::fromUtf8(entry.chinese));
    }
    return kind;
}

void removeFileIfPresent(const QString &path)
{
    // A folder of the same name is left alone, as is a path that does not exist.
    if (QFileInfo(path).isFile())
        Utilities::deleteFile(path);
}

} // namespace

void KXStore::sendReply(const QString &module, const QString &event, QJsonObject payload, const QString &title)
{
    // `payload` is a copy, so the caller's object stays as it was. The title is inserted last and
    // replaces a "title" the payload may already hold.
    payload.insert(QStringLiteral("title"), title);
    sendMessage(QJsonObject{{QStringLiteral("kexoraStoreModule"), module},
                            {QStringLiteral("kexoraStoreEvent"), event},
                            {QStringLiteral("payload"), payload}});
}

bool KXStore::ask(const QString &logText, const QString &key, const QString &defaultText, const QString &title)
{
    return askQuestion(logText.arg(title), LanguageUtilities::instance()->getTranslation(key, defaultText).arg(title));
}

bool KXStore::askToInstall(const QString &logText, const QString &kind, const QString &title)
{
    // Every kind the store installs is asked about in the same words, with its kind and name.
    const QString question = LanguageUtilities::instance()->getTranslation(QStringLiteral("StoreInstallQuestion"),
                                                                           QStringLiteral("确定要安装%1“%2”吗？"));
    // Both placeholders are filled by one arg call, so a "%2" inside the kind's word is not taken
    // for the title's place.
    return askQuestion(logText.arg(title), question.arg(kindWord(kind), title));
}

bool KXStore::askQuestion(const QString &logLine, const QString &question)
{
    // The request is logged before the box opens, so the log shows it whatever the user answers.
    // Only Ok counts as consent; any other result is a no.
    qInfo().noquote() << logLine;
    const QMessageBox::StandardButton answer = UiPrompts::question(
        nullptr, LanguageUtilities::instance()->getTranslation(QStringLiteral("Store"), QStringLiteral("商店")),
        question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    return answer == QMessageBox::Ok;
}

QJsonObject KXStore::registrationPayload() const
{
    const QString device = Utilities::getCurrentDevice();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // Must come before the cache file is read and before installedContent runs below, because both
    // hand the store's records to the page.
    KXStoreCacheHandler::forgetRemovedScenes();
    QString cacheData;
    QFile cache(KXStoreCacheHandler::storeCacheFilePath());
    if (cache.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(cache.readAll());
        // The cache is parsed and written out again in compact form, not passed on as raw text. A
        // file that cannot be opened or is not valid JSON leaves an empty string, and the page is
        // still answered.
        if (!document.isNull())
            cacheData = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    }
    return QJsonObject{
        {QStringLiteral("device"), device},
        {QStringLiteral("softwareUUID"), edition},
        {QStringLiteral("version"), Version},
        {QStringLiteral("language"),
         device == QLatin1String("Kujim_Mefux324") ? QStringLiteral("en") : Utilities::getTranslatedFileName(edition)},
        {QStringLiteral("discoverCustomParameter"), KXCoreConfiguration::getStoreDiscoverCustomParameter()},
        {QStringLiteral("defaultDisplay"), m_section},
        {QStringLiteral("platform"), QSysInfo::productType()},
        {QStringLiteral("platformVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("kexoraStoreCachePath"), KXStoreCacheHandler::storeCacheFilePath()},
        {QStringLiteral("kexoraStoreCacheData"), cacheData},
        // Where the page finds the store's offer; empty while the service is not configured.
        {QStringLiteral("storeServiceUrl"), KXServiceAddress::baseUrl(storeServiceKey())},
        {QStringLiteral("installedContent"), installedContent()},
        {QStringLiteral("texts"), pageTexts()},
        // The window's own fonts, for the page to read like the rest of the program.
        {QStringLiteral("fontFamilies"), QJsonArray::fromStringList(QApplication::font().families())},
    };
}

void KXStore::requestCatalogue(const QString &module)
{
    // The page is a local file: the program asks the one configured service for it, so the page
    // itself never reaches out.
    const QString base = KXServiceAddress::baseUrl(storeServiceKey());
    const QUrl address(KXServiceAddress::resolve(storeServiceKey(), QStringLiteral("/store/items.json")));
    // Without an address, or with one the service policy does not allow, no request is made; the
    // page gets the same event as for a service that did not answer.
    if (base.isEmpty() || !address.isValid() || !KXServicePolicy::isAllowed(address)) {
        sendReply(module, QStringLiteral("catalogueFailed"), {}, QString());
        return;
    }
    // The answer comes later, in the finished handler, which is dropped if the store goes first.
    // The handler keeps the `base` of this request, so a setting changed in between does not mix
    // two services.
    QNetworkReply *reply = KXNetworkClient::get(KXNetworkClient::request(address), this);
    connect(reply, &QNetworkReply::finished, this, [this, reply, module, base] {
        reply->deleteLater();
        // The body is parsed only when the transfer succeeded. A failed transfer, text that is not
        // JSON, and a JSON object in place of a list all end in the same test, since none of them
        // is an array.
        const QJsonDocument document = reply->error() == QNetworkReply::NoError
                                           ? QJsonDocument::fromJson(reply->readAll())
                                           : QJsonDocument();
        if (!document.isArray()) {
            qWarning().noquote() << "The store service did not answer with a list:"
                                 << (reply->error() == QNetworkReply::NoError ? QStringLiteral("not a JSON list")
                                                                              : reply->errorString());
            sendReply(module, QStringLiteral("catalogueFailed"), {}, QString());
            return;
        }
        // An item's address may be given from the service's root.
        QJsonArray items;
        for (const QJsonValue &value : document.array()) {
            QJsonObject item = value.toObject();
            // A relative address is resolved against the base with a "/" added, which keeps the
            // last part of the base's path: with the base path /shop, "items/a.zip" becomes
            // /shop/items/a.zip, while without the slash it would become /items/a.zip. An address
            // that has a scheme is left as it is.
            const QUrl url(item.value(QLatin1String("url")).toString());
            if (url.isRelative())
                item.insert(QStringLiteral("url"), QUrl(base + QLatin1Char('/')).resolved(url).toString());
            item.insert(QStringLiteral("installed"), isOfferedItemInstalled(item));
            items.append(item);
        }
        sendReply(module, QStringLiteral("catalogue"), QJsonObject{{QStringLiteral("items"), items}}, QString());
    });
}

// Tells by the item's kind where to look: the plugin and icon folders by base name, scenes by
// title, audio by file name. An unknown kind or an unusable name counts as not installed.
bool KXStore::isOfferedItemInstalled(const QJsonObject &item)
{
    const QString kind = item.value(QLatin1String("kind")).toString();
    // Taking the path of the parsed address leaves out a query: "/items/Clock.kxPlugin.zip?v=2"
    // gives the file name "Clock.kxPlugin.zip" and the base name "Clock.kxPlugin".
    const QFileInfo file(QUrl(item.value(QLatin1String("url")).toString()).path());
    if (!isSafeItemName(file.fileName()) || !isSafeItemName(file.completeBaseName()))
        return false;
    if (kind == QLatin1String("plugins"))
        return KXStoreCacheHandler::isPluginExist(file.completeBaseName());
    if (kind == QLatin1String("icons"))
        return KXStoreCacheHandler::isIconExist(file.completeBaseName());
    // A scene gets a name of its own when it is imported, so the file name in the address no
    // longer finds it; the title it has in the store does.
    if (kind == QLatin1String("scenes"))
        return KXStoreCacheHandler::isSceneInstalled(item.value(QLatin1String("title")).toString());
    if (kind == QLatin1String("sounds") || kind == QLatin1String("music"))
        return QFileInfo(native(Utilities::getKexoraAudioPath(), file.fileName())).isFile();
    return false;
}

QJsonArray KXStore::installedContent()
{
    // One row per item. What the store installed comes first, under the name the store gave it
    // and with its uninstall; a plugin or icon pack found on disk in a folder a store record
    // names is that row, whatever its manifest calls it.
    QJsonArray list;
    // Maps kind and folder name to a row of `list`. Rows are only appended or replaced, never
    // inserted or removed, so the stored positions stay valid until the end. The line break in the
    // key keeps kind and folder from running into each other.
    QHash<QString, qsizetype> storeRows;
    const auto key = [](const QString &kind, const QString &folder) { return kind + QLatin1Char('\n') + folder; };
    for (const QString &kind : KXStoreCacheHandler::kinds()) {
        for (const QJsonValue &value : KXStoreCacheHandler::getDownloadedStoreCacheData(kind, QString())) {
            const QJsonObject record = value.toObject();
            const QString fileName = record.value(QLatin1String("fileName")).toString();
            const QString title = record.value(QLatin1String("title")).toString();
            const QString serverFile = record.value(QLatin1String("serverFile")).toString();
            // The size before the append is the position the new row will get, so this line must
            // stay ahead of the append.
            storeRows.insert(key(kind, fileName), list.size());
            list.append(QJsonObject{{QStringLiteral("title"), title.isEmpty() ? fileName : title},
                                    {QStringLiteral("kind"), kind},
                                    {QStringLiteral("builtIn"), false},
                                    {QStringLiteral("fromStore"), true},
                                    {QStringLiteral("url"), serverFile.isEmpty() ? fileName : serverFile}});
        }
    }
    // Built in is what ships with the program, in its own folders; the rest was added.
    const auto add = [&](const QString &kind, const QString &folder, const QString &title, bool builtIn) {
        // Three cases: with no store record the item gets a row of its own; with a record and
        // shipped with the program, its row is only marked built in; with a record and added by
        // the user, the row is already complete.
        const auto row = storeRows.constFind(key(kind, folder));
        if (row == storeRows.constEnd()) {
            list.append(QJsonObject{{QStringLiteral("title"), title},
                                    {QStringLiteral("kind"), kind},
                                    {QStringLiteral("builtIn"), builtIn}});
        } else if (builtIn) {
            // The array hands out a copy of the row, so the changed object has to be put back with
            // replace.
            QJsonObject stored = list.at(*row).toObject();
            stored.insert(QStringLiteral("builtIn"), true);
            list.replace(*row, stored);
        }
    };

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    KXPluginManager *plugins = KXPluginManager::instance();
    const QString programPlugins = plugins->getPrivatePluginsPath();
    const QString userPlugins = plugins->getThirdPartyPluginsPath();
    // A plugin's name in the interface language, from its own language file when it has one.
    const auto addPlugin = [&](const QString &root, const QString &name, const QJsonObject &manifest) {
        const QString folder = QDir(root).filePath(name);
        // The title is the first of three that is not empty: the translated name, the manifest's
        // "Name", then the folder name without its last suffix, as "Clock" for "Clock.kxPlugin".
        QString title = Utilities::getPluginOrLocalizationTranslatedText(Utilities::getTranslatedFilePath(edition,
                                                                                                          folder),
                                                                         QStringLiteral("Name"));
        if (title.isEmpty())
            title = manifest.value(QLatin1String("Name")).toString();
        if (title.isEmpty())
            title = QFileInfo(folder).completeBaseName();
        // The folder the plugin lies in decides whether it is built in, not what its manifest
        // claims.
        add(QStringLiteral("plugins"), name, title, root == programPlugins);
    };
    // The built-in list also holds plugins of the user's folder that call themselves built in.
    const QHash<QString, QJsonObject> builtIns = plugins->getPrivatePluginsData();
    // A QHash has no fixed order; without the sort the rows could change places from one call to
    // the next.
    QStringList names = builtIns.keys();
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : std::as_const(names))
        addPlugin(QFileInfo(QDir(programPlugins).filePath(name)).isDir() ? programPlugins : userPlugins, name,
                  builtIns.value(name));
    for (const auto &entry : plugins->getThirdPartyPluginsData())
        addPlugin(userPlugins, entry.first, entry.second);

    // Icon packs: the ones that ship with the program and the user's.
    const auto addPacks = [&](const QString &folder, bool builtIn) {
        // Entries come sorted by name, and a folder that does not exist gives an empty list, so
        // neither place has to be there.
        const QFileInfoList packs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &pack : packs) {
            if (!pack.fileName().endsWith(QLatin1String(".kxIconPack")))
                continue;
            const QJsonObject manifest = Utilities::getManifestJsonData(pack.absoluteFilePath());
            const QString title = manifest.value(QLatin1String("Name")).toString();
            add(QStringLiteral("icons"), pack.fileName(), title.isEmpty() ? pack.completeBaseName() : title, builtIn);
        }
    };
    addPacks(KXBundle::resourcesPath() + QStringLiteral("/icons"), true);
    addPacks(Utilities::getKexoraIconsPath(), false);
    return list;
}

// Built anew at each call, hence in the interface language of the moment. The names on the left
// are what the page reads and must stay in step with it; the kinds use kindWord, so the page and
// the install question say the same.
QJsonObject KXStore::pageTexts()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const auto text = [language](const char *key, const char *chinese) {
        return language->getTranslation(QLatin1String(key), QString::fromUtf8(chinese));
    };
    return QJsonObject{
        {QStringLiteral("heading"), text("Store", "商店")},
        {QStringLiteral("connected"), text("StoreConnected", "已连接")},
        {QStringLiteral("disconnected"), text("StoreDisconnected", "已断开")},
        {QStringLiteral("available"), text("StoreAvailable", "可用")},
        {QStringLiteral("installed"), text("StoreInstalled", "已安装")},
        {QStringLiteral("install"), text("StoreInstall", "安装")},
        {QStringLiteral("uninstall"), text("StoreUninstall", "卸载")},
        {QStringLiteral("builtIn"), text("StoreBuiltIn", "内置")},
        {QStringLiteral("plugins"), kindWord(QStringLiteral("plugins"))},
        {QStringLiteral("icons"), kindWord(QStringLiteral("icons"))},
        {QStringLiteral("scenes"), kindWord(QStringLiteral("scenes"))},
        {QStringLiteral("sounds"), kindWord(QStringLiteral("sounds"))},
        {QStringLiteral("music"), kindWord(QStringLiteral("music"))},
        {QStringLiteral("dismiss"), text("ok", "确定")},
        {QStringLiteral("done"), text("StoreDone", "完成")},
        {QStringLiteral("failed"), text("StoreFailed", "失败")},
        {QStringLiteral("notConfigured"),
         KXServiceAddress::notSetUpText(
             text("StoreNotConfigured", "未为商店服务设置地址，商店暂时没有可提供的内容。"))},
        {QStringLiteral("noAnswer"), text("StoreNoAnswer", "商店服务没有响应，请稍后再试。")},
        {QStringLiteral("nothingOffered"), text("StoreNothingOffered", "商店暂时没有提供任何内容。")},
        {QStringLiteral("nothingInstalled"), text("StoreNothingInstalled", "尚未安装任何内容。")},
    };
}

void KXStore::onMessageReceived(const QString &message)
{
    // Only the page that connected last speaks for the store.
    if (sender() && sender() != m_client)
        return;
    // Malformed text gives an empty object, whose event matches no branch, so it is ignored
    // without a reply. Missing fields read as empty strings in the same way, which is why names
    // are checked before use.
    const QJsonObject root = QJsonDocument::fromJson(message.toUtf8()).object();
    const QString module = root.value(QStringLiteral("kexoraStoreModule")).toString();
    const QString event = root.value(QStringLiteral("kexoraStoreEvent")).toString();
    const QJsonObject payload = root.value(QStringLiteral("payload")).toObject();
    const QString url = payload.value(QStringLiteral("url")).toString().trimmed();
    const QString title = payload.value(QStringLiteral("title")).toString();
    // The name an installed item goes by: an address ending in "Clock.kxPlugin.zip" gives
    // "Clock.kxPlugin". It comes from the page, so the branches test it with isSafeItemName before
    // they use it on disk or in a record.
    const QString baseName = QFileInfo(url).completeBaseName();

    // The first answer to a page: its "hello" carries the state, texts and installed items in one
    // payload, and has no title, so it bypasses sendReply.
    if (event == QLatin1String("registerIndex")) {
        sendMessage(QJsonObject{{QStringLiteral("kexoraStoreModule"), module},
                                {QStringLiteral("kexoraStoreEvent"), QStringLiteral("hello")},
                                {QStringLiteral("payload"), registrationPayload()}});
    } else if (event == QLatin1String("requestCatalogue")) {
        requestCatalogue(module);
    } else if (event == QLatin1String("showKexora")) {
        emit sigShowKexora();
    } else if (event == QLatin1String("openLibrary")) {
        Utilities::openFileUrl(Utilities::getKexoraAudioPath());
    } else if (event == QLatin1String("openUrl")) {
        // Web addresses only: the page cannot open files or hand addresses to other programs.
        Utilities::openWebUrlFromPlugin(url);
    } else if (event == QLatin1String("requestInstallPlugin")) {
        if (!askToInstall(logLine(QStringLiteral("请求安装插件“%1”"),
                                  QStringLiteral("Asked to install the plugin \"%1\"")),
                          QStringLiteral("plugins"), title)) {
            sendReply(module, QStringLiteral("cancelInstallPlugin"), {}, title);
            return;
        }
        installFlow(module, event, url, title, payload);
    } else if (event == QLatin1String("requestUninstallPlugin")) {
        const bool confirmed = ask(logLine(QStringLiteral("请求卸载插件“%1”"),
                                           QStringLiteral("Asked to uninstall the plugin \"%1\"")),
                                   QStringLiteral("SureUninstallPlugin"), QStringLiteral("确定要卸载插件“%1”吗？"),
                                   title);
        // The user's answer goes to the page before anything is removed, for yes and no alike.
        sendReply(module,
                  confirmed ? QStringLiteral("confirmUninstallPlugin") : QStringLiteral("cancelUninstallPlugin"), {},
                  title);
        if (!confirmed)
            return;
        // The plugin is not removed here: receivers of the signal do that, and no record is
        // changed in this branch. When the store has no such plugin installed, the page is sent
        // "uninstall" directly.
        if (isSafeItemName(baseName) && KXStoreCacheHandler::isPluginInstall(title, baseName))
            emit sigUninstallPlugin(baseName, Utilities::getKexoraPluginsPath());
        else
            sendReply(QStringLiteral("plugins"), QStringLiteral("uninstall"), {}, title);
    } else if (event == QLatin1String("requestInstallIconPack")) {
        if (!askToInstall(logLine(QStringLiteral("请求安装图标库“%1”"),
                                  QStringLiteral("Asked to install the icon pack \"%1\"")),
                          QStringLiteral("icons"), title)) {
            sendReply(module, QStringLiteral("cancelInstallIconPack"), {}, title);
            return;
        }
        installFlow(module, event, url, title, payload);
    } else if (event == QLatin1String("requestUninstallIconPack")) {
        if (!ask(logLine(QStringLiteral("请求卸载图标库“%1”"),
                         QStringLiteral("Asked to uninstall the icon pack \"%1\"")),
                 QStringLiteral("SureUninstallIconLibrary"), QStringLiteral("确定要卸载图标库“%1”吗？"), title)) {
            sendReply(module, QStringLiteral("cancelUninstallIconPack"), {}, title);
            return;
        }
        // An address without a proper file name must never name the whole icons folder.
        if (isSafeItemName(baseName)) {
            // Unlike for a plugin, the record is cleared here, before receivers of the signal are
            // asked to remove the folder.
            KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, QString(), url,
                                                      QStringLiteral("uninstall"));
            emit sigUninstallIconPack(baseName, Utilities::getKexoraIconsPath());
        }
        sendReply(module, QStringLiteral("confirmUninstallIconPack"), {}, title);
    } else if (event == QLatin1String("requestDownloadAudio")) {
        if (!ask(logLine(QStringLiteral("请求下载音频文件“%1”"),
                         QStringLiteral("Asked to download the audio file \"%1\"")),
                 QStringLiteral("SureDownFile"), QStringLiteral("确定要下载“%1”吗？"), title)) {
            sendReply(module, QStringLiteral("cancelDownloadAudio"), {}, title);
            return;
        }
        requestAudioDownload(module, url, title, payload);
    } else if (event == QLatin1String("requestDeleteAudio")) {
        if (!ask(logLine(QStringLiteral("请求删除音频文件“%1”"),
                         QStringLiteral("Asked to delete the audio file \"%1\"")),
                 QStringLiteral("SureDeleteFile"), QStringLiteral("确定要删除“%1”吗？"), title)) {
            sendReply(module, QStringLiteral("cancelDeleteAudio"), {}, title);
            return;
        }
        if (isSafeItemName(baseName)) {
            removeFileIfPresent(native(Utilities::getKexoraAudioPath(), baseName));
            KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, QString(), url,
                                                      QStringLiteral("uninstall"));
        }
        sendReply(module, QStringLiteral("confirmDeleteAudio"), {}, title);
    } else if (event == QLatin1String("downloadCompleted")) {
        // Only a file that the store's own web view downloaded may be installed this way.
        const QString path = payload.value(QStringLiteral("downloadFilePath")).toString();
        // The path is made absolute before the lookup, so it has to match an entry of
        // m_viewDownloads in that form. A path not found there is only logged, and an empty one is
        // ignored.
        if (m_viewDownloads.contains(QFileInfo(path).absoluteFilePath()))
            finishWithPendingRecord(path);
        else if (!path.isEmpty())
            qWarning().noquote() << "Store page named a file the store did not download:" << path;
    } else if (event == QLatin1String("requestInstallScenes")) {
        if (!askToInstall(logLine(QStringLiteral("请求安装场景“%1”"),
                                  QStringLiteral("Asked to install the scene \"%1\"")),
                          QStringLiteral("scenes"), title)) {
            sendReply(module, QStringLiteral("cancelInstallPlugin"), {}, title);
            return;
        }
        installFlow(module, event, url, title, payload);
    }
}

// Shared by the three install requests, after the user has agreed. It checks the names, finds out
// whether the item is there already, queues a download if not, and sends one reply. Any event
// other than the plugin and scene ones is handled as an icon pack.
void KXStore::installFlow(const QString &module, const QString &event, const QString &url, const QString &title,
                          const QJsonObject &payload)
{
    const bool plugin = event == QLatin1String("requestInstallPlugin");
    const bool scenes = event == QLatin1String("requestInstallScenes");
    const bool iconPack = !plugin && !scenes;
    QString reply = plugin   ? QStringLiteral("confirmInstallPlugin")
                    : scenes ? QStringLiteral("confirmInstallScenes")
                             : QStringLiteral("confirmInstallIconPack");

    KXStoreDownloadItem item;
    item.device = Utilities::getCurrentDevice();
    item.module = module;
    item.url = url;
    item.fileName = QFileInfo(url).fileName();
    item.savePath = plugin ? Utilities::getKexoraPluginsPath() : Utilities::getKexoraIconsPath();
    item.title = title;
    // Optional: without the field this stays empty, and startDownload then sets no expected hash.
    item.sha256 = payload.value(QStringLiteral("sha256")).toString().toLatin1();
    const QString baseName = QFileInfo(url).completeBaseName();
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);

    // Comes before the folder for a scene is created and before old archives are deleted, so a
    // refused request changes nothing on disk. Both names are tested because "...zip" is an
    // acceptable file name whose base name is "..".
    if (!isSafeItemName(item.fileName) || !isSafeItemName(baseName)) {
        qWarning().noquote() << "Store request refused, no usable file name in:" << url;
        sendReply(module, QStringLiteral("installFailed"),
                  {{QStringLiteral("message"), QStringLiteral("invalid address")}}, title);
        return;
    }

    // A scene is imported from a folder of its own and never lies in the profiles folder.
    if (scenes)
        item.savePath = newDownloadFolder();
    if (plugin) {
        // An archive of the same name from an earlier download goes first, both in the plugins
        // folder, where the new one will be written, and in the user's download folder.
        removeFileIfPresent(native(item.savePath, item.fileName));
        removeFileIfPresent(native(downloads, item.fileName));
    }
    // Each scene installed becomes a scene of its own (named apart from those there), so one is
    // always downloaded.
    const bool present = iconPack ? KXStoreCacheHandler::isIconExist(baseName)
                         : plugin ? (KXStoreCacheHandler::isPluginInstall(title, baseName)
                                     || KXStoreCacheHandler::isPluginExist(baseName))
                                  : false;
    QJsonObject answer;
    // An item that is there already is not fetched again: the page hears "downloadCompleted" in
    // place of the confirm event, with needToDownload false. For a plugin the record is also
    // renewed and its folder announced by signal.
    if (present) {
        answer.insert(QStringLiteral("needToDownload"), false);
        reply = QStringLiteral("downloadCompleted");
        if (plugin) {
            KXStoreCacheHandler::updateStoreCacheData(module, title, baseName, QString(), url,
                                                      QStringLiteral("install"));
            emit sigShowRedownloadedPlugin(baseName, Utilities::getKexoraPluginsPath());
        }
    } else {
        answer.insert(QStringLiteral("needToDownload"), true);
        answer.insert(QStringLiteral("softwareDownload"), true);
        appendDownload(item);
    }
    if (iconPack) {
        // The record of a pack already present has no downloader, so findByDownloader skips it and
        // no progress or failure signal can touch it.
        if (present)
            m_downloads.append(item);
        // appendDownload has only queued the start, so this still runs before the new archive is
        // written to the same path. If the transfer began at once, this line could delete its
        // file.
        removeFileIfPresent(native(item.savePath, item.fileName));
        removeFileIfPresent(native(downloads, item.fileName));
    }
    // Since the download starts from the event loop, this reply goes out ahead of its progress
    // messages.
    sendReply(module, reply, answer, title);
}

// Does not look for an existing copy, so each confirmed request downloads the file. Only the full
// file name is checked here; downloadFinished checks the base name when the file has arrived.
void KXStore::requestAudioDownload(const QString &module, const QString &url, const QString &title,
                                   const QJsonObject &payload)
{
    KXStoreDownloadItem item;
    item.device = Utilities::getCurrentDevice();
    item.module = module;
    item.url = url;
    item.fileName = QFileInfo(url).fileName();
    item.savePath = Utilities::getKexoraAudioPath();
    item.title = title;
    item.sha256 = payload.value(QStringLiteral("sha256")).toString().toLatin1();
    if (!isSafeItemName(item.fileName)) {
        sendReply(module, QStringLiteral("installFailed"),
                  {{QStringLiteral("message"), QStringLiteral("invalid address")}}, title);
        return;
    }
    appendDownload(item);
    sendReply(module, QStringLiteral("confirmDownloadAudio"),
              {{QStringLiteral("needToDownload"), true}, {QStringLiteral("softwareDownload"), true}}, title);
}

void KXStore::appendDownload(KXStoreDownloadItem item)
{
    // The queued copy and the record in m_downloads point to the same Downloader, which is how its
    // signals find the record. The timer fires only after control is back in the event loop, so
    // the record is in the list before startDownload runs, although it is appended last.
    item.downloader = new Downloader;
    QTimer::singleShot(0, this, [this, item] { startDownload(item); });
    m_downloads.append(item);
}
