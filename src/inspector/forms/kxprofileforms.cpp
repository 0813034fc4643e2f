/*
 * Builds the inspector panels for three kinds of action: switching profile, going to a page and
 * opening a folder. Each form's fill binds the cell and loads the controls from its record; the
 * choosers' index signals later write the user's pick back into that record, in most cases
 * followed by settingsEdited. In the profile switch form the choosers depend on each other in the
 * order device, profile, page, so a change higher up resets what is below it. Choosers report bare
 * indexes, so side tables turn device and profile indexes into identifiers. Pages are stored
 * counting from 1 but listed counting from 0.
 */
#include "inspector/forms/kxprofileforms.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/kxbaseselectbutton.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "controls/kxpagegotoactionselectbutton.h"
#include "controls/kxshowpagenumcheckbox.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/kxformsupport.h"
#include "inspector/forms/profileswitchwindow.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QIcon>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

KX_REGISTER_INSPECTOR_FORM(KXProfileSwitchForm, {ActionKinds::kProfileRotate})
KX_REGISTER_INSPECTOR_FORM(KXPageGotoForm, {ActionKinds::kPageGoto})
KX_REGISTER_INSPECTOR_FORM(KXFolderForm, {ActionKinds::kProfileOpenChild})

namespace {

// Stored as the profile identifier when the target is the previous profile. An empty identifier
// stands for the next one.
const QString kPrevious = QStringLiteral("PreviousScene");
// Taken off an identifier before it is stored, while the names in the chooser's table may still
// carry it. That is why stored and listed names are compared with contains and not for equality.
const QString kSuffix = QStringLiteral(".kxProfile");

KXBaseSelectButton *selectButton(QWidget *parent, const char *name)
{
    auto *select = new KXBaseSelectButton(parent);
    select->setObjectName(QString::fromLatin1(name));
    select->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    select->setFixedHeight(24);
    return select;
}

// Wraps caption and control in a widget of their own, so that one setVisible call on the row shows
// or hides both together.
QWidget *row(QWidget *parent, const QString &caption, QWidget *control)
{
    auto *widget = new QWidget(parent);
    auto *layout = KXFormSupport::captionRow(widget, caption, nullptr);
    layout->setAlignment(Qt::AlignLeft);
    control->setParent(widget);
    layout->addWidget(control);
    widget->setLayout(layout);
    return widget;
}

QString deviceEntry(const QString &modelKey, const QString &serial)
{
    return KXCoreConfiguration::readableShownName(KXCoreConfiguration::getDeviceShownName(modelKey, serial));
}

// The pages of a profile: the "Pages" array inside "Pages" of its manifest.
int pageCount(const ProfileInformation &profile)
{
    // A profile without a name has nothing to look up and counts as 0 pages, which leaves the page
    // chooser without entries.
    if (profile.kxProfileName.isEmpty())
        return 0;
    const ProfileData data = KXProfileManager::instance()->getProfileData(profile.kxProfileName, profile.kxProfilePath);
    // An absent or wrongly typed value at any step of this chain turns into an empty object or
    // array, so such a manifest yields 0 and no error.
    return data.manifest.object()
        .value(QStringLiteral("Pages"))
        .toObject()
        .value(QStringLiteral("Pages"))
        .toArray()
        .size();
}

// Drops profiles named exactly "Keyboard", but just for models of this one family. For other
// models the list comes back unchanged, including a profile that happens to have that name.
QList<ProfileInformation> withoutKeyboard(const QList<ProfileInformation> &profiles, const QString &modelKey)
{
    if (DeviceDatasheet::getOriginType(modelKey) != DeviceOriginType::Yiflan8Family)
        return profiles;
    QList<ProfileInformation> kept;
    for (const ProfileInformation &profile : profiles) {
        if (profile.name != QLatin1String("Keyboard"))
            kept.append(profile);
    }
    return kept;
}

// The store's profiles of a device, of that physical device only.
QList<ProfileInformation> storeProfiles(const QString &modelKey, const QString &serial)
{
    QList<ProfileInformation> profiles;
    const QList<ProfileInformation> all = KXProfileManager::instance()->getProfileInformationList(modelKey);
    for (const ProfileInformation &profile : all) {
        // The manager is asked by model, so two devices of the same model share one list; the
        // serial number tells them apart. The match is exact: an empty serial finds just the
        // profiles stored without one.
        if (profile.deviceSerialNumber == serial)
            profiles.append(profile);
    }
    return withoutKeyboard(profiles, modelKey);
}

} // namespace

// ---- Profile switch ----------------------------------------------------------------------------

KXProfileSwitchForm::KXProfileSwitchForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using KXFormSupport::text;
    m_device = selectButton(this, "switchDevice");
    m_profile = selectButton(this, "switchProfile");
    m_page = selectButton(this, "switchPage");
    m_deviceRow = row(this, text("Device", "设备") + LanguageUtilities::instance()->labelColon(), m_device);
    m_profileRow = row(this, text("Scene_", "场景："), m_profile);
    m_pageRow = row(this, text("Page_", "页码："), m_page);
    m_knobHint = new QLabel(text("CCW", "左旋：") + QLatin1Char(' ') + text("PreviousScene", "上一个场景")
                                + QLatin1Char('\n') + text("CW", "右旋：") + QLatin1Char(' ')
                                + text("NextScene", "下一个场景") + QLatin1Char('\n') + text("Press_", "按下：")
                                + QStringLiteral("  ") + text("DefaultScene", "默认场景"),
                            this);
    m_knobHint->setObjectName(QStringLiteral("knobHint"));
    m_knobHint->setFixedWidth(400);
    m_knobHint->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_deviceRow);
    layout->addWidget(m_profileRow);
    layout->addWidget(m_pageRow);
    layout->addWidget(m_knobHint);

    // The handlers return at once while no cell is being edited, so a signal that arrives before
    // the first fill writes nothing.
    connect(m_device, &KXBaseSelectButton::sigIndexChanged, this, &KXProfileSwitchForm::onSwitchDeviceItemChanged);
    connect(m_profile, &KXBaseSelectButton::sigIndexChanged, this, &KXProfileSwitchForm::onSwitchProfileItemChanged);
    connect(m_page, &KXBaseSelectButton::sigIndexChanged, this, &KXProfileSwitchForm::onPageIndexChanged);
}

bool KXProfileSwitchForm::showsPageRow() const
{
    // isHidden reflects the row's own flag. isVisible would also be false whenever the form or one
    // of its parents is not on screen, and so would give the wrong answer for a form that is
    // filled but not yet shown.
    return !m_pageRow->isHidden();
}

bool KXProfileSwitchForm::showsKnobHint() const
{
    return !m_knobHint->isHidden();
}

void KXProfileSwitchForm::setPageRowVisible(bool visible)
{
    m_pageRow->setVisible(visible);
}

// An empty model key is the "default" entry of the device chooser: its profiles come from the
// profile panel's current list, without a serial check. A real model key is looked up in the store
// together with its serial.
QList<ProfileInformation> KXProfileSwitchForm::panelProfiles(const QString &modelKey, const QString &serial) const
{
    if (!modelKey.isEmpty())
        return storeProfiles(modelKey, serial);
    const QList<ProfileInformation> panel = KXServices::get<ProfileSwitchWindow>().profilePanelList();
    return withoutKeyboard(panel, Utilities::getCurrentDevice());
}

// Rebuilds the profile chooser and its index table. With matched given, it receives the index of
// the profile whose name contains match, and chosen, if also given, that profile; both stay
// untouched when nothing fits. Pass null for both when no selection is to be restored.
void KXProfileSwitchForm::fillProfiles(const QList<ProfileInformation> &profiles, const QString &match, int *matched,
                                       ProfileInformation *chosen)
{
    m_profile->clearItems();
    m_profile->addItem(KXFormSupport::text("PreviousScene", "上一个场景"), QString());
    m_profile->addItem(KXFormSupport::text("NextScene", "下一个场景"), QString());
    m_profile->addSeparatorItem();
    // The separator takes up an index too, so it needs its own entry here. The table's size is
    // then always the index of the next item: three fixed entries put the first profile at 3, the
    // second at 4.
    QHash<int, QString> map{{0, kPrevious + kSuffix}, {1, QString()}, {2, QString()}};
    for (const ProfileInformation &profile : profiles) {
        const int index = int(map.size());
        m_profile->addItem(profile.name, QString());
        map.insert(index, profile.kxProfileName);
        // The loop does not stop at a hit, so the last of several matches wins. An empty match is
        // contained in every name, so a caller passing one must not rely on the result; fill
        // checks for an empty identifier itself.
        if (matched && profile.kxProfileName.contains(match)) {
            *matched = index;
            if (chosen)
                *chosen = profile;
        }
    }
    m_profile->setItemIndexUUID(map);
}

// Lists the pages as "1" to the page count and selects by zero-based index: with three pages,
// selected 2 shows "3". The row is made visible even if the profile has no pages.
void KXProfileSwitchForm::fillPages(const ProfileInformation &profile, int selected)
{
    m_page->clearItems();
    const int pages = pageCount(profile);
    for (int page = 1; page <= pages; ++page)
        m_page->addItem(QString::number(page), QString());
    m_page->setDefaultItem(selected);
    setPageRowVisible(true);
}

// Loads the stored device, profile and page in that order, because the device decides which
// profiles are listed and the profile which pages. The cell must not be null, since its record is
// read right after binding.
void KXProfileSwitchForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    // The stored values: the cell's own, or the selected step's.
    QJsonObject settings = cell->record().getSettings();
    int pageIndex = cell->record().getPageIndex();
    if (itemIndex >= 0) {
        // An index past the last step is treated as a step with nothing stored: no device and page
        // 1. A step whose "PageIndex" is missing or not a number also gets page 1.
        if (itemIndex < cell->record().getMultiActionData().size()) {
            settings = cell->record().getMultiActionItemSettingsData(itemIndex);
            const QJsonValue page = settings.value(QStringLiteral("PageIndex"));
            pageIndex = page.isDouble() ? page.toInt() : 1;
        } else {
            settings = QJsonObject();
            pageIndex = 1;
        }
    }
    const QString storedDevice = settings.value(QStringLiteral("deviceUUID")).toString();
    const QString storedSerial = settings.value(QStringLiteral("serialNumber")).toString();
    const QString profileId = cell->record().getActionProfileUUID();

    m_device->clearItems();
    m_device->addItem(QStringLiteral("default"), QString());
    QHash<int, QString> devices{{0, QString()}};
    // The chooser lists devices below a separator once there is one to list: the stored one or
    // any connected now.
    QList<QPair<QString, QString>> connected = KXServices::get<ProfileSwitchWindow>().connectedDevices();
    // An empty model key means "default" in the index table, so a connected device without a key
    // could not be told apart from that entry and is left out.
    connected.erase(std::remove_if(connected.begin(), connected.end(),
                                   [](const QPair<QString, QString> &device) { return device.first.isEmpty(); }),
                    connected.end());
    // Indexes here must follow the order in which items are added. With a stored device: 0
    // default, 1 stored, 2 separator, connected ones from 3. Without one: 0 default, 1 separator,
    // connected ones from 2. With neither, the default entry stands alone and no separator is
    // added.
    if (!storedDevice.isEmpty() || !connected.isEmpty()) {
        if (!storedDevice.isEmpty()) {
            const QString entry = deviceEntry(storedDevice, storedSerial);
            m_device->addItem(entry, storedSerial);
            devices.insert(1, storedDevice);
            devices.insert(2, QString());
            m_device->setDefaultItem(entry, storedSerial);
        } else {
            m_device->setDefaultItem(0);
            devices.insert(1, QString());
        }
        m_device->addSeparatorItem();
        for (const auto &device : std::as_const(connected)) {
            m_device->addItem(deviceEntry(device.first, device.second), device.second);
            // Like the profile table, this one holds an entry for each item so far, the separator
            // included, so its size is the index of the device just added.
            devices.insert(int(devices.size()), device.first);
        }
    } else {
        m_device->setDefaultItem(0);
    }
    m_device->setItemIndexUUID(devices);

    // Read back from the chooser, so the profiles listed belong to the device it really shows. The
    // serial travels as the item's hidden text, as the visible name need not identify one physical
    // device.
    const int deviceIndex = m_device->getDefaultItemIndex();
    const QString modelKey = devices.value(deviceIndex);
    const QString serial = m_device->getHIddenItem(deviceIndex);
    int matched = -1;
    ProfileInformation chosen;
    fillProfiles(panelProfiles(modelKey, serial), profileId, &matched, &chosen);
    // Starts at 1, the "next" entry, which stays for an empty identifier and for a profile that is
    // no longer listed. "PreviousScene" gives 0, and a listed profile gives its own index, 3 or
    // higher.
    int selected = 1;
    if (profileId == kPrevious)
        selected = 0;
    else if (!profileId.isEmpty() && matched >= 0)
        selected = matched;
    m_profile->setDefaultItem(selected);

    // Previous and next have no fixed target, so there are no pages to offer. For a named profile
    // the stored page 3 becomes entry 2; qMax keeps a stored 0 from becoming -1.
    if (selected <= 1)
        setPageRowVisible(false);
    else
        fillPages(chosen, qMax(pageIndex - 1, 0));

    // A knob offers no device or profile to choose here; the hint takes the place of both rows.
    const bool knob = cell->record().getController() == QLatin1String("Knob");
    m_knobHint->setVisible(knob);
    m_deviceRow->setVisible(!knob);
    m_profileRow->setVisible(!knob);
}

void KXProfileSwitchForm::onSwitchDeviceItemChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    QString modelKey = m_device->getItemIndexUUID().value(index);
    QString serial = m_device->getHIddenItem(index);
    QJsonObject settings = cell->record().getSettings();
    // The device is stored as picked, so "default" is kept as an empty key. The cell's own device
    // is put in below just to find profiles to list, and is not written to the settings.
    settings.insert(QStringLiteral("deviceUUID"), modelKey);
    settings.insert(QStringLiteral("serialNumber"), serial);
    cell->record().setSettings(settings);
    if (modelKey.isEmpty()) {
        modelKey = cell->record().getCurrentDeviceUUID();
        serial = cell->record().getSerialNumber();
    }
    fillProfiles(storeProfiles(modelKey, serial), QString(), nullptr, nullptr);
    // A named profile belongs to the device it was chosen from, so a new device falls back to
    // "next". The direct call stores that, hides the page row and emits settingsEdited, which also
    // covers the device written above.
    m_profile->setDefaultItem(1);
    onSwitchProfileItemChanged(1);
}

void KXProfileSwitchForm::onSwitchProfileItemChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    QString id = m_profile->getItemIndexUUID().value(index);
    // Turns "PreviousScene.kxProfile" into "PreviousScene", the form that fill compares against.
    // The "next" entry has an empty identifier and stays empty.
    id.remove(kSuffix);
    cell->record().setActionProfileUUID(id);
    emit settingsEdited();
    if (index <= 1) {
        setPageRowVisible(false);
        return;
    }
    const QString stored = cell->record().getActionProfileUUID();
    const int deviceIndex = m_device->getDefaultItemIndex();
    const QList<ProfileInformation> profiles = panelProfiles(m_device->getItemIndexUUID().value(deviceIndex),
                                                             m_device->getHIddenItem(deviceIndex));
    // The first profile of these keyboards is their keyboard layer, never a target.
    static const QStringList firstIsKeyboard{QStringLiteral("Yiflan8Pro"), QStringLiteral("Yiflan8ProUS"),
                                             QStringLiteral("ZETOLYiflan8Pro"), QStringLiteral("Yiflan8ProEU")};
    const bool skipFirst = firstIsKeyboard.contains(Utilities::getCurrentDevice());
    ProfileInformation chosen;
    for (int i = 0; i < profiles.size(); ++i) {
        if (skipFirst && i == 0)
            continue;
        if (profiles.at(i).kxProfileName.contains(stored)) {
            chosen = profiles.at(i);
            break;
        }
    }
    // The stored page stays until the user picks one.
    fillPages(chosen, 0);
}

void KXProfileSwitchForm::onPageIndexChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    // For a step of a multi-action the page goes into the settings, and the method ends before the
    // cell's own page is touched or settingsEdited is sent.
    if (editedItemIndex() >= 0) {
        QJsonObject settings = cell->record().getSettings();
        settings.insert(QStringLiteral("PageIndex"), index + 1);
        cell->record().setSettings(settings);
        return;
    }
    cell->record().setPageIndex(index + 1);
    // Replaces the whole map, so entries for other keys are dropped. Its value counts from 0 while
    // the record counts from 1: picking the third entry stores page 3 and puts 2 here.
    KXProfileManager::instance()->tmpPageIndexes = QMap<QString, int>{
        {cell->record().getActionData().coordinates, index}};
    emit settingsEdited();
}

// ---- Page goto ---------------------------------------------------------------------------------

KXPageGotoForm::KXPageGotoForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using KXFormSupport::text;
    m_page = new KXPageGotoActionSelectButton(this, this);
    m_page->setObjectName(QStringLiteral("pageGoto"));
    m_page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_page->setFixedHeight(24);
    m_showNumber = new KXShowPageNumCheckBox(this, this);
    m_showNumber->setText(text("Show page number", "Show page number"));

    auto *pageRow = KXFormSupport::captionRow(this, text("Page_", "页码："), m_page);
    auto *optionRow = KXFormSupport::captionRow(this, QString(), m_showNumber);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(pageRow);
    layout->addLayout(optionRow);
    connect(m_page, &KXBaseSelectButton::sigIndexChanged, this, &KXPageGotoForm::onPageIndexChanged);
}

void KXPageGotoForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    // The entries have to be rebuilt before one is selected, as the selection below is an index
    // into them.
    m_page->refreshEntries();
    // A step of a multi-action has its own target page.
    const QJsonObject settings = cell->record().getSettings();
    const int page = settings.contains(QLatin1String("PageIndex")) ? settings.value(QLatin1String("PageIndex")).toInt(0)
                                                                   : 1;
    // Page 1, also used when nothing is stored, is entry 0. A stored value that is not a number
    // reads as 0 and is lifted from -1 to entry 0 as well.
    m_page->setDefaultItem(qMax(page - 1, 0));
}

void KXPageGotoForm::onPageIndexChanged(int index)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    // As in the profile switch form, a step keeps its page in the settings and leaves the cell's
    // page, pictures and temporary page index alone.
    if (editedItemIndex() >= 0) {
        QJsonObject settings = cell->record().getSettings();
        settings.insert(QStringLiteral("PageIndex"), index + 1);
        cell->record().setSettings(settings);
        return;
    }
    cell->record().setPageIndex(index + 1);
    // The key shows its target page: the cached pictures are stale.
    cell->picture().clearPageGotoAtionImages();
    KXProfileManager::instance()->tmpPageIndexes = QMap<QString, int>{
        {cell->record().getActionData().coordinates, index}};
    emit settingsEdited();
}

// ---- Folder ------------------------------------------------------------------------------------

KXFolderForm::KXFolderForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using KXFormSupport::text;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("folderCount"));
    m_count->setFixedHeight(24);
    // The same arrow as the multi-action form's, that opens what the key holds.
    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("folderOpen"));
    m_open->setFixedSize(24, 24);
    m_open->setIcon(QIcon(QStringLiteral(":/images/arrow_right_icon.png")));
    m_open->setIconSize(QSize(12, 12));
    m_open->setToolTip(text("openFolder", "打开文件夹"));
    auto *layout = KXFormSupport::captionRow(this, text("Include_", "包含："), m_count);
    layout->addWidget(m_open);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignTop);
    outer->addLayout(layout);
    // The arrow enters the folder: the canvas opens it and the panel asks for an action.
    connect(m_open, &QPushButton::clicked, this, [this] {
        KXActionCanvasLabel *cell = editedCell();
        if (!cell)
            return;
        emit cell->runner().doubleClickedFolderAction(cell->record().getActionData(), false);
        emit cell->sigShowSelectActionTipsWidget();
    });
}

int KXFolderForm::actionCount(const QString &childProfileUUID)
{
    // Without an identifier the path built below would end at the "profiles" folder itself, so an
    // action with no folder yet counts as 0 here.
    if (childProfileUUID.isEmpty())
        return 0;
    KXProfileManager *store = KXProfileManager::instance();
    const QString folder = QDir::toNativeSeparators(store->getCurrentMainKXProfilePath() + QStringLiteral("/profiles/")
                                                    + childProfileUUID);
    int count = 0;
    for (const ActionData &action : readProfileActions(store->getProfileData(childProfileUUID, folder))) {
        // The way back to the parent is an action in the folder like the others. A folder with
        // four actions, one of them the way back, counts as 3.
        if (action.UUID != ActionKinds::kProfileBackToParent)
            ++count;
    }
    return count;
}

void KXFolderForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    m_count->setText(
        KXFormSupport::text("ActionCount", "%1 个项目").arg(actionCount(cell->record().getActionProfileUUID())));
}

QString KXFolderForm::countText() const
{
    return m_count->text();
}
