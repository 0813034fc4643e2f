#include "kxservicestandin.h"
#include "kxtestenv.h"
#include "kxtestzip.h"

#include "apptestsupport.h"

#include "account/kxuser.h"
#include "app/kxapplication.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "images/kxiconlibrary.h"
#include "images/kxiconlistwidget.h"

#include <QRegularExpression>
#include "store/kxstore.h"
#include "store/kxstorecachehandler.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTest>
#include <QWebSocket>

#include <memory>

// Icon packs that come from the store and the account reach an open icon library, packs removed
// in the library leave the store's record, and a downloaded bundle is installed and removed.

namespace {

const QString model = QStringLiteral("Xamon49E");
const QString serial = QStringLiteral("ICONS001");

QByteArray pngBytes()
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QList<QPair<QString, QByteArray>> packEntries(const QString &folder, const QString &name)
{
    return {{folder + "/manifest.json", QJsonDocument(QJsonObject{{"Name", name}, {"Version", "1"}}).toJson()},
            {folder + "/icons.json", R"([{"path":"a.png","name":"a","tags":["t"]}])"},
            {folder + "/icons/a.png", pngBytes()}};
}

// Qt's own WebSocket client plays the store page.
class StorePage
{
public:
    StorePage()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            received << QJsonDocument::fromJson(text.toUtf8()).object().value("kexoraStoreEvent").toString();
        });
    }
    bool open(const KXStore &store)
    {
        if (!KXTest::waitFor([&store] { return store.isListening(); }, 10000))
            return false;
        socket.open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(store.getServerPort()).arg(store.sessionToken())));
        return KXTest::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void send(const QString &module, const QString &event, const QJsonObject &payload)
    {
        socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"kexoraStoreModule", module}, {"kexoraStoreEvent", event}, {"payload", payload}})
                .toJson(QJsonDocument::Compact)));
    }
    QWebSocket socket;
    QStringList received;
};

// A pack as an installer leaves it in the icons folder.
void installPack(const QString &folder, const QString &name)
{
    for (const auto &entry : packEntries(folder, name)) {
        const QString path = Utilities::getKexoraIconsPath() + "/" + entry.first;
        QDir().mkpath(QFileInfo(path).absolutePath());
        KXTest::writeFile(path, entry.second);
    }
}

bool lists(KXIconLibrary *library, const QString &packFolder)
{
    for (KXIconListWidget *grid : library->grids()) {
        if (grid->getIconPackFileName() == packFolder)
            return true;
    }
    return false;
}

bool storeRecords(const QString &packFolder)
{
    for (const QJsonValue &value : KXStoreCacheHandler::getDownloadedStoreCacheData("icons", QString())) {
        if (value.toObject().value("fileName").toString() == packFolder)
            return true;
    }
    return false;
}

} // namespace

class TestE2eIconPacks : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    KXIconLibrary *openLibrary()
    {
        window->showIconLibraryWindow();
        KXIconLibrary *library = window->iconLibraryWindow();
        if (library)
            library->hide(); // shown windows are not needed for the lists
        return library;
    }

private slots:
    void init()
    {
        QVERIFY(AppTest::startWindow(window, pad, model, serial));
        QDir().mkpath(Utilities::getKexoraIconsPath());
        QDir().mkpath(Utilities::getKexoraStoreCachePath());
    }

    void cleanup() { AppTest::stopWindow(window, pad); }

    // Installed from the store while the library is open, the pack is listed at once; removed
    // in the library, it is no longer the store's either.
    void storePackReachesTheOpenLibraryAndItsRemovalTheStore()
    {
        KXIconLibrary *library = openLibrary();
        QVERIFY(library);
        QVERIFY(!lists(library, "Fresh.kxIconPack"));

        const QString archive = KXTest::homeDir() + "/Fresh.kxIconPack.zip";
        QVERIFY(KXTest::makeZip(archive, packEntries("Fresh.kxIconPack", "Fresh")));
        KXServiceStandIn service;
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        service.serveFile("/files/Fresh.kxIconPack.zip", file);
        StorePage page;
        QVERIFY(page.open(*window->storeWindow()));
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        page.send("icons", "requestInstallIconPack",
                  {{"url", service.url("/files/Fresh.kxIconPack.zip")}, {"title", "Fresh"}});
        QTRY_VERIFY_WITH_TIMEOUT(lists(library, "Fresh.kxIconPack"), 20000);
        QVERIFY(storeRecords("Fresh.kxIconPack"));
        // Downloaded again, the pack keeps one section.
        emit window->storeWindow()->sigLoadIconPack("Fresh.kxIconPack", Utilities::getKexoraIconsPath());
        QCOMPARE(library->grids().size(), library->headers().size());
        int sections = 0;
        for (KXIconListWidget *grid : library->grids())
            sections += grid->getIconPackFileName() == "Fresh.kxIconPack" ? 1 : 0;
        QCOMPARE(sections, 1);

        // The library's own removal: its menu, then the question.
        KXIconListWidget *grid = nullptr;
        for (KXIconListWidget *candidate : library->grids())
            grid = candidate->getIconPackFileName() == "Fresh.kxIconPack" ? candidate : grid;
        QVERIFY(grid);
        UiPrompts::Script removal;
        removal
            .then([](const UiPrompts::Request &request) { return UiPrompts::Answer::choose(request.entries.last()); })
            .then(UiPrompts::Answer::press(QMessageBox::Ok));
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(removal.asked().size(), 2);
        QVERIFY(!lists(library, "Fresh.kxIconPack"));
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraIconsPath() + "/Fresh.kxIconPack"));
        QVERIFY(!storeRecords("Fresh.kxIconPack"));
    }

    // The store's removal takes the pack out of an open library, not only off the disk.
    void storeRemovalLeavesTheOpenLibrary()
    {
        installPack("Old.kxIconPack", "Old");
        KXIconLibrary *library = openLibrary();
        QVERIFY(library && lists(library, "Old.kxIconPack"));

        StorePage page;
        QVERIFY(page.open(*window->storeWindow()));
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        page.send("icons", "requestUninstallIconPack",
                  {{"url", "http://h/files/Old.kxIconPack.zip"}, {"title", "Old"}});
        QTRY_VERIFY_WITH_TIMEOUT(!lists(library, "Old.kxIconPack"), 10000);
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraIconsPath() + "/Old.kxIconPack"));
    }

    // Packs the account downloads go to the open library too; an update replaces the section.
    void accountPacksReachTheOpenLibrary()
    {
        KXIconLibrary *library = openLibrary();
        QVERIFY(library);
        installPack("Bought.kxIconPack", "Bought");
        const QString folder = QDir::toNativeSeparators(Utilities::getKexoraIconsPath());
        emit window->account()->sigLoadIconPack("Bought.kxIconPack", folder);
        QVERIFY(lists(library, "Bought.kxIconPack"));
        KXTest::writeFile(Utilities::getKexoraIconsPath() + "/Bought.kxIconPack/manifest.json",
                          QJsonDocument(QJsonObject{{"Name", "Bought again"}, {"Version", "2"}}).toJson());
        emit window->account()->sigUpdateIconPack("Bought.kxIconPack", folder);
        // The program's own pack and the bought one, updated in place.
        QStringList names;
        for (KXIconLibraryCategory *header : library->headers())
            names << header->getCategory();
        QCOMPARE(names.size(), 2);
        QVERIFY2(names.filter(QRegularExpression("^Bought")).size() == 1 && names.filter("Bought again").size() == 1,
                 qPrintable(names.join(", ")));
    }

    // A bundle the account downloaded is installed like one opened with the program, and its
    // file is gone when the account's signal returns.
    void accountBundleIsInstalledAndRemoved()
    {
        const QString iconPackage = KXTest::homeDir() + "/arrows.kxicon";
        QVERIFY(KXTest::makeZip(iconPackage, packEntries("Arrows.kxIconPack", "Arrows")));
        const QString bundle = KXTest::homeDir() + "/downloads/set.kxbundle";
        QDir().mkpath(QFileInfo(bundle).absolutePath());
        QVERIFY(KXTest::makeZip(bundle, {{"icons/arrows.kxicon", KXTest::readFile(iconPackage)}}));
        emit window->account()->sigInstallBundle(bundle);
        QVERIFY(!QFileInfo::exists(bundle));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(Utilities::getKexoraIconsPath() + "/Arrows.kxIconPack/icons/a.png"),
                                 10000);
    }
};

KX_TEST(TestE2eIconPacks)
#include "tst_e2e_iconpacks.moc"
