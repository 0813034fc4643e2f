#pragma once

#include <QByteArray>

#include <functional>

class QObject;

// The access token that goes to plugins with the user object. Provided once (KXServices) by the
// account's side, which keeps the sign-in token and knows the user-info service.
class PluginAccessTokens
{
public:
    virtual ~PluginAccessTokens() = default;
    // Asks the user-info service for an access token with the stored sign-in token, and hands
    // its answer's body to `done` later, on the caller's thread, unless `context` is gone (an
    // empty body when neither address answered). `broadcast` tells the one request for every
    // plugin from a plugin's own. Without a stored sign-in token a plugin's own request is not
    // made and `done` is not called.
    virtual void fetch(bool broadcast, QObject *context, std::function<void(const QByteArray &body)> done) = 0;
};
