/*
 * Checks what plugins and web pages can do to whole devices: showing a full-screen picture and
 * getting its touches, registering command prefixes, sending raw commands to a served keyboard and
 * setting backgrounds. init gives a fresh canvas without devices, so a test creates its own views
 * and places cells where it needs them. The canvas keeps state between calls, such as the
 * full-screen context of a device or the keyboard being served, so the order of calls within a
 * test matters. Effects are read from recorded touches, recorder lines, signal spies or the
 * records that reach a virtual pad.
 */
#include "kxtestenv.h"
#include "kxkeyboardsettingsstandin.h"

#include "inputtesthelpers.h"
#include "plugincommandstesthelpers.h"

#include "devicemodel/utilities_devicedescription.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandsTest;

namespace {
const QString kA = QStringLiteral("com.example.alpha.act");
const QString kPng = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");

// Builds a real PNG in memory, because the background test needs a picture that yields a frame.
// The buffer writes into bytes, which is declared first and so outlives it. The format is named
// because a buffer has no file suffix to take it from.
QString pictureUri()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Backgrounds are addressed by the id in the device's description, not by model or serial number,
// so it is looked up from the two. An absent id gives an empty string.
QString idOf(KXDeviceDisplayWidget *view)
{
    return Utilities::getDeviceInfo(view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber())
        .value(QStringLiteral("id"))
        .toString();
}
} // namespace

class TestPluginWeb : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;

    QTemporaryDir temp;
    Plugins plugins;
    Recorder recorder;
    std::unique_ptr<KXActionCanvasWidget> canvas;

    QString alpha() const { return plugins.folder(QStringLiteral("alpha")); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        // Cleared both here and in cleanup, so a virtual device left by an earlier test cannot
        // turn up in this one.
        KXVirtualDevices::clear();
        plugins.root = temp.path();
        plugins.install({QStringLiteral("alpha"), QStringLiteral("beta")});
        recorder = Recorder();
        recorder.install(plugins);
        canvas = std::make_unique<KXActionCanvasWidget>();
    }
    void cleanup()
    {
        canvas.reset();
        KXVirtualDevices::clear();
        uninstall();
    }

    void screenTouchesReachTheFullScreenPluginUntilItLeaves()
    {
        KXDeviceDisplayWidget *view1 = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        KXDeviceDisplayWidget *view2 = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN2"));
        KXActionCanvasLabel *first = keyCells(view1, 1).at(0);
        KXActionCanvasLabel *second = keyCells(view2, 2).at(1);
        KXActionCanvasLabel *other = keyCells(view2, 1).at(0);
        // ctx1 sits on both devices and ctx2 beside it on the second, so the test can see that
        // touches follow the context across devices rather than the device.
        place(first, kA, QStringLiteral("ctx1"));
        place(second, kA, QStringLiteral("ctx1"));
        place(other, kA, QStringLiteral("ctx2"));
        // The cells' plugins: each touch handed to one, with its context.
        struct TouchedCells : KXProvidedFake<CellInputOperations, InputTest::QuietCells>
        {
            QStringList touches;
            // Notes the touch instead of handing it to a plugin. The last figure is the left flag
            // just as the caller gave it, not a sign of press or release: the press below passes
            // true and ends in 1, the release passes false and ends in 0.
            void sendDeviceCoordinates(KXActionCanvasLabel *cell, const QPoint &point, bool left) override
            {
                touches << QStringLiteral("%1 %2,%3 %4")
                               .arg(cell->record().getContext())
                               .arg(point.x())
                               .arg(point.y())
                               .arg(left);
            }
        } cells;
        QStringList &touches = cells.touches;
        Sender sender(QStringLiteral("uuid-alpha"), alpha());

        // Nothing is full screen: touches go nowhere.
        canvas->AcKeyDown(QPoint(5, 6), true);
        QVERIFY(touches.isEmpty());

        // Every cell of that context gets the touch, on every device; other contexts do not.
        canvas->onShowAcTop(sent(QStringLiteral("ctx1")), kPng);
        canvas->AcKeyDown(QPoint(5, 6), true);
        canvas->AcKeyUp(QPoint(7, 8), false);
        QCOMPARE(touches, (QStringList{QStringLiteral("ctx1 5,6 1"), QStringLiteral("ctx1 5,6 1"),
                                       QStringLiteral("ctx1 7,8 0"), QStringLiteral("ctx1 7,8 0")}));

        // Leaving full-screen mode ends it: later touches reach no plugin.
        touches.clear();
        canvas->onExitAcTop(sent(QStringLiteral("ctx1")));
        canvas->AcKeyDown(QPoint(5, 6), true);
        QVERIFY(touches.isEmpty());
    }

    void fullScreenIsPerDevice()
    {
        const QList<KXActionCanvasLabel *> first = keyCells(canvas->createDeviceWidget(QStringLiteral("Xustor338V3"),
                                                                                       QStringLiteral("SN1")),
                                                            2);
        const QList<KXActionCanvasLabel *> second = keyCells(canvas->createDeviceWidget(QStringLiteral("Xustor338V3"),
                                                                                        QStringLiteral("SN2")),
                                                             1);
        place(first.at(0), kA, QStringLiteral("ctx1"));
        place(first.at(1), kA, QStringLiteral("ctx2"));
        place(second.at(0), kA, QStringLiteral("ctx3"));
        Sender sender(QStringLiteral("uuid-alpha"), alpha());

        canvas->onShowAcTop(sent(QStringLiteral("ctx1")), kPng);
        QVERIFY(canvas->isFullScreenActive(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")));
        QVERIFY(!canvas->isFullScreenActive(QStringLiteral("Xustor338V3"), QStringLiteral("SN2")));
        // The cell of ctx2 did not ask for full screen, but it shares the device with ctx1 and so
        // stops sending its image. ctx3 on the other device goes on.
        QCOMPARE(first.at(1)->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        QCOMPARE(second.at(0)->picture().getActionSendImageState(), KXCellPicture::SendImageOn);

        // A second image on the same device keeps the first context for touches.
        canvas->onShowAcTop(sent(QStringLiteral("ctx2")), kPng);
        // Both requests are still recorded as setActionFullScreen, so keeping the first context
        // does not mean that the second request is dropped.
        QCOMPARE(canvas->getFullScreenContext(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")),
                 QStringLiteral("ctx1"));
        QCOMPARE(recorder.take(),
                 (QStringList{QStringLiteral("setActionFullScreen ctx1"), QStringLiteral("setActionFullScreen ctx2")}));

        // setImage is held back on that device only.
        canvas->onSetImage(sent(QStringLiteral("ctx2")), kPng, 0, -1);
        canvas->onSetImage(sent(QStringLiteral("ctx3")), kPng, 0, -1);
        QCOMPARE(first.at(1)->record().getTmpDisplayImageData(), QByteArray());
        QVERIFY(!second.at(0)->record().getTmpDisplayImageData().isEmpty());

        // Created just before leaving, so the single send it counts is the one caused by the exit:
        // the cell sends its image again.
        CellSpy spy(first.at(1));
        canvas->onExitAcTop(sent(QStringLiteral("ctx1")));
        QVERIFY(!canvas->isFullScreenActive(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")));
        QCOMPARE(canvas->getFullScreenContext(QStringLiteral("Xustor338V3"), QStringLiteral("SN1")), QString());
        QCOMPARE(first.at(1)->picture().getActionSendImageState(), KXCellPicture::SendImageOn);
        QCOMPARE(spy.send.count(), 1);
        QCOMPARE(recorder.take(), QStringList{QStringLiteral("clearAllPixmap ctx1")});
    }

    void webPrefixesAreKeptPerConnection()
    {
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        const QString abc = QString::fromLatin1(QByteArray("ABC").toBase64());
        const QString def = QString::fromLatin1(QByteArray("DEF").toBase64());
        {
            // The last argument is the connection. Both senders here share the plugin UUID
            // uuid-web, so their prefixes can only be told apart by the sockets.
            Sender page(QStringLiteral("uuid-web"), alpha(), QString(), QStringLiteral("socket-1"));
            // No keyboard served yet: nothing is kept.
            canvas->onRegisterWebRequiredCommand(sent(), abc);
            QCOMPARE(canvas->getWebCommand(), QList<QByteArray>());

            canvas->setKeyboardWebDevice(view->getCurrentDevice());
            canvas->onRegisterWebRequiredCommand(sent(), abc);
            canvas->onRegisterWebRequiredCommand(sent(), abc);
            KXTest::MessageLog log({QtWarningMsg});
            canvas->onRegisterWebRequiredCommand(sent(), QString());
            // Decoding skips characters outside the base64 alphabet, so !! leaves no bytes, just
            // like the missing text before it. Both are turned down with a warning.
            canvas->onRegisterWebRequiredCommand(sent(), QStringLiteral("!!"));
            QCOMPARE(log.lines(QtWarningMsg).filter(QStringLiteral("empty prefix")).size(), 2);
        }
        {
            Sender other(QStringLiteral("uuid-web"), alpha(), QString(), QStringLiteral("socket-2"));
            canvas->onRegisterWebRequiredCommand(sent(), def);
            canvas->onRegisterWebRequiredCommand(sent(), abc);
        }
        // ABC comes from both sockets but is listed once, in the place of its first registration.
        // When socket-1 goes, the ABC of socket-2 remains and now follows DEF, which that socket
        // registered first.
        QCOMPARE(canvas->getWebCommand(), (QList<QByteArray>{"ABC", "DEF"}));
        canvas->clearWebRequiredCommands(QStringLiteral("socket-1"));
        QCOMPARE(canvas->getWebCommand(), (QList<QByteArray>{"DEF", "ABC"}));
        canvas->setKeyboardWebDevice(nullptr);
        QCOMPARE(canvas->getWebCommand(), QList<QByteArray>());
    }

    void rawWebCommandsGoToTheServedKeyboard()
    {
        KXDeviceDisplayWidget *view = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        auto pad = openOnPad(view);
        QVERIFY(pad);
        // Opening may complete later, through the event loop, so the test waits for it before
        // sending anything.
        QTRY_VERIFY(view->getCurrentDevice()->isHidDeviceOpen());
        const QJsonObject payload{{QStringLiteral("command"), QStringLiteral("Q1*JU")}}; // "CRT" with a stray character
        {
            Sender page(QStringLiteral("uuid-web"), alpha());
            canvas->onWebSendToDevice(sent(QString()), QString(), payload); // no keyboard served
        }
        canvas->setKeyboardWebDevice(view->getCurrentDevice());
        // Counts records that are exactly CRT, since the helper also returns longer ones that
        // start with these bytes. It reads the pad anew on each call, which lets the polling check
        // below see a record that arrives late.
        const auto rawCommands = [&pad] {
            int count = 0;
            for (const ImageStruct &record : recordsStartingWith(*pad, "CRT"))
                count += record.data == "CRT" ? 1 : 0;
            return count;
        };
        canvas->onWebSendToDevice(sent(QString()), QString(), payload); // no sender
        // Waits until what was written has reached the pad. Without it a count of 0 could just
        // mean that the record was still on its way.
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(rawCommands(), 0);
        Sender page(QStringLiteral("uuid-web"), alpha());
        canvas->onWebSendToDevice(sent(QString()), QString(), payload);
        QTRY_COMPARE(rawCommands(), 1);
        pad.reset();
    }

    void pluginBackgroundsOnScreenBehindKeysModels()
    {
        KXDeviceDisplayWidget *behind = canvas->createDeviceWidget(QStringLiteral("Givram562E"), QStringLiteral("G1"));
        KXDeviceDisplayWidget *plain = canvas->createDeviceWidget(QStringLiteral("Xustor338V3"), QStringLiteral("SN1"));
        QSignalSpy behindFrames(behind, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio);
        QSignalSpy plainFrames(plain, &KXDeviceDisplayWidget::sigSendData2Dev_Vedio);
        Sender sender(QStringLiteral("uuid-alpha"), alpha());

        canvas->onSetBackGround(sent(), idOf(plain), pictureUri(), true);
        QCOMPARE(plainFrames.count(), 0);

        // clearIcon false while no plugin background holds the keys: shown.
        canvas->onSetBackGround(sent(), idOf(behind), pictureUri(), false);
        QCOMPARE(behindFrames.count(), 1);
        // clearIcon true: the keys are taken and the picture shown.
        canvas->onSetBackGround(sent(), idOf(behind), pictureUri(), true);
        QCOMPARE(behindFrames.count(), 2);
        // clearIcon false while the keys are taken: nothing is sent.
        canvas->onSetBackGround(sent(), idOf(behind), pictureUri(), false);
        QCOMPARE(behindFrames.count(), 2);
        // An image that is no data URI sends nothing.
        canvas->onSetBackGround(sent(), idOf(behind), QStringLiteral("/etc/passwd"), true);
        QCOMPARE(behindFrames.count(), 2);

        // stopBackground with clearIcon gives the keys back 50 ms later.
        canvas->onStopBackGround(sent(), idOf(behind), true, false);
        // A call with clearIcon false works as a probe: it sends a frame only if the keys are
        // free. Right after the stop they are still held, so the count stays at 2; after 120 ms,
        // well past the 50, the same call brings it to 3.
        canvas->onSetBackGround(sent(), idOf(behind), pictureUri(), false);
        QCOMPARE(behindFrames.count(), 2);
        QVERIFY(KXTest::passDelay(120));
        canvas->onSetBackGround(sent(), idOf(behind), pictureUri(), false);
        QCOMPARE(behindFrames.count(), 3);
    }
};

KX_TEST(TestPluginWeb)
#include "tst_pluginweb.moc"
