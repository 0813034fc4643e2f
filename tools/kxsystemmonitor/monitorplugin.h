#pragma once

// The System Monitor plugin's behaviour, apart from its connection: which keys show which
// figure, and what each refresh sends. A figure is read only while a key shows it.

#include "monitorreaders.h"

#include <functional>
#include <map>
#include <string>

namespace KXMonitor {

class MonitorPlugin
{
public:
    using Send = std::function<void(const std::string &message)>;

    MonitorPlugin(Sampler &sampler, Send send);

    // One message of the application (JSON text). Returns true when the set of shown keys changed.
    bool handle(const std::string &message, double nowSeconds);
    // Reads the figures and sends what changed on the shown keys.
    void refresh(double nowSeconds);
    bool hasShownKeys() const { return !m_keys.empty(); }
    size_t shownKeys() const { return m_keys.size(); }

    // One refresh a second while any key shows a figure.
    static constexpr double interval = 1.0;

private:
    struct Key
    {
        Figure figure;
        std::string device;
        std::string title; // as last sent
        std::string image; // as last sent
    };

    void send(const std::string &context, Key &key, const Reading &reading);

    Sampler &m_sampler;
    Send m_send;
    std::map<std::string, Key> m_keys; // by action context
    double m_lastSample = -1.0;
    bool m_sampledGpu = false;
};

} // namespace KXMonitor
