#include "pluginsupport.h"

#include "cell/kxactioncanvaslabel.h"

#include <QSignalSpy>

// A plugin the program starts from the plugins folder changes what its key shows on the keypad:
// a picture file of its own, an animated picture, and a picture over the whole screen until it
// ends it.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("PIC00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kActionId = QStringLiteral("c3c3c3c3-0000-4000-8000-000000000003");
// The same id as kActionId with the dashes taken out, the form in which a cell's record gives it;
// change the two together or start() finds no cell.
const QString kContext = QStringLiteral("c3c3c3c3000040008000000000000003");
// The key index of a picture over the whole screen.
constexpr int kFullScreen = 170;

QJsonObject command(const QString &event, const QJsonObject &payload = QJsonObject())
{
    // The context is written as the literal text "$context". command("exitFullScreen") gives
    // {"event":"exitFullScreen","context":"$context"}, with no "payload" key at all.
    QJsonObject message{{QStringLiteral("event"), event}, {QStringLiteral("context"), QStringLiteral("$context")}};
    if (!payload.isEmpty())
        message.insert(QStringLiteral("payload"), payload);
    return message;
}

} // namespace

class TestPluginPictures : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    // -1 until start() finds the plugin's cell; press() sends it as it stands.
    int location = -1;

    // The window with the plugin installed, doing one entry of `steps` on each press of its key.
    void start(const QList<QJsonArray> &stepList)
    {
        // An array of arrays, one inner array for each press: two entries in stepList become
        // [[first],[second]].
        QJsonArray steps;
        for (const QJsonArray &step : stepList)
            steps.append(step);
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        const QString folder = AssembledPlugins::installCommandPlugin(kPlugin, {{QStringLiteral("steps"), steps}});
        AssembledPlugins::writePicture(folder + QStringLiteral("/images/red.png"), Qt::red);
        AssembledPlugins::writePicture(folder + QStringLiteral("/images/blue.png"), Qt::blue);
        KXTest::writeFile(folder + QStringLiteral("/images/moving.gif"),
                          AssembledPlugins::animatedGif({Qt::red, Qt::blue}));
        // The profile is on disk before the keypad and the window exist, so the key already has
        // its action when the window comes up.
        AssembledPlugins::installProfile(kModel, kSerial,
                                         {{QStringLiteral("0,0"),
                                           AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"),
                                                                          kActionId)}});
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        QCOMPARE(pads.size(), 1);
        pad = pads.first();
        window = std::make_unique<Assembled::Window>();
        // A spy records only what is emitted after it is made, so it is set up before the wait for
        // the keypad, during which "willAppear" may already arrive.
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        KXDeviceDisplayWidget *view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getContext() == kContext)
                location = cell->record().getLocation();
        }
        QVERIFY(location >= 0);
        // The plugin runs and knows its key is on show.
        QTRY_VERIFY_WITH_TIMEOUT(heardEvent(heard, QStringLiteral("willAppear")), 30000);
    }

    // Compares the start of the line up to the quote that closes the event name, so a longer name
    // does not match and the rest of the message is ignored.
    static bool heardEvent(const QSignalSpy &heard, const QString &event)
    {
        for (const QList<QVariant> &line : heard) {
            if (line.at(0).toString().startsWith(QStringLiteral("heard {\"event\":\"%1\"").arg(event)))
                return true;
        }
        return false;
    }

    bool press() const
    {
        return Assembled::control({{QStringLiteral("cmd"), QStringLiteral("click")},
                                   {QStringLiteral("serial"), kSerial},
                                   {QStringLiteral("location"), location}});
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        // The window goes before the test's hold on the keypad it shows.
        window.reset();
        pad.reset();
        // Without this, a key found by an earlier test would satisfy the check in start() even if
        // the next one found none.
        location = -1;
    }

    void aPictureFileOfThePluginShowsOnItsKey()
    {
        start({QJsonArray{
            command(QStringLiteral("setImage"), {{QStringLiteral("image"), QStringLiteral("$file:images/red.png")}})}});
        // Not red before the press, so the red seen later can only come from the plugin's answer
        // to it.
        QVERIFY(!AssembledPlugins::isReddish(AssembledPlugins::middle(pad->keyImage(location))));
        QVERIFY(press());
        QTRY_VERIFY_WITH_TIMEOUT(AssembledPlugins::isReddish(AssembledPlugins::middle(pad->keyImage(location))), 10000);
    }

    void anAnimatedPictureOfThePluginPlaysOnItsKey()
    {
        start({QJsonArray{command(QStringLiteral("setImage"),
                                  {{QStringLiteral("image"), QStringLiteral("$data:images/moving.gif")}})}});
        QVERIFY(press());
        // One look at the key shows one frame, so the colours seen are remembered from poll to
        // poll until both have turned up.
        bool red = false;
        bool blue = false;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const QColor shown = AssembledPlugins::middle(pad->keyImage(location));
                                     red = red || AssembledPlugins::isReddish(shown);
                                     blue = blue || AssembledPlugins::isBluish(shown);
                                     return red && blue;
                                 }()),
                                 10000);
    }

    // The keys hold still while the plugin's picture covers the screen, and come back when the
    // plugin ends it.
    void aPictureOverTheWholeScreenAndBack()
    {
        // Two steps for two presses: the first covers the screen, the second ends it.
        start({QJsonArray{command(QStringLiteral("setAcImgTop"),
                                  {{QStringLiteral("image"), QStringLiteral("$data:images/blue.png")}})},
               QJsonArray{command(QStringLiteral("exitFullScreen"))}});
        QTRY_VERIFY_WITH_TIMEOUT(!pad->keyImage(location).isNull(), 10000);
        QVERIFY(press());
        QTRY_VERIFY_WITH_TIMEOUT(AssembledPlugins::isBluish(AssembledPlugins::middle(pad->keyImage(kFullScreen))),
                                 10000);

        QVERIFY(press());
        // A null image at the full-screen index means the covering picture is gone; the key's own
        // picture is then checked apart from it.
        QTRY_VERIFY_WITH_TIMEOUT(pad->keyImage(kFullScreen).isNull(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!pad->keyImage(location).isNull(), 10000);
    }
};

KX_TEST(TestPluginPictures)
#include "tst_pluginpictures.moc"
