/*
 * Builds two pages of the settings window and keeps the profile page in step with the application.
 * On the profile page an editor lists the profiles and a configurator shows the selected one; they
 * talk through direct signal connections, while changes meant for the rest of the program are
 * passed on as signals of KXSetting itself. Data comes back in through the init, update and rename
 * methods, which hand it to the editor. Those methods use widgets created by buildScenePage(), so
 * that page has to be built before any of them is called.
 */
#include "settings/kxsetting.h"

#include "common/utilities_apps.h"
#include "common/utilities_settings.h"
#include "controls/fontstyleglobalwidget.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"

#include <QFile>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

// The Scene page (the profile editor beside the settings of the selected profile) and the Style
// page (the global key-title style).

namespace {

// Wraps a widget in a frameless area that scrolls vertically only. A style resource that cannot be
// opened gives an empty style sheet, so the page still appears.
QScrollArea *sceneScrollArea(QWidget *parent, QWidget *content)
{
    QFile file(QStringLiteral(":/qss/QScrollArea.qss"));
    const QString style = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    auto *area = new QScrollArea(parent);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the size of the area within its own limits, such as the fixed widths
    // set in buildScenePage().
    area->setWidgetResizable(true);
    area->setStyleSheet(style);
    // The area takes ownership of the content here, so the page passed as its parent at
    // construction is no longer its direct parent.
    area->setWidget(content);
    area->show();
    return area;
}

} // namespace

QWidget *KXSetting::buildScenePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("scenePage"));
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    page->setStyleSheet(m_editionId == QLatin1String("SKEGROV_DECK")
                            ? QStringLiteral("QWidget { background-color:#323338; }")
                            : QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"));

    m_profileEditor = new KXProfileEditor(page);
    m_profileEditor->setObjectName(QStringLiteral("kxProfileEditor"));
    m_profileEditor->setFixedWidth(256);
    m_profileEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // These connections go signal to signal: KXSetting handles nothing itself and only repeats the
    // editor's events to its own listeners.
    connect(m_profileEditor, &KXProfileEditor::sigProfileItemPositionChanged, this,
            &KXSetting::sigProfileItemPositionChanged);
    connect(m_profileEditor, &KXProfileEditor::sigCreateProfile, this, &KXSetting::sigCreateProfile);
    connect(m_profileEditor, &KXProfileEditor::sigProfileAppIdentifierChanged, this,
            &KXSetting::sigProfileAppIdentifierChanged);
    connect(m_profileEditor, &KXProfileEditor::sigRenameProfile, this, &KXSetting::sigRenameProfile);
    connect(m_profileEditor, &KXProfileEditor::sigRemoveProfile, this, &KXSetting::sigRemoveProfile);
    connect(m_profileEditor, &KXProfileEditor::sigSwitchProfile, this, &KXSetting::sigSwitchProfile);
    // The list is filled after the outward signals are connected but before the configurator
    // exists, so a selection made during filling does not reach the configurator, which starts
    // with its tips.
    m_profileEditor->initProfileListWidget(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    QScrollArea *editorArea = sceneScrollArea(page, m_profileEditor);

    m_profileConfigurator = new KXProfileConfigurator(page);
    m_profileConfigurator->setObjectName(QStringLiteral("kxProfileConfigurator"));
    m_profileConfigurator->setFixedWidth(384);
    // The applications a profile can follow: the installed programs and desktop entries.
    m_profileConfigurator->initAppIdentifier(Utilities::pathList(), QList<QString>());
    m_profileConfigurator->showSelectProfileTips();

    // Selection flows from the editor to the configurator: one item, several items, or none, which
    // brings the tips back.
    connect(m_profileEditor, &KXProfileEditor::sigSelectItem, m_profileConfigurator,
            &KXProfileConfigurator::showProfileConfigurator);
    connect(m_profileEditor, &KXProfileEditor::sigSelectItemList, m_profileConfigurator,
            &KXProfileConfigurator::showProfileConfiguratorList);
    connect(m_profileEditor, &KXProfileEditor::sigDeselectItem, m_profileConfigurator,
            &KXProfileConfigurator::showSelectProfileTips);
    // The opposite direction: an application chosen in the configurator goes to the editor, and a
    // conflict the editor reports returns to the configurator through the next connection.
    connect(m_profileConfigurator, &KXProfileConfigurator::sigAppIdentifierChanged, m_profileEditor,
            &KXProfileEditor::onAppIdentifierChanged);
    connect(m_profileEditor, &KXProfileEditor::sigConflictReminder, m_profileConfigurator,
            &KXProfileConfigurator::onConflictDetected);
    QScrollArea *configuratorArea = sceneScrollArea(page, m_profileConfigurator);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    // The stretch factors 2 and 3 match the fixed content widths, 256 to 384.
    layout->addWidget(editorArea, 2);
    layout->addWidget(configuratorArea, 3);
    return page;
}

QWidget *KXSetting::buildStylePage()
{
    m_fontStyleGlobal = new FontStyleGlobalWidget(this);
    m_fontStyleGlobal->setObjectName(QStringLiteral("fontStyleGlobalWidget"));
    m_fontStyleGlobal->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"));
    m_fontStyleGlobal->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_fontStyleGlobal, &FontStyleGlobalWidget::sigFontStyleGlobalChanged, this,
            &KXSetting::sigFontStyleGlobalChanged);
    return m_fontStyleGlobal;
}

void KXSetting::openEditProfileWidget()
{
    // Selected as by the user's click, so the page switching stays in one place.
    toolButton(ScenePage)->click();
    // Shown first, because only a visible window can be activated and brought to the front.
    show();
    activateWindow();
    raise();
}

// Refills the list for another device and clears the configurator, so it does not go on showing a
// profile from the previous list. The current profile is selected only while the profile page is
// open; on another page the tips stay.
void KXSetting::initEditProfileWidget(QString device, QString currentDisplaySerialNumber)
{
    m_profileEditor->initProfileListWidget(device, currentDisplaySerialNumber);
    m_profileConfigurator->showSelectProfileTips();
    if (currentPage() == ScenePage)
        m_profileEditor->selectCurrentProfile();
}

void KXSetting::updateProfileEditWidgetDisplay(const ProfileInformation &profileInformation, bool isRemove)
{
    m_profileEditor->updateProfileListWidget(profileInformation, isRemove);
}

void KXSetting::renameProfile(const ProfileInformation &newProfileInformation)
{
    m_profileEditor->renameProfile(newProfileInformation);
}
