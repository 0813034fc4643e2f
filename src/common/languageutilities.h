#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

// Translation of every visible text by key. Loaded once at start-up and only read afterwards,
// from any thread.
class LanguageUtilities : public QObject
{
    Q_OBJECT
public:
    static LanguageUtilities *instance(QObject *parent = nullptr);

    // Loads the 14 language tables of the edition's folder.
    void initLanguage(const QString &editionId);
    // Accepted only when the code is one of the loaded language list (exact match). Qt's own
    // texts (standard buttons, file dialogs) follow: its translation of the language is loaded
    // from Qt's translations folder, when installed.
    void setLanguageString(const QString &language);
    QString getTranslation(const QString &key, QString defaultText, const QString &language = QString()) const;
    bool isTranslationExist(const QString &key, const QString &text) const;
    // The keys beginning with `prefix` whose text is `text` in some loaded language, in key order.
    QStringList keysWithText(const QString &text, const QString &prefix) const;

    QString currentLanguage() const { return m_currentLanguage; }
    // Diagnostic lines the user may read (debug window, reports) carry no translation keys:
    // they exist in Chinese and in English, and the reader gets the one nearer the interface.
    bool isChineseInterface() const;
    // The colon that ends a label or joins a category to a name: "Title: " here, "标题：" in Chinese.
    QString labelColon() const;
    QString inInterfaceLanguage(const QString &chinese, const QString &english) const;
    QStringList languageList() const { return m_languageList; }

    static QStringList languageCodes();
    static QString folderForEdition(const QString &editionId);

    ~LanguageUtilities() override;

private:
    explicit LanguageUtilities(QObject *parent);
    void applyQtTranslation();

    static LanguageUtilities *instancePointer;

    QString m_currentLanguage = QStringLiteral("en");
    QStringList m_languageList;
    QHash<QString, QHash<QString, QString>> m_tables;
    // Every text of every language and the keys that carry it, made with the tables.
    QHash<QString, QStringList> m_keysByText;
    QTranslator *m_qtTranslator = nullptr;
    QString m_qtLanguage;
};
