#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

class QLabel;

// Data URIs and random values, and a few small widget and picture helpers.
// None of them keeps state between calls.
namespace Utilities {

// The bytes of an image carried in a data URI (as plugins send images). Understands the
// standard form "data:[<media type>][;<parameter>]*[;base64],<data>" and the older forms
// plugins send; a text that does not start with "data:" is percent-decoded without its first
// character. Empty for an empty text or a "data:" text without a data part.
QByteArray getImageFromDataURIScheme(const QString &dataUri);
// A JSON number that is whole and fits an int, as that int; anything else (text, a fraction, a
// number out of range) is 0.
int wholeNumberOrZero(const QJsonValue &value);
// The text of a data URI with its known prefixes removed; no decoding.
QString getTextFromDataURIScheme(const QString &dataUri);

// Random texts from the system's secure random source. The alphabet follows the two letter
// flags (both: letters of both cases and digits; one: that case and digits; none: digits);
// base64Symbols adds "/", "+" and "=".
QString getRandomString(quint32 length, bool upper, bool lower, bool base64Symbols = false);
// Length drawn from minLength..maxLength; maxLength when the minimum exceeds the maximum.
QString getRandomString(quint32 minLength, quint32 maxLength, bool upper, bool lower, bool base64Symbols);
// A port from 1024 to 65535; not tested for being free.
quint16 getsARandomServerPort();

// The obs-websocket version 5 authentication digests.
QString generateSalt();                                               // 32 characters
QString generateSecret(const QString &password, const QString &salt); // Base64(SHA-256(password salt))
// Whether Base64(SHA-256(secret challenge)) is the given authentication string (constant time).
bool checkAuthenticationString(const QString &secret, const QString &challenge, const QString &authentication);

// "<product type> <product version>" of the operating system.
QString getSysInfo();

// Lets the label wrap its text and grow with its layout; false when no label is given.
bool QLabelDisplaysTextAdaptively(QLabel *label);
// The name to show for an application or file: a .desktop file's Name, else the complete base
// name of the path.
QString getApplicationFileName(const QString &path);
// The icon of an application or file, asked for at 256 x 256: a .desktop file's Icon, else the
// platform's file icon. Empty when the path neither exists nor is a symbolic link.
QPixmap getApplicationIcon(const QString &path);
// True when the picture is smaller than 130 pixels either way, or when no pixel with x and y
// both 129 or more is visible.
bool pixmapIsOnly48Bit(const QPixmap &pixmap);
// The image centred unscaled on a canvas of the given size filled with the colour (cropped
// evenly when larger).
QImage resizeImage(const QImage &image, int width, int height, const QColor &color);

} // namespace Utilities
