#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "inspector/forms/kxopenforms.h"
#include "system/desktopentry.h"

#include <QIcon>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <thread>

// The Open Apps form's reload: the installed applications are read on a worker, and the icons of
// the icon theme, which are pixmaps, are made on the interface thread.
class TestFormOpenApps : public QObject
{
    Q_OBJECT

    QStringList previousSearchPaths;
    QString previousTheme;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
        previousSearchPaths = QIcon::themeSearchPaths();
        previousTheme = QIcon::themeName();
    }
    void cleanup()
    {
        QIcon::setThemeSearchPaths(previousSearchPaths);
        QIcon::setThemeName(previousTheme);
        KXProfileManager::release();
    }

    void reloadMakesThemeIconsOnTheInterfaceThread()
    {
        // A theme of one icon, and an application that names it.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString theme = data + QStringLiteral("/icons/kxformtheme");
        KXTest::writeFile(
            theme + QStringLiteral("/index.theme"),
            "[Icon Theme]\nName=kxformtheme\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QDir().mkpath(theme + QStringLiteral("/48x48/apps"));
        QVERIFY(picture.save(theme + QStringLiteral("/48x48/apps/kxformapp.png")));
        QIcon::setThemeSearchPaths({data + QStringLiteral("/icons")});
        QIcon::setThemeName(QStringLiteral("kxformtheme"));
        const QString desktop = data + QStringLiteral("/applications/kxformapp.desktop");
        KXTest::writeFile(desktop,
                          "[Desktop Entry]\nType=Application\nName=Form App\nIcon=kxformapp\nExec=/bin/true\n");

        // Off the interface thread the theme is not touched.
        QImage offThread;
        std::thread([&] { offThread = DesktopEntry::fromFile(desktop).iconImage(48); }).join();
        QVERIFY(offThread.isNull());
        QVERIFY(!DesktopEntry::fromFile(desktop).iconImage(48).isNull());

        KXActionCanvasLabel cell(nullptr);
        FormTest::placeAction(cell, QStringLiteral("com.brenwick.kexora.system.openApps"), QJsonObject());
        KXOpenAppsForm form;
        form.fill(&cell, -1);
        QSignalSpy finished(&form, &KXOpenAppsForm::reloadFinished);
        form.reloadButton()->click();
        QVERIFY(finished.wait(30000));
        const QString cached = KXCellRecord::appsImageFolder() + QLatin1Char('/')
                               + KXCellRecord::appsImageFileName(desktop);
        const QImage made(cached);
        QVERIFY2(!made.isNull(), qPrintable(cached));
        const QColor middle = made.pixelColor(made.width() / 2, made.height() / 2);
        QVERIFY(middle.green() > 200 && middle.red() < 40 && middle.blue() < 40);
    }
};

KX_TEST(TestFormOpenApps)
#include "tst_form_openapps.moc"
