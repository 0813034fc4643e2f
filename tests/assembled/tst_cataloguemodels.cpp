#include "catalogueruns.h"
#include "settingssupport.h"

#include <QSet>

// Every model this edition connects has its action list walked: a walk takes it or a model of
// the same shape (catalogueruns.h), which lists, places and runs the same actions the same way.
class TestCatalogueModels : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    // A model the virtual keypads take is a model the edition connects; each is walked or has the
    // shape of a walked one, so a model added to the edition cannot go unwalked.
    void everyConnectedModelIsWalked()
    {
        QStringList connected;
        for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
            const QString model = row.uuid;
            if (connected.contains(model))
                continue;
            if (!Assembled::control({{"cmd", "add"}, {"model", model}, {"serial", "CENSUS01"}}))
                continue;
            QVERIFY(Assembled::control({{"cmd", "remove"}, {"serial", "CENSUS01"}}));
            connected << model;
        }
        QVERIFY(!connected.isEmpty());
        QSet<QString> walked;
        for (const CatalogueRuns::WalkRow &row : CatalogueRuns::walkRows())
            walked.insert(CatalogueRuns::shapeOf(row.model));
        QStringList unwalked;
        for (const QString &model : std::as_const(connected)) {
            if (!walked.contains(CatalogueRuns::shapeOf(model)))
                unwalked << model;
        }
        QVERIFY2(unwalked.isEmpty(),
                 qPrintable(QStringLiteral("no walk takes a model like: ") + unwalked.join(QStringLiteral(", "))));
    }

    // One rule for the action list and the settings: where the list never offers the OBS actions
    // the Plugins tab with its OBS switch is not shown either.
    void noObsSwitchWhereTheListHasNoObsActions()
    {
        Assembled::addKeypads(QStringLiteral("Jobram72E:OBS00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Jobram72E"), QStringLiteral("OBS00001"));
        QVERIFY(view);
        // The list follows the keypad the window shows.
        QTRY_VERIFY_WITH_TIMEOUT(window.shownView() == view && !view->pagePosition().currentProfileName.isEmpty(),
                                 10000);
        QTRY_COMPARE(Utilities::getCurrentDevice(), QStringLiteral("Jobram72E"));
        KXActionTreeWidget *tree = window->actionCatalogue();
        KXControllerSelectionInterface *tabs = window->actionSearch()->controllerTabs;
        int tabsSeen = 0;
        for (const QString &controller : {QStringLiteral("Keypad"), QStringLiteral("Knob"),
                                          QStringLiteral("Information"), QStringLiteral("SecondaryScreen")}) {
            KXControllerButton *tab = tabs->tab(controller);
            if (!tab || tab->isHidden())
                continue;
            ++tabsSeen;
            QTest::mouseClick(tab, Qt::LeftButton);
            QTRY_COMPARE(tree->currentController, controller);
            for (const QString &uuid : CatalogueRuns::offered(tree))
                QVERIFY2(!uuid.contains(QLatin1String("obsstudio")), qPrintable(uuid));
        }
        QVERIFY(tabsSeen > 0);
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::waitForDialogDevice(QStringLiteral("OBS00001")));
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Device")));
        QVERIFY(!SettingsDialog::showTab(dialog, QStringLiteral("Plugins")));
        dialog->close();
    }
};

KX_TEST(TestCatalogueModels)
#include "tst_cataloguemodels.moc"
