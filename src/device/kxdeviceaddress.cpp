#include "device/kxdeviceaddress.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

const QString KXDeviceAddress::okIconPath = QStringLiteral(":/images/check_ok_icon.png");
const QString KXDeviceAddress::errorIconPath = QStringLiteral(":/images/check_error_icon.png");

namespace {

const char macMember[] = "MAC";
const char ipMember[] = "IP Address";
const char maskMember[] = "Mask";
const char gatewayMember[] = "Gateway";

const char macColonPattern[] = "([0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2}:[0-9A-F]{2})";
const char macDashPattern[] = "([0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2}-[0-9A-F]{2})";
const char ipPattern[] = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";

// What may be typed: one or two upper-case hexadecimal digits per MAC group, and dotted IPv4
// groups up to 255.
const char macFilterPattern[] =
    "\\b(?:(?:[0-9A-F][0-9A-F]?)\\:){5}(?:(?:[0-9A-F][0-9A-F]?))|(?:(?:[0-9A-F][0-9A-F]?)\\-){5}"
    "(?:(?:[0-9A-F][0-9A-F]?))\\b";
const char ipFilterPattern[] =
    "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b";

QRegularExpression exact(const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
}

bool matches(const QRegularExpression &expression, const QString &text)
{
    return expression.match(text).hasMatch();
}

// The stored object, or an empty one when the file is missing or holds no object.
QJsonObject storedObject()
{
    const QJsonDocument document = KXDeviceAddress::getDeviceAddress();
    return document.isObject() ? document.object() : QJsonObject();
}

bool writeWhole(const QByteArray &bytes)
{
    const QString path = KXDeviceAddress::deviceAddressFilePath();
    Utilities::makeFoldersSafely(QFileInfo(path).absolutePath());
    return Utilities::writeFileAtomically(path, bytes);
}

} // namespace

KXDeviceAddress::KXDeviceAddress(QWidget *parent)
    : QWidget(parent)
{
    const QJsonObject stored = storedObject();

    m_macColonRegExp = exact(macColonPattern);
    m_macDashRegExp = exact(macDashPattern);
    m_ipRegExp = exact(ipPattern);
    const QRegularExpression macFilter{QString::fromLatin1(macFilterPattern)};
    const QRegularExpression ipFilter{QString::fromLatin1(ipFilterPattern)};

    LanguageUtilities *language = LanguageUtilities::instance();
    struct Row
    {
        const char *member;
        QString label;
        QString placeholder;
        const char *actionName;
        const char *fieldName;
        const QRegularExpression &filter;
        void (KXDeviceAddress::*slot)(const QString &);
        bool (*check)(const QString &);
    };
    const Row rows[] = {
        {macMember, QStringLiteral("MAC："),
         language->getTranslation(QStringLiteral("MACPlaceholderText"), QStringLiteral("请输入MAC，注意A-F为大写")),
         "CheckMACAction", "MACLineEdit", macFilter, &KXDeviceAddress::macChanged, &KXDeviceAddress::isValidMAC},
        {ipMember, QStringLiteral("IP："),
         language->getTranslation(QStringLiteral("IPPlaceholderText"), QStringLiteral("请输入IP")), "CheckIPAction",
         "IPLineEdit", ipFilter, &KXDeviceAddress::ipChanged, &KXDeviceAddress::isValidIPv4},
        {maskMember, language->getTranslation(QStringLiteral("Mask_"), QStringLiteral("掩码：")),
         language->getTranslation(QStringLiteral("MaskPlaceholderText"), QStringLiteral("请输入掩码")),
         "CheckMaskAction", "MaskLineEdit", ipFilter, &KXDeviceAddress::maskChanged, &KXDeviceAddress::isValidIPv4},
        {gatewayMember, language->getTranslation(QStringLiteral("Gateway_"), QStringLiteral("网关：")),
         language->getTranslation(QStringLiteral("GatewayPlaceholderText"), QStringLiteral("请输入网关")),
         "CheckGatewayAction", "GatewayLineEdit", ipFilter, &KXDeviceAddress::gatewayChanged,
         &KXDeviceAddress::isValidIPv4},
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (const Row &row : rows) {
        auto *label = new QLabel(row.label, this);
        label->setFixedSize(80, 30);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        auto *validator = new QRegularExpressionValidator(row.filter, this);
        // A stored value is shown only when it could have been typed; anything else (a hand-edited
        // or damaged file) leaves the field empty.
        QString value = stored.value(QLatin1String(row.member)).toString();
        int position = 0;
        if (validator->validate(value, position) == QValidator::Invalid)
            value.clear();

        auto *field = new QLineEdit(this);
        field->setObjectName(QLatin1String(row.fieldName));
        field->setFixedHeight(30);
        field->setText(value);
        field->setPlaceholderText(row.placeholder);
        // Composed input would bypass the filter.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->setValidator(validator);
        connect(field, &QLineEdit::textEdited, this, row.slot);

        auto *check = new QAction(this);
        check->setObjectName(QLatin1String(row.actionName));
        check->setCheckable(false);
        check->setIcon(QIcon(row.check(value) ? okIconPath : errorIconPath));
        field->addAction(check, QLineEdit::TrailingPosition);
        check->setVisible(true);

        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(label, 0);
        line->addWidget(field, 1);
        column->addLayout(line);
    }
    column->addStretch();

    setStyleSheet(
        QStringLiteral("QWidget { background-color: rgb(48, 48, 48); }"
                       "QLabel { color: rgb(255, 255, 255); background-color: rgb(48, 48, 48); border: none; }"
                       "QLineEdit { color: rgb(255, 255, 255); background-color: rgb(48, 48, 48); "
                       "border: 1px solid rgb(122, 122, 122);; }"));
}

void KXDeviceAddress::macChanged(const QString &macString)
{
    fieldEdited(QLatin1String(macMember), QStringLiteral("CheckMACAction"), macString,
                matches(m_macColonRegExp, macString) || matches(m_macDashRegExp, macString));
}

void KXDeviceAddress::ipChanged(const QString &ipString)
{
    fieldEdited(QLatin1String(ipMember), QStringLiteral("CheckIPAction"), ipString, matches(m_ipRegExp, ipString));
}

void KXDeviceAddress::maskChanged(const QString &maskString)
{
    fieldEdited(QLatin1String(maskMember), QStringLiteral("CheckMaskAction"), maskString,
                matches(m_ipRegExp, maskString));
}

void KXDeviceAddress::gatewayChanged(const QString &gatewayString)
{
    fieldEdited(QLatin1String(gatewayMember), QStringLiteral("CheckGatewayAction"), gatewayString,
                matches(m_ipRegExp, gatewayString));
}

void KXDeviceAddress::fieldEdited(const QString &member, const QString &actionName, const QString &text, bool valid)
{
    auto *field = qobject_cast<QLineEdit *>(sender());
    if (!field)
        return;
    // Only what the field's filter lets through is kept; unfinished values are kept too, so the
    // user finds them again, and show the error mark.
    if (const QValidator *validator = field->validator()) {
        QString copy = text;
        int position = 0;
        if (validator->validate(copy, position) == QValidator::Invalid)
            return;
    }
    QJsonObject object = storedObject();
    object.insert(member, text);
    saveDeviceAddress(object);

    const QList<QAction *> actions = field->actions();
    for (QAction *action : actions) {
        if (action->objectName() == actionName)
            action->setIcon(QIcon(valid ? okIconPath : errorIconPath));
    }
}

QString KXDeviceAddress::deviceAddressFilePath()
{
    return Utilities::getKexoraConfigPath() + QStringLiteral("/KexoraDeviceAddress.json");
}

QJsonDocument KXDeviceAddress::getDeviceAddress()
{
    QFile file(deviceAddressFilePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileSize)
        return QJsonDocument();
    return QJsonDocument::fromJson(file.read(maximumFileSize));
}

bool KXDeviceAddress::saveDeviceAddress(QJsonObject &object)
{
    return writeWhole(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool KXDeviceAddress::saveDeviceAddress(QJsonDocument &document)
{
    return writeWhole(document.toJson(QJsonDocument::Compact));
}

QString KXDeviceAddress::getMAC()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.isValid())
            return interface.hardwareAddress();
    }
    return QString();
}

QString KXDeviceAddress::getIP()
{
    return Utilities::getHostIpAddress();
}

bool KXDeviceAddress::isValidMAC(const QString &text)
{
    static const QRegularExpression colon = exact(macColonPattern);
    static const QRegularExpression dash = exact(macDashPattern);
    return matches(colon, text) || matches(dash, text);
}

bool KXDeviceAddress::isValidIPv4(const QString &text)
{
    static const QRegularExpression ip = exact(ipPattern);
    return matches(ip, text);
}

bool KXDeviceAddress::isCompleteDeviceAddress(const QJsonDocument &document)
{
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    auto text = [&object](const char *member, QString *out) {
        const QJsonValue value = object.value(QLatin1String(member));
        *out = value.toString();
        return value.isString();
    };
    QString mac, ip, mask, gateway;
    return text(macMember, &mac) && text(ipMember, &ip) && text(maskMember, &mask) && text(gatewayMember, &gateway)
           && isValidMAC(mac) && isValidIPv4(ip) && isValidIPv4(mask) && isValidIPv4(gateway);
}
