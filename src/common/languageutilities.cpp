/*
 * Loads one JSON table of key and text per language from the program's resources and answers
 * lookups from memory. initLanguage has to run first: it fills the language list, the tables and
 * the reverse index from text to keys, and setLanguageString refuses codes the list lacks. Lookups
 * then follow the current language, which starts as "en", and fall back to the caller's default
 * text. A change of language also swaps the translator for Qt's own texts.
 */
#include "common/languageutilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

LanguageUtilities *LanguageUtilities::instancePointer = nullptr;

namespace {

// Qt's translations name Traditional Chinese after Taiwan and Portuguese after Brazil.
QString qtTranslationName(const QString &language)
{
    if (language == QLatin1String("zh_HK"))
        return QStringLiteral("zh_TW");
    if (language == QLatin1String("pt"))
        return QStringLiteral("pt_BR");
    return language;
}

} // namespace

LanguageUtilities::LanguageUtilities(QObject *parent)
    : QObject(parent)
{
}

// Clearing the pointer lets a later instance() make a new object instead of returning one its
// parent has deleted.
LanguageUtilities::~LanguageUtilities()
{
    if (instancePointer == this)
        instancePointer = nullptr;
}

// The parent counts only in the call that creates the object; later calls ignore it.
LanguageUtilities *LanguageUtilities::instance(QObject *parent)
{
    if (!instancePointer)
        instancePointer = new LanguageUtilities(parent);
    return instancePointer;
}

QStringList LanguageUtilities::languageCodes()
{
    return {QStringLiteral("ar"),    QStringLiteral("de"),   QStringLiteral("en"), QStringLiteral("es"),
            QStringLiteral("fr"),    QStringLiteral("it"),   QStringLiteral("ja"), QStringLiteral("ko"),
            QStringLiteral("pl"),    QStringLiteral("pt"),   QStringLiteral("ru"), QStringLiteral("tr"),
            QStringLiteral("zh_CN"), QStringLiteral("zh_HK")};
}

// The match is exact and case-sensitive, so "FAVAM" gives its own folder while "favam" or an empty
// id gives "Common".
QString LanguageUtilities::folderForEdition(const QString &editionId)
{
    static const QStringList ownFolders = {QStringLiteral("Kvotot"), QStringLiteral("JITEM-ONE"),
                                           QStringLiteral("FAVAM"), QStringLiteral("VRIHO"),
                                           QStringLiteral("Q-Vreplal")};
    return ownFolders.contains(editionId) ? editionId : QStringLiteral("Common");
}

void LanguageUtilities::initLanguage(const QString &editionId)
{
    m_languageList = languageCodes();
    const QString folder = folderForEdition(editionId);
    for (const QString &code : std::as_const(m_languageList)) {
        const QString path = QStringLiteral(":/dock/JsonLanguage/") + folder + QLatin1Char('/') + code
                             + QStringLiteral(".json");
        QFile file(path);
        // A language whose file is missing stays in the list and can still be chosen; without a
        // table its lookups give the default text.
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical().noquote()
                << QStringLiteral("Unable to open file %1, error info: %2").arg(path, file.errorString());
            continue;
        }
        // Qt skips a leading byte-order mark, and the last of repeated keys wins.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QHash<QString, QString> table;
        table.reserve(root.size());
        // A value that is not a string is stored as empty text, which lookups treat as not
        // translated.
        for (auto it = root.constBegin(); it != root.constEnd(); ++it)
            table.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
        m_tables.insert(code, table);
    }
    m_keysByText.clear();
    for (const QHash<QString, QString> &table : std::as_const(m_tables)) {
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            if (it.value().isEmpty())
                continue;
            QStringList &keys = m_keysByText[it.value()];
            // Several languages may share a text for one key, such as "OK"; the key is listed
            // once.
            if (!keys.contains(it.key()))
                keys.append(it.key());
        }
    }
    // Hash order is arbitrary, so sorting here is what gives keysWithText its fixed order.
    for (QStringList &keys : m_keysByText)
        keys.sort();
}

void LanguageUtilities::setLanguageString(const QString &language)
{
    if (!m_languageList.contains(language))
        return;
    m_currentLanguage = language;
    applyQtTranslation();
}

void LanguageUtilities::applyQtTranslation()
{
    // Without an application object nothing is recorded, so a later setLanguageString, even with
    // the same language, tries again.
    if (!QCoreApplication::instance() || m_qtLanguage == m_currentLanguage)
        return;
    // Noted before loading, so a translation that is not installed is looked for and reported
    // once, not at each repeated call.
    m_qtLanguage = m_currentLanguage;
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    QCoreApplication::removeTranslator(m_qtTranslator);
    const QString name = QStringLiteral("qtbase_") + qtTranslationName(m_currentLanguage);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // English needs no report when loading fails, since Qt's built-in texts are English already.
    if (m_qtTranslator->load(name, folder))
        QCoreApplication::installTranslator(m_qtTranslator);
    else if (m_currentLanguage != QLatin1String("en"))
        qInfo().noquote() << inInterfaceLanguage(
            QStringLiteral("Qt 自带的文字保持英文：%1 中没有 %2").arg(folder, name),
            QStringLiteral("Qt's own texts stay English: %2 is not in %1").arg(folder, name));
}

bool LanguageUtilities::isChineseInterface() const
{
    return m_currentLanguage.startsWith(QLatin1String("zh"));
}

QString LanguageUtilities::labelColon() const
{
    return getTranslation(QStringLiteral("LabelColon"), QStringLiteral("\uFF1A"));
}

QString LanguageUtilities::inInterfaceLanguage(const QString &chinese, const QString &english) const
{
    return isChineseInterface() ? chinese : english;
}

// Another language is not tried: a missing table, a missing key or an empty text each give
// defaultText.
QString LanguageUtilities::getTranslation(const QString &key, QString defaultText, const QString &language) const
{
    const auto table = m_tables.constFind(language.isEmpty() ? m_currentLanguage : language);
    if (table == m_tables.constEnd())
        return defaultText;
    const auto text = table->constFind(key);
    if (text == table->constEnd() || text->isEmpty())
        return defaultText;
    return *text;
}

// Looks through every loaded language, not just the current one; an empty `text` never matches.
bool LanguageUtilities::isTranslationExist(const QString &key, const QString &text) const
{
    for (const QString &code : m_languageList) {
        const auto table = m_tables.constFind(code);
        if (table == m_tables.constEnd())
            continue;
        const auto found = table->constFind(key);
        if (found != table->constEnd() && !found->isEmpty() && *found == text)
            return true;
    }
    return false;
}

// An empty prefix keeps every key that carries the text.
QStringList LanguageUtilities::keysWithText(const QString &text, const QString &prefix) const
{
    QStringList keys;
    for (const QString &key : m_keysByText.value(text)) {
        if (key.startsWith(prefix))
            keys.append(key);
    }
    return keys;
}
