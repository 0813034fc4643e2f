#include "kxtestenv.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/folderbackkeys.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/modeltitles.h"

#include <QHash>
#include <QTest>

namespace {

using GroupTest = bool (*)(const QString &);

const QHash<QString, GroupTest> &groups()
{
    using namespace ModelGroups;
    static const QHash<QString, GroupTest> table{
        {"Feflev961", isFeflev961Family},
        {"Bajem90", isBajem90Family},
        {"Mequal71", isMequal71Family},
        {"Yiflan8Pro", isYiflan8ProFamily},
        {"Zatrek77", isZatrek77Family},
        {"Krezek7", isKrezek7Family},
        {"Kvegev534", isKvegev534Family},
        {"Sorzu9", isSorzu9Family},
        {"Zatrek77Pro", isZatrek77ProModel},
        {"Zatrek77 knob images", isZatrek77KnobImageModel},
        {"page change fan-out", isPageChangeFanOutModel},
        {"Vipel107 screens", isVipel107ScreenModel},
        {"Tonfov62 controllers", isTonfov62Controller},
        {"Vipel107", isVipel107Model},
        {"three modes", isThreeModeModel},
        {"always older firmware", isAlwaysOlderFirmwareModel},
        {"switch shown", isLeftRightSwitchShownModel},
        {"switch hidden", isLeftRightSwitchHiddenModel},
        {"streaming restricted", isStreamingRestrictedModel},
        {"sleep and wake", isSleepWakeModel},
        {"animation always gated", isAlwaysAnimationGatedModel},
        {"six keys", isSixKeyModel},
        {"always commit", isAlwaysCommitModel},
        {"no clear", isNoClearModel},
        {"background video", isBackgroundVideoModel},
        {"ready background", isReadyBackgroundModel},
        {"take-over background", isTakeOverBackgroundModel},
        {"two firmwares", isTwoFirmwareModel},
        {"knob lights", isKnobLightModel},
        {"profile memory", isProfileMemoryModel},
        {"doubled title key", isDoubledTitleKeyModel},
        {"doubled handed-over picture", isDoubledTmpImageKeyModel},
        {"small keys 16 to 18", isSmallKeys16To18Model},
        {"Zatrek77 art", isZatrek77ArtModel},
        {"Zatrek77 png", isZatrek77PngModel},
        {"Zatrek77 volume knob art", isZatrek77VolumeKnobArtModel},
        {"Zatrek77 profile knob art", isZatrek77ProfileKnobArtModel},
        {"page keys", isPageKeyModel},
    };
    return table;
}

} // namespace

class TestModelGroups : public QObject
{
    Q_OBJECT

private slots:
    void membership_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("member");
        auto row = [](const char *name, const char *group, const char *model, bool member) {
            QTest::newRow(name) << QString::fromUtf8(group) << QString::fromUtf8(model) << member;
        };
        row("doubled title, blank kept", "doubled title key", "Kvasal-Krezek7E ", true);
        row("doubled title, case", "doubled title key", "kvasal-krezek7", false);
        row("doubled title, last member", "doubled title key", "Fujum583", true);
        row("doubled picture leaves out Yiflan8Pro", "doubled handed-over picture", "Yiflan8Pro", false);
        row("doubled picture keeps Yiflan8ProUS", "doubled handed-over picture", "Yiflan8ProUS", true);
        row("small keys", "small keys 16 to 18", "Kexora[Xustor338SV3]", true);
        row("small keys, blank", "small keys 16 to 18", "Feflev961 ", false);
        row("Zatrek77 art", "Zatrek77 art", "Gahix-268", true);
        row("Zatrek77 art without the pro models", "Zatrek77 art", "Zatrek77Pro", false);
        row("Zatrek77 png", "Zatrek77 png", "Povok53S3", true);
        row("Zatrek77 png not ZETOL", "Zatrek77 png", "ZETOLZatrek77", false);
        row("volume knob art drops XogralGrakvotG", "Zatrek77 volume knob art", "XogralGrakvotG", false);
        row("volume knob art keeps Zatrek77V25", "Zatrek77 volume knob art", "Zatrek77V25", true);
        row("profile knob art drops Zatrek77V25", "Zatrek77 profile knob art", "Zatrek77V25", false);
        row("profile knob art keeps zikitZatrek77", "Zatrek77 profile knob art", "zikitZatrek77", true);
        row("page keys take Povok53S2", "page keys", "Povok53S2", true);
        row("page keys, blank kept", "page keys", "Kvasal-Krezek7 ", true);
        row("page keys, no empty key", "page keys", "", false);
        row("Feflev961", "Feflev961", "Givram562E", true);
        row("Feflev961 empty", "Feflev961", "", false);
        row("Bajem90 listed", "Bajem90", "Kvokve674", true);
        row("Bajem90 family 10", "Bajem90", "ZETOLBajem90", true);
        row("Bajem90 case", "Bajem90", "bajem90", false);
        row("Bajem90 empty", "Bajem90", "", false);
        row("Bajem90Mini is a plain keypad", "Bajem90", "Bajem90Mini", false);
        row("Mequal71", "Mequal71", "dustuvMequal71R", true);
        row("Mequal71 neo", "Mequal71", "JITEMNEO", true);
        row("Mequal71 blank", "Mequal71", "JITEMNEO ", false);
        row("Yiflan8Pro", "Yiflan8Pro", "ZETOLYiflan8Pro", true);
        row("Yiflan8Pro case", "Yiflan8Pro", "yiflan8pro", false);
        row("Zatrek77", "Zatrek77", "Povok53S3", true);
        row("Zatrek77 with knob lights", "Zatrek77", "Fetriv730", true);
        row("Zatrek77 case", "Zatrek77", "kvasal-Zatrek77", false);
        row("Krezek7 with blank", "Krezek7", "Kvasal-Krezek7E ", true);
        row("Krezek7 without blank", "Krezek7", "Kvasal-Krezek7", true);
        row("Krezek7 scene model", "Krezek7", "Maqua67", false);
        row("Kvegev534", "Kvegev534", "ZETOLKvegev534", true);
        row("Kvegev534 empty", "Kvegev534", "", false);
        row("Sorzu9", "Sorzu9", "Vavral471", true);
        row("Sorzu9 other Vavral471", "Sorzu9", "Vavral471-1", false);

        row("Zatrek77Pro", "Zatrek77Pro", "XogralGrakvotGMax", true);
        row("Zatrek77Pro plain model", "Zatrek77Pro", "Kvasal-Zatrek77", false);
        row("knob images", "Zatrek77 knob images", "Gahix-268", true);
        row("knob images not Povok53S3", "Zatrek77 knob images", "Povok53S3", false);
        row("knob images not knob lights", "Zatrek77 knob images", "Zatrek77Pro", false);
        row("fan-out with blank", "page change fan-out", "Kvasal-Krezek7 ", true);
        row("fan-out not Kvasal-Krezek7E with blank", "page change fan-out", "Kvasal-Krezek7E ", false);
        row("fan-out not Povok53S3", "page change fan-out", "Povok53S3", false);
        row("fan-out not Povok53S2", "page change fan-out", "Povok53S2", false);
        row("fan-out not PLEMVETKrezek7", "page change fan-out", "PLEMVETKrezek7", false);
        row("fan-out keyboard", "page change fan-out", "ZETOLYiflan8Pro", true);
        row("fan-out knob lights", "page change fan-out", "Golval80EPro", true);
        row("fan-out scene model", "page change fan-out", "PedruvQuobraProKB", true);
        row("fan-out not Gahix-268", "page change fan-out", "Gahix-268", false);

        // The connection's groups A to D.
        row("A en dash", "Vipel107 screens", "DAQUO\u2013Horxek32", true);
        row("A hyphen", "Vipel107 screens", "DAQUO-Horxek32", false);
        row("B Likye12", "Vipel107", "FovkerLikye12", true);
        row("B screen", "Vipel107", "Vipel107Pro-E", true);
        row("B controller", "Vipel107", "KexoraTonfov62DCHDevice", true);
        row("C screen", "Tonfov62 controllers", "Vipel107V3", false);
        row("D", "Yiflan8Pro", "ZETOLYiflan8Pro", true);

        row("three modes Vikel22", "three modes", "Kexora[Vikel22D]", true);
        row("three modes family 13", "three modes", "Jigat78PlayDeck", true);
        row("three modes keypad", "three modes", "Xustor338V3", false);
        row("older firmware", "always older firmware", "Jorlom-74", true);
        row("older firmware controller", "always older firmware", "Kexora[Tonfov62D]", false);
        row("switch shown", "switch shown", "Vifek590", true);
        row("switch shown not Vikel22", "switch shown", "Drazuk639", false);
        row("switch hidden", "switch hidden", "Drazuk639", true);
        row("streaming Kepov373", "streaming restricted", "Kepov373", true);
        row("streaming Bopuv401", "streaming restricted", "Bopuv401Device", false);
        row("sleep keyboard", "sleep and wake", "Yiflan8ProEU", true);
        row("sleep controller", "sleep and wake", "Kexora[Tonfov62D]", false);
        row("gated", "animation always gated", "Bopuv401Device", true);
        row("gated screen", "animation always gated", "Vipel107V3", false);

        row("six keys keyboard", "six keys", "Yiflan8ProUS", true);
        row("six keys scene model", "six keys", "Maqua67", false);
        row("always commit family 10", "always commit", "ZETOLBajem90", true);
        row("always commit family 13", "always commit", "Kepov373", true);
        row("always commit listed", "always commit", "Drazuk639", true);
        row("always commit knob strip", "always commit", "Kvasal-Zatrek77", true);
        row("always commit screen behind keys", "always commit", "ZETOLGivram562", true);
        row("always commit controller", "always commit", "Kexora[Tonfov62D]", true);
        row("always commit keyboard", "always commit", "Yiflan8Pro", false);
        row("always commit plain", "always commit", "Kexora[Xustor338]", false);
        row("always commit five by three", "always commit", "Fezud317-Pro", true);
        row("always commit Krezek7 grid", "always commit", "Vubril233", true);
        row("always commit Krezek7 scene", "always commit", "PedruvQuobraProKB", true);
        row("always commit small keys", "always commit", "Vavral471_1V3", true);
        row("always commit beside the groups", "always commit", "Kvasal-Vralo88", true);
        row("always commit six by three first generation", "always commit", "Kexora[Xustor338S]", false);
        row("always commit four by three keyboard-like", "always commit", "DOXUM", false);
        row("always commit Nuvram142", "always commit", "Jalsu64", false);

        // The main window's profile switch.
        row("no clear", "no clear", "Kexora[Xustor338]", true);
        row("background video not Bajem90Mini", "background video", "Bajem90Mini", false);
        row("background video Bajem90E", "background video", "Bajem90E", true);
        row("background video Givram562E", "background video", "Givram562E", true);
        row("background plugin not Bajem90", "Feflev961", "Bajem90", false);

        // The canvas's connection.
        row("ready family 10", "ready background", "ZETOLBajem90", true);
        row("ready knob lights", "ready background", "Golval80EPro", true);
        row("take over not family 10", "take-over background", "ZETOLBajem90", false);
        row("take over screen", "take-over background", "ZETOLGivram562", true);
        row("two firmwares", "two firmwares", "JITEM-TWOV25", true);
        row("two firmwares other", "two firmwares", "JITEM-ONE", false);
        row("knob lights", "knob lights", "Golval80EPro", true);
        row("knob lights not Fetriv730", "knob lights", "Fetriv730", false);
        row("profile memory", "profile memory", "Kexora[Beprav205]", true);
        row("profile memory other", "profile memory", "Kexora[Xustor338]", false);
    }
    void membership()
    {
        QFETCH(QString, group);
        QFETCH(QString, model);
        QFETCH(bool, member);
        QVERIFY2(groups().contains(group), qPrintable(group));
        QCOMPARE(groups().value(group)(model), member);
    }

    // Each keypad keeps its settings under groups of its own.
    // The back key's rows take the key layout's grids whole and add the models the layout places
    // elsewhere: Tajen569 and Vavral471_1V3 have a back key of their grid but a layout of their own.
    void folderBackKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("place");
        QTest::newRow("five by three, listed beside the grid") << "Tajen569"
                                                               << "0,2";
        QTest::newRow("five by three, knob keypad") << "Feflev961"
                                                    << "0,2";
        QTest::newRow("five by three, Kvegev534") << "ZETOLKvegev534"
                                                  << "0,2";
        QTest::newRow("five by three, last") << "Fezud317-Pro"
                                             << "0,2";
        QTest::newRow("first keypad is in no row") << "Kexora[Xustor338]"
                                                   << "0,0";
        QTest::newRow("six by three, listed beside the grid") << "Vavral471_1V3"
                                                              << "2,2";
        QTest::newRow("six by three, first") << "Kexora[Xustor338S]"
                                             << "2,2";
        QTest::newRow("six by three, last") << "Kujim_Mefux324"
                                            << "2,2";
        QTest::newRow("six by three, blank counts") << "Xamon49 "
                                                    << "0,0";
        QTest::newRow("other Vavral471") << "Vavral471-1"
                                         << "2,0";
        QTest::newRow("keyboard") << "Yiflan8ProEU"
                                  << "1,1";
        QTest::newRow("Bajem90 family") << "ZETOLBajem90"
                                        << "0,0";
        QTest::newRow("Zatrek77 with Drijom_52") << "Drijom_52"
                                                 << "0,2";
        QTest::newRow("Nuvram142 keypads") << "Plezel513"
                                           << "2,4";
        QTest::newRow("empty") << ""
                               << "0,0";
    }
    void folderBackKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, place);
        QCOMPARE(FolderBackKeys::backKeyPlace(model), place);
    }

    void keypadSettingsKeys_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("displayKey");
        QTest::addColumn<QString>("checkboxKey");
        QTest::addColumn<QString>("slot4Key");
        QTest::newRow("Kvasal-Mequal71") << "Kvasal-Mequal71"
                                         << "Mequal71/actionLocation"
                                         << "Mequal71/checkbox"
                                         << "Mequal71/diyStyle_4";
        QTest::newRow("Kevov-289") << "Kevov-289"
                                   << "Kevov289Mequal71/actionLocation"
                                   << "Kevov289Mequal71/checkbox"
                                   << "Kevov289Mequal71/diyStyle_4";
        QTest::newRow("Hirvil61") << "Hirvil61Mequal71V25"
                                  << "Hirvil61/actionLocation"
                                  << "Hirvil61/checkbox"
                                  << "Hirvil61/diyStyle_4";
        QTest::newRow("Kvasal-Mequal71E") << "Kvasal-Mequal71E"
                                          << "Mequal71E/actionLocation"
                                          << "Mequal71E/checkbox"
                                          << "Mequal71E/diyStyle_4";
        // The one model whose groups differ between the keys.
        QTest::newRow("ZETOLMequal71") << "ZETOLMequal71"
                                       << "ZETOL/actionLocation"
                                       << "ZETOL/checkbox"
                                       << "ZETOLMequal71/diyStyle_4";
        QTest::newRow("other family") << "Yiflan8Pro"
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("letter case counts") << "kvasal-mequal71"
                                            << ""
                                            << ""
                                            << "";
    }

    void keypadSettingsKeys()
    {
        QFETCH(QString, model);
        QFETCH(QString, displayKey);
        QFETCH(QString, checkboxKey);
        QFETCH(QString, slot4Key);
        QCOMPARE(Mequal71Keypads::displayModeSettingsKey(model), displayKey);
        QCOMPARE(Mequal71Keypads::doNotAskAgainKey(model), checkboxKey);
        QCOMPARE(Mequal71Keypads::packSlotKey(model, 4), slot4Key);
        QCOMPARE(ModelGroups::isMequal71Family(model), !displayKey.isEmpty());
        QCOMPARE(Mequal71Keypads::packSlotKey(model, 5), QString());
        QCOMPARE(Mequal71Keypads::packSlotKey(model, -1), QString());
    }

    void titleSizes_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("absent");
        QTest::addColumn<int>("zero");
        QTest::newRow("Zatrek77") << "Kvasal-Zatrek77E" << 13 << 13;
        QTest::newRow("Zatrek77 knob lights") << "Fetriv730" << 13 << 13;
        QTest::newRow("JITEMPRO") << "JITEMPRO" << 13 << 8;
        QTest::newRow("zikitZatrek77") << "zikitZatrek77" << 8 << 13;
        QTest::newRow("ZETOLKrezek7") << "ZETOLKrezek7" << 10 << 10;
        QTest::newRow("ZETOLMequal71") << "ZETOLMequal71" << 12 << 12;
        QTest::newRow("other") << "Kvasal-Krezek7" << 8 << 8;
        QTest::newRow("no device") << "" << 8 << 8;
    }
    void titleSizes()
    {
        QFETCH(QString, model);
        QFETCH(int, absent);
        QFETCH(int, zero);
        QCOMPARE(ModelTitles::defaultFontSizes(model), qMakePair(absent, zero));
    }

    // Families come from the datasheet by name; no key, no family.
    void families_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("family");
        QTest::newRow("knob lights") << "Fetriv730" << int(DeviceOriginType::Zatrek77ProFamily);
        QTest::newRow("32 keys") << "ZETOLBajem90" << int(DeviceOriginType::Bajem90Family);
        QTest::newRow("screen keyboard") << "Jigat78PlayDeck" << int(DeviceOriginType::Kepov373Family);
        QTest::newRow("empty") << "" << int(DeviceOriginType::Unmapped);
    }
    void families()
    {
        QFETCH(QString, model);
        QFETCH(int, family);
        QCOMPARE(int(DeviceFamilies::familyOf(model)), family);
        QCOMPARE(DeviceFamilies::isZatrek77Pro(model), family == int(DeviceOriginType::Zatrek77ProFamily));
        QCOMPARE(DeviceFamilies::isBajem90(model), family == int(DeviceOriginType::Bajem90Family));
        QCOMPARE(DeviceFamilies::isKepov373(model), family == int(DeviceOriginType::Kepov373Family));
    }
};

KX_TEST(TestModelGroups)
#include "tst_modelgroups.moc"
