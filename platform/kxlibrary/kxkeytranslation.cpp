#include "kxlibrary/kxkeytranslation.h"

#include <QHash>

// Xlib last: its macros would clash with Qt's headers.
#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace KXKeyTranslation {

namespace {

struct KeyEntry
{
    quint16 code;
    quint32 keysym;
};

// The ANSI layout's codes in their order, then the keypad, the function and navigation keys.
// clang-format off
constexpr KeyEntry kKeys[] = {
    {0, XK_a}, {1, XK_s}, {2, XK_d}, {3, XK_f}, {4, XK_h}, {5, XK_g}, {6, XK_z}, {7, XK_x},
    {8, XK_c}, {9, XK_v}, {10, XK_section}, {11, XK_b}, {12, XK_q}, {13, XK_w}, {14, XK_e},
    {15, XK_r}, {16, XK_y}, {17, XK_t}, {18, XK_1}, {19, XK_2}, {20, XK_3}, {21, XK_4},
    {22, XK_6}, {23, XK_5}, {24, XK_equal}, {25, XK_9}, {26, XK_7}, {27, XK_minus}, {28, XK_8},
    {29, XK_0}, {30, XK_bracketright}, {31, XK_o}, {32, XK_u}, {33, XK_bracketleft}, {34, XK_i},
    {35, XK_p}, {36, XK_Return}, {37, XK_l}, {38, XK_j}, {39, XK_apostrophe}, {40, XK_k},
    {41, XK_semicolon}, {42, XK_backslash}, {43, XK_comma}, {44, XK_slash}, {45, XK_n},
    {46, XK_m}, {47, XK_period}, {48, XK_Tab}, {49, XK_space}, {50, XK_grave},
    {51, XK_BackSpace}, {53, XK_Escape},
    // Command is the shortcut key of the other platform; Control is that key here.
    {54, XK_Control_R}, {55, XK_Control_L}, {56, XK_Shift_L}, {57, XK_Caps_Lock}, {58, XK_Alt_L},
    {59, XK_Control_L}, {60, XK_Shift_R}, {61, XK_Alt_R}, {62, XK_Control_R},
    {64, XK_F17}, {65, XK_KP_Decimal}, {67, XK_KP_Multiply}, {69, XK_KP_Add}, {71, XK_Clear},
    {72, XF86XK_AudioRaiseVolume}, {73, XF86XK_AudioLowerVolume}, {74, XF86XK_AudioMute},
    {75, XK_KP_Divide}, {76, XK_KP_Enter}, {78, XK_KP_Subtract}, {79, XK_F18}, {80, XK_F19},
    {81, XK_KP_Equal}, {82, XK_KP_0}, {83, XK_KP_1}, {84, XK_KP_2}, {85, XK_KP_3}, {86, XK_KP_4},
    {87, XK_KP_5}, {88, XK_KP_6}, {89, XK_KP_7}, {90, XK_F20}, {91, XK_KP_8}, {92, XK_KP_9},
    {96, XK_F5}, {97, XK_F6}, {98, XK_F7}, {99, XK_F3}, {100, XK_F8}, {101, XK_F9}, {103, XK_F11},
    {105, XK_F13}, {106, XK_F16}, {107, XK_F14}, {109, XK_F10}, {111, XK_F12}, {113, XK_F15},
    // The Help key sits where PC keyboards have Insert.
    {114, XK_Insert}, {115, XK_Home}, {116, XK_Prior}, {117, XK_Delete}, {118, XK_F4},
    {119, XK_End}, {120, XK_F2}, {121, XK_Next}, {122, XK_F1}, {123, XK_Left}, {124, XK_Right},
    {125, XK_Down}, {126, XK_Up},
    {173, XF86XK_AudioMute}, {174, XF86XK_AudioLowerVolume}, {175, XF86XK_AudioRaiseVolume},
    {176, XF86XK_AudioNext}, {177, XF86XK_AudioPrev}, {178, XF86XK_AudioStop},
    {179, XF86XK_AudioPlay},
};
// clang-format on

const QHash<quint16, quint32> &forwardTable()
{
    static const QHash<quint16, quint32> table = [] {
        QHash<quint16, quint32> t;
        for (const KeyEntry &entry : kKeys)
            t.insert(entry.code, entry.keysym);
        return t;
    }();
    return table;
}

const QHash<quint32, int> &reverseTable()
{
    static const QHash<quint32, int> table = [] {
        QHash<quint32, int> t;
        for (const KeyEntry &entry : kKeys) {
            // The media codes have no names in the hotkey lists; their keys come back as the
            // named volume keys 72 to 74 or not at all.
            if (entry.code >= 173)
                continue;
            // Command and Control both type Control: a captured Control key is stored as the
            // key it is, Control, which types the same.
            if (entry.code == 54 || entry.code == 55)
                continue;
            t.insert(entry.keysym, entry.code);
        }
        // Other names the same physical keys go by on common layouts.
        t.insert(XK_Meta_L, 58);
        t.insert(XK_Meta_R, 61);
        t.insert(XK_ISO_Level3_Shift, 61);
        t.insert(XK_Num_Lock, 71);
        t.insert(XK_KP_Separator, 65);
        t.insert(XK_ISO_Left_Tab, 48);
        t.insert(XK_Help, 114);
        // Upper-case letters are the same keys as their lower-case names.
        for (quint32 upper = XK_A; upper <= XK_Z; ++upper) {
            const auto lower = t.constFind(upper + (XK_a - XK_A));
            if (lower == t.constEnd())
                continue;
            // A copy: the insert may grow the table under the found entry.
            const int code = lower.value();
            t.insert(upper, code);
        }
        return t;
    }();
    return table;
}

} // namespace

MediaKey mediaKeyOf(quint16 code)
{
    switch (code) {
    case 173: return MediaKey::Mute;
    case 174: return MediaKey::VolumeDown;
    case 175: return MediaKey::VolumeUp;
    case 176: return MediaKey::NextTrack;
    case 177: return MediaKey::PreviousTrack;
    case 178: return MediaKey::Stop;
    case 179: return MediaKey::PlayPause;
    default: return MediaKey::NotMedia;
    }
}

quint32 mediaKeysym(MediaKey key)
{
    switch (key) {
    case MediaKey::Mute: return XF86XK_AudioMute;
    case MediaKey::VolumeDown: return XF86XK_AudioLowerVolume;
    case MediaKey::VolumeUp: return XF86XK_AudioRaiseVolume;
    case MediaKey::NextTrack: return XF86XK_AudioNext;
    case MediaKey::PreviousTrack: return XF86XK_AudioPrev;
    case MediaKey::Stop: return XF86XK_AudioStop;
    case MediaKey::PlayPause: return XF86XK_AudioPlay;
    case MediaKey::NotMedia: break;
    }
    return 0;
}

QString playerctlCommand(MediaKey key)
{
    switch (key) {
    case MediaKey::NextTrack: return QStringLiteral("next");
    case MediaKey::PreviousTrack: return QStringLiteral("previous");
    case MediaKey::Stop: return QStringLiteral("stop");
    case MediaKey::PlayPause: return QStringLiteral("play-pause");
    default: return QString();
    }
}

quint32 keysymForMacKey(quint16 code)
{
    return forwardTable().value(code, 0);
}

int macKeyForKeysym(quint32 keysym)
{
    return reverseTable().value(keysym, -1);
}

bool isMacModifier(quint16 code)
{
    return code >= 54 && code <= 62 && code != 57;
}

quint32 keysymForKeyName(const QString &name)
{
    static const QHash<QString, quint32> aliases = {
        {QStringLiteral("ctrl"), XK_Control_L},    {QStringLiteral("control"), XK_Control_L},
        {QStringLiteral("command"), XK_Control_L}, {QStringLiteral("cmd"), XK_Control_L},
        {QStringLiteral("shift"), XK_Shift_L},     {QStringLiteral("alt"), XK_Alt_L},
        {QStringLiteral("option"), XK_Alt_L},      {QStringLiteral("super"), XK_Super_L},
        {QStringLiteral("meta"), XK_Super_L},      {QStringLiteral("win"), XK_Super_L},
        {QStringLiteral("enter"), XK_Return},      {QStringLiteral("esc"), XK_Escape},
        {QStringLiteral("space"), XK_space},
    };
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const auto alias = aliases.constFind(trimmed.toLower());
    if (alias != aliases.constEnd())
        return alias.value();
    const QList<uint> characters = trimmed.toUcs4();
    if (characters.size() == 1)
        return keysymForCharacter(QChar::toLower(characters.first()));
    const KeySym keysym = XStringToKeysym(trimmed.toLatin1().constData());
    return keysym == NoSymbol ? 0 : quint32(keysym);
}

quint32 keysymForCharacter(char32_t character)
{
    if (character == U'\n' || character == U'\r')
        return XK_Return;
    if (character == U'\t')
        return XK_Tab;
    if (character == U'\b')
        return XK_BackSpace;
    // Latin-1 keysyms equal their code points; every other character has the Unicode keysym.
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return quint32(character);
    if (character < 0x20 || character == 0x7f || character > 0x10ffff)
        return 0;
    return 0x01000000u | quint32(character);
}

quint32 keysymForQtKey(int qtKey)
{
    static const QHash<int, quint32> keys = {
        {Qt::Key_Escape, XK_Escape},      {Qt::Key_Tab, XK_Tab},
        {Qt::Key_Backtab, XK_Tab},        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Return, XK_Return},      {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Insert, XK_Insert},      {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Home, XK_Home},          {Qt::Key_End, XK_End},
        {Qt::Key_Left, XK_Left},          {Qt::Key_Up, XK_Up},
        {Qt::Key_Right, XK_Right},        {Qt::Key_Down, XK_Down},
        {Qt::Key_PageUp, XK_Prior},       {Qt::Key_PageDown, XK_Next},
        {Qt::Key_Shift, XK_Shift_L},      {Qt::Key_Control, XK_Control_L},
        {Qt::Key_Alt, XK_Alt_L},          {Qt::Key_Meta, XK_Super_L},
        {Qt::Key_CapsLock, XK_Caps_Lock}, {Qt::Key_NumLock, XK_Num_Lock},
        {Qt::Key_Space, XK_space},        {Qt::Key_Clear, XK_Clear},
        {Qt::Key_Help, XK_Help},
    };
    const auto known = keys.constFind(qtKey);
    if (known != keys.constEnd())
        return known.value();
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return XK_F1 + quint32(qtKey - Qt::Key_F1);
    // Qt names printable keys by their upper-case Latin-1 code.
    if (qtKey > 0x20 && qtKey <= 0xff)
        return keysymForCharacter(QChar::toLower(char32_t(qtKey)));
    return 0;
}

} // namespace KXKeyTranslation
