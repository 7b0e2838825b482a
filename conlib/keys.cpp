#include "conlib/keys.h"

#include <stdexcept>

#include "conlib/cp437.h"

namespace conlib {

std::string extendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

int scanCodeOf(std::string_view key) {
    if (key.size() != 2 || key[0] != '\0') return -1;
    return static_cast<unsigned char>(key[1]);
}

namespace {

std::vector<KeyName> buildNames() {
    std::vector<KeyName> names{
        {"Esc", "\x1b"},
        {"Enter", "\r"},
        {"Tab", "\t"},
        {"Backspace", "\b"},
        {"Ctrl-C", "\x03"},
        {"Ctrl-B", "\x02"},
        {"Ctrl-F", "\x06"},
        {"LineFeed", "\n"},
        {"Home", extendedKey(scan::Home)},
        {"End", extendedKey(scan::End)},
        {"Up", extendedKey(scan::Up)},
        {"Down", extendedKey(scan::Down)},
        {"Left", extendedKey(scan::Left)},
        {"Right", extendedKey(scan::Right)},
        {"PgUp", extendedKey(scan::PgUp)},
        {"PgDn", extendedKey(scan::PgDn)},
        {"Ins", extendedKey(scan::Ins)},
        {"Del", extendedKey(scan::Del)},
        {"Ctrl-End", extendedKey(scan::CtrlEnd)},
        {"Ctrl-Home", extendedKey(scan::CtrlHome)},
        {"Ctrl-Left", extendedKey(scan::CtrlLeft)},
        {"Ctrl-Right", extendedKey(scan::CtrlRight)},
    };
    static const char* fNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    static const char* shiftNames[] = {"Shift-F1", "Shift-F2", "Shift-F3", "Shift-F4",
                                       "Shift-F5", "Shift-F6", "Shift-F7", "Shift-F8"};
    for (int k = 0; k < 10; ++k) names.push_back({fNames[k], extendedKey(scan::F1 + k)});
    for (int k = 0; k < 8; ++k) names.push_back({shiftNames[k], extendedKey(scan::ShiftF1 + k)});
    return names;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const std::vector<KeyName>& keyNames() {
    static const std::vector<KeyName> names = buildNames();
    return names;
}

std::optional<std::string> keyByName(std::string_view name) {
    for (const KeyName& k : keyNames())
        if (sameName(k.name, name)) return k.value;
    return std::nullopt;
}

std::vector<std::string> parseKeyScript(std::string_view script) {
    std::vector<std::string> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == '{') {
            if (i + 1 < script.size() && script[i + 1] == '{') {
                keys.emplace_back("{");
                i += 2;
                continue;
            }
            std::size_t close = script.find('}', i);
            if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
            auto name = script.substr(i + 1, close - i - 1);
            auto value = keyByName(name);
            if (!value) throw std::invalid_argument("unknown key name: " + std::string(name));
            keys.push_back(*value);
            i = close + 1;
            continue;
        }
        std::size_t start = i;
        decodeUtf8(script, i);
        keys.push_back(utf8ToCp437(script.substr(start, i - start)));
    }
    return keys;
}

}  // namespace conlib
