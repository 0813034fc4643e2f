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

    // One of the store's product events, with the token its request needs: dispatched, it asks
    // the content service about the product (KXUser::sigProductAnswered tells the answer).
    bool asksForProduct() const;

    // Hands the request to the account: "login" signs in with the token, the product events ask
    // for the product. False when the event is not one of the account's.
    bool dispatch(KXUser *user) const;
};
