#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Store addresses that ask the account for a product (a plugin, an icon pack, a bundle bought on
// the content site) are kept beside the data from the moment they reach the program until the
// content service has answered them, so that a run that ends first (killed, crashed, quit while a
// question of the start stood) leaves them to the next start, which opens them once.
//
// The file "held-store-requests.json" in the application data (owner-only, written through the
// queue of changes that wait) names each by its event and product id. The sign-in token an
// address carries never lies there: the tokens are one secret of the secrets store, by entry.
// Other addresses (a sign-in, one that names a package file) are not kept: a sign-in is the
// user's act of the moment, and a file given to a start stays the user's where it is.
namespace HeldStoreRequests {

// "<application data>/held-store-requests.json".
QString file();

// Keeps the request (a start's arguments: the program, then the address) when it asks the
// account for a product. False when it is no such request, or when it could not be kept for a
// later run (the reason is logged; the secrets store tells the user when it waits for the
// keyring, the queue of changes when a write fails): it then lasts as long as this run.
bool hold(const QStringList &elements);

// The requests a run that ended left unanswered, as addresses of the program's scheme that
// carry their tokens again, for this start to open. Those this run held are not among them. A
// request whose token the secrets store lost goes (logged); while the store waits for the
// keyring, none is given and all stay for a start that reaches it.
QStringList leftByTheLastRun();

// The content service answered about the product: the requests for it go (a download it asked
// for has begun, so the next start must not ask again).
void answered(const QString &productId);

} // namespace HeldStoreRequests
