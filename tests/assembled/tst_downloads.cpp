#include "pluginsupport.h"

#include "kxpluginoffer.h"
#include "lowcontrast.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloaditem.h"
#include "account/kxdownloadprogresswidget.h"
#include "app/kxapplication.h"
#include "app/kxtoolbarwidget.h"

#include <QLineEdit>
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
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        KXServiceStandIn::File file;
        file.chunkDelayMs = 400;
        const QString plugin = KXTest::offerPicturesPlugin(service, KXTest::homeDir(), 8000, file);
        QVERIFY(!plugin.isEmpty());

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
