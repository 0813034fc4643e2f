/*
 * Registers the sound, streaming, chat, network, plain text and monitor kinds as one table,
 * streamingKinds. Three helpers, obs(), discord() and monitor(), return a Kind with the traits
 * their family shares, and the table chains on whatever a single entry adds. Kinds with settings
 * pass a defaults function to startsWith and the same function to stepStartsWith, so a key and a
 * step inside another action begin with identical records.
 */
#include "common/actionkinds.h"

// Sounds, streaming and chat services, the network message and the system monitor's readings.

using namespace ActionKinds;

namespace {

// A new sound record has action type 0, empty output and path strings, and volume 50. As the
// function serves both the key and the step, changing a value here changes both.
QJsonObject soundDefaults(const QJsonObject &)
{
    return {{"actionType", 0}, {"outputType", QString()}, {"path", QString()}, {"volume", 50}};
}
QJsonObject sceneDefaults(const QJsonObject &)
{
    return {{"sceneCollection", QString()}, {"scene", QString()}};
}
// All five keys are written even though nothing is chosen yet, so a fresh record already has its
// full shape with empty strings. The collection key is spelled as in sceneDefaults and
// mixerDefaults, but the scene is held under "sceneId" here and under "scene" there.
QJsonObject sourceDefaults(const QJsonObject &)
{
    return {{"sceneCollection", QString()},
            {"sceneId", QString()},
            {"sceneItemId", QString()},
            {"sourceId", QString()},
            {"groupSourceId", QString()}};
}
QJsonObject mixerDefaults(const QJsonObject &)
{
    return {{"sceneCollection", QString()}, {"mixerSourceId", QString()}};
}
// The index is a JSON number that starts at 0, unlike the text fields of the neighbouring
// defaults.
QJsonObject vmixDefaults(const QJsonObject &)
{
    return {{"shortcutIdx", 0}};
}
QJsonObject chatDefaults(const QJsonObject &)
{
    return {{"chatmessage", QString()}};
}

// The streaming program's commands go out through its connection on the cell's thread.
Kind obs(const char *name)
{
    // No thread is named here, so the command kinds keep what Kind gives by default and the two
    // shortcut entries add onAnyThread themselves. Adding it here would also move the commands
    // that depend on the cell's thread.
    return Kind(name, "obsstudio")
        .offeredOn(Offer::Obs)
        .in(Category::OBSStudio)
        .editedBy(Form::Own)
        .runBy(Runner::Executor);
}

Kind discord(const char *name)
{
    // Sets the shared second string and the offer, and nothing more: category, form, runner and
    // starting settings stay at what Kind gives by default. A trait added here reaches all eight
    // discord entries.
    return Kind(name, "com.velmora.kexora.discord").offeredOn(Offer::All);
}

// Works like discord(), for the twelve readings at the end of the table.
Kind monitor(const char *name)
{
    return Kind(name, "system.monitor").offeredOn(Offer::All);
}

} // namespace

// Entries are passed by value, so a call chained on one helper's result, as in
// obs("obsstudio.scene").startsWith(sceneDefaults), affects that entry alone. Names are exact
// strings with mixed case, such as "Cpu_Clock" beside "cpu.temperature", so copy them as they are
// when referring to a kind.
KX_REGISTER_ACTION_KINDS(
    streamingKinds,
    {
        Kind("soundboard.playaudio", "soundboard")
            .offeredOn(Offer::AllButFujum)
            .in(Category::AudioPlayer)
            .editedBy(Form::Own)
            .runBy(Runner::Executor)
            .startsWith(soundDefaults)
            .stepStartsWith(soundDefaults),
        Kind("soundboard.stopaudioplay", "soundboard")
            .offeredOn(Offer::AllButFujum)
            .in(Category::AudioPlayer)
            .editedBy(Form::Header)
            .runBy(Runner::Executor),
        obs("obsstudio.record"),
        obs("obsstudio.stream"),
        obs("obsstudio.virtualcamera"),
        obs("obsstudio.scene").startsWith(sceneDefaults).stepStartsWith(sceneDefaults),
        obs("obsstudio.source").startsWith(sourceDefaults).stepStartsWith(sourceDefaults),
        obs("obsstudio.mixeraudio").startsWith(mixerDefaults).stepStartsWith(mixerDefaults),
        obs("obsstudio.studiomode"),
        obs("obsstudio.screenshot"),
        obs("obsstudio.transition"),
        // The shortcut kinds type keys the streaming program listens for.
        obs("obsstudio.shortcutup").onAnyThread(),
        obs("obsstudio.shortcutdn").onAnyThread(),
        Kind("vmix.shortcut", "vmix")
            .offeredOn(Offer::Vmix)
            .in(Category::VMix)
            .startsWith(vmixDefaults)
            .stepStartsWith(vmixDefaults),
        Kind("youtube.chatmessage", "youtube")
            .offeredOn(Offer::YouTube)
            .in(Category::YouTube)
            .editedBy(Form::Own)
            .runBy(Runner::Executor)
            .startsWith(chatDefaults)
            .stepStartsWith(chatDefaults),
        Kind("youtube.viewers", "youtube")
            .offeredOn(Offer::YouTube)
            .in(Category::YouTube)
            .editedBy(Form::Own)
            .runBy(Runner::Executor),
        Kind("network.udp", "network").offeredOn(Offer::Network).in(Category::Network).editedBy(Form::Own),
        Kind("plain.text", "plain.text").offeredOn(Offer::PlainText).in(Category::PlainText).runBy(Runner::Executor),
        discord("discord.mute"),
        discord("discord.deaf"),
        discord("discord.voicechannel"),
        discord("discord.textchannel"),
        discord("discord.notice"),
        discord("discord.userVolumeControl"),
        discord("discord.action1"),
        discord("discord.setDevices"),
        monitor("com.brenwick.stream.memory"),
        monitor("com.brenwick.stream.cpu"),
        monitor("com.brenwick.stream.cpu.temperature"),
        monitor("com.brenwick.stream.Cpu_Clock"),
        monitor("com.brenwick.stream.Cpu_Package_Power"),
        monitor("com.brenwick.stream.NetWork"),
        monitor("com.brenwick.stream.PhysicalDisk"),
        monitor("com.brenwick.stream.Gpu_Temperature"),
        monitor("com.brenwick.stream.Gpu_Core_Clock"),
        monitor("com.brenwick.stream.Gpu_Core_Usage"),
        monitor("com.brenwick.stream.Gpu_Memory_Clock"),
        monitor("com.brenwick.stream.Gpu_Memory_Usage"),
    })
