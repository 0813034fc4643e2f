/*
 * Checks KeyArt, which picks the built-in picture of a key or knob. KeyArt::context combines the
 * device model, the control and the grey flag; kindImage and knobImage turn that context and an
 * action's UUID into a relative picture name. The table tests pin down single choices, and
 * families confirms the family numbers they rely on. everyNamedPictureExists runs the same two
 * functions over a wide grid of inputs and looks for each resulting picture in the source tree.
 */
#include "kxtestenv.h"

#include "cell/keyart.h"
#include "devicemodel/devicefamilies.h"

#include <QFileInfo>
#include <QTest>

namespace {

const QString kMultimedia = QStringLiteral("com.brenwick.kexora.system.multimedia");
const QString kBrightness = QStringLiteral("com.brenwick.kexora.device.brightness");
const QString kPageChange = QStringLiteral("com.brenwick.kexora.page.change");
const QString kVolume = QStringLiteral("com.brenwick.kexora.system.volume");
const QString kRotate = QStringLiteral("com.brenwick.kexora.profile.rotate");
const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
const QString kMicrophone = QStringLiteral("com.brenwick.kexora.quickcontrol.microphone");

// Returns the plugin folder and not its Images subfolder, because the names from KeyArt already
// start with Images/. KX_SOURCE_DIR is joined to the literal at compile time, so the path is fixed
// when the test is built.
QString pluginImages(const char *folder)
{
    return QStringLiteral(KX_SOURCE_DIR "/resources/bundle/plugins/") + QLatin1String(folder);
}

} // namespace

class TestKeyArt : public QObject
{
    Q_OBJECT

private slots:
    // The model facts the rows below stand on.
    void families()
    {
        QCOMPARE(int(DeviceFamilies::familyOf("Zatrek77Pro")), 8);
        QCOMPARE(int(DeviceFamilies::familyOf("Feflev961")), 11);
        // Similar names do not imply the same family: Zatrek77V25 is outside family 8, although
        // Zatrek77Pro is in it. Xustor338V3 belongs to neither special family and serves as the
        // plain model in the rows below.
        QVERIFY(int(DeviceFamilies::familyOf("Zatrek77V25")) != 8);
        QVERIFY(int(DeviceFamilies::familyOf("Xustor338V3")) != 8);
        QVERIFY(int(DeviceFamilies::familyOf("Xustor338V3")) != 11);
        // An empty model gives family 0, which the "no device" rows use.
        QCOMPARE(KeyArt::context(QString(), true, false).family, 0);
    }

    // Rows: the model, the control, grey, the kind and its input, the picture.
    void kindArt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("knob");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<int>("index"); // media or brightness index, or page position
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("expected");
        // Converts the C strings to QString, the type that the columns are declared with.
        auto row = [](const char *name, const char *model, bool knob, bool grey, const QString &uuid, int index,
                      const char *profile, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(model) << knob << grey << uuid << index
                                << QString::fromUtf8(profile) << QString::fromUtf8(expected);
        };
        // Index 19 is not simply the end of the list, since a row below expects a picture for 22.
        row("media 19 has none", "Kvasal-Zatrek77", false, false, kMultimedia, 19, "", "");
        row("media 23 has none", "Xustor338V3", true, false, kMultimedia, 23, "", "");
        row("media -1 has none", "Xustor338V3", false, false, kMultimedia, -1, "", "");
        row("play/pause on a plain knob is the key picture", "Xustor338V3", true, false, kMultimedia, 1, "",
            "Images/btn_media_play_pause");
        // Index 22 leads to a play/pause picture, as index 1 does in the rows around it.
        row("play/pause knob of the art models", "Kvasal-Zatrek77", true, true, kMultimedia, 22, "",
            "Images/Zatrek77_btn_media_play_pause_grey");
        row("play/pause knob of family 8", "Zatrek77Pro", true, false, kMultimedia, 1, "",
            "Images/Zatrek77pro_btn_media_play_pause");
        // Index 0 depends on the control: a knob shows volume, while the Feflev961 key below shows
        // the previous track.
        row("volume knob outside the shortened group", "XogralGrakvotG", true, false, kMultimedia, 0, "",
            "Images/btn_media_volume");
        // Here the extension is part of the name, unlike in the rows around it. Code that builds a
        // file path from these names must cope with both forms, as check does in
        // everyNamedPictureExists.
        row("volume knob of the shortened group", "Kvasal-Zatrek77", true, false, kMultimedia, 0, "",
            "Images/Zatrek77_btn_media_volume.png");
        row("volume knob of the shortened group, grey", "Kvasal-Zatrek77", true, true, kMultimedia, 0, "",
            "Images/Zatrek77_btn_media_volume_grey.png");
        row("volume knob of family 8", "Zatrek77Pro", true, false, kMultimedia, 0, "",
            "Images/Zatrek77pro_btn_media_volume");
        // The grey picture carries the prefix Zatrek77, not the Zatrek77pro of the live one, so a
        // grey name cannot be had by just appending _grey.
        row("volume knob of family 8, grey", "Zatrek77Pro", true, true, kMultimedia, 0, "",
            "Images/Zatrek77_btn_media_volume_grey");
        row("prev track key of family 11", "Feflev961", false, false, kMultimedia, 0, "",
            "Images/btn_media_prev_track_Zatrek77pro");
        // A grey key of family 11 gets the general grey picture, without the _Zatrek77pro ending
        // that its live previous track key has.
        row("grey wins over the family", "Feflev961", false, true, kMultimedia, 4, "", "Images/btn_media_mute_grey");
        // Indexes 11 and 17 have no family 8 variant, so only the grey flag changes the name, on
        // key and knob alike.
        row("grey-only row", "Zatrek77Pro", false, false, kMultimedia, 11, "", "Images/btn_media_eject");
        row("grey-only row, grey", "Zatrek77Pro", true, true, kMultimedia, 17, "",
            "Images/btn_media_kbdbacklight_grey");
        row("media 18 on a family 11 key, grey", "Feflev961", false, true, kMultimedia, 18, "",
            "Images/Zatrek77_btn_media_volume_grey");
        // The plain model ignores grey for index 18, whereas the family 11 key above switches to a
        // grey picture.
        row("media 18 plain, grey", "Xustor338V3", false, true, kMultimedia, 18, "", "Images/btn_media_volume");
        row("brightness up on a plain knob", "Xustor338V3", true, false, kBrightness, 0, "",
            "Images/Krezek7_btn_keybrightness_increase");
        // Same name as the live row above: this picture has no grey form, while the family 8 knob
        // below does have one.
        row("brightness up on a plain knob, grey", "Xustor338V3", true, true, kBrightness, 0, "",
            "Images/Krezek7_btn_keybrightness_increase");
        row("brightness up knob of family 8, grey", "Zatrek77Pro", true, true, kBrightness, 0, "",
            "Images/Zatrek77_btn_keybrightness_increase_grey");
        row("brightness down key of family 8, grey", "Zatrek77Pro", false, true, kBrightness, 1, "",
            "Images/btn_keybrightness_decrease_Zatrek77pro_grey");
        row("brightness 2 has none", "Zatrek77Pro", false, false, kBrightness, 2, "", "");
        row("third page of family 8", "Zatrek77Pro", false, false, kPageChange, 3, "",
            "Images/Zatrek77pro_changePage3");
        // The page position goes into the name and counts from 1. Ten is the highest with a
        // picture of its own in these rows; eleven falls back to the general changePage.
        row("tenth page of the art models, grey", "Kvasal-Zatrek77", true, true, kPageChange, 10, "",
            "Images/Zatrek77_changePage10_grey");
        row("plain page picture keeps no grey", "Xustor338V3", false, true, kPageChange, 2, "", "Images/page_2");
        row("eleventh page", "Zatrek77Pro", false, false, kPageChange, 11, "", "Images/changePage");
        // -1 is what KeyArt::pagePosition returns for a page that is not in the list. The general
        // picture follows the grey flag, unlike page_2 above.
        row("page not listed", "Xustor338V3", false, true, kPageChange, -1, "", "Images/changePage_grey");
        // This kind keeps the live picture on a grey knob, although media index 0 on the same knob
        // turns grey.
        row("system volume of family 8", "Zatrek77Pro", true, true, kVolume, 0, "",
            "Images/Zatrek77pro_btn_media_volume");
        row("next profile on a keyboard key", "Yiflan8ProEU", false, false, kRotate, 0, "",
            "Images/nextProfile_yiflan8Pro");
        row("previous profile on family 11 key", "Feflev961", false, false, kRotate, 0, "PreviousScene",
            "Images/prevProfile_Zatrek77pro");
        // Only the exact text PreviousScene selects the previous-profile picture. Other text, such
        // as previousscene here or x below, gives the ordinary switch picture.
        row("PreviousScene is case-sensitive", "Xustor338V3", false, false, kRotate, 0, "previousscene",
            "Images/btn_switchProfile");
        row("profile knob of Zatrek77V25", "Zatrek77V25", true, false, kRotate, 0, "", "Images/btn_switchProfile_knob");
        row("profile knob of the art models", "Kvasal-Zatrek77", true, false, kRotate, 0, "x",
            "Images/Zatrek77_btn_switchProfile_knob");
        row("profile knob of a keyboard", "ZETOLYiflan8Pro", true, false, kRotate, 0, "",
            "Images/btn_switchProfile_knob_yiflan8Pro");
        row("other kinds have none", "Zatrek77Pro", false, false, kHotkey, 0, "", "");
        row("no device", "", true, false, kMultimedia, 1, "", "Images/btn_media_play_pause");
    }

    void kindArt()
    {
        QFETCH(QString, model);
        QFETCH(bool, knob);
        QFETCH(bool, grey);
        QFETCH(QString, uuid);
        QFETCH(int, index);
        QFETCH(QString, profile);
        QFETCH(QString, expected);

        KeyArt::KindInputs inputs;
        // One column feeds all three inputs. kindImage has to pick the one that belongs to the
        // uuid, so the other two must have no influence on the result.
        inputs.mediaIndex = index;
        inputs.brightnessIndex = index;
        inputs.pagePosition = index;
        inputs.profileUUID = profile;
        QCOMPARE(KeyArt::kindImage(KeyArt::context(model, knob, grey), uuid, inputs), expected);
    }

    // knobImage gets a picture that is already chosen and may replace it. On a hotkey knob of the
    // art models a name under Images/ is replaced, but a custom one like ABC.png stays. A muted
    // microphone knob is replaced even if its picture is custom. Keys, the volume kind and the
    // family 8 hotkey knob pass their picture through.
    void knobArt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("knob");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *model, bool knob, const QString &uuid, const char *image,
                      bool muted, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(model) << knob << uuid << QString::fromUtf8(image) << muted
                                << QString::fromUtf8(expected);
        };
        row("hotkey knob of the art models", "Kvasal-Zatrek77", true, kHotkey, "Images/anything", false,
            "Images/Zatrek77_btn_custom_trigger_hotkey");
        row("custom hotkey picture kept", "Kvasal-Zatrek77", true, kHotkey, "ABC.png", false, "ABC.png");
        row("microphone knob, live", "Kvasal-Zatrek77", true, kMicrophone, "Images/mic", false,
            "Images/Zatrek77_micUnmuteDefaultAction");
        row("microphone knob, muted custom picture", "Kvasal-Zatrek77", true, kMicrophone, "ABC.png", true,
            "Images/Zatrek77_micUnmuteDefaultAction_off");
        // Spelled with a capital P, unlike the Zatrek77pro names in kindArt_data. On a
        // case-sensitive file system the two are different files.
        row("family 8 microphone knob, muted custom", "Zatrek77Pro", true, kMicrophone, "ABC.png", true,
            "Images/Zatrek77Pro_micUnmuteDefaultAction_off");
        row("family 8 hotkey knob unchanged", "Zatrek77Pro", true, kHotkey, "Images/h", false, "Images/h");
        row("microphone key unchanged", "Kvasal-Zatrek77", false, kMicrophone, "Images/mic", true, "Images/mic");
        row("volume knob unchanged", "Kvasal-Zatrek77", true, kVolume, "Images/v", false, "Images/v");
    }

    void knobArt()
    {
        QFETCH(QString, model);
        QFETCH(bool, knob);
        QFETCH(QString, uuid);
        QFETCH(QString, image);
        QFETCH(bool, muted);
        QFETCH(QString, expected);
        // knobImage receives the mute state as a callback, so it can leave the state unread; asked
        // counts how often it is called.
        int asked = 0;
        const auto mute = [&] {
            ++asked;
            return muted;
        };
        QCOMPARE(KeyArt::knobImage(KeyArt::context(model, knob, false), uuid, image, mute), expected);
        // The microphone state is read only for the microphone kind.
        if (uuid != kMicrophone)
            QCOMPARE(asked, 0);
    }

    void familySuffix_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("keyboard") << "Yiflan8Pro"
                                  << "_yiflan8Pro";
        QTest::newRow("png models") << "Povok53S3"
                                    << "_png";
        QTest::newRow("art model, not png, not family 8") << "ZETOLZatrek77"
                                                          << "";
        // Family 11 shares its suffix with family 8 below, while the art model above gets none.
        QTest::newRow("family 11 screen model") << "Feflev961"
                                                << "_Zatrek77pro";
        QTest::newRow("family 8") << "Zatrek77Pro"
                                  << "_Zatrek77pro";
        QTest::newRow("no device") << ""
                                   << "";
    }

    void familySuffix()
    {
        QFETCH(QString, model);
        QFETCH(QString, suffix);
        // The context serves only to look up the family here, so knob and grey can stay false.
        QCOMPARE(KeyArt::familySuffix(model, KeyArt::context(model, false, false).family), suffix);
    }

    void pagePosition()
    {
        const QJsonArray pages{"main", "second", "third"};
        // Positions count from 1, which makes the last of three pages 3. The comparison is
        // case-sensitive, and an unknown page or an empty list gives -1.
        QCOMPARE(KeyArt::pagePosition(pages, "third"), 3);
        QCOMPARE(KeyArt::pagePosition(pages, "Third"), -1);
        QCOMPARE(KeyArt::pagePosition(QJsonArray(), "main"), -1);
    }

    // Every picture the rules can name is in the plugin folder of its kind.
    void everyNamedPictureExists()
    {
        const QStringList models = {"Kvasal-Zatrek77", "XogralGrakvotG", "Zatrek77V25", "Zatrek77Pro",
                                    "Feflev961",       "Yiflan8Pro",     "Xustor338V3", ""};
        // The folder cannot be derived from the kind: system volume takes its pictures from the
        // multimedia plugin, and page.change looks in the page plugin.
        const QList<QPair<QString, QString>> kinds = {
            {kMultimedia, pluginImages("com.brenwick.kexora.system.multimedia.kxPlugin")},
            {kVolume, pluginImages("com.brenwick.kexora.system.multimedia.kxPlugin")},
            {kBrightness, pluginImages("com.brenwick.kexora.device.brightness.kxPlugin")},
            {kPageChange, pluginImages("com.brenwick.kexora.page.kxPlugin")},
            {kRotate, pluginImages("com.brenwick.kexora.profile.rotate.kxPlugin")},
        };
        // Misses are collected and reported together at the end. A QVERIFY2 inside the lambda
        // would return from the lambda only and let the loops run on.
        QStringList missing;
        auto check = [&](const QString &folder, const QString &name) {
            // Inputs without a picture name no file. Without this return the path would be the
            // plugin folder itself, and the lookup would say nothing about a picture.
            if (name.isEmpty())
                return;
            const QString path = folder + QLatin1Char('/') + name;
            // Accepts a name that already has its extension as well as one that still needs .png.
            if (!QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral(".png")))
                missing.append(name);
        };
        for (const QString &model : models) {
            for (bool knob : {false, true}) {
                for (bool grey : {false, true}) {
                    const KeyArt::Context cell = KeyArt::context(model, knob, grey);
                    for (const auto &kind : kinds) {
                        // Starts at -1, the unlisted page, and ends at 23, one past the highest
                        // media index with a picture in kindArt_data. Eight models, four pairs of
                        // knob and grey, five kinds, 25 indexes and three profiles make 12000
                        // calls.
                        for (int index = -1; index <= 23; ++index) {
                            for (const char *profile : {"", "PreviousScene", "some-profile"}) {
                                KeyArt::KindInputs inputs;
                                inputs.mediaIndex = inputs.brightnessIndex = inputs.pagePosition = index;
                                inputs.profileUUID = QString::fromLatin1(profile);
                                check(kind.second, KeyArt::kindImage(cell, kind.first, inputs));
                            }
                        }
                    }
                    for (bool muted : {false, true}) {
                        const auto mute = [muted] { return muted; };
                        // Images/x is a marker, and getting it back means that knobImage replaced
                        // nothing, so there is no file to look for. It has to start with Images/:
                        // a name like ABC.png counts as a custom picture, which a hotkey knob
                        // keeps, and the replacement would go unchecked.
                        const QString hotkey = KeyArt::knobImage(cell, kHotkey, "Images/x", mute);
                        if (hotkey != QLatin1String("Images/x"))
                            check(pluginImages("com.brenwick.kexora.system.hotkey.kxPlugin"), hotkey);
                        const QString mic = KeyArt::knobImage(cell, kMicrophone, "Images/x", mute);
                        if (mic != QLatin1String("Images/x"))
                            check(pluginImages("com.brenwick.kexora.quickcontrol.kxPlugin"), mic);
                    }
                }
            }
        }
        // Many combinations lead to the same picture, so one absent file would otherwise fill the
        // message with repeats.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }
};

KX_TEST(TestKeyArt)
#include "tst_keyart.moc"
