/*
 * Answers from fixed tables which package file names to try and which model and language folders
 * to look in. On a first start one rule is picked for the edition and its models are paired with a
 * language code; the caller then tests every package name in each folder, so the order of both
 * lists is the install order. For a connected device the installer goes from model key to folder
 * through the preferred, the ordinary and, if that folder is missing, the hardware-family mapping.
 * The tables are constants, so the functions share no changing state. Keys are compared exactly,
 * case and trailing spaces included; the DUSTUV substring test is the exception.
 */
#include "provisioning/defaultprofiletables.h"

#include "edition/devicedatasheet.h"

#include <QHash>

#include <iterator>

namespace DefaultProfileTables {

namespace {

// Keeps the order of the names, which matters because supplementaryPackages() cuts its set out by
// position. Nothing is trimmed: "Premiere Pro " with its final space becomes "Premiere Pro
// .kexoraProfile", and the file on disk has to carry the same space to be found.
QStringList withSuffix(const QStringList &names, const QString &suffix)
{
    QStringList out;
    out.reserve(names.size());
    for (const QString &name : names)
        out << name + suffix;
    return out;
}

// A QString at namespace level is constructed during program start, so the list functions that use
// it must not be called from the initialiser of a static object in another source file, where the
// order of construction is not fixed.
const QString kProfileSuffix = QStringLiteral(".kexoraProfile");

// The general list of the first start; the device list lacks its "tttttmp" entry.
QStringList generalNames(bool withTemporary)
{
    // Twenty-six entries, at indexes 0 to 25. Their positions matter: index 6 is "SOXUK MODE" and
    // index 24 is "Windowspaint", the two ends of the slice that supplementaryPackages() takes. A
    // name inserted, removed or moved up to that point changes that set as well; one added behind
    // it does not.
    QStringList names{QStringLiteral("KeyBoard"),           QStringLiteral("内网电脑默认面板"),
                      QStringLiteral("外网电脑默认面板"),   QStringLiteral("软件"),
                      QStringLiteral("Premiere Pro "),      QStringLiteral("AI"),
                      QStringLiteral("SOXUK MODE"),         QStringLiteral("WINDOWS 控制"),
                      QStringLiteral("Windows Controller"), QStringLiteral("Mac控制"),
                      QStringLiteral("常用网站"),           QStringLiteral("Favorite Web"),
                      QStringLiteral("Favorite Websites"),  QStringLiteral("信息看板"),
                      QStringLiteral("Info. Board"),        QStringLiteral("Touchbar"),
                      QStringLiteral("音乐控制台"),         QStringLiteral("Music Console"),
                      QStringLiteral("直播 OBS 控制"),      QStringLiteral("OBS"),
                      QStringLiteral("OBS Live Stream"),    QStringLiteral("Word"),
                      QStringLiteral("Photoshop"),          QStringLiteral("画图"),
                      QStringLiteral("Windowspaint"),       QStringLiteral("LOL")};
    // The optional entry lands at index 26, behind the supplementary slice, and moves the names
    // after it back by one. The full list has 41 names with it and 40 without it.
    if (withTemporary)
        names << QStringLiteral("tttttmp");
    // Names in several languages share one list because the language selects the folder, not the
    // names: each name is tried in each folder, and one that has no file there is skipped by the
    // caller.
    names << QStringLiteral("Информационная панель") << QStringLiteral("Консоль музыки")
          << QStringLiteral("Сцена по умолчанию") << QStringLiteral("Часто используемые сайты") << QStringLiteral("one")
          << QStringLiteral("two") << QStringLiteral("three") << QStringLiteral("four") << QStringLiteral("five")
          << QStringLiteral("six") << QStringLiteral("seven") << QStringLiteral("eight") << QStringLiteral("nine")
          << QStringLiteral("ten");
    return withSuffix(names, kProfileSuffix);
}

// Replaces the general list for its edition instead of extending it, so a package outside these
// seven names is not tried there, neither at a first start nor for a connected device.
QStringList vrihoNames()
{
    return withSuffix({QStringLiteral("Favorite Web"), QStringLiteral("Music Console"), QStringLiteral("Word"),
                       QStringLiteral("Excel"), QStringLiteral("Photoshop"), QStringLiteral("illustrator"),
                       QStringLiteral("Mail")},
                      kProfileSuffix);
}

// This list has a file extension of its own. The suffix is part of the name looked up on disk, so
// a package with the same title but the general suffix would not be found.
QStringList skegrovNames()
{
    return withSuffix({QStringLiteral("Information Panel"), QStringLiteral("Go to webpage"),
                       QStringLiteral("Windows Controller"), QStringLiteral("Mac Controller"),
                       QStringLiteral("Media Controllers")},
                      QStringLiteral(".skegrovdeckProfile"));
}

// Pairs every model with the one language and keeps the order of the models. An empty language is
// how a rule says "nothing for this index", and it has to give an empty list: a pair without a
// language would point at the model folder itself instead of at a language folder below it.
QList<PackageFolder> folders(const QStringList &models, const QString &language)
{
    QList<PackageFolder> out;
    if (language.isEmpty())
        return out;
    for (const QString &model : models)
        out.append({model, language});
    return out;
}

// A folder rule with its own choice of languages. The language is the byIndex entry for the index
// if there is one, else otherwise, and it applies to all models of the rule at once.
struct OwnRule
{
    // Index numbers are local to an edition: 0 gives "zh" for BRIGAV but "ru" for Neplux, so an
    // index must not be carried over from one edition to another.
    QHash<int, QString> byIndex; // language folder per index
    QString otherwise;           // for any other index; empty: no folders
    // Folder names as they stand below the default profile root, not model keys, in the order in
    // which they are to be visited.
    QStringList models;
};

// Built on the first call and kept from then on. It returns a reference to the one table because
// firstStartFolders() compares an iterator from one call with the end from another, and both must
// belong to the same object.
const QHash<QString, OwnRule> &ownRules()
{
    // Three shapes occur. BrenwickZODEK lists index 0 alone and has an empty fallback, so index 0
    // gives 19 "zh" folders and index 1 gives none. ZETOLXostol gives "zh" for 0, "ja" for 7 and
    // "en" for anything else. VRIHO lists no index at all, so every language gets "ja".
    static const QHash<QString, OwnRule> rules{
        {QStringLiteral("BrenwickZODEK"),
         {{{0, QStringLiteral("zh")}},
          QString(),
          {QStringLiteral("Xustor338V3"), QStringLiteral("Xustor338"), QStringLiteral("Xustor338V2"),
           QStringLiteral("Xustor338V25"), QStringLiteral("Xustor338S"), QStringLiteral("Nuvram142"),
           QStringLiteral("Vikel22D"), QStringLiteral("Tonfov62D"), QStringLiteral("Krezek7"),
           QStringLiteral("Krezek7E"), QStringLiteral("Krezek7V25"), QStringLiteral("Krezek7V25E"),
           QStringLiteral("Xustor338Zatrek77"), QStringLiteral("Xustor338Zatrek77E"), QStringLiteral("Drijom_52"),
           QStringLiteral("Mequal71"), QStringLiteral("Mequal71E"), QStringLiteral("Kvegev534V25"),
           QStringLiteral("Kvegev534V25E")}}},
        {QStringLiteral("BRIGAV"), {{{0, QStringLiteral("zh")}}, QStringLiteral("ko"), {QStringLiteral("Quoni-702")}}},
        {QStringLiteral("Neplux"),
         {{{1, QStringLiteral("en")}, {0, QStringLiteral("ru")}},
          QString(),
          {QStringLiteral("Krezek7-R"), QStringLiteral("Xustor338S-R")}}},
        {QStringLiteral("DAZAT"),
         {{{1, QStringLiteral("en")}}, QStringLiteral("pl"), {QStringLiteral("Hurox75"), QStringLiteral("Hurox75V3")}}},
        {QStringLiteral("VRIHO"),
         {{}, QStringLiteral("ja"), {QStringLiteral("VRIHO-STREAM"), QStringLiteral("VRIHODIAL")}}},
        {QStringLiteral("zikit"),
         {{}, QStringLiteral("en"), {QStringLiteral("zikitXustor338V3"), QStringLiteral("zikitXustor338Zatrek77")}}},
        {QStringLiteral("JITEM-ONE"),
         {{},
          QStringLiteral("en"),
          {QStringLiteral("JITEM-ONE"), QStringLiteral("JITEM-ONEV3"), QStringLiteral("JITEM-TWO"),
           QStringLiteral("JITEM-TWOV25"), QStringLiteral("JITEMPRO"), QStringLiteral("JITEMNEO"),
           QStringLiteral("Yiflan8ProEU")}}},
        {QStringLiteral("Gukvon"),
         {{},
          QStringLiteral("en"),
          {QStringLiteral("GukvonXustor338V3"), QStringLiteral("GukvonVipel107V3"), QStringLiteral("Yiflan8ProUS")}}},
        {QStringLiteral("SKEGROV_DECK"),
         {{},
          QStringLiteral("ko"),
          {QStringLiteral("Vevod99"), QStringLiteral("Plezel513"), QStringLiteral("Fijed83Krezek7"),
           QStringLiteral("Vifek590"), QStringLiteral("Makvur36Zatrek77V25"), QStringLiteral("Fijed83Krezek7V25"),
           QStringLiteral("Sidvar212")}}},
        {QStringLiteral("ZETOLXostol"),
         {{{0, QStringLiteral("zh")}, {7, QStringLiteral("ja")}},
          QStringLiteral("en"),
          {QStringLiteral("ZETOLXustor338V3"), QStringLiteral("ZETOLXustor338SV3"), QStringLiteral("ZETOLKvegev534"),
           QStringLiteral("ZETOLMequal71"), QStringLiteral("ZETOLKrezek7"), QStringLiteral("ZETOLZatrek77"),
           QStringLiteral("ZETOLZatrek77Pro"), QStringLiteral("ZETOLYiflan8Pro"), QStringLiteral("ZETOLVipel107V3"),
           QStringLiteral("Givram562"), QStringLiteral("ZETOLGivram562"), QStringLiteral("ZETOLBajem90")}}},
        {QStringLiteral("Quastim"),
         {{{0, QStringLiteral("zh")}, {8, QStringLiteral("ko")}},
          QStringLiteral("en"),
          {QStringLiteral("DAQUOHorxek32")}}},
    };
    return rules;
}

// Holds just the models, because firstStartFolders() applies the same choice to every edition
// here: "zh" for index 0, "en" for any other. An edition entered both here and in ownRules() would
// be served by ownRules(), which is asked first.
const QHash<QString, QStringList> &twoLanguageRules()
{
    // The whole id is the key: "Brenwick" is found here, while "BrenwickZODEK" has its rule in the
    // other table and gets nothing outside index 0. One folder may serve several editions, as
    // "Flajok-81" does for KEXORA_Vavral471 and KexoraFlajok-81, so renaming a folder on disk
    // means changing each entry that lists it.
    static const QHash<QString, QStringList> rules{
        {QStringLiteral("Brenwick"),
         {QStringLiteral("Xustor338V3"),        QStringLiteral("Xustor338V3E"), QStringLiteral("Xustor338"),
          QStringLiteral("Xustor338V2"),        QStringLiteral("Xustor338V25"), QStringLiteral("Xustor338S"),
          QStringLiteral("Nuvram142"),          QStringLiteral("Vikel22D"),     QStringLiteral("Tonfov62D"),
          QStringLiteral("Tonfov62DCH"),        QStringLiteral("Krezek7"),      QStringLiteral("Krezek7E"),
          QStringLiteral("Krezek7V25"),         QStringLiteral("Krezek7V25E"),  QStringLiteral("Xustor338Zatrek77"),
          QStringLiteral("Xustor338Zatrek77E"), QStringLiteral("Drijom_52"),    QStringLiteral("Mequal71"),
          QStringLiteral("Mequal71E"),          QStringLiteral("Kvegev534V25"), QStringLiteral("Kvegev534V25E"),
          QStringLiteral("Kvegev534V3"),        QStringLiteral("Yiflan8Pro"),   QStringLiteral("Yiflan8ProUS"),
          QStringLiteral("Yiflan8ProEU"),       QStringLiteral("Sokvol92"),     QStringLiteral("Vipel107"),
          QStringLiteral("Vipel107E"),          QStringLiteral("Xustor338SV3"), QStringLiteral("Zatrek77Pro"),
          QStringLiteral("Zatrek77ProE"),       QStringLiteral("Vipel107V3"),   QStringLiteral("Vipel107V3E"),
          QStringLiteral("Vipel107Pro"),        QStringLiteral("Vipel107ProE"), QStringLiteral("Givram562"),
          QStringLiteral("Givram562E"),         QStringLiteral("Bajem90"),      QStringLiteral("Bajem90E"),
          QStringLiteral("YEGEMFadrix681")}},
        {QStringLiteral("DEZOR"), {QStringLiteral("Leldox352")}},
        {QStringLiteral("Stazuk"), {QStringLiteral("Yiflan8ProUS")}},
        {QStringLiteral("taryor"),
         {QStringLiteral("Fezud317"), QStringLiteral("Fezud317D"), QStringLiteral("Fezud317-Pro"),
          QStringLiteral("Fetriv730")}},
        {QStringLiteral("GAQUO"), {QStringLiteral("Vremol-891"), QStringLiteral("Jorlom-74")}},
        {QStringLiteral("Krezi-Quotrem"), {QStringLiteral("Skejal93")}},
        {QStringLiteral("Sadriv"),
         {QStringLiteral("Brukvo-436"), QStringLiteral("Holqui-744"), QStringLiteral("Brukvo436V3"),
          QStringLiteral("Zatrek77V25"), QStringLiteral("Kevov-289"), QStringLiteral("Jigat78PlayDeck")}},
        {QStringLiteral("Stetnov"),
         {QStringLiteral("Tajen569"), QStringLiteral("Yudon611"), QStringLiteral("Fujum583")}},
        {QStringLiteral("KvasalNuvram142TC"), {QStringLiteral("KvasalNuvram142TC")}},
        {QStringLiteral("Kvotot"), {QStringLiteral("PrajanZakdol")}},
        {QStringLiteral("kexoraNuvram142"), {QStringLiteral("kexoraNuvram142")}},
        {QStringLiteral("VUVREK"), {QStringLiteral("VUVREK_Mefux324")}},
        {QStringLiteral("Soxuk"),
         {QStringLiteral("Povok53Vision01"), QStringLiteral("Povok53Vision01V3"), QStringLiteral("Povok53Vision02"),
          QStringLiteral("Povok53V2_Xustor338V3"), QStringLiteral("Povok53S2"), QStringLiteral("Povok53S3"),
          QStringLiteral("Povok53S1")}},
        {QStringLiteral("XUDRAK"), {QStringLiteral("XUDRAK")}},
        {QStringLiteral("KEXORA_Vavral471"),
         {QStringLiteral("Vavral471"), QStringLiteral("Vavral471-1"), QStringLiteral("Vavral471-1V3"),
          QStringLiteral("Flajok-81"), QStringLiteral("Trobex-47")}},
        {QStringLiteral("KEXORA_Kujim"), {QStringLiteral("Kujim")}},
        {QStringLiteral("KexoraVubril-233"), {QStringLiteral("Vubril-233")}},
        {QStringLiteral("KexoraFlajok-81"), {QStringLiteral("Flajok-81")}},
        {QStringLiteral("FAVAM"),
         {QStringLiteral("PedruvQuobraPro"), QStringLiteral("PedruvQuobraProV2"), QStringLiteral("PedruvQuobraProKB")}},
        {QStringLiteral("Krezi-Gelzal807"),
         {QStringLiteral("Gelzal807"), QStringLiteral("Gelzal807V3"), QStringLiteral("HEGAV-Gelzal807"),
          QStringLiteral("Grojen5"), QStringLiteral("Trojar254")}},
        {QStringLiteral("Kvetrot_Fovker"), {QStringLiteral("Kvetrot_Fovker")}},
        {QStringLiteral("Krohov"), {QStringLiteral("KrohovXustor338V3")}},
        {QStringLiteral("Krezi-VikhonVibim"), {QStringLiteral("HEGAVNokviv198V3Device"), QStringLiteral("Fovrom87")}},
        {QStringLiteral("Bopuv401"), {QStringLiteral("Bopuv401")}},
        {QStringLiteral("TABAVDeck"), {QStringLiteral("tabavKrezek7")}},
        {QStringLiteral("XogralHub"),
         {QStringLiteral("Xogral_Grakvot"), QStringLiteral("Xogral_Grakvot_G"),
          QStringLiteral("Xogral_Grakvot_G_Max")}},
        {QStringLiteral("PLEMVET"), {QStringLiteral("PLEMVETKrezek7"), QStringLiteral("PLEMVETXustor338SV3")}},
        {QStringLiteral("Quoflit"),
         {QStringLiteral("QuoflitBehox29"), QStringLiteral("QuoflitLojit835"), QStringLiteral("QuoflitJekron66"),
          QStringLiteral("QuoflitVahem247")}},
        {QStringLiteral("Dolvon"), {QStringLiteral("Gevrot-94"), QStringLiteral("Gahix-268")}},
        {QStringLiteral("Drequar_LOXAR"), {QStringLiteral("YEGEMFadrix681")}},
    };
    return rules;
}

// Returns three groups of 10, 7 and 8 folders one after another for any index; the index changes
// just the language of the first and the third. Index 1 gives zh_HK, ru, zh_HK. Index 9 gives en,
// ru, zh, and so does an index without an entry, such as 5.
QList<PackageFolder> dustuvFolders(int languageIndex)
{
    static const QHash<int, QString> codes{{0, QStringLiteral("zh")},
                                           {1, QStringLiteral("zh_HK")},
                                           {9, QStringLiteral("ru")}};
    // An unlisted index, a negative one included, falls back to "en". The code is therefore never
    // empty, and folders() drops none of the groups.
    const QString code = codes.value(languageIndex, QStringLiteral("en"));
    // Both Chinese codes are passed on unchanged to the first group. The other codes, "ru" among
    // them, become "en" there.
    const bool chinese = code == QLatin1String("zh") || code == QLatin1String("zh_HK");
    QList<PackageFolder> out;
    out << folders({QStringLiteral("Jalsu64Jalsu64"), QStringLiteral("Xamon49E"), QStringLiteral("Xamon49EV3"),
                    QStringLiteral("Maqua67E"), QStringLiteral("Golval80EV25"), QStringLiteral("Maqua67EV25"),
                    QStringLiteral("dustuvMequal71E"), QStringLiteral("Golval80EPro"), QStringLiteral("Jobram72E"),
                    QStringLiteral("Kvokve674")},
                   chinese ? code : QStringLiteral("en"));
    // This group does not look at the index: its packages come from the "ru" folders whatever the
    // interface language is.
    out << folders({QStringLiteral("Jalsu64Jalsu64"), QStringLiteral("Xamon49R"), QStringLiteral("Xamon49RV3"),
                    QStringLiteral("Maqua67R"), QStringLiteral("Golval80RV25"), QStringLiteral("Maqua67RV25"),
                    QStringLiteral("dustuvMequal71R")},
                   QStringLiteral("ru"));
    // Here zh_HK is the one code that replaces "zh", so with an English or Russian interface these
    // models still get the packages of their "zh" folders.
    out << folders({QStringLiteral("Jalsu64Jalsu64"), QStringLiteral("Xamon49"), QStringLiteral("Xamon49V3"),
                    QStringLiteral("Maqua67"), QStringLiteral("Golval80V25"), QStringLiteral("Maqua67V25"),
                    QStringLiteral("dustuvMequal71"), QStringLiteral("Golval80Pro")},
                   code == QLatin1String("zh_HK") ? code : QStringLiteral("zh"));
    return out;
}

} // namespace

namespace {

// The two editions with lists of their own; every other takes the general list.
QStringList packagesOf(const QString &editionId, bool firstStart)
{
    // Both comparisons need the exact id, so an id that merely contains "VRIHO" gets the general
    // list, as an empty id does. firstStart affects the general list alone; the two special
    // editions get the same names on both paths.
    if (editionId == QLatin1String("VRIHO"))
        return vrihoNames();
    if (editionId == QLatin1String("SKEGROV_DECK"))
        return skegrovNames();
    return generalNames(firstStart);
}

} // namespace

QStringList firstStartPackages(const QString &editionId)
{
    return packagesOf(editionId, true);
}

QStringList devicePackages(const QString &editionId)
{
    // Leaves out "tttttmp" and nothing else: an edition with the general list is offered 40 names
    // for a connected device instead of 41.
    return packagesOf(editionId, false);
}

QStringList supplementaryPackages()
{
    // mid() counts from 0, so starting at 6 and taking 19 gives indexes 6 to 24, "SOXUK MODE" to
    // "Windowspaint". The argument true does not change the result, since the entry it adds stands
    // at index 26. No edition is needed here because supplementaryFolders() already limits the set
    // to one.
    return generalNames(true).mid(6, 19);
}

// The first rule that matches decides: the DUSTUV substring, then ownRules(), then
// twoLanguageRules(), then the branch for Q-Vreplal. An edition that matches none gets an empty
// list, with which the installer installs nothing and still marks the first start as done.
// currentDevice matters to Q-Vreplal alone.
QList<PackageFolder> firstStartFolders(const QString &editionId, int languageIndex, const QString &currentDevice)
{
    // A case-sensitive substring test, so any id with "DUSTUV" somewhere in it takes this rule. A
    // table entry whose key contains that text would not be reached.
    if (editionId.contains(QLatin1String("DUSTUV")))
        return dustuvFolders(languageIndex);
    const auto own = ownRules().constFind(editionId);
    // A missing index turns into otherwise: Quastim gives "ko" for index 8 and "en" for index 3.
    // For BrenwickZODEK with index 3 both are empty, and folders() returns an empty list. The
    // edition is settled here even then and does not go on to the next table.
    if (own != ownRules().constEnd())
        return folders(own->models, own->byIndex.value(languageIndex, own->otherwise));
    const auto twoLanguage = twoLanguageRules().constFind(editionId);
    // Any index but 0 means "en", negative values included, so an edition in this table gets its
    // folders for every language.
    if (twoLanguage != twoLanguageRules().constEnd())
        return folders(*twoLanguage, languageIndex == 0 ? QStringLiteral("zh") : QStringLiteral("en"));
    if (editionId == QLatin1String("Q-Vreplal")) {
        // The connected model changes both the folders and the meaning of the index. Index 0 means
        // "ko" for Hirvil61Mequal71V25 but "en" for any other device, an empty name included;
        // index 1 gives "en" folders in the first case and none in the second.
        if (currentDevice == QLatin1String("Hirvil61Mequal71V25")) {
            const QStringList models{QStringLiteral("Hirvil61Mequal71V25"), QStringLiteral("Yiflan8ProUS"),
                                     QStringLiteral("Vahem247")};
            if (languageIndex == 0)
                return folders(models, QStringLiteral("ko"));
            if (languageIndex == 1)
                return folders(models, QStringLiteral("en"));
            return {};
        }
        if (languageIndex == 0)
            return folders({QStringLiteral("Trozol44"), QStringLiteral("Tazom828"), QStringLiteral("Yiflan8ProUS"),
                            QStringLiteral("Vahem247")},
                           QStringLiteral("en"));
        return {};
    }
    return {};
}

QList<PackageFolder> supplementaryFolders(const QString &editionId, int languageIndex)
{
    // The id has to match in full, so BrenwickZODEK gets no supplementary set.
    if (editionId != QLatin1String("Brenwick"))
        return {};
    // The Brenwick rule for a first start contains these three folders too, with the same choice
    // of language. A new installation therefore tries them there, and the installer marks the
    // supplementary set as done when it meets the Krezek7 folder. This list serves installations
    // whose first start is done but whose supplementary set is not marked.
    return folders({QStringLiteral("Krezek7"), QStringLiteral("Krezek7V25"), QStringLiteral("Krezek7V25E")},
                   languageIndex == 0 ? QStringLiteral("zh") : QStringLiteral("en"));
}

// The order of the steps matters. The edition list comes first and overrides the interface
// language, then "zh_CN" is shortened to the folder name "zh", and last an empty code becomes
// "en". Other codes pass through: "zh_HK" and "ko" stay as they are and may name a folder that
// does not exist, for which the installer has a fallback. The result is never empty.
QString deviceLanguage(const QString &editionId, const QString &languageCode)
{
    static const QStringList englishOnly{QStringLiteral("JITEM-ONE"), QStringLiteral("TABAVDeck"),
                                         QStringLiteral("zikit"), QStringLiteral("Gukvon")};
    QString language = englishOnly.contains(editionId) ? QStringLiteral("en") : languageCode;
    if (language == QLatin1String("zh_CN"))
        language = QStringLiteral("zh");
    if (language.isEmpty())
        language = QStringLiteral("en");
    return language;
}

// Asks three tables in turn and returns at the first hit; a key found in none is taken as the
// folder name itself. "Feflev961" gives "Givram562", while "Sokvol92" stays as it is. The result
// is just a name, and whether the folder exists is for the caller to check. The installer asks
// DeviceNameToPreferredPathName() first, so a key with an entry there does not reach this function
// on that path.
QString DeviceNameToDevicePathName(const QString &modelKey, const QString &editionId)
{
    // Keys that are their own folder name. They are returned before renamed is looked at, so a key
    // entered in both tables would keep its name and its renaming would have no effect.
    static const QStringList sameName{QStringLiteral("Xustor338V25"),
                                      QStringLiteral("QuoflitBehox29"),
                                      QStringLiteral("Vevod99V3"),
                                      QStringLiteral("Givram562E"),
                                      QStringLiteral("ZETOLGivram562"),
                                      QStringLiteral("Xustor338V3"),
                                      QStringLiteral("zikitXustor338V3"),
                                      QStringLiteral("ZETOLBajem90"),
                                      QStringLiteral("Bajem90"),
                                      QStringLiteral("QuoflitVahem247"),
                                      QStringLiteral("Bajem90E"),
                                      QStringLiteral("Kvokve674"),
                                      QStringLiteral("Vahem247"),
                                      QStringLiteral("KrohovXustor338V3"),
                                      QStringLiteral("PLEMVETXustor338SV3"),
                                      QStringLiteral("Kvegev534V25"),
                                      QStringLiteral("Kvegev534V25E"),
                                      QStringLiteral("Kvegev534V3"),
                                      QStringLiteral("Sidvar212"),
                                      QStringLiteral("dustuvMequal71"),
                                      QStringLiteral("Povok53S1"),
                                      QStringLiteral("Sokvol92"),
                                      QStringLiteral("JITEMNEO"),
                                      QStringLiteral("Leldox352"),
                                      QStringLiteral("Hirvil61Mequal71V25"),
                                      QStringLiteral("dustuvMequal71R"),
                                      QStringLiteral("dustuvMequal71E"),
                                      QStringLiteral("Povok53S2"),
                                      QStringLiteral("ZETOLKrezek7"),
                                      QStringLiteral("ZETOLZatrek77"),
                                      QStringLiteral("ZETOLMequal71"),
                                      QStringLiteral("ZETOLKvegev534"),
                                      QStringLiteral("ZETOLXustor338SV3"),
                                      QStringLiteral("Hurox75V3"),
                                      QStringLiteral("ZETOLXustor338V3"),
                                      QStringLiteral("ZETOLVipel107V3"),
                                      QStringLiteral("GukvonVipel107V3"),
                                      QStringLiteral("Jobram72E"),
                                      QStringLiteral("ZETOLYiflan8Pro"),
                                      QStringLiteral("ZETOLZatrek77Pro"),
                                      QStringLiteral("Golval80Pro"),
                                      QStringLiteral("Golval80EPro"),
                                      QStringLiteral("Trozol44Krezek7V25"),
                                      QStringLiteral("QuoflitLojit835"),
                                      QStringLiteral("Vipel107V3"),
                                      QStringLiteral("Vipel107Pro"),
                                      QStringLiteral("FovkerLikye12"),
                                      QStringLiteral("QuoflitJekron66"),
                                      QStringLiteral("Zatrek77Pro"),
                                      QStringLiteral("Zatrek77ProE"),
                                      QStringLiteral("Fetriv730"),
                                      QStringLiteral("Povok53S3"),
                                      QStringLiteral("JITEMPRO"),
                                      QStringLiteral("Golval80EV25"),
                                      QStringLiteral("Golval80V25"),
                                      QStringLiteral("Golval80RV25"),
                                      QStringLiteral("Drijom_52"),
                                      QStringLiteral("Fezud317"),
                                      QStringLiteral("Fezud317-Pro"),
                                      QStringLiteral("Fezud317D"),
                                      QStringLiteral("PedruvQuobraPro"),
                                      QStringLiteral("PedruvQuobraProV2"),
                                      QStringLiteral("PedruvQuobraProKB"),
                                      QStringLiteral("Vavral471"),
                                      QStringLiteral("Vavral471-1"),
                                      QStringLiteral("Flajok-81"),
                                      QStringLiteral("Trobex-47"),
                                      QStringLiteral("Vubril-233"),
                                      QStringLiteral("Yiflan8Pro"),
                                      QStringLiteral("Yiflan8ProUS"),
                                      QStringLiteral("Yiflan8ProEU"),
                                      QStringLiteral("JITEM-TWOV25"),
                                      QStringLiteral("JITEM-TWO"),
                                      QStringLiteral("JITEM-ONE"),
                                      QStringLiteral("Kevov-289"),
                                      QStringLiteral("Holqui-744"),
                                      QStringLiteral("Hurox75"),
                                      QStringLiteral("tabavKrezek7"),
                                      QStringLiteral("PLEMVETKrezek7"),
                                      QStringLiteral("GukvonXustor338V3"),
                                      QStringLiteral("HEGAVNokviv198V3Device"),
                                      QStringLiteral("Fovrom87"),
                                      QStringLiteral("Jigat78PlayDeck")};
    // Keys must be entered character for character, because the lookup neither trims nor ignores
    // case. "Kvasal-Krezek7" gives "Krezek7", while the same text with a trailing space gives
    // "Krezek7V25"; tidying the space away would send one model to the folder of another. The key
    // for "DAQUOHorxek32" contains an en dash, written as an escape, and a plain hyphen does not
    // match it.
    static const QHash<QString, QString> renamed{
        {QStringLiteral("Kexora[Xustor338S]"), QStringLiteral("Xustor338S")},
        {QStringLiteral("Kexora[Xustor338V2]"), QStringLiteral("Xustor338V2")},
        {QStringLiteral("Kexora[Xustor338SV3]"), QStringLiteral("Xustor338SV3")},
        {QStringLiteral("Feflev961"), QStringLiteral("Givram562")},
        {QStringLiteral("Kexora[Xustor338]"), QStringLiteral("Xustor338")},
        {QStringLiteral("Bajem90Mini"), QStringLiteral("Mini")},
        {QStringLiteral("XogralGrakvot"), QStringLiteral("Xogral_Grakvot")},
        {QStringLiteral("Povok53Vision02_Xustor338V3"), QStringLiteral("Povok53V2_Xustor338V3")},
        {QStringLiteral("Kvasal-Mequal71"), QStringLiteral("Mequal71")},
        {QStringLiteral("Kvasal-Mequal71E"), QStringLiteral("Mequal71E")},
        {QStringLiteral("Kvasal-Krezek7 "), QStringLiteral("Krezek7V25")},
        {QStringLiteral("DAQUO\u2013Horxek32"), QStringLiteral("DAQUOHorxek32")},
        {QStringLiteral("Povok53Xustor338sV3"), QStringLiteral("Povok53Vision01V3")},
        {QStringLiteral("Vavral471_1V3"), QStringLiteral("Vavral471-1V3")},
        {QStringLiteral("Kvasal-Krezek7E "), QStringLiteral("Krezek7V25E")},
        {QStringLiteral("Kvasal-Krezek7"), QStringLiteral("Krezek7")},
        {QStringLiteral("Kexora[Nuvram142]"), QStringLiteral("kexoraNuvram142")},
        {QStringLiteral("Kexora[Vikel22D]"), QStringLiteral("Vikel22D")},
        {QStringLiteral("Kexora[Tonfov62D]"), QStringLiteral("Tonfov62D")},
        {QStringLiteral("KexoraTonfov62DCHDevice"), QStringLiteral("Tonfov62DCH")},
        {QStringLiteral("Vipel107V3-E"), QStringLiteral("Vipel107V3E")},
        {QStringLiteral("Vipel107Pro-E"), QStringLiteral("Vipel107ProE")},
        {QStringLiteral("Kvasal-Zatrek77"), QStringLiteral("Xustor338Zatrek77")},
        {QStringLiteral("XogralGrakvotG"), QStringLiteral("Xogral_Grakvot_G")},
        {QStringLiteral("zikitZatrek77"), QStringLiteral("zikitXustor338Zatrek77")},
        {QStringLiteral("XogralGrakvotGMax"), QStringLiteral("Xogral_Grakvot_G_Max")},
        {QStringLiteral("Kvasal-Zatrek77E"), QStringLiteral("Xustor338Zatrek77E")},
        {QStringLiteral("Trojar254Device"), QStringLiteral("Trojar254")},
        {QStringLiteral("Kujim_Mefux324"), QStringLiteral("Kujim")},
        {QStringLiteral("TRAFLAXXustor338_O"), QStringLiteral("Quoni-702")},
        {QStringLiteral("JITEM-ONEXustor338SV3"), QStringLiteral("JITEM-ONEV3")},
        {QStringLiteral("Vroron65E_Xustor338SV3"), QStringLiteral("Xamon49EV3")},
        {QStringLiteral("Vroron65R_Xustor338SV3"), QStringLiteral("Xamon49RV3")},
        {QStringLiteral("Vroron65_Xustor338SV3"), QStringLiteral("Xamon49V3")},
    };
    // A renaming that holds in one edition alone. The texts are plain character pointers that are
    // read as Latin-1 below, so they must stay within that character set.
    struct EditionOnly
    {
        const char *key;
        const char *edition;
        const char *folder;
    };
    // Each key has one row, and the loop below relies on it: the first row with a matching key
    // decides. A second row for the same key under another edition would not be reached.
    static const EditionOnly editionOnly[] = {
        {"HEGAV-Xetrom30", "Krezi-Gelzal807", "Gelzal807"},
        {"HEGAV-Nokviv198", "Krezi-Gelzal807", "HEGAV-Gelzal807"},
        {"Gelzal807V3Device", "Krezi-Gelzal807", "Gelzal807V3"},
        {"Bopuv401Device", "Bopuv401", "Bopuv401"},
    };
    if (sameName.contains(modelKey))
        return modelKey;
    const auto other = renamed.constFind(modelKey);
    if (other != renamed.constEnd())
        return *other;
    for (const EditionOnly &row : editionOnly) {
        // A matching key ends the search either way. "Gelzal807V3Device" gives "Gelzal807V3" under
        // Krezi-Gelzal807 and comes back unchanged under any other edition.
        if (modelKey == QLatin1String(row.key))
            return editionId == QLatin1String(row.edition) ? QString::fromLatin1(row.folder) : modelKey;
    }
    return modelKey;
}

// In the installer a folder given here wins over DeviceNameToDevicePathName(), in every edition.
// "Zatrek77Pro", which that function returns unchanged, goes to "Golval80EPro" instead. If that
// folder is missing for the language, the installer moves on to the hardware-family mapping and
// does not come back to the ordinary one.
QString DeviceNameToPreferredPathName(const QString &modelKey)
{
    // Several keys may share a folder: "Vipel107V3" and "Vipel107V3-E" both give "Jobram72E".
    // Trailing spaces tell models apart here as well: "Kvasal-Krezek7E" gives "Maqua67E", and with
    // a space at the end it gives "Maqua67EV25".
    static const QHash<QString, QString> preferred{
        {QStringLiteral("Kexora[Xustor338S]"), QStringLiteral("Xamon49E")},
        {QStringLiteral("Kexora[Xustor338SV3]"), QStringLiteral("Xamon49EV3")},
        {QStringLiteral("Kvasal-Krezek7"), QStringLiteral("Maqua67E")},
        {QStringLiteral("Kvasal-Krezek7E"), QStringLiteral("Maqua67E")},
        {QStringLiteral("Kvasal-Krezek7 "), QStringLiteral("Maqua67EV25")},
        {QStringLiteral("Kvasal-Krezek7E "), QStringLiteral("Maqua67EV25")},
        {QStringLiteral("Kvasal-Zatrek77"), QStringLiteral("Golval80EV25")},
        {QStringLiteral("Kvasal-Zatrek77E"), QStringLiteral("Golval80EV25")},
        {QStringLiteral("Zatrek77Pro"), QStringLiteral("Golval80EPro")},
        {QStringLiteral("Zatrek77ProE"), QStringLiteral("Golval80EPro")},
        {QStringLiteral("Kvasal-Mequal71"), QStringLiteral("dustuvMequal71E")},
        {QStringLiteral("Kvasal-Mequal71E"), QStringLiteral("dustuvMequal71E")},
        {QStringLiteral("Vipel107V3"), QStringLiteral("Jobram72E")},
        {QStringLiteral("Vipel107V3-E"), QStringLiteral("Jobram72E")},
        {QStringLiteral("Vipel107Pro"), QStringLiteral("Jobram72E")},
        {QStringLiteral("Vipel107Pro-E"), QStringLiteral("Jobram72E")},
    };
    // A key without an entry yields an empty string, which the caller reads as "no preference" and
    // not as a folder name.
    return preferred.value(modelKey);
}

// The installer turns to this after the model's own folder was not found. Family 4 gives
// "Krezek7V25E" and family 12 gives "Mini". The result replaces the model folder for the packages
// and for the background video alike; an empty result makes the installer skip the packages.
QString getDefaultMapDeviceName(const QString &modelKey, const QString &currentFolder)
{
    // Indexed by the number that getOriginType() yields, so each position is bound to one family.
    // Indexes 1 to 12 hold names, and inserting one in the middle would shift every family behind
    // it. Index 0 is a placeholder that keeps the numbers aligned; it is not read, because family
    // 0 returns before the lookup.
    static const char *const byFamily[] = {
        nullptr,        "Xustor338V2", "Xustor338SV3", "Vipel107V3E", "Krezek7V25E", "Mequal71E", "Xustor338Zatrek77E",
        "Kvegev534V25", "Zatrek77Pro", "Yiflan8ProUS", "Bajem90",     "Givram562",   "Mini"};
    const int family = int(DeviceDatasheet::getOriginType(modelKey));
    if (family == 0)
        return currentFolder;
    // Keeps numbers the table does not cover, such as 13 or -1, away from the array. std::size()
    // is unsigned and is converted to int so that the comparison stays signed.
    if (family < 0 || family >= int(std::size(byFamily)))
        return QString();
    return QString::fromLatin1(byFamily[family]);
}

// Expects the folder that was finally chosen, after the preferred and family mappings, not the
// model key. The key "Kvasal-Zatrek77E" leads to "Golval80EV25", which is not listed, while
// "Zatrek77Pro" leads to "Golval80EPro", which is. A match means that a video may be there; the
// installer still checks for the file. An empty name gives false.
bool hasDefaultBackgroundVideo(const QString &modelFolder)
{
    static const QStringList models{QStringLiteral("Zatrek77Pro"), QStringLiteral("Zatrek77ProE"),
                                    QStringLiteral("Fetriv730"),   QStringLiteral("ZETOLZatrek77Pro"),
                                    QStringLiteral("Golval80Pro"), QStringLiteral("Golval80EPro")};
    return models.contains(modelFolder);
}

} // namespace DefaultProfileTables
