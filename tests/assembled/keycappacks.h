#pragma once

#include "kxtestpictures.h"

#include "device/keycappack.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

namespace Assembled {

// The files of a complete key-cap pack named `name`, by their paths inside the pack folder, its
// pictures all different (shades from `firstShade` on).
inline QList<QPair<QString, QByteArray>> keycapPackFiles(const QString &name, int firstShade = 0)
{
    const auto png = [firstShade](int i) {
        return KXTest::solidPng(QColor(firstShade + i, 50, 210 - firstShade - i), QSize(24, 24));
    };
    QList<QPair<QString, QByteArray>> files;
    files.append({QStringLiteral("manifest.json"),
                  QStringLiteral(R"({"lang":{"en_name":"%1","zh_name":"%1"}})").arg(name).toUtf8()});
    const QString skin = KeycapPack::skinFolderName() + QLatin1Char('/');
    for (int i = 0; i < KeycapPack::SkinPictureCount; ++i)
        files.append({skin + QString::number(i) + QStringLiteral(".png"), png(i)});
    for (int i = 0; i < KeycapPack::KeyboardPictureCount; ++i)
        files.append(
            {skin + KeycapPack::keyboardFolderName() + QLatin1Char('/') + QString::number(i) + QStringLiteral(".png"),
             png(KeycapPack::SkinPictureCount + i)});
    return files;
}

// The same files as the content service delivers them: under the pack's folder.
inline QList<QPair<QString, QByteArray>> keycapPackEntries(const QString &folder, const QString &name,
                                                           int firstShade = 0)
{
    QList<QPair<QString, QByteArray>> entries;
    for (const auto &file : keycapPackFiles(name, firstShade))
        entries.append({folder + QLatin1Char('/') + file.first, file.second});
    return entries;
}

} // namespace Assembled
