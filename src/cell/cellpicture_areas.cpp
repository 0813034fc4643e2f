#include "cell/cellpicture.h"

#include "cell/kxactioncanvaslabel.h"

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
                       [this] { emit cell().sigClearBackgroundArea(kBackgroundArea, true, nullptr); });
}

void KXCellPicture::scheduleCapImageClear()
{
    QTimer::singleShot(kCapClearDelayMs, this, [this] {
        emit cell().sigClearBackgroundArea(kBackgroundArea, false, record().currentDevice.data());
    });
}
