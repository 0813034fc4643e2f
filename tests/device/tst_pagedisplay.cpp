#include "kxcellservicesstandin.h"
#include "kxtestenv.h"
#include "kxviewservicesstandin.h"

#include "deviceviewtesthelpers.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QJsonArray>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace DeviceViewTest;

namespace {

const QString kModel = QStringLiteral("Xustor338V3");
const QString kSerial = QStringLiteral("SN1");
const QString kMainId = QStringLiteral("DVDV0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString kPageId = QStringLiteral("DVDV0002-AA11-BB22-CC33-DDDDDD000002.kxProfile");
const QString kFolderId = QStringLiteral("DVDV0003-AA11-BB22-CC33-DDDDDD000003.kxProfile");

QString mainPath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + kMainId);
}

QString folderPath(const QString &id)
{
    return QDir::toNativeSeparators(mainPath() + QStringLiteral("/profiles/") + id);
}

// The action type each placed cell shows, by "column,row".
QMap<QString, QString> shown(const TestView &view)
{
    QMap<QString, QString> map;
    for (KXActionCanvasLabel *cell : view.cells()) {
        const ActionData record = cell->record().getActionData();
        if (!record.UUID.isEmpty() && cell->record().getLocation() != 100)
            map.insert(QStringLiteral("%1,%2").arg(cell->record().getColumn()).arg(cell->record().getRow()),
                       record.UUID);
    }
    return map;
}

const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kOpenFolder = QStringLiteral("com.brenwick.kexora.profile.openchild");
const QString kBack = QStringLiteral("com.brenwick.kexora.profile.backtoparent");
const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");
const QString kText = QStringLiteral("com.brenwick.kexora.system.text");
const QString kGoto = QStringLiteral("com.brenwick.kexora.page.goto");
const QString kOpenApps = QStringLiteral("com.brenwick.kexora.system.openApps");
const QString kBrightness = QStringLiteral("com.brenwick.kexora.device.brightness");

// The main page as the fixture lays it out on a 5 x 3 keypad.
QMap<QString, QString> mainPage()
{
    return {{QStringLiteral("0,0"), kHotkey},
            {QStringLiteral("1,0"), kOpenFolder},
            {QStringLiteral("3,0"), kGoto},
            {QStringLiteral("4,0"), kOpenApps},
            {QStringLiteral("2,2"), kBrightness}};
}

} // namespace

class TestPageDisplay : public QObject
{
    Q_OBJECT

    KXViewServicesStandIn viewServices;

    // Records the contexts told that they disappear.
    struct Disappearances : PluginServerCells
    {
        QStringList contexts;
        void willDisappear(const ActionAddress &address) override { contexts.append(address.context); }
    } plugins;
    QStringList &disappeared = plugins.contexts; // contexts told that they disappear

    // A view of the fixture keypad with its fifteen keys; the key at 2,2 is a knob.
    std::unique_ptr<TestView> makeView(const QString &model = kModel)
    {
        auto view = std::make_unique<TestView>(model, kSerial);
        for (int location = 1; location <= 15; ++location)
            view->addCell(location);
        if (KXActionCanvasLabel *knob = view->cellAt(2, 2))
            knob->record().setController(QStringLiteral("Knob"));
        return view;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        KXVirtualDevices::clear();
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("deviceview")),
                                              Utilities::getKexoraProfilePath(), true));
        KXProfileManager *store = KXProfileManager::instance();
        QVERIFY(store->loadProfile(kMainId).isValid());
        store->tmpPageIndexes.clear();
        store->tmpActionSettings.clear();
        store->openAppsGreySettings = QJsonObject();
        QVERIFY(Utilities::saveDeviceConfig(kModel, kMainId, mainPath(), kSerial, QString()));

        disappeared.clear();
        KXServices::provide<CellPluginSystem>(&plugins);
        viewServices.keyImageData.clear();
    }
    void cleanup()
    {
        KXServices::withdraw<CellPluginSystem>(&plugins);
        KXCellServicesStandIn::provideWhereMissing();
        viewServices.keyImageData.clear();
        KXVirtualDevices::clear();
        KXProfileManager::release();
    }

    void pageFillsTheCells()
    {
        auto view = makeView();
        KXProfileManager *store = KXProfileManager::instance();
        store->tmpPageIndexes.insert(QStringLiteral("3,0"), 2);
        store->openAppsGreySettings = QJsonObject{{QStringLiteral("appId"), QStringLiteral("grey")},
                                                  {QStringLiteral("path"), QStringLiteral("/Applications")}};
        view->getCurrentDevice()->setBrightness(80);
        QSignalSpy status(view.get(), &KXDeviceDisplayWidget::sigUpdateActionStatus);

        view->initPageWidget();

        // Every record at its coordinates; the unplaced one ("-1,-1") on no cell.
        QCOMPARE(shown(*view), mainPage());
        QCOMPARE(status.count(), 15);
        // Each cell stores into the page it shows.
        QCOMPARE(view->cellAt(0, 0)->record().getCurrentProfileName(), kMainId);
        QCOMPARE(view->cellAt(4, 2)->record().getCurrentMainProfilePath(), mainPath());
        QCOMPARE(view->pagePosition().currentProfileName, kMainId);

        // Placeholders: locked, the inspector's page index + 1, the open-applications settings
        // of the store without an "appId" of their own coordinates.
        KXActionCanvasLabel *pageGoto = view->cellAt(3, 0);
        QCOMPARE(pageGoto->record().getGreyFlags(), (std::array<bool, 3>{{true, true, true}}));
        QCOMPARE(pageGoto->record().getPageIndex(), 3);
        const QJsonObject appSettings = view->cellAt(4, 0)->record().getActionData().Settings;
        QVERIFY(!appSettings.contains(QStringLiteral("appId")));
        QCOMPARE(appSettings.value(QStringLiteral("path")).toString(), QStringLiteral("/Applications"));
        QCOMPARE(view->cellAt(0, 0)->record().getGreyFlags(), (std::array<bool, 3>{{false, false, false}}));

        // The knob shows the device brightness.
        QCOMPARE(view->cellAt(2, 2)->record().getTmpDisplayString(), QStringLiteral("80%"));
    }

    void openApplicationsPlaceholderTakesItsOwnAppId()
    {
        auto view = makeView();
        KXProfileManager *store = KXProfileManager::instance();
        store->openAppsGreySettings = QJsonObject{{QStringLiteral("path"), QStringLiteral("/x")}};
        store->tmpActionSettings.insert(QStringLiteral("4,0"),
                                        QJsonObject{{QStringLiteral("appId"), QStringLiteral("org.mine")}});
        view->initPageWidget();
        QCOMPARE(view->cellAt(4, 0)->record().getActionData().Settings.value(QStringLiteral("appId")).toString(),
                 QStringLiteral("org.mine"));
    }

    void knobTextsFollowTheModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::newRow("keypad") << kModel << "55%";
        QTest::newRow("knob-strip model") << "Kvasal-Zatrek77"
                                          << "";
    }
    void knobTextsFollowTheModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        TestView view(model, kSerial);
        KXActionCanvasLabel *knob = view.addCell(1, QStringLiteral("Knob"));
        view.getCurrentDevice()->setBrightness(55);
        const QString place = QStringLiteral("%1,%2").arg(knob->record().getColumn()).arg(knob->record().getRow());
        ProfileData page;
        page.kxProfileName = QStringLiteral("x.kxProfile");
        page.kxProfilePath = QStringLiteral("/nowhere");
        page.manifest = QJsonDocument(
            QJsonObject{{QStringLiteral("Actions"),
                         QJsonObject{{place, QJsonObject{{QStringLiteral("UUID"), kBrightness},
                                                         {QStringLiteral("States"), QJsonArray{QJsonObject()}}}}}}});
        view.updateActionData(page, false);
        QCOMPARE(knob->record().getThisActionUUID(), kBrightness);
        QCOMPARE(knob->record().getTmpDisplayString(), text);
    }

    void pageChangesTellPluginsAndRedraw()
    {
        const auto pad = KXVirtualDevices::add(kModel, kSerial, nullptr, false);
        auto view = makeView();
        QVERIFY(openOnPad(*view, kModel, kSerial)->isHidDeviceOpen());
        // The composed key image of every cell with an action.
        viewServices.keyImageData = "image";
        view->initPageWidget();
        // The first page's redraw comes once control returns: the keys cleared, then committed
        // (a cell may have sent its own picture before).
        auto redrawn = [&pad] {
            bool cleared = false;
            for (const KXVirtualLogEntry &entry : pad->log()) {
                if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ClearAllKeyImages))
                    cleared = true;
                else if (cleared && KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::CommitDisplay))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(redrawn());
        QSignalSpy log(view.get(), &KXDeviceDisplayWidget::sigPrintLog);

        QStringList appeared;
        for (KXActionCanvasLabel *cell : view->cells())
            connect(cell, &KXActionCanvasLabel::sigWillAppearNow, this,
                    [&appeared, cell] { appeared.append(cell->record().getContext()); });
        pad->clearLog();
        disappeared.clear();
        KXActionCanvasLabel *pressed = view->cellAt(1, 1);
        pressed->changeToClickStyles();

        view->onPageChanged(kPageId);
        QVERIFY(!pressed->isOnClickStyles());

        QCOMPARE(shown(*view), (QMap<QString, QString>{{QStringLiteral("0,0"), kWebsite}}));
        QCOMPARE(view->pagePosition().currentProfileName, kPageId);
        QCOMPARE(view->pagePosition().currentProfilePath, folderPath(kPageId));
        QCOMPARE(view->cellAt(1, 1)->record().getCurrentProfilePath(), folderPath(kPageId));
        QVERIFY(log.contains(QVariantList{QStringLiteral("onPageChanged")}));
        // Every action of the old page disappears, then the new one appears.
        QStringList oldContexts{QStringLiteral("11111111000000000000000000000000"),
                                QStringLiteral("22222222000000000000000000000000"),
                                QStringLiteral("33333333000000000000000000000000"),
                                QStringLiteral("44444444000000000000000000000000"),
                                QStringLiteral("66666666000000000000000000000000")};
        std::sort(disappeared.begin(), disappeared.end());
        QCOMPARE(disappeared, oldContexts);
        QCOMPARE(appeared, QStringList{QStringLiteral("88888888000000000000000000000000")});

        // Once control returns the device is cleared and the one key image resent.
        QTRY_COMPARE(operationCount(*pad, KXDeviceOperation::CommitDisplay), 1);
        QCOMPARE(operationCount(*pad, KXDeviceOperation::ClearAllKeyImages), 1);
        int images = 0;
        for (const KXVirtualLogEntry &entry : pad->log())
            images += entry.record.kind == ImageStruct::KeyImage ? 1 : 0;
        QCOMPARE(images, 1);
    }

    void missingPageShowsAnEmptyPage()
    {
        auto view = makeView();
        view->initPageWidget();
        KXTest::MessageLog messages({QtCriticalMsg});
        view->onPageChanged(QStringLiteral("NOPE0000-0000-0000-0000-000000000000.kxProfile"));
        QVERIFY(messages.has(QtCriticalMsg, QStringLiteral("Profile is not exists:")));
        QVERIFY(shown(*view).isEmpty());
        // The view still stands on the page it showed.
        QCOMPARE(view->pagePosition().currentProfileName, kMainId);
    }

    void folderAndBack()
    {
        auto view = makeView();
        view->initPageWidget();
        QSignalSpy canvas(view.get(), &KXDeviceDisplayWidget::sigShowActionCanvasWidget);

        view->displayChildWidget(view->cellAt(1, 0)->record().getActionData(), false);
        QCOMPARE(shown(*view),
                 (QMap<QString, QString>{{QStringLiteral("0,2"), kBack}, {QStringLiteral("2,0"), kText}}));
        QCOMPARE(view->pagePosition().currentProfileName, kFolderId);
        QCOMPARE(view->pagePosition().mainProfileName, kMainId);
        QCOMPARE(view->cellAt(0, 0)->record().getCurrentProfileName(), kFolderId);
        QCOMPARE(view->cellAt(0, 0)->record().getCurrentMainProfileName(), kMainId);

        view->displayParentWidget(view->cellAt(0, 2)->record().getActionData(), false);
        QCOMPARE(shown(*view), mainPage());
        QCOMPARE(view->pagePosition().currentProfileName, kMainId);
        QCOMPARE(view->cellAt(0, 0)->record().getCurrentProfilePath(), mainPath());
        QCOMPARE(canvas.count(), 2);
    }

    void foldersOutsideTheProfileAreRefused_data()
    {
        QTest::addColumn<QString>("folderId");
        QTest::newRow("leaving the profile") << "../../x";
        QTest::newRow("absolute") << "/tmp";
        QTest::newRow("empty") << "";
        QTest::newRow("no such folder") << "NONE0000-0000-0000-0000-000000000000.kxProfile";
    }
    void foldersOutsideTheProfileAreRefused()
    {
        QFETCH(QString, folderId);
        auto view = makeView();
        view->initPageWidget();
        ActionData open = view->cellAt(1, 0)->record().getActionData();
        open.Settings.insert(QStringLiteral("ProfileUUID"), folderId);
        disappeared.clear();
        view->displayChildWidget(open, false);
        // The old page has been told it disappears, but the cells keep what they show.
        QVERIFY(!disappeared.isEmpty());
        QCOMPARE(shown(*view), mainPage());
        QCOMPARE(view->pagePosition().currentProfileName, kMainId);
    }

    void otherActionsOpenNoFolder()
    {
        auto view = makeView();
        view->initPageWidget();
        disappeared.clear();
        view->displayChildWidget(view->cellAt(0, 0)->record().getActionData(), false);
        view->displayParentWidget(view->cellAt(0, 0)->record().getActionData(), false);
        QVERIFY(disappeared.isEmpty());
        QCOMPARE(shown(*view), mainPage());
    }

    void deviceWithoutProfileGetsOne()
    {
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        settings.clear();
        settings.sync();
        auto view = makeView();
        view->initPageWidget();
        QString name, path;
        QVERIFY(Utilities::getDeviceConfig(kModel, name, path, kSerial));
        QVERIFY(!name.isEmpty());
        QVERIFY(name != kMainId);
        QCOMPARE(view->pagePosition().mainProfileName, name);
        QCOMPARE(view->pagePosition().mainProfilePath, path);
        QVERIFY(shown(*view).isEmpty());
    }

    void interactiveBackgroundTakesTheMainProfilesAction()
    {
        TestView view(QStringLiteral("Givram562E"), kSerial);
        QSignalSpy appearances(view.getInteractiveBackgroundLabel(), &KXActionCanvasLabel::sigWillAppearNow);
        view.initPageWidget();
        // The device config of this model names no profile: point the view at the fixture.
        view.updateProfileInfo(kPageId, folderPath(kPageId), kMainId, mainPath());
        const ProfileData page = KXProfileManager::instance()->getProfileData(kPageId, folderPath(kPageId));
        appearances.clear();
        view.updateActionData(page, false);
        KXActionCanvasLabel *background = view.getInteractiveBackgroundLabel();
        QCOMPARE(background->record().getThisActionUUID(), QStringLiteral("com.example.background.live"));
        // Its plugin hears of it once per page.
        QCOMPARE(appearances.count(), 1);
    }
};

KX_TEST(TestPageDisplay)
#include "tst_pagedisplay.moc"
