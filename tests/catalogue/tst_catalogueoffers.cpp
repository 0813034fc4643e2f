#include "cataloguetestsupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxcontrollerselectioninterface.h"
#include "devicemodel/cataloguemodels.h"
#include "devicemodel/cataloguemodels_tables.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace CatalogueTest;

namespace {

QString full(const QString &shortType)
{
    const bool complete = shortType.startsWith("com.") || shortType.startsWith("org.");
    return complete ? shortType : "com.brenwick.kexora." + shortType;
}

} // namespace

// Which actions the list offers for a model, a controller tab and the editing mode, with the
// shipped built-in plugins and one installed plugin.
class TestCatalogueOffers : public QObject
{
    Q_OBJECT
private slots:
    void modelListsKeepTheirKeysAndDuplicates()
    {
        using namespace CatalogueModels;
        QCOMPARE(xustor338Models().size(), 75);
        QCOMPARE(nuvram142Models().size(), 9);
        QCOMPARE(tonfov62DModels().size(), 22);
        QCOMPARE(krezek7Models().size(), 73);
        QCOMPARE(jubun170Models().size(), 2);
        QCOMPARE(allModels().size(), 179);
        QCOMPARE(allModels().count("Nokviv198"), 2);
        QVERIFY(krezek7Models().contains("Kvasal-Krezek7 ") && krezek7Models().contains("Kvasal-Krezek7"));
        QCOMPARE(superHotkeyModels().size(), 96);
    }

    void offeredModels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("offered");
        QTest::newRow("youtube drops both Nokviv198") << "youtube.viewers"
                                                      << ""
                                                      << "Nokviv198" << false;
        QTest::newRow("youtube elsewhere") << "youtube.viewers"
                                           << ""
                                           << "Xustor338V3" << true;
        QTest::newRow("super hotkey, Sadriv extra") << "system.super.hotkey"
                                                    << "Sadriv"
                                                    << "Brukvo436V3" << true;
        QTest::newRow("super hotkey, other edition") << "system.super.hotkey"
                                                     << "DUSTUV"
                                                     << "Brukvo436V3" << false;
        QTest::newRow("obs without the screen keypads") << "obsstudio.scene"
                                                        << ""
                                                        << "Vipel107V3" << false;
        QTest::newRow("obs without the controllers") << "obsstudio.scene"
                                                     << ""
                                                     << "KexoraTonfov62DCHDevice" << false;
        QTest::newRow("obs without the en-dash keypad") << "obsstudio.scene"
                                                        << "" << QString::fromUtf8("DAQUO\u2013Horxek32") << false;
        QTest::newRow("obs without the Feflev961 family") << "obsstudio.scene"
                                                          << ""
                                                          << "ZETOLGivram562" << false;
        QTest::newRow("obs without the first screen keyboard") << "obsstudio.scene"
                                                               << ""
                                                               << "Kepov373" << false;
        QTest::newRow("obs on the other keypads") << "obsstudio.scene"
                                                  << ""
                                                  << "Xustor338V3" << true;
        QTest::newRow("obs on the other screen keyboards") << "obsstudio.scene"
                                                           << ""
                                                           << "Jigat78PlayDeck" << true;
        QTest::newRow("close without Fezud317") << "system.close"
                                                << ""
                                                << "Fezud317-Pro" << false;
        QTest::newRow("knob group on krezek7 with blank") << "system.KnobOperatingGroup"
                                                          << ""
                                                          << "Kvasal-Krezek7 " << true;
        QTest::newRow("knob group, two blanks") << "system.KnobOperatingGroup"
                                                << ""
                                                << "Kvasal-Krezek7  " << false;
        QTest::newRow("network only Beprav205") << "network.udp"
                                                << ""
                                                << "Kexora[Beprav205]" << true;
        QTest::newRow("quick controls skip Drazuk639") << "quickcontrol.sleep"
                                                       << ""
                                                       << "Drazuk639" << false;
        QTest::newRow("unnamed type") << "page.unknown"
                                      << ""
                                      << "Xustor338V3" << false;
    }
    void offeredModels()
    {
        QFETCH(QString, type);
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(bool, offered);
        const std::optional<QStringList> models = CatalogueModels::offeredModels(full(type), edition);
        QCOMPARE(models.has_value() && models->contains(model), offered);
    }

    void offerMatrix_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("editing"); // "", or the multi-action kind being edited
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QString inst = "org.example.clock";
        QTest::newRow("keypad tab") << "Xustor338V3"
                                    << "Keypad"
                                    << "" << QStringList{"page.next",    "system.hotkey", "multiactions.routine",
                                                         "system.close", inst + ".keys",  inst + ".any"}
                                    << QStringList{"system.KnobOperatingGroup", "network.udp", "plain.text",
                                                   inst + ".knob", "profile.backtoparent"};
        QTest::newRow("knob tab") << "Xustor338V3"
                                  << "Knob"
                                  << ""
                                  << QStringList{"system.hotkey", "page.change", "multiactions.ActionWheel",
                                                 "touchbar.volume", inst + ".knob"}
                                  << QStringList{"page.next", "system.KnobOperatingGroup", inst + ".any"};
        // A dial belongs on a knob: the keys have the step and mute actions instead.
        QTest::newRow("keypad tab has no dials")
            << "Xustor338V3"
            << "Keypad"
            << "" << QStringList{"touchbar.volumeup", "touchbar.mute"}
            << QStringList{"touchbar.volume", "touchbar.screen.brightness", "page.change"};
        QTest::newRow("knob group on krezek7")
            << "Kvasal-Krezek7"
            << "Knob"
            << "" << QStringList{"system.KnobOperatingGroup", "profile.rotate"} << QStringList{"page.next"};
        QTest::newRow("trailing blank is its own key")
            << "Kvasal-Krezek7 "
            << "Knob"
            << "" << QStringList{"system.KnobOperatingGroup"} << QStringList{};
        QTest::newRow("unknown key offers only unlisted plugins")
            << "Kvasal-Krezek7  "
            << "Keypad"
            << "" << QStringList{inst + ".keys"} << QStringList{"system.hotkey", "page.next"};
        QTest::newRow("no rotate on the one-knob keypad's knob")
            << "Kvasal-Mequal71"
            << "Knob"
            << "" << QStringList{"system.hotkey"} << QStringList{"profile.rotate"};
        QTest::newRow("no close on Fezud317") << "Fezud317"
                                              << "Keypad"
                                              << "" << QStringList{"system.hotkey"} << QStringList{"system.close"};
        QTest::newRow("no soundboard or obs on Fujum583")
            << "Fujum583"
            << "Keypad"
            << "" << QStringList{"system.hotkey"} << QStringList{"soundboard.playaudio", "obsstudio.record"};
        QTest::newRow("network keypad") << "Kexora[Beprav205]"
                                        << "Keypad"
                                        << "" << QStringList{"network.udp"} << QStringList{};
        QTest::newRow("screen model") << "Kexora[Jubun170]"
                                      << "Keypad"
                                      << "" << QStringList{"plain.text"} << QStringList{"system.hotkey"};
        QTest::newRow("keyboard hides LED and OBS")
            << "Yiflan8Pro"
            << "Keypad"
            << "" << QStringList{"system.hotkey"} << QStringList{"device.yiflan8proLED+", "obsstudio.record"};
        QTest::newRow("information tab") << "Kexora[Xustor338S]"
                                         << "Information"
                                         << "" << QStringList{"com.brenwick.stream.cpu"}
                                         << QStringList{"system.hotkey"};
        QTest::newRow("no controller yet") << "Xustor338V3"
                                           << ""
                                           << "" << QStringList{} << QStringList{"system.hotkey", inst + ".keys"};
        QTest::newRow("editing a routine")
            << "Xustor338V3"
            << "Keypad"
            << "multiactions.routine" << QStringList{"system.hotkey", inst + ".only"}
            << QStringList{"multiactions.routine", "page.change", "system.hotkeySwitch", inst + ".notInMulti"};
        QTest::newRow("editing a knob group")
            << "Kvasal-Krezek7"
            << "Knob"
            << "system.KnobOperatingGroup" << QStringList{"system.hotkey", "mouse.event"}
            << QStringList{"system.KnobOperatingGroup", inst + ".keys"};
    }
    void offerMatrix()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QString, editing);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        freshStart(model);
        const QJsonArray actions{
            action("org.example.clock.keys", "Clock", {"Keypad"}),
            action("org.example.clock.any", "Clock any"),
            action("org.example.clock.knob", "Clock knob", {"Knob"}),
            action("org.example.clock.only", "Clock only", {"Keypad"}, {{"OnlySupportedInMultiActions", true}}),
            action("org.example.clock.notInMulti", "Clock single", {"Keypad"}, {{"SupportedInMultiActions", false}}),
        };
        writeInstalledPlugin("org.example.clock.kxPlugin", manifest("Clock", "1.0", actions, "Clocks"));
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        // The step editor of a cell holding that kind: the kind decides the controller.
        KXActionCanvasLabel cell(nullptr);
        if (!editing.isEmpty()) {
            ActionData held;
            held.UUID = full(editing);
            cell.setActionData(held, false);
            tree.onMulticationsSetup(&cell);
        }
        tree.setCurrentController(controller);
        if (editing == "system.KnobOperatingGroup") {
            // Only knob actions fit a knob group, whatever the tab.
            for (int i = 0; i < tree.topLevelItemCount(); ++i) {
                for (int c = 0; c < tree.topLevelItem(i)->childCount(); ++c) {
                    QTreeWidgetItem *row = tree.topLevelItem(i)->child(c);
                    if (!row->isHidden())
                        QVERIFY2(ActionData(row->data(0, KXActionTreeWidget::DataRole).toJsonObject())
                                     .Controllers.contains(QJsonValue("Knob")),
                                 qPrintable(row->data(0, KXActionTreeWidget::NameRole).toString()));
                }
            }
        }
        const QSet<QString> visible = visibleActions(tree);
        for (const QString &type : shown)
            QVERIFY2(visible.contains(full(type)), qPrintable("missing " + type));
        for (const QString &type : notShown)
            QVERIFY2(!visible.contains(full(type)), qPrintable("offered " + type));
        // The filter's verdict is recorded on every row.
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree.topLevelItem(i);
            QCOMPARE(category->data(0, KXActionTreeWidget::FilteredRole).toBool(), category->isHidden());
            for (int c = 0; c < category->childCount(); ++c)
                QCOMPARE(category->child(c)->data(0, KXActionTreeWidget::FilteredRole).toBool(),
                         category->child(c)->isHidden());
        }
    }

    void searchIsCaseSensitiveWarnsAndSurvivesNarrowing()
    {
        freshStart("Xustor338V3");
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Keypad");
        QTreeWidgetItem *website = findRow(tree, full("system.website"));
        QVERIFY(website);
        const QString name = website->data(0, KXActionTreeWidget::NameRole).toString();
        QTreeWidgetItem *category = website->parent();
        const QString categoryName = category->data(0, KXActionTreeWidget::NameRole).toString();

        // The list as the user left it: the category closed, scrolled to the end.
        QVERIFY(!category->isExpanded());
        tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum());
        const int scrolled = tree.verticalScrollBar()->value();

        tree.onSearchContentChanged(name);
        QVERIFY(visibleActions(tree).contains(full("system.website")));
        QVERIFY(!visibleActions(tree).contains(full("page.next")));
        QVERIFY(category->isExpanded());
        QVERIFY(!tree.searchWarningLabel()->isVisibleTo(&tree));

        tree.onSearchContentChanged(name.toUpper() == name ? name.toLower() : name.toUpper());
        QVERIFY(visibleActions(tree).isEmpty());
        QVERIFY(tree.searchWarningLabel()->isVisibleTo(&tree));

        // Narrowing within the category's own name first, then widening to the whole name:
        // the category shows every row it offers, not the leftovers of the narrower search.
        tree.onSearchContentChanged(name + "zzz");
        tree.onSearchContentChanged(categoryName);
        QVERIFY(visibleActions(tree).contains(full("system.hotkey")));
        QVERIFY(visibleActions(tree).contains(full("system.website")));

        // Found by its name, the category is open with its rows.
        QVERIFY(category->isExpanded());
        QVERIFY(category->data(0, KXActionTreeWidget::DataRole).toBool());

        // Cleared, the list is as the user left it.
        tree.onCancelSearch();
        QVERIFY(!tree.searchWarningLabel()->isVisibleTo(&tree));
        QVERIFY(visibleActions(tree).contains(full("page.next")));
        QVERIFY(!category->isExpanded());
        QVERIFY(!category->data(0, KXActionTreeWidget::DataRole).toBool());
        QCOMPARE(tree.verticalScrollBar()->value(), scrolled);
    }

    // A category whose name is searched for but that offers no row on this tab is not found:
    // it would show as an empty heading.
    void searchFindsNoEmptyCategory()
    {
        freshStart("Xustor338V3");
        Catalogue catalogue;
        KXActionTreeWidget &tree = *catalogue.tree;
        tree.setCurrentController("Knob");
        QString empty;
        for (int i = 0; i < tree.topLevelItemCount() && empty.isEmpty(); ++i) {
            if (tree.topLevelItem(i)->isHidden() && tree.topLevelItem(i)->childCount() > 0)
                empty = tree.topLevelItem(i)->data(0, KXActionTreeWidget::NameRole).toString();
        }
        QVERIFY2(!empty.isEmpty(), "every category offers a knob row");
        tree.onSearchContentChanged(empty);
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree.topLevelItem(i);
            if (category->data(0, KXActionTreeWidget::NameRole).toString() == empty)
                QVERIFY(category->isHidden());
        }
    }

    void tabsFollowTheModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("selected");
        QTest::newRow("keypad only") << "Xustor338V3" << QStringList{"Keypad"} << "Keypad";
        QTest::newRow("information screen") << "Kexora[Xustor338S]" << QStringList{"Keypad", "Information"} << "Keypad";
        QTest::newRow("knobs") << "Kvasal-Krezek7 " << QStringList{"Keypad", "Knob"} << "Keypad";
        QTest::newRow("one-knob keypad") << "Kvasal-Mequal71" << QStringList{"Keypad", "Knob"} << "Keypad";
        QTest::newRow("secondary screen") << "KR-OQUA_HOME" << QStringList{"SecondaryScreen"} << "SecondaryScreen";
    }
    void tabsFollowTheModel()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, tabs);
        QFETCH(QString, selected);
        freshStart(model);
        Catalogue catalogue;
        QObject::connect(catalogue.bar.get(), &KXSearchWidget::sigControllerChanged, catalogue.tree.get(),
                         &KXActionTreeWidget::setCurrentController);
        // Start from another group, so that the tab to select is announced even when selected.
        catalogue.bar->onCurrentDeviceChanged("Kvasal-Krezek7");
        QSignalSpy announced(catalogue.bar.get(), &KXSearchWidget::sigControllerChanged);
        catalogue.bar->onCurrentDeviceChanged(model);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().toString(), selected);
        QCOMPARE(catalogue.bar->getCurrentController(), selected);
        QCOMPARE(catalogue.tree->currentController, selected);
        KXControllerSelectionInterface *bar = catalogue.bar->controllerTabs;
        QCOMPARE(!bar->isKeypadControllerHidden(), tabs.contains("Keypad"));
        QCOMPARE(!bar->isInformationControllerHidden(), tabs.contains("Information"));
        QCOMPARE(!bar->isKnobControllerHidden(), tabs.contains("Knob"));
        QCOMPARE(!bar->isSecondaryScreenControllerHidden(), tabs.contains("SecondaryScreen"));

        QSignalSpy none(catalogue.bar.get(), &KXSearchWidget::sigControllerChanged);
        catalogue.bar->onCurrentDeviceChanged("Not-A-Model");
        QCOMPARE(none.size(), 0);
    }
};

KX_TEST(TestCatalogueOffers)
#include "tst_catalogueoffers.moc"
