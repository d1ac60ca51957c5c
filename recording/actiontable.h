// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <functional>
#include <string>

namespace pavlune {

inline constexpr int kKeyCount = 26;

// The action text of each letter key, by key index (0 for A to 25 for Z).
class ActionTable
{
public:
    const std::string &text(int keyIndex) const { return m_texts.at(keyIndex); }
    const std::array<std::string, kKeyCount> &texts() const { return m_texts; }
    void setText(int keyIndex, std::string text)
    {
        std::string &stored = m_texts.at(keyIndex);
        if (stored == text)
            return;
        stored = std::move(text);
        if (m_changed)
            m_changed();
    }
    // Called after each text that changes, so that a copy of the texts kept
    // elsewhere can follow them.
    void setChangeListener(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    std::array<std::string, kKeyCount> m_texts;
    std::function<void()> m_changed;
};

} // namespace pavlune
