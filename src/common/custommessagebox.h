#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class LanguageUtilities;
class QWidget;

// Modal message boxes whose button texts come from the translator. Each returns the button that
// was pressed.
class CustomMessageBox
{
public:
    enum class Kind { Information, Warning, Question, Error, Critical };

    // What a box would have shown; handed to the auto-answer.
    struct Request
    {
        Kind kind;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    // While set, no box is shown: the function answers in the user's place. Tests set it so that
    // nothing waits for a person; an empty function shows boxes again. It is installed as the
    // responder of UiPrompts, through which every box goes, and dismisses the other prompts.
    using AutoAnswer = std::function<QMessageBox::StandardButton(const Request &)>;
    static void setAutoAnswer(AutoAnswer answer);
    static void clearAutoAnswer();

    static QMessageBox::StandardButton showInformation(
        LanguageUtilities *language, QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return show(Kind::Information, language, parent, title, text, buttons, defaultButton);
    }
    static QMessageBox::StandardButton showWarning(LanguageUtilities *language, QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return show(Kind::Warning, language, parent, title, text, buttons, defaultButton);
    }
    static QMessageBox::StandardButton showQuestion(LanguageUtilities *language, QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Yes
                                                                                           | QMessageBox::No,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return show(Kind::Question, language, parent, title, text, buttons, defaultButton);
    }
    static QMessageBox::StandardButton showError(LanguageUtilities *language, QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return show(Kind::Error, language, parent, title, text, buttons, defaultButton);
    }
    static QMessageBox::StandardButton showCritical(LanguageUtilities *language, QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
    {
        return show(Kind::Critical, language, parent, title, text, buttons, defaultButton);
    }

    // The text of a standard button in the translator's current language (Qt's own text when the
    // translator is missing or the button has no key).
    static QString buttonText(LanguageUtilities *language, QMessageBox::StandardButton button);
    // The translation keys of those texts, so that the language files can be checked for them.
    static QStringList buttonTextKeys();

private:
    static QMessageBox::StandardButton show(Kind kind, LanguageUtilities *language, QWidget *parent,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};
