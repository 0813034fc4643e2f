#pragma once

// Tells the plugin system about the account after every change of the sign-in state; with
// `tellRunningPlugins` the running plugins are told at once (a sign-in from the web page).
// Provided once (KXServices) by whoever owns the plugin server.
class PluginAccountNotice
{
public:
    virtual ~PluginAccountNotice() = default;
    virtual void accountChanged(bool tellRunningPlugins) = 0;
};
