#include "kxservicestandin.h"
#include "kxtestenv.h"
#include "kxtestzip.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

#include <memory>

namespace {

// Qt's own WebSocket client plays the store page.
class PageClient
{
public:
    // The origin goes into the handshake, where the store can judge it. The lambda holds this, so
    // an object must stay at its address while its socket lives. Text that is not JSON is kept as
    // an empty object.
    explicit PageClient(const QString &origin = QString())
        : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString &text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
    }

    // Reads the port at the time of the call, so the store has to be listening already. Returns
    // false if the connection is not made within the wait.
    bool open(const KXStore &store, const QString &token)
    {
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(store.getServerPort()).arg(token)));
        return KXTest::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QString &module, const QString &event, const QJsonObject &payload = {})
    {
        socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"kexoraStoreModule", module}, {"kexoraStoreEvent", event}, {"payload", payload}})
                .toJson(QJsonDocument::Compact)));
    }

    // Waits for the next message of that event and takes it and everything before it.
    QJsonObject next(const QString &event, int timeoutMs = KXTest::waitLimitMs)
    {
        // Stays empty when the time runs out, so callers test the result with isEmpty() or compare
        // a field that an empty object lacks.
        QJsonObject found;
        (void)KXTest::waitFor(
            [&] {
                for (int i = 0; i < received.size(); ++i) {
                    if (received.at(i).value("kexoraStoreEvent").toString() == event) {
                        found = received.at(i);
                        // Drops the match and what came before it. With a, hello, b received,
                        // next("hello") leaves b, and a later next("a") would wait in vain, so
                        // tests must ask for events in the order they arrive.
                        received = received.mid(i + 1);
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    // Lists what next() has not yet taken and does not wait, so it shows only messages that have
    // already arrived.
    QStringList events() const
    {
        QStringList names;
        for (const QJsonObject &message : received)
            names << message.value("kexoraStoreEvent").toString();
        return names;
    }

    // Public because some tests open it themselves with a wrong token or origin, where open()
    // would wait for a connection that is to be refused.
    QWebSocket socket;
    QList<QJsonObject> received;
};

// A new store may not listen at once: when its first port is taken it moves to another a little
// later, as takenPortFallsBackToAnother shows.
bool waitListening(const KXStore &store)
{
    return KXTest::waitFor([&store] { return store.isListening(); }, 10000);
}

} // namespace

class TestStoreProtocol : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<KXStore> m_store;
    std::unique_ptr<PageClient> m_page;

    QString plugins() const { return Utilities::getKexoraPluginsPath(); }

    // A message without a payload gives an empty object, so a comparison with expected fields
    // fails instead of crashing.
    QJsonObject payloadOf(const QJsonObject &message) const { return message.value("payload").toObject(); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        for (const QString &folder :
             {Utilities::getKexoraStoreCachePath(), Utilities::getKexoraPluginsPath(), Utilities::getKexoraIconsPath(),
              Utilities::getKexoraProfilePath(), Utilities::getKexoraAudioPath()})
            QDir().mkpath(folder);
        // Folders and device are in place before the store is built, so it starts from the state
        // the tests expect.
        Utilities::saveCurrentDevice("ModelA");
        m_store = std::make_unique<KXStore>();
        QVERIFY(waitListening(*m_store));
        m_page = std::make_unique<PageClient>();
        QVERIFY(m_page->open(*m_store, m_store->sessionToken()));
    }

    void cleanup()
    {
        // The page goes first, so the client never outlives the store it is connected to. reset()
        // is harmless on a pointer that init did not fill.
        m_page.reset();
        m_store.reset();
    }

    void registrationReply()
    {
        // A name that differs only in letter case is not an event.
        m_page->send("wrong", "RegisterIndex");
        m_page->send("", "registerIndex");
        const QJsonObject hello = m_page->next("hello");
        // The empty module comes from the second message; an answer to the misspelt event would
        // carry "wrong" and be found first.
        QCOMPARE(hello.value("kexoraStoreModule").toString(), QString());
        const QJsonObject payload = payloadOf(hello);
        QCOMPARE(payload.value("device").toString(), QString("ModelA"));
        QCOMPARE(payload.value("version").toString(), QString("3.10.200.0420"));
        QCOMPARE(payload.value("kexoraStoreCachePath").toString(), KXStoreCacheHandler::storeCacheFilePath());
        // No cache file has been written yet, so the data is an empty string. After the install
        // below it is JSON text inside a JSON string, which has to be parsed a second time.
        QCOMPARE(payload.value("kexoraStoreCacheData").toString(), QString());
        QCOMPARE(payload.value("storeServiceUrl").toString(), QString());

        KXStoreCacheHandler::updateStoreCacheData("plugins", "T", "t.kxPlugin", "", "", "install");
        Utilities::saveCurrentDevice("Kujim_Mefux324");
        m_page->send("plugins", "registerIndex");
        const QJsonObject second = payloadOf(m_page->next("hello"));
        QCOMPARE(second.value("language").toString(), QString("en"));
        const QJsonObject cache =
            QJsonDocument::fromJson(second.value("kexoraStoreCacheData").toString().toUtf8()).object();
        QCOMPARE(cache.value("plugins").toArray().at(0).toObject().value("title").toString(), QString("T"));
        // Two accepted registrations give two replies, and both have been taken by now; a third
        // would mean the misspelt event was answered too.
        QVERIFY(!m_page->events().contains("hello"));
    }

    void connectionsWithoutTokenOrFromWebSitesAreRefused()
    {
        PageClient stranger;
        // This client has the right port but not the session token. A refusal shows as the socket
        // falling back to the unconnected state.
        stranger.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=guess").arg(m_store->getServerPort())));
        QTRY_COMPARE_WITH_TIMEOUT(stranger.socket.state(), QAbstractSocket::UnconnectedState, 5000);

        // The token is right this time, so the refusal can only come from the origin in the
        // handshake.
        PageClient website("https://example.invalid");
        website.socket.open(QUrl(
            QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(m_store->getServerPort()).arg(m_store->sessionToken())));
        QTRY_COMPARE_WITH_TIMEOUT(website.socket.state(), QAbstractSocket::UnconnectedState, 5000);

        // The accepted page is still the one answered.
        m_page->send("m", "registerIndex");
        QVERIFY(!m_page->next("hello").isEmpty());
    }

    // A new connection with the right token takes over as the client that is heard and answered.
    // The older socket is not closed by this test until later, so its message has to be ignored
    // while it is still connected.
    void newestConnectionIsTheCurrentClient()
    {
        PageClient second;
        QVERIFY(second.open(*m_store, m_store->sessionToken()));
        // The older page is no longer listened to.
        m_page->send("old", "registerIndex");
        second.send("new", "registerIndex");
        QCOMPARE(second.next("hello").value("kexoraStoreModule").toString(), QString("new"));
        QVERIFY(second.received.isEmpty());
        // Closing the replaced socket must not clear the current client: the store has to tell the
        // two apart, or "again" would get no reply.
        m_page->socket.close();
        QTRY_COMPARE(m_page->socket.state(), QAbstractSocket::UnconnectedState);
        second.send("again", "registerIndex");
        QCOMPARE(second.next("hello").value("kexoraStoreModule").toString(), QString("again"));
    }

    // The folder exists, so nothing is fetched and the address needs no server. The store still
    // records the plugin for the current model and announces it by signal. The blanks around the
    // address are trimmed before it is stored, while the title goes back exactly as it came.
    void installOfAPluginAlreadyOnDisk()
    {
        QDir().mkpath(plugins() + "/a.kxPlugin");
        QSignalSpy shown(m_store.get(), &KXStore::sigShowRedownloadedPlugin);
        UiPrompts::Script script;
        // The answer is queued before the message is sent, because the prompt opens while next()
        // runs the event loop.
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins", "requestInstallPlugin",
                     {{"url", "  http://127.0.0.1:1/files/a.kxPlugin.zip  "}, {"title", " A "}});
        const QJsonObject reply = m_page->next("downloadCompleted");
        QCOMPARE(payloadOf(reply), (QJsonObject{{"title", " A "}, {"needToDownload", false}}));
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.asked().at(0).text.contains(" A "));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QString("a.kxPlugin"));
        const QJsonObject record = KXStoreCacheHandler::getDownloadedPluginsData("ModelA").at(0).toObject();
        QCOMPARE(record.value("serverFile").toString(), QString("http://127.0.0.1:1/files/a.kxPlugin.zip"));
        // The local path stays empty because this install unpacked nothing.
        QCOMPARE(record.value("localFile").toString(), QString());
    }

    void refusalsAnswerWithTheirCancelEvent_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("reply");
        QTest::newRow("plugin") << "requestInstallPlugin"
                                << "cancelInstallPlugin";
        // Scenes have no cancel event of their own and share the plugin one, so a page cannot tell
        // the two by the event name.
        QTest::newRow("scenes") << "requestInstallScenes"
                                << "cancelInstallPlugin";
        QTest::newRow("icon pack") << "requestInstallIconPack"
                                   << "cancelInstallIconPack";
        QTest::newRow("uninstall plugin") << "requestUninstallPlugin"
                                          << "cancelUninstallPlugin";
        QTest::newRow("uninstall icons") << "requestUninstallIconPack"
                                         << "cancelUninstallIconPack";
        QTest::newRow("audio") << "requestDownloadAudio"
                               << "cancelDownloadAudio";
        QTest::newRow("delete audio") << "requestDeleteAudio"
                                      << "cancelDeleteAudio";
    }

    void refusalsAnswerWithTheirCancelEvent()
    {
        QFETCH(QString, event);
        QFETCH(QString, reply);
        // Gives the audio deletion something to spare. The file carries the name from the address
        // without .mp3, and it must still be there after the prompt is cancelled.
        KXTest::writeFile(Utilities::getKexoraAudioPath() + "/song", "sound");
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        m_page->send("m", event, {{"url", "http://127.0.0.1:1/song.mp3"}, {"title", "T"}});
        const QJsonObject answer = m_page->next(reply);
        // The reply repeats the title alone; the address is not sent back. The module returns as
        // sent, which lets a page match the reply to its request.
        QCOMPARE(payloadOf(answer), (QJsonObject{{"title", "T"}}));
        QCOMPARE(answer.value("kexoraStoreModule").toString(), QString("m"));
        QVERIFY(m_store->pendingDownloads().isEmpty());
        QVERIFY(QFileInfo::exists(Utilities::getKexoraAudioPath() + "/song"));
    }

    // Every install the page asks for is asked about in the same words, naming the kind and the
    // item, in either language with real texts.
    void installQuestionsReadAlike_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("question");
        // The expected texts hold typographic quotation marks and Chinese characters and are
        // compared literally, so this source has to stay in UTF-8.
        QTest::newRow("en plugin") << "en"
                                   << "requestInstallPlugin"
                                   << "Install the plugin “Weather Keys”?";
        QTest::newRow("en icon pack") << "en"
                                      << "requestInstallIconPack"
                                      << "Install the icon pack “Weather Keys”?";
        QTest::newRow("en scene") << "en"
                                  << "requestInstallScenes"
                                  << "Install the scene “Weather Keys”?";
        QTest::newRow("zh_CN plugin") << "zh_CN"
                                      << "requestInstallPlugin"
                                      << "确定要安装插件“Weather Keys”吗？";
        QTest::newRow("zh_CN icon pack") << "zh_CN"
                                         << "requestInstallIconPack"
                                         << "确定要安装图标包“Weather Keys”吗？";
        QTest::newRow("zh_CN scene") << "zh_CN"
                                     << "requestInstallScenes"
                                     << "确定要安装场景“Weather Keys”吗？";
    }

    void installQuestionsReadAlike()
    {
        QFETCH(QString, language);
        QFETCH(QString, event);
        QFETCH(QString, question);
        LanguageUtilities *languages = LanguageUtilities::instance();
        // The language belongs to a shared object and would carry over into later tests, so it is
        // remembered here.
        const QString before = languages->currentLanguage();
        languages->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        languages->setLanguageString(language);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Cancel));
        m_page->send("m", event, {{"url", "http://127.0.0.1:1/files/w.kxPlugin.zip"}, {"title", "Weather Keys"}});
        // Waiting for the reply ensures that the prompt has been shown and answered before the
        // language changes back. Scenes answer with the plugin event.
        m_page->next(event == "requestInstallIconPack" ? "cancelInstallIconPack" : "cancelInstallPlugin");
        // Restored before the comparisons, since a failing QCOMPARE leaves the function at once
        // and would skip it.
        languages->setLanguageString(before);
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().kind, UiPrompts::Kind::Question);
        QCOMPARE(script.asked().first().text, question);
    }

    // With no record in the cache there is nothing for the main window to remove. The page gets a
    // confirmation under its own module and then an uninstall message under the fixed module
    // plugins, and the signal stays silent.
    void uninstallOfAPluginTheCacheDoesNotList()
    {
        QSignalSpy uninstall(m_store.get(), &KXStore::sigUninstallPlugin);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins-page", "requestUninstallPlugin", {{"url", "http://h/a.kxPlugin.zip"}, {"title", "A"}});
        QCOMPARE(m_page->next("confirmUninstallPlugin").value("kexoraStoreModule").toString(), QString("plugins-page"));
        QCOMPARE(m_page->next("uninstall").value("kexoraStoreModule").toString(), QString("plugins"));
        QCOMPARE(uninstall.size(), 0);

        // Listed and on disk: the main window is asked to remove it.
        QDir().mkpath(plugins() + "/a.kxPlugin");
        KXStoreCacheHandler::updateStoreCacheData("plugins", "A", "a.kxPlugin", "", "", "install");
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins", "requestUninstallPlugin", {{"url", "http://h/a.kxPlugin.zip"}, {"title", "A"}});
        m_page->next("confirmUninstallPlugin");
        // The signal may follow the confirmation, so it is awaited. It carries the folder name,
        // taken from the address without .zip, and the parent folder; removing the files is left
        // to the receiver.
        QTRY_COMPARE(uninstall.size(), 1);
        QCOMPARE(uninstall.at(0), (QVariantList{"a.kxPlugin", plugins()}));
    }

    void addressesWithoutAFileNameNeverRemoveAFolder()
    {
        QDir().mkpath(Utilities::getKexoraIconsPath() + "/keep.kxIconPack");
        QSignalSpy iconRemoval(m_store.get(), &KXStore::sigUninstallIconPack);
        UiPrompts::Script script;
        // Two answers are queued, one for the uninstall below and one for the install after it;
        // they are used up in that order.
        script.then(UiPrompts::Answer::press(QMessageBox::Ok)).then(UiPrompts::Answer::press(QMessageBox::Ok));
        // The address ends in a slash, so its file name is empty. Joined to the icons path, an
        // empty name would mean the whole icons folder, which is why no signal may be sent.
        m_page->send("icons", "requestUninstallIconPack", {{"url", "http://h/packs/"}, {"title", "All"}});
        m_page->next("confirmUninstallIconPack");
        QCOMPARE(iconRemoval.size(), 0);
        // Here the name is empty once .zip is taken off. The request fails after the prompt and
        // leaves no pending download behind.
        m_page->send("plugins", "requestInstallPlugin", {{"url", "http://h/.zip"}, {"title", "Empty"}});
        QCOMPARE(payloadOf(m_page->next("installFailed")).value("title").toString(), QString("Empty"));
        QVERIFY(m_store->pendingDownloads().isEmpty());
        QVERIFY(QFileInfo(Utilities::getKexoraIconsPath() + "/keep.kxIconPack").isDir());
        QVERIFY(QFileInfo(plugins()).isDir());
    }

    void downloadAndInstallFromTheService()
    {
        const QString archive = KXTest::homeDir() + "/a.kxPlugin.zip";
        // Both entries lie under a.kxPlugin, the name of the archive without .zip; an archive with
        // another top folder is refused in hostileArchivesAreRefused.
        QVERIFY(KXTest::makeZip(archive, {{"a.kxPlugin/manifest.json", R"({"Name":"A"})"},
                                          {"a.kxPlugin/bin/plugin.js", "console.log(1)"}}));
        // Lives on the stack of this test, so it goes on serving until the install has been
        // checked.
        KXServiceStandIn service;
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        service.serveFile("/files/a.kxPlugin.zip", file);

        QSignalSpy loaded(m_store.get(), &KXStore::sigLoadPlugin);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins", "requestInstallPlugin",
                     {{"url", service.url("/files/a.kxPlugin.zip")}, {"title", "A"}});
        // Arrives before downloadCompleted and has to be taken first, since next() throws away
        // what precedes its match.
        const QJsonObject confirm = m_page->next("confirmInstallPlugin");
        QCOMPARE(payloadOf(confirm),
                 (QJsonObject{{"title", "A"}, {"needToDownload", true}, {"softwareDownload", true}}));
        QVERIFY(!m_page->next("downloadCompleted").isEmpty());
        // Unpacking goes on after the download is reported, hence the longer wait. Once the signal
        // is out, the folder, the record and the empty pending list are expected to be in place.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
        QCOMPARE(loaded.at(0), (QVariantList{"a.kxPlugin", plugins()}));
        QCOMPARE(KXTest::readFile(plugins() + "/a.kxPlugin/manifest.json"), QByteArray(R"({"Name":"A"})"));
        QVERIFY(!QFileInfo::exists(plugins() + "/a.kxPlugin.zip"));
        // Only the installed folder is left beside the other plugins.
        QCOMPARE(QDir(plugins()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"a.kxPlugin"});
        const QJsonObject record = KXStoreCacheHandler::getDownloadedPluginsData("ModelA").at(0).toObject();
        QCOMPARE(record.value("fileName").toString(), QString("a.kxPlugin"));
        QCOMPARE(record.value("localFile").toString(), QDir::toNativeSeparators(plugins() + "/a.kxPlugin"));
        QVERIFY(m_store->pendingDownloads().isEmpty());
    }

    // Each row names one extra entry that is packed beside a valid manifest, so that entry alone
    // decides the outcome.
    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("leaves the folder") << "../../escaped.txt";
        QTest::newRow("other top folder") << "other.kxPlugin/manifest.json";
        QTest::newRow("link out") << "link:b.kxPlugin/out=/etc";
    }

    void hostileArchivesAreRefused()
    {
        QFETCH(QString, entry);
        const QString archive = KXTest::homeDir() + "/b.kxPlugin.zip";
        QVERIFY(KXTest::makeZip(archive, {{"b.kxPlugin/manifest.json", "{}"}, {entry, "x"}}));
        KXServiceStandIn service;
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        service.serveFile("/files/b.kxPlugin.zip", file);
        QSignalSpy loaded(m_store.get(), &KXStore::sigLoadPlugin);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins", "requestInstallPlugin",
                     {{"url", service.url("/files/b.kxPlugin.zip")}, {"title", "B"}});
        // Refusal is for the whole archive: the valid manifest must not be left behind, no load
        // signal is sent and no record is written.
        QVERIFY(!m_page->next("installFailed", 15000).isEmpty());
        QCOMPARE(loaded.size(), 0);
        QVERIFY(!QFileInfo::exists(plugins() + "/b.kxPlugin"));
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraPluginsPath() + "/../escaped.txt"));
        QVERIFY(!QFileInfo::exists(QFileInfo(plugins()).absolutePath() + "/escaped.txt"));
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());
        // Hidden entries are included, so a leftover working folder or archive would fail here as
        // well.
        QCOMPARE(QDir(plugins()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void pageMayOnlyNameFilesTheViewDownloaded()
    {
        QDir().mkpath(Utilities::getKexoraIconsPath() + "/p.kxIconPack");
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("icons", "requestInstallIconPack", {{"url", "http://h/p.kxIconPack.zip"}, {"title", "P"}});
        QCOMPARE(payloadOf(m_page->next("downloadCompleted")),
                 (QJsonObject{{"title", "P"}, {"needToDownload", false}}));
        // Unlike a plugin already on disk, the icon pack stays pending: its archive is still
        // expected from the web view.
        QCOMPARE(m_store->pendingDownloads().size(), 1);

        const QString elsewhere = KXTest::homeDir() + "/elsewhere/p.kxIconPack.zip";
        QDir().mkpath(QFileInfo(elsewhere).absolutePath());
        QVERIFY(KXTest::makeZip(elsewhere, {{"p.kxIconPack/icon.png", "png"}}));
        // The path points to a real archive with the pending name, so it is ignored because the
        // page sent it and not for want of a file.
        m_page->send("icons", "downloadCompleted", {{"downloadFilePath", elsewhere}});
        // Serves as a marker: messages on one socket are handled in order, so once hello is back
        // the message before it has been dealt with. Without it the count below could be read too
        // early.
        m_page->send("icons", "registerIndex");
        m_page->next("hello");
        QCOMPARE(m_store->pendingDownloads().size(), 1);

        QSignalSpy loaded(m_store.get(), &KXStore::sigLoadIconPack);
        // The same path is accepted when it comes from the view, which shows that the sender
        // decides and not the place of the file.
        m_store->onViewDownloadComplete(elsewhere);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 15000);
        QCOMPARE(loaded.at(0), (QVariantList{"p.kxIconPack", Utilities::getKexoraIconsPath()}));
        // The folder was empty before, so its icon shows that the archive was unpacked although a
        // folder of that name existed.
        QCOMPARE(KXTest::readFile(Utilities::getKexoraIconsPath() + "/p.kxIconPack/icon.png"), QByteArray("png"));
        QVERIFY(m_store->pendingDownloads().isEmpty());
    }

    void failedDownloadIsReported()
    {
        KXServiceStandIn service;
        // Both methods answer 404, so the result does not depend on which one the store tries
        // first.
        service.route("HEAD", "/files/c.kxPlugin.zip", KXServiceStandIn::Reply::with(404, ""));
        service.route("GET", "/files/c.kxPlugin.zip", KXServiceStandIn::Reply::with(404, ""));
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        m_page->send("plugins", "requestInstallPlugin",
                     {{"url", service.url("/files/c.kxPlugin.zip")}, {"title", "C"}});
        m_page->next("confirmInstallPlugin");
        // The failure comes after the confirmation. It must clear the pending entry and write no
        // record, or the plugin would count as installed.
        QVERIFY(!m_page->next("downloadFailed", 20000).isEmpty());
        QVERIFY(m_store->pendingDownloads().isEmpty());
        QVERIFY(KXStoreCacheHandler::getDownloadedPluginsData(QString()).isEmpty());
    }

    void takenPortFallsBackToAnother()
    {
        QTcpServer blocker;
        // The result is not checked: if the store from init already holds the port, listening
        // fails here, and the port is taken either way.
        blocker.listen(QHostAddress::LocalHost, KXStore::DefaultPort);
        // Either this blocker or an earlier store holds the port now.
        KXTest::MessageLog log({QtCriticalMsg, QtWarningMsg});
        KXStore store;
        // The first attempt fails during construction, and the move to another port happens later
        // in the event loop. Callers therefore have to wait before they read the port.
        QVERIFY(!store.isListening());
        // Said, but not as a failure.
        QVERIFY(!log.lines(QtWarningMsg).filter(QString::number(KXStore::DefaultPort)).isEmpty());
        QVERIFY(log.lines(QtCriticalMsg).filter(QString::number(KXStore::DefaultPort)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(store.isListening(), 10000);
        QVERIFY(store.getServerPort() != KXStore::DefaultPort);
        QVERIFY(store.getServerPort() >= 1024);
        // The script must carry the port really in use, since a page that kept to the default
        // would reach another server.
        QVERIFY(store.connectScript().contains(QString::number(store.getServerPort())));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source and
// not in a header; without it the linker would miss the class's meta-object code.
KX_TEST(TestStoreProtocol)
#include "tst_storeprotocol.moc"
