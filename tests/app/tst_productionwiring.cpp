/*
 * Lets the main window wire its own seams and checks that two actions work from end to end. In the
 * first, an action dragged onto a touch strip becomes a stored item while a window exists, and the
 * same drop does nothing once the window is destroyed. In the second, the profile manager reports
 * an import, and both the stored choice and the view on the canvas must change to it. The strips
 * are not children of the window; what links them is the wiring set up when the window is built.
 */
#include "kxtestenv.h"

#include "../device/touchstriptesthelpers.h"
#include "apptestsupport.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace StripTest;

// What the running program does with the seams the window wires itself, with no test standing
// in for either end.
class TestProductionWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;

    // Has neither an ActionID nor coordinates, so the values found after the drop must have been
    // given by the adding.
    static QJsonObject droppedAction()
    {
        return QJsonObject{{"Name", "Dropped"},
                           {"UUID", "com.brenwick.kexora.system.website"},
                           {"States", QJsonArray{QJsonObject{{"Title", "Drop"}, {"Image", ""}}}}};
    }

    // Drags an action from the action list onto the strip and drops it there (a drop reaches the
    // widget that took the drag's entry).
    static void dropOnto(KXActionTouchBarWidget &strip)
    {
        // The events keep only a plain pointer to the data, so this owner has to outlive both of
        // them.
        std::unique_ptr<QMimeData> mime(actionDrag(droppedAction()));
        QDragEnterEvent enter(QPoint(300, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &enter);
        QDropEvent drop(QPointF(300, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &drop);
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        KXTest::resetUserData();
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Kexora::testHooks().skipApplicationIconCache = true;
    }

    void cleanup()
    {
        // The window goes before the virtual devices are cleared and the seams reset, so it is
        // destroyed while they still stand.
        window.reset();
        KXVirtualDevices::clear();
        AppTest::resetSeams();
    }

    // An action dropped onto the touch strip becomes its new item through the cell's own adding:
    // placed, selected and stored in the strip's row only. Without the window nothing takes it.
    void stripDropAddsAnItem()
    {
        QVERIFY(installStripProfile());
        // Built before the strip gets its drop, since nothing would take the action otherwise.
        window = std::make_unique<Kexora>();
        {
            KXActionTouchBarWidget strip(nullptr);
            showProfile(strip);
            strip.updateData();
            const QStringList before = storedItemIds();
            // The installed profile starts with three items, which sets the numbers below: the new
            // one is the fourth, at index 3.
            QCOMPARE(before.size(), 3);

            dropOnto(strip);
            QCOMPARE(strip.getListLable().size(), 4);
            KXActionCanvasLabel *added = strip.getListLable().last();
            QCOMPARE(added->record().getActionData().UUID, QStringLiteral("com.brenwick.kexora.system.website"));
            // The index counts from zero, so the fourth item stands at 3.
            QCOMPARE(added->record().getActionData().coordinates, QStringLiteral("touchbarSubitems,3"));
            QVERIFY(!added->record().getActionData().ActionID.isEmpty());
            // The new id must differ from the three stored before, or the item would be mixed up
            // with one of them.
            QVERIFY(!before.contains(added->record().getActionData().ActionID));
            QVERIFY(added->isOnClickStyles());
            // The stored row keeps the old ids in their order and takes the new one at its end.
            QCOMPARE(storedItemIds(), before + QStringList{added->record().getActionData().ActionID});
            // An entry under this position would mean that the item was also stored outside the
            // strip's row.
            QVERIFY(!manifestOnDisk().value("Actions").toObject().contains("-1,-1"));
        }

        // The first strip is already gone with its block. A new one is made for the state without
        // a window.
        window.reset();
        KXActionTouchBarWidget strip(nullptr);
        showProfile(strip);
        strip.updateData();
        // Counted afresh, because the first drop has changed the stored row.
        const int items = strip.getListLable().size();
        dropOnto(strip);
        QCOMPARE(strip.getListLable().size(), items);
    }

    // An imported profile of the current device becomes its choice, and its view shows it.
    void importedProfileIsShown()
    {
        const QString model = QStringLiteral("Xustor338V3");
        const QString serial = QStringLiteral("IMP00001");
        // The device is saved before the window is built, so that the canvas has a view for it
        // from the start.
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        window = std::make_unique<Kexora>();
        // A QPointer turns null if the view is deleted, which the check after the import relies
        // on.
        const QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getCurrentDisplayWidget();
        QVERIFY(view);
        const QString shownBefore = view->pagePosition().mainProfileName;

        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData imported = store->createProfile(model, serial);
        QVERIFY(imported.isValid());
        // If the new profile had the name already shown, the comparisons at the end would pass
        // without any switch.
        QVERIFY(imported.kxProfileName != shownBefore);
        ProfileInformation entry(imported.kxProfileName, imported.kxProfilePath, model, imported.name);
        entry.deviceSerialNumber = serial;
        // Emitting the manager's own signal takes the place of reading a file. The results are
        // checked right away, so the window has to deal with it before emit returns.
        emit store->sigImportProfile(model, entry);

        QString name;
        QString path;
        Utilities::getDeviceConfig(model, name, path, serial);
        QCOMPARE(name, imported.kxProfileName);
        QCOMPARE(path, imported.kxProfilePath);
        // The view must be the same object as before: the import changes what it shows and does
        // not replace it.
        QVERIFY(view);
        QCOMPARE(view->pagePosition().mainProfileName, imported.kxProfileName);
        QCOMPARE(view->pagePosition().mainProfilePath, imported.kxProfilePath);
    }
};

KX_TEST(TestProductionWiring)
#include "tst_productionwiring.moc"
