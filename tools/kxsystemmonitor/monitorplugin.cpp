/*
 * Turns the application's JSON messages into a table of shown keys, and redraws those keys from
 * the sampler's readings. Appearing keys enter the table under their context and trigger a refresh
 * at once; disappearing keys and disconnected devices take entries out. A refresh decides whether
 * a new sample is due, then passes each key's reading to a sender that compares it with what the
 * key last received.
 */
#include "monitorplugin.h"

#include "gauge.h"

#include <nlohmann/json.hpp>

namespace KXMonitor {

// The sampler is held by reference, so it must outlive this object.
MonitorPlugin::MonitorPlugin(Sampler &sampler, Send send)
    : m_sampler(sampler)
    , m_send(std::move(send))
{
}

bool MonitorPlugin::handle(const std::string &message, double nowSeconds)
{
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and is refused below.
    const nlohmann::json parsed = nlohmann::json::parse(message, nullptr, false);
    if (!parsed.is_object())
        return false;
    const std::string event = parsed.value("event", std::string());
    const std::string context = parsed.contains("context") && parsed["context"].is_string()
                                    ? parsed["context"].get<std::string>()
                                    : std::string();
    if (event == "willAppear") {
        const std::string action = parsed.contains("action") && parsed["action"].is_string()
                                       ? parsed["action"].get<std::string>()
                                       : std::string();
        const std::optional<Figure> figure = figureOf(action);
        if (!figure || context.empty())
            return false;
        Key key{*figure,
                parsed.contains("device") && parsed["device"].is_string() ? parsed["device"].get<std::string>()
                                                                          : std::string(),
                std::string(), std::string()};
        // A context that appears again gets a fresh entry with empty last-sent strings, so its
        // image goes out again even if the figure has not moved.
        m_keys[context] = key;
        // The key shows its figure at once, not a second later.
        refresh(nowSeconds);
        return true;
    }
    if (event == "willDisappear" || event == "deleteAction")
        return m_keys.erase(context) > 0;
    if (event == "deviceDidDisconnect") {
        const std::string device = parsed.value("device", std::string());
        bool changed = false;
        for (auto it = m_keys.begin(); it != m_keys.end();) {
            if (it->second.device == device) {
                it = m_keys.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    }
    return false;
}

void MonitorPlugin::refresh(double nowSeconds)
{
    if (m_keys.empty())
        return;
    bool wantGpu = false;
    for (const auto &entry : m_keys)
        wantGpu = wantGpu || isGpuFigure(entry.second.figure);
    // Keys that appear together share one sample: rates over a few microseconds say nothing.
    const bool gpuMissing = wantGpu && !m_sampledGpu;
    // Half an interval leaves room for timer jitter: a tick after 0.98 s samples again, while a
    // key appearing 0.2 s after a sample reuses it. A first GPU key cannot wait, because the last
    // sample skipped the GPU.
    if (m_lastSample < 0.0 || nowSeconds - m_lastSample >= interval / 2.0 || gpuMissing) {
        m_sampler.sample(nowSeconds, wantGpu);
        m_lastSample = nowSeconds;
        m_sampledGpu = wantGpu;
    }
    for (auto &entry : m_keys)
        send(entry.first, entry.second, m_sampler.read(entry.second.figure));
}

void MonitorPlugin::send(const std::string &context, Key &key, const Reading &reading)
{
    // Only what changed goes out: an idle machine sends next to nothing.
    const std::string image = svgDataUri(gaugeSvg(shortNameOf(key.figure), reading));
    if (image != key.image) {
        key.image = image;
        m_send(
            nlohmann::json{{"event", "setImage"}, {"context", context}, {"payload", {{"image", image}, {"target", 0}}}}
                .dump());
    }
    if (reading.title != key.title) {
        key.title = reading.title;
        m_send(nlohmann::json{{"event", "setTitle"},
                              {"context", context},
                              {"payload", {{"title", reading.title}, {"target", 0}}}}
                   .dump());
    }
}

} // namespace KXMonitor
