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
            m_changed(keyIndex);
    }
    // Called with the key's index after each text that changes, so that what
    // shows or keeps the texts can follow them.
    void setChangeListener(std::function<void(int keyIndex)> changed)
    {
        m_changed = std::move(changed);
    }

private:
    std::array<std::string, kKeyCount> m_texts;
    std::function<void(int)> m_changed;
};

} // namespace pavlune
