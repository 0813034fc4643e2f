/*
 * Checks AddActionFromJson, which puts a hotkey for a given key code on a cell. A fake plugin
 * registry supplies the hotkey's manifest, and each test calls the method on a cell that shows the
 * main page. The results are read from the record, the stored page, the signals and the page's
 * Images folder. A successful call also retires the action that was there before, with its
 * pictures, while a refused call must leave everything as it was.
 */
#include "kxtestenv.h"

#include "celltesthelpers.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace CellTest;

namespace {

const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kOldKind = QStringLiteral("com.example.plugin.action");

// Builds one slot of the stored Hotkeys array in which the key code alone varies: item(114) is the
// slot in use, and item(-1) is what the unused slots look like.
QJsonObject item(int code)
{
    return QJsonObject{{"KeyCmd", false},   {"KeyCtrl", false},    {"KeyModifiers", 65536}, {"KeyOption", false},
                       {"KeyShift", false}, {"NativeCode", -1},    {"QTKeyCode", -1},       {"RKeyCmd", false},
                       {"RKeyCtrl", false}, {"RKeyOption", false}, {"RKeyShift", false},    {"VKeyCode", code}};
}

} // namespace

class TestCellHotkey : public QObject
{
    Q_OBJECT

    CellTest::FakePlugins *plugins = nullptr;
    KXDevice *device = nullptr;

    // The cell keeps to the shared device, so it has to be destroyed before cleanup deletes that.
    // Location and controller are set before the page is shown.
    std::unique_ptr<KXActionCanvasLabel> makeCell(const QString &kind)
    {
        auto cell = std::make_unique<KXActionCanvasLabel>(device);
        cell->record().setLocation(2);
        cell->record().setController(kind);
        showMainPage(*cell);
        return cell;
    }

    // An action of another plugin on the cell, with a custom picture in the page's Images.
    void holdOldAction(KXActionCanvasLabel &cell)
    {
        ActionData old;
        old.UUID = kOldKind;
        // Written with dashes on purpose of the later check: the signal about the old action is
        // expected to carry this id without them.
        old.ActionID = QStringLiteral("12345678-aaaa-bbbb-cccc-1234567890ab");
        old.States = QJsonArray{QJsonObject{{"Image", "QWERTYUIOPASDFGHJKLZXCVBNM1.png"}}};
        cell.setActionData(old, false);
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        plugins = new FakePlugins;
        // The registry needs this entry before a cell asks about the hotkey; one test later adds a
        // restriction to the same entry.
        plugins->manifests.insert(kHotkey, QJsonObject{{"UUID", kHotkey}, {"SupportedInMultiActions", true}});
        plugins->install();
        device = new KXDevice;
        device->setCurrentDeviceUUID("Xustor338V3");
    }

    void cleanup()
    {
        delete plugins;
        delete device;
        KXProfileManager::release();
    }

    void keyGetsAHotkeyForItsCode()
    {
        auto cell = makeCell("Keypad");
        QSignalSpy inspector(cell.get(), &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
        QSignalSpy sent(cell.get(), &KXActionCanvasLabel::sigSendThisPixmap);
        QSignalSpy stop(cell.get(), &KXActionCanvasLabel::sigClearMultiThreadControlList);

        // The last argument asks for the inspector; the second call below passes false and must
        // not open it.
        QVERIFY(cell->AddActionFromJson(QString(), QString(), QString(), "Images/key114.png", 114, true));

        const ActionData placed = cell->record().getActionData();
        // The coordinates must have been filled in, since they are the key for finding the action
        // in the stored page.
        QVERIFY(placed.coordinates != "-1,-1");
        QVERIFY(QRegularExpression("^[0-9a-z]{8}(-[0-9a-z]{4}){3}-[0-9a-z]{12}$").match(placed.ActionID).hasMatch());
        QCOMPARE(placed.Controller, QString("Keypad"));
        // The code goes into the first of three slots and the index is 1, whereas a hotkey dropped
        // from the catalogue is stored with -1.
        const QJsonObject settings{{"Coalesce", true},
                                   {"Hotkeys", QJsonArray{item(114), item(-1), item(-1)}},
                                   {"hotkeyRadioButtonIndex", 1}};
        const QJsonObject stored = storedAction(mainFolder(), placed.coordinates);
        QCOMPARE(stored.value("UUID").toString(), kHotkey);
        QCOMPARE(stored.value("Name").toString(), QString("Hotkey"));
        QCOMPARE(stored.value("ActionID").toString(), placed.ActionID);
        // The whole object is compared, so a setting too many fails just as a missing one does.
        QCOMPARE(stored.value("Settings").toObject(), settings);
        QCOMPARE(stored.value("States").toArray(), QJsonArray({QJsonObject{{"Image", "Images/key114.png"}}}));
        // The default of -1 makes a missing State fail; a plain toInt would return 0 and hide it.
        QCOMPARE(stored.value("State").toInt(-1), 0);

        QCOMPARE(stop.count(), 1);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(inspector.count(), 1);

        // Calls the method again on a cell that already holds a hotkey: code 7 takes over the
        // first slot, and the inspector count stays at 1.
        QVERIFY(cell->AddActionFromJson(QString(), QString(), QString(), "x", 7, false));
        QCOMPARE(inspector.count(), 1);
        QCOMPARE(cell->record()
                     .getActionData()
                     .Settings.value("Hotkeys")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("VKeyCode")
                     .toInt(),
                 7);
    }

    void otherCellsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("onlyInMultiActions");
        QTest::newRow("knob") << "Knob" << false;
        QTest::newRow("strip item") << "TouchbarItem" << false;
        // The cell is an ordinary key here, so the refusal has to come from the flag in the
        // hotkey's manifest.
        QTest::newRow("hotkey only in multi-actions") << "Keypad" << true;
    }

    void otherCellsAreLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, onlyInMultiActions);
        if (onlyInMultiActions)
            plugins->manifests[kHotkey].insert("OnlySupportedInMultiActions", true);

        auto cell = makeCell(kind);
        holdOldAction(*cell);
        // Both snapshots are taken after the old action is in place and before the call, so any
        // difference found later is the call's doing.
        const ActionData before = cell->record().getActionData();
        const QJsonObject manifestBefore = manifestOnDisk(mainFolder());
        QSignalSpy stop(cell.get(), &KXActionCanvasLabel::sigClearMultiThreadControlList);
        QSignalSpy gone(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction);
        QSignalSpy sent(cell.get(), &KXActionCanvasLabel::sigSendThisPixmap);

        QVERIFY(!cell->AddActionFromJson(QString(), QString(), QString(), "Images/k.png", 114, true));

        QCOMPARE(cell->record().getActionData().UUID, before.UUID);
        QCOMPARE(cell->record().getActionData().States, before.States);
        QCOMPARE(manifestOnDisk(mainFolder()), manifestBefore);
        // The refusal has to come before any side effect: nothing stopped, no plugin told that its
        // action is leaving, no picture sent.
        QCOMPARE(stop.count(), 0);
        QCOMPARE(gone.count(), 0);
        QCOMPARE(sent.count(), 0);
        QVERIFY(plugins->disappeared.isEmpty());
        // The old action still refers to this file, so deleting it on a refused call would leave
        // the key without its picture.
        QVERIFY(QFileInfo::exists(mainFolder() + "/Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"));
    }

    void customPictureReplacesTheOldActionsPictures()
    {
        auto cell = makeCell("Keypad");
        holdOldAction(*cell);
        // The picture lies outside the profile, so the action can show it from the page's Images
        // folder only after a copy.
        const QString skin = KXTest::homeDir() + "/skins/k114.jpg";
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QDir().mkpath(QFileInfo(skin).absolutePath());
        QVERIFY(picture.save(skin, "JPG"));
        QSignalSpy gone(&cell->runner(), &KXCellRunner::sigWillDisappearForPrivatePluginAction);

        // Both pictures are given; the custom one in the third argument must win over the image
        // path in the fourth.
        QVERIFY(cell->AddActionFromJson(QString(), QString(), skin, "Images/key114.png", 114, false));

        QCOMPARE(gone.count(), 1);
        QCOMPARE(gone.at(0).at(0).toString(), kOldKind);
        // The id set by holdOldAction with its dashes taken out: 12345678-aaaa-... becomes
        // 12345678aaaa...
        QCOMPARE(gone.at(0).at(1).toString(), QString("12345678aaaabbbbcccc1234567890ab"));
        QCOMPARE(plugins->disappeared.size(), 1);
        QCOMPARE(plugins->disappeared.at(0).action, kOldKind);

        QVERIFY(!QFileInfo::exists(mainFolder() + "/Images/QWERTYUIOPASDFGHJKLZXCVBNM1.png"));
        const QString name = cell->record().getActionData().States.at(0).toObject().value("Image").toString();
        // The copy gets a new name of 27 capitals or digits and keeps the source's suffix.
        QVERIFY(QRegularExpression("^[A-Z0-9]{27}\\.jpg$").match(name).hasMatch());
        // Equal bytes show that the file was copied as it is; saving the JPEG anew could change
        // them.
        QCOMPARE(KXTest::readFile(mainFolder() + "/Images/" + name), KXTest::readFile(skin));
        QCOMPARE(storedAction(mainFolder(), cell->record().getActionData().coordinates)
                     .value("States")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("Image")
                     .toString(),
                 name);
    }

    void missingCustomPictureKeepsTheImagePath()
    {
        auto cell = makeCell("Keypad");
        // No file exists at the custom path. The call still succeeds and falls back to the image
        // path, which is stored unchanged.
        QVERIFY(cell->AddActionFromJson(QString(), QString(), KXTest::homeDir() + "/none.png", "Images/key114.png", 114,
                                        false));
        QCOMPARE(cell->record().getActionData().States, QJsonArray({QJsonObject{{"Image", "Images/key114.png"}}}));
    }
};

KX_TEST(TestCellHotkey)
#include "tst_cellhotkey.moc"
