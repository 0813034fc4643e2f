/*
 * Checks the built-in plugin folders and the compiled-in pictures against what the program
 * expects, so that a missing manifest, translation or picture fails a test. Manifest checks start
 * from the folder list and read each folder under pluginsRoot(). Picture names come from the
 * manifests, from the hand-kept lists here and from a scan of the sources. For plugin art,
 * findPicture() turns a name into a file and loads() shows that the file decodes. The staged
 * resources and the source tree at KX_SOURCE_DIR both have to be in place when the tests run.
 */
#include "kxtestenv.h"

#include "common/kxbundle.h"
#include "profile/plugindata.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The folders the plugin manager recognises as built-in plugins.
const QStringList kBuiltInFolders{"com.brenwick.kexora.profile.backtoparent.kxPlugin",
                                  "com.brenwick.kexora.profile.openchild.kxPlugin",
                                  "com.brenwick.kexora.profile.rotate.kxPlugin",
                                  "com.brenwick.kexora.page.kxPlugin",
                                  "com.brenwick.kexora.device.brightness.kxPlugin",
                                  "com.brenwick.kexora.quickcontrol.kxPlugin",
                                  "com.brenwick.kexora.quicktool.kxPlugin",
                                  "com.brenwick.kexora.browser.kxPlugin",
                                  "com.brenwick.kexora.soundboard.kxPlugin",
                                  "com.brenwick.kexora.system.hotkey.kxPlugin",
                                  "com.brenwick.kexora.system.KnobOperatingGroup.kxPlugin",
                                  "com.brenwick.kexora.system.hotkeySwitch.kxPlugin",
                                  "com.brenwick.kexora.system.multimedia.kxPlugin",
                                  "com.brenwick.kexora.system.open.kxPlugin",
                                  "com.brenwick.kexora.system.close.kxPlugin",
                                  "com.brenwick.kexora.system.password.kxPlugin",
                                  "com.brenwick.kexora.system.text.kxPlugin",
                                  "com.brenwick.kexora.system.website.kxPlugin",
                                  "com.brenwick.kexora.mouse.event.kxPlugin",
                                  "com.brenwick.kexora.multiactions.kxPlugin",
                                  "com.brenwick.kexora.touchbar.kxPlugin",
                                  "com.brenwick.kexora.obsstudio.kxPlugin",
                                  "com.brenwick.kexora.vmix.kxPlugin",
                                  "com.brenwick.kexora.youtube.kxPlugin",
                                  "com.brenwick.kexora.network.kxPlugin",
                                  "com.brenwick.kexora.system.monitor.kxPlugin",
                                  "com.velmora.kexora.discord.kxPlugin",
                                  "com.brenwick.kexora.device.yiflan8proLED+-.kxPlugin",
                                  "com.brenwick.kexora.plain.text.kxPlugin"};

// Has no slash at the end, so callers add one before the folder name.
QString pluginsRoot()
{
    return KXBundle::resourcesPath() + QStringLiteral("/plugins");
}

// Gives an empty object for a file that is missing, cannot be opened or is not valid JSON, and
// also for a document whose top level is an array. Callers can therefore look up keys without
// checking first, and see a bad file as one with no entries.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

// A picture reference is found the way the key composition finds it: the name itself, the name
// with an image extension, or the double-resolution file of that name.
QString findPicture(const QString &folder, const QString &name)
{
    const QString base = folder + QLatin1Char('/') + name;
    if (QFileInfo(base).isFile())
        return base;
    for (const QString &mark : {QString(), QStringLiteral("@2x")}) {
        for (const char *ext : {".png", ".gif", ".jpg"}) {
            const QString candidate = base + mark + QLatin1String(ext);
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    // An empty path means not found; loads() turns it into false, so callers can pass the result
    // straight on.
    return QString();
}

// A picture that cannot be decoded gives a null QImage, so this tests the content and not just
// that the file exists.
bool loads(const QString &path)
{
    return !path.isEmpty() && !QImage(path).isNull();
}

// Pictures that the run-time art of the media, brightness, page, profile, hotkey and
// microphone kinds names, by plugin folder.
QList<QPair<QString, QString>> runtimeArt()
{
    // The list is kept by hand: a picture for a new key or device family is covered by
    // runtimeArtIsThere only once its name is added here.
    QList<QPair<QString, QString>> rows;
    // plugin is only the middle of the folder name and the names are relative to Images/. So
    // "page" with "page_1" gives the folder ending in "page.kxPlugin" and the picture
    // "Images/page_1".
    auto add = [&rows](const QString &plugin, const QStringList &names) {
        for (const QString &name : names)
            rows.append(
                {QStringLiteral("com.brenwick.kexora.%1.kxPlugin").arg(plugin), QStringLiteral("Images/") + name});
    };
    QStringList media;
    // Seven keys in three forms make 21 names, for example btn_media_stop,
    // btn_media_stop_Zatrek77pro and btn_media_stop_grey.
    for (const char *key : {"prev_track", "play_pause", "next_track", "stop", "mute", "volume_up", "volume_down"})
        for (const char *form : {"", "_Zatrek77pro", "_grey"})
            media << QStringLiteral("btn_media_%1%2").arg(QLatin1String(key), QLatin1String(form));
    // These eleven keys are listed in the plain and grey forms only, which makes 22 names.
    for (const char *key : {"brightness_up", "brightness_down", "contrast_up", "contrast_down", "eject", "video_mirror",
                            "fast_forward", "rewind", "kbdbrightness_up", "kbdbrightness_down", "kbdbacklight"})
        media << QStringLiteral("btn_media_%1").arg(QLatin1String(key))
              << QStringLiteral("btn_media_%1_grey").arg(QLatin1String(key));
    // Some names stand here both with and without ".png". The full name is met by that very file,
    // while the bare one may also be met by a .gif, a .jpg or a double-resolution file.
    media << "btn_media_volume"
          << "btn_media_volume_grey"
          << "Zatrek77_btn_media_volume.png"
          << "Zatrek77_btn_media_volume_grey.png"
          << "Zatrek77_btn_media_volume_grey"
          << "Zatrek77pro_btn_media_volume"
          << "Zatrek77_btn_media_play_pause"
          << "Zatrek77_btn_media_play_pause_grey"
          << "Zatrek77pro_btn_media_play_pause";
    add("system.multimedia", media);
    QStringList brightness{"Zatrek77_btn_keybrightness_increase", "Zatrek77_btn_keybrightness_increase_grey",
                           "Zatrek77pro_btn_keybrightness_increase", "Krezek7_btn_keybrightness_increase"};
    // Adds eight names, two ways in four forms, to the four above. Here the family mark comes
    // before "_grey", as in btn_keybrightness_increase_Zatrek77pro_grey.
    for (const char *way : {"increase", "decrease"})
        for (const char *form : {"", "_grey", "_Zatrek77pro", "_Zatrek77pro_grey"})
            brightness << QStringLiteral("btn_keybrightness_%1%2").arg(QLatin1String(way), QLatin1String(form));
    add("device.brightness", brightness);
    QStringList pages{"changePage", "changePage_grey"};
    // Pages count from 1 to 10 inclusive. Each adds five names, so with the two above the list has
    // 52.
    for (int page = 1; page <= 10; ++page)
        pages << QStringLiteral("page_%1").arg(page) << QStringLiteral("Zatrek77_changePage%1").arg(page)
              << QStringLiteral("Zatrek77_changePage%1_grey").arg(page)
              << QStringLiteral("Zatrek77pro_changePage%1").arg(page)
              << QStringLiteral("Zatrek77pro_changePage%1_grey").arg(page);
    add("page", pages);
    QStringList profiles{"btn_switchProfile_knob", "btn_switchProfile_knob_Zatrek77pro",
                         "btn_switchProfile_knob_yiflan8Pro", "Zatrek77_btn_switchProfile_knob"};
    // The family mark goes at the end of these nine names, with the plain form as the empty mark;
    // the four knob names above do not follow one pattern and are written out.
    for (const char *kind : {"btn_switchProfile", "prevProfile", "nextProfile"})
        for (const char *form : {"", "_yiflan8Pro", "_Zatrek77pro"})
            profiles << QLatin1String(kind) + QLatin1String(form);
    add("profile.rotate", profiles);
    const QStringList knobTrigger{"Zatrek77_Knob_btn_custom_trigger_hotkey",
                                  "Zatrek77_Knob_btn_custom_trigger_hotkey_grey",
                                  "Zatrek77pro_Knob_btn_custom_trigger_hotkey"};
    // The knob pictures are listed for this folder and for the next one, because a picture is
    // looked for only inside its own plugin's folder. Each folder needs its own copy.
    add("system.hotkey", QStringList{"Zatrek77_btn_custom_trigger_hotkey"} + knobTrigger);
    add("system.KnobOperatingGroup", knobTrigger);
    add("quickcontrol", {"Zatrek77_micUnmuteDefaultAction", "Zatrek77_micUnmuteDefaultAction.png",
                         "Zatrek77_micUnmuteDefaultAction_off", "Zatrek77Pro_micUnmuteDefaultAction",
                         "Zatrek77Pro_micUnmuteDefaultAction_off"});
    // The name includes a subfolder, so the file sought lies under Images/volume/.
    add("touchbar", {"volume/btn_media_volume_yiflan8_default"});
    add("system.open", {"btn_launch"});
    add("profile.backtoparent", {"btn_back@2x.png"});
    return rows;
}

// Every ":/images/..." name written in the program's sources and style sheets; a "%1" in a name
// stands for a number counted from 1.
QSet<QString> compiledImageNamesInSources()
{
    // A name ends at its extension, so that names with blanks are read whole.
    static const QRegularExpression name(
        QStringLiteral(":/images/[^\"'();,\\n]*?\\.(?:png|jpg|jpeg|gif|svg)(?![A-Za-z0-9_])"));
    // A set, because the same picture may be named in several sources and needs checking once.
    QSet<QString> names;
    const QString root = QStringLiteral(KX_SOURCE_DIR);
    // The tests are not among the scanned folders, so picture names written only in a test are not
    // collected.
    for (const QString &folder :
         {QStringLiteral("/src"), QStringLiteral("/platform"), QStringLiteral("/resources/qss")}) {
        QDirIterator it(root + folder, {"*.cpp", "*.h", "*.qss"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // A numbered name is checked for its first number only: "caclu%1.png" is collected as
            // "caclu1.png". Further numbers need rows of their own, as compiledPictures_data has
            // for 1 to 5.
            for (auto match = name.globalMatch(text); match.hasNext();)
                names.insert(match.next().captured(0).replace(QLatin1String("%1"), QLatin1String("1")));
        }
    }
    return names;
}

} // namespace

// The table-driven tests have one row per folder or picture, named after it, so a failure tells
// which one is at fault and the other rows still run. The slots share no state and can run in
// whatever order.
class TestBuiltInPlugins : public QObject
{
    Q_OBJECT
private slots:
    // Each built-in folder is staged beside the program with a manifest that the plugin reader
    // takes as one of the application's own plugins, declaring actions that the catalogue can list.
    void everyFolderHasAManifest_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString &folder : kBuiltInFolders)
            QTest::newRow(qPrintable(folder)) << folder;
    }
    void everyFolderHasAManifest()
    {
        QFETCH(QString, folder);
        const QString path = pluginsRoot() + QLatin1Char('/') + folder;
        const QJsonObject manifest = readObject(path + QStringLiteral("/manifest.json"));
        // An empty object stands for a missing or broken manifest, so stopping here reports that
        // cause instead of a failed field check further down.
        QVERIFY2(!manifest.isEmpty(), qPrintable(path + " has no readable manifest"));
        const PluginData data = PluginData::parsePluginManifest(manifest);
        QVERIFY(data.PrivateAPI);
        QVERIFY(!data.Name.isEmpty());
        QVERIFY(!data.Actions.isEmpty());
        for (const ActionData &action : data.Actions) {
            // Holds for each folder in the list, including the one whose own name starts with a
            // different prefix.
            QVERIFY2(action.UUID.startsWith(QLatin1String("com.brenwick.")), qPrintable(action.UUID));
            QVERIFY2(!action.Name.isEmpty() && !action.States.isEmpty(), qPrintable(action.UUID));
            // Only the values listed are checked, so an action with an empty controller list
            // passes this loop.
            for (const QJsonValue controller : action.Controllers)
                QVERIFY2(
                    QStringList({"Keypad", "Knob", "Information", "SecondaryScreen"}).contains(controller.toString()),
                    qPrintable(action.UUID));
        }
        // Both language files name the plugin and every action it declares.
        for (const char *language : {"en.json", "zh_CN.json"}) {
            // A language file holds Name and Category at the top and, under each action's UUID, an
            // object with that action's Name and Tooltip. If the file is missing, texts is empty
            // and the next check fails with the language file's name as its message.
            const QJsonObject texts = readObject(path + QLatin1Char('/') + QLatin1String(language));
            QVERIFY2(!texts.value("Name").toString().isEmpty(), language);
            QVERIFY2(!texts.value("Category").toString().isEmpty(), language);
            for (const ActionData &action : data.Actions) {
                // A missing or wrongly typed entry becomes an empty object, so an action without a
                // translation fails on its empty Name.
                const QJsonObject entry = texts.value(action.UUID).toObject();
                QVERIFY2(!entry.value("Name").toString().isEmpty() && !entry.value("Tooltip").toString().isEmpty(),
                         qPrintable(QString("%1 %2").arg(QLatin1String(language), action.UUID)));
            }
        }
    }

    // An action type belongs to one plugin only: a lookup by type must not depend on the order
    // in which the folders are read.
    void actionTypesAreUnique()
    {
        // Maps each action type to the folder that declared it first, so that the failure message
        // can name both sides. A type declared twice in one folder fails as well.
        QHash<QString, QString> owner;
        for (const QString &folder : kBuiltInFolders) {
            // An unreadable manifest yields no actions here and passes unnoticed;
            // everyFolderHasAManifest is the test that reports it.
            const QJsonObject manifest = readObject(pluginsRoot() + QLatin1Char('/') + folder
                                                    + QStringLiteral("/manifest.json"));
            for (const QJsonValue action : manifest.value("Actions").toArray()) {
                const QString uuid = action.toObject().value("UUID").toString();
                QVERIFY2(!owner.contains(uuid), qPrintable(uuid + " in " + owner.value(uuid) + " and " + folder));
                owner.insert(uuid, folder);
            }
        }
    }

    // Every picture a manifest names loads from the folder: the plugin and catalogue icons (with
    // their double-resolution twins) and the state pictures, each with the greyed twin that
    // copies on other pages show.
    void everyNamedPictureLoads_data() { everyFolderHasAManifest_data(); }
    void everyNamedPictureLoads()
    {
        QFETCH(QString, folder);
        const QString path = pluginsRoot() + QLatin1Char('/') + folder;
        const QJsonObject manifest = readObject(path + QStringLiteral("/manifest.json"));
        // A key that is missing from the manifest leaves an empty string in the list, which the
        // isEmpty() check below catches.
        QStringList icons{manifest.value("Icon").toString(), manifest.value("CategoryIcon").toString()};
        QStringList states;
        for (const QJsonValue value : manifest.value("Actions").toArray()) {
            const QJsonObject action = value.toObject();
            icons << action.value("Icon").toString();
            for (const QJsonValue state : action.value("States").toArray()) {
                const QString image = state.toObject().value("Image").toString();
                // A state may go without a picture and is then skipped, whereas an icon must be
                // named. The grey twin's suffix is appended to the name as written: "Images/key"
                // also asks for "Images/key_grey", so state pictures have to be named without an
                // extension.
                if (!image.isEmpty())
                    states << image << image + QStringLiteral("_grey");
            }
        }
        for (const QString &icon : icons) {
            QVERIFY2(!icon.isEmpty(), qPrintable(folder));
            const QString file = path + QLatin1Char('/') + icon;
            // Stricter than for the states: findPicture() is not used, so both the .png and the
            // @2x.png must exist, and the manifest has to give the icon's name without an
            // extension.
            QVERIFY2(loads(file + QStringLiteral(".png")) && loads(file + QStringLiteral("@2x.png")), qPrintable(file));
        }
        for (const QString &image : states) {
            QVERIFY2(image.startsWith(QLatin1String("Images/")), qPrintable(image));
            QVERIFY2(loads(findPicture(path, image)), qPrintable(path + '/' + image));
        }
    }

    // The pictures chosen at run time from an action's settings and the device are there under
    // the names the choice produces.
    void runtimeArtIsThere_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("image");
        // The row name drops the first two parts of the folder name and the last one, which leaves
        // for example "kexora.page:Images/page_1".
        for (const auto &[folder, image] : runtimeArt())
            QTest::newRow(qPrintable(folder.section('.', 2, -2) + ':' + image)) << folder << image;
    }
    void runtimeArtIsThere()
    {
        QFETCH(QString, folder);
        QFETCH(QString, image);
        const QString file = findPicture(pluginsRoot() + QLatin1Char('/') + folder, image);
        // Checked before the size, so that a missing picture is reported by its name and not as a
        // size mismatch.
        QVERIFY2(loads(file), qPrintable(folder + '/' + image));
        // The size holds for whichever file findPicture() settled on, a double-resolution one
        // included.
        QCOMPARE(QImage(file).size(), QSize(144, 144));
    }

    // The family variant of a picture is looked for by appending the family's mark to its name;
    // the common media keys carry all three.
    void familyVariantsOfTheMediaKeys()
    {
        const QString folder = pluginsRoot()
                               + QStringLiteral("/com.brenwick.kexora.system.multimedia.kxPlugin/Images/");
        // Seven keys with three marks make 21 files, such as btn_media_stop_yiflan8Pro.png. The
        // exact .png name is required here, with no other extension tried, and the file only has
        // to exist.
        for (const char *key : {"prev_track", "play_pause", "next_track", "stop", "mute", "volume_up", "volume_down"})
            for (const char *mark : {"_yiflan8Pro", "_png", "_Zatrek77pro"})
                QVERIFY2(QFileInfo::exists(
                             folder
                             + QStringLiteral("btn_media_%1%2.png").arg(QLatin1String(key), QLatin1String(mark))),
                         key);
    }

    // Every compiled-in picture the program names is in the resources.
    void everyCompiledImageTheCodeNamesExists()
    {
        const QSet<QString> names = compiledImageNamesInSources();
        // If the sources were not found, the set would be empty and the loop below would pass with
        // nothing checked. One name known to be in use rules that out.
        QVERIFY(names.contains(QStringLiteral(":/images/568_1.png"))); // the scan itself works
        // The leading ":/" makes QImage read from the Qt resources built into the program, not
        // from disk. An .svg name also needs Qt's SVG image plugin in order to load.
        for (const QString &name : names)
            QVERIFY2(!QImage(name).isNull(),
                     qPrintable(name + " is named in the sources but missing from the resources"));
    }

    // Compiled-in pictures that the key look, the knob marks and the editors load, with the
    // sizes they are made for where the drawing depends on it.
    void compiledPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // A default QSize is invalid (-1 by -1), which marks the rows whose size does not matter;
        // the test then checks only that the picture loads.
        const QSize any;
        QTest::newRow("default action") << ":/images/defaultActionImage.png" << QSize(144, 144);
        QTest::newRow("missing plugin") << ":/images/pluginRemoved.png" << QSize(256, 256);
        QTest::newRow("tile") << ":/images/Bajem90/Bajem90Btn.png" << QSize(60, 60);
        QTest::newRow("scene previous") << ":/images/previousScene.jpg" << QSize(76, 76);
        QTest::newRow("scene default") << ":/images/defaultScene.jpg" << QSize(76, 76);
        QTest::newRow("scene next") << ":/images/nextScene.jpg" << QSize(76, 76);
        // The "2.png" is added after arg() because QString would read "%12" as place marker 12 and
        // not as marker 1 followed by a 2. The results are knob_press2.png, knob_dextro2.png and
        // knob_levo2.png.
        for (const char *mark : {"press", "dextro", "levo"})
            QTest::newRow(mark) << QStringLiteral(":/images/knob_%1").arg(QLatin1String(mark)) + QStringLiteral("2.png")
                                << any;
        for (const char *slot : {"left", "meider", "right"})
            QTest::newRow(slot) << QStringLiteral(":/images/trigger_%1.png").arg(QLatin1String(slot)) << any;
        for (const char *arrow : {"MultiUp2", "MultiDown2", "MultiMove", "return", "568_1", "Quilu54_1"})
            QTest::newRow(arrow) << QStringLiteral(":/images/%1.png").arg(QLatin1String(arrow)) << any;
        // Two picture sets of five, which makes ten rows. The slot number is put into the row name
        // to keep the names distinct.
        for (int slot = 1; slot <= 5; ++slot) {
            QTest::newRow(qPrintable(QString("caps %1").arg(slot)))
                << QStringLiteral(":/images/Mequal71_caclu-ca/caclu%1.png").arg(slot) << any;
            QTest::newRow(qPrintable(QString("digits %1").arg(slot)))
                << QStringLiteral(":/images/Mequal71_caclu-dig/caclu%1.png").arg(slot) << any;
        }
        for (const char *category : {"kexora", "system", "soundboard", "pluginIcon", "touchbar", "multiAction",
                                     "obsstudio", "network", "plainText", "customplugin"})
            QTest::newRow(category) << QStringLiteral(":/images/CategoryIcon/%1.png").arg(QLatin1String(category))
                                    << QSize(28, 28);
    }
    void compiledPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }

    // The missing-plugin picture is a white question mark on transparency in the box the
    // composition is drawn for.
    void missingPluginPictureIsAQuestionMark()
    {
        const QImage image =
            QImage(QStringLiteral(":/images/pluginRemoved.png")).convertToFormat(QImage::Format_ARGB32);
        // Starts as a null rectangle; united() with a null one returns the other, so the first
        // solid pixel sets the box and later ones widen it.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Pixels less than half opaque are the soft edge of the drawing. They are left out
                // so that they neither widen the box nor have to pass the colour check.
                if (qAlpha(pixel) < 128)
                    continue;
                QVERIFY(qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240);
                // A box of one pixel has right() equal to left(), so the finished rectangle's
                // right() and bottom() are the last inked column and row, not one past them.
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
        // Shows that the background is fully transparent and not merely faint; the loop above
        // would let through an alpha of up to 127.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // Each edge may be off by two pixels: the left may fall on 91 to 95 and the right on 158
        // to 162. The nominal width is 160 - 93 + 1 = 68 columns.
        QVERIFY2(qAbs(ink.left() - 93) <= 2 && qAbs(ink.right() - 160) <= 2,
                 qPrintable(QString("x %1..%2").arg(ink.left()).arg(ink.right())));
        // In the same way the top may fall on 62 to 66 and the bottom on 187 to 191, for a nominal
        // height of 126 rows. Both spans have their middle at 126.5, so the mark sits near the
        // centre of the 256-pixel picture.
        QVERIFY2(qAbs(ink.top() - 64) <= 2 && qAbs(ink.bottom() - 189) <= 2,
                 qPrintable(QString("y %1..%2").arg(ink.top()).arg(ink.bottom())));
    }
};

KX_TEST(TestBuiltInPlugins)
#include "tst_builtinplugins.moc"
