#include "kxlibrary/custommessagebox.h"

#include "common/languageutilities.h"

#include <QAbstractButton>
#include <QMutex>

namespace {

QMutex &autoAnswerMutex()
{
    static QMutex mutex;
    return mutex;
}

CustomMessageBox::AutoAnswer &autoAnswer()
{
    static CustomMessageBox::AutoAnswer answer;
    return answer;
}

struct ButtonKey {
    QMessageBox::StandardButton button;
    const char *key;
    const char *defaultText;
};

const ButtonKey buttonKeys[] = {
    {QMessageBox::Ok, "Ok", "OK"},
    {QMessageBox::Cancel, "Cancel", "Cancel"},
    {QMessageBox::Yes, "Yes", "Yes"},
    {QMessageBox::No, "No", "No"},
    {QMessageBox::Close, "Close", "Close"},
    {QMessageBox::Save, "Save", "Save"},
    {QMessageBox::Discard, "Discard", "Discard"},
    {QMessageBox::Apply, "Apply", "Apply"},
    {QMessageBox::Retry, "Retry", "Retry"},
    {QMessageBox::Ignore, "Ignore", "Ignore"},
    {QMessageBox::Abort, "Abort", "Abort"},
};

QMessageBox::Icon iconOf(CustomMessageBox::Kind kind)
{
    switch (kind) {
    case CustomMessageBox::Kind::Information: return QMessageBox::Information;
    case CustomMessageBox::Kind::Warning: return QMessageBox::Warning;
    case CustomMessageBox::Kind::Question: return QMessageBox::Question;
    case CustomMessageBox::Kind::Error:
    case CustomMessageBox::Kind::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void CustomMessageBox::setAutoAnswer(AutoAnswer answer)
{
    QMutexLocker lock(&autoAnswerMutex());
    autoAnswer() = std::move(answer);
}

void CustomMessageBox::clearAutoAnswer()
{
    setAutoAnswer(AutoAnswer());
}

QString CustomMessageBox::buttonText(LanguageUtilities *language, QMessageBox::StandardButton button)
{
    for (const ButtonKey &entry : buttonKeys) {
        if (entry.button != button)
            continue;
        const QString fallback = QString::fromUtf8(entry.defaultText);
        return language ? language->getTranslation(QString::fromUtf8(entry.key), fallback) : fallback;
    }
    return QString();
}

QStringList CustomMessageBox::buttonTextKeys()
{
    QStringList keys;
    for (const ButtonKey &entry : buttonKeys)
        keys << QString::fromUtf8(entry.key);
    return keys;
}

QMessageBox::StandardButton CustomMessageBox::show(Kind kind, LanguageUtilities *language, QWidget *parent,
                                                   const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    AutoAnswer answer;
    {
        QMutexLocker lock(&autoAnswerMutex());
        answer = autoAnswer();
    }
    if (answer)
        return answer(Request{kind, title, text, buttons, defaultButton});

    QMessageBox box(iconOf(kind), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const QList<QAbstractButton *> shown = box.buttons();
    for (QAbstractButton *button : shown) {
        const QString translated = buttonText(language, box.standardButton(button));
        if (!translated.isEmpty())
            button->setText(translated);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    return clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
}

QMessageBox::StandardButton CustomMessageBox::showInformation(LanguageUtilities *language, QWidget *parent,
                                                              const QString &title, const QString &text,
                                                              QMessageBox::StandardButtons buttons,
                                                              QMessageBox::StandardButton defaultButton)
{
    return show(Kind::Information, language, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showWarning(LanguageUtilities *language, QWidget *parent,
                                                          const QString &title, const QString &text,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    return show(Kind::Warning, language, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showQuestion(LanguageUtilities *language, QWidget *parent,
                                                           const QString &title, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return show(Kind::Question, language, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showError(LanguageUtilities *language, QWidget *parent,
                                                        const QString &title, const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return show(Kind::Error, language, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CustomMessageBox::showCritical(LanguageUtilities *language, QWidget *parent,
                                                           const QString &title, const QString &text,
                                                           QMessageBox::StandardButtons buttons,
                                                           QMessageBox::StandardButton defaultButton)
{
    return show(Kind::Critical, language, parent, title, text, buttons, defaultButton);
}
