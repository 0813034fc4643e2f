#include "kxtestenv.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// English texts read as English: no full-width punctuation and no Chinese or Japanese
// characters, in the English language file, in every file that stands in English where it has
// no translation, and in the English texts of the built-in plugins.
namespace {

// Full-width forms, CJK punctuation, kana and CJK ideographs. Curly quotes and the ellipsis are
// English typography and stay allowed.
const QRegularExpression &notEnglish()
{
    static const QRegularExpression pattern(QStringLiteral(
        "[\\x{3000}-\\x{30FF}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return pattern;
}

// The letters of the languages written in CJK scripts: kana, ideographs and hangul. Their
// punctuation is no letter: "Led：" is the English word with a Chinese colon, not Chinese.
const QRegularExpression &cjkLetters()
{
    static const QRegularExpression pattern(QStringLiteral(
        "[\\x{1100}-\\x{11FF}\\x{3040}-\\x{30FF}\\x{3130}-\\x{318F}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}"
        "\\x{AC00}-\\x{D7AF}\\x{F900}-\\x{FAFF}]"));
    return pattern;
}

// The keys whose text reads as it stands in every script: names of products and systems, and
// the abbreviations and units a reader takes as they are.
const QStringList &sameInEveryScript()
{
    static const QStringList keys = {
        QStringLiteral("DefaultTitleDebian"),
        QStringLiteral("OBS Studio"),
        QStringLiteral("OBSStudio"),
        QStringLiteral("LED"),
        QStringLiteral("RGB："),
        QStringLiteral("3d"),
        QStringLiteral("Url_"),
        QStringLiteral("InspectionReportUsbId"),
    };
    return keys;
}

QJsonObject languageTable(const QString &code)
{
    return QJsonDocument::fromJson(KXTest::readFile(QStringLiteral(":/dock/JsonLanguage/Common/%1.json").arg(code)))
        .object();
}

// Every string of a JSON value, with the path of members that leads to it.
void collectStrings(const QJsonValue &value, const QString &path, QList<QPair<QString, QString>> &out)
{
    if (value.isString()) {
        out.append({path, value.toString()});
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), path + QLatin1Char('/') + it.key(), out);
    }
}

QStringList offending(const QList<QPair<QString, QString>> &texts, const QRegularExpression &pattern)
{
    QStringList found;
    for (const auto &text : texts) {
        if (text.second.contains(pattern))
            found << text.first + QStringLiteral(": ") + text.second;
    }
    return found;
}

} // namespace

class TestEnglishTexts : public QObject
{
    Q_OBJECT
private slots:
    void patternCatchesWhatReadsWrong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        QTest::newRow("full stop") << QStringLiteral("Select a key\u3002") << false;
        QTest::newRow("comma") << QStringLiteral("Drag\uFF0C drop") << false;
        QTest::newRow("colon") << QStringLiteral("Title\uFF1A") << false;
        QTest::newRow("question mark") << QStringLiteral("Delete?\uFF1F") << false;
        QTest::newRow("bracket") << QStringLiteral("Time \uFF08Global)") << false;
        QTest::newRow("ideographs") << QStringLiteral("\u786E\u5B9A") << false;
        QTest::newRow("curly quotes") << QStringLiteral("Delete \u201CScene 1\u201D?") << true;
        QTest::newRow("ellipsis") << QStringLiteral("Check for updates\u2026") << true;
        QTest::newRow("key symbols") << QStringLiteral("\u2318 Space") << true;
    }
    void patternCatchesWhatReadsWrong()
    {
        QFETCH(QString, text);
        QFETCH(bool, english);
        QCOMPARE(!text.contains(notEnglish()), english);
    }

    void cjkLettersAreNoPunctuation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cjk");
        QTest::newRow("English with a Chinese colon") << QStringLiteral("Led\uFF1A") << false;
        QTest::newRow("ideographic comma") << QStringLiteral("%1\u3001%2") << false;
        QTest::newRow("ideographs") << QStringLiteral("\u706F\u5149\uFF1A") << true;
        QTest::newRow("kana") << QStringLiteral("\u30AD\u30FC") << true;
        QTest::newRow("hangul") << QStringLiteral("\uD0A4") << true;
    }
    void cjkLettersAreNoPunctuation()
    {
        QFETCH(QString, text);
        QFETCH(bool, cjk);
        QCOMPARE(text.contains(cjkLetters()), cjk);
    }

    // The English file and the files of languages written in Latin, Cyrillic or Arabic letters.
    void languageFilesHoldEnglishPunctuation_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"en", "ar", "de", "es", "fr", "it", "pl", "pt", "ru", "tr"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void languageFilesHoldEnglishPunctuation()
    {
        QFETCH(QString, code);
        const QJsonObject table = languageTable(code);
        QVERIFY(!table.isEmpty());
        QList<QPair<QString, QString>> texts;
        collectStrings(table, code, texts);
        const QStringList found = offending(texts, notEnglish());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Files of languages written in CJK scripts: a text in Latin letters with none of theirs
    // stands in for a missing translation and must be the English text of the same key, not an
    // older one nor the key itself. Simplified Chinese is written out in full: it has no
    // stand-ins, only the names and abbreviations that read the same in every script.
    void standInsOfCjkLanguagesAreTheEnglishText_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"ja", "ko", "zh_CN", "zh_HK"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void standInsOfCjkLanguagesAreTheEnglishText()
    {
        QFETCH(QString, code);
        const QJsonObject english = languageTable(QStringLiteral("en"));
        const QJsonObject table = languageTable(code);
        QVERIFY(!table.isEmpty());
        const bool writtenOut = code == QLatin1String("zh_CN");
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QStringList faults;
        for (auto it = table.begin(); it != table.end(); ++it) {
            const QString text = it.value().toString();
            if (text.contains(cjkLetters()) || !text.contains(latin) || sameInEveryScript().contains(it.key()))
                continue;
            if (writtenOut)
                faults << it.key() + QStringLiteral(" reads English: ") + text;
            else if (text != english.value(it.key()).toString())
                faults << it.key() + QStringLiteral(" is not the English text: ") + text;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A label's colon is part of its text, in every language alike: a word that is joined to
    // another text ("Rotate" before "CCW:") takes none, or the joined caption reads "旋转： 左旋：";
    // a label that is followed by its value ("Upload failed: " and the reason) keeps its own.
    void colonsAreTheEnglishTextsColons_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"ar", "de", "es", "fr", "it", "ja", "ko", "pl", "pt", "ru", "tr", "zh_CN", "zh_HK"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void colonsAreTheEnglishTextsColons()
    {
        QFETCH(QString, code);
        const QJsonObject english = languageTable(QStringLiteral("en"));
        const QJsonObject table = languageTable(code);
        QVERIFY(!table.isEmpty());
        const auto endsWithColon = [](const QString &text) {
            const QString trimmed = text.trimmed();
            return trimmed.endsWith(QLatin1Char(':')) || trimmed.endsWith(QChar(0xFF1A));
        };
        QStringList faults;
        for (auto it = table.begin(); it != table.end(); ++it) {
            const QJsonValue inEnglish = english.value(it.key());
            if (!inEnglish.isString() || !it.value().isString())
                continue;
            if (endsWithColon(inEnglish.toString()) != endsWithColon(it.value().toString()))
                faults << it.key() + QStringLiteral(": \"") + it.value().toString()
                              + QStringLiteral("\", in English \"") + inEnglish.toString() + QLatin1Char('"');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The window calls them scenes, and so does every English text: a scene, a scene package,
    // never a profile (the file suffixes and a bundle's folder “profiles” keep their names).
    void englishCallsAScenesPackageAScenePackage()
    {
        static const QRegularExpression names(QStringLiteral("\\.kxprofile|\\.kexoraProfile|\u201Cprofiles\u201D"));
        static const QRegularExpression profile(QStringLiteral("\\bprofiles?\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QJsonObject english = languageTable(QStringLiteral("en"));
        QVERIFY(!english.isEmpty());
        QStringList faults;
        for (auto it = english.begin(); it != english.end(); ++it) {
            QString text = it.value().toString();
            if (text.remove(names).contains(profile))
                faults << it.key() + QStringLiteral(": ") + it.value().toString();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void builtInPluginsSpeakEnglish()
    {
        QDirIterator it(QStringLiteral(KX_SOURCE_DIR "/resources/bundle/plugins"), {QStringLiteral("en.json")},
                        QDir::Files, QDirIterator::Subdirectories);
        QList<QPair<QString, QString>> texts;
        while (it.hasNext()) {
            const QString path = it.next();
            const QJsonDocument document = QJsonDocument::fromJson(KXTest::readFile(path));
            QVERIFY2(document.isObject(), qPrintable(path));
            collectStrings(document.object(), QFileInfo(path).dir().dirName(), texts);
        }
        QVERIFY(!texts.isEmpty());
        const QStringList found = offending(texts, notEnglish());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

KX_TEST(TestEnglishTexts)
#include "tst_englishtexts.moc"
