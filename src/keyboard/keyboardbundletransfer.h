#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

// How the keyboard's web bundle reaches the network, without waiting: a document into memory
// (empty on failure), a file to a target (true when it is there whole; the SHA-256 in hex is
// checked when given). Each answers later through its callback, unless the context is gone.
// Provided once (KXServices) by the side that owns the downloader.
class KeyboardBundleTransfer
{
public:
    virtual ~KeyboardBundleTransfer() = default;
    virtual void fetchDocument(const QString &address, QObject *context,
                               std::function<void(const QByteArray &)> done) = 0;
    virtual void fetchFile(const QString &address, const QString &target, const QString &sha256, QObject *context,
                           std::function<void(bool)> done) = 0;
};
