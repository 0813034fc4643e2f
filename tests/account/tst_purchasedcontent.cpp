#include "accountfixture.h"

#include "account/kxaccountrequest.h"
#include "account/kxpurchasedcontent.h"
#include "account/purchasedcontentlibraries.h"
#include "common/kxservices.h"
#include "common/uiprompts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <archive.h>
#include <archive_entry.h>

using namespace AccountFixture;

namespace {

// One entry of a fixture archive: a file with its bytes, a folder ("d") or a link ("l" to data).
struct Entry
{
    QByteArray name;
    QByteArray data;
    char type = 'f';
};

QByteArray zipOf(const QList<Entry> &entries)
{
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const Entry &e : entries) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        if (e.type == 'd') {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else if (e.type == 'l') {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, e.data.size());
        }
        archive_write_header(a, entry);
        if (e.type == 'f')
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(int(used));
    return out;
}

QString appData(const QString &relative)
{
    return Utilities::getAppDataLocation() + QLatin1Char('/') + relative;
}

QJsonArray notifications()
{
    return QJsonDocument::fromJson(KXTest::readFile(KXPurchasedContent::notificationFile()))
        .object()
        .value("notifications")
        .toArray();
}

// Everything in a kind folder but the installed items the test expects.
QStringList leftovers(const QString &kind, const QStringList &expected)
{
    QStringList names = QDir(appData(kind)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
}


} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

class TestPurchasedContent : public QObject, public PurchasedContentLibraries
{
    Q_OBJECT
private:
    std::unique_ptr<KXServiceStandIn> m_server;
    std::unique_ptr<KXUser> m_user;
    std::unique_ptr<KXPurchasedContent> m_content;
    // What reached the libraries, in order.
    QStringList m_hookCalls;

    void importScene(const QString &path, const QString &) override
    {
        m_hookCalls << "scene " + QFileInfo(path).fileName() + " " + KXTest::readFile(path);
    }
    void stopPlugin(const QString &name, const QString &parent) override
    {
        m_hookCalls << "stop " + name + " " + QString(QFileInfo::exists(parent + "/" + name) ? "present" : "gone");
    }
    void forgetPluginRecord(const QString &name) override { m_hookCalls << "cache " + name; }
    void backgroundInstalled(const QString &path) override { m_hookCalls << "background " + path; }

    void serve(const QString &path, const QByteArray &content)
    {
        KXServiceStandIn::File file;
        file.content = content;
        m_server->serveFile(path, file);
    }

    // Runs one download to its end (installed or refused).
    bool install(const QString &tag, const QString &id, const QString &path, bool update = false)
    {
        QSignalSpy done(m_content.get(), &KXPurchasedContent::installed);
        QSignalSpy failed(m_content.get(), &KXPurchasedContent::installFailed);
        m_user->startDownload(tag, id, "Shiny", m_server->url(path), update);
        return KXTest::waitFor([&] { return done.count() + failed.count() > 0; }, 10000) && done.count() == 1;
    }

private slots:
    void init()
    {
        fresh();
        m_server = std::make_unique<KXServiceStandIn>();
        pointAt(*m_server);
        m_user = std::make_unique<KXUser>();
        m_content = std::make_unique<KXPurchasedContent>();
        m_content->setRangeParts(2);
        m_hookCalls.clear();
        KXServices::provide<PurchasedContentLibraries>(this);
        m_user->setContentInstaller(m_content.get());
    }

    void cleanup()
    {
        m_user.reset();
        m_content.reset();
        m_server.reset();
        KXServices::withdraw<PurchasedContentLibraries>(this);
    }

    // Each kind of archive lands as one folder in its own place and is announced to its library.
    void archivesInstallPerKind_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("archived"); // the item as the archive holds it
        QTest::addColumn<QString>("item");     // where it is put
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("type");
        QTest::newRow("plugin") << "getKexoraPlugin"
                                << "Tool.kxPlugin.kxplugin"
                                << "Tool.kxPlugin"
                                << "Tool.kxPlugin"
                                << "plugins"
                                << "sigLoadPlugin"
                                << "plugin";
        QTest::newRow("icon pack, upper-case ending") << "getKexoraIcon"
                                                      << "Pack.KXICON"
                                                      << "Pack.kxIconPack"
                                                      << "Pack.kxIconPack"
                                                      << "icons"
                                                      << "sigLoadIconPack"
                                                      << "iconpack";
        // Endings come in any case; the pack lands where its library looks.
        QTest::newRow("icon pack, lower-case ending") << "getKexoraIcon"
                                                      << "Pack.kxicon"
                                                      << "Pack.kxiconpack"
                                                      << "Pack.kxIconPack"
                                                      << "icons"
                                                      << "sigLoadIconPack"
                                                      << "iconpack";
        QTest::newRow("number key caps") << "getKexoraNumberKeycap"
                                         << "Set.KXCap"
                                         << "Set.kxCapPack"
                                         << "Set.kxCapPack"
                                         << "keycap"
                                         << "sigAddKeyPadPack"
                                         << "iconpack";
        QTest::newRow("number key caps, lower-case ending") << "getKexoraNumberKeycap"
                                                            << "Set.kxcap"
                                                            << "Set.kxcappack"
                                                            << "Set.kxCapPack"
                                                            << "keycap"
                                                            << "sigAddKeyPadPack"
                                                            << "iconpack";
        QTest::newRow("keyboard skin") << "getTakivKeycapSkin"
                                       << "Blue.keycapskin"
                                       << "Blue.keycapskin"
                                       << "Blue.keycapskin"
                                       << "yiflan8keycap"
                                       << "sigAddKeycapSkin"
                                       << "yiflan8cap";
    }

    void archivesInstallPerKind()
    {
        QFETCH(QString, tag);
        QFETCH(QString, fileName);
        QFETCH(QString, archived);
        QFETCH(QString, item);
        QFETCH(QString, kind);
        QFETCH(QString, signal);
        QFETCH(QString, type);
        serve("/files/" + fileName, zipOf({{archived.toUtf8() + "/", {}, 'd'},
                                           {archived.toUtf8() + "/manifest.json", R"({"Version":"1.0"})"}}));
        QSignalSpy loadPlugin(m_user.get(), &KXUser::sigLoadPlugin);
        QSignalSpy loadIcons(m_user.get(), &KXUser::sigLoadIconPack);
        QSignalSpy keypad(m_user.get(), &KXUser::sigAddKeyPadPack);
        QSignalSpy skin(m_user.get(), &KXUser::sigAddKeycapSkin);
        QSignalSpy finished(m_user.get(), &KXUser::sigDownloadFinished);

        QVERIFY(install(tag, "p1", "/files/" + fileName));

        const QString folder = QDir::toNativeSeparators(appData(kind));
        QCOMPARE(KXTest::readFile(folder + "/" + item + "/manifest.json"), QByteArray(R"({"Version":"1.0"})"));
        // No archive, no temporary file, no unpacking folder stays beside the item.
        QCOMPARE(leftovers(kind, {item}), QStringList());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toString(), QString("p1"));
        if (signal == "sigLoadPlugin")
            QCOMPARE(loadPlugin.value(0), (QVariantList{item, folder}));
        if (signal == "sigLoadIconPack")
            QCOMPARE(loadIcons.value(0), (QVariantList{item, folder}));
        if (signal == "sigAddKeyPadPack")
            QCOMPARE(keypad.value(0), (QVariantList{"Set.KXcap", "Shiny"}));
        if (signal == "sigAddKeycapSkin")
            QCOMPARE(skin.value(0), (QVariantList{item, "Shiny"}));
        const QJsonObject newest = notifications().first().toObject();
        QCOMPARE(newest.value("status").toString(), QString("success"));
        QCOMPARE(newest.value("type").toString(), type);
        QCOMPARE(newest.value("data").toString(), QString("Shiny"));
        // The account looks installed items up where they were put.
        QCOMPARE(m_content->installedFolder(tag, m_server->url("/files/" + fileName)),
                 QDir::toNativeSeparators(folder + "/" + item));
    }

    // A pack bought from the site is fetched whatever the case of its ending; a file of no kind
    // the pack could be installed as is refused where the user sees it.
    void boughtPacksByTheCaseOfTheirEnding_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("installs");
        QTest::newRow("upper case") << "Pack.KXICON" << true;
        QTest::newRow("lower case") << "Pack.kxicon" << true;
        QTest::newRow("another kind") << "Pack.png" << false;
    }
    void boughtPacksByTheCaseOfTheirEnding()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, installs);
        serve("/files/" + fileName,
              zipOf({{"Pack.kxIconPack/", {}, 'd'}, {"Pack.kxIconPack/manifest.json", R"({"Version":"1.0"})"}}));
        m_server->addAccount("tk", QJsonObject{{"name", "Buyer"}});
        m_server->addProduct(QJsonObject{
            {"id", "9"}, {"version", "1.0"}, {"name", "Shiny"}, {"download", m_server->url("/files/" + fileName)}});
        QSignalSpy done(m_content.get(), &KXPurchasedContent::installed);
        QSignalSpy told(m_user.get(), &KXUser::sigCreateNotification);
        QVERIFY(
            KXAccountRequest::parse("kexora://x?event=downloadKexoraIcon&token=tk&productID=9").dispatch(m_user.get()));
        if (installs) {
            QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
            QVERIFY(QFileInfo::exists(appData("icons/Pack.kxIconPack/manifest.json")));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 10000);
            QVERIFY(told.last().at(0).toString().contains("Shiny"));
            QVERIFY(m_server->requests("GET", "/files/" + fileName).isEmpty());
            QCOMPARE(done.count(), 0);
        }
    }

    // An update replaces the installed plugin only once the new one is whole, the running copy
    // stopped first; a broken or hostile archive leaves the installed one as it was.
    void hostileOrBrokenArchivesLeaveTheInstalledItem_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole update") << QList<Entry>{{"Tool.kxPlugin/manifest.json", "new"}} << true;
        QTest::newRow("path leaving the folder")
            << QList<Entry>{{"Tool.kxPlugin/manifest.json", "new"}, {"../../escaped.txt", "x"}} << false;
        QTest::newRow("link leaving the folder")
            << QList<Entry>{{"Tool.kxPlugin/manifest.json", "new"}, {"Tool.kxPlugin/up", "/etc", 'l'}} << false;
        QTest::newRow("two items") << QList<Entry>{{"Tool.kxPlugin/manifest.json", "new"}, {"Other/x", "y"}} << false;
        QTest::newRow("item of another kind") << QList<Entry>{{"Tool.kxIconPack/manifest.json", "new"}} << false;
        QTest::newRow("loose file") << QList<Entry>{{"manifest.json", "new"}} << false;
    }

    void hostileOrBrokenArchivesLeaveTheInstalledItem()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, accepted);
        KXTest::writeFile(appData("plugins/Tool.kxPlugin/manifest.json"), "old");
        serve("/files/Tool.kxPlugin.kxplugin", zipOf(entries));
        QSignalSpy update(m_user.get(), &KXUser::sigUpdatePlugin);
        QSignalSpy told(m_user.get(), &KXUser::sigCreateNotification);

        QCOMPARE(install("getKexoraPlugin", "p2", "/files/Tool.kxPlugin.kxplugin", true), accepted);

        QCOMPARE(KXTest::readFile(appData("plugins/Tool.kxPlugin/manifest.json")),
                 QByteArray(accepted ? "new" : "old"));
        QCOMPARE(leftovers("plugins", {"Tool.kxPlugin"}), QStringList());
        QVERIFY(!QFileInfo::exists(appData("escaped.txt")));
        QVERIFY(!QFileInfo::exists(Utilities::getAppDataLocation() + "/../escaped.txt"));
        QCOMPARE(update.count(), accepted ? 1 : 0);
        QCOMPARE(m_hookCalls.contains("stop Tool.kxPlugin present"), accepted);
        QVERIFY(m_hookCalls.contains("cache Tool.kxPlugin"));
        QCOMPARE(notifications().first().toObject().value("status").toString(),
                 QString(accepted ? "success" : "error"));
        // A refusal shows at once, not only in the notification list.
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last().at(0).toString(), notifications().first().toObject().value("title").toString());
    }

    // A scene goes to the profile store without a row; a bundle and a background stay files.
    void filesThatAreNotUnpacked()
    {
        serve("/files/Desk.kexoraProfile", "scene bytes");
        serve("/files/Pack.kxbundle", "bundle bytes");
        serve("/files/Waves.mp4", "video bytes");
        QSignalSpy rows(m_user.get(), &KXUser::sigCreateDownloadItem);
        QSignalSpy bundle(m_user.get(), &KXUser::sigInstallBundle);
        QSignalSpy finished(m_user.get(), &KXUser::sigDownloadFinished);

        QVERIFY(install("getKexoraScene", "s1", "/files/Desk.kexoraProfile"));
        QCOMPARE(rows.count(), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_hookCalls, QStringList{"scene Desk.kexoraProfile scene bytes"});

        QVERIFY(install("getKexoraBundle", "b1", "/files/Pack.kxbundle"));
        const QString bundlePath = QDir::toNativeSeparators(appData("bundles/Pack.kxbundle"));
        QCOMPARE(bundle.value(0), QVariantList{bundlePath});
        QCOMPARE(KXTest::readFile(bundlePath), QByteArray("bundle bytes"));

        QVERIFY(install("getKexoraAnimatedBackground", "v1", "/files/Waves.mp4"));
        const QString video = QDir::toNativeSeparators(appData("videoBackground/Waves.mp4"));
        QCOMPARE(KXTest::readFile(video), QByteArray("video bytes"));
        QVERIFY(m_hookCalls.contains("background " + video));
        QCOMPARE(leftovers("videoBackground", {"Waves.mp4"}), QStringList());
    }

    // A download that fails or is cancelled leaves no file, and its row is told to go.
    void failedAndCancelledDownloadsLeaveNothing()
    {
        QSignalSpy finished(m_user.get(), &KXUser::sigDownloadFinished);
        QVERIFY(!install("getKexoraPlugin", "gone", "/files/Missing.kxplugin"));
        QCOMPARE(finished.value(0), QVariantList{"gone"});
        QCOMPARE(notifications().first().toObject().value("status").toString(), QString("error"));
        QVERIFY(!m_content->isRunning("gone"));

        KXServiceStandIn::File slow;
        slow.content = QByteArray(64 * 1024, 'x');
        slow.chunkDelayMs = 50;
        m_server->serveFile("/files/Slow.kxplugin", slow);
        QSignalSpy installed(m_content.get(), &KXPurchasedContent::installed);
        QSignalSpy failed(m_content.get(), &KXPurchasedContent::installFailed);
        const QString target = QDir::toNativeSeparators(appData("plugins/Slow.kxplugin"));
        // The row's cancel comes while the transfer runs (on its own thread).
        QObject context;
        bool cancelled = false;
        int reportsAfterCancel = 0;
        connect(m_user.get(), &KXUser::sigUpdateDownloadProgress, &context, [&] {
            if (cancelled) {
                ++reportsAfterCancel;
                return;
            }
            cancelled = true;
            m_user->onCancelDownload("slow", target);
        });
        m_user->startDownload("getKexoraPlugin", "slow", "Slow", m_server->url("/files/Slow.kxplugin"), false);
        QTRY_VERIFY(cancelled);
        // The transfer has stopped, and what it told on its way out has been heard.
        QTRY_VERIFY(!m_content->isRunning("slow"));
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(installed.count(), 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(leftovers("plugins", {}), QStringList());
        // The download button no longer counts it.
        QCOMPARE(finished.last(), QVariantList{"slow"});
        QCOMPARE(reportsAfterCancel, 0);
    }

    // File names that would make the kind folder itself the item, or leave a loose file among the
    // installed items, are refused before anything.
    void unusableFileNamesAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plainName");
        QTest::newRow("suffix only") << "https://cdn.example.test/files/.kxplugin" << false;
        QTest::newRow("folder") << "https://cdn.example.test/files/" << false;
        QTest::newRow("dot dot") << "https://cdn.example.test/files/.." << false;
        QTest::newRow("no plugin archive") << "https://cdn.example.test/files/tool.exe" << true;
    }

    void unusableFileNamesAreRefused()
    {
        QFETCH(QString, address);
        QFETCH(bool, plainName);
        QSignalSpy rows(m_user.get(), &KXUser::sigCreateDownloadItem);
        m_user->startDownload("getKexoraPlugin", "bad", "Bad", address, false);
        QCOMPARE(rows.count(), 0);
        QVERIFY(!m_content->isRunning("bad"));
        QCOMPARE(KXPurchasedContent::targetFileName(address).isEmpty(), !plainName);
    }

    // The notice file keeps what others wrote, puts the newest first and stays bounded.
    void notificationsKeepForeignKeysNewestFirst()
    {
        KXTest::writeFile(KXPurchasedContent::notificationFile(), R"({"other": 7, "notifications": []})");
        QSignalSpy mark(m_user.get(), &KXUser::sigUpdateNotificationButtonState);
        KXPurchasedContent::saveLocalNotification(m_user.get(), "a", "m", "information", 1, "first", "plugin");
        KXPurchasedContent::saveLocalNotification(m_user.get(), "b", "m", "success", 3000000000LL, "second", "plugin");
        const QJsonObject document =
            QJsonDocument::fromJson(KXTest::readFile(KXPurchasedContent::notificationFile())).object();
        QCOMPARE(document.value("other").toInt(), 7);
        const QJsonArray list = document.value("notifications").toArray();
        QCOMPARE(list.at(0).toObject().value("title").toString(), QString("second"));
        QCOMPARE(qint64(list.at(0).toObject().value("timestamp").toDouble()), 3000000000LL);
        QCOMPARE(list.at(1).toObject().value("title").toString(), QString("first"));
        QCOMPARE(mark.count(), 2);
        for (int i = 0; i < KXPurchasedContent::MaxNotifications + 5; ++i)
            KXPurchasedContent::saveLocalNotification(nullptr, "c", "m", "information", i, "more", "plugin");
        QCOMPARE(notifications().size(), KXPurchasedContent::MaxNotifications);
    }

    // A scene's plugins: owned and missing ones are offered, the rest go to the site's cart.
    void frontPluginsOfAScene()
    {
        Browser browser;
        setSetting("PlavudSite/BaseUrl", "https://site.example.test/");
        setSetting("PlavudSite/BaseUrl_DUSTUV", "https://site.example.test/");
        m_server->addAccount("tok+/=", QJsonObject{{"nickName", "N"}});
        m_user->loginWidthToken("tok+/=");
        KXTest::writeFile(appData("plugins/Have.kxPlugin/manifest.json"), R"({"Version":"2"})");
        serve("/files/Need.kxPlugin.kxplugin", zipOf({{"Need.kxPlugin/manifest.json", R"({"Version":"1"})"}}));
        m_server->route("GET", "/user/productInfo/getBatch", [this](const KXServiceStandIn::Request &) {
            const QJsonArray data{QJsonObject{{"id", "have"},
                                              {"owned", "1"},
                                              {"download", m_server->url("/files/Have.kxPlugin.kxplugin")},
                                              {"name", "Have"}},
                                  QJsonObject{{"id", "need"},
                                              {"download", m_server->url("/files/Need.kxPlugin.kxplugin")},
                                              {"name", "Need"}},
                                  QJsonObject{{"id", "buy"},
                                              {"owned", "0"},
                                              {"download", m_server->url("/files/Buy.kxplugin")},
                                              {"name", "Buy"}}};
            return KXServiceStandIn::Reply::with(200,
                                                 QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson());
        });
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Yes)).then(UiPrompts::Answer::press(QMessageBox::Yes));
        QSignalSpy installed(m_content.get(), &KXPurchasedContent::installed);

        m_content->checkFrontPlugins(m_user.get(), QJsonObject{{"id", "scene"}, {"frontPlugin", "have;need;;buy"}});

        QVERIFY(KXTest::waitFor([&] { return !browser.urls().isEmpty(); }, 10000));
        const auto batch = m_server->requests("GET", "/user/productInfo/getBatch");
        QCOMPARE(batch.size(), 1);
        QCOMPARE(batch.first().query, QString("productIds=have,need,,buy"));
        QVERIFY(KXTest::waitFor([&] { return installed.count() == 1; }, 10000));
        QVERIFY(QFileInfo::exists(appData("plugins/Need.kxPlugin/manifest.json")));
        QCOMPARE(prompts.asked().size(), 2);

        const QUrl cart = browser.urls().first();
        QCOMPARE(cart.host(), QString("site.example.test"));
        QCOMPARE(cart.path(), QString("/login"));
        const QUrlQuery query(cart);
        QCOMPARE(query.queryItemValue("frontPluginIds"), QString("have,need,buy"));
        QCOMPARE(query.queryItemValue("event"), QString("addCart"));
        QCOMPARE(query.queryItemValue("page"), QString("home"));
        QVERIFY(cart.toString(QUrl::FullyEncoded).contains("token=tok%2B%2F%3D"));
    }

    void loginPathPerEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("path");
        QTest::newRow("Krezi") << "Krezi-Gelzal807"
                               << "/login_prikvid";
        QTest::newRow("Q") << "Q-Vreplal"
                           << "/login_qVreplal";
        QTest::newRow("ZETOL") << "ZETOLXostol"
                               << "/login_ZETOL";
        QTest::newRow("other") << "Anything"
                               << "/login";
    }

    void loginPathPerEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, path);
        QCOMPARE(KXPurchasedContent::loginPathFor(edition), path);
    }
};

KX_TEST(TestPurchasedContent)
#include "tst_purchasedcontent.moc"
