#pragma once

#include <QString>
#include <QtGlobal>

// Key codes as profiles store them (macOS virtual key codes, plus the media key codes 173 to 179)
// and the X11 keysyms they stand for here. Pure tables: nothing in here needs a display.
//
// Chords are meant the way their names read on a Linux desktop: Command becomes Control (so a
// profile's Command+C copies), Option becomes Alt. Letters and digits are translated by what the
// key is called, not where it sits, so a hotkey "Z" types Z on any layout.
namespace KXKeyTranslation {

enum class MediaKey { NotMedia, Mute, VolumeDown, VolumeUp, NextTrack, PreviousTrack, Stop, PlayPause };

// The media key of codes 173 (mute) to 179 (play/pause); NotMedia for every other code.
MediaKey mediaKeyOf(quint16 code);
// The XF86Audio keysym of a media key; 0 for NotMedia.
quint32 mediaKeysym(MediaKey key);
// What playerctl is asked to do for a track key ("next", "previous", "stop", "play-pause");
// empty for the volume keys, which go to the sound server instead.
QString playerctlCommand(MediaKey key);

// The keysym a stored key code is typed with; 0 for a code without a key here (Fn, unknown).
quint32 keysymForMacKey(quint16 code);
// The stored key code of a keysym seen on this machine (the way back, for capturing hotkeys);
// -1 when profiles have no code for it (Super, most media keys, ...).
int macKeyForKeysym(quint32 keysym);
// Whether a stored code is one of the eight modifier keys (both sides of Command, Shift, Option
// and Control).
bool isMacModifier(quint16 code);

// The keysym of a key name in a paste or shortcut combination: "Ctrl", "Control", "Command",
// "Shift", "Alt", "Option", "Super", a single character, or an X keysym name ("Return", "F5").
// 0 when the name means nothing.
quint32 keysymForKeyName(const QString &name);
// The keysym that types one Unicode character (Return for a line break, Tab for a tab).
quint32 keysymForCharacter(char32_t character);
// The keysym behind a Qt key, for key events of our own windows whose native keysym is missing.
quint32 keysymForQtKey(int qtKey);

} // namespace KXKeyTranslation
