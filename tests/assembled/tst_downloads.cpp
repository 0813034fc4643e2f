#include "pluginsupport.h"

#include "kxservicestandin.h"
#include "kxtestzip.h"
#include "lowcontrast.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloaditem.h"
#include "account/kxdownloadprogresswidget.h"
#include "app/kxapplication.h"
#include "app/kxtoolbarwidget.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QSettings>

// A download of purchased content from a local stand-in of the maker's service, started by a
// link of the store page: the window goes on answering while the file comes in slowly, the
// tool bar's download button turns up, its panel lists the download, and the plugin is
// installed when the file is complete.
class TestDownloads : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void aSlowDownloadShowsInTheDownloadPanel()
    {
        const QString plugin = QStringLiteral("com.example.pictures.kxPlugin");
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        const QString package = KXTest::homeDir() + QStringLiteral("/package.zip");
        // Filler that does not pack makes the file take a few slow chunks.
        QByteArray filler(8000, '\0');
        for (char &byte : filler)
            byte = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(KXTest::makeZip(package, {{plugin + QStringLiteral("/manifest.json"),
                                           R"({"Name":"Pictures","Version":"2.0","CodePath":"plugin.js","Actions":[{"UUID":"com.example.pictures.show"}]})"},
                                          {plugin + QStringLiteral("/filler.bin"), filler}}));
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(package);
        file.chunkDelayMs = 400;
        const QString path = QStringLiteral("/files/") + plugin + QStringLiteral(".kxplugin");
        service.serveFile(path, file);
        service.addProduct({{QStringLiteral("id"), QStringLiteral("9")},
                            {QStringLiteral("name"), QStringLiteral("Pictures")},
                            {QStringLiteral("version"), QStringLiteral("2.0")},
                            {QStringLiteral("download"), service.url(path)}});

        Assembled::Window window;
        // What a link of the store page hands over through a second start; it returns before
        // the file is in, which takes its chunks' pauses.
        window->restoreWindow(QString::fromUtf8(KXApplication::encodeRequest(
            {QStringLiteral("Kexora"), QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=9")})));
        const QString installed = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + plugin + QStringLiteral("/manifest.json");
        QVERIFY(!QFileInfo::exists(installed));

        KXDownloadButton *button = window->toolbarRight()->downloadButton();
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        KXDownloadProgressWidget *panel = window->downloadProgressWidget();
        QVERIFY(!panel->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // The panel takes the user's attention as it opens (the window system may take a moment
        // to hand it over); turning elsewhere then closes it.
        QTRY_VERIFY(panel->isVisible() && panel->hasFocus());
        QCOMPARE(panel->rowCount(), 1);
        QVERIFY(panel->row(QStringLiteral("9")));
        // The row's name and its bar read against their own background.
        const QStringList faint = LowContrast::inWindow(panel->window());
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
        // The panel closes when the user turns elsewhere, and opens again from the button.
        QLineEdit *elsewhere = nullptr;
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && !elsewhere)
                elsewhere = edit;
        }
        QVERIFY(elsewhere);
        elsewhere->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!panel->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + plugin));

        QTRY_VERIFY(QFileInfo::exists(installed));
        QCOMPARE(button->maximum(), button->value());
    }
};

KX_TEST(TestDownloads)
#include "tst_downloads.moc"
