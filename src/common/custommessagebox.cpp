/*
 * Turns a message box call into a UiPrompts request with translated button texts, and returns the
 * button that UiPrompts::message reports. The auto-answer takes the opposite path: a responder
 * installed in UiPrompts converts each request back into this class's own form and passes it to
 * the caller's function. One constant table of buttons serves the texts, the list of translation
 * keys and the choice of texts for a box.
 */
#include "common/custommessagebox.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"

namespace {

// Links a button to its translation key and to the English text used as the fallback.
struct ButtonKey
{
    QMessageBox::StandardButton button;
    const char *key;
    const char *defaultText;
};

// A button missing from this table gets no text from show() and no key in buttonTextKeys(), so
// support for another button starts with a row here.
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

// The switch has no default, so a compiler can warn when a new kind is left out; the return after
// it covers values outside the enumeration.
UiPrompts::Kind promptKindOf(CustomMessageBox::Kind kind)
{
    switch (kind) {
    case CustomMessageBox::Kind::Information: return UiPrompts::Kind::Information;
    case CustomMessageBox::Kind::Warning: return UiPrompts::Kind::Warning;
    case CustomMessageBox::Kind::Question: return UiPrompts::Kind::Question;
    case CustomMessageBox::Kind::Error: return UiPrompts::Kind::Error;
    case CustomMessageBox::Kind::Critical: return UiPrompts::Kind::Critical;
    }
    return UiPrompts::Kind::Information;
}

// Reverse of promptKindOf(). UiPrompts has kinds that are not message boxes; for those it returns
// false and leaves *box unwritten, so callers must test the result first.
bool boxKindOf(UiPrompts::Kind kind, CustomMessageBox::Kind *box)
{
    switch (kind) {
    case UiPrompts::Kind::Information: *box = CustomMessageBox::Kind::Information; return true;
    case UiPrompts::Kind::Warning: *box = CustomMessageBox::Kind::Warning; return true;
    case UiPrompts::Kind::Question: *box = CustomMessageBox::Kind::Question; return true;
    case UiPrompts::Kind::Error: *box = CustomMessageBox::Kind::Error; return true;
    case UiPrompts::Kind::Critical: *box = CustomMessageBox::Kind::Critical; return true;
    default: return false;
    }
}

} // namespace

// The auto-answer is one form of the prompts' responder: it answers message boxes and
// dismisses every other prompt.
void CustomMessageBox::setAutoAnswer(AutoAnswer answer)
{
    if (!answer) {
        // An empty responder replaces whichever one is installed, including one that was set
        // directly through UiPrompts.
        UiPrompts::setResponder(UiPrompts::Responder());
        return;
    }
    // The answer is captured by copy because the responder outlives this call.
    UiPrompts::setResponder([answer](const UiPrompts::Request &request) {
        Kind kind;
        if (!boxKindOf(request.kind, &kind))
            return UiPrompts::Answer::dismiss();
        return UiPrompts::Answer::press(
            answer(Request{kind, request.title, request.text, request.buttons, request.defaultButton}));
    });
}

void CustomMessageBox::clearAutoAnswer()
{
    setAutoAnswer(AutoAnswer());
}

QString CustomMessageBox::buttonText(LanguageUtilities *language, QMessageBox::StandardButton button)
{
    // The first matching row decides. Without a translator the row's English text is returned, so
    // Save gives "Save"; a button with no row falls through to a null string.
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
    UiPrompts::Request request;
    request.kind = promptKindOf(kind);
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    // Only buttons both requested and listed get a text. With Yes | No the hash holds two entries,
    // keyed by the buttons' integer values, and the other nine rows are skipped.
    QHash<int, QString> texts;
    for (const ButtonKey &entry : buttonKeys) {
        if (buttons.testFlag(entry.button))
            texts.insert(int(entry.button), buttonText(language, entry.button));
    }
    return UiPrompts::message(request, texts);
}
