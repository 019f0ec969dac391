// The process environment, read once at start-up: its NAME=VALUE strings in
// their order. The arithmetic (NO87) and the terminal (TERM and the rest)
// read their variables from this one value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prismola {

class Environment {
public:
    Environment() = default;
    explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    // The value of the first entry named exactly name (empty for "NAME=");
    // nothing when there is none.
    std::optional<std::string_view> value(std::string_view name) const {
        for (const std::string& entry : entries_) {
            if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
                return std::string_view(entry).substr(name.size() + 1);
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> entries_;
};

}  // namespace prismola
