#include "common/kxservicepolicy.h"

#include "common/networkclient.h"

#include <QHostAddress>

namespace KXServicePolicy {

bool isAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

QString notConfiguredText()
{
    return KXNetworkClient::notConfiguredText();
}

QString refusedText()
{
    return QStringLiteral("address refused: only HTTPS addresses are used");
}

} // namespace KXServicePolicy
