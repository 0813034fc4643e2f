#include "pluginsupport.h"

#include "kxtestzip.h"

#include "app/kxapplication.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"

#include <QDirIterator>
#include <QTemporaryDir>

// A plugin updated while it runs, or while it waits to be started again after it ended: the
// old process ends, exactly one process of the new version runs after, and no restart that was
// waiting brings a second one later. The processes are watched in the system's process list.
class TestPluginUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir downloads;

    static const QString &folderName()
    {
        static const QString name = QStringLiteral("com.example.launchnode.kxPlugin");
        return name;
    }

    static QByteArray manifest(const QString &version)
    {
        const QJsonObject object{{QStringLiteral("Name"), QStringLiteral("Launch Node")},
                                 {QStringLiteral("Version"), version},
                                 {QStringLiteral("Author"), QStringLiteral("Kexora tests")},
                                 {QStringLiteral("CodePath"), QStringLiteral("plugin.js")},
                                 {QStringLiteral("SDKVersion"), 2},
                                 {QStringLiteral("Actions"),
                                  QJsonArray{QJsonObject{{QStringLiteral("UUID"),
                                                          QStringLiteral("com.example.launchnode.title")},
                                                         {QStringLiteral("Name"), QStringLiteral("Title")},
                                                         {QStringLiteral("States"), QJsonArray{QJsonObject{}}}}}}};
        return QJsonDocument(object).toJson();
    }

    static QByteArray pluginScript()
    {
        return KXTest::readFile(
            QStringLiteral(KX_SOURCE_DIR "/tests/plugins/installed/com.example.launchnode.kxPlugin/plugin.js"));
    }

    // The ids of the running processes whose command line names the plugin's code.
    static QList<qint64> pluginProcesses(const QString &codePath)
    {
        QList<qint64> found;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile file(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = file.readAll().split('\0');
            for (const QByteArray &argument : arguments) {
                if (QString::fromLocal8Bit(argument).startsWith(codePath)) {
                    // A process that has ended but is not reaped yet runs no more.
                    QFile status(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
                    if (status.open(QIODevice::ReadOnly) && !status.readAll().contains(") Z "))
                        found << pid;
                    break;
                }
            }
        }
        return found;
    }

private slots:
    void init()
    {
        Assembled::prepare();
        qputenv("KX_FIXTURE_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/fixtureplugin.cjs"));
    }

    void cleanup() { KXPluginManager::setRestartDelayForTesting(1000, 60000); }

    void anUpdateLeavesExactlyOneProcess_data()
    {
        QTest::addColumn<bool>("waitingForRestart");
        QTest::newRow("while it runs") << false;
        QTest::newRow("while its restart waits") << true;
    }

    void anUpdateLeavesExactlyOneProcess()
    {
        QFETCH(bool, waitingForRestart);
        if (!AssembledPlugins::peerInstalled())
            QSKIP("the tests' Node packages are not installed (npm ci in tests/)");
        constexpr int restartDelayMs = 3000;
        KXPluginManager::setRestartDelayForTesting(restartDelayMs, restartDelayMs);
        const QString folder = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + folderName();
        const QString code = QDir::cleanPath(QFileInfo(folder).absoluteFilePath() + QStringLiteral("/plugin"));
        KXTest::writeFile(folder + QStringLiteral("/manifest.json"), manifest(QStringLiteral("1.0")));
        KXTest::writeFile(folder + QStringLiteral("/plugin.js"), pluginScript());
        // The old version ends right after it registered: its restart then waits.
        KXTest::writeFile(folder + QStringLiteral("/behaviour.json"),
                          waitingForRestart ? QByteArray("{\"crashAfterRegister\": true}") : QByteArray("{}"));

        const QString package = downloads.filePath(QStringLiteral("launchnode.kxplugin"));
        QFile::remove(package);
        QVERIFY(KXTest::makeZip(package,
                                {{folderName() + QStringLiteral("/manifest.json"), manifest(QStringLiteral("1.1"))},
                                 {folderName() + QStringLiteral("/plugin.js"), pluginScript()},
                                 {folderName() + QStringLiteral("/behaviour.json"), "{}"}}));

        Assembled::Log log;
        Assembled::Window window;
        qint64 old = 0;
        if (waitingForRestart) {
            // The first process printed its id, registered and ended; nothing runs while the
            // restart waits.
            QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("plugin ")), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(pluginProcesses(code).isEmpty(), 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(pluginProcesses(code).size(), 1, 30000);
            old = pluginProcesses(code).first();
        }

        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));
        Assembled::handOver(window, package);
        QTRY_VERIFY2_WITH_TIMEOUT(Utilities::getManifestJsonData(folder).value(QStringLiteral("Version")).toString()
                                      == QLatin1String("1.1"),
                                  qPrintable(log.lines().filter(QStringLiteral("efused")).join(QLatin1Char('\n'))
                                             + QString::number(prompts.asked().size())),
                                  20000);
        QCOMPARE(prompts.asked().size(), 1);
        // One process of the new version, not the old one.
        QTRY_VERIFY_WITH_TIMEOUT(pluginProcesses(code).size() == 1 && !pluginProcesses(code).contains(old), 30000);
        const qint64 updated = pluginProcesses(code).first();
        // Long past the back-off of the old version it is still that one alone.
        QList<qint64> running;
        QVERIFY2(KXTest::holdsThrough(restartDelayMs * 2 + 2000,
                                      [&] {
                                          running = pluginProcesses(code);
                                          return running == QList<qint64>{updated};
                                      }),
                 qPrintable(QStringLiteral("plugin processes: %1").arg(running.size())));
    }
};

KX_TEST(TestPluginUpdate)
#include "tst_pluginupdate.moc"
