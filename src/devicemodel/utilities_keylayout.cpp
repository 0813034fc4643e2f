#include "devicemodel/utilities_keylayout.h"

#include "devicemodel/modelrows.h"
#include "devicemodel/utilities_keylayout_tables.h"
#include "edition/devicedatasheet.h"

#include <QStringList>

#include <cstddef>
#include <initializer_list>

namespace Utilities {

namespace {

using namespace KXModelTables;

// Set D and set F also take every member of one family. Those rows are tried at their place in
// each chain, so a model named by an earlier row keeps that row's answer whatever its family.
bool inSetD(const QString &model)
{
    return layoutSetDNamed().contains(model)
           || DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
}

bool inSetF(const QString &model)
{
    return layoutSetFNamed().contains(model)
           || DeviceDatasheet::getOriginType(model) == DeviceOriginType::Kepov373Family;
}

// Set A without its knob models, set B and set K share one 5 x 3 grid with knob cells at the
// right and touch cells below.
bool inSharedGrid(const QString &model)
{
    return (layoutSetA().contains(model) && !layoutSetM().contains(model)) || layoutSetB().contains(model)
           || layoutSetK().contains(model);
}

bool isAnyOf(const QString &model, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *key : keys) {
        if (model == QStringView(key))
            return true;
    }
    return false;
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The value for an index a row lists, else index + 1 (wrapping instead of overflowing at the
// very end of the int range).
template <std::size_t N>
int listedOrNext(const int (&values)[N], int index)
{
    if (index >= 0 && std::size_t(index) < N)
        return values[index];
    return int(unsigned(index) + 1u);
}

// Locations by grid index, as the device lays its keys out.
const int kThreeAcrossLocations[] = {3, 6, 9, 12, 15, 2, 5, 8, 11, 14, 1, 4, 7, 10, 13};
const int kBottomRowFirstLocations[] = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
const int kEightAcrossLocations[] = {25, 26, 27, 28, 29, 30, 31, 32, 17, 18, 19, 20, 21, 22, 23, 24,
                                     9,  10, 11, 12, 13, 14, 15, 16, 1,  2,  3,  4,  5,  6,  7,  8};
const int kFiveAcrossTurnedLocations[] = {5, 10, 15, 4, 9, 14, 3, 8, 13, 2, 7, 12, 1, 6, 11};
const int kColumnsFromRightLocations[] = {13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6, 3};
const int kTwoColumnLocations[] = {4, 1, 5, 2, 6, 3};
const int kBottomRowFirstWithKnobsLocations[] = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4};
const int kSixAcrossLocations[] = {18, 3, 6, 9, 12, 15, 17, 2, 5, 8, 11, 14, 16, 1, 4, 7, 10, 13};
const int kReversedLocations[] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
const int kFourAcrossLocations[] = {13, 10, 7, 4, 14, 11, 8, 5, 15, 12, 9, 6};
const int kSixReversedLocations[] = {6, 5, 4, 3, 2, 1};
const int kNineKeyLocations[] = {5, 3, 1, 6, 4, 2, 7, 9, 8};
const int kKeyPadLocations[] = {9, 6, 3, 8, 5, 2, 7, 4, 1};

// Locations by reported key code, from code 1 on.
const int kFourAcrossCodeLocations[] = {13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6};
const int kSixAcrossCodeLocations[] = {3, 6, 9, 12, 2, 5, 8, 11, 1, 4, 7, 10};

int keyPadExtraLocation(int value, int otherwise)
{
    switch (value) {
    case 37: return 10;
    case 49: return 12;
    case 80: return 11;
    case 81: return 11;
    default: return otherwise;
    }
}

} // namespace

int mapToDeviceLocation(const QString &model, int index)
{
    if (isAnyOf(model, {u"Vavral471-1", u"Vavral471_1V3"}))
        return listedOrNext(kThreeAcrossLocations, index);
    if (layoutSetA().contains(model))
        return listedOrNext(kBottomRowFirstLocations, index);
    if (inSetD(model))
        return listedOrNext(kEightAcrossLocations, index);
    if (model == u"Tajen569")
        return listedOrNext(kFiveAcrossTurnedLocations, index);
    if (layoutSetB().contains(model))
        return listedOrNext(kColumnsFromRightLocations, index);
    if (model == u"Vubril-233")
        return listedOrNext(kTwoColumnLocations, index);
    if (layoutSetC().contains(model))
        return listedOrNext(kBottomRowFirstWithKnobsLocations, index);
    if (model == u"Kvasal-Vralo88")
        return listedOrNext(kSixAcrossLocations, index);
    if (isAnyOf(model, {u"Jalsu64", u"Gequa-415", u"Plezel513"}))
        return listedOrNext(kReversedLocations, index);
    if (isAnyOf(model, {u"Sorzu9", u"Vavral471"}))
        return listedOrNext(kThreeAcrossLocations, index);
    if (model == u"Taqued98")
        return listedOrNext(kFourAcrossLocations, index);
    if (isAnyOf(model, {u"Fujum583", u"Vutrir_870"}))
        return listedOrNext(kSixReversedLocations, index);
    if (groupModels(Yiflan8Pro).contains(model))
        return listedOrNext(kNineKeyLocations, index);
    if (model == u"Kvasal-Lokrov86-KeyPad")
        return keyPadExtraLocation(index, listedOrNext(kKeyPadLocations, index));
    return int(unsigned(index) + 1u);
}

int mapToSoftwareLocation(const QString &model, int keyCode)
{
    if (layoutSetA().contains(model) || layoutSetC().contains(model)) {
        if (inRange(keyCode, 1, 5))
            return keyCode + 10;
        if (inRange(keyCode, 11, 15))
            return keyCode - 10;
        switch (keyCode) {
        case 37: return 16;
        case 48: return 17;
        case 49: return 18;
        default: return keyCode;
        }
    }
    if (inSetD(model))
        return inRange(keyCode, 1, 32) ? kEightAcrossLocations[keyCode - 1] : keyCode;
    if (model == u"Taqued98")
        return inRange(keyCode, 1, 12) ? kFourAcrossCodeLocations[keyCode - 1] : keyCode;
    if (model == u"Kvasal-Vralo88") {
        if (inRange(keyCode, 1, 12))
            return kSixAcrossCodeLocations[keyCode - 1];
        if (inRange(keyCode, 32, 35))
            return keyCode - 12;
        switch (keyCode) {
        case 37: return 26;
        case 48: return 25;
        case 49: return 24;
        default: return keyCode;
        }
    }
    if (model == u"Kvasal-Lokrov86-KeyPad") {
        switch (keyCode) {
        case 37: return 12;
        case 49: return 10;
        case 80: return 11;
        case 81: return 11;
        default: return keyCode;
        }
    }
    return keyCode;
}

int getLocationByCoordinates(const QString &model, int x, int y)
{
    if (inSharedGrid(model)) {
        if (inRange(x, 0, 4) && inRange(y, 0, 2))
            return 5 * y + x + 1;
        if (x == 5 && inRange(y, 0, 2))
            return 16 + y;
        return -1;
    }
    if (inSetD(model)) {
        if (inRange(x, 0, 7) && inRange(y, 0, 3))
            return 8 * (3 - y) + x + 1;
        if (inRange(x, 0, 2) && y == 4)
            return 33 + x;
        if (inRange(x, 0, 2) && y == 5)
            return 36 + x;
        return -1;
    }
    if (model == u"Bajem90Mini")
        return inRange(x, 0, 2) && inRange(y, 0, 1) ? 3 * y + x + 1 : -1;
    if (layoutSetE().contains(model)) {
        static const struct
        {
            int x, y, location;
        } cells[] = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4},  {1, 1, 5},  {2, 1, 6},
                     {3, 0, 7}, {3, 1, 8}, {4, 1, 9}, {0, 5, 10}, {1, 5, 11}, {2, 5, 12}};
        for (const auto &cell : cells) {
            if (cell.x == x && cell.y == y)
                return cell.location;
        }
        return -1;
    }
    if (model == u"Vubril-233")
        return x == 1 && inRange(y, 0, 2) ? y + 1 : -1;
    if (layoutSetC().contains(model))
        return inRange(x, 0, 4) && inRange(y, 0, 2) ? 5 * (2 - y) + x + 1 : -1;
    if (layoutSetM().contains(model)) {
        if (inRange(x, 0, 4) && inRange(y, 0, 2))
            return 5 * (2 - y) + x + 1;
        if (x == 5 && inRange(y, 0, 2))
            return 16 + y;
        return -1;
    }
    if (model == u"Kvasal-Vralo88") {
        if (x == 0 && inRange(y, 0, 2))
            return 18 - y;
        if (inRange(x, 1, 5) && inRange(y, 0, 2))
            return 3 * x - y;
        return -1;
    }
    if (layoutSetG().contains(model))
        return inRange(x, 0, 2) && inRange(y, 0, 4) ? 3 * y + x + 1 : -1;
    if (layoutSetH().contains(model)) {
        if (inRange(x, 0, 2) && inRange(y, 0, 4))
            return 3 * y + x + 1;
        if (inRange(x, 0, 2) && y == 5)
            return 16 + x;
        return -1;
    }
    if (isAnyOf(model, {u"Sorzu9", u"Vavral471"}))
        return inRange(x, 0, 4) && inRange(y, 0, 2) ? 3 * x + 3 - y : -1;
    if (inSetF(model))
        return inRange(x, 0, 3) && inRange(y, 0, 2) ? 4 * y + x + 1 : -1;
    // These two devices number their cells along one axis only.
    if (model == u"XUDRAK")
        return y;
    if (model == u"Kvasal-Lokrov86-Dialpod")
        return x;
    if (model == u"Kvasal-Lokrov86-KeyPad")
        return inRange(x, 0, 2) && inRange(y, 0, 3) ? 3 * y + x + 1 : -1;
    return -1;
}

int getLocationByCoordinates(const QString &model, const QPoint &coordinates)
{
    return getLocationByCoordinates(model, coordinates.x(), coordinates.y());
}

int getLocationByCoordinates(const QString &model, const QString &position)
{
    const QStringList parts = position.split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2)
        return -1;
    // toInt gives 0 for a part that is not a number or does not fit an int.
    return getLocationByCoordinates(model, parts.at(0).toInt(nullptr, 10), parts.at(1).toInt(nullptr, 10));
}

QPoint getCoordinatesByLocation(const QString &model, int n)
{
    const QPoint none(-1, -1);
    if (inSharedGrid(model)) {
        if (inRange(n, 1, 15))
            return QPoint((n - 1) % 5, (n - 1) / 5);
        if (inRange(n, 16, 18))
            return QPoint(5, n - 16);
        if (inRange(n, 20, 23))
            return QPoint(n - 20, 3);
        return none;
    }
    if (inSetD(model)) {
        if (inRange(n, 1, 32))
            return QPoint((n - 1) % 8, 3 - (n - 1) / 8);
        if (inRange(n, 33, 35))
            return QPoint(n - 33, 4);
        if (inRange(n, 36, 38))
            return QPoint(n - 36, 5);
        return none;
    }
    if (model == u"Bajem90Mini")
        return inRange(n, 1, 6) ? QPoint((n - 1) / 3, (n - 1) % 3) : none;
    if (layoutSetE().contains(model)) {
        static const QPoint cells[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                                       {3, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}, {5, 2}};
        return inRange(n, 1, 12) ? cells[n - 1] : none;
    }
    if (model == u"Vubril-233") {
        static const QPoint cells[] = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}};
        return inRange(n, 1, 6) ? cells[n - 1] : none;
    }
    if (layoutSetC().contains(model))
        return inRange(n, 1, 15) ? QPoint((n - 1) % 5, (n - 1) / 5) : none;
    if (layoutSetM().contains(model)) {
        if (inRange(n, 1, 15))
            return QPoint((n - 1) % 5, (n - 1) / 5);
        if (inRange(n, 16, 18))
            return QPoint(5, n - 16);
        return none;
    }
    if (model == u"Kvasal-Vralo88") {
        if (inRange(n, 1, 18))
            return QPoint((n - 1) % 6, (n - 1) / 6);
        if (inRange(n, 20, 26))
            return QPoint(n - 20, 3);
        return none;
    }
    if (layoutSetG().contains(model))
        return inRange(n, 1, 15) ? QPoint((n - 1) % 3, (n - 1) / 3) : none;
    if (layoutSetH().contains(model)) {
        if (inRange(n, 1, 15))
            return QPoint((n - 1) % 3, (n - 1) / 3);
        if (inRange(n, 16, 18))
            return QPoint(n - 16, 5);
        return none;
    }
    if (isAnyOf(model, {u"Sorzu9", u"Vavral471"}))
        return inRange(n, 1, 15) ? QPoint((n - 1) / 3, 2 - (n - 1) % 3) : none;
    if (inSetF(model))
        return inRange(n, 1, 12) ? QPoint((n - 1) % 4, (n - 1) / 4) : none;
    if (model == u"XUDRAK")
        return QPoint(n, n);
    if (model == u"Kvasal-Lokrov86-Dialpod")
        return QPoint(0, int(unsigned(n) - 1u));
    if (model == u"Kvasal-Lokrov86-KeyPad")
        return inRange(n, 1, 12) ? QPoint((n - 1) / 3, (n - 1) % 3) : none;
    return none;
}

} // namespace Utilities
