#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

// Device command packets. Apart from key images, everything the application tells a device is a
// short byte string: "CRT", 0x00, 0x00 (0xFF in byte 4 of the skin image header), the command
// name in ASCII without a terminator, then the parameters at fixed offsets; every byte not
// written is 0x00 and multi-byte numbers are big-endian. The size is fixed per command: either
// exactly name plus parameters, or a zero-filled buffer.
//
// The builders are pure: they never touch a device and keep no state (the knob light buffer
// below is a value the caller owns). A builder given a value that its packet cannot hold returns
// an empty array; each builder says which values those are. The record helpers then return a
// record with empty data (or an empty list). Callers never send an empty packet.
namespace DevicePacket {

constexpr int HeadSize = 5; // "CRT", 0x00, 0x00

// The generic frame: the head (byte 4 = `byte4`), the name from offset 5 and zeros up to `size`.
// Empty when the name is empty or does not fit.
QByteArray frame(const QByteArray &name, int size, quint8 byte4 = 0x00);

// ---- Settings and configuration ----------------------------------------------------------------

// "QUCMD", 64 bytes: 10 light control (0x1F on, 0x11 off), 11 0x11, 13 vibration (0x11 on,
// 0xFF off), 15 0x11.
QByteArray settings(bool lightControlOn, bool vibrationOn);

// "QUCMD", 1024 bytes: 10 the light strip's colour mode (31 follow the system, 17 always on,
// 255 always off). A mode outside 0..255 is refused.
QByteArray lightStripMode(int mode);

// "SENS", 64 bytes: 9 0x00, 10 the stored sensitivity + 1, its low eight bits.
QByteArray sensitivity(int storedValue);

// "CHECK", 64 bytes: magnetic-key calibration.
QByteArray calibration();

// "sleep" / "wake", 1024 bytes: idle screen-off and wake of the models that take them.
QByteArray deviceSleep();
QByteArray deviceWake();

// "sleep", 15 bytes: a key's device-sleep action on the keyboards (queued).
QByteArray keyboardSleep();

// "LBLIG", 64 bytes (light brightness of the knob-light models) and 1024 bytes (light strip;
// 0 switches the light off): 10 the brightness, its low eight bits.
QByteArray lightBrightness(int brightness);
QByteArray lightStripBrightness(int brightness);

// ---- Lights ------------------------------------------------------------------------------------

constexpr int LampControlSize = 128;
constexpr int LampControlMaxBytes = LampControlSize - 10; // 118

// "SETLB", 128 bytes: the caller's lamp-control bytes in order from offset 10. More than 118
// bytes do not fit and are refused; an empty list gives the bare packet.
QByteArray lampControl(const QByteArray &bytes);

constexpr int LightStripColourSize = 1024;
constexpr int LightStripMaxLeds = (LightStripColourSize - 10) / 3; // 338

// "SETLB", 1024 bytes: the same red, green, blue for each of `ledCount` LEDs from offset 10.
// An invalid colour or an LED count outside 0..338 is refused.
QByteArray lightStripColour(const QColor &colour, int ledCount);

// "DELED", 1024 bytes: the light strip goes back to its own colours.
QByteArray lightStripReset();

// The light command of the four knob lights of one device: "SETLB", 64 bytes, knob n (0..3)
// owning bytes 10 + 3n (red), 11 + 3n (green), 12 + 3n (blue). Each command carries the last
// colour set for every knob, so the buffer lives as long as the device's view. One buffer per
// device: a colour set on one device never travels to another.
class KnobLightBuffer
{
public:
    static constexpr int Size = 64;
    static constexpr int Lights = 4;

    KnobLightBuffer();

    // Writes the colour of one knob light. An invalid colour or a location outside 0..3 writes
    // nothing and returns false; the packet is then resent as it stands.
    bool setColour(int location, const QColor &colour);
    QColor colour(int location) const; // invalid outside 0..3

    const QByteArray &packet() const { return m_packet; }

private:
    QByteArray m_packet;
};

// ---- Background pictures and display modes -----------------------------------------------------

// "BGPIC" header, 23 bytes (24 with PNG, byte 23 0xFF): 10-13 image length (32 bits),
// 14-15 x, 16-17 y, 18-19 width, 20-21 height (16 bits each), 22 the area byte. The image bytes
// follow in a record of their own (`imageBytesRecord`). A length outside 0..0xFFFFFFFF, a
// coordinate or size outside 0..65535 or an area byte outside 0..255 is refused.
QByteArray backgroundPicture(qint64 imageLength, int x, int y, int width, int height, int areaByte, bool png);

// The "BGCLE" area byte of a view area: 0 (bottom) 2, 1 (top) 1, anything else 3.
int backgroundClearAreaByte(int viewArea);

// "BGCLE", 11 bytes: 10 the area byte. An area byte outside 0..255 is refused.
QByteArray backgroundClear(int areaByte);

// "BGCLE", 12 bytes: 10 0x00, 11 0xFF: clears the touch strip.
QByteArray touchStripClear();

// The "MOD" byte of a display mode: 170 gives 51, 187 gives 49, 204 gives 50, any other mode
// its low byte.
int displayModeByte(int displayMode);

// "MOD", 11 bytes: 8-9 0x00, 10 the mode byte. A mode byte outside 0..255 is refused.
QByteArray displayMode(int modeByte);

// "fix", 11 bytes: 8-9 0x00, 10 0 while the transfer mode is shown (mode not 0), 1 when it is
// hidden (mode 0).
QByteArray transferMode(int mode);

// ---- Keyboards ---------------------------------------------------------------------------------

// "WEB", 11 bytes: 8-9 0x00, 10 1 web mode on, 0 off.
QByteArray webMode(bool on);

// "LAYER", 1024 bytes: 10 the layer number (0 when web mode goes on). Outside 0..255 refused.
QByteArray layer(int layerNumber = 0);

// "INFO", 9 bytes: asks a keyboard for its configuration.
QByteArray keyboardInfo();

// "CPOS", 11 bytes: 9 0x00, 10 'W' for Windows or 'M' for Mac.
QByteArray keyboardSystem(bool windows);

// "LMOD", "LLUM", "LSPD", 11 bytes: 9 0x00, 10 the lighting mode, brightness or speed.
// A value outside 0..255 is refused.
QByteArray lightingMode(int mode);
QByteArray lightingBrightness(int level);
QByteArray lightingSpeed(int speed);

// One key of a hardware hotkey: a modifier bit, or the key's usage code.
struct HardwareKey
{
    quint8 code = 0;
    bool modifier = false;
};

constexpr int KeyReportSize = 18;
constexpr int KeyReportMaxKeys = 6;

// "KEY", 18 bytes: 8-9 0x00, 10 the modifier bits, 11 0x00, 12-17 up to six key codes in order.
// A report never carries more than six key codes: further codes are left out.
QByteArray keyReport(quint8 modifiers, const QByteArray &keyCodes);

// The press report of a hotkey: the modifier bits OR-ed at 10, the other keys from 12 in order.
QByteArray keyPressReport(const QList<HardwareKey> &keys);

// The release of a hotkey: when it held modifiers and other keys, first a report holding only
// the modifiers (the caller waits 5 ms before the next), then the report with nothing set;
// otherwise only the report with nothing set.
QList<QByteArray> keyReleaseReports(const QList<HardwareKey> &keys);

// "KEY" consumer report, 16 bytes: 8 0x00, 9 0x02, 10 the usage code (0 releases).
// A usage outside 0..255 is refused.
QByteArray consumerKeyReport(int usage);

// "DIS", 8 bytes: sent to a screen-saver device when another view takes it over.
QByteArray takeOver();

constexpr int FunctionKeyCount = 12;

// "KEYNUM", 63 bytes: 11-14 the sum of bytes 15-62 (32 bits), 15-62 twelve four-byte F-key
// codes in order. Fewer than twelve codes leave the later slots zero; more than twelve codes,
// or a code that is not four bytes long, is refused.
QByteArray functionKeyMap(const QList<QByteArray> &codes);

// ---- Key-cap skins -----------------------------------------------------------------------------

// "STYL": 9 0x00, 10 the slot byte. 11 bytes for the immediate form, 15 for the queued form.
// The slot byte is the caller's: the keyboard skin transfer sends the skin's display index + 1
// in the 11-byte form, choosing an entry sends the display index itself in the 15-byte form.
// A slot byte outside 0..255 is refused.
QByteArray styleSelect(int slotByte);
QByteArray styleSelectQueued(int slotByte);

// "LOG" skin key header of the keyboards, 18 bytes: 8-11 image length (32 bits); 15 key number
// (position + 1 for the first six images, position - 5 after them); 16 1 from the seventh image
// on; 17 slot + 1. The JPEG follows in a second record. Refused: a length outside
// 0..0xFFFFFFFF, a position outside 0..11, a slot outside 0..254.
QByteArray skinKeyHeader(qint64 imageLength, int position, int slot);

// Bytes 14 (row flag) and 15 (key number) of a skin image header.
struct SkinImagePlace
{
    int rowFlag = 0;
    int keyNumber = 0;
};

// Command byte 0x1F (the keyboard group): row flag 1 when the image index is above 10, key
// number (gapCounter + index) mod 13 + 1. Any other command byte: L = 18 with `eighteenKeys`,
// else 15; row flag 1 when the index is L or more, key number index mod L + 1. The index and the
// counter are not negative (the header refuses them).
SkinImagePlace skinImagePlace(quint8 commandByte, int imageIndex, bool eighteenKeys, int gapCounter);

// The keyboard group's gap counter after one more image: one more when the previous path
// holds "_2" and this one "_4", or the previous one "_7" and this one "_9".
int nextSkinGapCounter(int counter, const QString &previousPath, const QString &path);

// "LOG" skin image header of the keypads, 1024 bytes with 0xFF at byte 4: 8-11 image length
// (32 bits), 12 the command byte, 13 slot + 1 (its low eight bits), 14-15 `skinImagePlace`.
// The PNG follows in a second record. Refused: a length outside 0..0xFFFFFFFF, a negative slot,
// image index or gap counter.
QByteArray skinImageHeader(qint64 imageLength, quint8 commandByte, int slot, int imageIndex, bool eighteenKeys,
                           int gapCounter);

// ---- Uploads -----------------------------------------------------------------------------------

// "INTVID", 1024 bytes: interrupts a screen-saver or logo upload.
QByteArray interruptVideo();

// Without the "CRT" head: 'M', '_', 'V', 0xAA announces a video file.
QByteArray videoStart();

// Without the "CRT" head: 'M', '_', 'V', slot + 1 (its low eight bits) makes a keypad show a
// skin slot. A negative slot is refused.
QByteArray skinApply(int slot);

// ---- Records -----------------------------------------------------------------------------------

// A command record (kind 15) carrying the packet, with the command parameter set. Flag 0 and
// index 0 unless the command asks otherwise (the helpers below).
ImageStruct record(const QByteArray &packet, int index = 0, quint8 flag = 0);

// The record with the image bytes that follow a "BGPIC" header: flag 1 for background and
// strip pictures, 0 for video frames.
ImageStruct imageBytesRecord(const QByteArray &imageBytes, quint8 flag = 1);

// The device view's "BGCLE" record: flag 1.
ImageStruct backgroundClearRecord(int areaByte);

// "MOD" record: the index holds the mode byte.
ImageStruct displayModeRecord(int modeByte);

// "fix" record: the index holds the transfer mode.
ImageStruct transferModeRecord(int mode);

// The two records of one keyboard skin key (header, JPEG), flag 0, both with the index of the
// slot selected when the transfer started (normally `slot`). Empty when the header is refused.
QList<ImageStruct> skinKeyRecords(const QByteArray &jpeg, int position, int slot, int selectedSlot);

// The two records of one keypad skin image (header, PNG), both with index = slot + 1, flag 0.
// Empty when the header is refused.
QList<ImageStruct> skinImageRecords(const QByteArray &png, quint8 commandByte, int slot, int imageIndex,
                                    bool eighteenKeys, int gapCounter);

// The 'M', '_', 'V', slot + 1 record: index = slot + 1.
ImageStruct skinApplyRecord(int slot);

} // namespace DevicePacket
