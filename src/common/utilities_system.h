#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>

// System information and image encoding helpers.
namespace Utilities {

// This machine's id for this application, as an upper-case UUID text; empty when the system has
// none. Derived one way from the system's machine id, which itself is never given out.
QString getOSUniqueID();
// The same derivation for a given machine-id text (32 hexadecimal digits).
QString applicationMachineId(const QByteArray &machineId);

// Processor brand; "未知芯片类型" when the system does not tell.
QString getChipInfo();
// Board maker and product; a fixed failure text when the system does not tell.
QString getMotherboardInfo();
// Processor name; a fixed failure text when the system does not tell.
QString getCpuInfo();

// Installed web browsers: desktop entry path -> display name. Kept once found.
QMap<QString, QString> getBrowsersFromStartMenuInternet();
// Desktop entry of the default web browser, or an empty text. Kept once found.
QString getDefaultBrowserPath();
// Only the other desktop platform has programmatic ids: always empty here.
QString getDefaultBrowserProgId();
// The program path inside a command line of the other desktop platform, "\" turned into "/".
QString cleanBrowserExePath(const QString &commandLine);

// Whether the profile manifest has "IsKeyBoard"; its value is stored through isKeyBoard when
// given and present.
bool hasIsKeyBoardField(const QString &manifestPath, bool *isKeyBoard = nullptr);
// The file name with its last suffix replaced (added when it has none).
QString modifySuffix(const QString &fileName, const QString &suffix);
// Whether lower <= version <= upper, comparing every dotted part as a number.
bool isVersionInRange(const QString &version, const QString &lower, const QString &upper);

// Encodes the image after an optional rotation (degrees) and mirroring; empty on failure.
QByteArray QImageToQByteArray(const QImage &image, const QByteArray &format, int quality, bool rotate, double angle,
                              bool horizontalMirror, bool verticalMirror);

} // namespace Utilities
