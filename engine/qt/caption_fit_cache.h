// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes at which captions fit their boxes, kept so that a caption drawn again
// is not measured again. A script can set captions of any length, any number of
// times, so what is kept is bounded: a new entry that would pass the number of
// entries or of characters the keys may hold first drops everything kept. The
// window's own captions are few and short, and soon kept again.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace engine {

class CaptionFitCache {
public:
    CaptionFitCache(qsizetype max_entries, qsizetype max_chars)
        : m_max_entries(max_entries)
        , m_max_chars(max_chars)
    {
    }

    std::optional<int> find(const QString& key) const
    {
        auto found = m_sizes.constFind(key);
        if (found == m_sizes.constEnd()) return std::nullopt;
        return *found;
    }

    // A key longer than the whole budget is not kept at all.
    void insert(const QString& key, int size)
    {
        if (key.size() > m_max_chars || m_sizes.contains(key)) return;
        if (m_sizes.size() >= m_max_entries || m_chars + key.size() > m_max_chars) {
            m_sizes.clear();
            m_chars = 0;
        }
        m_sizes.insert(key, size);
        m_chars += key.size();
    }

    qsizetype entries() const { return m_sizes.size(); }
    qsizetype chars() const { return m_chars; }

private:
    qsizetype m_max_entries;
    qsizetype m_max_chars;
    qsizetype m_chars = 0;
    QHash<QString, int> m_sizes;
};

} // namespace engine
