/*
 * Builds a background menu button and a row of knob-light controls for one keypad family. A menu
 * choice is forwarded to a key of the device view, found at the moment of the choice. A colour
 * choice goes through applyColour, which stores the colour, sends it to the keypad and emits
 * colorChanged. Storage is keyed by the current device that Utilities reports, while sending uses
 * the device pointer given to the constructor. The command buffer and the key of the keypad it was
 * filled for are static, so all light menus share them.
 */
#include "settings/zatrek77promenus.h"

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/customstyleitemdelegate.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "devicemodel/utilities_lightbackground.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "settings/kxsetting.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRecursiveMutex>

namespace {

QString translated(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

bool isZatrek77ProFamily(const QString &model)
{
    return DeviceDatasheet::getOriginType(model) == DeviceOriginType::Zatrek77ProFamily;
}

// The first key of the shown device view, while a Zatrek77Pro-family keypad is the current one.
KXActionCanvasLabel *backgroundTarget()
{
    // The family is checked before the dialog is touched, so for other models the result is null
    // whatever the canvas shows.
    if (!isZatrek77ProFamily(Utilities::getCurrentDevice()))
        return nullptr;
    KXSetting *dialog = KXSetting::GetInstance();
    // The condition covers both the dialog and its main window; without either, actionCanvas() is
    // not called.
    KXActionCanvasWidget *canvas = dialog && dialog->mainWindow ? dialog->actionCanvas() : nullptr;
    if (!canvas)
        return nullptr;
    const QList<KXActionCanvasLabel *> cells = canvas->getCurrentDisplayActionCanvasLabel();
    return cells.isEmpty() ? nullptr : cells.first();
}

const QString buttonStyle = QStringLiteral(
    "QPushButton { background-color: rgb(55, 55, 55); border: 1px solid #2980b9; color: white; border-radius: 5px; }"
    "QPushButton:hover { background-color: rgb(80, 80, 80); border: 2px solid #1c6691; }"
    "QPushButton:pressed { background-color: #1f77b4; border: 2px solid #1c6691; }");

// Builds the style sheet text for a colour button: QColor(31, 119, 180) gives "background-color:
// rgb(31, 119, 180);". Alpha is dropped.
QString colourStyle(const QColor &colour)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3);")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// A stored text that does not parse as a colour counts as black, so callers get a valid colour in
// every case.
QColor storedColour(const QString &model, const QString &serial, int light)
{
    const QColor colour = QColor::fromString(Utilities::getLightColor(model, serial, light));
    return colour.isValid() ? colour : QColor(Qt::black);
}

} // namespace

// ---- Background menu ------------------------------------------------------------------------------

struct Zatrek77ProBackgroundMenu::PImpl
{
    QMenu *menu = nullptr;
    QList<QAction *> actions;
};

Zatrek77ProBackgroundMenu::Zatrek77ProBackgroundMenu(QWidget *parent)
    : QPushButton(parent)
    , d(std::make_unique<PImpl>())
{
    setText(translated(QStringLiteral("BackgroundSelect"), QStringLiteral("背景选择")));
    d->menu = new QMenu(this);
    using Operation = void (KXActionCanvasLabel::*)();
    // The order of the rows is the order of the menu and of backgroundActions(). Each row pairs a
    // translation key and its default text with the cell method to run.
    const struct
    {
        const char *key;
        const char *defaultText;
        Operation operation;
    } entries[] = {
        {"VideoBackgroundLibrary", "视频背景库", &KXActionCanvasLabel::onSelectBackgroundLib},
        {"CapImage", "选择本地文件", &KXActionCanvasLabel::ShowCapImage},
        {"ReCordVedio", "自由录制", &KXActionCanvasLabel::ShowReCordVedio},
        {"CapShotScreen", "自由截图", &KXActionCanvasLabel::ShowCapShotScreen},
        {"ResetBackground", "重置背景", &KXActionCanvasLabel::ClearCapImage},
    };
    for (const auto &entry : entries) {
        auto *action = new QAction(translated(QString::fromLatin1(entry.key), QString::fromUtf8(entry.defaultText)),
                                   d->menu);
        d->menu->addAction(action);
        d->actions.append(action);
        // Copied out because the handler outlives the table, which is local to this constructor.
        const Operation operation = entry.operation;
        // The key is looked up when the entry is chosen: the shown view may have changed.
        connect(action, &QAction::triggered, this, [operation] {
            // Without a matching keypad or a shown key the choice does nothing.
            if (KXActionCanvasLabel *cell = backgroundTarget())
                (cell->*operation)();
        });
    }
    setMenu(d->menu);
    setStyleSheet(QStringLiteral("QPushButton::menu-indicator { image: none; width: 0px; }"
                                 "QMenu::item { color: white; }"
                                 "QMenu::item:selected { background-color: #3d7eff; }"));
    // The button's width can change with its layout, so the menu's minimum width is set anew at
    // each opening.
    connect(d->menu, &QMenu::aboutToShow, this, [this] { d->menu->setMinimumWidth(width()); });
}

// Defined here because unique_ptr needs the complete PImpl to delete it, and the header only
// declares that type.
Zatrek77ProBackgroundMenu::~Zatrek77ProBackgroundMenu() = default;

// The argument is ignored, so show(), which ends in this override, leaves the button hidden as
// well.
void Zatrek77ProBackgroundMenu::setVisible(bool)
{
    QPushButton::setVisible(false);
}

QMenu *Zatrek77ProBackgroundMenu::backgroundMenu() const
{
    return d->menu;
}

QList<QAction *> Zatrek77ProBackgroundMenu::backgroundActions() const
{
    return d->actions;
}

// ---- Light menu -----------------------------------------------------------------------------------

struct Zatrek77ProLightStripMenu::Impl
{
    Impl(Zatrek77ProLightStripMenu *owner, QPointer<KXDevice> &device)
        : q(owner)
        , device(device)
    {
    }

    // The order of the tests matters: the QPointer turns null once the device is destroyed, and
    // the later calls need a live one.
    bool isDeviceSupport() const
    {
        return device && device->isHidDeviceOpen() && isZatrek77ProFamily(device->getCurrentDeviceUUID());
    }
    void sendDeviceLightChange(int light, const QColor &colour);
    void applyColour(int light, const QColor &colour);
    void showLight();
    void chooseColour();
    void restore();

    // The command holds the colours of all four lights; it is filled again from the stored
    // colours whenever another keypad is addressed.
    static DevicePacket::KnobLightBuffer &command()
    {
        static DevicePacket::KnobLightBuffer buffer;
        return buffer;
    }
    static QString &lastDeviceKey()
    {
        static QString key;
        return key;
    }
    static QRecursiveMutex &sendLock()
    {
        // Recursive, so a thread that already holds the lock can enter a send again without
        // blocking itself.
        static QRecursiveMutex mutex;
        return mutex;
    }

    Zatrek77ProLightStripMenu *q;
    // A reference to the caller's pointer, not a copy: a device put there later is seen here, and
    // the caller's variable must outlive this object.
    QPointer<KXDevice> &device;
    QComboBox *selector = nullptr;
    QLabel *label = nullptr;
    QPushButton *colourButton = nullptr;
    QPushButton *restoreButton = nullptr;
};

// Changes one light in the shared command and sends the whole of it. Setting light 2 to red right
// after a keypad change sends the stored colours of lights 0, 1 and 3 with red for light 2; the
// next call for that keypad starts from this buffer and does not read the store again.
void Zatrek77ProLightStripMenu::Impl::sendDeviceLightChange(int light, const QColor &colour)
{
    if (!isDeviceSupport())
        return;
    const QString model = device->getCurrentDeviceUUID();
    const QString serial = device->getSerialNumber();
    const QString key = model + serial;
    // The remembered key starts empty, so the first send also takes this branch and fills the
    // buffer.
    if (lastDeviceKey() != key) {
        lastDeviceKey() = key;
        command() = DevicePacket::KnobLightBuffer();
        for (int stored = 0; stored < DevicePacket::KnobLightBuffer::Lights; ++stored)
            command().setColour(stored, storedColour(model, serial, stored));
    }
    // When the buffer does not accept the light, nothing is sent.
    if (!command().setColour(light, colour))
        return;
    QMutexLocker locker(&sendLock());
    device->sendRecordNow(DevicePacket::record(command().packet()), false);
}

// The colour is stored and the signal emitted even when no supported keypad is open; only the send
// is skipped then. name() writes red as "#ff0000", the form storedColour reads back, without
// alpha.
void Zatrek77ProLightStripMenu::Impl::applyColour(int light, const QColor &colour)
{
    Utilities::setLightColor(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), colour.name(), light);
    sendDeviceLightChange(light, colour);
    emit q->colorChanged(light, colour);
}

void Zatrek77ProLightStripMenu::Impl::showLight()
{
    const int light = selector->currentData().toInt();
    // The "all" entry carries the value Lights, one past the last light, so it fails this range
    // test and the button turns black rather than showing one light's colour.
    const QColor colour = light >= 0 && light < DevicePacket::KnobLightBuffer::Lights
                              ? storedColour(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber(), light)
                              : QColor(Qt::black);
    colourButton->setStyleSheet(colourStyle(colour));
}

void Zatrek77ProLightStripMenu::Impl::chooseColour()
{
    QColor colour = UiPrompts::getColor(QColor(), nullptr,
                                        translated(QStringLiteral("SelectColor"), QStringLiteral("选择颜色")));
    if (!colour.isValid())
        colour = QColor(Qt::black);
    colourButton->setStyleSheet(colourStyle(colour));
    // Without a supported keypad only the button changes: nothing is stored and no signal goes
    // out.
    if (!isDeviceSupport())
        return;
    const int light = selector->currentData().toInt();
    // "all" applies the colour light by light, which makes one store, one send and one signal for
    // each.
    if (light == DevicePacket::KnobLightBuffer::Lights) {
        for (int each = 0; each < DevicePacket::KnobLightBuffer::Lights; ++each)
            applyColour(each, colour);
    } else {
        applyColour(light, colour);
    }
}

// The default is black for every light, whichever entry is selected. There is no device check
// here, so the stored colours are reset even without a keypad.
void Zatrek77ProLightStripMenu::Impl::restore()
{
    colourButton->setStyleSheet(colourStyle(Qt::black));
    for (int each = 0; each < DevicePacket::KnobLightBuffer::Lights; ++each)
        applyColour(each, Qt::black);
}

Zatrek77ProLightStripMenu::Zatrek77ProLightStripMenu(QPointer<KXDevice> &device, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
    // Without a parent d stays null and no control exists, which is why the accessors test d
    // first.
    if (!parent) {
        qCritical("Zatrek77ProLightStripMenu::Impl parnet is null, construct failed!");
        return;
    }
    d = std::make_unique<Impl>(this, device);
    d->label = new QLabel(translated(QStringLiteral("RGB："), QStringLiteral("RGB：")), this);
    d->selector = new QComboBox(this);
    // The text counts from 1 and the data from 0: the entry "3" carries light 2.
    for (int light = 0; light < DevicePacket::KnobLightBuffer::Lights; ++light)
        d->selector->addItem(QString::number(light + 1), light);
    d->selector->addItem(QStringLiteral("all"), DevicePacket::KnobLightBuffer::Lights);
    QFile style(QStringLiteral(":/qss/QComboBox.qss"));
    if (style.open(QIODevice::ReadOnly))
        d->selector->setStyleSheet(QString::fromUtf8(style.readAll()));
    d->selector->setItemDelegate(new CustomStyleItemDelegate(d->selector));
    d->selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->colourButton = new QPushButton(this);
    d->restoreButton = new QPushButton(translated(QStringLiteral("Restore Default"), QStringLiteral("Restore Default")),
                                       this);
    d->restoreButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->restoreButton->setStyleSheet(buttonStyle);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : {static_cast<QWidget *>(d->label), static_cast<QWidget *>(d->selector),
                             static_cast<QWidget *>(d->colourButton), static_cast<QWidget *>(d->restoreButton)}) {
        control->setFixedHeight(height());
        layout->addWidget(control);
    }
    // Connected after the entries are in: adding the first one makes it current and would
    // otherwise already call showLight.
    connect(d->selector, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { d->showLight(); });
    connect(d->colourButton, &QPushButton::clicked, this, [this] { d->chooseColour(); });
    connect(d->restoreButton, &QPushButton::clicked, this, [this] { d->restore(); });
}

Zatrek77ProLightStripMenu::~Zatrek77ProLightStripMenu() = default;

void Zatrek77ProLightStripMenu::setVisible(bool)
{
    QWidget::setVisible(false);
}

// Showing a parent shows its children without calling their setVisible, so the override above is
// not enough and the widget hides itself again here.
void Zatrek77ProLightStripMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    hide();
}

QComboBox *Zatrek77ProLightStripMenu::lightSelector() const
{
    return d ? d->selector : nullptr;
}

QPushButton *Zatrek77ProLightStripMenu::colorButton() const
{
    return d ? d->colourButton : nullptr;
}

QPushButton *Zatrek77ProLightStripMenu::restoreButton() const
{
    return d ? d->restoreButton : nullptr;
}
