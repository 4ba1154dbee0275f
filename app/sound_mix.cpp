// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/sound_mix.h>

#include <algorithm>
#include <limits>

namespace app {

SoundMix::SoundMix(int64_t keep_after_end, Log log)
    : m_keep(keep_after_end)
    , m_log(std::move(log))
{
}

void SoundMix::note(MixEntry::What what, const window::Cue& cue, int64_t at)
{
    // An empty log function is never called.
    if (m_log) m_log({ what, cue, at });
}

void SoundMix::start(const window::Cue& cue, const Samples& samples)
{
    std::erase_if(m_voices, [&](const Voice& voice) {
        // Voices past their end and only kept for a rewind are never cut. Those still sounding are
        // cut only if cue_stops says the new cue stops them.
        if (voice.end() <= m_position || !window::cue_stops(cue, voice.cue)) return false;
        note(MixEntry::What::Cut, voice.cue, m_position);
        return true;
    });
    // A cue with no samples still cuts what it stops but sounds nothing.
    if (samples.empty()) return;
    m_voices.push_back({ cue, &samples, m_position });
    note(MixEntry::What::Started, cue, m_position);
}

void SoundMix::stop_all()
{
    for (const Voice& voice : m_voices)
        if (voice.end() > m_position) note(MixEntry::What::Cut, voice.cue, m_position);
    m_voices.clear();
}

void SoundMix::render(int16_t* out, size_t count)
{
    constexpr int32_t lowest = std::numeric_limits<int16_t>::min(),
                      highest = std::numeric_limits<int16_t>::max();
    // Sums are taken in 32 bits and clamped, so loud overlaps saturate rather than wrap.
    std::vector<int32_t> sum(count, 0);
    for (const Voice& voice : m_voices) {
        int64_t from = std::max(m_position, voice.start),
                to = std::min(m_position + int64_t(count), voice.end());
        for (int64_t at = from; at < to; ++at)
            sum[size_t(at - m_position)] += (*voice.samples)[size_t(at - voice.start)];
    }
    for (size_t i = 0; i < count; ++i) out[i] = int16_t(std::clamp(sum[i], lowest, highest));
    m_position += int64_t(count);
    // A sound gone beyond the reach of a rewind has ended for good.
    std::erase_if(m_voices, [&](const Voice& voice) {
        // Ended is logged at the voice's own end, once it lies m_keep behind.
        if (m_position - voice.end() < m_keep) return false;
        note(MixEntry::What::Ended, voice.cue, voice.end());
        return true;
    });
}

void SoundMix::rewind(int64_t count)
{
    // Negative counts rewind nothing. From 1000, a rewind of 300 gives 700, and a voice started at
    // 900 now starts at 700.
    m_position -= std::clamp<int64_t>(count, 0, m_keep);
    for (Voice& voice : m_voices) voice.start = std::min(voice.start, m_position);
}

} // namespace app
