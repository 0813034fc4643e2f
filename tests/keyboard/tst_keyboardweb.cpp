#include "kxservicestandin.h"
#include "kxtestenv.h"

#include "common/downloader.h"
#include "common/kxservices.h"
#include "common/utilities.h"
#include "keyboard/keyboardbundletransfer.h"
#include "keyboard/yiflan8prowebwidget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

namespace {

QByteArray zipOf(const QList<QPair<QByteArray, QByteArray>> &files)
{
    QByteArray out(1 << 20, '\0');
    size_t used = 0;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto &file : files) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, file.first.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, file.second.size());
        archive_write_header(a, entry);
        archive_write_data(a, file.second.constData(), size_t(file.second.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(int(used));
    return out;
}

QByteArray versionJson(const char *version)
{
    return QJsonDocument(QJsonObject{{"version", version}}).toJson();
}

} // namespace

class TestKeyboardWeb : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_installation;

    // The bundle's updates come through the program's downloader, as in the window.
    struct DownloaderTransfer : KeyboardBundleTransfer
    {
        void fetchDocument(const QString &address, QObject *context,
                           std::function<void(const QByteArray &)> done) override
        {
            Downloader::requestDocument(address, context,
                                        [done](const QByteArray &body, QNetworkReply::NetworkError) { done(body); });
        }
        void fetchFile(const QString &address, const QString &target, const QString &sha256, QObject *context,
                       std::function<void(bool)> done) override
        {
            Downloader::requestFile(address, target, sha256, context, std::move(done));
        }
    } m_transfer;

private slots:
    void initTestCase()
    {
        KXServices::provide<KeyboardBundleTransfer>(&m_transfer);
        KeyboardWebBundle::setInstallationFolder(m_installation.path());
        KXTest::writeFile(m_installation.path() + "/page/index.html", "<p>shipped</p>");
        KXTest::writeFile(m_installation.path() + "/page/version.json", versionJson("1.2.9"));
        KXTest::writeFile(m_installation.path() + "/fonts/a.woff", "font");
    }

    void cleanupTestCase()
    {
        KeyboardWebBundle::setInstallationFolder(QString());
        KXServices::withdraw<KeyboardBundleTransfer>(&m_transfer);
    }

    void init() { KXTest::resetUserData(); }

    // The bundle is copied once; an announced version replaces the page only when it is newer
    // and the archive holds a whole page; the rest of the working copy stays.
    void update_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("rightHash");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("page");
        const QByteArray whole = zipOf({{"web/index.html", "<p>new</p>"}, {"web/version.json", versionJson("1.2.10")}});
        QTest::newRow("newer") << "1.2.10"
                               << "web.zip" << whole << true << "updated" << QByteArray("<p>new</p>");
        QTest::newRow("same") << "1.2.9"
                              << "web.zip" << whole << true << "unchanged" << QByteArray("<p>shipped</p>");
        QTest::newRow("older") << "1.2.8"
                               << "web.zip" << whole << true << "unchanged" << QByteArray("<p>shipped</p>");
        QTest::newRow("no version file") << "1.3"
                                         << "web.zip" << zipOf({{"web/index.html", "<p>half</p>"}}) << true << "failed"
                                         << QByteArray("<p>shipped</p>");
        QTest::newRow("two top folders") << "1.3"
                                         << "web.zip"
                                         << zipOf({{"a/index.html", "x"}, {"a/version.json", "{}"}, {"b/x", "y"}})
                                         << true << "failed" << QByteArray("<p>shipped</p>");
        QTest::newRow("upper-case ending is no zip")
            << "1.3"
            << "web.ZIP" << whole << true << "failed" << QByteArray("<p>shipped</p>");
        QTest::newRow("wrong hash") << "1.3"
                                    << "web.zip" << whole << false << "failed" << QByteArray("<p>shipped</p>");
    }

    void update()
    {
        QFETCH(QString, offered);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, archive);
        QFETCH(bool, rightHash);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, page);
        KXServiceStandIn server;
        KXServiceStandIn::File file;
        file.content = archive;
        server.serveFile("/bundles/" + fileName, file);
        const QByteArray hash = rightHash ? QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()
                                          : QByteArray(64, 'a');
        server.route("GET", "/update.json",
                     KXServiceStandIn::Reply::with(
                         200,
                         QJsonDocument(
                             QJsonObject{{"Yiflan8Web", QJsonObject{{"Version", offered},
                                                                    {"downloadURL", server.url("/bundles/" + fileName)},
                                                                    {"sha256", QString::fromLatin1(hash)}}}})
                             .toJson()));
        KeyboardWebBundle bundle;
        bundle.seed();
        QCOMPARE(KeyboardWebBundle::localVersion(), QString("1.2.9"));
        QSignalSpy updated(&bundle, &KeyboardWebBundle::updated);
        QSignalSpy unchanged(&bundle, &KeyboardWebBundle::unchanged);
        QSignalSpy failed(&bundle, &KeyboardWebBundle::failed);

        bundle.checkForUpdate(server.url("/update.json"));
        QVERIFY(KXTest::waitFor([&] { return updated.count() + unchanged.count() + failed.count() > 0; }, 10000));

        QCOMPARE(outcome, updated.count()     ? QString("updated")
                          : unchanged.count() ? QString("unchanged")
                                              : QString("failed"));
        QCOMPARE(KXTest::readFile(KeyboardWebBundle::pageFile()), page);
        QCOMPARE(KXTest::readFile(KeyboardWebBundle::workingFolder() + "/fonts/a.woff"), QByteArray("font"));
        // Nothing half-unpacked stays beside the downloads.
        const QStringList leftovers =
            QDir(KeyboardWebBundle::updateFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(leftovers, QStringList());
        QVERIFY(!QFileInfo::exists(KeyboardWebBundle::pageFolder() + ".old"));

        // Seeding happens once: a later start keeps the updated page.
        bundle.seed();
        QCOMPARE(KXTest::readFile(KeyboardWebBundle::pageFile()), page);
    }

    // A program update brings a newer page than the one in use: seeding takes it. A page of a
    // later version than the program's (an announced update) stays.
    void aNewerShippedPageReplacesAnOlderOne()
    {
        KXTest::writeFile(KeyboardWebBundle::pageFile(), "<p>old</p>");
        KXTest::writeFile(KeyboardWebBundle::versionFile(), versionJson("1.2.8"));
        KeyboardWebBundle bundle;
        bundle.seed();
        QCOMPARE(KXTest::readFile(KeyboardWebBundle::pageFile()), QByteArray("<p>shipped</p>"));
        QCOMPARE(KeyboardWebBundle::localVersion(), QString("1.2.9"));

        KXTest::writeFile(KeyboardWebBundle::pageFile(), "<p>announced</p>");
        KXTest::writeFile(KeyboardWebBundle::versionFile(), versionJson("1.3.0"));
        bundle.seed();
        QCOMPARE(KXTest::readFile(KeyboardWebBundle::pageFile()), QByteArray("<p>announced</p>"));
    }

    // What the page asks for in its queries, and what is no setting at all.
    void pageSettings_data()
    {
        using Kind = KeyboardWebSetting::Kind;
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("kind"); // -1: no setting
        QTest::addColumn<int>("value");
        QTest::newRow("light level") << "light-level:5" << int(Kind::LightLevel) << 5;
        QTest::newRow("light level too high") << "light-level:6" << -1 << 0;
        QTest::newRow("light speed lowest") << "light-speed:1" << int(Kind::LightSpeed) << 1;
        QTest::newRow("light speed zero") << "light-speed:0" << -1 << 0;
        QTest::newRow("light mode") << "light-mode:9" << int(Kind::LightMode) << 9;
        QTest::newRow("padded number") << "light-mode:07" << -1 << 0;
        QTest::newRow("layout mac") << "layout:mac" << int(Kind::Layout) << 0;
        QTest::newRow("layout windows") << "layout:windows" << int(Kind::Layout) << 1;
        QTest::newRow("other layout") << "layout:Windows" << -1 << 0;
        QTest::newRow("style") << "style:5" << int(Kind::Style) << 5;
        QTest::newRow("no style 0") << "style:0" << -1 << 0;
        QTest::newRow("plain query") << "ping" << -1 << 0;
        QTest::newRow("unknown setting") << "volume:3" << -1 << 0;
    }
    void pageSettings()
    {
        QFETCH(QString, request);
        QFETCH(int, kind);
        QFETCH(int, value);
        const std::optional<KeyboardWebSetting> setting = KeyboardWebSetting::parse(request);
        QCOMPARE(setting.has_value(), kind >= 0);
        if (setting) {
            QCOMPARE(int(setting->kind), kind);
            QCOMPARE(setting->value, value);
        }
    }
};

KX_TEST(TestKeyboardWeb)
#include "tst_keyboardweb.moc"
