/*
 * Composes key pictures from a bare record and a logging host, with no widget, and holds them
 * against what a real cell gives. Plugin images and a fake manifest are set up once; the device
 * and the fixture profile are made afresh for each test row. A test fills a record, asks the
 * picture for an image, encoded bytes or a change, then compares the result or the host's log. The
 * picture works on the record and host it was built with, so writes to the record show in what it
 * composes and its requests land in the log.
 */
#include "celltesthelpers.h"
#include "kxtestpictures.h"

#include "cell/cellpicture.h"
#include "cell/cellpicturehost.h"

#include <QBuffer>
#include <QRecursiveMutex>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace CellTest;

namespace {

const QString kKind = QStringLiteral("com.example.alone.paint");
const QString kViewers = QStringLiteral("com.brenwick.kexora.youtube.viewers");
// Shared by the host's replicaSize() and the real cell's resize(); if the two sizes differed, the
// images could not compare equal.
const QSize kCellSize(72, 72);

using KXTest::solidPng;

// A cell as a picture sees it, with no widget: a size, and a log of what was asked of it.
class TestPictureHost final : public KXCellPictureHost
{
public:
    // Kept in call order and compared as a whole list, so an extra, missing or swapped request
    // fails the test.
    QStringList asked;

    QSize replicaSize() const override { return kCellSize; }
    bool isTouchStripItem() const override { return false; }
    void showOnReplica(const QPixmap &) override { asked << "show"; }

    void requestRepaint() override { asked << "repaint"; }
    void repaintNow() override { asked << "repaint now"; }
    void requestSend() override { asked << "send"; }
    void requestMotionStart() override { asked << "motion"; }
    void requestChoosingPicture() override { asked << "choosing"; }
    void requestBackgroundAreaClear(int, bool, KXDevice *) override { asked << "clear area"; }
    void requestStripRefresh() override { asked << "strip"; }
    void showAnimationLimitTips() override { asked << "tips"; }

    bool isPressedNow() const override { return false; }
    int carouselStep() const override { return 0; }
    void refreshTriggerTargets() override { asked << "triggers"; }
    void scheduleLateKeyClear() override { asked << "late clear"; }

    KXActionCanvasLabel *identity() override { return nullptr; }
    QRecursiveMutex &sendLock() override { return lock; }

private:
    QRecursiveMutex lock;
};

// With an empty title, ShowTitle is false and the font, alignment and colour keys are left out:
// titled("Images/red", QString()) has three keys, titled("Images/red", "Mute") six.
QJsonObject titled(const QString &image, const QString &title)
{
    QJsonObject state{{"Image", image}, {"Title", title}, {"ShowTitle", !title.isEmpty()}};
    if (!title.isEmpty()) {
        state.insert("FontSize", 14);
        state.insert("TitleAlignment", "bottom");
        state.insert("TitleColor", "#ffffff");
    }
    return state;
}

// The page, the address and the action of a cell of the fixture's main page.
void hold(KXCellRecord &record, const QJsonArray &states, const QString &uuid = kKind)
{
    record.setCurrentProfileName(mainId);
    record.setCurrentProfilePath(mainFolder());
    record.setCurrentMainProfileName(mainId);
    record.setCurrentMainProfilePath(mainFolder());
    // The action is read, changed and written back whole, so fields not named here keep what the
    // record already had.
    ActionData action = record.getActionData();
    action.UUID = uuid;
    action.States = states;
    action.State = 0;
    action.coordinates = QStringLiteral("1,0");
    record.setActionData(action);
}

// A picture with its own record and test host, as the device writer or a test holds it.
struct AlonePicture
{
    explicit AlonePicture(KXDevice *device)
        : record(device)
        , picture(host, record)
    {
    }
    // Members are built in declaration order, so host and record must stay above the picture that
    // is constructed from them; they are also destroyed after it.
    TestPictureHost host;
    KXCellRecord record;
    KXCellPicture picture;
};

} // namespace

class TestCellPictureAlone : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;
    // The folder is deleted with this object, so it has to be a member: the images in it are read
    // by tests that run long after initTestCase().
    QTemporaryDir plugins;
    FakePlugins fake;

private slots:
    // Qt Test runs this once, before the first test. The files end in .png while the states name
    // them without an extension, as in "Images/red".
    void initTestCase()
    {
        QVERIFY(plugins.isValid());
        const QString folder = plugins.path() + "/com.example.alone.kxPlugin";
        KXTest::writeFile(folder + "/Images/red.png", solidPng(QColor(220, 20, 20)));
        KXTest::writeFile(folder + "/Images/blue.png", solidPng(QColor(30, 60, 220)));
        fake.paths.insert(kKind, folder);
        // The manifest's default is blue while the tests place red, which lets the resetImage()
        // row tell a restored default from an untouched state.
        fake.manifests.insert(kKind, QJsonObject{{"States", QJsonArray{titled("Images/blue", QString())}}});
        fake.install();
    }

    // Qt Test calls this before each data row as well as each plain test, so no row sees the
    // device or profile of the one before.
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID("Xustor338V3");
    }

    // Cells and pictures are locals of the test functions, so they are gone before the device they
    // were given is deleted.
    void cleanup()
    {
        delete device;
        KXProfileManager::release();
    }

    // The picture needs no widget: from a record and a host of the same size it is the real
    // cell's, for the keypad and for the window.
    void composesAsTheCellDoes_data()
    {
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<QByteArray>("pushed"); // a picture the plugin handed over
        // An empty byte array means that no picture was pushed, and the test then leaves the
        // temporary image data unset.
        QTest::newRow("state picture") << QJsonArray{titled("Images/red", QString())} << QByteArray();
        QTest::newRow("state picture with a title") << QJsonArray{titled("Images/red", "Mute")} << QByteArray();
        QTest::newRow("pushed picture with a title")
            << QJsonArray{titled("Images/red", "Live")} << solidPng(QColor(20, 200, 40));
    }

    // Both sides get the same states and pushed bytes, so a difference can come only from the
    // widget or its host.
    void composesAsTheCellDoes()
    {
        QFETCH(QJsonArray, states);
        QFETCH(QByteArray, pushed);
        KXActionCanvasLabel cell(device);
        cell.resize(kCellSize);
        hold(cell.record(), states);
        AlonePicture alone(device);
        hold(alone.record, states);
        if (!pushed.isEmpty()) {
            cell.record().setTmpDisplayImageData(pushed);
            alone.record.setTmpDisplayImageData(pushed);
        }

        const QImage keypad = cell.picture().getThisImage(true);
        // Two null images compare equal, so without this check a composition that failed on both
        // sides would pass.
        QVERIFY(!keypad.isNull());
        QCOMPARE(alone.picture.getThisImage(true), keypad);
        QCOMPARE(alone.picture.getThisImage(false), cell.picture().getThisImage(false));
    }

    // The device writer composes and encodes off the interface thread: the same picture and
    // the same bytes as on it.
    void composesOnAnotherThread()
    {
        AlonePicture alone(device);
        hold(alone.record, QJsonArray{titled("Images/red", "Mute")});
        const QImage here = alone.picture.getThisImage(true);
        const QByteArray hereBytes = alone.picture.getThisImageDataStruct().data;
        QVERIFY(!here.isNull());
        // Guards the comparison below in the same way: two empty arrays would match.
        QVERIFY(!hereBytes.isEmpty());

        QImage there;
        QByteArray thereBytes;
        // Set up before the thread starts so that it catches what composing there logs. Qt warns,
        // for one, when a QPixmap is used off the interface thread on platforms that do not allow
        // it.
        KXTest::MessageLog log({QtWarningMsg, QtCriticalMsg});
        // QThread::create() hands ownership to the caller, hence the unique_ptr. The lambda writes
        // to locals by reference, so they must not be read or go out of scope until the thread has
        // ended.
        std::unique_ptr<QThread> writer(QThread::create([&] {
            there = alone.picture.getThisImage(true);
            thereBytes = alone.picture.getThisImageDataStruct().data;
        }));
        writer->start();
        // Blocks this thread without running its event loop, so a composition that needed the
        // interface thread to answer would hang here. Once it returns, the results can be read
        // without a lock.
        QVERIFY(writer->wait());
        QCOMPARE(there, here);
        QCOMPARE(thereBytes, hereBytes);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    }

    // What the picture asks of its cell reaches the host, in the order it asks.
    void requestsReachTheHost_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("default pictures back") << kKind << 0 << QStringList{"repaint", "motion", "send", "choosing"};
        QTest::newRow("background picture") << kKind << 1 << QStringList{"repaint now", "strip"};
        QTest::newRow("page number shown") << kKind << 2 << QStringList{"repaint", "send"};
        QTest::newRow("viewer count") << kViewers << 3 << QStringList{"motion", "repaint", "send", "choosing"};
        // Same call as the row above, but the action is not the viewers one, so nothing is asked
        // of the host.
        QTest::newRow("viewer count on another kind") << kKind << 3 << QStringList();
    }

    void requestsReachTheHost()
    {
        QFETCH(QString, uuid);
        QFETCH(int, operation);
        QFETCH(QStringList, asked);
        AlonePicture alone(device);
        hold(alone.record, QJsonArray{titled("Images/red", QString())}, uuid);
        switch (operation) {
        case 0:
            alone.picture.resetImage();
            // The record held "Images/red"; the reset puts the manifest's image into the record
            // itself, not just into the drawn picture.
            QCOMPARE(alone.record.getStates().at(0).toObject().value("Image").toString(), QString("Images/blue"));
            break;
        case 1: alone.picture.setbackGroundImage(QStringLiteral("BACK.png")); break;
        case 2: alone.picture.updatePageGotoCheckedState(); break;
        case 3: alone.picture.setYouTubeViewersCounts(QStringLiteral("12")); break;
        }
        QCOMPARE(alone.host.asked, asked);
    }
};

// The class has Q_OBJECT inside a .cpp, so its moc output has to be included after it.
KX_TEST(TestCellPictureAlone)
#include "tst_cellpicturealone.moc"
