#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

// The picture type handed from the picture jobs to the fetchers.
using ImgType = QImage;

// One fetched content picture and the address it leads to.
struct ImageInfo
{
    QImage image; // null when the downloaded picture could not be decoded
    QString link; // trimmed; may be empty
};

using DiscoveryData = QList<ImageInfo>;
// First-level key -> second-level key -> pictures, both levels in key order.
using TutorialData = QMap<QString, QMap<QString, QList<ImageInfo>>>;
