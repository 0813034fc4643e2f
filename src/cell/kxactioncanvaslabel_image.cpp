#include "cell/kxactioncanvaslabel.h"

#include "cell/cellimagecompose.h"
#include "cell/cellsharedcompose.h"

#include <utility>

// ---- The replica's picture ----------------------------------------------------------------------

void KXActionCanvasLabel::sendAndShowThisPixmap()
{
    CellSharedCompose::Share &share = CellSharedCompose::current();
    share.cell = this;
    share.picture = QImage();
    emit sigSendThisPixmap();
    emit sigUpdateThisPixmap();
    share.cell = nullptr;
    share.picture = QImage();
}

void KXActionCanvasLabel::updateThisPixmap()
{
    CellSharedCompose::Share &share = CellSharedCompose::current();
    if (share.cell == this && !share.picture.isNull()) {
        const QImage picture = std::exchange(share.picture, QImage());
        showComposedPicture(picture);
        return;
    }
    showComposedPicture(picture().getReplicaImage());
}

void KXActionCanvasLabel::showComposedPicture(const QImage &picture)
{
    if (record().controller == QLatin1String("btn"))
        return;
    // Rounded as a picture and turned into a pixmap once.
    QImage rounded = picture;
    const double radius = CellImageCompose::screenCornerRadius(
        record().getCurrentDeviceUUID(), record().controller, record().location, rounded.width(), rounded.height());
    this->picture().addRoundedCorners(rounded, radius, radius);
    const QPixmap pixmap = QPixmap::fromImage(rounded);
    setPixmap(pixmap);
    emit sigUpdatePropertyInspectorPixmap(this, pixmap);
    if (isTouchbarItem)
        emit sigUpdateTouchbarWidget();
}
