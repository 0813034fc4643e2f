/*
 * Builds two small dialogs that share their frame setup and base style sheet: a question with a
 * check box, and a success message. The answer to the question reaches the caller as the dialog's
 * result, through accept or reject. The check box takes a separate path: each change of it goes
 * straight to onCheckBoxChanged, which writes the flag to the settings file without waiting for a
 * button.
 */
#include "device/mequal71custommessagebox.h"

#include "common/kxsettings.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/devicemoderules.h"
#include "devicemodel/mequal71keypads.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both dialogs show no title text, a close button and no help button.
void setUpFrame(QDialog *dialog)
{
    // A zero-width space gives the window a title that is not empty yet shows nothing.
    dialog->setWindowTitle(QString(QChar(0x200B)));
    Qt::WindowFlags flags = dialog->windowFlags();
    flags &= ~Qt::WindowContextHelpButtonHint;
    flags |= Qt::WindowCloseButtonHint;
    // Changing window flags hides a widget that is already visible, so this belongs in the
    // constructors, before the dialog is shown.
    dialog->setWindowFlags(flags);
    dialog->setFixedSize(205, 120);
}

} // namespace

// Both dialogs use this sheet, so a change here shows in each of them.
QString Mequal71CustomMessageBox::baseStyleSheetText()
{
    return QStringLiteral(
        "QDialog { background-color: #2D2D2D; color: white; border: 1px solid #555; border-radius: 8px; }"
        "QLabel { color: white; text-align: left; }"
        "QPushButton { background-color: #555555; color: white; min-width: 40px; min-height: 15px; "
        "border-radius: 4px; font-size: 9pt; padding: 2px 6px; }"
        "QPushButton:pressed { background-color: #388E3C; }"
        "QPushButton:hover { background-color: #45a049; }");
}

QString Mequal71CustomMessageBox::styleSheetText()
{
    return baseStyleSheetText()
           + QStringLiteral("QPushButton[role='reject'] { background-color: #f44336; }"
                            "QPushButton[role='reject']:hover { background-color: #d32f2f; }"
                            "QPushButton[role='reject']:pressed { background-color: #b71c1c; }"
                            "QCheckBox { color: white; }; ");
}

Mequal71CustomMessageBox::Mequal71CustomMessageBox(const QString &skinSettingsFile, QWidget *parent,
                                                   const QString &modelKey)
    : QDialog(parent)
    , m_settingsFile(skinSettingsFile)
    , m_modelKey(modelKey)
{
    setUpFrame(this);
    const LanguageUtilities *language = LanguageUtilities::instance();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto *label = new QLabel(
        language->getTranslation(QStringLiteral("TransferSpaceTips"),
                                 QStringLiteral(
                                     "检测到您的设备当前皮肤数\n量已达上限，请问是否要替\n换已有的皮肤风格之一？")),
        this);
    // The dialog is fixed at 205 pixels wide, so a longer translation has to wrap to stay
    // readable.
    label->setWordWrap(true);
    layout->addWidget(label);

    m_checkBox = new QCheckBox(language->getTranslation(QStringLiteral("DontShowAgain"), QStringLiteral("不再询问")),
                               this);
    layout->addWidget(m_checkBox);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_confirmButton = new QPushButton(language->getTranslation(QStringLiteral("Confirm"), QStringLiteral("确认")),
                                      this);
    m_cancelButton = new QPushButton(language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消")), this);
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_cancelButton);
    // The button row was created without a parent; addLayout makes it part of the outer layout,
    // which then owns it.
    layout->addLayout(buttons);

    connect(m_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The stored flag is not read here, so the box starts unticked, and nothing is written until
    // the user changes it.
    connect(m_checkBox, &QCheckBox::stateChanged, this, &Mequal71CustomMessageBox::onCheckBoxChanged);

    setStyleSheet(styleSheetText());
}

// Runs on ticking and unticking alike. Unticking writes false and does not remove the key, so the
// file then holds an explicit answer.
void Mequal71CustomMessageBox::onCheckBoxChanged(int state)
{
    // The flag belongs to the keypad that asked; the current device of the settings file may be
    // another model when two devices are connected.
    const QString model = m_modelKey.isEmpty() ? Utilities::getCurrentDevice() : m_modelKey;
    const QString key = Mequal71Keypads::doNotAskAgainKey(model);
    // Without a key or a file there is nowhere to keep the answer; the tick then has no effect
    // beyond the dialog.
    if (key.isEmpty() || m_settingsFile.isEmpty())
        return;
    // Written whole through the program's own writer, never through a link leading out of the data.
    KXSettings::file(m_settingsFile).setValue(key, state == Qt::Checked);
}

// Has a single way to accept, the OK button; the window's close button ends the dialog as
// rejected.
OkDialog::OkDialog(QWidget *parent)
    : QDialog(parent)
{
    setUpFrame(this);
    const LanguageUtilities *language = LanguageUtilities::instance();
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(language->getTranslation(QStringLiteral("ReplaceSuccTips"), QStringLiteral("替换成功。")),
                             this);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setFixedWidth(80);
    layout->addWidget(label, 0, Qt::AlignCenter);
    layout->addWidget(m_okButton, 0, Qt::AlignCenter);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    setStyleSheet(Mequal71CustomMessageBox::baseStyleSheetText());
}
