#include "assembledwindow.h"
#include "lowcontrast.h"

#include "app/kxsupportwidget.h"
#include "app/kxtoolbarwidget.h"
#include "catalogue/kxsearchwidget.h"
#include "common/kxsearchbox.h"
#include "common/kxbundle.h"
#include "common/utilities_paths.h"
#include "images/kxiconlibrary.h"
#include "store/kxstore.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebSocket>

// Places that would stand empty on a fresh start with no web service say what is there and
// why the rest is missing, and what the program brings of its own is there.
namespace {

QPushButton *toolbarButton(Kexora &window, const QString &objectName)
{
    return window.findChild<QPushButton *>(objectName);
}

// What the store page is told when it greets the program, read as the page reads it.
QJsonObject storeGreeting(KXStore *store)
{
    QWebSocket page;
    page.open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(store->getServerPort()).arg(store->sessionToken())));
    if (!KXTest::waitFor([&] { return page.state() == QAbstractSocket::ConnectedState; }, 5000))
        return {};
    QJsonObject hello;
    QObject::connect(&page, &QWebSocket::textMessageReceived, [&](const QString &text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        if (message.value(QStringLiteral("kexoraStoreEvent")).toString() == QLatin1String("hello"))
            hello = message.value(QStringLiteral("payload")).toObject();
    });
    page.sendTextMessage(
        QJsonDocument(QJsonObject{{QStringLiteral("kexoraStoreModule"), QStringLiteral("store")},
                                  {QStringLiteral("kexoraStoreEvent"), QStringLiteral("registerIndex")},
                                  {QStringLiteral("payload"), QJsonObject()}})
            .toJson(QJsonDocument::Compact));
    if (!KXTest::waitFor([&] { return !hello.isEmpty(); }, 5000))
        return {};
    return hello;
}

} // namespace

class TestEmptyPlaces : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:EMPTY001"));
    }

    // The store's "Installed" list names what is installed, the built-in plugins and icon pack
    // included, and the page says in words that no store service is set up and where.
    void storeListsWhatIsInstalled()
    {
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("EMPTY001")));
        // The window's store listens from the start; its page greets it as below.
        KXStore *store = window->storeWindow();
        QVERIFY(store);
        QVERIFY(KXTest::waitFor([&] { return store->isListening(); }, 10000));
        const QJsonObject hello = storeGreeting(store);
        QVERIFY(!hello.isEmpty());

        QStringList builtInPlugins;
        QStringList packs;
        for (const QJsonValue &value : hello.value(QStringLiteral("installedContent")).toArray()) {
            const QJsonObject item = value.toObject();
            if (!item.value(QStringLiteral("builtIn")).toBool())
                continue;
            (item.value(QStringLiteral("kind")).toString() == QLatin1String("plugins") ? builtInPlugins : packs)
                << item.value(QStringLiteral("title")).toString();
        }
        const int shipped = int(QDir(KXBundle::resourcesPath() + QStringLiteral("/plugins"))
                                    .entryList({QStringLiteral("*.kxPlugin")}, QDir::Dirs)
                                    .size());
        QVERIFY(shipped > 0);
        QCOMPARE(builtInPlugins.size(), shipped);
        // Names in the interface language, not folder names.
        QVERIFY2(builtInPlugins.contains(QStringLiteral("Browser")), qPrintable(builtInPlugins.join(", ")));
        QCOMPARE(packs, QStringList{QStringLiteral("Basic Icons")});

        const QJsonObject texts = hello.value(QStringLiteral("texts")).toObject();
        const QString notice = texts.value(QStringLiteral("notConfigured")).toString();
        QVERIFY2(notice.contains(QStringLiteral("store service")), qPrintable(notice));
        QVERIFY2(notice.contains(Utilities::getKexoraConfigFilePath()), qPrintable(notice));
        QVERIFY2(!notice.contains(QStringLiteral("BaseUrl")), qPrintable(notice));
        QCOMPARE(texts.value(QStringLiteral("installed")).toString(), QStringLiteral("Installed"));
    }

    // The icon library opens with the program's own pack.
    void iconLibraryHoldsTheShippedPack()
    {
        Assembled::Window window;
        QPushButton *opener = toolbarButton(*window, QStringLiteral("iconLibraryOpener"));
        QVERIFY(opener);
        opener->click();
        KXIconLibrary *library = window->iconLibraryWindow();
        QVERIFY(library);
        QStringList names;
        for (KXIconLibraryCategory *header : library->headers())
            names << header->getCategory();
        QVERIFY2(names.contains(QStringLiteral("Basic Icons (18)")), qPrintable(names.join(", ")));
        QVERIFY(library->emptyNotice()->isHidden());
        library->close();
    }

    // A search of the icon library that matches no icon says so, as the action list does,
    // instead of leaving the pane empty; taking the words back brings the packs back.
    void anIconSearchMatchingNothingSaysSo()
    {
        Assembled::Window window;
        QPushButton *opener = toolbarButton(*window, QStringLiteral("iconLibraryOpener"));
        QVERIFY(opener);
        opener->click();
        KXIconLibrary *library = window->iconLibraryWindow();
        QVERIFY(library);
        QTRY_VERIFY(library->isVisible());
        KXSearchBox *field = library->searchWidget()->searchBox;
        QTest::keyClicks(field, QStringLiteral("qqzzxx"));
        QLabel *notice = library->noMatchNotice();
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("No matching icons found"));
        for (KXIconLibraryCategory *header : library->headers())
            QVERIFY(!header->isVisible());
        const QStringList faint = LowContrast::inWindow(library);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));

        field->clear();
        QTRY_VERIFY(!notice->isVisible());
        QVERIFY(library->headers().first()->isVisible());
        library->close();
    }

    // Discover with no content service, and the contact strip with no contact, say so.
    void unconfiguredPlacesExplainThemselves()
    {
        Assembled::Window window;
        QPushButton *discover = toolbarButton(*window, QStringLiteral("navigationButton"));
        QVERIFY(discover);
        discover->click();
        QWidget *navigation = window->navigationWindow();
        QVERIFY(navigation);
        QStringList notices;
        for (QLabel *label : navigation->findChildren<QLabel *>(QStringLiteral("navigationNotice"))) {
            if (!label->isHidden())
                notices << label->text();
        }
        QVERIFY2(!notices.isEmpty(), "no notice on the navigation pages");
        for (const QString &notice : notices)
            QVERIFY2(notice.contains(QStringLiteral("content service"))
                         && notice.contains(QStringLiteral("settings file")),
                     qPrintable(notice));
        navigation->close();

        QLabel *hint = window->supportStrip()->emptyHint();
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QVERIFY(!hint->text().isEmpty());
    }
};

KX_TEST(TestEmptyPlaces)
#include "tst_emptyplaces.moc"
