/*
 * Checks the shared translator object: which folder an edition reads, what loading logs, and how
 * texts are looked up. A test calls initLanguage() first, then setLanguageString(), because a
 * language is accepted only if its code is in the list that loading fills. Lookups then use the
 * language named in the call or, if that is empty, the current one, and give the caller's default
 * when nothing is found. init() and cleanup() delete the shared object around each test and data
 * row, so no table or current language carries over.
 */
#include "kxtestenv.h"

#include "common/languageutilities.h"

#include <QTest>

// The translator against small language folders compiled into this test (VRIHO: en and a ja file
// with a byte-order mark; Q-Vreplal: en and an invalid ko file) and the application's own
// Common folder.
namespace {

// Loads an edition's tables and returns the critical lines logged meanwhile.
QStringList loadLogged(LanguageUtilities *translator, const QString &editionId)
{
    // The log must exist before loading begins, or messages from the first files would be missed.
    const KXTest::MessageLog log({QtCriticalMsg});
    translator->initLanguage(editionId);
    return log.lines();
}

QStringList missingFileLines(const QString &folder, const QStringList &present)
{
    QStringList lines;
    // Follows the order of languageCodes(), so that entry i can be compared with logged line i.
    // For VRIHO, with en and ja present, 14 codes give 12 paths.
    for (const QString &code : LanguageUtilities::languageCodes()) {
        if (!present.contains(code))
            lines << QStringLiteral(":/dock/JsonLanguage/%1/%2.json").arg(folder, code);
    }
    return lines;
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT
private slots:
    // Relies on instance() making a new object after the old one is deleted. If none exists yet,
    // this makes one and deletes it at once. A pointer taken earlier is dead afterwards, so tests
    // fetch their own.
    void init() { delete LanguageUtilities::instance(); }
    void cleanup() { delete LanguageUtilities::instance(); }

    void lookupBeforeLoadingGivesTheDefault()
    {
        LanguageUtilities *translator = LanguageUtilities::instance();
        QCOMPARE(translator->currentLanguage(), QString("en"));
        QVERIFY(translator->languageList().isEmpty());
        QCOMPARE(translator->getTranslation("Custom", "fallback"), QString("fallback"));
        // Naming a language does not help before loading, as there is no table for it yet.
        QCOMPARE(translator->getTranslation("Custom", "fallback", "en"), QString("fallback"));
        QVERIFY(!translator->isTranslationExist("Custom", "Custom"));
        // The list of codes is still empty, so ja is refused and en stays.
        translator->setLanguageString("ja");
        QCOMPARE(translator->currentLanguage(), QString("en"));
    }

    void editionFolder_data()
    {
        QTest::addColumn<QString>("editionId");
        QTest::addColumn<QString>("folder");
        // These editions have a folder of their own, named exactly like the edition; the ids
        // below, the empty one included, go to Common.
        for (const char *own : {"Kvotot", "JITEM-ONE", "FAVAM", "VRIHO", "Q-Vreplal"})
            QTest::newRow(own) << own << own;
        QTest::newRow("taryor") << "taryor"
                                << "Common";
        QTest::newRow("DUSTUV") << "DUSTUV"
                                << "Common";
        QTest::newRow("case matters") << "vriho"
                                      << "Common";
        QTest::newRow("empty") << ""
                               << "Common";
    }
    void editionFolder()
    {
        QFETCH(QString, editionId);
        QFETCH(QString, folder);
        QCOMPARE(LanguageUtilities::folderForEdition(editionId), folder);
    }

    void loadingLogsEachMissingFile()
    {
        LanguageUtilities *translator = LanguageUtilities::instance();
        const QStringList lines = loadLogged(translator, "VRIHO");
        // The list holds all 14 codes though the folder has two files: it names what may be
        // chosen, not what was found.
        QCOMPARE(translator->languageList(), LanguageUtilities::languageCodes());
        QCOMPARE(translator->languageList().size(), 14);
        const QStringList missing = missingFileLines("VRIHO", {"en", "ja"});
        // Equal sizes are checked first, which keeps both index accesses in the loop within range.
        QCOMPARE(lines.size(), missing.size());
        // The path and the order of the lines are compared; the wording after "error info: " is
        // left open.
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith("Unable to open file " + missing.at(i) + ", error info: "),
                     qPrintable(lines.at(i)));
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // A table lost to the byte-order mark would give DEFAULT here, so this text shows that the
        // file was read in spite of it.
        QTest::newRow("file with byte-order mark") << "ja"
                                                   << ""
                                                   << "Custom"
                                                   << "カスタム";
        QTest::newRow("current language") << "en"
                                          << ""
                                          << "Custom"
                                          << "Custom";
        QTest::newRow("explicit language wins") << "ja"
                                                << "en"
                                                << "Custom"
                                                << "Custom";
        QTest::newRow("explicit language wins 2") << "en"
                                                  << "ja"
                                                  << "Greeting"
                                                  << "こんにちは %1";
        // ko is a listed code without a file in this folder. The lookup gives the default and does
        // not turn to the current language, which would have answered "Custom".
        QTest::newRow("explicit language without table") << "en"
                                                         << "ko"
                                                         << "Custom"
                                                         << "DEFAULT";
        // A code outside the list ends the same way as a listed one without a table.
        QTest::newRow("explicit language not in list") << "en"
                                                       << "xx"
                                                       << "Custom"
                                                       << "DEFAULT";
        // When a file holds a key more than once, the later value replaces the earlier one.
        QTest::newRow("last of repeated keys") << "en"
                                               << ""
                                               << "Repeated"
                                               << "last text";
        // A number is not turned into text; its entry counts as absent.
        QTest::newRow("value not a string") << "en"
                                            << ""
                                            << "Number"
                                            << "DEFAULT";
        // An empty text counts as no translation, so the caller's default wins over it.
        QTest::newRow("empty text") << "en"
                                    << ""
                                    << "Empty"
                                    << "DEFAULT";
        // The en table has this key, but the current ja table lacks it, and the default is used
        // rather than the English text.
        QTest::newRow("no English fall-back") << "ja"
                                              << ""
                                              << "OnlyEnglish"
                                              << "DEFAULT";
        QTest::newRow("placeholder left to the caller") << "en"
                                                        << ""
                                                        << "Greeting"
                                                        << "Hello %1";
        QTest::newRow("keys are case-sensitive") << "en"
                                                 << ""
                                                 << "custom"
                                                 << "DEFAULT";
        QTest::newRow("unknown key") << "ja"
                                     << ""
                                     << "Nowhere"
                                     << "DEFAULT";
    }
    void lookup()
    {
        QFETCH(QString, current);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        LanguageUtilities *translator = LanguageUtilities::instance();
        loadLogged(translator, "VRIHO");
        // Loading must come first: before it, ja would be refused and the next check would still
        // see en.
        translator->setLanguageString(current);
        QCOMPARE(translator->currentLanguage(), current);
        QCOMPARE(translator->getTranslation(key, "DEFAULT", language), expected);
    }

    void currentLanguageAcceptsOnlyListedCodes()
    {
        LanguageUtilities *translator = LanguageUtilities::instance();
        loadLogged(translator, "VRIHO");
        translator->setLanguageString("ja");
        // Codes are compared exactly, with no case folding and no trimming, and the listed form is
        // zh_CN with an underscore. A refused code leaves ja in force.
        for (const char *refused : {"EN", "", "ja_JP", "zh-CN", " ja"}) {
            translator->setLanguageString(refused);
            QCOMPARE(translator->currentLanguage(), QString("ja"));
        }
        // A listed language without a file is accepted; every lookup then gives the default.
        translator->setLanguageString("tr");
        QCOMPARE(translator->currentLanguage(), QString("tr"));
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT"), QString("DEFAULT"));
    }

    void invalidFileGivesAnEmptyTableSilently()
    {
        LanguageUtilities *translator = LanguageUtilities::instance();
        const QStringList lines = loadLogged(translator, "Q-Vreplal");
        // ko is present but not JSON: it is not among the logged files.
        QCOMPARE(lines.size(), 12);
        QVERIFY(!lines.join('\n').contains("/ko.json"));
        translator->setLanguageString("ko");
        // A code can be chosen even though its table came out empty; lookups in it then give the
        // default.
        QCOMPARE(translator->currentLanguage(), QString("ko"));
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT"), QString("DEFAULT"));
        // The broken ko file does not harm its neighbours: en from the same folder still answers.
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT", "en"), QString("Custom"));
        translator->setLanguageString("ja");
        QCOMPARE(translator->currentLanguage(), QString("ja"));
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT"), QString("DEFAULT"));
    }

    void translationExists_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exists");
        // No language is set in this test, so en is current; finding the Japanese text shows that
        // other tables are searched as well.
        QTest::newRow("text of another language") << "Custom"
                                                  << "カスタム" << true;
        QTest::newRow("text of the current language") << "Custom"
                                                      << "Custom" << true;
        QTest::newRow("last of repeated keys") << "Repeated"
                                               << "last text" << true;
        // The earlier value of a repeated key is gone from the table, so it cannot be found
        // either.
        QTest::newRow("overwritten repeated text") << "Repeated"
                                                   << "first text" << false;
        // An empty text does not count as existing, whether its key is in the file, as here, or
        // missing, as in the next row.
        QTest::newRow("empty text") << "Empty"
                                    << "" << false;
        QTest::newRow("empty text of a missing key") << "Nowhere"
                                                     << "" << false;
        QTest::newRow("other case") << "Custom"
                                    << "custom" << false;
        QTest::newRow("trailing blank") << "Custom"
                                        << "Custom " << false;
        // A value that is not a string has no text to match, even when the digits are given as
        // text.
        QTest::newRow("value not a string") << "Number"
                                            << "5" << false;
        // Key and text must belong together: "Custom" is a known text, but under another key.
        QTest::newRow("text of another key") << "Greeting"
                                             << "Custom" << false;
    }
    void translationExists()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, exists);
        LanguageUtilities *translator = LanguageUtilities::instance();
        loadLogged(translator, "VRIHO");
        QCOMPARE(translator->isTranslationExist(key, text), exists);
    }

    void applicationTablesLoadForEveryCommonEdition_data()
    {
        QTest::addColumn<QString>("editionId");
        QTest::newRow("DUSTUV") << "DUSTUV";
        QTest::newRow("taryor") << "taryor";
    }
    void applicationTablesLoadForEveryCommonEdition()
    {
        QFETCH(QString, editionId);
        LanguageUtilities *translator = LanguageUtilities::instance();
        // An empty log means that a file could be opened for each listed code. Invalid JSON would
        // not show up here, so the lookups below also test the contents of zh_CN and de.
        QCOMPARE(loadLogged(translator, editionId), QStringList());
        translator->setLanguageString("zh_CN");
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT"), QString("自定义"));
        QCOMPARE(translator->getTranslation("Custom", "DEFAULT", "de"), QString("Benutzerdefiniert"));
        QCOMPARE(translator->getTranslation("NoSuchKeyAnywhere", "DEFAULT", "en"), QString("DEFAULT"));
    }
};

KX_TEST(TestTranslation)
#include "tst_translation.moc"
