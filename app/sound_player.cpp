// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/sound_player.h>

#include <QFile>

#include <pulse/simple.h>

#include <dlfcn.h>

#include <chrono>
#include <cstring>

namespace app {

namespace {

    // How much is written to the server at a time: a cut waits at most this long,
    // plus what the server already holds.
    constexpr size_t chunk_samples = SoundPlayer::sample_rate / 50; // 20 ms
    // What the server keeps buffered ahead: short, so that a cut is heard at once.
    constexpr uint32_t target_buffer_bytes = SoundPlayer::sample_rate / 20 * sizeof(int16_t); // 50 ms
    // How long the connection stays open after the last sound, for the next one. Two
    // seconds covers a turn, its pair and the tick that takes the pair away.
    constexpr std::chrono::seconds idle_connection { 2 };

    uint32_t read_le(const std::string& bytes, size_t at, int width)
    {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }

    std::string read_file(const std::string& name)
    {
        QFile file(QString::fromStdString(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), size_t(bytes.size()));
    }

    // PulseAudio's simple API, opened on the player's thread once the first frame is
    // drawn: linked into the program it would load a dozen libraries (codecs among
    // them) before the window shows. Missing, the player stays mute.
    struct PulseSimple {
        decltype(&pa_simple_new) new_stream = nullptr;
        decltype(&pa_simple_write) write = nullptr;
        decltype(&pa_simple_flush) flush = nullptr;
        decltype(&pa_simple_free) free = nullptr;

        bool open()
        {
            // Never closed: the library starts threads of its own and stays for the process.
            void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!library) return false;
            new_stream = reinterpret_cast<decltype(new_stream)>(dlsym(library, "pa_simple_new"));
            write = reinterpret_cast<decltype(write)>(dlsym(library, "pa_simple_write"));
            flush = reinterpret_cast<decltype(flush)>(dlsym(library, "pa_simple_flush"));
            free = reinterpret_cast<decltype(free)>(dlsym(library, "pa_simple_free"));
            return new_stream && write && flush && free;
        }
    };

} // namespace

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

SoundPlayer::~SoundPlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_cut = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void SoundPlayer::start(std::vector<std::string> files, std::string application_name)
{
    if (m_thread.joinable()) return;
    m_thread = std::thread([this, files = std::move(files), name = std::move(application_name)]() mutable {
        run(std::move(files), std::move(name));
    });
}

void SoundPlayer::play(const std::vector<std::string>& files, bool cut)
{
    {
        std::lock_guard lock(m_mutex);
        if (cut) {
            m_queue.clear();
            m_cut = true;
        }
        // A burst of clicks must not pile up minutes of sound.
        constexpr size_t most_waiting = 6;
        for (const std::string& file : files)
            if (m_queue.size() < most_waiting) m_queue.push_back(file);
    }
    m_wake.notify_one();
}

SoundPlayer::Next SoundPlayer::next_sound(const Samples*& sound, bool time_out)
{
    std::unique_lock lock(m_mutex);
    auto ready = [this] { return m_stopping || !m_queue.empty(); };
    // Idle, the thread sleeps here: no timer, no wake-up until a cue comes, but
    // for the one that closes the connection after a burst.
    if (time_out) {
        if (!m_wake.wait_for(lock, idle_connection, ready)) return Next::Idle;
    } else {
        m_wake.wait(lock, ready);
    }
    if (m_stopping) return Next::Stop;
    m_cut = false;
    auto found = m_sounds.find(m_queue.front());
    m_queue.pop_front();
    sound = found == m_sounds.end() || found->second.empty() ? nullptr : &found->second;
    return Next::Sound;
}

bool SoundPlayer::cut_requested()
{
    std::lock_guard lock(m_mutex);
    return m_cut;
}

void SoundPlayer::run(std::vector<std::string> files, std::string application_name)
{
    for (const std::string& file : files) m_sounds[file] = decode_wav(read_file(file), sample_rate);

    const pa_sample_spec format { PA_SAMPLE_S16LE, uint32_t(sample_rate), 1 };
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = target_buffer_bytes;
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    int error = 0;
    pa_simple* stream = nullptr;
    // No server (or no device behind it) leaves the player mute for the session:
    // requests are taken and dropped, with nothing said on stderr.
    PulseSimple pulse;
    bool unreachable = !pulse.open();

    const Samples* sound = nullptr;
    for (;;) {
        Next next = next_sound(sound, stream != nullptr);
        if (next == Next::Stop) break;
        if (next == Next::Idle) {
            // Everything written has played by now: the connection goes.
            pulse.free(stream);
            stream = nullptr;
            continue;
        }
        if (!sound || unreachable) continue;
        if (!stream) {
            // A local server answers within a millisecond or two.
            stream = pulse.new_stream(nullptr, application_name.c_str(), PA_STREAM_PLAYBACK, nullptr,
                "Game sounds", &format, nullptr, &buffer, &error);
            if (!stream) {
                unreachable = true;
                continue;
            }
        }
        for (size_t at = 0; at < sound->size(); at += chunk_samples) {
            if (cut_requested()) {
                pulse.flush(stream, &error);
                break;
            }
            size_t count = std::min(chunk_samples, sound->size() - at);
            if (pulse.write(stream, sound->data() + at, count * sizeof(int16_t), &error) < 0) {
                // The server went away: try afresh with the next sound.
                pulse.free(stream);
                stream = nullptr;
                break;
            }
        }
    }
    if (stream) pulse.free(stream);
}

} // namespace app
