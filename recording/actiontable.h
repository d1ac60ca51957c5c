#pragma once

#include <array>
#include <string>

namespace pavlune {

inline constexpr int kKeyCount = 26;

// The action text of each letter key, by key index (0 for A to 25 for Z).
class ActionTable
{
public:
    const std::string &text(int keyIndex) const { return m_texts.at(keyIndex); }
    void setText(int keyIndex, std::string text) { m_texts.at(keyIndex) = std::move(text); }

private:
    std::array<std::string, kKeyCount> m_texts;
};

} // namespace pavlune
