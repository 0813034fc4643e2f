/*
 * Checks how a stored language index, an edition name and a device model together decide which
 * language the interface, the plugin texts and the plugin files use. Data-driven tests compare
 * lists written as short text rows with what Utilities returns. The other tests go through the
 * settings file or through JSON files in temporary folders. State that outlives a call sits in two
 * places, the settings file and the LanguageUtilities singleton, and both are reset before each
 * row. Tests of translated categories and scene names must call initLanguage and then
 * setLanguageString before they compare.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An edition that none of the language tables names.
const QString plainEdition = QStringLiteral("Kvebrid");

// Writes straight into the settings file, past the setters of Utilities, so a test can plant
// values such as text where a number belongs.
void storeSetting(const QString &key, const QVariant &value)
{
    // The object is local on purpose: its destructor writes pending changes to the file, so the
    // value is stored by the time the helper returns.
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// Gives an invalid QVariant when the key is absent, which is how defaultIndexIsStoredOnce proves
// that nothing has been stored yet.
QVariant storedSetting(const QString &key)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    return settings.value(key);
}

// Uses the same key that getLanguage fills with its default. Once this has run, the locale passed
// to getLanguage no longer matters.
void storeIndex(int index)
{
    storeSetting("KexoraLanguage/language", index);
}
// Readers such as getLanguageString take no device argument, so a test has to save the model first
// to influence them.
void storeDevice(const QString &model)
{
    Utilities::saveCurrentDevice(model);
}

// "codes | fall-back" as the edition's language list is written; expands it over the indexes
// -1 to 11 (every index outside the list gives the fall-back).
QStringList expandList(const QString &row)
{
    // A row must contain a '|', because the part after it is read without a check. The part before
    // it may be blank: " | en" has no codes and yields en at all 13 positions.
    const QStringList parts = row.split('|');
    // Skipping empty parts drops the blank before the '|', which would otherwise count as one more
    // code and shift the end of the list.
    const QStringList codes = parts.at(0).split(' ', Qt::SkipEmptyParts);
    const QString fallback = parts.at(1).trimmed();
    QStringList result;
    // For "ja en | en" this gives en for -1, ja for 0, en for 1 and the fall-back en for 2 to 11.
    // Starting at -1 and ending at 11 covers both sides of the longest list, which has 11 codes.
    for (int index = -1; index <= 11; ++index)
        result << (index >= 0 && index < codes.size() ? codes.at(index) : fallback);
    return result;
}

// Must walk the same range as expandList, since the two results are compared position by position.
// Position 0 in a failure message therefore stands for index -1, and position 6 for index 5.
QStringList codesFor(const QString &edition, const QString &device, Utilities::LanguageUse use)
{
    QStringList result;
    for (int index = -1; index <= 11; ++index)
        result << Utilities::languageCodeForIndex(edition, index, device, use);
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the slots ending in _data,
// which supply the rows for the slot of the same name. A _data slot must keep its partner's name
// and declare its columns before adding rows.
class TestLanguageChoice : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the index, device or loaded language of an earlier one.
    void init()
    {
        KXTest::resetUserData();
        // Dropping the singleton makes the next instance() call start without loaded language
        // tables. builtInCategories depends on this for its first comparison.
        delete LanguageUtilities::instance();
    }
    // Runs after a failed comparison too, so a row that stops halfway leaves no singleton behind.
    void cleanup() { delete LanguageUtilities::instance(); }

    // ---- The language lists ---------------------------------------------------------------------

    void languageLists_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("translator");
        // Empty and blank differ here. "" means the translator list applies, while " | en" is a
        // list of its own without codes.
        QTest::addColumn<QString>("plugins");    // empty: as for the translator
        QTest::addColumn<QString>("pluginFile"); // empty: as for the translator
        // Positions 8 to 10 are spelled out as en although the fall-back is en as well, so the row
        // shows the full length of 11 entries.
        const QString common = "zh_CN en pt es it de fr ja en en en | en";
        QTest::newRow("not named") << plainEdition << "" << common << ""
                                   << "";
        QTest::newRow("empty id") << ""
                                  << "" << common << ""
                                  << "";
        // Edition names are compared exactly. In lower case the name gets the common list, where
        // index 1 is en, whereas DUSTUV has zh_HK there.
        QTest::newRow("case matters") << "dustuv"
                                      << "" << common << ""
                                      << "";
        QTest::newRow("Quoflit") << "Quoflit"
                                 << "" << common << ""
                                 << "";
        QTest::newRow("Brenwick") << "Brenwick"
                                  << ""
                                  << "zh_CN en pt es it de fr ja ru ko zh_HK | en"
                                  << ""
                                  << "";
        QTest::newRow("Sadriv") << "Sadriv"
                                << ""
                                << "zh_CN en pt es it de fr ja ru ar en | en"
                                << ""
                                << "";
        // The plugin file list differs from the translator list at one position: index 9 is en for
        // the interface and ar for the file.
        QTest::newRow("XEFLOK") << "XEFLOK"
                                << ""
                                << "zh_CN en pt es it de fr ja ru en ko | en"
                                << ""
                                << "zh_CN en pt es it de fr ja ru ar ko | en";
        QTest::newRow("taryor") << "taryor"
                                << ""
                                << "zh_CN en pt es it de fr ja ru en en | en"
                                << ""
                                << "";
        // zh_HK at position 1 pushes all later languages up by one compared with the common list,
        // so German is 6 here and not 5. The default index rows for this edition follow that
        // shift.
        QTest::newRow("DUSTUV") << "DUSTUV"
                                << ""
                                << "zh_CN zh_HK en pt es it de fr ja ru | en"
                                << ""
                                << "";
        QTest::newRow("ZETOLXostol") << "ZETOLXostol"
                                     << ""
                                     << "zh_CN en pt es it de fr ja zh_HK ko | en"
                                     << ""
                                     << "";
        QTest::newRow("Quastim") << "Quastim"
                                 << ""
                                 << "zh_CN en pt es it de fr ja ko | en"
                                 << ""
                                 << "";
        // The fall-back need not be English. Here -1 and everything from 9 upwards give ko, the
        // same code as position 8.
        QTest::newRow("BRIGAV") << "BRIGAV"
                                << ""
                                << "zh_CN en pt es it de fr ja ko | ko"
                                << ""
                                << "";
        QTest::newRow("JITEM-ONE") << "JITEM-ONE"
                                   << ""
                                   << "en pt es it fr de | en"
                                   << ""
                                   << "";
        QTest::newRow("zikit") << "zikit"
                               << ""
                               << "en de fr ja it es | en"
                               << ""
                               << "";
        QTest::newRow("KvasalNuvram142TC") << "KvasalNuvram142TC"
                                           << ""
                                           << "zh_HK en ja | en"
                                           << ""
                                           << "";
        QTest::newRow("kexoraNuvram142") << "kexoraNuvram142"
                                         << ""
                                         << "zh_CN en ja | en"
                                         << ""
                                         << "";
        QTest::newRow("VRIHO") << "VRIHO"
                               << ""
                               << "ja en | en"
                               << ""
                               << "";
        QTest::newRow("Neplux") << "Neplux"
                                << ""
                                << "ru en | en"
                                << ""
                                << "";
        QTest::newRow("DUSTUV_zh_CN") << "DUSTUV_zh_CN"
                                      << ""
                                      << "zh_CN zh_HK | en"
                                      << ""
                                      << "";
        QTest::newRow("Q-Vreplal") << "Q-Vreplal"
                                   << "UnknownDevice"
                                   << "ko en | en"
                                   << ""
                                   << "";
        // For this edition the device matters too: with this model Korean disappears and position
        // 0 becomes en. An unknown model, as in the row before, keeps ko.
        QTest::newRow("Q-Vreplal Trozol44Krezek7V25") << "Q-Vreplal"
                                                      << "Trozol44Krezek7V25"
                                                      << "en | en"
                                                      << ""
                                                      << "";
        QTest::newRow("Q-Vreplal Tazom828Zatrek77V25") << "Q-Vreplal"
                                                       << "Tazom828Zatrek77V25"
                                                       << "en | en"
                                                       << ""
                                                       << "";
        // The device alone changes nothing. The same model with another edition leaves that
        // edition's list as it is.
        QTest::newRow("other edition, same device") << "DUSTUV"
                                                    << "Trozol44Krezek7V25"
                                                    << "zh_CN zh_HK en pt es it de fr ja ru | en"
                                                    << ""
                                                    << "";
        // The two lists swap their fall-back. Index 3 gives ar for the interface but en for the
        // plugin file, and index 1 gives en in both, once from the list and once from the
        // fall-back.
        QTest::newRow("Bralvi") << "Bralvi"
                                << ""
                                << "ar en | ar"
                                << ""
                                << "ar | en";
        QTest::newRow("DAZAT") << "DAZAT"
                               << ""
                               << "pl en | pl"
                               << ""
                               << "pl | en";
        QTest::newRow("SKEGROV_DECK") << "SKEGROV_DECK"
                                      << ""
                                      << "ko en | ko"
                                      << ""
                                      << "ko | en";
        QTest::newRow("DUSTUV_ru") << "DUSTUV_ru"
                                   << ""
                                   << "ru | ru"
                                   << ""
                                   << "";
        // The interface is Turkish at all indexes, while plugin texts and plugin files are English
        // at all indexes, 0 included.
        QTest::newRow("TABAVDeck") << "TABAVDeck"
                                   << ""
                                   << "tr | tr"
                                   << " | en"
                                   << " | en";
        // The interface follows the common list, yet the plugin file is ru whatever the index, so
        // index 5 pairs a German interface with ru.json.
        QTest::newRow("Holqui-744") << "Holqui-744"
                                    << "" << common << ""
                                    << " | ru";
    }
    // Passes edition, index and device directly, so neither the settings file nor the locale takes
    // part. The way through the settings is left to storedIndexReachesEveryReader.
    void languageLists()
    {
        QFETCH(QString, edition);
        QFETCH(QString, device);
        QFETCH(QString, translator);
        QFETCH(QString, plugins);
        QFETCH(QString, pluginFile);
        using Use = Utilities::LanguageUse;
        QCOMPARE(codesFor(edition, device, Use::Translator), expandList(translator));
        // Tests for emptiness before any trimming, so " | en" counts as given and is not replaced
        // by the translator list.
        QCOMPARE(codesFor(edition, device, Use::Plugins), expandList(plugins.isEmpty() ? translator : plugins));
        QCOMPARE(codesFor(edition, device, Use::PluginFile),
                 expandList(pluginFile.isEmpty() ? translator : pluginFile));
    }

    // The stored index goes through the settings file to all three readers.
    void storedIndexReachesEveryReader_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("translator");
        QTest::addColumn<QString>("plugins");
        QTest::addColumn<QString>("pluginFile");
        QTest::newRow("DUSTUV 1") << "DUSTUV"
                                  << "" << 1 << "zh_HK"
                                  << "zh_HK"
                                  << "zh_HK";
        // The list of DUSTUV ends at 9, so 12 lies outside it and all three readers give the
        // fall-back en.
        QTest::newRow("DUSTUV 12") << "DUSTUV"
                                   << "" << 12 << "en"
                                   << "en"
                                   << "en";
        QTest::newRow("kexoraNuvram142 2") << "kexoraNuvram142"
                                           << "" << 2 << "ja"
                                           << "ja"
                                           << "ja";
        // One stored index, two languages: the interface reads tr, while the plugin readers have
        // no codes to pick from and take en.
        QTest::newRow("TABAVDeck") << "TABAVDeck"
                                   << "" << 0 << "tr"
                                   << "en"
                                   << "en";
        QTest::newRow("Q-Vreplal 0") << "Q-Vreplal"
                                     << "" << 0 << "ko"
                                     << "ko"
                                     << "ko";
        // Same edition and index as the row before. Only the saved device differs, so the change
        // from ko to en shows that the readers look up the stored model.
        QTest::newRow("Q-Vreplal, device without Korean") << "Q-Vreplal"
                                                          << "Trozol44Krezek7V25" << 0 << "en"
                                                          << "en"
                                                          << "en";
        // Index 3 is past the end of both lists, so the difference between ar and en comes purely
        // from the two fall-backs.
        QTest::newRow("Bralvi 3") << "Bralvi"
                                  << "" << 3 << "ar"
                                  << "ar"
                                  << "en";
        QTest::newRow("Bralvi 0") << "Bralvi"
                                  << "" << 0 << "ar"
                                  << "ar"
                                  << "ar";
        QTest::newRow("XEFLOK 9") << "XEFLOK"
                                  << "" << 9 << "en"
                                  << "en"
                                  << "ar";
        QTest::newRow("Holqui-744 5") << "Holqui-744"
                                      << "" << 5 << "de"
                                      << "de"
                                      << "ru";
    }
    void storedIndexReachesEveryReader()
    {
        QFETCH(QString, edition);
        QFETCH(QString, device);
        QFETCH(int, index);
        QFETCH(QString, translator);
        QFETCH(QString, plugins);
        QFETCH(QString, pluginFile);
        // Rows without a device leave the setting untouched after the reset in init, instead of
        // saving an empty model name.
        if (!device.isEmpty())
            storeDevice(device);
        Utilities::saveLanguage(index);
        // The German locale is a decoy. For DUSTUV it would give 6, so getting the row's index
        // back proves that a stored value wins over the locale.
        QCOMPARE(Utilities::getLanguage(edition, QLocale("de_DE")), index);
        QCOMPARE(Utilities::getLanguageString(edition), translator);
        QCOMPARE(Utilities::getTranslatedFileName(edition), plugins);

        // With every language file present, the path names the chosen one.
        QTemporaryDir plugin;
        // All files must exist, because getTranslatedFilePath switches to en.json when the chosen
        // file is missing. With a gap here, a wrong choice could not be told from that switch.
        for (const QString &code : LanguageUtilities::languageCodes())
            KXTest::writeFile(plugin.path() + "/" + code + ".json", "{}");
        // This reader uses the plugin file list, which is why it is compared with its own column
        // and not with the one for getTranslatedFileName.
        QCOMPARE(Utilities::getTranslatedFilePath(edition, plugin.path()), plugin.path() + "/" + pluginFile + ".json");
    }

    // ---- Default index from the system locale ---------------------------------------------------

    void defaultIndex_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("index");
        // The number is a position in the edition's list, not a fixed language id. Counting from 0
        // in "zh_CN en pt es it de", German is 5.
        QTest::newRow("German") << plainEdition << "de_DE" << 5;
        QTest::newRow("Simplified Chinese") << plainEdition << "zh_CN" << 0;
        // An edition without a list of its own still gets 10 for Traditional Chinese, 8 for
        // Russian and 9 for Korean, although the common list holds en at these positions.
        QTest::newRow("Traditional Chinese") << plainEdition << "zh_TW" << 10;
        QTest::newRow("Hong Kong Chinese") << plainEdition << "zh_HK" << 10;
        QTest::newRow("Portuguese") << plainEdition << "pt_BR" << 2;
        QTest::newRow("Spanish") << plainEdition << "es_MX" << 3;
        QTest::newRow("Italian") << plainEdition << "it_IT" << 4;
        QTest::newRow("French") << plainEdition << "fr_CA" << 6;
        QTest::newRow("Japanese") << plainEdition << "ja_JP" << 7;
        QTest::newRow("Russian") << plainEdition << "ru_RU" << 8;
        QTest::newRow("Korean") << plainEdition << "ko_KR" << 9;
        QTest::newRow("English") << plainEdition << "en_US" << 1;
        QTest::newRow("Polish") << plainEdition << "pl_PL" << 1;
        QTest::newRow("C locale") << plainEdition << "C" << 1;
        // Hungarian is an "other" language, not the position of Russian.
        QTest::newRow("Hungarian") << plainEdition << "hu_HU" << 1;
        QTest::newRow("Hungarian, Brenwick") << "Brenwick"
                                             << "hu_HU" << 1;
        QTest::newRow("Traditional Chinese, Brenwick") << "Brenwick"
                                                       << "zh_TW" << 10;
        QTest::newRow("Russian, Brenwick") << "Brenwick"
                                           << "ru_RU" << 8;
        // A position that holds another language is not taken.
        QTest::newRow("Korean, Sadriv") << "Sadriv"
                                        << "ko_KR" << 1;
        // Position 10 belongs to ko in this edition, so Traditional Chinese goes to 1, which is
        // en.
        QTest::newRow("Traditional Chinese, XEFLOK") << "XEFLOK"
                                                     << "zh_TW" << 1;
        QTest::newRow("Korean, XEFLOK") << "XEFLOK"
                                        << "ko_KR" << 9;
        // A position outside the edition's list is not stored.
        QTest::newRow("German, Neplux") << "Neplux"
                                        << "de_DE" << 1;
        // The list has a single entry, so 0 is the one index inside it. English cannot be chosen
        // here as it is for Neplux, where en sits at 1.
        QTest::newRow("German, TABAVDeck") << "TABAVDeck"
                                           << "de_DE" << 0;
        QTest::newRow("DUSTUV Simplified Chinese") << "DUSTUV"
                                                   << "zh_CN" << 0;
        // This edition has both Chinese variants, Simplified at 0 and Traditional at 1, so the
        // region in the locale decides between them.
        QTest::newRow("DUSTUV Traditional Chinese") << "DUSTUV"
                                                    << "zh_TW" << 1;
        QTest::newRow("DUSTUV Portuguese") << "DUSTUV"
                                           << "pt_PT" << 3;
        QTest::newRow("DUSTUV Japanese") << "DUSTUV"
                                         << "ja_JP" << 8;
        QTest::newRow("DUSTUV Russian") << "DUSTUV"
                                        << "ru_RU" << 9;
        // Korean is not in this list, and the default for such locales is the position of en,
        // which is 2 here and not 1.
        QTest::newRow("DUSTUV Korean") << "DUSTUV"
                                       << "ko_KR" << 2;
        QTest::newRow("DUSTUV English") << "DUSTUV"
                                        << "en_GB" << 2;
        QTest::newRow("ZETOLXostol Traditional Chinese") << "ZETOLXostol"
                                                         << "zh_HK" << 8;
        QTest::newRow("ZETOLXostol Korean") << "ZETOLXostol"
                                            << "ko_KR" << 9;
        QTest::newRow("ZETOLXostol Russian") << "ZETOLXostol"
                                             << "ru_RU" << 1;
        // Without zh_HK in its list, this edition gives Traditional Chinese users zh_CN at 0.
        // Sharing the script family counts for more than English here, unlike in XEFLOK, where the
        // result is 1.
        QTest::newRow("Quastim Traditional Chinese") << "Quastim"
                                                     << "zh_TW" << 0;
        QTest::newRow("Quastim Korean") << "Quastim"
                                        << "ko_KR" << 8;
        // German and French stand in a different order in this list than in the common one, 5 and
        // 4 instead of 5 and 6, so a shared table of positions would miss French.
        QTest::newRow("JITEM-ONE German") << "JITEM-ONE"
                                          << "de_AT" << 5;
        QTest::newRow("JITEM-ONE French") << "JITEM-ONE"
                                          << "fr_FR" << 4;
        // Chinese is absent from this list and en is its first entry, hence 0.
        QTest::newRow("JITEM-ONE Chinese") << "JITEM-ONE"
                                           << "zh_CN" << 0;
        QTest::newRow("kexoraNuvram142 Traditional Chinese") << "kexoraNuvram142"
                                                             << "zh_TW" << 0;
        QTest::newRow("kexoraNuvram142 Japanese") << "kexoraNuvram142"
                                                  << "ja_JP" << 2;
        QTest::newRow("kexoraNuvram142 German") << "kexoraNuvram142"
                                                << "de_DE" << 1;
        // German would be position 5 in this edition's list, but the expected default is 8, its ko
        // entry.
        QTest::newRow("BRIGAV") << "BRIGAV"
                                << "de_DE" << 8;
        QTest::newRow("Quoflit") << "Quoflit"
                                 << "zh_CN" << 8;
        // These editions start at 0 for both locales, whatever their list holds there. For VRIHO
        // that is ja, and zikit gets 0 for German although de stands at 1.
        for (const char *edition : {"DUSTUV_ru", "DUSTUV_zh_CN", "Bralvi", "Q-Vreplal", "DAZAT", "SKEGROV_DECK",
                                    "KvasalNuvram142TC", "VRIHO", "zikit"}) {
            // addRow formats the name like printf, which keeps the row names distinct across the
            // editions of the loop.
            QTest::addRow("%s German", edition) << edition << "de_DE" << 0;
            QTest::addRow("%s Simplified Chinese", edition) << edition << "zh_CN" << 0;
        }
    }
    void defaultIndex()
    {
        QFETCH(QString, edition);
        QFETCH(QString, locale);
        QFETCH(int, index);
        QCOMPARE(Utilities::getLanguage(edition, QLocale(locale)), index);
        // getLanguage does more than read: when no index is stored it also writes the default it
        // worked out. Later calls depend on that write.
        QCOMPARE(storedSetting("KexoraLanguage/language").toInt(), index);
    }

    // The steps build on each other: the key is absent, the first call fills it, and the calls
    // after that must ignore their locale.
    void defaultIndexIsStoredOnce()
    {
        QVERIFY(!storedSetting("KexoraLanguage/language").isValid());
        QCOMPARE(Utilities::getLanguage(plainEdition, QLocale("de_DE")), 5);
        QCOMPARE(Utilities::getLanguageString(plainEdition), QString("de"));
        // A later change of the system language does not change the choice.
        QCOMPARE(Utilities::getLanguage(plainEdition, QLocale("fr_FR")), 5);
        // The index is stored once for all editions and is not converted. German's 5 stays 5 for
        // VRIHO, whose list has two entries, so the language string becomes the fall-back en.
        QCOMPARE(Utilities::getLanguage("VRIHO", QLocale("fr_FR")), 5);
        QCOMPARE(Utilities::getLanguageString("VRIHO"), QString("en"));
    }

    // getLanguage checks neither type nor range. The mapping from index to code is what has to
    // cope with odd values.
    void storedValueIsReturnedAsItIs()
    {
        storeSetting("KexoraLanguage/language", "not a number");
        // Text that is no number reads as 0. The German default for this edition would be 6, so
        // the result shows that an unreadable value still counts as stored.
        QCOMPARE(Utilities::getLanguage("DUSTUV", QLocale("de_DE")), 0);
        storeIndex(-7);
        // A negative index comes back unchanged, and the next line shows that it then maps to the
        // fall-back like any index outside the list.
        QCOMPARE(Utilities::getLanguage("DUSTUV", QLocale("de_DE")), -7);
        QCOMPARE(Utilities::getLanguageString("DUSTUV"), QString("en"));
    }

    // A language can also be stored by name. The name wins in getLanguageStringName, and while it
    // is empty or absent the code is taken from the index, here 1 for zh_HK.
    void languageStringName()
    {
        storeIndex(1);
        QCOMPARE(Utilities::getLanguageStringName("DUSTUV"), QString("zh_HK"));
        Utilities::saveLanguageStringName("ko");
        QCOMPARE(Utilities::getLanguageStringName("DUSTUV"), QString("ko"));
        // Saving a name leaves the index alone, so the two readers can disagree: one says ko, the
        // other still zh_HK.
        QCOMPARE(Utilities::getLanguageString("DUSTUV"), QString("zh_HK"));
        Utilities::saveLanguageStringName("");
        // An empty name counts as not set, so saving "" is the way back to the index.
        QCOMPARE(Utilities::getLanguageStringName("DUSTUV"), QString("zh_HK"));
    }

    // ---- Plugin language files ------------------------------------------------------------------

    void pluginFilePathFallsBackToEnglish()
    {
        QTemporaryDir plugins;
        const QString folder = plugins.path() + "/com.example.demo.kxPlugin";
        KXTest::writeFile(folder + "/de.json", "{}");
        KXTest::writeFile(folder + "/inspector/de.json", "{}");
        // Index 5 is de in the common list, the language of the two files written above.
        storeIndex(5);
        QCOMPARE(Utilities::getTranslatedFilePath(plainEdition, folder), folder + "/de.json");
        // The optional third argument is a path below the given folder, so a plugin's subfolder
        // can be reached from the plugins root.
        QCOMPARE(Utilities::getTranslatedFilePath(plainEdition, plugins.path(), "com.example.demo.kxPlugin/inspector"),
                 folder + "/inspector/de.json");
        // The removal is verified because the next comparison means nothing while de.json is still
        // there.
        QVERIFY(QFile::remove(folder + "/de.json"));
        // en.json is named although it does not exist either.
        QCOMPARE(Utilities::getTranslatedFilePath(plainEdition, folder), folder + "/en.json");
        // Looking up a path creates no file. Callers get a name that may not exist and have to
        // handle that when they open it.
        QVERIFY(!QFile::exists(folder + "/en.json"));
    }

    void pluginTexts()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/de.json";
        // The file begins with the three bytes of a UTF-8 byte order mark, so the text "Demo" is
        // found only if reading gets past them. The other values mix types on purpose: a number,
        // an empty string, an object, a bool and a plain text where an action object is expected.
        KXTest::writeFile(file, "\xEF\xBB\xBF{\"Name\": \"Demo\", \"Number\": 3, \"Category\": \"\","
                                " \"com.example.act\": {\"Name\": \"Aktion\", \"Tooltip\": \"Tipp\", \"Flag\": true},"
                                " \"com.example.flat\": \"just a text\"}");
        const QString invalid = dir.path() + "/fr.json";
        // The closing brace is left out. The Name entry itself is complete, yet the file counts as
        // unreadable and gives no text.
        KXTest::writeFile(invalid, "{\"Name\": \"Démo\"");
        const QString missing = dir.path() + "/none.json";

        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(file, "Name"), QString("Demo"));
        // Values that are not strings are not converted: the number 3 gives an empty string and
        // not "3". An object, an absent key, a broken file and a missing file end the same way, so
        // callers cannot tell these cases apart.
        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(file, "Number"), QString());
        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(file, "com.example.act"), QString());
        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(file, "Missing"), QString());
        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(invalid, "Name"), QString());
        QCOMPARE(Utilities::getPluginOrLocalizationTranslatedText(missing, "Name"), QString());

        QCOMPARE(Utilities::getActionTranslatedText(file, "com.example.act", "Tooltip"), QString("Tipp"));
        // The same rule holds one level down, where the bool true gives an empty string.
        QCOMPARE(Utilities::getActionTranslatedText(file, "com.example.act", "Flag"), QString());
        QCOMPARE(Utilities::getActionTranslatedText(file, "com.example.act", "Missing"), QString());
        // The action's entry is a plain text and not an object, so there is no Name to look up
        // inside it.
        QCOMPARE(Utilities::getActionTranslatedText(file, "com.example.flat", "Name"), QString());
        QCOMPARE(Utilities::getActionTranslatedText(file, "com.example.none", "Name"), QString());
        QCOMPARE(Utilities::getActionTranslatedText(missing, "com.example.act", "Name"), QString());
    }

    // A key title that is still its kind's default name in one of the folder's languages reads in
    // the interface language. The names are held between paints, yet a language file written
    // again, or a new one, reaches the next title once the watch of the folder tells.
    void defaultTitlesFollowThePluginLanguageFiles()
    {
        QTemporaryDir plugins;
        const QString folder = plugins.path() + "/com.example.demo.kxPlugin";
        const QString action = QStringLiteral("com.example.act");
        KXTest::writeFile(folder + "/en.json", R"({"com.example.act": {"Name": "Action"}})");
        KXTest::writeFile(folder + "/de.json", R"({"com.example.act": {"Name": "Aktion"}})");
        storeIndex(5);
        // "Action" equals the default name in en.json, so it is taken as untouched and replaced by
        // the German name, since index 5 is de.
        QCOMPARE(Utilities::titleInInterfaceLanguage(folder, action, "Action", plainEdition), QString("Aktion"));
        // A title that matches no language file is the user's own and must come back unchanged.
        QCOMPARE(Utilities::titleInInterfaceLanguage(folder, action, "My own", plainEdition), QString("My own"));

        KXTest::writeFile(folder + "/de.json", R"({"com.example.act": {"Name": "Handlung"}})");
        // The folder watch reports through the event loop, so the new name cannot be expected at
        // once. QTRY_COMPARE keeps processing events and repeats the call until the value matches
        // or the timeout ends.
        QTRY_COMPARE(Utilities::titleInInterfaceLanguage(folder, action, "Action", plainEdition), QString("Handlung"));
        KXTest::writeFile(folder + "/fr.json", R"({"com.example.act": {"Name": "Acte"}})");
        // "Acte" becomes a known default only through the new fr.json. Until the watch has told of
        // that file, the call would treat it as the user's own title and return "Acte".
        QTRY_COMPARE(Utilities::titleInInterfaceLanguage(folder, action, "Acte", plainEdition), QString("Handlung"));
    }

    // ---- Catalogue categories -------------------------------------------------------------------

    void builtInCategories_data()
    {
        QTest::addColumn<bool>("isPlugin");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("english");
        // Without tables a category shows its lookup key, which is Chinese for some categories and
        // English for others. That is why this column differs from the english one in some rows
        // only.
        QTest::addColumn<QString>("untranslated"); // with no language tables loaded
        const QString p = "com.brenwick.kexora.";
        // "Edition" is not a translated word: it is the text the test passes as the third
        // argument, handed back as the category for page plugins.
        QTest::newRow("plugin page") << true << p + "page.kxPlugin"
                                     << "DUSTUV"
                                     << "Edition"
                                     << "Edition";
        // This edition ignores the passed text and files its page plugins under "Kexora".
        QTest::newRow("plugin page ZETOLXostol") << true << p + "page.kxPlugin"
                                                 << "ZETOLXostol"
                                                 << "Kexora"
                                                 << "Kexora";
        QTest::newRow("plugin brightness") << true << p + "device.brightness.kxPlugin"
                                           << "DUSTUV"
                                           << "Edition"
                                           << "Edition";
        QTest::newRow("plugin website") << true << p + "system.website.kxPlugin"
                                        << "DUSTUV"
                                        << "Toolbox"
                                        << "工具箱";
        QTest::newRow("plugin mouse") << true << p + "mouse.event.kxPlugin"
                                      << "DUSTUV"
                                      << "Toolbox"
                                      << "工具箱";
        QTest::newRow("plugin soundboard") << true << p + "soundboard.kxPlugin"
                                           << "DUSTUV"
                                           << "Audio Player"
                                           << "音频播放器";
        QTest::newRow("plugin touchbar") << true << p + "touchbar.kxPlugin"
                                         << "DUSTUV"
                                         << "Touchbar"
                                         << "Touchbar";
        QTest::newRow("plugin knob group") << true << p + "system.KnobOperatingGroup.kxPlugin"
                                           << "DUSTUV"
                                           << "Multi-Action"
                                           << "操作流";
        QTest::newRow("plugin obs") << true << p + "obsstudio.kxPlugin"
                                    << "DUSTUV"
                                    << "OBS Studio"
                                    << "OBS Studio";
        QTest::newRow("plugin vmix") << true << p + "vmix.kxPlugin"
                                     << "DUSTUV"
                                     << "vMix"
                                     << "vMix";
        QTest::newRow("plugin youtube") << true << p + "youtube.kxPlugin"
                                        << "DUSTUV"
                                        << "YouTube"
                                        << "YouTube";
        QTest::newRow("plugin network") << true << p + "network.kxPlugin"
                                        << "DUSTUV"
                                        << "Network"
                                        << "网络";
        QTest::newRow("plugin plain text") << true << p + "plain.text.kxPlugin"
                                           << "DUSTUV"
                                           << "Plain Text"
                                           << "纯文本";
        QTest::newRow("plugin LED") << true << p + "device.yiflan8proLED+-.kxPlugin"
                                    << "DUSTUV"
                                    << "LED"
                                    << "LED";
        QTest::newRow("plugin action ring") << true << p + "actionRing.kxPlugin"
                                            << "DUSTUV"
                                            << "Action Ring"
                                            << "Action Ring";
        QTest::newRow("action page next") << false << p + "page.next"
                                          << "DUSTUV"
                                          << "Edition"
                                          << "Edition";
        QTest::newRow("action page ZETOLXostol") << false << p + "page.goto"
                                                 << "ZETOLXostol"
                                                 << "Kexora"
                                                 << "Kexora";
        QTest::newRow("action open apps") << false << p + "system.openApps"
                                          << "DUSTUV"
                                          << "Toolbox"
                                          << "工具箱";
        QTest::newRow("action hardware text") << false << p + "hardware.system.text"
                                              << "DUSTUV"
                                              << "Toolbox"
                                              << "工具箱";
        QTest::newRow("action stop audio") << false << p + "soundboard.stopaudioplay"
                                           << "DUSTUV"
                                           << "Audio Player"
                                           << "音频播放器";
        QTest::newRow("action touchbar mute") << false << p + "touchbar.mute"
                                              << "DUSTUV"
                                              << "Touchbar"
                                              << "Touchbar";
        QTest::newRow("action touchbar brightness") << false << p + "touchbar.screen.brightness"
                                                    << "DUSTUV"
                                                    << "Touchbar"
                                                    << "Touchbar";
        QTest::newRow("action wheel") << false << p + "multiactions.ActionWheel"
                                      << "DUSTUV"
                                      << "Multi-Action"
                                      << "操作流";
        QTest::newRow("action obs") << false << p + "obsstudio.shortcutdn"
                                    << "DUSTUV"
                                    << "OBS Studio"
                                    << "OBS Studio";
        QTest::newRow("action vmix") << false << p + "vmix.shortcut"
                                     << "DUSTUV"
                                     << "vMix"
                                     << "vMix";
        QTest::newRow("action youtube") << false << p + "youtube.viewers"
                                        << "DUSTUV"
                                        << "YouTube"
                                        << "YouTube";
        QTest::newRow("action udp") << false << p + "network.udp"
                                    << "DUSTUV"
                                    << "Network"
                                    << "网络";
        // The same id, suffix included, also appears among the plugin rows, so it has to be known
        // to both lookups.
        QTest::newRow("action LED") << false << p + "device.yiflan8proLED+-.kxPlugin"
                                    << "DUSTUV"
                                    << "LED"
                                    << "LED";
        QTest::newRow("action ring") << false << p + "actionRing"
                                     << "DUSTUV"
                                     << "Action Ring"
                                     << "Action Ring";
        // Names of one table are not names of the other.
        QTest::newRow("plugin id without suffix") << true << p + "system.website"
                                                  << "DUSTUV"
                                                  << ""
                                                  << "";
        // page.next is a known action, but with the plugin suffix it is looked up among plugins,
        // where it is unknown and gives an empty category.
        QTest::newRow("plugin named like an action") << true << p + "page.next.kxPlugin"
                                                     << "DUSTUV"
                                                     << ""
                                                     << "";
    }
    void builtInCategories()
    {
        QFETCH(bool, isPlugin);
        QFETCH(QString, id);
        QFETCH(QString, edition);
        QFETCH(QString, english);
        QFETCH(QString, untranslated);
        // An empty plugins folder leaves plugin ids that are not built in without a category.
        auto category = [&] {
            return isPlugin ? Utilities::getPluginCategory(id, QString(), "Edition", edition)
                            : Utilities::getActionCategory(id, QString(), "Edition", edition);
        };
        // This has to come before initLanguage, since the singleton keeps its tables afterwards
        // and the untranslated text could no longer be seen.
        QCOMPARE(category(), untranslated);
        // The tables are loaded under one fixed edition name for all rows. The edition under test
        // reaches the code through the lambda's argument instead.
        LanguageUtilities::instance()->initLanguage("DUSTUV");
        LanguageUtilities::instance()->setLanguageString("en");
        QCOMPARE(category(), english);
    }

    void pluginCategoryFallsBackFromFileToManifestToCustom()
    {
        LanguageUtilities::instance()->initLanguage("DUSTUV");
        LanguageUtilities::instance()->setLanguageString("en");
        // The interface is set to English and the stored index to German, so the results reveal
        // which of the two each step follows.
        storeIndex(5); // German
        QTemporaryDir plugins;
        const QString id = "com.example.demo.kxPlugin";
        const QString folder = plugins.path() + "/" + id;
        KXTest::writeFile(folder + "/de.json", "{\"Category\": \"Aus der Sprachdatei\"}");
        KXTest::writeFile(folder + "/en.json", "{\"Category\": \"From the English file\"}");
        KXTest::writeFile(folder + "/manifest.json", "{\"Category\": \"From the manifest\"}");

        // The category text comes from de.json, so the stored index picks the file and not the
        // language string set on the singleton.
        QCOMPARE(Utilities::getPluginCategory(id, plugins.path(), "Edition", plainEdition),
                 QString("Aus der Sprachdatei"));
        // The two functions take different paths: getPluginCategory gets the plugins root and adds
        // the id, getActionCategory gets the plugin's own folder.
        QCOMPARE(Utilities::getActionCategory("com.example.demo.action", folder, "Edition", plainEdition),
                 QString("Aus der Sprachdatei"));
        // Without the German file the English file is read.
        QVERIFY(QFile::remove(folder + "/de.json"));
        QCOMPARE(Utilities::getPluginCategory(id, plugins.path(), "Edition", plainEdition),
                 QString("From the English file"));
        // An empty category counts as missing, so the search moves on to the manifest instead of
        // showing a blank.
        KXTest::writeFile(folder + "/en.json", "{\"Category\": \"\"}");
        QCOMPARE(Utilities::getPluginCategory(id, plugins.path(), "Edition", plainEdition),
                 QString("From the manifest"));
        // A category that is not a string is passed over as well. With en.json still holding an
        // empty one, no source is left and the built-in "Custom" applies.
        KXTest::writeFile(folder + "/manifest.json", "{\"Category\": 7}");
        QCOMPARE(Utilities::getPluginCategory(id, plugins.path(), "Edition", plainEdition), QString("Custom"));
        QCOMPARE(Utilities::getActionCategory("com.example.demo.action", folder, "Edition", plainEdition),
                 QString("Custom"));
        QCOMPARE(Utilities::getPluginCategory("com.example.none.kxPlugin", plugins.path(), "Edition", plainEdition),
                 QString("Custom"));
        // An empty plugins folder gives an empty category, not "Custom". builtInCategories uses
        // this to recognise ids that are not built in.
        QCOMPARE(Utilities::getPluginCategory(id, QString(), "Edition", plainEdition), QString());
        // The final fall-back is translated by the singleton, so it follows the interface language
        // even though the stored index is still German.
        LanguageUtilities::instance()->setLanguageString("zh_CN");
        QCOMPARE(Utilities::getPluginCategory(id, plugins.path(), "Edition", plainEdition), QString("自定义"));
    }

    void pluginCategoryReadsNothingOutsideThePluginsFolder_data()
    {
        QTest::addColumn<QString>("id");
        // Joined to the plugins folder, this id would lead to the en.json planted in the root, and
        // the next one to the file in the folder named outside.
        QTest::newRow("parent") << "..";
        QTest::newRow("climbing") << "../outside";
    }
    void pluginCategoryReadsNothingOutsideThePluginsFolder()
    {
        QFETCH(QString, id);
        LanguageUtilities::instance()->initLanguage("DUSTUV");
        LanguageUtilities::instance()->setLanguageString("en");
        // Index 1 is en in the common list, which matches the en.json files planted below.
        storeIndex(1);
        QTemporaryDir root;
        const QString plugins = root.path() + "/plugins";
        // The folder has to exist, because on some systems a path through plugins/.. resolves only
        // if plugins is there. Without it the planted files would be out of reach and the test
        // would pass without proving anything.
        QDir().mkpath(plugins);
        KXTest::writeFile(root.path() + "/en.json", "{\"Category\": \"Escaped\"}");
        KXTest::writeFile(root.path() + "/outside/en.json", "{\"Category\": \"Escaped\"}");
        // "Escaped" here would mean that a file outside the folder was read. An id that climbs out
        // is treated like a plugin without a category.
        QCOMPARE(Utilities::getPluginCategory(id, plugins, "Edition", plainEdition), QString("Custom"));
    }

    // ---- Names that may be translations of a key ------------------------------------------------

    void sceneNames()
    {
        LanguageUtilities::instance()->initLanguage("DUSTUV");
        LanguageUtilities::instance()->setLanguageString("en");
        // The German text is recognised although the interface is English, so the name is compared
        // with the key's translations in other languages too.
        QVERIFY(Utilities::isSceneNameExist("Custom", "Benutzerdefiniert"));
        QVERIFY(!Utilities::isSceneNameExist("Custom", "My profile"));
        // A name that is a translation of the key is shown in the current language, so a scene
        // saved under a Chinese interface reads "Custom" in English.
        QCOMPARE(Utilities::getCurrentLanguageSceneName("Custom", "自定义"), QString("Custom"));
        // With an unknown key nothing can match, and the user's own name comes back as it is.
        QCOMPARE(Utilities::getCurrentLanguageSceneName("NoSuchKeyAnywhere", "My profile"), QString("My profile"));
    }
};

KX_TEST(TestLanguageChoice)
#include "tst_languagechoice.moc"
