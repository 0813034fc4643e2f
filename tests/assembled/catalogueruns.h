#pragma once

// Every action the action list offers runs on the keypad it is offered for. For a model the
// walk goes through every controller tab, double-clicks each offered action onto the page,
// presses it (or turns and presses a knob) on the virtual keypad, goes back to the page if the
// action moved away, and deletes it again. Actions whose keys the user picks in the hotkey form
// get one key first, as the form stores it. The desktop itself is not touched: system functions
// and typed keys are recorded, and "Open Apps" offers one harmless program.

#include "pluginsupport.h"

#include "app/kexoradevicerules.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_language.h"

#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "common/kxcontrollerbutton.h"
#include "common/kxcontrollerselectioninterface.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "common/actionkinds.h"
#include "devicemodel/cataloguemodels.h"
#include "devicemodel/cataloguemodels_tables.h"
#include "devicemodel/inputmodels.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/touchstripgeometry.h"
#include "device/touchstripgestures.h"
#include "edition/devicedatasheet.h"
#include "devicemodel/utilities_keylayout.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "plugin/plugincode.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <memory>

namespace CatalogueRuns {

// What decides how the action list treats a model: its family, tabs and input road, the model
// lists the list's categories are made from, whether it ships default profiles, and the kinds
// offered on it. Two models of one shape list, place and run the same actions the same way.
inline QString shapeOf(const QString &model)
{
    QStringList parts{QString::number(int(DeviceDatasheet::getOriginType(model))),
                      QString::number(int(CatalogueModels::tabGroup(model))),
                      QString::number(int(InputModels::routeFor(model)))};
    for (const QStringList *list : {&CatalogueModels::xustor338Models(), &CatalogueModels::nuvram142Models(),
                                    &CatalogueModels::tonfov62DModels(), &CatalogueModels::krezek7Models(),
                                    &CatalogueModels::jubun170Models(), &CatalogueModels::obsCategoryRemovedModels(),
                                    &CatalogueModels::microphoneSystemModels(), &CatalogueModels::mequal71TabModels()})
        parts << QString::number(list->count(model));
    parts << QString::number(
        QFileInfo::exists(KXBundle::resourcesPath() + QStringLiteral("/defaultData/defaultProfiles/") + model));
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    for (const ActionKinds::Kind &kind : ActionKinds::all()) {
        const std::optional<QStringList> models = CatalogueModels::offeredModels(kind.uuid, edition);
        if (models && models->contains(model))
            parts << kind.uuid;
    }
    return parts.join(QLatin1Char('|'));
}

// The walks: which file takes which model, and whether the keypad's touch strip is in strip
// mode. One model of every shape the edition connects is among them (tst_cataloguemodels.cpp).
enum class Share {
    Keypads,
    Others,
    FirstKeyRows,
    SmallKeys,
    Screens,
    SinglePurpose,
    Generations,
    KnobKeypads,
    StripKeypads,
    PagedKeypads
};
struct WalkRow
{
    Share share;
    const char *name;
    QString model;
    bool stripMode = false;
    // The list offers nothing on any tab the model shows: the walk proves the keypad's view is
    // built and shown, and that nothing is offered that could not be placed.
    bool offersNothing = false;
};

inline const QList<WalkRow> &walkRows()
{
    static const QList<WalkRow> rows = {
        {Share::Keypads, "keys", QStringLiteral("Maqua67E")},
        {Share::Keypads, "screen behind keys", QStringLiteral("Bajem90E")},
        {Share::Keypads, "knobs and strip", QStringLiteral("Golval80EPro")},
        {Share::Keypads, "single screen", QStringLiteral("Givram562E")},
        {Share::Others, "keyboard", QStringLiteral("Yiflan8ProUS")},
        {Share::Others, "side screen", QStringLiteral("Xamon49E")},
        {Share::Others, "key caps", QStringLiteral("dustuvMequal71E")},
        {Share::FirstKeyRows, "first keypad", QStringLiteral("Kexora[Xustor338]")},
        {Share::SmallKeys, "small keypad", QStringLiteral("Kexora[Xustor338S]")},
        {Share::SmallKeys, "small keypad, third kind", QStringLiteral("Kexora[Xustor338SV3]")},
        {Share::SinglePurpose, "network keypad", QStringLiteral("Kexora[Beprav205]")},
        {Share::SinglePurpose, "browser keypad", QStringLiteral("Kexora[Nuvram142]")},
        {Share::SinglePurpose, "small screen behind keys", QStringLiteral("Bajem90Mini")},
        {Share::Screens, "one screen, few keys", QStringLiteral("Kexora[Vikel22D]")},
        {Share::Screens, "one screen", QStringLiteral("Kexora[Tonfov62D]")},
        {Share::Screens, "theme screen", QStringLiteral("Kexora[Jubun170]"), false, true},
        {Share::Generations, "first keypad, second kind", QStringLiteral("Kexora[Xustor338V2]")},
        {Share::Generations, "first keypad, third kind", QStringLiteral("Xustor338V3")},
        {Share::Generations, "tall keypad", QStringLiteral("Kvegev534V3")},
        {Share::KnobKeypads, "knobs", QStringLiteral("Kvasal-Krezek7E")},
        {Share::KnobKeypads, "knobs, older key", QStringLiteral("Kvasal-Krezek7 ")},
        {Share::KnobKeypads, "keys and knobs, newer kind", QStringLiteral("Maqua67V25")},
        {Share::KnobKeypads, "scene buttons", QStringLiteral("Kvasal-Vralo88")},
        {Share::StripKeypads, "strip", QStringLiteral("Kvasal-Zatrek77")},
        {Share::StripKeypads, "strip, one picture behind the keys", QStringLiteral("Zatrek77Pro")},
        {Share::PagedKeypads, "page buttons", QStringLiteral("Vipel107V3")},
        {Share::PagedKeypads, "page buttons, other edition list", QStringLiteral("Jobram72E")},
    };
    return rows;
}

inline void addWalkRows(Share share)
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("stripMode");
    QTest::addColumn<bool>("ownScene");
    QTest::addColumn<bool>("offersNothing");
    for (const WalkRow &row : walkRows()) {
        // The small keypads' shipped scenes leave no key free: they start from a scene of the
        // user's; the others keep the shipped scenes.
        const bool ownScene = row.share == Share::SmallKeys || row.share == Share::SinglePurpose;
        if (row.share == share)
            QTest::newRow(row.name) << row.model << row.stripMode << ownScene << row.offersNothing;
    }
}

// A line of the log that says an action did not run for a reason of this desktop (a function it
// lacks), as opposed to a missing program, which the line names.
inline bool desktopCannotRun(const QString &line)
{
    if (!line.contains(QLatin1String("Action not run")))
        return false;
    static const QStringList reasons = {QStringLiteral("this desktop"), QStringLiteral("no counterpart"),
                                        QStringLiteral("not available here"), QStringLiteral("cannot show the desktop"),
                                        QStringLiteral("from here")};
    for (const QString &reason : reasons) {
        if (line.contains(reason))
            return true;
    }
    return false;
}

inline QString uuidOf(QTreeWidgetItem *row)
{
    return row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString();
}

inline QStringList offered(KXActionTreeWidget *tree)
{
    QStringList uuids;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        for (int c = 0; !category->isHidden() && c < category->childCount(); ++c) {
            if (!category->child(c)->isHidden())
                uuids << uuidOf(category->child(c));
        }
    }
    return uuids;
}

inline QTreeWidgetItem *rowOf(KXActionTreeWidget *tree, const QString &uuid)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c) {
            QTreeWidgetItem *row = tree->topLevelItem(i)->child(c);
            if (!row->isHidden() && uuidOf(row) == uuid)
                return row;
        }
    }
    return nullptr;
}

// The kinds whose keys the user picks in the hotkey form before they type anything.
inline bool keysChosenByUser(const QString &uuid)
{
    static const QStringList kinds = {QStringLiteral("com.brenwick.kexora.system.hotkey"),
                                      QStringLiteral("com.brenwick.kexora.system.super.hotkey"),
                                      QStringLiteral("com.brenwick.kexora.hardware.system.hotkey"),
                                      QStringLiteral("com.brenwick.kexora.system.hotkeySwitch"),
                                      QStringLiteral("com.brenwick.kexora.obsstudio.shortcutup"),
                                      QStringLiteral("com.brenwick.kexora.obsstudio.shortcutdn")};
    return kinds.contains(uuid) || uuid.startsWith(QLatin1String("com.velmora.kexora.knob.hotkey"));
}

// The key "A" in each of the three hotkey sets, as the hotkey form stores a chosen key.
inline void chooseKey(KXCellRecord &record)
{
    QJsonObject key = KXCellRecord::hotkeyItem(0);
    key.insert(QStringLiteral("VKeyCode_Mac"), 0);
    QJsonObject settings = record.getActionData().Settings;
    settings.insert(QStringLiteral("Coalesce"), true);
    settings.insert(QStringLiteral("Hotkeys"), QJsonArray{key, key, key});
    record.setSettings(settings);
}

// The code a knob cell's knob reports its press with (its turns follow from it); -1 for none.
inline int knobPressCode(const QString &model, const KXCellRecord &record)
{
    using R = InputModels::Route;
    const R route = InputModels::routeFor(model);
    if (route == R::Mequal71)
        return record.getLocation() == 18 ? 35 : -1;
    const QList<InputModels::Knob> &knobs = route == R::Feflev961 ? InputModels::feflev961Knobs()
                                            : route == R::Krezek7 || route == R::OneShotKrezek7
                                                ? InputModels::krezek7Knobs()
                                            : route == R::Drijom52 ? InputModels::drijom52Knobs()
                                            : route == R::Vralo88  ? InputModels::vralo88Knobs()
                                                                   : InputModels::stripKnobs();
    for (const InputModels::Knob &knob : knobs) {
        const int location = knob.location >= 0 ? knob.location
                                                : Utilities::getLocationByCoordinates(model, knob.column, knob.row);
        if (location == record.getLocation())
            return knob.pressCode;
    }
    return -1;
}

// Whether the plugin the window started for an action has connected; true for an action that
// no started plugin runs.
inline bool pluginConnectedFor(const QString &uuid)
{
    KXPluginManager *manager = KXPluginManager::existingInstance();
    if (!manager)
        return true;
    const QString folder = manager->findPluginPathByUUID(uuid);
    if (folder.isEmpty())
        return true;
    const PluginCode code = manager->getPluginCode(QString(), folder);
    return !(code.process || code.webView) || code.connected;
}

// Presses a key (press, then release) or turns a knob both ways and presses it. Empty when the
// keypad took every event, else what it answered.
inline QString press(KXDeviceDisplayWidget *view, const QString &serial, const KXCellRecord &record)
{
    QList<QJsonObject> events;
    if (record.getController() == QLatin1String("Knob")) {
        const int knob = knobPressCode(view->getCurrentDeviceUUID(), record);
        if (knob < 0)
            return QStringLiteral("no knob of the model stands at %1").arg(record.getLocation());
        // The knob by its press code ("knob" would be its number on the model).
        events = {{{"cmd", "turn"}, {"serial", serial}, {"code", knob}, {"steps", 1}},
                  {{"cmd", "turn"}, {"serial", serial}, {"code", knob}, {"steps", -1}},
                  {{"cmd", "press"}, {"serial", serial}, {"code", knob}},
                  {{"cmd", "release"}, {"serial", serial}, {"code", knob}}};
    } else {
        events = {{{"cmd", "press"}, {"serial", serial}, {"location", record.getLocation()}},
                  {{"cmd", "release"}, {"serial", serial}, {"location", record.getLocation()}}};
    }
    for (const QJsonObject &event : events) {
        QJsonObject answer;
        if (!Assembled::control(event, &answer))
            return answer.value(QStringLiteral("error")).toString();
        // The keypad's reader thread hands each event to the window.
        if (!Assembled::inputHandled(serial))
            return QStringLiteral("the window did not take the keypad's event");
    }
    return QString();
}

// Taps a strip item with a finger on its middle, as the keypad reports it.
inline QString tap(const QString &serial, const KXActionCanvasLabel *item)
{
    const int x = 2 * (item->x() + item->width() / 2) + 2 * TouchStripGeometry::ImageMargin;
    QJsonObject answer;
    if (!Assembled::control({{"cmd", "tap"}, {"serial", serial}, {"x", x}}, &answer))
        return answer.value(QStringLiteral("error")).toString();
    // The strip lets its item go a moment after the finger.
    if (!Assembled::inputHandled(serial) || !KXTest::passDelay(2 * TouchStripGestures::DefaultReleaseDelayMs))
        return QStringLiteral("the window did not take the tap");
    return QString();
}

// Shows the page the view showed before, as the user gets back to it: the scene chosen in the
// profile list, out of a folder, the page through the page keys' road.
inline bool returnTo(Kexora *window, KXDeviceDisplayWidget *view, const QString &serial,
                     const KXDeviceDisplayWidget::PagePosition &position)
{
    auto same = [&] { return view->pagePosition().currentProfilePath == position.currentProfilePath; };
    if (same())
        return true;
    const QStringList pages = KXProfileManager::instance()
                                  ->getProfilePages(position.mainProfileName, position.mainProfilePath)
                                  .value(QStringLiteral("Pages"))
                                  .toVariant()
                                  .toStringList();
    const KXDeviceDisplayWidget::PagePosition now = view->pagePosition();
    if (now.mainProfileName != position.mainProfileName)
        window->profilePanel()->onSwitchProfile(view->getCurrentDeviceUUID(), position.mainProfileName, serial);
    else if (!pages.contains(now.currentProfileName))
        view->displayParentWidget(ActionData(QJsonObject{{"UUID", "com.brenwick.kexora.profile.backtoparent"}}));
    if (!KXTest::waitFor([&] { return view->pagePosition().mainProfileName == position.mainProfileName; }))
        return false;
    if (!same())
        view->gotoPage(int(pages.indexOf(position.currentProfileName)) + 1);
    return KXTest::waitFor(same);
}

// The walk over every offered action of a model; it fails the running test through the QTest
// macros and lists each action whose log says it could not run.
class Walk
{
public:
    QTemporaryDir applications;

    void prepare()
    {
        KXTest::writeFile(applications.path() + QStringLiteral("/applications/quiet.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Quiet\nExec=true\n");
        qputenv("XDG_DATA_DIRS", applications.path().toUtf8());
        // Chinese texts; the region question is answered for each keypad in run().
        Assembled::prepare(QStringLiteral("zh_CN"));
        Utilities::setShowQueryDeleteActionDialogFlag(false);
        KXPlatformRecorder::start();
    }

    void finish()
    {
        UiPrompts::setResponder({});
        KXPlatformRecorder::stop();
    }

    void run(const QString &model, bool stripMode = false, bool ownScene = false, bool offersNothing = false)
    {
        const QString serial = QStringLiteral("CAT00001");
        QStringList asked;
        UiPrompts::setResponder([&asked](const UiPrompts::Request &request) {
            asked << request.text;
            return UiPrompts::Answer::dismiss();
        });
        Assembled::knownKeypad(model, serial);
        // Actions go to free keys of a scene of the user's own: the keyboard profile the program
        // ships fills every key and shows the settings page, and on the small keypads the
        // shipped scenes leave no key free, so that every placement would add a page.
        if (ownScene || DeviceDatasheet::getOriginType(model) == DeviceOriginType::Yiflan8Family)
            AssembledPlugins::installProfile(model, serial, QJsonObject());
        QVERIFY(!Assembled::addKeypads(model + QLatin1Char(':') + serial).isEmpty());
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY2(view, qPrintable(asked.join(QStringLiteral(" | "))));
        // The window shows the keypad's page before the user starts placing actions.
        QTRY_VERIFY_WITH_TIMEOUT(window.shownView() == view && !view->pagePosition().currentProfileName.isEmpty(),
                                 10000);
        KXActionTouchBarWidget *strip = nullptr;
        if (stripMode) {
            for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
                if (button->text().contains(QLatin1String("Touchbar")))
                    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
            }
            strip = view->getTouchBarWidget();
            QVERIFY(strip);
            QTRY_VERIFY(strip->isVisible());
        }
        KXActionTreeWidget *tree = window->actionCatalogue();
        KXControllerSelectionInterface *tabs = window->actionSearch()->controllerTabs;
        QStringList failures;
        int ran = 0;
        int tabsShown = 0;
        int offeredCount = 0;
        for (const QString &controller : {QStringLiteral("Keypad"), QStringLiteral("Information"),
                                          QStringLiteral("Knob"), QStringLiteral("SecondaryScreen")}) {
            KXControllerButton *tab = tabs->tab(controller);
            if (!tab || tab->isHidden())
                continue;
            QTest::mouseClick(tab, Qt::LeftButton);
            QTRY_COMPARE(tree->currentController, controller);
            ++tabsShown;
            offeredCount += int(offered(tree).size());
            for (const QString &uuid : offered(tree)) {
                QTreeWidgetItem *row = rowOf(tree, uuid);
                QVERIFY2(row, qPrintable(uuid));
                QSet<QString> before;
                for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
                    before.insert(cell->record().getActionData().ActionID);
                const KXDeviceDisplayWidget::PagePosition position = view->pagePosition();
                asked.clear();
                row->parent()->setExpanded(true);
                tree->scrollToItem(row);
                // Where it must land: a new item of the shown strip for the strip's own kinds
                // from the key tab, else a place of the tab's kind.
                const bool toStrip = strip && controller == QLatin1String("Keypad")
                                     && row->data(0, KXActionTreeWidget::PluginFolderRole).toString()
                                            == QLatin1String("com.brenwick.kexora.touchbar.kxPlugin");
                const int stripItems = strip ? int(strip->getListLable().size()) : 0;
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                   tree->visualItemRect(row).center());
                KXActionCanvasLabel *placed = nullptr;
                (void)KXTest::waitFor(
                    [&] {
                        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                            if (cell->record().getThisActionUUID() == uuid
                                && !before.contains(cell->record().getActionData().ActionID))
                                placed = cell;
                        }
                        if (strip && strip->getListLable().size() > stripItems)
                            placed = strip->getListLable().last();
                        return placed != nullptr || !asked.isEmpty();
                    },
                    5000);
                if (!placed) {
                    // Page keys on a one-page profile are refused with a note, as they should be.
                    if (asked.isEmpty())
                        failures << QStringLiteral("%1 (%2 tab) was not placed").arg(uuid, controller);
                    continue;
                }
                const bool onStrip = strip && strip->getListLable().contains(placed);
                if (onStrip != toStrip || (!onStrip && placed->record().getController() != controller)) {
                    failures << QStringLiteral("%1 (%2 tab) landed on %3")
                                    .arg(uuid, controller,
                                         onStrip ? QStringLiteral("the strip") : placed->record().getController());
                    continue;
                }
                if (keysChosenByUser(uuid))
                    chooseKey(placed->record());
                // The window starts its plugins beside the keypads; a press before the action's
                // plugin has connected would find it not running yet.
                QVERIFY2(KXTest::waitFor([&uuid] { return pluginConnectedFor(uuid); }),
                         qPrintable(uuid + QStringLiteral(": its plugin did not connect")));
                // What the press leaves in the log, up to the key being free again.
                auto log = std::make_unique<Assembled::Log>();
                const QString refused = onStrip ? tap(serial, placed) : press(view, serial, placed->record());
                QVERIFY2(refused.isEmpty(), qPrintable(uuid + QStringLiteral(": ") + refused));
                ++ran;
                QVERIFY2(returnTo(window.get(), view, serial, position), qPrintable(uuid));
                if (onStrip) {
                    const QPointer<KXActionCanvasLabel> item = placed;
                    strip->deleteActionItem(placed);
                    QTRY_VERIFY(!item || !strip->getListLable().contains(item));
                } else {
                    placed->requestDeleteAction();
                    QTRY_VERIFY(placed->record().getThisActionUUID().isEmpty());
                }
                for (const QString &line : log->lines()) {
                    if (line.contains(QLatin1String("not running")) || line.contains(QLatin1String("has no keys"))
                        || desktopCannotRun(line))
                        failures << QStringLiteral("%1 (%2 tab): %3").arg(uuid, controller, line);
                }
                log.reset();
            }
        }
        for (const QString &failure : std::as_const(failures))
            qWarning().noquote() << failure;
        QVERIFY2(failures.isEmpty(), "the actions above did not run");
        QVERIFY(tabsShown > 0);
        if (offersNothing)
            QCOMPARE(offeredCount, 0);
        else
            QVERIFY(ran > 0);
    }
};

} // namespace CatalogueRuns
