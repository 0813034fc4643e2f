/*
 * Lists the profiles of one device and turns clicks, renames and removals into signals and saved
 * bindings. profileItems maps each row to its own copy of the profile, so a changed copy has to be
 * inserted again, and rows and map must be changed together. Making a row current sends its
 * bindings out with sigSelectItemList; a binding chosen for it comes back through
 * onAppIdentifierChanged(), which saves it and takes it away from the other rows. The list's
 * signals are disconnected while it is emptied.
 */
#include "profileui/kxprofileeditor.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxprofilelistwidget.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the editor is destroyed, so getInstance() returns null
// afterwards rather than a stale pointer. With several editors, the one built last is returned.
QPointer<KXProfileEditor> KXProfileEditor::instancePointer;

namespace {

const QString rowIcon = QStringLiteral(":/images/menu_icon_24.png");

QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

QString buttonStyle(const QString &icon, const QString &hoverIcon)
{
    return QStringLiteral("QPushButton { border: none; background-image: url(%1); "
                          "background-position:center; background-repeat:no-repeat; }QPushButton:hover { "
                          "background-image: url(%2); }QPushButton:focus { outline: none; }")
        .arg(icon, hoverIcon);
}

// The box is drawn as an icon button without an arrow. makeMenu in the constructor holds it to a
// width of 24, so the popup needs its own width of 200px for its texts to be readable.
QString menuStyle(const QString &icon, const QString &hoverIcon)
{
    return QStringLiteral(
               "QComboBox { border: none; background-image: url(%1); background-position:center; "
               "background-repeat:no-repeat; }QComboBox:hover { background-image: url(%2); }"
               "QComboBox:focus { outline: none; }QComboBox QAbstractItemView {   min-width: 200px;   width: 200px;}"
               "QComboBox::drop-down {   border: 0px;}QComboBox QAbstractItemView {   border: 1px solid palette(shadow);   "
               "background-color: palette(button);   selection-background-color: palette(highlight);   "
               "color: palette(button-text);   selection-color: palette(highlighted-text);}"
               "QComboBox QAbstractItemView::item { height: 30px;}")
        .arg(icon, hoverIcon);
}

// Compares with the word in the current language, built from the same key and text as the "None"
// entry of the pickers.
bool isNone(const QString &id)
{
    return id == translated("None", "无");
}

// Works on a copy and only pads: {"a"} becomes {"a", "", ""}, and a list of three or more comes
// back unchanged.
QList<QString> threeSlots(QList<QString> bindings)
{
    // Profiles stored with fewer bindings get their empty slots, so a slot index always fits.
    while (bindings.size() < 3)
        bindings.append(QString());
    return bindings;
}

} // namespace

KXProfileEditor::KXProfileEditor(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    currentAppIdentifiers = {QString(), QString(), QString()};
    instancePointer = this;

    profileListWidget = new KXProfileListWidget(this);
    profileListWidget->setObjectName(QStringLiteral("profileListWidget"));
    connectList();

    bottomBar = new QWidget(this);
    bottomBar->setFixedHeight(32);
    bottomBar->setStyleSheet(
        QStringLiteral("QWidget { background-color: rgb(45, 45, 45); border-width: 1px 0px 0px 0px; "
                       "border-style: solid; border-color: black; }"));
    auto makeButton = [this](const char *name, const char *tipKey, const char *tip, const QString &icon,
                             const QString &hoverIcon) {
        auto *button = new QPushButton(bottomBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(24);
        button->setToolTip(translated(tipKey, tip));
        button->setStyleSheet(buttonStyle(icon, hoverIcon));
        return button;
    };
    createButton = makeButton("createButton", "CreateScene", "创建场景", QStringLiteral(":/images/add_icon_6f6f6f.png"),
                              QStringLiteral(":/images/add_icon_888888.png"));
    removeButton = makeButton("removeButton", "RemoveSelectedScene", "删除选中的场景",
                              QStringLiteral(":/images/remove_icon_6f6f6f.png"),
                              QStringLiteral(":/images/remove_icon_888888.png"));
    renameButton = makeButton("renameButton", "RenameSelectedScene", "重命名选中的场景",
                              QStringLiteral(":/images/edit_icon_6f6f6f.png"),
                              QStringLiteral(":/images/edit_icon_888888.png"));
    // A click only asks for a new profile. The row appears when addProfile() is called, for
    // instance through updateProfileListWidget().
    connect(createButton, &QPushButton::clicked, this, &KXProfileEditor::sigCreateProfile);
    connect(removeButton, &QPushButton::clicked, this, &KXProfileEditor::onRemoveProfile);
    connect(renameButton, &QPushButton::clicked, this, &KXProfileEditor::onRenameProfile);
    // These wait for a current row; onSelectedProfileItemChanged() switches them from then on,
    // along with the export menu.
    removeButton->setEnabled(false);
    renameButton->setEnabled(false);

    auto makeMenu = [this](const char *name, const char *tipKey, const char *tip, const QString &icon,
                           const QString &hoverIcon) {
        auto *menu = new QComboBox(bottomBar);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setMinimumHeight(24);
        menu->setMinimumWidth(24);
        menu->setMaximumWidth(24);
        // With an explicit QListView the popup rows follow the ::item rule of menuStyle(), such as
        // the height of 30px.
        menu->setView(new QListView(menu));
        menu->setToolTip(translated(tipKey, tip));
        menu->setStyleSheet(menuStyle(icon, hoverIcon));
        return menu;
    };
    importComboBox = makeMenu("importComboBox", "ImportScene", "导入场景",
                              QStringLiteral(":/images/import_icon_6f6f6f.png"),
                              QStringLiteral(":/images/import_icon_888888.png"));
    importComboBox->addItem(translated("Import_A_Folder", "导入一个文件夹"));
    importComboBox->addItem(translated("ImportOneOrMoreFiles", "导入一个或者多个文件"));
    exportComboBox = makeMenu("exportComboBox", "ExportSelectedScene", "导出选中的场景",
                              QStringLiteral(":/images/export_icon_6f6f6f.png"),
                              QStringLiteral(":/images/export_icon_888888.png"));
    exportComboBox->addItem(translated("ExportAllScenarios", "导出全部场景"));
    exportComboBox->addItem(translated("ExportSelectedScene", "导出选中的场景"));
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Brenwick"))
        exportComboBox->addItem(translated("ShareSelectedScene", "分享选中的场景"));
    for (QComboBox *menu : {importComboBox, exportComboBox}) {
        // Has to come after the last addItem(), so that the optional third export entry gets its
        // tooltip too. The tooltip repeats the text because the narrow popup may cut it.
        for (int i = 0; i < menu->count(); ++i)
            menu->setItemData(i, menu->itemText(i), Qt::ToolTipRole);
        // With no current entry the box draws no text over its icon.
        menu->setCurrentIndex(-1);
    }
    exportComboBox->setEnabled(false);
    // activated fires for a user's choice even if the index stays the same, and not for
    // setCurrentIndex(), so the reset below does not call the handler again. The reset comes last:
    // while the handler runs, the box still holds the chosen index.
    connect(importComboBox, qOverload<int>(&QComboBox::activated), this, [this] {
        onImportProfileComboBox(QString());
        importComboBox->setCurrentIndex(-1);
    });
    connect(exportComboBox, qOverload<int>(&QComboBox::activated), this, [this] {
        onExportProfileComboBox();
        exportComboBox->setCurrentIndex(-1);
    });

    auto *barLayout = new QHBoxLayout(bottomBar);
    barLayout->setContentsMargins(3, 3, 3, 3);
    barLayout->addWidget(createButton);
    barLayout->addWidget(removeButton);
    barLayout->addStretch();
    barLayout->addWidget(renameButton);
    barLayout->addWidget(importComboBox);
    barLayout->addWidget(exportComboBox);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(profileListWidget, 1);
    layout->addWidget(bottomBar, 0);
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }"));

    connect(KXProfileManager::instance(), &KXProfileManager::sigExportProfileFinished, this,
            &KXProfileEditor::exportFinished);
}

KXProfileEditor::~KXProfileEditor() = default;

KXProfileEditor *KXProfileEditor::getInstance()
{
    return instancePointer.data();
}

// The handles are collected so that disconnectList() can undo exactly these connections and leave
// those made by others to the list in place. Calling this twice without disconnectList() between
// would run every slot twice per signal.
void KXProfileEditor::connectList()
{
    m_listConnections = {
        connect(profileListWidget, &KXProfileListWidget::sigProfileItemPositionChanged, this,
                &KXProfileEditor::sigProfileItemPositionChanged),
        connect(profileListWidget, &QListWidget::currentItemChanged, this,
                &KXProfileEditor::onSelectedProfileItemChanged),
        connect(profileListWidget, &KXProfileListWidget::sigProfileNameChanged, this,
                &KXProfileEditor::onProfileNameChanged),
        connect(profileListWidget, &KXProfileListWidget::sigRemoveProfile, this, &KXProfileEditor::onRemoveProfile),
        connect(profileListWidget, &KXProfileListWidget::sigExportProfile, this, &KXProfileEditor::onExportProfile),
    };
}

void KXProfileEditor::disconnectList()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_listConnections))
        disconnect(connection);
    m_listConnections.clear();
}

// Between the two clear() calls the keys of profileItems point to deleted rows. With the list
// disconnected, no slot here can look one up in that time.
void KXProfileEditor::clearProfileCache()
{
    disconnectList();
    profileListWidget->clear();
    profileItems.clear();
    connectList();
}

// An empty device means the current one, and the serial number passed in is then replaced as well,
// so that the two always belong together.
void KXProfileEditor::initProfileListWidget(const QString &device, QString currentDisplaySerialNumber)
{
    QString model = device;
    if (model.isEmpty()) {
        model = Utilities::getCurrentDevice();
        currentDisplaySerialNumber = Utilities::getCurrentSerialNumber();
    }
    clearProfileCache();
    // A model without profiles yields an empty list here, which leaves the widget empty.
    const QList<ProfileInformation> entries = KXProfileManager::instance()->getManifestProfileNameList().value(model);
    QList<QString> ids;
    for (const ProfileInformation &entry : entries)
        ids.append(entry.kxProfileName);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // Starts from the stored display order and puts profiles it does not name at the end. If the
    // stored order is B, X, A and the manifest has A, B, C, the result is B, X, A, C.
    QList<QString> order = Utilities::getDisplayProfileList(edition, model, ids);
    for (const QString &id : std::as_const(ids)) {
        if (!order.contains(id))
            order.append(id);
    }
    // kept is the order to store, shown the rows to display. In the example above X has no entry
    // and drops out, which leaves B, A, C in kept. If C carries another serial number it is not
    // shown, but it stays in kept, so its place survives for the unit it belongs to.
    QList<QString> kept;
    QList<ProfileInformation> shown;
    for (const QString &id : std::as_const(order)) {
        for (const ProfileInformation &entry : entries) {
            if (entry.kxProfileName != id)
                continue;
            kept.append(id);
            if (entry.deviceSerialNumber == currentDisplaySerialNumber)
                shown.append(entry);
            break;
        }
    }
    Utilities::updateDisplayProfileList(edition, model, kept);
    addProfile(shown);
}

void KXProfileEditor::updateProfileListWidget(const ProfileInformation &profileInformation, bool isRemove)
{
    // The user is asked first and may refuse, so the row can still be there on return.
    if (isRemove) {
        removeProfile(profileInformation);
        return;
    }
    // The new row alone is selected: the list keeps several selected rows otherwise.
    profileListWidget->setCurrentItem(addProfile(profileInformation), QItemSelectionModel::ClearAndSelect);
}

// The binding list is padded before it goes to both the row and the map, so they start out equal.
// The list widget owns the returned item, and the pointer is the map's key: it is valid until the
// row is deleted.
QListWidgetItem *KXProfileEditor::addProfile(const ProfileInformation &profileInformation)
{
    ProfileInformation profile = profileInformation;
    profile.appIdentifierList = threeSlots(profile.appIdentifierList);
    QListWidgetItem *item = profileListWidget->addCustomItem(rowIcon, profile.name, profile.appIdentifierList);
    profileItems.insert(item, profile);
    return item;
}

void KXProfileEditor::addProfile(const QList<ProfileInformation> &profileInformationList)
{
    for (const ProfileInformation &profile : profileInformationList)
        addProfile(profile);
}

// Takes over a name that was changed elsewhere. A rename made in the list arrives through
// onProfileNameChanged() instead. If no row matches, nothing happens.
void KXProfileEditor::renameProfile(const ProfileInformation &profileInformation)
{
    for (int row = 0; row < profileListWidget->count(); ++row) {
        QListWidgetItem *item = profileListWidget->item(row);
        ProfileInformation profile = profileItems.value(item);
        if (!profile.isSameProfile(profileInformation))
            continue;
        profile.name = profileInformation.name;
        // Keeps the list from reporting this change as a rename by the user, which would send
        // sigRenameProfile back out. The view still repaints, since it listens to its model and
        // not to the widget's signals.
        const QSignalBlocker quiet(profileListWidget);
        // The role is set as well as the text because the removal questions and the conflict
        // message read the name from it.
        item->setData(KXProfileListWidget::NameRole, profile.name);
        item->setText(profile.name);
        profileItems.insert(item, profile);
        return;
    }
}

// An empty current name skips the loop and ends like a name that is not found: nothing stays
// current or selected.
void KXProfileEditor::selectCurrentProfile()
{
    const QString name = KXProfileManager::instance()->getCurrentMainKXProfileName();
    QListWidgetItem *shown = nullptr;
    // The list holds the scenes of one keypad, whose folder names are unique.
    for (int row = 0; row < profileListWidget->count() && !name.isEmpty(); ++row) {
        QListWidgetItem *item = profileListWidget->item(row);
        if (profileItems.value(item).kxProfileName == name) {
            shown = item;
            break;
        }
    }
    if (!shown) {
        // Dropping the current row leads to sigDeselectItem through
        // onSelectedProfileItemChanged(). Several rows can be selected with only one of them
        // current, so the selection is cleared separately.
        profileListWidget->setCurrentItem(nullptr);
        profileListWidget->clearSelection();
        return;
    }
    // Made current and selected alone, so the configurator beside it shows that scene.
    profileListWidget->setCurrentItem(shown, QItemSelectionModel::ClearAndSelect);
    profileListWidget->scrollToItem(shown);
}

QListWidgetItem *KXProfileEditor::getSelectedProfileItem()
{
    return profileListWidget->currentItem();
}

// Runs when the current row changes, not when the selection does. Selecting the row that is
// already current sends nothing.
void KXProfileEditor::onSelectedProfileItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    Q_UNUSED(previous);
    const bool any = current != nullptr;
    removeButton->setEnabled(any);
    renameButton->setEnabled(any);
    exportComboBox->setEnabled(any);
    if (!any) {
        emit sigDeselectItem();
        return;
    }
    // The list is sent with its empty slots, so each position is still the slot number the
    // receiver needs.
    emit sigSelectItemList(profileItems.value(current).appIdentifierList);
}

// The map is updated before the signal, so a receiver that asks the editor finds the new name. The
// name is not saved here: sigRenameProfile hands that on with the whole profile. A row without a
// map entry is ignored.
void KXProfileEditor::onProfileNameChanged(QListWidgetItem *item, const QString &newProfileName)
{
    if (!item || !profileItems.contains(item))
        return;
    ProfileInformation profile = profileItems.value(item);
    profile.name = newProfileName;
    profileItems.insert(item, profile);
    emit sigRenameProfile(profile);
}

void KXProfileEditor::onRenameProfile()
{
    profileListWidget->onTriggeredRenameProfile();
}

// Removes without asking; both callers put the question first.
void KXProfileEditor::removeRows(const QList<QListWidgetItem *> &rows)
{
    for (QListWidgetItem *item : rows) {
        // Taken out before the signal, because its second argument tells whether this was the last
        // profile. Removing both rows of a list of two sends false, then true. While the signal is
        // handled the row is still in the list but no longer in the map.
        const ProfileInformation profile = profileItems.take(item);
        emit sigRemoveProfile(profile, profileItems.isEmpty());
        // Deleting an item also takes it out of its list widget. If it was current, the list may
        // move on to a neighbour, and the next line undoes that so no other profile is selected by
        // accident.
        delete item;
        profileListWidget->setCurrentItem(nullptr);
    }
}

// Acts on all selected rows, not just the current one, and asks once for the lot.
void KXProfileEditor::onRemoveProfile()
{
    QList<QListWidgetItem *> rows;
    QStringList names;
    for (QListWidgetItem *item : profileListWidget->selectedItems()) {
        const QString name = item->data(KXProfileListWidget::NameRole).toString();
        // The name alone does not protect a row: only the first row called "Keyboard" is passed
        // over, and a profile with that name further down can be removed.
        if (name == QLatin1String("Keyboard") && profileListWidget->row(item) == 0)
            continue;
        rows.append(item);
        names << name;
    }
    // Reached with nothing selected, or with the protected row alone; no question is shown then.
    if (rows.isEmpty())
        return;
    // One name stands in the question's quotes; several follow the question, one to a line.
    // (A line break inside the quotes left the opening one alone at the end of the first line.)
    const QString text =
        names.size() == 1
            ? translated("RemoveSceneToolTips", "确定要删除场景“%1”吗？").arg(names.first())
            : translated("RemoveScenesToolTips", "确定要删除这些场景吗？\n%1").arg(names.join(QLatin1Char('\n')));
    if (UiPrompts::question(nullptr, translated("Scene", "场景"), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        removeRows(rows);
}

void KXProfileEditor::removeProfile(const ProfileInformation &profileInformation)
{
    for (int row = 0; row < profileListWidget->count(); ++row) {
        QListWidgetItem *item = profileListWidget->item(row);
        const ProfileInformation profile = profileItems.value(item);
        // Name and folder must both match. The paths are brought to native separators first, so on
        // Windows "a/b" and "a\b" count as the same folder.
        if (profile.kxProfileName != profileInformation.kxProfileName
            || QDir::toNativeSeparators(profile.kxProfilePath)
                   != QDir::toNativeSeparators(profileInformation.kxProfilePath))
            continue;
        const QString text = translated("RemoveSceneToolTips", "确定要删除场景“%1”吗？")
                                 .arg(item->data(KXProfileListWidget::NameRole).toString());
        if (UiPrompts::question(nullptr, translated("Scene", "场景"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            removeRows({item});
        // One match is enough, and after a removal item is a deleted row that must not be touched
        // again.
        break;
    }
    // Written on every path, whether the row was removed, kept by the user or not found, so the
    // manager's number agrees with the list.
    KXProfileManager::instance()->displayedProfileCount = profileListWidget->count();
}

void KXProfileEditor::removeProfileAsked(const ProfileInformation &profileInformation)
{
    // The panel's device may be shown by the list or not: fill it for that device first.
    initProfileListWidget();
    removeProfile(profileInformation);
}

// Works in two steps: the value goes into slot i of the current row, then every other row that
// holds it loses it. Within the list an application, or the "*" of the default profile, thus
// belongs to one profile. Without a current row, or with a slot above 2, nothing happens.
void KXProfileEditor::onAppIdentifierChanged(const QString &appIdentifier, int i)
{
    QListWidgetItem *current = profileListWidget->currentItem();
    if (!current || i > 2)
        return;
    ProfileInformation profile = profileItems.value(current);
    profile.appIdentifierList = threeSlots(profile.appIdentifierList);
    // "None" is stored as no binding: the word changes with the language.
    const QString value = isNone(appIdentifier) ? QString() : appIdentifier;
    // Stops the echo of a profile that is merely being shown, since the configurator reports slot
    // 0 on each load. It also covers "None" chosen for a free slot: both sides are empty, and
    // nothing is saved.
    if (i >= 0 && profile.appIdentifierList.at(i) == value)
        return;
    // Holds the value chosen last, whichever slot it went to. A negative i changes this field
    // alone and leaves the slots as they are.
    profile.appIdentifier = value;
    if (i >= 0)
        profile.appIdentifierList[i] = value;
    currentAppIdentifiers = profile.appIdentifierList;
    shownAppIdentifiers.clear();
    // The row shows only filled slots: {"a", "", "b"} gives {"a", "b"}. The stored list keeps its
    // gap, because there the position is the slot.
    for (const QString &id : std::as_const(currentAppIdentifiers)) {
        if (!id.isEmpty() && !isNone(id))
            shownAppIdentifiers.append(id);
    }
    profileListWidget->setAppIdentifier(current, shownAppIdentifiers);
    // Comes before the save and the signal, so a receiver that leads back into the editor sees the
    // new bindings.
    profileItems.insert(current, profile);
    KXProfileManager::instance()->saveProfileAppIdentifier(profile);
    emit sigProfileAppIdentifierChanged(profile);

    // A free slot is no conflict. Without this return, clearing one binding would match the empty
    // slots of all other rows, saving each of them and raising a reminder for it.
    if (value.isEmpty())
        return;
    for (int row = 0; row < profileListWidget->count(); ++row) {
        QListWidgetItem *item = profileListWidget->item(row);
        // The current row has just been given the value and has to keep it.
        if (item == current)
            continue;
        ProfileInformation other = profileItems.value(item);
        other.appIdentifierList = threeSlots(other.appIdentifierList);
        // There is no break after a match: a profile that holds the value in two slots loses both.
        // other lives through the whole loop, so the second save includes the first change as
        // well.
        for (int slot = 0; slot < other.appIdentifierList.size(); ++slot) {
            if (other.appIdentifierList.at(slot) != value)
                continue;
            other.appIdentifier = QString();
            other.appIdentifierList[slot] = QString();
            profileListWidget->setAppIdentifier(item, other.appIdentifierList);
            profileItems.insert(item, other);
            KXProfileManager::instance()->saveProfileAppIdentifier(other);
            emit sigProfileAppIdentifierChanged(other);
            // Rows count from 0 and the message from 1: a match in row 2 is reported as scene 3.
            // The name is filled in last, so a percent sign in it cannot be taken for a marker.
            emit sigConflictReminder(
                translated("DefaultSceneClashToolTips",
                           "检测到第%1个场景“%2”关联的应用程序与此场景冲突，已取消前者与应用程序的关联。")
                    .arg(row + 1)
                    .arg(item->data(KXProfileListWidget::NameRole).toString()));
        }
    }
}
