#pragma once

#include <QString>
#include <QStringList>

// The edition this program runs as. The edition key is fixed when the program is built; the
// edition-dependent code asks editionKey() for it, so that tests can run that code as another
// edition through EditionKeyOverride.
namespace KXEdition {

// The key compiled into this build.
QString builtEditionKey();

// The key the edition-dependent code runs as: the built key unless a test overrides it.
QString editionKey();

// The edition table: the configuration resource of an edition key, compared whole and
// case-sensitively; a null string for a key the table does not hold.
QString configurationPathFor(const QString &editionKey);

// The hidden display names of an edition id (empty for an id without a list).
QStringList hiddenDevicesFor(const QString &editionId);

// Test seam: while an object lives, editionKey() answers the given key. Not for the product.
class EditionKeyOverride
{
public:
    explicit EditionKeyOverride(const QString &editionKey);
    ~EditionKeyOverride();
    EditionKeyOverride(const EditionKeyOverride &) = delete;
    EditionKeyOverride &operator=(const EditionKeyOverride &) = delete;

private:
    QString m_previous;
    bool m_hadPrevious;
};

} // namespace KXEdition
