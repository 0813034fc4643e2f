/*
 * Reads the application's C++ sources as plain text and checks what it finds against the
 * compiled-in JSON language tables. The helpers form a chain: sourceFiles loads the files,
 * withoutComments blanks their comments, and keysInSource and defaultTextsInSource pull out keys
 * and fallback texts by regular expression. Small data-driven tests pin down what the two scanners
 * and quotationFault accept, and the other tests apply them to the real sources and tables. These
 * tests gather faults in a list and check it at the end, so that one run can report many. No state
 * is kept between test methods; each loads what it needs.
 */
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
    // The text is edited in place and keeps its length: a comment character becomes one space, so
    // a call split by a comment still matches as if by white space.
    QString out = source;
    enum { Code, Line, Block, String, Char } state = Code;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // At the last character next is a null QChar, so the two-character tests fail there
        // instead of reading past the end.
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
            // Both closing characters are blanked before the state goes back to Code, so that the
            // slash cannot start another comment with what follows.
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
            // A backslash skips the next character, so \" does not end a string. A line break also
            // returns to Code, so an unpaired quote, as in the number 1'000, does not turn the
            // following lines into a literal.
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
    // The comma at the end is what makes the literal the whole argument. In ("Prefix" + name, "d")
    // a plus follows the literal, so there is no match and "Prefix" is not taken for a key. A call
    // with a single argument does not match either. The \b at the front rejects longer names that
    // merely end in a listed one.
    static const QRegularExpression call(
        QStringLiteral("\\b(?:%1)\\s*\\(\\s*(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\\s*\\(\\s*)?"
                       "u?\"((?:[^\"\\\\\\n]|\\\\.)*)\"(?:_qs|_s|_L1)?\\s*(?:\\)\\s*)?,")
            .arg(keyTakingFunctions.join('|')));
    // Keys come in the order of the calls, repeats included; keysUsedInSources folds the repeats.
    QStringList keys;
    // The expression knows nothing of comments, so they must be blanked before it runs.
    auto matches = call.globalMatch(withoutComments(source));
    while (matches.hasNext())
        keys << matches.next().captured(1);
    return keys;
}

// The C++ files under src/ and platform/: path relative to the source root -> text.
QMap<QString, QString> sourceFiles()
{
    // A QMap iterates sorted by path, which keeps the order of the reported faults the same from
    // run to run.
    QMap<QString, QString> files;
    // KX_SOURCE_DIR must be a string literal macro, as QStringLiteral needs one, and must not end
    // in a slash, because the code below adds the slash itself.
    const QString root = QStringLiteral(KX_SOURCE_DIR);
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("platform")}) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The extra 1 drops the slash after the root. With the root "/a/kx", of 5 characters,
            // "/a/kx/src/m.cpp" is cut from index 6 and gives "src/m.cpp".
            files.insert(path.mid(root.size() + 1), QString::fromUtf8(KXTest::readFile(path)));
        }
    }
    return files;
}

// Key -> the source files under src/ and platform/ that use it.
QMap<QString, QStringList> keysUsedInSources()
{
    QMap<QString, QStringList> keys;
    const QMap<QString, QString> files = sourceFiles();
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        for (const QString &key : keysInSource(file.value())) {
            // The operator[] creates an empty list at the first sight of a key. The contains check
            // then lists a file once, however often it uses the key.
            if (!keys[key].contains(file.key()))
                keys[key] << file.key();
        }
    }
    return keys;
}

// What breaks the one way every text quotes a name, “so”: a straight double quote or a
// quotation mark of another kind outside markup (whose attributes keep straight quotes), or
// curly quotes that do not open and close in turn. Empty for a text that keeps the rule.
QString quotationFault(const QString &text)
{
    // A tag is removed from its "<" to the nearest ">" with no other angle bracket between, so a
    // lone "<" in a text stays and does not swallow the words after it.
    static const QRegularExpression markup(QStringLiteral("<[^<>]*>"));
    QString plain = text;
    plain.remove(markup);
    // One flag is enough because nesting is not allowed: a second opening mark before a closing
    // one is already a fault.
    bool open = false;
    for (const QChar c : std::as_const(plain)) {
        // The first fault ends the scan, so a text with several is reported with the earliest.
        // Apostrophes are not listed and pass through default.
        switch (c.unicode()) {
        case u'"':
        case u'\u300C':
        case u'\u300D':
        case u'\u300E':
        case u'\u300F':
        case u'\u00AB':
        case u'\u00BB':
        case u'\u201E': return QStringLiteral("quotes with %1").arg(c);
        case u'\u201C':
            if (open)
                return QStringLiteral("opens a quotation twice");
            open = true;
            break;
        case u'\u201D':
            if (!open)
                return QStringLiteral("closes a quotation it did not open");
            open = false;
            break;
        default: break;
        }
    }
    return open ? QStringLiteral("leaves a quotation open") : QString();
}

// The default texts written in the code beside their keys: every call whose first argument is a
// key literal and whose second is a text literal (one or several, joined), whatever the
// function, as each file's own translation helper takes them: (key, text) pairs.
QList<QPair<QString, QString>> defaultTextsInSource(const QString &source)
{
    // Matches one literal with or without its wrapper. The closing bracket is optional on its own,
    // so after a bare last argument it takes the bracket of the call itself. That does no harm,
    // since the text is later read from between the quotes.
    static const QString literal = QStringLiteral(
        "(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\\s*\\(\\s*)?u?\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*\\)?");
    // The key group admits only Latin letters, digits, "_" and ".", starting with a letter. This
    // tells a key from a text: a call whose first literal is a Chinese sentence yields no pair.
    // The last group repeats, so adjacent literals are captured together.
    static const QRegularExpression call(
        QStringLiteral("\\b\\w+\\s*\\(\\s*(?:(?:QStringLiteral|QString|QLatin1String|QLatin1StringView)\\s*\\(\\s*)?"
                       "u?\"([A-Za-z][A-Za-z0-9_.]*)\"\\s*\\)?\\s*,\\s*((?:%1\\s*)+)")
            .arg(literal));
    // Runs over the second capture and takes the inside of each literal, leaving out wrappers,
    // brackets and the space between literals.
    static const QRegularExpression fragment(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QList<QPair<QString, QString>> texts;
    auto calls = call.globalMatch(withoutComments(source));
    while (calls.hasNext()) {
        const QRegularExpressionMatch found = calls.next();
        // Adjacent literals are joined as the C++ compiler joins them: "one " followed by "two"
        // gives "one two".
        QString text;
        auto fragments = fragment.globalMatch(found.captured(2));
        while (fragments.hasNext())
            text += fragments.next().captured(1);
        // The captures hold the source spelling, so x \"y\" becomes x "y" here. Other escapes,
        // such as \n, stay as they are written.
        text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
            .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        texts.append({found.captured(1), text});
    }
    return texts;
}

// The ":/" prefix reads from the Qt resources built into the program, not from the disk: "en"
// gives ":/dock/JsonLanguage/Common/en.json".
QString languageFile(const QString &code)
{
    return QStringLiteral(":/dock/JsonLanguage/Common/%1.json").arg(code);
}

// Content that does not parse, or is not an object, comes back as an empty table without an error.
// A loop over such a table would find no fault, so callers have to check for emptiness where it
// matters.
QJsonObject languageTable(const QString &code)
{
    return QJsonDocument::fromJson(KXTest::readFile(languageFile(code))).object();
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds. The slots
// without such a partner run once over the real sources or tables.
class TestLanguageKeys : public QObject
{
    Q_OBJECT
private slots:
    // The expected keys stand in the order of the calls, and an empty list means that the snippet
    // must yield nothing.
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
        // The comment runs over a line break, and the call after its end on the second line must
        // still be found.
        QTest::newRow("block comment") << "/* getTranslation(\"Old\", x)\n */ getTranslation(\"New\", y)"
                                       << QStringList{"New"};
        // If the slashes in the address were taken for a comment, the call behind them would be
        // blanked and "Url" lost.
        QTest::newRow("slashes in a string") << "open(\"http://x\"); getTranslation(\"Url\", y)" << QStringList{"Url"};
        QTest::newRow("other function") << "myGetTranslation(\"No\", x)" << QStringList{};
    }
    void scannerFindsEveryCallForm()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        // Comparing lists checks order and number too, so a key found twice fails the row.
        QCOMPARE(keysInSource(source), keys);
    }

    void quotationRuleCatchesWhatMixes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("curly") << QStringLiteral("Delete \u201C%1\u201D?") << true;
        QTest::newRow("two quotations") << QStringLiteral("\u201CA\u201D and \u201CB\u201D") << true;
        QTest::newRow("markup keeps its own") << QStringLiteral("<a href=\"%1\">Site</a> \u201Cx\u201D") << true;
        QTest::newRow("apostrophe") << QStringLiteral("the keypad's screen") << true;
        QTest::newRow("straight") << QStringLiteral("Delete \"%1\"?") << false;
        // Without its tags the text reads Done "%1", so the straight quotes left over are a fault.
        QTest::newRow("straight beside markup") << QStringLiteral("<b>Done</b> \"%1\"") << false;
        QTest::newRow("corner brackets") << QStringLiteral("\u6253\u5F00\u300C%1\u300D") << false;
        QTest::newRow("guillemets") << QStringLiteral("\u00AB%1\u00BB") << false;
        QTest::newRow("left open") << QStringLiteral("\u201C%1 is installed") << false;
        QTest::newRow("closed unopened") << QStringLiteral("%1\u201D is installed") << false;
        // The mark before A sets open, and the mark before B finds it still set. The fault is
        // returned before the closing mark is reached.
        QTest::newRow("opened twice") << QStringLiteral("\u201CA \u201CB\u201D") << false;
    }
    void quotationRuleCatchesWhatMixes()
    {
        QFETCH(QString, text);
        QFETCH(bool, keeps);
        // Only the presence of a fault is compared, so the wording of the messages can change
        // freely.
        QCOMPARE(quotationFault(text).isEmpty(), keeps);
    }

    // Each expected entry has the form key=text, built in the same way by the test method below.
    void defaultTextScannerFindsEveryCallForm_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("texts");
        // The snippet is itself a C++ literal, so its quotes are escaped twice. The scanner sees x
        // \"y\" and must return x "y".
        QTest::newRow("QStringLiteral") << "getTranslation(QStringLiteral(\"Alpha\"), QStringLiteral(\"x \\\"y\\\"\"))"
                                        << QStringList{"Alpha=x \"y\""};
        QTest::newRow("own helper") << "translated(\"Beta\", \"\u201C%1\u201D\")" << QStringList{"Beta=\u201C%1\u201D"};
        QTest::newRow("joined literals") << "tip(\"Gamma\",\n  \"one \"\n  \"two\")" << QStringList{"Gamma=one two"};
        QTest::newRow("text first is no key")
            << "logLine(QStringLiteral(\"\u8BF7\"), QStringLiteral(\"x\"))" << QStringList{};
        QTest::newRow("comment") << "// translated(\"Old\", \"\\\"x\\\"\")\n" << QStringList{};
    }
    void defaultTextScannerFindsEveryCallForm()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, texts);
        QStringList found;
        for (const auto &text : defaultTextsInSource(source))
            found << text.first + QLatin1Char('=') + text.second;
        QCOMPARE(found, texts);
    }

    // Every language quotes names one way, with the curly marks most of its texts use.
    void languageFilesQuoteOneWay()
    {
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            const QJsonObject table = languageTable(code);
            // Fails at once on an empty table, because the loop below would otherwise pass without
            // having looked at any text.
            QVERIFY2(!table.isEmpty(), qPrintable(code));
            for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                // A value that is not a string reads as empty here and passes;
                // languageFilesAreWellFormed reports it.
                const QString fault = quotationFault(it.value().toString());
                if (!fault.isEmpty())
                    faults << code + ": " + it.key() + " " + fault + ": " + it.value().toString();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // The texts the code falls back on beside their keys quote the same way.
    void defaultTextsInTheCodeQuoteOneWay()
    {
        QStringList faults;
        int seen = 0;
        const QMap<QString, QString> files = sourceFiles();
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            for (const auto &text : defaultTextsInSource(file.value())) {
                ++seen;
                const QString fault = quotationFault(text.second);
                if (!fault.isEmpty())
                    faults << file.key() + ": " + text.first + " " + fault + ": " + text.second;
            }
        }
        // Guards the scanner itself: if the expression stopped matching the sources, no text would
        // be checked and the fault list would be empty. At least 101 texts must be seen.
        QVERIFY2(seen > 100, qPrintable(QString::number(seen)));
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // Works on the raw bytes rather than through languageTable, which would turn a missing, badly
    // encoded or malformed file into the same empty table.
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
            // A new decoder for each file keeps an earlier error from carrying over. The bytes are
            // decoded when the result converts to QString, so hasError has to be asked after that.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder(bytes);
            if (decoder.hasError())
                faults << code + ": not UTF-8";
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
            // A JSON array parses without an error, so the check for an object is needed as well.
            if (error.error != QJsonParseError::NoError || !document.isObject()) {
                faults << code + ": not a JSON object: " + error.errorString();
                continue;
            }
            const QJsonObject table = document.object();
            // Other languages may leave a text empty, but their values must still be strings.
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

    // Compares the key sets in both directions. If English has A and B and another language has B
    // and C, that language lacks A and has C as an extra key.
    void everyLanguageFileHasTheKeysOfTheEnglishFile()
    {
        const QStringList english = languageTable("en").keys();
        QVERIFY(!english.isEmpty());
        const QSet<QString> englishKeys(english.cbegin(), english.cend());
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            const QStringList keys = languageTable(code).keys();
            const QSet<QString> codeKeys(keys.cbegin(), keys.cend());
            // subtract changes the set it is called on, so it works on a copy and leaves
            // englishKeys whole for the next language.
            QStringList missing = QSet<QString>(englishKeys).subtract(codeKeys).values();
            QStringList extra = QSet<QString>(codeKeys).subtract(englishKeys).values();
            // A QSet has no fixed order; sorting keeps the message stable.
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
        // Filled across the whole loop over languages and not reset for each, so a text that names
        // one key in one language and a different key in another is also a fault.
        QHash<QString, QString> keyOfText;
        QStringList faults;
        for (const QString &code : LanguageUtilities::languageCodes()) {
            const QJsonObject table = languageTable(code);
            for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
                if (!it.key().startsWith(QLatin1String("DefaultTitle")))
                    continue;
                const QString text = it.value().toString();
                // An empty result means that the text has not been seen yet. The same key with the
                // same text in two languages is no clash, hence the comparison of keys below.
                const QString first = keyOfText.value(text);
                if (first.isEmpty())
                    keyOfText.insert(text, it.key());
                else if (first != it.key())
                    faults << code + ": \"" + text + "\" is the text of " + first + " and " + it.key();
            }
        }
        // Without this check the test would pass if no key began with the prefix.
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
        // The path is there for the fault message. A key not found by the scan gets a new entry
        // here, and one already found gains another place of use.
        for (const QString &key : buttonKeys)
            used[key] << QStringLiteral("platform/kxlibrary/custommessagebox.cpp");
        // Each table is parsed once here, not again for each pair of key and language below.
        QHash<QString, QJsonObject> tables;
        for (const QString &code : LanguageUtilities::languageCodes())
            tables.insert(code, languageTable(code));
        QStringList faults;
        for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
            // Gathers the languages for one key, so that a key missing from several gives a single
            // line.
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
