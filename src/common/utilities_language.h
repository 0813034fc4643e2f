#pragma once

#include <QLocale>
#include <QString>

// Language choice and localized texts.
//
// The user's language is stored as an index into a list of language codes that depends on the
// edition; these functions turn it into a code, choose a first index from the system language,
// and read the localized texts and catalogue categories of plugins and actions.
namespace Utilities {

// ---- Stored choice -----------------------------------------------------------------------------
// The stored index, or (nothing stored yet) the default index derived from the system locale,
// which is then stored at once.
int getLanguage(const QString &editionId);
int getLanguage(const QString &editionId, const QLocale &systemLocale);
void saveLanguage(int index);

// Code of the stored index for the translator, web requests and content addresses.
QString getLanguageString(const QString &editionId);
// Code reported to plugins, the store page and the keyboard settings page.
QString getTranslatedFileName(const QString &editionId);
// Path of the language file to read in a plugin folder: "<folder>/<code>.json" when that file
// exists, else "<folder>/en.json" (not checked).
QString getTranslatedFilePath(const QString &editionId, const QString &folder);
QString getTranslatedFilePath(const QString &editionId, const QString &folder, const QString &subPath);

// "KexoraLanguage/languageString" when set, else getLanguageString().
QString getLanguageStringName(const QString &editionId);
void saveLanguageStringName(const QString &code);

// Positions of four languages in the edition's list, -1 when the edition has none.
int getEnglishCode(const QString &editionId);
int getSimplifiedChineseCode(const QString &editionId);
int getTraditionalChinesesCode(const QString &editionId);
int getRussianCode(const QString &editionId);

// ---- Plugin language files ---------------------------------------------------------------------
// A top-level text of a plugin language file; empty when the file, the member or a string is missing.
QString getPluginOrLocalizationTranslatedText(const QString &filePath, const QString &key);
// A text of one action's object in a plugin language file; empty likewise.
QString getActionTranslatedText(const QString &filePath, const QString &actionKey, const QString &field);
// A key title that is still a default, in whatever language it was made, reads as that default
// in the interface language: the title a shipped scene gave the key (the text of a translation
// key named "DefaultTitle..." in any loaded language) or its kind's default name (in any
// language the plugin folder holds). Any other title is the user's own and stays.
QString titleInInterfaceLanguage(const QString &pluginFolder, const QString &actionKey, const QString &title,
                                 const QString &editionId);
// The name an action kind shows (the editor's header, a question about a key): its plugin's
// translation in the interface language, else the name it was stored with.
QString shownActionName(const QString &pluginFolder, const QString &actionKey, const QString &storedName,
                        const QString &editionId);

// ---- Catalogue categories ----------------------------------------------------------------------
QString getPluginCategory(const QString &pluginId, const QString &pluginsFolder, const QString &editionCategory,
                          const QString &editionId);
QString getActionCategory(const QString &actionId, const QString &pluginFolder, const QString &editionCategory,
                          const QString &editionId);
// Whether the action is one of the kinds whose category the application names itself (in the
// interface language), whatever a plugin manifest says.
bool isBuiltInCategoryAction(const QString &actionId);

// ---- Names that may be the translation of a known key ------------------------------------------
bool isSceneNameExist(const QString &key, const QString &name);
QString getCurrentLanguageSceneName(const QString &key, const QString &name);

QString getSoftwareDefaultFontFamily();

// ---- The fixed tables, for callers that already know the index ---------------------------------
enum class LanguageUse {
    Translator, // getLanguageString
    Plugins,    // getTranslatedFileName
    PluginFile, // the file name of getTranslatedFilePath (without ".json")
};
// Code at a position of the edition's list; an index that is no position gives the list's
// fall-back code. The current device model matters for one edition only.
QString languageCodeForIndex(const QString &editionId, int index, const QString &currentDevice,
                             LanguageUse use = LanguageUse::Translator);
// Number of positions of the edition's list (what the settings dialog offers).
int languageListSize(const QString &editionId, const QString &currentDevice);
// The first index for a user who has chosen nothing yet, from the system locale.
int defaultLanguageIndex(const QString &editionId, const QLocale &systemLocale, const QString &currentDevice);

} // namespace Utilities
