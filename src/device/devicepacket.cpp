#include "device/devicepacket.h"

namespace DevicePacket {

namespace {

constexpr int ParamOffset = 10;
constexpr qint64 MaxLength32 = 0xFFFFFFFFLL;

bool isByte(int value)
{
    return value >= 0 && value <= 0xFF;
}

bool isWord(int value)
{
    return value >= 0 && value <= 0xFFFF;
}

bool isLength32(qint64 value)
{
    return value >= 0 && value <= MaxLength32;
}

void putByte(QByteArray &packet, int offset, int value)
{
    packet[offset] = static_cast<char>(value & 0xFF);
}

void putWord(QByteArray &packet, int offset, int value)
{
    putByte(packet, offset, value >> 8);
    putByte(packet, offset + 1, value);
}

void putLength32(QByteArray &packet, int offset, qint64 value)
{
    const quint32 v = static_cast<quint32>(value);
    putByte(packet, offset, static_cast<int>(v >> 24));
    putByte(packet, offset + 1, static_cast<int>(v >> 16));
    putByte(packet, offset + 2, static_cast<int>(v >> 8));
    putByte(packet, offset + 3, static_cast<int>(v));
}

// A command with one byte at offset 10 (the common shape of the short commands).
QByteArray withByte(const char *name, int size, int value)
{
    QByteArray packet = frame(name, size);
    putByte(packet, ParamOffset, value);
    return packet;
}

QByteArray checkedByte(const char *name, int size, int value)
{
    return isByte(value) ? withByte(name, size, value) : QByteArray();
}

} // namespace

QByteArray frame(const QByteArray &name, int size, quint8 byte4)
{
    if (name.isEmpty() || size < HeadSize + name.size())
        return {};
    QByteArray packet(size, '\0');
    packet[0] = 'C';
    packet[1] = 'R';
    packet[2] = 'T';
    packet[4] = static_cast<char>(byte4);
    packet.replace(HeadSize, name.size(), name);
    return packet;
}

QByteArray settings(bool lightControlOn, bool vibrationOn)
{
    QByteArray packet = frame("QUCMD", 64);
    putByte(packet, 10, lightControlOn ? 0x1F : 0x11);
    putByte(packet, 11, 0x11);
    putByte(packet, 13, vibrationOn ? 0x11 : 0xFF);
    putByte(packet, 15, 0x11);
    return packet;
}

QByteArray lightStripMode(int mode)
{
    return checkedByte("QUCMD", 1024, mode);
}

QByteArray sensitivity(int storedValue)
{
    return withByte("SENS", 64, (storedValue & 0xFF) + 1);
}

QByteArray calibration()
{
    return frame("CHECK", 64);
}

QByteArray deviceSleep()
{
    return frame("sleep", 1024);
}

QByteArray deviceWake()
{
    return frame("wake", 1024);
}

QByteArray keyboardSleep()
{
    return frame("sleep", 15);
}

QByteArray lightBrightness(int brightness)
{
    return withByte("LBLIG", 64, brightness);
}

QByteArray lightStripBrightness(int brightness)
{
    return withByte("LBLIG", 1024, brightness);
}

QByteArray lampControl(const QByteArray &bytes)
{
    // The lamp bytes come from plugins: a longer list would run past the packet.
    if (bytes.size() > LampControlMaxBytes)
        return {};
    QByteArray packet = frame("SETLB", LampControlSize);
    packet.replace(ParamOffset, bytes.size(), bytes);
    return packet;
}

QByteArray lightStripColour(const QColor &colour, int ledCount)
{
    if (!colour.isValid() || ledCount < 0 || ledCount > LightStripMaxLeds)
        return {};
    QByteArray packet = frame("SETLB", LightStripColourSize);
    for (int led = 0; led < ledCount; ++led) {
        const int offset = ParamOffset + 3 * led;
        putByte(packet, offset, colour.red());
        putByte(packet, offset + 1, colour.green());
        putByte(packet, offset + 2, colour.blue());
    }
    return packet;
}

QByteArray lightStripReset()
{
    return frame("DELED", 1024);
}

KnobLightBuffer::KnobLightBuffer()
    : m_packet(frame("SETLB", Size))
{
}

bool KnobLightBuffer::setColour(int location, const QColor &colour)
{
    if (!colour.isValid() || location < 0 || location >= Lights)
        return false;
    const int offset = ParamOffset + 3 * location;
    putByte(m_packet, offset, colour.red());
    putByte(m_packet, offset + 1, colour.green());
    putByte(m_packet, offset + 2, colour.blue());
    return true;
}

QColor KnobLightBuffer::colour(int location) const
{
    if (location < 0 || location >= Lights)
        return {};
    const int offset = ParamOffset + 3 * location;
    return QColor(static_cast<quint8>(m_packet.at(offset)), static_cast<quint8>(m_packet.at(offset + 1)),
                  static_cast<quint8>(m_packet.at(offset + 2)));
}

QByteArray backgroundPicture(qint64 imageLength, int x, int y, int width, int height, int areaByte, bool png)
{
    if (!isLength32(imageLength) || !isWord(x) || !isWord(y) || !isWord(width) || !isWord(height) || !isByte(areaByte))
        return {};
    QByteArray packet = frame("BGPIC", png ? 24 : 23);
    putLength32(packet, 10, imageLength);
    putWord(packet, 14, x);
    putWord(packet, 16, y);
    putWord(packet, 18, width);
    putWord(packet, 20, height);
    putByte(packet, 22, areaByte);
    if (png)
        putByte(packet, 23, 0xFF);
    return packet;
}

int backgroundClearAreaByte(int viewArea)
{
    switch (viewArea) {
    case 0: return 2;
    case 1: return 1;
    default: return 3;
    }
}

QByteArray backgroundClear(int areaByte)
{
    return checkedByte("BGCLE", 11, areaByte);
}

QByteArray touchStripClear()
{
    QByteArray packet = frame("BGCLE", 12);
    putByte(packet, 11, 0xFF);
    return packet;
}

int displayModeByte(int displayMode)
{
    switch (displayMode) {
    case 170: return 51;
    case 187: return 49;
    case 204: return 50;
    default: return displayMode & 0xFF;
    }
}

QByteArray displayMode(int modeByte)
{
    return checkedByte("MOD", 11, modeByte);
}

QByteArray transferMode(int mode)
{
    return withByte("fix", 11, mode != 0 ? 0 : 1);
}

QByteArray webMode(bool on)
{
    return withByte("WEB", 11, on ? 1 : 0);
}

QByteArray layer(int layerNumber)
{
    return checkedByte("LAYER", 1024, layerNumber);
}

QByteArray keyboardInfo()
{
    return frame("INFO", 9);
}

QByteArray keyboardSystem(bool windows)
{
    return withByte("CPOS", 11, windows ? 'W' : 'M');
}

QByteArray lightingMode(int mode)
{
    return checkedByte("LMOD", 11, mode);
}

QByteArray lightingBrightness(int level)
{
    return checkedByte("LLUM", 11, level);
}

QByteArray lightingSpeed(int speed)
{
    return checkedByte("LSPD", 11, speed);
}

QByteArray keyReport(quint8 modifiers, const QByteArray &keyCodes)
{
    QByteArray packet = frame("KEY", KeyReportSize);
    putByte(packet, 10, modifiers);
    const QByteArray kept = keyCodes.left(KeyReportMaxKeys);
    packet.replace(12, kept.size(), kept);
    return packet;
}

QByteArray keyPressReport(const QList<HardwareKey> &keys)
{
    quint8 modifiers = 0;
    QByteArray codes;
    for (const HardwareKey &key : keys) {
        if (key.modifier)
            modifiers |= key.code;
        else
            codes.append(static_cast<char>(key.code));
    }
    return keyReport(modifiers, codes);
}

QList<QByteArray> keyReleaseReports(const QList<HardwareKey> &keys)
{
    quint8 modifiers = 0;
    bool otherKeys = false;
    for (const HardwareKey &key : keys) {
        if (key.modifier)
            modifiers |= key.code;
        else
            otherKeys = true;
    }
    QList<QByteArray> reports;
    if (modifiers != 0 && otherKeys)
        reports.append(keyReport(modifiers, {}));
    reports.append(keyReport(0, {}));
    return reports;
}

QByteArray consumerKeyReport(int usage)
{
    if (!isByte(usage))
        return {};
    QByteArray packet = frame("KEY", 16);
    putByte(packet, 9, 0x02);
    putByte(packet, 10, usage);
    return packet;
}

QByteArray takeOver()
{
    return frame("DIS", 8);
}

QByteArray functionKeyMap(const QList<QByteArray> &codes)
{
    if (codes.size() > FunctionKeyCount)
        return {};
    for (const QByteArray &code : codes) {
        if (code.size() != 4)
            return {};
    }
    QByteArray packet = frame("KEYNUM", 63);
    for (int k = 0; k < codes.size(); ++k)
        packet.replace(15 + 4 * k, 4, codes.at(k));
    quint32 sum = 0;
    for (int i = 15; i < 63; ++i)
        sum += static_cast<quint8>(packet.at(i));
    putLength32(packet, 11, sum);
    return packet;
}

QByteArray styleSelect(int slotByte)
{
    return checkedByte("STYL", 11, slotByte);
}

QByteArray styleSelectQueued(int slotByte)
{
    return checkedByte("STYL", 15, slotByte);
}

QByteArray skinKeyHeader(qint64 imageLength, int position, int slot)
{
    if (!isLength32(imageLength) || position < 0 || position >= 12 || slot < 0 || slot > 0xFE)
        return {};
    QByteArray packet = frame("LOG", 18);
    putLength32(packet, 8, imageLength);
    const bool secondSet = position >= 6;
    putByte(packet, 15, secondSet ? position - 5 : position + 1);
    putByte(packet, 16, secondSet ? 1 : 0);
    putByte(packet, 17, slot + 1);
    return packet;
}

SkinImagePlace skinImagePlace(quint8 commandByte, int imageIndex, bool eighteenKeys, int gapCounter)
{
    SkinImagePlace place;
    if (commandByte == 0x1F) {
        place.rowFlag = imageIndex > 10 ? 1 : 0;
        place.keyNumber = (gapCounter % 13 + imageIndex % 13) % 13 + 1;
    } else {
        const int rowLength = eighteenKeys ? 18 : 15;
        place.rowFlag = imageIndex >= rowLength ? 1 : 0;
        place.keyNumber = imageIndex % rowLength + 1;
    }
    return place;
}

int nextSkinGapCounter(int counter, const QString &previousPath, const QString &path)
{
    if ((previousPath.contains(QLatin1String("_2")) && path.contains(QLatin1String("_4")))
        || (previousPath.contains(QLatin1String("_7")) && path.contains(QLatin1String("_9"))))
        return counter + 1;
    return counter;
}

QByteArray skinImageHeader(qint64 imageLength, quint8 commandByte, int slot, int imageIndex, bool eighteenKeys,
                           int gapCounter)
{
    if (!isLength32(imageLength) || slot < 0 || imageIndex < 0 || gapCounter < 0)
        return {};
    QByteArray packet = frame("LOG", 1024, 0xFF);
    putLength32(packet, 8, imageLength);
    putByte(packet, 12, commandByte);
    putByte(packet, 13, (slot & 0xFF) + 1);
    const SkinImagePlace place = skinImagePlace(commandByte, imageIndex, eighteenKeys, gapCounter);
    putByte(packet, 14, place.rowFlag);
    putByte(packet, 15, place.keyNumber);
    return packet;
}

QByteArray interruptVideo()
{
    return frame("INTVID", 1024);
}

QByteArray videoStart()
{
    return QByteArray("M_V\xAA", 4);
}

QByteArray skinApply(int slot)
{
    if (slot < 0)
        return {};
    QByteArray packet("M_V\0", 4);
    putByte(packet, 3, (slot & 0xFF) + 1);
    return packet;
}

ImageStruct record(const QByteArray &packet, int index, quint8 flag)
{
    return ImageStruct::command(packet, index, flag);
}

ImageStruct imageBytesRecord(const QByteArray &imageBytes, quint8 flag)
{
    return record(imageBytes, 0, flag);
}

ImageStruct backgroundClearRecord(int areaByte)
{
    return record(backgroundClear(areaByte), 0, 1);
}

ImageStruct displayModeRecord(int modeByte)
{
    return record(displayMode(modeByte), modeByte);
}

ImageStruct transferModeRecord(int mode)
{
    return record(transferMode(mode), mode);
}

QList<ImageStruct> skinKeyRecords(const QByteArray &jpeg, int position, int slot, int selectedSlot)
{
    const QByteArray header = skinKeyHeader(jpeg.size(), position, slot);
    if (header.isEmpty())
        return {};
    return {record(header, selectedSlot), record(jpeg, selectedSlot)};
}

QList<ImageStruct> skinImageRecords(const QByteArray &png, quint8 commandByte, int slot, int imageIndex,
                                    bool eighteenKeys, int gapCounter)
{
    const QByteArray header = skinImageHeader(png.size(), commandByte, slot, imageIndex, eighteenKeys, gapCounter);
    if (header.isEmpty())
        return {};
    const int slotNumber = ((slot & 0xFF) + 1) & 0xFF;
    return {record(header, slotNumber), record(png, slotNumber)};
}

ImageStruct skinApplyRecord(int slot)
{
    const QByteArray packet = skinApply(slot);
    return record(packet, packet.isEmpty() ? 0 : static_cast<quint8>(packet.at(3)));
}

} // namespace DevicePacket
