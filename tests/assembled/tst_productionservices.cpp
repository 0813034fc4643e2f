#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "cell/mediaplayer.h"
#include "common/kxbaseselectbutton.h"
#include "common/packagegate.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/forms/kxprofileforms.h"
#include "keyboard/yiflan8prowebwidget.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

const QString kPictureAction = QStringLiteral("d4d4d4d4-0000-4000-8000-000000000004");
const QString kSoundAction = QStringLiteral("e5e5e5e5-0000-4000-8000-000000000005");

// A short silent sound: 8-bit mono PCM at 8 kHz.
QByteArray silentWave()
{
    const QByteArray samples(800, char(0x80));
    QByteArray wave;
    auto word = [&wave](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave.append(char((value >> (8 * i)) & 0xff));
    };
    wave.append("RIFF");
    word(quint32(36 + samples.size()), 4);
    wave.append("WAVEfmt ");
    word(16, 4);
    word(1, 2);
    word(1, 2);
    word(8000, 4);
    word(8000, 4);
    word(1, 2);
    word(8, 2);
    wave.append("data");
    word(quint32(samples.size()), 4);
    return wave + samples;
}

QJsonObject soundAction(const QString &path)
{
    return {{QStringLiteral("ActionID"), kSoundAction},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Play Audio")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("volume"), 10}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{QJsonObject{{QStringLiteral("Title"), QStringLiteral("Sound")}}}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.soundboard.playaudio")}};
}

bool heardEvent(const QSignalSpy &heard, const QString &event)
{
    for (const QList<QVariant> &line : heard) {
        if (line.at(0).toString().startsWith(QStringLiteral("heard {\"event\":\"%1\"").arg(event)))
            return true;
    }
    return false;
}

int locationOf(const KXDeviceDisplayWidget *view, const QString &actionId)
{
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getActionID() == actionId)
            return cell->record().getLocation();
    }
    return -1;
}

bool click(int location)
{
    return Assembled::control({{QStringLiteral("cmd"), QStringLiteral("click")},
                               {QStringLiteral("serial"), QStringLiteral("ROAD0001")},
                               {QStringLiteral("location"), location}});
}

} // namespace

// The window built as the program builds it, walked along the roads that ask the layers above
// for their work by type: a keypad taken in and pressed, a plugin's key pressed and the picture
// its plugin answers with, a sound key pressed, the plugins told of the keypad, a plugin deleted
// and a plugin folder replaced, a refused package, the profile switch, the icon well's menu and
// the keyboard page's update check. A service the assembly did not provide stops this run at
// the first road that asks for it, with the service's name.
class TestProductionServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void everydayRoadsFindTheirServices()
    {
        // The keypad's profile holds a key of a plugin that answers a press with a picture of
        // its own, and a key that plays a sound.
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        const QJsonObject setImage{{QStringLiteral("event"), QStringLiteral("setImage")},
                                   {QStringLiteral("context"), QStringLiteral("$context")},
                                   {QStringLiteral("payload"),
                                    QJsonObject{{QStringLiteral("image"), QStringLiteral("$file:images/red.png")}}}};
        const QString pictures = AssembledPlugins::installCommandPlugin(QStringLiteral("com.example.pictures.kxPlugin"),
                                                                        {{QStringLiteral("steps"),
                                                                          QJsonArray{QJsonArray{setImage}}}});
        AssembledPlugins::writePicture(pictures + QStringLiteral("/images/red.png"), Qt::red);
        QTemporaryDir sounds;
        const QString sound = sounds.filePath(QStringLiteral("road.wav"));
        KXTest::writeFile(sound, silentWave());
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"),
                                         {{QStringLiteral("1,1"),
                                           AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"),
                                                                          kPictureAction)},
                                          {QStringLiteral("2,1"), soundAction(sound)}});
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:ROAD0001"));
        QCOMPARE(pads.size(), 1);
        const std::shared_ptr<KXVirtualDevice> pad = pads.first();
        Assembled::Window window;
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        // Taken in: the canvas asks the window for the keypad's profiles and backgrounds and
        // tells the plugin server.
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        // A press: whether the screen is locked is the window's answer.
        QSignalSpy keys(view, &KXDeviceDisplayWidget::sigHandleKeyEvents);
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "ROAD0001"}, {"code", 1}}));
        QTRY_VERIFY(!keys.isEmpty());

        // The plugin's key pressed: the press reaches the key's runner, which tells the plugin,
        // and the picture the plugin answers with reaches the key's picture and the keypad.
        const int pictureKey = locationOf(view, kPictureAction);
        QVERIFY(pictureKey >= 0);
        QTRY_VERIFY_WITH_TIMEOUT(heardEvent(heard, QStringLiteral("willAppear")), 30000);
        QVERIFY(!AssembledPlugins::isReddish(AssembledPlugins::middle(pad->keyImage(pictureKey))));
        heard.clear();
        QVERIFY(click(pictureKey));
        QTRY_VERIFY_WITH_TIMEOUT(heardEvent(heard, QStringLiteral("keyDown")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(AssembledPlugins::isReddish(AssembledPlugins::middle(pad->keyImage(pictureKey))),
                                 10000);

        // The sound key pressed: the canvas makes a player for that key's sound.
        const int soundKey = locationOf(view, kSoundAction);
        QVERIFY(soundKey >= 0);
        QVERIFY(!window->actionCanvas()->getCurrentPlayer());
        QVERIFY(click(soundKey));
        QTRY_VERIFY(window->actionCanvas()->getCurrentPlayer());
        QCOMPARE(window->actionCanvas()->getCurrentPlayer()->source(), sound);
        QCOMPARE(window->actionCanvas()->getCurrentPlayer()->getActionID(), kSoundAction);

        // The plugins learn the window's keypads, the store's records and the desktop's
        // applications.
        KXPluginManager *manager = KXPluginManager::existingInstance();
        QVERIFY(manager);
        QTRY_VERIFY(KXPluginManager::connectedKeypads().contains(
            qMakePair(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"))));
        QVERIFY(manager->getStoreDeviceArray(QStringLiteral("com.example.road.kxPlugin")).isEmpty());
        QVERIFY(
            !KXPluginServer::existingInstance()->applicationIsLaunched(QStringLiteral("no-such-application.desktop")));

        // A plugin deleted: the canvas asks the plugin server about the keypad's cells.
        const QString plugins = Utilities::getKexoraPluginsPath();
        const QString plugin = QStringLiteral("com.example.road.kxPlugin");
        window->actionCanvas()->isPluginHaveBeenDeleted(QStringLiteral("Xamon49E"), plugin,
                                                        plugins + QLatin1Char('/') + plugin);
        // A plugin folder replaced: the running plugin manager stops its plugin first.
        QTemporaryDir staged;
        KXTest::writeFile(staged.filePath(QStringLiteral("manifest.json")), "{}");
        const QString installed = plugins + QLatin1Char('/') + plugin;
        QVERIFY(PackageGate::replaceFolder(staged.path(), installed, Utilities::PackageKind::Plugin));
        QVERIFY(QFileInfo::exists(installed + QStringLiteral("/manifest.json")));
        // A refusal is said above the window.
        {
            UiPrompts::Script script;
            PackageGate::refuse(PackageGate::refusal(QStringLiteral("Not installed."), QString()));
            QTRY_COMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().parent, static_cast<QWidget *>(window.get()));
        }

        // The profile switch offers the keypad the window has connected.
        KXActionCanvasLabel cell(nullptr);
        KXProfileSwitchForm form;
        form.fill(&cell, -1);
        QVERIFY(form.deviceSelect()->getItems().contains(
            KXCoreConfiguration::getDeviceShownName(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0001"))));

        // The icon well's menu reads the settings dialog's screenshot boxes.
        {
            UiPrompts::Script script;
            KXActionPropertyInspectorLabel well;
            well.showMenu();
            QCOMPARE(script.asked().size(), 1);
        }

        // The keyboard page's update check goes through the downloader: an address that does
        // not answer leaves the page as it is.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        KeyboardWebBundle bundle;
        QSignalSpy unchanged(&bundle, &KeyboardWebBundle::unchanged);
        bundle.checkForUpdate(QStringLiteral("http://127.0.0.1:%1/update.json").arg(port));
        QTRY_COMPARE(unchanged.size(), 1);
    }
};

KX_TEST(TestProductionServices)
#include "tst_productionservices.moc"
