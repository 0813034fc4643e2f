#include "kxtestenv.h"

#include "celloutputtesthelpers.h"

#include <QDir>
#include <QMovie>
#include <QStandardPaths>
#include <QTest>

// Press effects of the screen-behind-keys models: what a press loads into the cell's press-effect
// movie, which the device view plays.

using namespace CellOutputTest;
using namespace CellTest;

namespace {

void setPage(const QJsonObject &values)
{
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData page = store->getProfileData(mainId, mainFolder());
    QJsonObject object = page.manifest.object();
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    page.manifest = QJsonDocument(object);
    QVERIFY(store->saveProfileData(page));
}

void writeEffect(const QString &path)
{
    KXTest::writeFile(path, gifBytes({{Qt::red, 100}, {Qt::blue, 100}}));
}

} // namespace

class TestCellPress : public QObject
{
    Q_OBJECT

    TestCellHost host;
    std::unique_ptr<KXDevice> device;
    std::unique_ptr<KXActionCanvasLabel> cell;

    void makeCell(const QString &model)
    {
        device = std::make_unique<KXDevice>(nullptr, &host);
        device->setCurrentDeviceUUID(model);
        cell = std::make_unique<KXActionCanvasLabel>(device.get());
        showMainPage(*cell);
        placeColouredAction(*cell, Qt::red);
    }
    QString movieFile() const { return cell->picture().getBackgroundMotionGraphMovie()->fileName(); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        writeEffect(mainFolder() + QStringLiteral("/Images/page.gif"));
        writeEffect(mainFolder() + QStringLiteral("/Images/key.gif"));
    }
    void cleanup()
    {
        cell.reset();
        device.reset();
    }

    void aPressLoadsTheChosenEffect_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("useAllKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole screen: the page's effect") << 1 << false << "page.gif";
        QTest::newRow("every key the page's") << 0 << true << "page.gif";
        QTest::newRow("each key its own") << 0 << false << "key.gif";
        QTest::newRow("no effect") << 2 << false << "";
    }

    void aPressLoadsTheChosenEffect()
    {
        QFETCH(int, mode);
        QFETCH(bool, useAllKey);
        QFETCH(QString, expected);
        setPage({{"motionGraphModeAllorKey", mode},
                 {"useAllKey", useAllKey},
                 {"motionGraphModeRandom", 0},
                 {"allMotionEffects", "page.gif"}});
        makeCell(QStringLiteral("Feflev961"));
        KXActionCanvasLabelTestAccess::setRecordField(*cell, &ActionData::Settings,
                                                      QJsonObject{{"motionEffects", "key.gif"},
                                                                  {"motionGraphModeRandom", 0}});

        cell->runner().onKeyDown(true);
        QVERIFY(cell->runner().GetIsOnKeyDown());
        // The effect is read once the press's event is handled, not before its key-down.
        QCOMPARE(movieFile(), QString());
        QTRY_COMPARE(cell->record().getMotionGraphModeAllOrKey(), mode);
        QTRY_COMPARE(QFileInfo(movieFile()).fileName(), expected);
        cell->runner().onKeyDown(false);
        QVERIFY(!cell->runner().GetIsOnKeyDown());
        QCOMPARE(QFileInfo(movieFile()).fileName(), expected); // the view lets it run out
    }

    // A key let go before its effect was read still plays it: the effect is read, and the
    // view is told of the release after the press.
    void aQuickReleaseStillPlaysTheEffect()
    {
        setPage({{"motionGraphModeAllorKey", 1}, {"motionGraphModeRandom", 0}, {"allMotionEffects", "page.gif"}});
        makeCell(QStringLiteral("Feflev961"));
        cell->runner().onKeyDown(true);
        cell->runner().onKeyDown(false);
        QTRY_COMPARE(QFileInfo(movieFile()).fileName(), QStringLiteral("page.gif"));
        QVERIFY(!cell->runner().GetIsOnKeyDown());
    }

    void otherModelsAndHeldCellsOnlyRecordThePress()
    {
        setPage({{"motionGraphModeAllorKey", 0}, {"useAllKey", true}, {"allMotionEffects", "page.gif"}});
        makeCell(QStringLiteral("Xustor338V3"));
        cell->runner().onKeyDown(true);
        QVERIFY(cell->runner().GetIsOnKeyDown());
        QCOMPARE(movieFile(), QString());

        makeCell(QStringLiteral("Givram562E"));
        cell->picture().setSendImageState(KXCellPicture::SendImageOff);
        cell->runner().onKeyDown(true);
        QVERIFY(cell->runner().GetIsOnKeyDown());
        QCOMPARE(movieFile(), QString());
    }

    // A name leading out of the page's Images folder is not loaded.
    void effectNamesStayInThePagesImages()
    {
        writeEffect(KXTest::homeDir() + QStringLiteral("/outside.gif"));
        setPage({{"motionGraphModeAllorKey", 1},
                 {"motionGraphModeRandom", 0},
                 {"allMotionEffects", "../../../outside.gif"}});
        makeCell(QStringLiteral("Feflev961"));
        cell->runner().onKeyDown(true);
        QCOMPARE(movieFile(), QString());
    }

    // A random pick takes the entry ((r x 1000) >> 32) mod n of both libraries' effects, the
    // application data's first, oldest first, then the ones the application ships.
    void randomEffectsComeFromTheLibraries()
    {
        const QStringList libraries = KXCellRunner::motionEffectLibraries(true);
        const QString library = libraries.first();
        QStringList names{"one.gif", "two.gif", "three.gif"};
        QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
        for (const QString &name : names) {
            const QString path = library + QLatin1Char('/') + name;
            writeEffect(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
            stamp = stamp.addSecs(10);
        }
        KXTest::writeFile(library + QStringLiteral("/notes.txt"), "not an effect");
        const int shipped = int(QDir(libraries.at(1)).entryList({QStringLiteral("*.gif")}, QDir::Files).size());
        const int n = int(names.size()) + shipped;
        setPage({{"motionGraphModeAllorKey", 1}, {"motionGraphModeRandom", 1}});
        makeCell(QStringLiteral("Feflev961"));
        // The smallest r whose ((r x 1000) >> 32) is `step`.
        auto randomFor = [](int step) { return quint32((quint64(step) << 32) / 1000 + 1); };
        QCOMPARE(QFileInfo(cell->runner().chooseMotionEffectFile(0)).fileName(), QStringLiteral("one.gif"));
        QCOMPARE(QFileInfo(cell->runner().chooseMotionEffectFile(randomFor(1))).fileName(), QStringLiteral("two.gif"));
        QCOMPARE(QFileInfo(cell->runner().chooseMotionEffectFile(randomFor(2))).fileName(),
                 QStringLiteral("three.gif"));
        // The count wraps: n steps on is the first entry again.
        QCOMPARE(QFileInfo(cell->runner().chooseMotionEffectFile(randomFor(n))).fileName(), QStringLiteral("one.gif"));
        // Past the user's effects come the shipped ones.
        if (shipped > 0)
            QCOMPARE(QFileInfo(cell->runner().chooseMotionEffectFile(randomFor(3))).absolutePath(),
                     QFileInfo(libraries.at(1)).absoluteFilePath());
    }
};

KX_TEST(TestCellPress)
#include "tst_cellpress.moc"
