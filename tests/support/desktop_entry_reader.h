// Reads a Desktop Entry file back the way a desktop does: the keys of its [Desktop Entry] group
// with the string escapes undone, and the Exec value split into its arguments (quoting, escapes
// inside quotes, "%%"). Written from the Desktop Entry rules, apart from the installer's writer.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

// "\s", "\n", "\t", "\r" and "\\"; any other backslash pair is kept as it stands.
inline std::string unescapeDesktopString(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += next;
        }
    }
    return out;
}

// The group's keys with their unescaped values.
inline std::map<std::string, std::string> readDesktopEntry(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos)
            keys[line.substr(0, eq)] = unescapeDesktopString(line.substr(eq + 1));
    }
    return keys;
}

// The arguments of an unescaped Exec value; empty when its quoting is broken. Field codes other
// than "%%" are dropped.
inline std::optional<std::vector<std::string>> execArguments(const std::string& exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ') {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i == exec.size())
                    return std::nullopt;
                if (exec[i] == '"')
                    break;
                if (exec[i] == '\\' && i + 1 < exec.size() &&
                    std::string("\"`$\\").find(exec[i + 1]) != std::string::npos)
                    ++i;
                current += exec[i];
            }
        } else {
            inArgument = true;
            current += c;
        }
    }
    if (inArgument)
        args.push_back(current);
    for (std::string& arg : args) {
        std::string out;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] == '%' && i + 1 < arg.size()) {
                if (arg[++i] == '%')
                    out += '%';
                continue;
            }
            out += arg[i];
        }
        arg = out;
    }
    return args;
}

}  // namespace kv::test
