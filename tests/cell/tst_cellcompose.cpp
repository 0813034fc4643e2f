#include "celltesthelpers.h"
#include "kxtestpictures.h"

#include "cell/cellimagecompose.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace CellTest;

namespace {

const QString kKind = QStringLiteral("com.example.compose.paint");
const QString kToggle = QStringLiteral("com.brenwick.kexora.multiactions.toggle");
const QString kKnobGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kVolume = QStringLiteral("com.brenwick.kexora.system.volume");
const QString kMicrophone = QStringLiteral("com.brenwick.kexora.quickcontrol.microphone");

const QColor kRed(220, 20, 20);
const QColor kGreen(20, 200, 40);
const QColor kBlue(30, 60, 220);
const QColor kYellow(240, 220, 20);
const QColor kMagenta(200, 30, 200);
const QColor kCyan(20, 210, 210);
const QColor kOrange(250, 140, 10);
const QColor kItem[3] = {QColor(120, 0, 0), QColor(0, 120, 0), QColor(0, 0, 120)};

using KXTest::solidPng;

QImage solidImage(const QColor &colour)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool sameColour(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

QString describe(const QColor &colour)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QJsonObject state(const QString &image, const QString &title = QString())
{
    return QJsonObject{{"Image", image}, {"Title", title}, {"ShowTitle", true}};
}

QJsonObject item(const QString &uuid, const QString &image)
{
    return QJsonObject{{"UUID", uuid}, {"State", 0}, {"States", QJsonArray{state(image)}}, {"Settings", QJsonObject()}};
}

enum class Source {
    PluginFile,
    PluginFileWithExtension,
    DoubleDensityOnly,
    ManifestDefault,
    CustomFile,
    DataUri,
    PluginPushed,
    StripReturn,
    BrokenFile,
    OutsideAbsolutePath,
    ClimbingOutOfThePlugin,
    EveryFileMissing,
    StateOutOfRange,
};

} // namespace

Q_DECLARE_METATYPE(Source)

class TestCellCompose : public QObject
{
    Q_OBJECT

    KXDevice *device = nullptr;
    QTemporaryDir plugins;
    QTemporaryDir outside;
    QString folder;
    FakePlugins fake;

    void writePicture(const QString &path, const QColor &colour) { KXTest::writeFile(path, solidPng(colour)); }

    // A cell of the main page showing an action, placed without the placing side effects.
    void hold(KXActionCanvasLabel &cell, const QString &uuid, const QJsonArray &states,
              const QJsonObject &settings = QJsonObject(), const QJsonArray &items = QJsonArray(), int stateIndex = 0)
    {
        showMainPage(cell);
        cell.resize(72, 72);
        ActionData record = cell.record().getActionData();
        record.UUID = uuid;
        record.States = states;
        record.State = stateIndex;
        record.Settings = settings;
        record.Actions = items;
        record.coordinates = QStringLiteral("0,0");
        cell.record().setActionData(record);
    }

    QSize keySize(const KXActionCanvasLabel &cell) const
    {
        return Utilities::getDeviceSize(device->getCurrentDeviceUUID(), cell.record().getController(), cell.size(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(plugins.isValid() && outside.isValid());
        folder = plugins.path() + "/com.example.compose.kxPlugin";
        writePicture(folder + "/Images/red.png", kRed);
        writePicture(folder + "/Images/green@2x.png", kGreen);
        writePicture(folder + "/Images/blue.png", kBlue);
        KXTest::writeFile(folder + "/Images/wideblue.png", solidPng(kBlue, QSize(176, 112)));
        for (int i = 0; i < 3; ++i)
            writePicture(folder + QStringLiteral("/Images/item%1.png").arg(i), kItem[i]);
        // A picture file cut short.
        KXTest::writeFile(folder + "/Images/broken.png", solidPng(kRed).left(60));
        writePicture(outside.path() + "/red.png", kRed);
        writePicture(plugins.path() + "/elsewhere/red.png", kRed);
        const QJsonObject manifest{{"States", QJsonArray{state("Images/blue"), state("Images/blue")}}};
        for (const QString &uuid : {kKind, kToggle, kKnobGroup, kRoutine}) {
            fake.paths.insert(uuid, folder);
            fake.manifests.insert(uuid, manifest);
        }
        fake.install();
    }

    void init()
    {
        KXTest::resetUserData();
        QVERIFY(installFixtureProfile());
        device = new KXDevice;
        device->setCurrentDeviceUUID("Xustor338V3");
        fake.removed.clear();
    }

    void cleanup()
    {
        delete device;
        KXPlatformRecorder::stop();
        KXProfileManager::release();
    }

    void cleanupTestCase()
    {
        KXServices::withdraw<CellPluginSystem>(&fake);
        KXCellServicesStandIn::provideWhereMissing();
    }

    // ---- Where the picture comes from -----------------------------------------------------

    void sources_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("plugin file named without extension") << Source::PluginFile << kRed;
        QTest::newRow("plugin file named with extension") << Source::PluginFileWithExtension << kRed;
        QTest::newRow("only the double-density file") << Source::DoubleDensityOnly << kGreen;
        QTest::newRow("missing file: the plugin's default") << Source::ManifestDefault << kBlue;
        QTest::newRow("custom picture of the page") << Source::CustomFile << kYellow;
        QTest::newRow("data URI") << Source::DataUri << kMagenta;
        QTest::newRow("picture a plugin pushed") << Source::PluginPushed << kCyan;
        QTest::newRow("return picture of a strip folder") << Source::StripReturn << kOrange;
        QTest::newRow("truncated file: the default") << Source::BrokenFile << kBlue;
        QTest::newRow("absolute path outside: never read") << Source::OutsideAbsolutePath << kBlue;
        QTest::newRow("climbing out of the plugin: never read") << Source::ClimbingOutOfThePlugin << kBlue;
        QTest::newRow("state index beyond the states reads state 0") << Source::StateOutOfRange << kRed;
        QTest::newRow("every source missing: the built-in default") << Source::EveryFileMissing << QColor();
    }

    void sources()
    {
        QFETCH(Source, source);
        QFETCH(QColor, expected);

        KXActionCanvasLabel cell(device);
        QString image = "Images/red";
        QString uuid = kKind;
        int stateIndex = 0;
        switch (source) {
        case Source::PluginFile:
        case Source::PluginPushed:
        case Source::StripReturn: break;
        case Source::PluginFileWithExtension: image = "Images/red.png"; break;
        case Source::DoubleDensityOnly: image = "Images/green"; break;
        case Source::ManifestDefault: image = "Images/gone"; break;
        case Source::CustomFile:
            writePicture(mainFolder() + "/Images/CUSTOMYELLOW.png", kYellow);
            image = "CUSTOMYELLOW.png";
            break;
        case Source::DataUri:
            image = "data:image/png;base64," + QString::fromLatin1(solidPng(kMagenta).toBase64());
            break;
        case Source::BrokenFile: image = "Images/broken.png"; break;
        case Source::OutsideAbsolutePath: image = outside.path() + "/red.png"; break;
        case Source::ClimbingOutOfThePlugin: image = "../elsewhere/red"; break;
        case Source::EveryFileMissing:
            uuid = "com.example.unknown.kind";
            image = "Images/none";
            break;
        case Source::StateOutOfRange: stateIndex = 5; break;
        }
        hold(cell, uuid, QJsonArray{state(image), state("Images/blue")}, {}, {}, stateIndex);
        if (source == Source::PluginPushed)
            cell.record().setTmpDisplayImageData(solidPng(kCyan));
        if (source == Source::StripReturn)
            cell.record().setTmpBackgroundImage(solidImage(kOrange));
        const ActionData before = cell.record().getActionData();
        const QByteArray manifestBefore = KXTest::readFile(mainFolder() + "/manifest.json");

        KXTest::MessageLog log({QtWarningMsg});
        const QImage composed = cell.picture().getThisImage(true);
        QCOMPARE(composed.size(), keySize(cell));
        if (source == Source::EveryFileMissing)
            expected = centre(CellImageCompose::defaultActionPicture().scaled(keySize(cell), Qt::IgnoreAspectRatio,
                                                                              Qt::SmoothTransformation));
        QVERIFY2(sameColour(centre(composed), expected), qPrintable(describe(centre(composed))));
        if (source == Source::BrokenFile)
            QVERIFY(log.has(QtWarningMsg, "Key picture not readable:"));
        // Composition reads: neither the cell's record nor the stored page changes.
        QCOMPARE(cell.record().getActionData().States, before.States);
        QCOMPARE(cell.record().getActionData().State, before.State);
        QCOMPARE(KXTest::readFile(mainFolder() + "/manifest.json"), manifestBefore);
        // The replica's picture takes the same source.
        QVERIFY(sameColour(centre(cell.picture().getThisImage(false)), expected));
    }

    void emptyCellComposesToNothing()
    {
        KXActionCanvasLabel cell(device);
        hold(cell, QString(), QJsonArray{state(QString())});
        QVERIFY(cell.picture().getThisImage(true).isNull());
        cell.updateThisPixmap();
        QVERIFY(cell.pixmap().isNull());
    }

    void missingPluginShowsTheQuestionMark()
    {
        fake.removed.append(kKind);
        KXActionCanvasLabel cell(device);
        hold(cell, kKind, QJsonArray{state("Images/red")});
        const QImage composed = cell.picture().getThisImage(true);
        QCOMPARE(composed.size(), keySize(cell));
        QCOMPARE(composed.pixelColor(1, 1).alpha(), 0);
        // The question mark is white and lies in the middle third.
        bool white = false;
        for (int x = composed.width() / 3; x < 2 * composed.width() / 3 && !white; ++x) {
            for (int y = composed.height() / 4; y < 3 * composed.height() / 4 && !white; ++y)
                white = sameColour(composed.pixelColor(x, y), QColor(Qt::white), 10);
        }
        QVERIFY(white);
        QVERIFY(!sameColour(centre(composed), kRed));
    }

    // ---- Multi-actions: which item the device shows ---------------------------------------

    void multiActionItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("device");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("toggle 0 shows the last item") << kToggle << 0 << 0 << true << kItem[2];
        QTest::newRow("toggle 1 shows item 0") << kToggle << 1 << 0 << true << kItem[0];
        QTest::newRow("toggle on screen shows its own") << kToggle << 0 << 0 << false << kRed;
        QTest::newRow("knob group item 1") << kKnobGroup << 1 << 0 << true << kItem[1];
        QTest::newRow("knob group past the items falls through") << kKnobGroup << 5 << 0 << true << kRed;
        QTest::newRow("routine step by step") << kRoutine << 4 << 1 << true << kItem[1];
        QTest::newRow("routine on screen shows its own") << kRoutine << 4 << 1 << false << kRed;
        QTest::newRow("routine not stepping shows its own") << kRoutine << 4 << 0 << true << kRed;
    }

    void multiActionItems()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(int, step);
        QFETCH(bool, device);
        QFETCH(QColor, expected);

        KXActionCanvasLabel cell(this->device);
        const QJsonArray items{item(kKind, "Images/item0"), item(kKind, "Images/item1"), item(kKind, "Images/item2")};
        hold(cell, kind, QJsonArray{state("Images/red")}, QJsonObject{{"Index", index}, {"Step", step}}, items);
        const QImage composed = cell.picture().getThisImage(device);
        QVERIFY2(sameColour(centre(composed), expected), qPrintable(describe(centre(composed))));
        // Drawing an item neither selects it nor leaves it selected.
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
    }

    void itemPictures()
    {
        KXActionCanvasLabel cell(device);
        const QJsonArray items{item(kKind, "Images/item0"), item(QString(), QString()), item(kKind, "Images/gone")};
        hold(cell, kToggle, QJsonArray{state("Images/red")}, {}, items);
        const QByteArray manifestBefore = KXTest::readFile(mainFolder() + "/manifest.json");

        QVERIFY(sameColour(centre(cell.picture().getMultiActionSendItemImage(0)), kItem[0]));
        QCOMPARE(cell.picture().getMultiActionSendItemImage(0).size(), keySize(cell));
        QCOMPARE(cell.picture().getMultiActionItemImage(0).size(), QSize(72, 72));
        // An empty slot shows the question mark; a missing picture the plugin's default.
        QCOMPARE(cell.picture().getMultiActionItemImage_DontSet(1).pixelColor(1, 1).alpha(), 0);
        QVERIFY(sameColour(centre(cell.picture().getMultiActionItemImage_DontSet(2)), kBlue));
        QVERIFY(cell.picture().getMultiActionSendItemImage(3).isNull());
        QVERIFY(cell.picture().getMultiActionSendItemImage(-1).isNull());
        // The editor's item picture: a square with key corners (2 x 72 / 9 = 16).
        const QPixmap pixmap = cell.picture().getMultiActionItemPixmap(0);
        QCOMPARE(pixmap.size(), QSize(72, 72));
        QCOMPARE(pixmap.toImage().pixelColor(0, 0).alpha(), 0);
        QVERIFY(sameColour(pixmap.toImage().pixelColor(36, 36), kItem[0]));
        QCOMPARE(KXTest::readFile(mainFolder() + "/manifest.json"), manifestBefore);
    }

    // Placing the action writes what composition would not: the default picture and state 0.
    void placingStoresTheDefaultPicture()
    {
        KXActionCanvasLabel cell(device);
        showMainPage(cell);
        cell.record().setLocation(0);
        ActionData record;
        record.UUID = kKind;
        record.States = QJsonArray{state("Images/gone"), state("Images/red")};
        record.State = 7;
        record.ActionID = "1A2B3C4D-0000-0000-0000-000000000001";
        cell.setActionData(record, false);
        const QJsonObject stored = storedAction(mainFolder(), cell.record().getActionData().coordinates);
        QCOMPARE(stored.value("State").toInt(), 0);
        QCOMPARE(stored.value("States").toArray().at(0).toObject().value("Image").toString(), QString("Images/blue"));
        QCOMPARE(stored.value("States").toArray().at(1).toObject().value("Image").toString(), QString("Images/red"));
    }

    // ---- Sizes ----------------------------------------------------------------------------

    void sizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("location"); // -1: the key at column 3, row 0
        QTest::addColumn<QSize>("stateSize");
        QTest::addColumn<QSize>("pushedSize"); // empty: the device size
        QTest::newRow("doubled key") << "Kvasal-Krezek7" << -1 << QSize(140, 140) << QSize(140, 140);
        QTest::newRow("doubled key of Yiflan8Pro, pushed picture") << "Yiflan8Pro" << -1 << QSize(140, 140) << QSize();
        QTest::newRow("small key 16") << "Feflev961" << 16 << QSize(80, 80) << QSize();
        QTest::newRow("small key 18") << "Kvasal-Mequal71E" << 18 << QSize(80, 80) << QSize();
        QTest::newRow("key 15 keeps its size") << "Feflev961" << 15 << QSize() << QSize();
    }

    void sizes()
    {
        QFETCH(QString, model);
        QFETCH(int, location);
        QFETCH(QSize, stateSize);
        QFETCH(QSize, pushedSize);
        device->setCurrentDeviceUUID(model);
        KXActionCanvasLabel cell(device);
        hold(cell, kKind, QJsonArray{state("Images/red")});
        cell.record().setLocation(location == -1 ? Utilities::getLocationByCoordinates(model, 3, 0) : location);
        const QSize deviceSize = keySize(cell);
        QCOMPARE(cell.picture().getThisImage(true).size(), stateSize.isValid() ? stateSize : deviceSize);
        QCOMPARE(cell.picture().getTmpDisplayImage(solidPng(kCyan)).size(),
                 pushedSize.isValid() ? pushedSize : deviceSize);
    }

    // ---- Handed-over pictures --------------------------------------------------------------

    void handedOverPictures()
    {
        KXActionCanvasLabel cell(device);
        hold(cell, kKind, QJsonArray{state("Images/red")});
        const QSize target = keySize(cell);
        // A wide picture with alpha is fitted and centred on transparency; without alpha on black.
        QImage wide(200, 100, QImage::Format_ARGB32);
        wide.fill(kGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        const QImage fitted = cell.picture().getTmpDisplayImage(bytes);
        QCOMPARE(fitted.pixelColor(target.width() / 2, 1).alpha(), 0);
        QVERIFY(sameColour(centre(fitted), kGreen));
        const QImage opaque = cell.picture().getTmpDisplayImage(solidPng(kGreen, QSize(200, 100)));
        QVERIFY(sameColour(opaque.pixelColor(target.width() / 2, 1), Qt::black));
        // The pixmap form stretches.
        const QPixmap stretched = cell.picture().getTmpDisplayPixmap(bytes);
        QVERIFY(sameColour(stretched.toImage().pixelColor(target.width() / 2, 1), kGreen));
        // Bytes that are no picture: black, never a null picture to upload.
        KXTest::MessageLog log({QtWarningMsg});
        const QImage garbage = cell.picture().getTmpDisplayImage(QByteArray("not a picture"));
        QCOMPARE(garbage.size(), target);
        QVERIFY(sameColour(centre(garbage), Qt::black));
        QVERIFY(cell.picture().getTmpDisplayPixmap(QByteArray("not a picture")).isNull());
        // A frame of the right size is only titled.
        QVERIFY(sameColour(centre(cell.picture().getTmpDisplayImage(solidImage(kOrange).scaled(target))), kOrange));
    }

    // ---- Titles ---------------------------------------------------------------------------

    void chineseTitlesHaveRealGlyphs()
    {
        const QString family = QStringLiteral("Noto Sans CJK SC");
        QFont font(family);
        QVERIFY2(QFontInfo(font).family() == family, "the title fonts are not installed");
        const QFontMetrics metrics(font);
        QVERIFY(metrics.inFont(QChar(0x4F60)) && metrics.inFont(QChar(0x597D)));

        auto titled = [&](const QString &title) {
            KXActionCanvasLabel cell(device);
            QJsonObject titledState = state("Images/red", title);
            titledState.insert("FontFamily", family);
            titledState.insert("FontSize", 16);
            titledState.insert("TitleAlignment", "middle");
            titledState.insert("TitleColor", "#ffffff");
            hold(cell, kKind, QJsonArray{titledState});
            return cell.picture().getThisImage(true);
        };
        const QImage none = titled(QString());
        const QImage ni = titled(QString(QChar(0x4F60)));
        const QImage hao = titled(QString(QChar(0x597D)));
        auto differing = [](const QImage &a, const QImage &b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            return count;
        };
        // Each title paints, and two characters paint differently (a missing-glyph box would not).
        QVERIFY(differing(none, ni) > 30);
        QVERIFY(differing(ni, hao) > 30);
    }

    void titleFollowsShowTitleAndTarget()
    {
        auto compose = [&](bool show, int target) {
            KXActionCanvasLabel cell(device);
            QJsonObject titledState = state("Images/red", "TITLE");
            titledState.insert("ShowTitle", show);
            hold(cell, kKind, QJsonArray{titledState});
            cell.record().setTarget(target);
            return cell.picture().getThisImage(true);
        };
        KXActionCanvasLabel plain(device);
        hold(plain, kKind, QJsonArray{state("Images/red")});
        const QImage untitled = plain.picture().getThisImage(true);
        QVERIFY(compose(true, 0) != untitled);
        QCOMPARE(compose(false, 0), untitled);
        QCOMPARE(compose(true, 2), untitled);
    }

    // ---- The knob value overlay -----------------------------------------------------------

    void progressOverlay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("shown"); // the value the bar shows; -1: no overlay at all
        QTest::newRow("volume 50") << kVolume << 50 << false << 50;
        QTest::newRow("volume 100") << kVolume << 100 << false << 100;
        QTest::newRow("volume above 100 stays on the track") << kVolume << 150 << false << 100;
        QTest::newRow("volume 2") << kVolume << 2 << false << 2;
        QTest::newRow("microphone 30") << kMicrophone << 30 << false << 30;
        QTest::newRow("muted microphone draws nothing") << kMicrophone << 30 << true << -1;
    }

    void progressOverlay()
    {
        QFETCH(QString, kind);
        QFETCH(int, value);
        QFETCH(bool, muted);
        QFETCH(int, shown);
        KXPlatformRecorder::start();
        KXPlatformRecorder::setLoudspeakerVolume(value);
        KXPlatformRecorder::setMicrophoneVolume(value);
        KXPlatformRecorder::setMicrophoneMute(muted);
        fake.paths.insert(kind, folder);
        fake.manifests.insert(kind, fake.manifests.value(kKind));
        device->setCurrentDeviceUUID("Kvasal-Zatrek77");
        KXActionCanvasLabel cell(device);
        cell.record().setController("Knob");
        // A custom picture: the knob art of these models replaces built-in pictures only.
        KXTest::writeFile(mainFolder() + "/Images/WIDEBLUE.png", solidPng(kBlue, QSize(176, 112)));
        hold(cell, kind, QJsonArray{state("WIDEBLUE.png")});
        const QImage composed = cell.picture().getThisImage(true);
        fake.paths.remove(kind);
        fake.manifests.remove(kind);
        QVERIFY(composed.width() > 170);
        const QColor white(Qt::white);
        if (shown < 0) {
            // The muted art is not in this plugin folder: the plugin's blue default, no overlay.
            QVERIFY(sameColour(composed.pixelColor(120, 85), kBlue));
            return;
        }
        // The track runs along the value's column at the right; the bar fills its share of it.
        const QRect column = CellImageCompose::knobValueColumn(composed.size());
        QVERIFY(column.left() > composed.width() / 2 && column.right() < composed.width() - 1);
        const int start = column.left();
        const int barWidth = CellImageCompose::progressBarWidth(shown, column.width());
        QCOMPARE(barWidth, shown * column.width() / 100);
        if (barWidth > 0)
            QVERIFY2(sameColour(composed.pixelColor(start + barWidth - 1, 85), white, 60),
                     qPrintable(describe(composed.pixelColor(start + barWidth - 1, 85))));
        if (barWidth < column.width() - 3)
            QVERIFY(sameColour(composed.pixelColor(start + barWidth + 2, 85), QColor(132, 132, 132), 20));
        // Nothing of the bar beyond the track's end.
        QVERIFY(sameColour(composed.pixelColor(column.right() + 2, 85), kBlue));
    }

    void noOverlayOnKeysOrOtherModels()
    {
        KXPlatformRecorder::start();
        KXPlatformRecorder::setLoudspeakerVolume(50);
        fake.paths.insert(kVolume, folder);
        for (const char *model : {"Kvasal-Zatrek77", "Xustor338V3"}) {
            device->setCurrentDeviceUUID(model);
            KXActionCanvasLabel cell(device);
            if (QLatin1String(model) == QLatin1String("Xustor338V3"))
                cell.record().setController("Knob");
            hold(cell, kVolume, QJsonArray{state("Images/wideblue")});
            const QImage composed = cell.picture().getThisImage(true);
            for (int x = 75; x < qMin(composed.width(), 165); x += 10)
                QVERIFY2(sameColour(composed.pixelColor(x, qMin(85, composed.height() - 1)), kBlue), model);
        }
        fake.paths.remove(kVolume);
    }

    // ---- The replica ----------------------------------------------------------------------

    void replicaPicture()
    {
        KXActionCanvasLabel key(device);
        hold(key, kKind, QJsonArray{state("Images/red")});
        QSignalSpy inspector(&key, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap);
        QSignalSpy strip(&key, &KXActionCanvasLabel::sigUpdateTouchbarWidget);
        key.redrawThisPixmap();
        const QImage shown = key.pixmap().toImage();
        QCOMPARE(shown.pixelColor(0, 0).alpha(), 0);
        QVERIFY(sameColour(centre(shown), kRed));
        QCOMPARE(inspector.count(), 1);
        QCOMPARE(strip.count(), 0);

        KXActionCanvasLabel stripItem(device);
        stripItem.isTouchbarItem = true;
        hold(stripItem, kKind, QJsonArray{state("Images/red")});
        QSignalSpy stripSignal(&stripItem, &KXActionCanvasLabel::sigUpdateTouchbarWidget);
        stripItem.updateThisPixmap();
        QCOMPARE(stripSignal.count(), 1);

        KXActionCanvasLabel button(device);
        button.record().setController("btn");
        hold(button, kKind, QJsonArray{state("Images/red")});
        QSignalSpy buttonSpy(&button, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap);
        button.updateThisPixmap();
        QVERIFY(button.pixmap().isNull());
        QCOMPARE(buttonSpy.count(), 0);
    }

    void stripItemLayers()
    {
        KXActionCanvasLabel cell(device);
        cell.isTouchbarItem = true;
        QJsonObject transparentIcon = state("Images/red");
        transparentIcon.insert("backgroundColor", "#00ff00");
        transparentIcon.insert("transparency", 0);
        hold(cell, kKind, QJsonArray{transparentIcon},
             QJsonObject{{"borderWidth", 4}, {"borderColor", "#0000ff"}, {"borderStyle", 1}});
        const QImage composed = cell.picture().getThisImage(false);
        // The solid border runs along the edge.
        QVERIFY2(sameColour(composed.pixelColor(2, composed.height() / 2), QColor(0, 0, 255), 40),
                 qPrintable(describe(composed.pixelColor(2, composed.height() / 2))));
        QVERIFY(sameColour(centre(composed), kRed));
    }
};

KX_TEST(TestCellCompose)
#include "tst_cellcompose.moc"
