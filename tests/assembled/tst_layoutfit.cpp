#include "clippedtext.h"
#include "settingssupport.h"
#include "windowtour.h"

#include "common/kxbaseselectbutton.h"
#include "images/kxiconlibrary.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "streaming/obspropertyinspector.h"
#include "update/kxconnecthelptipswidget.h"
#include "update/updater.h"

#include <QStyleOptionButton>

// Every window fits 1200 x 800 and shows its texts whole and legible against their own
// background, in English and in Chinese (the two languages with real texts, and the longest and
// the widest of them).
namespace {

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "zh_CN"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

QString report(const QStringList &clipped)
{
    return clipped.join(QLatin1Char('\n'));
}

} // namespace

class TestLayoutFit : public QObject
{
    Q_OBJECT

private slots:
    // The main window at 1200 x 800, for a key model and the touch-strip model, a key chosen
    // for editing.
    void mainWindowFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("model");
        for (const char *language : {"en", "zh_CN"}) {
            for (const char *model : {"Xamon49E", "Golval80EPro"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, model))) << language << model;
        }
    }
    void mainWindowFits()
    {
        QFETCH(QString, language);
        QFETCH(QString, model);
        Assembled::prepare(language);
        Assembled::addKeypads(model + QStringLiteral(":FIT00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, QStringLiteral("FIT00001"));
        QVERIFY(view);
        QVERIFY2(window->minimumSizeHint().width() <= 1200 && window->minimumSizeHint().height() <= 800,
                 qPrintable(QStringLiteral("%1 x %2").arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height())));
        window->resize(1200, 800);
        QTest::qWait(200);
        QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

        // The device chooser's name keeps clear of its chevron.
        auto *chooser = window->profilePanel()->findChild<KXBaseSelectButton *>(QStringLiteral("deviceSelectButton"));
        QVERIFY(chooser);
        QStyleOptionButton option;
        option.initFrom(chooser);
        option.text = chooser->text();
        const QRect room = chooser->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chooser);
        QVERIFY2(room.right() <= chooser->width() - 24, qPrintable(QString::number(room.right())));

        // A key chosen for editing: its form.
        KXActionCanvasLabel *key = view->getGridCells().first();
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::qWait(200);
        clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

    }

    // The settings dialog at its smallest, every tab.
    void settingsFit_data() { addLanguageRows(); }
    void settingsFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00002"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIT00002")));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        dialog->resize(dialog->minimumSizeHint().expandedTo(dialog->minimumSize()));
        for (const char *tab : {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style"}) {
            if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)))
                continue;
            QTest::qWait(100);
            const QStringList clipped = ClippedText::inWindow(dialog);
            QVERIFY2(clipped.isEmpty(), qPrintable(QString::fromLatin1(tab) + QLatin1Char('\n') + report(clipped)));
        }
    }

    // The OBS Studio connection window at its smallest.
    void obsConnectionFits_data() { addLanguageRows(); }
    void obsConnectionFits()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::Window window;
        OBSPropertyInspector *obs = window->obsInspector();
        QVERIFY(obs);
        obs->showConnectInformation();
        QWidget *connection = obs->connectionWindow();
        QVERIFY(QTest::qWaitForWindowExposed(connection));
        connection->resize(connection->minimumSizeHint().expandedTo(connection->minimumSize()));
        QTest::qWait(100);
        const QStringList clipped = ClippedText::inWindow(connection);
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        const QStringList faint = LowContrast::inWindow(connection);
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
        connection->close();
    }

    // The windows the top bar and the settings open, at their smallest: the icon library,
    // Discover, the update window, and every step of the connection wizard.
    void otherWindowsFit_data() { addLanguageRows(); }
    void otherWindowsFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::Window window;
        QStringList faint;
        // Whole texts, and (gathered in `faint`, led by `where`) legible ones.
        const auto atSmallest = [&faint](QWidget *shown, const QString &where) {
            shown->resize(shown->minimumSizeHint().expandedTo(shown->minimumSize()));
            QTest::qWait(100);
            faint << WindowTour::unreadable(where, LowContrast::inWindow(shown));
            return ClippedText::inWindow(shown);
        };

        window->findChild<QPushButton *>(QStringLiteral("iconLibraryOpener"))->click();
        QVERIFY(window->iconLibraryWindow());
        QStringList clipped = atSmallest(window->iconLibraryWindow(), QStringLiteral("icon library"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->iconLibraryWindow()->close();

        window->findChild<QPushButton *>(QStringLiteral("navigationButton"))->click();
        QVERIFY(window->navigationWindow());
        clipped = atSmallest(window->navigationWindow(), QStringLiteral("Discover"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->navigationWindow()->close();

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QPushButton *check = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text().startsWith(LanguageUtilities::instance()->getTranslation(
                                           QStringLiteral("CheckForUpdates"), QStringLiteral("检查更新...")).left(5)))
                check = button;
        }
        QVERIFY(check);
        check->click();
        Updater *updates = window->updater();
        QVERIFY(updates && QTest::qWaitFor([&] { return updates->isVisible(); }, 3000));
        clipped = atSmallest(updates, QStringLiteral("updates"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        updates->close();
        dialog->close();

        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        wizard->showWidget();
        for (int step = 0; step < 8 && wizard->isVisible(); ++step) {
            clipped = atSmallest(wizard, QStringLiteral("connection wizard step %1").arg(step));
            QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("step %1\n").arg(step) + report(clipped)));
            QPushButton *next = nullptr;
            for (const char *key : {"Enter", "ProblemUnresolved", "DetectionDevice"}) {
                if (wizard->button(QString::fromLatin1(key))->isVisible())
                    next = wizard->button(QString::fromLatin1(key));
            }
            if (!next)
                break;
            next->click();
        }
        wizard->closeWidget();
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
    }
};

KX_TEST(TestLayoutFit)
#include "tst_layoutfit.moc"
