#include "kxtestenv.h"

#include "celltesthelpers.h"

#include "common/utilities_apps.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CellTest;

namespace {

const QString kPluginKind = QStringLiteral("com.example.plugin.action");

QJsonObject hotkeyEntry()
{
    return QJsonObject{{"KeyModifiers", 65536}, {"KeyCmd", false},    {"RKeyCmd", false},    {"KeyCtrl", false},
                       {"RKeyCtrl", false},     {"KeyOption", false}, {"RKeyOption", false}, {"KeyShift", false},
                       {"RKeyShift", false},    {"NativeCode", -1},   {"QTKeyCode", -1},     {"VKeyCode", -1}};
}

QJsonArray threeHotkeys()
{
    return QJsonArray{hotkeyEntry(), hotkeyEntry(), hotkeyEntry()};
}

ActionData newAction(const QString &uuid)
{
    ActionData record;
    record.UUID = uuid;
    record.Name = QStringLiteral("New");
    // What a catalogue entry may bring along; only kinds without defaults keep it.
    record.Settings = QJsonObject{{"fromManifest", 1}};
    record.Actions = QJsonArray{QJsonObject{{"UUID", "com.example.step"}}};
    record.States = QJsonArray{QJsonObject{{"Image", "Images/a.png"}, {"Title", "t"}}};
    return record;
}

} // namespace

class TestCellAdd : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;

    // A cell of `model` at hardware index 1 of the fixture's main page.
    std::unique_ptr<KXActionCanvasLabel> makeCell(const QString &model, const QString &kind)
    {
        device->setCurrentDeviceUUID(model);
        auto cell = std::make_unique<KXActionCanvasLabel>(device);
        cell->record().setLocation(1);
        cell->record().setController(kind);
        showMainPage(*cell);
        return cell;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
    }

    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    void kindDefaults_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<bool>("stepsKept"); // Actions as they came, or replaced

        const QJsonObject given{{"fromManifest", 1}};
        const QJsonObject hotkey{{"Coalesce", true}, {"Hotkeys", threeHotkeys()}, {"hotkeyRadioButtonIndex", -1}};
        const QJsonObject text{{"isSendingEnter", false}, {"pastedText", ""}};
        const QJsonObject noItem{{"Index", -1}};
        const QJsonObject firstAction{{"actionIdx", 0}};

        auto row = [](const char *uuid, const QJsonObject &settings, bool stepsKept = true) {
            QTest::newRow(uuid) << QString::fromLatin1(uuid) << settings << stepsKept;
        };
        row("com.brenwick.kexora.profile.rotate", {{"DeviceUUID", ""}, {"ProfileUUID", ""}});
        row("com.brenwick.kexora.page.goto", {{"PageIndex", 1}});
        row("com.brenwick.kexora.device.brightness.kxPlugin", firstAction);
        row("com.brenwick.kexora.system.website", {{"openInBrowser", true}, {"path", ""}});
        row("com.brenwick.kexora.multiactions.routine",
            {{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}});
        row("com.brenwick.kexora.multiactions.LunBo", given);
        row("com.brenwick.kexora.system.hotkey", hotkey);
        row("com.brenwick.kexora.system.super.hotkey", hotkey);
        row("com.brenwick.kexora.hardware.system.hotkey", hotkey);
        row("com.brenwick.kexora.system.hotkeySwitch", {{"Coalesce", true}, {"Index", 0}, {"Hotkeys", threeHotkeys()}});
        row("com.brenwick.kexora.system.KnobOperatingGroup", noItem);
        row("com.brenwick.kexora.multiactions.toggle", noItem);
        row("com.brenwick.kexora.multiactions.ActionWheel", noItem);
        row("com.brenwick.kexora.multiactions.ActionTrigger", given, false);
        row("com.brenwick.kexora.system.open", {{"path", ""}});
        row("com.brenwick.kexora.system.text", text);
        row("com.brenwick.kexora.hardware.system.text", text);
        row("com.brenwick.kexora.system.password", text);
        row("com.brenwick.kexora.hardware.system.password", text);
        row("com.brenwick.kexora.system.multimedia", firstAction);
        row("com.brenwick.kexora.system.volume", firstAction);
        row("com.brenwick.kexora.soundboard.playaudio",
            {{"actionType", 0}, {"outputType", ""}, {"path", ""}, {"volume", 50}});
        row("com.brenwick.kexora.obsstudio.scene", {{"sceneCollection", ""}, {"scene", ""}});
        row("com.brenwick.kexora.obsstudio.source",
            {{"sceneCollection", ""}, {"sceneId", ""}, {"sceneItemId", ""}, {"sourceId", ""}, {"groupSourceId", ""}});
        row("com.brenwick.kexora.obsstudio.mixeraudio", {{"sceneCollection", ""}, {"mixerSourceId", ""}});
        row("com.brenwick.kexora.vmix.shortcut", {{"shortcutIdx", 0}});
        row("com.brenwick.kexora.youtube.chatmessage", {{"chatmessage", ""}});
        // Kinds are matched exactly: another letter case is a plugin action.
        row("com.brenwick.kexora.system.Hotkey", given);
        row("com.example.plugin.action", given);
    }

    void kindDefaults()
    {
        QFETCH(QString, uuid);
        QFETCH(QJsonObject, settings);
        QFETCH(bool, stepsKept);

        auto cell = makeCell("Xustor338V3", "Keypad");
        cell->AddAction(newAction(uuid));

        const ActionData placed = cell->record().getActionData();
        QCOMPARE(placed.UUID, uuid);
        QCOMPARE(placed.Settings, settings);
        const QJsonArray steps = stepsKept ? newAction(uuid).Actions
                                           : QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()};
        QCOMPARE(placed.Actions, steps);

        const QJsonObject stored = storedAction(mainFolder(), placed.coordinates);
        QCOMPARE(stored.value("UUID").toString(), uuid);
        QCOMPARE(stored.value("Settings").toObject(), settings);
    }

    void carouselTimerIsPreparedForThePlacedAction()
    {
        auto cell = makeCell("Xustor338V3", "Keypad");
        ActionData carousel = newAction("com.brenwick.kexora.multiactions.LunBo");
        carousel.Settings = QJsonObject{{"StepTime", 700}};
        QStringList seen;
        connect(cell.get(), &KXActionCanvasLabel::sigPlayPerformMultiActionLunBo, this, [&] {
            seen << cell->record().getActionData().UUID
                        + QString::number(cell->record().getActionData().Settings.value("StepTime").toInt());
        });
        cell->AddAction(carousel);
        QCOMPARE(seen, QStringList{"com.brenwick.kexora.multiactions.LunBo700"});

        auto second = makeCell("Xustor338V3", "Keypad");
        QSignalSpy none(second.get(), &KXActionCanvasLabel::sigPlayPerformMultiActionLunBo);
        second->AddAction(newAction("com.brenwick.kexora.multiactions.routine"));
        QCOMPARE(none.count(), 0);
    }

    void addedActionIsStoredShownAndSelected()
    {
        auto cell = makeCell("Xustor338V3", "Keypad");
        QSignalSpy inspector(cell.get(), &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
        QSignalSpy styles(cell.get(), &KXActionCanvasLabel::sigChangeStyles);
        QSignalSpy sent(cell.get(), &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy released(cell.get(), &KXActionCanvasLabel::sigClearActionCanvasLabelClickState);
        QSignalSpy trigger(cell.get(), &KXActionCanvasLabel::sigActionTrigger);
        cell->record().setMultiActionItemIndex(3);

        cell->AddAction(newAction(kPluginKind));

        QCOMPARE(cell->record().getMultiActionItemIndex(), -1);
        const ActionData placed = cell->record().getActionData();
        QVERIFY(placed.coordinates != "-1,-1");
        const QJsonObject stored = storedAction(mainFolder(), placed.coordinates);
        QCOMPARE(stored.value("UUID").toString(), kPluginKind);
        QVERIFY(!stored.value("ActionID").toString().isEmpty());
        QCOMPARE(stored.value("ActionID").toString(), placed.ActionID);

        QCOMPARE(sent.count(), 1);
        QCOMPARE(released.count(), 1);
        QCOMPARE(trigger.count(), 0);
        QCOMPARE(inspector.count(), 1);
        QCOMPARE(inspector.at(0).at(0).value<KXActionCanvasLabel *>(), cell.get());
        QCOMPARE(styles.count(), 1);
        QCOMPARE(styles.at(0).at(0).toBool(), true);
        QVERIFY(cell->isOnClickStyles());

        // Already selected: the look is not applied a second time.
        cell->AddAction(newAction(kPluginKind));
        QCOMPARE(styles.count(), 1);
    }

    void triggerEditorCellReportsTheAction()
    {
        auto cell = makeCell("Xustor338V3", "Keypad");
        cell->record().setTriggerSlotIndex(1);
        QSignalSpy trigger(cell.get(), &KXActionCanvasLabel::sigActionTrigger);
        cell->AddAction(newAction(kPluginKind));
        QCOMPARE(trigger.count(), 1);
        QCOMPARE(trigger.at(0).at(0).value<ActionData>().UUID, kPluginKind);
    }

    void cellWithoutDeviceStillAddsButReleasesNoOtherCell()
    {
        KXActionCanvasLabel cell(nullptr);
        showMainPage(cell);
        QSignalSpy released(&cell, &KXActionCanvasLabel::sigClearActionCanvasLabelClickState);
        QSignalSpy inspector(&cell, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
        cell.AddAction(newAction("com.brenwick.kexora.system.open"));
        QCOMPARE(cell.record().getActionData().Settings, QJsonObject({{"path", ""}}));
        QCOMPARE(released.count(), 0);
        QCOMPARE(inspector.count(), 1);
    }

    void legacyStateKeys_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QJsonObject>("expected");

        QTest::newRow("bool show") << QJsonObject{{"TitleShow", true}} << QJsonObject{{"ShowTitle", true}};
        QTest::newRow("text show wins over current")
            << QJsonObject{{"TitleShow", "false"}, {"ShowTitle", true}} << QJsonObject{{"ShowTitle", false}};
        QTest::newRow("family and style")
            << QJsonObject{{"FFamily", "Serif"}, {"FStyle", "Bold"}, {"FontFamily", "Old"}}
            << QJsonObject{{"FontFamily", "Serif"}, {"FontStyle", "Bold"}};
        QTest::newRow("size text") << QJsonObject{{"FSize", "12"}} << QJsonObject{{"FontSize", 12}};
        QTest::newRow("size number") << QJsonObject{{"FSize", 14}} << QJsonObject{{"FontSize", 14}};
        QTest::newRow("size no number") << QJsonObject{{"FSize", "big"}} << QJsonObject{{"FontSize", 0}};
        QTest::newRow("size fraction") << QJsonObject{{"FSize", 12.5}} << QJsonObject{{"FontSize", 0}};
        QTest::newRow("size overflow") << QJsonObject{{"FSize", "99999999999"}} << QJsonObject{{"FontSize", 0}};
        QTest::newRow("underline text") << QJsonObject{{"FUnderline", "true"}} << QJsonObject{{"FontUnderline", false}};
        QTest::newRow("underline bool") << QJsonObject{{"FUnderline", true}} << QJsonObject{{"FontUnderline", true}};
        QTest::newRow("not an object") << QJsonObject{} << QJsonObject{};
    }

    void legacyStateKeys()
    {
        QFETCH(QJsonObject, state);
        QFETCH(QJsonObject, expected);

        auto cell = makeCell("Xustor338V3", "Keypad");
        ActionData record = newAction(kPluginKind);
        record.States = QJsonArray{state.isEmpty() ? QJsonValue(42) : QJsonValue(state),
                                   QJsonObject{{"Title", "second"}}};
        cell->AddAction(record);

        const QJsonArray stored =
            storedAction(mainFolder(), cell->record().getActionData().coordinates).value("States").toArray();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).toObject(), expected);
        QCOMPARE(stored.at(1).toObject(), QJsonObject({{"Title", "second"}}));
    }

    void emptyStatesStayEmpty()
    {
        auto cell = makeCell("Kvasal-Zatrek77", "Knob");
        ActionData record = newAction("com.brenwick.kexora.quickcontrol.microphone");
        record.States = QJsonArray();
        cell->AddAction(record);
        QVERIFY(cell->record().getActionData().States.isEmpty());
    }

    void knobImageRule_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controllerKind");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("image");

        const QString mic = "com.brenwick.kexora.quickcontrol.microphone";
        const QString hotkey = "com.brenwick.kexora.system.hotkey";
        const QString unmute = "Images/Zatrek77_micUnmuteDefaultAction.png";
        QTest::newRow("mic on knob") << "Kvasal-Zatrek77"
                                     << "Knob" << mic << unmute;
        QTest::newRow("hotkey on knob") << "Trojar254Device"
                                        << "Knob" << hotkey << "Images/Zatrek77_btn_custom_trigger_hotkey";
        QTest::newRow("mic on key") << "Kvasal-Zatrek77"
                                    << "Keypad" << mic << "Images/a.png";
        QTest::newRow("volume on knob") << "Kvasal-Zatrek77"
                                        << "Knob"
                                        << "com.brenwick.kexora.system.volume"
                                        << "Images/a.png";
        QTest::newRow("other model") << "Yiflan8Pro"
                                     << "Knob" << mic << "Images/a.png";
    }

    void knobImageRule()
    {
        QFETCH(QString, model);
        QFETCH(QString, controllerKind);
        QFETCH(QString, uuid);
        QFETCH(QString, image);

        auto cell = makeCell(model, controllerKind);
        ActionData record = newAction(uuid);
        record.States.append(QJsonObject{{"Image", "Images/a.png"}});
        cell->AddAction(record);
        const QJsonArray states = cell->record().getActionData().States;
        QCOMPARE(states.size(), 2);
        for (const QJsonValue &state : states)
            QCOMPARE(state.toObject().value("Image").toString(), image);
    }

    void pageChangeFanOut_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controllerKind");
        QTest::addColumn<bool>("everyPage");

        QTest::newRow("listed model, knob") << "Yiflan8Pro"
                                            << "Knob" << true;
        QTest::newRow("key with trailing blank") << "Kvasal-Krezek7 "
                                                 << "Knob" << true;
        QTest::newRow("knob image model only") << "Trojar254Device"
                                               << "Knob" << false;
        QTest::newRow("listed model, key") << "Yiflan8Pro"
                                           << "Keypad" << false;
    }

    void pageChangeFanOut()
    {
        QFETCH(QString, model);
        QFETCH(QString, controllerKind);
        QFETCH(bool, everyPage);

        // No current device is recorded at all: the copies follow the cell's own profile.
        auto cell = makeCell(model, controllerKind);
        cell->AddAction(newAction("com.brenwick.kexora.page.change"));
        const QString place = cell->record().getActionData().coordinates;
        QVERIFY(place != "-1,-1");

        const QJsonObject onMain = storedAction(mainFolder(), place);
        const QJsonObject onPage = storedAction(pageFolder(), place);
        QCOMPARE(onMain.value("UUID").toString(), QString("com.brenwick.kexora.page.change"));
        if (everyPage) {
            QCOMPARE(onPage.value("UUID").toString(), QString("com.brenwick.kexora.page.change"));
            QCOMPARE(onPage.value("ActionID"), onMain.value("ActionID"));
        } else {
            QVERIFY(onPage.value("UUID").toString() != "com.brenwick.kexora.page.change");
        }
    }

    void openApplicationsListsInstalledApplications()
    {
        QTemporaryDir system;
        QVERIFY(system.isValid());
        const QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        const QString userApps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        QDir(userApps).removeRecursively();
        auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_DIRS", savedDataDirs);
            QDir(userApps).removeRecursively();
        });

        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString icon = system.path() + "/red.png";
        QVERIFY(red.save(icon));
        for (const char *name : {"Charlie", "alpha", "Bravo"}) {
            KXTest::writeFile(userApps + "/" + QString(name) + ".desktop",
                              "[Desktop Entry]\nType=Application\nName=" + QByteArray(name)
                                  + "\nExec=true\nIcon=" + icon.toUtf8() + "\n");
        }
        Utilities::getApps();
        KXCellRecord::resetOpenAppsGreySettingsForTesting();

        auto cell = makeCell("Xustor338V3", "Keypad");
        QSignalSpy log(cell.get(), &KXActionCanvasLabel::sigPrintLog);
        cell->AddAction(newAction("com.brenwick.kexora.system.openApps"));

        const QString folder = KXCellRecord::appsImageFolder();
        const QJsonObject settings = cell->record().getActionData().Settings;
        QCOMPARE(settings.value("appId").toInt(-1), 0);
        const QJsonArray apps = settings.value("applications").toArray();
        QCOMPARE(apps.size(), 3);
        QStringList names;
        const QRegularExpression iconName("^[0-9a-f]{32}\\.jpg$");
        for (const QJsonValue &value : apps) {
            const QJsonObject app = value.toObject();
            names << app.value("name").toString();
            const QString path = app.value("path").toString();
            const QString image = app.value("image").toString();
            const QString digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5).toHex();
            QCOMPARE(image, folder + "/" + digest + ".jpg");
            QVERIFY(iconName.match(QFileInfo(image).fileName()).hasMatch());
            QCOMPARE(QImageReader(image).format(), QByteArray("jpeg"));
            QVERIFY(QFileInfo::exists(folder + "/" + digest + "_grey.jpg"));
        }
        QCOMPARE(names, QStringList({"alpha", "Bravo", "Charlie"}));
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("Applications loaded: 3"));

        const QJsonArray grey = cell->record().getOpenAppsGreySettings().value("applications").toArray();
        QCOMPARE(grey.size(), 3);
        QVERIFY(grey.at(0).toObject().value("image").toString().endsWith("_grey.jpg"));
        QCOMPARE(KXProfileManager::instance()->openAppsGreySettings, cell->record().getOpenAppsGreySettings());
        const QImage greyIcon(grey.at(0).toObject().value("image").toString());
        QVERIFY(!greyIcon.isNull());
        QVERIFY(greyIcon.isGrayscale());

        // A second action of the run rewrites the colour icons but no greyscale ones.
        const QJsonObject sharedGrey = KXProfileManager::instance()->openAppsGreySettings;
        for (const QJsonValue &value : grey)
            QVERIFY(QFile::remove(value.toObject().value("image").toString()));
        const QString firstColour = apps.at(0).toObject().value("image").toString();
        QVERIFY(QFile::remove(firstColour));
        auto second = makeCell("Xustor338V3", "Keypad");
        second->AddAction(newAction("com.brenwick.kexora.system.openApps"));
        QCOMPARE(second->record().getActionData().Settings.value("applications").toArray(), apps);
        QVERIFY(QFileInfo::exists(firstColour));
        for (const QJsonValue &value : grey)
            QVERIFY(!QFileInfo::exists(value.toObject().value("image").toString()));
        QVERIFY(second->record().getOpenAppsGreySettings().isEmpty());
        QCOMPARE(KXProfileManager::instance()->openAppsGreySettings, sharedGrey);
    }

    void openFolderCreatesItsFolderProfile()
    {
        auto cell = makeCell("Xustor338V3", "Keypad");
        cell->AddAction(newAction("com.brenwick.kexora.profile.openchild"));
        const QJsonObject settings = cell->record().getActionData().Settings;
        QCOMPARE(settings.keys(), QStringList{"ProfileUUID"});
        const QString folderId = settings.value("ProfileUUID").toString();
        QVERIFY(KXProfileManager::isValidProfileId(folderId));
        QVERIFY(QFileInfo::exists(mainFolder() + "/profiles/" + folderId + "/manifest.json"));
        QCOMPARE(storedAction(mainFolder(), cell->record().getActionData().coordinates).value("Settings").toObject(),
                 settings);
    }

    void openFolderOnAVanishedPageKeepsItsSettings()
    {
        auto cell = makeCell("Xustor338V3", "Keypad");
        cell->record().setCurrentProfilePath(mainFolder() + "/profiles/GONE0000-AA11-BB22-CC33-DDDDDD444444.kxProfile");
        const QStringList before = QDir(mainFolder() + "/profiles").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        KXTest::MessageLog log({QtCriticalMsg});
        cell->AddAction(newAction("com.brenwick.kexora.profile.openchild"));
        QVERIFY(log.has(QtCriticalMsg, "Error, can not find current profile!"));
        QCOMPARE(cell->record().getActionData().Settings, QJsonObject({{"fromManifest", 1}}));
        QCOMPARE(QDir(mainFolder() + "/profiles").entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
    }
};

KX_TEST(TestCellAdd)
#include "tst_celladd.moc"
