/*
 * Builds the frame of the settings dialog: a row of exclusive tab buttons over pages, both looked
 * up by the same Page number. Clicking a tab leads through onToolButtonClicked to showPage, which
 * checks one button and shows one page. Texts set through bindText are remembered with their keys,
 * and a language change event makes retranslate run through them again, then through the tree
 * items, combo entries and model-dependent texts that are not bound. Plugin drops and the double
 * click on the version label arrive through eventFilter. The constructor publishes the instance
 * before it builds anything, so page code can already reach the dialog.
 */
#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "controls/loadingbox.h"
#include "device/kxdeviceaddress.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "profileui/kxprofileeditor.h"
#include "settings/settingrules.h"
#include "common/windowplacement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KXSetting *KXSetting::s_instance = nullptr;

namespace {

// A resource that can't be opened yields an empty string, so the dialog just lacks that part of
// its style.
QString readStyle(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The key does double duty: it looks up the translation and becomes the button's object name, by
// which a style sheet can select it. Renaming one therefore touches both.
struct TabSpec
{
    KXSetting::Page page;
    const char *key;
    const char *defaultText;
};

// Tab bar order.
const TabSpec tabs[] = {
    {KXSetting::GeneralPage, "General", "通用"},
    {KXSetting::ScreenshotPage, "ScreenSettingButton", "截图设置"},
    {KXSetting::DevicePage, "Device", "设备"},
    {KXSetting::ScenePage, "Scene", "场景"},
    {KXSetting::PluginsPage, "Plugins", "插件"},
    {KXSetting::DeviceAddressPage, "DeviceAddress", "设备地址"},
    {KXSetting::KeyCapSkinPage, "KeyCap Skin", "KeyCap Skin"},
    {KXSetting::StylePage, "Style", "样式"},
};

} // namespace

KXSetting::KXSetting(QWidget *parent)
    : QWidget(parent)
{
    // Pages reach the dialog through GetInstance while it is being built.
    s_instance = this;
    // Must be known before buildFrame, which picks the style sheet and hides a button by it.
    m_editionId = KXCoreConfiguration::getSoftwareUUID();
    buildFrame();
}

KXSetting::~KXSetting()
{
    // The busy box is a window of its own.
    delete m_firmwareBusy.data();
    // Should a second dialog have taken over the pointer, destroying the older one must not clear
    // it.
    if (s_instance == this)
        s_instance = nullptr;
}

KXDevice *KXSetting::currentDevice() const
{
    // Null when no device is set, and also once the device object has been destroyed, since the
    // member is a QPointer.
    return m_device.data();
}

KXSetting *KXSetting::GetInstance()
{
    return s_instance;
}

QString KXSetting::tr2(const QString &key, const QString &defaultText) const
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

void KXSetting::bindText(QObject *target, const QString &key, const QString &defaultText, bool labelColon)
{
    // The entry is kept whatever the target is, but only buttons and labels get a text, here and
    // in retranslate. The entry holds the target weakly, so a bound widget may be destroyed at any
    // time.
    m_texts.append({target, key, defaultText, labelColon});
    const QString text = tr2(key, defaultText) + (labelColon ? LanguageUtilities::instance()->labelColon() : QString());
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
}

void KXSetting::retranslate()
{
    // Entries of destroyed widgets stay in the list and are skipped.
    for (const TextEntry &entry : qAsConst(m_texts)) {
        if (!entry.target)
            continue;
        const QString text = tr2(entry.key, entry.defaultText)
                             + (entry.labelColon ? LanguageUtilities::instance()->labelColon() : QString());
        if (auto *button = qobject_cast<QAbstractButton *>(entry.target.data()))
            button->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(entry.target.data()))
            label->setText(text);
    }
    setWindowTitle(tr2(QStringLiteral("Setting"), QStringLiteral("设置")));
    // One test covers both items, so the two have to be created together.
    if (m_powerOnItem) {
        m_powerOnItem->setText(0, tr2(QStringLiteral("PowerOn"), QStringLiteral("开机启动")));
        m_powerOnItem->setToolTip(0, tr2(QStringLiteral("PowerOnToolTips"), QStringLiteral("系统启动时自动启动软件")));
        m_minimizeItem->setText(0, tr2(QStringLiteral("Minimize"), QStringLiteral("最小化")));
        m_minimizeItem->setToolTip(0,
                                   tr2(QStringLiteral("MinimizeToolTips"), QStringLiteral("启动时最小化到系统托盘")));
    }
    // Combo entries carry no data: their texts are rebuilt in place, the selection stays.
    const auto renameItems = [this](QComboBox *combo, const QList<QPair<const char *, const char *>> &items) {
        if (!combo)
            return;
        // Stops at the shorter of list and combo, and a null key leaves its entry alone. With the
        // rotation list below, entry 0 gets the translated default, entry 1 is skipped and any
        // later entries keep their text.
        for (int i = 0; i < items.size() && i < combo->count(); ++i) {
            if (items.at(i).first)
                combo->setItemText(i, tr2(QString::fromUtf8(items.at(i).first), QString::fromUtf8(items.at(i).second)));
        }
    };
    const QList<QPair<const char *, const char *>> rotation = {{"Default", "默认"}, {nullptr, nullptr}};
    renameItems(m_globalRotation, rotation);
    renameItems(m_deviceRotation, rotation);
    renameItems(m_toggleSwitch,
                {{"ToggleSwitch_0", "Left scene & right page"}, {"ToggleSwitch_1", "Left page & right scene"}});
    renameItems(m_lightControl, {{"LightOn", "常亮"}, {"FollowSoftware", "由软件控制"}});
    renameItems(m_screenOff, {{"1Minute", "1分钟"},
                              {"5Minute", "5分钟"},
                              {"15Minute", "15分钟"},
                              {"30Minute", "30分钟"},
                              {"1Hour", "1小时"},
                              {"2Hour", "2小时"},
                              {"Never", "从不"},
                              {"FollowSystem", "跟随系统"}});
    renameItems(m_sensitivity,
                {{"ExtremelyHigh", "极高"}, {"High", "高"}, {"Medium", "中"}, {"Low", "低"}, {"ExtremelyLow", "极低"}});
    const QString model = currentModelKey();
    refreshDeviceTexts(model);
    // Only the "not detected" notice is language-dependent; with an open device the label keeps
    // the serial number it shows.
    if (!m_device || !m_device->isHidDeviceOpen())
        m_serialValue->setText(tr2(QStringLiteral("DeviceNotDetected"), QStringLiteral("未检测到设备！")));
    // Passes the remembered version through again, so that the display is redrawn without asking
    // the device.
    updateFirmwareVersionDisplay(m_shownFirmware);
}

// Buttons come first, then pages, then showPage, which looks up both for every number below
// PageCount without a null check. A new Page value therefore needs a row in the tab table and a
// page inserted here.
void KXSetting::buildFrame()
{
    setWindowTitle(tr2(QStringLiteral("Setting"), QStringLiteral("设置")));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    WindowPlacement::closeOnEscape(this);
    setFixedSize(700, 540);
    // The edition's look of the dialog (pages and tab buttons, the open tab shown as chosen),
    // then the shared look of its menus.
    setStyleSheet(readStyle(m_editionId == QLatin1String("SKEGROV_DECK")
                                ? QStringLiteral(":/qss/SettingWidget_SKEGROV_DECK.qss")
                                : QStringLiteral(":/qss/SettingWidget.qss"))
                  + readStyle(QStringLiteral(":/qss/QComboBox.qss")));

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (const TabSpec &tab : tabs) {
        auto *button = new QToolButton(this);
        button->setCheckable(true);
        // Eight buttons of 100 would need 800 pixels in a 700-pixel window; with the four hidden
        // below, the row takes 400.
        button->setFixedSize(100, 24);
        button->setObjectName(QString::fromUtf8(tab.key));
        bindText(button, QString::fromUtf8(tab.key), QString::fromUtf8(tab.defaultText));
        connect(button, &QToolButton::clicked, this, &KXSetting::onToolButtonClicked);
        m_tabGroup->addButton(button);
        tabRow->addWidget(button);
        m_toolButtons.insert(tab.page, button);
    }
    tabRow->addStretch();

    m_pages.insert(GeneralPage, buildGeneralPage());
    m_pages.insert(DevicePage, buildDevicePage());
    m_pages.insert(ScenePage, buildScenePage());
    m_pages.insert(PluginsPage, buildPluginsPage());
    m_pages.insert(DeviceAddressPage, buildDeviceAddressPage());
    m_pages.insert(ScreenshotPage, buildScreenshotPage());
    // An empty holder until setPageContent fills it.
    m_pages.insert(KeyCapSkinPage, new QWidget(this));
    m_pages.insert(StylePage, buildStylePage());

    auto *pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(0, 0, 0, 0);
    // All pages share one row. A layout gives hidden widgets no space, so the single visible page
    // gets the whole area.
    for (int p = 0; p < PageCount; ++p) {
        m_pages.value(p)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        pageRow->addWidget(m_pages.value(p));
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tabRow);
    layout->addLayout(pageRow);

    // The keycap skins show their button once the main window gives them; nothing shows the
    // screenshot options yet.
    for (Page hidden : {ScreenshotPage, KeyCapSkinPage})
        m_toolButtons.value(hidden)->hide();
    m_toolButtons.value(DeviceAddressPage)->hide();
    m_toolButtons.value(PluginsPage)->hide();
    // Has to come after the pages are built, because the button pointer starts out null.
    if (m_editionId == QLatin1String("VRIHO"))
        m_resetCurrentDevButton->hide();
    showPage(GeneralPage);
}

KXSetting::Page KXSetting::currentPage() const
{
    // Reads the state from the buttons themselves, so no separate page variable can fall out of
    // step. General is the answer when none is checked.
    for (int p = 0; p < PageCount; ++p) {
        if (m_toolButtons.value(p)->isChecked())
            return Page(p);
    }
    return GeneralPage;
}

void KXSetting::showPage(Page shown)
{
    // In an exclusive group Qt ignores unchecking the checked button; the old one goes off when
    // the new one is checked, so the loop works in either direction. setChecked doesn't emit
    // clicked, so this never re-enters onToolButtonClicked.
    for (int p = 0; p < PageCount; ++p) {
        m_toolButtons.value(p)->setChecked(p == shown);
        m_pages.value(p)->setVisible(p == shown);
    }
    // The scene editor opens on the scene the keypad shows.
    if (shown == ScenePage && m_profileEditor)
        m_profileEditor->selectCurrentProfile();
}

void KXSetting::setPageContent(Page target, QWidget *content)
{
    // Unknown pages and null content are ignored. The layout is made once and reused, so a second
    // call puts its widget beside the first instead of replacing it.
    QWidget *holder = m_pages.value(target);
    if (!holder || !content)
        return;
    auto *layout = qobject_cast<QHBoxLayout *>(holder->layout());
    if (!layout) {
        layout = new QHBoxLayout(holder);
        layout->setContentsMargins(20, 20, 20, 20);
    }
    layout->addWidget(content);
}

void KXSetting::onToolButtonClicked()
{
    for (int p = 0; p < PageCount; ++p) {
        // Relies on sender(), so it works only as a slot of a tab button; called directly, it
        // matches nothing and changes nothing.
        if (sender() == m_toolButtons.value(p)) {
            showPage(Page(p));
            return;
        }
    }
}

bool KXSetting::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed: it falls through to the base filter, and the label still receives
    // the double click.
    if (watched == m_versionLabel && event->type() == QEvent::MouseButtonDblClick)
        emit sigShowDebuggerWindow();
    else if (watched == m_pages.value(PluginsPage)
             && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        // The drop is offered where the page's hint invites it; the plugin installer checks
        // whatever comes, this only picks plugin folders and plugin archives.
        auto *drop = static_cast<QDropEvent *>(event);
        // QDragEnterEvent derives from QDropEvent, so one cast serves both events. Exactly one
        // local file or folder counts; two items or a web link leave the path empty, which is
        // refused below.
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        const QString path = urls.size() == 1 && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
        bool archive = false;
        // The name check runs first and sets archive, which the second half then reads; the &&
        // keeps that order. Name and kind must agree: a folder with an archive's name is refused,
        // and so is a plain file with a plugin folder's name.
        const bool plugin = !path.isEmpty() && !SettingRules::importedPluginName(path, &archive).isEmpty()
                            && (archive ? QFileInfo(path).isFile() : QFileInfo(path).isDir());
        // m_pluginDropEnabled starts out false, so drops are refused until it is switched on.
        // Returning true keeps the event from the page, whose own handling could change the
        // answer.
        if (!m_pluginDropEnabled || !plugin) {
            event->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Entering only accepts, which lets the drop follow; the import waits for the drop itself.
        if (event->type() == QEvent::Drop)
            importPlugin(path);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KXSetting::showEvent(QShowEvent *event)
{
    // The dialog outlives its closing, so the display is refreshed on each show event, before the
    // base class handles it.
    updateDisplay(QString(), QString());
    QWidget::showEvent(event);
}

void KXSetting::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed, so no caller has to trigger
    // the redraw.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QWidget *KXSetting::buildScreenshotPage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout;
    // Adds one line of label and box to the column and returns the box; the label is bound, so it
    // follows language changes.
    const auto row = [this, column, page](const char *key, const char *defaultText) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(page);
        bindText(label, QString::fromUtf8(key), QString::fromUtf8(defaultText));
        auto *box = new QCheckBox(page);
        line->addWidget(label);
        line->addWidget(box);
        column->addLayout(line);
        return box;
    };
    m_proportionalScaling = row("Proportional_scaling", "等比缩放: ");
    m_roundedCorners = row("Rounded_corners_screenshot", "圆角截图: ");
    m_circularScreenshot = row("Circular_screenshots", "圆形截图: ");
    // Rounded and circular shapes exclude each other.
    connect(m_roundedCorners, &QCheckBox::toggled, this, [this](bool on) {
        // Only switching on acts on the other box. Checking "rounded" unchecks "circular", whose
        // own handler then gets false and does nothing, so the two can't bounce back and forth;
        // both may be off.
        if (on)
            m_circularScreenshot->setChecked(false);
    });
    connect(m_circularScreenshot, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_roundedCorners->setChecked(false);
    });
    column->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addLayout(column);
    layout->addStretch();
    return page;
}

// Needs the screenshot page to be built, as the boxes are null before. With scaling and rounded
// corners checked the result is "-isKXScale", "-isRoundRect"; the two shapes exclude each other,
// so there are at most two arguments, and none when nothing is checked.
QStringList KXSetting::screenshotArguments() const
{
    QStringList arguments;
    if (m_proportionalScaling->isChecked())
        arguments << QStringLiteral("-isKXScale");
    if (m_roundedCorners->isChecked())
        arguments << QStringLiteral("-isRoundRect");
    if (m_circularScreenshot->isChecked())
        arguments << QStringLiteral("-isEllipse");
    return arguments;
}

// No pointer to the form is kept: the page owns it and deletes it with itself.
QWidget *KXSetting::buildDeviceAddressPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *form = new KXDeviceAddress(page);
    form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(form);
    return page;
}
