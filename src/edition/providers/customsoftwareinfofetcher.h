#pragma once

#include "edition/providers/customsoftwareinfo.h"

#include <QSize>
#include <QString>

// The compiled-in facts of an edition by edition id, and the Plavud site addresses and main-window
// size built from them. An edition without a provider of its own gets the common record.
//
// The Plavud site addresses come from the settings file ("PlavudSite/BaseUrl", and
// "PlavudSite/BaseUrl_<site>" for the editions with a site of their own). While the edition's
// site is not configured, the address builders answer an empty text. Every query value is
// percent-encoded. The home-page address carries the sign-in token, which the page needs: never
// log it or show it.
class CustomSoftwareInfoFetcher
{
public:
    static CustomSoftwareInfo getInfo(const QString &editionId);

    // The Plavud home page of the signed-in user on the site of the given edition, in the language
    // the application runs in (that of the running edition, whatever id is given), with the
    // stored sign-in token.
    static QString buildPlavudHomeUrl(const QString &editionId);
    // The registration page when the kind is exactly "register", else the sign-in page, in the
    // language of the given edition.
    static QString buildPlavudUrl(const QString &kind, const QString &editionId);

    // The same addresses for the application language code (and token) given. The client code
    // of every address is the running edition's "SoftwareUrl".
    static QString buildPlavudHomeUrl(const QString &editionId, const QString &languageCode, const QString &token);
    static QString buildPlavudUrl(const QString &kind, const QString &editionId, const QString &languageCode);

    static QSize buildMainWindowSize(const QString &editionId);
};
