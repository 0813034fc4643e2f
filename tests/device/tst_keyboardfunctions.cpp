#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "devicefunctionstesthelpers.h"

#include "cell/executionservices.h"
#include "common/kxservices.h"
#include "cell/cellrecord.h"
#include "common/utilities_settings.h"
#include "device/keyboardskinimages.h"
#include "device/devicepacket.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"
#include "kxlibrary/profileinformation.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QTest>

using namespace DeviceViewTest;
using namespace DeviceFunctionTest;

namespace {

const QString kKeyboard = QStringLiteral("Yiflan8Pro");
const QString kSerial = QStringLiteral("KB1");
const QString kWinMac = QStringLiteral("com.brenwick.kexora.device.yiflan8proWinqMac");

void setKeyboardMark(ProfileData &profile, bool keyboard)
{
    QJsonObject manifest = profile.manifest.object();
    if (keyboard)
        manifest.insert(QStringLiteral("IsKeyBoard"), true);
    else
        manifest.remove(QStringLiteral("IsKeyBoard"));
    profile.manifest = QJsonDocument(manifest);
    QVERIFY(KXProfileManager::instance()->saveProfileData(profile));
}

// The settings' keyboard system box and the current skin, as the test keeps them.
class FakeKeyboardNeighbours final : public KeyboardSystemChoice, public KeyboardSkinImages
{
public:
    FakeKeyboardNeighbours(QString &choice, QStringList &chosen)
        : m_choice(choice)
        , m_chosen(chosen)
    {
    }
    QString current() const override { return m_choice; }
    void choose(const QString &text) override
    {
        m_choice = text;
        m_chosen.append(text);
    }
    // Nine pictures, each of its own colour.
    QStringList currentSkinImagePaths() const override
    {
        QStringList images;
        for (int i = 0; i < 9; ++i) {
            const QString path = KXTest::homeDir() + QStringLiteral("/skins/current/%1.png").arg(i);
            if (!QFileInfo::exists(path)) {
                QDir().mkpath(QFileInfo(path).path());
                QImage picture(64, 64, QImage::Format_RGB32);
                picture.fill(QColor(20 * i, 100, 200 - 20 * i));
                picture.save(path);
            }
            images.append(path);
        }
        return images;
    }

private:
    QString &m_choice;
    QStringList &m_chosen;
};

} // namespace

// The keyboard functions of the device view on a virtual keyboard.
class TestKeyboardFunctions : public QObject
{
    Q_OBJECT

    std::shared_ptr<KXVirtualDevice> pad;
    ProfileData profile;
    QString osChoice;
    QStringList osChoicesSet;
    FakeKeyboardNeighbours neighbours{osChoice, osChoicesSet};

    // A keyboard view with `cells` key cells (a knob at list position `knobAt`), showing the
    // device's profile, open on its pad with nothing received yet.
    std::unique_ptr<FunctionView> openKeyboard(int cells = 3, int knobAt = -1, const QString &serial = kSerial)
    {
        pad = KXVirtualDevices::add(kKeyboard, serial, nullptr, false);
        auto view = std::make_unique<FunctionView>(kKeyboard, serial);
        for (int i = 0; i < cells; ++i)
            view->addCell(i + 1, i == knobAt ? QStringLiteral("Knob") : QStringLiteral("Keypad"));
        view->initPageWidget();
        openOnPad(*view, kKeyboard, serial);
        if (!KXTest::recordsArrived(view->getCurrentDevice(), *pad))
            qWarning("what the open sent did not arrive");
        pad->clearLog();
        return view;
    }

    void place(KXActionCanvasLabel *cell, const QString &uuid)
    {
        ActionData record;
        record.UUID = uuid;
        record.Name = QStringLiteral("Action");
        record.States = QJsonArray{QJsonObject(), QJsonObject()};
        cell->setActionData(record, false);
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        KXDeviceDisplayWidget::setWebModeTimingForTesting(60, 0);
        profile = KXProfileManager::instance()->createProfile(kKeyboard, kSerial);
        QVERIFY(profile.isValid());
        setKeyboardMark(profile, true);
        QVERIFY(
            Utilities::saveDeviceConfig(kKeyboard, profile.kxProfileName, profile.kxProfilePath, kSerial, QString()));

        osChoice.clear();
        osChoicesSet.clear();
        KXServices::provide<KeyboardSystemChoice>(&neighbours);
        KXServices::provide<KeyboardSkinImages>(&neighbours);
    }
    void cleanup()
    {
        pad.reset();
        KXVirtualDevices::clear();
        KXServices::withdraw<KeyboardSystemChoice>(&neighbours);
        KXServices::withdraw<KeyboardSkinImages>(&neighbours);
        KXDeviceDisplayWidget::setWebModeTimingForTesting(100, 50);
        KXProfileManager::release();
    }

    void keyboardProfileTurnsWebModeOnLater()
    {
        auto view = openKeyboard(3, 2);
        const ProfileInformation keyboardEntry(profile.kxProfileName, profile.kxProfilePath, kKeyboard,
                                               QStringLiteral("Keyboard"));
        view->updateYiflan8proWebMode(keyboardEntry);
        QVERIFY(view->isWebMode());
        for (KXActionCanvasLabel *cell : view->cells())
            QCOMPARE(cell->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        // Nothing yet: web mode waits its 60 ms.
        QVERIFY(KXTest::recordsArrivedBeforeEvents(view->getCurrentDevice(), *pad));
        QVERIFY(packetsNamed(*pad, "WEB").isEmpty());
        QTRY_COMPARE(commandPackets(*pad), (QList<QByteArray>{DevicePacket::webMode(true), DevicePacket::layer(0)}));
        QCOMPARE(commandPackets(*pad).last().size(), 1024);

        // Another profile: web mode goes off at once, the keys (not the knob) send again.
        pad->clearLog();
        view->updateYiflan8proWebMode(
            ProfileInformation(profile.kxProfileName, profile.kxProfilePath, kKeyboard, QStringLiteral("Office")));
        QVERIFY(!view->isWebMode());
        QTRY_COMPARE(commandPackets(*pad), QList<QByteArray>{DevicePacket::webMode(false)});
        QCOMPARE(view->cells().at(0)->picture().getActionSendImageState(), KXCellPicture::SendImageOn);
        QCOMPARE(view->cells().at(2)->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
    }

    void webModeWithoutNameFollowsTheShownProfile()
    {
        auto view = openKeyboard();
        view->updateYiflan8proWebMode(ProfileInformation());
        QVERIFY(view->isWebMode());
        setKeyboardMark(profile, false);
        view->updateYiflan8proWebMode(ProfileInformation());
        QVERIFY(!view->isWebMode());
        // "Keyboard" without the manifest mark is no keyboard profile.
        view->updateYiflan8proWebMode(
            ProfileInformation(profile.kxProfileName, profile.kxProfilePath, kKeyboard, QStringLiteral("Keyboard")));
        QVERIFY(!view->isWebMode());
    }

    void closedKeyboardGetsNoWebPackets()
    {
        auto view = openKeyboard();
        view->closeDevice();
        pad->clearLog();
        view->updateYiflan8proWebMode(
            ProfileInformation(profile.kxProfileName, profile.kxProfilePath, kKeyboard, QStringLiteral("Keyboard")));
        // Past the 60 ms after which web mode would go out.
        QVERIFY(KXTest::passDelay(2 * 60));
        QVERIFY(packetsNamed(*pad, "WEB").isEmpty());
        QVERIFY(packetsNamed(*pad, "LAYER").isEmpty());
    }

    void otherFamiliesHaveNoWebMode()
    {
        pad = KXVirtualDevices::add(QStringLiteral("Xustor338V3"), kSerial, nullptr, false);
        FunctionView view(QStringLiteral("Xustor338V3"), kSerial);
        openOnPad(view, QStringLiteral("Xustor338V3"), kSerial);
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        pad->clearLog();
        view.updateYiflan8proWebMode(
            ProfileInformation(profile.kxProfileName, profile.kxProfilePath, kKeyboard, QStringLiteral("Keyboard")));
        // Past the 60 ms after which web mode would go out, and all that was sent is in.
        QVERIFY(KXTest::passDelay(2 * 60));
        QVERIFY(KXTest::recordsArrived(view.getCurrentDevice(), *pad));
        QVERIFY(!view.isWebMode());
        QVERIFY(commandPackets(*pad).isEmpty());
    }

    void webPageStandsUnderTheKeysForKeyboardProfiles()
    {
        // The keyboard's own replica, with its picture and side toggle.
        FunctionView view(kKeyboard, kSerial);
        view.initWidget(kKeyboard, 2);
        QWidget window;
        QWidget inspector;
        view.setMainWindow(&window);
        view.setPropertyInspectorPanel(&inspector);
        view.addWebPage();
        view.initPageWidget();

        // The page takes the inspector's place; the keys and their picture stay as they are.
        view.updateKeyBoardWeb();
        view.show();
        QVERIFY(view.isKeyboardScene());
        QVERIFY(inspector.isHidden());
        QVERIFY(!view.webPage()->isHidden());
        QVERIFY(!view.pictureExpanded());
        QVERIFY(!view.keyboardPictureWidget()->isHidden());

        // A key chosen for editing gets the inspector, with the button that brings the page back.
        view.setKeyEditing(true);
        QVERIFY(!inspector.isHidden());
        QVERIFY(view.webPage()->isHidden());
        QVERIFY(!view.keyboardSettingsButton()->isHidden());
        view.setKeyEditing(false);
        QVERIFY(inspector.isHidden());
        QVERIFY(!view.webPage()->isHidden());
        QVERIFY(view.keyboardSettingsButton()->isHidden());

        // Another view in front (this one hidden) gets the inspector back, until this one returns.
        view.hide();
        QVERIFY(!inspector.isHidden());
        view.show();
        QVERIFY(inspector.isHidden());

        setKeyboardMark(profile, false);
        view.updateKeyBoardWeb();
        QVERIFY(!view.isKeyboardScene());
        QVERIFY(!inspector.isHidden());
        QVERIFY(!view.pictureExpanded());
        QVERIFY(view.webPage()->isHidden());
        QVERIFY(!view.keyboardPictureWidget()->isHidden());
    }

    void reportedOsModeSetsTheChoiceAndTheCells()
    {
        auto view = openKeyboard();
        place(view->cells().at(1), kWinMac);
        view->ControlqWincMac(false);
        QCOMPARE(osChoicesSet, QStringList{"Mac"});
        QCOMPARE(view->cells().at(1)->record().getActionData().State, 1);
        view->ControlqWincMac(true);
        QCOMPARE(view->cells().at(1)->record().getActionData().State, 0);
        QCOMPARE(osChoice, QString("Windows"));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(packetsNamed(*pad, "CPOS").isEmpty());

        // Without a Windows/Mac cell only the choice changes.
        auto plain = openKeyboard(3, -1, QStringLiteral("KB2"));
        osChoicesSet.clear();
        plain->ControlqWincMac(false);
        QCOMPARE(osChoicesSet, QStringList{"Mac"});
    }

    void osChoiceReachesTheKeyboard()
    {
        auto view = openKeyboard();
        place(view->cells().at(2), kWinMac);
        osChoice = QStringLiteral("Mac");
        view->UpDateWincMac(true);
        QCOMPARE(view->cells().at(2)->record().getActionData().State, 1);
        QTRY_COMPARE(packetsNamed(*pad, "CPOS"), QList<QByteArray>{DevicePacket::keyboardSystem(false)});

        // No Windows/Mac cell: a page change sends nothing, a changed choice still goes out.
        view->cells().at(2)->resetActionData(false);
        pad->clearLog();
        osChoice = QStringLiteral("Windows");
        view->UpDateWincMac(true);
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QVERIFY(packetsNamed(*pad, "CPOS").isEmpty());
        view->UpDateWincMac(false);
        QTRY_COMPARE(packetsNamed(*pad, "CPOS"), QList<QByteArray>{DevicePacket::keyboardSystem(true)});
        osChoice = QStringLiteral("Linux");
        view->UpDateWincMac(false);
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(packetsNamed(*pad, "CPOS").size(), 1);
    }

    void skinFillsSixKeyCellsByPosition()
    {
        // Eight cells, the third a knob: the six skin keys are the first six key cells. The
        // fourth already types a hotkey of the user's.
        auto view = openKeyboard(8, 2);
        ActionData own;
        own.UUID = QStringLiteral("com.brenwick.kexora.system.hotkey");
        own.Name = QStringLiteral("Hotkey");
        own.Settings = QJsonObject{{"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 0}}}}};
        own.States = QJsonArray{QJsonObject{{"Title", "Mine"}}};
        view->cells().at(3)->setActionData(own, false);
        view->UpDateKeyBoardSkinLabel();
        const QList<int> codes{114, 115, -1, 0, 117, 119, 121, -1};
        const QStringList titles{"Ins", "Home", "", "Mine", "Del", "End", "PgDn", ""};
        const QStringList skin = neighbours.currentSkinImagePaths();
        for (int i = 0; i < 8; ++i) {
            KXActionCanvasLabel *cell = view->cells().at(i);
            const ActionData record = cell->record().getActionData();
            if (codes.at(i) < 0) {
                QVERIFY2(record.UUID != QLatin1String("com.brenwick.kexora.system.hotkey")
                             || record.Settings.value("Hotkeys").toArray().at(0).toObject().value("VKeyCode").toInt()
                                    < 114,
                         qPrintable(QString::number(i)));
                continue;
            }
            QCOMPARE(record.UUID, QString("com.brenwick.kexora.system.hotkey"));
            QCOMPARE(record.Settings.value("Hotkeys").toArray().at(0).toObject().value("VKeyCode").toInt(),
                     codes.at(i));
            QCOMPARE(cell->record().getTitle(0), titles.at(i));
            // The picture is taken by list position, the key code by skin-key position; it is a
            // copy among the page's images.
            const QString shown = KXCellRecord::imagesFilePath(
                cell->record().getCurrentProfilePath(), record.States.at(0).toObject().value("Image").toString());
            QVERIFY2(!shown.isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(QImage(shown), QImage(skin.at(i)));
        }

        // A page that is not a keyboard page keeps its cells.
        place(view->cells().at(0), QStringLiteral("com.x.z"));
        setKeyboardMark(profile, false);
        view->UpDateKeyBoardSkinLabel();
        QCOMPARE(view->cells().at(0)->record().getActionData().UUID, QString("com.x.z"));
    }

    void toolTipsComeFromThePluginsLanguageFile()
    {
        const QString plugin = KXTest::homeDir() + QStringLiteral("/plugin.kxPlugin");
        KXTest::writeFile(plugin + "/en.json", R"({"com.x.a":{"Tooltip":"Opens A"},"com.x.b":{"Name":"B"}})");
        struct Folders : KXProvidedFake<CellPluginSystem, PluginServerCells>
        {
            QString plugin;
            QString findPluginPathByUUID(const QString &uuid) override
            {
                return uuid.startsWith(QLatin1String("com.x.")) ? plugin : QString();
            }
        } plugins;
        plugins.plugin = plugin;

        auto view = openKeyboard(3);
        place(view->cells().at(0), QStringLiteral("com.x.a"));
        place(view->cells().at(1), QStringLiteral("com.x.b"));
        view->cells().at(1)->setToolTip(QStringLiteral("old"));
        view->cells().at(2)->setToolTip(QStringLiteral("old"));
        view->UpDateLabelShowTipToolTitle();
        QCOMPARE(view->cells().at(0)->toolTip(), QString("Opens A"));
        QCOMPARE(view->cells().at(1)->toolTip(), QString());
        QCOMPARE(view->cells().at(2)->toolTip(), QString());
        QCOMPARE(KXDeviceDisplayWidget::findTooltip(plugin + "/missing.json", "com.x.a"), QString());
    }
};

KX_TEST(TestKeyboardFunctions)
#include "tst_keyboardfunctions.moc"
