#include "inspector/forms/kxsystemfunctionforms.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "controls/multimediaactionselectbutton.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/kxformsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTouchbar = QStringLiteral("com.brenwick.kexora.touchbar.");
}

KX_REGISTER_INSPECTOR_FORM(KXTouchbarShortcutForm,
                           {ActionKinds::kTouchBarFocusOnSearch, ActionKinds::kTouchBarNotificationCenter,
                            ActionKinds::kTouchBarDndMode, ActionKinds::kTouchBarDictation,
                            ActionKinds::kTouchBarInputMethod, ActionKinds::kTouchBarShowDesktop,
                            ActionKinds::kTouchBarScreenLock})
KX_REGISTER_INSPECTOR_FORM(KXMultimediaForm, {ActionKinds::kMultimedia})

KXTouchbarShortcutForm::KXTouchbarShortcutForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using namespace KXFormSupport;
    m_content = new QWidget(this);
    m_shortcut = new QLabel(m_content);
    m_shortcut->setObjectName(QStringLiteral("shortcut"));
    m_shortcut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_shortcut->setFixedHeight(24);
    auto *tip = new QLabel(KXCoreConfiguration::getSoftwareName()
                               + text("AppleScriptsPermissions", "需要使用AppleScripts才能使用完整的Touch Bar功能。"),
                           m_content);
    tip->setWordWrap(true);
    m_keyboardButton = new QPushButton(text("KeyboardSetting", "打开键盘设置"), m_content);
    m_keyboardButton->setObjectName(QStringLiteral("keyboardButton"));
    m_keyboardButton->setFixedHeight(24);
    connect(m_keyboardButton, &QPushButton::clicked, this,
            [] { Utilities::openFileUrl(QStringLiteral("/System/Library/PreferencePanes/Keyboard.prefPane")); });

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    buttonRow->addWidget(m_keyboardButton);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(captionRow(m_content, text("ShortcutKey_", "快捷键："), m_shortcut));
    content->addLayout(captionRow(m_content, QString(), tip));
    content->addLayout(buttonRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_content);
    m_content->hide();
}

bool KXTouchbarShortcutForm::systemHasShortcuts()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

QString KXTouchbarShortcutForm::shortcutText(const QString &actionUUID)
{
    using KXFormSupport::text;
    const QString kind = actionUUID.startsWith(kTouchbar) ? actionUUID.mid(kTouchbar.size()) : QString();
    if (kind == QLatin1String("focusonsearch"))
        return text("CommandSpace", "⌘空格键");
    if (kind == QLatin1String("notificationcenter"))
        return QString::fromUtf8("⌃⌥⌘T");
    if (kind == QLatin1String("dndmode"))
        return QString::fromUtf8("⌃⌥⌘W");
    if (kind == QLatin1String("dictation"))
        return text("ControlTwice", "连按两下Control键");
    if (kind == QLatin1String("inputmethod"))
        return text("ControlSpace", "⌃空格键");
    if (kind == QLatin1String("showdesktop"))
        return QStringLiteral("F11");
    if (kind == QLatin1String("screenlock"))
        return QString::fromUtf8("⌃⌘Q");
    return QString();
}

void KXTouchbarShortcutForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    const QString shortcut = shortcutText(cell->record().getActionUUID());
    m_shortcut->setText(shortcut);
    m_content->setVisible(!shortcut.isEmpty() && systemHasShortcuts());
}

QString KXTouchbarShortcutForm::shownShortcut() const
{
    return m_shortcut->text();
}

KXMultimediaForm::KXMultimediaForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    m_operation = new MultimediaActionSelectButton(this);
    m_operation->setObjectName(QStringLiteral("multimediaOperation"));
    m_operation->setFixedHeight(24);
    m_operation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(KXFormSupport::captionRow(this, KXFormSupport::text("Operation_", "操作："), m_operation));
    connect(m_operation, &MultimediaActionSelectButton::multimediaActionChanged, this,
            &KXMultimediaForm::multimediaActionChanged);
}

void KXMultimediaForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    // The chooser announces what it is set to; showing the stored operation is no edit.
    m_filling = true;
    m_operation->setController(cell->record().getController(), QString(), cell->record().getActionUUID());
    m_operation->setCurrentIndex(cell->picture().getMultimediaActionIndex());
    m_filling = false;
}

void KXMultimediaForm::multimediaActionChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (m_filling || !cell || index == cell->picture().getMultimediaActionIndex())
        return;
    if (KXFormSupport::storeSetting(cell->record(), QStringLiteral("actionIdx"), index, editedItemIndex() < 0))
        emit settingsEdited();
}

void KXMultimediaForm::vMixShortcutChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell || index == cell->record().getvMixShortcutActionIndex())
        return;
    if (KXFormSupport::storeSetting(cell->record(), QStringLiteral("shortcutIdx"), index))
        emit settingsEdited();
}
