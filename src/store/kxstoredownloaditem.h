#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

class Downloader;

// One download the store page asked for, from the request until the file is installed.
struct KXStoreDownloadItem
{
    QPointer<Downloader> downloader; // null for a record that started no download
    QString device;                  // model key of the device in front at the request
    QString module;                  // the page's kind of content, echoed in every message
    QString url;                     // trimmed
    QString fileName;                // last path component of the address
    QString savePath;                // folder the file goes to
    QString title;
    qint64 totalSize = 0; // fixed by the first progress report
    QByteArray sha256;    // expected digest (hex) when the page gave one
};
