#include "kxtestenv.h"

#include "common/languageutilities.h"
#include "common/custommessagebox.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

// Every translation key that the code names must exist in every compiled-in Common language
// file, so no user ever sees a stray default text; English and Chinese carry a text for each.
namespace {

// Functions whose first argument is a translation key.
const QStringList keyTakingFunctions = {
    QStringLiteral("getTranslation"),
    QStringLiteral("isTranslationExist"),
    QStringLiteral("getCurrentLanguageSceneName"),
    QStringLiteral("isSceneNameExist"),
};

// Blanks out comments (keeping line breaks), so that commented-out calls do not count.
QString withoutComments(const QString &source)
{
    QString out = source;
    enum { Code, Line, Block, String, Char } state = Code;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == '/' && next == '/') {
                state = Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = Block;
                out[i] = ' ';
                out[++i] = ' ';
            } else if (c == '"') {
                state = String;
            } else if (c == '\'') {
                state = Char;
            }
            break;
        case Line:
            if (c == '\n')
                state = Code;
            else
                out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = ' ';
                out[++i] = ' ';
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case String:
        case Char:
            if (c == '\\')
                ++i;
            else if ((state == String && c == '"') || (state == Char && c == '\'') || c == '\n')
                state = Code;
            break;
        }
    }
    return out;
}

// Keys passed as a whole string literal (bare, or wrapped in QStringLiteral, QString or
// QLatin1String) as the first argument of a key-taking function.
QStringList keysInSource(const QString &source)
{
    static const QRegularExpression call(
        QStringLiteral("\\b(?:%1)\\s*\\(\\s*(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\\s*\\(\\s*)?"
                       "u?\"((?:[^\"\\\\\\n]|\\\\.)*)\"(?:_qs|_s|_L1)?\\s*(?:\\)\\s*)?,")
            .arg(keyTakingFunctions.join('|')));
    QStringList keys;
    auto matches = call.globalMatch(withoutComments(source));
    while (matches.hasNext())
        keys << matches.next().captured(1);
    return keys;
}

// Key -> the source files under src/ and platform/ that use it.
QMap<QString, QStringList> keysUsedInSources()
{
    QMap<QString, QStringList> keys;
    const QString root = QStringLiteral(KX_SOURCE_DIR);
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("platform")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            for (const QString &key : keysInSource(QString::fromUtf8(KXTest::readFile(path)))) {
                if (!keys[key].contains(relative))
                    keys[key] << relative;
            }
        }
    }
    return keys;
}

QString languageFile(const QString &code)
{
    return QStringLiteral(":/dock/JsonLanguage/Common/%1.json").arg(code);
}

QJsonObject languageTable(const QString &code)
{
    return QJsonDocument::fromJson(KXTest::readFile(languageFile(code))).object();
}

} // namespace

class TestLanguageKeys : public QObject
{
    Q_OBJECT
private slots:
    void scannerFindsEveryCallForm_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("QStringLiteral")
            << "LanguageUtilities::instance()->getTranslation(QStringLiteral(\"Alpha\"), QStringLiteral(\"x\"))"
            << QStringList{"Alpha"};
        QTest::newRow("bare literal") << "t->getTranslation(\"Beta\", \"y\")" << QStringList{"Beta"};
        QTest::newRow("QString") << "getTranslation(QString(\"Gamma\"), text)" << QStringList{"Gamma"};
        QTest::newRow("line breaks") << "getTranslation(\n        QStringLiteral(\n  \"Delta\"\n), x)"
                                     << QStringList{"Delta"};
        QTest::newRow("key ending in _") << "getTranslation(\"Path_\", \"路径：\")" << QStringList{"Path_"};
        QTest::newRow("scene names") << "Utilities::getCurrentLanguageSceneName(QStringLiteral(\"Eps\"), n);\n"
                                        "Utilities::isSceneNameExist(\"Zeta\", n)"
                                     << QStringList{"Eps", "Zeta"};
        QTest::newRow("two calls") << "a(getTranslation(\"One\", \"1\"), getTranslation(\"Two\", \"2\"))"
                                   << QStringList{"One", "Two"};
        QTest::newRow("built key is no key") << "getTranslation(\"Prefix\" + name, \"d\")" << QStringList{};
        QTest::newRow("variable key") << "getTranslation(key, \"default\")" << QStringList{};
        QTest::newRow("line comment") << "// getTranslation(\"Old\", x)\ngetTranslation(\"New\", y)"
                                      << QStringList{"New"};
        QTest::newRow("block comment") << "/* getTranslation(\"Old\", x)\n */ getTranslation(\"New\", y)"
                                       << QStringList{"New"};
        QTest::newRow("slashes in a string") << "open(\"http://x\"); getTranslation(\"Url\", y)" << QStringList{"Url"};
        QTest::newRow("other function") << "myGetTranslation(\"No\", x)" << QStringList{};
    }
    void scannerFindsEveryCallForm()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        QCOMPARE(keysInSource(source), keys);
    }

    void languageFilesAreWellFormed()
    {
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            QFile file(languageFile(code));
            if (!file.open(QIODevice::ReadOnly)) {
                faults << code + ": missing";
                continue;
            }
            const QByteArray bytes = file.readAll();
            if (bytes.startsWith("\xEF\xBB\xBF"))
                faults << code + ": starts with a byte-order mark";
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder(bytes);
            if (decoder.hasError())
                faults << code + ": not UTF-8";
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            if (error.error != QJsonParseError::NoError || !document.isObject()) {
                faults << code + ": not a JSON object: " + error.errorString();
                continue;
            }
            const QJsonObject table = document.object();
            const bool needsTexts = code == QLatin1String("en") || code == QLatin1String("zh_CN");
            for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                if (!it.value().isString())
                    faults << code + ": " + it.key() + " is not a string";
                else if (needsTexts && it.value().toString().trimmed().isEmpty())
                    faults << code + ": " + it.key() + " has no text";
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    void everyLanguageFileHasTheKeysOfTheEnglishFile()
    {
        const QStringList english = languageTable("en").keys();
        QVERIFY(!english.isEmpty());
        const QSet<QString> englishKeys(english.cbegin(), english.cend());
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            const QStringList keys = languageTable(code).keys();
            const QSet<QString> codeKeys(keys.cbegin(), keys.cend());
            QStringList missing = QSet<QString>(englishKeys).subtract(codeKeys).values();
            QStringList extra = QSet<QString>(codeKeys).subtract(englishKeys).values();
            missing.sort();
            extra.sort();
            if (!missing.isEmpty())
                faults << code + " lacks: " + missing.join(", ");
            if (!extra.isEmpty())
                faults << code + " has keys the English file lacks: " + extra.join(", ");
        }
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // The titles the shipped scenes give their keys read in the interface language through the
    // "DefaultTitle..." key whose text they are: no two of those keys share a text in any
    // language, or a title would read as either.
    void defaultTitlesReadOneWay()
    {
        QHash<QString, QString> keyOfText;
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            const QJsonObject table = languageTable(code);
            for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                if (!it.key().startsWith(QLatin1String("DefaultTitle")))
                    continue;
                const QString text = it.value().toString();
                const QString first = keyOfText.value(text);
                if (first.isEmpty())
                    keyOfText.insert(text, it.key());
                else if (first != it.key())
                    faults << code + ": \"" + text + "\" is the text of " + first + " and " + it.key();
            }
        }
        QVERIFY(!keyOfText.isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    void everyKeyUsedInTheCodeIsInEveryLanguageFile()
    {
        QMap<QString, QStringList> used = keysUsedInSources();
        QVERIFY2(!used.isEmpty(), "no translation key found under " KX_SOURCE_DIR);
        // The message box takes its button keys from a table, which no call form shows.
        const QStringList buttonKeys = CustomMessageBox::buttonTextKeys();
        QVERIFY(!buttonKeys.isEmpty());
        for (const QString &key : buttonKeys)
            used[key] << QStringLiteral("platform/kxlibrary/custommessagebox.cpp");
        QHash<QString, QJsonObject> tables;
        for (const QString &code : LanguageUtilities::languageCodes())
            tables.insert(code, languageTable(code));
        QStringList faults;
        for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
            QStringList lacking;
            for (const QString &code : LanguageUtilities::languageCodes()) {
                if (!tables.value(code).contains(it.key()))
                    lacking << code;
            }
            if (!lacking.isEmpty())
                faults << QStringLiteral("\"%1\" (used in %2) is missing from: %3")
                              .arg(it.key(), it.value().join(", "), lacking.join(", "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }
};

KX_TEST(TestLanguageKeys)
#include "tst_languagekeys.moc"
