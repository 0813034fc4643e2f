#include "device/kxdevicedisplaywidget.h"
#include "cell/cellpluginsystem.h"
#include "device/viewservices.h"

#include "cell/executionservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "common/utilities_system.h"
#include "device/devicepacket.h"
#include "device/keyboardrules.h"
#include "device/keyboardskinimages.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/profileinformation.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QThread>
#include <QTimer>

namespace {

int webModeOnDelayMs = 100;
int webModeOffPauseMs = 50;

bool isKeyboardManifest(const QString &profilePath)
{
    return !profilePath.isEmpty() && Utilities::hasIsKeyBoardField(profilePath + QStringLiteral("/manifest.json"));
}

// The settings' keyboard system ("Windows" or "Mac"; empty when no settings keep one).
QString osChoiceNow()
{
    return KXServices::get<KeyboardSystemChoice>().current();
}

// The keyboard's system choice ("CPOS") through a cell's device, as the cell sends it: at once,
// under the cell send lock.
void sendSystemChoice(KXActionCanvasLabel *cell, bool windows)
{
    KXDevice *device = cell ? cell->record().getCurrentDevice() : nullptr;
    if (!device)
        return;
    QMutexLocker lock(&KXActionCanvasLabel::sendMutex);
    device->sendNow(DevicePacket::record(DevicePacket::keyboardSystem(windows)));
}

bool isWinMacCell(KXActionCanvasLabel *cell)
{
    return cell && cell->record().getActionUUID() == KeyboardRules::winMacActionUUID();
}

} // namespace

void KXDeviceDisplayWidget::setWebModeTimingForTesting(int onDelayMs, int offPauseMs)
{
    webModeOnDelayMs = onDelayMs;
    webModeOffPauseMs = offPauseMs;
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::getActionCanvasLabelList() const
{
    return viewCells();
}

void KXDeviceDisplayWidget::setMainWindow(QWidget *window, QWidget *inspectorPanel)
{
    mainWindow = window;
    if (inspectorPanel)
        setPropertyInspectorPanel(inspectorPanel);
}

void KXDeviceDisplayWidget::setPropertyInspectorPanel(QWidget *panel)
{
    propertyInspectorPanel = panel;
}

void KXDeviceDisplayWidget::setReportedKeyboardValues(int packedLighting, bool windows)
{
    const KeyboardRules::LightingValues values = KeyboardRules::unpackLightingValues(packedLighting);
    ledBrightness = values.brightness;
    ledMode = values.mode;
    ledSpeed = values.speed;
    skinStyle = Utilities::getSkinCap();
    isWindowsLayout = windows ? 1 : 0;
}

void KXDeviceDisplayWidget::updateYiflan8proWebMode(const ProfileInformation &profile)
{
    if (!DeviceFamilies::isYiflan8(modelKey))
        return;

    KeyboardRules::WebModeInput input;
    input.typeText = profile.name;
    input.entryIsKeyboardProfile = profile.name == QLatin1String("Keyboard")
                                   && isKeyboardManifest(profile.kxProfilePath);
    const QString mainPath = pagePosition().mainProfilePath;
    input.currentProfileKnown = !mainPath.isEmpty();
    input.currentIsKeyboardProfile = input.typeText.isEmpty() && isKeyboardManifest(mainPath);
    input.previous = webMode;
    webMode = KeyboardRules::decideWebMode(input);

    if (webMode) {
        // No key image may reach the keyboard while its web page is in charge.
        for (KXActionCanvasLabel *cell : getActionCanvasLabelList())
            cell->picture().setSendImageState(KXCellPicture::SendImageOff);
        QTimer::singleShot(webModeOnDelayMs, Qt::PreciseTimer, this, [this] {
            if (!kxCurrentDevice)
                return;
            if (kxCurrentDevice->isHidDeviceOpen()) {
                QMutexLocker lock(&deviceSendMutex());
                kxCurrentDevice->sendNow(DevicePacket::record(DevicePacket::webMode(true)));
            }
            // The layer choice goes to the library in any case; a closed device drops it there.
            QMutexLocker lock(&deviceSendMutex());
            kxCurrentDevice->sendNow(DevicePacket::record(DevicePacket::layer(0)));
            if (!webMode || !kxCurrentDevice->isHidDeviceOpen())
                return;
            // The skin keys go on showing the chosen skin: the keyboard holds no picture of
            // its own for them, and they would stay blank in its keyboard scene.
            bool sent = false;
            for (KXActionCanvasLabel *cell : skinKeyCells()) {
                cell->picture().setSendImageState(KXCellPicture::SendImageOn);
                const ImageStruct record = KXServices::get<KeyImageSource>().keyImage(cell);
                if (record.data.isNull())
                    continue;
                kxCurrentDevice->sendNow(record);
                sent = true;
            }
            if (sent)
                kxCurrentDevice->commitDisplay();
        });
        return;
    }

    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (cell->record().getController() == QLatin1String("Keypad"))
            cell->picture().setSendImageState(KXCellPicture::SendImageOn);
    }
    {
        QMutexLocker lock(&deviceSendMutex());
        if (kxCurrentDevice && kxCurrentDevice->isHidDeviceOpen())
            kxCurrentDevice->sendNow(DevicePacket::record(DevicePacket::webMode(false)));
    }
    // The keyboard needs a moment to leave web mode before key images follow.
    QThread::msleep(static_cast<unsigned long>(webModeOffPauseMs));
}

void KXDeviceDisplayWidget::updateKeyBoardWeb()
{
    // The view's own model decides: the current device of the settings may be another one.
    if (!ModelGroups::isYiflan8ProFamily(modelKey))
        return;
    const QString mainPath = pagePosition().mainProfilePath;
    if (mainPath.isEmpty())
        return;
    if (!isKeyboardManifest(mainPath)) {
        RestoreDefaultKeyBoardWeb();
        return;
    }
    // The keyboard's scene: its keys stay on show, and its settings page stands where the
    // property inspector would, until a key is chosen for editing.
    keyboardScene = true;
    if (pageBar)
        pageBar->hide();
    showKeyboardPage(!keyEditing);
}

void KXDeviceDisplayWidget::RestoreDefaultKeyBoardWeb()
{
    keyboardScene = false;
    if (propertyInspectorPanel)
        propertyInspectorPanel->show();
    if (pageBar)
        pageBar->show();
    if (keyboardPictureLabel)
        keyboardPictureLabel->show();
    if (keyboardPictureButton && keyboardPictureExpanded)
        keyboardPictureButton->click();
    if (keyboardWebPage)
        keyboardWebPage->hide();
    if (keyboardPageButton)
        keyboardPageButton->hide();
}

void KXDeviceDisplayWidget::showKeyboardPage(bool page)
{
    // Without a settings page (no web engine) the inspector keeps its place.
    const bool shown = page && keyboardWebPage;
    if (keyboardWebPage)
        keyboardWebPage->setVisible(shown);
    // The inspector is the window's: only the view on show hands it over.
    if (propertyInspectorPanel && !isHidden())
        propertyInspectorPanel->setVisible(!shown);
    if (keyboardPageButton)
        keyboardPageButton->setVisible(!shown && keyboardWebPage);
}

void KXDeviceDisplayWidget::setKeyEditing(bool editing)
{
    keyEditing = editing;
    if (keyboardScene && !isHidden())
        showKeyboardPage(!editing);
}

void KXDeviceDisplayWidget::ControlqWincMac(bool windows)
{
    const QString text = KeyboardRules::osChoiceText(windows);
    KeyboardSystemChoice &choice = KXServices::get<KeyboardSystemChoice>();
    bool anyCell = false;
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (!isWinMacCell(cell))
            continue;
        anyCell = true;
        choice.choose(text);
        cell->record().setState(windows ? 0 : 1);
        cell->redrawThisPixmap();
    }
    if (!anyCell)
        choice.choose(text);
}

void KXDeviceDisplayWidget::UpDateWincMac(bool noFallback)
{
    const QList<KXActionCanvasLabel *> cells = getActionCanvasLabelList();
    bool anyCell = false;
    for (KXActionCanvasLabel *cell : cells) {
        if (!isWinMacCell(cell))
            continue;
        anyCell = true;
        const KeyboardRules::OsChoice choice = KeyboardRules::osChoiceFromText(osChoiceNow());
        if (choice == KeyboardRules::OsChoice::None)
            continue;
        const bool windows = choice == KeyboardRules::OsChoice::Windows;
        cell->record().setState(windows ? 0 : 1);
        cell->redrawThisPixmap();
        sendSystemChoice(cell, windows);
    }
    if (cells.isEmpty() || anyCell || noFallback)
        return;
    // No Windows/Mac cell on the page: the keyboard still hears of the choice.
    const KeyboardRules::OsChoice choice = KeyboardRules::osChoiceFromText(osChoiceNow());
    if (choice != KeyboardRules::OsChoice::None)
        sendSystemChoice(cells.first(), choice == KeyboardRules::OsChoice::Windows);
}

void KXDeviceDisplayWidget::UpDateKeyBoardSkinLabel()
{
    const PagePosition position = pagePosition();
    const QString pagePath = position.currentProfilePath;
    if (position.mainProfilePath.isEmpty() || pagePath.isEmpty())
        return;
    skinStyle = Utilities::getSkinCap();
    if (!isKeyboardManifest(pagePath))
        return;

    const QStringList images = KXServices::get<KeyboardSkinImages>().currentSkinImagePaths();
    const QList<KXActionCanvasLabel *> cells = getActionCanvasLabelList();
    int skinKey = 0;
    for (KXActionCanvasLabel *cell : skinKeyCells()) {
        // The picture by the cell's place in the list, the key by its place among the skin keys;
        // a key keeps what the user made it type and its title.
        cell->takeSkinKey(images.value(int(cells.indexOf(cell))), KeyboardRules::skinKeyCode(skinKey),
                          KeyboardRules::skinKeyLegend(skinKey));
        cell->picture().tryToStopMotionGraphMovie();
        ++skinKey;
    }
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::skinKeyCells() const
{
    QList<KXActionCanvasLabel *> skinKeys;
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (skinKeys.size() == KeyboardRules::SkinKeyCount)
            break;
        // The skin keys are the keyboard's key cells; its knobs are not "Keypad" cells.
        if (cell->record().getController() == QLatin1String("Keypad"))
            skinKeys.append(cell);
    }
    return skinKeys;
}

void KXDeviceDisplayWidget::UpDateSettingSkinCap() {}

void KXDeviceDisplayWidget::UpDateKeyBoardAddPageLabelControl()
{
    // Keyboard profiles get no new pages.
    if (pageBar)
        pageBar->setAddPageVisible(!isKeyboardManifest(pagePosition().mainProfilePath));
}

void KXDeviceDisplayWidget::UpDateLabelShowTipToolTitle()
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        const QString uuid = cell->record().getActionUUID();
        const QString folder = uuid.isEmpty() ? QString() : plugins.findPluginPathByUUID(uuid);
        const QString file = folder.isEmpty() ? QString() : Utilities::getTranslatedFilePath(edition, folder);
        cell->setToolTip(findTooltip(file, uuid));
    }
}

QString KXDeviceDisplayWidget::findTooltip(const QString &file, const QString &actionUUID)
{
    QFile language(file);
    if (file.isEmpty() || !language.open(QIODevice::ReadOnly))
        return QString();
    return KeyboardRules::tooltipFromLanguageFile(language.readAll(), actionUUID);
}

QPixmap KXDeviceDisplayWidget::toRounded(const QPixmap &pixmap, int radius)
{
    QPixmap rounded(pixmap.size());
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rounded.rect()), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, pixmap);
    return rounded;
}
