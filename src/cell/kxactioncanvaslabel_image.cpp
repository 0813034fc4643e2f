#include "cell/kxactioncanvaslabel.h"

#include "cell/cellimagecompose.h"

// ---- The replica's picture ----------------------------------------------------------------------

void KXActionCanvasLabel::sendThisPixmap()
{
    picture().sendThisPixmap();
    emit sigSendThisPixmap();
}

void KXActionCanvasLabel::redrawThisPixmap()
{
    updateThisPixmap();
    emit sigUpdateThisPixmap();
}

void KXActionCanvasLabel::sendAndShowThisPixmap()
{
    const QImage still = picture().sendThisPixmapKeepingStill();
    emit sigSendThisPixmap();
    if (still.isNull())
        updateThisPixmap();
    else
        showComposedPicture(still);
    emit sigUpdateThisPixmap();
}

void KXActionCanvasLabel::updateThisPixmap()
{
    showComposedPicture(picture().getReplicaImage());
}

void KXActionCanvasLabel::showComposedPicture(const QImage &picture)
{
    if (record().getController() == QLatin1String("btn"))
        return;
    // Rounded as a picture and turned into a pixmap once.
    QImage rounded = picture;
    const double radius = CellImageCompose::screenCornerRadius(record().getCurrentDeviceUUID(),
                                                               record().getController(), record().getLocation(),
                                                               rounded.width(), rounded.height());
    this->picture().addRoundedCorners(rounded, radius, radius);
    const QPixmap pixmap = QPixmap::fromImage(rounded);
    setPixmap(pixmap);
    emit sigUpdatePropertyInspectorPixmap(this, pixmap);
    if (isTouchbarItem)
        emit sigUpdateTouchbarWidget();
}
