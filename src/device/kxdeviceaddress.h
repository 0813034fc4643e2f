#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

class QLineEdit;

// The form in which the user enters the network address a device is to use: MAC address, IPv4
// address, subnet mask and gateway. Every edit is kept at once in "KexoraDeviceAddress.json" in
// the settings folder, and each field shows whether its value is complete and well formed. The
// form talks to no device; the settings upload reads the file.
class KXDeviceAddress : public QWidget
{
    Q_OBJECT
public:
    explicit KXDeviceAddress(QWidget *parent = nullptr);

    // The address file; an empty document when it is missing, unreadable, too large or not JSON.
    static QJsonDocument getDeviceAddress();
    // Writes the whole file at once (a crash leaves the old or the new content, never a part);
    // false when it could not be written.
    static bool saveDeviceAddress(QJsonObject &object);
    static bool saveDeviceAddress(QJsonDocument &document);
    static QString deviceAddressFilePath();

    // The hardware address of the first valid network interface of this computer; empty when none.
    static QString getMAC();
    // This computer's address, as Utilities::getHostIpAddress finds it.
    static QString getIP();

    // The checks behind the fields' marks: upper-case MAC with ":" or "-", dotted IPv4.
    static bool isValidMAC(const QString &text);
    static bool isValidIPv4(const QString &text);
    // True when the document holds all four members and each passes its check: only such an
    // address is fit to be sent to a device.
    static bool isCompleteDeviceAddress(const QJsonDocument &document);

    static constexpr qint64 maximumFileSize = 64 * 1024;
    static const QString okIconPath;
    static const QString errorIconPath;

private slots:
    void macChanged(const QString &macString);
    void ipChanged(const QString &ipString);
    void maskChanged(const QString &maskString);
    void gatewayChanged(const QString &gatewayString);

private:
    void fieldEdited(const QString &member, const QString &actionName, const QString &text, bool valid);

    // Exact-match checks behind the marks.
    QRegularExpression m_macColonRegExp;
    QRegularExpression m_macDashRegExp;
    QRegularExpression m_ipRegExp;
};
