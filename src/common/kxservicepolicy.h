#pragma once

#include "common/networkclient.h"

#include <QString>
#include <QUrl>

// Where the account, its requests and its downloads may talk to, and how long they wait.
namespace KXServicePolicy {

// Settings keys of the service base addresses (settings file; empty: not configured).
inline QString accountServiceKey()
{
    return QStringLiteral("AccountService/BaseUrl");
}
inline QString telemetryServiceKey()
{
    return QStringLiteral("TelemetryService/BaseUrl");
}

// A request or download that sees no progress for this long is given up.
constexpr int transferTimeoutMs = KXNetworkClient::defaultTransferTimeoutMs;

// Only encrypted addresses leave the machine; plain HTTP is accepted for the loopback host
// alone (local stand-ins and the sign-in redirect).
bool isAllowed(const QUrl &url);

// Text of the refusal for a base address that is not set.
QString notConfiguredText();
// Text of the refusal for an address that is not allowed.
QString refusedText();

} // namespace KXServicePolicy
