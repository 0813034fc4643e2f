/*
 * Builds tray icons directly, reads their menus back as plain text, and triggers single entries to
 * see which signals come out. The last test instead starts from a whole Kexora window and works
 * through the icon it finds among the window's children. The language sits in a singleton that
 * outlives a test, so init() sets it back to English every time; most tests then find entries by
 * their English captions.
 */
#include "kxtestenv.h"

#include "app/kxsystemtrayicon.h"
#include "apptestsupport.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The tray icon's menu and signals, and the main window's use of them.
class TestTrayIcon : public QObject
{
    Q_OBJECT

private:
    // The menu's entries, a separator as "-".
    static QStringList entries(const KXSystemTrayIcon &tray)
    {
        QStringList out;
        const QList<QAction *> actions = tray.contextMenu()->actions();
        for (const QAction *action : actions)
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    }

    // Matches the whole caption, so "…" has to be the single ellipsis character and not three
    // dots. Gives null when nothing matches; callers use the result directly, so the caption must
    // be one the menu holds in the language the icon was made in.
    static QAction *entry(const KXSystemTrayIcon &tray, const QString &text)
    {
        const QList<QAction *> actions = tray.contextMenu()->actions();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        // The Chinese data row and textsFollowTheLanguageAtCreation() leave zh_CN set; without
        // this line a later test would look for English captions in a Chinese menu.
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    void cleanupTestCase() { AppTest::resetSeams(); }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QStringList>("expected");
        // The help entries are there from the start, whatever else the edition shows.
        const QStringList help{"Check for updates…", "Keypad connection report…", "AI tool server…", "-"};
        const QStringList helpChinese{"检查更新…", "键盘连接检测报告…", "AI 工具服务…", "-"};
        // An optional entry brings its own separator along. Here that gives 6 entries, then 4 of
        // help, then Exit: 11, the size windowsTrayBringsTheWindowBack() expects. The "neither"
        // row has 2 + 4 + 1 = 7.
        QTest::newRow("both") << "en" << true << true
                              << QStringList{"Show App", "-", "Store", "-", "Settings", "-"} + help
                                     + QStringList{"Exit"};
        QTest::newRow("neither") << "en" << false << false << QStringList{"Show App", "-"} + help + QStringList{"Exit"};
        QTest::newRow("store only") << "en" << true << false
                                    << QStringList{"Show App", "-", "Store", "-"} + help + QStringList{"Exit"};
        QTest::newRow("setting only, Chinese")
            << "zh_CN" << false << true
            << QStringList{"显示主界面", "-", "设置", "-"} + helpChinese + QStringList{"退出"};
    }

    void menuEntries()
    {
        QFETCH(QString, language);
        QFETCH(bool, store);
        QFETCH(bool, setting);
        QFETCH(QStringList, expected);
        LanguageUtilities::instance()->setLanguageString(language);
        // The icon has to come after the language switch, since an existing icon keeps its
        // captions.
        KXSystemTrayIcon tray(store, setting);
        QCOMPARE(entries(tray), expected);
        QCOMPARE(tray.toolTip(), KXCoreConfiguration::getSoftwareName());
    }

    // The texts are those of the language current when the icon is made.
    void textsFollowTheLanguageAtCreation()
    {
        KXSystemTrayIcon tray;
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
        QCOMPARE(entries(tray).first(), QStringLiteral("Show App"));
    }

    void entriesEmitTheirSignals()
    {
        KXSystemTrayIcon tray;
        // A spy records only what is emitted after it was made, so all of them stand before the
        // first trigger().
        QSignalSpy show(&tray, &KXSystemTrayIcon::sigShowKexora);
        QSignalSpy store(&tray, &KXSystemTrayIcon::sigShowStore);
        QSignalSpy setting(&tray, &KXSystemTrayIcon::sigShowSetting);
        QSignalSpy exit(&tray, &KXSystemTrayIcon::sigExitKexora);
        QSignalSpy update(&tray, &KXSystemTrayIcon::sigCheckForUpdates);
        QSignalSpy report(&tray, &KXSystemTrayIcon::sigConnectionReport);
        QSignalSpy mcp(&tray, &KXSystemTrayIcon::sigShowMcpServer);

        entry(tray, QStringLiteral("Check for updates…"))->trigger();
        entry(tray, QStringLiteral("Keypad connection report…"))->trigger();
        entry(tray, QStringLiteral("AI tool server…"))->trigger();
        // No event loop runs between trigger() and these checks, so the signals must be emitted
        // during the trigger itself.
        QCOMPARE(update.count(), 1);
        QCOMPARE(report.count(), 1);
        QCOMPARE(mcp.count(), 1);
        entry(tray, QStringLiteral("Store"))->trigger();
        QCOMPARE(store.count(), 1);
        // The first first() picks the emission, the second its first argument.
        QCOMPARE(store.first().first().toString(), QStringLiteral("discover"));
        entry(tray, QStringLiteral("Show App"))->trigger();
        entry(tray, QStringLiteral("Settings"))->trigger();
        entry(tray, QStringLiteral("Exit"))->trigger();
        QCOMPARE(show.count(), 1);
        QCOMPARE(setting.count(), 1);
        QCOMPARE(exit.count(), 1);
        // Still 1 after three more entries were triggered: none of them emits the store signal
        // too.
        QCOMPARE(store.count(), 1);
    }

    void clickingTheIconEmitsNothing()
    {
        KXSystemTrayIcon tray;
        QSignalSpy show(&tray, &KXSystemTrayIcon::sigShowKexora);
        QSignalSpy store(&tray, &KXSystemTrayIcon::sigShowStore);
        QSignalSpy setting(&tray, &KXSystemTrayIcon::sigShowSetting);
        QSignalSpy exit(&tray, &KXSystemTrayIcon::sigExitKexora);
        // Emitting the base class's signal by hand takes the place of real clicks, so no desktop
        // tray is needed to deliver them.
        for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick,
                            QSystemTrayIcon::Context})
            emit tray.activated(reason);
        // Counts cannot be negative, so a sum of 0 means that all four are 0.
        QCOMPARE(show.count() + store.count() + setting.count() + exit.count(), 0);
    }

    // The window makes its icon once the event loop runs, with every entry, and shows it;
    // its Show entry brings the closed window back.
    void windowsTrayBringsTheWindowBack()
    {
        Kexora window;
        QVERIFY(!window.findChild<KXSystemTrayIcon *>());
        KXSystemTrayIcon *tray = nullptr;
        // The assignment is part of the condition on purpose: the macro evaluates it again and
        // again while events run, and tray keeps the last result.
        QTRY_VERIFY((tray = window.findChild<KXSystemTrayIcon *>()) != nullptr);
        QCOMPARE(entries(*tray).size(), 11);
        QVERIFY(tray->isVisible());

        window.show();
        window.close();
        // Without this check the last one would also pass for a window that had never been hidden.
        QVERIFY(!window.isVisible());
        entry(*tray, QStringLiteral("Show App"))->trigger();
        QVERIFY(window.isVisible());
    }
};

KX_TEST(TestTrayIcon)
#include "tst_trayicon.moc"
