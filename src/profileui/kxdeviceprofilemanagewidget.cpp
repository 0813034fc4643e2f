/*
 * Builds the side panel that lists a device's profiles, offers the device chooser and shows a
 * picture of the model. A device picked in the chooser is announced by signal, and the listeners
 * are expected to make it current before the picture is refreshed. The profile list is rebuilt as
 * a whole: buttons go into a layout, and a map ties each button to its profile entry, so layout
 * and map must change together. The order of profiles is written both to the profile store and to
 * the saved display list.
 */
#include "profileui/kxdeviceprofilemanagewidget.h"

#include "common/languageutilities.h"
#include "profile/utilities_profilelist.h"
#include "common/utilities_settings.h"
#include "common/utilities_system.h"
#include "common/kxbaseselectbutton.h"
#include "common/kxradiobutton.h"
#include "devicemodel/modelgroups.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/devicesketch.h"

#include <QFile>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// For this model the list widgets are not rebuilt, and the remove button emits nothing.
const QString jubun170 = QStringLiteral("Kexora[Jubun170]");

QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

// A row matches by model key or by family number. An empty picture is a decision as well: it ends
// the search, so no later row can supply a picture.
struct PictureRow
{
    // Keys are matched exactly, including case, hyphens and spaces, which is why some models
    // appear in several spellings, one of them with a trailing space.
    QSet<QString> modelKeys;
    QList<int> families;
    const char *picture;
};

// Tried in order; the first row that names the model (or its family) decides.
const QList<PictureRow> &pictureRows()
{
    // Built on the first call and kept. A row with a family number also takes models it does not
    // name, so a row for one model of that family has to stand above it to take effect.
    static const QList<PictureRow> rows{
        {{"Kexora[Xustor338]",
          "Xustor338V3",
          "zikitXustor338V3",
          "KrohovXustor338V3",
          "Povok53Vision02_Xustor338V3",
          "Brukvo436V3",
          "Xustor338V3E",
          "ZETOLXustor338V3",
          "GukvonXustor338V3",
          "HEGAV-Xetrom30",
          "Kexora[Xustor338V2]",
          "Xustor338V25",
          "PedruvQuobraPro",
          "Brukvo-436",
          "Povok53Vision02",
          "PrajanZakdol",
          "Fezud317",
          "Fezud317-Pro",
          "Fezud317D",
          "Tajen569",
          "TRAFLAXXustor338-ARA",
          "TRAFLAXXustor338_O",
          "Kexora[Beprav205]"},
         {},
         ":/images/EquipmentModel/Xustor338.png"},
        {{"Bajem90", "QuoflitVahem247", "Kvokve674", "Vahem247", "Bajem90E"},
         {10},
         ":/images/EquipmentModel/Bajem90.png"},
        {{"Kexora[Xustor338S]",
          "Kexora[Xustor338SV3]",
          "YEGEMFadrix681",
          "Gevrot-94",
          "QuoflitBehox29",
          "XogralGrakvot",
          "PLEMVETXustor338SV3",
          "Vevod99V3",
          "Vroron65_Xustor338SV3",
          "Vroron65E_Xustor338SV3",
          "Vroron65R_Xustor338SV3",
          "HEGAVNokviv198V3Device",
          "Gelzal807V3Device",
          "Nokviv198",
          "Xustor338S-R",
          "Vavral471-1",
          "Trobex-47",
          "VRIHO-STREAM",
          "PedruvQuobraProV2",
          "Vremol-891",
          "JITEM-ONE",
          "JITEM-ONEXustor338SV3",
          "ZETOLXustor338SV3",
          "Hurox75V3",
          "Vavral471_1V3",
          "Povok53Xustor338sV3",
          "Hurox75",
          "Povok53Vision01",
          "TRAFLAXXustor338S-ARA",
          "HEGAV-Nokviv198",
          "Xamon49",
          "Xamon49E",
          "Xamon49R",
          "Vevod99",
          "Yudon611",
          "VUVREK_Mefux324",
          "Kujim_Mefux324"},
         {},
         ":/images/EquipmentModel/Xustor338S.png"},
        {{"Feflev961", "Givram562E", "ZETOLGivram562"}, {}, ":/images/EquipmentModel/Feflev961.png"},
        {{"Kvasal-Krezek7",  "QuoflitLojit835",  "Krezek7-R",       "Vubril233",      "Trozol44Krezek7V25",
          "Kvasal-Krezek7 ", "Povok53S2",        "ZETOLKrezek7",    "Grojen5",        "VRIHODIALV25",
          "Fovrom87",        "Kvasal-Krezek7E ", "Holqui-744",      "Fijed83Krezek7", "Fijed83Krezek7V25",
          "JITEM-TWOV25",    "JITEM-TWO",        "Kvasal-Krezek7E", "Maqua67",        "Maqua67E",
          "Maqua67R",        "Maqua67V25",       "Maqua67EV25",     "Maqua67RV25",    "PLEMVETKrezek7",
          "Fujum583",        "PedruvQuobraProKB"},
         {},
         ":/images/EquipmentModel/Xustor338Krezek7.png"},
        {{"Yiflan8Pro", "Yiflan8ProUS", "ZETOLYiflan8Pro", "Yiflan8ProEU"},
         {},
         ":/images/EquipmentModel/Plaxed135.png"},
        {{"Vubril-233"}, {}, ""},
        {{"Kvasal-Zatrek77", "QuoflitJekron66", "XogralGrakvotG", "zikitZatrek77", "Povok53S3", "ZETOLZatrek77",
          "JITEMPRO", "Golval80EV25", "Golval80V25", "Golval80RV25", "Zatrek77V25", "Makvur36Zatrek77V25",
          "Tazom828Zatrek77V25", "Trojar254Device", "Kvasal-Zatrek77E", "Gahix-268", "Drijom_52"},
         {},
         ":/images/EquipmentModel/Zatrek77_xiao.png"},
        {{"Zatrek77Pro", "XogralGrakvotGMax", "Zatrek77ProE", "ZETOLZatrek77Pro", "Golval80Pro", "Golval80EPro"},
         {},
         ":/images/EquipmentModel/Zatrek77_PRO.png"},
        {{"Fetriv730"}, {}, ":/images/EquipmentModel/Fetriv730.png"},
        {{"Kvasal-Vralo88"}, {}, ":/images/EquipmentModel/Xustor338Vralo88.png"},
        {{"Kexora[Jubun170]"}, {}, ""},
        {{"Kexora[Nuvram142]", "kexoraNuvram142", "TRAFLAXNuvram142_REVOV"},
         {},
         ":/images/EquipmentModel/Nuvram142.png"},
        {{"Jalsu64", "Gequa-415", "Flajok-81", "Plezel513"}, {}, ""},
        {{"Sorzu9"}, {}, ":/images/EquipmentModel/Sorzu9.png"},
        {{"Kexora[Tonfov62D]", "Vifek590", "Vipel107V3", "Vipel107V3-E", "Vipel107Pro", "Vipel107Pro-E",
          "ZETOLVipel107V3", "GukvonVipel107V3", "DAQUO–Horxek32", "Jobram72E", "KexoraTonfov62DCHDevice"},
         {13},
         ":/images/EquipmentModel/Tonfov62D.png"},
        {{"FovkerLikye12"}, {}, ":/images/EquipmentModel/FovkerLikye12.png"},
        {{"Jorlom-74"}, {}, ""},
        {{"Kexora[Vikel22D]"}, {}, ":/images/EquipmentModel/Vikel22D.png"},
        {{"Kvasal-Mequal71", "Kevov-289", "dustuvMequal71", "Povok53S1", "JITEMNEO", "Sokvol92", "Hirvil61Mequal71V25",
          "Leldox352", "ZETOLMequal71", "dustuvMequal71E", "dustuvMequal71R", "Kvasal-Mequal71E"},
         {},
         ":/images/EquipmentModel/KvasalMequal71.png"},
        {{"Kvegev534V25", "ZETOLKvegev534", "Sidvar212", "Kvegev534V25E", "Kvegev534V3"},
         {},
         ":/images/EquipmentModel/Kvegev534_no1.png"},
        {{"tabavKrezek7"}, {}, ":/images/TABAVDeck/tabav.png"},
        {{"Bajem90Mini"}, {}, ":/images/EquipmentModel/Mini.png"},

    };
    return rows;
}

const char *headerStyle = "QPushButton { text-align: left; padding-left: 0px; color: rgb(230,230,230); border: none; "
                          "background-color: #2D2D2D; }";

} // namespace

namespace {

// The scene list's looks live in the style sheets beside the others; each is read once.
QString entriesSheet(const QString &path)
{
    static QHash<QString, QString> kept;
    auto found = kept.constFind(path);
    // A file that cannot be opened is kept as an empty sheet, so it is not tried again.
    if (found == kept.constEnd()) {
        QFile file(path);
        found = kept.insert(path, file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    }
    return *found;
}

} // namespace

KXDeviceProfileManageWidget::KXDeviceProfileManageWidget(QWidget *parent)
    : QWidget(parent)
{
    // The edition selects the style sheet here and the order of the panel's sections further down.
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    QString sheetPath = QStringLiteral(":/qss/DeviceProfileManageWidget.qss");
    if (edition == QLatin1String("SKEGROV_DECK"))
        sheetPath = QStringLiteral(":/qss/DeviceProfileManageWidget_SKEGROV_DECK.qss");
    else if (edition == QLatin1String("Kvotot"))
        sheetPath = QStringLiteral(":/qss/DeviceProfileManageWidget_Kvotot.qss");
    QFile sheet(sheetPath);
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    profileListWidget = new QWidget(this);
    profileListWidget->setObjectName(QStringLiteral("profileListWidget"));
    profileListLayout = new QVBoxLayout(profileListWidget);
    profileListLayout->setContentsMargins(6, 0, 0, 0);
    profileListLayout->setAlignment(Qt::AlignTop);
    profileListLayout->setSpacing(0);
    profileListWidget->setStyleSheet(entriesSheet(QStringLiteral(":/qss/ProfileEntries_Dark.qss")));

    profileScrollArea = new QScrollArea(this);
    profileScrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    profileScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    profileScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    profileScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    profileScrollArea->setMinimumHeight(height());
    profileScrollArea->setWidget(profileListWidget);
    profileScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The list widget has to follow the scroll area's width and grow with its entries, since
    // buttons are added and deleted after this point.
    profileScrollArea->setWidgetResizable(true);
    profileScrollArea->setFrameShape(QFrame::NoFrame);
    profileScrollArea->show();

    profileEditToolWidget = new QWidget(this);
    profileEditToolWidget->setObjectName(QStringLiteral("profileEditToolWidget"));
    profileEditToolWidget->setFixedHeight(32);
    // The object names are what selectors in a style sheet can address, so renaming a button may
    // cost it its looks.
    auto makeToolButton = [this](const char *name, const char *tipKey, const char *tip) {
        auto *button = new QPushButton(profileEditToolWidget);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(translated(tipKey, tip));
        button->setMinimumHeight(24);
        button->setMaximumHeight(32);
        return button;
    };
    QPushButton *create = makeToolButton("createProfileButton", "CreateScene", "Create Scene");
    QPushButton *remove = makeToolButton("removeProfileButton", "RemoveSelectedScene", "Remove Selected Scene");
    QPushButton *edit = makeToolButton("editProfileButton", "EditScene", "Edit Scene");
    // Create and edit are passed straight on as signals; remove goes through a slot, which first
    // has to find the entry concerned.
    connect(create, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigCreateProfile);
    connect(remove, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::onClickRemoveProfile);
    connect(edit, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget);
    auto *toolLayout = new QHBoxLayout(profileEditToolWidget);
    toolLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    toolLayout->setContentsMargins(2, 2, 2, 2);
    toolLayout->addWidget(create);
    toolLayout->addWidget(remove);
    toolLayout->addStretch();
    toolLayout->addWidget(edit);

    deviceManageWidget = new QWidget(this);
    deviceManageWidget->setObjectName(QStringLiteral("deviceManageWidget"));
    deviceTipsLabel = new QLabel(translated("Device", "Device"), deviceManageWidget);
    deviceTipsLabel->setObjectName(QStringLiteral("deviceTipsLabel"));
    deviceTipsLabel->setFixedHeight(32);
    deviceTipsLabel->setAlignment(Qt::AlignCenter);
    deviceSelectButton = new KXBaseSelectButton(deviceManageWidget);
    deviceSelectButton->setObjectName(QStringLiteral("deviceSelectButton"));
    deviceSelectButton->setFixedHeight(32);
    deviceSelectButton->setEntryForm(&KXCoreConfiguration::readableShownName);
    buildDeviceChooser();
    // Connected after the chooser has been filled, so nothing it emits while filling reaches
    // onDeviceChanged.
    connect(deviceSelectButton, &KXBaseSelectButton::sigIndexChanged, this,
            &KXDeviceProfileManageWidget::onDeviceChanged);

    saveSettingsButton = new QPushButton(translated("Save", "Save"), deviceManageWidget);
    saveSettingsButton->setObjectName(QStringLiteral("saveSettings"));
    saveSettingsButton->setToolTip(translated("SaveToDevice", "Save Current Configuration To Beprav205 Device"));
    saveSettingsButton->setFixedHeight(32);
    connect(saveSettingsButton, &QPushButton::clicked, this, &KXDeviceProfileManageWidget::sigSaveSettings);
    saveSettingsButton->setVisible(Utilities::getCurrentDevice() == QLatin1String("Kexora[Beprav205]"));

    equipmentModelImageLabel = new QLabel(deviceManageWidget);
    equipmentModelImageLabel->setScaledContents(true);
    equipmentModelImageLabel->setAlignment(Qt::AlignCenter);

    auto *deviceLayout = new QVBoxLayout(deviceManageWidget);
    deviceLayout->setContentsMargins(1, 1, 1, 1);
    deviceLayout->setSpacing(0);
    deviceLayout->addWidget(deviceTipsLabel);
    deviceLayout->addWidget(deviceSelectButton);
    deviceLayout->addWidget(saveSettingsButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // The first two editions hide the picture label and leave it out of the layout; they differ in
    // whether the tool bar stands above or below the list. In the last case the picture takes the
    // remaining height of the device section.
    if (edition == QLatin1String("SKEGROV_DECK")) {
        equipmentModelImageLabel->hide();
        layout->addWidget(deviceManageWidget);
        layout->addWidget(profileEditToolWidget);
        layout->addWidget(profileScrollArea, 1);
    } else if (edition == QLatin1String("Kvotot")) {
        equipmentModelImageLabel->hide();
        layout->addWidget(deviceManageWidget);
        layout->addWidget(profileScrollArea, 1);
        layout->addWidget(profileEditToolWidget);
    } else {
        deviceLayout->addWidget(equipmentModelImageLabel, 1);
        deviceManageWidget->setFixedHeight(288);
        layout->addWidget(profileScrollArea);
        layout->addWidget(profileEditToolWidget);
        layout->addWidget(deviceManageWidget);
    }
    setFixedWidth(200);
    equipmentModelImageLabel->setFixedHeight(198);

    // These calls come last because they use the list layout, the picture label and the save
    // button created above. The count follows the list, whose map it reads.
    initProfileWidgetDisplay(Utilities::getCurrentDevice());
    updateEquipmentModelImage(Utilities::getCurrentDevice());
    publishCount();
}

KXDeviceProfileManageWidget::~KXDeviceProfileManageWidget() = default;

void KXDeviceProfileManageWidget::publishCount()
{
    // Counts the buttons in the map, that is the entries shown for this device, not all the
    // profiles stored for its model.
    KXProfileManager::instance()->displayedProfileCount = int(profileButtonMap.size());
}

// ---- Device chooser -------------------------------------------------------------------------------

void KXDeviceProfileManageWidget::buildDeviceChooser()
{
    // The stored list is two parallel lists, names at 0 and serial numbers at 1. value() yields an
    // empty list where one is absent.
    const QList<QStringList> stored = KXCoreConfiguration::getDisplayDeviceList();
    QStringList names = stored.value(0);
    QStringList serials = stored.value(1);
    // A plain entry of a model whose serial number is known stands for a device that is listed
    // with its serial number.
    for (int i = 0; i < names.size();) {
        const QString model = KXCoreConfiguration::getDeviceByShownName(names.at(i));
        // An entry is plain if its name equals the shown name built from the model alone, without
        // a serial number.
        const bool plain = !model.isEmpty()
                           && KXCoreConfiguration::currentShownName(names.at(i))
                                  == KXCoreConfiguration::getDeviceShownName(model);
        if (plain && !Utilities::getDeviceSerialNumber(model).isEmpty()) {
            // The index stays put after a removal, because the next entry has moved into this
            // place; advancing would skip it.
            names.removeAt(i);
            // The serial list may be shorter than the names, so it is checked by itself. Both must
            // lose the same row to stay parallel.
            if (i < serials.size())
                serials.removeAt(i);
        } else {
            ++i;
        }
    }
    deviceSelectButton->setItems(names, serials);
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString current = KXCoreConfiguration::getDeviceShownName(Utilities::getCurrentDevice(), serial);
    // If the current device has no shown name, the supported default device is selected instead,
    // without a serial number.
    if (!current.isEmpty())
        deviceSelectButton->setDefaultItem(current, serial);
    else
        deviceSelectButton->setDefaultItem(KXCoreConfiguration::currentShownName(
                                               KXCoreConfiguration::getSupportedDefaultDevice()),
                                           QString());
}

namespace {

bool displayListHas(const QString &name, const QString &serial)
{
    // Name and serial number must match in the same row, so a second device of one model counts as
    // new. Where the serial list is shorter, value(i) gives an empty string, which matches an
    // entry asked for without a serial number.
    const QList<QStringList> stored = KXCoreConfiguration::getDisplayDeviceList();
    const QStringList names = stored.value(0);
    const QStringList serials = stored.value(1);
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i) == name && serials.value(i) == serial)
            return true;
    }
    return false;
}

} // namespace

void KXDeviceProfileManageWidget::setCurrentDisplayDevice(const QString &name, const QString &serialNumber)
{
    // The chooser lists every device in one form, whatever form the caller had.
    const QString deviceName = KXCoreConfiguration::currentShownName(name);
    // A device that is already selected is left alone, so repeating the call emits no second
    // signal.
    if (deviceSelectButton->getDefaultItem() == deviceName
        && deviceSelectButton->getHIddenItem(deviceSelectButton->getDefaultItemIndex()) == serialNumber)
        return;
    // A device new to the stored list is recorded there first, and joins the chooser unless the
    // chooser already shows that name with that serial number.
    if (!displayListHas(deviceName, serialNumber)) {
        KXCoreConfiguration::updateDisplayDeviceList(deviceName, serialNumber);
        int index = -1;
        // existItem sets index when it finds the name, so the serial number may be looked up only
        // after it has succeeded; the order of the two tests matters.
        const bool listed = deviceSelectButton->existItem(deviceName, index)
                            && deviceSelectButton->getHIddenItem(index) == serialNumber;
        if (!listed)
            deviceSelectButton->addItem(deviceName, serialNumber);
    }
    // Selected before the signal goes out, so a listener that looks at the chooser finds the new
    // device.
    deviceSelectButton->setDefaultItem(deviceName, serialNumber);
    emit sigUsbDeviceChanged(deviceName, serialNumber);
    // The window's handler has made the device current by now.
    updateEquipmentModelImage(Utilities::getCurrentDevice());
}

void KXDeviceProfileManageWidget::updateDisplayDeviceList(const QString &name, const QString &serialNumber)
{
    const QString deviceName = KXCoreConfiguration::currentShownName(name);
    // Unlike setCurrentDisplayDevice, this just makes the device available: the selection stays
    // and sigUsbDeviceChanged is not emitted here.
    if (displayListHas(deviceName, serialNumber))
        return;
    KXCoreConfiguration::updateDisplayDeviceList(deviceName, serialNumber);
    // The chooser may list it already: a plain entry renamed when its serial number came.
    int index = -1;
    if (!deviceSelectButton->existItem(deviceName, index, serialNumber))
        deviceSelectButton->addItem(deviceName, serialNumber);
}

void KXDeviceProfileManageWidget::changeDisplayDevice(const QString &oldName, const QString &oldSerialNumber,
                                                      const QString &newName, const QString &newSerialNumber)
{
    // Both names are brought to the chooser's form first, as an entry in another form would not be
    // found. The stored display list is not written here.
    deviceSelectButton->changeItem(KXCoreConfiguration::currentShownName(oldName), oldSerialNumber,
                                   KXCoreConfiguration::currentShownName(newName), newSerialNumber);
}

void KXDeviceProfileManageWidget::onDeviceChanged(int index)
{
    // The chooser's own entries decide: it drops plain entries at construction and gains
    // entries later, so the stored list's rows do not match its indexes.
    auto *chooser = qobject_cast<KXBaseSelectButton *>(sender());
    // sender() is null when the slot is called directly rather than through a signal; the panel's
    // own chooser then serves.
    if (!chooser)
        chooser = deviceSelectButton;
    // The index is checked against the chooser that sent it, which also turns away -1 for no
    // selection.
    if (index < 0 || index >= chooser->getItems().size())
        return;
    const QString name = chooser->getItem(index);
    const QString serial = chooser->getHIddenItem(index);
    // The signal must come before the picture and the count: both read state that the listeners
    // have changed by then, when they are connected directly.
    emit sigUsbDeviceChanged(name, serial);
    updateEquipmentModelImage(Utilities::getCurrentDevice());
    publishCount();
}

// ---- The profile list -----------------------------------------------------------------------------

KXRadioButton *KXDeviceProfileManageWidget::makeProfileButton(const ProfileInformation &entry)
{
    auto *button = new KXRadioButton(profileListWidget);
    button->setNoneStyle();
    button->setFixedHeight(40);
    button->setText(entry.name);
    // The map holds a copy of the entry, so a later change to a profile has to be made in the map
    // as well, as renameSecondKeyboardProfile does.
    profileButtonMap.insert(button, entry);
    // clicked is used rather than toggled, so the setChecked call during a rebuild does not count
    // as a choice. A call of click() does, which the two keyboard headers rely on.
    connect(button, &QAbstractButton::clicked, this, [this, button](bool checked) {
        if (checked)
            onClickProfileItem(button);
    });
    return button;
}

void KXDeviceProfileManageWidget::initProfileWidgetDisplay(const QString &deviceUUID)
{
    const bool listed = deviceUUID != jubun170;
    if (listed) {
        profileScrollArea->show();
        // takeAt hands over the layout item but not its widget, so both are deleted. For a spacing
        // the widget is null, and deleting null does nothing.
        while (QLayoutItem *item = profileListLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The map's keys and the two pointers below refer to buttons that have just been deleted,
        // so they are reset before anything can look them up.
        profileButtonMap.clear();
        currentClickedButton = nullptr;
        preClickedButton = nullptr;
    }

    KXProfileManager *store = KXProfileManager::instance();
    // This is a copy; a change to an entry reaches the store only through updateDeviceProfileData.
    QList<ProfileInformation> entries = store->getManifestProfileNameList().value(deviceUUID);
    const QString currentMain = store->getCurrentMainKXProfileName();
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();

    QList<QString> defaultOrder;
    for (const ProfileInformation &entry : std::as_const(entries))
        defaultOrder.append(entry.kxProfileName);
    QList<QString> displayOrder = Utilities::getDisplayProfileList(edition, deviceUUID, defaultOrder);
    // Profiles missing from the saved order go to its end: a saved order of B, A with stored
    // profiles A, B, C becomes B, A, C.
    for (const QString &name : std::as_const(defaultOrder)) {
        if (!displayOrder.contains(name))
            displayOrder.append(name);
    }

    // Reset for each rebuild, so that the first keyboard profile found gets the headers and a
    // later one is renamed.
    keyboardProfileShown = false;
    QList<QString> order;
    bool first = true;
    const bool keyboardModel = ModelGroups::isYiflan8ProFamily(deviceUUID);
    for (const QString &name : std::as_const(displayOrder)) {
        // A name in the saved order that has no entry any more matches nothing here, and so drops
        // out of the order written at the end.
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).kxProfileName != name)
                continue;
            ProfileInformation &entry = entries[i];
            // Profiles nobody has claimed yet become this device's.
            if (!serial.isEmpty() && entry.deviceSerialNumber.isEmpty() && edition != QLatin1String("ZETOLXostol")) {
                entry.deviceSerialNumber = serial;
                // The serial number is written in two places, the model's profile list and the
                // profile's own record with its manifest, so that they agree. If the record is not
                // valid, the list alone is updated.
                store->updateDeviceProfileData(deviceUUID, entries);
                ProfileData record = store->getProfileData(entry.kxProfileName, entry.kxProfilePath);
                if (record.isValid()) {
                    record.deviceSerialNumber = serial;
                    // object() returns a copy, so the changed manifest has to be wrapped in a new
                    // document and put back into the record.
                    QJsonObject manifest = record.manifest.object();
                    manifest.insert(QStringLiteral("DeviceSerialNumber"), serial);
                    record.manifest = QJsonDocument(manifest);
                    store->saveProfileData(record);
                }
            }
            // Added before the filter below, so profiles of another device of this model keep
            // their place. If X belongs to another serial number in A, X, B, the panel shows A and
            // B but X stays second in the saved order.
            order.append(name);
            // Test profiles are shown for any serial number. If the current device has none, the
            // others are shown only if they have none either.
            if (entry.deviceSerialNumber != serial && !entry.isTestProfile())
                continue;
            if (listed) {
                KXRadioButton *button = makeProfileButton(entry);
                profileListLayout->addWidget(button);
                profileListWidget->setStyleSheet(keyboardModel
                                                     ? entriesSheet(QStringLiteral(":/qss/ProfileEntries_Dark.qss"))
                                                     : QStringLiteral(" "));
                // The button has to be in the layout and the map by now: the header code moves it
                // to the top, or the rename changes its map entry.
                if (keyboardModel && entry.name == QLatin1String("Keyboard"))
                    addKeyboardHeader(button, entry, &order);
                // The first shown entry is checked as a fallback, so a list with entries has a
                // current one. If the main profile comes later, it is checked too and
                // currentClickedButton moves on to it.
                if (entry.kxProfileName == currentMain || first) {
                    button->setChecked(true);
                    currentClickedButton = button;
                }
                first = false;
            }
            // The first entry with the name is enough; a duplicate further on is passed over.
            break;
        }
    }
    // Written for the model without a visible list too, since the loop above builds the order
    // regardless.
    store->updateOrderdeviceUUIDManifestProfileNameList(deviceUUID, order);
    Utilities::updateDisplayProfileList(edition, deviceUUID, order);
}

void KXDeviceProfileManageWidget::addKeyboardHeader(KXRadioButton *button, const ProfileInformation &entry,
                                                    QList<QString> *order)
{
    // A second profile named "Keyboard" is renamed rather than given headers, so the panel has one
    // keyboard section.
    if (keyboardProfileShown) {
        renameSecondKeyboardProfile(button, entry.deviceUUID);
        return;
    }
    // The name alone does not make a keyboard profile: its manifest must carry the field too.
    // Without it the entry stays an ordinary one called "Keyboard".
    if (!Utilities::hasIsKeyBoardField(entry.kxProfilePath + QStringLiteral("/manifest.json")))
        return;
    // The saved order has to agree with the button's move to the top below; removing the name
    // first keeps it from appearing twice.
    order->removeAll(entry.kxProfileName);
    order->prepend(entry.kxProfileName);
    keyboardProfileShown = true;

    auto makeHeader = [this](const QString &text, const QString &icon) {
        auto *header = new QPushButton(text, profileListWidget);
        QFont font = header->font();
        font.setWeight(QFont::Bold);
        header->setFont(font);
        header->setFixedHeight(50);
        header->setIcon(QIcon(icon));
        header->setIconSize(QSize(32, 32));
        header->setStyleSheet(QString::fromLatin1(headerStyle));
        return header;
    };
    keyboardSceneButton = makeHeader(translated("KeyboardScene", "Keyboard Scene"),
                                     QStringLiteral(":/images/Yiflan8pro/Keyboard.png"));
    keyboardSceneButton->setObjectName(QStringLiteral("keyboardSceneButton"));
    profileListLayout->insertWidget(0, keyboardSceneButton);
    // The caller appended the button at the end, so it is taken out before it goes in under its
    // header.
    profileListLayout->removeWidget(button);
    profileListLayout->insertWidget(1, button);
    // A later rebuild deletes the button; the QPointer then turns null, and the handlers can test
    // it.
    const QPointer<KXRadioButton> keyboardButton(button);
    connect(keyboardSceneButton, &QPushButton::clicked, this, [this, keyboardButton] {
        // Stored before the click below, so the other header can lead back to the scene that was
        // current until then.
        rememberedProfileButton = currentClickedButton;
        if (keyboardButton)
            keyboardButton->click();
    });

    scenesButton = makeHeader(translated("KexoraScenes", "Kexora Scenes"),
                              QStringLiteral(":/images/Yiflan8pro/kexora.png"));
    scenesButton->setObjectName(QStringLiteral("scenesButton"));
    profileListLayout->insertWidget(2, scenesButton);
    // Inserted at 2 as well, the space pushes the second header to 3. The layout is then header 0,
    // keyboard profile 1, space 2, header 3, with the other profiles from 4 on, positions that
    // buttonAt(4) and onAdjustProfileDisplaySequence count on.
    profileListLayout->insertSpacing(2, 36);
    connect(scenesButton, &QPushButton::clicked, this, [this, keyboardButton] {
        // While another scene is current this header does nothing, so a click on it does not leave
        // that scene.
        if (!keyboardButton || currentClickedButton != keyboardButton)
            return;
        if (rememberedProfileButton) {
            QPointer<KXRadioButton> target = rememberedProfileButton;
            // Cleared before the click, so a remembered scene serves for one return.
            rememberedProfileButton = nullptr;
            target->click();
            return;
        }
        // With nothing remembered, the first profile under this header is chosen; buttonAt gives
        // null if there is none.
        if (KXRadioButton *below = buttonAt(4))
            below->click();
    });
}

void KXDeviceProfileManageWidget::renameSecondKeyboardProfile(KXRadioButton *button, const QString &modelKey)
{
    const QString renamed = QStringLiteral("Keyboard_");
    // A reference into the map, so the new name set below stays there. The button must already be
    // in the map, or operator[] would add an empty entry.
    ProfileInformation &entry = profileButtonMap[button];
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData record = store->getProfileData(entry.kxProfileName, entry.kxProfilePath);
    if (record.isValid()) {
        QJsonObject manifest = record.manifest.object();
        // Without this field hasIsKeyBoardField no longer singles the profile out, and under the
        // new name it is not taken for a keyboard profile in the next rebuild.
        manifest.remove(QStringLiteral("IsKeyBoard"));
        manifest.insert(QStringLiteral("Name"), renamed);
        record.manifest = QJsonDocument(manifest);
        record.name = renamed;
        store->saveProfileData(record);
    }
    entry.name = renamed;
    button->setText(renamed);
    // The list is a copy as well, so the renamed entry is written back with the whole list.
    QList<ProfileInformation> list = store->getManifestProfileNameList().value(modelKey);
    for (ProfileInformation &listed : list) {
        if (listed.isSameProfile(entry)) {
            listed.name = renamed;
            store->updateDeviceProfileData(modelKey, list);
        }
    }
}

void KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence(int from, int to)
{
    const int count = profileListLayout->count();
    // The target may equal the count, which means the end; the source must be an existing
    // position.
    if (from < 0 || from == to || to < 0 || from >= count || to > count)
        return;
    if (ModelGroups::isYiflan8ProFamily(Utilities::getCurrentDevice()) && keyboardProfileShown) {
        // Two headers and a space lie between the keyboard profile and the rest, so the second
        // profile in order, position 1, stands at layout position 4. The bounds are checked again
        // after the shift.
        from += 3;
        to += 3;
        if (from >= count || to > count)
            return;
    }
    QLayoutItem *item = profileListLayout->takeAt(from);
    QWidget *widget = item ? item->widget() : nullptr;
    // Just the layout item is deleted; the button remains a child of the list widget and is placed
    // again below.
    delete item;
    if (!widget)
        return;
    // The target counts with the moved item already taken out. In A, B, C a move from 0 to 2
    // leaves B, C and inserts at 2, giving B, C, A.
    if (to == count)
        profileListLayout->addWidget(widget);
    else
        profileListLayout->insertWidget(to, widget);

    const QString model = Utilities::getCurrentDevice();
    // The whole model's order: a list of this device's profiles alone would drop the others.
    const QList<QString> order = displayOrderWithPanel(model);
    // Both records of the order are written, as in initProfileWidgetDisplay, so the next rebuild
    // shows the entries in the order just made.
    KXProfileManager::instance()->updateOrderdeviceUUIDManifestProfileNameList(model, order);
    Utilities::updateDisplayProfileList(KXCoreConfiguration::getSoftwareUUID(), model, order);
}

QList<ProfileInformation> KXDeviceProfileManageWidget::getProfileInformationList() const
{
    QList<ProfileInformation> list;
    // The layout is walked rather than the map, because the layout holds the order on screen.
    // Headers and spaces fail the cast and are left out.
    for (int i = 0; i < profileListLayout->count(); ++i) {
        auto *button = qobject_cast<KXRadioButton *>(profileListLayout->itemAt(i)->widget());
        if (button && !profileButtonMap.value(button).kxProfileName.isEmpty())
            list.append(profileButtonMap.value(button));
    }
    return list;
}

KXRadioButton *KXDeviceProfileManageWidget::buttonAt(int position) const
{
    // Positions are those of the layout, so headers and spaces count. They give null just as a
    // position out of range does, and callers have to test for it.
    if (position < 0 || position >= profileListLayout->count())
        return nullptr;
    return qobject_cast<KXRadioButton *>(profileListLayout->itemAt(position)->widget());
}

ProfileInformation KXDeviceProfileManageWidget::entryAt(int position) const
{
    KXRadioButton *button = buttonAt(position);
    // No button gives an empty entry, which can be told by its empty kxProfileName.
    return button ? profileButtonMap.value(button) : ProfileInformation();
}

KXRadioButton *KXDeviceProfileManageWidget::GetNextAvailableKXRadioButton(int index) const
{
    const int count = profileListLayout->count();
    // The search begins at index itself, runs to the end and then wraps round: with 5 items and
    // index 3 it tries 3, 4, 0, 1, 2. A negative index starts at 0 and covers everything in this
    // loop.
    for (int i = qMax(index, 0); i < count; ++i) {
        if (KXRadioButton *button = buttonAt(i))
            return button;
    }
    for (int i = 0; i < qMin(index, count); ++i) {
        if (KXRadioButton *button = buttonAt(i))
            return button;
    }
    return nullptr;
}

KXRadioButton *KXDeviceProfileManageWidget::GetPreviousAvailableKXRadioButton(int index) const
{
    const int count = profileListLayout->count();
    // The mirror of the search above: with 5 items and index 1 it tries 1, 0, 4, 3, 2. An index
    // past the end starts at the last item, and the second loop then has nothing left to do.
    for (int i = qMin(index, count - 1); i >= 0; --i) {
        if (KXRadioButton *button = buttonAt(i))
            return button;
    }
    for (int i = count - 1; i > index; --i) {
        if (KXRadioButton *button = buttonAt(i))
            return button;
    }
    return nullptr;
}

void KXDeviceProfileManageWidget::onClickRemoveProfile()
{
    ProfileInformation entry;
    if (Utilities::getCurrentDevice() != jubun170) {
        if (!currentClickedButton)
            return;
        // The entry is copied out of the map, so it remains valid even if its button is deleted
        // while the removal is handled.
        entry = profileButtonMap.value(currentClickedButton);
        currentClickedButton = nullptr;
    }
    // The keyboard profile cannot be removed here. Name and manifest field must both match, so a
    // renamed second keyboard profile can go.
    if (ModelGroups::isYiflan8ProFamily(Utilities::getCurrentDevice()) && entry.name == QLatin1String("Keyboard")
        && Utilities::hasIsKeyBoardField(entry.kxProfilePath + QStringLiteral("/manifest.json")))
        return;
    // Nothing to remove: a removal by an empty entry could name any folder.
    if (entry.kxProfileName.isEmpty())
        return;
    emit sigRemoveProfile(entry);
}

// ---- Picture and style ----------------------------------------------------------------------------

QString KXDeviceProfileManageWidget::equipmentPicture(const QString &deviceUUID, bool *showSaveButton)
{
    // Callers that want just the picture may pass null for the flag.
    if (showSaveButton)
        *showSaveButton = deviceUUID == QLatin1String("Kexora[Beprav205]");
    const int family = int(DeviceDatasheet::getOriginType(deviceUUID));
    for (const PictureRow &row : pictureRows()) {
        if (row.modelKeys.contains(deviceUUID) || row.families.contains(family))
            return QString::fromUtf8(row.picture);
    }
    // No matching row gives an empty path, the same result as a row with an empty picture, so
    // callers handle both alike.
    return QString();
}

QPixmap KXDeviceProfileManageWidget::modelPicture(const QString &deviceUUID, const QString &fixedPicture,
                                                  const QSize &size)
{
    // The model's own layout, drawn from its replica; keyboards keep their picture, whose
    // replica holds only the macro keys.
    if (!ModelGroups::isYiflan8ProFamily(deviceUUID)) {
        // draw returns a null image for a plan without parts; the fixed picture then takes over.
        const QImage sketch = DeviceSketch::draw(ReplicaLayout::plan(deviceUUID), size);
        if (!sketch.isNull())
            return QPixmap::fromImage(sketch);
    }
    // With no path either, the null pixmap leaves the label blank instead of showing the previous
    // model.
    return fixedPicture.isEmpty() ? QPixmap() : QPixmap(fixedPicture);
}

void KXDeviceProfileManageWidget::updateEquipmentModelImage(const QString &deviceUUID)
{
    // Hidden first and shown again at the end if the model calls for it, so the button does not
    // linger after a change of model.
    saveSettingsButton->hide();
    bool save = false;
    const QString picture = equipmentPicture(deviceUUID, &save);
    // Drawn at the size of the panel's pictures; the label scales it to its own.
    equipmentModelImageLabel->setPixmap(modelPicture(deviceUUID, picture, QSize(200, 198)));
    if (save)
        saveSettingsButton->show();
}

void KXDeviceProfileManageWidget::updateDeviceStyle(QString deviceUUID)
{
    setFixedWidth(200);
    // initProfileWidgetDisplay sets its own sheet on the same widget for each entry it shows, so
    // this has to run after a rebuild for the sheet chosen here to last.
    const QString sheet = entriesSheet(ModelGroups::isYiflan8ProFamily(deviceUUID)
                                           ? QStringLiteral(":/qss/ProfileEntries_Keyboard.qss")
                                           : QStringLiteral(":/qss/ProfileEntries.qss"));
    // The same sheet again would only restyle every entry of the list.
    if (profileListWidget->styleSheet() != sheet)
        profileListWidget->setStyleSheet(sheet);
}
