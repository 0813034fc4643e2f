#pragma once

#include "kxlibrary/kxkeytranslation.h"

// What a media key does here. The volume keys change the sound server's default output (5 %
// a step); the track keys go to the media players over MPRIS through playerctl. Where neither is
// to be had, the key's XF86Audio keysym is typed instead, for the desktop to act on.
namespace KXMediaKeys {

constexpr int kVolumeStepPercent = 5;
constexpr int kSeekStepSeconds = 10;

// One press of the key. False when nothing took it.
bool press(KXKeyTranslation::MediaKey key);
// Moves the playing track by the seconds (negative: back); the XF86AudioForward or Rewind key
// when no player takes it.
bool seek(int seconds);

} // namespace KXMediaKeys
