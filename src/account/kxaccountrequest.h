#pragma once

#include <QString>

class KXUser;

// The account events of a request that reaches the running instance through the application's
// address scheme: "<scheme>://...?event=<event>&token=<token>&productID=<id>".
struct KXAccountRequest
{
    QString event;
    QString token;
    QString productId;

    // Reads the values after "event=", "token=" and "productID=" of the query (the text after the
    // first "?"), percent-decoded; empty values when the request has none.
    static KXAccountRequest parse(const QString &arguments);

    // Hands the request to the account: "login" signs in with the token, the product events ask
    // for the product. False when the event is not one of the account's.
    bool dispatch(KXUser *user) const;
};
