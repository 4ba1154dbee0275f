// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/game_sound.h>

#include <engine/qt/form_accessibility.h>
#include <engine/qt/form_view.h>
#include <window/spoken_words.h>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>

#include <algorithm>

namespace app {

namespace {

    constexpr const char* muted_key = "sound/muted";

    // Whether the settings file may be read and written: missing (and no link
    // either), or a regular file, itself or through links, which the save writes
    // through. Anything else (a folder, a dangling link, a link to a device or a
    // pipe) is left as it is: saving would put a new file in its place, and
    // reading a pipe would wait for a writer.
    bool usable(const QString& file)
    {
        QFileInfo info(file);
        if (!info.exists()) return !info.isSymLink();
        return info.isFile();
    }

    // The embedded sounds, read on the player's thread.
    SoundPlayer::Bank read_sounds()
    {
        SoundPlayer::Bank bank;
        for (const window::Cue& cue : window::every_cue()) {
            QFile file(QString::fromStdString(":/sounds/" + window::cue_file(cue)));
            if (!file.open(QIODevice::ReadOnly)) continue;
            QByteArray bytes = file.readAll();
            bank[window::cue_file(cue)]
                = decode_wav(std::string(bytes.constData(), size_t(bytes.size())), SoundPlayer::sample_rate);
        }
        return bank;
    }

    // The key that turns sound off and on is M, found by its place: under a layout
    // whose letters are not Latin (Arabic gives "ة" there) the key where a US
    // layout has M still is. Its place is the X keyboard's code of that key (the
    // same on X11 and Wayland); a Latin layout with M elsewhere (AZERTY) keeps its M.
    constexpr quint32 m_key_place = 58; // evdev KEY_M (50) + 8

    bool is_sound_key(const QKeyEvent& key)
    {
        if (key.key() == Qt::Key_M) return true;
        if (key.nativeScanCode() != m_key_place) return false;
        const QString text = key.text();
        return !text.isEmpty()
            && std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

} // namespace

GameSound::GameSound(engine::FormView& view, window::PlayMoments& moments, bool start_muted)
    : m_view(view)
    , m_button(new SoundButton)
    , m_cues(moments, [this](const std::vector<window::Cue>& cues) { play(cues); })
    , m_player(pulse_output("Murvane"))
    , m_muted(start_muted)
{
    m_view.installEventFilter(this);
    m_button->show_sound_on(!m_muted);
    m_view.add_extra(m_button, sound_corner);
    // A click, or assistive technology's toggle, turns the button; sound follows.
    connect(m_button, &QAbstractButton::toggled, this, [this](bool on) {
        if (on == m_muted) toggle();
    });
    // The choice kept from the last start is read, and the sound server reached, once
    // the first frame is drawn: neither is needed for it.
    m_view.after_first_frame([this] {
        if (remembered_muted()) {
            m_muted = true;
            if (m_button) m_button->show_sound_on(false);
        }
        if (!m_muted) start_player();
    });
}

GameSound::~GameSound() { delete m_button; }

std::optional<QString> settings_file()
{
    QByteArray config = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
    QString folder;
    if (config.startsWith('/'))
        folder = QFile::decodeName(config);
    else if (home.startsWith('/'))
        folder = QFile::decodeName(home) + "/.config";
    else
        return std::nullopt;
    return folder + "/murvane/murvane.ini";
}

bool GameSound::remembered_muted()
{
    auto file = settings_file();
    if (!file || !QFileInfo(*file).isFile()) return false;
    return QSettings(*file, QSettings::IniFormat).value(muted_key, false).toBool();
}

void GameSound::remember_muted(bool muted)
{
    auto file = settings_file();
    if (!file || !usable(*file)) return;
    QSettings stored(*file, QSettings::IniFormat);
    stored.setValue(muted_key, muted);
}

void GameSound::set_muted(bool muted)
{
    if (muted == m_muted) return;
    m_muted = muted;
    if (m_button) m_button->show_sound_on(!m_muted);
    // Quiet means quiet now: whatever is still playing stops.
    if (m_muted) m_player.silence();
    if (!m_muted && m_view.first_frame_shown()) start_player();
}

bool GameSound::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_sound_key(*key) && !key->isAutoRepeat()
            && (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            toggle();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GameSound::toggle()
{
    set_muted(!m_muted);
    remember_muted(m_muted);
    m_view.show_notice(m_muted ? "Sound off / الصوت مكتوم" : "Sound on / الصوت مسموع");
    // A screen reader hears it in its own language, without the sign's slash.
    engine::announce(m_view, window::sound_words(window::reader_language(), !m_muted));
}

void GameSound::start_player()
{
    if (m_player_started) return;
    m_player_started = true;
    m_player.start(read_sounds);
}

void GameSound::play(const std::vector<window::Cue>& cues)
{
    if (m_muted || !m_player_started) return;
    m_player.play(cues);
}

} // namespace app
