/*
 * Builds the background area's menu for panels of two models and checks its entries and the
 * time-gradient switch. The switch is a check box inside a widget action, so gradientBox() digs it
 * out for both tests. Stored settings are shared state, which is why init() resets them before
 * each test.
 */
#include "uploadtestsupport.h"

#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "upload/backgroundareamenu.h"

#include <QCheckBox>
#include <QMenu>
#include <QWidgetAction>
#include <QtTest>

// The background area's menu: its entries per model group, and the time-gradient switch, which
// belongs to the panel's own device.
class TestBackgroundMenu : public QObject
{
    Q_OBJECT

    static QCheckBox *gradientBox(QMenu *menu)
    {
        for (QAction *action : menu->actions()) {
            if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
                if (auto *box = qobject_cast<QCheckBox *>(widgetAction->defaultWidget()))
                    return box;
            }
        }
        // Null means the menu has no switch, which the first test expects for the 32-key model.
        return nullptr;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        UploadTest::prepareWindows();
    }

    void entriesPerModelGroup_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("gradient");
        // The count is of all actions, so the leading separator is included.
        QTest::newRow("32-key model") << "Bajem90" << 7 << false;
        QTest::newRow("single-screen model") << "Feflev961" << 8 << true;
    }
    void entriesPerModelGroup()
    {
        QFETCH(QString, model);
        QFETCH(int, entries);
        QFETCH(bool, gradient);
        KXDeviceDisplayWidget view(model, QStringLiteral("MENU1"));
        std::unique_ptr<QMenu> menu(BackgroundAreaMenu::build(&view));
        QCOMPARE(menu->actions().size(), entries);
        QVERIFY(menu->actions().first()->isSeparator());
        QCOMPARE(gradientBox(menu.get()) != nullptr, gradient);
    }

    // The switch shows the stored state of the panel's device and stores a click for it.
    void gradientSwitchFollowsThePanelsDevice()
    {
        // The current device is deliberately a different one: a menu that looked it up instead of
        // asking its panel would miss the flag set for Feflev961.
        Utilities::saveCurrentDevice(QStringLiteral("Bajem90"));
        Utilities::setTimeGradient(QStringLiteral("Feflev961"), QStringLiteral("MENU2"), true);
        KXDeviceDisplayWidget view(QStringLiteral("Feflev961"), QStringLiteral("MENU2"));
        std::unique_ptr<QMenu> menu(BackgroundAreaMenu::build(&view));
        QCheckBox *box = gradientBox(menu.get());
        QVERIFY(box);
        QVERIFY(box->isChecked());
        // click() acts like the user's press: it toggles the box and emits clicked(), which
        // setChecked() would not.
        box->click();
        QVERIFY(!Utilities::getTimeGradient(QStringLiteral("Feflev961"), QStringLiteral("MENU2")));
        QVERIFY(!Utilities::getTimeGradient(QStringLiteral("Bajem90"), QStringLiteral("MENU2")));
    }
};

KX_TEST(TestBackgroundMenu)
#include "tst_backgroundmenu.moc"
