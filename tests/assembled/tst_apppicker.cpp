/*
 * Writes a desktop entry with a picture of its own into a folder, then clicks the picker twice
 * with scripted answers standing in for the user. The first round picks the entry; the second
 * looks at the menu and file dialog that result, so it depends on the folder and application the
 * first left behind. Each round has its own script, whose list of questions counts just that
 * round.
 */
#include "settingssupport.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "profileui/appidentifierselectbutton.h"
#include "profileui/kxprofileconfigurator.h"

#include <QAction>
#include <QDir>
#include <QMenu>

// The application picker of a profile on the settings dialog's Scene page: its "Other..."
// dialog starts in the folder the user last picked from and remembers the new one, and the
// picked application shows with its own icon.

namespace {

QString translated(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

} // namespace

class TestAppPicker : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void otherStartsInTheLastFolderAndTheAppShowsItsIcon()
    {
        const QString folder = KXTest::homeDir() + QStringLiteral("/tools");
        const QString icon = folder + QStringLiteral("/editor.png");
        QDir().mkpath(folder);
        QImage picture(48, 48, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(icon));
        const QString entry = folder + QStringLiteral("/kxeditor.desktop");
        // Icon gives the picture's path, not a theme name, so the result doesn't depend on an
        // installed icon theme.
        KXTest::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Kx Editor\nExec=/bin/true\nIcon="
                                     + icon.toUtf8() + "\n");

        Assembled::Window window;
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        KXProfileConfigurator *configurator = window->profileConfigurator();
        QVERIFY(configurator);
        auto *picker = configurator->findChild<AppIdentifierSelectButton *>();
        QVERIFY(picker);

        // Read ahead of the pick, which replaces the remembered folder.
        const QString before = Utilities::getOpenFilePath();
        QString startedIn;
        bool iconShown = false;
        {
            UiPrompts::Script user;
            // Two questions follow one click: the menu, where "Other..." is chosen, and the file
            // dialog, whose start folder is noted before the entry is picked.
            user.then(UiPrompts::Answer::choose(translated("Other..."))).then([&](const UiPrompts::Request &request) {
                startedIn = request.directory;
                return UiPrompts::Answer::pickFile(entry);
            });
            QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
            QCOMPARE(user.asked().size(), 2);
        }
        QCOMPARE(startedIn, before);
        QCOMPARE(picker->toolTip(), entry);
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), QDir::cleanPath(folder));

        {
            UiPrompts::Script user;
            user.then([&](const UiPrompts::Request &request) {
                    for (QAction *action : request.menu->actions()) {
                        // The menu's action carries the desktop entry's path as its data; if none
                        // matches, iconShown stays false and the check below fails.
                        if (action->data().toString() == entry)
                            iconShown = !action->icon().isNull();
                    }
                    return UiPrompts::Answer::choose(translated("Other..."));
                })
                .then([&](const UiPrompts::Request &request) {
                    startedIn = request.directory;
                    // Dismissed without a pick, so the tooltip checked at the end must still be
                    // the first round's entry.
                    return UiPrompts::Answer::dismiss();
                });
            QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
            QCOMPARE(user.asked().size(), 2);
        }
        QVERIFY(iconShown);
        QCOMPARE(QDir::cleanPath(startedIn), QDir::cleanPath(folder));
        QCOMPARE(picker->toolTip(), entry);
    }
};

KX_TEST(TestAppPicker)
#include "tst_apppicker.moc"
