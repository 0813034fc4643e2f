/*
 * Decides which edition the program runs as and where that edition's configuration lies.
 * editionKey() gives the compiled-in key or, while an override is active, the overriding one;
 * configurationPathFor() turns a key into a resource path through a fixed table. The override is
 * shared by the whole process and guarded by one mutex, so other threads see it too. Code that
 * caches edition data compares the key or path on each call and so follows a change.
 */
#include "edition/kxedition.h"

#include "kexora_build_config.h"

#include <QMutex>
#include <QMutexLocker>

namespace KXEdition {

namespace {

struct EditionRow
{
    const char *key;
    const char *folder;
};

// Edition key and resource folder, compared in this order. The folder's file holds the edition
// id, which usually equals the folder name.
const EditionRow editionTable[] = {
    {"KEXORA", "Brenwick"},
    {"KEXORA_STOKVAN", "Grivrom"},
    {"KEXORA_VUVREK", "VUVREK"},
    {"KEXORA_Bralvi", "Bralvi"},
    {"KEXORA_REVOV", "REVOV"},
    {"KEXORA_BRIGAV", "BRIGAV"},
    {"KEXORA_Nuvram142", "kexoraNuvram142"},
    {"KvasalNuvram142TC", "KvasalNuvram142TC"},
    {"KEXORA_Flajok_81", "KexoraFlajok-81"},
    {"KEXORA_Vubril_233", "KexoraVubril-233"},
    {"Brabrox_Quapak", "Krezi-VikhonVibim"},
    {"Control_Deck", "Krezi-Gelzal807"},
    {"Lizur_Kvanlel_Tokvot_Stream_Interface", "Krezi-Xonen814"},
    {"Quotrem_Streaming_Deck", "Krezi-Quotrem"},
    {"Kvebrid_Dock", "Kvebrid"},
    {"Kvatbim_Zibor", "Kvatbim"},
    {"Sokrev_Dock", "Jedred"},
    {"Pedruv_Quobra_Pro", "FAVAM"},
    {"KEXORA_DUSTUV", "DUSTUV"},
    {"KEXORA_DUSTUV_zh_CN", "DUSTUV_zh_CN"},
    {"KEXORA_DUSTUV_ru", "DUSTUV_ru"},
    {"Kvotot_Link", "Kvotot"},
    {"taryor_Control_Deck", "taryor"},
    {"Flogox_Deck", "Flogox"},
    {"KEXORA_Vavral471", "Vavral471"},
    {"KEXORA_Kujim", "Kujim"},
    {"SKEGROV_DECK", "SKEGROV_DECK"},
    {"Sadriv_Gezam_Quekol", "Sadriv"},
    {"KREQUOM_DECK", "Stetnov"},
    {"Soxuk_Mode_Controller", "Soxuk"},
    {"JITEM_ONE", "JITEM-ONE"},
    {"Vikhon_Vibim_Hurox75", "DAZAT"},
    {"GAQUO_Studio_Controller", "GAQUO"},
    {"Neplux_Studio_Controller", "Neplux"},
    {"XUDRAK", "XUDRAK"},
    {"KEXORA_DUSTUV_Test", "DUSTUV_Test"},
    {"XEFLOK_KR_OQUA_HOME", "XEFLOK"},
    {"QUA_DOK", "QuaDok"},
    {"VRIHO", "VRIHO"},
    {"KEXORA_ZODEK", "BrenwickZODEK"},
    {"Q_Vreplal_Deck", "Q-Vreplal"},
    {"DEZOR", "DEZOR"},
    {"Kvetrot_Fovker", "Kvetrot_Fovker"},
    {"ZETOLXostol", "ZETOLXostol"},
    {"KEXORA_Krohov", "Krohov"},
    {"Bopuv401_Play_Deck", "Bopuv401"},
    {"TABAVDeck", "TABAVDeck"},
    {"XogralHub", "XogralHub"},
    {"PLEMVET", "PLEMVET"},
    {"Quoflit", "Quoflit"},
    {"zikit", "zikit"},
    {"Stazuk", "Stazuk"},
    {"Quastim", "Quastim"},
    {"Gukvon", "Gukvon"},
    {"Dolvon", "Dolvon"},
    {"Drequar_LOXAR", "Drequar_LOXAR"},
};

// Guards the two variables below, which must change together. It is held only for each read or
// write, not for the lifetime of an override.
QMutex overrideMutex;
// Kept apart from the key so that an empty key can also be an override.
bool overrideActive = false;
QString overrideKey;

} // namespace

QString builtEditionKey()
{
    // The macro must expand to a string literal, since QStringLiteral builds the string at compile
    // time.
    return QStringLiteral(KEXORA_EDITION_KEY);
}

QString editionKey()
{
    QMutexLocker locker(&overrideMutex);
    // The returned string is made while the lock is still held.
    return overrideActive ? overrideKey : builtEditionKey();
}

QString configurationPathFor(const QString &editionKey)
{
    for (const EditionRow &row : editionTable) {
        if (editionKey == QLatin1String(row.key)) {
            // "KEXORA_ZODEK" gives ":/CoreConfiguration/BrenwickZODEK/KXCoreConfiguration.json", a
            // path in the Qt resources.
            return QLatin1String(":/CoreConfiguration/") + QLatin1String(row.folder)
                   + QLatin1String("/KXCoreConfiguration.json");
        }
    }
    // The configuration reader treats an empty path as a missing file.
    return QString();
}

// Saves the state it replaces, so overrides can be nested. They must end in reverse order of
// creation, because each one puts back what it found.
EditionKeyOverride::EditionKeyOverride(const QString &editionKey)
{
    QMutexLocker locker(&overrideMutex);
    m_previous = overrideKey;
    m_hadPrevious = overrideActive;
    overrideKey = editionKey;
    overrideActive = true;
}

// With A and then B created, ending B brings back A's key, and ending A brings back the built key.
EditionKeyOverride::~EditionKeyOverride()
{
    QMutexLocker locker(&overrideMutex);
    overrideKey = m_previous;
    overrideActive = m_hadPrevious;
}

} // namespace KXEdition
