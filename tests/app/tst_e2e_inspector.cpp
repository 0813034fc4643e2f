/*
 * Clicks keys in the window and follows one title edit from the property inspector to the profile
 * on disk and to the picture on a virtual keypad. init() opens the window on the pages fixture and
 * waits until the keypad shows the first key's title, so the test starts from a settled state. The
 * stored title is read straight after the edit, while the keypad's picture is polled for.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using AppTest::colourOf;

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");

QString mainPath()
{
    return AppTest::pagesMainPath(mainId);
}

} // namespace

// The property inspector in the window with a virtual keypad: pressing a key shows its editor,
// an edit there is stored in the page's profile and the keypad shows the new picture at once.
class TestE2eInspector : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    KXDeviceDisplayWidget *view() const { return window->actionCanvas()->getDeviceWidget(model, serial).data(); }

    // Cells are found by column and row in the current view, so this needs the keypad to be shown
    // already.
    KXActionCanvasLabel *cellAt(int column, int row) const { return AppTest::keyCellAt(view(), column, row); }

    // Asks the keypad, not the window: the record only supplies the location at which the keypad
    // keeps the key's picture.
    bool keypadShows(const KXCellRecord &record, const QString &title) const
    {
        return AppTest::keypadShowsTitle(*pad, record.getLocation(), title);
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        QVERIFY(AppTest::startPagesWindow(window, pad, model, serial, mainId));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(view());
        // The cell is tested first because it may not exist on the early polls. Waiting for "One"
        // also keeps a late first picture from being taken for the result of an edit.
        QTRY_VERIFY(cellAt(0, 0) && keypadShows(cellAt(0, 0)->record(), "One"));
    }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void pressedKeyIsEditedAndTheKeypadFollows()
    {
        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        QVERIFY(inspector);
        QCOMPARE(inspector->height(), 288);
        // Nothing has been clicked yet, so the inspector has no key to edit and asks for one to be
        // selected.
        QCOMPARE(inspector->currentView(), KXPropertyInspectorWidget::View::SelectTip);

        KXActionCanvasLabel *key = cellAt(0, 0);
        QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(inspector->currentView(), KXPropertyInspectorWidget::View::Editing);
        QCOMPARE(inspector->editedCell(), key);
        QCOMPARE(inspector->titleEdit()->toPlainText(), QString("One"));

        // Has to be fetched before the edit, as it is what the new picture is compared with. The
        // copy keeps its pixels when the keypad's entry is replaced.
        const QImage before = pad->screen().keyImages.value(key->record().getLocation());
        inspector->titleEdit()->setPlainText("Renamed");
        // Read from the file with no waiting in between, so the edit has to be saved by the time
        // setPlainText() returns. Key 0,0 belongs to the main page, whose manifest lies directly
        // in the main profile folder.
        const QJsonObject stored = QJsonDocument::fromJson(KXTest::readFile(mainPath() + "/manifest.json"))
                                       .object()
                                       .value("Actions")
                                       .toObject()
                                       .value("0,0")
                                       .toObject();
        QCOMPARE(stored.value("States").toArray().at(0).toObject().value("Title").toString(), QString("Renamed"));
        // The key's own picture, now with the new title, reaches the keypad at once.
        QTRY_VERIFY(!pad->screen().keyImages.value(key->record().getLocation()).isNull()
                    && pad->screen().keyImages.value(key->record().getLocation()) != before);

        // An empty key shows the add tip.
        KXActionCanvasLabel *empty = cellAt(3, 0);
        // Clicked while key 0,0 is still being edited, so this also covers leaving an edited key:
        // the inspector has to let go of that cell and report null.
        QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(inspector->currentView(), KXPropertyInspectorWidget::View::AddTip);
        QCOMPARE(inspector->editedCell(), nullptr);
    }
};

KX_TEST(TestE2eInspector)
#include "tst_e2e_inspector.moc"
