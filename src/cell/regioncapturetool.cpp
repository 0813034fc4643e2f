#include "cell/regioncapturetool.h"

#include <atomic>

namespace RegionCaptureTool {

namespace {
std::atomic<Opener> currentOpener{nullptr};
} // namespace

void setOpener(Opener opener)
{
    currentOpener.store(opener);
}

bool open(QWidget *deviceView, bool keyArea)
{
    const Opener opener = currentOpener.load();
    if (!opener)
        return false;
    opener(deviceView, keyArea);
    return true;
}

} // namespace RegionCaptureTool
