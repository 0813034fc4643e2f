/*
 * Builds the table of profile, page, brightness and lighting kinds and hands it to the
 * registration macro under the name pageKinds. An entry starts as a Kind made from its own name
 * and a second string that related entries share, such as "page", and chained calls then add where
 * it is offered, its category, its form and its runner. The small functions above the table supply
 * starting settings; they are passed by name, not called here.
 */
#include "common/actionkinds.h"

// Profiles, pages and the keypad's own light: the kinds listed under the edition's own category.

using namespace ActionKinds;

namespace {

// Both keys are present from the start, holding empty strings rather than JSON nulls. The
// parameter goes unused but keeps the signature shared by the functions given to startsWith; the
// toolbox's hotkeyDefaults is one that does read it.
QJsonObject rotateDefaults(const QJsonObject &)
{
    return {{"DeviceUUID", QString()}, {"ProfileUUID", QString()}};
}
// A new page.goto record is {"PageIndex": 1}, a JSON number and not a string. Its neighbours
// page.previous and page.next need no target, so they register without starting settings.
QJsonObject gotoDefaults(const QJsonObject &)
{
    return {{"PageIndex", 1}};
}
// Used by the device.brightness.kxPlugin entry alone; the plain device.brightness entry names no
// starting settings.
QJsonObject firstAdjustment(const QJsonObject &)
{
    return {{"actionIdx", 0}};
}

} // namespace

// The first string must differ from entry to entry, while the second may repeat: the six lighting
// kinds differ only in their first string. Not every entry sets every trait. For example,
// page.change is the one kind here given to Runner::Knob, and it names no category;
// device.devsleep names neither category nor form, and is the one marked onAnyThread.
KX_REGISTER_ACTION_KINDS(
    pageKinds,
    {
        // Placed by opening a folder only; the catalogue never offers it.
        Kind("profile.backtoparent", "profile.backtoparent")
            .in(Category::Edition)
            .editedBy(Form::Header)
            .runBy(Runner::Executor),
        Kind("profile.openchild", "profile.openchild")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Own)
            .runBy(Runner::Executor),
        Kind("profile.rotate", "profile.rotate")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Own)
            .runBy(Runner::Executor)
            .startsWith(rotateDefaults),
        Kind("page.previous", "page")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Header)
            .runBy(Runner::Executor),
        Kind("page.next", "page")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Header)
            .runBy(Runner::Executor),
        Kind("page.goto", "page")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Own)
            .runBy(Runner::Executor)
            .startsWith(gotoDefaults),
        Kind("page.indicator", "page")
            .offeredOn(Offer::All)
            .in(Category::Edition)
            .editedBy(Form::Header)
            .runBy(Runner::Executor),
        Kind("page.change", "page").offeredOn(Offer::All).editedBy(Form::Header).runBy(Runner::Knob),
        Kind("device.brightness", "device.brightness")
            .offeredOn(Offer::Brightness)
            .in(Category::Edition)
            .editedBy(Form::Own)
            .runBy(Runner::Executor),
        // Records that name the brightness kind by its folder start with the first adjustment.
        Kind("device.brightness.kxPlugin", "device.brightness").startsWith(firstAdjustment),
        Kind("device.devsleep", "device.brightness").offeredOn(Offer::DevSleep).runBy(Runner::Executor).onAnyThread(),
        Kind("device.yiflan8proLED+", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
        Kind("device.yiflan8proLED-", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
        Kind("device.yiflan8proLEDSPEED+", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
        Kind("device.yiflan8proLEDSPEED-", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
        Kind("device.yiflan8proLEDMODECHANGE", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
        Kind("device.yiflan8proWinqMac", "device.yiflan8proLED+-")
            .offeredOn(Offer::Led)
            .in(Category::LED)
            .runBy(Runner::Executor),
    })
