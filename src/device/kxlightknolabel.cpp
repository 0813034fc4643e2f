/*
 * Shows one knob light as a round swatch and keeps the stored colour and the device in step with
 * it. Both setLoaction and setLightColor show a colour and pass it to sendDeviceLightChange, which
 * updates the device's shared buffer and sends it whole. The model key and serial number must be
 * set before setLoaction, since the stored colour is looked up by them.
 */
#include "device/kxlightknolabel.h"

#include "device/devicepacket.h"
#include "devicemodel/utilities_lightbackground.h"
#include "kxlibrary/kxdevice.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRecursiveMutex>
#include <QStyleOption>

namespace {

// Building a device's light command and handing it over is one step for every thread.
QRecursiveMutex &lightMutex()
{
    // One mutex serves all devices; being recursive, it lets a thread that already holds it enter
    // again.
    static QRecursiveMutex mutex;
    return mutex;
}

// The light command of one device lives with the device's connection object.
class KnobLightHolder : public QObject
{
public:
    using QObject::QObject;
    DevicePacket::KnobLightBuffer buffer;
};

// Finds the device's buffer or creates it on first use. The holder is a child of the device and is
// destroyed with it. Call this with lightMutex held, or two threads could each create a holder.
DevicePacket::KnobLightBuffer &bufferOf(KXDevice *device)
{
    // KnobLightHolder has no Q_OBJECT, so findChild cannot tell it from other QObject children by
    // type; the name does that and must stay unique among them.
    static const QString name = QStringLiteral("kxKnobLightBuffer");
    auto *holder = device->findChild<KnobLightHolder *>(name, Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new KnobLightHolder(device);
        holder->setObjectName(name);
    }
    return holder->buffer;
}

} // namespace

KXLightKnoLabel::KXLightKnoLabel(KXDevice *device, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
}

void KXLightKnoLabel::showColour(const QColor &colour)
{
    const QColor shown = colour.isValid() ? colour : QColor(0, 0, 0);
    setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(shown.red()).arg(shown.green()).arg(shown.blue()));
}

void KXLightKnoLabel::setLoaction(int location)
{
    // Set before sending, because sendDeviceLightChange writes the colour to the slot of
    // m_location.
    m_location = location;
    const QColor colour(Utilities::getLightColor(m_deviceUUID, m_serialNumber, location));
    showColour(colour);
    sendDeviceLightChange(colour);
}

void KXLightKnoLabel::setLightColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    showColour(colour);
    sendDeviceLightChange(colour);
    // Stored as text without alpha, so pure red becomes "#ff0000".
    if (m_device)
        Utilities::setLightColor(m_deviceUUID, m_serialNumber, colour.name(), m_location);
}

void KXLightKnoLabel::sendDeviceLightChange(const QColor &colour)
{
    // Held until the command is handed over, so that no other thread changes the buffer between
    // the update and the send.
    QMutexLocker locker(&lightMutex());
    KXDevice *device = m_device.data();
    if (!device)
        return; // without a device there is no command to keep or send
    DevicePacket::KnobLightBuffer &buffer = bufferOf(device);
    if (colour.isValid())
        buffer.setColour(m_location, colour);
    device->sendRecordNow(DevicePacket::record(buffer.packet()), false);
}

QColor KXLightKnoLabel::getbackgroundColor() const
{
    return QColor(Utilities::getLightColor(m_deviceUUID, m_serialNumber, m_location));
}

void KXLightKnoLabel::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void KXLightKnoLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit sigShowLightSettingWidget(this);
}

void KXLightKnoLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, width(), height()));
    // The style sheet fills a rectangle; the clip cuts it to the round swatch.
    painter.setClipPath(circle);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (!m_selected)
        return;
    // The selection outline of the replica's cells, as a ring along the edge.
    const qreal pen = 3;
    painter.setClipping(false);
    painter.setPen(QPen(palette().color(QPalette::Highlight), pen));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so moving the path in by 1.5 keeps the full 3-pixel ring
    // inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}
