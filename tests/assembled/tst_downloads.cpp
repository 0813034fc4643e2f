#include "pluginsupport.h"

#include "kxpluginoffer.h"
#include "lowcontrast.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloaditem.h"
#include "account/kxdownloadprogresswidget.h"
#include "app/kxapplication.h"
#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxtoolbarwidget.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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
        // The first start's usage question waits for a panel that is open and would take the
        // keyboard when Escape closes it: this test follows the keyboard on a window with no
        // question waiting.
        Assembled::dismissUsageQuestion();
        // What a link of the store page hands over through a second start; it returns before
        // the file is in, which takes its chunks' pauses.
        window->restoreWindow(QString::fromUtf8(KXApplication::encodeRequest(
            {QStringLiteral("Kexora"), QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=9")})));
        const QString installed = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + plugin
                                  + QStringLiteral("/manifest.json");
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
        QTRY_VERIFY(panel->isVisible() && panel->hasFocus());
        // Escape closes it too, handing the keyboard back to the button (or its inner face, which
        // the click may have given it), which opens it again.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused == button || button->isAncestorOf(focused),
                 focused ? focused->metaObject()->className() : "nothing has the keyboard");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(!QFileInfo::exists(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + plugin));

        QTRY_VERIFY(QFileInfo::exists(installed));
        QCOMPARE(button->maximum(), button->value());
    }

    // Two downloads whose names differ only at their end, the second started while the panel is
    // open: each row reads as its own, the panel grows to hold both, and a cancel is told as a
    // cancel, in the pop-up notice and in the notification centre. The emptied panel shows its
    // text whole.
    void downloadsReadApartAndTheirCancelIsTold()
    {
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        KXServiceStandIn::File file;
        // Each transfer comes in part and then waits, alive, until it is cancelled.
        file.holdAfter = 3000;
        const QStringList names{QStringLiteral("Harbour Lights Pictures Volume One"),
                                QStringLiteral("Harbour Lights Pictures Volume Two")};
        QVERIFY(!KXTest::offerPlugin(service, KXTest::homeDir(), 20000, file, QStringLiteral("21"), names.at(0),
                                     QStringLiteral("harbourone"))
                     .isEmpty());
        QVERIFY(!KXTest::offerPlugin(service, KXTest::homeDir(), 20000, file, QStringLiteral("22"), names.at(1),
                                     QStringLiteral("harbourtwo"))
                     .isEmpty());

        Assembled::Window window;
        auto ask = [&window](const char *id) {
            Assembled::handOver(window, QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=")
                                            + QLatin1String(id));
        };
        // Both before the list opens: a request that comes while it is open waits until it closes.
        ask("21");
        ask("22");
        KXDownloadButton *button = window->toolbarRight()->downloadButton();
        QTRY_VERIFY(button->isVisible());
        KXDownloadProgressWidget *panel = window->downloadProgressWidget();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(panel->isVisible() && panel->rowCount() == 2);
        QCOMPARE(panel->height(), 2 * KXDownloadProgressWidget::rowHeight + KXDownloadProgressWidget::baseHeight);

        QStringList shown;
        for (const char *id : {"21", "22"}) {
            KXDownloadItem *row = panel->row(QString::fromLatin1(id));
            QVERIFY(row);
            QTRY_VERIFY(row->isVisible() && row->height() == KXDownloadProgressWidget::rowHeight);
            const QLabel *name = row->nameLabel();
            const QString whole = names.at(shown.size());
            QCOMPARE(name->toolTip(), whole);
            // The text stands inside its label, and ends as the name does.
            const QString text = name->text();
            const QRect need = name->fontMetrics().boundingRect(name->contentsRect(), Qt::TextWordWrap, text);
            QVERIFY2(need.width() <= name->contentsRect().width() && need.height() <= name->contentsRect().height(),
                     qPrintable(QStringLiteral("%1: %2 x %3").arg(text).arg(need.width()).arg(need.height())));
            QVERIFY2(text.endsWith(whole.section(QLatin1Char(' '), -1)), qPrintable(text));
            shown << text;
        }
        QVERIFY2(shown.at(0) != shown.at(1), qPrintable(shown.join(QStringLiteral(" | "))));

        // Cancelling the first: its row goes, and a notice says it was cancelled.
        const QString cancelled = LanguageUtilities::instance()
                                      ->getTranslation(QStringLiteral("DownloadCancelled"), QString())
                                      .replace(QStringLiteral("%1"), names.at(0));
        QCOMPARE(cancelled, QStringLiteral("The download of “%1” was cancelled.").arg(names.at(0)));
        QTest::mouseClick(panel->row(QStringLiteral("21"))->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->rowCount(), 1);
        QCOMPARE(panel->height(), KXDownloadProgressWidget::rowHeight + KXDownloadProgressWidget::baseHeight);
        QTRY_COMPARE(window->animationTips()->firstTextLabel().text(), cancelled);

        // Cancelling the last empties the panel, whose text shows whole.
        QTest::mouseClick(panel->row(QStringLiteral("22"))->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(panel->rowCount(), 0);
        QCOMPARE(panel->height(), KXDownloadProgressWidget::baseHeight);
        QLabel *empty = panel->emptyLabel();
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(KXTest::settle());
        QVERIFY2(empty->heightForWidth(empty->width()) <= empty->height(),
                 qPrintable(
                     QStringLiteral("%1 of %2").arg(empty->heightForWidth(empty->width())).arg(empty->height())));

        // The notification centre tells both cancels, the later first, above the starts.
        window->toolbarRight()->notificationButton()->click();
        KXNotificationWidget *centre = window->notificationCentre();
        QTRY_VERIFY(centre->isVisible() && centre->rows().size() >= 4);
        QCOMPARE(centre->rows().at(0)->titleLabel().text(), QString(cancelled).replace(names.at(0), names.at(1)));
        QCOMPARE(centre->rows().at(1)->titleLabel().text(), cancelled);
    }

    // A scene bought through the account is told by the scene it became: the keypad has one of
    // the package's name already, so the new one takes a copy name.
    void aBoughtSceneIsToldByTheSceneItBecame()
    {
        KXServiceStandIn service;
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        const QString archive = KXTest::homeDir() + QStringLiteral("/scene.zip");
        const QJsonObject manifest{{QStringLiteral("Actions"), QJsonObject()},
                                   {QStringLiteral("DeviceUUID"), QStringLiteral("Xamon49E")},
                                   {QStringLiteral("Name"), QStringLiteral("Gaming")},
                                   {QStringLiteral("Version"), QStringLiteral("1.0")}};
        QVERIFY(KXTest::makeZip(archive, {{QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson()}}));
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        const QString path = QStringLiteral("/files/Gaming.KXProfile");
        service.serveFile(path, file);
        service.addProduct({{QStringLiteral("id"), QStringLiteral("10")},
                            {QStringLiteral("name"), QStringLiteral("Gaming Scene")},
                            {QStringLiteral("version"), QStringLiteral("1.0")},
                            {QStringLiteral("download"), service.url(path)}});
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("BUY00001"), QJsonObject(),
                                         {{QStringLiteral("Name"), QStringLiteral("Gaming")}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:BUY00001"));

        Assembled::Window window;
        Assembled::handOver(window, QStringLiteral("kexora://x?event=getKexoraScene&token=tk&productID=10"));
        const QString keypad = KXCoreConfiguration::getDeviceNameToTell(QStringLiteral("Xamon49E"),
                                                                        QStringLiteral("BUY00001"));
        QTRY_COMPARE_WITH_TIMEOUT(window->animationTips()->secondTextLabel().text(),
                                  QStringLiteral("It is the scene “Gaming (copy)” of %1.").arg(keypad), 30000);
        QCOMPARE(window->animationTips()->firstTextLabel().text(), QStringLiteral("“Gaming Scene” is installed"));
    }
};

KX_TEST(TestDownloads)
#include "tst_downloads.moc"
