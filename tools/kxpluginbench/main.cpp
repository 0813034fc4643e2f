// Times the plugin road on a virtual keypad and prints a small table:
//   - cold start: from making the main window (which starts the installed plugins) to the first
//     key picture titled by a plugin on the keypad;
//   - setTitle: from a plugin's "setTitle" to the new key picture written to the keypad
//     (median and 99th percentile over the given number of titles);
//   - memory: the application and its plugin processes with one keypad and ten plugins running.
//   kxpluginbench [titles]
// It runs in a throw-away home and needs node with the `ws` package of tests/ (see
// scripts/install-deps.sh). The plugin peer of the setTitle rounds is Qt's WebSocket client.
#include "app/kexora.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PL000001");
const QString kProfile = QStringLiteral("PLPL0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString kContext = QStringLiteral("c3c3c3c3000040008000000000000003");
const QString kFixtures = QStringLiteral(KX_SOURCE_DIR "/tests");

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target) : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

// Waits, turning the event loop, until the condition holds; false after the time limit.
template <typename Condition>
bool waitFor(Condition condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min<qsizetype>(values.size() - 1, qsizetype(share * double(values.size())));
    return values.at(index);
}

KXActionCanvasLabel *titledCell(Kexora &window)
{
    const QPointer<KXDeviceDisplayWidget> view = window.actionCanvas()->getDeviceWidget(kModel, kSerial);
    if (!view)
        return nullptr;
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->getColumn() == 0 && cell->getRow() == 0)
            return cell;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kxpluginbench-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("KEXORA_SECRETS_KEYRING", "off");
    qputenv("KX_FIXTURE_PLUGIN", QByteArray(KX_SOURCE_DIR "/tests/plugins/support/fixtureplugin.cjs"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Kexora"));
    QApplication app(argc, argv);
    const int titles = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    Kexora::testHooks().skipApplicationIconCache = true;
    Kexora::testHooks().exitEventLoop = [](int) {};

    // Ten plugins: the fixture script plugin under ten folder names, one of them bound to a key.
    const QString plugins = Utilities::getKexoraPluginsPath();
    for (int i = 0; i < 10; ++i) {
        const QString name = i == 0 ? QStringLiteral("com.example.launchnode.kxPlugin")
                                    : QStringLiteral("com.example.launchnode%1.kxPlugin").arg(i);
        if (!copyFolder(kFixtures + QStringLiteral("/plugins/installed/com.example.launchnode.kxPlugin"),
                        plugins + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "cannot install the fixture plugins\n");
            return 1;
        }
    }
    copyFolder(kFixtures + QStringLiteral("/fixtures/pluginlaunchwindow"), Utilities::getKexoraProfilePath());
    Utilities::saveCurrentDevice(kModel);
    Utilities::saveCurrentSerialNumber(kSerial);
    Utilities::saveDeviceConfig(kModel, kProfile,
                                QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + kProfile),
                                kSerial, QString());
    const std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::add(kModel, kSerial, nullptr, false);

    // ---- Cold start to the first plugin-titled key picture --------------------------------------
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<Kexora>();
    window->connectToDevices();
    KXActionCanvasLabel *cell = nullptr;
    const bool titled = waitFor([&] {
        cell = titledCell(*window);
        return cell && cell->getTmpDisplayString() == QLatin1String("Node says hi") && pad->isOpen()
               && !pad->keyImage(cell->getLocation()).isNull();
    }, 60000);
    const double coldStartMs = double(clock.nsecsElapsed()) / 1e6;
    if (!titled) {
        std::fprintf(stderr, "the plugin never titled its key (is node with ws installed?)\n");
        return 1;
    }
    // Let the last picture of the start reach the keypad.
    waitFor([] { return false; }, 300);

    // ---- Memory with ten plugins running -----------------------------------------------------------
    KXPluginManager *manager = KXPluginManager::existingInstance();
    waitFor([&] {
        int connected = 0;
        for (const PluginCode &code : manager->getAllPluginCode())
            connected += code.connected ? 1 : 0;
        return connected >= 10;
    }, 60000);
    qint64 pluginsKiB = 0;
    int running = 0;
    for (const PluginCode &code : manager->getAllPluginCode()) {
        if (code.process) {
            pluginsKiB += residentKiB(code.process->processId());
            ++running;
        }
    }
    const qint64 applicationKiB = residentKiB(QCoreApplication::applicationPid());

    // ---- setTitle to new key picture ---------------------------------------------------------------
    // A plugin of our own: the bound plugin's folder under a UUID handed out for it.
    const QString folder = plugins + QStringLiteral("/com.example.launchnode.kxPlugin");
    const QString uuid = manager->issuePluginUUID(folder);
    QWebSocket peer;
    peer.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(KXPluginServer::existingInstance()->getServerPort())));
    if (!waitFor([&] { return peer.state() == QAbstractSocket::ConnectedState; }, 10000)) {
        std::fprintf(stderr, "cannot reach the plugin server\n");
        return 1;
    }
    peer.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("registerPlugin")},
                                                                     {QStringLiteral("uuid"), uuid}})
                                               .toJson(QJsonDocument::Compact)));
    waitFor([&] { return manager->getPluginCode(uuid).connected; }, 10000);
    const int location = cell->getLocation();
    QList<double> titleMs;
    for (int i = 0; i < titles; ++i) {
        const QImage before = pad->keyImage(location);
        const QJsonObject message{{QStringLiteral("event"), QStringLiteral("setTitle")},
                                  {QStringLiteral("context"), kContext},
                                  {QStringLiteral("payload"), QJsonObject{{QStringLiteral("title"), QString::number(i % 100)}}}};
        QElapsedTimer round;
        round.start();
        peer.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        if (!waitFor([&] { return pad->keyImage(location) != before; }, 5000)) {
            std::fprintf(stderr, "title %d never reached the keypad\n", i);
            continue;
        }
        titleMs.append(double(round.nsecsElapsed()) / 1e6);
    }

    std::printf("%-44s %12s\n", "measure", "value");
    std::printf("%-44s %9.1f ms\n", "cold start to first plugin-titled key", coldStartMs);
    std::printf("%-44s %9.2f ms\n", "setTitle to key picture, median", percentile(titleMs, 0.5));
    std::printf("%-44s %9.2f ms\n", "setTitle to key picture, 99th percentile", percentile(titleMs, 0.99));
    std::printf("%-44s %12lld\n", "setTitle rounds measured", static_cast<long long>(titleMs.size()));
    std::printf("%-44s %9lld KiB\n", "application resident memory", static_cast<long long>(applicationKiB));
    std::printf("%-44s %9lld KiB\n", "plugin processes resident memory", static_cast<long long>(pluginsKiB));
    std::printf("%-44s %12d\n", "plugin processes running", running);
    std::printf("%-44s %12s\n", "key press to keyDown", "n/a (no key dispatch yet)");
    peer.close();
    window.reset();
    return 0;
}
