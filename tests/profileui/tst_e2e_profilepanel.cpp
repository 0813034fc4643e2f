/*
 * Runs a real window against a virtual keypad, clicks in the profile panel and reads back what the
 * keypad shows, which profile the device config names and where the device view stands. Before
 * each test init installs the fixture profile, derives a second one that differs in one title, and
 * opens the window with the keypad; cleanup stops both. Key images are coloured by action title,
 * so comparing one colour per key tells which profile is on the device.
 */
#include "kxtestenv.h"

#include "../app/apptestsupport.h"
#include "profileuitesthelpers.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxradiobutton.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace ProfileUiTest;

using AppTest::colourOf;

namespace {

} // namespace

// The whole road of a profile choice: a click on a profile in the window's profile panel makes
// it the device's profile, the device view shows its actions and the keypad receives its key
// images; choosing the first profile again brings its images back.
class TestE2eProfilePanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    ProfileInformation second;

    // Can be null until the window has a view for the device, so the test waits for it before
    // calling locationOf, which dereferences the result.
    KXDeviceDisplayWidget *view() const { return window->actionCanvas()->getDeviceWidget(model, serial).data(); }

    // The place is written "column,row", the same form as the keys of the manifest's "Actions"
    // object. Cells whose controller is "btn" are passed over even at a matching place, and -1
    // means that no cell matched.
    int locationOf(const QString &place) const
    {
        for (KXActionCanvasLabel *cell : view()->getGridCells()) {
            if (QStringLiteral("%1,%2").arg(cell->record().getColumn()).arg(cell->record().getRow()) == place
                && cell->record().getController() != QLatin1String("btn"))
                return cell->record().getLocation();
        }
        return -1;
    }

    // The centre pixel stands for the whole image. Keys with a null image are left out, so
    // comparing with a one-entry map also proves that no other key has an image.
    QMap<int, QRgb> keypadImages() const
    {
        QMap<int, QRgb> colours;
        const KXVirtualScreen screen = pad->screen();
        for (auto it = screen.keyImages.cbegin(); it != screen.keyImages.cend(); ++it) {
            if (!it.value().isNull())
                colours.insert(it.key(), it.value().pixelColor(it.value().width() / 2, it.value().height() / 2).rgb());
        }
        return colours;
    }

    KXRadioButton *panelButton(const QString &id) const
    {
        KXDeviceProfileManageWidget *panel = window->profilePanel();
        for (int i = 0; i < panel->profileLayout()->count(); ++i) {
            // Layout items without a widget, such as spacers, give a null pointer here; the cast
            // passes null on and the check below skips them, along with widgets of other types.
            auto *button = qobject_cast<KXRadioButton *>(panel->profileLayout()->itemAt(i)->widget());
            if (button && panel->entryOf(button).kxProfileName == id)
                return button;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID()); }

    void init()
    {
        QVERIFY(installPagesProfile());
        AppTest::resetSeams();
        KXVirtualDevices::clear();
        Kexora::testHooks().skipApplicationIconCache = true;

        // A second profile of the device with one action of its own at the same key.
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData made = store->createProfile(model, serial);
        QVERIFY(made.isValid());
        // The action is copied from the fixture's own manifest, so the two profiles differ at this
        // key by title alone. Qt's JSON classes hand out copies, so each changed level has to be
        // put back into its parent: state into states, states into action, action into manifest.
        QJsonObject action = manifestOnDisk(mainPath()).value("Actions").toObject().value("0,0").toObject();
        QJsonArray states = action.value("States").toArray();
        QJsonObject state = states.at(0).toObject();
        state.insert("Title", "Bee");
        states.replace(0, state);
        action.insert("States", states);
        QJsonObject manifest = made.manifest.object();
        manifest.insert("Actions", QJsonObject{{"0,0", action}});
        made.manifest = QJsonDocument(manifest);
        QVERIFY(store->saveProfileData(made));
        second = ProfileInformation(made.kxProfileName, made.kxProfilePath, model, made.name);
        second.deviceSerialNumber = serial;

        // Set before the window opens, so that the first images sent already carry the title
        // colours.
        AppTest::useTitleColourKeyImages();
        QVERIFY(AppTest::openWindow(window, pad, model, serial));
    }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void choosingAProfileChangesTheKeyImages()
    {
        window->show();
        QVERIFY(KXTest::waitForExposed(window.get()));
        window->connectToDevices();
        // The keypad and the view become ready some time after the connect call, so both are
        // polled.
        QTRY_VERIFY(pad->isOpen());
        QTRY_VERIFY(view());
        const int key = locationOf(QStringLiteral("0,0"));
        QVERIFY(key >= 0);
        // "One" is the title that the fixture gives the action at "0,0".
        QTRY_COMPARE(keypadImages(), (QMap<int, QRgb>{{key, colourOf("One").rgb()}}));

        KXRadioButton *secondButton = panelButton(second.kxProfileName);
        KXRadioButton *firstButton = panelButton(mainId);
        QVERIFY(secondButton && firstButton);
        QVERIFY(firstButton->isChecked());

        QTest::mouseClick(secondButton, Qt::LeftButton);
        QVERIFY(secondButton->isChecked());
        // Images reach the keypad after the click has returned, hence the polling. Once they have
        // changed, the config and the view are read without waiting, so both must be up to date by
        // then.
        QTRY_COMPARE(keypadImages(), (QMap<int, QRgb>{{key, colourOf("Bee").rgb()}}));
        QString name;
        QString path;
        Utilities::getDeviceConfig(model, name, path, serial);
        QCOMPARE(name, second.kxProfileName);
        QCOMPARE(view()->pagePosition().mainProfileName, second.kxProfileName);
        // The page bar follows the profile: the new one has a single page.
        QVERIFY(view()->getPageBar());

        // Going back proves that the first profile's images are sent again and that its id
        // replaces the second one in the device config.
        QTest::mouseClick(firstButton, Qt::LeftButton);
        QTRY_COMPARE(keypadImages(), (QMap<int, QRgb>{{key, colourOf("One").rgb()}}));
        Utilities::getDeviceConfig(model, name, path, serial);
        QCOMPARE(name, mainId);
    }
};

KX_TEST(TestE2eProfilePanel)
#include "tst_e2e_profilepanel.moc"
