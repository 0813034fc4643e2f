/*
 * Answers which extra display names an edition accepts, from a table compiled into the function.
 * KXCoreConfiguration::getHiddenDevices() reads the edition id from the configuration file and
 * passes it to KXEdition::hiddenDevicesFor(), which finds the row and copies its names out.
 * isSupportThisDevice() goes through the result after the supported list has given no match, and
 * the same list goes into the support diagnostic when a name is refused. Nothing is cached here,
 * so a changed edition id takes effect on the next call.
 */
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"

#include <QStringView>
#include <initializer_list>

namespace {

// Both members only refer to characters and arrays held elsewhere, so a row is cheap to copy but
// must not outlive the table it was built in.
struct HiddenRow
{
    QStringView editionId;
    std::initializer_list<QStringView> names;
};

// Makes owning strings from the views, so that the result stays valid after the caller's local
// table is gone.
QStringList toList(std::initializer_list<QStringView> names)
{
    QStringList list;
    list.reserve(int(names.size()));
    for (QStringView name : names)
        list.append(name.toString());
    return list;
}

} // namespace

// The id is the configuration's "SoftwareUUID", not the edition key: the key "KEXORA" leads to the
// folder "Brenwick", and the id written in that folder's file selects the row here. A name with a
// trailing blank matters because isSupportThisDevice() cuts a shown name at its first "_":
// "Krezek7 _1A2B" becomes "Krezek7 ", which matches only the entry that keeps the blank.
QStringList KXEdition::hiddenDevicesFor(const QString &editionId)
{
    // The two Krezi editions share one list.
    const std::initializer_list<QStringView> krezi = {
        u"HEGAV-Nokviv198 ", u"HEGAV-Nokviv198", u"HEGAVNokviv198V3Device",
        u"HEGAV-Fovrom87",   u"Gelzal807",       u"HEGAV-Gelzal807",
        u"Grojen5",          u"Trojar254",       u"HEGAV-Gelzal807 "};
    // Models accepted beside the edition's supported list, by edition id. Names keep their
    // leading and trailing blanks: they are compared exactly.
    const HiddenRow rows[] = {
        {u"XogralHub", {u"Grakvot", u"Grakvot G", u"Grakvot G Max"}},
        {u"Bopuv401", {u"Bopuv401Device"}},
        {u"Stazuk", {u"Yiflan8 Pro"}},
        {u"TABAVDeck", {u"tabav"}},
        {u"Q-Vreplal", {u"Trozol44 ", u"Tazom828 ", u"Hirvil61 "}},
        {u"Brenwick",
         {u"Kexora Xustor338",
          u"Kexora Xustor338S",
          u"Kexora Xustor338SV3",
          u"Kexora Xustor338 ",
          u" Kexora Xustor338 ",
          u"Krezek7",
          u"Krezek7 ",
          u"Zatrek77",
          u"Zatrek77 PRO",
          u"Zatrek77 PRO E",
          u"Krezek7 E",
          u"Krezek7 E ",
          u"Zatrek77 E",
          u"Drijom_52",
          u"Vralo88",
          u"Kexora Beprav205",
          u"Kexora Jubun170",
          u"Quirta-Kvarhun",
          u"Kvasal Nuvram142 TC",
          u"Kexora Prebev975",
          u"Vipel107 E",
          u"Vipel107",
          u"Vipel107V3 E",
          u"Vipel107V3",
          u"Kexora Vikel22D",
          u"Yiflan8 Pro",
          u"Yiflan8 Pro CN",
          u"Xustor338V3",
          u"Xustor338V3E",
          u"Kvegev534 ",
          u"Kvegev534V3 E",
          u"Mequal71",
          u"Mequal71 E",
          u"Sokvol92",
          u"Kvegev534V3",
          u"Givram562",
          u"Bajem90",
          u"Bajem90 E",
          u"Mini"}},
        {u"BrenwickZODEK",
         {u"Kexora Xustor338", u"Kexora Xustor338S", u"Kexora Xustor338 ",   u"Golval80E",        u"Krezek7",
          u"Krezek7 ",         u"Zatrek77",          u"Krezek7 E",           u"Krezek7 E ",       u"Zatrek77 E",
          u"Mequal71",         u"Mequal71 E",        u"Drijom_52",           u"Kvasal Vralo88",   u"Kexora Beprav205",
          u"Kexora Jubun170",  u"Quirta-Kvarhun",    u"Kvasal Nuvram142 TC", u"Kexora Prebev975", u"Vipel107 E",
          u"Kexora Vikel22D",  u"Xustor338V3",       u"Xustor338V3E",        u"Kvegev534 "}},
        {u"PLEMVET", {u"Xikrak-177", u"Drakve-13"}},
        {u"SKEGROV_DECK",
         {u"Vevod99", u"Plezel513", u"Fijed83Krezek7", u"Vifek590", u"Fijed83Krezek7 ", u"Makvur36Zatrek77 ",
          u"Sidvar212", u"Vevod99V3"}},
        {u"JITEM-ONE", {u"JITEM-ONE", u"JITEM-TWO", u"JITEM-TWO ", u"JITEM-NEO", u"JITEM-PRO"}},
        {u"VRIHO", {u"VRIHO STREAM", u"VRIHO DIAL"}},
        {u"Neplux", {u"Xustor338S-R", u"Krezek7-R"}},
        {u"Stetnov", {u"Yudon611", u"Tajen569", u"Fujum583"}},
        {u"Sadriv", {u"Brukvo-436", u"Brukvo-436 ", u"Holqui-744", u"Yokfar-163", u"Kevov-289"}},
        {u"Soxuk", {u"Povok 53 V2", u"Povok53V2 ", u"Povok 53 VS1", u"Povok 53 S1", u"Povok 53 S3"}},
        {u"KEXORA_Vavral471", {u"Vavral471", u"Vavral471-1", u"Flajok-81", u"Trobex-47"}},
        {u"KEXORA_Kujim", {u"Mefux324"}},
        {u"DEZOR", {u"Leldox352"}},
        {u"Quoflit", {u"Behox29", u"Lojit835", u"Jekron66", u"Vahem247 "}},
        {u"ZETOLXostol", {u"ZETOL Xustor338V3", u"ZETOL Kvegev534", u"ZETOL Krezek7", u"ZETOL Zatrek77"}},
        {u"GAQUO", {u"Jorlom-74"}},
        {u"Krezi-Gelzal807", krezi},
        {u"Krezi-VikhonVibim", krezi},
        {u"zikit", {u"zikit Xustor338V3", u"zikit Zatrek77"}},
    };
    // The first match ends the search, so a second row with the same id would never be reached.
    for (const HiddenRow &row : rows) {
        // Case and blanks count: "brenwick" does not find the "Brenwick" row.
        if (row.editionId == editionId)
            return toList(row.names);
    }
    return QStringList();
}

// When the configuration can't be read the id is empty, no row matches and the list is empty.
QStringList KXCoreConfiguration::getHiddenDevices()
{
    return KXEdition::hiddenDevicesFor(getSoftwareUUID());
}
