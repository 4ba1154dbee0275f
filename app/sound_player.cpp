// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/sound_player.h>

#include <pulse/simple.h>

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace app {

namespace {

    // How much is mixed and written at a time: a new cue waits at most this long
    // for the thread, which then drops what the server holds and mixes afresh.
    constexpr size_t chunk_samples = SoundPlayer::sample_rate / 100; // 10 ms
    // What the server keeps buffered ahead: enough to play on while a busy machine
    // keeps the thread from running (200 ms was not: a loaded machine starved it for
    // longer). A new cue does not wait behind it (the server's buffer is dropped and
    // the mix rewound to what was heard), so holding more costs no promptness.
    constexpr int64_t target_buffer_samples = SoundPlayer::sample_rate; // 1 s
    // How long an ended sound is kept for a rewind: more than the server holds.
    constexpr int64_t keep_after_end = target_buffer_samples + SoundPlayer::sample_rate / 10;
    // How long the connection stays open after the last sound, for the next one. Two
    // seconds covers a turn, its pair and the tick that takes the pair away.
    constexpr std::chrono::seconds idle_connection { 2 };
    // A server that could not be reached is tried again at a later cue, at most this often.
    constexpr std::chrono::seconds retry_after { 1 };
    // A cue that waited longer than this (for a server slow to answer) belongs to a
    // moment gone by and is not played.
    constexpr std::chrono::milliseconds stale_after { 500 };
    // How long the game's exit waits for the thread before leaving it to the process's end.
    constexpr std::chrono::milliseconds exit_wait { 20 };

    uint32_t read_le(const std::string& bytes, size_t at, int width)
    {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }

    // PulseAudio's simple API, opened on the player's thread once the first frame is
    // drawn: linked into the program it would load a dozen libraries (codecs among
    // them) before the window shows. Missing, the player stays mute.
    struct PulseSimple {
        decltype(&pa_simple_new) new_stream = nullptr;
        decltype(&pa_simple_write) write = nullptr;
        decltype(&pa_simple_flush) flush = nullptr;
        decltype(&pa_simple_free) free = nullptr;
        decltype(&pa_simple_get_latency) latency = nullptr;

        bool open()
        {
            // Never closed: the library starts threads of its own and stays for the process.
            void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!library) return false;
            new_stream = reinterpret_cast<decltype(new_stream)>(dlsym(library, "pa_simple_new"));
            write = reinterpret_cast<decltype(write)>(dlsym(library, "pa_simple_write"));
            flush = reinterpret_cast<decltype(flush)>(dlsym(library, "pa_simple_flush"));
            free = reinterpret_cast<decltype(free)>(dlsym(library, "pa_simple_free"));
            latency = reinterpret_cast<decltype(latency)>(dlsym(library, "pa_simple_get_latency"));
            return new_stream && write && flush && free && latency;
        }
    };

    class PulseOutput final : public SoundOutput {
    public:
        explicit PulseOutput(std::string application_name)
            : m_name(std::move(application_name))
        {
        }
        ~PulseOutput() override { close(); }

        bool open() override
        {
            if (!m_loaded && !(m_loaded = m_pulse.open())) return false;
            const pa_sample_spec format { PA_SAMPLE_S16LE, uint32_t(SoundPlayer::sample_rate), 1 };
            constexpr uint32_t bytes_per_sample = sizeof(int16_t);
            pa_buffer_attr buffer;
            buffer.maxlength = uint32_t(-1);
            buffer.tlength = uint32_t(target_buffer_samples) * bytes_per_sample;
            // Playing starts (again, after a drop) as soon as two chunks are there.
            buffer.prebuf = uint32_t(2 * chunk_samples) * bytes_per_sample;
            // The server asks for each chunk, so that a write returns within one.
            buffer.minreq = uint32_t(chunk_samples) * bytes_per_sample;
            buffer.fragsize = uint32_t(-1);
            int error = 0;
            // A local server answers within a millisecond or two.
            m_stream = m_pulse.new_stream(nullptr, m_name.c_str(), PA_STREAM_PLAYBACK, nullptr, "Game sounds",
                &format, nullptr, &buffer, &error);
            return m_stream != nullptr;
        }

        bool write(const int16_t* samples, size_t count) override
        {
            int error = 0;
            return m_pulse.write(m_stream, samples, count * sizeof(int16_t), &error) >= 0;
        }

        int64_t unheard() override
        {
            int error = 0;
            pa_usec_t latency = m_pulse.latency(m_stream, &error);
            if (latency == pa_usec_t(-1)) return 0;
            return int64_t(latency * SoundPlayer::sample_rate / 1000000);
        }

        void flush() override
        {
            int error = 0;
            m_pulse.flush(m_stream, &error);
        }

        void close() override
        {
            if (m_stream) m_pulse.free(m_stream);
            m_stream = nullptr;
        }

    private:
        std::string m_name;
        PulseSimple m_pulse;
        bool m_loaded = false;
        pa_simple* m_stream = nullptr;
    };

} // namespace

std::unique_ptr<SoundOutput> pulse_output(std::string application_name)
{
    return std::make_unique<PulseOutput>(std::move(application_name));
}

Samples decode_wav(const std::string& bytes, int sample_rate)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    bool format_ok = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = read_le(bytes, at + 4, 4);
        size_t body = at + 8;
        if (body + size > bytes.size()) return {};
        if (id == "fmt " && size >= 16) {
            format_ok = read_le(bytes, body, 2) == 1 // PCM
                && read_le(bytes, body + 2, 2) == 1 // mono
                && read_le(bytes, body + 4, 4) == uint32_t(sample_rate) && read_le(bytes, body + 14, 2) == 16;
        } else if (id == "data") {
            if (!format_ok) return {};
            Samples samples(size / 2);
            std::memcpy(
                samples.data(), bytes.data() + body, samples.size() * 2); // little-endian, as the host
            return samples;
        }
        at = body + size + size % 2;
    }
    return {};
}

struct SoundPlayer::State {
    std::unique_ptr<SoundOutput> output;
    SoundMix::Log log;
    Clock clock;

    struct Event {
        std::vector<window::Cue> cues;
        std::chrono::steady_clock::time_point at;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished_changed;
    std::deque<Event> events;
    bool silence = false;
    bool stopping = false;
    bool finished = false;
    std::thread thread;

    void run(const std::function<Bank()>& load);
};

void SoundPlayer::State::run(const std::function<Bank()>& load)
{
    const Bank bank = load();
    SoundMix mix(keep_after_end, log);
    bool open = false;
    std::optional<std::chrono::steady_clock::time_point> last_attempt;
    Samples chunk(chunk_samples);
    auto let_go = [&](const Event& event) {
        if (log)
            for (const window::Cue& cue : event.cues) log({ MixEntry::What::Unheard, cue, mix.position() });
    };
    auto fresh = [&](std::deque<Event>& waiting) {
        auto now = clock();
        std::erase_if(waiting, [&](const Event& event) {
            if (now - event.at <= stale_after) return false;
            let_go(event);
            return true;
        });
    };

    for (;;) {
        std::deque<Event> waiting;
        bool silence_now = false;
        {
            std::unique_lock lock(mutex);
            auto ready = [this] { return stopping || silence || !events.empty(); };
            // Idle, the thread sleeps here: no timer, no wake-up until a cue comes, but
            // for the one that closes the connection after a burst. Playing, it only
            // looks in passing.
            if (mix.idle() && open) {
                if (!wake.wait_for(lock, idle_connection, ready)) {
                    lock.unlock();
                    output->close();
                    open = false;
                    continue;
                }
            } else if (mix.idle()) {
                wake.wait(lock, ready);
            }
            if (stopping) break;
            waiting.swap(events);
            silence_now = std::exchange(silence, false);
        }
        if (silence_now && !mix.idle()) {
            if (open) output->flush();
            mix.stop_all();
        }
        fresh(waiting);
        if (!waiting.empty() && !open && (!last_attempt || clock() - *last_attempt >= retry_after)) {
            last_attempt = clock();
            open = output->open();
            fresh(waiting);
        }
        if (!waiting.empty() && open) {
            // What the server holds is dropped, and mixed again with the new sounds from
            // where the listener is: they start now, not behind the buffer. Idle, the
            // mix has ended longer ago than the server holds: it holds only silence.
            if (mix.idle()) {
                output->flush();
            } else {
                int64_t back = output->unheard();
                output->flush();
                mix.rewind(back);
            }
            for (const Event& event : waiting)
                for (const window::Cue& cue : event.cues)
                    if (auto found = bank.find(window::cue_file(cue)); found != bank.end())
                        mix.start(cue, found->second);
        }
        if (!open)
            for (const Event& event : waiting) let_go(event);
        if (!open || mix.idle()) continue;
        mix.render(chunk.data(), chunk.size());
        if (!output->write(chunk.data(), chunk.size())) {
            // The server went away: the next cue tries afresh.
            output->close();
            open = false;
            mix.stop_all();
        }
    }
    if (open) output->close();
}

SoundPlayer::SoundPlayer(std::unique_ptr<SoundOutput> output, SoundMix::Log log, Clock clock)
    : m_state(std::make_shared<State>())
{
    m_state->output = std::move(output);
    m_state->log = std::move(log);
    m_state->clock = std::move(clock);
}

SoundPlayer::~SoundPlayer()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stopping = true;
    m_state->wake.notify_one();
    if (!m_state->thread.joinable()) return;
    // The thread ends at once, unless the server holds it in a call that does not
    // return: the game does not wait for that. The thread keeps the state alive.
    if (m_state->finished_changed.wait_for(lock, exit_wait, [this] { return m_state->finished; })) {
        lock.unlock();
        m_state->thread.join();
    } else {
        m_state->thread.detach();
    }
}

void SoundPlayer::start(std::function<Bank()> load)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->thread.joinable()) return;
    m_state->thread = std::thread([state = m_state, load = std::move(load)] {
        state->run(load);
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->finished_changed.notify_all();
    });
}

void SoundPlayer::play(const std::vector<window::Cue>& cues)
{
    if (cues.empty()) return;
    {
        std::lock_guard lock(m_state->mutex);
        // A burst of clicks on a stalled thread must not pile up.
        constexpr size_t most_waiting = 8;
        if (m_state->events.size() < most_waiting) m_state->events.push_back({ cues, m_state->clock() });
    }
    m_state->wake.notify_one();
}

void SoundPlayer::silence()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->events.clear();
        m_state->silence = true;
    }
    m_state->wake.notify_one();
}

bool SoundPlayer::ended() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

} // namespace app
