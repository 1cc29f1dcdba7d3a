/*
 * Holds provider keys in memory and answers speech requests with the script's own bytes, for tests
 * that use both from several threads. Maps, key list and hold flag are guarded by each object's
 * mutex; the call counters are atomic and read without it.
 */
#include "support/AssistantFakes.h"

#include <chrono>

void FakeAssistantKeys::set(Provider provider, std::optional<QString> key)
{
    const std::lock_guard lock(m_mutex);
    if (key)
        m_keys.insert(provider, *key);
    else
        m_keys.remove(provider);
}

void FakeAssistantKeys::setEnabled(Provider provider, bool on)
{
    const std::lock_guard lock(m_mutex);
    m_enabled.insert(provider, on);
}

bool FakeAssistantKeys::exists(Provider provider)
{
    // exists() and key() each add one; isEnabled() adds nothing.
    ++m_calls;
    const std::lock_guard lock(m_mutex);
    return m_keys.contains(provider);
}

std::optional<QString> FakeAssistantKeys::key(Provider provider)
{
    ++m_calls;
    const std::lock_guard lock(m_mutex);
    if (!m_keys.contains(provider))
        return std::nullopt;
    return m_keys.value(provider);
}

bool FakeAssistantKeys::isEnabled(Provider provider) const
{
    const std::lock_guard lock(m_mutex);
    // A provider never switched either way counts as enabled.
    return m_enabled.value(provider, true);
}

std::expected<QByteArray, MusicGeneratorError> FakeVoiceSynthesiser::generate(const VoiceRequest& request,
                                                                              std::stop_token stop) const
{
    // Counting and holding happen in this call, so a request through either method is counted
    // once.
    const auto take = generateWithTimings(request, stop);
    if (!take)
        return std::unexpected(take.error());
    return take->audio;
}

std::expected<VoiceTake, MusicGeneratorError> FakeVoiceSynthesiser::generateWithTimings(const VoiceRequest& request,
                                                                                        std::stop_token stop) const
{
    // Counted before the wait, so a test can see that a held request has arrived.
    ++m_requests;
    std::unique_lock lock(m_mutex);
    while (m_held && !stop.stop_requested())
        m_released.wait_for(lock, std::chrono::milliseconds(5));
    if (stop.stop_requested())
        return std::unexpected(MusicGeneratorError::of(MusicGeneratorError::Kind::general));
    return VoiceTake{request.script.toUtf8(), std::nullopt};
}

void FakeVoiceSynthesiser::hold()
{
    const std::lock_guard lock(m_mutex);
    m_held = true;
}

void FakeVoiceSynthesiser::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

QStringList FakeVoiceSynthesiser::keysUsed() const
{
    const std::lock_guard lock(m_mutex);
    return m_keys;
}

void FakeVoiceSynthesiser::noteKey(const QString& key) const
{
    const std::lock_guard lock(m_mutex);
    m_keys.append(key);
}
