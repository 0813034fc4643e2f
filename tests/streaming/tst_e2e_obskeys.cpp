#include "kxtestenv.h"
#include "kxwindowneighboursstandin.h"

#include "obstesthelpers.h"

#include "app/kexora.h"
#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "device/kxdevicedisplaywidget.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"
#include "streaming/obspropertyinspector.h"
#include "system/kxsystemeventsource.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");

QString mainPath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + mainId);
}

// A record key at "1,0": first state recording, second state stopped.
void addRecordKey()
{
    const QString path = mainPath() + "/manifest.json";
    QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(path)).object();
    QJsonObject actions = manifest.value("Actions").toObject();
    const QJsonObject state{{"Image", ""}, {"Title", ""}, {"ShowTitle", true}};
    actions.insert("1,0", QJsonObject{{"ActionID", "aaaaaaaa-0000-0000-0000-0000000000b1"},
                                      {"Controller", "Keypad"},
                                      {"Name", "Record"},
                                      {"Settings", QJsonObject()},
                                      {"State", 1},
                                      {"States", QJsonArray{state, state}},
                                      {"UUID", "com.brenwick.kexora.obsstudio.record"}});
    manifest.insert("Actions", actions);
    KXTest::writeFile(path, QJsonDocument(manifest).toJson());
}

QJsonObject sceneAction(const QString &actionId)
{
    return QJsonObject{{"ActionID", actionId},
                       {"Controller", "Keypad"},
                       {"Name", "Scene"},
                       {"Settings", QJsonObject{{"scene", "Interview"}}},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Image", ""}, {"Title", ""}}}},
                       {"UUID", "com.brenwick.kexora.obsstudio.scene"}};
}

// An OBS scene key with that ActionID on a page, at "2,0"; with steps, also a multi-action at
// "0,1" whose one step is such a scene action.
void addSceneKey(const QString &pageFolder, const QString &actionId, bool withSteps = false)
{
    const QString path = pageFolder + "/manifest.json";
    QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(path)).object();
    QJsonObject actions = manifest.value("Actions").toObject();
    actions.insert("2,0", sceneAction(actionId));
    if (withSteps) {
        QJsonObject routine = sceneAction(actionId + "-m");
        routine.insert("UUID", "com.brenwick.kexora.multiactions.routine");
        routine.insert("Settings", QJsonObject());
        routine.insert("Actions", QJsonArray{sceneAction(actionId + "-s")});
        actions.insert("0,1", routine);
    }
    manifest.insert("Actions", actions);
    KXTest::writeFile(path, QJsonDocument(manifest).toJson());
}

QString stepScene(const QJsonObject &multiAction)
{
    return multiAction.value("Actions")
        .toArray()
        .at(0)
        .toObject()
        .value("Settings")
        .toObject()
        .value("scene")
        .toString();
}

} // namespace

// The window with a virtual keypad and a record key, against the OBS stand-in: the key shows
// OBS Studio's recording state, a press toggles the recording, losing OBS shows "off" and the
// state comes back with the connection; OBS renames reach keys on every page.
class TestE2eObsKeys : public QObject
{
    Q_OBJECT

    // No firmware check and no default profiles for the window.
    KXWindowNeighboursStandIn neighbours;
    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    KXActionCanvasLabel *recordKey() const { return cellAt(1, 0); }

    KXActionCanvasLabel *cellAt(int column, int row) const
    {
        QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(model, serial);
        if (!view)
            return nullptr;
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            if (cell->record().getColumn() == column && cell->record().getRow() == row
                && cell->record().getController() != QLatin1String("btn"))
                return cell;
        }
        return nullptr;
    }

    // The window with the keypad in front, once OBS at the stand-in is a server that once
    // worked: the window connects to it by itself at start.
    bool openWindowWithObs(const OBSStandIn &standIn)
    {
        {
            OBSPropertyInspector setup;
            if (!OBSPropertyInspector::setGlobalSettingsSQL(QJsonObject{{"ServerHost", "127.0.0.1"},
                                                                        {"ServerPort", int(standIn.port())},
                                                                        {"ServerPassword", ""},
                                                                        {"ConnectionAvailable", 1}}))
                return false;
        }
        pad = KXVirtualDevices::add(model, serial, nullptr, false);
        if (!pad)
            return false;
        window = std::make_unique<Kexora>();
        window->connectToDevices();
        if (!KXTest::waitFor([this] { return pad->isOpen(); }, 5000))
            return false;
        return QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                         Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                         Q_ARG(QString, serial));
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        KXPluginManager::allowNewInstanceForTesting();
        KXPluginServer::setPreferredPortForTesting(0);
        Kexora::timing() = Kexora::Timing();
        Kexora::testHooks() = Kexora::TestHooks();
        Kexora::testHooks().exitEventLoop = [](int) {};
        Kexora::testHooks().startDetached = [](const QString &, const QStringList &, const QString &) { return true; };
        Kexora::testHooks().skipApplicationIconCache = true;
        KXSystemEventSource::setFactoryForTesting([](QObject *parent) { return new KXFakeSystemEventSource(parent); });
        KXBundle::setResourcesPathForTesting(QString());
        neighbours.reset();
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages")),
                                              Utilities::getKexoraProfilePath(), true));
        addRecordKey();
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        QVERIFY(Utilities::saveDeviceConfig(model, mainId, mainPath(), serial, QString()));
    }

    void cleanup()
    {
        window.reset();
        pad.reset();
        KXVirtualDevices::clear();
        KXSystemEventSource::setFactoryForTesting(nullptr);
    }

    void recordKeyFollowsObsAndTogglesIt()
    {
        OBSStandIn standIn;
        standIn.model().recording = true;
        QVERIFY(standIn.listen());
        QVERIFY(openWindowWithObs(standIn));
        QTRY_VERIFY(recordKey());
        KXActionCanvasLabel *key = recordKey();

        // Recording in OBS: the key shows its first state.
        QTRY_VERIFY_WITH_TIMEOUT(standIn.identifiedCount() == 1, 10000);
        QTRY_COMPARE(key->record().getState(), 0);

        // A press on the keypad stops the recording; OBS's event brings the key to "stopped".
        standIn.clearReceived();
        QString error;
        QVERIFY2(pad->pressKey(pad->keyCodeForLocation(key->record().getLocation()), &error), qPrintable(error));
        pad->releaseKey(pad->keyCodeForLocation(key->record().getLocation()));
        QTRY_VERIFY(!standIn.model().recording);
        // The window's own queries of the scene may come in between; the press sent one toggle.
        QStringList sent;
        for (const QJsonObject &request : standIn.requests())
            sent << request.value("requestType").toString();
        QCOMPARE(sent.count(QStringLiteral("ToggleRecord")), 1);
        QTRY_COMPARE(key->record().getState(), 1);

        // Recording again, then OBS goes away: the key shows "stopped" until OBS is back.
        QVERIFY(pad->pressKey(pad->keyCodeForLocation(key->record().getLocation())));
        pad->releaseKey(pad->keyCodeForLocation(key->record().getLocation()));
        QTRY_COMPARE(key->record().getState(), 0);
        standIn.dropSessions();
        QTRY_COMPARE(key->record().getState(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(standIn.identifiedCount() == 1, 12000);
        QTRY_COMPARE(key->record().getState(), 0);
    }

    // OBS Studio goes away and comes back: both are logged in the interface language, and a
    // press in between shows the key's alert instead of sending into nothing.
    void obsAwayIsLoggedAndAPressShowsTheAlert_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("connected");
        QTest::newRow("English") << "en"
                                 << "Lost the connection to OBS Studio at 127.0.0.1:"
                                 << "Connected to OBS Studio at 127.0.0.1:";
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("与 OBS Studio 的连接已断开：127.0.0.1:")
                                 << QString::fromUtf8("已连接到 OBS Studio：127.0.0.1:");
    }
    void obsAwayIsLoggedAndAPressShowsTheAlert()
    {
        QFETCH(QString, language);
        QFETCH(QString, lost);
        QFETCH(QString, connected);
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(language);
        KXTest::MessageLog log({QtInfoMsg, QtWarningMsg, QtCriticalMsg});
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        const quint16 port = standIn.port();
        QVERIFY(openWindowWithObs(standIn));
        QTRY_VERIFY(recordKey());
        KXActionCanvasLabel *key = recordKey();
        QTRY_VERIFY_WITH_TIMEOUT(standIn.identifiedCount() == 1, 10000);
        QTRY_VERIFY(log.has(QtInfoMsg, connected + QString::number(port)));

        standIn.stop();
        QTRY_VERIFY(log.has(QtWarningMsg, lost + QString::number(port)));
        QVERIFY(!key->picture().showWarnMark);
        QVERIFY(pad->pressKey(pad->keyCodeForLocation(key->record().getLocation())));
        pad->releaseKey(pad->keyCodeForLocation(key->record().getLocation()));
        QTRY_VERIFY(key->picture().showWarnMark);
        QVERIFY(log.has(QtWarningMsg, QStringLiteral("Action not run: com.brenwick.kexora.obsstudio.record")));
        // One line for the loss, however many retries fail while OBS is away.
        QCOMPARE(log.lines(QtWarningMsg).filter(lost).size(), 1);

        log.clear();
        QVERIFY(standIn.listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(log.has(QtInfoMsg, connected + QString::number(port)), 15000);
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    }

    // A scene renamed in OBS reaches the scene key on screen, the step of a multi-action on
    // screen and the key on a page that is not shown; they keep the new name when the profile is
    // read again.
    void sceneRenameReachesKeysOnOtherPages()
    {
        const QString secondPage = mainPath() + "/profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile";
        addSceneKey(mainPath(), "aaaaaaaa-0000-0000-0000-0000000000c1", true);
        addSceneKey(secondPage, "aaaaaaaa-0000-0000-0000-0000000000c2");
        OBSStandIn standIn;
        QVERIFY(standIn.listen());
        QVERIFY(openWindowWithObs(standIn));
        QTRY_VERIFY(cellAt(2, 0));
        QTRY_VERIFY_WITH_TIMEOUT(standIn.identifiedCount() == 1, 10000);
        OBSPropertyInspector *panel = window->obsInspector();
        QTRY_VERIFY(!panel->sceneModel().scenes().isEmpty());

        standIn.emitEvent("SceneNameChanged", QJsonObject{{"oldSceneName", "Interview"}, {"sceneName", "Guests"}});
        QTRY_COMPARE(cellAt(2, 0)->record().getSettings().value("scene").toString(), QStringLiteral("Guests"));
        auto storedScene = [](const QString &folder) {
            return QJsonDocument::fromJson(KXTest::readFile(folder + "/manifest.json"))
                .object()
                .value("Actions")
                .toObject()
                .value("2,0")
                .toObject()
                .value("Settings")
                .toObject()
                .value("scene")
                .toString();
        };
        QTRY_COMPARE(storedScene(secondPage), QStringLiteral("Guests"));
        QTRY_COMPARE(storedScene(mainPath()), QStringLiteral("Guests"));
        // The step of the multi-action on screen changes in the key and stays changed on disk.
        QTRY_COMPARE(stepScene(QJsonObject{{"Actions", cellAt(0, 1)->record().getActionData().Actions}}),
                     QStringLiteral("Guests"));
        QCOMPARE(stepScene(QJsonDocument::fromJson(KXTest::readFile(mainPath() + "/manifest.json"))
                               .object()
                               .value("Actions")
                               .toObject()
                               .value("0,1")
                               .toObject()),
                 QStringLiteral("Guests"));

        // Read again from disk by a new window.
        window.reset();
        KXProfileManager::release();
        QVERIFY(KXProfileManager::instance()->loadProfile(mainId).isValid());
        const ProfileData page = KXProfileManager::instance()->getProfileData(
            "PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile", QDir::toNativeSeparators(secondPage));
        QCOMPARE(page.manifest.object()
                     .value("Actions")
                     .toObject()
                     .value("2,0")
                     .toObject()
                     .value("Settings")
                     .toObject()
                     .value("scene")
                     .toString(),
                 QStringLiteral("Guests"));
        KXProfileManager::release();
    }
};

KX_TEST(TestE2eObsKeys)
#include "tst_e2e_obskeys.moc"
