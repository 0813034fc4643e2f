/*
 * Asks the picture host to clear one background area after a short delay, 200 ms for the location
 * image and 100 ms for the cap image.
 */
#include "cell/cellpicture.h"

#include <QTimer>

namespace {

constexpr int kBackgroundArea = 2;
constexpr int kLocationClearDelayMs = 200;
constexpr int kCapClearDelayMs = 100;

} // namespace

// ---- Deferred background clears ----------------------------------------------------------------

void KXCellPicture::scheduleLocationImageClear()
{
    QTimer::singleShot(kLocationClearDelayMs, this,
                       [this] { pictureHost.requestBackgroundAreaClear(kBackgroundArea, true, nullptr); });
}

void KXCellPicture::scheduleCapImageClear()
{
    QTimer::singleShot(kCapClearDelayMs, this, [this] {
        // The device is read when the timer fires, not when the clear is scheduled.
        pictureHost.requestBackgroundAreaClear(kBackgroundArea, false, record().getCurrentDevice());
    });
}
