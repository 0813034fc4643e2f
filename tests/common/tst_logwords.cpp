/*
 * Searches the sources under src/ for log statements that carry a Chinese literal not passed as
 * the first argument of inInterfaceLanguage. lex goes through a source once, blanking comments and
 * recording each string literal with its position, and the other helpers work on that result.
 * chineseOnlyLogTexts then takes each Chinese literal, finds its statement, asks whether it is
 * logged directly or through a name, and looks at what stands before it. One test fixes these
 * rules on snippets, the other applies them to the real files.
 */
#include "kxtestenv.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

// Log lines are read by whoever helps the user, in the user's language: every Chinese text a log
// line or a debug-window line carries comes with its English form, chosen by the interface
// language. A new Chinese-only line in the sources fails here.
namespace {

// The range is half open, and text holds the raw characters between the quotes with escapes
// unresolved.
struct Literal
{
    int start = 0; // the opening quote
    int end = 0;   // one past the closing quote
    int line = 0;
    QString text;
};

// The source with comments blanked out, and its string literals.
struct Lexed
{
    // Has the same length as the source, so the offsets in literals fit it as well. Code that
    // blanks more must replace characters, not remove them.
    QString code;
    QList<Literal> literals;
};

Lexed lex(const QString &source)
{
    Lexed out;
    out.code = source;
    int line = 1;
    const int n = source.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
            // Stops on the line break without passing it. The step back below lets the outer loop
            // meet that break and count the line.
            while (i < n && source.at(i) != QLatin1Char('\n'))
                out.code[i++] = QLatin1Char(' ');
            --i;
        } else if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
            // Searching from i + 2 keeps the star of the opening mark from closing the comment. A
            // comment that never closes is blanked to the end.
            const int close = source.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = close < 0 ? n : close + 2;
            for (; i < stop; ++i) {
                if (source.at(i) == QLatin1Char('\n'))
                    ++line;
                else
                    out.code[i] = QLatin1Char(' ');
            }
            --i;
        } else if (c == QLatin1Char('\'')) {
            // Character literals are skipped so that '"' does not open a string, and the escape
            // step keeps '\'' from ending early.
            for (++i; i < n && source.at(i) != QLatin1Char('\''); ++i) {
                if (source.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('"')) {
            Literal literal;
            literal.start = i;
            literal.line = line;
            for (++i; i < n && source.at(i) != QLatin1Char('"'); ++i) {
                if (source.at(i) == QLatin1Char('\\'))
                    ++i;
                else if (source.at(i) == QLatin1Char('\n'))
                    ++line;
            }
            // With "ab" starting at 10, i stops on the closing quote at 13, end becomes 14 and the
            // text is the 14 - 10 - 2 = 2 characters from 11.
            literal.end = i + 1;
            literal.text = source.mid(literal.start + 1, literal.end - literal.start - 2);
            out.literals.append(literal);
        }
    }
    return out;
}

bool insideLiteral(const Lexed &lexed, int position)
{
    for (const Literal &literal : lexed.literals) {
        if (position >= literal.start && position < literal.end)
            return true;
    }
    return false;
}

// The statement around a position: from the previous ';', '{' or '}' outside a literal to the next.
QString statementAround(const Lexed &lexed, int position)
{
    // A semicolon or brace inside a string does not end a statement, hence the look at the
    // literals.
    auto isBoundary = [&](int i) {
        const QChar c = lexed.code.at(i);
        return (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) && !insideLiteral(lexed, i);
    };
    // Both loops stop beside the boundary, so the boundary characters are left out. Without one,
    // the statement reaches to the start or end of the source.
    int begin = position;
    while (begin > 0 && !isBoundary(begin - 1))
        --begin;
    int end = position;
    while (end < lexed.code.size() && !isBoundary(end))
        ++end;
    return lexed.code.mid(begin, end - begin);
}

// A text kept under a name ("const char kText[] = ..."; "const QString text = ...") counts as a
// log text when a log line of the same file uses that name.
bool namedTextIsLogged(const Lexed &lexed, const QString &statement, const QRegularExpression &logCall)
{
    static const QRegularExpression declaration(
        QStringLiteral("(\\w+)\\s*(\\[\\s*\\])?\\s*=\\s*(QStringLiteral\\s*\\()?\\s*\""));
    const QRegularExpressionMatch match = declaration.match(statement);
    if (!match.hasMatch())
        return false;
    // The word boundaries keep kText from matching inside kTextLong.
    const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(match.captured(1))));
    for (auto it = use.globalMatch(lexed.code); it.hasNext();) {
        const int at = it.next().capturedStart();
        // A name that merely appears in a string is no use of it. The declaration is visited too
        // but does not count, since the caller comes here only when that statement has no log
        // call.
        if (!insideLiteral(lexed, at) && statementAround(lexed, at).contains(logCall))
            return true;
    }
    return false;
}

// "file:line: text" of every Chinese text in a log line that is not the Chinese half of an
// interface-language choice.
QStringList chineseOnlyLogTexts(const QString &source, const QString &name)
{
    // Covers CJK punctuation, the unified ideographs and the fullwidth forms, so Chinese
    // punctuation alone is enough to count.
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    static const QRegularExpression logCall(
        QStringLiteral("\\b(qInfo|qWarning|qCritical|qDebug|qFatal|printLog|sigPrintLog|onPrintLog)\\b"));
    // The $ ties the call to the spot right before the literal. A Chinese text given as the second
    // argument is therefore still reported.
    static const QRegularExpression chosen(
        QStringLiteral("inInterfaceLanguage\\s*\\(\\s*(QStringLiteral\\s*\\(|QString::fromUtf8\\s*\\()?\\s*$"));
    const Lexed lexed = lex(source);
    QStringList found;
    for (const Literal &literal : lexed.literals) {
        if (!literal.text.contains(chinese))
            continue;
        const QString statement = statementAround(lexed, literal.start);
        if (!statement.contains(logCall) && !namedTextIsLogged(lexed, statement, logCall))
            continue;
        // Ends just before the opening quote, where the expression expects the call. The limit of
        // 200 characters keeps the search short in long files.
        const QString before = lexed.code.left(literal.start).right(200);
        if (!before.contains(chosen))
            found << QStringLiteral("%1:%2: %3").arg(name).arg(literal.line).arg(literal.text);
    }
    return found;
}

} // namespace

// The snippet rows state for each form whether it must be reported; the second test relies on the
// same function.
class TestLogWords : public QObject
{
    Q_OBJECT
private slots:
    void checkFindsChineseOnlyLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("chineseOnly");
        QTest::newRow("stream") << QString::fromUtf8("qInfo() << \"成功打开\";") << true;
        QTest::newRow("literal macro") << QString::fromUtf8(
            "qCritical().noquote() << QStringLiteral(\"无法打开\") + path;")
                                       << true;
        QTest::newRow("printf form") << QString::fromUtf8("qInfo(\"保存\");") << true;
        QTest::newRow("on a later line") << QString::fromUtf8("qWarning() << a\n    << \"失败\";") << true;
        QTest::newRow("debug window") << QString::fromUtf8("emit sigPrintLog(QStringLiteral(\"右侧拖放\"));") << true;
        QTest::newRow("chosen") << QString::fromUtf8(
            "qInfo() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral(\"成功\"), QStringLiteral(\"Done\"));")
                                << false;
        // The call and its argument stand on different lines, which the \s* before the literal
        // allows.
        QTest::newRow("chosen, bare") << QString::fromUtf8("qInfo() << L->inInterfaceLanguage(\n  \"成功\", \"Done\");")
                                      << false;
        QTest::newRow("not a log line") << QString::fromUtf8("label->setText(tr_(\"Key\", \"按键\"));") << false;
        QTest::newRow("in a comment") << QString::fromUtf8("qInfo() << x; // 成功\n/* qInfo() << \"成功\"; */")
                                      << false;
        // The declaration holds no log call, so this row passes only through namedTextIsLogged,
        // which finds kText in the qCritical statement.
        QTest::newRow("named, then logged")
            << QString::fromUtf8("const char kText[] = \"失败\";\nvoid f()\n{\n    qCritical() << kText;\n}") << true;
        QTest::newRow("named, then shown") << QString::fromUtf8(
            "const QString kWait = QStringLiteral(\"等待\");\nvoid f()\n{\n    label->setText(kWait);\n}")
                                           << false;
        QTest::newRow("English line") << QStringLiteral("qInfo() << \"opened\";") << false;
    }
    void checkFindsChineseOnlyLines()
    {
        QFETCH(QString, source);
        QFETCH(bool, chineseOnly);
        QCOMPARE(!chineseOnlyLogTexts(source, QStringLiteral("snippet")).isEmpty(), chineseOnly);
    }

    void everyChineseLogTextHasItsEnglishForm()
    {
        QDirIterator it(QStringLiteral(KX_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        // Counts the files read: with a wrong source folder nothing would be found and the test
        // would pass unnoticed, so more than 100 are required.
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            const QString source = QString::fromUtf8(KXTest::readFile(path));
            // A path relative to the source root keeps the messages short and the same on
            // different machines.
            found << chineseOnlyLogTexts(source, QDir(QStringLiteral(KX_SOURCE_DIR)).relativeFilePath(path));
        }
        QVERIFY(files > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

KX_TEST(TestLogWords)
#include "tst_logwords.moc"
