#include "keysupport.h"
#include "pluginsupport.h"

#include "cell/celloutputrules.h"
#include "controls/fontstylewidget.h"
#include "devicemodel/utilities_imageencoding.h"
#include "inspector/kxpropertyinspectorwidget.h"

#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

// What a key shows on the keypad follows what changed behind it, although pictures and titles
// are kept ready between compositions: a picture file rewritten in place, a title restyled in
// the inspector, the last of a burst of titles.

namespace {

const QString kModel = QStringLiteral("Bajem90E");
const QString kSerial = QStringLiteral("KEY00001");
const QString kPlugin = QStringLiteral("com.example.pictures.kxPlugin");
const QString kActionId = QStringLiteral("c3c3c3c3-0000-4000-8000-000000000003");
const QString kContext = QStringLiteral("c3c3c3c3000040008000000000000003");

QJsonObject command(const QString &event, const QJsonObject &payload)
{
    return {{QStringLiteral("event"), event},
            {QStringLiteral("context"), QStringLiteral("$context")},
            {QStringLiteral("payload"), payload}};
}

// A built-in action with a title of its own on the key.
QJsonObject titledHotkey(const QString &title)
{
    const QJsonObject state{{QStringLiteral("Image"), QString()},
                            {QStringLiteral("ShowTitle"), true},
                            {QStringLiteral("Title"), title},
                            {QStringLiteral("TitleAlignment"), QStringLiteral("middle")},
                            {QStringLiteral("TitleColor"), QStringLiteral("#ffffff")},
                            {QStringLiteral("FontSize"), QStringLiteral("16")}};
    return {{QStringLiteral("ActionID"), QStringLiteral("c3c3c3c3-0000-4000-8000-000000000009")},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Hotkey")},
            {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("Hotkeys"), QJsonArray()}}},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{state}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.hotkey")}};
}

// A built-in action that always succeeds on press: stop the sounds.
QJsonObject titledStopSound(const QString &title)
{
    const QJsonObject state{{QStringLiteral("Image"), QStringLiteral("Images/btn_stop_audio")},
                            {QStringLiteral("ShowTitle"), true},
                            {QStringLiteral("Title"), title},
                            {QStringLiteral("TitleAlignment"), QStringLiteral("bottom")},
                            {QStringLiteral("TitleColor"), QStringLiteral("#ffffff")},
                            {QStringLiteral("FontSize"), QStringLiteral("12")}};
    return {{QStringLiteral("ActionID"), QStringLiteral("c3c3c3c3-0000-4000-8000-00000000000a")},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), QStringLiteral("Stop Sound")},
            {QStringLiteral("Settings"), QJsonObject()},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{state}},
            {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.soundboard.stopaudioplay")}};
}

// A picture of one colour as an uncompressed bitmap: the same size whatever the colour.
void writeBitmap(const QString &path, const QColor &colour)
{
    QImage image(72, 72, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

class TestKeyPictureCaches : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    KXDeviceDisplayWidget *view = nullptr;
    std::unique_ptr<QSignalSpy> heard; // what the plugins logged

    void open(const QJsonObject &actions)
    {
        AssembledPlugins::installProfile(kModel, kSerial, actions);
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        QCOMPARE(pads.size(), 1);
        pad = pads.first();
        window = std::make_unique<Assembled::Window>();
        heard = std::make_unique<QSignalSpy>(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        view = window->waitForKeypad(kModel, kSerial);
        QVERIFY(view);
    }

    // The plugin's action, its title shown.
    static QJsonObject titledPluginAction()
    {
        QJsonObject action = AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kActionId);
        QJsonArray states = action.value(QStringLiteral("States")).toArray();
        QJsonObject state = states.at(0).toObject();
        state.insert(QStringLiteral("ShowTitle"), true);
        states.replace(0, state);
        action.insert(QStringLiteral("States"), states);
        return action;
    }

    KXActionCanvasLabel *cellAt(int column, int row) const
    {
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getColumn() == column && cell->record().getRow() == row)
                return cell;
        }
        return nullptr;
    }

    bool key(const QString &command, int location) const
    {
        return Assembled::control({{QStringLiteral("cmd"), command},
                                   {QStringLiteral("serial"), kSerial},
                                   {QStringLiteral("location"), location}});
    }

    // What the keypad shows for the cell's picture now, pressed or not.
    QImage expectedOnKeypad(KXActionCanvasLabel *cell, bool pressed) const
    {
        QImage picture = cell->picture().getThisImage(true);
        if (pressed)
            picture = CellOutput::pressedKeyImage(picture, false);
        return QImage::fromData(
            Utilities::getImageByteArrayData(kModel, kSerial, picture, CellOutput::kStillByteLimit));
    }

    bool click(int location) const
    {
        return Assembled::control({{QStringLiteral("cmd"), QStringLiteral("click")},
                                   {QStringLiteral("serial"), kSerial},
                                   {QStringLiteral("location"), location}});
    }

    // The key's records on the keypad, oldest first.
    QList<QByteArray> keyRecords(int location) const
    {
        QList<QByteArray> records;
        for (const KXVirtualLogEntry &entry : pad->log()) {
            if (entry.record.kind == ImageStruct::KeyImage && entry.record.index == location)
                records << entry.record.data;
        }
        return records;
    }

private slots:
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        heard.reset();
        window.reset();
        pad.reset();
        view = nullptr;
    }

    // A plugin rewrites its picture file in place, same size and same modification time, and
    // shows it again: the key shows the new picture, not the one read before.
    void aPictureFileRewrittenInPlaceReachesTheKey()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        const QJsonArray show{
            command(QStringLiteral("setImage"), {{QStringLiteral("image"), QStringLiteral("$file:images/shown.bmp")}})};
        const QString folder = AssembledPlugins::installCommandPlugin(kPlugin, {{QStringLiteral("steps"),
                                                                                 QJsonArray{show, show}}});
        const QString picture = folder + QStringLiteral("/images/shown.bmp");
        writeBitmap(picture, Qt::red);
        open({{QStringLiteral("0,0"),
               AssembledPlugins::pluginAction(QStringLiteral("com.example.pictures.show"), kActionId)}});
        KXActionCanvasLabel *cell = cellAt(0, 0);
        QVERIFY(cell);
        const int location = cell->record().getLocation();
        QTRY_VERIFY_WITH_TIMEOUT(!heard->isEmpty(), 30000);

        QVERIFY(click(location));
        QTRY_VERIFY_WITH_TIMEOUT(AssembledPlugins::isReddish(AssembledPlugins::middle(pad->keyImage(location))), 10000);

        const QFileInfo before(picture);
        const QDateTime modified = before.lastModified();
        writeBitmap(picture, Qt::blue);
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        QCOMPARE(QFileInfo(picture).size(), before.size());
        QCOMPARE(QFileInfo(picture).lastModified(), modified);

        QVERIFY(click(location));
        QTRY_VERIFY_WITH_TIMEOUT(AssembledPlugins::isBluish(AssembledPlugins::middle(pad->keyImage(location))), 10000);
    }

    // The user makes the selected key's title bold in the inspector's title style pop-up: the
    // key on the keypad shows the bold title.
    void aTitleMadeBoldInTheInspectorReachesTheKey()
    {
        open({{QStringLiteral("0,0"), titledHotkey(QStringLiteral("WWW"))}});
        KXActionCanvasLabel *cell = cellAt(0, 0);
        QVERIFY(cell);
        const int location = cell->record().getLocation();
        QTRY_VERIFY(!keyRecords(location).isEmpty());
        // The start's pictures are all in (their delays past, the records arrived).
        QVERIFY(KXTest::passDelay(300));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        const QImage plain = pad->keyImage(location);
        const int plainRecords = int(keyRecords(location).size());

        QTest::mouseClick(cell, Qt::LeftButton);
        KXPropertyInspectorWidget *inspector = (*window)->propertyInspector();
        QVERIFY(inspector);
        QTRY_VERIFY(inspector->titleStyleButton()->isVisible());
        inspector->titleStyleButton()->click();
        FontStyleWidget *popup = inspector->titleStylePopup();
        QTRY_VERIFY(popup->isVisible());
        popup->controls().bold->click();

        QTRY_VERIFY_WITH_TIMEOUT(keyRecords(location).size() > plainRecords, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(pad->keyImage(location) != plain, 10000);
        // Bold strokes light more of the key than the plain ones.
        auto lit = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
            return count;
        };
        QVERIFY2(lit(pad->keyImage(location)) > lit(plain),
                 qPrintable(QStringLiteral("%1 vs %2").arg(lit(pad->keyImage(location))).arg(lit(plain))));
    }

    // The key goes down and up again and again: every press shows the pressed look of what the
    // key shows now, every release the key again, and a title typed between two presses is on
    // the next pressed look.
    void aKeyPressedAgainShowsWhatItShowsNow()
    {
        open({{QStringLiteral("0,0"), titledStopSound(QStringLiteral("One"))}});
        KXActionCanvasLabel *cell = cellAt(0, 0);
        QVERIFY(cell);
        const int location = cell->record().getLocation();
        QTRY_VERIFY_WITH_TIMEOUT(!keyRecords(location).isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), expectedOnKeypad(cell, false), 10000);
        const QImage resting = pad->keyImage(location);
        const QImage pressedOne = expectedOnKeypad(cell, true);
        QVERIFY(pressedOne != resting);
        for (int round = 0; round < 3; ++round) {
            QVERIFY(key(QStringLiteral("press"), location));
            QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), pressedOne, 5000);
            QVERIFY(key(QStringLiteral("release"), location));
            QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), resting, 5000);
        }

        Assembled::selectKey(cell);
        QPlainTextEdit *field = (*window)->propertyInspector()->titleEdit();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("Two"));
        QCOMPARE(cell->record().getTitle(-1), QStringLiteral("OneTwo"));
        QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), expectedOnKeypad(cell, false), 5000);
        const QImage pressedTwo = expectedOnKeypad(cell, true);
        QVERIFY(pressedTwo != pressedOne);
        QVERIFY(key(QStringLiteral("press"), location));
        QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), pressedTwo, 5000);
        QVERIFY(key(QStringLiteral("release"), location));
        QTRY_COMPARE_WITH_TIMEOUT(pad->keyImage(location), expectedOnKeypad(cell, false), 5000);
    }

    // A plugin sends many titles at once: the key ends on the last one, never on an older one.
    void theLastOfABurstOfTitlesStaysOnTheKey()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        QJsonArray burst;
        for (int i = 1; i <= 30; ++i)
            burst.append(command(QStringLiteral("setTitle"), {{QStringLiteral("title"), QString::number(i)}}));
        AssembledPlugins::installCommandPlugin(kPlugin, {{QStringLiteral("steps"), QJsonArray{burst}}});
        open({{QStringLiteral("0,0"), titledPluginAction()}});
        KXActionCanvasLabel *cell = cellAt(0, 0);
        QVERIFY(cell);
        const int location = cell->record().getLocation();
        QTRY_VERIFY_WITH_TIMEOUT(!heard->isEmpty(), 30000);

        QVERIFY(click(location));
        QTRY_COMPARE_WITH_TIMEOUT(cell->record().getTmpDisplayString(), QStringLiteral("30"), 10000);
        // Once the keypad has caught up, its last record of the key is the last title's picture.
        const QByteArray last = Utilities::getImageByteArrayData(kModel, kSerial, cell->picture().getThisImage(true),
                                                                 CellOutput::kStillByteLimit);
        QVERIFY(!last.isEmpty());
        QTRY_VERIFY(!keyRecords(location).isEmpty() && keyRecords(location).constLast() == last);
        // And stays so: no picture of an older title comes after it.
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
        QCOMPARE(keyRecords(location).constLast(), last);
    }
};

KX_TEST(TestKeyPictureCaches)
#include "tst_keypicturecaches.moc"
