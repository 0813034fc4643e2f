#include "inspector/forms/kxtextforms.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/formsupport.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using InspectorForm::text;

KX_REGISTER_INSPECTOR_FORM(KXTextForm, {ActionKinds::kText, ActionKinds::kHardwareText})
KX_REGISTER_INSPECTOR_FORM(KXPasswordForm, {ActionKinds::kPassword, ActionKinds::kHardwarePassword})

namespace {

QCheckBox *optionBox(const QString &label, QWidget *parent)
{
    auto *box = new QCheckBox(label, parent);
    box->setToolTip(label);
    return box;
}

// The two boxes both forms share: Return after the text, and pasting through the clipboard.
void connectOptions(KXInspectorForm *form, QCheckBox *enter, QCheckBox *copyAndPaste)
{
    QObject::connect(enter, &QCheckBox::stateChanged, form, [form](int state) {
        KXActionCanvasLabel *cell = form->editedCell();
        const bool value = state != Qt::Unchecked;
        if (cell && value != cell->record().getTextActionIsSendingEnter()
            && InspectorForm::storeValue(cell->record(), QStringLiteral("isSendingEnter"), value, true))
            emit form->settingsEdited();
    });
    QObject::connect(copyAndPaste, &QCheckBox::stateChanged, form, [form](int state) {
        KXActionCanvasLabel *cell = form->editedCell();
        const bool value = state != Qt::Unchecked;
        if (cell && value != cell->record().getTextActionUseCopyAndPaste()
            && InspectorForm::storeValue(cell->record(), QStringLiteral("useCopyAndPaste"), value, true))
            emit form->settingsEdited();
    });
}

void fillOptions(const KXCellRecord &record, QCheckBox *enter, QCheckBox *copyAndPaste)
{
    const QSignalBlocker enterBlocker(enter);
    const QSignalBlocker pasteBlocker(copyAndPaste);
    enter->setChecked(record.getTextActionIsSendingEnter());
    copyAndPaste->setChecked(record.getTextActionUseCopyAndPaste());
}

} // namespace

// ---- KXTextForm ---------------------------------------------------------------------------------

KXTextForm::KXTextForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);

    auto *textRow = new QHBoxLayout;
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->addWidget(InspectorForm::caption(text("Text_", QStringLiteral("文本：")), this));
    m_text = new QPlainTextEdit(this);
    m_text->setPlaceholderText(text("TextPlaceholderText", QStringLiteral("在此处添加文本。")));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Five lines tall: with its counter and its two choices the form fits the panel of a window
    // of 1200 x 800 as it opens, and a longer text scrolls inside the field.
    m_text->ensurePolished();
    m_text->setFixedHeight(5 * m_text->fontMetrics().lineSpacing() + 2 * m_text->frameWidth()
                           + 2 * int(m_text->document()->documentMargin()));
    textRow->addWidget(m_text);
    layout->addLayout(textRow);

    auto *countRow = new QHBoxLayout;
    countRow->addStretch();
    m_counter = new QLabel(this);
    // One line of the counter's own font tall; showCount widens it to each count it shows.
    m_counter->ensurePolished();
    m_counter->setFixedHeight(m_counter->fontMetrics().height());
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setFocusPolicy(Qt::NoFocus);
    countRow->addWidget(m_counter);
    layout->addLayout(countRow);
    showCount(0);

    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(InspectorForm::spacerCaption(this));
    auto *boxes = new QVBoxLayout;
    m_enter = optionBox(text("TextEnter", QStringLiteral("在发出信息后按“回车”键")), this);
    m_copyAndPaste = optionBox(text("UseCopyAndPaste", QStringLiteral("使用复制粘贴的方式输入")), this);
    boxes->addWidget(m_enter);
    boxes->addWidget(m_copyAndPaste);
    optionsRow->addLayout(boxes, 1);
    layout->addLayout(optionsRow);

    connect(m_text, &QPlainTextEdit::textChanged, this, &KXTextForm::textEdited);
    connectOptions(this, m_enter, m_copyAndPaste);
}

QString KXTextForm::limitedText(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    int end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

void KXTextForm::showCount(int length)
{
    m_counter->setText(QStringLiteral("%1 / %2").arg(length).arg(textLengthLimit));
    m_counter->setMinimumWidth(
        qMax(80, m_counter->fontMetrics().horizontalAdvance(m_counter->text()) + 2 * m_counter->margin()));
}

void KXTextForm::textEdited()
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    const QString kept = limitedText(m_text->toPlainText());
    showCount(kept.size());
    if (kept != cell->record().getTextActionText()
        && InspectorForm::storeValue(cell->record(), QStringLiteral("pastedText"), kept, true))
        emit settingsEdited();
}

void KXTextForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    // Showing a text never shortens what is stored; only an edit does.
    {
        const QSignalBlocker blocker(m_text);
        m_text->setPlainText(cell->record().getTextActionText());
    }
    showCount(m_text->toPlainText().size());
    fillOptions(cell->record(), m_enter, m_copyAndPaste);
}

// ---- KXPasswordForm -----------------------------------------------------------------------------

KXPasswordForm::KXPasswordForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *passwordRow = new QHBoxLayout;
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordRow->addWidget(InspectorForm::caption(text("Password_", QStringLiteral("密码：")), this));
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("passwordframe"));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_password = new QLineEdit(frame);
    m_password->setFixedHeight(24);
    m_password->setPlaceholderText(text("PasswordPlaceholderText", QStringLiteral("在此处输入密码。")));
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\u4e00-\u9fa5]{32}")), m_password));
    frameLayout->addWidget(m_password, 1);
    m_eye = new QLabel(frame);
    m_eye->setFixedSize(24, 24);
    m_eye->setPixmap(QPixmap(QStringLiteral(":/images/password_show.png")));
    m_eye->installEventFilter(this);
    frameLayout->addWidget(m_eye);
    passwordRow->addWidget(frame, 1);
    layout->addLayout(passwordRow);

    auto *optionsRow = new QHBoxLayout;
    optionsRow->addWidget(InspectorForm::spacerCaption(this));
    auto *boxes = new QVBoxLayout;
    m_enter = optionBox(text("PasswordEnter", QStringLiteral("自动输入“回车”键")), this);
    m_copyAndPaste = optionBox(text("UseCopyAndPaste", QStringLiteral("使用复制粘贴的方式输入")), this);
    boxes->addWidget(m_enter);
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VRIHO"))
        m_copyAndPaste->hide();
    else
        boxes->addWidget(m_copyAndPaste);
    optionsRow->addLayout(boxes, 1);
    layout->addLayout(optionsRow);

    // Only what the user types is stored, never what filling puts in.
    connect(m_password, &QLineEdit::textEdited, this, [this](const QString &value) {
        KXActionCanvasLabel *cell = editedCell();
        if (cell && value != cell->record().getTextActionText()
            && InspectorForm::storeValue(cell->record(), QStringLiteral("pastedText"), value, true))
            emit settingsEdited();
    });
    connectOptions(this, m_enter, m_copyAndPaste);
}

void KXPasswordForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    m_password->setEchoMode(QLineEdit::Password);
    if (!cell)
        return;
    m_password->setText(cell->record().getTextActionText());
    fillOptions(cell->record(), m_enter, m_copyAndPaste);
}

bool KXPasswordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_eye) {
        if (event->type() == QEvent::Enter)
            m_password->setEchoMode(QLineEdit::Normal);
        else if (event->type() == QEvent::Leave)
            m_password->setEchoMode(QLineEdit::Password);
    }
    return KXInspectorForm::eventFilter(watched, event);
}
