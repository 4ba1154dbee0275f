// SPDX-License-Identifier: GPL-3.0-or-later
#include <app/game_sound.h>

#include <engine/qt/form_view.h>

#include <QEvent>
#include <QKeyEvent>
#include <QSettings>

#include <algorithm>

namespace app {

namespace {

    // The one thing the game keeps between starts: ~/.config/murvane/murvane.ini.
    QSettings settings()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, "murvane", "murvane");
    }
    constexpr const char* muted_key = "sound/muted";

    std::string resource_of(const window::Cue& cue) { return ":/sounds/" + cue_file(cue); }

} // namespace

GameSound::GameSound(engine::FormView& view, window::PlayMoments& moments, bool start_muted)
    : m_view(view)
    , m_cues(moments, [this](const std::vector<window::Cue>& cues) { play(cues); })
    , m_muted(start_muted)
{
    m_view.installEventFilter(this);
    // The choice kept from the last start is read, and the sound server reached, once
    // the first frame is drawn: neither is needed for it.
    m_view.after_first_frame([this] {
        if (remembered_muted()) m_muted = true;
        if (!m_muted) start_player();
    });
}

bool GameSound::remembered_muted() { return settings().value(muted_key, false).toBool(); }

void GameSound::set_muted(bool muted)
{
    if (muted == m_muted) return;
    m_muted = muted;
    // Quiet means quiet now: whatever is still playing stops.
    if (m_muted) m_player.play({}, true);
    if (!m_muted && m_view.first_frame_shown()) start_player();
}

bool GameSound::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_M && !key->isAutoRepeat()
            && (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            set_muted(!m_muted);
            auto stored = settings();
            stored.setValue(muted_key, m_muted);
            m_view.show_notice(m_muted ? "Sound off / الصوت مكتوم" : "Sound on / الصوت مسموع");
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GameSound::start_player()
{
    if (m_player_started) return;
    m_player_started = true;
    std::vector<std::string> files;
    for (const window::Cue& cue : window::every_cue()) files.push_back(resource_of(cue));
    m_player.start(std::move(files), "Murvane");
}

void GameSound::play(const std::vector<window::Cue>& cues)
{
    if (m_muted || !m_player_started) return;
    std::vector<std::string> files;
    for (const window::Cue& cue : cues) files.push_back(resource_of(cue));
    m_player.play(files, std::any_of(cues.begin(), cues.end(), window::cue_cuts));
}

} // namespace app
