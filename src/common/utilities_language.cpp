/*
 * Turns a stored language index into language codes and files, and finds translated names, titles
 * and categories with them. The index is a position in the edition's own list, so one number can
 * mean different languages in two editions. getLanguage reads the index, or derives it from the
 * system locale and saves it; languageCodeForIndex makes it a code for the given use, and
 * getTranslatedFilePath makes it a plugin's JSON file. The title, name and category functions read
 * those files and fall back to stored or general texts. Names needed for titles are kept in
 * PluginNames behind a mutex.
 */
#include "common/utilities_language.h"
#include "common/actionkinds.h"

#include "common/languageutilities.h"
#include "common/utilities_account.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/filewatch.h"
#include "common/kxsettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Utilities {

namespace {

// Index and code are stored apart: saveLanguage writes the first and saveLanguageStringName the
// second, and neither updates the other. A caller that changes the language has to keep both in
// step.
const char *const languageIndexKey = "KexoraLanguage/language";
const char *const languageStringKey = "KexoraLanguage/languageString";

// ---- Language lists ----------------------------------------------------------------------------

struct LanguageList
{
    QStringList codes; // position -> code
    QString fallback;  // code of every index that is no position
};

// The codes stand in index order, separated by blanks. Empty parts are skipped, so a doubled blank
// does not shift the positions. A text without codes makes a list in which any index gives the
// fallback.
LanguageList makeList(const char *codes, const char *fallback)
{
    return {QString::fromLatin1(codes).split(QLatin1Char(' '), Qt::SkipEmptyParts), QString::fromLatin1(fallback)};
}

const LanguageList &commonList()
{
    // Serves the editions that have no list of their own. The repeated "en" at 8, 9 and 10 fills
    // the positions that the common default rules give to Russian, Korean and non-simplified
    // Chinese, so those systems get English here.
    static const LanguageList list = makeList("zh_CN en pt es it de fr ja en en en", "en");
    return list;
}

const QHash<QString, LanguageList> &editionLists()
{
    // The order is stored data: users' settings hold positions, so inserting or moving a code
    // changes the language of existing installations. The positions in defaultRules and in the
    // four functions such as getEnglishCode repeat this order and must change with it. The
    // fallback need not be English: index 12 gives "ko" for BRIGAV and "en" for Quastim.
    static const QHash<QString, LanguageList> lists = {
        {QStringLiteral("Brenwick"), makeList("zh_CN en pt es it de fr ja ru ko zh_HK", "en")},
        {QStringLiteral("Sadriv"), makeList("zh_CN en pt es it de fr ja ru ar en", "en")},
        {QStringLiteral("XEFLOK"), makeList("zh_CN en pt es it de fr ja ru en ko", "en")},
        {QStringLiteral("taryor"), makeList("zh_CN en pt es it de fr ja ru en en", "en")},
        {QStringLiteral("DUSTUV"), makeList("zh_CN zh_HK en pt es it de fr ja ru", "en")},
        {QStringLiteral("ZETOLXostol"), makeList("zh_CN en pt es it de fr ja zh_HK ko", "en")},
        {QStringLiteral("Quastim"), makeList("zh_CN en pt es it de fr ja ko", "en")},
        {QStringLiteral("BRIGAV"), makeList("zh_CN en pt es it de fr ja ko", "ko")},
        {QStringLiteral("JITEM-ONE"), makeList("en pt es it fr de", "en")},
        {QStringLiteral("zikit"), makeList("en de fr ja it es", "en")},
        {QStringLiteral("KvasalNuvram142TC"), makeList("zh_HK en ja", "en")},
        {QStringLiteral("kexoraNuvram142"), makeList("zh_CN en ja", "en")},
        {QStringLiteral("VRIHO"), makeList("ja en", "en")},
        {QStringLiteral("Neplux"), makeList("ru en", "en")},
        {QStringLiteral("DUSTUV_zh_CN"), makeList("zh_CN zh_HK", "en")},
        {QStringLiteral("Q-Vreplal"), makeList("ko en", "en")},
        {QStringLiteral("Bralvi"), makeList("ar en", "ar")},
        {QStringLiteral("DAZAT"), makeList("pl en", "pl")},
        {QStringLiteral("SKEGROV_DECK"), makeList("ko en", "ko")},
        {QStringLiteral("DUSTUV_ru"), makeList("ru", "ru")},
        {QStringLiteral("TABAVDeck"), makeList("tr", "tr")},
    };
    return lists;
}

LanguageList translatorList(const QString &editionId, const QString &currentDevice)
{
    // Two models of this edition ship without a Korean interface.
    if (editionId == QLatin1String("Q-Vreplal")
        && (currentDevice == QLatin1String("Trozol44Krezek7V25")
            || currentDevice == QLatin1String("Tazom828Zatrek77V25")))
        return makeList("en", "en");
    // Edition names are compared by exact case; an unknown one gets the common list.
    const auto it = editionLists().constFind(editionId);
    return it == editionLists().constEnd() ? commonList() : *it;
}

// The interface list is the base, and the plugin uses replace it for a few editions. An edition
// not named for a use falls through to the interface list, so a new edition needs an entry here
// just when its plugins differ.
LanguageList languageList(const QString &editionId, const QString &currentDevice, LanguageUse use)
{
    if (use == LanguageUse::Plugins) {
        if (editionId == QLatin1String("TABAVDeck"))
            return makeList("", "en");
        return translatorList(editionId, currentDevice);
    }
    if (use == LanguageUse::PluginFile) {
        // Plugins carry fewer language files than the application.
        if (editionId == QLatin1String("TABAVDeck"))
            return makeList("", "en");
        if (editionId == QLatin1String("Holqui-744"))
            return makeList("", "ru");
        // Same first position as the interface list but another fallback: index 5 shows the
        // interface in "ar", while the plugin file asked for is the English one. The next two
        // editions follow the same pattern.
        if (editionId == QLatin1String("Bralvi"))
            return makeList("ar", "en");
        if (editionId == QLatin1String("DAZAT"))
            return makeList("pl", "en");
        if (editionId == QLatin1String("SKEGROV_DECK"))
            return makeList("ko", "en");
        if (editionId == QLatin1String("XEFLOK")) {
            // This is a copy, so the change below does not reach the shared table. Position 9 must
            // exist in the edition's list, which has 11 codes; there the interface has "en" and
            // the plugin file "ar".
            LanguageList list = translatorList(editionId, currentDevice);
            list.codes[9] = QStringLiteral("ar");
            return list;
        }
    }
    return translatorList(editionId, currentDevice);
}

// ---- Default index from the system locale ------------------------------------------------------

enum class Script { Any, Simplified, NotSimplified };

// One line of a default table: a system with this language and script gets this position.
struct LocaleRule
{
    QLocale::Language language;
    Script script;
    int index;
};

struct DefaultRules
{
    QVector<LocaleRule> rules;
    // Used when no rule matches the system, or when the matching rule's position is turned down.
    int otherIndex;
};

// The rules that propose a first index for a system locale. The numbers are positions in the
// edition's list: DUSTUV has zh_HK at 1, so its Portuguese is 3 where the common rules say 2. An
// edition without an entry uses the common rules even if its list is shorter or ordered
// differently, which defaultLanguageIndex checks afterwards. An entry with no rules gives its one
// index to every system.
const DefaultRules &defaultRules(const QString &editionId)
{
    using L = QLocale;
    // Hungarian is not matched to an index: the position it used to get is Russian in several
    // editions, which a Hungarian user cannot read.
    static const DefaultRules common = {{{L::Chinese, Script::Simplified, 0},
                                         {L::Chinese, Script::NotSimplified, 10},
                                         {L::Portuguese, Script::Any, 2},
                                         {L::Spanish, Script::Any, 3},
                                         {L::Italian, Script::Any, 4},
                                         {L::German, Script::Any, 5},
                                         {L::French, Script::Any, 6},
                                         {L::Japanese, Script::Any, 7},
                                         {L::Russian, Script::Any, 8},
                                         {L::Korean, Script::Any, 9}},
                                        1};
    static const QHash<QString, DefaultRules> editions = {
        {QStringLiteral("DUSTUV"),
         {{{L::Chinese, Script::Simplified, 0},
           {L::Chinese, Script::NotSimplified, 1},
           {L::Portuguese, Script::Any, 3},
           {L::Spanish, Script::Any, 4},
           {L::Italian, Script::Any, 5},
           {L::German, Script::Any, 6},
           {L::French, Script::Any, 7},
           {L::Japanese, Script::Any, 8},
           {L::Russian, Script::Any, 9}},
          2}},
        {QStringLiteral("ZETOLXostol"),
         {{{L::Chinese, Script::Simplified, 0},
           {L::Chinese, Script::NotSimplified, 8},
           {L::Portuguese, Script::Any, 2},
           {L::Spanish, Script::Any, 3},
           {L::Italian, Script::Any, 4},
           {L::German, Script::Any, 5},
           {L::French, Script::Any, 6},
           {L::Japanese, Script::Any, 7},
           {L::Korean, Script::Any, 9}},
          1}},
        {QStringLiteral("Quastim"),
         {{{L::Chinese, Script::Any, 0},
           {L::Portuguese, Script::Any, 2},
           {L::Spanish, Script::Any, 3},
           {L::Italian, Script::Any, 4},
           {L::German, Script::Any, 5},
           {L::French, Script::Any, 6},
           {L::Japanese, Script::Any, 7},
           {L::Korean, Script::Any, 8}},
          1}},
        {QStringLiteral("JITEM-ONE"),
         {{{L::Portuguese, Script::Any, 1},
           {L::Spanish, Script::Any, 2},
           {L::Italian, Script::Any, 3},
           {L::French, Script::Any, 4},
           {L::German, Script::Any, 5}},
          0}},
        {QStringLiteral("kexoraNuvram142"), {{{L::Chinese, Script::Any, 0}, {L::Japanese, Script::Any, 2}}, 1}},
        {QStringLiteral("BRIGAV"), {{}, 8}},
        {QStringLiteral("Quoflit"), {{}, 8}},
        {QStringLiteral("DUSTUV_ru"), {{}, 0}},
        {QStringLiteral("DUSTUV_zh_CN"), {{}, 0}},
        {QStringLiteral("Bralvi"), {{}, 0}},
        {QStringLiteral("Q-Vreplal"), {{}, 0}},
        {QStringLiteral("DAZAT"), {{}, 0}},
        {QStringLiteral("SKEGROV_DECK"), {{}, 0}},
        {QStringLiteral("KvasalNuvram142TC"), {{}, 0}},
        {QStringLiteral("VRIHO"), {{}, 0}},
        {QStringLiteral("zikit"), {{}, 0}},
    };
    const auto it = editions.constFind(editionId);
    return it == editions.constEnd() ? common : *it;
}

// NotSimplified takes any script but simplified Han, so a Chinese locale matches exactly one of
// the two rules where a table has both.
bool scriptMatches(Script script, const QLocale &locale)
{
    switch (script) {
    case Script::Any: return true;
    case Script::Simplified: return locale.script() == QLocale::SimplifiedHanScript;
    case Script::NotSimplified: return locale.script() != QLocale::SimplifiedHanScript;
    }
    return false;
}

// ---- Settings and files ------------------------------------------------------------------------

QVariant readSetting(const char *key, const QVariant &defaultValue)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QLatin1String(key), defaultValue);
}

void writeSetting(const char *key, const QVariant &value)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QLatin1String(key), value);
}

// Top-level object of a JSON file; empty when the file is missing, unreadable or not an object.
// Qt's parser skips a leading UTF-8 byte-order mark.
QJsonObject readJsonObject(const QString &filePath)
{
    if (!QFile::exists(filePath))
        return {};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString joinedFolder(const QString &folder, const QString &name)
{
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

// ---- Catalogue categories ----------------------------------------------------------------------

using ActionKinds::Category;

// Names the catalogue's categories know besides our kinds and their folders: folders and action
// names that older profiles and plugins still carry.
const QHash<QString, Category> &olderFolderCategories()
{
    // Built on the first call. The keys go through the ActionKinds helpers, so they have the same
    // form as the ids they are compared with.
    static const QHash<QString, Category> table = {
        {ActionKinds::folderName("system.super.hotkey"), Category::Toolbox},
        {ActionKinds::folderName("pagebackorforword"), Category::Toolbox},
        {ActionKinds::folderName("pageindicatororgoto"), Category::Edition},
        {ActionKinds::folderName("actionRing"), Category::ActionRing},
    };
    return table;
}

const QHash<QString, Category> &olderActionCategories()
{
    static const QHash<QString, Category> table = {
        // The plugin suffix is part of this action id.
        {ActionKinds::folderName("device.yiflan8proLED+-"), Category::LED},
        {ActionKinds::fullName("actionRing"), Category::ActionRing},
    };
    return table;
}

// A built-in folder's category is the one its kinds are listed under.
Category pluginCategory(const QString &pluginId)
{
    // Kinds without a category are passed over, so the first one that has a category decides for
    // the folder. None as the result tells the callers that the plugin is not built in.
    for (const ActionKinds::Kind *kind : ActionKinds::ofFolder(pluginId)) {
        if (kind->category != Category::None)
            return kind->category;
    }
    return olderFolderCategories().value(pluginId, Category::None);
}

Category actionCategory(const QString &actionId)
{
    const ActionKinds::Kind *kind = ActionKinds::find(actionId);
    // The kind counts only if its uuid is exactly the given id. Any other id that find() may
    // answer to goes on to the table of older names.
    if (kind && kind->uuid == actionId && kind->category != Category::None)
        return kind->category;
    return olderActionCategories().value(actionId, Category::None);
}

// The edition's own category text matters for Category::Edition alone, and ZETOLXostol replaces
// even that. vMix and YouTube are not looked up for translation.
QString categoryText(Category category, const QString &editionCategory, const QString &editionId)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    // There is no default label, so a compiler can warn when a new category has no text here.
    switch (category) {
    case Category::None: return QString();
    case Category::Edition:
        return editionId == QLatin1String("ZETOLXostol") ? QStringLiteral("Kexora") : editionCategory;
    case Category::Toolbox: return language->getTranslation(QStringLiteral("Toolbox"), QStringLiteral("工具箱"));
    case Category::AudioPlayer:
        return language->getTranslation(QStringLiteral("AudioPlayer"), QStringLiteral("音频播放器"));
    case Category::Touchbar: return language->getTranslation(QStringLiteral("Touchbar"), QStringLiteral("Touchbar"));
    case Category::Multiaction:
        return language->getTranslation(QStringLiteral("Multiaction"), QStringLiteral("操作流"));
    case Category::OBSStudio:
        return language->getTranslation(QStringLiteral("OBSStudio"), QStringLiteral("OBS Studio"));
    case Category::VMix: return QStringLiteral("vMix");
    case Category::YouTube: return QStringLiteral("YouTube");
    case Category::Network: return language->getTranslation(QStringLiteral("Network"), QStringLiteral("网络"));
    case Category::PlainText: return language->getTranslation(QStringLiteral("PlainText"), QStringLiteral("纯文本"));
    case Category::LED: return language->getTranslation(QStringLiteral("LED"), QStringLiteral("LED"));
    case Category::ActionRing:
        return language->getTranslation(QStringLiteral("actionRing"), QStringLiteral("Action Ring"));
    }
    return QString();
}

// Category of a plugin or action that is not built in: its language file, then its manifest,
// then "Custom".
QString folderCategory(const QString &pluginFolder, const QString &editionId)
{
    // The path already falls back to en.json when the file for the chosen language is missing. If
    // that file exists but has no "Category", the manifest is next and en.json is not tried.
    const QString category = getPluginOrLocalizationTranslatedText(getTranslatedFilePath(editionId, pluginFolder),
                                                                   QStringLiteral("Category"));
    if (!category.isEmpty())
        return category;
    const QString manifestCategory = getManifestJsonData(pluginFolder).value(QLatin1String("Category")).toString();
    if (!manifestCategory.isEmpty())
        return manifestCategory;
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
}

// A plugin id names one folder inside the plugins folder; anything that could leave it is refused.
bool isPlainFolderName(const QString &name)
{
    // An empty name or "." would lead to the plugins folder itself and ".." to its parent; a
    // separator could lead further.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

// ---- Tables ------------------------------------------------------------------------------------

QString languageCodeForIndex(const QString &editionId, int index, const QString &currentDevice, LanguageUse use)
{
    const LanguageList list = languageList(editionId, currentDevice, use);
    // Stored indexes arrive here unchecked, so -1 and positions past the end must give the
    // fallback instead of reading outside the list.
    return index >= 0 && index < list.codes.size() ? list.codes.at(index) : list.fallback;
}

int languageListSize(const QString &editionId, const QString &currentDevice)
{
    // Counts the interface's codes; the list for plugin files can be shorter.
    return int(translatorList(editionId, currentDevice).codes.size());
}

// Picks an index without reading or saving a setting. For a Korean system the common rules propose
// 9; Sadriv has "ar" there, which is neither Korean nor English, so the result is 1, its "en".
// TABAVDeck has one code, so the common 1 does not exist and becomes 0.
int defaultLanguageIndex(const QString &editionId, const QLocale &systemLocale, const QString &currentDevice)
{
    const DefaultRules &rules = defaultRules(editionId);
    const int size = languageListSize(editionId, currentDevice);
    int index = rules.otherIndex;
    for (const LocaleRule &rule : rules.rules) {
        if (rule.language != systemLocale.language() || !scriptMatches(rule.script, systemLocale))
            continue;
        // The derived position must exist in the edition's list and hold that language (or
        // English); otherwise the user gets the edition's usual language instead.
        const bool exists = rule.index < size;
        const QString code = exists ? languageCodeForIndex(editionId, rule.index, currentDevice) : QString();
        if (exists && (code == QLatin1String("en") || QLocale(code).language() == rule.language))
            index = rule.index;
        // The first rule that fits language and script settles the matter, even when its position
        // was refused.
        break;
    }
    // Never store a position that the settings dialog cannot show.
    return index < size ? index : 0;
}

// ---- Stored choice -----------------------------------------------------------------------------

int getLanguage(const QString &editionId)
{
    return getLanguage(editionId, QLocale::system());
}

int getLanguage(const QString &editionId, const QLocale &systemLocale)
{
    // -1 stands for "nothing stored". The first call then saves the derived index, so a later
    // change of the system locale does not switch the language. This getter can therefore write a
    // setting, and so can the functions that call it. A stored index is returned without comparing
    // it with the list.
    const int stored = readSetting(languageIndexKey, -1).toInt();
    if (stored != -1)
        return stored;
    const int index = defaultLanguageIndex(editionId, systemLocale, getCurrentDevice());
    saveLanguage(index);
    return index;
}

void saveLanguage(int index)
{
    writeSetting(languageIndexKey, index);
}

QString getLanguageString(const QString &editionId)
{
    const int index = getLanguage(editionId);
    return languageCodeForIndex(editionId, index, getCurrentDevice(), LanguageUse::Translator);
}

QString getTranslatedFileName(const QString &editionId)
{
    const int index = getLanguage(editionId);
    // This use can differ from the one in getTranslatedFilePath: for XEFLOK at index 9 the name is
    // "en", while the path asks for ar.json.
    return languageCodeForIndex(editionId, index, getCurrentDevice(), LanguageUse::Plugins);
}

QString getTranslatedFilePath(const QString &editionId, const QString &folder)
{
    const QString base = QDir::toNativeSeparators(folder + QLatin1Char('/'));
    const int index = getLanguage(editionId);
    const QString file = base + languageCodeForIndex(editionId, index, getCurrentDevice(), LanguageUse::PluginFile)
                         + QStringLiteral(".json");
    // Just the chosen language's file is tested. The English path is returned even if nothing is
    // there; the readers below treat a missing file as one without texts.
    if (QFile::exists(file))
        return file;
    return base + QStringLiteral("en.json");
}

QString getTranslatedFilePath(const QString &editionId, const QString &folder, const QString &subPath)
{
    // The third argument names a folder below the first, not a file.
    return getTranslatedFilePath(editionId, joinedFolder(folder, subPath));
}

QString getLanguageStringName(const QString &editionId)
{
    // A stored code wins over the index, even when the two disagree.
    const QString stored = readSetting(languageStringKey, QString()).toString();
    return stored.isEmpty() ? getLanguageString(editionId) : stored;
}

void saveLanguageStringName(const QString &code)
{
    writeSetting(languageStringKey, code);
}

int getEnglishCode(const QString &editionId)
{
    // This and the next three functions repeat positions from the edition lists. -1 means that the
    // edition is not answered here, not that it lacks the language: Brenwick has English at 1 and
    // still gets -1.
    return editionId == QLatin1String("DUSTUV") ? 2 : -1;
}

int getSimplifiedChineseCode(const QString &editionId)
{
    return editionId == QLatin1String("DUSTUV") || editionId == QLatin1String("Brenwick") ? 0 : -1;
}

int getTraditionalChinesesCode(const QString &editionId)
{
    return editionId == QLatin1String("DUSTUV") ? 1 : -1;
}

int getRussianCode(const QString &editionId)
{
    return editionId == QLatin1String("DUSTUV") ? 9 : -1;
}

// ---- Plugin language files ---------------------------------------------------------------------

QString getPluginOrLocalizationTranslatedText(const QString &filePath, const QString &key)
{
    const QJsonObject root = readJsonObject(filePath);
    if (root.isEmpty())
        return QString();
    // A missing key and a value that is not text both give an empty text.
    return root.value(key).toString();
}

QString getActionTranslatedText(const QString &filePath, const QString &actionKey, const QString &field)
{
    // The file holds one object per action at its top level, such as {"some.action": {"Name":
    // "Open"}}. A key that is absent or holds something else gives an empty object and so an empty
    // text.
    const QJsonObject action = readJsonObject(filePath).value(actionKey).toObject();
    if (action.isEmpty())
        return QString();
    return action.value(field).toString();
}

namespace {

// The "Name" of each action in the language files of a plugin folder (its JSON files but the
// manifest). Titles ask for them on every paint: they are read once and held while a watch of
// the folder says no file in it was added, removed or written.
struct KeptNames
{
    // Null until the folder has been read for the first time.
    std::shared_ptr<FileWatch> watch;
    // Absolute paths, without the manifest.
    QStringList files;
    // Empty names are kept too, so a file that lacks the action is not parsed again for it.
    QHash<QString, QString> names;            // by file and action
    QHash<QString, QStringList> defaultNames; // by action
};

// One cache for the whole program, with an entry per plugin folder that is refilled when the
// folder's watch reports a change. The public methods take the lock and the private helpers expect
// it to be held. The mutex is not recursive, so a public method must not call another one.
class PluginNames
{
public:
    static PluginNames &instance()
    {
        static PluginNames names;
        return names;
    }

    QStringList defaultNames(const QString &pluginFolder, const QString &actionKey)
    {
        QMutexLocker locker(&m_lock);
        KeptNames &folder = current(pluginFolder);
        auto found = folder.defaultNames.constFind(actionKey);
        if (found == folder.defaultNames.constEnd()) {
            QStringList names;
            // Collects the action's name from each language file, leaving out files that have
            // none. nameIn adds to the folder's names and touches neither the list being walked
            // nor the table that found points into.
            for (const QString &file : std::as_const(folder.files)) {
                const QString name = nameIn(folder, file, actionKey);
                if (!name.isEmpty())
                    names.append(name);
            }
            found = folder.defaultNames.insert(actionKey, names);
        }
        // Returned by value, since another thread may clear the table as soon as the lock is
        // released.
        return *found;
    }

    // The action's name in one language file of the folder.
    QString name(const QString &pluginFolder, const QString &file, const QString &actionKey)
    {
        // The file should lie directly in the plugin folder: the watch covers that folder, and a
        // change elsewhere would leave an old name in use.
        QMutexLocker locker(&m_lock);
        return nameIn(current(pluginFolder), file, actionKey);
    }

private:
    // Gives the folder's entry, read anew when it is new or its watch has seen a change. The
    // reference is good while the lock is held, as a later insertion into m_kept may move the
    // entries.
    KeptNames &current(const QString &pluginFolder)
    {
        KeptNames &folder = m_kept[pluginFolder];
        if (!folder.watch || folder.watch->changed()) {
            // The watch goes first: a file written while the folder is read is told by it.
            folder.watch = std::make_shared<FileWatch>(pluginFolder, FileWatch::Scope::Folder);
            // The three tables are dropped together, because the names were read from the files
            // listed in the first. A folder that does not exist ends up with an empty file list
            // and no names.
            folder.files.clear();
            folder.names.clear();
            folder.defaultNames.clear();
            for (const QFileInfo &file : QDir(pluginFolder).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
                if (file.fileName() != QLatin1String("manifest.json"))
                    folder.files.append(file.absoluteFilePath());
            }
        }
        return folder;
    }

    static QString nameIn(KeptNames &folder, const QString &file, const QString &actionKey)
    {
        // The line break keeps file and action apart; without it "a" with "bc" and "ab" with "c"
        // would share one key.
        const QString key = file + QLatin1Char('\n') + actionKey;
        auto found = folder.names.constFind(key);
        if (found == folder.names.constEnd())
            found = folder.names.insert(key, getActionTranslatedText(file, actionKey, QStringLiteral("Name")));
        return *found;
    }

    // Guards m_kept and all its entries. Files are also read under it, so other threads wait while
    // a folder is read.
    QMutex m_lock;
    QHash<QString, KeptNames> m_kept;
};

} // namespace

// Changes a title to the interface language if it is a default text in some language, and leaves
// one the user typed alone. If a plugin's files name an action "Ordner" in de.json and "Folder" in
// en.json, a stored "Ordner" becomes "Folder" under English, while "My files" stays. The
// application's own default titles are tried before the plugin's names. A typed title that equals
// a default name is translated as well.
QString titleInInterfaceLanguage(const QString &pluginFolder, const QString &actionKey, const QString &title,
                                 const QString &editionId)
{
    if (title.isEmpty())
        return title;
    LanguageUtilities *language = LanguageUtilities::instance();
    const QStringList sceneTitles = language->keysWithText(title, QStringLiteral("DefaultTitle"));
    if (!sceneTitles.isEmpty())
        return language->getTranslation(sceneTitles.first(), title);
    // The empty folder is ruled out first, so the cache does not create an entry and a watch for
    // it.
    if (pluginFolder.isEmpty() || !PluginNames::instance().defaultNames(pluginFolder, actionKey).contains(title))
        return title;
    const QString shown = PluginNames::instance().name(pluginFolder, getTranslatedFilePath(editionId, pluginFolder),
                                                       actionKey);
    // The chosen language's file may lack the name although another file has it; the title then
    // stays as stored.
    return shown.isEmpty() ? title : shown;
}

// Uses the chosen language's name whatever the stored one is, where titleInInterfaceLanguage first
// checks that the text is a default. It parses the file on each call instead of asking
// PluginNames, which matters if it is called often.
QString shownActionName(const QString &pluginFolder, const QString &actionKey, const QString &storedName,
                        const QString &editionId)
{
    QString name;
    if (!pluginFolder.isEmpty())
        name = getActionTranslatedText(getTranslatedFilePath(editionId, pluginFolder), actionKey,
                                       QStringLiteral("Name"));
    return name.isEmpty() ? storedName : name;
}

// ---- Catalogue categories ----------------------------------------------------------------------

QString getPluginCategory(const QString &pluginId, const QString &pluginsFolder, const QString &editionCategory,
                          const QString &editionId)
{
    // Built-in plugins are settled before any folder is looked at, so they need no plugins folder.
    // Any other plugin gets an empty category when that folder is not given.
    const Category builtIn = pluginCategory(pluginId);
    if (builtIn != Category::None)
        return categoryText(builtIn, editionCategory, editionId);
    if (pluginsFolder.isEmpty())
        return QString();
    // Checked before the id becomes part of a path; a refused id is listed under the general
    // "Custom" category and no file is read for it.
    if (!isPlainFolderName(pluginId))
        return LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom"), QStringLiteral("自定义"));
    return folderCategory(joinedFolder(pluginsFolder, pluginId), editionId);
}

QString getActionCategory(const QString &actionId, const QString &pluginFolder, const QString &editionCategory,
                          const QString &editionId)
{
    const Category builtIn = actionCategory(actionId);
    if (builtIn != Category::None)
        return categoryText(builtIn, editionCategory, editionId);
    // Here the caller passes the plugin's complete folder path, not an id to be joined to the
    // plugins folder.
    return folderCategory(pluginFolder, editionId);
}

bool isBuiltInCategoryAction(const QString &actionId)
{
    // Ids from the table of older action names count as built in too.
    return actionCategory(actionId) != Category::None;
}

// ---- Names -------------------------------------------------------------------------------------

bool isSceneNameExist(const QString &key, const QString &name)
{
    return LanguageUtilities::instance()->isTranslationExist(key, name);
}

QString getCurrentLanguageSceneName(const QString &key, const QString &name)
{
    return LanguageUtilities::instance()->getTranslation(key, name);
}

QString getSoftwareDefaultFontFamily()
{
    return QGuiApplication::font().family();
}

} // namespace Utilities
