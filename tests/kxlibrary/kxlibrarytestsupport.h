#pragma once

// Model facts and small helpers for the device library's tests: the library holds no model
// table of its own, so the tests give it a few made-up models.

#include "kxqueuedspy.h"
#include "kxtestpictures.h"
#include "kxlibrary/kxmodelfacts.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVariant>

#include <type_traits>

namespace KXLibraryTest {

inline constexpr int kVendor = 0x1D6B;
inline constexpr int kPad15Product = 0x0101;
inline constexpr int kKnobsProduct = 0x0102;
inline constexpr int kBlankProduct = 0x0103;

// "TestPad15": fifteen keys whose codes run backwards (code c is location 16 - c), so that a
// location and its code differ. "TestKnobs": no HID facts of its own and a 1024-byte packet.
// "TestBlank " ends in a blank, as some real model keys do.
inline void installModelFacts()
{
    KXModelFacts::setInfoProvider([](const QString &model) {
        auto known = [](int product, int usagePage, int usage, int packetSize) {
            KXModelInfo info;
            info.known = true;
            info.vendorId = kVendor;
            info.productId = product;
            info.usagePage = usagePage;
            info.usage = usage;
            info.packetSize = packetSize;
            return info;
        };
        KXModelInfo info;
        if (model == QLatin1String("TestPad15")) {
            info = known(kPad15Product, 0xFFA0, 1, 512);
            info.knobPressCodes = {55, 53};
            for (int location = 1; location <= 15; ++location)
                info.keyLocations.append(location);
        } else if (model == QLatin1String("TestKnobs")) {
            info = known(kKnobsProduct, -1, -1, 1024);
        } else if (model == QLatin1String("TestBlank ")) {
            info = known(kBlankProduct, 0xFFA0, 1, 64);
        } else if (model == QLatin1String("TestNoIds")) {
            info.known = true;
        } else if (model == QLatin1String("TestRefused")) {
            info = known(kBlankProduct + 1, 0xFFA0, 1, 64);
            info.refusal = QStringLiteral("not for this build");
        }
        return info;
    });
    KXModelFacts::setKeyMapProvider([](const QString &model, int code) {
        if (model == QLatin1String("TestPad15") && code >= 1 && code <= 15)
            return 16 - code;
        return code;
    });
}

inline QByteArray pngBytes(const QColor &colour, int size = 72)
{
    return KXTest::solidPng(colour, QSize(size, size));
}

// Packet in the device's command layout: "CRT", 0, 0, the name, then the parameters from
// offset 10 (zeros in between), zero-filled to `size`.
inline QByteArray crtPacket(const QByteArray &name, const QByteArray &parameters = {}, int size = 0)
{
    QByteArray packet("CRT\0\0", 5);
    packet.append(name);
    if (!parameters.isEmpty()) {
        if (packet.size() < 10)
            packet.append(QByteArray(10 - packet.size(), '\0'));
        packet.append(parameters);
    }
    if (packet.size() < size)
        packet.append(QByteArray(size - packet.size(), '\0'));
    return packet;
}

using KXTest::QueuedSpy;

} // namespace KXLibraryTest
