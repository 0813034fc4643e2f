#include "kxtestenv.h"

#include "celledittesthelpers.h"

#include "cell/kxcelledithost.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace CellEditTest;

namespace {

// Stands where the device view stands: the parent of the cell's device, with a main profile
// on its page bar and the window's list of copied keys.
class ViewStandIn : public QObject, public KXCellEditHost
{
public:
    QString mainPath;
    QList<QMimeData *> records;
    int released = 0;

    ~ViewStandIn() override { qDeleteAll(records); }
    QString editMainProfilePath() const override { return mainPath; }
    void releaseAllCellLooks() override { ++released; }
    QList<QMimeData *> *windowCopyRecords() const override { return const_cast<QList<QMimeData *> *>(&records); }
};

void markAsKeyboardProfile(const QString &folder)
{
    QJsonObject manifest = manifestOnDisk(folder);
    manifest.insert("IsKeyBoard", false); // the key counts, whatever its value
    KXTest::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
}

} // namespace

class TestCellEditHost : public QObject
{
    Q_OBJECT

    ViewStandIn *view = nullptr;
    KXDevice *device = nullptr;

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        view = new ViewStandIn;
        view->mainPath = mainFolder();
        device = new KXDevice;
        device->setParent(view);
        device->setCurrentDeviceUUID(model);
        Utilities::setShowQueryDeleteActionDialogFlag(false);
    }

    void cleanup()
    {
        delete view;
        KXProfileManager::release();
    }

    // On the keyboards a key-cap skin profile belongs to the keyboard: no drag, no delete, no
    // paste; its menu offers Copy alone. The same keyboard with another profile edits as usual.
    void keyboardSkinProfileBlocksEditing_data()
    {
        QTest::addColumn<QString>("currentModel");
        QTest::addColumn<bool>("skinProfile");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("keyboard, skin profile") << "Yiflan8Pro" << true << true;
        QTest::newRow("keyboard, other profile") << "Yiflan8Pro" << false << false;
        QTest::newRow("keypad, profile marked") << model << true << false;
    }

    void keyboardSkinProfileBlocksEditing()
    {
        QFETCH(QString, currentModel);
        QFETCH(bool, skinProfile);
        QFETCH(bool, blocked);
        Utilities::saveCurrentDevice(currentModel);
        device->setCurrentDeviceUUID(currentModel);
        if (skinProfile)
            markAsKeyboardProfile(mainFolder());

        auto cell = cellAt(device, 0, 0);
        auto empty = cellAt(device, 3, 0);
        QCOMPARE(cell->record().CheckCurrentMainProfileHasKeyBoardField(), skinProfile);
        auto drag = catalogueDrag("com.brenwick.kexora.system.website");
        QCOMPARE(enter(*empty, drag.get()), !blocked);

        QList<QMimeData *> records;
        cell->MultiMyCopy(&records);
        QCOMPARE(empty->MultiMyPaste(records.first(), false), !blocked);
        qDeleteAll(records);

        UiPrompts::Script script;
        QTest::mouseClick(cell.get(), Qt::RightButton);
        QCOMPARE(script.asked().size(), 1);
        // With a record to paste, Paste and Delete are there unless the key is the keyboard's.
        view->records.append(new QMimeData);
        std::unique_ptr<QMenu> menu(cell->buildMenu());
        const QList<QAction *> entries = menu->actions();
        QVERIFY(entries.size() >= 4 && entries.at(0)->isEnabled());
        QCOMPARE(entries.at(1)->isEnabled(), !blocked); // Paste
        QCOMPARE(entries.at(3)->isEnabled(), !blocked); // Delete

        cell->requestDeleteAction();
        QCOMPARE(storedAt(0, 0), blocked);
    }

    // The menu's Copy fills the window's list with one record; Paste then offers it on every
    // key and places it.
    void menuCopyAndPasteGoThroughTheWindowList()
    {
        auto source = cellAt(device, 0, 0);
        auto target = cellAt(device, 3, 0);
        view->records.append(new QMimeData); // an older copy, replaced
        source->copyAction();
        QCOMPARE(view->records.size(), 1);
        QCOMPARE(KXActionCanvasLabel::CurrentCopyDevice, model);

        std::unique_ptr<QMenu> menu(target->buildMenu());
        QAction *paste = menu->actions().value(1);
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        QCOMPARE(storedUuid(3, 0), QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QCOMPARE(view->records.size(), 1); // pasting does not use the record up

        // A right click selects the key alone before its menu opens.
        UiPrompts::Script script;
        QTest::mouseClick(target.get(), Qt::RightButton);
        QCOMPARE(view->released, 1);
        QVERIFY(target->isOnClickStyles());
    }
};

KX_TEST(TestCellEditHost)
#include "tst_celledithost.moc"
