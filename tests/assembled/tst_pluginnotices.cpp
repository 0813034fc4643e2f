#include "pluginsupport.h"

#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxtoolbarwidget.h"

#include <QApplication>
#include <QStandardPaths>

// A plugin that does not run is told in the notices the bell opens: once when its program first
// ends before it registers (not at each of the restarts that follow), and once more when it is
// given up. A plugin that registers after a failed start says nothing more. A notice never takes
// the keyboard. The plugins are real Node and shell processes the window starts itself.
class TestPluginNotices : public QObject
{
    Q_OBJECT

    static const QString &folderName()
    {
        static const QString name = QStringLiteral("com.example.missingmodule.kxPlugin");
        return name;
    }

    static QString text(const char *key)
    {
        return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

    // The titles of the bell's notices, newest first.
    static QStringList titles(const Assembled::Window &window)
    {
        QStringList found;
        for (KXNotificationItem *row : window->notificationCentre()->rows())
            found << row->titleLabel().text();
        return found;
    }

    // Neither the bell's list nor the tip took the keyboard, and the list stays closed.
    static bool keyboardLeftAlone(const Assembled::Window &window)
    {
        QWidget *focus = QApplication::focusWidget();
        KXNotificationWidget *centre = window->notificationCentre();
        KXPropertyAnimationTips *tip = window->animationTips();
        const bool taken = focus
                           && (focus == centre || centre->isAncestorOf(focus) || focus == tip
                               || (tip && tip->isAncestorOf(focus)));
        return !taken && !centre->isShown();
    }

    static PluginCode entry()
    {
        KXPluginManager *manager = KXPluginManager::existingInstance();
        return manager ? manager->getPluginCode(folderName(), QString()) : PluginCode();
    }

private slots:
    void init()
    {
        Assembled::prepare();
        qputenv("KX_FIXTURE_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/fixtureplugin.cjs"));
    }
    void cleanup() { KXPluginManager::setRestartDelayForTesting(1000, 60000); }

    // The script lacks a module it needs: every start ends at once, and after the last restart
    // the plugin stays stopped.
    void aPluginThatKeepsEndingIsToldOnceAndWhenGivenUp()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            QSKIP("Node.js is not installed");
        // The restarts come as fast as the plugin ends, not a minute apart.
        KXPluginManager::setRestartDelayForTesting(1, 1);
        AssembledPlugins::installCommandPlugin(folderName(), QJsonObject());
        const QString doesNotRun = text("PluginDoesNotRun").arg(QStringLiteral("Missing Module"));
        const QString givenUp = text("PluginGivenUp").arg(QStringLiteral("Missing Module"));
        QVERIFY(!doesNotRun.isEmpty() && !givenUp.isEmpty() && doesNotRun != givenUp);

        Assembled::Log log;
        Assembled::Window window;
        QTRY_VERIFY_WITH_TIMEOUT(titles(window).contains(doesNotRun), 30000);
        QVERIFY(window->toolbarRight()->notificationButton()->hasNotification());
        QVERIFY(keyboardLeftAlone(window));
        QTRY_VERIFY_WITH_TIMEOUT(titles(window).contains(givenUp), 120000);
        QVERIFY(log.contains(QStringLiteral("The plugin 'com.example.missingmodule.kxPlugin' stopped %1 times")
                                 .arg(KXPluginManager::maximumRestarts + 1)));
        // Every start ended: the restarts ran, and the first notice was the only one of them.
        QCOMPARE(log.lines()
                     .filter(QStringLiteral("'com.example.missingmodule.kxPlugin' ended before it registered"))
                     .size(),
                 KXPluginManager::maximumRestarts + 1);
        QCOMPARE(titles(window), (QStringList{givenUp, doesNotRun}));
        const QList<KXNotificationItem *> rows = window->notificationCentre()->rows();
        QCOMPARE(rows.first()->messageLabel().text(),
                 text("PluginGivenUpDetail").arg(KXPluginManager::maximumRestarts + 1));
        QCOMPARE(rows.last()->messageLabel().text(), text("PluginDoesNotRunDetail"));
        QVERIFY(keyboardLeftAlone(window));
        QVERIFY(entry().uuid.isEmpty());
    }

    // The missing module is put in place after the first failed start: the next start
    // registers, the plugin runs on, and nothing more is said.
    void aPluginThatRegistersAfterAFailedStartSaysNothingMore()
    {
        if (!AssembledPlugins::peerInstalled())
            QSKIP("the tests' Node packages are not installed (npm ci in tests/)");
        constexpr int restartDelayMs = 200;
        KXPluginManager::setRestartDelayForTesting(restartDelayMs, restartDelayMs);
        const QString folder = AssembledPlugins::installCommandPlugin(folderName(), QJsonObject());
        const QString doesNotRun = text("PluginDoesNotRun").arg(QStringLiteral("Missing Module"));

        Assembled::Window window;
        QTRY_VERIFY_WITH_TIMEOUT(titles(window).contains(doesNotRun), 30000);
        KXTest::writeFile(folder + QStringLiteral("/parts/bridge.cjs"),
                          "module.exports = require(process.env.KX_FIXTURE_PLUGIN);\n");
        QTRY_VERIFY_WITH_TIMEOUT(entry().connected, 30000);
        QVERIFY(entry().restartCount >= 1);
        // Well past several restart delays: it runs on, registered, and the one notice stays
        // the only one.
        QStringList said;
        QVERIFY2(KXTest::holdsThrough(restartDelayMs * 5,
                                      [&] {
                                          said = titles(window);
                                          return entry().connected && said == QStringList{doesNotRun};
                                      }),
                 qPrintable(said.join(QLatin1Char('\n'))));
        QVERIFY(keyboardLeftAlone(window));
    }

    // A program that cannot be started is not started again: it is told once, and nothing is
    // given up.
    void aProgramThatCannotStartIsToldOnce()
    {
        KXPluginManager::setRestartDelayForTesting(1, 1);
        const QString folder = Utilities::getKexoraPluginsPath() + QStringLiteral("/com.example.noprogram.kxPlugin");
        KXTest::writeFile(
            folder + QStringLiteral("/manifest.json"),
            R"({"Name":"No Program","CodePathLin":"run","Actions":[{"UUID":"com.example.noprogram.a"}]})");
        KXTest::writeFile(folder + QStringLiteral("/run"), "plain words, no program\n");
        const QString doesNotRun = text("PluginDoesNotRun").arg(QStringLiteral("No Program"));

        Assembled::Window window;
        QTRY_VERIFY_WITH_TIMEOUT(titles(window).contains(doesNotRun), 30000);
        QVERIFY(KXTest::passDelay(200));
        QCOMPARE(titles(window), QStringList{doesNotRun});
        QVERIFY(keyboardLeftAlone(window));
    }
};

KX_TEST(TestPluginNotices)
#include "tst_pluginnotices.moc"
